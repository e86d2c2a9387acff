/*
 * Keeps the named column schemes of the report boards: the catalogue of columns, the built-in set
 * for each report type, and the user's schemes loaded from and saved to XML. Initialize makes sure
 * a readable shared file exists and then loads the user's file, or the shared one when that fails.
 * Boards read copies of the schemes from a map keyed by name, and SetSchemes replaces the map,
 * saves it and tells the registered listeners what changed. Saving is refused until a load or
 * SetSchemes has filled the map. An element without columns is completed from the built-in sets,
 * which lets the shipped file carry none.
 */
#include "ioview/report/ReportScheme.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "common/DamagedFile.h"
#include "common/Language.h"
#include "common/PathTable.h"
#include "common/ShippedFiles.h"
#include "common/XmlEnvelope.h"
#include "platform/core/CodePage.h"
#include "platform/core/ReplaceFile.h"
#include "platform/gui/MessageBox.h"

namespace {

// The scheme object last constructed and not yet destroyed through this pointer; it is not owned
// here.
CReportScheme* s_pInstance = nullptr;

// One catalogue row. Its position in the array is the column id, so a row inserted in the middle
// would shift the ids already stored in users' files, and a missing one would leave null names at
// the end.
struct T_HeaderEntry
{
  const char* key;          // stored with the entry, never read
  const wchar_t* name;      // display name
  const wchar_t* fullName;  // column-list name
  int width;
};

// The column catalogue, ids 0..124 in order.
const T_HeaderEntry kHeaders[CReportScheme::ERHCount] = {
    {"RowNo", L"序", L"序", 30}, {"Code", L"代码", L"代码", 62}, {"Name", L"名称", L"名称", 80},
    {"PrevClose", L"昨收", L"昨收", 80}, {"PrevBalance", L"昨结", L"昨结", 80}, {"PriceOpen", L"开盘", L"开盘", 80},
    {"PriceNew", L"最新", L"最新", 80}, {"PriceBalance", L"均价", L"均价", 80}, {"PriceHigh", L"最高", L"最高", 80},
    {"PriceLow", L"最低", L"最低", 80}, {"VolumeCur", L"现手", L"现手", 80},
    {"VolumeTotal", L"成交量", L"成交量", 80}, {"Amount", L"金额", L"金额", 80},
    {"Hold", L"持仓量", L"持仓量", 80}, {"RiseFall", L"涨跌", L"涨跌", 70}, {"Range", L"涨跌幅%", L"涨跌幅%", 74},
    {"Swing", L"振幅%", L"振幅%", 68}, {"VolumeRate", L"量比", L"量比", 58},
    {"PowerDegree", L"强弱度%", L"强弱度%", 94}, {"DKBallance", L"多空平衡", L"多空平衡", 83},
    {"DWin", L"多头获利", L"多头获利", 90}, {"DLose", L"多头停损", L"多头停损", 82},
    {"KWin", L"空头回补", L"空头回补", 84}, {"KLose", L"空头停损", L"空头停损", 83},
    {"Rate", L"委比%", L"委比%", 75}, {"SpeedRiseFall", L"涨速%", L"涨速%", 70},
    {"ChangeRate", L"换手率%", L"换手率%", 75}, {"MarketWinRate", L"市盈率", L"市盈率", 70},
    {"BuyPrice", L"买价", L"买价", 70}, {"SellPrice", L"卖价", L"卖价", 70}, {"BuyAmount", L"买量", L"买量", 70},
    {"SellAmount", L"卖量", L"卖量", 70}, {"DifferenceHold", L"仓差", L"持仓差", 70},
    {"Time", L"时间", L"时间", 110}, {"BuySellPrice", L"买价/卖价", L"买价/卖价", 160},
    {"BuySellVolume", L"买/卖量", L"买/卖量", 150}, {"YesterdayVolume", L"昨成交", L"昨成交", 70},
    {"PreDone1", L"前成1", L"前成一", 70}, {"PreDone2", L"前成2", L"前成二", 70},
    {"PreDone3", L"前成3", L"前成三", 70}, {"PreDone4", L"前成4", L"前成四", 70},
    {"PreDone5", L"前成5", L"前成五", 70}, {"TargetStockCode", L"标的股", L"标的股", 85},
    {"TargetStockName", L"标的股名", L"标的股名", 86}, {"SellOrBuy", L"认购认沽", L"认购认沽", 94},
    {"XQRate", L"行权比", L"行权比", 93}, {"XQPrice", L"行权价", L"行权价", 96},
    {"Maturity", L"到期日", L"到期日", 99}, {"Duration", L"存续期", L"存续期", 96},
    {"TheoreticalPrice", L"理论价", L"理论价", 106}, {"Premium", L"溢价", L"溢价", 107},
    {"UsaOrEuro", L"欧式美式", L"欧式美式", 102}, {"CirculateBallance", L"流通余额", L"流通余额", 113},
    {"Distributors", L"发行商", L"发行商", 106}, {"WarrantType", L"权证类型", L"权证类型", 114},
    {"PriceInOut", L"价内价外", L"价内价外", 110}, {"ValueInside", L"内在价值", L"内在价值", 105},
    {"AmplitudeHistory", L"历史波幅", L"历史波幅", 92},
    {"AmplitudeExplicate", L"引伸波幅(%)", L"引伸波幅(%)", 100}, {"Delta", L"对冲值(%)", L"对冲值(%)", 93},
    {"GAMMA", L"GAMMA", L"GAMMA", 81}, {"LeverRate", L"杠杆比率", L"杠杆比率", 85},
    {"LeverTrue", L"实际杠杆(倍)", L"实际杠杆(倍)", 100}, {"StockChangeRate", L"换股比率", L"换股比率", 86},
    {"VolumeWildGoods", L"街货量", L"街货量", 70}, {"RateWildGoods", L"街货比例(%)", L"街货比例(%)", 99},
    {"Build", L"开仓", L"开仓", 96}, {"Clear", L"平仓", L"平仓", 95}, {"BuildPer", L"单开", L"单开", 94},
    {"ClearPer", L"单平", L"单平", 92}, {"AddPer", L"单增", L"单增", 94}, {"BuyVolumn", L"内盘", L"内盘", 98},
    {"SellVolumn", L"外盘", L"外盘", 94}, {"Trend", L"走势", L"走势", 88},
    {"ShortLineSelect", L"短线", L"短线", 86}, {"MidLineSelect", L"中线", L"中线", 73},
    {"CapitalFlow", L"资金流向", L"资金流向", 108}, {"AllCapital", L"总股本(万)", L"总股本(万)", 131},
    {"CircAsset", L"流通股本(万)", L"流通股本(万)", 136}, {"AllAsset", L"总资产(万)", L"总资产(万)", 130},
    {"FlowDebt", L"流动负债(万)", L"流动负债(万)", 130}, {"PerFund", L"每股公积金", L"每股公积金", 116},
    {"BusinessProfit", L"营业利益(万)", L"营业利益(万)", 130},
    {"PerNoDistribute", L"每股未分配", L"每股未分配", 103}, {"PerIncomeYear", L"每股收益", L"每股收益", 111},
    {"PerPureAsset", L"每股净资产", L"每股净资产", 106},
    {"ChPerPureAsset", L"调整每股净资产", L"调整每股净资产", 136},
    {"DorRightRate", L"股东权益比", L"股东权益比", 109},
    {"CircMarketValue", L"流通市值(万)", L"流通市值(万)", 130},
    {"AllMarketValue", L"总市值(万)", L"总市值(万)", 130}, {"BuySellRate", L"内外比", L"内外比", 70},
    {"PriceSell5", L"卖⑤价", L"卖⑤价", 70}, {"PriceSell4", L"卖④价", L"卖④价", 70},
    {"PriceSell3", L"卖③价", L"卖③价", 70}, {"PriceSell2", L"卖②价", L"卖②价", 70},
    {"PriceSell1", L"卖①价", L"卖①价", 70}, {"VolSell5", L"卖⑤量", L"卖⑤量", 70},
    {"VolSell4", L"卖④量", L"卖④量", 70}, {"VolSell3", L"卖③量", L"卖③量", 70},
    {"VolSell2", L"卖②量", L"卖②量", 70}, {"VolSell1", L"卖①量", L"卖①量", 70},
    {"PriceBuy5", L"买⑤价", L"买⑤价", 70}, {"PriceBuy4", L"买④价", L"买④价", 70},
    {"PriceBuy3", L"买③价", L"买③价", 70}, {"PriceBuy2", L"买②价", L"买②价", 70},
    {"PriceBuy1", L"买①价", L"买①价", 70}, {"VolBuy5", L"买⑤量", L"买⑤量", 70},
    {"VolBuy4", L"买④量", L"买④量", 70}, {"VolBuy3", L"买③量", L"买③量", 70},
    {"VolBuy2", L"买②量", L"买②量", 70}, {"VolBuy1", L"买①量", L"买①量", 70},
    {"PriceBuyStock", L"换股价", L"换股价", 82}, {"PriceRegain", L"收回价", L"收回价", 81},
    {"DeltaRate", L"对充值%", L"对充值%", 87}, {"DeltaSpeedRate", L"对冲速率%", L"对冲速率%", 87},
    {"TimeExpireRate", L"时值损耗%", L"时值损耗%", 93}, {"AmpSensitiveRate", L"波幅敏感%", L"波幅敏感%", 98},
    {"VolWildGoods(M)", L"街货量(百万)", L"街货量(百万)", 102}, {"ExchangeRate", L"兑换率", L"兑换率", 102},
    {"GrossOI", L"未平仓", L"未平仓", 103}, {"NetOI", L"未平仓净值", L"未平仓净值", 111},
    {"IndexContribute", L"指数贡献", L"指数贡献", 104},
    {"PremiumsAndDiscounts", L"升贴水", L"升贴水", 118}, {"PremiumsAndDiscounts", L"买卖气", L"买卖气", 70},
    {"SpotPrice", L"现货报价", L"现货报价", 160},
};

// Indexed by report type, in step with kDefaultSets. These names are also the map keys under which
// GetHeadInfo finds a type's scheme, so they must stay distinct, and a renamed one no longer finds
// the scheme saved under the old name.
const wchar_t* const kReportTypeNames[CReportScheme::kReportTypeCount] = {
    L"国内期货", L"国内证券", L"外汇栏目", L"指数栏目", L"默认栏目", L"期货", L"国内权证", L"认股证",
    L"相对月期货", L"现货", L"国外指数", L"黄金期货", L"期权", L"条件选股", L"自定义"};

// One entry of a built-in set: id, caption (null: the display name), width.
struct T_DefaultColumn
{
  int id;
  // A caption that differs from the display name is recognised after a save only through the id
  // written beside it; see ResolveHeadItem.
  const wchar_t* caption;
  int width;
};

// The built-in sets. The settlement entry "结算" has no column in the catalogue and is left out.
const T_DefaultColumn kSetFutures[] = {
    {2, nullptr, 81}, {6, nullptr, 70}, {14, nullptr, 70}, {11, nullptr, 70}, {10, nullptr, 70},
    {28, nullptr, 70}, {29, nullptr, 70}, {30, nullptr, 70}, {31, nullptr, 70}, {5, nullptr, 70},
    {8, nullptr, 70}, {9, nullptr, 70}, {13, nullptr, 70}, {32, L"仓差", 70}, {4, nullptr, 70},
    {1, nullptr, 70}, {3, nullptr, 70}, {16, nullptr, 70}, {15, nullptr, 70}, {12, nullptr, 70},
    {0, nullptr, 35}, {33, nullptr, 70}};
const T_DefaultColumn kSetStocks[] = {
    {1, nullptr, 70}, {2, nullptr, 79}, {15, nullptr, 66}, {74, nullptr, 70}, {75, nullptr, 70},
    {76, nullptr, 100}, {6, nullptr, 64}, {14, nullptr, 63}, {28, nullptr, 72}, {29, nullptr, 73},
    {11, nullptr, 70}, {10, nullptr, 62}, {5, nullptr, 62}, {3, nullptr, 62}, {8, nullptr, 62},
    {9, nullptr, 62}, {12, nullptr, 65}, {16, nullptr, 64}, {30, nullptr, 62}, {31, nullptr, 62},
    {0, nullptr, 35}, {33, nullptr, 70}};
const T_DefaultColumn kSetForex[] = {
    {2, nullptr, 70}, {6, nullptr, 70}, {14, nullptr, 70}, {28, nullptr, 70}, {29, nullptr, 70},
    {5, nullptr, 70}, {8, nullptr, 70}, {9, nullptr, 70}, {15, nullptr, 70}, {16, nullptr, 70},
    {3, nullptr, 70}, {1, nullptr, 70}, {0, nullptr, 35}, {33, nullptr, 70}};
const T_DefaultColumn kSetIndex[] = {
    {1, nullptr, 70}, {2, nullptr, 70}, {15, nullptr, 70}, {6, nullptr, 70}, {14, nullptr, 70},
    {11, nullptr, 70}, {5, nullptr, 70}, {8, nullptr, 70}, {9, nullptr, 70}, {3, nullptr, 70},
    {16, nullptr, 70}, {12, nullptr, 70}, {0, nullptr, 35}, {33, nullptr, 70}};
// The same columns as kSetWarrantCn; only the two volume columns 11 and 10 stand after the quotes
// instead of before them.
const T_DefaultColumn kSetHongKong[] = {
    {1, nullptr, 70}, {2, nullptr, 70}, {15, nullptr, 70}, {6, nullptr, 70}, {14, nullptr, 70},
    {28, nullptr, 70}, {29, nullptr, 70}, {30, nullptr, 70}, {31, nullptr, 70}, {11, nullptr, 70},
    {10, nullptr, 70}, {5, nullptr, 70}, {3, nullptr, 70}, {8, nullptr, 70}, {9, nullptr, 70},
    {12, nullptr, 70}, {33, nullptr, 70}, {0, nullptr, 35}};
const T_DefaultColumn kSetForeignFutures[] = {
    {2, nullptr, 70}, {6, nullptr, 70}, {14, nullptr, 70}, {11, nullptr, 70}, {5, nullptr, 70},
    {8, nullptr, 70}, {9, nullptr, 70}, {28, nullptr, 70}, {29, nullptr, 70}, {3, nullptr, 70},
    {13, nullptr, 70}, {32, L"仓差", 70}, {15, nullptr, 70}, {16, nullptr, 70}, {0, nullptr, 35},
    {1, nullptr, 70}, {33, nullptr, 70}};
const T_DefaultColumn kSetWarrantCn[] = {
    {1, nullptr, 70}, {2, nullptr, 70}, {15, nullptr, 70}, {6, nullptr, 70}, {14, nullptr, 70},
    {11, nullptr, 70}, {10, nullptr, 70}, {28, nullptr, 70}, {29, nullptr, 70}, {30, nullptr, 70},
    {31, nullptr, 70}, {5, nullptr, 70}, {3, nullptr, 70}, {8, nullptr, 70}, {9, nullptr, 70},
    {12, nullptr, 70}, {33, nullptr, 70}, {0, nullptr, 35}};
// Mostly the run of ids 44 to 67. Columns 62 and 65 get shorter captions than their display names,
// without the unit in brackets.
const T_DefaultColumn kSetWarrantHk[] = {
    {1, nullptr, 70}, {2, nullptr, 70}, {44, nullptr, 70}, {45, nullptr, 70}, {46, nullptr, 70},
    {47, nullptr, 70}, {48, nullptr, 70}, {49, nullptr, 70}, {50, nullptr, 70}, {51, nullptr, 70},
    {52, nullptr, 70}, {53, nullptr, 70}, {54, nullptr, 70}, {55, nullptr, 70}, {56, nullptr, 70},
    {57, nullptr, 70}, {58, nullptr, 70}, {59, nullptr, 70}, {60, nullptr, 70}, {61, nullptr, 70},
    {62, L"实际杠杆", 70}, {63, nullptr, 70}, {64, nullptr, 70}, {65, L"街货比例", 70}, {66, nullptr, 70},
    {67, nullptr, 70}, {0, nullptr, 35}};
// The order book follows from level 1 to level 5, each level as bid price, ask price, bid volume,
// ask volume: 105, 95, 110, 100 is level 1 and 101, 91, 106, 96 is level 5.
const T_DefaultColumn kSetSpot[] = {
    {2, nullptr, 70}, {1, nullptr, 70}, {4, nullptr, 70}, {3, nullptr, 70}, {5, nullptr, 70},
    {8, nullptr, 70}, {9, nullptr, 70}, {6, nullptr, 70}, {10, nullptr, 70}, {13, nullptr, 70},
    {12, nullptr, 70}, {11, nullptr, 70}, {14, nullptr, 70}, {15, nullptr, 70}, {105, nullptr, 70},
    {95, nullptr, 70}, {110, nullptr, 70}, {100, nullptr, 70}, {104, nullptr, 70}, {94, nullptr, 70},
    {109, nullptr, 70}, {99, nullptr, 70}, {103, nullptr, 70}, {93, nullptr, 70}, {108, nullptr, 70},
    {98, nullptr, 70}, {102, nullptr, 70}, {92, nullptr, 70}, {107, nullptr, 70}, {97, nullptr, 70},
    {101, nullptr, 70}, {91, nullptr, 70}, {106, nullptr, 70}, {96, nullptr, 70}};
const T_DefaultColumn kSetForeignIndex[] = {
    {2, nullptr, 70}, {15, nullptr, 70}, {6, nullptr, 70}, {14, nullptr, 70}, {11, nullptr, 70},
    {5, nullptr, 70}, {8, nullptr, 70}, {9, nullptr, 70}, {3, nullptr, 70}, {1, nullptr, 70},
    {0, nullptr, 35}, {33, nullptr, 70}};
const T_DefaultColumn kSetGold[] = {
    {2, nullptr, 70}, {6, nullptr, 70}, {10, nullptr, 70}, {28, nullptr, 70}, {29, nullptr, 70},
    {30, nullptr, 70}, {31, nullptr, 70}, {11, nullptr, 70}, {14, nullptr, 70}, {15, nullptr, 70},
    {5, nullptr, 70}, {8, nullptr, 70}, {9, nullptr, 70}, {3, nullptr, 70}, {0, nullptr, 70},
    {1, nullptr, 70}, {33, nullptr, 70}};
// The same columns in the same order as kSetStocks; only the widths of 74, 75 and 76 differ.
const T_DefaultColumn kSetSelect[] = {
    {1, nullptr, 70}, {2, nullptr, 79}, {15, nullptr, 66}, {74, nullptr, 66}, {75, nullptr, 66},
    {76, nullptr, 70}, {6, nullptr, 64}, {14, nullptr, 63}, {28, nullptr, 72}, {29, nullptr, 73},
    {11, nullptr, 70}, {10, nullptr, 62}, {5, nullptr, 62}, {3, nullptr, 62}, {8, nullptr, 62},
    {9, nullptr, 62}, {12, nullptr, 65}, {16, nullptr, 64}, {30, nullptr, 62}, {31, nullptr, 62},
    {0, nullptr, 35}, {33, nullptr, 70}};

// A view of one built-in set. The pointer refers to a static array, so copies stay valid.
struct T_DefaultSetRef
{
  int fixCol;
  const T_DefaultColumn* columns;
  int count;
};

// Takes the count from the array type, so adding a column to a set needs no second edit.
template <size_t N>
constexpr T_DefaultSetRef Set(int fixCol, const T_DefaultColumn (&columns)[N])
{
  return {fixCol, columns, (int)N};
}

// Indexed by report type. Types 0 and 8 share the futures set, 1 and 14 the stock set, and type 12
// has no columns at all, so its scheme stays empty even after the defaults are applied.
const T_DefaultSetRef kDefaultSets[CReportScheme::kReportTypeCount] = {
    Set(3, kSetFutures), Set(3, kSetStocks), Set(2, kSetForex), Set(3, kSetIndex), Set(2, kSetHongKong),
    Set(2, kSetForeignFutures), Set(2, kSetWarrantCn), Set(2, kSetWarrantHk), Set(2, kSetFutures),
    Set(2, kSetSpot), Set(2, kSetForeignIndex), Set(3, kSetGold), {0, nullptr, 0}, Set(3, kSetSelect),
    Set(3, kSetStocks)};

// Guards each lookup by id in kHeaders. ERHCount itself is not a column and serves as the "not
// found" answer.
bool IsColumnId(int id) { return id >= 0 && id < CReportScheme::ERHCount; }

std::filesystem::path ToPath(const CString& s) { return std::filesystem::path(platform::WideToUtf8(s.Str())); }

// Leading-number reading of an attribute; false when it is absent.
bool ReadLeadingInt(const TiXmlElement* e, const char* name, int& value)
{
  const char* text = e->Attribute(name);
  // The value is left alone when the attribute is absent, so a caller can put its default in first
  // and ignore the result. Text after the number is dropped, and text without a leading number
  // reads as 0: "70px" gives 70.
  if (!text) return false;
  value = std::atoi(text);
  return true;
}

CString ReadTextAttr(const TiXmlElement* e, const char* name, bool& present)
{
  const char* text = e->Attribute(name);
  // Tells an absent attribute from an empty one, which the returned string alone cannot do.
  present = text != nullptr;
  return present ? CString(platform::Utf8ToWide(text)) : CString();
}

// True when the file parses as XML with a document element.
bool IsReadableXmlFile(const CString& path)
{
  TiXmlDocument doc;
  return LoadXmlFileW(doc, path.GetString()) && doc.RootElement();
}

}  // namespace

// ---------------------------------------------------------------- T_HeadInfo

T_HeadInfo::T_HeadInfo(const CString& name, int width)
    : m_StrHeadName(name), m_iHeadWidth(width), m_eReportHeader(CReportScheme::GetReportHeaderByName(name))
{
}

bool T_HeadInfo::InitFromHeader(int id)
{
  m_StrHeadName = CReportScheme::GetHeaderName(id);
  m_iHeadWidth = CReportScheme::GetDefaultColumnWidth(id);
  m_eReportHeader = id;
  m_iFlag = 0;
  return id < 126;
}

// ---------------------------------------------------------------- T_HeadInfoGroup

T_HeadInfoGroup& T_HeadInfoGroup::operator=(const T_HeadInfoGroup& o)
{
  // Each field is copied by hand: a field added to the struct must be added here as well, or
  // copies made for the map and for callers lose it.
  if (this == &o) return *this;
  m_aHeadInfos.Copy(o.m_aHeadInfos);
  m_iFixCol = o.m_iFixCol;
  m_iSystem = o.m_iSystem;
  m_iShow = o.m_iShow;
  m_iType = o.m_iType;
  m_StrName = o.m_StrName;
  return *this;
}

// Compares columns by id, width and caption, in order, so moving a column counts as a difference.
// m_iShow and the columns' m_iFlag take no part: schemes that differ only there are equal.
bool T_HeadInfoGroup::operator==(const T_HeadInfoGroup& o) const
{
  if (m_iType != o.m_iType || m_iFixCol != o.m_iFixCol || m_iSystem != o.m_iSystem || m_StrName != o.m_StrName ||
      m_aHeadInfos.GetSize() != o.m_aHeadInfos.GetSize())
    return false;
  for (int i = 0; i < m_aHeadInfos.GetSize(); ++i) {
    const T_HeadInfo& a = m_aHeadInfos[i];
    const T_HeadInfo& b = o.m_aHeadInfos[i];
    if (a.m_eReportHeader != b.m_eReportHeader || a.m_iHeadWidth != b.m_iHeadWidth ||
        a.m_StrHeadName != b.m_StrHeadName)
      return false;
  }
  return true;
}

bool T_HeadInfoGroup::FromXml(const TiXmlElement* pElement)
{
  // Type, FixCol and Name are required and are read into locals first, so a refused element leaves
  // the scheme as it was.
  if (!pElement || std::string(pElement->Value()) != "HeadInfo") return false;
  int type = 0, fixCol = 0;
  // The range check protects the later lookups by type in the name table and the default sets.
  if (!ReadLeadingInt(pElement, "Type", type) || type < 0 || type >= CReportScheme::kReportTypeCount) return false;
  if (!ReadLeadingInt(pElement, "FixCol", fixCol)) return false;
  bool hasName = false;
  const CString name = ReadTextAttr(pElement, "Name", hasName);
  if (!hasName) return false;
  m_iType = type;
  m_iFixCol = fixCol;
  m_StrName = name;
  // Optional: without the attribute the scheme keeps the value it already has.
  ReadLeadingInt(pElement, "System", m_iSystem);
  ReadLeadingInt(pElement, "Show", m_iShow);

  m_aHeadInfos.RemoveAll();
  for (const TiXmlElement* item = pElement->FirstChildElement(); item; item = item->NextSiblingElement()) {
    // The first child of another kind ends the list; items after it are not read. An item without
    // a name is merely skipped.
    if (std::string(item->Value()) != "HeadItem") break;
    bool hasItemName = false;
    const CString itemName = ReadTextAttr(item, "Name", hasItemName);
    if (!hasItemName) continue;
    // Starts as "no column", so an item without a stored id can be recognised by its caption
    // alone.
    int fileId = CReportScheme::ERHCount;
    ReadLeadingInt(item, "HCType", fileId);
    const int id = CReportScheme::ResolveHeadItem(itemName, fileId);
    if (!IsColumnId(id)) continue;
    T_HeadInfo column;
    // The caption from the file is kept, not the catalogue's, so a shortened or translated heading
    // survives a load and save.
    column.m_StrHeadName = itemName;
    column.m_eReportHeader = id;
    // The catalogue width goes in first and stands when the file gives none.
    column.m_iHeadWidth = CReportScheme::GetDefaultColumnWidth(id);
    // A width from the file is bounded: a negative or huge one would overflow the grid's sums of widths
    // (input handled unsafely).
    if (ReadLeadingInt(item, "Width", column.m_iHeadWidth))
      column.m_iHeadWidth = std::clamp(column.m_iHeadWidth, 0, CReportScheme::kMaxColumnWidth);
    ReadLeadingInt(item, "Flag", column.m_iFlag);
    m_aHeadInfos.Add(column);
  }
  // Also taken when each item was unreadable or unknown. The default set brings its own fixed
  // column count, which replaces the one just read from the file.
  if (m_aHeadInfos.GetSize() == 0) CReportScheme::GetDefaultHeadInfo(m_iType, m_aHeadInfos, m_iFixCol);
  return true;
}

CString T_HeadInfoGroup::ToXml() const
{
  // An unnamed scheme is written under its type's name, the key GetHeadInfo looks for after the
  // next load. Both this name and the captions are escaped, since a user's "&" or "<" would
  // otherwise break the whole file.
  const CString name = m_StrName.IsEmpty() ? CReportScheme::GetReportTypeName(m_iType) : m_StrName;
  CString text = CString::Formatted(L"<%s %s=\"%d\" %s=\"%d\" %s=\"%s\" %s=\"%d\" %s=\"%d\">\n", L"HeadInfo",
                                    L"Type", m_iType, L"FixCol", m_iFixCol, L"Name", EscapeXmlText(name),
                                    L"System", m_iSystem, L"Show", m_iShow);
  for (int i = 0; i < m_aHeadInfos.GetSize(); ++i) {
    const T_HeadInfo& c = m_aHeadInfos[i];
    // The id goes out beside the caption; it is the last resort of ResolveHeadItem when the
    // caption is no longer recognised.
    text.AppendFormat(L"<%s %s=\"%s\" %s=\"%d\" %s=\"%d\" %s=\"%d\"/>\n", L"HeadItem", L"Name",
                      EscapeXmlText(c.m_StrHeadName), L"Width", c.m_iHeadWidth, L"Flag", c.m_iFlag, L"HCType",
                      c.m_eReportHeader);
  }
  text += L"</HeadInfo>\n";
  return text;
}

// ---------------------------------------------------------------- CReportScheme

CReportScheme::CReportScheme() { s_pInstance = this; }

CReportScheme::~CReportScheme()
{
  // A newer object may have taken the pointer over in the meantime, and destroying the older one
  // must not clear it.
  if (s_pInstance == this) s_pInstance = nullptr;
}

CReportScheme* CReportScheme::Instance() { return s_pInstance; }

// Listeners are dropped as well, so they have to register after this call. The shared file is put
// right before the load at the end, which falls back on it.
void CReportScheme::Initialize()
{
  m_mapSchemes.clear();
  m_aListeners.RemoveAll();
  m_bLoaded = false;
  // A data folder without the shared file gets the one an installation ships.
  const CString sharedPath = GetSysConfigPath() + GetGridHeadFileName();
  const std::filesystem::path shared = ToPath(sharedPath);
  std::error_code ec;
  // One that does not read is kept aside and the shipped schemes take its place, the user told: read as it is,
  // the reports would be left without columns (a plainly wrong result).
  std::filesystem::path kept;
  if (std::filesystem::exists(shared, ec) && !IsReadableXmlFile(sharedPath)) KeepDamagedFileAside(shared, &kept, false);
  // Covers a file that was never there and one just put aside. If the damaged file is still in
  // place it is not overwritten. The message appears only when a damaged file was kept, not on a
  // first start.
  if (!std::filesystem::exists(shared, ec)) {
    std::filesystem::create_directories(shared.parent_path(), ec);
    platform::ReplaceFileContents(shared, platform::WideToUtf8(MakeShippedGridHeadText().Str()));
    if (!kept.empty())
      ::MessageBox(nullptr, RestoredShippedFileMessage(shared, kept), nullptr, MB_ICONWARNING | MB_OK);
  }
  LoadGridHead();
}

// The list holds plain pointers and does not own them; a listener must unregister before it is
// destroyed. Registering twice means being told twice.
void CReportScheme::RegisterNotify(CReportSchemeNotify* pListener)
{
  if (pListener) m_aListeners.Add(pListener);
}

void CReportScheme::UnregisterNotify(CReportSchemeNotify* pListener)
{
  // Removes one entry per call, so a listener registered twice needs two calls. Null and unknown
  // pointers are ignored.
  for (int i = 0; pListener && i < m_aListeners.GetSize(); ++i)
    if (m_aListeners[i] == pListener) {
      m_aListeners.RemoveAt(i);
      return;
    }
}

CString CReportScheme::GetHeaderName(int id) { return IsColumnId(id) ? CString(kHeaders[id].name) : CString(); }

CString CReportScheme::GetHeaderFullName(int id)
{
  return IsColumnId(id) ? CString(kHeaders[id].fullName) : CString();
}

// The fallback width keeps a column with an unknown id visible.
int CReportScheme::GetDefaultColumnWidth(int id) { return IsColumnId(id) ? kHeaders[id].width : 70; }

// Accepts the list name in its built-in form or in the current interface language and returns the
// first match, or ERHCount. Display names are not tried: "仓差" is not found here because column 32
// is listed as "持仓差".
int CReportScheme::GetReportHeaderByName(const CString& StrText)
{
  for (int id = 0; id < ERHCount; ++id) {
    const CString fullName(kHeaders[id].fullName);
    if (StrText == fullName || StrText == GetLanguageText(fullName, CString())) return id;
  }
  return ERHCount;
}

// A caption resolves by its list name, then by its display name, then by the id stored with it: the captions
// this program writes ("仓差", "实际杠杆", "街货比例") and captions written under another interface language
// would otherwise drop out of the user's schemes at the next start (lost data).
int CReportScheme::ResolveHeadItem(const CString& StrText, int iFileId)
{
  // Three built-in captions show the steps. "仓差" fails as a list name but matches the display name
  // of column 32. "实际杠杆" and "街货比例" match neither, because the catalogue names carry a unit, and
  // resolve only by their stored ids 62 and 65.
  const int byListName = GetReportHeaderByName(StrText);
  if (IsColumnId(byListName)) return byListName;
  for (int id = 0; id < ERHCount; ++id)
    if (StrText == kHeaders[id].name) return id;
  // The stored id comes last, so when caption and id disagree the caption wins. The cast gives
  // both arms of the conditional the same type.
  return IsColumnId(iFileId) ? iFileId : (int)ERHCount;
}

// Turns "前成1" into "前成一". An unknown name gives the literal text "ERROR", so testing for an empty
// string does not detect it. GetNameByFullName is the reverse and answers alike.
CString CReportScheme::GetFullNameByName(const CString& StrDisplayName)
{
  for (const T_HeaderEntry& e : kHeaders)
    if (StrDisplayName == e.name) return CString(e.fullName);
  return CString(L"ERROR");
}

CString CReportScheme::GetNameByFullName(const CString& StrListName)
{
  for (const T_HeaderEntry& e : kHeaders)
    if (StrListName == e.fullName) return CString(e.name);
  return CString(L"ERROR");
}

// Splits a list entry such as "最新<80>" into the display name and the width 80. Only the ends of
// the whole text are trimmed, so a blank before "<" stays in the name and makes it unknown.
void CReportScheme::ParseHeadItemText(const CString& StrText, CString& StrName, int& iWidth)
{
  CString text = StrText;
  text.Trim();
  const int open = text.Find(L'<');
  StrName = open >= 0 ? text.Left(open) : CString();
  iWidth = 0;
  if (open >= 0) {
    // A missing ">" is tolerated: the number is then read from the rest of the text.
    const int close = text.Find(L'>', open + 1);
    const CString digits = close >= 0 ? text.Mid(open + 1, close - open - 1) : text.Mid(open + 1);
    iWidth = (int)std::wcstol(digits.GetString(), nullptr, 10);
  }
  // Widths from 1 to 499 are kept; 0, a negative number, unreadable text and anything larger
  // become 500.
  if (iWidth <= 0 || iWidth >= 500) iWidth = 500;
  bool known = false;
  for (const T_HeaderEntry& e : kHeaders)
    if (StrName == e.name) known = true;
  // A name outside the catalogue, including the empty one left when there is no "<", becomes that
  // of column 0, so a caller always gets an existing column.
  if (!known) StrName = kHeaders[0].name;
}

// The catalogue columns missing from aShown, in catalogue order and by list name. aHidden is
// emptied before aShown is read, so the two must be different arrays.
void CReportScheme::GetHiddenColumnNames(const CStringArray& aShown, CStringArray& aHidden)
{
  aHidden.RemoveAll();
  for (const T_HeaderEntry& e : kHeaders) {
    bool shown = false;
    for (int i = 0; i < aShown.GetSize() && !shown; ++i) shown = aShown[i] == e.fullName;
    if (!shown) aHidden.Add(CString(e.fullName));
  }
}

void CReportScheme::GetSchemeColumnNames(const CString& StrName, CStringArray& aShown, CStringArray& aHidden) const
{
  // An empty name leaves both lists as they are, while an unknown one empties them.
  if (StrName.IsEmpty()) return;
  aShown.RemoveAll();
  aHidden.RemoveAll();
  auto it = m_mapSchemes.find(StrName);
  if (it == m_mapSchemes.end()) return;
  // Names are taken from the column id, not from the stored caption: a shortened caption would
  // match no list name, and the column would appear as shown and hidden at once.
  for (int i = 0; i < it->second.m_aHeadInfos.GetSize(); ++i)
    aShown.Add(GetHeaderFullName(it->second.m_aHeadInfos[i].m_eReportHeader));
  GetHiddenColumnNames(aShown, aHidden);
}

CString CReportScheme::GetReportTypeName(int iType)
{
  return iType >= 0 && iType < kReportTypeCount ? CString(kReportTypeNames[iType]) : CString();
}

// A type out of range leaves both outputs untouched, unlike GetHeadInfo, which clears them first.
// FromXml passes its own members here, so the call completes the scheme in place.
void CReportScheme::GetDefaultHeadInfo(int iType, CArray<T_HeadInfo, const T_HeadInfo&>& aColumns, int& iFixCol)
{
  if (iType < 0 || iType >= kReportTypeCount) return;
  aColumns.RemoveAll();
  iFixCol = 0;
  const T_DefaultSetRef& set = kDefaultSets[iType];
  for (int i = 0; i < set.count; ++i) {
    const T_DefaultColumn& d = set.columns[i];
    T_HeadInfo column;
    column.m_StrHeadName = d.caption ? CString(d.caption) : GetHeaderName(d.id);
    column.m_iHeadWidth = d.width;
    column.m_eReportHeader = d.id;
    aColumns.Add(column);
  }
  iFixCol = set.fixCol;
}

// Reads the scheme stored under the type's name; a user's scheme of the same type but another name
// is not considered. Without one the result is no columns and 0, not the built-in set.
void CReportScheme::GetHeadInfo(int iType, CArray<T_HeadInfo, const T_HeadInfo&>& aColumns, int& iFixCol) const
{
  aColumns.RemoveAll();
  iFixCol = 0;
  auto it = m_mapSchemes.find(GetReportTypeName(iType));
  if (iType < 0 || iType >= kReportTypeCount || it == m_mapSchemes.end()) return;
  aColumns.Copy(it->second.m_aHeadInfos);
  iFixCol = it->second.m_iFixCol;
}

// An empty or unknown name leaves the target unchanged, so a caller that needs to know asks
// HasScheme first.
void CReportScheme::GetScheme(const CString& StrName, T_HeadInfoGroup& scheme) const
{
  auto it = StrName.IsEmpty() ? m_mapSchemes.end() : m_mapSchemes.find(StrName);
  if (it != m_mapSchemes.end()) scheme = it->second;
}

bool CReportScheme::HasScheme(const CString& StrName) const
{
  return !StrName.IsEmpty() && m_mapSchemes.count(StrName) > 0;
}

// Adds only new names, and ReplaceScheme only overwrites existing ones. Both change the map in
// memory, without saving or telling listeners. The name should equal the scheme's own m_StrName,
// because the file stores only the latter and a load uses it as the key.
bool CReportScheme::AddScheme(const CString& StrName, const T_HeadInfoGroup& scheme)
{
  if (StrName.IsEmpty() || m_mapSchemes.count(StrName)) return false;
  m_mapSchemes[StrName] = scheme;
  return true;
}

bool CReportScheme::ReplaceScheme(const CString& StrName, const T_HeadInfoGroup& scheme)
{
  if (!HasScheme(StrName)) return false;
  m_mapSchemes[StrName] = scheme;
  return true;
}

bool CReportScheme::RemoveScheme(const CString& StrName) { return m_mapSchemes.erase(StrName) > 0; }

// Answers 0 for an unknown name too, so 0 does not prove that the scheme exists.
int CReportScheme::IsSystemScheme(const CString& StrName) const
{
  auto it = m_mapSchemes.find(StrName);
  return it == m_mapSchemes.end() ? 0 : it->second.m_iSystem;
}

// System schemes come first and the user's after them, each group in the map's order: the first
// pass takes those with the flag set, the second the rest.
void CReportScheme::GetSchemeNames(CStringArray& aNames) const
{
  aNames.RemoveAll();
  for (int pass = 0; pass < 2; ++pass)
    for (const auto& [name, scheme] : m_mapSchemes)
      if ((scheme.m_iSystem != 0) == (pass == 0)) aNames.Add(name);
}

// Without bAll only schemes marked as shown are copied. SetSchemes replaces the whole map, so a
// copy meant to be handed back there has to be taken with bAll, or the hidden schemes would be
// dropped.
void CReportScheme::CopyTo(T_ReportSchemeMap& target, bool bAll) const
{
  if (bAll) {
    target = m_mapSchemes;
    return;
  }
  target.clear();
  for (const auto& [name, scheme] : m_mapSchemes)
    if (scheme.m_iShow) target[name] = scheme;
}

void CReportScheme::SetSchemes(const T_ReportSchemeMap& schemes)
{
  // The earlier state is needed below to find out what changed, so it has to be copied before the
  // map is replaced.
  const T_ReportSchemeMap old = m_mapSchemes;
  m_mapSchemes = schemes;
  // The new map counts as loaded even if no file could be read before; without this the save on
  // the next line would be refused.
  m_bLoaded = true;
  SaveGridHead();
  // A listener may unregister while it is told: work on a copy of the list.
  const CArray<CReportSchemeNotify*, CReportSchemeNotify*> listeners(m_aListeners);
  // Runs over the earlier schemes only. Going from schemes A and B to a changed A and a new C
  // reports A as changed and B as removed; C is not announced. Listeners are called after the save
  // and already find the new map.
  for (const auto& [name, scheme] : old) {
    auto it = m_mapSchemes.find(name);
    for (int i = 0; i < listeners.GetSize(); ++i) {
      if (it == m_mapSchemes.end())
        listeners[i]->OnSchemeRemoved(name);
      else if (it->second != scheme)
        listeners[i]->OnSchemeChanged(scheme.m_iType, scheme.m_StrName);
    }
  }
}

// A type out of range has an empty name, which the call below ignores.
void CReportScheme::SetColumnWidth(int iType, int index, int width)
{
  SetSchemeColumnWidth(GetReportTypeName(iType), index, width);
}

// Changes the width in memory only, and listeners are not told; it reaches the file with the next
// save. An unknown scheme or an index outside its columns is ignored.
void CReportScheme::SetSchemeColumnWidth(const CString& StrName, int index, int width)
{
  auto it = StrName.IsEmpty() ? m_mapSchemes.end() : m_mapSchemes.find(StrName);
  if (it == m_mapSchemes.end() || index < 0 || index >= it->second.m_aHeadInfos.GetSize()) return;
  it->second.m_aHeadInfos[index].m_iHeadWidth = width;
}

CString CReportScheme::GetGridHeadPath() { return GetGridHeadXmlPath(); }

bool CReportScheme::LoadGridHead()
{
  return LoadGridHeadFrom(GetGridHeadPath(), GetSysConfigPath() + GetGridHeadFileName());
}

bool CReportScheme::SaveGridHead() { return SaveGridHeadTo(GetGridHeadPath()); }

// Tries the user's file first and the shared one second. The map is cleared and marked as not
// loaded at once, so after any failure the schemes are empty and a save cannot write that
// emptiness out.
bool CReportScheme::LoadGridHeadFrom(const CString& StrUserPath, const CString& StrSharedPath)
{
  m_mapSchemes.clear();
  m_bLoaded = false;
  TiXmlDocument doc;
  bool parsed = !StrUserPath.IsEmpty() && LoadXmlFileW(doc, StrUserPath.GetString());
  if (!parsed) {
    // When the damaged file cannot be put aside the load ends without trying the shared file.
    // m_bLoaded stays false, so SaveGridHead leaves that file alone until a later load or
    // SetSchemes succeeds.
    std::error_code ec;
    // A damaged copy of the user's is kept for inspection, never overwritten by the next save.
    if (!StrUserPath.IsEmpty() && std::filesystem::exists(ToPath(StrUserPath), ec) && !KeepDamagedFileAside(ToPath(StrUserPath)))
      return false;
    // A fresh document, so that no content or error of the failed parse carries over into the
    // second attempt.
    doc = TiXmlDocument();
    parsed = !StrSharedPath.IsEmpty() && LoadXmlFileW(doc, StrSharedPath.GetString());
  }
  if (!parsed) return false;
  // The document element is taken whatever its name; only the elements inside it are checked, each
  // by FromXml.
  const TiXmlElement* root = doc.FirstChildElement();
  if (!root) return false;
  // An element that FromXml refuses is skipped without giving up the rest. When two schemes carry
  // the same name the later one wins.
  for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
    T_HeadInfoGroup scheme;
    if (scheme.FromXml(e)) m_mapSchemes[scheme.m_StrName] = scheme;
  }
  m_bLoaded = true;
  return true;
}

bool CReportScheme::SaveGridHeadTo(const CString& StrPath)
{
  // Nothing loaded: writing the empty map would replace the user's schemes with none (lost data).
  if (!m_bLoaded || StrPath.IsEmpty()) return false;
  const std::filesystem::path path = ToPath(StrPath);
  std::error_code ec;
  // The error code form keeps a failure here from throwing; it then shows in the result of the
  // write.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  return platform::ReplaceFileContents(path, platform::WideToUtf8(MakeGridHeadText(m_mapSchemes).Str()));
}

// Writes the form that LoadGridHeadFrom reads. The callers convert the text to UTF-8, in keeping
// with the encoding its first line declares.
CString CReportScheme::MakeGridHeadText(const T_ReportSchemeMap& schemes)
{
  CString text = L"<?xml version =\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?> \n";
  text += L"<XMLDATA version=\"1.0\" app = \"tavrin\" data = \"GridHead\">\n";
  for (const auto& [name, scheme] : schemes) text += scheme.ToXml();
  text += L"</XMLDATA>";
  return text;
}

// One system scheme per report type, without any columns: FromXml fills them in from the built-in
// sets on loading, so a change to those tables needs no change here.
CString CReportScheme::MakeShippedGridHeadText()
{
  T_ReportSchemeMap schemes;
  for (int type = 0; type < kReportTypeCount; ++type) {
    T_HeadInfoGroup scheme;
    scheme.m_iType = type;
    scheme.m_iSystem = 1;
    scheme.m_StrName = GetReportTypeName(type);
    // FromXml refuses an element without this attribute, so it is set here to the same value the
    // default set supplies on loading.
    scheme.m_iFixCol = kDefaultSets[type].fixCol;
    schemes[scheme.m_StrName] = scheme;
  }
  return MakeGridHeadText(schemes);
}
