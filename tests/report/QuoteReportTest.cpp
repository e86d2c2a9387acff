// The quote report against a hub over a recording market-data manager: rows per block type, the page XML,
// visible-row requests, pushes limited by their change set with flashing, and the header-click sorts.

#include "ioview/report/IoViewReport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <QImage>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "features/blocks/BlockConfig.h"
#include "hub/ViewData.h"
#include "ioview/FaceScheme.h"
#include "ioview/excel/IoViewSyncExcel.h"
#include "ioview/excel/SyncExcelThread.h"
#include "controls/menu/NewMenu.h"
#include "features/userdata/MerchMarkManager.h"
#include "ioview/report/ReportCellFill.h"
#include "tests/common/TempFolder.h"
#include "tests/common/TempWorkDir.h"
#include "ioview/report/ReportColumnValues.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/RealtimePrice.h"
#include "platform/core/CodePage.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/TestHooks.h"
#include "tests/app/AppTestGui.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "tests/report/ReportMouse.h"
#include "tests/ioview/RecordingSyncWorker.h"
#include "tests/report/ReportTestSupport.h"

namespace {

constexpr int kStocks = 60;

// Code, name, latest, change, volume, row number.
T_HeadInfoGroup TestColumns() { return reporttest::MakeScheme(4, L"默认栏目", {1, 2, 6, 14, 11, 0}, 70); }

class CFakeUserBlocks : public IReportUserBlocks
{
public:
  bool GetDefaultBlock(CString& StrName, CArray<CMerch*>& aMerchs) override
  {
    StrName = L"默认组合";
    aMerchs.Copy(defaults);
    return true;
  }
  bool GetBlockMerchs(const CString& StrName, CArray<CMerch*>& aMerchs) override
  {
    if (const auto it = members.find(StrName); it != members.end()) {
      aMerchs.RemoveAll();
      for (CMerch* merch : it->second) aMerchs.Add(merch);
      return true;
    }
    for (const CString& name : names)
      if (name == StrName) return true;
    return false;
  }
  // As the store does: the group holds the members, and the reports hear of it.
  bool SetBlockMerchs(const CString& StrName, const CArray<CMerch*>& aMerchs) override
  {
    std::vector<CMerch*>& held = members[StrName];
    held.clear();
    for (int i = 0; i < aMerchs.GetSize(); ++i) held.push_back(aMerchs[i]);
    CIoViewReport::NotifyUserBlockChanged(1);
    return true;
  }
  void GetBlockNames(CArray<CString>& aNames) override
  {
    aNames.RemoveAll();
    for (const CString& name : names) aNames.Add(name);
  }
  CArray<CMerch*> defaults;
  std::vector<CString> names;
  std::map<CString, std::vector<CMerch*>> members;
};

struct CReportFixture
{
  CReportFixture() : hub(&manager, nullptr, nullptr, nullptr)
  {
    scheme.AddScheme(L"默认栏目", TestColumns());
    T_ViewDataHooks hooks;
    hooks.GetServiceId = [](int, int) { return 1; };
    hub.SetHooks(hooks);
    std::vector<CString> codes;
    for (int i = 0; i < kStocks; ++i) codes.push_back(CString::Formatted(L"%06d", 600000 + i));
    hubtest::BuildModel(hub.m_MerchManager, {{1, codes}, {1008, {L"300001", L"300002"}}, {2006, {L"08001"}}});
    for (const auto& breed : hub.m_MerchManager.m_aBreeds)
      for (const auto& market : breed->m_aMarkets) {
        market->m_iMarketKind = 1;
        if (market->m_iMarketId == 1) market->m_StrName = L"上证A股";
        if (market->m_iMarketId == 1008 || market->m_iMarketId == 2006) market->m_StrName = L"创业板";
      }
    for (int i = 0; i < kStocks; ++i) {
      CMerch* m = Merch(1, codes[i]);
      m->m_StrName = CString::Formatted(L"股票%02d", i);
      m->m_iSaveDec = 2;
      m->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
      m->m_pRealtimePrice->m_fPricePrevClose = 10.0f;
      m->m_pRealtimePrice->m_fPriceNew = 10.0f + 0.01f * (float)((i * 7) % kStocks);
      m->m_pRealtimePrice->m_fVolumeTotal = 1000.0f * (float)(i + 1);
      stocks.push_back(m);
    }
    CIoViewReport::SetUserBlocks(&blocks);
    view = std::make_unique<CIoViewReport>();
    view->SetViewData(&hub);
  }
  ~CReportFixture()
  {
    if (view->GetSafeHwnd()) view->DestroyWindow();
    view.reset();
    if (host.GetSafeHwnd()) host.DestroyWindow();
    CIoViewReport::SetUserBlocks(nullptr);
  }
  CMerch* Merch(int market, const CString& code)
  {
    CMerch* merch = nullptr;
    hub.m_MerchManager.FindMerch(code, market, merch);
    return merch;
  }
  void Create(const CRect& rc = CRect(0, 0, 520, 300))
  {
    ASSERT_TRUE(iotest::CreateIn(host, *view, rc));
    reporttest::SetDarkTestFace(*view);
    view->SetIoViewColor(ESCRealtimeUpdates, RGB(0, 0, 160));
    iotest::DrainPosted();
  }
  T_BlockDesc Market(int id)
  {
    T_BlockDesc desc;
    desc.m_eType = EBTMarket;
    desc.m_iId = id;
    return desc;
  }
  // A configured block of the first stocks.
  T_BlockDesc Logic(int id, int count)
  {
    T_BlockDesc desc;
    desc.m_eType = EBTLogicBlock;
    desc.m_iId = id;
    desc.m_StrBlockName = CString::Formatted(L"板块%d", id);
    for (int i = 0; i < count; ++i) desc.m_aMerchs.Add(stocks[i]);
    return desc;
  }
  T_BlockDesc Group(const CString& name, int count)
  {
    T_BlockDesc desc;
    desc.m_eType = EBTUserBlock;
    desc.m_StrBlockName = name;
    for (int i = 0; i < count; ++i) desc.m_aMerchs.Add(stocks[i]);
    return desc;
  }
  std::vector<hubtest::SentRequest> Sent(int type) const { return manager.OfType(type); }
  void FireRequestTimer() { view->SendMessage(WM_TIMER, KTimerIdReportRequest, 0); }
  int ColumnOf(int id) const
  {
    for (int c = 0; c < view->GetGrid().GetColumnCount(); ++c)
      if (view->GetColumnId(c) == id) return c;
    return -1;
  }

  iotest::CFakeFrame frame;
  CFaceScheme face;
  CReportScheme scheme;
  hubtest::FakeDataManager manager;
  CViewData hub;
  CFakeUserBlocks blocks;
  CWnd host;
  std::unique_ptr<CIoViewReport> view;
  std::vector<CMerch*> stocks;
};

TEST(QuoteReport, RebuildPerBlockTypeGivesRowsEmptyRowAndAppendedSortColumn)
{
  CReportFixture f;
  f.Create();
  // A new view without a block shows the default group of the store with the default columns.
  EXPECT_EQ(f.view->GetBlockType(), EBTUserBlock);
  EXPECT_EQ(f.view->GetHeadInfo().m_aHeadInfos.GetSize(), 6);

  struct Case
  {
    const char* what;
    T_BlockDesc desc;
    int dataRows;
    bool emptyRow;  // the empty last row of every block but a configured one
  };
  T_BlockDesc logic;
  logic.m_eType = EBTLogicBlock;
  logic.m_iId = 77;
  logic.m_StrBlockName = L"配置板块";
  for (int i = 0; i < 5; ++i) logic.m_aMerchs.Add(f.stocks[i]);
  logic.m_iServerSortField = 28;  // capital flow: no column of the set has it
  const Case cases[] = {
      {"market", f.Market(1), kStocks, true},
      {"user group", f.Group(L"自选", 7), 7, true},
      {"configured block", logic, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(f.view->SetBlock(c.desc));
    EXPECT_EQ(f.view->GetRowMerchs().GetSize(), c.dataRows);
    EXPECT_EQ(f.view->GetGrid().GetRowCount(), 1 + c.dataRows + (c.emptyRow ? 1 : 0));
    EXPECT_EQ(f.view->GetRowMerch(1), f.stocks[0]);
    EXPECT_EQ(f.view->GetRowMerch(1 + c.dataRows), nullptr);
  }
  // The configured block's sort field got a column of its own, headed by the first id with that field.
  EXPECT_EQ(f.view->GetGrid().GetColumnCount(), 7);
  EXPECT_EQ(f.view->GetColumnId(6), CReportScheme::ERHCapitalFlow);
  EXPECT_EQ(f.view->GetColumnSortField(6), 28);
  EXPECT_EQ(f.view->GetBlockDesc().m_iChosenColumn, CReportScheme::ERHCapitalFlow);
  // A configured block asks for its sorted page at once, by change percent descending.
  const auto sorts = f.Sent(ECTReqBlockReport);
  ASSERT_EQ(sorts.size(), 1u);
  EXPECT_EQ(f.view->GetBlockReportRequest().m_iBlockId, 77);
  EXPECT_EQ(f.view->GetBlockReportRequest().m_eSortType, ERSRisePercent);
  EXPECT_EQ(f.view->GetBlockReportRequest().m_bDescSort, 1);
  EXPECT_EQ(f.view->GetBlockReportRequest().m_iCount, 5);
}

TEST(QuoteReport, SetBlockComparesTypeAndIdNotOnlyTheName)
{
  CReportFixture f;
  f.Create();
  ASSERT_TRUE(f.view->SetBlock(f.Market(1008)));
  EXPECT_EQ(f.view->GetRowMerchs().GetSize(), 2);
  // Another market of the same name is another block.
  ASSERT_TRUE(f.view->SetBlock(f.Market(2006)));
  EXPECT_EQ(f.view->GetRowMerchs().GetSize(), 1);
  EXPECT_FALSE(f.view->SetBlock(f.Market(2006)));
  T_BlockDesc unknown = f.Market(999);
  EXPECT_FALSE(f.view->SetBlock(unknown));
  EXPECT_EQ(f.view->GetBlockDesc().m_iId, 2006);
}

TEST(QuoteReport, VisibleRowsAreAttendedAndRequestedOnceAfterTheTimer)
{
  CReportFixture f;
  f.Create();
  ASSERT_TRUE(f.view->SetBlock(f.Market(1)));
  f.manager.requests.clear();
  f.FireRequestTimer();
  const auto prices = f.Sent(ECTReqRealtimePrice);
  ASSERT_EQ(prices.size(), 1u);
  CArray<CMerch*, CMerch*> visible;
  f.view->GetVisibleMerchs(visible);
  ASSERT_GT(visible.GetSize(), 3);
  ASSERT_LT(visible.GetSize(), kStocks);
  EXPECT_EQ(prices[0].keys.size(), (size_t)visible.GetSize());
  EXPECT_TRUE(prices[0].keys.front() == CMerchKey(1, f.stocks[0]->m_StrCode));
  // Four day bars for each, no finance file without finance columns.
  EXPECT_EQ(f.Sent(ECTReqMerchKLine).size(), (size_t)visible.GetSize());
  EXPECT_TRUE(f.Sent(ECTReqPublicFile).empty());
  EXPECT_TRUE(f.view->IsAttendData(f.stocks[0], 8));
  EXPECT_FALSE(f.view->IsAttendData(f.stocks[kStocks - 1], 8));

  // Scrolled to the end: the last rows are attended, the first ones no longer.
  f.view->GetGrid().EnsureCellVisible(kStocks, 2);
  f.manager.requests.clear();
  f.view->SendMessage(WM_TIMER, KTimerIdBoardScroll, 0);
  EXPECT_EQ(f.Sent(ECTReqRealtimePrice).size(), 1u);
  EXPECT_TRUE(f.view->IsAttendData(f.stocks[kStocks - 1], 8));
  EXPECT_FALSE(f.view->IsAttendData(f.stocks[0], 8));
}

TEST(QuoteReport, ChangeSetFilterPassesOnlyTheColumnsOfTheChangedFields)
{
  struct Case
  {
    int column;
    int bit;
    bool futures;
    bool passes;
  };
  const Case cases[] = {
      {6, 1, false, true},    {6, 2, false, false},  {5, 2, false, true},    {3, 7, false, true},
      {4, 8, false, false},   {4, 8, true, true},    {14, 7, false, true},   {14, 10, false, false},
      {11, 10, false, true},  {12, 11, false, true}, {16, 4, false, true},   {28, 36, false, true},
      {29, 72, false, true},  {29, 36, false, false}, {24, 50, false, true},  {24, 86, false, true},
      {27, 23, false, true},  {76, 25, false, true}, {91, 76, false, true},  {95, 72, false, true},
      {101, 40, false, true}, {110, 48, false, true}, {39, 20, false, true},  {39, 1, false, true},
      {2, 1, false, false},   {34, 99, false, true}, {124, 99, false, true}, {18, 99, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "column " << c.column << " bit " << c.bit);
    int set[6] = {};
    set[c.bit / 32] = (int)(1u << (c.bit % 32));
    EXPECT_EQ(CIoViewReport::IsColumnChanged(c.column, c.futures, set), c.passes);
  }
}

TEST(QuoteReport, PushRefillsOnlyChangedColumnsOfVisibleRowsAndFlashesThem)
{
  CReportFixture f;
  f.Create();
  ASSERT_TRUE(f.view->SetBlock(f.Market(1)));
  f.FireRequestTimer();
  iotest::DrainPosted();
  CMerch* top = f.view->GetRowMerch(1);
  ASSERT_NE(top, nullptr);
  f.view->GetWidget()->grab();  // paints the visible cells into the cache
  ASSERT_NE(f.view->GetCellCache().Find(top, 6), nullptr);

  // The latest price and the volume change, but the change set names only the latest price.
  top->m_pRealtimePrice->m_fPriceNew += 0.5f;
  top->m_pRealtimePrice->m_fVolumeTotal += 5000;
  CRealtimePrice detail = *top->m_pRealtimePrice;
  detail.m_aiExtra[0] = 1 << 1;
  f.view->OnVDataRealtimePriceDetailUpdate(top, &detail);
  // Only the prices flash, from the grid's flash count; the change was refilled without flashing.
  EXPECT_TRUE(f.view->IsCellFlashing(top, 6));
  EXPECT_EQ(f.view->GetFlashCount(top, 6), KReportFlashCount);
  EXPECT_FALSE(f.view->IsCellFlashing(top, 14));
  EXPECT_NE(f.view->GetCellCache().Find(top, 14), nullptr);
  EXPECT_FALSE(f.view->IsCellFlashing(top, 11));
  const CString volumeText = f.view->GetCellCache().Find(top, 11)->strText;
  T_CellValue fresh;
  T_ReportFillContext context;
  FillQuoteReportCell(top, 11, context, fresh);
  EXPECT_NE(volumeText, fresh.strText);  // the volume cell was left alone

  // The same price again flashes nothing new.
  f.view->SendMessage(WM_TIMER, KTimerIdReportFlash, 0);
  EXPECT_EQ(f.view->GetFlashCount(top, 6), KReportFlashCount - 1);
  f.view->OnVDataRealtimePriceDetailUpdate(top, &detail);
  EXPECT_EQ(f.view->GetFlashCount(top, 6), KReportFlashCount - 1);

  // A row off screen is not refilled and does not flash.
  CMerch* hidden = f.stocks[kStocks - 1];
  hidden->m_pRealtimePrice->m_fPriceNew += 1;
  f.view->OnVDataRealtimePriceDetailUpdate(hidden, &detail);
  EXPECT_FALSE(f.view->IsCellFlashing(hidden, 6));

  // The flash ends: the timer counts the lit cells down.
  EXPECT_GT(f.view->GetFlashingCount(), 0);
  ASSERT_TRUE(ProcessUntil([&] { return f.view->GetFlashingCount() == 0; }, 10000));
}

TEST(QuoteReport, ARowCutByTheBottomEdgeFlashesAsTheWholeOnes)
{
  // Five whole rows and a sixth cut by the bottom edge: a new price flashes in both, and the part of the cut row
  // that shows is lit as the whole row is; a flash that began on a whole row stays lit when the row is then cut.
  CReportFixture f;
  f.Create(CRect(0, 0, 520, 146));
  ASSERT_TRUE(f.view->SetBlock(f.Group(L"自选", 8)));
  f.FireRequestTimer();
  iotest::DrainPosted();
  f.view->GetWidget()->grab();
  const CCellRange whole = f.view->GetGrid().GetVisibleCellRange(nullptr, FALSE, FALSE);
  const CCellRange partial = f.view->GetGrid().GetVisibleCellRange(nullptr, FALSE, TRUE);
  ASSERT_EQ(partial.GetMaxRow(), whole.GetMaxRow() + 1);
  const int lastWhole = whole.GetMaxRow(), cut = partial.GetMaxRow();
  for (int row : {lastWhole, cut}) {
    CMerch* merch = f.view->GetRowMerch(row);
    merch->m_pRealtimePrice->m_fPriceNew += 0.5f;
    CRealtimePrice detail = *merch->m_pRealtimePrice;
    detail.m_aiExtra[0] = 1 << 1;
    f.view->OnVDataRealtimePriceDetailUpdate(merch, &detail);
    EXPECT_TRUE(f.view->IsCellFlashing(merch, 6)) << row;
  }
  f.view->SendMessage(WM_TIMER, KTimerIdReportFlash, 0);  // past the first step of the flash
  iotest::DrainPosted();
  const QImage image = f.view->GetWidget()->grab().toImage();
  image.save(QString::fromStdString(reporttest::PngPath("quote_report_cut_row.png")));
  CRect grid, cell;
  f.view->GetGrid().GetWindowRect(&grid);
  f.view->ScreenToClient(&grid);
  for (int row : {lastWhole, cut}) {
    ASSERT_TRUE(f.view->GetGrid().GetCellRect(row, f.ColumnOf(6), &cell));
    EXPECT_EQ(image.pixelColor(grid.left + cell.left + 3, grid.top + cell.top + 2), QColor(0, 0, 160)) << row;
  }

  // The report shrinks by a row: the last whole row, still flashing, is now the cut one and stays lit.
  CMerch* merch = f.view->GetRowMerch(lastWhole);
  CRect rc;
  f.view->GetWindowRect(&rc);
  f.view->MoveWindow(0, 0, rc.Width(), rc.Height() - 10);
  iotest::DrainPosted();
  const QImage shrunk = f.view->GetWidget()->grab().toImage();
  shrunk.save(QString::fromStdString(reporttest::PngPath("quote_report_cut_after_flash.png")));
  const CCellRange now = f.view->GetGrid().GetVisibleCellRange(nullptr, FALSE, TRUE);
  int row = -1;
  for (int r = now.GetMinRow(); r <= now.GetMaxRow(); r++)
    if (f.view->GetRowMerch(r) == merch) row = r;
  ASSERT_EQ(row, now.GetMaxRow());
  ASSERT_GT(row, f.view->GetGrid().GetVisibleCellRange(nullptr, FALSE, FALSE).GetMaxRow());
  ASSERT_TRUE(f.view->IsCellFlashing(merch, 6));
  f.view->GetGrid().GetWindowRect(&grid);
  f.view->ScreenToClient(&grid);
  ASSERT_TRUE(f.view->GetGrid().GetCellRect(row, f.ColumnOf(6), &cell));
  EXPECT_EQ(shrunk.pixelColor(grid.left + cell.left + 3, grid.top + cell.top + 2), QColor(0, 0, 160));
}

// A collapsed pane touches no cell: a price that arrives then is shown by the first fill once the pane is open
// again, which unlocks the report and refills every row.
TEST(QuoteReport, ACollapsedPaneFillsNoCellAndTheNextFillAfterItRefillsAll)
{
  CReportFixture f;
  f.Create();
  CMerch* top = f.stocks[0];
  ASSERT_TRUE(f.view->SetBlock(f.Market(1)));
  ASSERT_EQ(f.view->GetRowMerch(1), top);
  top->m_pRealtimePrice->m_fPricePrevClose = 10.0f;
  top->m_pRealtimePrice->m_fPriceNew = 10.2f;
  f.view->OnVDataRealtimePriceUpdate(top);
  ASSERT_GE(f.view->GetCellCache().Find(top, 6)->strText.Find(L"10.20"), 0);

  f.view->SetHideInCollapsedPane(TRUE);
  top->m_pRealtimePrice->m_fPriceNew = 10.4f;
  f.view->OnVDataRealtimePriceUpdate(top);
  EXPECT_TRUE(f.view->IsRedrawLocked());
  EXPECT_GE(f.view->GetCellCache().Find(top, 6)->strText.Find(L"10.20"), 0);

  f.view->SetHideInCollapsedPane(FALSE);
  CMerch* other = f.stocks[1];
  f.view->OnVDataRealtimePriceUpdate(other);  // any fill: the report unlocks and forgets every stored cell
  EXPECT_FALSE(f.view->IsRedrawLocked());
  f.view->GetWidget()->grab();
  ASSERT_NE(f.view->GetCellCache().Find(top, 6), nullptr);
  EXPECT_GE(f.view->GetCellCache().Find(top, 6)->strText.Find(L"10.40"), 0);
}

TEST(QuoteReport, TheFirstPriceOfARowFlashesAsEveryChangedPrice)
{
  struct Case
  {
    const char* what;
    bool record;  // a price record without a deal, or none at all
  };
  const Case cases[] = {{"no price record yet", false}, {"a record before the first deal", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CReportFixture f;
    f.Create();
    CMerch* top = f.stocks[0];
    top->m_pRealtimePrice.reset();
    if (c.record) top->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
    ASSERT_TRUE(f.view->SetBlock(f.Market(1)));
    ASSERT_EQ(f.view->GetRowMerch(1), top);
    f.view->GetWidget()->grab();  // the placeholders are painted
    ASSERT_NE(f.view->GetCellCache().Find(top, 6), nullptr);

    // The first price replaces the placeholder: its text changed, so it flashes.
    if (!c.record) top->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
    top->m_pRealtimePrice->m_fPricePrevClose = 10.0f;
    top->m_pRealtimePrice->m_fPriceNew = 10.2f;
    f.view->OnVDataRealtimePriceUpdate(top);
    EXPECT_GE(f.view->GetCellCache().Find(top, 6)->strText.Find(L"10.20"), 0);
    EXPECT_EQ(f.view->GetFlashCount(top, 6), KReportFlashCount);

    // The same price again leaves the flash counting down; a change starts it anew.
    f.view->SendMessage(WM_TIMER, KTimerIdReportFlash, 0);
    f.view->OnVDataRealtimePriceUpdate(top);
    EXPECT_EQ(f.view->GetFlashCount(top, 6), KReportFlashCount - 1);
    top->m_pRealtimePrice->m_fPriceNew = 10.3f;
    f.view->OnVDataRealtimePriceUpdate(top);
    EXPECT_EQ(f.view->GetFlashCount(top, 6), KReportFlashCount);
  }
}

TEST(QuoteReport, HiddenTabFollowsTheBlockAndAFontChangeKeepsTheWidthsTheUserSet)
{
  CReportFixture f;
  f.Create();
  ASSERT_TRUE(f.view->SetBlock(f.Market(1)));
  // One tab for the block, in a tab window that is never shown.
  CGuiTabWnd& tabs = f.view->GetTabWnd();
  ASSERT_NE(tabs.GetSafeHwnd(), nullptr);
  EXPECT_EQ(tabs.GetDlgCtrlID(), (int)KReportTabWndId);
  EXPECT_FALSE(tabs.IsWindowVisible());
  CRect strip;
  tabs.GetWindowRect(&strip);
  EXPECT_EQ(strip.Height(), 0);
  ASSERT_EQ(tabs.GetTabCount(), 1);
  EXPECT_EQ(tabs.GetTabText(0), CString(L"上证A股"));
  EXPECT_EQ(tabs.GetCurtab(), 0);
  ASSERT_TRUE(f.view->SetBlock(f.Group(L"自选", 3)));
  ASSERT_EQ(tabs.GetTabCount(), 1);
  EXPECT_EQ(tabs.GetTabText(0), CString(L"自选"));

  // The user drags the name column wider: the grid's notice marks it.
  CGridCtrlNormalSys& grid = f.view->GetGrid();
  const int name = f.ColumnOf(CReportScheme::ERHName);
  const int code = f.ColumnOf(CReportScheme::ERHCode);
  grid.SetColumnWidth(name, 150);
  T_GridNotify notice;
  notice.hdr.hwndFrom = grid.GetSafeHwnd();
  notice.hdr.idFrom = KBoardGridId & 0xFFFF;
  notice.hdr.code = (UINT)GVN_COLUMNWIDTHCHANGED;
  notice.iRow = 0;
  notice.iColumn = name;
  f.view->SendMessage(WM_NOTIFY, notice.hdr.idFrom, (LPARAM)&notice);
  EXPECT_EQ(f.view->GetHeadInfo().m_aHeadInfos[name].m_iFlag, 1);
  EXPECT_EQ(f.view->GetHeadInfo().m_aHeadInfos[code].m_iFlag, 0);

  // A much larger font: the rows grow, the code column fits its texts again, the dragged one stays.
  const int rowHeight = grid.GetRowHeight(1);
  T_SysFont fonts[ESFCount];
  f.face.GetCurFonts(fonts);
  for (T_SysFont& font : fonts) font.lfHeight = -30;
  f.face.SetCurFonts(fonts);
  f.view->OnIoViewFontChanged();
  EXPECT_GT(grid.GetRowHeight(1), rowHeight);
  EXPECT_EQ(grid.GetColumnWidth(name), 150);
  EXPECT_GT(grid.GetColumnWidth(code), 70);
  iotest::DrainPosted();
  const QImage image = f.view->GetWidget()->grab().toImage();
  image.save(QString::fromStdString(reporttest::PngPath("quote_report_big_font.png")));
}

// A report that fills for the first time widens the columns the user has not sized to their texts, as a font
// change does, but never narrows one below the scheme's width.
TEST(QuoteReport, AReportFillingForTheFirstTimeWidensTheColumnsItsFiguresDoNotFit)
{
  // A right-aligned figure wider than its column would lose its leading digits: the column widens. A name keeps
  // the scheme's width, and a column wider than its texts stays as wide.
  CReportFixture f;
  f.Create();
  ASSERT_TRUE(f.view->SetBlock(f.Market(1)));
  CGridCtrlNormalSys& grid = f.view->GetGrid();
  const int name = f.ColumnOf(CReportScheme::ERHName);
  const int code = f.ColumnOf(CReportScheme::ERHCode);
  const int latest = f.ColumnOf(CReportScheme::ERHPriceNew);
  T_HeadInfoGroup heads = f.view->GetHeadInfo();
  heads.m_aHeadInfos[name].m_iHeadWidth = 12;    // far too narrow for a name
  heads.m_aHeadInfos[code].m_iHeadWidth = 400;   // wider than any code
  heads.m_aHeadInfos[latest].m_iHeadWidth = 12;  // far too narrow for a price
  f.view->SetHeadInfo(heads);
  EXPECT_EQ(grid.GetColumnWidth(name), 12);
  EXPECT_EQ(grid.GetColumnWidth(code), 400);
  CClientDC dc(&grid);
  for (int row = 0; row < grid.GetRowCount(); ++row)
    EXPECT_GE(grid.GetColumnWidth(latest), (int)grid.GetCell(row, latest)->GetCellExtent(&dc).cx) << row;
  // A column the user sized keeps the width the scheme gives it.
  heads.m_aHeadInfos[latest].m_iFlag = 1;
  f.view->SetHeadInfo(heads);
  EXPECT_EQ(grid.GetColumnWidth(latest), 12);
}

// The process's block configuration for one test: blocks given as (id, first stock, count) of the fixture's
// stocks, in one collection.
class CScopedBlockConfig
{
public:
  CScopedBlockConfig(CViewData& hub, std::initializer_list<std::array<int, 3>> blocks)
  {
    std::string xml = "<XMLDATA><b0 name=\"行业板块\" id=\"2\">";
    for (const auto& [id, first, count] : blocks) {
      xml += "<b1 n=\"板块" + std::to_string(id) + "\" id=\"" + std::to_string(id) + "\" t=\"0\">";
      for (int i = first; i < first + count; ++i) xml += "<m c=\"" + std::to_string(600000 + i) + "\" m=\"1\"/>";
      xml += "</b1>";
    }
    xml += "</b0></XMLDATA>";
    CBlockConfig* config = CBlockConfig::Instance();
    config->SetMerchModel(&hub.m_MerchManager);
    loaded = config->LoadFromBytes(platform::WideToGbk(platform::Utf8ToWide(xml.c_str()))) == 1;
  }
  ~CScopedBlockConfig() { CBlockConfig::DeleteInstance(); }
  bool loaded = false;
};

// The process's synchronisation view over a recording worker, with one synchronised block; gone with the test.
struct CReportSyncExcel
{
  CRecordingSyncWorker worker;
  CIoViewSyncExcel* view = nullptr;

  CReportSyncExcel(CViewData& hub, CWnd& host, const CString& name, const std::vector<CMerch*>& merchs)
  {
    SetSyncWorkerForTests(&worker, [this] { worker.stops++; });
    view = CIoViewSyncExcel::Instance(&hub);
    if (!view->GetSafeHwnd()) view->CreateUnder(&host);
    T_SyncExcelBlock block;
    block.m_Block.m_StrName = name;
    for (CMerch* merch : merchs) block.m_Block.m_aMerchs.Add(merch);
    T_HeadInfo code;
    code.InitFromHeader(CReportScheme::ERHCode);
    block.m_aHeads.Add(code);
    view->AddSyncBlock(block);
    view->SendMessage(KSyncMsgInitResult, 1, 0);
  }
  ~CReportSyncExcel()
  {
    CIoViewSyncExcel::Shutdown();
    SetSyncWorkerForTests(nullptr);
  }
  // The codes in the sheet's rows 2.. as written since write number `from`.
  std::vector<CString> Rows(size_t from, int count) const
  {
    std::vector<CString> codes;
    for (int i = 0; i < count; ++i) codes.push_back(worker.TextAt(from, i + 2, 1));
    return codes;
  }
};

UINT ReportTimerPeriod(CIoViewReport& view, UINT_PTR id)
{
  for (const platform::T_WindowTimer& t : platform::GetWindowTimers(view.GetSafeHwnd()))
    if (t.id == id) return t.elapse;
  return 0;
}

// A market is never asked for a sorted list: a click on a server-sortable header only switches the report's
// server-sort state, the rows keep the market's order and a market's sorted list changes nothing.
TEST(QuoteReport, MarketHeaderClickOnlySwitchesServerSortingOnAndKeepsTheMarketsOrder)
{
  CReportFixture f;
  f.Create();
  ASSERT_TRUE(f.view->SetBlock(f.Market(1)));
  EXPECT_TRUE(f.Sent(ECTReqReport).empty());
  CGridCtrl& grid = f.view->GetGrid();
  const int latest = f.ColumnOf(6);
  for (int click = 0; click < 2; ++click) {
    ASSERT_TRUE(reporttest::ClickHeader(grid, latest));
    iotest::DrainPosted();
    EXPECT_TRUE(f.view->IsServerSort());
    EXPECT_TRUE(f.Sent(ECTReqReport).empty());
    for (int row = 1; row <= kStocks; ++row) ASSERT_EQ(f.view->GetRowMerch(row), f.stocks[(size_t)row - 1]) << row;
    // The header reads the column's name alone.
    EXPECT_EQ(grid.GetItemText(0, latest), grid.GetItemText(0, latest).SpanExcluding(L"↓↑"));
  }
  // A market's sorted list, as another view asks for it, leaves the rows as they are; no repeat is armed.
  CArray<CMerch*, CMerch*> reply;
  for (int i = 9; i >= 0; --i) reply.Add(f.stocks[i]);
  f.view->OnVDataReportSortUpdate(1, ERSPriceNew, 1, 0, 10, reply);
  EXPECT_EQ(f.view->GetRowMerch(1), f.stocks[0]);
  EXPECT_EQ(ReportTimerPeriod(*f.view, KTimerIdReportServerSort), 0u);

  // The name column has no server field: the grid sorts locally and server sorting stops.
  ASSERT_TRUE(reporttest::ClickHeader(grid, f.ColumnOf(2)));
  iotest::DrainPosted();
  EXPECT_FALSE(f.view->IsServerSort());
  EXPECT_TRUE(f.Sent(ECTReqReport).empty());
}

// Every refill of all rows starts the one-shot hand-off of the grid; when it fires, the synchronised sheet of the
// block's name takes the order the grid shows (here the server's order after a click on the header).
TEST(QuoteReport, AFullRefillHandsTheGridToTheSynchronisedSheet)
{
  TempWorkDir work;
  CReportFixture f;
  CScopedBlockConfig config(f.hub, {{77, 0, 8}});
  ASSERT_TRUE(config.loaded);
  f.Create();
  CReportSyncExcel sync(f.hub, f.host, L"板块77", {f.stocks[0], f.stocks[1], f.stocks[2], f.stocks[3]});
  ASSERT_TRUE(sync.view->IsSyncBlock(L"板块77"));
  ASSERT_EQ(sync.Rows(0, 4), (std::vector<CString>{L"600000", L"600001", L"600002", L"600003"}));

  ASSERT_TRUE(f.view->SetBlock(f.Logic(77, 8)));
  ASSERT_EQ(f.view->GetBlockDesc().m_StrBlockName, CString(L"板块77"));
  EXPECT_EQ(ReportTimerPeriod(*f.view, KTimerIdReportExcelSync), KTimerPeriodReportExcelSync);
  // The grid shows them in the sheet's order: nothing to write. The timer is a one-shot.
  size_t from = sync.worker.writes.size();
  ASSERT_TRUE(platform::FireWindowTimer(f.view->GetSafeHwnd(), KTimerIdReportExcelSync));
  EXPECT_EQ(sync.worker.writes.size(), from);
  EXPECT_EQ(ReportTimerPeriod(*f.view, KTimerIdReportExcelSync), 0u);
  // A price of one row refills that row only and hands nothing over.
  f.view->OnVDataRealtimePriceUpdate(f.stocks[1]);
  EXPECT_EQ(ReportTimerPeriod(*f.view, KTimerIdReportExcelSync), 0u);

  // The user clicks the latest price's header; the server's order puts stock 3 first and stock 0 third.
  CGridCtrl& grid = f.view->GetGrid();
  CRect header;
  ASSERT_TRUE(grid.GetCellRect(0, f.ColumnOf(6), &header));
  QTest::mouseClick(grid.GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(header.CenterPoint().x, header.CenterPoint().y));
  iotest::DrainPosted();
  ASSERT_EQ(f.Sent(ECTReqBlockReport).size(), 2u);
  CArray<CMerch*, CMerch*> reply;
  for (int i : {3, 2, 0, 1}) reply.Add(f.stocks[i]);
  const CMmiReqBlockReport& req = f.view->GetBlockReportRequest();
  f.view->OnVDataBlockSortUpdate(77, req.m_eSortType, req.m_bDescSort, 0, 4, reply);
  ASSERT_EQ(f.view->GetRowMerch(1), f.stocks[3]);
  EXPECT_EQ(ReportTimerPeriod(*f.view, KTimerIdReportExcelSync), KTimerPeriodReportExcelSync);
  from = sync.worker.writes.size();
  ASSERT_TRUE(platform::FireWindowTimer(f.view->GetSafeHwnd(), KTimerIdReportExcelSync));
  // The block's stocks 4..7 are no members of the synchronised block: they are not added.
  EXPECT_EQ(sync.Rows(from, 5), (std::vector<CString>{L"600003", L"600002", L"600000", L"600001", L"<none>"}));

  // Another block's name: its refills hand nothing to the sheet.
  ASSERT_TRUE(f.view->SetBlock(f.Market(1008)));
  from = sync.worker.writes.size();
  ASSERT_TRUE(platform::FireWindowTimer(f.view->GetSafeHwnd(), KTimerIdReportExcelSync));
  EXPECT_EQ(sync.worker.writes.size(), from);
}

// Every fill ends with the extent of the grid's sample text in the view's first font; a new font is measured at
// the next fill.
TEST(QuoteReport, EveryFillStoresTheSampleTextExtentOfFontZero)
{
  CReportFixture f;
  f.Create();
  ASSERT_TRUE(f.view->SetBlock(f.Market(1)));
  CGridCtrl& grid = f.view->GetGrid();
  const CSize first = f.view->GetSampleTextExtent();
  EXPECT_EQ(first, grid.GetFontSampleExtent(f.view->GetIoViewFont(0), FALSE));
  EXPECT_GT(first.cy, 4);
  EXPECT_EQ(first.cx, 9 * (first.cy - 4));

  LOGFONT bigger = *f.view->GetIoViewFont(0);
  bigger.lfHeight = bigger.lfHeight < 0 ? bigger.lfHeight * 2 : -2 * std::max<LONG>(bigger.lfHeight, 12);
  f.view->SetIoViewFont(0, bigger);
  EXPECT_EQ(f.view->GetSampleTextExtent(), first);  // measured by a fill, not by the font change
  f.view->UpdateCells(FALSE, f.stocks[0], FALSE, nullptr);
  const CSize second = f.view->GetSampleTextExtent();
  EXPECT_EQ(second, grid.GetFontSampleExtent(&bigger, FALSE));
  EXPECT_GT(second.cy, first.cy);
}

TEST(QuoteReport, ConfiguredBlockSortsOnTheServerAndMergesItsReplies)
{
  CReportFixture f;
  CScopedBlockConfig config(f.hub, {{77, 0, 8}, {78, 0, 4}});
  ASSERT_TRUE(config.loaded);
  f.Create();
  auto block = [&](int id, int count) { return f.Logic(id, count); };
  ASSERT_TRUE(f.view->SetBlock(block(77, 8)));
  ASSERT_EQ(f.Sent(ECTReqBlockReport).size(), 1u);
  // A new view's first configured block comes sorted by the change percent, descending.
  EXPECT_EQ(f.view->GetBlockReportRequest().m_eSortType, ERSRisePercent);
  EXPECT_EQ(f.view->GetBlockReportRequest().m_bDescSort, 1);

  // Header clicks: a server field is asked for descending, then ascending; a column without one sorts in the grid.
  struct Click
  {
    int column;
    size_t sent;  // block sort requests sent so far
    int field;
    int desc;
    bool serverSort;
  };
  const Click clicks[] = {
      {CReportScheme::ERHPriceNew, 2, ERSPriceNew, 1, true},
      {CReportScheme::ERHPriceNew, 3, ERSPriceNew, 0, true},
      {CReportScheme::ERHVolumeTotal, 4, ERSVolumeTotal, 1, true},
      {CReportScheme::ERHName, 4, ERSVolumeTotal, 1, false},
  };
  for (const Click& c : clicks) {
    SCOPED_TRACE(c.column);
    CCellID header(0, f.ColumnOf(c.column));
    f.view->OnFixedRowClick(header);
    EXPECT_EQ(f.Sent(ECTReqBlockReport).size(), c.sent);
    EXPECT_EQ((int)f.view->GetBlockReportRequest().m_eSortType, c.field);
    EXPECT_EQ(f.view->GetBlockReportRequest().m_bDescSort, c.desc);
    EXPECT_EQ(f.view->IsServerSort(), c.serverSort);
  }
  EXPECT_TRUE(f.Sent(ECTReqReport).empty());

  // Back on the server: a reply of another field, start or block is ignored; the matching one is applied even
  // with another count: its block members first, in reply order, then the others in block order.
  CCellID latest(0, f.ColumnOf(CReportScheme::ERHPriceNew));
  f.view->OnFixedRowClick(latest);
  ASSERT_TRUE(f.view->IsServerSort());
  const CMmiReqBlockReport& req = f.view->GetBlockReportRequest();
  CArray<CMerch*, CMerch*> reply;
  for (int i : {5, 30, 2, 7}) reply.Add(f.stocks[i]);  // stock 30 is no member
  f.view->OnVDataBlockSortUpdate(77, ERSAmount, req.m_bDescSort, 0, 4, reply);
  f.view->OnVDataBlockSortUpdate(77, req.m_eSortType, req.m_bDescSort, 1, 4, reply);
  f.view->OnVDataBlockSortUpdate(78, req.m_eSortType, req.m_bDescSort, 0, 4, reply);
  EXPECT_EQ(f.view->GetSortReplyCount(), 0);
  f.view->OnVDataBlockSortUpdate(77, req.m_eSortType, req.m_bDescSort, 0, 99, reply);
  std::vector<CMerch*> rows;
  for (int r = 1; r <= 8; ++r) rows.push_back(f.view->GetRowMerch(r));
  const std::vector<CMerch*> expected = {f.stocks[5], f.stocks[2], f.stocks[7], f.stocks[0],
                                         f.stocks[1], f.stocks[3], f.stocks[4], f.stocks[6]};
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(f.view->GetSortReplyCount(), 1);

  // The next configured block keeps the field and direction of the last click, with no column marked.
  f.view->OnFixedRowClick(latest);
  ASSERT_EQ(f.view->GetBlockReportRequest().m_bDescSort, 0);
  ASSERT_TRUE(f.view->SetBlock(block(78, 4)));
  EXPECT_EQ(f.view->GetBlockReportRequest().m_iBlockId, 78);
  EXPECT_EQ(f.view->GetBlockReportRequest().m_eSortType, ERSPriceNew);
  EXPECT_EQ(f.view->GetBlockReportRequest().m_bDescSort, 0);
  EXPECT_EQ(f.view->GetSortColumn(), -1);

  // A block that the configuration does not hold (gone with a reload) keeps its rows whatever the reply says,
  // though the reply matches the request.
  ASSERT_TRUE(f.view->SetBlock(block(79, 4)));
  const CMmiReqBlockReport& sent = f.view->GetBlockReportRequest();
  ASSERT_EQ(sent.m_iBlockId, 79);
  CArray<CMerch*, CMerch*> reversed;
  for (int i : {3, 2, 1, 0}) reversed.Add(f.stocks[i]);
  const int replies = f.view->GetSortReplyCount();
  f.view->OnVDataBlockSortUpdate(79, sent.m_eSortType, sent.m_bDescSort, 0, 4, reversed);
  EXPECT_EQ(f.view->GetSortReplyCount(), replies);
  EXPECT_EQ(f.view->GetRowMerch(1), f.stocks[0]);
  // The same reply for a configured block is applied.
  ASSERT_TRUE(f.view->SetBlock(block(78, 4)));
  f.view->OnVDataBlockSortUpdate(78, sent.m_eSortType, sent.m_bDescSort, 0, 4, reversed);
  EXPECT_EQ(f.view->GetSortReplyCount(), replies + 1);
  EXPECT_EQ(f.view->GetRowMerch(1), f.stocks[3]);
}

// Whether the view has a timer of the id running.
bool HasTimer(CWnd& wnd, UINT_PTR id)
{
  for (const platform::T_WindowTimer& t : platform::GetWindowTimers(wnd.GetSafeHwnd()))
    if (t.id == id) return true;
  return false;
}

TEST(QuoteReport, EveryBlockSetAnewIsInServerOrderAndAMarketIsNeverSortedByTheServer)
{
  CReportFixture f;
  CScopedBlockConfig config(f.hub, {{77, 0, 5}});
  ASSERT_TRUE(config.loaded);
  f.Create();
  const T_BlockDesc logic = f.Logic(77, 5);
  struct Case
  {
    const char* what;
    T_BlockDesc desc;
    size_t blockSorts;    // block sort requests sent on opening
    bool asksForPrices;   // a forced request asks for the visible rows' prices itself
  };
  const Case cases[] = {
      {"market", f.Market(1), 0, true},
      {"group", f.Group(L"自选", 6), 0, true},
      {"configured block", logic, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f.manager.requests.clear();
    ASSERT_TRUE(f.view->SetBlock(c.desc));
    EXPECT_TRUE(f.view->IsServerSort());
    EXPECT_EQ(f.view->GetSortColumn(), -1);
    EXPECT_TRUE(f.Sent(ECTReqReport).empty());
    EXPECT_EQ(f.Sent(ECTReqBlockReport).size(), c.blockSorts);
    EXPECT_EQ(f.view->GetRowMerch(1), f.stocks[0]);
    EXPECT_EQ(f.view->GetRowMerch(2), f.stocks[1]);
    // A reconnection forces the view's requests: with no sort answer to wait for, the rows' prices are asked.
    f.view->KillTimer(KTimerIdReportRequest);
    f.manager.requests.clear();
    f.view->ForceRequestViewData();
    EXPECT_EQ(HasTimer(*f.view, KTimerIdReportRequest), c.asksForPrices);
    EXPECT_EQ(f.Sent(ECTReqBlockReport).size(), c.asksForPrices ? 0u : 1u);
  }
  // In a market a click on a server-sortable header sends nothing; a forced request then asks the prices itself.
  ASSERT_TRUE(f.view->SetBlock(f.Market(1)));
  f.manager.requests.clear();
  ASSERT_TRUE(reporttest::ClickHeader(f.view->GetGrid(), f.ColumnOf(CReportScheme::ERHPriceNew)));
  EXPECT_TRUE(f.view->IsServerSort());
  EXPECT_TRUE(f.Sent(ECTReqReport).empty());
  f.view->KillTimer(KTimerIdReportRequest);
  f.view->ForceRequestViewData();
  EXPECT_TRUE(HasTimer(*f.view, KTimerIdReportRequest));
}

// Rows in server order are never re-sorted by the grid; the grid re-sorts by itself in a group, and after a
// local sort in any block.
TEST(QuoteReport, HeaderClicksLetTheGridResortItsRowsOnlyOutsideServerOrder)
{
  CReportFixture f;
  CScopedBlockConfig config(f.hub, {{77, 0, 8}});
  ASSERT_TRUE(config.loaded);
  f.Create();
  const T_BlockDesc logic = f.Logic(77, 8);
  struct Click
  {
    const char* what;
    T_BlockDesc desc;
    int column;
    bool gridResorts;
    bool serverSort;
  };
  const Click clicks[] = {
      {"market, latest: the server's", f.Market(1), CReportScheme::ERHPriceNew, false, true},
      {"market, name: local", f.Market(1), CReportScheme::ERHName, true, false},
      {"market, latest again: the server's", f.Market(1), CReportScheme::ERHPriceNew, false, true},
      {"group, latest: local", f.Group(L"自选", 8), CReportScheme::ERHPriceNew, true, false},
      {"group, name: the group's order", f.Group(L"自选", 8), CReportScheme::ERHName, true, false},
      {"configured, volume: the server's", logic, CReportScheme::ERHVolumeTotal, false, true},
      {"configured, name: local", logic, CReportScheme::ERHName, true, false},
      {"configured, latest: the server's", logic, CReportScheme::ERHPriceNew, false, true},
  };
  for (const Click& c : clicks) {
    SCOPED_TRACE(c.what);
    f.view->SetBlock(c.desc);
    ASSERT_TRUE(reporttest::ClickHeader(f.view->GetGrid(), f.ColumnOf(c.column)));
    EXPECT_EQ(f.view->GetGrid().GetAutoResort() != FALSE, c.gridResorts);
    EXPECT_EQ(f.view->IsServerSort(), c.serverSort);
    if (c.serverSort) {
      EXPECT_FALSE(f.view->IsSortedLocally());
    }
  }
  // After the last click the rows are the server's: a price that would move a locally sorted row moves nothing.
  CMerch* top = f.view->GetRowMerch(1);
  f.stocks[7]->m_pRealtimePrice->m_fPriceNew = 30.0f;
  f.view->OnVDataRealtimePriceUpdate(f.stocks[7]);
  f.view->SendMessage(WM_TIMER, KTimerIdReportResort, 0);
  EXPECT_EQ(f.view->GetRowMerch(1), top);
}

TEST(QuoteReport, GroupSortsLocallyWithTheInputRowKeptLast)
{
  CReportFixture f;
  f.Create();
  ASSERT_TRUE(f.view->SetBlock(f.Group(L"自选", 8)));
  CCellID header(0, f.ColumnOf(11));
  f.view->OnFixedRowClick(header);  // volume: descending first
  EXPECT_EQ(f.view->GetRowMerch(1), f.stocks[7]);
  EXPECT_EQ(f.view->GetRowMerch(8), f.stocks[0]);
  EXPECT_EQ(f.view->GetRowMerch(9), nullptr);
  EXPECT_EQ(f.view->GetGrid().GetRowCount(), 10);
  EXPECT_TRUE(f.Sent(ECTReqReport).empty());
}

TEST(QuoteReport, NameOrCodeHeaderOfAGroupRestoresItsOwnOrderAtOnce)
{
  // Stocks 0-7 in group order; volume sorts them 7..0 (descending first).
  struct Case
  {
    const char* what;
    std::vector<int> clicks;  // column ids clicked in turn
    std::vector<int> rows;    // stock indexes shown afterwards
  };
  const std::vector<int> own = {0, 1, 2, 3, 4, 5, 6, 7};
  const std::vector<int> byVolume = {7, 6, 5, 4, 3, 2, 1, 0};
  const Case cases[] = {
      {"a first click on Name keeps the group order", {CReportScheme::ERHName}, own},
      {"a first click on Code keeps the group order", {CReportScheme::ERHCode}, own},
      {"Name after a sort restores at once", {11, CReportScheme::ERHName}, own},
      {"Code after a sort restores at once", {11, CReportScheme::ERHCode}, own},
      {"a sort after the restore sorts again", {CReportScheme::ERHName, 11}, byVolume},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CReportFixture f;
    f.Create();
    ASSERT_TRUE(f.view->SetBlock(f.Group(L"自选", 8)));
    const int width = f.view->GetGrid().GetColumnWidth(1) + 7;
    f.view->GetGrid().SetColumnWidth(1, width);
    for (int id : c.clicks) {
      CCellID header(0, f.ColumnOf(id));
      f.view->OnFixedRowClick(header);
    }
    std::vector<CMerch*> rows, expected;
    for (int r = 1; r <= 8; ++r) rows.push_back(f.view->GetRowMerch(r));
    for (int i : c.rows) expected.push_back(f.stocks[i]);
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(f.view->GetRowMerch(9), nullptr);  // the input row stays last
    EXPECT_EQ(f.view->GetGrid().GetRowCount(), 10);
    EXPECT_EQ(f.view->GetGrid().GetColumnWidth(1), width);
    EXPECT_FALSE(f.view->IsServerSort());
  }
}

TEST(QuoteReport, XmlRoundTripKeepsGridWidthsAndEscapesTheGroupName)
{
  CReportFixture f;
  f.Create();
  const CString name = L"A&B \"组\" <1>";
  f.blocks.names.push_back(name);
  ASSERT_TRUE(f.view->SetBlock(f.Group(name, 3)));
  f.view->GetGrid().SetColumnWidth(2, 123);
  const CString xml = f.view->ToXml();
  TiXmlDocument doc;
  doc.Parse(platform::WideToUtf8(xml.GetString()).c_str());
  ASSERT_FALSE(doc.Error()) << platform::WideToUtf8(xml.GetString());
  TiXmlElement* root = doc.RootElement();
  EXPECT_STREQ(root->Attribute("ISESCREPORT"), "0");
  EXPECT_STREQ(root->Attribute("ESCBLOCK"), "");

  CReportFixture g;
  g.blocks.names.push_back(name);
  g.Create();
  ASSERT_TRUE(g.view->FromXml(root));
  EXPECT_EQ(g.view->GetBlockDesc().m_StrBlockName, name);
  ASSERT_EQ(g.view->GetRowMerchs().GetSize(), 3);
  EXPECT_EQ(g.view->GetRowMerchs()[2]->m_StrCode, f.stocks[2]->m_StrCode);
  EXPECT_EQ(g.view->GetHeadInfo().m_aHeadInfos[2].m_iHeadWidth, 123);

  // A group the store no longer has loads empty; a foreign element is refused.
  CReportFixture h;
  h.Create();
  ASSERT_TRUE(h.view->FromXml(root));
  EXPECT_NE(h.view->GetBlockDesc().m_StrBlockName, name);
  EXPECT_EQ(h.view->GetRowMerchs().GetSize(), 0);
  TiXmlElement other("IoView");
  other.SetAttribute("IoViewType", "IoViewKLine");
  EXPECT_FALSE(h.view->FromXml(&other));
}

TEST(QuoteReport, RendersALiveMarket)
{
  CReportFixture f;
  f.Create(CRect(0, 0, 520, 300));
  // Arrows beside the latest prices: down for the second row once it falls, up for the third.
  f.stocks[1]->m_pRealtimePrice->m_afPreDone[1] = 9.6f;
  f.stocks[2]->m_pRealtimePrice->m_afPreDone[1] = 9.0f;
  ASSERT_TRUE(f.view->SetBlock(f.Market(1)));
  f.FireRequestTimer();
  CMerch* top = f.view->GetRowMerch(2);
  top->m_pRealtimePrice->m_fPriceNew = 9.5f;
  CRealtimePrice detail = *top->m_pRealtimePrice;
  detail.m_aiExtra[0] = 1 << 1;
  f.view->GetWidget()->grab();
  f.view->OnVDataRealtimePriceDetailUpdate(top, &detail);
  f.view->SendMessage(WM_TIMER, KTimerIdReportFlash, 0);  // past the first step of the flash
  iotest::DrainPosted();
  const QImage image = f.view->GetWidget()->grab().toImage();
  ASSERT_FALSE(image.isNull());
  image.save(QString::fromStdString(reporttest::PngPath("quote_report.png")));
  // The flashing price's background is the update colour; the change beside it does not flash.
  CRect cell;
  ASSERT_TRUE(f.view->GetGrid().GetCellRect(2, f.ColumnOf(6), &cell));
  CRect grid;
  f.view->GetGrid().GetWindowRect(&grid);
  f.view->ScreenToClient(&grid);
  for (int id : {6, 14}) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(f.view->GetGrid().GetCellRect(2, f.ColumnOf(id), &cell));
    const QColor pixel = image.pixelColor(grid.left + cell.left + 3, grid.top + cell.top + 2);
    if (id == 6)
      EXPECT_EQ(pixel, QColor(0, 0, 160));
    else
      EXPECT_NE(pixel, QColor(0, 0, 160));
  }
}

}  // namespace

namespace {

// '-' as the view's key translation meets it; whether the view took it.
bool PressMinusKey(CIoViewReport& view)
{
  MSG key{};
  key.hwnd = view.GetSafeHwnd();
  key.message = WM_KEYDOWN;
  key.wParam = KReportKeyMinus;
  const bool taken = view.PreTranslateMessage(&key);
  iotest::DrainPosted();
  return taken;
}

TEST(QuoteReport, MinusKeyStartsAutomaticPagingThatWrapsAfterTheLastPage)
{
  CIoViewReport::ResetAutoPageSettings();
  CReportFixture f;
  f.Create();
  ASSERT_TRUE(f.view->SetBlock(f.Market(1)));
  int asked = 0;
  platform::SetMessageBoxHook([&](const platform::MessageBoxRequest&) {
    ++asked;
    return IDYES;
  });
  EXPECT_TRUE(PressMinusKey(*f.view));
  platform::SetMessageBoxHook(nullptr);
  EXPECT_EQ(asked, 1);
  ASSERT_TRUE(f.view->IsAutoPaging());
  int period = 0;
  EXPECT_EQ(CIoViewReport::GetAutoPageSettings(period), 1);
  EXPECT_EQ(period, 8);

  // Each page starts after the last visible row; after the last page the first comes back.
  std::vector<int> firsts;
  for (int i = 0; i < 12 && (firsts.empty() || firsts.back() != 0); ++i) {
    f.view->ScrollPage(-1);
    firsts.push_back(f.view->GetPageFirstRow());
  }
  ASSERT_GE(firsts.size(), 3u);
  EXPECT_EQ(firsts.back(), 0);
  for (size_t i = 1; i + 1 < firsts.size(); ++i) EXPECT_GT(firsts[i], firsts[i - 1]);
  EXPECT_LE(firsts[firsts.size() - 2], kStocks - 1);
  EXPECT_GT(f.view->GetPageLastRow(), f.view->GetPageFirstRow());

  // The timer turns a page when the countdown runs out; '-' again stops it.
  const int before = f.view->GetPageFirstRow();
  for (int i = 0; i < 8; ++i) f.view->SendMessage(WM_TIMER, KTimerIdReportAutoPage, 0);
  EXPECT_NE(f.view->GetPageFirstRow(), before);
  f.view->SendMessage(WM_COMMAND, KReportCmdToggleAutoPage, 0);
  EXPECT_FALSE(f.view->IsAutoPaging());
  CIoViewReport::SetAutoPageSettings(0, 8);
  CIoViewReport::ResetAutoPageSettings();
}

}  // namespace

namespace {

// A report narrower than its columns, scrolled right so that no column shows whole: the pages are counted in
// rows, so '-' and the timer still turn them, and PageDown on the grid moves down the list; the columns the
// user scrolled to stay in view.
TEST(QuoteReport, AReportNarrowerThanAColumnStillTurnsItsPages)
{
  CIoViewReport::ResetAutoPageSettings();
  CReportFixture f;
  f.Create();
  ASSERT_TRUE(f.view->SetBlock(f.Market(1)));
  iotest::DrainPosted();
  CGridCtrl& grid = f.view->GetGrid();
  CRect client;
  grid.GetClientRect(&client);
  const int chrome = f.view->GetWidget()->width() - client.Width();
  f.view->MoveWindow(0, 0, grid.GetFixedColumnWidth() + 40 + chrome, 200);
  iotest::DrainPosted();
  grid.SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
  iotest::DrainPosted();
  const int horizontal = grid.GetScrollPos32(SB_HORZ);
  ASSERT_GT(horizontal, 0);
  const CCellRange whole = grid.GetVisibleNonFixedCellRange(nullptr, TRUE, FALSE);
  ASSERT_LT(whole.GetMaxCol(), whole.GetMinCol()) << "a column still shows whole; the case is not narrow enough";
  ASSERT_GE(whole.GetMaxRow(), whole.GetMinRow());
  const QImage image = f.view->GetWidget()->grab().toImage();
  image.save(QString::fromStdString(reporttest::PngPath("report_narrow_paging.png")));

  platform::SetMessageBoxHook([](const platform::MessageBoxRequest&) { return IDYES; });
  EXPECT_TRUE(PressMinusKey(*f.view));
  platform::SetMessageBoxHook(nullptr);
  ASSERT_TRUE(f.view->IsAutoPaging());
  int period = 0;
  ASSERT_EQ(CIoViewReport::GetAutoPageSettings(period), 1);

  // Each countdown turns one page, its first row after the rows shown, and wraps after the last.
  std::vector<int> firsts{f.view->GetPageFirstRow()};
  for (int page = 0; page < 40 && (firsts.size() == 1 || firsts.back() != 0); ++page) {
    for (int tick = 0; tick < period; ++tick) f.view->SendMessage(WM_TIMER, KTimerIdReportAutoPage, 0);
    firsts.push_back(f.view->GetPageFirstRow());
    EXPECT_EQ(grid.GetScrollPos32(SB_HORZ), horizontal) << "page " << page;
  }
  ASSERT_GE(firsts.size(), 3u);
  EXPECT_GT(firsts[1], firsts[0]);
  EXPECT_EQ(firsts.back(), 0);
  f.view->SendMessage(WM_COMMAND, KReportCmdToggleAutoPage, 0);
  EXPECT_FALSE(f.view->IsAutoPaging());
  CIoViewReport::SetAutoPageSettings(0, 8);
  CIoViewReport::ResetAutoPageSettings();

  grid.SetFocus();
  const int before = grid.GetFocusCell().row;
  QTest::keyClick(grid.GetWidget(), Qt::Key_PageDown);
  iotest::DrainPosted();
  EXPECT_GT(grid.GetFocusCell().row, before);
}

}  // namespace

namespace {

TEST(QuoteReport, TurningAPageUnderServerSortingWaitsForTheSortWhileConnected)
{
  struct Case
  {
    const char* what;
    bool serverSort;
    int switches;
    bool refilled;
  };
  const Case cases[] = {
      {"server sort, quote servers wanted", true, ~0, false},
      {"server sort, quote servers disconnected", true, ~3, true},
      {"local sort, quote servers wanted", false, ~0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CReportFixture f;
    f.Create();
    ASSERT_TRUE(f.view->SetBlock(f.Market(1)));
    // A block set anew is in server order; a local sort leaves it.
    if (c.serverSort)
      f.view->StartServerSort();
    else
      f.view->StopServerSort();
    f.frame.connectSwitches = c.switches;
    f.view->KillTimer(KTimerIdReportSort);
    f.view->GetWidget()->grab();  // paints the visible cells into the cache
    CMerch* top = f.view->GetRowMerch(1);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(f.view->GetCellCache().Find(top, 6), nullptr);
    const int before = f.view->GetPageFirstRow();
    f.view->ScrollPage(-1);
    ASSERT_NE(f.view->GetPageFirstRow(), before);
    // A refill forgets every cell shown; waiting for the sort keeps them until its answer.
    EXPECT_EQ(f.view->GetCellCache().Find(top, 6) == nullptr, c.refilled);
    bool sort = false;
    for (const platform::T_WindowTimer& t : platform::GetWindowTimers(f.view->GetSafeHwnd()))
      sort = sort || t.id == KTimerIdReportSort;
    EXPECT_EQ(sort, c.serverSort);
  }
}

TEST(QuoteReport, NavigationFollowsRowOrderAndWrapsOnlyWhenSorted)
{
  CReportFixture f;
  f.Create();
  ASSERT_TRUE(f.view->SetBlock(f.Group(L"自选", 4)));
  CMerch* first = f.stocks[0];
  CMerch* last = f.stocks[3];
  struct Case
  {
    const char* what;
    CMerch* from;
    BOOL prev;
    CMerch* expected;
  };
  // Set anew the group is in server order, but no server ordered it: the rows give nothing before the first
  // row, the group's list wraps instead.
  ASSERT_TRUE(f.view->IsServerSort());
  const Case unsorted[] = {
      {"next", first, FALSE, f.stocks[1]},
      {"previous", f.stocks[2], TRUE, f.stocks[1]},
      {"before the first row: the list wraps", first, TRUE, last},
      {"after the last data row: the input row has none, the list wraps", last, FALSE, first},
  };
  for (const Case& c : unsorted) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(f.view->GetNextMerch(c.from, c.prev), c.expected);
  }
  // Sorted in the grid (volume descending: rows 3, 2, 1, 0): row order, and round the merchandise rows past the
  // input row, never into the group's unsorted list (whose neighbours would be 1 after 0 and 2 before 3).
  CCellID header(0, f.ColumnOf(11));
  f.view->OnFixedRowClick(header);
  EXPECT_EQ(f.view->GetRowMerch(1), last);
  const Case sorted[] = {
      {"next", last, FALSE, f.stocks[2]},
      {"previous", f.stocks[2], TRUE, last},
      {"after the last merchandise row: the first row", first, FALSE, last},
      {"before the first row: the last merchandise row", last, TRUE, first},
  };
  for (const Case& c : sorted) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(f.view->GetNextMerch(c.from, c.prev), c.expected);
  }

  // Nothing selected: the merchandise of the first visible row, which becomes the selection.
  f.view->GetGrid().SetSelectedRange(-1, -1, -1, -1);
  EXPECT_EQ(f.view->GetMerch(), last);
  EXPECT_EQ(f.view->GetGrid().GetSelectedCellRange().GetMinRow(), 1);
  f.view->SelectMerchRow(f.stocks[1]);
  CArray<CMerch*, CMerch*> showing;
  f.view->GetShowingMerchs(showing);
  ASSERT_EQ(showing.GetSize(), 1);
  EXPECT_EQ(showing[0], f.stocks[1]);
  f.view->UpdateRowsPerPage();
  EXPECT_GT(f.view->GetRowsPerPage(), 3);
}

TEST(QuoteReport, DayStartCheckAsksFourDayBarsPerAttendedMerchandise)
{
  CReportFixture f;
  f.Create();
  ASSERT_TRUE(f.view->SetBlock(f.Market(1)));
  f.FireRequestTimer();
  const int attended = f.view->GetSmartAttendMerchs().GetSize();
  ASSERT_GT(attended, 0);
  f.manager.requests.clear();
  f.view->OnVDataReportUpdate();
  const auto bars = f.Sent(ECTReqMerchKLine);
  EXPECT_EQ((int)bars.size(), attended);
  f.view->OnVDataReportUpdate();  // every check asks again, changed day or not
  EXPECT_EQ((int)f.Sent(ECTReqMerchKLine).size(), 2 * attended);

  // An empty attend list sends nothing.
  CReportFixture g;
  g.Create();
  g.view->ShowWindow(SW_HIDE);
  g.FireRequestTimer();  // a hidden report attends nothing
  ASSERT_EQ(g.view->GetSmartAttendMerchs().GetSize(), 0);
  g.manager.requests.clear();
  g.view->OnVDataReportUpdate();
  EXPECT_TRUE(g.Sent(ECTReqMerchKLine).empty());
}

}  // namespace

namespace {

// The commands of a popup in order, 0 for a separator and -1 for a sub-popup.
std::vector<int> MenuIds(CMenu& menu)
{
  std::vector<int> ids;
  for (int i = 0; i < menu.GetMenuItemCount(); ++i) ids.push_back((int)menu.GetMenuItemID(i));
  return ids;
}

TEST(QuoteReport, RightButtonMenuFillsThePopupForTheBlock)
{
  CReportFixture f;
  f.Create();
  f.blocks.names = {L"默认组合", L"自选"};
  f.scheme.AddScheme(L"自定义", reporttest::MakeScheme(14, L"自定义", {1, 2}, 70));
  f.scheme.AddScheme(L"我的栏目", reporttest::MakeScheme(14, L"我的栏目", {1, 2, 6}, 70));
  ASSERT_TRUE(f.view->SetBlock(f.Group(L"自选", 3)));
  {
    CNewMenu menu;
    f.view->BuildReportMenu(menu);
    CMenu* popup = menu.GetSubMenuAt(0);
    ASSERT_NE(popup, nullptr);
    const std::vector<int> ids = MenuIds(*popup);
    const std::vector<int> expected = {-1,    34013, 0,     46969, 46988, 0,     34005, 0,     34015, 0,
                                       33491, 33492, 0,     46901, 33538, 33539, 33540, 0,     32780, 0,
                                       -1,    47011, -1,    33542, 33541, 0,     32881, -1,    0,     33537,
                                       0,     34006, 34007};
    EXPECT_EQ(ids, expected);
    // The placeholders are gone; the group popups list the groups with the shown one checked.
    CString text;
    popup->GetMenuString(0, text, MF_BYPOSITION);
    EXPECT_EQ(platform::WideToUtf8(text.GetString()), "切割(&S)");
    CMenu* groups = popup->GetSubMenu(20);
    ASSERT_NE(groups, nullptr);
    EXPECT_EQ(MenuIds(*groups), (std::vector<int>{35168, 35169}));
    EXPECT_FALSE(groups->GetMenuState(35168, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(groups->GetMenuState(35169, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_EQ(MenuIds(*popup->GetSubMenu(22)), (std::vector<int>{35370, 35371}));
    // Schemes: the default first, the custom one last.
    CMenu* schemes = popup->GetSubMenu(27);
    ASSERT_NE(schemes, nullptr);
    ASSERT_EQ(schemes->GetMenuItemCount(), 3);
    schemes->GetMenuString(0, text, MF_BYPOSITION);
    EXPECT_EQ(platform::WideToUtf8(text.GetString()), "默认栏目");
    EXPECT_TRUE(schemes->GetMenuState(35269, MF_BYCOMMAND) & MF_CHECKED);
    schemes->GetMenuString(2, text, MF_BYPOSITION);
    EXPECT_EQ(platform::WideToUtf8(text.GetString()), "自定义");
    popup->GetMenuString(29, text, MF_BYPOSITION);
    EXPECT_EQ(platform::WideToUtf8(text.GetString()), "显示网格线");
    // Each scheme entry's command takes the scheme the entry names, whatever order the store keeps them in.
    std::vector<std::pair<UINT, std::string>> picks;
    for (int i = 0; i < schemes->GetMenuItemCount(); ++i) {
      schemes->GetMenuString(i, text, MF_BYPOSITION);
      picks.push_back({schemes->GetMenuItemID(i), platform::WideToUtf8(text.GetString())});
    }
    menu.DestroyMenu();
    for (const auto& [id, name] : picks) {
      f.view->SendMessage(WM_COMMAND, id, 0);
      EXPECT_EQ(platform::WideToUtf8(f.view->GetHeadInfo().m_StrName.GetString()), name) << id;
    }
  }
  // A configured block leaves out the list, group and scheme entries.
  T_BlockDesc logic;
  logic.m_eType = EBTLogicBlock;
  logic.m_iId = 5;
  logic.m_StrBlockName = L"配置";
  logic.m_aMerchs.Add(f.stocks[0]);
  ASSERT_TRUE(f.view->SetBlock(logic));
  CNewMenu menu;
  f.view->BuildReportMenu(menu);
  EXPECT_EQ(MenuIds(*menu.GetSubMenuAt(0)),
            (std::vector<int>{-1, 34013, 0, 46969, 46988, 0, 34005, 0, 34015, 0, 33491, 33492, 0, 33537, 0, 34006, 34007}));
  menu.DestroyMenu();
}

}  // namespace

namespace {

class CLockFrame : public iotest::CFakeFrame
{
public:
  BOOL IsLockMode() override { return locked; }
  BOOL locked = TRUE;
};

TEST(QuoteReport, OnlyTheCodeOfAGroupIsEditableAndLockModeFollowsDoubleClicksAndEnter)
{
  CReportFixture f;
  CLockFrame frame;
  f.Create();
  struct Case
  {
    const char* what;
    T_BlockDesc desc;
    std::vector<long> editable;
  };
  const Case cases[] = {
      {"group: the code column", f.Group(L"自选", 5), {0}},
      {"market: none", f.Market(1), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(f.view->SetBlock(c.desc));
    CArray<long, long> columns;
    f.view->GetEditableColumns(columns);
    EXPECT_EQ(std::vector<long>(columns.GetData(), columns.GetData() + columns.GetSize()), c.editable);
  }

  ASSERT_TRUE(f.view->SetBlock(f.Group(L"自选", 5)));
  f.view->SelectMerchRow(f.stocks[0]);
  // A double click on the code column does nothing; elsewhere the row's merchandise becomes the page's.
  f.view->OnGridDblClick(3, f.ColumnOf(1));
  EXPECT_EQ(f.view->GetSelectedMerch(), f.stocks[0]);
  f.view->OnGridDblClick(3, f.ColumnOf(6));
  EXPECT_EQ(f.view->GetSelectedMerch(), f.stocks[2]);
  // Outside lock mode nothing follows.
  frame.locked = FALSE;
  f.view->OnGridDblClick(4, f.ColumnOf(6));
  EXPECT_EQ(f.view->GetSelectedMerch(), f.stocks[2]);

  // Enter of the main keyboard (scan 28) or the keypad (284) makes the selection the view's merchandise in lock
  // mode; another scan code passes. The key is never consumed.
  frame.locked = TRUE;
  struct Key
  {
    UINT scan;
    int row;
    bool opens;
  };
  for (const Key& k : {Key{27, 2, false}, Key{28, 4, true}, Key{284, 5, true}}) {
    SCOPED_TRACE(k.scan);
    CMerch* merch = f.view->GetRowMerch(k.row);
    f.view->GetGrid().SetSelectedRange(k.row, 0, k.row, f.view->GetGrid().GetColumnCount() - 1);
    EXPECT_FALSE(f.view->OnTestKeyDown(VK_RETURN, 1, k.scan));
    EXPECT_EQ(f.view->GetMerchXml() == CMerchKey(merch->m_iMarketId, merch->m_StrCode), k.opens);
  }
}

}  // namespace

namespace {

TEST(QuoteReport, ConfiguredBlockShowsItsNameInAStripAboveTheGrid)
{
  CReportFixture f;
  f.Create(CRect(0, 0, 520, 300));
  ASSERT_TRUE(f.view->SetBlock(f.Market(1)));
  EXPECT_TRUE(f.view->GetTitleStripRect().IsRectEmpty());
  T_BlockDesc logic;
  logic.m_eType = EBTLogicBlock;
  logic.m_iId = 9;
  logic.m_StrBlockName = L"新能源";
  for (int i = 0; i < 6; ++i) logic.m_aMerchs.Add(f.stocks[i]);
  ASSERT_TRUE(f.view->SetBlock(logic));
  const CRect strip = f.view->GetTitleStripRect();
  ASSERT_GT(strip.Height(), 6);
  EXPECT_EQ(platform::WideToUtf8(f.view->GetTitleStripText().GetString()), "新能源 板块");
  CRect grid;
  f.view->GetGrid().GetWindowRect(&grid);
  f.view->ScreenToClient(&grid);
  EXPECT_GE(grid.top, strip.bottom);
  f.view->GetWidget()->grab().toImage().save(QString::fromStdString(reporttest::PngPath("quote_report_block.png")));
  // Back to a market: the strip goes and the grid starts at the top again.
  ASSERT_TRUE(f.view->SetBlock(f.Market(1)));
  EXPECT_TRUE(f.view->GetTitleStripRect().IsRectEmpty());
  f.view->GetGrid().GetWindowRect(&grid);
  f.view->ScreenToClient(&grid);
  EXPECT_EQ(grid.top, 0);
}

}  // namespace

namespace {

TEST(QuoteReport, AMarkChangeRefillsTheRowWithTheMarkBesideTheName)
{
  CTempFolder markFolder("qlnx_reportmarks");
  CMerchMarkManager* marks = CMerchMarkManager::Instance();
  marks->LoadFile(CString((markFolder.Path() / "marks.xml").wstring().c_str()));
  SetReportMarkSource(GetMarkStoreReportSource());
  {
    CReportFixture f;
    marks->SetMerchModel(&f.hub.m_MerchManager);
    f.Create();
    ASSERT_TRUE(f.view->SetBlock(f.Market(1)));
    const int name = f.ColumnOf(CReportScheme::ERHName);
    CGridCellBase* cell = f.view->GetGrid().GetCell(3, name);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->GetCellMark()->strText.IsEmpty());
    ASSERT_EQ(marks->SetMark(f.stocks[2], 3), 1);
    cell = f.view->GetGrid().GetCell(3, name);
    EXPECT_EQ(cell->GetCellMark()->strText, CString(L"③"));
    EXPECT_EQ(cell->GetCellMark()->clr, f.view->GetIoViewColor(ESCGuideLine16 - 3));
    marks->RemoveMark(f.stocks[2]);
    EXPECT_TRUE(f.view->GetGrid().GetCell(3, name)->GetCellMark()->strText.IsEmpty());
    marks->SetMerchModel(nullptr);
  }
  SetReportMarkSource(nullptr);
  marks->LoadFile(CString());
}

}  // namespace

namespace {

// Rows sorted in the grid move again as their values change; a selection made after the sort keeps to its
// stock whenever rows move, also when a server sort reply reorders them.
TEST(QuoteReport, ALocalSortKeepsItsOrderAsPricesMoveAndTheSelectionStaysOnItsStock)
{
  CReportFixture f;
  f.Create();
  ASSERT_TRUE(f.view->SetBlock(f.Group(L"自选", 8)));
  f.view->SelectMerchRow(f.stocks[3]);
  CCellID latest(0, f.ColumnOf(CReportScheme::ERHPriceNew));
  f.view->OnFixedRowClick(latest);  // descending: the group's prices rise with the index
  ASSERT_EQ(f.view->GetRowMerch(1), f.stocks[7]);
  ASSERT_TRUE(f.view->IsSortedLocally());
  // The sort itself leaves nothing selected; the stock picked after it is the one kept below.
  EXPECT_FALSE(f.view->GetGrid().GetSelectedCellRange().IsValid());
  EXPECT_FALSE(f.view->GetGrid().IsValid(f.view->GetGrid().GetFocusCell()));
  f.view->SelectMerchRow(f.stocks[3]);
  EXPECT_EQ(f.view->GetSelectedMerch(), f.stocks[3]);
  const int selectedRow = f.view->GetGrid().GetSelectedCellRange().GetMinRow();
  EXPECT_EQ(selectedRow, 5);

  // Stock 0 becomes the dearest: the re-sort shortly after its price puts it first.
  f.stocks[0]->m_pRealtimePrice->m_fPriceNew = 11.0f;
  f.view->OnVDataRealtimePriceUpdate(f.stocks[0]);
  ASSERT_TRUE(ProcessUntil([&] { return f.view->GetRowMerch(1) == f.stocks[0]; }, 10000));
  EXPECT_EQ(f.view->GetRowMerch(2), f.stocks[7]);
  EXPECT_EQ(f.view->GetRowMerch(9), nullptr);  // the input row stays last
  EXPECT_EQ(f.view->GetSelectedMerch(), f.stocks[3]);
  EXPECT_EQ(f.view->GetGrid().GetSelectedCellRange().GetMinRow(), selectedRow + 1);

  // The group's own order back: a price change moves nothing any more.
  CCellID name(0, f.ColumnOf(CReportScheme::ERHName));
  f.view->OnFixedRowClick(name);
  EXPECT_FALSE(f.view->IsSortedLocally());
  EXPECT_EQ(f.view->GetSelectedMerch(), f.stocks[3]);
  f.stocks[7]->m_pRealtimePrice->m_fPriceNew = 12.0f;
  f.view->OnVDataRealtimePriceUpdate(f.stocks[7]);
  f.view->SendMessage(WM_TIMER, KTimerIdReportResort, 0);
  EXPECT_EQ(f.view->GetRowMerch(1), f.stocks[0]);
  EXPECT_EQ(f.view->GetRowMerch(8), f.stocks[7]);

  // A configured block sorted by the server: its first answer after the click starts without a selection; a
  // later answer moves the selected stock, the selection goes with it.
  CScopedBlockConfig config(f.hub, {{77, 0, 10}});
  ASSERT_TRUE(config.loaded);
  ASSERT_TRUE(f.view->SetBlock(f.Logic(77, 10)));
  f.view->OnFixedRowClick(latest);
  const CMmiReqBlockReport& req = f.view->GetBlockReportRequest();
  CArray<CMerch*, CMerch*> first;
  for (int i = 0; i < 10; ++i) first.Add(f.stocks[i]);
  f.view->OnVDataBlockSortUpdate(77, req.m_eSortType, req.m_bDescSort, 0, 10, first);
  EXPECT_FALSE(f.view->GetGrid().GetSelectedCellRange().IsValid());
  f.view->SelectMerchRow(f.stocks[2]);
  ASSERT_EQ(f.view->GetGrid().GetSelectedCellRange().GetMinRow(), 3);
  CArray<CMerch*, CMerch*> reply;
  for (int i = 9; i >= 0; --i) reply.Add(f.stocks[i]);
  f.view->OnVDataBlockSortUpdate(77, req.m_eSortType, req.m_bDescSort, 0, 10, reply);
  ASSERT_EQ(f.view->GetRowMerch(8), f.stocks[2]);
  EXPECT_EQ(f.view->GetSelectedMerch(), f.stocks[2]);
  EXPECT_EQ(f.view->GetGrid().GetSelectedCellRange().GetMinRow(), 8);
  EXPECT_EQ(f.view->GetGrid().GetFocusCell().row, 8);
}

// A rebuild (new columns, a new block) keeps the selected row and the focus cell the user clicked while the new
// grid still has them; what falls outside goes back to the first data row.
TEST(QuoteReport, ARebuildKeepsTheClickedRowAndCellWhileTheGridHasThem)
{
  CReportFixture f;
  f.Create();
  ASSERT_TRUE(f.view->SetBlock(f.Market(1)));
  CGridCtrl& grid = f.view->GetGrid();
  auto click = [&](int row, int col) {
    CRect cell;
    ASSERT_TRUE(grid.GetCellRect(row, col, &cell));
    const LPARAM at = MAKELPARAM(cell.CenterPoint().x, cell.CenterPoint().y);
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    grid.SendMessage(WM_LBUTTONUP, 0, at);
    iotest::DrainPosted();
  };
  struct Case
  {
    const char* what;
    int clickRow;
    int clickCol;
    std::function<void()> rebuild;
    int wantRow;
    int wantFocusRow;
    int wantFocusCol;
  };
  T_HeadInfoGroup fewer = reporttest::MakeScheme(4, L"默认栏目", {1, 2, 6}, 70);
  const Case cases[] = {
      {"the column set changes", 6, 2,
       [&] {
         ASSERT_TRUE(f.scheme.ReplaceScheme(L"默认栏目", reporttest::MakeScheme(4, L"默认栏目", {1, 2, 14, 6, 11}, 70)));
         f.view->OnSchemeChanged(4, L"默认栏目");
       },
       6, 6, 2},
      {"the focus column is gone", 5, 4,
       [&] {
         ASSERT_TRUE(f.scheme.ReplaceScheme(L"默认栏目", fewer));
         f.view->OnSchemeChanged(4, L"默认栏目");
       },
       5, 1, 2},
      {"the block gets shorter than the selection", 9, 2, [&] { ASSERT_TRUE(f.view->SetBlock(f.Group(L"自选", 4))); },
       1, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    click(c.clickRow, c.clickCol);
    ASSERT_EQ(grid.GetSelectedCellRange().GetMinRow(), c.clickRow);
    ASSERT_EQ(grid.GetFocusCell().row, c.clickRow);
    c.rebuild();
    EXPECT_EQ(grid.GetColumnCount(), f.view->GetHeadInfo().m_aHeadInfos.GetSize());
    EXPECT_EQ(grid.GetSelectedCellRange().GetMinRow(), c.wantRow);
    EXPECT_EQ(grid.GetSelectedCellRange().GetMaxRow(), c.wantRow);
    EXPECT_EQ(grid.GetFocusCell().row, c.wantFocusRow);
    EXPECT_EQ(grid.GetFocusCell().col, c.wantFocusCol);
  }
}

// Home and End are the grid's own keys in a report: the focus row stays, Home takes the first scrolling column
// and End the last one.
TEST(QuoteReport, HomeAndEndKeepTheRowAndGoToTheFirstAndLastColumn)
{
  CReportFixture f;
  f.Create(CRect(0, 0, 320, 200));  // narrower than the columns: the grid scrolls sideways
  struct Case
  {
    const char* what;
    T_BlockDesc desc;
  };
  const Case cases[] = {
      {"market", f.Market(1)},
      {"group with its input row", f.Group(L"自选", 12)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(f.view->SetBlock(c.desc));
    iotest::DrainPosted();
    CGridCtrl& grid = f.view->GetGrid();
    const int column = f.ColumnOf(14);
    grid.SetFocusCell(2, column);
    grid.SetFocus();
    QTest::keyClick(grid.GetWidget(), Qt::Key_End);
    iotest::DrainPosted();
    EXPECT_EQ(grid.GetFocusCell(), CCellID(2, grid.GetColumnCount() - 1));
    QTest::keyClick(grid.GetWidget(), Qt::Key_Home);
    iotest::DrainPosted();
    EXPECT_EQ(grid.GetFocusCell(), CCellID(2, grid.GetFixedColumnCount()));
  }
}

// A double click edits in place only the code of a group; in a market, or any other column of a group,
// no editor opens, in lock mode or not.
TEST(QuoteReport, ADoubleClickOpensNoEditorOutsideTheCodeOfAGroup)
{
  CReportFixture f;
  CLockFrame frame;
  f.Create();
  struct Case
  {
    const char* what;
    T_BlockDesc desc;
    int columnId;
    BOOL lock;
  };
  const Case cases[] = {
      {"market, change", f.Market(1), 14, TRUE},
      {"market, change, no lock mode", f.Market(1), 14, FALSE},
      {"market, code", f.Market(1), CReportScheme::ERHCode, TRUE},
      {"group, change", f.Group(L"自选", 5), 14, TRUE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    frame.locked = c.lock;
    f.view->SetBlock(c.desc);
    CGridCtrl& grid = f.view->GetGrid();
    const int col = f.ColumnOf(c.columnId);
    CRect cell;
    ASSERT_TRUE(grid.GetCellRect(2, col, &cell));
    // On the text, which the report draws at the cell's right.
    const LPARAM at = MAKELPARAM(cell.right - 6, cell.CenterPoint().y);
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    grid.SendMessage(WM_LBUTTONUP, 0, at);
    grid.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    grid.SendMessage(WM_LBUTTONUP, 0, at);
    iotest::DrainPosted();
    CGridCellBase* edited = grid.GetCell(2, col);
    EXPECT_FALSE(edited && edited->IsEditing());
    EXPECT_TRUE(grid.GetEditableColumnsOnly());
    grid.EndEditing();
  }
}

}  // namespace

namespace {

// A report scrolled to the end of its list: when a screen writes fewer results into the group, the rows are
// shown down to the last one on a full page, not the last row alone or an empty page; when the window grows
// taller (the frame maximised after the start) the grid keeps its position, which lies within its range.
TEST(QuoteReport, AListThatBecomesShorterOrAWindowThatGrowsShowsItsRows)
{
  CReportFixture f;
  f.Create(CRect(0, 0, 520, 200));
  CGridCtrl& grid = f.view->GetGrid();
  const auto write = [&](int count) {
    CArray<CMerch*> results;
    for (int i = 0; i < count; ++i) results.Add(f.stocks[(size_t)i]);
    ASSERT_TRUE(f.blocks.SetBlockMerchs(L"选股结果", results));
    iotest::DrainPosted();
  };
  const auto toTheEnd = [&] {
    grid.SetFocus();
    for (int i = 0; i < 80; ++i) QTest::keyClick(grid.GetWidget(), Qt::Key_PageDown);
    iotest::DrainPosted();
  };
  // The rows shown whole: from the top row down to the last one that ends inside the client area.
  const auto whole = [&] { return grid.GetVisibleNonFixedCellRange(nullptr, TRUE, FALSE); };
  const auto fits = [&] {
    CRect client;
    grid.GetClientRect(&client);
    return ((int)client.Height() - grid.GetFixedRowHeight()) / grid.GetRowHeight(1);
  };

  write(60);
  ASSERT_TRUE(f.view->SetBlock(f.Group(L"选股结果", 60)));
  iotest::DrainPosted();
  ASSERT_EQ(grid.GetRowCount(), 62);
  toTheEnd();
  ASSERT_GT(grid.GetTopleftNonFixedCell(TRUE).row, 40);

  struct Case
  {
    const char* name;
    std::function<void()> change;
    int lastRow;  // the report's last row (its empty row)
    bool fullPage;  // the last page shown whole (else the top row stays where it was)
  };
  const Case cases[] = {
      {"a screen writes fewer results", [&] { write(15); }, 16, true},
      {"the same count again", [&] { write(15); }, 16, true},
      {"the window grows taller", [&] {
         f.view->MoveWindow(0, 0, 520, 330);
         iotest::DrainPosted();
       }, 16, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    toTheEnd();
    const int top = grid.GetTopleftNonFixedCell(TRUE).row;
    c.change();
    ASSERT_EQ(grid.GetRowCount(), c.lastRow + 1);
    const CCellRange shown = whole();
    EXPECT_EQ(shown.GetMaxRow(), c.lastRow);
    if (c.fullPage)
      EXPECT_GE(shown.GetMaxRow() - shown.GetMinRow() + 1, std::min(c.lastRow, fits()));
    else
      EXPECT_EQ(grid.GetTopleftNonFixedCell(TRUE).row, top);
  }
  const QImage image = f.view->GetWidget()->grab().toImage();
  image.save(QString::fromStdString(reporttest::PngPath("report_shorter_list.png")));
  // Fewer results than fit: every row from the first.
  write(3);
  EXPECT_EQ(grid.GetTopleftNonFixedCell(TRUE).row, 1);
  EXPECT_EQ(whole().GetMaxRow(), 4);
}

}  // namespace

namespace {

// A stock clicked, then a header click that sorts: the sort leaves no focus cell and no selection, so that
// PageDown turns to the second page of the new order instead of jumping to where the clicked stock went.
TEST(QuoteReport, ASortByAHeaderClickLeavesNoFocusSoPageDownShowsTheSecondPage)
{
  struct Case
  {
    const char* what;
    bool server;  // a configured block sorted by the server (its answer reverses the list), else a group
  };
  for (const Case& c : {Case{"a block sorted by the server", true}, Case{"a group sorted in the grid", false}}) {
    SCOPED_TRACE(c.what);
    CReportFixture f;
    CScopedBlockConfig config(f.hub, {{77, 0, kStocks}});
    ASSERT_TRUE(config.loaded);
    f.Create(CRect(0, 0, 520, 300));
    ASSERT_TRUE(f.view->SetBlock(c.server ? f.Logic(77, kStocks) : f.Group(L"自选", kStocks)));
    if (c.server) {
      // The block's first answer: its own order.
      CArray<CMerch*, CMerch*> own;
      for (int i = 0; i < kStocks; ++i) own.Add(f.stocks[(size_t)i]);
      const CMmiReqBlockReport& req = f.view->GetBlockReportRequest();
      f.view->OnVDataBlockSortUpdate(77, req.m_eSortType, req.m_bDescSort, 0, kStocks, own);
    }
    iotest::DrainPosted();
    CGridCtrl& grid = f.view->GetGrid();
    // The third row: its stock's change is among the smallest, the new order puts it far down.
    CRect cell;
    ASSERT_TRUE(grid.GetCellRect(3, 1, &cell));
    QTest::mouseClick(grid.GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(cell.CenterPoint().x, cell.CenterPoint().y));
    iotest::DrainPosted();
    CMerch* clicked = f.view->GetSelectedMerch();
    ASSERT_EQ(clicked, f.stocks[2]);
    ASSERT_TRUE(reporttest::ClickHeader(grid, f.ColumnOf(CReportScheme::ERHRiseFall)));
    iotest::DrainPosted();
    if (c.server) {
      // The frame reads the report's merchandise before the answer (the order form follows it): with nothing
      // selected that selects the first row shown, still in the old order.
      EXPECT_EQ(f.view->GetMerch(), f.stocks[0]);
      const CMmiReqBlockReport& req = f.view->GetBlockReportRequest();
      CArray<CMerch*, CMerch*> reply;
      for (int i = kStocks - 1; i >= 0; --i) reply.Add(f.stocks[(size_t)i]);
      f.view->OnVDataBlockSortUpdate(77, req.m_eSortType, req.m_bDescSort, 0, kStocks, reply);
      iotest::DrainPosted();
    }
    int moved = -1;
    for (int row = 1; row <= kStocks; ++row)
      if (f.view->GetRowMerch(row) == clicked) moved = row;
    ASSERT_GT(moved, 30) << "the clicked stock went down the new order";
    EXPECT_FALSE(grid.IsValid(grid.GetFocusCell()));
    EXPECT_FALSE(grid.GetSelectedCellRange().IsValid());

    const int perPage = grid.GetVisibleNonFixedCellRange(nullptr, TRUE, FALSE).GetRowSpan();
    ASSERT_GT(perPage, 3);
    ASSERT_EQ(grid.GetTopleftNonFixedCell(TRUE).row, 1);
    grid.SetFocus();
    QTest::keyClick(grid.GetWidget(), Qt::Key_PageDown);
    iotest::DrainPosted();
    // The grid turns a page of its height less twice the header row: the new page starts at the old one's last
    // rows, not at the stock that moved.
    const CCellRange shown = grid.GetVisibleNonFixedCellRange(nullptr, TRUE, FALSE);
    EXPECT_GE(shown.GetMinRow(), perPage);
    EXPECT_LE(shown.GetMinRow(), perPage + 1);
    EXPECT_TRUE(shown.InRange(grid.GetFocusCell().row, shown.GetMinCol())) << grid.GetFocusCell().row;
    EXPECT_FALSE(shown.InRange(moved, shown.GetMinCol()));
  }
}

// PageDown through the key on the grid turns the pages of the list and stops on its last instrument: the
// empty row after it (a group's input row) is neither selected nor left alone on a page of its own.
TEST(QuoteReport, PageDownStopsOnTheLastInstrumentNotTheEmptyRowUnderIt)
{
  struct Case
  {
    const char* what;
    bool market;  // else a group of `rows`
    int rows;
    int height;
  };
  const Case cases[] = {
      {"a market longer than the window, its last page shorter", true, kStocks, 200},
      {"a group longer than the window", false, 30, 200},
      {"a group that fits in the window", false, 3, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CReportFixture f;
    f.Create(CRect(0, 0, 520, c.height));
    ASSERT_TRUE(f.view->SetBlock(c.market ? f.Market(1) : f.Group(L"自选", c.rows)));
    iotest::DrainPosted();
    CGridCtrl& grid = f.view->GetGrid();
    const int last = c.rows;  // grid row of the last instrument; the empty row follows it
    ASSERT_EQ(grid.GetRowCount(), last + 2);
    grid.SetFocus();
    int previous = grid.GetFocusCell().row;
    for (int press = 0; press < 12; ++press) {
      QTest::keyClick(grid.GetWidget(), Qt::Key_PageDown);
      iotest::DrainPosted();
      const int row = grid.GetFocusCell().row;
      EXPECT_LE(row, last) << "press " << press;
      EXPECT_GE(row, previous) << "press " << press;
      EXPECT_EQ(grid.GetSelectedCellRange().GetMinRow(), row) << "press " << press;
      EXPECT_LE(grid.GetTopleftNonFixedCell(TRUE).row, last) << "press " << press;
      previous = row;
    }
    EXPECT_EQ(grid.GetFocusCell().row, last);
    EXPECT_EQ(f.view->GetSelectedMerch(), f.stocks[(size_t)last - 1]);
    EXPECT_TRUE(grid.IsCellVisible(last, grid.GetFocusCell().col));
    if (c.rows > 10) {
      // The last page shows whole: as many rows as fit, down to the empty row.
      const CCellRange shown = grid.GetVisibleNonFixedCellRange(nullptr, TRUE, FALSE);
      EXPECT_EQ(shown.GetMaxRow(), last + 1);
      EXPECT_GT(shown.GetMaxRow() - shown.GetMinRow(), 3);
      const QImage image = f.view->GetWidget()->grab().toImage();
      image.save(QString::fromStdString(reporttest::PngPath(c.market ? "report_pagedown_end.png" : "report_group_pagedown_end.png")));

      // From the top, the last stock picked (scrolled in at the bottom of the last page): PageDown there keeps
      // that page whole, not the last stock alone on top and an empty grid under it.
      f.view->SelectMerchRow(f.stocks[0]);
      f.view->SelectMerchRow(f.stocks[(size_t)last - 1]);
      iotest::DrainPosted();
      ASSERT_EQ(grid.GetFocusCell().row, last);
      const CCellRange atEnd = grid.GetVisibleNonFixedCellRange(nullptr, TRUE, FALSE);
      ASSERT_GT(atEnd.GetRowSpan(), 3);
      for (int press = 0; press < 2; ++press) {
        QTest::keyClick(grid.GetWidget(), Qt::Key_PageDown);
        iotest::DrainPosted();
        const CCellRange after = grid.GetVisibleNonFixedCellRange(nullptr, TRUE, FALSE);
        EXPECT_GE(after.GetRowSpan(), atEnd.GetRowSpan()) << "press " << press;
        EXPECT_GE(after.GetMaxRow(), last) << "press " << press;
        EXPECT_EQ(grid.GetFocusCell().row, last) << "press " << press;
      }
      f.view->GetWidget()->grab().toImage().save(
          QString::fromStdString(reporttest::PngPath(c.market ? "report_end_pagedown.png" : "report_group_end_pagedown.png")));
    }
  }
}

// A report derived from this one keeps a part of its own in the page element: written right after the
// opening tag, before the columns, and handed back to it when the page is read.
class CExtraPartReport : public CIoViewReport
{
public:
  BOOL ReadExtraXml(TiXmlElement* pElement) override
  {
    const TiXmlElement* extra = pElement->FirstChildElement("Extra");
    read = extra && extra->Attribute("value") ? extra->Attribute("value") : "";
    return TRUE;
  }
  CString GetExtraXml() override { return L"<Extra value=\"7\" />\n"; }
  std::string read = "-";
};

TEST(QuoteReport, ADerivedReportsOwnPartOfThePageElementIsWrittenAndReadBack)
{
  CReportFixture f;
  f.view = std::make_unique<CExtraPartReport>();
  f.view->SetViewData(&f.hub);
  f.Create();
  const CString xml = f.view->ToXml();
  const int open = xml.Find(L">\n");
  ASSERT_GT(open, 0);
  EXPECT_EQ(xml.Find(L"<Extra value=\"7\" />\n"), open + 2) << xml.GetString();
  EXPECT_GT(xml.Find(L"<HeadInfo"), xml.Find(L"<Extra")) << xml.GetString();
  TiXmlDocument doc;
  doc.Parse(platform::WideToUtf8(xml.GetString()).c_str());
  ASSERT_NE(doc.RootElement(), nullptr);

  CReportFixture g;
  auto* reader = new CExtraPartReport;
  g.view.reset(reader);
  g.view->SetViewData(&g.hub);
  g.Create();
  ASSERT_TRUE(g.view->FromXml(doc.RootElement()));
  EXPECT_EQ(reader->read, "7");
  // The report itself has no part of its own.
  CReportFixture h;
  h.Create();
  const CString plain = h.view->ToXml();
  EXPECT_EQ(plain.Find(L"<HeadInfo"), plain.Find(L">\n") + 2) << plain.GetString();
}

// A reconnect (or a page opened on the report) asks again through ForceRequestViewData: the report starts
// again from its first columns, and the position a page turn kept is gone.
TEST(QuoteReport, AForcedRequestPutsTheColumnsBackToTheFirstOne)
{
  CReportFixture f;
  f.Create(CRect(0, 0, 300, 200));
  ASSERT_TRUE(f.view->SetBlock(f.Market(1)));
  iotest::DrainPosted();
  CGridCtrl& grid = f.view->GetGrid();
  grid.SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
  const int scrolled = grid.GetScrollPos32(SB_HORZ);
  ASSERT_GT(scrolled, 0);
  // A page turn keeps the columns and stores where they were.
  f.view->ScrollPage(-1);
  EXPECT_GT(f.view->GetPageFirstRow(), 0);
  EXPECT_EQ(grid.GetScrollPos32(SB_HORZ), scrolled);
  EXPECT_EQ(f.view->GetPageHScrollPos(), scrolled);
  f.manager.requests.clear();
  f.view->ForceRequestViewData();
  EXPECT_EQ(grid.GetScrollPos32(SB_HORZ), 0);
  EXPECT_EQ(f.view->GetPageHScrollPos(), 0);
  EXPECT_EQ(grid.GetTopleftNonFixedCell(TRUE).col, grid.GetFixedColumnCount());
  const QImage image = f.view->GetWidget()->grab().toImage();
  image.save(QString::fromStdString(reporttest::PngPath("report_forced_request_columns.png")));
  // The prices of the rows shown are still asked for, once the request timer fires.
  f.FireRequestTimer();
  EXPECT_EQ(f.Sent(ECTReqRealtimePrice).size(), 1u);
}

// The group of a page element: its name and codes must read as UTF-8 and its markets as numbers, else the
// group or the member is left out; a page saved under the other script's name of the default group
// ("默認組合") opens that group under the name the store knows.
TEST(QuoteReport, TheSavedGroupOfAPageElementIsReadStrictly)
{
  struct T_SavedMerch
  {
    const char* market;
    const char* code;
  };
  struct Case
  {
    const char* what;
    const char* blockName;
    std::vector<T_SavedMerch> merchs;
    const wchar_t* name;  // the report's block afterwards
    std::vector<int> rows;
  };
  const Case cases[] = {
      {"a name that is no UTF-8 leaves the block as it was", "\xC3\x28\xFF", {{"1", "600001"}}, L"默认组合", {0, 1, 2}},
      {"members with a market that is no number or a damaged code are left out", "自选",
       {{"1", "600004"}, {"x1", "600005"}, {"1", "\xFF" "600006"}, {"1", "600007"}}, L"自选", {4, 7}},
      {"the default group saved under the other script", "默認組合", {{"1", "600009"}}, L"默认组合", {9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CReportFixture f;
    f.blocks.names = {L"默认组合", L"自选"};
    for (int i = 0; i < 3; ++i) f.blocks.defaults.Add(f.stocks[(size_t)i]);
    f.Create();
    ASSERT_EQ(f.view->GetBlockDesc().m_StrBlockName, CString(L"默认组合"));
    TiXmlDocument doc;
    doc.Parse(platform::WideToUtf8(f.view->ToXml().GetString()).c_str());
    TiXmlElement* root = doc.RootElement();
    ASSERT_NE(root, nullptr);
    while (TiXmlElement* old = root->FirstChildElement("block")) root->RemoveChild(old);
    TiXmlElement block("block");
    block.SetAttribute("blockname", c.blockName);
    for (const T_SavedMerch& m : c.merchs) {
      TiXmlElement merch("merch");
      merch.SetAttribute("market", m.market);
      merch.SetAttribute("code", m.code);
      block.InsertEndChild(merch);
    }
    root->InsertEndChild(block);
    ASSERT_TRUE(f.view->FromXml(root));
    EXPECT_EQ(f.view->GetBlockType(), EBTUserBlock);
    EXPECT_EQ(f.view->GetBlockDesc().m_StrBlockName, CString(c.name));
    std::vector<CMerch*> rows, expected;
    for (int i = 0; i < f.view->GetRowMerchs().GetSize(); ++i) rows.push_back(f.view->GetRowMerchs()[i]);
    for (int i : c.rows) expected.push_back(f.stocks[(size_t)i]);
    EXPECT_EQ(rows, expected);
  }
}

}  // namespace
