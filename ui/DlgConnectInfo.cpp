/*
 * Lists the session's quote and news connections with their state and sums up how many are up.
 * Refresh does the work: it empties the list, asks the two source functions for the connections,
 * adds a row for each non-null one and counts as it goes. It runs when the dialog opens, on the
 * refresh button and after the settings callback returns. The sources and the callback should be
 * set before the dialog is shown, because OnInitDialog already uses them.
 */
#include "ui/DlgConnectInfo.h"

#include "common/Language.h"
#include "libs/linkhub/ServerState.h"

namespace {

// The dialog's layout in pixels.
const int kConnectInfoWidth = 640;
const int kConnectInfoHeight = 330;

CString ConnectText(const wchar_t* key, const wchar_t* text) { return CLanguage::Instance()->GetText(key, text); }

}  // namespace

CDlgConnectInfo::CDlgConnectInfo(CWnd* pParent) : CDialogEx(IDD, pParent)
{
  SetInitialSize(kConnectInfoWidth, kConnectInfoHeight);
}

CDlgConnectInfo::~CDlgConnectInfo()
{
  if (m_hWnd) DestroyWindow();
}

CString CDlgConnectInfo::QuoteStateText(const CServerState& state)
{
  // The link comes first: without a connection the authentication state is not looked at. A
  // connected link whose state is neither succeeded nor sending is shown as connected but not
  // authenticated.
  if (!state.m_iConnected) return ConnectText(L"DlgConnectInfo_state_0", L"未连接");
  switch (state.m_eAuthState)
  {
    case EASAuthSuccessed: return ConnectText(L"DlgConnectInfo_state_1", L"已连接");
    case EASAuthSending: return ConnectText(L"DlgConnectInfo_state_2", L"认证中");
    default: return ConnectText(L"DlgConnectInfo_state_3", L"已连接(未认证)");
  }
}

CString CDlgConnectInfo::DurationText(unsigned long ulSeconds)
{
  if (ulSeconds == 0) return L"-";
  CString text;
  // Hours are not wrapped into days: 3725 seconds give "01:02:05" and 360000 give "100:00:00".
  text.Format(L"%02lu:%02lu:%02lu", ulSeconds / 3600, ulSeconds / 60 % 60, ulSeconds % 60);
  return text;
}

BOOL CDlgConnectInfo::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(ConnectText(L"DlgConnectInfo_title", L"连接信息"));
  // The layout is counted up from the bottom edge: with a height of 330 the list ends at 254, the
  // summary line spans 262 to 280 and the buttons start at 290.
  const int listBottom = kConnectInfoHeight - 76;
  m_List.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER,
                CRect(10, 10, kConnectInfoWidth - 10, listBottom), this, IDC_LIST);
  const struct
  {
    const wchar_t* key;
    const wchar_t* text;
    int width;
  } columns[ECCount] = {
      {L"DlgConnectInfo_col_0", L"类型", 50},  {L"DlgConnectInfo_col_1", L"名称", 130},
      {L"DlgConnectInfo_col_2", L"地址", 130}, {L"DlgConnectInfo_col_3", L"端口", 55},
      {L"DlgConnectInfo_col_4", L"状态", 100}, {L"DlgConnectInfo_col_5", L"延时(毫秒)", 70},
      {L"DlgConnectInfo_col_6", L"连接时长", 80},
  };
  // The array index is used as the column number, so the entries above must stay in the order of
  // E_Column, which Refresh uses to place its texts.
  for (int i = 0; i < ECCount; ++i)
    m_List.InsertColumn(i, ConnectText(columns[i].key, columns[i].text), LVCFMT_LEFT, columns[i].width);
  m_Summary.Create(L"", WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(10, listBottom + 8, kConnectInfoWidth - 10, listBottom + 26),
                   this, IDC_SUMMARY);
  const int buttonTop = kConnectInfoHeight - 40;
  const DWORD button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  m_Settings.Create(ConnectText(L"DlgConnectInfo_btn_0", L"通讯设置"), button,
                    CRect(kConnectInfoWidth - 300, buttonTop, kConnectInfoWidth - 215, buttonTop + 26), this, IDC_SETTINGS);
  m_Refresh.Create(ConnectText(L"DlgConnectInfo_btn_1", L"刷新"), button,
                   CRect(kConnectInfoWidth - 200, buttonTop, kConnectInfoWidth - 115, buttonTop + 26), this, IDC_REFRESH);
  m_Close.Create(ConnectText(L"DlgConnectInfo_btn_2", L"关闭"), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                 CRect(kConnectInfoWidth - 100, buttonTop, kConnectInfoWidth - 15, buttonTop + 26), this, IDOK);
  // The button's state is decided once, here; a callback set later would not enable it.
  m_Settings.EnableWindow(m_fnSettings ? TRUE : FALSE);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  CenterWindow();
  Refresh();
  return TRUE;
}

BOOL CDlgConnectInfo::OnCommand(WPARAM wParam, LPARAM lParam)
{
  switch (LOWORD(wParam))
  {
    case IDC_REFRESH: Refresh(); return TRUE;
    case IDC_SETTINGS:
      if (m_fnSettings) m_fnSettings();
      // The settings may have changed the connections by the time the callback returns, so they
      // are read again.
      Refresh();
      return TRUE;
    default: return CDialogEx::OnCommand(wParam, lParam);
  }
}

void CDlgConnectInfo::Refresh()
{
  // Without a list window there is nothing to fill, so a call before the dialog is created does
  // nothing.
  if (!m_List.GetSafeHwnd()) return;
  m_List.DeleteAllItems();
  int quotes = 0, quotesUp = 0, news = 0, newsUp = 0;
  const CString quoteKind = ConnectText(L"DlgConnectInfo_kind_0", L"行情");
  const CString newsKind = ConnectText(L"DlgConnectInfo_kind_1", L"资讯");
  CString number;
  // An empty source function skips its link, whose part of the summary then reads 0/0.
  if (m_Sources.m_QuoteConnections)
  {
    CArray<CAbsCommunicationShow*, CAbsCommunicationShow*> list;
    m_Sources.m_QuoteConnections(list);
    for (int i = 0; i < list.GetSize(); ++i)
    {
      // Null entries get no row and are left out of the totals too.
      if (!list[i]) continue;
      CServerState state;
      list[i]->GetServerState(state);
      const int row = m_List.InsertItem(m_List.GetItemCount(), quoteKind);
      m_List.SetItemText(row, ECName, state.m_StrName);
      m_List.SetItemText(row, ECAddress, state.m_StrAddress);
      number.Format(L"%d", state.m_iPort);
      m_List.SetItemText(row, ECPort, number);
      m_List.SetItemText(row, ECState, QuoteStateText(state));
      number.Format(L"%u", state.m_uiPingTime);
      // A ping time is shown for a connected link alone; otherwise a dash stands in its place.
      m_List.SetItemText(row, ECPing, state.m_iConnected ? number : CString(L"-"));
      m_List.SetItemText(row, ECTime, DurationText(state.m_uiConnectSeconds));
      ++quotes;
      if (state.m_iConnected) ++quotesUp;
    }
  }
  if (m_Sources.m_NewsConnections)
  {
    CArray<CAbsNewsCommnunicationShow*, CAbsNewsCommnunicationShow*> list;
    m_Sources.m_NewsConnections(list);
    for (int i = 0; i < list.GetSize(); ++i)
    {
      if (!list[i]) continue;
      unsigned long connected = 0, port = 0, seconds = 0;
      CString address;
      list[i]->GetNewsServerSummary(connected, address, port, seconds);
      const int row = m_List.InsertItem(m_List.GetItemCount(), newsKind);
      m_List.SetItemText(row, ECName, newsKind);
      m_List.SetItemText(row, ECAddress, address);
      number.Format(L"%lu", port);
      m_List.SetItemText(row, ECPort, number);
      m_List.SetItemText(row, ECState, connected ? ConnectText(L"DlgConnectInfo_state_1", L"已连接")
                                                 : ConnectText(L"DlgConnectInfo_state_0", L"未连接"));
      m_List.SetItemText(row, ECPing, L"-");
      // A link that is down passes 0, which DurationText turns into a dash whatever seconds were
      // reported.
      m_List.SetItemText(row, ECTime, DurationText(connected ? seconds : 0));
      ++news;
      if (connected) ++newsUp;
    }
  }
  CString summary;
  // The arguments go in pairs, connected before total: two of three quote links up reads 2/3.
  summary.Format(ConnectText(L"DlgConnectInfo_summary", L"行情主站 %d/%d 已连接, 资讯主站 %d/%d 已连接"), quotesUp,
                 quotes, newsUp, news);
  m_Summary.SetWindowText(summary);
}

CString CDlgConnectInfo::GetSummaryText()
{
  CString text;
  if (m_Summary.GetSafeHwnd()) m_Summary.GetWindowText(text);
  return text;
}
