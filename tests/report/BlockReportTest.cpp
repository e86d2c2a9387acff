// The hot-block board against a hub over a recording market-data manager and a block table read from a file:
// tabs and rows, the first server sort with blank rows, answers matched on their arguments, header clicks
// (server, local, cancel), statistics updates, the double click, the menu, the title and the page element.

#include "ioview/boards/IoViewBlockReport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <QImage>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/MenuResources.h"
#include "hub/ViewData.h"
#include "ioview/IoViewManager.h"
#include "ioview/quote/QuotePageShared.h"
#include "model/BlockDesc.h"
#include "model/GmtTime.h"
#include "model/Merch.h"
#include "model/MmiCommPlugIn.h"
#include "platform/core/Clock.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Menu.h"
#include "platform/gui/TestHooks.h"
#include "tests/common/GridTextFit.h"
#include "tests/common/TestImages.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "tests/report/ReportTestSupport.h"

namespace {

std::string BrGbk(const std::string& utf8) { return platform::WideToGbk(platform::Utf8ToWide(utf8.c_str())); }

// Remembers the blocks the board asks the frame to show.
class CBlockReportFrame : public iotest::CFakeFrame
{
public:
  CWnd* GetMainFrameWnd() override { return wnd; }
  void ShowHotBlock(const T_BlockDesc& block) override { shown.push_back(block); }
  CWnd* wnd = nullptr;
  std::vector<T_BlockDesc> shown;
};

// Industry blocks 100..124 (collection 2), concept blocks 7614, 200, 201 (collection 3), a type-1 collection 1
// that never becomes a tab, and collection 80 that is a tab but stays out of the all-blocks rows.
struct CBlockReportFixture
{
  CBlockReportFixture() : hub(&manager, nullptr, nullptr, nullptr)
  {
    frame.wnd = &host;
    T_ViewDataHooks hooks;
    hooks.GetServiceId = [](int, int) { return 1; };
    hub.SetHooks(hooks);
    std::vector<CString> codes;
    for (int i = 0; i < 40; ++i) codes.push_back(CString::Formatted(L"6000%02d", i));
    hubtest::BuildModel(hub.m_MerchManager, {{1, codes}});
    for (int i = 0; i < 40; ++i) {
      CMerch* m = nullptr;
      hub.m_MerchManager.FindMerch(codes[i], 1, m);
      m->m_StrName = CString::Formatted(L"股票%d", i);
    }
    config = CBlockConfig::Instance();
    config->SetMerchModel(&hub.m_MerchManager);
    auto members = [](int first, int count) {
      std::string out;
      for (int i = first; i < first + count; ++i)
        out += "<m c=\"6000" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "\" m=\"1\"/>";
      return out;
    };
    static const char* kNames[] = {"银行", "保险", "证券", "钢铁", "煤炭", "有色", "电力", "化工", "建材",
                                   "汽车", "家电", "食品", "纺织", "医药", "传媒", "通信", "电子", "软件",
                                   "机械", "军工", "航运", "港口", "地产", "旅游", "农业"};
    std::string xml = "<XMLDATA><b0 name=\"常见分类\" id=\"1\"><b1 n=\"上证A股\" id=\"7001\" t=\"1\">" + members(0, 40) +
                      "</b1></b0><b0 name=\"行业板块\" id=\"2\" s=\"1\">";
    for (int i = 0; i < 25; ++i)
      xml += "<b1 n=\"" + std::string(kNames[i]) + "\" id=\"" + std::to_string(100 + i) + "\" s=\"" + std::to_string(i) +
             "\" t=\"0\">" + members(i, 3 + i % 4) + "</b1>";
    xml += "</b0><b0 name=\"概念板块\" id=\"3\" s=\"2\"><b1 n=\"除外\" id=\"7614\" t=\"0\">" + members(0, 2) +
           "</b1><b1 n=\"新能源\" id=\"200\" s=\"1\" t=\"0\">" + members(5, 5) +
           "</b1><b1 n=\"芯片\" id=\"201\" s=\"2\" t=\"0\">" + members(10, 5) +
           "</b1></b0><b0 name=\"地区板块\" id=\"80\" s=\"3\"><b1 n=\"上海\" id=\"300\" t=\"0\">" + members(0, 4) +
           "</b1></b0></XMLDATA>";
    EXPECT_EQ(config->LoadFromBytes(BrGbk(xml)), 1);
    view = std::make_unique<CIoViewBlockReport>();
    view->SetViewData(&hub);
  }
  ~CBlockReportFixture()
  {
    if (view && view->GetSafeHwnd()) view->DestroyWindow();
    view.reset();
    if (host.GetSafeHwnd()) host.DestroyWindow();
    CBlockConfig::DeleteInstance();
  }
  void Create(const CRect& rc = CRect(0, 0, 700, 420))
  {
    ASSERT_TRUE(iotest::CreateIn(host, *view, rc));
    reporttest::SetDarkTestFace(*view);
    view->OnIoViewColorChanged();
    iotest::DrainPosted();
  }
  std::vector<const CMmiReqBlockSort*> SortRequests() const
  {
    std::vector<const CMmiReqBlockSort*> out;
    for (const auto& r : manager.requests)
      if (auto* req = dynamic_cast<const CMmiReqBlockSort*>(r.req.get())) out.push_back(req);
    return out;
  }
  int LogicRequests() const
  {
    int n = 0;
    for (const auto& r : manager.requests)
      if (auto* req = dynamic_cast<const CMmiReqLogicBlock*>(r.req.get())) {
        EXPECT_EQ(req->m_iBlockParam, -1);
        EXPECT_EQ(req->m_aBlockIds.GetSize(), 0);
        ++n;
      }
    return n;
  }
  void AnswerSort(std::vector<int> ids, int kind = 201, int desc = 1, int start = 0)
  {
    CMmiRespBlockSort answer;
    answer.m_eSortType = kind;
    answer.m_bDescSort = desc;
    answer.m_iStart = start;
    for (int id : ids) answer.m_aBlockIds.Add(id);
    view->OnVDataPluginPushUpdate(&answer);
  }
  // Statistics for the blocks: average rise falling with the id (block 100 highest).
  void AnswerStats(std::vector<int> ids, float shift = 0, bool push = false)
  {
    CMmiRespLogicBlock answer;
    if (push) answer.m_ePlugInType = EPTPushLogicBlock;
    for (int id : ids) {
      T_BlockStatItem item;
      item.m_iBlockId = id;
      item.m_fAvgRise = (300 - id) / 10000.0f + shift;
      item.m_fWeightedRise = (id % 7) / 1000.0f - 0.002f;
      item.m_fTotalVolume = 1000.0f * (float)(id % 13 + 1);
      item.m_fTurnoverRate = 1.25f;
      item.m_fPE = 20.5f;
      item.m_StrLeadMerch = L"600001";
      item.m_iRiseCount = 2;
      item.m_iFallCount = 1;
      item.m_fMarketRatio = 0.0125f;
      item.m_fCapitalFlow = -3.5f;
      answer.m_aBlockStats.Add(item);
    }
    view->OnVDataPluginPushUpdate(&answer);
  }
  // The block ids in the order the grid shows them.
  std::vector<long> Shown()
  {
    std::vector<long> out;
    CGridCtrlNormalSys& grid = view->GetGrid();
    for (int pos = 1; pos < grid.GetRowCount(); ++pos) {
      int stored = -1;
      grid.GetOrderedRow(pos, &stored);
      out.push_back(view->GetRows()[stored - 1]);
    }
    return out;
  }
  CString Cell(int pos, int col) { return view->GetGrid().GetItemText(pos, col); }

  CBlockReportFrame frame;
  hubtest::FakeDataManager manager;
  CViewData hub;
  CWnd host;
  CBlockConfig* config = nullptr;
  std::unique_ptr<CIoViewBlockReport> view;
};

std::vector<long> BrAllRows()
{
  std::vector<long> rows;
  for (int i = 0; i < 25; ++i) rows.push_back(100 + i);
  rows.push_back(200);
  rows.push_back(201);
  return rows;
}

std::vector<int> BrAllIds()
{
  const std::vector<long> rows = BrAllRows();
  return std::vector<int>(rows.begin(), rows.end());
}

TEST(BlockReport, TabsRowsAndTheFirstServerSortWithBlankRows)
{
  CBlockReportFixture f;
  f.Create();
  // Tab 0 is all blocks; the type-1 collection is no tab; collection 80 is one.
  const auto& tabs = f.view->GetTabs();
  ASSERT_EQ(tabs.size(), 4u);
  EXPECT_EQ(tabs[0].m_iClassId, -2);
  EXPECT_EQ(tabs[0].m_StrName, CString(L"所有板块"));
  EXPECT_EQ(tabs[1].m_iClassId, 2);
  EXPECT_EQ(tabs[2].m_iClassId, 3);
  EXPECT_EQ(tabs[3].m_iClassId, 80);
  EXPECT_EQ(f.view->GetCurrentClassId(), -2);
  // All-blocks rows: industries then concepts without block 7614, nothing of collection 80.
  std::vector<long> tabIds;
  for (int i = 0; i < tabs[0].m_aBlockIds.GetSize(); ++i) tabIds.push_back(tabs[0].m_aBlockIds[i]);
  EXPECT_EQ(tabIds, BrAllRows());

  // After creation: statistics asked, then a server sort by 均涨幅% descending, rows blank until it answers.
  EXPECT_EQ(f.LogicRequests(), 1);
  ASSERT_EQ(f.SortRequests().size(), 1u);
  EXPECT_EQ(f.SortRequests()[0]->m_eSortType, 201);
  EXPECT_EQ(f.SortRequests()[0]->m_bDescSort, 1);
  EXPECT_EQ(f.SortRequests()[0]->m_iStart, 0);
  EXPECT_EQ(f.SortRequests()[0]->m_iCount, -1);
  EXPECT_EQ(f.SortRequests()[0]->m_iMarketId, -1);
  EXPECT_TRUE(f.view->IsServerSorted());
  EXPECT_EQ(f.view->GetSortHeader(), 2);
  ASSERT_EQ(f.view->GetGrid().GetRowCount(), 1 + 27);
  EXPECT_EQ(f.Cell(1, 1), CString(L""));
  EXPECT_EQ(f.Cell(0, 2), CString(L"均涨幅%"));

  // Answers of another kind, direction or start, and empty answers change nothing.
  f.AnswerSort({124, 123}, 202);
  f.AnswerSort({124, 123}, 201, 0);
  f.AnswerSort({124, 123}, 201, 1, 5);
  f.AnswerSort({});
  EXPECT_EQ(f.Cell(1, 1), CString(L""));
  // The matching answer: its tab blocks in its order (unknown 999 and a repeat dropped), then the rest.
  f.AnswerSort({201, 999, 124, 201, 100});
  std::vector<long> expected{201, 124, 100};
  for (long id : BrAllRows())
    if (id != 201 && id != 124 && id != 100) expected.push_back(id);
  EXPECT_EQ(f.Shown(), expected);
  EXPECT_EQ(f.LogicRequests(), 2);  // each ordering asks the statistics again
  EXPECT_EQ(f.Cell(1, 1), CString(L" -"));  // no statistics yet: the name comes with them
  EXPECT_EQ(f.Cell(1, 0), CString(L"1  "));
  EXPECT_EQ(f.Cell(1, 2), CString(L" -"));

  // Statistics: unknown blocks skipped, values formatted per column.
  f.AnswerStats({201, 124, 100, 4242});
  EXPECT_EQ(f.Cell(1, 1), CString(L"芯片"));
  EXPECT_EQ(f.Cell(1, 2), CString(L"+0.99"));   // (300 - 201) / 10000 × 100
  EXPECT_EQ(f.Cell(1, 3), CString(L"+0.30"));   // (201 % 7) / 1000 - 0.002
  EXPECT_EQ(f.Cell(1, 4), CString(L"-3.50"));
  EXPECT_EQ(f.Cell(1, 6), CString(L"1.25"));    // market share × 100
  EXPECT_EQ(f.Cell(1, 7), CString(L"1.25"));
  EXPECT_EQ(f.Cell(1, 8), CString(L"20.50"));
  EXPECT_EQ(f.Cell(1, 9), CString(L"2/5"));     // rising count over the block's members
  EXPECT_EQ(f.Cell(1, 10), CString(L"600001"));  // not a member of the block: the code
  EXPECT_EQ(f.Cell(3, 10), CString(L"股票1"));   // a member: its name
  EXPECT_EQ(f.Cell(4, 2), CString(L" -"));
}

// A block named longer than its column's share ("ADR美国预托证券": latin letters wider than half a square
// character, and the cell's margins) widens the column when its row is shown, and so does a long leading stock.
TEST(BlockReport, ColumnsGrowToTheNamesOnScreen)
{
  CBlockReportFixture f;
  f.config->FindBlock(100)->m_blockInfo.m_StrBlockName = L"ADR美国预托证券";
  CMerch* lead = nullptr;
  ASSERT_TRUE(f.hub.m_MerchManager.FindMerch(L"600001", 1, lead));
  lead->m_StrName = L"金桥能源ADR集团控股";
  f.Create();
  f.AnswerSort({100, 101, 102});
  f.AnswerStats({100, 101, 102});
  ASSERT_EQ(f.Cell(1, 1), CString(L"ADR美国预托证券"));
  ASSERT_EQ(f.Cell(1, 10), CString(L"金桥能源ADR集团控股"));
  CGridCtrl& grid = f.view->GetGrid();
  for (int pos : {0, 1, 2, 3}) ExpectRowTextsFit(grid, pos);
  const QImage image = f.view->GetWidget()->grab().toImage();
  image.save(TestImagePath("block-report-long-names.png"));
}

TEST(BlockReport, HeaderClicksSortOnTheServerLocallyOrCancel)
{
  CBlockReportFixture f;
  f.Create();
  f.AnswerSort({124, 100});
  f.AnswerStats(BrAllIds());
  const size_t sent = f.SortRequests().size();
  // 权涨幅%: a new column asks descending, a second click ascending; rows blank while it is pending.
  CCellID weighted(0, 3);
  f.view->OnFixedRowClick(weighted);
  ASSERT_EQ(f.SortRequests().size(), sent + 1);
  EXPECT_EQ(f.SortRequests().back()->m_eSortType, 202);
  EXPECT_EQ(f.SortRequests().back()->m_bDescSort, 1);
  EXPECT_EQ(f.Cell(1, 1), CString(L""));
  f.view->OnFixedRowClick(weighted);
  ASSERT_EQ(f.SortRequests().size(), sent + 2);
  EXPECT_EQ(f.SortRequests().back()->m_bDescSort, 0);
  // An answer for the first (descending) request no longer counts; the ascending one does.
  f.AnswerSort({101}, 202, 1);
  EXPECT_EQ(f.Cell(1, 1), CString(L""));
  f.AnswerSort({101}, 202, 0);
  EXPECT_EQ(f.Shown().front(), 101);

  // Local sorts ask nothing: 板块名称 in Chinese collation (pinyin), 总成交 descending then ascending.
  CCellID name(0, 1), amount(0, 5), number(0, 0);
  f.view->OnFixedRowClick(name);
  EXPECT_EQ(f.SortRequests().size(), sent + 2);
  EXPECT_FALSE(f.view->IsServerSorted());
  EXPECT_EQ(f.view->GetSortHeader(), 1);
  const std::vector<long> byName = f.Shown();
  EXPECT_EQ(byName.size(), 27u);
  EXPECT_EQ(f.Cell(1, 1), CString(L"证券"));  // descending by pinyin: zhengquan first (by code point 银行 would be)
  f.view->OnFixedRowClick(amount);
  std::vector<float> amounts;
  for (long id : f.Shown()) amounts.push_back(f.config->FindBlock((int)id)->m_fTotalAmount);
  EXPECT_TRUE(std::is_sorted(amounts.rbegin(), amounts.rend()));
  f.view->OnFixedRowClick(amount);
  amounts.clear();
  for (long id : f.Shown()) amounts.push_back(f.config->FindBlock((int)id)->m_fTotalAmount);
  EXPECT_TRUE(std::is_sorted(amounts.begin(), amounts.end()));

  // New statistics re-sort the local sort; more than 20 shown blocks refresh all, up to 20 repaint rows.
  EXPECT_EQ(f.view->RedrawChangedBlocks([] {
    CArray<long> ids;
    for (long id : BrAllRows()) ids.Add(id);
    return ids;
  }()), 27);
  CMmiRespLogicBlock push;
  push.m_ePlugInType = EPTPushLogicBlock;
  T_BlockStatItem big;
  big.m_iBlockId = 100;
  big.m_fTotalVolume = 1e9f;
  push.m_aBlockStats.Add(big);
  f.view->OnVDataPluginPushUpdate(&push);
  EXPECT_EQ(f.Shown().back(), 100);  // ascending: the largest amount last

  // 序号 cancels: tab order back, first row at the top.
  f.view->OnFixedRowClick(number);
  EXPECT_EQ(f.view->GetSortHeader(), -1);
  EXPECT_EQ(f.Shown(), BrAllRows());
  EXPECT_EQ(f.view->GetGrid().GetTopleftNonFixedCell().row, 1);
  EXPECT_EQ(f.SortRequests().size(), sent + 2);
}

TEST(BlockReport, DoubleClickMenuTitleLayoutAndElement)
{
  CBlockReportFixture f;
  f.Create(CRect(0, 0, 1400, 420));
  f.AnswerSort({100});
  f.AnswerStats(BrAllIds());
  // A double click on a data row shows the block in the hot-block page; the header row opens nothing.
  T_GridNotify notify;
  notify.hdr.hwndFrom = f.view->GetGrid().GetSafeHwnd();
  notify.hdr.code = GVN_DBLCLICK;
  notify.iRow = 0;
  LRESULT result = 0;
  f.view->OnNotify(0, (LPARAM)&notify, &result);
  EXPECT_TRUE(f.frame.shown.empty());
  notify.iRow = 1;
  f.view->OnNotify(0, (LPARAM)&notify, &result);
  ASSERT_EQ(f.frame.shown.size(), 1u);
  EXPECT_EQ(f.frame.shown[0].m_eType, EBTLogicBlock);
  EXPECT_EQ(f.frame.shown[0].m_iId, 100);
  EXPECT_EQ(f.frame.shown[0].m_StrBlockName, CString(L"银行"));
  EXPECT_EQ(f.frame.shown[0].m_aMerchs.GetSize(), 3);
  // The selected row's block gives its leading stock as the view's merchandise.
  ASSERT_NE(f.view->GetMerch(), nullptr);
  EXPECT_EQ(f.view->GetMerch()->m_StrCode, CString(L"600001"));

  // Menu 565 without find and broker names, and no separator left at its end; zoom stays.
  RegisterMenuResource565();
  CMenu menu;
  ASSERT_TRUE(LoadMenuResource(L"565", menu));
  CMenu* popup = menu.GetSubMenu(0);
  CIoViewBlockReport::PrepareContextMenu(*popup);
  std::vector<UINT> ids;
  for (int i = 0; i < popup->GetMenuItemCount(); ++i) ids.push_back(popup->GetMenuItemID(i));
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 34015u), 0);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 46963u), 0);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 34005u), 1);
  EXPECT_FALSE(popup->GetMenuState(popup->GetMenuItemCount() - 1, MF_BYPOSITION) & MF_SEPARATOR);
  menu.DestroyMenu();

  // All columns fit: no horizontal bar, the grid reaches the bottom; a narrow view shows the bar.
  CRect grid;
  f.view->GetGrid().GetWindowRect(&grid);
  f.view->ScreenToClient(&grid);
  EXPECT_FALSE(f.view->GetHorzBar().IsWindowVisible());
  EXPECT_EQ(grid.bottom, 420);
  f.view->MoveWindow(CRect(0, 0, 300, 420));
  f.view->GetGrid().GetWindowRect(&grid);
  f.view->ScreenToClient(&grid);
  EXPECT_TRUE(f.view->GetHorzBar().IsWindowVisible());
  EXPECT_EQ(grid.bottom, 420 - 18);
  f.view->MoveWindow(CRect(0, 0, 1000, 420));

  // The weekday character wraps modulo the length of the weekday text.
  const CString date = f.view->GetDateText();
  const wchar_t* days = L"日一二三四五六";
  EXPECT_EQ(date[date.GetLength() - 1], days[f.view->GetTodayDate().tm_wday % 7]);
  EXPECT_EQ(date.Left(4), CString(L"今日: "));

  // The element: a local sort is saved and comes back after creation; an unknown class falls back.
  CCellID amount(0, 5);
  f.view->OnFixedRowClick(amount);
  const CString xml = f.view->ToXml();
  iotest::DrainPosted();
  f.view->GetWidget()->grab().toImage().save(QString::fromStdString(reporttest::PngPath("block-report.png")));
  // The title line: one line of font 0 and 5 pixels.
  EXPECT_GT(f.view->GetTitleRect().Height(), 10);
  f.view->DestroyWindow();
  f.view.reset();
  CBlockConfig::DeleteInstance();  // each fixture below reads the table again
  EXPECT_NE(xml.Find(L"CURCLASSID=\"-2\""), -1);
  EXPECT_NE(xml.Find(L"SORTHEADER=\"5\""), -1);
  {
    CBlockReportFixture g;
    TiXmlDocument doc;
    const std::string text = platform::WideToUtf8(xml.GetString());
    doc.Parse(text.c_str());
    ASSERT_NE(doc.RootElement(), nullptr);
    g.Create();
    doc.RootElement()->SetAttribute("CURCLASSID", "77");
    EXPECT_TRUE(g.view->FromXml(doc.RootElement()));
    EXPECT_EQ(g.view->GetCurrentClassId(), -2);
    TiXmlElement other("IoView");
    other.SetAttribute("IoViewType", "IoViewReport");
    EXPECT_FALSE(g.view->FromXml(&other));
  }
  {
    CBlockReportFixture g;
    TiXmlDocument doc;
    const std::string text = platform::WideToUtf8(xml.GetString());
    doc.Parse(text.c_str());
    EXPECT_TRUE(g.view->FromXml(doc.RootElement()));
    g.Create();
    EXPECT_EQ(g.view->GetSortHeader(), 5);
    EXPECT_FALSE(g.view->IsServerSorted());
    EXPECT_NE(g.view->GetDefaultXML().Find(L"IoViewType=\"IoViewBlockReport\""), -1);
  }

}

}  // namespace

namespace {

// The title's date when the board opens before the first quotes bring the server's time: the machine's day on
// the market's clock, never 1970; the server's day from the board's next answer on, without waiting for the
// minute timer; later answers keep it.
TEST(BlockReport, BeforeTheServersTimeTheTitleShowsTheMachinesDayThenTheServersFromTheNextAnswer)
{
  // 2026-03-04 20:30 UTC: already 03-05 on the market's clock.
  platform::SetWallClockSource([] { return (int64_t)1772656200 * 1000; });
  struct CClockBack
  {
    ~CClockBack() { platform::SetWallClockSource({}); }
  } clockBack;
  CBlockReportFixture f;
  ASSERT_EQ(f.hub.GetServerTime().GetTime(), 0);
  f.Create();
  const struct
  {
    const char* what;
    int64_t server;  // the hub's server time before the answer (0: none yet)
    bool sort;       // a sort answer, else statistics
    const wchar_t* date;
  } cases[] = {
      {"opened", 0, false, L"今日: 2026-03-05, 四"},
      {"statistics before the server's time", 0, false, L"今日: 2026-03-05, 四"},
      {"statistics after it", CGmtTime(2026, 3, 9, 10, 0, 0).GetTime(), false, L"今日: 2026-03-09, 一"},
      {"a sort answer keeps it", CGmtTime(2026, 3, 9, 10, 5, 0).GetTime(), true, L"今日: 2026-03-09, 一"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.server) f.hub.SetServerTimeForTest(CGmtTime(c.server));
    if (c.sort)
      f.AnswerSort(BrAllIds());
    else if (c.server || std::string(c.what) != "opened")
      f.AnswerStats({100, 101});
    EXPECT_EQ(f.view->GetDateText(), CString(c.date));
  }
}

}  // namespace
