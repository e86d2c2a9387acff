#!/usr/bin/env python3
"""Writes app/data/sys_index.xml, the system formula file the installation ships (the terminal copies it into a
new data folder and takes it back from there when it is damaged).

The formulas are kept here in readable form; the file is written in the stored form the library reads
and writes (declaration, XMLDATA start tag with codetype "0", the Base64 of each printed group1, end tag).
Run it again after changing a formula: python3 scripts/make-sys-index.py
"""
import base64
import os
import xml.etree.ElementTree as ET

DAY = 0x2
ALL_K = 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x20 | 0x40 | 0x80 | 0x100 | 0x200 | 0x400 | 0x1000
TREND = 0x10000
MAIN = 0x100000
SUB = 0x200000
TIME = 1765900800  # creation time of the shipped formulas


def index(name, desc, flag, content, help_text="", params=(), lines=(), often=1):
    e = ET.Element("index", {
        "id": name, "desc": desc, "password": "", "hotkey": "", "flag": str(flag), "time": str(TIME),
        "often": str(often), "protected": "0", "indexStockType": "0", "content": content, "help": help_text})
    for pname, pmin, pmax, pdefault in params:
        ET.SubElement(e, "param", {"name": pname, "desc": "", "min": "%f" % pmin, "max": "%f" % pmax,
                                   "default": "%f" % pdefault, "step": "1.000000", "bshow": "1",
                                   "userclr": "-16777216"})
    for y in lines:
        ET.SubElement(e, "line", {"y": "%f" % y})
    return e


SYSTEM_HELP = (
    "趋势信号指标的隐藏公式。各输出线: ma5/ma8/ma13/ma21/ma34/ma89 收盘价均线; dif21、dif89 收盘价相对21、89日均线的"
    "偏离(百分比); dif21c、dif89c 两者当日变化; dif89c6 dif89 六日变化; difcdc 两偏离之差的绝对值; mindif、maxdif "
    "两偏离的较小值与较大值; hdif21 dif21 的13日最高; qsma 13日指数均线; qsqd 趋势强度(qsma 五日变化率, 千分比); qsqdc "
    "强度当日变化; maqsqd、maqsqdc 强度的5日均线及其变化; hlmaqsqdc maqsqdc 的5日振幅; qsqdzd 强度13日振幅; zhisun "
    "止损价(8日最低); zhiying 止盈价(8日最高); hhv13、llv13、llv5、low5、low8、high5、high8 近期最高最低价.")

SYSTEM_TEXT = ";".join([
    "ma5:ma(c,5)", "ma8:ma(c,8)", "ma13:ma(c,13)", "ma21:ma(c,21)", "ma34:ma(c,34)", "ma89:ma(c,89)",
    "dif21:(c-ma21)/ma21*100", "dif89:(c-ma89)/ma89*100",
    "dif21c:dif21-ref(dif21,1)", "dif89c:dif89-ref(dif89,1)", "dif89c6:dif89-ref(dif89,6)",
    "difcdc:abs(dif21-dif89)", "mindif:min(dif21,dif89)", "maxdif:max(dif21,dif89)", "hdif21:hhv(dif21,13)",
    "qsma:ema(c,13)", "qsqd:(qsma-ref(qsma,5))/ref(qsma,5)*1000", "qsqdc:qsqd-ref(qsqd,1)",
    "maqsqd:ma(qsqd,5)", "maqsqdc:maqsqd-ref(maqsqd,1)", "hlmaqsqdc:hhv(maqsqdc,5)-llv(maqsqdc,5)",
    "qsqdzd:hhv(qsqd,13)-llv(qsqd,13)", "zhisun:llv(l,8)", "zhiying:hhv(h,8)",
    "hhv13:hhv(h,13)", "llv13:llv(l,13)", "llv5:llv(l,5)", "low5:llv(l,5)", "low8:llv(l,8)",
    "high5:hhv(h,5)", "high8:hhv(h,8)"]) + ";"


KDJ_J = "rsv:=(close-llv(low,n))/(hhv(high,n)-llv(low,n))*100;k:=sma(rsv,3,1);d:=sma(k,3,1);j:=3*k-2*d;"
OPERATE_TEXT = ("kx:ema(close,n1);mx:ema(close,n2);drawicon(cross(kx,mx),low,1),notitle;drawicon(cross(mx,kx),high,2),notitle;")


def group2(name, *formulas):
    g = ET.Element("group2", {"name": name})
    g.extend(formulas)
    return g


def group1(name, kind, *children):
    g = ET.Element("group1", {"name": name, "type": str(kind)})
    g.extend(children)
    return g


groups = [
    group1("技术指标公式", 0,
           group2("技术指标"),
           group2("趋势型",
                  index("MA", "均线", MAIN | ALL_K,
                        "ma1:ma(close,n1);ma2:ma(close,n2);ma3:ma(close,n3);ma4:ma(close,n4);",
                        "收盘价的N日简单移动平均。",
                        [("N1", 1, 250, 5), ("N2", 1, 250, 10), ("N3", 1, 250, 20), ("N4", 1, 250, 60)]),
                  index("BOLL", "布林线", MAIN | ALL_K,
                        "boll:ma(close,n);ub:boll+p*std(close,n);lb:boll-p*std(close,n);",
                        "中轨为N日均线, 上下轨为中轨加减P倍标准差。", [("N", 5, 120, 20), ("P", 1, 10, 2)]),
                  index("MACD", "平滑异同平均", SUB | ALL_K,
                        "dif:ema(close,short)-ema(close,long);dea:ema(dif,mid);macd:(dif-dea)*2,colorstick;",
                        "DIF 为快慢指数均线之差, DEA 为 DIF 的平滑, 柱线为两者差的两倍。",
                        [("SHORT", 2, 200, 12), ("LONG", 2, 200, 26), ("MID", 2, 200, 9)], [0]),
                  index("EXPMA", "指数平均线", MAIN | ALL_K,
                        "exp1:ema(close,m1);exp2:ema(close,m2);",
                        "收盘价的 M1、M2 日指数移动平均。", [("M1", 1, 250, 12), ("M2", 1, 250, 50)]),
                  index("SAR", "抛物线转向", MAIN | ALL_K, "stop:sar(n,s,m),circledot;",
                        "以 N 日为基期, 加速因子步长 S%、上限 M% 的停损点。",
                        [("N", 1, 100, 10), ("S", 1, 100, 2), ("M", 1, 100, 20)]),
                  index("DMI", "趋向指标", SUB | ALL_K,
                        "lc:=ref(close,1);tr:=sum(max(max(high-low,abs(high-lc)),abs(lc-low)),n);"
                        "hd:=high-ref(high,1);ld:=ref(low,1)-low;"
                        "dmp:=sum(if(hd>0 and hd>ld,hd,0),n);dmm:=sum(if(ld>0 and ld>hd,ld,0),n);"
                        "pdi:dmp*100/tr;mdi:dmm*100/tr;adx:ma(abs(mdi-pdi)/(mdi+pdi)*100,m);"
                        "adxr:(adx+ref(adx,m))/2;",
                        "PDI、MDI 为 N 日上升、下降动向占真实波幅的百分比, ADX 为两者差比的 M 日平均。",
                        [("N", 2, 90, 14), ("M", 2, 60, 6)]),
                  index("DMA", "平均差", SUB | ALL_K,
                        "dif:ma(close,n1)-ma(close,n2);difma:ma(dif,m);",
                        "短期与长期均线之差及其 M 日平均。", [("N1", 2, 60, 10), ("N2", 2, 250, 50), ("M", 1, 100, 10)]),
                  index("TRIX", "三重指数平均", SUB | ALL_K,
                        "mtr:=ema(ema(ema(close,n),n),n);trix:(mtr-ref(mtr,1))/ref(mtr,1)*100;matrix:ma(trix,m);",
                        "收盘价三重指数平均的日变化率(百分比)及其 M 日平均。", [("N", 3, 100, 12), ("M", 1, 100, 9)]),
                  index("ASI", "振动升降指标", SUB | ALL_K,
                        "lc:=ref(close,1);aa:=abs(high-lc);bb:=abs(low-lc);cc:=abs(high-ref(low,1));"
                        "dd:=abs(lc-ref(open,1));"
                        "r:=if(aa>bb and aa>cc,aa+bb/2+dd/4,if(bb>cc and bb>aa,bb+aa/2+dd/4,cc+dd/4));"
                        "x:=close-lc+(close-open)/2+lc-ref(open,1);si:=16*x/r*max(aa,bb);"
                        "asi:sum(si,m1);asit:ma(asi,m2);",
                        "每日振动升降值 SI 的 M1 日累计及其 M2 日平均。", [("M1", 2, 100, 26), ("M2", 2, 100, 10)], [0]),
                  index("DPO", "区间震荡线", SUB | ALL_K,
                        "dpo:close-ref(ma(close,n),n/2+1);madpo:ma(dpo,m);",
                        "收盘价与前移的 N 日均线之差。", [("N", 2, 90, 20), ("M", 2, 60, 6)], [0])),
           group2("超买超卖型",
                  index("KDJ", "随机指标", SUB | ALL_K,
                        "rsv:=(close-llv(low,n))/(hhv(high,n)-llv(low,n))*100;k:sma(rsv,m1,1);d:sma(k,m2,1);"
                        "j:3*k-2*d;",
                        "K、D 为未成熟随机值的平滑, J = 3K - 2D。",
                        [("N", 1, 100, 9), ("M1", 2, 40, 3), ("M2", 2, 40, 3)], [20, 80]),
                  index("RSI", "相对强弱指标", SUB | ALL_K,
                        "lc:=ref(close,1);rsi1:sma(max(close-lc,0),n1,1)/sma(abs(close-lc),n1,1)*100;"
                        "rsi2:sma(max(close-lc,0),n2,1)/sma(abs(close-lc),n2,1)*100;"
                        "rsi3:sma(max(close-lc,0),n3,1)/sma(abs(close-lc),n3,1)*100;",
                        "N 日内上涨幅度占总波动的百分比。",
                        [("N1", 2, 120, 6), ("N2", 2, 250, 12), ("N3", 2, 500, 24)], [20, 50, 80]),
                  index("KD", "随机指标KD", SUB | ALL_K,
                        "rsv:=(close-llv(low,n))/(hhv(high,n)-llv(low,n))*100;k:sma(rsv,m1,1);d:sma(k,m2,1);",
                        "未成熟随机值的 M1 日平滑 K 及其 M2 日平滑 D。",
                        [("N", 1, 100, 9), ("M1", 2, 40, 3), ("M2", 2, 40, 3)], [20, 80]),
                  index("CCI", "商品路径指标", SUB | ALL_K,
                        "typ:=(high+low+close)/3;cci:(typ-ma(typ,n))/(0.015*avedev(typ,n));",
                        "典型价格与其 N 日均值之差, 除以平均绝对偏差的 0.015 倍。", [("N", 2, 100, 14)], [-100, 100]),
                  index("WR", "威廉指标", SUB | ALL_K,
                        "wr1:100*(hhv(high,n)-close)/(hhv(high,n)-llv(low,n));"
                        "wr2:100*(hhv(high,n1)-close)/(hhv(high,n1)-llv(low,n1));",
                        "收盘价距 N 日最高价占 N 日振幅的百分比。", [("N", 2, 100, 10), ("N1", 2, 100, 6)], [20, 80]),
                  index("BIAS", "乖离率", SUB | ALL_K,
                        "bias1:(close-ma(close,n1))/ma(close,n1)*100;bias2:(close-ma(close,n2))/ma(close,n2)*100;"
                        "bias3:(close-ma(close,n3))/ma(close,n3)*100;",
                        "收盘价偏离 N 日均线的百分比。", [("N1", 2, 250, 6), ("N2", 2, 250, 12), ("N3", 2, 250, 24)], [0]),
                  index("ROC", "变动率", SUB | ALL_K,
                        "roc:100*(close-ref(close,n))/ref(close,n);maroc:ma(roc,m);",
                        "收盘价 N 日变动的百分比及其 M 日平均。", [("N", 2, 120, 12), ("M", 2, 60, 6)], [0]),
                  index("MTM", "动量线", SUB | ALL_K,
                        "mtm:close-ref(close,n);mtmma:ma(mtm,m);",
                        "收盘价与 N 日前之差及其 M 日平均。", [("N", 2, 120, 12), ("M", 2, 60, 6)], [0]),
                  index("PSY", "心理线", SUB | ALL_K,
                        "psy:count(close>ref(close,1),n)/n*100;psyma:ma(psy,m);",
                        "N 日内上涨天数的百分比。", [("N", 2, 100, 12), ("M", 2, 100, 6)], [25, 75]),
                  index("BRAR", "情绪指标", SUB | ALL_K,
                        "br:sum(max(0,high-ref(close,1)),n)/sum(max(0,ref(close,1)-low),n)*100;"
                        "ar:sum(high-open,n)/sum(open-low,n)*100;",
                        "BR 以前收盘价、AR 以开盘价为界的 N 日强弱比(百分比)。", [("N", 2, 120, 26)], [100]),
                  index("CR", "带状能量线", SUB | ALL_K,
                        "mid:=ref(high+low,1)/2;cr:sum(max(0,high-mid),n)/sum(max(0,mid-low),n)*100;",
                        "以前一日中间价为界的 N 日强弱比(百分比)。", [("N", 5, 300, 26)], [100]),
                  index("MFI", "资金流量指标", SUB | ALL_K,
                        "typ:=(high+low+close)/3;up:=sum(if(typ>ref(typ,1),typ*vol,0),n);"
                        "dn:=sum(if(typ<ref(typ,1),typ*vol,0),n);mfi:100-100/(1+up/dn);",
                        "典型价格上升日与下降日成交金额之比换算的 0 到 100 指标。", [("N", 2, 100, 14)], [20, 80])),
           group2("成交量型",
                  index("VOL", "成交量", SUB | ALL_K,
                        "vvol:vol,volstick;mavol1:ma(vol,m1);mavol2:ma(vol,m2);",
                        "成交量柱线及其 M1、M2 日均量。", [("M1", 2, 500, 5), ("M2", 2, 500, 10)]),
                  index("OBV", "能量潮", SUB | ALL_K,
                        "obv:sum(if(close>ref(close,1),vol,if(close<ref(close,1),0-vol,0)),100000);maobv:ma(obv,m);",
                        "上涨日加、下跌日减去成交量的累计值及其 M 日平均。", [("M", 2, 100, 30)]),
                  index("VR", "成交量变异率", SUB | ALL_K,
                        "lc:=ref(close,1);th:=sum(if(close>lc,vol,0),n);tl:=sum(if(close<lc,vol,0),n);"
                        "tq:=sum(if(close>lc,0,if(close<lc,0,vol)),n);vr:100*(th*2+tq)/(tl*2+tq);mavr:ma(vr,m);",
                        "N 日上涨日与下跌日成交量之比(平盘日各计一半)。", [("N", 5, 300, 26), ("M", 2, 100, 6)], [100]),
                  index("EMV", "简易波动指标", SUB | ALL_K,
                        "vq:=ma(vol,n)/vol;mid:=100*(high+low-ref(high+low,1))/(high+low);"
                        "emv:ma(mid*vq*(high-low)/ma(high-low,n),n);maemv:ma(emv,m);",
                        "价格中点变动经成交量与振幅调整后的 N 日平均。", [("N", 2, 90, 14), ("M", 2, 60, 9)], [0]),
                  index("WVAD", "威廉变异离散量", SUB | ALL_K,
                        "wvad:sum((close-open)/(high-low)*vol,n)/10000;mawvad:ma(wvad,m);",
                        "收开价差占振幅比例乘成交量的 N 日累计(万)。", [("N", 2, 100, 24), ("M", 2, 100, 6)], [0]),
                  index("VOLFS", "成交量(含持仓)", SUB | ALL_K | TREND,
                        "vvol:vol,volstick;hold:position,colorwhite;",
                        "成交量柱线; HOLD 为持仓量(期货)。")),
           group2("分时副图",
                  index("FSMACD", "分时MACD", SUB | 0x1 | TREND,
                        "dif:ema(close,12)-ema(close,26);dea:ema(dif,9);macd:(dif-dea)*2,colorstick;",
                        "分时图的 MACD (12, 26, 9)。", (), [0]),
                  index("FSRSI", "分时RSI", SUB | 0x1 | TREND,
                        "lc:=ref(close,1);rsi:sma(max(close-lc,0),6,1)/sma(abs(close-lc),6,1)*100;",
                        "分时图的 6 周期 RSI。", (), [20, 80])),
           group2("砚汀特色型",
                  index("SYSTEM", "趋势信号", SUB | ALL_K, SYSTEM_TEXT, SYSTEM_HELP, often=0),
                  # The indicators of the feature bar's buttons and of the special tools, by their feature names.
                  index("大盘抄底", "超卖抄底信号", MAIN | ALL_K,
                        KDJ_J + "bias:=(close-ma(close,m))/ma(close,m)*100;drawicon(cross(j,0) and bias<0,low,1),notitle;",
                        "J 值由负转正且收盘价低于 M 日均线时, 在K线下方标出向上箭头。", [("N", 2, 100, 9), ("M", 2, 250, 24)]),
                  index("大盘逃顶", "超买逃顶信号", MAIN | ALL_K,
                        KDJ_J + "bias:=(close-ma(close,m))/ma(close,m)*100;drawicon(cross(100,j) and bias>0,high,2),notitle;",
                        "J 值由 100 以上回落且收盘价高于 M 日均线时, 在K线上方标出向下箭头。",
                        [("N", 2, 100, 9), ("M", 2, 250, 24)]),
                  index("牛熊分界", "牛熊分界线", MAIN | ALL_K,
                        "fjx:ema((high+low+close*2)/4,n),linethick2;",
                        "加权价的 N 日指数平均: 收盘价在其上为多头, 在其下为空头。", [("N", 5, 250, 55)]),
                  index("短线操盘", "短线操盘线", MAIN | ALL_K, OPERATE_TEXT,
                        "快线上穿慢线标出买入箭头, 下穿标出卖出箭头。", [("N1", 2, 60, 5), ("N2", 3, 120, 13)]),
                  index("中线操盘", "中线操盘线", MAIN | ALL_K, OPERATE_TEXT,
                        "快线上穿慢线标出买入箭头, 下穿标出卖出箭头。", [("N1", 5, 120, 13), ("N2", 10, 250, 34)]),
                  index("个股操盘", "个股操盘强弱", SUB | ALL_K,
                        "rsv:=(close-llv(low,n))/(hhv(high,n)-llv(low,n))*100;qsx:sma(rsv,m1,1);qsma:sma(qsx,m2,1);",
                        "N 日未成熟随机值的两重平滑: QSX 上穿 QSMA 走强, 下穿走弱。",
                        [("N", 5, 100, 27), ("M1", 2, 40, 5), ("M2", 2, 40, 3)], [20, 50, 80]))),
    group1("条件选股公式", 2,
           group2("条件选股",
                  index("MA金叉", "5日均线上穿10日均线", DAY, "cross(ma(close,n1),ma(close,n2));",
                        "短期均线上穿长期均线的当日选出。", [("N1", 1, 100, 5), ("N2", 1, 250, 10)], often=0),
                  index("MACD金叉", "DIF上穿DEA", DAY,
                        "dif:=ema(close,short)-ema(close,long);dea:=ema(dif,mid);cross(dif,dea);",
                        "MACD 的 DIF 线上穿 DEA 线的当日选出。",
                        [("SHORT", 2, 200, 12), ("LONG", 2, 200, 26), ("MID", 2, 200, 9)], often=0),
                  index("放量", "成交量放大", DAY, "volume>ma(volume,n)*k;",
                        "当日成交量超过 N 日平均成交量的 K 倍时选出。", [("N", 2, 100, 5), ("K", 1, 10, 2)],
                        often=0),
                  index("创新高", "创N日新高", DAY, "high>=hhv(high,n);",
                        "当日最高价为 N 日内最高时选出。", [("N", 2, 250, 20)], often=0),
                  index("多头排列", "均线多头排列", DAY,
                        "ma(close,n1)>ma(close,n2) and ma(close,n2)>ma(close,n3);",
                        "短、中、长期均线自上而下排列时选出。",
                        [("N1", 1, 100, 5), ("N2", 1, 200, 10), ("N3", 1, 250, 20)], often=0),
                  index("KDJ金叉", "K线上穿D线", DAY,
                        "rsv:=(close-llv(low,n))/(hhv(high,n)-llv(low,n))*100;k:=sma(rsv,m1,1);d:=sma(k,m2,1);"
                        "cross(k,d);",
                        "随机指标的 K 线上穿 D 线的当日选出。", [("N", 1, 100, 9), ("M1", 2, 40, 3), ("M2", 2, 40, 3)],
                        often=0),
                  index("站上均线", "收盘价上穿N日均线", DAY, "cross(close,ma(close,n));",
                        "收盘价自下而上穿过 N 日均线的当日选出。", [("N", 2, 250, 20)], often=0))),
    group1("交易系统公式", 3,
           index("MA_SYS", "均线交易系统", DAY,
                 "enterlong:cross(ma(close,n1),ma(close,n2));exitlong:cross(ma(close,n2),ma(close,n1));"
                 "entershort:cross(ma(close,n2),ma(close,n1));exitshort:cross(ma(close,n1),ma(close,n2));",
                 "短期均线上穿长期均线买入, 下穿卖出。", [("N1", 1, 100, 5), ("N2", 1, 250, 20)], often=0),
           index("MACD_SYS", "MACD交易系统", DAY,
                 "dif:=ema(close,short)-ema(close,long);dea:=ema(dif,mid);"
                 "enterlong:cross(dif,dea);exitlong:cross(dea,dif);entershort:cross(dea,dif);exitshort:cross(dif,dea);",
                 "DIF 上穿 DEA 买入, 下穿卖出。",
                 [("SHORT", 2, 200, 12), ("LONG", 2, 200, 26), ("MID", 2, 200, 9)], often=0)),
    group1("五彩K线", 1,
           index("十字星", "十字星", DAY, "abs(close-open)<=close*0.002 and high>low;",
                 "开盘价与收盘价几乎相等的K线。", often=0),
           index("光头阳线", "光头阳线", DAY, "close>open and high<=close;",
                 "收盘价即最高价的阳线。", often=0)),
]


def printed(element):
    return ET.tostring(element, encoding="unicode") + "\n"


root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
body = "".join(base64.b64encode(printed(g).encode("utf-8")).decode("ascii") for g in groups)
text = ('<?xml version="1.0" encoding="utf-8" ?>\n'
        '<XMLDATA version="1.0" app="tavrin" data="index" codetype="0">\n' + body + "</XMLDATA>")
with open(os.path.join(root, "app", "data", "sys_index.xml"), "w", encoding="utf-8", newline="") as f:
    f.write(text)
