// The data recorder over a live login against marketsim, into a throw-away PostgreSQL cluster: three
// merchandise, periods 1 (rewritten), 5 and 1000 (the last bars); the history reaches the three tables, the
// quote rows follow marketsim's pushes, the ticks grow, and the 60-s record writes the latest bars.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "features/recorder/RecordDataCenter.h"
#include "hub/ViewData.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "platform/core/CodePage.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/TestHooks.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LiveHubOwner.h"
#include "tests/app/LiveLoginSession.h"
#include "tests/common/TempPgCluster.h"
#include "tests/hub/ViewDataTestSupport.h"

// Writes an sqlconfig.xml that names a temporary database, three stocks and three circles, starts
// the record centre on a logged-in hub, and judges the outcome mainly by what SQL reads back from
// the cluster. The hub gets its owner window before the centre starts, and each wait goes through
// ProcessUntil with a time limit. Message boxes are collected instead of shown, and one during the
// initial load ends the test. Teardown runs from the user of the data to its source: the centre,
// the hub's window, then the cluster.
TEST(RecorderLiveTest, HistoryQuotesTicksAndTheTimedRecordReachTheDatabase)
{
  EnsureGuiApplication();
  CTempPgCluster cluster;
  ASSERT_EQ(cluster.Start("recorder-live"), "");
  // The fixed prefix puts ; { } and = into the password, which are syntax in ODBC-style connection
  // strings, so the login only works if the password survives the way from the XML file to the
  // server unchanged.
  const std::string password = "p;w{o}rd=" + CTempPgCluster::DrawSecret().substr(0, 12);
  ASSERT_EQ(cluster.CreateDatabase("rec_live", "rec_live_user", password), "");

  CLiveLoginSession session("recorder_live", 53);
  ASSERT_EQ(session.Start(), "");
  CViewData* hub = session.Hub();
  ASSERT_NE(hub, nullptr);
  CLiveHubOwner owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, L"owner", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  owner.m_pHub = hub;
  hub->SetOwnerWindow(owner.m_hWnd);
  const std::vector<CMerch*> merchs = FirstStocksOfOneMarket(*hub, 3);
  ASSERT_EQ(merchs.size(), 3u);
  std::vector<CString> boxes;
  platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& r) {
    boxes.push_back(r.text);
    return IDOK;
  });

  {
    std::string xmlPassword;
    // The password lands in an XML attribute, where a bare & is not allowed: a&b is written as
    // a&amp;b. The special characters of the prefix may stand there as they are.
    for (char c : password) xmlPassword += c == '&' ? std::string("&amp;") : std::string(1, c);
    // The enclosing block ends the stream's life, so the file is flushed and closed before the
    // centre starts.
    std::ofstream out("sqlconfig.xml", std::ios::binary | std::ios::trunc);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config><DataBase address=\"127.0.0.1\" dbname=\"rec_live\" "
        << "dbport=\"" << cluster.Port() << "\" username=\"rec_live_user\" password=\"" << xmlPassword
        << "\"/><Merchs>";
    for (CMerch* m : merchs)
      out << "<M code=\"" << platform::WideToUtf8(m->m_StrCode.GetString()) << "\" id=\"" << m->m_iMarketId << "\"/>";
    // Each circle value returns as the number in a table name queried below: KLine1, KLine5 and
    // KLine1000.
    out << "</Merchs><Circles><C value=\"1\" reqtime=\"-1\"/><C value=\"5\" reqtime=\"0\"/>"
        << "<C value=\"1000\" reqtime=\"0\"/></Circles><MA><M value=\"5\"/><M value=\"10\"/><M value=\"0\"/></MA>"
        << "</Config>\n";
  }
  CRecordDataCenter center(hub, owner.m_hWnd);
  ASSERT_TRUE(center.Start());
  // A box also ends the wait, so its text is reported at once and not after 90 seconds.
  ASSERT_TRUE(hubtest::ProcessUntil([&] { return center.IsInitialLoaded() || !boxes.empty(); }, 90000));
  ASSERT_TRUE(boxes.empty()) << platform::WideToUtf8(boxes[0].GetString());

  // An empty answer becomes -1, which fails both the "greater than 0" and the "equals 3" checks.
  // The table name is quoted because PostgreSQL folds unquoted names to lower case.
  auto count = [&](const std::string& table) {
    const std::string text = cluster.Query("rec_live", "SELECT count(*) FROM \"" + table + "\"");
    return text.empty() ? -1 : std::stoi(text);
  };
  auto logText = [&] {
    std::ifstream in(center.GetLog().GetPath(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  for (const char* table : {"KLine1", "KLine5", "KLine1000"}) EXPECT_GT(count(table), 0) << table << "\n" << logText();
  // Each merchandise's history, none twice.
  EXPECT_EQ(cluster.Query("rec_live", "SELECT count(DISTINCT code) FROM \"KLine1000\""), "3");
  // A stock stored twice for one time forms a group of 2, and the outer count would then be 1.
  EXPECT_EQ(cluster.Query("rec_live", "SELECT count(*) FROM (SELECT code, \"time\" FROM \"KLine1\" GROUP BY code, "
                                      "\"time\" HAVING count(*) > 1) d"),
            "0");

  // The quotes follow the pushes, and the ticks grow.
  ASSERT_TRUE(hubtest::ProcessUntil([&] { return count("Report") == 3; }, 30000));
  // Price and time of all rows are joined into one text, ordered by code because SQL promises no
  // row order by itself; a change in one stock is enough to make it differ.
  const std::string firstPrices = cluster.Query("rec_live", "SELECT string_agg(priceclose::text || \"time\"::text, ',' "
                                                            "ORDER BY code) FROM \"Report\"");
  const int ticks = count("Ticks");
  ASSERT_TRUE(hubtest::ProcessUntil(
      [&] {
        return cluster.Query("rec_live", "SELECT string_agg(priceclose::text || \"time\"::text, ',' ORDER BY code) "
                                         "FROM \"Report\"") != firstPrices &&
               count("Ticks") > ticks;
      },
      60000));
  // Still one row per stock after new pushes, while Ticks has gained rows.
  EXPECT_EQ(count("Report"), 3);

  // The 60-s record: the latest day bar of each merchandise is rewritten with the cached bars.
  EXPECT_TRUE(platform::FireWindowTimer(center.GetWindow(), CRecordDataCenter::kTimedRecordTimerId));
  // The timer was fired by hand, so no minute passes. The queue must be empty before the query, or
  // rows still waiting would be missed.
  ASSERT_TRUE(hubtest::ProcessUntil([&] { return center.GetWriter().GetPendingCount() == 0; }, 30000));
  EXPECT_EQ(cluster.Query("rec_live", "SELECT count(DISTINCT code) FROM \"KLine5\""), "3");
  EXPECT_TRUE(boxes.empty());
  center.Stop();
  // The owner is declared after the session and so destroyed before it; the hub must not keep the
  // handle of a dead window.
  hub->SetOwnerWindow(nullptr);
  cluster.Stop();
}
