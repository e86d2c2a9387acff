// The news title list over a live login against marketsim: the first page of titles arrives.
//
// Disabled: the shared live session has no main frame, and the main frame's window is what hands the hub's news
// answer notice back to the hub, so no answer reaches the list here. Enable once the session forwards it.

#include <gtest/gtest.h>

#include "app/TavrinDoc.h"
#include "hub/ViewData.h"
#include "ioview/news/IoViewTextNews.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LiveLoginSession.h"
#include "tests/common/PrintCString.h"
#include "tests/ioview/IoViewTestSupport.h"

namespace {

TEST(NewsViewLiveTest, DISABLED_TheFirstPageOfTitlesArrives)
{
  EnsureGuiApplication();
  CLiveLoginSession session("news_view_live", 71);
  ASSERT_EQ(session.Start(), "");
  CViewData* hub = session.Hub();
  ASSERT_NE(hub, nullptr);
  CWnd host;
  CIoViewTextNews view;
  view.SetViewData(hub);
  ASSERT_TRUE(iotest::CreateIn(host, view, CRect(0, 0, 600, 400)));
  // Asked again until the news link is up (the first requests may go before it connects).
  ASSERT_TRUE(ProcessUntil([&] {
    if (view.GetGrid().GetRowCount() == 0) view.RequestViewData();
    return view.GetGrid().GetRowCount() >= 100;
  }, 30000)) << "hub list " << hub->GetNewsList().GetSize();
  view.SetViewData(nullptr);
  view.DestroyWindow();
  host.DestroyWindow();
}

}  // namespace
