// The news title list over a live login against marketsim: the first page of titles arrives.
//
// Disabled: with the shared live session (and in ./run.sh) the news link connects, but no title-list answer
// reaches the hub, not even for a request of 20 titles made straight through CViewData::RequestNews; the
// hub's own login test, on its marketsim set-up, gets one. Enable once the news link answers here.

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
