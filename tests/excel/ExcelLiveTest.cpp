// The Excel commands of a logged-in terminal against marketsim over loopback, through the main frame as a user
// reaches them: 同步到Excel (33492) on a report makes the synchronised workbook in the user's Excel folder and
// keeps its rows current as prices are pushed; 导出到Excel (33491) writes the report's visible rows and 输出数据
// (32781) a K-line chart's bars. Every workbook is read back by the tests' own reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include <QTest>

#include "app/MainFrame.h"
#include "app/TavrinApp.h"
#include "chart/NodeSequence.h"
#include "common/NumberFormat.h"
#include "common/PathTable.h"
#include "features/blocks/BlockConfig.h"
#include "hub/ViewData.h"
#include "hub/ViewDataMessages.h"
#include "ioview/IoViewKLine.h"
#include "ioview/excel/IoViewSyncExcel.h"
#include "ioview/excel/SyncExcelCells.h"
#include "ioview/excel/SyncExcelThread.h"
#include "ioview/report/IoViewReport.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/RealtimePrice.h"
#include "platform/core/CodePage.h"
#include "platform/gui/CmdUI.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/DesktopOpener.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/TestHooks.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LiveLoginSession.h"
#include "tests/app/LiveMainFrame.h"
#include "tests/excel/XlsxTestReader.h"
#include "tests/platform/gui/GuiTestSupport.h"
#include "tests/report/ReportTestSupport.h"

namespace {

std::string LiveU8(const CString& s) { return platform::WideToUtf8(s.GetString()); }

// The logged-in session with a shown main frame that is the application's main window (the synchronisation's
// view is made under it), the save dialog answered with a path of the test and the desktop opener recorded.
struct CExcelLive
{
  CLiveLoginSession session{"excel_live", 85};
  std::unique_ptr<CMainFrame> frame;
  CViewData* hub = nullptr;
  std::vector<CString> opened;
  std::filesystem::path answer;  // the save dialog's answer
  int dialogs = 0;
  std::vector<CString> boxes;

  ~CExcelLive()
  {
    platform::SetLocalFileOpener({});
    platform::SetFileDialogHook({});
    if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
    CIoViewSyncExcel::Shutdown();
    theApp.m_pMainWnd = nullptr;
  }
  std::string Start()
  {
    std::string error = session.Start();
    if (!error.empty()) return error;
    hub = session.Hub();
    frame = std::make_unique<CMainFrame>(MakeAppMainFrameEnv());
    error = ShowLiveMainFrame(*frame, hub);
    if (!error.empty()) return error;
    theApp.m_pMainWnd = frame.get();
    platform::SetLocalFileOpener([this](const CString& path) {
      opened.push_back(path);
      return true;
    });
    platform::SetFileDialogHook([this](const platform::FileDialogRequest&, std::vector<CString>& paths) -> INT_PTR {
      ++dialogs;
      paths.push_back(CString(platform::Utf8ToWide(answer.string())));
      return IDOK;
    });
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& r) {
      boxes.push_back(r.text);
      return IDOK;
    });
    return {};
  }
  // Five stocks of market 1 that trade today, in model order.
  std::vector<CMerch*> Stocks()
  {
    std::vector<CMerch*> out;
    CMarket* market = nullptr;
    if (!hub->m_MerchManager.FindMarket(1, market)) return out;
    for (const auto& merch : market->m_aMerchs) {
      const CString& code = merch->m_StrCode;
      if (code.GetLength() == 6 && code[0] == L'6' && code != L"600115" && code != L"600326") out.push_back(merch.get());
      if (out.size() == 5) break;
    }
    return out;
  }
  // Sends a command that exports through the save dialog (answered with the file in the data folder) and
  // reads the workbook back: empty on success, else what went wrong.
  std::string Export(UINT id, const char* file, CXlsxTestReader& book)
  {
    answer = std::filesystem::current_path() / file;
    boxes.clear();
    const int before = dialogs;
    frame->SendMessage(WM_COMMAND, id, 0);  // the frame posts it on to the active view
    if (!ProcessUntil([&] { return !boxes.empty(); }, 10000)) return "no message box";
    if (dialogs != before + 1) return "the save dialog did not open once";
    if (boxes.size() != 1 || boxes[0] != CString(L"导出EXCEL成功.")) return "the box said " + LiveU8(boxes[0]);
    if (!book.Load(answer.string())) return book.Error();
    return {};
  }
  BOOL Enabled(UINT id)
  {
    CCmdUI ui(id, FALSE, FALSE, CString());
    frame->OnUpdateCmdUI(&ui);
    return ui.m_bEnabled;
  }
};

// Column ids: code, name, latest, previous close, change, volume.
T_HeadInfoGroup ExcelLiveColumns() { return reporttest::MakeScheme(1, L"国内证券", {1, 2, 6, 3, 14, 11}, 80); }

std::string CellText(const CXlsxTestReader& book, const std::string& ref)
{
  const CXlsxTestReader::T_ReadCell* cell = book.Cell(0, ref);
  return cell ? cell->m_text : std::string("<none>");
}

}  // namespace

TEST(ExcelLiveTest, SyncExportAndChartDataThroughTheFrame)
{
  EnsureGuiApplication();
  CExcelLive live;
  ASSERT_EQ(live.Start(), "");
  std::vector<CMerch*> stocks;
  ASSERT_TRUE(ProcessUntil([&] { return (stocks = live.Stocks()).size() == 5; }, 30000));

  // A report on a block of the five stocks, the active view of a new page.
  ASSERT_NE(live.frame->OpenNewPage(TRUE), nullptr);
  auto* report = dynamic_cast<CIoViewReport*>(live.frame->CreateIoView(33357, TRUE, nullptr));
  ASSERT_NE(report, nullptr);
  ASSERT_EQ(live.frame->GetActiveIoView(), report);
  report->SetHeadInfo(ExcelLiveColumns());
  T_BlockDesc desc;
  desc.m_eType = EBTSysBlock;
  desc.m_StrBlockName = L"测试板块";
  for (CMerch* merch : stocks) desc.m_aMerchs.Add(merch);
  ASSERT_TRUE(report->SetBlock(desc));
  report->ForceRequestViewData();
  ASSERT_TRUE(ProcessUntil([&] {
    for (CMerch* merch : stocks)
      if (!merch->m_pRealtimePrice || merch->m_pRealtimePrice->m_fPriceNew <= 0) return false;
    return true;
  }, 30000));
  EXPECT_TRUE(live.Enabled(33491));
  EXPECT_TRUE(live.Enabled(33492));

  // 33492: the workbook appears in the user's Excel folder with the block's sheet, header and rows, and is
  // handed once to the desktop's program.
  const std::filesystem::path workbook =
      (std::filesystem::absolute(LiveU8(GetUserExcelPath())) / "同步到Excel数据.xlsx").lexically_normal();
  live.frame->SendMessage(WM_COMMAND, 33492, 0);
  ASSERT_TRUE(ProcessUntil([&] { return !live.opened.empty(); }, 20000));
  EXPECT_EQ(live.dialogs, 0) << "a first workbook takes the default file without asking";
  ASSERT_EQ(live.opened.size(), 1u);
  EXPECT_EQ(std::filesystem::path(LiveU8(live.opened[0])), workbook);
  CSyncExcelThread* worker = CSyncExcelThread::Peek();
  ASSERT_NE(worker, nullptr);
  CXlsxTestReader book;
  auto rowsWritten = [&] {
    if (!book.Load(workbook.string())) return false;
    return CellText(book, "A6") == LiveU8(stocks[4]->m_StrCode);
  };
  ASSERT_TRUE(ProcessUntil(rowsWritten, 20000)) << book.Error();
  EXPECT_EQ(book.SheetNames(), std::vector<std::string>{"测试板块"});
  const T_HeadInfoGroup columns = ExcelLiveColumns();
  for (int c = 0; c < columns.m_aHeadInfos.GetSize(); ++c) {
    const std::string ref = std::string(1, (char)('A' + c)) + "1";
    EXPECT_EQ(CellText(book, ref), LiveU8(columns.m_aHeadInfos[c].m_StrHeadName)) << ref;
  }
  EXPECT_EQ(CellText(book, "C1"), "最新");
  for (size_t i = 0; i < stocks.size(); ++i) {
    const std::string row = std::to_string(i + 2);
    EXPECT_EQ(CellText(book, "A" + row), LiveU8(stocks[i]->m_StrCode));
    EXPECT_EQ(CellText(book, "B" + row), LiveU8(stocks[i]->m_StrName));
  }
  EXPECT_EQ(book.Cell(0, "A7"), nullptr);

  // A push that moves a listed stock's latest price reaches the file at the next rewrite: the latest column of
  // its row shows a price the stock took after the first write.
  // The count first, then the file: a rewrite in between is in what the test compares against.
  const int savesBefore = worker->GetSaveCount();
  ASSERT_TRUE(book.Load(workbook.string())) << book.Error();
  std::vector<std::string> first(stocks.size());
  for (size_t i = 0; i < stocks.size(); ++i) first[i] = CellText(book, "C" + std::to_string(i + 2));
  std::vector<std::set<std::string>> later(stocks.size());
  auto priceText = [](CMerch* merch) {
    T_SyncRowInput input;
    input.m_pMerch = merch;
    input.m_Price = *merch->m_pRealtimePrice;
    return LiveU8(MakeSyncExcelCellText(input, CReportScheme::ERHPriceNew).m_StrText);
  };
  live.hub->RebuildPushRegistrations();
  size_t moved = stocks.size();
  ASSERT_TRUE(ProcessUntil([&] {
    for (size_t i = 0; i < stocks.size(); ++i) later[i].insert(priceText(stocks[i]));
    if (!book.Load(workbook.string())) return false;
    for (size_t i = 0; i < stocks.size(); ++i) {
      const std::string now = CellText(book, "C" + std::to_string(i + 2));
      if (now != first[i] && later[i].count(now)) {
        moved = i;
        return true;
      }
    }
    return false;
  }, 60000)) << "no pushed price reached the workbook";
  // The worker counts a rewrite just after the file took its place.
  EXPECT_TRUE(ProcessUntil([&] { return worker->GetSaveCount() > savesBefore; }, 5000));
  EXPECT_EQ(CellText(book, "A" + std::to_string(moved + 2)), LiveU8(stocks[moved]->m_StrCode));

  // The 20-second check finds the file as the worker wrote it: the block stays synchronised.
  CIoViewSyncExcel* sync = CIoViewSyncExcel::Peek();
  ASSERT_NE(sync, nullptr);
  platform::FireWindowTimer(sync->m_hWnd, CIoViewSyncExcel::KTimerCheck);
  worker->HasSheet(L"-");  // the check has run on the worker, and posted what it found, when this returns
  guitest::Drain();
  EXPECT_EQ(sync->GetSyncBlocks().GetSize(), 1);
  EXPECT_NE(CSyncExcelThread::Peek(), nullptr);

  // 33491: the report's visible rows under the block's name.
  EXPECT_EQ(live.frame->GetActiveIoView(), report) << "the synchronisation's view never becomes the active view";
  CXlsxTestReader exported;
  ASSERT_EQ(live.Export(33491, "report.xlsx", exported), "");
  EXPECT_EQ(CellText(exported, "A1"), "测试板块");
  // Row 2 the grid's header, then one row per stock on the screen.
  char codeColumn = 0;
  for (char c = 'A'; c <= 'H' && !codeColumn; ++c)
    if (CellText(exported, std::string(1, c) + "2") == "代码") codeColumn = c;
  ASSERT_NE(codeColumn, 0);
  for (size_t i = 0; i < stocks.size(); ++i)
    EXPECT_EQ(CellText(exported, std::string(1, codeColumn) + std::to_string(i + 3)), LiveU8(stocks[i]->m_StrCode)) << i;
  // Below the stocks at most the grid's empty last row.
  const CXlsxTestReader::T_ReadCell* after = exported.Cell(0, std::string(1, codeColumn) + "8");
  EXPECT_TRUE(!after || after->m_text.empty()) << after->m_text;
  EXPECT_EQ(exported.Cell(0, std::string(1, codeColumn) + "9"), nullptr);

  // 32781 on a K-line chart of the first stock: one row per bar below the header, with the bar's close.
  ASSERT_NE(live.frame->OpenNewPage(TRUE), nullptr);
  auto* kline = dynamic_cast<CIoViewKLine*>(live.frame->CreateIoView(33351, TRUE, nullptr));
  ASSERT_NE(kline, nullptr);
  live.hub->OnViewMerchChanged(kline, stocks[0]);
  kline->ForceRequestViewData();
  ASSERT_TRUE(ProcessUntil([&] {
    CNodeSequence* nodes = kline->GetExportNodes();
    return nodes && nodes->GetSize() > 20;
  }, 30000));
  EXPECT_TRUE(live.Enabled(32781));
  // Day bars: the count stays while the export waits for its turn, and the first bar is history.
  CNodeSequence* nodes = kline->GetExportNodes();
  const int bars = nodes->GetSize();
  CNodeData firstBar;
  ASSERT_TRUE(nodes->GetAt(0, firstBar));
  // Rows 1 and 2 the title and the header, then one row per bar; the first bar's close in column E.
  CXlsxTestReader chart;
  ASSERT_EQ(live.Export(32781, "kline.xlsx", chart), "");
  EXPECT_EQ(CellText(chart, "A1"), "代码" + LiveU8(stocks[0]->m_StrCode));
  EXPECT_EQ(CellText(chart, "E2"), "收盘价");
  const std::string lastRow = std::to_string(bars + 2);
  EXPECT_NE(chart.Cell(0, "A" + lastRow), nullptr);
  EXPECT_EQ(chart.Cell(0, "A" + std::to_string(bars + 3)), nullptr);
  EXPECT_EQ(CellText(chart, "E3"), LiveU8(FloatToString(firstBar.m_fClose, stocks[0]->m_iSaveDec, FALSE, TRUE, FALSE)));
}

// A synchronised report of a configured block sorted by a click on a header: once the server's order has refilled
// the rows, the worksheet lists the block's stocks in the order the report shows them.
TEST(ExcelLiveTest, ASynchronisedReportsSheetFollowsTheServersOrder)
{
  EnsureGuiApplication();
  CExcelLive live;
  ASSERT_EQ(live.Start(), "");
  // The prefix block of the server's file: the Shanghai A shares 600000 to 600099.
  CBlockLikeMarket* block = nullptr;
  ASSERT_TRUE(ProcessUntil([&] {
    CBlockConfig* config = CBlockConfig::Peek();
    block = config && config->IsLoaded() ? config->FindBlock(7008) : nullptr;
    return block && block->m_blockInfo.m_aSubMerchs.GetSize() > 20;
  }, 30000));
  ASSERT_NE(live.frame->OpenNewPage(TRUE), nullptr);
  auto* report = dynamic_cast<CIoViewReport*>(live.frame->CreateIoView(33357, TRUE, nullptr));
  ASSERT_NE(report, nullptr);
  report->SetHeadInfo(ExcelLiveColumns());
  T_BlockDesc desc;
  desc.m_eType = EBTLogicBlock;
  desc.m_iId = 7008;
  desc.m_StrBlockName = block->m_blockInfo.m_StrBlockName;
  desc.m_aMerchs.Copy(block->m_blockInfo.m_aSubMerchs);
  ASSERT_TRUE(report->SetBlock(desc));
  report->ForceRequestViewData();
  // The block opens in the server's order of the change percent.
  ASSERT_TRUE(ProcessUntil([&] {
    CMerch* first = report->GetRowMerch(1);
    return report->GetSortReplyCount() > 0 && first && first->m_pRealtimePrice &&
           report->GetSmartAttendMerchs().GetSize() > 5;
  }, 30000));

  // The visible stocks, in the market's order, become the synchronised block.
  live.frame->SendMessage(WM_COMMAND, 33492, 0);
  ASSERT_TRUE(ProcessUntil([&] { return !live.opened.empty(); }, 20000));
  CIoViewSyncExcel* sync = CIoViewSyncExcel::Peek();
  ASSERT_NE(sync, nullptr);
  ASSERT_EQ(sync->GetSyncBlocks().GetSize(), 1);
  const CString name = report->GetBlockDesc().m_StrBlockName;
  ASSERT_EQ(sync->GetSyncBlocks()[0].m_Block.m_StrName, name);
  std::set<CMerch*> members;
  std::vector<std::string> before;
  for (CMerch* merch : sync->GetSyncBlocks()[0].m_Block.m_aMerchs) {
    members.insert(merch);
    before.push_back(LiveU8(merch->m_StrCode));
  }
  const std::string workbook = LiveU8(live.opened[0]);
  CXlsxTestReader book;
  auto sheetCodes = [&] {
    std::vector<std::string> codes;
    for (size_t i = 0; i < before.size(); ++i) codes.push_back(CellText(book, "A" + std::to_string(i + 2)));
    return codes;
  };
  ASSERT_TRUE(ProcessUntil([&] { return book.Load(workbook) && sheetCodes() == before; }, 20000)) << book.Error();

  // The user clicks the previous close's header: the server's order (highest first) refills every row.
  CGridCtrl& grid = report->GetGrid();
  int prevClose = -1;
  for (int c = 0; c < grid.GetColumnCount(); ++c)
    if (report->GetColumnId(c) == CReportScheme::ERHPrevClose) prevClose = c;
  ASSERT_GE(prevClose, 0);
  grid.EnsureVisible(0, prevClose);
  CRect header;
  ASSERT_TRUE(grid.GetCellRect(0, prevClose, &header));
  const int replies = report->GetSortReplyCount();
  QTest::mouseClick(grid.GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(header.CenterPoint().x, header.CenterPoint().y));
  ASSERT_TRUE(ProcessUntil([&] { return report->GetSortReplyCount() > replies; }, 30000));
  auto reportOrder = [&] {
    std::vector<std::string> codes;
    for (int r = 1; r < grid.GetRowCount(); ++r)
      if (CMerch* merch = report->GetRowMerch(r); merch && members.count(merch)) codes.push_back(LiveU8(merch->m_StrCode));
    return codes;
  };
  std::vector<std::string> after = reportOrder();
  ASSERT_EQ(after.size(), before.size());
  ASSERT_NE(after, before) << "the order of the previous close should differ from the change percent's";
  // A previous close does not change during the day: the order holds, and the file shows it after the
  // report's hand-off and the worker's next rewrite.
  ASSERT_TRUE(ProcessUntil([&] { return book.Load(workbook) && sheetCodes() == after; }, 20000)) << book.Error();
  EXPECT_EQ(reportOrder(), after);
}
