#pragma once
// CDlgNetFlow: the modeless window "网络流量统计" (dialog 505). For every connection of the quote link library
// (only those to the primary quote port) and of the news link library it shows the bytes sent and received:
// the history list with the totals since the connection was made and their average rates over the connected
// time, and the statistics list with what moved since the user's start point ("复位") and the rates over that
// interval, which "暂停" freezes. Below the lists the interval's start and end times in the machine's local time.
// It refreshes itself ten times a second from copies of the connections' state records and changes nothing in
// the links.
//
// Rows are bound to connections by key: they are rebuilt when the window opens, at every reset and whenever a
// connection appears that has no row yet (its statistics count from zero).
//
// The main frame owns it (command 35142): it creates it once, shows it, passes the hub's (re)connection
// notices on, and hears of its end through SetOnClosed. The object deletes itself after its window is gone.
//
// UI thread only.

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <vector>

#include "controls/DialogEx.h"
#include "libs/feedhub/AbsNewsCommnunicationShow.h"
#include "libs/linkhub/AbsCommunicationShow.h"
#include "platform/core/Array.h"
#include "platform/core/String.h"
#include "platform/gui/Button.h"
#include "platform/gui/ListCtrl.h"
#include "platform/gui/Static.h"

// The identity of one connection. Kind 1: a quote connection, kind 0: a news connection.
struct T_NetFlowKey
{
  int m_iKind = 0;
  CString m_StrName;
  CString m_StrAddress;
  int m_iPort = 0;
  int m_iCommunicationId = 0;

  // News before quotes, then the address (without regard to case), the port (unsigned), the id, the name
  // (without regard to case).
  bool operator<(const T_NetFlowKey& other) const;
  bool operator==(const T_NetFlowKey& other) const;
};

struct T_NetFlowCount
{
  uint32_t m_uiSendBytes = 0;
  uint32_t m_uiRecvBytes = 0;
  uint32_t m_uiConnectSeconds = 0;
  int64_t m_tStart = 0;  // seconds since 1970: start of this connection's statistics interval
};

using CNetFlowSnapshot = std::map<T_NetFlowKey, T_NetFlowCount>;

// Where the window reads the connections from; an empty function stands for a missing link manager.
struct T_NetFlowSources
{
  std::function<void(CArray<CAbsCommunicationShow*, CAbsCommunicationShow*>&)> m_QuoteConnections;
  std::function<void(CArray<CAbsNewsCommnunicationShow*, CAbsNewsCommnunicationShow*>&)> m_NewsConnections;
  unsigned long m_ulPrimaryQuotePort = 8008;
};

class CDlgNetFlow : public CDialogEx
{
public:
  enum
  {
    IDD = 505,
    IDC_STATISTICS_LIST = 1049,
    IDC_PAUSE = 1129,
    IDC_RESET = 1130,
    IDC_HISTORY_LIST = 1332,
    IDC_START_TIME = 1333,
    IDC_END_TIME = 1335,
    IDC_HIDE = 1336,
    IDC_HISTORY_LABEL = 1571,
    IDC_STATISTICS_LABEL = 1572,
    IDC_START_LABEL = 1573,
    IDC_END_LABEL = 1574,
  };
  enum
  {
    KRefreshTimer = 1,
    KRefreshMs = 100,
  };

  explicit CDlgNetFlow(CWnd* pParent = nullptr);
  ~CDlgNetFlow() override;

  void SetSources(T_NetFlowSources sources) { m_Sources = std::move(sources); }
  // Called once when the window closes (the owner forgets its pointer).
  void SetOnClosed(std::function<void()> onClosed) { m_OnClosed = std::move(onClosed); }
  // Lets a test own the object (the window's end does not delete it).
  void SetAutoDelete(BOOL bAutoDelete) { m_bAutoDelete = bAutoDelete; }

  // Creates the (hidden) window with the owner.
  BOOL CreateOver(CWnd* pOwner);

  // A quote or news connection (re)connected: its statistics count from zero over the time since now.
  void OnQuoteServerConnected(int communicationId) { OnServerConnected(1, communicationId); }
  void OnNewsServerConnected(int communicationId) { OnServerConnected(0, communicationId); }

  void OnPause();
  void OnReset();
  void OnHide();
  void CloseWindow();

  BOOL IsPaused() const { return m_bPaused; }
  const CNetFlowSnapshot& GetReference() const { return m_Reference; }
  const CNetFlowSnapshot& GetCurrent() const { return m_Current; }
  CListCtrl& GetHistoryList() { return m_HistoryList; }
  CListCtrl& GetStatisticsList() { return m_StatisticsList; }
  const CString& GetStartText() const { return m_StrStartTime; }
  const CString& GetEndText() const { return m_StrEndTime; }
  // The row of a key (the same in both lists), -1 without one.
  int FindRow(const T_NetFlowKey& key) const;

  // "<count>B (<rate>KB/S)": the byte count and the rate in kilobytes a second with two decimals.
  static CString FormatFlow(uint32_t bytes, float rate);
  // "yyyy-mm-dd hh:mm:ss" of seconds since 1970 in local time; empty when they do not convert.
  static CString FormatLocalTime(int64_t seconds);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnTimer(UINT_PTR nIDEvent) override;

protected:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void PostNcDestroy() override;

private:
  void OnServerConnected(int kind, int communicationId);
  void TakeSnapshot();
  void ResetReference();
  void RebuildRows();
  void FillLists();
  void RefreshLists();
  void PushTimes();
  // Places the controls for a client width.
  void LayOut(int width);
  static int64_t NowSeconds();
  CString ShownTimeText() const;

  T_NetFlowSources m_Sources;
  std::function<void()> m_OnClosed;
  CNetFlowSnapshot m_Reference;
  CNetFlowSnapshot m_Current;
  std::vector<T_NetFlowKey> m_aRowKeys;
  CListCtrl m_HistoryList;
  CListCtrl m_StatisticsList;
  CStatic m_Labels[4];
  CStatic m_StartTime;
  CStatic m_EndTime;
  CButton m_Pause;
  CButton m_Reset;
  CButton m_Hide;
  CString m_StrStartTime;
  CString m_StrEndTime;
  int m_iLayoutWidth = 0;  // the client width the controls are placed for
  BOOL m_bPaused = FALSE;
  BOOL m_bAutoDelete = TRUE;
  BOOL m_bClosing = FALSE;
};
