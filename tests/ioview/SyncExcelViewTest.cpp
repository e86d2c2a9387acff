// The synchronisation view with a recording worker and the tests' hub: blocks, rows, requests and the worker's
// messages.
#include <gtest/gtest.h>

#include <set>

#include <QCoreApplication>

#include "ioview/excel/IoViewSyncExcel.h"
#include "ioview/excel/SyncExcelThread.h"
#include "hub/ViewDataMessages.h"
#include "model/Merch.h"
#include "model/MmiCommPlugIn.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/TestHooks.h"
#include "tests/common/TempWorkDir.h"
#include "tests/ioview/RecordingSyncWorker.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "ui/DlgSyncExcel.h"

namespace {

struct CSyncViewFixture
{
  TempWorkDir work;
  iotest::CTestHub hub;
  CRecordingSyncWorker worker;
  CWnd host;
  CIoViewSyncExcel view;
  std::vector<platform::MessageBoxRequest> boxes;

  CSyncViewFixture()
  {
    SetSyncWorkerForTests(&worker, [this] { worker.stops++; });
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& r) {
      boxes.push_back(r);
      return IDOK;
    });
    host.CreateEx(0, nullptr, L"host", WS_POPUP, CRect(0, 0, 200, 200), nullptr, 0);
    view.CreateUnder(&host);
    view.SetViewData(&hub.hub);
    for (const wchar_t* code : {L"600000", L"600001", L"600002"}) Price(0, code);
    Price(1, L"000001");
  }
  ~CSyncViewFixture()
  {
    view.SetViewData(nullptr);
    if (view.GetSafeHwnd()) view.DestroyWindow();
    SetSyncWorkerForTests(nullptr);
    platform::SetMessageBoxHook({});
  }
  CRealtimePrice& Price(int market, const wchar_t* code)
  {
    CMerch* merch = hub.Merch(market, code);
    merch->m_iSaveDec = 2;
    if (!merch->m_pRealtimePrice) merch->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
    merch->m_pRealtimePrice->m_fPricePrevClose = 10.0f;
    merch->m_pRealtimePrice->m_fPriceNew = 10.5f;
    return *merch->m_pRealtimePrice;
  }
  T_SyncExcelBlock Block(const wchar_t* name, std::initializer_list<CMerch*> merchs, std::initializer_list<int> ids)
  {
    T_SyncExcelBlock block;
    block.m_Block.m_StrName = name;
    for (CMerch* m : merchs) block.m_Block.m_aMerchs.Add(m);
    for (int id : ids) {
      T_HeadInfo head;
      head.InitFromHeader(id);
      block.m_aHeads.Add(head);
    }
    block.m_iType = 3;
    block.m_StrSchemeName = L"mine";
    return block;
  }
  // The worker's answer to the initialisation, as it posts it.
  void InitAnswer(int ok)
  {
    view.SendMessage(KSyncMsgInitResult, (WPARAM)ok, 0);
  }
  size_t RequestsOfType(int type) const
  {
    size_t n = 0;
    for (const auto& r : hub.manager.requests) n += r.type == type;
    return n;
  }
};

}  // namespace

TEST(SyncExcelView, BlocksWaitForTheWorkbookAndMergeMeanwhile)
{
  CSyncViewFixture f;
  CMerch* a = f.hub.Merch(0, L"600000");
  CMerch* b = f.hub.Merch(0, L"600001");
  f.view.AddSyncBlock(f.Block(L"自选股", {a}, {1, 6}));
  ASSERT_EQ(f.worker.inits.size(), 1u);
  const std::string path = platform::WideToUtf8(f.worker.inits[0].GetString());
  EXPECT_TRUE(std::filesystem::path(path).is_absolute());
  EXPECT_EQ(std::filesystem::path(path).filename().string(), "同步到Excel数据.xlsx");
  // A second block of that name during the initialisation adds its merchandise to the pending one.
  f.view.AddSyncBlock(f.Block(L"自选股", {a, b}, {1, 6}));
  EXPECT_EQ(f.worker.inits.size(), 1u);
  ASSERT_EQ(f.view.GetPendingBlocks().GetSize(), 1);
  EXPECT_EQ(f.view.GetPendingBlocks()[0].m_Block.m_aMerchs.GetSize(), 2);
  EXPECT_TRUE(f.view.GetSyncBlocks().IsEmpty());

  f.InitAnswer(1);
  EXPECT_TRUE(f.view.GetPendingBlocks().IsEmpty());
  ASSERT_EQ(f.view.GetSyncBlocks().GetSize(), 1);
  EXPECT_TRUE(f.worker.sheets.count(L"自选股"));
  EXPECT_EQ(f.worker.shows, 1);
  ASSERT_EQ(f.worker.clears.size(), 1u);
  EXPECT_EQ(f.worker.clears[0].second, 4 * 1000 + 2);
  // Row 1: the column names, forced; rows 2 and 3 the merchandise with the cell rules' texts and colours.
  ASSERT_GE(f.worker.writes.size(), 6u);
  EXPECT_EQ(f.worker.writes[0].row, 1);
  EXPECT_EQ(f.worker.writes[0].force, 1);
  EXPECT_EQ(f.worker.writes[0].text, CString(L"代码"));
  EXPECT_EQ(f.worker.writes[2].text, CString(L"600000"));
  EXPECT_EQ(f.worker.writes[3].text, CString(L"10.50"));
  EXPECT_EQ(f.worker.writes[3].color, 1);
  EXPECT_EQ(f.worker.RowsWritten(0), (std::set<int>{1, 2, 3}));
  // One price request for both; no finance or index requests without their columns.
  EXPECT_EQ(f.RequestsOfType(ECTReqRealtimePrice), 1u);
  EXPECT_EQ(f.RequestsOfType(ECTReqPublicFile), 0u);
  EXPECT_TRUE(f.boxes.empty());
}

TEST(SyncExcelView, NewMerchandiseOfASynchronisedBlockAndPrices)
{
  CSyncViewFixture f;
  CMerch* a = f.hub.Merch(0, L"600000");
  CMerch* b = f.hub.Merch(0, L"600001");
  CMerch* c = f.hub.Merch(0, L"600002");
  f.view.AddSyncBlock(f.Block(L"自选股", {a}, {1, 6, 77}));
  f.InitAnswer(1);
  const size_t financeRequests = f.RequestsOfType(ECTReqPublicFile);
  EXPECT_EQ(financeRequests, 1u);  // a finance column: the file of each attended merchandise

  // Two new merchandise: their rows (3 and 4) and a blank row 5; the workbook shown again is the worker's call.
  size_t from = f.worker.writes.size();
  f.view.AddSyncBlock(f.Block(L"自选股", {a, b, c}, {1, 6, 77}));
  EXPECT_EQ(f.worker.RowsWritten(from), (std::set<int>{3, 4, 5}));
  for (size_t i = from; i < f.worker.writes.size(); i++)
    if (f.worker.writes[i].row == 5)
    {
      EXPECT_TRUE(f.worker.writes[i].text.IsEmpty());
    }
  EXPECT_EQ(f.worker.shows, 2);
  EXPECT_EQ(f.view.GetSyncBlocks()[0].m_Block.m_aMerchs.GetSize(), 3);
  EXPECT_EQ(f.RequestsOfType(ECTReqPublicFile), financeRequests + 2);
  // The same block again changes nothing.
  from = f.worker.writes.size();
  f.view.AddSyncBlock(f.Block(L"自选股", {a, b, c}, {1, 6, 77}));
  EXPECT_EQ(f.worker.writes.size(), from);

  // Two identical prices write the row once; a finance notice rewrites it anyway.
  f.Price(0, L"600000").m_fPriceNew = 9.5f;
  from = f.worker.writes.size();
  f.view.OnVDataRealtimePriceUpdate(a);
  f.view.OnVDataRealtimePriceUpdate(a);
  EXPECT_EQ(f.worker.writes.size() - from, 3u);
  EXPECT_EQ(f.worker.writes[from + 1].text, CString(L"9.50"));
  f.view.OnVDataPublicFileUpdate(a, 1);
  EXPECT_EQ(f.worker.writes.size() - from, 6u);
  // Merchandise of no block, and notices of another kind, write nothing.
  from = f.worker.writes.size();
  f.view.OnVDataRealtimePriceUpdate(f.hub.Merch(1, L"000001"));
  f.view.OnVDataPublicFileUpdate(a, 0);
  EXPECT_EQ(f.worker.writes.size(), from);
}

// A report's rows after a refill of them all: the synchronised block of that name follows their order.
TEST(SyncExcelView, AReportsRowsOrderTheSheetOfItsBlock)
{
  CSyncViewFixture f;
  CMerch* a = f.hub.Merch(0, L"600000");
  CMerch* b = f.hub.Merch(0, L"600001");
  CMerch* c = f.hub.Merch(0, L"600002");
  CMerch* other = f.hub.Merch(1, L"000001");
  f.view.AddSyncBlock(f.Block(L"自选股", {a, b, c}, {1, 6}));
  f.InitAnswer(1);
  ASSERT_TRUE(f.view.IsSyncBlock(L"自选股"));
  EXPECT_FALSE(f.view.IsSyncBlock(L"自选"));

  struct Case
  {
    const char* what;
    const wchar_t* block;
    std::vector<CMerch*> shown;
    std::vector<CMerch*> rows;  // the block's order afterwards; empty: nothing written
  };
  const Case cases[] = {
      {"another block's name", L"别的", {c, b, a}, {}},
      {"the order it has", L"自选股", {a, b, c}, {}},
      {"the shown ones first, the rest after them, strangers left out", L"自选股", {other, c, a}, {c, a, b}},
      {"reversed", L"自选股", {b, a, c}, {b, a, c}},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.what);
    const size_t from = f.worker.writes.size();
    const size_t clears = f.worker.clears.size();
    CArray<CMerch*> shown;
    for (CMerch* m : t.shown) shown.Add(m);
    f.view.FollowGridRows(t.block, shown);
    if (t.rows.empty()) {
      EXPECT_EQ(f.worker.writes.size(), from);
      EXPECT_EQ(f.worker.clears.size(), clears);
      continue;
    }
    // The sheet is cleared and written again, header and rows, in the new order.
    ASSERT_EQ(f.worker.clears.size(), clears + 1);
    EXPECT_EQ(f.worker.clears.back().first, CString(L"自选股"));
    EXPECT_EQ(f.worker.TextAt(from, 1, 1), CString(L"代码"));
    const CArray<CMerch*>& held = f.view.GetSyncBlocks()[0].m_Block.m_aMerchs;
    ASSERT_EQ(held.GetSize(), (INT_PTR)t.rows.size());
    for (size_t i = 0; i < t.rows.size(); i++) {
      EXPECT_EQ(held[(INT_PTR)i], t.rows[i]);
      EXPECT_EQ(f.worker.TextAt(from, (int)i + 2, 1), t.rows[i]->m_StrCode);
    }
  }
  // Later prices keep writing each merchandise in its new row.
  f.Price(0, L"600000").m_fPriceNew = 9.5f;
  const size_t from = f.worker.writes.size();
  f.view.OnVDataRealtimePriceUpdate(a);
  EXPECT_EQ(f.worker.RowsWritten(from), (std::set<int>{3}));
  EXPECT_EQ(f.worker.TextAt(from, 3, 2), CString(L"9.50"));
}

TEST(SyncExcelView, SchemesIndexSignalsAndTheEnd)
{
  CSyncViewFixture f;
  CMerch* a = f.hub.Merch(0, L"600000");
  f.view.AddSyncBlock(f.Block(L"板块", {a}, {1, 74}));
  f.InitAnswer(1);
  EXPECT_EQ(f.RequestsOfType(ECTReqPlugIn), 2u);  // index and push registration for the signal column

  size_t from = f.worker.writes.size();
  f.view.OnSchemeChanged(4, L"mine");
  f.view.OnSchemeChanged(3, L"other");
  EXPECT_EQ(f.worker.writes.size(), from);
  f.view.OnSchemeChanged(3, L"mine");
  EXPECT_EQ(f.worker.RowsWritten(from), (std::set<int>{1, 2}));

  // An index answer rewrites the row with the signal.
  CMmiRespMerchIndex answer;
  T_MerchIndexItem item;
  item.m_iMarketId = 0;
  item.m_StrCode = L"600000";
  item.m_iShortTerm = 2;
  answer.m_aMerchIndex.Add(item);
  from = f.worker.writes.size();
  f.view.OnVDataPluginPushUpdate(&answer);
  ASSERT_EQ(f.worker.writes.size() - from, 2u);
  EXPECT_EQ(f.worker.writes[from + 1].text, CString(L"●"));
  EXPECT_EQ(f.worker.writes[from + 1].clr, (COLORREF)0x00FFFF);

  // A lost worksheet takes its block; the workbook gone takes every block and stops the worker.
  f.view.SendMessage(KSyncMsgSheetLost, (WPARAM) new CString(L"别的"), 0);
  EXPECT_EQ(f.view.GetSyncBlocks().GetSize(), 1);
  f.view.SendMessage(KSyncMsgExcelGone, 0, 0);
  EXPECT_TRUE(f.view.GetSyncBlocks().IsEmpty());
  EXPECT_EQ(f.worker.stops, 1);
  EXPECT_TRUE(f.view.GetSmartAttendMerchs().IsEmpty());
  // The 20-second check still asks the worker (its instance starts one when none runs).
  const int checks = f.worker.checks;
  ASSERT_TRUE(platform::FireWindowTimer(f.view.GetSafeHwnd(), CIoViewSyncExcel::KTimerCheck));
  EXPECT_EQ(f.worker.checks, checks + 1);
  // Adding afterwards starts a new workbook.
  f.view.AddSyncBlock(f.Block(L"板块", {a}, {1}));
  EXPECT_EQ(f.worker.inits.size(), 2u);
}

TEST(SyncExcelView, FailuresAreReported)
{
  CSyncViewFixture f;
  f.view.AddSyncBlock(f.Block(L"甲", {f.hub.Merch(0, L"600000")}, {1}));
  f.view.AddSyncBlock(f.Block(L"乙", {f.hub.Merch(0, L"600001")}, {}));
  f.InitAnswer(1);
  // The block without columns fails; the other goes on.
  ASSERT_EQ(f.boxes.size(), 1u);
  EXPECT_EQ(f.boxes[0].text, CString(L"同步板块添加失败:\r\n    乙"));
  EXPECT_EQ(f.boxes[0].caption, CString(L"同步失败"));
  EXPECT_EQ(f.view.GetSyncBlocks().GetSize(), 1);
  // A failing rewrite is shown once, with the path and the reason.
  f.view.SendMessage(KSyncMsgWriteFailed, (WPARAM) new CString(L"/x/同步到Excel数据.xlsx\nNo space"), 0);
  f.view.SendMessage(KSyncMsgWriteFailed, (WPARAM) new CString(L"/x/同步到Excel数据.xlsx\nNo space"), 0);
  ASSERT_EQ(f.boxes.size(), 2u);
  EXPECT_EQ(f.boxes[1].text, CString(L"初始化Excel文件[/x/同步到Excel数据.xlsx]失败：No space"));
  EXPECT_EQ(f.boxes[1].caption, CString(L"错误"));
}

// The view frees the text of a failure notice its window never received. The hub's free-text notice, which
// carries a merchandise it does not own, must reach no such deleter when it is dropped in turn.
TEST(SyncExcelView, ADroppedNoticeOfTheHubKeepsItsMerchandise)
{
  CSyncViewFixture f;
  CWnd target;
  ASSERT_TRUE(target.CreateEx(0, nullptr, L"target", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  // The notice's merchandise stands in static memory here: freeing it would abort.
  alignas(CMerch) static unsigned char merch[sizeof(CMerch)] = {};
  ASSERT_TRUE(::PostMessage(target.GetSafeHwnd(), UM_ViewData_FreeText, (WPARAM)merch, 0));
  ASSERT_TRUE(::PostMessage(target.GetSafeHwnd(), KSyncMsgWriteFailed, (WPARAM) new CString(L"a\nb"), 0));
  target.DestroyWindow();
  QCoreApplication::sendPostedEvents();
}

TEST(SyncExcelView, TheBlockDialogRunsOverTheSynchronisedBlocks)
{
  CSyncViewFixture f;
  f.view.AddSyncBlock(f.Block(L"甲", {f.hub.Merch(0, L"600000")}, {1}));
  f.InitAnswer(1);
  int seen = 0;
  CDialog::SetModalTestHook([&](CDialog& dialog) -> INT_PTR {
    seen += dynamic_cast<CDlgSyncExcel*>(&dialog) != nullptr;
    return IDOK;  // nothing changed: nothing applied
  });
  const size_t from = f.worker.writes.size();
  f.view.ShowSyncDialog();
  CDialog::SetModalTestHook({});
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(f.view.GetSyncBlocks().GetSize(), 1);
  EXPECT_EQ(f.worker.writes.size(), from);
}
