/*
 * Builds the formula language's function list from a constant table and supplies it to the picker
 * and the hover help. MakeItem turns a kRows row into a display text and a usage, looking both up
 * in the language table with the row's own texts as defaults. The results live in one process-wide
 * T_Catalog, which is filled on first use and changed in place by RefreshFuncCatalog. After
 * filling and after refreshing, PublishToHelpTable hands the function rows on, so list and hints
 * show the same texts. The order of kRows carries meaning, because a function belongs to the
 * nearest category row above it.
 */
#include "ui/formula/FuncCatalog.h"

#include <array>
#include <vector>

#include "common/Language.h"
#include "controls/FormulaHelpTable.h"

namespace {

// One row of the catalogue's own (default) texts. A category row has no summary. A function row's usage is
// `full` when given, else built from its description, its head and an optional example. usageKey 0: the
// row's own key; -1: no usage key (the usage is empty in every language).
struct T_Row
{
  // The number that goes into the language keys: 74 gives DIAEDITZBGSHS_74_0 for the display text
  // and, unless usageKey says otherwise, DIAEDITZBGSHS_74_1 for the usage. Changing it detaches
  // the row from its translations.
  int key;
  // The category's name, or the function with its arguments. For a function it appears in the
  // display text and again under 用法 in a built usage.
  const wchar_t* head;
  // Null is what makes a row a category in MakeItem, so a function row needs a summary even if it
  // is short.
  const wchar_t* summary;
  // Written without a closing full stop, because DefaultUsage adds one.
  const wchar_t* desc;
  // Written without the 例如： prefix, which DefaultUsage puts in front.
  const wchar_t* example;
  // Used exactly as it stands, so it has to bring its own headings and line breaks.
  const wchar_t* full;
  // A positive value borrows another row's usage key: BUYCASE has key 305 and usageKey 304, so its
  // usage is looked up under DIAEDITZBGSHS_304_1.
  int usageKey;
};

// The null summary marks the category; the remaining fields are not read for such a row.
#define CAT(key, name) {key, name, nullptr, nullptr, nullptr, nullptr, 0}
#define FN(key, head, summary, desc) {key, head, summary, desc, nullptr, nullptr, 0}
#define FNX(key, head, summary, desc, example) {key, head, summary, desc, example, nullptr, 0}
// Description and example stay null because DefaultUsage returns the full text before it reaches
// them.
#define FNF(key, head, summary, full) {key, head, summary, nullptr, nullptr, full, 0}

// The array has a fixed size, so a new row needs g_nFuncCatalogSize raised with it: one row too
// many does not compile, while one too few leaves a zeroed row at the end, which would become a
// category without a name. Insert a function below its category and above the next one. Keys have
// gaps and are not indexes; the position in this array is what GetFuncCatalog's rows share.
const T_Row kRows[g_nFuncCatalogSize] = {
    CAT(54, L"行情函数"),
    FN(73, L"BUYVOL", L"主动性买盘量", L"取得主动性买盘成交量(按成交价在卖价上的成交累计)"),
    FNF(74, L"CLOSE", L"收盘价", L"取得该周期收盘价.\r\n用法:\r\nCLOSE\r\n"),
    FN(75, L"DECLINE", L"下跌家数", L"取得该周期下跌家数,只对大盘指数有效"),
    FN(76, L"HIGH", L"最高价", L"取得该周期最高价"),
    FN(77, L"ISBUYORDER", L"是否主动性买单", L"取得该成交是否为主动性买单,是返回1,否则返回0"),
    FN(78, L"LOW", L"最低价", L"取得该周期最低价"),
    FN(79, L"OPEN", L"开盘价", L"取得该周期开盘价"),
    FN(80, L"SELLVOL", L"主动性卖盘量", L"取得主动性卖盘成交量(按成交价在买价上的成交累计)"),
    FN(81, L"VOL", L"成交量", L"取得该周期成交量"),
    CAT(82, L"时间函数"),
    FN(83, L"DAY", L"日期", L"取得该周期的日期,从1到31"),
    FNX(84, L"DATE", L"年月日", L"取得该周期的年月日,形式为YYMMDD", L"20261217返回为1261217"),
    FN(85, L"HOUR", L"小时", L"取得该周期的小时数,从0到23"),
    FN(86, L"MINUTE", L"分钟", L"取得该周期的分钟数,从0到59"),
    FN(87, L"MONTH", L"月份", L"取得该周期的月份,从1到12"),
    FN(88, L"TIME", L"时分秒", L"取得该周期的时分秒,形式为HHMMSS"),
    FNX(89, L"VALUEDAY(DAY,HOUR,X)", L"取得指定日期时间的X值",
        L"取得日期为DAY(年月,YYYYMM)、时间为HOUR(日时分,DDHHMM)那一周期的X值", L"VALUEDAY(202612,171500,CLOSE)"),
    FN(90, L"WEEK", L"星期", L"取得该周期的星期数,从0到6(0为星期日)"),
    FN(91, L"YEAR", L"年份", L"取得该周期的年份"),
    FNF(92, L"PERIOD", L"取得周期类型",
        L"取得周期类型.\r\n结果从0到11,依次分别是1/5/15/30/60分钟,日/周/月,多分钟,多日,季,年."),
    FN(93, L"FROMOPEN", L"当前时刻距开盘的分钟数", L"求当前时刻距开盘有多少分钟,盘中随时间增加"),
    CAT(95, L"引用函数"),
    FNX(96, L"BACKSET(X,N)", L"若X非0,则将当前位置到N周期前的数值设为1",
        L"将当前位置到若干周期前的数据设为1", L"BACKSET(CLOSE>OPEN,2)若收阳则将该周期及前一周期数值设为1"),
    FN(97, L"BARSCOUNT(X)", L"求总的周期数", L"求X第一个有效数据到当前的周期数"),
    FNX(98, L"BARSLAST(X)", L"上一次条件成立到当前的周期数", L"求上一次X不为0到当前的周期数",
        L"BARSLAST(CLOSE/REF(CLOSE,1)>=1.1)表示上一个涨停板到当前的周期数"),
    FN(99, L"BARSSINCE(X)", L"第一个条件成立到当前的周期数", L"求第一次X不为0到当前的周期数"),
    FNX(100, L"COUNT(X,N)", L"统计N周期中满足X条件的周期数", L"统计满足条件的周期数,N为0时从第一个有效值开始",
        L"COUNT(CLOSE>OPEN,20)表示统计20周期内收阳的周期数"),
    FNX(101, L"DMA(X,A)", L"求X的动态移动平均", L"求动态移动平均,算法:Y=A*X+(1-A)*Y',其中Y'表示上一周期Y值,A必须小于1",
        L"DMA(CLOSE,VOL/CAPITAL)表示求以换手率作平滑因子的平均价"),
    FNX(102, L"EMA(X,N)", L"求X的N日指数平滑移动平均", L"求指数平滑移动平均,算法:Y=(X*2+Y'*(N-1))/(N+1)",
        L"EMA(CLOSE,30)表示求30日指数平滑均价"),
    FNX(103, L"HHV(X,N)", L"求N周期内X最高值", L"求最高值,N为0时从第一个有效值开始", L"HHV(HIGH,30)表示求30日最高价"),
    FN(104, L"HHAV(X)", L"求X在所有有效周期中的最高值", L"求X从第一个有效值到最后一个周期的最高值"),
    FN(105, L"LLAV(X)", L"求X在所有有效周期中的最低值", L"求X从第一个有效值到最后一个周期的最低值"),
    FNX(106, L"HHVBARS(X,N)", L"求N周期内X最高值到当前周期数", L"求上一高点到当前的周期数,N为0时从第一个有效值开始",
        L"HHVBARS(HIGH,0)求得历史新高到当前的周期数"),
    FNX(107, L"LLV(X,N)", L"求N周期内X最低值", L"求最低值,N为0时从第一个有效值开始", L"LLV(LOW,0)表示求历史最低价"),
    FNX(108, L"LLVBARS(X,N)", L"求N周期内X最低值到当前周期数", L"求上一低点到当前的周期数,N为0时从第一个有效值开始",
        L"LLVBARS(LOW,20)求得20日最低点到当前的周期数"),
    FNF(109, L"MA(X,N)", L"计算X的N天移动平均值",
        L"求简单移动平均.\r\n用法:\r\nMA(X,N),求X的N日移动平均值.算法：(X1+X2+X3+...+Xn)/N\r\n例如：MA(CLOSE,10)表示求10日均价"),
    FNX(110, L"REF(X,N)", L"引用X在N个周期前的值", L"引用若干周期前的数据", L"REF(CLOSE,1)表示上一周期的收盘价"),
    FN(111, L"REFBEGIN(X,N)", L"引用X在第一个有效周期后第N个周期的值", L"引用从第一个有效周期算起的第N个周期的数据"),
    FN(112, L"REFLAST(X,N)", L"引用X在最后一个周期前第N个周期的值", L"引用从最后一个周期向前数的第N个周期的数据"),
    FNX(113, L"SMA(X,N,M)", L"求X的N日移动平均,M为权重", L"求移动平均,算法:Y=(M*X+(N-M)*Y')/N,其中Y'表示上一周期Y值,N必须大于M",
        L"SMA(CLOSE,30,1)表示求30日移动平均价"),
    FNX(114, L"SUM(X,N)", L"统计N周期中X的总和", L"求总和,N为0时从第一个有效值开始", L"SUM(VOL,0)表示统计从上市第一天以来的成交量总和"),
    FNX(115, L"SUMBARS(X,A)", L"将X向前累加直到大于等于A,返回这个区间的周期数", L"向前累加到指定值到现在的周期数",
        L"SUMBARS(VOL,CAPITAL)求完全换手到现在的周期数"),
    FN(116, L"EXTDATA(N)", L"引用第N个扩展数据", L"取得扩展数据的第N项,N从1到11"),
    FN(117, L"DRAWNULL", L"无效数", L"返回无效数,该周期不画线"),
    FN(118, L"CURRBARSCOUNT", L"到最后一个周期的周期数", L"求当前周期到最后一个周期的周期数,最后一个周期为1"),
    CAT(120, L"算术函数"),
    FNX(121, L"ABS(X)", L"求X的绝对值", L"求绝对值", L"ABS(-34)返回34"),
    FNX(122, L"BETWEEN(A,B,C)", L"A处于B和C之间时返回1,否则返回0", L"介于两个数之间", L"BETWEEN(CLOSE,MA(CLOSE,10),MA(CLOSE,5))表示收盘价介于5日均线和10日均线之间"),
    FNX(123, L"CROSS(A,B)", L"A从下方向上穿过B时返回1,否则返回0", L"两条线交叉", L"CROSS(MA(CLOSE,5),MA(CLOSE,10))表示5日均线与10日均线交金叉"),
    FNX(124, L"FILTER(X,N)", L"X满足条件后,将其后N周期内的数据置为0", L"过滤连续出现的信号", L"FILTER(CLOSE>OPEN,5)查找阳线,5天内再次出现的阳线不被记录在内"),
    FN(125, L"LONGCROSS(A,B,N)", L"A在N周期内都小于B,本周期从下方向上穿过B时返回1", L"两条线维持一定周期后交叉"),
    FNX(126, L"MAX(X,N)", L"求X和N中的较大值", L"求最大值", L"MAX(CLOSE-OPEN,0)表示若收盘价大于开盘价返回它们的差值,否则返回0"),
    FNX(127, L"MIN(X,N)", L"求X和N中的较小值", L"求最小值", L"MIN(OPEN,CLOSE)返回开盘价和收盘价中的较小值"),
    FNX(128, L"MOD(A,B)", L"求A对B的模", L"求模运算", L"MOD(26,10)返回6"),
    FNX(129, L"NOT(X)", L"X为0时返回1,否则返回0", L"求逻辑非", L"NOT(ISUP)表示平盘或收阴"),
    FN(130, L"RANGE(A,B,C)", L"A大于B同时小于C时返回1,否则返回0", L"介于某个范围之间"),
    FNX(131, L"REVERSE(X)", L"求X的相反数", L"求相反数,返回-X", L"REVERSE(CLOSE)返回-CLOSE"),
    FNX(132, L"SGN(X)", L"求X的符号", L"求符号值,X>0返回1,X<0返回-1,否则返回0", L"SGN(5)返回1"),
    CAT(133, L"数学函数"),
    FN(134, L"ACOS(X)", L"求X的反余弦值", L"反余弦值"),
    FN(135, L"ASIN(X)", L"求X的反正弦值", L"反正弦值"),
    FN(136, L"ATAN(X)", L"求X的反正切值", L"反正切值"),
    FNX(137, L"CEILING(X)", L"求不小于X的最小整数", L"向上舍入", L"CEILING(12.2)返回13"),
    FN(138, L"COS(X)", L"求X的余弦值", L"余弦值"),
    FN(139, L"EXP(X)", L"求e的X次幂", L"指数,求e的X次幂"),
    FNX(140, L"FLOOR(X)", L"求不大于X的最大整数", L"向下舍入", L"FLOOR(12.2)返回12"),
    FNX(141, L"INTPART(X)", L"求X的整数部分", L"取整,绝对值向零靠近", L"INTPART(-12.8)返回-12"),
    FN(142, L"LN(X)", L"求X的自然对数", L"求以e为底的对数"),
    FN(143, L"LOG(X)", L"求X的常用对数", L"求以10为底的对数"),
    FNX(144, L"POW(A,B)", L"求A的B次幂", L"乘幂", L"POW(CLOSE,2)求收盘价的平方"),
    FN(145, L"SIN(X)", L"求X的正弦值", L"正弦值"),
    FN(146, L"SQRT(X)", L"求X的平方根", L"开平方"),
    FN(147, L"TAN(X)", L"求X的正切值", L"正切值"),
    CAT(148, L"逻辑函数"),
    FNX(149, L"IF(X,A,B)", L"若X不为0则返回A,否则返回B", L"根据条件求不同的值", L"IF(CLOSE>OPEN,HIGH,LOW)表示若收阳则返回最高价,否则返回最低价"),
    FN(150, L"ISDOWN", L"当收盘<开盘时返回1,否则返回0", L"该周期是否收阴"),
    FN(151, L"ISEQUAL", L"当收盘=开盘时返回1,否则返回0", L"该周期是否平盘"),
    FN(152, L"ISUP", L"当收盘>开盘时返回1,否则返回0", L"该周期是否收阳"),
    CAT(153, L"统计函数"),
    FN(154, L"AVEDEV(X,N)", L"求X的N日平均绝对偏差", L"平均绝对偏差"),
    FN(155, L"DEVSQ(X,N)", L"求X的N日数据偏差平方和", L"数据偏差平方和"),
    FN(156, L"FORCAST(X,N)", L"求X的N周期线性回归预测值", L"线性回归预测值"),
    FNX(157, L"STD(X,N)", L"求X的N日估算标准差", L"估算标准差", L"STD(CLOSE,20)求20日收盘价的估算标准差"),
    FN(158, L"STDP(X,N)", L"求X的N日总体标准差", L"总体标准差"),
    FN(159, L"SLOPE(X,N)", L"求X的N周期线性回归线的斜率", L"线性回归斜率"),
    {160, L"VALUEAVERAGE( PRICE,VOL,PERCENT)", L"根据VOL、PERCENT计算PRICE的均价", nullptr, nullptr, L"", -1},
    FN(161, L"VAR(X,N)", L"求X的N日估算样本方差", L"估算样本方差"),
    FN(162, L"VARP(X,N)", L"求X的N日总体样本方差", L"总体样本方差"),
    CAT(163, L"指标函数"),
    FN(165, L"DOWNWARD(X,N)", L"X连续N周期下降时返回1,否则返回0", L"连续下降"),
    FNX(166, L"PEAK(X,N,M)", L"前M个ZIG转向波峰值", L"求X按N%转向的之字转向中,前M个波峰的值", L"PEAK(CLOSE,5,1)表示5%之字转向的上一个波峰的数值"),
    FN(167, L"PEAKBARS(X,N,M)", L"前M个ZIG转向波峰到当前距离", L"求X按N%转向的之字转向中,前M个波峰到当前的周期数"),
    FNX(168, L"SAR(N,S,M)", L"抛物转向,N为计算周期,S为步长,M为极值", L"抛物转向", L"SAR(10,2,20)表示计算10日抛物转向,步长为2%,极限值为20%"),
    FN(169, L"SARTURN(N,S,M)", L"抛物转向点", L"抛物转向点,向上转向返回1,向下转向返回-1,否则返回0"),
    FN(170, L"SLOWDOWNCROSS(N, X1,X2)", L"X1在N周期内都大于X2,本周期从上方向下穿过X2时返回1", L"维持一定周期后向下交叉"),
    FN(171, L"SLOWUPCROSS(N, X1,X2)", L"X1在N周期内都小于X2,本周期从下方向上穿过X2时返回1", L"维持一定周期后向上交叉"),
    FNX(172, L"TROUGH(X,N,M)", L"前M个ZIG转向波谷值", L"求X按N%转向的之字转向中,前M个波谷的值", L"TROUGH(LOW,5,2)表示5%之字转向的前2个波谷的数值"),
    FN(173, L"TROUGHBARS(X,N,M)", L"前M个ZIG转向波谷到当前距离", L"求X按N%转向的之字转向中,前M个波谷到当前的周期数"),
    FN(174, L"UPWARD(X,N)", L"X连续N周期上升时返回1,否则返回0", L"连续上升"),
    FNX(175, L"ZIG(X,N)", L"之字转向", L"当价格变化量超过N%时转向", L"ZIG(CLOSE,5)表示收盘价的5%之字转向"),
    FN(176, L"TOWERVALUE(N)", L"宝塔线的值,N为1到4\r\n依次为宝塔线的上端、下端、颜色和开口",
       L"取得宝塔线的值,N为1时返回上端,2返回下端,3返回颜色,4返回开口"),
    FNX(177, L"WINNER(X)", L"获利盘比例", L"求以X价格卖出的获利盘比例", L"WINNER(CLOSE)返回以当前收盘价卖出的获利盘比例"),
    FN(178, L"WINNERTYPE(N)", L"按类型求获利盘比例", L"按类型N求获利盘比例"),
    CAT(304, L"绘图函数"),
    {305, L"BUYCASE", L"买入条件", nullptr, nullptr, L"买入条件", 304},
    FNX(306, L"COLORSTICK", L"画彩色柱状线", L"画柱状线,大于0画红色,小于0画绿色", L"MACD,COLORSTICK"),
    FN(307, L"CROSSDOT", L"画小叉线", L"以小叉组成的线画出该输出线"),
    FN(308, L"CIRCLEDOT", L"画小圆圈线", L"以小圆圈组成的线画出该输出线"),
    FN(309, L"LINESTICK", L"同时画柱状线和指标线", L"同时画出柱状线和指标线"),
    FN(310, L"SELLCASE", L"卖出条件", L"卖出条件"),
    FN(311, L"STICK", L"画柱状线", L"以柱状线画出该输出线"),
    FNX(312, L"VOLSTICK", L"画彩色成交量柱", L"画成交量柱,收阳为红色空心柱,收阴为绿色实心柱", L"VOL,VOLSTICK"),
    FNX(314, L"DRAWICON(CON,PRICE,N)", L"当条件CON成立时,在价格PRICE处画第N号图标", L"在图形上绘制小图标",
        L"DRAWICON(CLOSE>OPEN,LOW,1)表示收阳时在最低价位置画1号图标"),
    FNX(315, L"DRAWLINE(CON1,PRICE1,CON2,PRICE2,N)", L"从条件CON1成立处的PRICE1画直线到条件CON2成立处的PRICE2",
        L"在图形上绘制直线段,N为1时向右延伸", L"DRAWLINE(HIGH>=HHV(HIGH,20),HIGH,LOW<=LLV(LOW,20),LOW,1)"),
    FN(316, L"DRAWKLINE(HIGH,OPEN,LOW,CLOSE)", L"以给定的四个价格画K线", L"绘制K线"),
    FN(317, L"DRAWKLINE2(HIGH,OPEN,LOW,CLOSE,DrawType)", L"以给定的四个价格按DrawType画K线", L"按画法绘制K线"),
    FNF(318, L"DRAWTEXT(CON,PRICE,TEXT)", L"当条件CON成立时,在价格PRICE处画文本TEXT",
        L"在图形上显示文字.\r\n用法:\r\nDRAWTEXT(COND,PRICE,TEXT),当COND条件满足时,在PRICE位置书写文字TEXT.\r\n例如：DRAWTEXT(CLOSE/OPEN>1.08,LOW,'大阳线')表示当日涨幅大于8%时在最低价位置显示'大阳线'字样."),
    FNX(319, L"POLYLINE(CON,PRICE)", L"在条件CON成立的周期之间以PRICE连成折线", L"在图形上绘制折线段",
        L"POLYLINE(HIGH>=HHV(HIGH,20),HIGH)表示在创20天新高点之间画折线"),
    FNX(320, L"STICKLINE(COND,PRICE1,PRICE2,WIDTH,EMPTY)", L"当条件COND成立时,在PRICE1和PRICE2之间画柱线",
        L"在图形上绘制柱线,WIDTH为宽度,EMPTY不为0则画空心柱", L"STICKLINE(CLOSE>OPEN,CLOSE,OPEN,0.8,1)表示画K线中阳线的空心柱体部分"),
    FN(321, L"NOTITLE", L"不显示该输出线的标题", L"该输出线不在指标标题中显示"),
    FN(322, L"NODRAW", L"不画该输出线", L"该输出线只显示数值,不画出来"),
    CAT(324, L"颜色函数"),
    FNF(325, L"COLORRED", L"红色", L"如 vol,colorred 表示用红色画成交量"),
    FNF(326, L"COLORGREEN", L"绿色", L"如 vol,colorgreen 表示用绿色画成交量"),
    FNF(327, L"COLORBLUE", L"蓝色", L"如 vol,colorblue 表示用蓝色画成交量"),
    FNF(328, L"COLORYELLOW", L"黄色", L"如 vol,coloryellow 表示用黄色画成交量"),
    FNF(329, L"COLORORANGE", L"橙色", L"如 vol,colororange 表示用橙色画成交量"),
    FNF(330, L"COLORPURPLE", L"紫色", L"如 vol,colorpurple 表示用紫色画成交量"),
    FNF(331, L"COLORWHITE", L"白色", L"如 vol,colorwhite 表示用白色画成交量"),
    FNF(332, L"COLORBLACK", L"黑色", L"如 vol,colorblack 表示用黑色画成交量"),
    CAT(335, L"分布展开函数"),
    FN(336, L"DEPLOYREF(VOL,LOW,HIGH,N)", L"把VOL在LOW到HIGH之间展开,取N周期前的分布", L"将成交量按价格区间展开后引用N周期前的分布"),
    FN(337, L"DEPLOYSUM(VOL,N)", L"把VOL展开后累计N周期的分布", L"将成交量按价格展开并累计最近N周期"),
    FN(338, L"DEPLOYWIN(VOL,N,LTP)", L"按流通盘LTP计算N周期的获利分布", L"以流通盘LTP计算成交量展开的获利分布"),
};

#undef CAT
#undef FN
#undef FNX
#undef FNF

// Builds the usage that serves when the language table has none. VOL gives "取得该周期成交量.", "用法:" and
// "VOL" on three lines with a closing line break. ABS(X) has an example, so a fourth line
// "例如：ABS(-34)返回34" follows and the text ends without a break.
CString DefaultUsage(const T_Row& row)
{
  // The test is for null, not for empty: an empty full text counts as given and would be returned
  // as the usage.
  if (row.full) return row.full;
  CString usage = CString(row.desc) + L".\r\n用法:\r\n" + row.head;
  if (row.example) return usage + L"\r\n例如：" + row.example;
  return usage + L"\r\n";
}

// Makes one catalogue row in the language loaded at the time of the call. Row 73 looks up
// DIAEDITZBGSHS_73_0 with the default "BUYVOL---主动性买盘量", then DIAEDITZBGSHS_73_1 with the text
// from DefaultUsage. It keeps no state, so start-up and refresh can both use it.
T_FuncCatalogItem MakeItem(const T_Row& row)
{
  CLanguage* language = CLanguage::Instance();
  CString key;
  key.Format(L"DIAEDITZBGSHS_%d_0", row.key);
  // A category ends here with kind -1 and an empty usage; PublishToHelpTable relies on that kind
  // to tell it from a function.
  if (!row.summary) return T_FuncCatalogItem(language->GetText(key, row.head), -1, CString());
  const CString text = language->GetText(key, CString(row.head) + L"---" + row.summary);
  CString usage;
  // A negative usageKey skips the lookup altogether, so the usage of VALUEAVERAGE stays empty even
  // if a language table had an entry for it.
  if (row.usageKey >= 0) {
    CString usageKey;
    // Zero stands for the row's own key, which means key 0 itself cannot be borrowed.
    usageKey.Format(L"DIAEDITZBGSHS_%d_1", row.usageKey ? row.usageKey : row.key);
    usage = language->GetText(usageKey, DefaultUsage(row));
  }
  return T_FuncCatalogItem(text, 0, usage);
}

// The hover hint of the formula rich edit reads the function rows through the help table.
void PublishToHelpTable(const T_FuncCatalogItem* rows)
{
  std::vector<CFormulaHelpTable::Entry> entries;
  // Carries the last category name seen down to the functions that follow. A function placed
  // before the first category would be published with an empty one.
  CString category;
  for (int i = 0; i < g_nFuncCatalogSize; ++i) {
    // Category rows only update the name and produce no entry, so the 135 rows yield 124 entries.
    if (rows[i].kind < 0) {
      category = rows[i].text;
      continue;
    }
    entries.push_back(CFormulaHelpTable::Entry{rows[i].text, category, rows[i].usage});
  }
  // The list is handed over whole, after the loop, and moved because it is not needed here again.
  CFormulaHelpTable::Instance().SetEntries(std::move(entries));
}

struct T_Catalog
{
  // The rows array is already constructed when this body runs, though it is declared below. All
  // rows must be filled before publishing, since PublishToHelpTable reads the entire table.
  T_Catalog()
  {
    for (int i = 0; i < g_nFuncCatalogSize; ++i) rows[i] = MakeItem(kRows[i]);
    PublishToHelpTable(rows.data());
  }
  std::array<T_FuncCatalogItem, g_nFuncCatalogSize> rows;
};

// A static inside the function is built on the first call, so code in another source file that
// asks for the catalogue during start-up still gets a filled table, whatever order the files'
// globals are initialised in. Later calls return the same object.
T_Catalog& Catalog()
{
  static T_Catalog catalog;
  return catalog;
}

// Filled while the program starts, before any language is loaded, so the formula edit's tips know every
// function in the catalogue's own texts before the picker has been opened (which re-texts the rows).
const bool g_bFuncCatalogFilled = (Catalog(), true);

}  // namespace

// The pointer leads into the fixed array of the static catalogue, so it stays valid when
// RefreshFuncCatalog runs. The strings in the rows are replaced then, so a text pointer taken from
// a row should not be kept across a refresh.
T_FuncCatalogItem* GetFuncCatalog() { return Catalog().rows.data(); }

// Call it after the language table has changed; the texts are copies made at the last filling and
// do not follow the language by themselves.
void RefreshFuncCatalog()
{
  T_Catalog& catalog = Catalog();
  // All new rows are made before the first one is stored, so an exception from MakeItem leaves the
  // present table as it was, not half in one language and half in another.
  std::array<T_FuncCatalogItem, g_nFuncCatalogSize> fresh;
  for (int i = 0; i < g_nFuncCatalogSize; ++i) fresh[i] = MakeItem(kRows[i]);
  for (int i = 0; i < g_nFuncCatalogSize; ++i) {
    // Texts are assigned into the existing rows, which keeps pointers to the rows good. The kind
    // is left out because it depends on kRows alone and comes out the same.
    catalog.rows[i].text = fresh[i].text;
    catalog.rows[i].usage = fresh[i].usage;
  }
  // The help table was given entries made from the former texts, so without this call the hover
  // hints would stay in the old language.
  PublishToHelpTable(catalog.rows.data());
}
