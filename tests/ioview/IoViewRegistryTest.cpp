// The view-type registry: the fixed records in table order, the look-ups by index, object, type name,
// class and command, and the display names before and after the first re-read.

#include <gtest/gtest.h>

#include "ioview/IoViewManager.h"
#include "ioview/report/IoViewReport.h"
#include "tests/ioview/IoViewStandIn.h"
#include "tests/common/PrintCString.h"

namespace {

// A view type derived from a registered one (as the report-select view derives from the quote report).
class CTestReportSelect : public CIoViewStandIn
{
public:
  // Position 4 in the rows below is IoViewReport. The object look-ups go by GetRuntimeClass, which
  // the override answers with this class's own record.
  CTestReportSelect() : CIoViewStandIn(4) {}
  CRuntimeClass* GetRuntimeClass() const override { return &s_class; }
  static CRuntimeClass s_class;
};
CRuntimeClass CTestReportSelect::s_class = {"CTestReportSelect", (int)sizeof(CTestReportSelect), nullptr,
                                            RUNTIME_CLASS(CIoViewReport), nullptr};

// A view type outside the table whose base is outside it too.
class CTestUnregistered : public CIoViewStandIn
{
public:
  CTestUnregistered() : CIoViewStandIn(0) {}
  CRuntimeClass* GetRuntimeClass() const override { return &s_class; }
  static CRuntimeClass s_class;
};
// CIoViewBase has no record of its own, so following the bases from here finds nothing and the
// look-up has to end with null.
CRuntimeClass CTestUnregistered::s_class = {"CTestUnregistered", (int)sizeof(CTestUnregistered), nullptr,
                                            RUNTIME_CLASS(CIoViewBase), nullptr};

// Walks the expected rows and, for each record, checks the stored fields, then makes a view from
// its class and looks the record up again from that view.
TEST(IoViewRegistryTest, RecordsInTableOrderWithTheirQuirks)
{
  struct Row
  {
    int cmd;
    const wchar_t* shortName;
    const wchar_t* xmlName;
    E_IoViewGroupType group;
    int activeList;
    int mask;
    const char* className;
  };
  // The order matters: rows 0 to 20 are compared by index and rows 21 to 28 by command. A new
  // listed type belongs at its own table position, and the 21 used in the count and in the loop
  // must then change with it. Some entries look irregular but are expected as they stand:
  // CIoViewBlockOverView keeps its leading C in the XML name, and only 33360 and 33361 have a mask
  // of 1.
  const Row rows[] = {
      {33351, L"K", L"IoViewKLine", EIVGTChart, 0, -1, "CIoViewKLine"},
      {33352, L"闪", L"IoViewTick", EIVGTChart, 0, -1, "CIoViewTick"},
      {33354, L"笔", L"IoViewTimeSale", EIVGTOther, 0, -1, "CIoViewTimeSale"},
      {33355, L"讯", L"IoViewTextNews", EIVGTOther, 1, -1, "CIoViewTextNews"},
      {33357, L"报", L"IoViewReport", EIVGTReport, 1, -1, "CIoViewReport"},
      {33360, L"板", L"IoViewBlockReport", EIVGTOther, 0, 1, "CIoViewBlockReport"},
      {33361, L"主", L"IoViewMainMonitoring", EIVGTOther, 0, 1, "CIoViewMainMonitoring"},
      {33367, L"价", L"IoViewFenJiaBiao", EIVGTOther, 0, -1, "CIoViewFenJiaBiao"},
      {33374, L"个", L"IoViewSingleReportEx", EIVGTOther, 0, -1, "CIoViewSingleReportEx"},
      {33375, L"个", L"IoViewSimpleReport", EIVGTOther, 0, -1, "CIoViewSimpleReport"},
      {33376, L"券", L"IoViewBrokerIO", EIVGTOther, 0, -1, "CIoViewBrokerIO"},
      {33377, L"排", L"IoViewSort20", EIVGTReport, 1, -1, "CIoViewSort20"},
      {33384, L"基", L"IoViewFinanceData", EIVGTOther, 0, -1, "CIoViewFinanceData"},
      {33385, L"列", L"IoViewMerchList", EIVGTReport, 1, -1, "CIoViewMerchList"},
      {33386, L"索", L"IoViewCodeIndex", EIVGTOther, 0, -1, "CIoViewCodeIndex"},
      {33387, L"认", L"IoViewWarrantsReport", EIVGTReport, 0, -1, "CIoViewWarrantsReport"},
      {33388, L"期", L"IoViewOptionsReport", EIVGTReport, 1, -1, "CIoViewOptionsReport"},
      {33389, L"期", L"IoViewHKFuturesReport", EIVGTReport, 1, -1, "CIoViewHKFuturesReport"},
      {33390, L"A", L"IoViewAHReport", EIVGTReport, 1, -1, "CIoViewAHReport"},
      {33391, L"钟", L"IoViewRealTimeClock", EIVGTReport, 1, -1, "CIoViewRealTimeClock"},
      {33392, L"统", L"CIoViewBlockOverView", EIVGTReport, 1, -1, "CIoViewBlockOverView"},
      {33350, L"分", L"IoViewTrend", EIVGTChart, 0, -1, "CIoViewTrend"},
      {33397, L"周", L"IoView52Weeks", EIVGTReport, 0, -1, "CIoView52Weeks"},
      {33370, L"多", L"IoViewDuoGuTongLie", EIVGTChart, 0, -1, "CIoViewDuoGuTongLie"},
      {33359, L"资", L"IoViewCapitalFlow", EIVGTOther, 0, -1, "CIoViewCapitalFlow"},
      {33369, L"阶", L"IoViewPhaseSort", EIVGTReport, 0, -1, "CIoViewPhaseSort"},
      {33371, L"套", L"IoViewKLineArbitrage", EIVGTChart, 0, -1, "CIoViewKLineArbitrage"},
      {33372, L"套", L"IoViewReportArbitrage", EIVGTReport, 0, -1, "CIoViewReportArbitrage"},
      {33373, L"套", L"IoViewTrendArbitrage", EIVGTChart, 0, -1, "CIoViewTrendArbitrage"},
  };
  // The 21 of the table are listed; the records after them are found by command (and name and class) only.
  ASSERT_EQ(CIoViewManager::GetIoViewObjectCount(), 21);
  for (int i = 0; i < (int)(sizeof(rows) / sizeof(rows[0])); ++i)
  {
    SCOPED_TRACE(i);
    // Row 20 (33392) is the last one fetched by index. Row 21 (33350) is the first fetched by
    // command, because its index would be past the count asserted above.
    const T_IoViewObject* record = i < 21 ? CIoViewManager::GetIoViewObjectByIndex(i)
                                          : CIoViewManager::GetIoViewObjectByCmd(rows[i].cmd);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_iCmdId, rows[i].cmd);
    EXPECT_EQ(record->m_iReserved, 0);
    EXPECT_EQ(record->m_StrShortName, CString(rows[i].shortName));
    EXPECT_EQ(record->m_StrXmlName, CString(rows[i].xmlName));
    EXPECT_EQ(record->m_eGroupType, rows[i].group);
    EXPECT_EQ(record->m_bActiveListView, rows[i].activeList);
    EXPECT_EQ(record->m_iMenuMask, rows[i].mask);
    ASSERT_NE(record->m_pIoViewClass, nullptr);
    EXPECT_STREQ(record->m_pIoViewClass->m_lpszClassName, rows[i].className);
    // The record's class makes a view whose class is that record's.
    std::unique_ptr<CObject> made(record->m_pIoViewClass->CreateObject());
    // The view is owned by the smart pointer and deleted at the end of each pass. This check comes
    // first because the next lines dereference it.
    ASSERT_NE(made, nullptr);
    // Runtime classes are compared by address, so each type must have exactly one class object.
    // The look-up by object must likewise return the very same record, not an equal copy.
    EXPECT_EQ(made->GetRuntimeClass(), record->m_pIoViewClass);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CIoViewBase)));
    EXPECT_EQ(CIoViewManager::GetIoViewObject(made.get()), record);
    // FromName takes the C++ class name, which differs from the XML name in most rows:
    // CIoViewReport here, IoViewReport in the element.
    EXPECT_EQ(CRuntimeClass::FromName(rows[i].className), record->m_pIoViewClass);
  }
  // The K-line's display name starts with the full-width letter; its short name is the ASCII one.
  EXPECT_EQ(CIoViewManager::GetIoViewObjectByIndex(0)->m_StrLongName.GetAt(0), L'\xFF2B');
  EXPECT_EQ(CIoViewManager::GetIoViewObjectByIndex(0)->m_StrDescription, CString(L"各种K线、指标技术分析"));
  EXPECT_EQ(CIoViewManager::GetIoViewObjectByCmd(33350)->m_StrLongName, CString(L"分时走势"));
}

// Covers hits and misses for each kind of key. A miss gives a null record, or an empty string from
// the functions that return text.
TEST(IoViewRegistryTest, LookUpsByNameClassCommandAndObject)
{
  struct NameCase
  {
    const wchar_t* name;
    int cmd;  // 0: no record
  };
  // Names must match exactly. The lower-case ioviewkline misses, and so does IoViewBlockOverView,
  // because that record is stored with the leading C.
  const NameCase names[] = {
      {L"IoViewKLine", 33351},          {L"ioviewkline", 0}, {L"IoViewBlockOverView", 0},
      {L"CIoViewBlockOverView", 33392}, {L"", 0},            {L"IoViewTrend", 33350},
  };
  for (const NameCase& c : names)
  {
    SCOPED_TRACE(platform::WideToUtf8(c.name));
    const T_IoViewObject* record = CIoViewManager::GetIoViewObjectByXmlName(c.name);
    // A missing record is folded to 0, so one comparison serves both the found and the not-found
    // cases.
    EXPECT_EQ(record ? record->m_iCmdId : 0, c.cmd);
  }

  struct CmdCase
  {
    int cmd;
    const wchar_t* xmlName;
  };
  // 33349 lies just below the lowest command in the rows, 33353 is a gap between two used ones and
  // 33468 lies above them all. None may be matched to a neighbour.
  const CmdCase cmds[] = {{33349, L""}, {33353, L""}, {33350, L"IoViewTrend"}, {33357, L"IoViewReport"},
                          {33392, L"CIoViewBlockOverView"}, {33468, L""}};
  for (const CmdCase& c : cmds)
  {
    SCOPED_TRACE(c.cmd);
    EXPECT_EQ(CIoViewManager::GetIoViewStringByCmd(c.cmd), CString(c.xmlName));
    // The empty expected name doubles as the marker for no record, so text and pointer must agree
    // on whether the command is known.
    EXPECT_EQ(CIoViewManager::GetIoViewObjectByCmd(c.cmd) != nullptr, c.xmlName[0] != 0);
  }

  // By class pointer: no derivation. By object: own class first, then derived.
  const T_IoViewObject* report = CIoViewManager::GetIoViewObjectByCmd(33357);
  EXPECT_EQ(CIoViewManager::GetIoViewObjectByRuntimeClass(report->m_pIoViewClass), report);
  // The same class that resolves to the report through an object gives null here, since this
  // look-up compares the class alone and does not follow its base.
  EXPECT_EQ(CIoViewManager::GetIoViewObjectByRuntimeClass(&CTestReportSelect::s_class), nullptr);
  EXPECT_EQ(CIoViewManager::GetIoViewObjectByRuntimeClass(nullptr), nullptr);
  CTestReportSelect select;
  EXPECT_EQ(CIoViewManager::GetIoViewObject(&select), report);
  EXPECT_EQ(CIoViewManager::GetIoViewString(&select), CString(L"IoViewReport"));
  CTestUnregistered other;
  EXPECT_EQ(CIoViewManager::GetIoViewObject(&other), nullptr);
  EXPECT_EQ(CIoViewManager::GetIoViewString(&other), CString());
  EXPECT_EQ(CIoViewManager::GetIoViewObject(nullptr), nullptr);
}

// Runs first in this executable's registry tests that read display names; no language file is loaded.
TEST(IoViewRegistryTest, TextsBeforeAndAfterTheFirstReRead)
{
  // These pointers lead into the records shared by the whole process, so what is written through
  // them is also seen by tests that run later.
  T_IoViewObject* block = CIoViewManager::GetIoViewObjectByCmd(33360);
  T_IoViewObject* clock = CIoViewManager::GetIoViewObjectByCmd(33391);
  T_IoViewObject* stats = CIoViewManager::GetIoViewObjectByCmd(33392);
  // Put the stored names back, as before any container was made, so the order of tests does not matter.
  block->m_StrLongName = L"板块列表";
  EXPECT_EQ(block->m_StrLongName, CString(L"板块列表"));
  clock->m_StrLongName = L"实时时钟";
  stats->m_StrLongName = L"市场统计";

  // The re-read replaces display names only where the text differs. For 33360 the long name goes
  // from 板块列表 to 热门板块, while the short name and the description keep their values; the clock and
  // the statistics view end with the names they had.
  CIoViewManager::UpdateIoViewObjectTexts();
  EXPECT_EQ(block->m_StrLongName, CString(L"热门板块"));
  EXPECT_EQ(block->m_StrShortName, CString(L"板"));
  EXPECT_EQ(block->m_StrDescription, CString(L"板块列表"));
  EXPECT_EQ(clock->m_StrLongName, CString(L"实时时钟"));
  EXPECT_EQ(stats->m_StrLongName, CString(L"市场统计"));
  EXPECT_EQ(CIoViewManager::GetIoViewObjectByCmd(33351)->m_StrLongName, CString(L"Ｋ线图"));

  const wchar_t* groups[4][2] = {{L"图表", L"图"}, {L"报价表", L"报"}, {L"买卖盘", L"买"}, {L"其他", L"资"}};
  ASSERT_EQ(CIoViewManager::GetIoViewGroupObjectCount(), 4);
  for (int g = 0; g < 4; ++g)
  {
    const T_IoViewGroupObject* group = CIoViewManager::GetIoViewGroupObjectByIndex(g);
    EXPECT_EQ(group->m_StrLongName, CString(groups[g][0]));
    EXPECT_EQ(group->m_StrShortName, CString(groups[g][1]));
    // Group values start at 1 while the index starts at 0, so index 0 is group 1 and index 3 is
    // group 4.
    EXPECT_EQ(group->m_eGroupType, (E_IoViewGroupType)(g + 1));
  }
}

}  // namespace

#include <tinyxml.h>

#include "platform/core/CodePage.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "tests/ioview/StandInRecordScope.h"

namespace {

TEST(IoViewRegistryTest, StandInWritesAndReadsItsElementUnderItsTypeName)
{
  // Declared first, so it is destroyed last, after the hub and the views that are used under it.
  CStandInRecordScope standIns{14};
  iotest::CTestHub hub;
  CIoViewStandIn sales(14);
  sales.SetViewData(&hub.hub);
  // With no merchandise the code is empty and the market is -1. The text is compared whole, so
  // attribute order and spelling count: here the code comes before the market, while ToXml below
  // writes the market first and adds UseFaceCheme.
  EXPECT_EQ(sales.GetDefaultXML(), CString(L"<IoView IoViewType=\"IoViewCodeIndex\" MerchCode=\"\" MakretId=\"-1\" >\n</IoView>\n"));
  sales.OnVDataMerchChanged(1, L"000001", hub.Merch(1, L"000001"));
  EXPECT_TRUE(sales.IsAttendData(hub.Merch(1, L"000001"), EDSTPrice));
  const CString xml = sales.ToXml();
  EXPECT_EQ(xml, CString(L"<IoView IoViewType=\"IoViewCodeIndex\" MakretId=\"1\" MerchCode=\"000001\" UseFaceCheme=\"1\" >\n</IoView>\n"));

  TiXmlDocument doc;
  // The temporary UTF-8 string lives until the end of this statement, which is long enough because
  // the parser builds its own nodes from it.
  doc.Parse(platform::WideToUtf8(xml.Str()).c_str());
  ASSERT_NE(doc.RootElement(), nullptr);
  CIoViewStandIn again(14), other(4);
  again.SetViewData(&hub.hub);
  ASSERT_TRUE(again.FromXml(doc.RootElement()));
  // Compared by address: the hub must hand out the same object for the same market and code on
  // every call.
  EXPECT_EQ(again.GetMerch(), hub.Merch(1, L"000001"));
  EXPECT_EQ(again.GetMerchXml(), CMerchKey(1, L"000001"));
  EXPECT_FALSE(other.FromXml(doc.RootElement()));  // another type's element
  EXPECT_FALSE(again.FromXml(nullptr));
  // The request for the shown price went to the hub.
  EXPECT_FALSE(hub.manager.OfType(ECTReqRealtimePrice).empty());
}

}  // namespace
