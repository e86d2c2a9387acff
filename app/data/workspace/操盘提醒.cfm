<?xml version="1.0" encoding="utf-8" standalone="yes" ?>
<XMLDATA version="1.0.0.1" app="tavrin" data="ChildFrame" readonly="0" updateMode="0" lockSplit="0" secret="0" system="0" fromSystem="0" shortcutkey="1">
    <ChildFrame name="操盘提醒" GroupId="1" zindex="0" flag="0" showCmd="3" ptMinPosition.x="-1" ptMinPosition.y="-1" ptMaxPosition.x="-4" ptMaxPosition.y="-30" NormalPosition.left="0" NormalPosition.right="800" NormalPosition.top="0" NormalPosition.bottom="600" lockSplit="0" MorvexLock="0">
        <DualSplitWnd isH="0" Scale="72.000000000000000">
            <DualSplitWnd isH="1" Scale="60.000000000000000">
                <TavrinView bActive="1" bActiveOnly="1" bF7Max="0" bMinMax="0" MinX="0" MinY="0">
                    <IoViewManager ViewTab="none" CurView="0" AutoHide="0" GroupId="1">
                        <IoView IoViewType="IoViewKLine" MakretId="1" MerchCode="600000" SubRegionNumber="1" DrawSaneIndex="1" UseFaceCheme="1">
                            <Indexs>
                                <Index name="MA" region="0" regionheight="300" regionHeightRadio="0.0" />
                                <Index name="VOL" region="1" regionheight="90" regionHeightRadio="0.200000000000000" />
                            </Indexs>
                        </IoView>
                    </IoViewManager>
                </TavrinView>
                <TavrinView bActive="0" bActiveOnly="0" bF7Max="0" bMinMax="0" MinX="0" MinY="0">
                    <IoViewManager ViewTab="none" CurView="0" AutoHide="0" GroupId="0">
                        <IoView IoViewType="IoViewKLine" MakretId="0" MerchCode="000001" SubRegionNumber="0" UseFaceCheme="1">
                            <Indexs>
                                <Index name="MA" region="0" regionheight="300" regionHeightRadio="0.0" />
                                <Index name="大盘抄底" region="0" regionheight="300" regionHeightRadio="0.0" />
                                <Index name="大盘逃顶" region="0" regionheight="300" regionHeightRadio="0.0" />
                            </Indexs>
                        </IoView>
                    </IoViewManager>
                </TavrinView>
            </DualSplitWnd>
            <TavrinView bActive="0" bActiveOnly="0" bF7Max="0" bMinMax="0" MinX="0" MinY="0">
                <IoViewManager ViewTab="none" CurView="0" AutoHide="0" GroupId="1">
                    <IoView IoViewType="IoViewPrice" MakretId="1" MerchCode="600000" UseFaceCheme="1" />
                </IoViewManager>
            </TavrinView>
        </DualSplitWnd>
    </ChildFrame>
</XMLDATA>
