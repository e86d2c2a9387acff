#!/usr/bin/env python3
"""Writes app/data/sys_index.xml, the system formula file that run.sh seeds into a new data folder.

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
                        [("SHORT", 2, 200, 12), ("LONG", 2, 200, 26), ("MID", 2, 200, 9)], [0])),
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
                        [("N1", 2, 120, 6), ("N2", 2, 250, 12), ("N3", 2, 500, 24)], [20, 50, 80])),
           group2("成交量型",
                  index("VOL", "成交量", SUB | ALL_K,
                        "vvol:vol,volstick;mavol1:ma(vol,m1);mavol2:ma(vol,m2);",
                        "成交量柱线及其 M1、M2 日均量。", [("M1", 2, 500, 5), ("M2", 2, 500, 10)]),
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
                  index("SYSTEM", "趋势信号", SUB | ALL_K, SYSTEM_TEXT, SYSTEM_HELP, often=0))),
    group1("条件选股公式", 2,
           group2("条件选股",
                  index("MA金叉", "5日均线上穿10日均线", DAY, "cross(ma(close,n1),ma(close,n2));",
                        "短期均线上穿长期均线的当日选出。", [("N1", 1, 100, 5), ("N2", 1, 250, 10)], often=0))),
    group1("交易系统公式", 3,
           index("MA_SYS", "均线交易系统", DAY,
                 "enterlong:cross(ma(close,n1),ma(close,n2));exitlong:cross(ma(close,n2),ma(close,n1));"
                 "entershort:cross(ma(close,n2),ma(close,n1));exitshort:cross(ma(close,n1),ma(close,n2));",
                 "短期均线上穿长期均线买入, 下穿卖出。", [("N1", 1, 100, 5), ("N2", 1, 250, 20)], often=0)),
    group1("五彩K线", 1,
           index("十字星", "十字星", DAY, "abs(close-open)<=close*0.002 and high>low;",
                 "开盘价与收盘价几乎相等的K线。", often=0)),
]


def printed(element):
    return ET.tostring(element, encoding="unicode") + "\n"


root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
body = "".join(base64.b64encode(printed(g).encode("utf-8")).decode("ascii") for g in groups)
text = ('<?xml version="1.0" encoding="utf-8" ?>\n'
        '<XMLDATA version="1.0" app="tavrin" data="index" codetype="0">\n' + body + "</XMLDATA>")
with open(os.path.join(root, "app", "data", "sys_index.xml"), "w", encoding="utf-8", newline="") as f:
    f.write(text)
