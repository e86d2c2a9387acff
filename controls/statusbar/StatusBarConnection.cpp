// The network, clock and alarm panes of the status bar: the connection tip with its outage balloons, the
// hub's notices and the server clock.
#include <ctime>

#include "common/Language.h"
#include "controls/BalloonMsg.h"
#include "controls/statusbar/StatusBarEx.h"
#include "hub/ViewData.h"
#include "model/MarketTime.h"
#include "platform/gui/DC.h"

// Splits the seconds by remainders: 90061 gives 1 day, 1 hour, 1 minute and 1 second. Zero gives
// an empty text.
CString CStatusBarEx::FormatDuration(unsigned long seconds)
{
  if (seconds == 0) return CString();
  CString text;
  text.Format(GetLanguageText(L"StatusBarEx_865_0", L"%i 天 %i 小时 %i 分 %i 秒"), (int)(seconds / 86400),
              (int)(seconds % 86400 / 3600), (int)(seconds % 3600 / 60), (int)(seconds % 60));
  return text;
}

// Rebuilds the network tip and the two connected flags from the current connections, then decides
// whether an outage deserves a balloon. The counters m_aOutage[0] for quotes and m_aOutage[1] for
// news limit the repeats from call to call; one returns to zero when the balloon part finds its
// side no longer down. Outside the main frame nothing is touched.
void CStatusBarEx::BuildConnectionTip()
{
  if (!m_Env.IsMainFrame || !m_Env.IsMainFrame()) return;
  CViewData* hub = Hub();
  CString tip;

  std::vector<T_StatusConnection> quotes, news;
  if (m_Env.GetQuoteConnections) m_Env.GetQuoteConnections(quotes);
  if (m_Env.GetNewsConnections) m_Env.GetNewsConnections(news);

  const int mode = hub ? hub->m_iQuotePortMode : 0;
  const bool allServers = hub && hub->m_bAllQuoteServers;
  const bool authError = hub && hub->m_bAuthErrorSeen;
  bool allQuoteDown = true;
  for (const T_StatusConnection& c : quotes) {
    // Mode 1 lists port 8008 alone; other modes list port 8018, or each port when allServers is
    // set. A connected quote server that is not listed does not count, so allQuoteDown can stay
    // true beside it.
    const bool listed = (mode == 1 && c.m_iPort == 8008) || (mode != 1 && c.m_iPort == 8018) || (mode != 1 && allServers);
    if (!listed || !c.m_bConnected) continue;
    CString line;
    // The error flag belongs to the hub, not to one connection, so the first listed connection
    // reports it and the loop ends. The link itself is up, hence no outage.
    if (authError) {
      line.Format(GetLanguageText(L"StatusBarEx_905_0", L"连接行情: %s:%i 认证错误, 请重新登录!\n"),
                  (LPCTSTR)c.m_StrAddress, c.m_iPort);
      tip += line;
      allQuoteDown = false;
      break;
    }
    if (c.m_iAuthState == 0)
      line.Format(GetLanguageText(L"StatusBarEx_914_0", L"连接行情: %s:%i 认证成功!\n连接时长: %s \n"),
                  (LPCTSTR)c.m_StrAddress, c.m_iPort, (LPCTSTR)FormatDuration(c.m_ulSeconds));
    else if (c.m_iAuthState == 1)
      line.Format(GetLanguageText(L"StatusBarEx_918_0", L"连接行情: %s:%i 认证中...\n"), (LPCTSTR)c.m_StrAddress,
                  c.m_iPort);
    else if (c.m_iAuthState == 2)
      line.Format(GetLanguageText(L"StatusBarEx_922_0", L"连接行情: %s:%i 未认证!\n"), (LPCTSTR)c.m_StrAddress,
                  c.m_iPort);
    tip += line;
    // A connected and listed server counts as up whatever its authentication state; a state
    // outside 0 to 2 adds no text.
    allQuoteDown = false;
  }
  m_bQuoteConnected = allQuoteDown ? FALSE : TRUE;
  if (quotes.empty()) tip = GetLanguageText(L"StatusBarEx_936_0", L"未连接行情服务器");

  bool allNewsDown = true;
  for (const T_StatusConnection& c : news) {
    if (!c.m_bConnected) continue;
    CString line;
    line.Format(GetLanguageText(L"StatusBarEx_966_0", L"连接资讯: %s:%i \n连接时长: %s \n"), (LPCTSTR)c.m_StrAddress,
                c.m_iPort, (LPCTSTR)FormatDuration(c.m_ulSeconds));
    tip += line;
    allNewsDown = false;
  }
  m_bNewsConnected = allNewsDown ? FALSE : TRUE;
  if (news.empty()) tip += GetLanguageText(L"StatusBarEx_977_0", L"未连接资讯服务器\n");
  m_StrNetworkTip = tip;

  // Tip and flags are up to date by now; a minimised frame just skips the balloons and leaves the
  // counters as they are.
  if (m_Env.IsFrameMinimized && m_Env.IsFrameMinimized()) return;
  const CPoint corner = NetworkPaneCorner();
  // The bit of value 2 is for quotes and that of value 4 for news; the default 6 sets both.
  const int switches = m_Env.GetConnectSwitches ? m_Env.GetConnectSwitches() : 6;
  const bool quoteWanted = (switches & 2) != 0;
  const bool newsWanted = (switches & 4) != 0;
  int& quoteCount = m_aOutage[0];
  int& newsCount = m_aOutage[1];
  // Lifts a counter to the last value that still shows a balloon. With its switch off, an outage
  // goes from 0 to 3, shows one balloon and ends at 4; with the switch on it passes 0, 1, 2 and 3
  // and shows four, one per call.
  auto raise = [](int& counter) {
    if (counter < 3) counter = 3;
  };

  // Both sides must have connections for this case; an empty list is no outage, so quotes down
  // with no news connections falls to the next branch.
  if (!quotes.empty() && !news.empty() && allQuoteDown && allNewsDown) {
    if (quoteWanted || newsWanted) {
      m_StrNetworkTip = GetLanguageText(L"StatusBarEx_1011_0", L"所有服务器连接中断, 请检查网络状况!");
    } else {
      m_StrNetworkTip = GetLanguageText(L"StatusBarEx_999_0", L"所有服务器连接已经中断!");
      raise(quoteCount);
      raise(newsCount);
    }
    // The smaller counter decides, so a side that went down later still brings a balloon although
    // the other has used up its own.
    if (std::min(quoteCount, newsCount) <= 3) {
      ShowBalloonAt(GetLanguageText(L"StatusBarEx_1020_0", L"连接中断"), m_StrNetworkTip, BALLOON_ICON_ERROR, corner);
      ++quoteCount;
      ++newsCount;
    }
  } else if (!quotes.empty() && allQuoteDown) {
    if (quoteWanted) {
      m_StrNetworkTip = GetLanguageText(L"StatusBarEx_1038_0", L"所有行情服务器连接中断, 请检查网络状况!");
    } else {
      m_StrNetworkTip = GetLanguageText(L"StatusBarEx_1030_0", L"所有行情服务器连接已经中断!");
      raise(quoteCount);
    }
    newsCount = 0;
    if (quoteCount <= 3) {
      ShowBalloonAt(GetLanguageText(L"StatusBarEx_1051_0", L"行情连接中断"), m_StrNetworkTip, BALLOON_ICON_ERROR,
                    corner);
      ++quoteCount;
    }
  } else if (!news.empty() && allNewsDown) {
    quoteCount = 0;
    if (newsWanted) {
      m_StrNetworkTip = GetLanguageText(L"StatusBarEx_1071_0", L"所有资讯服务器连接中断, 请检查网络状况!");
    } else {
      m_StrNetworkTip = GetLanguageText(L"StatusBarEx_1063_0", L"所有资讯服务器连接已经中断!");
      raise(newsCount);
    }
    if (newsCount <= 3) {
      ShowBalloonAt(GetLanguageText(L"StatusBarEx_1078_0", L"资讯连接中断"), m_StrNetworkTip, BALLOON_ICON_ERROR,
                    corner);
      ++newsCount;
    }
  } else {
    quoteCount = 0;
    newsCount = 0;
  }
}

// Switching off closes the balloons if the tip still holds the notice; once other text has
// replaced it, the balloons on screen are left alone.
void CStatusBarEx::OnLongTimeNoData(BOOL on)
{
  const CString text = GetLanguageText(L"StatusBarEx_1115_0", L"自动重连中...\n长时间未收到数据, 请检查网络!");
  if (on) {
    m_StrNetworkTip = text;
    ShowBalloonAt(GetLanguageText(L"StatusBarEx_1117_0", L"网络状况不稳定"), text, BALLOON_ICON_ERROR,
                  NetworkPaneCorner());
  } else if (m_StrNetworkTip == GetLanguageText(L"StatusBarEx_1121_0", text)) {
    CloseBalloonsNow();
  }
}

void CStatusBarEx::OnConnectionNotSmooth(BOOL on)
{
  if (m_Env.GetPromptNet && m_Env.GetPromptNet() == 0) return;
  const CString text = GetLanguageText(L"StatusBarEx_1139_0", L"与服务器连接不流畅!");
  if (on) {
    // Repeated reports do not raise a new balloon while the tip still holds this text.
    if (m_StrNetworkTip == text) return;
    m_StrNetworkTip = text;
    ShowBalloonAt(GetLanguageText(L"StatusBarEx_1146_0", L"网络状况不稳定"), text, BALLOON_ICON_WARNING,
                  NetworkPaneCorner());
  } else if (m_StrNetworkTip == text) {
    CloseBalloonsNow();
  }
}

void CStatusBarEx::OnLinkReplaced(E_LinkReplaced why)
{
  const CString text =
      why == ELRQuoteSessionEnded
          ? GetLanguageText(L"StatusBarEx_LinkReplaced_0", L"行情服务器的认证已失效, 正在连接下一台行情服务器...")
          : GetLanguageText(L"StatusBarEx_LinkReplaced_1", L"资讯服务器长时间没有响应, 正在重新连接...");
  m_StrNetworkTip = text;
  ShowBalloonAt(GetLanguageText(L"StatusBarEx_1117_0", L"网络状况不稳定"), text, BALLOON_ICON_WARNING,
                NetworkPaneCorner());
}

void CStatusBarEx::ShowConnectionNotice(const CString& title, const CString& text, BOOL bWarning)
{
  m_StrNetworkTip = text;
  ShowBalloonAt(title, text, bWarning ? BALLOON_ICON_WARNING : BALLOON_ICON_INFO, NetworkPaneCorner());
}

void CStatusBarEx::ServerTimeFields(CGmtTime server, BOOL bLocal, tm& fields)
{
  // The server time is the market's clock; its Greenwich reading lies the market's zone behind. The machine's
  // own zone plays no part: the clock shows what the charts and the trades show.
  const CGmtTime market = MarketTimeOr(server);
  const CGmtTime shown = bLocal ? market : CGmtTime(UtcOfMarketTime(market));
  fields = tm{};
  // The zone shift is already in the shown time, so the Greenwich reading serves both clocks;
  // converting to local time would add the machine's zone.
  shown.GetGmtTm(&fields);
}

// Moves the previous text into m_aValues[0] before the new one replaces it in m_StrName; in the
// other order both would hold the new time. Without a hub m_StrClock keeps its last text.
void CStatusBarEx::UpdateClockText()
{
  m_paneClockHolder.m_aValues[0] = m_paneClockHolder.m_StrName;
  CViewData* hub = Hub();
  if (hub) {
    tm local{};
    ServerTimeFields(hub->GetServerTime(), TRUE, local);
    m_StrClock.Format(L"%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
  }
  m_paneClockHolder.m_StrName = m_StrClock;
}

CString CStatusBarEx::TimeBalloonText(CGmtTime server)
{
  tm local{}, gmt{};
  ServerTimeFields(server, TRUE, local);
  ServerTimeFields(server, FALSE, gmt);
  CString text;
  text.Format(GetLanguageText(L"StatusBarEx_1098_0", L"本地时间：%04d-%02d-%02d %02d:%02d:%02d\r\n"),
              local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  CString second;
  second.Format(GetLanguageText(L"StatusBarEx_1099_0", L"格林威治：%04d-%02d-%02d %02d:%02d:%02d"),
                gmt.tm_year + 1900, gmt.tm_mon + 1, gmt.tm_mday, gmt.tm_hour, gmt.tm_min, gmt.tm_sec);
  return text + second;
}

void CStatusBarEx::DrawClockPane(CDC* pDC)
{
  const CRect& rc = m_paneClock.m_rect;
  if (rc.Width() < 1 || !m_paneClock.m_pOwner) return;
  DrawPaneBackground(pDC, rc);
  // Without a hub the background is still painted, but neither the separator line nor the time.
  if (!Hub()) return;
  CFont* old = pDC->SelectObject(&m_fontClock);
  pDC->MoveTo(rc.left - 4, rc.top + 1);
  pDC->LineTo(rc.left - 4, rc.bottom);
  CRect r = rc;
  pDC->DrawText(m_StrClock, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  pDC->SelectObject(old);
}
