#include "ioview/IoViewManager.h"

#include "common/Language.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewStandIn.h"
#include "ioview/report/IoViewWarrantsReport.h"

namespace {

// Language keys of the display names, by command; records without a key keep their stored name.
struct T_TextKey
{
  int CmdId;
  const wchar_t* Key;
  const wchar_t* Default;
};
const T_TextKey kRecordTexts[] = {
    {33351, L"IoViewManager_83_01", L"Ｋ线图"},    {33352, L"IoViewManager_84_01", L"闪电图"},
    {33354, L"IoViewManager_84_21", L"分笔成交"},  {33355, L"IoViewManager_87_01", L"新闻资讯"},
    {33357, L"IoViewManager_89_01", L"商品报价"},  {33360, L"IoViewManager_90_01", L"热门板块"},
    {33361, L"IoViewManager_91_01", L"主力监控"},  {33367, L"IoViewManager_99_01", L"分价表"},
    {33374, L"IoViewManager_109_01", L"个股报价"}, {33375, L"IoViewManager_111_01", L"简易报价"},
    {33376, L"IoViewManager_112_01", L"券商进出"}, {33377, L"IoViewManager_113_01", L"排行表"},
    {33384, L"IoViewManager_117_01", L"基础数据"}, {33385, L"IoViewManager_118_01", L"商品列表"},
    {33386, L"IoViewManager_119_01", L"联交所索引"}, {33387, L"IoViewManager_120_01", L"认股证"},
    {33388, L"IoViewManager_121_01", L"期权"},     {33389, L"IoViewManager_122_01", L"期货"},
    {33390, L"IoViewManager_123_01", L"AH行情"},
};

struct T_GroupTextKey
{
  const wchar_t* NameKey;
  const wchar_t* NameDefault;
  const wchar_t* ShortKey;
  const wchar_t* ShortDefault;
};
const T_GroupTextKey kGroupTexts[] = {
    {L"IoViewManager_110_0", L"图表", L"IoViewManager_110_1", L"图"},
    {L"IoViewManager_111_0", L"报价表", L"IoViewManager_111_1", L"报"},
    {L"IoViewManager_113_0", L"买卖盘", L"IoViewManager_113_1", L"买"},
    {L"IoViewManager_114_0", L"其他", L"IoViewManager_114_1", L"资"},
};

constexpr int kRecordCount = KIoViewStandInCount;

// Built once, on first use; the records never move afterwards.
struct T_Tables
{
  T_IoViewObject records[kRecordCount];
  T_IoViewGroupObject groups[4];
};

T_Tables& Tables()
{
  static T_Tables tables = [] {
    T_Tables t;
    const E_IoViewGroupType chart = EIVGTChart, report = EIVGTReport, other = EIVGTOther;
    // The 21 view types in their fixed order, then the time-sharing chart (command 33350), which pages,
    // frame commands and the default view of a new main view all make by its command.
    const T_IoViewObject rows[kRecordCount] = {
        {33351, 0, 0, L"Ｋ线图", L"K", L"各种K线、指标技术分析", L"IoViewKLine", chart, nullptr, -1},
        {33352, 0, 0, L"闪电图", L"闪", L"分笔成交图", L"IoViewTick", chart, nullptr, -1},
        {33354, 0, 0, L"分笔成交", L"笔", L"分笔成交", L"IoViewTimeSale", other, nullptr, -1},
        {33355, 0, 1, L"新闻资讯", L"讯", L"新闻资讯", L"IoViewTextNews", other, nullptr, -1},
        {33357, 0, 1, L"商品报价", L"报", L"商品报价", L"IoViewReport", report, nullptr, -1},
        {33360, 0, 0, L"板块列表", L"板", L"板块列表", L"IoViewBlockReport", other, nullptr, 1},
        {33361, 0, 0, L"主力监控", L"主", L"主力监控", L"IoViewMainMonitoring", other, nullptr, 1},
        {33367, 0, 0, L"分价表", L"价", L"分价表", L"IoViewFenJiaBiao", other, nullptr, -1},
        {33374, 0, 0, L"个股报价", L"个", L"个股报价", L"IoViewSingleReportEx", other, nullptr, -1},
        {33375, 0, 0, L"简易报价", L"个", L"简易报价", L"IoViewSimpleReport", other, nullptr, -1},
        {33376, 0, 0, L"券商进出", L"券", L"券商进出", L"IoViewBrokerIO", other, nullptr, -1},
        {33377, 0, 1, L"排行表", L"排", L"排行表", L"IoViewSort20", report, nullptr, -1},
        {33384, 0, 0, L"基础数据", L"基", L"基础数据", L"IoViewFinanceData", other, nullptr, -1},
        {33385, 0, 1, L"商品列表", L"列", L"商品列表", L"IoViewMerchList", report, nullptr, -1},
        {33386, 0, 0, L"联交所索引", L"索", L"联交所索引", L"IoViewCodeIndex", other, nullptr, -1},
        {33387, 0, 0, L"认股证", L"认", L"认股证", L"IoViewWarrantsReport", report, nullptr, -1},
        {33388, 0, 1, L"期权", L"期", L"期权", L"IoViewOptionsReport", report, nullptr, -1},
        {33389, 0, 1, L"期货", L"期", L"期货", L"IoViewHKFuturesReport", report, nullptr, -1},
        {33390, 0, 1, L"AH行情", L"A", L"AH行情", L"IoViewAHReport", report, nullptr, -1},
        {33391, 0, 1, L"实时时钟", L"钟", L"实时时钟", L"IoViewRealTimeClock", report, nullptr, -1},
        {33392, 0, 1, L"市场统计", L"统", L"市场统计", L"CIoViewBlockOverView", report, nullptr, -1},
        {33350, 0, 0, L"分时走势", L"分", L"分时走势", L"IoViewTrend", chart, nullptr, -1},
    };
    for (int i = 0; i < kRecordCount; ++i)
    {
      t.records[i] = rows[i];
      // Until a view type's own class is built, its record makes the stand-in view.
      t.records[i].m_pIoViewClass = GetIoViewStandInClass(i);
    }
    // The view types built so far.
    t.records[15].m_pIoViewClass = RUNTIME_CLASS(CIoViewWarrantsReport);
    for (int g = 0; g < 4; ++g)
      t.groups[g] = {kGroupTexts[g].NameDefault, kGroupTexts[g].ShortDefault, (E_IoViewGroupType)(g + 1)};
    return t;
  }();
  return tables;
}

}  // namespace

int CIoViewManager::GetIoViewObjectCount() { return kRecordCount; }

T_IoViewObject* CIoViewManager::GetIoViewObjectByIndex(int index) { return &Tables().records[index]; }

T_IoViewObject* CIoViewManager::GetIoViewObject(const CObject* pObject)
{
  if (!pObject) return nullptr;
  T_Tables& t = Tables();
  const CRuntimeClass* own = pObject->GetRuntimeClass();
  for (T_IoViewObject& record : t.records)
    if (record.m_pIoViewClass == own) return &record;
  for (T_IoViewObject& record : t.records)
    if (record.m_pIoViewClass && pObject->IsKindOf(record.m_pIoViewClass)) return &record;
  return nullptr;
}

CString CIoViewManager::GetIoViewString(const CObject* pObject)
{
  const T_IoViewObject* record = GetIoViewObject(pObject);
  return record ? record->m_StrXmlName : CString();
}

T_IoViewObject* CIoViewManager::GetIoViewObjectByXmlName(const CString& StrXmlName)
{
  if (StrXmlName.IsEmpty()) return nullptr;
  for (T_IoViewObject& record : Tables().records)
    if (record.m_StrXmlName == StrXmlName) return &record;
  return nullptr;
}

T_IoViewObject* CIoViewManager::GetIoViewObjectByRuntimeClass(const CRuntimeClass* pClass)
{
  if (!pClass) return nullptr;
  for (T_IoViewObject& record : Tables().records)
    if (record.m_pIoViewClass == pClass) return &record;
  return nullptr;
}

T_IoViewObject* CIoViewManager::GetIoViewObjectByCmd(int iCmdId)
{
  for (T_IoViewObject& record : Tables().records)
    if (record.m_iCmdId == iCmdId) return &record;
  return nullptr;
}

CString CIoViewManager::GetIoViewStringByCmd(int iCmdId)
{
  const T_IoViewObject* record = GetIoViewObjectByCmd(iCmdId);
  return record ? record->m_StrXmlName : CString();
}

int CIoViewManager::GetIoViewGroupObjectCount() { return 4; }

T_IoViewGroupObject* CIoViewManager::GetIoViewGroupObjectByIndex(int index) { return &Tables().groups[index]; }

void CIoViewManager::UpdateIoViewObjectTexts()
{
  T_Tables& t = Tables();
  CLanguage* language = CLanguage::Instance();
  for (int g = 0; g < 4; ++g)
  {
    t.groups[g].m_StrLongName = language->GetText(kGroupTexts[g].NameKey, kGroupTexts[g].NameDefault);
    t.groups[g].m_StrShortName = language->GetText(kGroupTexts[g].ShortKey, kGroupTexts[g].ShortDefault);
  }
  for (T_IoViewObject& record : t.records)
    for (const T_TextKey& key : kRecordTexts)
      if (key.CmdId == record.m_iCmdId) record.m_StrLongName = language->GetText(key.Key, key.Default);
}

// ---- the container's data ----

CIoViewBase* CIoViewManager::GetIoViewByIndex(int index) const
{
  return index >= 0 && index < m_IoViewsPtr.GetSize() ? m_IoViewsPtr[index] : nullptr;
}

int CIoViewManager::FindIoView(const CIoViewBase* pView) const
{
  for (int i = 0; i < m_IoViewsPtr.GetSize(); ++i)
    if (m_IoViewsPtr[i] == pView) return i;
  return -1;
}

void CIoViewManager::AddIoView(CIoViewBase* pView)
{
  if (pView && FindIoView(pView) < 0) m_IoViewsPtr.Add(pView);
}

void CIoViewManager::RemoveIoView(CIoViewBase* pView)
{
  const int index = FindIoView(pView);
  if (index >= 0) m_IoViewsPtr.RemoveAt(index);
}
