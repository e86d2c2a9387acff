<?xml version="1.0" encoding="utf-8" standalone="yes" ?>
<XMLDATA version="1.0.0.1" app="tavrin" data="ChildFrame" readonly="0" updateMode="0" lockSplit="0" secret="0" system="0" fromSystem="0" shortcutkey="1">
    <ChildFrame name="条件选股" GroupId="1" zindex="0" flag="0" showCmd="3" ptMinPosition.x="-1" ptMinPosition.y="-1" ptMaxPosition.x="-4" ptMaxPosition.y="-30" NormalPosition.left="0" NormalPosition.right="800" NormalPosition.top="0" NormalPosition.bottom="600" lockSplit="0" MorvexLock="0">
        <TavrinView bActive="1" bActiveOnly="1" bF7Max="0" bMinMax="0" MinX="0" MinY="0">
            <IoViewManager ViewTab="none" CurView="0" AutoHide="0" GroupId="1">
                <IoView IoViewType="IoViewReportSelect" SHOWGRIDLINE="0" ISESCREPORT="0" ESCBLOCK="" tabClassId="0" UseFaceCheme="1">
                    <HeadInfo Type="4" FixCol="2" Name="默认栏目" System="0" Show="1">
                        <HeadItem Name="代码" Width="70" Flag="0" HCType="1" />
                        <HeadItem Name="名称" Width="70" Flag="0" HCType="2" />
                        <HeadItem Name="涨跌幅%" Width="70" Flag="0" HCType="15" />
                        <HeadItem Name="最新" Width="70" Flag="0" HCType="6" />
                        <HeadItem Name="涨跌" Width="70" Flag="0" HCType="14" />
                        <HeadItem Name="买价" Width="70" Flag="0" HCType="28" />
                        <HeadItem Name="卖价" Width="70" Flag="0" HCType="29" />
                        <HeadItem Name="买量" Width="70" Flag="0" HCType="30" />
                        <HeadItem Name="卖量" Width="70" Flag="0" HCType="31" />
                        <HeadItem Name="成交量" Width="70" Flag="0" HCType="11" />
                        <HeadItem Name="现手" Width="70" Flag="0" HCType="10" />
                        <HeadItem Name="开盘" Width="70" Flag="0" HCType="5" />
                        <HeadItem Name="昨收" Width="70" Flag="0" HCType="3" />
                        <HeadItem Name="最高" Width="70" Flag="0" HCType="8" />
                        <HeadItem Name="最低" Width="70" Flag="0" HCType="9" />
                        <HeadItem Name="金额" Width="70" Flag="0" HCType="12" />
                        <HeadItem Name="时间" Width="70" Flag="0" HCType="33" />
                        <HeadItem Name="序" Width="35" Flag="0" HCType="0" />
                    </HeadInfo>
                </IoView>
            </IoViewManager>
        </TavrinView>
    </ChildFrame>
</XMLDATA>
