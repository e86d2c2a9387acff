/*
 * Turns a fixed table of features into a map from id to name, once at construction, and then
 * answers from that map. Looking up a name or loading a picture goes through the map, so a later
 * change in the settings is not seen there, while a feature text goes straight to the settings
 * store at each call. Pictures are read from disk at each call and handed over to the caller.
 */
#include "controls/FeatureImageTable.h"

#include "common/EtcConfig.h"
#include "common/PathTable.h"
#include "common/ShippedFiles.h"
#include "platform/gui/GdiPlus.h"

namespace {

// One row of the built-in list. The pair of section and key addresses the setting, so the same key
// may stand in both sections: 大盘抄底 is id 1 as a picture and id 124 as a text.
struct T_FeatureEntry
{
  int id;
  const wchar_t* section;
  const wchar_t* key;
  // Used when the store has no value for the key. It can differ from the key: key 大单统计2 of id 119
  // has the default 大单统计.
  const wchar_t* defaultName;
};

// Pictures (section "BeiJingImage", ids 1 to 11) and texts (section "BeiJingString", ids 101 to 177; 121,
// 122 and 123 are not used).
const T_FeatureEntry kFeatures[] = {
    {1, L"BeiJingImage", L"大盘抄底", L"大盘抄底"},
    {2, L"BeiJingImage", L"大盘逃顶", L"大盘逃顶"},
    {3, L"BeiJingImage", L"牛熊分界", L"牛熊分界"},
    {4, L"BeiJingImage", L"短线操盘", L"短线操盘"},
    {5, L"BeiJingImage", L"中线操盘", L"中线操盘"},
    {6, L"BeiJingImage", L"资金流向", L"资金流向"},
    {7, L"BeiJingImage", L"一箭三雕", L"一箭三雕"},
    {8, L"BeiJingImage", L"动态选股", L"动态选股"},
    {9, L"BeiJingImage", L"热点掘金", L"热点掘金"},
    {10, L"BeiJingImage", L"大单排行", L"大单排行"},
    {11, L"BeiJingImage", L"热门强势", L"热门强势"},
    {101, L"BeiJingString", L"大盘主力成本", L"大盘主力成本"},
    {102, L"BeiJingString", L"大盘仓位提醒", L"大盘仓位提醒"},
    {103, L"BeiJingString", L"个股主力成本", L"个股主力成本"},
    {104, L"BeiJingString", L"个股仓位提醒", L"个股仓位提醒"},
    {105, L"BeiJingString", L"机构拉抬", L"机构拉抬"},
    {106, L"BeiJingString", L"洗盘结束", L"洗盘结束"},
    {107, L"BeiJingString", L"追击涨停", L"追击涨停"},
    {108, L"BeiJingString", L"逆势强龙", L"逆势强龙"},
    {109, L"BeiJingString", L"超跌反弹", L"超跌反弹"},
    {110, L"BeiJingString", L"大盘策略", L"大盘策略"},
    {111, L"BeiJingString", L"大盘红色上升策略", L"大盘红色上升策略"},
    {112, L"BeiJingString", L"大盘绿色调整策略", L"大盘绿色调整策略"},
    {113, L"BeiJingString", L"大盘蓝色下跌策略", L"大盘蓝色下跌策略"},
    {114, L"BeiJingString", L"大盘黄色震荡策略", L"大盘黄色震荡策略"},
    {115, L"BeiJingString", L"大盘暴跌行情策略", L"大盘暴跌行情策略"},
    {116, L"BeiJingString", L"大单强势股", L"大单强势股"},
    {117, L"BeiJingString", L"热门强势股", L"热门强势股"},
    {118, L"BeiJingString", L"资金强势股", L"资金强势股"},
    {119, L"BeiJingString", L"大单统计2", L"大单统计"},
    {120, L"BeiJingString", L"大单排行2", L"大单排行"},
    {124, L"BeiJingString", L"大盘抄底", L"大盘抄底"},
    {125, L"BeiJingString", L"大盘逃顶", L"大盘逃顶"},
    {126, L"BeiJingString", L"牛熊分界", L"牛熊分界"},
    {127, L"BeiJingString", L"短线操盘", L"短线操盘"},
    {128, L"BeiJingString", L"中线操盘", L"中线操盘"},
    {129, L"BeiJingString", L"个股操盘", L"个股操盘"},
    {130, L"BeiJingString", L"资金流向", L"资金流向"},
    {131, L"BeiJingString", L"短线选股", L"短线选股"},
    {132, L"BeiJingString", L"中线选股", L"中线选股"},
    {133, L"BeiJingString", L"买入精选", L"买入精选"},
    {134, L"BeiJingString", L"战略选股", L"战略选股"},
    {135, L"BeiJingString", L"大单排行", L"大单排行"},
    {136, L"BeiJingString", L"热点挖掘", L"热点挖掘"},
    {137, L"BeiJingString", L"主力监控", L"主力监控"},
    {138, L"BeiJingString", L"操盘提醒", L"操盘提醒"},
    {139, L"BeiJingString", L"仓位风险", L"仓位风险"},
    {140, L"BeiJingString", L"涨跌预测", L"涨跌预测"},
    {141, L"BeiJingString", L"主力成本", L"主力成本"},
    {142, L"BeiJingString", L"个股抄底", L"个股抄底"},
    {143, L"BeiJingString", L"个股逃顶", L"个股逃顶"},
    {144, L"BeiJingString", L"牛熊强弱", L"牛熊强弱"},
    {145, L"BeiJingString", L"选股信号", L"选股信号"},
    {146, L"BeiJingString", L"强势精选", L"强势精选"},
    {147, L"BeiJingString", L"短线选股多", L"短线选股(多)"},
    {148, L"BeiJingString", L"中线选股多", L"中线选股(多)"},
    {149, L"BeiJingString", L"战略抄底", L"战略抄底"},
    {150, L"BeiJingString", L"波段抄底", L"波段抄底"},
    {151, L"BeiJingString", L"砚汀选股多", L"砚汀选股(多)"},
    {152, L"BeiJingString", L"短线选股空", L"短线选股(空)"},
    {153, L"BeiJingString", L"中线选股空", L"中线选股(空)"},
    {154, L"BeiJingString", L"战略做空", L"战略做空"},
    {155, L"BeiJingString", L"波段做空", L"波段做空"},
    {156, L"BeiJingString", L"超买回调空", L"超买回调(空)"},
    {157, L"BeiJingString", L"砚汀选股空", L"砚汀选股(空)"},
    {158, L"BeiJingString", L"网站", L"网站"},
    {159, L"BeiJingString", L"交易", L"交易"},
    {160, L"BeiJingString", L"即时图", L"即时图"},
    {161, L"BeiJingString", L"分钟图", L"分钟图"},
    {162, L"BeiJingString", L"自定义周期图", L"自定义周期图"},
    {163, L"BeiJingString", L"画线功能", L"画线功能"},
    {164, L"BeiJingString", L"技术分析", L"技术分析"},
    {165, L"BeiJingString", L"新建指标", L"新建指标"},
    {166, L"BeiJingString", L"云预警", L"云预警"},
    {167, L"BeiJingString", L"云指标", L"云指标"},
    {168, L"BeiJingString", L"个股新闻", L"个股新闻"},
    {169, L"BeiJingString", L"国际新闻", L"国际新闻"},
    {170, L"BeiJingString", L"分割界面", L"分割界面"},
    {171, L"BeiJingString", L"到价提示", L"到价提示"},
    {172, L"BeiJingString", L"盈亏试算", L"盈亏试算"},
    {173, L"BeiJingString", L"条件选股", L"条件选股"},
    {174, L"BeiJingString", L"DDE", L"DDE"},
    {175, L"BeiJingString", L"FixedPage", L"FixedPage"},
    {176, L"BeiJingString", L"数据导出", L"数据导出"},
    {177, L"BeiJingString", L"定制选股", L"定制选股"},
};

const wchar_t kTextSection[] = L"BeiJingString";

}  // namespace

CFeatureImageTable& CFeatureImageTable::Instance()
{
  // The names are fixed by the first call, so the settings have to be loaded before it; names read
  // from a store that cannot answer stay empty in this table.
  static CFeatureImageTable table(CEtcConfig::Instance(), GetImagePath());
  return table;
}

CFeatureImageTable::CFeatureImageTable(CEtcConfig* pStore, const CString& StrImageFolder)
    : m_pStore(pStore), m_StrImageFolder(StrImageFolder)
{
  for (const T_FeatureEntry& entry : kFeatures) {
    // Declared inside the loop so that each name starts empty. Without a store the ids still enter
    // the map, each with an empty name.
    CString name;
    if (m_pStore) m_pStore->GetValue(entry.section, entry.key, entry.defaultName, name);
    m_names[entry.id] = name;
  }
}

CString CFeatureImageTable::GetImageName(int iFeatureId) const
{
  auto it = m_names.find(iFeatureId);
  return it == m_names.end() ? CString() : it->second;
}

// A name from the settings store with a separator or ".." would load a file from outside the image folder
// (input handled unsafely): such a name loads nothing.
bool CFeatureImageTable::IsSafeImageName(const CString& StrName)
{
  // Both searches give -1 when nothing is found. The second refuses two dots anywhere, so "a..b"
  // is refused too, although it holds no separator; an empty name passes.
  return StrName.FindOneOf(L"/\\") < 0 && StrName.Find(L"..") < 0;
}

Gdiplus::Image* CFeatureImageTable::LoadImage(int iFeatureId) const
{
  auto it = m_names.find(iFeatureId);
  // Only presence in the map is checked, not the section, so a text id such as 101 is also taken
  // and looks for a picture of that name.
  if (it == m_names.end() || !IsSafeImageName(it->second)) return nullptr;
  // Plain joining, which is why the folder must end in a separator: "./image/" and 大盘抄底 give
  // "./image/大盘抄底.png".
  const CString path = m_StrImageFolder + it->second + L".png";
  auto load = [&path]() -> Gdiplus::Image* {
    auto* image = new Gdiplus::Image(path.GetString());
    // The constructor gives an object even when the file is missing or does not decode; only the
    // status tells, so a failed one is deleted here.
    if (image->GetLastStatus() == Gdiplus::Ok) return image;
    delete image;
    return nullptr;
  };
  Gdiplus::Image* image = load();
  // The pictures are the installation's: one that does not decode is kept aside and the shipped one loaded.
  if (!image && RestoreShippedFileAndTell(path)) image = load();
  return image;
}

CString CFeatureImageTable::GetFeatureText(LPCTSTR lpszKey) const
{
  // Empty when the store cannot answer (not loaded, an empty key), as the table's names are.
  CString text;
  // The key is passed twice, the second time as the default value, so a key the store lacks comes
  // back as its own text.
  if (lpszKey && m_pStore) m_pStore->GetValue(kTextSection, lpszKey, lpszKey, text);
  return text;
}
