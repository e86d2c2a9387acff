/*
 * Compares byte counters of network connections with a stored baseline and shows both in two list
 * controls. On each timer tick TakeSnapshot copies the connections' counters into m_Current, and
 * RefreshLists then writes totals from m_Current and differences between m_Current and
 * m_Reference. A reset or a reconnection moves the baseline and the interval's start, while the
 * counters themselves are only read. Rows are found through m_aRowKeys, whose order must match the
 * rows of both lists, so new rows are made only by RebuildRows. Closing goes through CloseWindow,
 * after which the object may already be deleted.
 */
#include "ui/DlgNetFlow.h"

#include <algorithm>

#include "common/Language.h"
#include "platform/core/Clock.h"

namespace {

// The sign gives the order and zero means equal. Both key operators use this one comparison; if
// they treated case differently, the map and FindRow could disagree on whether two keys are the
// same.
int CompareNetFlowText(const CString& a, const CString& b) { return a.CompareNoCase(b.GetString()); }

// The window's layout in pixels: room for the four columns of 60, 150, 127 and 127.
const int kNetFlowWidth = 600;
// The heights depend on each other: LayOut ends the time row at 384 and puts the buttons at 430 -
// 40 = 390. Each pixel added to the list height moves the time row down by two, so this height has
// to grow with it.
const int kNetFlowHeight = 430;
const int kNetFlowListHeight = 150;

}  // namespace

// The snapshots are maps ordered by this operator, so it also decides the order of the rows. It
// must stay a strict ordering over the same fields that operator== tests.
bool T_NetFlowKey::operator<(const T_NetFlowKey& other) const
{
  if (m_iKind != other.m_iKind) return m_iKind < other.m_iKind;
  // A nonzero result means the addresses differ and settles the order; zero falls through to the
  // port.
  if (const int c = CompareNetFlowText(m_StrAddress, other.m_StrAddress)) return c < 0;
  // As unsigned numbers a port of -1 becomes 4294967295 and sorts after 8008, not before it.
  if (m_iPort != other.m_iPort) return (uint32_t)m_iPort < (uint32_t)other.m_iPort;
  if (m_iCommunicationId != other.m_iCommunicationId) return m_iCommunicationId < other.m_iCommunicationId;
  return CompareNetFlowText(m_StrName, other.m_StrName) < 0;
}

// True exactly when neither key sorts before the other. A field added to the key has to go into
// both operators.
bool T_NetFlowKey::operator==(const T_NetFlowKey& other) const
{
  return m_iKind == other.m_iKind && m_iPort == other.m_iPort && m_iCommunicationId == other.m_iCommunicationId &&
         CompareNetFlowText(m_StrAddress, other.m_StrAddress) == 0 && CompareNetFlowText(m_StrName, other.m_StrName) == 0;
}

CDlgNetFlow::CDlgNetFlow(CWnd* pParent) : CDialogEx(IDD, pParent)
{
  SetInitialSize(kNetFlowWidth, kNetFlowHeight);
}

CDlgNetFlow::~CDlgNetFlow()
{
  // DestroyWindow below leads to PostNcDestroy, which would delete the object a second time if
  // this flag were still set.
  m_bAutoDelete = FALSE;  // already being deleted
  if (m_OnClosed) {
    // After CloseWindow the callback is already empty, so the owner is told here only when the
    // object is deleted without having been closed.
    std::function<void()> onClosed = std::move(m_OnClosed);
    m_OnClosed = nullptr;
    onClosed();
  }
  if (m_hWnd) DestroyWindow();
}

BOOL CDlgNetFlow::CreateOver(CWnd* pOwner) { return Create(IDD, pOwner); }

// The division drops the fraction: 1999 ms gives 1. Two calls within the same second therefore
// give an elapsed time of 0, which RefreshLists has to expect.
int64_t CDlgNetFlow::NowSeconds() { return platform::WallClockMilliseconds() / 1000; }

// For example 2048 bytes at a rate of 1.5 give "2048B (1.50KB/S)".
CString CDlgNetFlow::FormatFlow(uint32_t bytes, float rate)
{
  // Unsigned: a count above 2 GiB printed as a signed number would read as a negative byte count.
  return CString::Formatted(L"%uB (%.2fKB/S)", (unsigned)bytes, (double)rate);
}

CString CDlgNetFlow::FormatLocalTime(int64_t seconds)
{
  const time_t t = (time_t)seconds;
  struct tm local {};
  if (!localtime_r(&t, &local)) return CString();
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 stand for March 2024.
  return CString::Formatted(L"%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                            local.tm_hour, local.tm_min, local.tm_sec);
}

CString CDlgNetFlow::ShownTimeText() const { return FormatLocalTime(NowSeconds()); }

BOOL CDlgNetFlow::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(L"网络流量统计");
  // The controls are created without a size; LayOut gives them their places once they all exist.
  const CRect none(0, 0, 0, 0);
  m_Labels[0].Create(L"历史流量:", WS_CHILD | WS_VISIBLE | SS_LEFT, none, this, IDC_HISTORY_LABEL);
  m_HistoryList.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER, none, this,
                       IDC_HISTORY_LIST);
  m_Labels[1].Create(L"统计流量:", WS_CHILD | WS_VISIBLE | SS_LEFT, none, this, IDC_STATISTICS_LABEL);
  m_StatisticsList.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER, none,
                          this, IDC_STATISTICS_LIST);
  m_Labels[2].Create(L"起始:", WS_CHILD | WS_VISIBLE | SS_LEFT, none, this, IDC_START_LABEL);
  m_StartTime.Create(L"", WS_CHILD | WS_VISIBLE | SS_CENTER, none, this, IDC_START_TIME);
  m_Labels[3].Create(L"终止:", WS_CHILD | WS_VISIBLE | SS_LEFT, none, this, IDC_END_LABEL);
  m_EndTime.Create(L"", WS_CHILD | WS_VISIBLE | SS_CENTER, none, this, IDC_END_TIME);
  m_Pause.Create(L"暂停", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, none, this, IDC_PAUSE);
  m_Reset.Create(L"复位", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, none, this, IDC_RESET);
  m_Hide.Create(L"隐藏", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, none, this, IDC_HIDE);
  LayOut(kNetFlowWidth);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  CenterWindow();

  // The first snapshot becomes the baseline, so the bytes moved before the window opened appear in
  // the history but not in the statistics. FillLists makes its rows from m_Reference and therefore
  // has to come after the copy.
  TakeSnapshot();
  m_Reference = m_Current;
  FillLists();
  // Started last, so that the first tick finds the columns and rows in place.
  SetTimer(KRefreshTimer, KRefreshMs);
  return TRUE;
}

// Stacks the controls from the top, each offset built on the one before. With width 600 the lists
// span x 10 to 590, the history list y 26 to 176, the statistics list 204 to 354 and the times 366
// to 384. The buttons keep their distance from the right edge, but their height comes from the
// constant window height.
void CDlgNetFlow::LayOut(int width)
{
  m_iLayoutWidth = width;
  const int listWidth = width - 20;
  m_Labels[0].MoveWindow(CRect(10, 8, 200, 24));
  m_HistoryList.MoveWindow(CRect(10, 26, 10 + listWidth, 26 + kNetFlowListHeight));
  const int statTop = 26 + kNetFlowListHeight + 10;
  m_Labels[1].MoveWindow(CRect(10, statTop, 200, statTop + 16));
  m_StatisticsList.MoveWindow(CRect(10, statTop + 18, 10 + listWidth, statTop + 18 + kNetFlowListHeight));
  const int timeTop = statTop + 18 + kNetFlowListHeight + 12;
  m_Labels[2].MoveWindow(CRect(10, timeTop, 50, timeTop + 18));
  m_StartTime.MoveWindow(CRect(50, timeTop, 240, timeTop + 18));
  m_Labels[3].MoveWindow(CRect(270, timeTop, 310, timeTop + 18));
  m_EndTime.MoveWindow(CRect(310, timeTop, 500, timeTop + 18));
  const int buttonTop = kNetFlowHeight - 40;
  m_Pause.MoveWindow(CRect(width - 300, buttonTop, width - 215, buttonTop + 26));
  m_Reset.MoveWindow(CRect(width - 200, buttonTop, width - 115, buttonTop + 26));
  m_Hide.MoveWindow(CRect(width - 100, buttonTop, width - 15, buttonTop + 26));
}

// Updates m_Current in place. A connection that the sources no longer report keeps its entry with
// its last counters, and so its row.
void CDlgNetFlow::TakeSnapshot()
{
  const int64_t now = NowSeconds();
  auto store = [&](const T_NetFlowKey& key, uint32_t sent, uint32_t received, uint32_t seconds) {
    T_NetFlowCount count;
    count.m_uiSendBytes = sent;
    count.m_uiRecvBytes = received;
    count.m_uiConnectSeconds = seconds;
    auto held = m_Current.find(key);
    // The interval's start belongs to the window, not to the link, and must survive the overwrite.
    // Taking the current time on each tick would keep the elapsed time at zero and with it the
    // statistics rates.
    count.m_tStart = held != m_Current.end() ? held->second.m_tStart : now;
    m_Current[key] = count;
  };
  if (m_Sources.m_QuoteConnections) {
    CArray<CAbsCommunicationShow*, CAbsCommunicationShow*> connections;
    m_Sources.m_QuoteConnections(connections);
    for (int i = 0; i < connections.GetSize(); ++i) {
      CAbsCommunicationShow* connection = connections[i];
      if (!connection) continue;
      CServerState state;
      connection->GetServerState(state);
      // Compared as unsigned numbers, since the configured port is unsigned. Quote connections on
      // other ports never enter the snapshot.
      if ((unsigned long)(uint32_t)state.m_iPort != m_Sources.m_ulPrimaryQuotePort) continue;
      store(T_NetFlowKey{1, state.m_StrName, state.m_StrAddress, state.m_iPort, state.m_iCommunicationId},
            state.m_uiSendBytes, state.m_uiRecvBytes, state.m_uiConnectSeconds);
    }
  }
  if (m_Sources.m_NewsConnections) {
    CArray<CAbsNewsCommnunicationShow*, CAbsNewsCommnunicationShow*> connections;
    m_Sources.m_NewsConnections(connections);
    for (int i = 0; i < connections.GetSize(); ++i) {
      CAbsNewsCommnunicationShow* connection = connections[i];
      if (!connection) continue;
      CNewsServerState state;
      connection->GetNewsServerState(state);
      store(T_NetFlowKey{0, state.m_StrName, state.m_StrAddress, state.m_iPort, state.m_iCommunicationId},
            state.m_uiSendBytes, state.m_uiRecvBytes, state.m_uiConnectSeconds);
    }
  }
}

// Fills only the name and address columns; the flow columns stay blank until RefreshLists writes
// them. Both lists get the same row numbers, in the order of the map.
void CDlgNetFlow::RebuildRows()
{
  m_aRowKeys.clear();
  m_HistoryList.DeleteAllItems();
  m_StatisticsList.DeleteAllItems();
  int row = 0;
  for (const auto& [key, count] : m_Reference) {
    const CString address = CString::Formatted(L"%s:%d", key.m_StrAddress.GetString(), key.m_iPort);
    for (CListCtrl* list : {&m_HistoryList, &m_StatisticsList}) {
      if (!list->m_hWnd) continue;
      list->InsertItem(row, key.m_StrName);
      list->SetItemText(row, 1, address);
    }
    // Pushed in step with the row number, also when a list has no window, so index i is always row
    // i.
    m_aRowKeys.push_back(key);
    ++row;
  }
}

// Makes the counters of the latest snapshot the new zero point. With 5000 bytes in m_Current now
// and 5600 at a later tick, the statistics show 600.
void CDlgNetFlow::ResetReference()
{
  m_Reference = m_Current;
  RebuildRows();
}

// Meant for one call per window: a second one would insert the four columns again.
void CDlgNetFlow::FillLists()
{
  CLanguage* language = CLanguage::Instance();
  const struct
  {
    const wchar_t* key;
    const wchar_t* text;
    int width;
  } columns[] = {
      {L"dlgnetflow_177_0", L"名称", 60},
      {L"dlgnetflow_178_0", L"地址", 150},
      {L"dlgnetflow_179_0", L"上行", 127},
      {L"dlgnetflow_180_0", L"下行", 127},
  };
  for (CListCtrl* list : {&m_HistoryList, &m_StatisticsList}) {
    if (!list->m_hWnd) continue;
    for (int i = 0; i < 4; ++i) list->InsertColumn(i, language->GetText(columns[i].key, columns[i].text), LVCFMT_LEFT, columns[i].width);
  }
  RebuildRows();
  m_StrStartTime = ShownTimeText();
  // Both times start equal, an interval of no length, until the first refresh moves the end.
  m_StrEndTime = m_StrStartTime;
  PushTimes();
}

int CDlgNetFlow::FindRow(const T_NetFlowKey& key) const
{
  for (size_t i = 0; i < m_aRowKeys.size(); ++i)
    if (m_aRowKeys[i] == key) return (int)i;
  return -1;
}

void CDlgNetFlow::RefreshLists()
{
  // A connection seen for the first time gets its row; its statistics count from zero.
  bool added = false;
  for (const auto& [key, count] : m_Current) {
    if (m_Reference.count(key)) continue;
    // The entry keeps its other values and only the byte counts become zero, so everything the
    // connection has already moved counts in its statistics.
    T_NetFlowCount start = count;
    start.m_uiSendBytes = 0;
    start.m_uiRecvBytes = 0;
    m_Reference[key] = start;
    added = true;
  }
  // Has to come before the loop below, since FindRow knows only the keys that RebuildRows has
  // listed.
  if (added) RebuildRows();

  const int64_t now = NowSeconds();
  for (const auto& [key, reference] : m_Reference) {
    auto current = m_Current.find(key);
    if (current == m_Current.end()) continue;
    const T_NetFlowCount& c = current->second;
    const int row = FindRow(key);
    if (row < 0) continue;
    float up = 0, down = 0;
    // The average over the connected time: 102400 bytes in 10 seconds give 10.00 KB/S. With zero
    // seconds the rate stays 0, which avoids a division by zero.
    if (c.m_uiConnectSeconds != 0) {
      up = (float)c.m_uiSendBytes / ((float)c.m_uiConnectSeconds * 1024.0f);
      down = (float)c.m_uiRecvBytes / ((float)c.m_uiConnectSeconds * 1024.0f);
    }
    if (m_HistoryList.m_hWnd) {
      m_HistoryList.SetItemText(row, 2, FormatFlow(c.m_uiSendBytes, up));
      m_HistoryList.SetItemText(row, 3, FormatFlow(c.m_uiRecvBytes, down));
    }
    // The history above goes on during a pause while the statistics cells keep their last text.
    // The baseline is untouched, so bytes moved during the pause are included once the display
    // resumes.
    if (m_bPaused) continue;
    // Unsigned subtraction stays right across one wrap of the 32-bit counter: from 4294967000 to
    // 200 it gives 496.
    const uint32_t sent = c.m_uiSendBytes - reference.m_uiSendBytes;
    const uint32_t received = c.m_uiRecvBytes - reference.m_uiRecvBytes;
    const int64_t elapsed = now - c.m_tStart;
    float statUp = 0, statDown = 0;
    // Whole seconds, so the rate reads 0 during the first second after a reset. After 5 seconds
    // 51200 bytes give 10.00 KB/S.
    if (elapsed != 0 && c.m_uiConnectSeconds != 0) {
      statUp = (float)(sent / ((double)elapsed * 1024.0));
      statDown = (float)(received / ((double)elapsed * 1024.0));
    }
    if (m_StatisticsList.m_hWnd) {
      m_StatisticsList.SetItemText(row, 2, FormatFlow(sent, statUp));
      m_StatisticsList.SetItemText(row, 3, FormatFlow(received, statDown));
    }
  }
  if (!m_bPaused) m_StrEndTime = ShownTimeText();
  PushTimes();
}

void CDlgNetFlow::PushTimes()
{
  if (m_StartTime.m_hWnd) m_StartTime.SetWindowText(m_StrStartTime);
  if (m_EndTime.m_hWnd) m_EndTime.SetWindowText(m_StrEndTime);
}

void CDlgNetFlow::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent != KRefreshTimer) return;
  TakeSnapshot();
  RefreshLists();
}

// Only flips the flag that RefreshLists reads, and the button then names what the next press does.
// Timer and snapshots go on.
void CDlgNetFlow::OnPause()
{
  m_bPaused = !m_bPaused;
  CLanguage* language = CLanguage::Instance();
  if (m_Pause.m_hWnd)
    m_Pause.SetWindowText(m_bPaused ? language->GetText(L"dlgnetflow_510_0", L"继续")
                                    : language->GetText(L"dlgnetflow_514_0", L"暂停"));
}

void CDlgNetFlow::OnReset()
{
  // A reset ends a pause; otherwise the new interval would start with a frozen display.
  if (m_bPaused) OnPause();
  ResetReference();
  const int64_t now = NowSeconds();
  m_StrStartTime = ShownTimeText();
  // The rates use the start kept in m_Current, not the one in m_Reference, so it is set here after
  // the baseline copy. The end time follows at the next tick.
  for (auto& [key, count] : m_Current) count.m_tStart = now;
  PushTimes();
}

// The window stays alive and its timer goes on counting, unlike in CloseWindow.
void CDlgNetFlow::OnHide() { ShowWindow(SW_HIDE); }

// Matches by kind and id alone, so each entry with that pair is reset whatever its name or
// address. A zero baseline makes the connection's whole counter count as moved.
void CDlgNetFlow::OnServerConnected(int kind, int communicationId)
{
  for (auto& [key, count] : m_Reference)
    if (key.m_iKind == kind && key.m_iCommunicationId == communicationId) {
      count.m_uiSendBytes = 0;
      count.m_uiRecvBytes = 0;
    }
  const int64_t now = NowSeconds();
  for (auto& [key, count] : m_Current)
    if (key.m_iKind == kind && key.m_iCommunicationId == communicationId) count.m_tStart = now;
}

void CDlgNetFlow::CloseWindow()
{
  // The callback or the window's destruction may lead back here; the flag turns such a second call
  // into a no-op.
  if (m_bClosing) return;
  m_bClosing = TRUE;
  if (m_hWnd) KillTimer(KRefreshTimer);
  if (m_OnClosed) {
    // Taken out of the member before the call, so the destructor finds it empty and the owner
    // hears of the end once.
    std::function<void()> onClosed = std::move(m_OnClosed);
    m_OnClosed = nullptr;
    onClosed();
  }
  // With a window, DestroyWindow leads to PostNcDestroy, which deletes the object; without one
  // nothing else would, so it is done here. No member may be used after this point.
  if (m_hWnd)
    DestroyWindow();
  else if (m_bAutoDelete)
    delete this;
}

// The window is modeless, so both dialog endings take the common path that destroys it.
void CDlgNetFlow::OnOK() { CloseWindow(); }
void CDlgNetFlow::OnCancel() { CloseWindow(); }

BOOL CDlgNetFlow::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (code == BN_CLICKED) {
    switch (id) {
      case IDC_PAUSE: OnPause(); return TRUE;
      case IDC_RESET: OnReset(); return TRUE;
      case IDC_HIDE: OnHide(); return TRUE;
      default: break;
    }
  }
  return CDialogEx::OnCommand(wParam, lParam);
}

BOOL CDlgNetFlow::PreTranslateMessage(MSG* pMsg)
{
  // Caught before a control sees the key, so Enter closes the window even while one of the buttons
  // has the focus.
  if (pMsg && pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
    CloseWindow();
    // Reports the message as used up; the object may be gone by now, so nothing of it is read.
    return TRUE;
  }
  return FALSE;
}

BOOL CDlgNetFlow::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  if (message == WM_CLOSE) {
    CloseWindow();
    // The result belongs to the caller, so it can still be written after CloseWindow has deleted
    // the object.
    if (pResult) *pResult = 0;
    return TRUE;
  }
  return CDialogEx::OnWndMsg(message, wParam, lParam, pResult);
}

void CDlgNetFlow::PostNcDestroy()
{
  // The base class goes first because the object ends with the delete below.
  CDialogEx::PostNcDestroy();
  if (m_bAutoDelete) delete this;
}
