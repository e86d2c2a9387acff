<?xml version="1.0" encoding="utf-8" standalone="yes" ?>
<XMLDATA version="1.0.0.1" app="tavrin" data="ChildFrame" readonly="0" updateMode="0" lockSplit="0" secret="0" system="0" fromSystem="0" shortcutkey="1">
    <ChildFrame name="主力监控" GroupId="1" zindex="0" flag="0" showCmd="3" ptMinPosition.x="-1" ptMinPosition.y="-1" ptMaxPosition.x="-4" ptMaxPosition.y="-30" NormalPosition.left="0" NormalPosition.right="800" NormalPosition.top="0" NormalPosition.bottom="600" lockSplit="0" MorvexLock="0">
        <DualSplitWnd isH="0" Scale="58.000000000000000">
            <TavrinView bActive="1" bActiveOnly="1" bF7Max="0" bMinMax="0" MinX="0" MinY="0">
                <IoViewManager ViewTab="none" CurView="0" AutoHide="0" GroupId="1">
                    <IoView IoViewType="IoViewMainMonitoring" UseFaceCheme="1" MM_MarketId="1" MM_MarketName="上证A股" RangeIndex="2" ValueIndex="0" CondictIndex="0" MMValue="100.000" Sound="0" Tipwind="0" MMLeft="1" />
                </IoViewManager>
            </TavrinView>
            <DualSplitWnd isH="1" Scale="55.000000000000000">
                <TavrinView bActive="0" bActiveOnly="0" bF7Max="0" bMinMax="0" MinX="0" MinY="0">
                    <IoViewManager ViewTab="none" CurView="0" AutoHide="0" GroupId="1">
                        <IoView IoViewType="IoViewMainTimeSale" CurTab="0" UseFaceCheme="1" />
                    </IoViewManager>
                </TavrinView>
                <TavrinView bActive="0" bActiveOnly="0" bF7Max="0" bMinMax="0" MinX="0" MinY="0">
                    <IoViewManager ViewTab="none" CurView="0" AutoHide="0" GroupId="1">
                        <IoView IoViewType="IoViewTrend" MakretId="0" MerchCode="000001" UseFaceCheme="1" />
                    </IoViewManager>
                </TavrinView>
            </DualSplitWnd>
        </DualSplitWnd>
    </ChildFrame>
</XMLDATA>
