<?xml version="1.0" encoding="utf-8" standalone="yes" ?>
<XMLDATA version="1.0.0.1" app="tavrin" data="ChildFrame" readonly="0" updateMode="0" lockSplit="0" secret="0" system="0" fromSystem="0" shortcutkey="1">
    <ChildFrame name="一箭三雕" GroupId="1" zindex="0" flag="0" showCmd="3" ptMinPosition.x="-1" ptMinPosition.y="-1" ptMaxPosition.x="-4" ptMaxPosition.y="-30" NormalPosition.left="0" NormalPosition.right="800" NormalPosition.top="0" NormalPosition.bottom="600" lockSplit="0" MorvexLock="0">
        <DualSplitWnd isH="0" Scale="70.000000000000000">
            <TavrinView bActive="1" bActiveOnly="1" bF7Max="0" bMinMax="0" MinX="0" MinY="0">
                <IoViewManager ViewTab="none" CurView="0" AutoHide="0" GroupId="1">
                    <IoView IoViewType="IoViewKLine" MakretId="1" MerchCode="600000" SubRegionNumber="2" UseFaceCheme="1">
                        <Indexs>
                            <Index name="MA" region="0" regionheight="300" regionHeightRadio="0.0" />
                            <Index name="短线操盘" region="0" regionheight="300" regionHeightRadio="0.0" />
                            <Index name="VOL" region="1" regionheight="110" regionHeightRadio="0.180000000000000" />
                            <Index name="个股操盘" region="2" regionheight="110" regionHeightRadio="0.180000000000000" />
                        </Indexs>
                    </IoView>
                </IoViewManager>
            </TavrinView>
            <DualSplitWnd isH="1" Scale="55.000000000000000">
                <TavrinView bActive="0" bActiveOnly="0" bF7Max="0" bMinMax="0" MinX="0" MinY="0">
                    <IoViewManager ViewTab="none" CurView="0" AutoHide="0" GroupId="1">
                        <IoView IoViewType="IoViewChouMa" MakretId="1" MerchCode="600000" UseFaceCheme="1" />
                    </IoViewManager>
                </TavrinView>
                <TavrinView bActive="0" bActiveOnly="0" bF7Max="0" bMinMax="0" MinX="0" MinY="0">
                    <IoViewManager ViewTab="none" CurView="0" AutoHide="0" GroupId="1">
                        <IoView IoViewType="IoViewCapitalFlow" MakretId="1" MerchCode="600000" UseFaceCheme="1" />
                    </IoViewManager>
                </TavrinView>
            </DualSplitWnd>
        </DualSplitWnd>
    </ChildFrame>
</XMLDATA>
