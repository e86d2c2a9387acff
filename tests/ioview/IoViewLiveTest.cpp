// A stand-in quote-report view bound to the live hub after a login against marketsim in this process (the
// test plays the login dialog's part, as the application tests do): it shows a merchandise of the
// synthetic market and redraws when its price moves.

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "app/MainFrame.h"
#include "app/TavrinApp.h"
#include "app/TavrinDoc.h"
#include "controls/BiSplitterWnd.h"
#include "hub/ViewData.h"
#include "hub/ViewDataMessages.h"
#include "tests/ioview/IoViewStandIn.h"
#include "ioview/FaceScheme.h"
#include "ioview/MDIClientEx.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/TavrinView.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "platform/gui/MessageBox.h"
#include "tests/app/AppTestFolder.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LiveLoginSession.h"
#include "tests/app/LoginStandIn.h"
#include "tests/app/MarketsimLogin.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "tests/ioview/StandInRecordScope.h"

namespace {

QImage Grab(CWnd& view) { return view.GetWidget()->grab().toImage(); }

TEST(IoViewLiveTest, StandInReportShowsALiveMerchandiseAndRedrawsWhenItsPriceMoves)
{
  CStandInRecordScope standIns{12, 13, 14};
  CLiveLoginSession session("ioview_live", 7);
  ASSERT_EQ(session.Start(), "");
  CViewData* hub = session.Hub();

  {
    CMainFrame frame(MakeAppMainFrameEnv());
    ASSERT_TRUE(frame.LoadFrame());
    hub->SetOwnerWindow(frame.GetSafeHwnd());
    frame.SendMessage(UM_MainFrame_StartUp, 0, 0);

    CMerch* merch = nullptr;
    for (const auto& breed : hub->m_MerchManager.m_aBreeds)
      for (const auto& m : breed->m_aMarkets)
        if (!merch && !m->m_aMerchs.empty()) merch = m->m_aMerchs.front().get();
    ASSERT_NE(merch, nullptr);

    CWnd host;
    CIoViewStandIn view(4);
    view.SetViewData(hub);
    ASSERT_TRUE(iotest::CreateIn(host, view, CRect(0, 0, 420, 180)));
    EXPECT_GT(view.GetViewId(), 0);  // from the frame
    view.OnVDataMerchChanged(merch->m_iMarketId, merch->m_StrCode, merch);
    hub->RebuildPushRegistrations();

    ASSERT_TRUE(ProcessUntil([&] { return view.GetPriceNoticeCount() > 0 && merch->m_pRealtimePrice; }, 30000));
    iotest::DrainPosted();
    const QImage first = Grab(view);
    const float firstPrice = merch->m_pRealtimePrice->m_fPriceNew;
    const int notices = view.GetPriceNoticeCount();

    // The background is the face's background colour.
    const COLORREF background = view.GetIoViewColor(ESCBackground);
    EXPECT_EQ(first.pixelColor(first.width() - 3, first.height() - 3),
              QColor(GetRValue(background), GetGValue(background), GetBValue(background)));

    // Pushes move the price; the price area is drawn anew.
    ASSERT_TRUE(ProcessUntil([&] { return merch->m_pRealtimePrice->m_fPriceNew != firstPrice && view.GetPriceNoticeCount() > notices; }, 30000));
    iotest::DrainPosted();
    const QImage second = Grab(view);
    const CRect price = view.GetPriceRect();
    const QRect area(price.left, price.top, price.Width(), price.Height());
    EXPECT_NE(first.copy(area), second.copy(area));
    second.save(QString::fromStdString(iotest::PngPath("ioview_live_report.png")));

    // Pages of the frame: one split in two with live stand-ins, one with a tabbed splitter.
    frame.MoveWindow(0, 0, 1000, 700);
    frame.ShowWindow(SW_SHOW);
    ASSERT_NE(frame.OpenNewPage(FALSE), nullptr);
    CMPIChildFrame* tabbed = frame.GetActivePage();
    tabbed->InsertViewToLayout(frame.GetActiveMainView(), ELITab, 0.5);
    ASSERT_NE(frame.OpenNewPage(TRUE), nullptr);
    auto* left = dynamic_cast<CIoViewStandIn*>(frame.CreateIoView(33386, TRUE, nullptr));
    ASSERT_NE(left, nullptr);
    left->OnVDataMerchChanged(merch->m_iMarketId, merch->m_StrCode, merch);
    frame.SendMessage(WM_COMMAND, MAKEWPARAM(34011, 0), 0);  // a pane on the right, with the same merchandise
    auto* right = dynamic_cast<CIoViewStandIn*>(frame.CreateIoView(33386, TRUE, nullptr));
    ASSERT_NE(right, nullptr);
    right->OnVDataMerchChanged(merch->m_iMarketId, merch->m_StrCode, merch);
    hub->RebuildPushRegistrations();
    const int leftNotices = left->GetPriceNoticeCount();
    ASSERT_TRUE(ProcessUntil([&] { return left->GetPriceNoticeCount() > leftNotices && right->GetPriceNoticeCount() > 0; }, 30000));
    iotest::DrainPosted();
    // Both pages shown side by side as normal pages, the split one active.
    CMPIChildFrame* split = frame.GetActivePage();
    CRect pageArea;
    frame.m_wndMDIClient->GetClientRect(&pageArea);
    const int half = pageArea.Width() / 2;
    for (CMPIChildFrame* page : {tabbed, split}) frame.MDIRestore(page);
    tabbed->MoveWindow(8, 8, half - 16, pageArea.Height() - 16);
    split->MoveWindow(half + 8, 8, half - 16, pageArea.Height() - 16);
    frame.MDIActivate(split);
    iotest::DrainPosted();
    ASSERT_FALSE(split->IsMaximizedPage());
    ASSERT_FALSE(tabbed->IsMaximizedPage());
    // The active main view is framed in the face scheme's colour.
    CFaceScheme::Instance()->SetActiveFrameColor(RGB(0x12, 0x9A, 0xE0));
    frame.GetActiveMainView()->Invalidate(FALSE);
    const QImage pages = Grab(frame);
    pages.save(QString::fromStdString(iotest::PngPath("ioview_live_pages.png")));
    const auto colour = [](COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); };
    // A point of a window in the frame's client coordinates.
    const auto at = [&frame](CWnd* wnd, int x, int y) {
      CPoint point(x, y);
      wnd->ClientToScreen(&point);
      frame.ScreenToClient(&point);
      return QPoint(point.x, point.y);
    };
    CRect active;
    frame.GetActiveMainView()->GetClientRect(&active);
    EXPECT_EQ(pages.pixelColor(at(frame.GetActiveMainView(), active.Width() / 2, 0)), colour(CFaceScheme::Instance()->GetActiveFrameColor()));
    // The caption bands at the tops of the normal pages, active and inactive.
    const CRect band = split->GetCaptionRect();
    ASSERT_EQ(band.Height(), KChildFrameCaptionHeight);
    EXPECT_EQ(pages.pixelColor(at(split, band.Width() / 3, band.top + 4)), colour(KChildFrameBandActive));
    EXPECT_EQ(pages.pixelColor(at(tabbed, band.Width() / 3, band.top + 4)), colour(KChildFrameBandInactive));
    // The rounded top corner shows the page area behind it, as the area shows beside the page.
    EXPECT_EQ(pages.pixelColor(at(split, 0, 0)), pages.pixelColor(at(split, -4, 0)));
    EXPECT_NE(pages.pixelColor(at(split, 0, 0)), pages.pixelColor(at(split, 6, 2)));
    // The splitter's bar between the two live panes.
    auto* splitter = dynamic_cast<CBiSplitterWnd*>(split->GetLayoutRoot());
    ASSERT_NE(splitter, nullptr);
    const CRect bar = splitter->GetBarRect();
    ASSERT_FALSE(bar.IsRectEmpty());
    EXPECT_EQ(pages.pixelColor(at(splitter, bar.CenterPoint().x, bar.CenterPoint().y)), colour(splitter->GetBarColor()));
    EXPECT_EQ(frame.GetPageCount(), 2);

    view.DestroyWindow();
    host.DestroyWindow();
    frame.DestroyWindow();
  }
}

}  // namespace
