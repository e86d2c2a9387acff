<?xml version="1.0" encoding="utf-8" standalone="yes" ?>
<XMLDATA version="1.0.0.1" app="tavrin" data="ChildFrame" readonly="0" updateMode="0" lockSplit="0" secret="0" system="0" fromSystem="0" shortcutkey="1">
    <ChildFrame name="筹码分布" GroupId="1" zindex="0" flag="0" showCmd="3" ptMinPosition.x="-1" ptMinPosition.y="-1" ptMaxPosition.x="-4" ptMaxPosition.y="-30" NormalPosition.left="0" NormalPosition.right="800" NormalPosition.top="0" NormalPosition.bottom="600" lockSplit="0" MorvexLock="1">
        <DualSplitWnd isH="0" Scale="57.000000000000000">
            <TavrinView bActive="1" bActiveOnly="1" bF7Max="0" bMinMax="0" MinX="0" MinY="0">
                <IoViewManager ViewTab="none" CurView="0" AutoHide="0" GroupId="1">
                    <IoView IoViewType="IoViewKLine" MakretId="1" MerchCode="600000" UseFaceCheme="1" />
                </IoViewManager>
            </TavrinView>
            <DualSplitWnd isH="0" Scale="47.000000000000000">
                <TavrinView bActive="0" bActiveOnly="0" bF7Max="0" bMinMax="0" MinX="0" MinY="0">
                    <IoViewManager ViewTab="none" CurView="0" AutoHide="0" GroupId="1">
                        <IoView IoViewType="IoViewChouMa" MerchCode="600000" MakretId="1" UseFaceCheme="1" />
                    </IoViewManager>
                </TavrinView>
                <TavrinView bActive="0" bActiveOnly="0" bF7Max="0" bMinMax="0" MinX="0" MinY="0">
                    <IoViewManager ViewTab="none" CurView="0" AutoHide="0" GroupId="1">
                        <IoView IoViewType="IoViewDetail" MerchCode="600000" MakretId="1" CurIndex="0" WeightType="2" UseFaceCheme="1">
                            <Kline>
                                <Kline Interval="2" UserMins="10" UserDays="10" />
                                <Kline Interval="6" UserMins="10" UserDays="10" />
                                <Kline Interval="1" UserMins="10" UserDays="10" />
                            </Kline>
                        </IoView>
                    </IoViewManager>
                </TavrinView>
            </DualSplitWnd>
        </DualSplitWnd>
    </ChildFrame>
</XMLDATA>
