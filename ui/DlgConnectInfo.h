#pragma once
// CDlgConnectInfo: the modal dialog "连接信息" (dialog 562) with the connections of the session: one row per
// quote-server connection (name, address, port, whether it is connected and authenticated, its ping time and
// how long it has been connected) and one per news-server connection (address, port, connected, connected
// time). "刷新" reads the connections again; "通讯设置" runs the network settings the caller hands in (the main
// frame's command 35145), "关闭" ends the dialog with IDOK. It reads copies of the connections' state records
// and changes nothing in the links.
//
// UI thread only.

#include <functional>

#include "controls/DialogEx.h"
#include "platform/core/String.h"
#include "platform/gui/Button.h"
#include "platform/gui/ListCtrl.h"
#include "platform/gui/Static.h"
#include "ui/DlgNetFlow.h"

class CServerState;

class CDlgConnectInfo : public CDialogEx
{
public:
  enum
  {
    IDD = 562,
    IDC_LIST = 1049,
    IDC_SUMMARY = 1333,
    IDC_REFRESH = 1130,
    IDC_SETTINGS = 1129,
  };
  // Columns of the list.
  enum E_Column
  {
    ECKind = 0,
    ECName,
    ECAddress,
    ECPort,
    ECState,
    ECPing,
    ECTime,
    ECCount
  };

  explicit CDlgConnectInfo(CWnd* pParent = nullptr);
  ~CDlgConnectInfo() override;

  // Where the connections are read from (an empty function: that link is missing).
  void SetSources(T_NetFlowSources sources) { m_Sources = std::move(sources); }
  // What "通讯设置" runs; without one the button is disabled.
  void SetOnSettings(std::function<void()> fn) { m_fnSettings = std::move(fn); }

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // Reads the connections again and fills the list and the summary line.
  void Refresh();
  CListCtrl& GetList() { return m_List; }
  CString GetSummaryText();

  // The texts of a quote connection's state column and of a connected time ("%02u:%02u:%02u"; "-" for 0).
  static CString QuoteStateText(const CServerState& state);
  static CString DurationText(unsigned long ulSeconds);

private:
  T_NetFlowSources m_Sources;
  std::function<void()> m_fnSettings;
  CListCtrl m_List;
  CStatic m_Summary;
  CButton m_Refresh;
  CButton m_Settings;
  CButton m_Close;
};
