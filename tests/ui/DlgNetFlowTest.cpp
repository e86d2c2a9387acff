// The traffic window over fake link managers: the order of its rows, the primary-port filter, the history and
// statistics columns with their rates, pause and reset, a reconnection, counts above 2 GiB, a connection that
// appears later, the byte counts and rates as "%uB (%.2fKB/S)" in columns of fixed widths, the times on the
// machine's local clock, and Enter and Escape closing it.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <memory>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/gui/TestHooks.h"
#include "platform/gui/WindowFrame.h"
#include "tests/common/GuiTestApp.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TestImages.h"
#include "ui/DlgNetFlow.h"

namespace {

class CFakeQuoteLink : public CAbsCommunicationShow
{
public:
  CFakeQuoteLink(const wchar_t* name, const wchar_t* address, int port, int id)
  {
    m_State.m_StrName = name;
    m_State.m_StrAddress = address;
    m_State.m_iPort = port;
    m_State.m_iCommunicationId = id;
  }
  void GetServerSummary(CString& address, unsigned long& port, CString& text, CProxyInfo&) override
  {
    address = m_State.m_StrAddress;
    port = (unsigned long)m_State.m_iPort;
    text.Empty();
  }
  void GetServerState(CServerState& out) override { out = m_State; }
  unsigned long IsSupportService(long, auth::E_DataServiceType) override { return 0; }
  CServerState m_State;
};

class CFakeNewsLink : public CAbsNewsCommnunicationShow
{
public:
  CFakeNewsLink(const wchar_t* name, const wchar_t* address, int port, int id)
  {
    m_State.m_StrName = name;
    m_State.m_StrAddress = address;
    m_State.m_iPort = port;
    m_State.m_iCommunicationId = id;
  }
  void GetNewsServerState(CNewsServerState& out) override { out = m_State; }
  void GetNewsServerSummary(unsigned long& connected, CString& address, unsigned long& port, unsigned long& seconds) override
  {
    connected = 1;
    address = m_State.m_StrAddress;
    port = (unsigned long)m_State.m_iPort;
    seconds = m_State.m_uiConnectSeconds;
  }
  CNewsServerState m_State;
};

// The links the window reads, and a wall clock the test moves.
struct NetFlowRig
{
  NetFlowRig()
  {
    EnsureGuiApplication();
    platform::SetWallClockSource([this] { return m_Ms; });
  }
  ~NetFlowRig() { platform::SetWallClockSource({}); }

  T_NetFlowSources Sources(unsigned long primaryPort = 8008)
  {
    T_NetFlowSources sources;
    sources.m_QuoteConnections = [this](CArray<CAbsCommunicationShow*, CAbsCommunicationShow*>& out) {
      out.RemoveAll();
      for (auto& link : m_Quotes) out.Add(link.get());
      out.Add(nullptr);
    };
    sources.m_NewsConnections = [this](CArray<CAbsNewsCommnunicationShow*, CAbsNewsCommnunicationShow*>& out) {
      out.RemoveAll();
      for (auto& link : m_News) out.Add(link.get());
    };
    sources.m_ulPrimaryQuotePort = primaryPort;
    return sources;
  }
  void Advance(int seconds) { m_Ms += (int64_t)seconds * 1000; }

  int64_t m_Ms = 1766044800000;  // 2025-12-18 16:00:00 in Shanghai
  std::vector<std::unique_ptr<CFakeQuoteLink>> m_Quotes;
  std::vector<std::unique_ptr<CFakeNewsLink>> m_News;
};

void OpenNetFlow(CDlgNetFlow& dlg, NetFlowRig& rig, unsigned long primaryPort = 8008)
{
  dlg.SetAutoDelete(FALSE);
  dlg.SetSources(rig.Sources(primaryPort));
  ASSERT_TRUE(dlg.CreateOver(nullptr));
}

void Tick(CDlgNetFlow& dlg) { ASSERT_TRUE(platform::FireWindowTimer(dlg.m_hWnd, CDlgNetFlow::KRefreshTimer)); }

std::vector<CString> RowNames(CListCtrl& list)
{
  std::vector<CString> names;
  for (int i = 0; i < list.GetItemCount(); ++i) names.push_back(list.GetItemText(i, 0) + L"@" + list.GetItemText(i, 1));
  return names;
}

TEST(DlgNetFlow, KeyOrder)
{
  // Each key sorts before the next.
  const T_NetFlowKey ordered[] = {
      {0, L"news", L"127.0.0.9", 9000, 5},
      {1, L"b", L"127.0.0.1", 8008, 3},
      {1, L"a", L"HOST", 8008, 3},           // addresses without regard to case: "host" after "127..."
      {1, L"a", L"host", 8009, 1},           // then the port
      {1, L"a", L"host", -2, 1},             // unsigned: 0xFFFFFFFE after 8009
      {1, L"a", L"host", -2, 2},             // then the id
      {1, L"A", L"host", -2, 3},
      {1, L"b", L"host", -2, 3},             // then the name without regard to case
  };
  for (size_t i = 0; i + 1 < std::size(ordered); ++i) {
    EXPECT_TRUE(ordered[i] < ordered[i + 1]) << i;
    EXPECT_FALSE(ordered[i + 1] < ordered[i]) << i;
  }
  const T_NetFlowKey upper{1, L"QUOTE", L"HOST", 8008, 1};
  const T_NetFlowKey lower{1, L"quote", L"host", 8008, 1};
  EXPECT_TRUE(upper == lower);
  EXPECT_FALSE(upper < lower || lower < upper);
}

TEST(DlgNetFlow, RowsRatesPauseResetAndReconnection)
{
  NetFlowRig rig;
  rig.m_Quotes.push_back(std::make_unique<CFakeQuoteLink>(L"quote", L"127.0.0.2", 8008, 2));
  rig.m_Quotes.push_back(std::make_unique<CFakeQuoteLink>(L"quote2", L"127.0.0.1", 8018, 3));  // not the primary port
  rig.m_Quotes.push_back(std::make_unique<CFakeQuoteLink>(L"quote", L"127.0.0.1", 8008, 1));
  rig.m_News.push_back(std::make_unique<CFakeNewsLink>(L"news", L"127.0.0.3", 8100, 0));
  rig.m_Quotes[0]->m_State.m_uiSendBytes = 100;
  rig.m_Quotes[0]->m_State.m_uiRecvBytes = 4096;
  rig.m_Quotes[0]->m_State.m_uiConnectSeconds = 0;
  rig.m_Quotes[2]->m_State.m_uiSendBytes = 2048;
  rig.m_Quotes[2]->m_State.m_uiRecvBytes = 3000000000u;  // above 2 GiB
  rig.m_Quotes[2]->m_State.m_uiConnectSeconds = 4;

  CDlgNetFlow dlg;
  OpenNetFlow(dlg, rig);
  const std::vector<CString> expectedRows = {L"news@127.0.0.3:8100", L"quote@127.0.0.1:8008", L"quote@127.0.0.2:8008"};
  EXPECT_EQ(RowNames(dlg.GetHistoryList()), expectedRows);
  EXPECT_EQ(RowNames(dlg.GetStatisticsList()), expectedRows);
  EXPECT_EQ(dlg.GetStartText(), CString(L"2025-12-18 16:00:00"));
  EXPECT_EQ(dlg.GetEndText(), dlg.GetStartText());
  ASSERT_EQ(platform::GetWindowTimers(dlg.m_hWnd).size(), 1u);
  EXPECT_EQ(platform::GetWindowTimers(dlg.m_hWnd)[0].elapse, 100u);

  Tick(dlg);
  CListCtrl& history = dlg.GetHistoryList();
  CListCtrl& statistics = dlg.GetStatisticsList();
  // History: totals over the connected time; 0 connected seconds gives rates of 0.00; counts unsigned.
  EXPECT_EQ(history.GetItemText(1, 2), CString(L"2048B (0.50KB/S)"));
  EXPECT_EQ(history.GetItemText(1, 3), CString(L"3000000000B (732421.88KB/S)"));
  EXPECT_EQ(history.GetItemText(2, 2), CString(L"100B (0.00KB/S)"));
  // Statistics right after opening: nothing moved, no time elapsed.
  EXPECT_EQ(statistics.GetItemText(1, 2), CString(L"0B (0.00KB/S)"));

  rig.Advance(2);
  rig.m_Quotes[2]->m_State.m_uiSendBytes += 4096;
  rig.m_Quotes[2]->m_State.m_uiConnectSeconds += 2;
  Tick(dlg);
  EXPECT_EQ(statistics.GetItemText(1, 2), CString(L"4096B (2.00KB/S)"));
  EXPECT_EQ(statistics.GetItemText(1, 3), CString(L"0B (0.00KB/S)"));
  EXPECT_EQ(dlg.GetEndText(), CString(L"2025-12-18 16:00:02"));

  // Paused: the history goes on, the statistics and the end time stand still.
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgNetFlow::IDC_PAUSE, BN_CLICKED), 0);
  EXPECT_TRUE(dlg.IsPaused());
  CString button;
  dlg.GetDlgItem(CDlgNetFlow::IDC_PAUSE)->GetWindowText(button);
  EXPECT_EQ(button, CString(L"继续"));
  rig.Advance(1);
  rig.m_Quotes[2]->m_State.m_uiSendBytes += 1024;
  rig.m_Quotes[2]->m_State.m_uiConnectSeconds += 1;
  Tick(dlg);
  EXPECT_EQ(history.GetItemText(1, 2), CString(L"7168B (1.00KB/S)"));
  EXPECT_EQ(statistics.GetItemText(1, 2), CString(L"4096B (2.00KB/S)"));
  EXPECT_EQ(dlg.GetEndText(), CString(L"2025-12-18 16:00:02"));

  // Reset while paused runs again and counts from now.
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgNetFlow::IDC_RESET, BN_CLICKED), 0);
  EXPECT_FALSE(dlg.IsPaused());
  dlg.GetDlgItem(CDlgNetFlow::IDC_PAUSE)->GetWindowText(button);
  EXPECT_EQ(button, CString(L"暂停"));
  EXPECT_EQ(dlg.GetStartText(), CString(L"2025-12-18 16:00:03"));
  Tick(dlg);
  EXPECT_EQ(statistics.GetItemText(1, 2), CString(L"0B (0.00KB/S)"));
  rig.Advance(4);
  rig.m_Quotes[2]->m_State.m_uiSendBytes += 2048;
  rig.m_Quotes[2]->m_State.m_uiConnectSeconds += 4;
  Tick(dlg);
  EXPECT_EQ(statistics.GetItemText(1, 2), CString(L"2048B (0.50KB/S)"));

  // The connection of id 1 reconnects: its counters start again, its statistics from zero over the time since.
  rig.m_Quotes[2]->m_State.m_uiSendBytes = 10;
  rig.m_Quotes[2]->m_State.m_uiRecvBytes = 20;
  rig.m_Quotes[2]->m_State.m_uiConnectSeconds = 1;
  dlg.OnQuoteServerConnected(1);
  dlg.OnNewsServerConnected(1);  // no news connection of that id: nothing
  rig.Advance(1);
  Tick(dlg);
  EXPECT_EQ(statistics.GetItemText(1, 2), CString(L"10B (0.01KB/S)"));
  EXPECT_EQ(statistics.GetItemText(1, 3), CString(L"20B (0.02KB/S)"));

  // A connection appearing later gets its own row; the others keep theirs, bound by key.
  rig.m_Quotes.push_back(std::make_unique<CFakeQuoteLink>(L"quote", L"127.0.0.1", 8008, 7));
  rig.m_Quotes.back()->m_State.m_uiSendBytes = 512;
  rig.m_Quotes.back()->m_State.m_uiConnectSeconds = 1;
  Tick(dlg);
  const std::vector<CString> grown = {L"news@127.0.0.3:8100", L"quote@127.0.0.1:8008", L"quote@127.0.0.1:8008",
                                      L"quote@127.0.0.2:8008"};
  EXPECT_EQ(RowNames(history), grown);
  EXPECT_EQ(history.GetItemText(1, 2), CString(L"10B (0.01KB/S)"));
  EXPECT_EQ(history.GetItemText(2, 2), CString(L"512B (0.50KB/S)"));
  EXPECT_EQ(statistics.GetItemText(2, 2), CString(L"512B (0.00KB/S)"));
  EXPECT_EQ(statistics.GetItemText(3, 2), CString(L"0B (0.00KB/S)"));

  const QImage image = platform::FrameWidget(&dlg)->grab().toImage();
  image.save(TestImagePath("DlgNetFlow.png"));
}

TEST(DlgNetFlow, CountsInBytesAndRatesInKilobytesASecond)
{
  const struct
  {
    uint32_t bytes;
    float rate;  // KB/S
    const wchar_t* text;
  } cases[] = {
      {0, 0.0f, L"0B (0.00KB/S)"},
      {1023, 0.5f, L"1023B (0.50KB/S)"},
      {1024, 1.0f, L"1024B (1.00KB/S)"},
      {235022313, 121.9f, L"235022313B (121.90KB/S)"},
      {1073741824, 1024.0f, L"1073741824B (1024.00KB/S)"},
      {3000000000u, 5120.0f, L"3000000000B (5120.00KB/S)"},  // above 2 GiB still counts up
      {4294967295u, 0.004f, L"4294967295B (0.00KB/S)"},
  };
  for (const auto& c : cases) EXPECT_EQ(CDlgNetFlow::FormatFlow(c.bytes, c.rate), CString(c.text)) << c.bytes;
}

// The start and end times read the machine's clock in local time; the four columns keep their widths of 60, 150,
// 127 and 127 pixels whatever they hold, and the window keeps its size.
TEST(DlgNetFlow, LocalTimesAndColumnsOfFixedWidths)
{
  NetFlowRig rig;
  rig.m_Quotes.push_back(std::make_unique<CFakeQuoteLink>(L"本地行情服务器（备用线路）", L"127.0.0.1", 8008, 1));
  rig.m_Quotes[0]->m_State.m_uiConnectSeconds = 1;
  CDlgNetFlow dlg;
  OpenNetFlow(dlg, rig);
  CRect before;
  dlg.GetWindowRect(&before);
  EXPECT_EQ(dlg.GetStartText(), CString(L"2025-12-18 16:00:00"));
  rig.Advance(2);
  rig.m_Quotes[0]->m_State.m_uiRecvBytes = 235022313;
  rig.m_Quotes[0]->m_State.m_uiConnectSeconds = 3;
  Tick(dlg);
  EXPECT_EQ(dlg.GetEndText(), CString(L"2025-12-18 16:00:02"));
  EXPECT_EQ(dlg.GetStatisticsList().GetItemText(0, 3), CString(L"235022313B (114756.99KB/S)"));
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgNetFlow::IDC_RESET, BN_CLICKED), 0);
  EXPECT_EQ(dlg.GetStartText(), CString(L"2025-12-18 16:00:02"));
  platform::FrameWidget(&dlg)->grab().toImage().save(TestImagePath("DlgNetFlow-widths.png"));

  const int widths[] = {60, 150, 127, 127};
  for (CListCtrl* list : {&dlg.GetHistoryList(), &dlg.GetStatisticsList()})
    for (int column = 0; column < 4; ++column) EXPECT_EQ(list->GetColumnWidth(column), widths[column]) << column;
  CRect after;
  dlg.GetWindowRect(&after);
  EXPECT_EQ(after.Size(), before.Size());
  EXPECT_EQ(CDlgNetFlow::FormatLocalTime(0), CString(L"1970-01-01 08:00:00"));
}

TEST(DlgNetFlow, PrimaryPortChoosesTheQuoteConnections)
{
  NetFlowRig rig;
  rig.m_Quotes.push_back(std::make_unique<CFakeQuoteLink>(L"quote", L"127.0.0.1", 8008, 1));
  rig.m_Quotes.push_back(std::make_unique<CFakeQuoteLink>(L"quote", L"127.0.0.1", 41234, 2));
  CDlgNetFlow dlg;
  OpenNetFlow(dlg, rig, 41234);
  EXPECT_EQ(RowNames(dlg.GetHistoryList()), std::vector<CString>{L"quote@127.0.0.1:41234"});

  // Without link managers: no rows, the times still run.
  CDlgNetFlow empty;
  empty.SetAutoDelete(FALSE);
  ASSERT_TRUE(empty.CreateOver(nullptr));
  rig.Advance(5);
  Tick(empty);
  EXPECT_EQ(empty.GetHistoryList().GetItemCount(), 0);
  EXPECT_EQ(empty.GetEndText(), CString(L"2025-12-18 16:00:05"));
}

TEST(DlgNetFlow, EnterEscapeAndTheCloseBoxEndTheWindow)
{
  NetFlowRig rig;
  for (UINT how : {(UINT)VK_RETURN, (UINT)VK_ESCAPE, (UINT)WM_CLOSE}) {
    auto* dlg = new CDlgNetFlow(nullptr);
    bool closed = false;
    dlg->SetSources(rig.Sources());
    dlg->SetOnClosed([&] { closed = true; });
    ASSERT_TRUE(dlg->CreateOver(nullptr));
    dlg->ShowWindow(SW_SHOW);
    if (how == WM_CLOSE) {
      dlg->SendMessage(WM_CLOSE, 0, 0);
    } else {
      MSG other{dlg->m_hWnd, WM_KEYDOWN, (WPARAM)'A', 0};
      EXPECT_FALSE(dlg->PreTranslateMessage(&other));
      EXPECT_FALSE(closed);
      MSG msg{dlg->m_hWnd, WM_KEYDOWN, (WPARAM)how, 0};
      EXPECT_TRUE(dlg->PreTranslateMessage(&msg));
    }
    EXPECT_TRUE(closed) << how;  // the object is gone with its window
  }
  // Hiding keeps it alive.
  CDlgNetFlow dlg;
  OpenNetFlow(dlg, rig);
  dlg.ShowWindow(SW_SHOW);
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgNetFlow::IDC_HIDE, BN_CLICKED), 0);
  EXPECT_TRUE(::IsWindow(dlg.m_hWnd));
  EXPECT_FALSE(dlg.IsWindowVisible());
  Tick(dlg);
}

}  // namespace
