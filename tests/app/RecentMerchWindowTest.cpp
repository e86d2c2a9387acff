// The recent-merchandise window over the frame and a fake hub: opened from the status bar's 最近 pane once,
// its rows following the frame's list, one price request for the list, prices as they arrive (only the row
// of the merchandise priced), a double click opening a row's merchandise in the active view, Esc closing.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QWidget>

#include <memory>
#include <vector>

#include "app/MainFrame.h"
#include "controls/grid/GridCellSymbol.h"
#include "common/UiNotifyCenter.h"
#include "controls/statusbar/StatusBarEx.h"
#include "hub/ViewData.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewBase.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/SysFace.h"
#include "ioview/TavrinView.h"
#include "model/MmiCommQuote.h"
#include "model/Merch.h"
#include "platform/gui/Keys.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/WindowFrame.h"
#include "tests/app/FrameHubFixture.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TestImages.h"
#include "tests/hub/ViewDataTestSupport.h"
#include "tests/ioview/FrameTestSupport.h"
#include "ui/DlgRecentMerch.h"

namespace {

constexpr int KRecentKLineCmd = 33351;

QPoint QtPoint(const CPoint& p) { return QPoint(p.x, p.y); }

class RecentMerchWindowTest : public CFrameHubFixture
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(MakeHub(false));
    std::vector<CString> codes;
    for (int i = 0; i < 11; ++i) codes.push_back(CString::Formatted(L"6000%02d", i));
    hubtest::BuildModel(hub->m_MerchManager, {{0, codes}});
    for (int i = 0; i < 11; ++i) {
      ASSERT_TRUE(hub->m_MerchManager.FindMerch(codes[i], 0, merchs[i]));
      merchs[i]->m_StrName = CString::Formatted(L"股票%d", i);
      merchs[i]->m_iSaveDec = 2;
    }
    hub->m_eLoginState = CViewData::ELSLoginSuccess;
    owner.hub = hub.get();  // answers are pumped on the owner window
    platform::SetMessageBoxHook([](const platform::MessageBoxRequest&) { return IDOK; });
    frame = frametest::StartFrame(hub.get());
    ASSERT_NE(frame, nullptr);
    // The frame's hub hooks (a merchandise change lists the merchandise as recent) and one price service.
    T_ViewDataHooks hooks = hub->GetHooks();
    frame->AddHubHooks(hooks);
    hooks.GetServiceId = [](int, int) { return 1; };
    hub->SetHooks(std::move(hooks));
  }
  // A K-line view on a page of its own, active.
  CIoViewBase* OpenView()
  {
    CMPIChildFrame* page = frame->OpenNewPage(TRUE);
    return page ? frame->CreateIoView(KRecentKLineCmd, TRUE, &page->GetActiveMainViewPtr()->GetIoViewManager())
                : nullptr;
  }
  void TearDown() override { frametest::StopFrame(frame); }

  // A click on the status bar's 最近 pane.
  void ClickRecentPane()
  {
    CStatusBarEx* bar = frame->GetStatusBar();
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(bar->GetWidget(), Qt::LeftButton, Qt::NoModifier, QtPoint(bar->GetRecentPane().m_rect.CenterPoint()));
  }
  CDlgRecentMerch* Window() { return frame->GetRecentMerchWindow(); }
  CString Cell(int row, int col)
  {
    CString text = Window()->GetGrid().GetItemText(row, col);
    text.Trim();
    return text;
  }
  std::vector<hubtest::SentRequest> PriceRequests() const { return manager.OfType(ECTReqRealtimePrice); }
  void Price(CMerch* merch, float last, float prev)
  {
    auto* answer = new CMmiRespRealtimePrice();
    CRealtimePrice* price = hubtest::MakePrice(0, merch->m_StrCode, last, 1000);
    price->m_fPricePrevClose = prev;
    answer->m_aRealtimePrices.Add(price);
    manager.Deliver(answer);
  }

  CMerch* merchs[11] = {};
};

TEST_F(RecentMerchWindowTest, OpensOnceFromThePaneAndShowsTheHeaderWithoutARequestForAnEmptyList)
{
  ClickRecentPane();
  CDlgRecentMerch* window = Window();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->IsWindowVisible());
  CString caption;
  window->GetWindowText(caption);
  EXPECT_EQ(caption, CString(L"最新关注商品:"));
  EXPECT_EQ(window->GetGrid().GetRowCount(), 11);
  EXPECT_EQ(window->GetGrid().GetColumnCount(), 4);
  const std::vector<CString> header{L"名称", L"最新价", L"昨收价", L"涨幅"};
  for (int col = 0; col < 4; ++col) EXPECT_EQ(Cell(0, col), header[col]);
  for (int row = 1; row < 11; ++row) EXPECT_TRUE(Cell(row, 0).IsEmpty()) << row;
  EXPECT_TRUE(PriceRequests().empty());

  // A second click opens no second window.
  ClickRecentPane();
  EXPECT_EQ(Window(), window);

  // A language change writes the header again.
  window->GetGrid().SetItemText(0, 1, L"x");
  CUiNotifyCenter::Instance()->NotifyLanguageChanged();
  EXPECT_EQ(Cell(0, 1), CString(L"最新价"));

  // Esc closes it; the frame lets go and the next click makes a new one.
  MSG esc{window->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0};
  window->PreTranslateMessage(&esc);
  ASSERT_TRUE(hubtest::ProcessUntil([&] { return Window() == nullptr; }));
  ClickRecentPane();
  ASSERT_NE(Window(), nullptr);
  MSG enter{Window()->m_hWnd, WM_KEYDOWN, VK_RETURN, 0};
  Window()->PreTranslateMessage(&enter);
  ASSERT_TRUE(hubtest::ProcessUntil([&] { return Window() == nullptr; }));
}

TEST_F(RecentMerchWindowTest, RowsFollowTheListAndPricesFillOnlyTheirRow)
{
  CIoViewBase* view = OpenView();
  ASSERT_NE(view, nullptr);
  frame->ShowRecentMerchWindow();
  ASSERT_NE(Window(), nullptr);
  // Eleven viewed in turn leave the ten newest, newest in row 1; the window's request holds all ten.
  for (CMerch* merch : merchs) {
    manager.requests.clear();
    hub->OnViewMerchChanged(view, merch);
  }
  EXPECT_EQ(Cell(1, 0), CString(L"股票10"));
  EXPECT_EQ(Cell(10, 0), CString(L"股票1"));
  bool allTen = false;
  for (const hubtest::SentRequest& sent : PriceRequests()) allTen = allTen || sent.keys.size() == 10u;
  EXPECT_TRUE(allTen);
  // A repeat moves to row 1 without a second row.
  hub->OnViewMerchChanged(view, merchs[5]);
  EXPECT_EQ(Cell(1, 0), CString(L"股票5"));
  int fives = 0;
  for (int row = 1; row < 11; ++row) fives += Cell(row, 0) == CString(L"股票5");
  EXPECT_EQ(fives, 1);
  // Without a price: the name and three dashes.
  for (int col = 1; col < 4; ++col) EXPECT_EQ(Cell(1, col), CString(L"-")) << col;

  // A price of row 3's merchandise fills row 3 only: row 2's price, set meanwhile without a message, waits.
  CMerch* third = merchs[9];
  ASSERT_EQ(Cell(3, 0), CString(L"股票9"));
  merchs[10]->m_pRealtimePrice = std::unique_ptr<CRealtimePrice>(hubtest::MakePrice(0, L"600010", 5, 1000));
  Price(third, 11.0f, 10.0f);
  // The sign decides the colour and is not drawn.
  ASSERT_TRUE(hubtest::ProcessUntil([&] { return Cell(3, 1) == CString(L"+11.00"); }));
  EXPECT_EQ(Cell(3, 2), CString(L"10.00"));
  EXPECT_EQ(Cell(3, 3), CString(L"+10.00%"));
  EXPECT_EQ(Cell(2, 1), CString(L"-"));

  // A previous close of 0: the change is 0, shown as "-".
  Price(merchs[8], 9.0f, 0.0f);
  ASSERT_TRUE(hubtest::ProcessUntil([&] { return Cell(4, 1) == CString(L"+9.00"); }));
  EXPECT_EQ(Cell(4, 2), CString(L"-"));
  EXPECT_EQ(Cell(4, 3), CString(L"-"));

  // The signs decide the colours and are not drawn, in the change column too; the grid takes the whole client
  // area with its columns spread over it.
  CDlgRecentMerch* window = Window();
  for (int col : {1, 3}) {
    auto* symbol = dynamic_cast<CGridCellSymbol*>(window->GetGrid().GetCell(3, col));
    ASSERT_NE(symbol, nullptr) << col;
    EXPECT_EQ(symbol->GetSignFlags(), 0u) << col;
  }
  CRect client, gridRect;
  window->GetClientRect(&client);
  window->GetGrid().GetWindowRect(&gridRect);
  EXPECT_EQ(gridRect.Size(), client.Size());
  int columns = 0;
  for (int col = 0; col < 4; ++col) columns += window->GetGrid().GetColumnWidth(col);
  CRect inside;
  window->GetGrid().GetClientRect(&inside);
  EXPECT_EQ(columns, inside.Width());

  // Column 1 of row 3 is drawn in the rise colour.
  window->GetGrid().RedrawWindow();
  const QImage image = window->GetGrid().GetWidget()->grab().toImage();
  platform::FrameWidget(window)->grab().toImage().save(TestImagePath("recent_merch.png"));
  CRect cell;
  ASSERT_TRUE(window->GetGrid().GetCellRect(3, 1, &cell));
  const COLORREF rise = CFaceScheme::Instance()->GetSysColor(ESCRise);
  const double ratio = image.devicePixelRatio();
  int risePixels = 0;
  for (int y = cell.top; y < cell.bottom; ++y)
    for (int x = cell.left; x < cell.right; ++x) {
      const QColor c = image.pixelColor(int(x * ratio), int(y * ratio));
      risePixels += c.red() == GetRValue(rise) && c.green() == GetGValue(rise) && c.blue() == GetBValue(rise);
    }
  EXPECT_GT(risePixels, 5);
}

TEST_F(RecentMerchWindowTest, DoubleClickOpensTheRowInTheActiveView)
{
  CIoViewBase* view = OpenView();
  ASSERT_NE(view, nullptr);
  hub->OnViewMerchChanged(view, merchs[3]);
  hub->OnViewMerchChanged(view, merchs[0]);
  frame->ShowRecentMerchWindow();
  CDlgRecentMerch* window = Window();
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(Cell(2, 0), CString(L"股票3"));

  CRect header, row2, empty;
  ASSERT_TRUE(window->GetGrid().GetCellRect(0, 0, &header));
  ASSERT_TRUE(window->GetGrid().GetCellRect(2, 0, &row2));
  ASSERT_TRUE(window->GetGrid().GetCellRect(8, 0, &empty));
  QWidget* grid = window->GetGrid().GetWidget();
  QTest::mouseDClick(grid, Qt::LeftButton, Qt::NoModifier, QtPoint(header.CenterPoint()));
  QTest::mouseDClick(grid, Qt::LeftButton, Qt::NoModifier, QtPoint(empty.CenterPoint()));
  EXPECT_EQ(view->GetMerch(), merchs[0]);
  QTest::mouseDClick(grid, Qt::LeftButton, Qt::NoModifier, QtPoint(row2.CenterPoint()));
  ASSERT_TRUE(hubtest::ProcessUntil([&] { return view->GetMerch() == merchs[3]; }));
  // Viewing it put it in front: the open window follows.
  EXPECT_EQ(Cell(1, 0), CString(L"股票3"));
}

}  // namespace
