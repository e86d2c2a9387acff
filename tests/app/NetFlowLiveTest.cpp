// The traffic window over a live login against marketsim: it lists the quote connection and the news connection,
// and their received byte counts grow as its timer fires.
#include <gtest/gtest.h>

#include "app/TavrinDoc.h"
#include "hub/ViewData.h"
#include "libs/feedhub/NewsManager.h"
#include "libs/linkhub/CommManager.h"
#include "platform/gui/TestHooks.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LiveLoginSession.h"
#include "tests/common/PrintCString.h"
#include "ui/DlgNetFlow.h"

namespace {

TEST(NetFlowLiveTest, ListsTheQuoteAndNewsConnectionsWithGrowingCounts)
{
  EnsureGuiApplication();
  CLiveLoginSession session("net_flow_live", 43);
  ASSERT_EQ(session.Start(), "");
  CTavrinDoc& doc = session.Doc();
  ASSERT_NE(doc.m_pCommManager, nullptr);
  ASSERT_NE(doc.m_pNewsManager, nullptr);

  CDlgNetFlow dlg;
  dlg.SetAutoDelete(FALSE);
  T_NetFlowSources sources;
  sources.m_QuoteConnections = [&](CArray<CAbsCommunicationShow*, CAbsCommunicationShow*>& out) {
    out.RemoveAll();
    doc.m_pCommManager->GetCommnunicaionList(out);
  };
  sources.m_NewsConnections = [&](CArray<CAbsNewsCommnunicationShow*, CAbsNewsCommnunicationShow*>& out) {
    out.RemoveAll();
    static_cast<CAbsNewsManager*>(doc.m_pNewsManager)->GetCommnunicaionList(out);
  };
  sources.m_ulPrimaryQuotePort = session.Hub()->GetPrimaryQuotePort();
  dlg.SetSources(sources);
  ASSERT_TRUE(dlg.CreateOver(nullptr));

  auto received = [&](int kind) -> uint32_t {
    for (const auto& [key, count] : dlg.GetCurrent())
      if (key.m_iKind == kind && count.m_uiConnectSeconds > 0) return count.m_uiRecvBytes;
    return 0;
  };
  // Both kinds connected and counting.
  ASSERT_TRUE(ProcessUntil([&] {
    platform::FireWindowTimer(dlg.m_hWnd, CDlgNetFlow::KRefreshTimer);
    return received(0) > 0 && received(1) > 0;
  }, 30000));
  const uint32_t quoteBefore = received(1);
  ASSERT_TRUE(ProcessUntil([&] {
    platform::FireWindowTimer(dlg.m_hWnd, CDlgNetFlow::KRefreshTimer);
    return received(1) > quoteBefore;
  }, 30000));

  // The rows: news first, then the quote connection to the primary port, each with its counts.
  CListCtrl& history = dlg.GetHistoryList();
  ASSERT_GE(history.GetItemCount(), 2);
  bool sawQuote = false;
  for (const auto& [key, count] : dlg.GetReference()) {
    const int row = dlg.FindRow(key);
    ASSERT_GE(row, 0);
    EXPECT_EQ(history.GetItemText(row, 0), key.m_StrName);
    if (key.m_iKind == 1) {
      sawQuote = true;
      EXPECT_EQ(key.m_iPort, 8008);
      EXPECT_NE(history.GetItemText(row, 3).Find(L"B ("), -1);
    }
  }
  EXPECT_TRUE(sawQuote);
  EXPECT_EQ(dlg.GetReference().begin()->first.m_iKind, 0);
}

}  // namespace
