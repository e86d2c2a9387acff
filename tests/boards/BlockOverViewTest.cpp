// The market overview against a hub over a recording market-data manager: the requests at creation and on its
// timer, the rows an answer fills, the column widths at 1000 and 1001 pixels and by font, the index strip and
// the colours as drawn.

#include "ioview/boards/IoViewBlockOverView.h"

#include <gtest/gtest.h>

#include <memory>

#include "ioview/IoViewManager.h"
#include "model/MmiCommPlugIn.h"
#include "platform/gui/TestHooks.h"
#include "tests/boards/BoardsTestSupport.h"

namespace {

using boardstest::CBoardsHub;

struct COverViewFixture : CBoardsHub
{
  COverViewFixture()
  {
    view = std::make_unique<CIoViewBlockOverView>();
    view->SetViewData(&hub);
  }
  ~COverViewFixture()
  {
    if (view->GetSafeHwnd()) view->DestroyWindow();
    view.reset();
    if (host.GetSafeHwnd()) host.DestroyWindow();
  }
  void Create(const CRect& rc)
  {
    ASSERT_TRUE(iotest::CreateIn(host, *view, rc));
    boardstest::SetTestFace(*view);
    iotest::DrainPosted();
  }
  // The hub's copy as an answer leaves it, then its notice.
  void Answer(const std::vector<T_BlockOverViewData>& records)
  {
    auto* answer = new CMmiRespBlockOverView();  // the hub's queue owns it
    for (const auto& r : records) answer->m_aOverView.Add(r);
    hub.m_eLoginState = CViewData::ELSLoginSuccess;
    manager.Queue(answer);
    hub.PumpDataResponses();
    view->OnVDataBlockOverViewUpdate(0);
  }

  iotest::CFakeFrame frame;
  CFaceScheme face;
  CWnd host;
  std::unique_ptr<CIoViewBlockOverView> view;
};

T_BlockOverViewData OverViewRecord(int id, int count, int rise, int fall, float volume, float amount, float buy, float sell)
{
  T_BlockOverViewData r;
  r.m_iBlockId = id;
  r.m_iMerchCount = count;
  r.m_iRiseCount = rise;
  r.m_iFallCount = fall;
  r.m_fVolume = volume;
  r.m_fAmount = amount;
  r.m_fBuyAmount = buy;
  r.m_fSellAmount = sell;
  return r;
}

TEST(BlockOverView, RequestsRowsAndTheirTexts)
{
  COverViewFixture f;
  CBoardsHub::Price(f.Merch(boardstest::kIndexMarket, L"HSI"), 20000, 19900, 2e9f).m_fAmount = 8e10f;
  f.Create(CRect(0, 0, 1000, 500));
  // Creation: the overview and the four index prices; every 10 s the overview alone.
  EXPECT_EQ(f.SentPlugIns(EPTReqBlockOverView), 1);
  ASSERT_EQ(f.Sent(ECTReqRealtimePrice).size(), 1u);
  EXPECT_EQ(f.Sent(ECTReqRealtimePrice)[0].keys.size(), 4u);
  EXPECT_EQ(f.view->GetSmartAttendMerchs().GetSize(), 4);
  ASSERT_TRUE(platform::FireWindowTimer(f.view->GetSafeHwnd(), KTimerIdOverViewRefresh));
  EXPECT_EQ(f.SentPlugIns(EPTReqBlockOverView), 2);
  EXPECT_EQ(f.Sent(ECTReqRealtimePrice).size(), 1u);

  f.Answer({OverViewRecord(1, 2000, 900, 800, 1e9f, 4e10f, 3e10f, 1e10f), OverViewRecord(2002, 1500, 700, 600, 5e8f, 12345678, 0, 0),
            OverViewRecord(2, 10, 12, 3, 0, 0.5f, 5000, 6000)});
  CGridCtrlSys& grid = f.view->GetGrid();
  struct Case
  {
    int row, col;
    const wchar_t* text;
  };
  for (const Case& c : {Case{1, 1, L"2000"}, Case{1, 4, L"300"}, Case{1, 5, L"2.00B"}, Case{1, 6, L"80.00B"},
                        Case{1, 7, L"60.00B"}, Case{1, 8, L"20.00B"}, Case{1, 9, L"40.00B"},
                        // no index: the record's own amounts; buy plus sell 0 takes them too
                        Case{2, 6, L"12.35M"}, Case{2, 7, L"-"}, Case{2, 9, L"-"},
                        // a negative unchanged count and a negative inflow
                        Case{13, 4, L"-5"}, Case{13, 5, L"-"}, Case{13, 6, L"0.50"}, Case{13, 7, L"5000"},
                        Case{13, 9, L"-1000"},
                        Case{6, 1, L""}}) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col));
    EXPECT_EQ(grid.GetItemText(c.row, c.col), CString(c.text));
  }
  // An answer of one record changes that block in the hub's copy; the other rows keep their texts.
  f.Answer({OverViewRecord(2002, 1501, 700, 600, 5e8f, 1, 0, 0)});
  EXPECT_EQ(grid.GetItemText(2, 1), CString(L"1501"));
  EXPECT_EQ(grid.GetItemText(1, 1), CString(L"2000"));

  const QImage image = boardstest::Render(*f.view);
  image.save(QString::fromStdString(boardstest::PngPath("overview_board.png")));
  auto cellOnView = [&](int row, int col) {
    CRect rc;
    grid.GetCellRect(row, col, &rc);
    grid.ClientToScreen(&rc);
    f.view->ScreenToClient(&rc);
    return rc;
  };
  EXPECT_TRUE(boardstest::HasColour(image, cellOnView(1, 0), KOverViewLabelColour));
  EXPECT_TRUE(boardstest::HasColour(image, cellOnView(1, 3), RGB(255, 200, 225)));
  EXPECT_TRUE(boardstest::HasColour(image, cellOnView(8, 3), RGB(255, 225, 200)));
  EXPECT_TRUE(boardstest::HasColour(image, f.view->GetTitleRect(), KOverViewTitleColour));
  const CRect strip = f.view->GetIndexEntry(0).m_Rect;
  EXPECT_TRUE(boardstest::HasColour(image, strip, KOverViewStripColour));
  EXPECT_TRUE(boardstest::HasColour(image, strip, RGB(220, 0, 0)));  // HSI rose: its price in the rise colour
  EXPECT_EQ(CIoViewManager::GetIoViewObjectByCmd(KBlockOverViewCmd)->m_pIoViewClass, RUNTIME_CLASS(CIoViewBlockOverView));
  EXPECT_EQ(CIoViewManager::GetIoViewString(f.view.get()), CString(L"CIoViewBlockOverView"));
}

TEST(BlockOverView, ColumnWidthsByClientWidthAndFont)
{
  struct Case
  {
    int width;
    bool spread;
  };
  for (const Case& c : {Case{1000, false}, Case{1001, true}}) {
    SCOPED_TRACE(c.width);
    COverViewFixture f;
    f.Create(CRect(0, 0, c.width, 400));
    CGridCtrlSys& grid = f.view->GetGrid();
    if (c.spread) {
      CRect client;
      grid.GetClientRect(&client);
      int sum = 0;
      for (int i = 0; i < KOverViewColumns; ++i) sum += grid.GetColumnWidth(i);
      EXPECT_EQ(sum, client.Width());
    } else {
      for (int i = 0; i < KOverViewColumns; ++i) EXPECT_EQ(grid.GetColumnWidth(i), i == 0 ? 100 : i < 5 ? 70 : 150);
    }
  }
  // A narrow board: the sample text is wider than a quarter, every entry takes its width.
  COverViewFixture f;
  f.Create(CRect(0, 0, 300, 300));
  const int w = f.view->GetIndexEntry(0).m_Rect.Width();
  EXPECT_GT(w, 300 / 4);
  EXPECT_EQ(f.view->GetIndexEntry(3).m_Rect.left, 3 * w);
  // By font: "一" × the fixed width / 16.
  f.view->SetColumnWidthsByFont(false);
  const int cx = std::abs(f.view->GetGrid().GetFontSampleExtent(f.view->GetIoViewFont(ESFBig), TRUE).cx);
  EXPECT_EQ(f.view->GetGrid().GetColumnWidth(5), cx * 150 / 16);
}

}  // namespace
