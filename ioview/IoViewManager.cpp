/*
 * Maps view types between command, file name, class and display text, and runs a container window
 * that stacks business views behind one tab bar. The static lookups share one table, whose texts
 * are refreshed by the container's constructor and on a language change. Views and tabs run
 * parallel by index: a change of tab comes back as a notice, and OnTabChanged then shows the
 * current view, hides the others and tells the main frame. A view also carries a recency rank, 0
 * for the newest, which the back and forward steps follow. ToXml writes the container with its
 * views, and FromXml rebuilds them.
 */
#include "ioview/IoViewManager.h"

#include <cstdlib>
#include <cstring>

#include <tinyxml.h>

#include "common/Language.h"
#include "controls/menu/NewMenu.h"
#include "controls/tabs/TabSplitWnd.h"
#include "hub/ViewData.h"
#include "ioview/CfmManager.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewDuoGuTongLie.h"
#include "ioview/report/IoViewPhaseSort.h"
#include "ioview/arbitrage/IoViewReportArbitrage.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewPageFrame.h"
#include "ioview/IoViewKLine.h"
#include "ioview/IoViewKLineArbitrage.h"
#include "ioview/arbitrage/IoViewTrendArbitrage.h"
#include "ioview/IoViewRealTimeClock.h"
#include "ioview/quote/IoViewSimpleReport.h"
#include "ioview/quote/IoViewSingleReportEx.h"
#include "ioview/IoViewTrend.h"
#include "ioview/IoViewTick.h"
#include "ioview/TavrinView.h"
#include "ioview/news/IoViewTextNews.h"
#include "ioview/report/IoViewOptionsReport.h"
#include "ioview/report/IoViewReport.h"
#include "ioview/boards/IoView52Weeks.h"
#include "ioview/info/IoViewCodeIndex.h"
#include "ioview/boards/IoViewAHReport.h"
#include "ioview/boards/IoViewBlockOverView.h"
#include "ioview/boards/IoViewBlockReport.h"
#include "ioview/boards/IoViewHKFuturesReport.h"
#include "ioview/boards/IoViewMainMonitoring.h"
#include "ioview/info/IoViewFinanceData.h"
#include "ioview/info/IoViewMerchList.h"
#include "ioview/report/IoViewSort20.h"
#include "ioview/tradeflow/IoViewCapitalFlow.h"
#include "ioview/report/IoViewWarrantsReport.h"
#include "ioview/tradeflow/IoViewBrokerIO.h"
#include "ioview/tradeflow/IoViewFenJiaBiao.h"
#include "ioview/tradeflow/IoViewTimeSale.h"
#include "platform/core/CodePage.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/DC.h"
#include "platform/gui/Keys.h"
#include "platform/gui/Menu.h"
#include "platform/gui/SystemInfo.h"

namespace {

// Language keys of the display names, by command; records without a key keep their stored name.
struct T_TextKey
{
  int CmdId;
  const wchar_t* Key;
  const wchar_t* Default;
};
// UpdateIoViewObjectTexts matches these rows by command and replaces the long name only. For 33360
// this changes the wording: its record starts as 板块列表, and the first update puts the text of this
// key there, with 热门板块 as default.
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
// Row g belongs to group g of the tables, and that group gets the type value g + 1. So the order
// here must follow the values of E_IoViewGroupType: the first row, 图表, has type 1.
const T_GroupTextKey kGroupTexts[] = {
    {L"IoViewManager_110_0", L"图表", L"IoViewManager_110_1", L"图"},
    {L"IoViewManager_111_0", L"报价表", L"IoViewManager_111_1", L"报"},
    {L"IoViewManager_113_0", L"买卖盘", L"IoViewManager_113_1", L"买"},
    {L"IoViewManager_114_0", L"其他", L"IoViewManager_114_1", L"资"},
};

// The 21 view types in their fixed order and the time-sharing chart, then the 52-week board's record (33397), the
// multi-merchandise view (33370), the capital-flow panel (33359) and the period ranking report (33369, made by
// command only); then the arbitrage K-lines (33371), the arbitrage report (33372) and the arbitrage
// time-sharing chart (33373), made by command and kept in their system pages.
constexpr int kRecordCount = 29;
// The records that are listed (menus of view types, the layout dialog, the faces kept per view type): the 21 of
// the table. The 8 after them are found by command, type name and class only, so that the pages and commands that
// hold those views keep them (dropped, a saved page would lose its views).
constexpr int kListedRecordCount = 21;

// Built once, on first use; the records never move afterwards.
struct T_Tables
{
  // Listing goes by index from 0, so the listed types must fill the first kListedRecordCount
  // places; a new type made by command only belongs after them.
  T_IoViewObject records[kRecordCount];
  T_IoViewGroupObject groups[4];
};

T_Tables& Tables()
{
  // The lambda runs on the first call. Lookups hand out pointers into this one object, so a name
  // changed later by UpdateIoViewObjectTexts shows through pointers that callers already hold.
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
        {33397, 0, 0, L"52周新高/低", L"周", L"52周新高/低", L"IoView52Weeks", report, nullptr, -1},
        {33370, 0, 0, L"多股同列", L"多", L"九个商品同列的分时走势或K线图", L"IoViewDuoGuTongLie", chart, nullptr, -1},
        {33359, 0, 0, L"资金流向", L"资", L"资金流向", L"IoViewCapitalFlow", other, nullptr, -1},
        {33369, 0, 0, L"阶段排行", L"阶", L"阶段排行分析", L"IoViewPhaseSort", report, nullptr, -1},
        {33371, 0, 0, L"套利K线", L"套", L"套利K线", L"IoViewKLineArbitrage", chart, nullptr, -1},
        {33372, 0, 0, L"套利报价", L"套", L"套利报价", L"IoViewReportArbitrage", report, nullptr, -1},
        {33373, 0, 0, L"套利分时", L"套", L"套利分时", L"IoViewTrendArbitrage", chart, nullptr, -1},
    };
    // Classes are assigned by row position, not by command: whoever moves or inserts a row must
    // renumber the lines below. Row 21, for example, is command 33350 and takes CIoViewTrend. A
    // row left without a class could still be found by command or name, but FromXml would fail on
    // it.
    for (int i = 0; i < kRecordCount; ++i) t.records[i] = rows[i];
    // Each record's view class.
    t.records[0].m_pIoViewClass = RUNTIME_CLASS(CIoViewKLine);
    t.records[4].m_pIoViewClass = RUNTIME_CLASS(CIoViewReport);
    t.records[15].m_pIoViewClass = RUNTIME_CLASS(CIoViewWarrantsReport);
    t.records[16].m_pIoViewClass = RUNTIME_CLASS(CIoViewOptionsReport);
    t.records[8].m_pIoViewClass = RUNTIME_CLASS(CIoViewSingleReportEx);
    t.records[9].m_pIoViewClass = RUNTIME_CLASS(CIoViewSimpleReport);
    t.records[19].m_pIoViewClass = RUNTIME_CLASS(CIoViewRealTimeClock);
    t.records[11].m_pIoViewClass = RUNTIME_CLASS(CIoViewSort20);
    t.records[21].m_pIoViewClass = RUNTIME_CLASS(CIoViewTrend);
    t.records[1].m_pIoViewClass = RUNTIME_CLASS(CIoViewTick);
    t.records[22].m_pIoViewClass = RUNTIME_CLASS(CIoView52Weeks);
    t.records[23].m_pIoViewClass = RUNTIME_CLASS(CIoViewDuoGuTongLie);
    t.records[24].m_pIoViewClass = RUNTIME_CLASS(CIoViewCapitalFlow);
    t.records[25].m_pIoViewClass = RUNTIME_CLASS(CIoViewPhaseSort);
    t.records[26].m_pIoViewClass = RUNTIME_CLASS(CIoViewKLineArbitrage);
    t.records[27].m_pIoViewClass = RUNTIME_CLASS(CIoViewReportArbitrage);
    t.records[28].m_pIoViewClass = RUNTIME_CLASS(CIoViewTrendArbitrage);
    t.records[3].m_pIoViewClass = RUNTIME_CLASS(CIoViewTextNews);
    t.records[5].m_pIoViewClass = RUNTIME_CLASS(CIoViewBlockReport);
    t.records[2].m_pIoViewClass = RUNTIME_CLASS(CIoViewTimeSale);
    t.records[7].m_pIoViewClass = RUNTIME_CLASS(CIoViewFenJiaBiao);
    t.records[10].m_pIoViewClass = RUNTIME_CLASS(CIoViewBrokerIO);
    t.records[14].m_pIoViewClass = RUNTIME_CLASS(CIoViewCodeIndex);
    t.records[6].m_pIoViewClass = RUNTIME_CLASS(CIoViewMainMonitoring);
    t.records[17].m_pIoViewClass = RUNTIME_CLASS(CIoViewHKFuturesReport);
    t.records[18].m_pIoViewClass = RUNTIME_CLASS(CIoViewAHReport);
    t.records[20].m_pIoViewClass = RUNTIME_CLASS(CIoViewBlockOverView);
    t.records[12].m_pIoViewClass = RUNTIME_CLASS(CIoViewFinanceData);
    t.records[13].m_pIoViewClass = RUNTIME_CLASS(CIoViewMerchList);
    for (int g = 0; g < 4; ++g)
      t.groups[g] = {kGroupTexts[g].NameDefault, kGroupTexts[g].ShortDefault, (E_IoViewGroupType)(g + 1)};
    return t;
  }();
  return tables;
}

}  // namespace

// Counts the listed records, not the whole table. Code that walks up to this count does not meet
// commands such as 33350 or 33371, which the lookups by command, name and class do find.
int CIoViewManager::GetIoViewObjectCount() { return kListedRecordCount; }

// The index goes straight into the array, so the caller keeps it within 0 to 28. The result points
// to the shared record, not to a copy.
T_IoViewObject* CIoViewManager::GetIoViewObjectByIndex(int index) { return &Tables().records[index]; }

T_IoViewObject* CIoViewManager::GetIoViewObject(const CObject* pObject)
{
  if (!pObject) return nullptr;
  T_Tables& t = Tables();
  const CRuntimeClass* own = pObject->GetRuntimeClass();
  // Two passes, because a registered class may derive from another registered one: with IsKindOf
  // alone, the base's record would win whenever it stands earlier. The second pass serves classes
  // without a record of their own, which get the first record in table order whose class is a base
  // of theirs.
  for (T_IoViewObject& record : t.records)
    if (record.m_pIoViewClass == own) return &record;
  for (T_IoViewObject& record : t.records)
    if (record.m_pIoViewClass && pObject->IsKindOf(record.m_pIoViewClass)) return &record;
  return nullptr;
}

namespace {

// Views without a record that pages hold (the shipped pages among them): without this table a page holding one
// would fail to load whole and its layout would be lost. None of them shows a tab bar in the shipped pages, so
// their tab texts are mostly empty.
const T_UnregisteredIoView kUnregisteredIoViews[] = {
    {"CIoViewPrice", L"", L"", L""},
    {"CIoViewChouMa", L"", L"", L""},
    {"CIoViewDetail", L"", L"", L""},
    {"CIoViewReportRank", L"", L"", L""},
    {"CIoViewExpTrend", L"大盘走势", L"大盘", L"所选品种所属市场的大盘分时走势"},
    {"CIoViewSingleReport", L"", L"", L""},
    {"CIoViewRelative", L"相关商品", L"相", L"所选品种的相关商品"},
    {"CIoViewF10", L"F10资料", L"F", L"F10资料网页"},
    {"CIoViewNews", L"期货资讯", L"资", L"期货资讯网页"},
    {"CIoViewStarry", L"星空图", L"星", L"星空图"},
    // A quote report by its base, but a page holding the screening report must bring it back as itself.
    {"CIoViewReportSelect", L"", L"", L""},
    {"CIoViewValue", L"", L"", L""},
    {"CIoViewLevel2", L"", L"", L""},
    {"CIoViewDaDanPaiHang", L"大单统计", L"", L""},
    // The main-force trades docked in a page (they also float in a window of their own).
    {"CIoViewMainTimeSale", L"主力成交", L"主", L"主力买卖的成交明细"},
};

}  // namespace

// Gives the type name that a page file holds for the object. For the table above it is the class
// name without its first letter, so CIoViewF10 is written as IoViewF10, and
// GetUnregisteredIoViewByXmlName drops the same letter when it searches. Null, or an object in
// neither table, gives an empty string.
CString CIoViewManager::GetIoViewString(const CObject* pObject)
{
  // A view of the table keeps its own name even when it derives from a registered view (the expanded trend view
  // is a time-sharing chart, but a page must bring it back as itself).
  if (const T_UnregisteredIoView* row = GetUnregisteredIoView(pObject)) return CString(row->m_pszClassName + 1);
  if (const T_IoViewObject* record = GetIoViewObject(pObject)) return record->m_StrXmlName;
  return CString();
}

const T_UnregisteredIoView* CIoViewManager::GetUnregisteredIoViewByXmlName(const CString& StrXmlName)
{
  if (StrXmlName.IsEmpty()) return nullptr;
  for (const T_UnregisteredIoView& row : kUnregisteredIoViews)
    if (CString(row.m_pszClassName + 1) == StrXmlName) return &row;
  return nullptr;
}

// Compares class names as strings, since the table stores no class pointers. The object's own
// class counts and its bases do not, so a class derived from a listed one is not found here.
const T_UnregisteredIoView* CIoViewManager::GetUnregisteredIoView(const CObject* pObject)
{
  if (!pObject) return nullptr;
  const CRuntimeClass* own = pObject->GetRuntimeClass();
  for (const T_UnregisteredIoView& row : kUnregisteredIoViews)
    if (own && own->m_lpszClassName && std::strcmp(own->m_lpszClassName, row.m_pszClassName) == 0) return &row;
  return nullptr;
}

// The name must match exactly. The record of 33392 is stored as CIoViewBlockOverView, the one name
// in the table with a leading C, and pages refer to it in that form.
T_IoViewObject* CIoViewManager::GetIoViewObjectByXmlName(const CString& StrXmlName)
{
  if (StrXmlName.IsEmpty()) return nullptr;
  for (T_IoViewObject& record : Tables().records)
    if (record.m_StrXmlName == StrXmlName) return &record;
  return nullptr;
}

// Unlike GetIoViewObject, this does not fall back on base classes: a derived class without its own
// record gives null.
T_IoViewObject* CIoViewManager::GetIoViewObjectByRuntimeClass(const CRuntimeClass* pClass)
{
  if (!pClass) return nullptr;
  for (T_IoViewObject& record : Tables().records)
    if (record.m_pIoViewClass == pClass) return &record;
  return nullptr;
}

// Walks the whole table, unlisted records included. No command appears twice in it, so the first
// match is the one match.
T_IoViewObject* CIoViewManager::GetIoViewObjectByCmd(int iCmdId)
{
  for (T_IoViewObject& record : Tables().records)
    if (record.m_iCmdId == iCmdId) return &record;
  return nullptr;
}

// An unknown command gives an empty string, which the lookups by name answer with null.
CString CIoViewManager::GetIoViewStringByCmd(int iCmdId)
{
  const T_IoViewObject* record = GetIoViewObjectByCmd(iCmdId);
  return record ? record->m_StrXmlName : CString();
}

int CIoViewManager::GetIoViewGroupObjectCount() { return 4; }

// The index must be 0 to 3; the group at index 0 has type value 1.
T_IoViewGroupObject* CIoViewManager::GetIoViewGroupObjectByIndex(int index) { return &Tables().groups[index]; }

// Rewrites the names in the shared tables in place: long and short names of the groups, but just
// the long name of a record. Menus built afterwards read the new names. Running it again in the
// same language gives the same result, so several containers may call it.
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

// ================= the container window =================

IMPLEMENT_DYNAMIC(CIoViewManager, CWnd)

namespace {

// The position in this array is the tab position number used throughout, and the text is what the
// ViewTab attribute holds: position 3 is written as top and read back as 3. Changing a text would
// make pages saved with it read as 0.
const wchar_t* const kViewTabTexts[5] = {L"none", L"left", L"right", L"top", L"bottom"};

// The tab bar's edge for each tab position (the bar numbers its edges its own way).
const int kTabStyles[5] = {-1, GUITAB_STYLE_LEFT, GUITAB_STYLE_RIGHT, GUITAB_STYLE_TOP, GUITAB_STYLE_BOTTOM};

// A missing attribute and a text without a leading number both read as 0. A caller that must tell
// a stored 0 from an absent value passes present.
int ReadInt(TiXmlElement* pElement, const char* name, bool* present = nullptr)
{
  const char* text = pElement->Attribute(name);
  if (present) *present = text != nullptr;
  return text ? std::atoi(text) : 0;
}

}  // namespace

CIoViewManager::CIoViewManager()
{
  UpdateIoViewObjectTexts();
  AddMessageHandler(UM_IoViewManager_TabBarCommand, &CIoViewManager::OnTabBarCommand);
}

// The views go first, while the tab bar still exists. The container then leaves the frame's
// observer list, so that a later lock change does not reach a deleted object; the frame may be
// gone already, hence the test. The window is destroyed here, while the object is still a
// CIoViewManager, so the last messages find its own handlers.
CIoViewManager::~CIoViewManager()
{
  DeleteAllIoViews();
  if (IIoViewMainFrame* frame = GetIoViewMainFrame()) frame->RemoveMorvexLockObserver(this);
  if (m_hWnd) DestroyWindow();
}

// A position out of range reads as none, so ToXml writes a valid text whatever m_iViewTab holds.
CString CIoViewManager::GetViewTabText(int iViewTab)
{
  return iViewTab >= 0 && iViewTab < 5 ? CString(kViewTabTexts[iViewTab]) : CString(kViewTabTexts[0]);
}

// The search starts at 1, since none and an unknown text both give 0, which means no tab bar.
int CIoViewManager::GetViewTabByText(const CString& StrText)
{
  for (int i = 1; i < 5; ++i)
    if (StrText == kViewTabTexts[i]) return i;
  return 0;
}

int CIoViewManager::GetTabStyleOfViewTab(int iViewTab) { return iViewTab > 0 && iViewTab < 5 ? kTabStyles[iViewTab] : -1; }

// Returning -1 makes the creation of the window fail. This happens when the base, the tab bar or
// the title bar cannot be created, or when there is no view data yet, so the data must exist
// before the first container.
int CIoViewManager::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (CControlBase::OnCreate(lpCreateStruct) == -1) return -1;
  if (!m_GuiTabWnd.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, KIoViewManagerTabWndId)) return -1;
  m_GuiTabWnd.SetCallback(this);
  if (!m_TitleBar.Create(this, KIoViewManagerTitleBarId)) return -1;
  if (!CIoViewBase::GetDocumentViewData()) return -1;

  // The group of the nearest tabbed splitter's current tab or of the page, whichever is nearer.
  for (CWnd* wnd = GetParent(); wnd; wnd = wnd->GetParent())
  {
    // The walk goes outward and stops at the first hit, so a splitter inside a page wins over the
    // page's own group.
    if (auto* split = dynamic_cast<CTabSplitWnd*>(wnd))
    {
      m_iGroupId = (int)split->GetCurrentGroupId();
      break;
    }
    if (auto* page = dynamic_cast<IIoViewPageFrame*>(wnd))
    {
      m_iGroupId = page->GetGroupId();
      break;
    }
  }
  // Saved before the lock mode is looked at. With page group 5 and lock mode off, 5 stays in
  // m_iGroupIdSaved while the group in force becomes 0; ToXml then writes 5, and turning the mode
  // on puts 5 in force.
  m_iGroupIdSaved = m_iGroupId;
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  if (!frame || !frame->IsLockMode()) m_iGroupId = 0;
  if (frame)
  {
    frame->AddMorvexLockObserver(this);
    // A count of 0 or less is ignored and leaves the limit as it was.
    const int most = frame->GetMaxIoViewCount();
    if (most > 0) m_iMaxIoViews = most;
  }
  m_GuiTabWnd.SetTitle(CLanguage::Instance()->GetText(L"IoViewManager_280_0", L"业务视图"));
  return 0;
}

void CIoViewManager::OnSize(UINT nType, int cx, int cy)
{
  CControlBase::OnSize(nType, cx, cy);
  RecalcLayout(CRect(0, 0, cx, cy));
}

IIoViewPageFrame* CIoViewManager::FindPageFrame() const
{
  for (CWnd* wnd = GetParent(); wnd; wnd = wnd->GetParent())
    if (auto* page = dynamic_cast<IIoViewPageFrame*>(wnd)) return page;
  return nullptr;
}

// Divides the client area: the tab bar cuts its strip first, the title band comes off what is
// left, and the current view gets the rest. Hidden views keep their size, except in the one pass
// after a file was read; OnTabChanged calls this when it shows a view, and the view gets its size
// then.
void CIoViewManager::RecalcLayout(CRect rect)
{
  CRect rcTab = rect;
  CRect rcView = rect;
  bool showTab = false;
  // With a single view and m_bAutoHide set, or with tab position 0, nothing is cut off and the tab
  // bar is hidden below.
  if (!(GetIoViewCount() == 1 && m_bAutoHide) && m_iViewTab > 0 && m_iViewTab < 5)
  {
    m_GuiTabWnd.SetStyle(kTabStyles[m_iViewTab]);
    // A bar at the left or right takes extent.cx of the width, one at the top or bottom extent.cy
    // of the height. In an area from 0 to 400 with a cx of 60, position 2 puts the tabs at 340 to
    // 400 and ends the view at 340.
    const CSize extent = m_GuiTabWnd.CalcTabsExtent();
    const int vertical = extent.cx;
    const int horizontal = extent.cy;
    switch (m_iViewTab)
    {
      case 1:
        rcTab.right = rect.left + vertical;
        rcView.left = rect.left + vertical;
        break;
      case 2:
        rcTab.left = rect.right - vertical;
        rcView.right = rect.right - vertical;
        break;
      case 3:
        rcTab.bottom = rect.top + horizontal;
        rcView.top = rect.top + horizontal;
        break;
      default:
        rcTab.top = rect.bottom - horizontal;
        rcView.bottom = rect.bottom - horizontal;
        break;
    }
    showTab = true;
  }
  // While the page shows a view maximized there is no tab bar, and the view gets back the strip
  // that was cut off for it.
  if (showTab)
    if (IIoViewPageFrame* page = FindPageFrame(); page && page->IsViewMaximized())
    {
      showTab = false;
      rcView = rect;
    }
  if (m_GuiTabWnd.GetSafeHwnd())
  {
    if (showTab)
    {
      m_GuiTabWnd.MoveWindow(&rcTab, TRUE);
      m_GuiTabWnd.ShowWindow(SW_SHOW);
    }
    else
    {
      m_GuiTabWnd.ShowWindow(SW_HIDE);
    }
  }
  CIoViewBase* current = GetActiveIoView();
  // The current view's title buttons get a band over it.
  if (m_TitleBar.GetSafeHwnd())
  {
    const int band = CIoViewTitleBar::GetBarHeight();
    // The view must keep more height than the band takes, so the area has to be higher than two
    // bands. With a band of 20, an area 40 high gets no band and one 41 high does.
    const bool titled = current && CIoViewTitleBar::HasButtons(current) && rcView.Height() > 2 * band;
    // Without a band the title bar is given null, so it does not hold on to a view it no longer
    // serves.
    m_TitleBar.SetView(titled ? current : nullptr);
    if (titled)
    {
      m_TitleBar.MoveWindow(CRect(rcView.left, rcView.top, rcView.right, rcView.top + band), TRUE);
      rcView.top += band;
    }
    m_TitleBar.ShowWindow(titled ? SW_SHOW : SW_HIDE);
  }
  // FromXml sets the flag. The pass waits for an area that is not empty, because an earlier layout
  // with an empty one would use up the flag without giving the views a real size.
  if (!rect.IsRectEmpty() && m_bRelayoutHidden)
  {
    // Views read from a file lay themselves out once before they are first shown.
    for (int i = 0; i < GetIoViewCount(); ++i)
    {
      CIoViewBase* view = m_IoViewsPtr[i];
      if (!view || view == current || !view->GetSafeHwnd()) continue;
      // The first move gives the hidden view the area it would have if shown; the second puts it
      // back to zero size, the state in which OnTabChanged leaves hidden views.
      view->MoveWindow(&rcView, TRUE);
      view->MoveWindow(CRect(0, 0, 0, 0), TRUE);
    }
    m_bRelayoutHidden = FALSE;
  }
  if (current && current->GetSafeHwnd()) current->MoveWindow(&rcView, TRUE);
}

void CIoViewManager::SetTabBarFaceColors(COLORREF clrAcWinFrame, COLORREF clrBackground, COLORREF clrSpliter)
{
  COLORREF normal = 0, current = 0;
  m_GuiTabWnd.GetTabTextColors(&normal, &current);
  // Compared with what the bar has now, so that repeated calls with the same colours cause no
  // repaint. A bitmap background counts as a change too, since the call below replaces it with a
  // plain colour.
  const bool changed = m_GuiTabWnd.IsBitmapBackground() || m_GuiTabWnd.GetBackgroundColor() != clrBackground ||
                       normal != clrSpliter || current != clrAcWinFrame;
  if (!changed) return;
  m_GuiTabWnd.SetBackground(FALSE, clrBackground);
  m_GuiTabWnd.SetTabTextColors(clrSpliter, clrAcWinFrame);
  // The setters leave the painting to the next paint.
  if (m_GuiTabWnd.GetSafeHwnd()) m_GuiTabWnd.Invalidate(FALSE);
}

void CIoViewManager::SetViewTab(int iViewTab)
{
  if (iViewTab == m_iViewTab) return;
  m_iViewTab = iViewTab;
  // Before the window exists the position is just stored; the first OnSize lays the container out
  // by it.
  if (!m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  RecalcLayout(rc);
}

// ---- views and tabs ----

CIoViewBase* CIoViewManager::GetIoView(int index) const
{
  // Callers pass GetCurTab() straight in, so an index outside the array has to give null.
  return index >= 0 && index < m_IoViewsPtr.GetSize() ? m_IoViewsPtr[index] : nullptr;
}

int CIoViewManager::FindIoView(const CIoViewBase* pView) const
{
  for (int i = 0; i < m_IoViewsPtr.GetSize(); ++i)
    if (m_IoViewsPtr[i] == pView) return i;
  return -1;
}

// Appends the view as the newest: it gets rank 0 and the others move up by one, so ranks 1, 0
// become 2, 1, 0. No tab is added here; the caller adds it with AddTab, and until then views and
// tabs differ in number. Null or a view already held changes nothing. The count is returned in
// each case.
int CIoViewManager::AddIoView(CIoViewBase* pView)
{
  if (!pView || FindIoView(pView) >= 0) return GetIoViewCount();
  m_IoViewsPtr.Add(pView);
  pView->m_iIndexPreNext = 0;
  for (int i = 0; i < m_IoViewsPtr.GetSize() - 1; ++i)
    if (m_IoViewsPtr[i]) ++m_IoViewsPtr[i]->m_iIndexPreNext;
  return GetIoViewCount();
}

// Takes the view out of the array without destroying it or its tab, both of which are left to the
// caller. Ranks above the removed one move down to close the gap: of 2, 1, 0, removing the middle
// view leaves 1, 0. CanBackIoView relies on ranks without gaps.
void CIoViewManager::RemoveIoView(int index)
{
  if (index < 0 || index >= m_IoViewsPtr.GetSize()) return;
  CIoViewBase* removed = m_IoViewsPtr[index];
  const int rank = removed ? removed->m_iIndexPreNext : -1;
  // The title bar still points to the view it serves and must let go before the caller deletes
  // that view.
  if (removed && m_TitleBar.GetView() == removed)
  {
    m_TitleBar.SetView(nullptr);
    if (m_TitleBar.GetSafeHwnd()) m_TitleBar.ShowWindow(SW_HIDE);
  }
  for (int i = 0; i < m_IoViewsPtr.GetSize(); ++i)
    if (m_IoViewsPtr[i] && rank >= 0 && m_IoViewsPtr[i]->m_iIndexPreNext > rank) --m_IoViewsPtr[i]->m_iIndexPreNext;
  m_IoViewsPtr.RemoveAt(index);
}

// The view leaves the array before its window goes, so a DetachIoView call during the teardown
// finds nothing and cannot delete a second tab. No other view is brought up here.
void CIoViewManager::DeleteIoView(int index)
{
  CIoViewBase* view = GetIoView(index);
  if (!view) return;
  RemoveIoView(index);
  if (index < GetTabCount()) DeleteTab(index);
  DestroyIoView(view);
}

// For a view whose window goes without this container's doing: its entry and its tab are removed,
// but the object is not deleted here. A view that was already taken out is not found, and nothing
// happens.
void CIoViewManager::DetachIoView(CIoViewBase* pView)
{
  const int index = FindIoView(pView);
  if (index < 0) return;
  RemoveIoView(index);
  // The tab of a view that went on its own goes with it, so tabs and views stay parallel.
  if (index < m_GuiTabWnd.GetTabCount() && m_GuiTabWnd.GetTabCount() > GetIoViewCount()) m_GuiTabWnd.DeleteTab(index);
}

void CIoViewManager::AddTab(const CString& StrCaption, const CString& StrShortCaption, const CString& StrTip)
{
  m_GuiTabWnd.AddTab(StrCaption, StrShortCaption, StrTip);
}

void CIoViewManager::DeleteTab(int index)
{
  if (index >= 0 && index < m_GuiTabWnd.GetTabCount()) m_GuiTabWnd.DeleteTab(index);
}

void CIoViewManager::SetTabImage(int index, int iImage)
{
  if (index >= 0 && index < m_GuiTabWnd.GetTabCount()) m_GuiTabWnd.SetTabImage(index, iImage);
}

// Makes the tab current and its view the newest. Only ranks below the view's old rank move up,
// which keeps the order of the others: with A 2, B 1, C 0, selecting A gives A 0, C 1, B 2.
// ShowTab, by contrast, leaves the ranks alone. Selecting the tab that is already current changes
// nothing.
void CIoViewManager::SelectIoView(int index)
{
  if (index < 0 || index >= GetTabCount() || index == GetCurTab()) return;
  m_GuiTabWnd.SetCurtab(index);
  CIoViewBase* selected = GetIoView(index);
  if (!selected) return;
  const int old = selected->m_iIndexPreNext;
  for (int i = 0; i < GetIoViewCount(); ++i)
  {
    CIoViewBase* view = m_IoViewsPtr[i];
    if (view && view != selected && view->m_iIndexPreNext < old) ++view->m_iIndexPreNext;
  }
  selected->m_iIndexPreNext = 0;
}

void CIoViewManager::ShowNextIoView()
{
  const int count = GetTabCount();
  if (count <= 0) return;
  // Wraps around: from index 2 of three tabs, (2 + 1) % 3 goes to 0. The views themselves change
  // when the bar's notice reaches OnTabChanged.
  m_GuiTabWnd.SetCurtab((GetCurTab() + 1) % count);
}

// The current tab's index is taken as a view index only while both lists have the same length.
// While a view or tab is being added or removed one list runs ahead; then the first visible view
// is the answer, or null without one.
CIoViewBase* CIoViewManager::GetActiveIoView() const
{
  const int current = GetCurTab();
  if (current >= 0 && current < GetTabCount() && GetTabCount() == GetIoViewCount()) return m_IoViewsPtr[current];
  for (int i = 0; i < GetIoViewCount(); ++i)
    if (m_IoViewsPtr[i] && m_IoViewsPtr[i]->GetSafeHwnd() && m_IoViewsPtr[i]->IsWindowVisible()) return m_IoViewsPtr[i];
  return nullptr;
}

CMerch* CIoViewManager::GetCurrentMerch() const
{
  CIoViewBase* view = GetIoView(GetCurTab());
  return view ? view->GetMerch() : nullptr;
}

// Finds the first view of the command's type that has a window, and with bCreate has the frame
// make one in this container when there is none. The class must match exactly, so a view derived
// from that type does not count. Without a registered frame the answer is null, even for a plain
// search.
CIoViewBase* CIoViewManager::FindIoViewByCmd(int iCmdId, BOOL bCreate)
{
  const T_IoViewObject* record = GetIoViewObjectByCmd(iCmdId);
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  if (!record || !frame) return nullptr;
  for (int i = 0; i < GetIoViewCount(); ++i)
  {
    CIoViewBase* view = m_IoViewsPtr[i];
    if (view && view->GetSafeHwnd() && view->GetRuntimeClass() == record->m_pIoViewClass) return view;
  }
  return bCreate ? frame->CreateIoView(iCmdId, FALSE, this) : nullptr;
}

void CIoViewManager::LimitIoViewCount()
{
  // With a limit of 3 and four tabs, one round runs. The last view stays whatever the limit is.
  while (GetTabCount() > m_iMaxIoViews && GetIoViewCount() > 1)
  {
    // The first-added view goes; when that is the one on screen the next one goes instead: this runs inside the
    // shown view's own activation (its focus activates the page), and deleting it there would crash.
    CIoViewBase* current = GetActiveIoView();
    int victim = -1;
    for (int i = 0; i < GetIoViewCount() && victim < 0; ++i)
      if (m_IoViewsPtr[i] && m_IoViewsPtr[i] != current) victim = i;
    // Nothing can be removed, so the counts would stay as they are and the loop would not end.
    if (victim < 0) break;
    CIoViewBase* view = m_IoViewsPtr[victim];
    // From here until DeleteTab there is one more tab than views. The tab at the same index must
    // go, or the tabs after it would name the wrong views.
    RemoveIoView(victim);
    DestroyIoView(view);
    DeleteTab(victim);
  }
}

// The rank says how many views are newer, so going back needs a rank below the highest. Of three
// views, the one of rank 2 is the oldest and has nothing behind it.
BOOL CIoViewManager::CanBackIoView() const
{
  const CIoViewBase* current = GetActiveIoView();
  return current && current->m_iIndexPreNext < GetIoViewCount() - 1;
}

BOOL CIoViewManager::CanForwardIoView() const
{
  const CIoViewBase* current = GetActiveIoView();
  return current && current->m_iIndexPreNext > 0;
}

// Back goes to the view one rank higher, forward to the one below: from rank 0, back looks for
// rank 1. The ranks stay as they are, so a second step back goes on to rank 2 instead of returning
// to the view just left.
void CIoViewManager::StepIoView(BOOL bBack)
{
  if (bBack ? !CanBackIoView() : !CanForwardIoView()) return;
  // The tests above already require an active view, so the pointer is not null here.
  const int wanted = GetActiveIoView()->m_iIndexPreNext + (bBack ? 1 : -1);
  for (int i = 0; i < GetIoViewCount(); ++i)
    if (m_IoViewsPtr[i] && m_IoViewsPtr[i]->m_iIndexPreNext == wanted)
    {
      ShowTab(i);
      return;
    }
}

// The container owns its views, and this is where they are deleted. The caller has taken the view
// out of m_IoViewsPtr before, or has not added it yet. Clearing the view's container first keeps
// its teardown from calling back into this one.
void CIoViewManager::DestroyIoView(CIoViewBase* pView)
{
  if (!pView) return;
  pView->SetIoViewManager(nullptr);
  if (pView->GetSafeHwnd()) pView->DestroyWindow();
  delete pView;
}

// The array is emptied before the first view is destroyed: a call that comes back meanwhile finds
// no views at all instead of pointers to deleted ones. The tabs go last and together.
void CIoViewManager::DeleteAllIoViews()
{
  CArray<CIoViewBase*, CIoViewBase*> views;
  views.Copy(m_IoViewsPtr);
  m_IoViewsPtr.RemoveAll();
  m_TitleBar.SetView(nullptr);
  for (int i = 0; i < views.GetSize(); ++i) DestroyIoView(views[i]);
  if (m_GuiTabWnd.GetSafeHwnd()) m_GuiTabWnd.DeleteAllTabs();
}

void CIoViewManager::ShowTab(int index)
{
  // A tab that is current already gets no notice from the bar: the view is shown here all the same.
  if (index == GetCurTab())
    OnTabChanged();
  else
    m_GuiTabWnd.SetCurtab(index);
}

// ---- activation, group ----

void CIoViewManager::OnIoViewManagerActive()
{
  // Surplus views go first, so that the view activated next is one that stays.
  LimitIoViewCount();
  if (CIoViewBase* view = GetActiveIoView()) view->OnIoViewActive();
  NotifyMainFrameActiveView(TRUE);
}

// Tells one view: the first in tab order that is visible or belongs to the current tab. The frame
// is then told that no view is active.
void CIoViewManager::OnIoViewManagerDeactive()
{
  const int current = GetCurTab();
  for (int i = 0; i < GetIoViewCount(); ++i)
  {
    CIoViewBase* view = m_IoViewsPtr[i];
    if (view && ((view->GetSafeHwnd() && view->IsWindowVisible()) || i == current))
    {
      view->OnIoViewDeactive();
      break;
    }
  }
  NotifyMainFrameActiveView(FALSE);
}

void CIoViewManager::NotifyMainFrameActiveView(BOOL bActive)
{
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  if (!frame) return;
  if (!bActive)
  {
    frame->OnActiveIoViewNotice(nullptr, FALSE);
    return;
  }
  CIoViewBase* view = GetActiveIoView();
  // Without an active view the notice still goes out, as null and FALSE, which is the same notice
  // as on deactivation.
  frame->OnActiveIoViewNotice(view, view && view->GetSafeHwnd() ? TRUE : FALSE);
}

void CIoViewManager::SetGroupId(int iGroupId)
{
  // Out of lock mode the group in force reads 0 while the container's own group is kept: a container of a page's
  // group given group 0 must still leave that group (else the old group is written back to its page file).
  if (iGroupId == m_iGroupId && iGroupId == m_iGroupIdSaved) return;
  // Out of lock mode with 5 saved and 0 in force, a call with 0 passes the test above, and the
  // saved 5 is cleared here too.
  m_iGroupId = iGroupId;
  m_iGroupIdSaved = iGroupId;
  for (int i = 0; i < GetIoViewCount(); ++i)
    if (m_IoViewsPtr[i]) m_IoViewsPtr[i]->OnIoViewGroupIdChanged(iGroupId);
}

// Locking puts the saved group in force; unlocking saves the group in force and leaves 0. Group 5
// thus goes from 5 in force to 5 saved and back. The FALSE call takes over whatever is in force,
// so it has to follow a state in which the real group is there.
void CIoViewManager::OnMorvexLockChanged(BOOL bLocked)
{
  if (bLocked)
  {
    m_iGroupId = m_iGroupIdSaved;
  }
  else
  {
    m_iGroupIdSaved = m_iGroupId;
    m_iGroupId = 0;
  }
}

bool CIoViewManager::OnLanguageChanged()
{
  UpdateIoViewObjectTexts();
  return true;
}

// ---- tab changes and message 1339 ----

BOOL CIoViewManager::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  auto* nm = reinterpret_cast<NMHDR*>(lParam);
  // The id is checked as well as the code, so that a selection change from another tab control
  // goes on to the base class.
  if (nm && nm->idFrom == KIoViewManagerTabWndId && nm->code == TCN_SELCHANGE)
  {
    OnTabChanged();
    if (pResult) *pResult = 0;
    return TRUE;
  }
  return CControlBase::OnNotify(wParam, lParam, pResult);
}

void CIoViewManager::OnTabChanged()
{
  // The walk goes over the views as they stand now. The current view's activation may take the focus into a
  // page that is not active yet: the page's activation then drops the container's oldest views
  // (LimitIoViewCount) under the walk, and the views after the current one, the one shown before among them,
  // must still be hidden. A view that went meanwhile is skipped.
  CIoViewBase* const current = GetIoView(GetCurTab());
  CArray<CIoViewBase*, CIoViewBase*> views;
  views.Copy(m_IoViewsPtr);
  for (int i = 0; i < views.GetSize(); ++i)
  {
    CIoViewBase* view = views[i];
    // The copy may hold pointers to views deleted meanwhile. FindIoView just compares addresses,
    // so it has to come before the first call on the view.
    if (!view || FindIoView(view) < 0 || !view->GetSafeHwnd()) continue;
    if (view == current)
    {
      // Shown before the layout runs: when tabs and views differ in number, GetActiveIoView finds
      // the view by its being visible, and RecalcLayout sizes what that returns.
      view->ShowWindow(SW_SHOW);
      CRect rc;
      GetClientRect(&rc);
      RecalcLayout(rc);
      view->OnIoViewActive();
      // Asked again, since the activation just above may have led to the removal of this view.
      if (FindIoView(view) >= 0 && view->GetSafeHwnd()) view->Invalidate(TRUE);
    }
    else
    {
      view->ShowWindow(SW_HIDE);
      view->OnIoViewDeactive();
      view->MoveWindow(CRect(0, 0, 0, 0), FALSE);
    }
  }
  NotifyMainFrameActiveView(TRUE);
}

// Handles the tab bar's message: codes from -5 to -1 are commands of the bar, and other values are
// taken as the id of the view to show. An id that no view here has does nothing.
LRESULT CIoViewManager::OnTabBarCommand(WPARAM wParam, LPARAM)
{
  const int code = (int)(INT_PTR)wParam;
  const int count = GetTabCount();
  const int current = GetCurTab();
  switch (code)
  {
    case -5:
      if (IIoViewMainFrame* frame = GetIoViewMainFrame()) frame->ToggleMaximizeView(GetActiveIoView());
      break;
    case -4:
      DeleteCurrentIoView();
      break;
    case -3:
      ShowIoViewTypeMenu();
      break;
    case -1:
    case -2:
      // Both directions wrap around: with three tabs and the first one current, -1 gives (0 + 3 -
      // 1) % 3 = 2. The test of current against count also keeps the division from running with no
      // tabs.
      if (current >= 0 && current < count && GetIoView(current))
        ShowTab(code == -1 ? (current + count - 1) % count : (current + 1) % count);
      break;
    default:
      for (int i = 0; i < GetIoViewCount(); ++i)
        if (m_IoViewsPtr[i] && m_IoViewsPtr[i]->GetViewId() == code)
        {
          ShowTab(i);
          break;
        }
      break;
  }
  return 0;
}

void CIoViewManager::DeleteCurrentIoView()
{
  const int current = GetCurTab();
  CIoViewBase* view = GetIoView(current);
  if (current < 0 || current >= GetTabCount() || !view) return;
  // The pointer was taken above, because the index means another view once the entry is gone. View
  // and tab leave the lists before the view is destroyed, so nothing finds it half destroyed.
  RemoveIoView(current);
  DeleteTab(current);
  DestroyIoView(view);
  CWnd* parent = GetParent();
  if (GetTabCount() > 0 && GetIoViewCount() > 0)
  {
    ShowTab(GetTabCount() - 1);
    for (int i = 0; i < GetIoViewCount(); ++i)
    {
      CIoViewBase* rest = m_IoViewsPtr[i];
      if (!rest || !rest->GetSafeHwnd()) continue;
      CRect rc;
      rest->GetClientRect(&rc);
      // Posted, not sent, so the remaining views lay themselves out after this method is done. The
      // message carries the size they already have.
      rest->PostMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.Width(), rc.Height()));
    }
    if (parent)
    {
      CRect rc;
      parent->GetClientRect(&rc);
      parent->PostMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.Width(), rc.Height()));
    }
    OnTabChanged();
    return;
  }
  // The container is empty now. The parent repaints at once, the frame learns that no view is
  // active, and the parent is remembered as the place for the next view made by command.
  if (parent) parent->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  NotifyMainFrameActiveView(FALSE);
  if (IIoViewMainFrame* frame = GetIoViewMainFrame()) frame->SetTargetMainView(parent);
}

// Shows the listed view types at the mouse position. The quote report is not a plain entry but a
// submenu of the frame's blocks. The choice arrives as a command at the window given to
// TrackPopupMenu: the frame's, or this container without a frame.
void CIoViewManager::ShowIoViewTypeMenu()
{
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  CLanguage* language = CLanguage::Instance();
  // These names are compared with the frame's block names as shown to the user, so both must come
  // from the same language; a name that differs gets no separator.
  const CString separatedBefore[3] = {language->GetText(L"IoViewManager_561_0", L"香港证券"),
                                      language->GetText(L"IoViewManager_561_1", L"新加坡期货"),
                                      language->GetText(L"IoViewManager_561_2", L"全球指数")};
  CNewMenu menu;
  menu.CreatePopupMenu();
  for (int i = 0; i < GetIoViewObjectCount(); ++i)
  {
    const T_IoViewObject* record = GetIoViewObjectByIndex(i);
    if (record->m_StrXmlName != L"IoViewReport")
    {
      menu.AppendODMenu(record->m_StrLongName, MF_STRING, record->m_iCmdId);
      continue;
    }
    CNewMenu* report = menu.AppendODPopupMenu(record->m_StrLongName);
    std::vector<T_BlockMenuInfo> blocks;
    if (frame) frame->GetBlockMenuInfo(blocks);
    CNewMenu* group = nullptr;
    for (const T_BlockMenuInfo& entry : blocks)
    {
      if (!report) break;
      for (const CString& name : separatedBefore)
        if (entry.StrBlockMenuNames == name) report->AppendODMenu(L"", MF_SEPARATOR);
      // An entry with command 0 opens a new submenu, and the entries after it go there until the
      // next such entry. Entries ahead of the first one have no submenu to go to and are left out.
      if (entry.iBlockMenuIDs == 0) group = report->AppendODPopupMenu(entry.StrBlockMenuNames);
      if (group) group->AppendODMenu(entry.StrBlockMenuNames, MF_STRING, (UINT_PTR)entry.iBlockMenuIDs);
    }
  }
  CPoint pt;
  ::GetCursorPos(&pt);
  CWnd* owner = frame ? frame->GetMainFrameWnd() : nullptr;
  menu.TrackPopupMenu(TPM_VERTICAL, pt.x, pt.y, owner ? owner : this);
  menu.DestroyMenu();
}

// ---- keys ----

BOOL CIoViewManager::OnTestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
  if (nChar == VK_TAB)
  {
    // The high bit says that Ctrl is down at this moment. Ctrl+Tab is left to others; Tab without
    // Ctrl is used up here.
    if (::GetAsyncKeyState(VK_CONTROL) & 0x8000) return FALSE;
    ShowNextIoView();
    return TRUE;
  }
  // The frame's shortcuts come before the view, so a view does not get a key that the frame has
  // taken.
  if (IIoViewMainFrame* frame = GetIoViewMainFrame())
    if (frame->RunShortcutKey(nChar)) return TRUE;
  // Only the shown view is offered the key: a hidden view earlier in the list would take it, change what nobody
  // sees, and the shown view would never get it.
  CIoViewBase* view = GetActiveIoView();
  return view && view->OnTestKeyDown(nChar, nRepCnt, nFlags) ? TRUE : FALSE;
}

BOOL CIoViewManager::OnTestChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
  CIoViewBase* view = GetActiveIoView();
  return view && view->OnTestChar(nChar, nRepCnt, nFlags) ? TRUE : FALSE;
}

BOOL CIoViewManager::OnTestKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
  CIoViewBase* view = GetActiveIoView();
  return view && view->OnTestKeyUp(nChar, nRepCnt, nFlags) ? TRUE : FALSE;
}

// ---- the element ----

CString CIoViewManager::ToXml()
{
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  // Out of lock mode the group in force reads 0, so the saved one is written; otherwise storing a
  // page with the mode off would lose its group.
  const int group = frame && frame->IsLockMode() ? m_iGroupId : m_iGroupIdSaved;
  CString text;
  text.Format(L"<%s %s=\"%s\" %s=\"%d\" %s=\"%d\" %s=\"%d\" >\n", L"IoViewManager", L"ViewTab",
              GetViewTabText(m_iViewTab).GetString(), L"CurView", GetCurTab(), L"AutoHide", (int)m_bAutoHide,
              L"GroupId", group);
  // Written in tab order, because CurView is a position in exactly this order when FromXml reads
  // it.
  for (int i = 0; i < GetIoViewCount(); ++i)
    if (m_IoViewsPtr[i]) text += m_IoViewsPtr[i]->ToXml();
  text += L"</IoViewManager>\n";
  return text;
}

// Wraps the element in a document of its own. The text is returned in any case; the file is
// written only when a frame is registered.
CString CIoViewManager::ToXmlFile(const char* pszPath)
{
  CString text = L"<?xml version =\"1.0\" encoding=\"UTF-8\"?> \n"
                 L"<XMLDATA version=\"1.0\" app = \"tavrin\" data = \"IoViewManger\">";
  text += ToXml();
  text += L"</XMLDATA>";
  if (IIoViewMainFrame* frame = GetIoViewMainFrame()) frame->WriteUtf8File(pszPath, text);
  return text;
}

// Rebuilds the container from its element. A wrong element or missing view data returns FALSE
// before anything changes. After that the old views are gone, and a view that cannot be made ends
// the reading with FALSE while the views read before it stay in the container.
BOOL CIoViewManager::FromXml(TiXmlElement* pElement)
{
  if (!pElement || !pElement->Value() || std::string(pElement->Value()) != GetXmlElmValue()) return FALSE;
  CViewData* hub = CIoViewBase::GetDocumentViewData();
  if (!hub) return FALSE;

  DeleteAllIoViews();
  const char* tabText = pElement->Attribute("ViewTab");
  const int viewTab = tabText ? GetViewTabByText(CString(platform::Utf8ToWide(tabText).c_str())) : 0;
  int current = ReadInt(pElement, "CurView");
  bool present = false;
  const int autoHide = ReadInt(pElement, "AutoHide", &present);
  // An absent AutoHide keeps the present setting, whereas an absent CurView reads as 0, the first
  // view.
  if (present) m_bAutoHide = autoHide;
  const int group = ReadInt(pElement, "GroupId", &present);
  if (present)
  {
    IIoViewMainFrame* frame = GetIoViewMainFrame();
    m_iGroupIdSaved = group;
    // With group 4 in the file and lock mode off, 4 is saved and 0 is in force, the same state
    // that OnCreate sets up.
    m_iGroupId = frame && frame->IsLockMode() ? group : 0;
  }
  if (viewTab > 0) m_GuiTabWnd.SetStyle(kTabStyles[viewTab]);

  // A page being opened learns which of its views is read, and which one failed (CPageOpenGuard).
  CPageOpenGuard& guard = CCfmManager::Instance().OpenGuard();
  for (TiXmlElement* child = pElement->FirstChildElement(); child; child = child->NextSiblingElement())
  {
    if (!child->Value() || std::string(child->Value()) != "IoView") continue;
    guard.ViewReading(child);
    const char* type = child->Attribute("IoViewType");
    // The comma operator tells the guard about the failed view and returns FALSE in one statement.
    if (!type) return guard.ViewFailed(), FALSE;
    const CString typeName(platform::Utf8ToWide(type).c_str());
    const T_IoViewObject* record = GetIoViewObjectByXmlName(typeName);
    CRuntimeClass* viewClass = record ? record->m_pIoViewClass : nullptr;
    const T_UnregisteredIoView* unregistered = record ? nullptr : GetUnregisteredIoViewByXmlName(typeName);
    if (unregistered)
    {
      // The table holds just a name, so the class is looked up at run time. A name that yields no
      // class, or a class that is not a business view, counts as a failed view below.
      viewClass = CRuntimeClass::FromName(unregistered->m_pszClassName);
      if (viewClass && !viewClass->IsDerivedFrom(RUNTIME_CLASS(CIoViewBase))) viewClass = nullptr;
    }
    if (!viewClass) return guard.ViewFailed(), FALSE;
    CObject* object = viewClass->CreateObject();
    auto* view = dynamic_cast<CIoViewBase*>(object);
    if (!view)
    {
      delete object;
      return guard.ViewFailed(), FALSE;
    }
    // Set before Create and FromXml, so that the flag, the data and the container are in place
    // when those two run.
    view->SetCreatedFromXml(TRUE);
    view->SetViewData(hub);
    view->SetIoViewManager(this);
    // Created at zero size and not visible; the loop after the reading decides which view is
    // shown. A view that fails here is not in the array yet, so destroying it is enough.
    if (!view->Create(WS_CHILD | SS_NOTIFY, this, CRect(0, 0, 0, 0), KIoViewControlId) || !view->FromXml(child))
    {
      DestroyIoView(view);
      return guard.ViewFailed(), FALSE;
    }
    // Added directly, because AddIoView would set the rank to 0 and overwrite one that the view
    // brought from its element.
    m_IoViewsPtr.Add(view);
    // A view class was found, so when record is null, unregistered is not. The tab follows its
    // view at once to keep both lists parallel.
    if (record)
      AddTab(record->m_StrLongName, record->m_StrShortName, record->m_StrDescription);
    else
      AddTab(unregistered->m_pszLongName, unregistered->m_pszShortName, unregistered->m_pszDescription);
    SetTabImage(GetTabCount() - 1, 0);
    view->ForceRequestViewData();
  }
  if (GetTabCount() != GetIoViewCount()) return FALSE;
  // A CurView outside the views falls back to the first: 3 with two views becomes 0.
  if (current < 0 || current >= GetIoViewCount()) current = 0;
  for (int i = 0; i < GetIoViewCount(); ++i)
  {
    CIoViewBase* view = m_IoViewsPtr[i];
    if (i == current)
    {
      view->ShowWindow(SW_SHOW);
      view->ForceRequestViewData();
    }
    else
    {
      view->ShowWindow(SW_HIDE);
    }
  }
  // Set before SetCurtab, whose notice can lead to a layout that uses this position.
  m_iViewTab = viewTab;
  m_GuiTabWnd.SetCurtab(current);
  m_bRelayoutHidden = TRUE;
  bool unranked = false;
  for (int i = 0; i < GetIoViewCount(); ++i)
    if (m_IoViewsPtr[i]->m_iIndexPreNext < 0) unranked = true;
  // One view without a rank is enough to rank the whole container anew: the current view gets 0,
  // the others count up from 1 in tab order. With the second of three views current, the ranks
  // become 1, 0, 2.
  if (unranked)
  {
    int next = 1;
    for (int i = 0; i < GetIoViewCount(); ++i) m_IoViewsPtr[i]->m_iIndexPreNext = i == current ? 0 : next++;
  }
  return TRUE;
}

// Builds the element of a fresh container: without views for bNoView, else with the default text
// of the given view or, for null, of a time-sharing chart.
CString CIoViewManager::GetDefaultXml(int iGroupId, BOOL bNoView, CIoViewBase* pView)
{
  CString text;
  text.Format(L"<%s %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%d\">\n", L"IoViewManager", L"ViewTab", L"none", L"CurView",
              L"0", L"AutoHide", L"0", L"GroupId", iGroupId);
  if (!bNoView)
  {
    if (pView)
    {
      text += pView->GetDefaultXML();
    }
    else if (const T_IoViewObject* record = GetIoViewObjectByCmd(33350); record && record->m_pIoViewClass)
    {
      // The chart is made just to be asked for its default text and is deleted without having had
      // a window.
      CObject* object = record->m_pIoViewClass->CreateObject();
      if (auto* trend = dynamic_cast<CIoViewBase*>(object)) text += trend->GetDefaultXML();
      delete object;
    }
  }
  text += L"</IoViewManager>\n";
  return text;
}

void CIoViewManager::OnPaint(CDC* pDC)
{
  // With views present there is nothing to paint here. An empty container draws the main view's
  // hint, and only when its parent is a CTavrinView.
  if (GetIoViewCount() != 0) return;
  auto* main = dynamic_cast<CTavrinView*>(GetParent());
  if (!main) return;
  // The main view draws in its own client coordinates; the container lies inside its frame.
  CRect rc;
  GetWindowRect(&rc);
  main->ScreenToClient(&rc);
  // Shifts the origin so that the main view's coordinates land in the right place: for a container
  // at (3, 5), the main view's point (3, 5) falls on the container's (0, 0). The old origin is put
  // back because the DC belongs to the caller.
  const CPoint old = pDC->OffsetViewportOrg(-rc.left, -rc.top);
  main->DrawEmptyHint(pDC);
  pDC->SetViewportOrg(old);
}
