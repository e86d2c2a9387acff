#pragma once
// CDlgManual: the modal dialog "手动优选主站" in which the user picks the quote server when the server ranking
// runs in manual mode. It shows the ranked servers of port 8008 (name, address, network type, capacity, ping,
// score), measures them again 5 seconds after opening and after each of its measurements, lets the user move
// rows and choose one, and hands the resulting order to the ranking (COptimizeServer::SetSortedServers).
// The dialog owns none of the server entries.
//
// Enter, Esc and the close box choose like "连接主站" (nothing while a measurement runs).
//
// Runs on the UI thread; the ranking's notifications arrive on it as synchronous sends of message 0x523.

#include "controls/DialogEx.h"
#include "platform/core/Array.h"
#include "platform/gui/Button.h"
#include "controls/grid/GridCtrl.h"
#include "platform/gui/Font.h"
#include "ui/OptimizeServer.h"
#include "ui/OptimizeServerNotify.h"

class CDlgManual : public CDialogEx, public COptimizeServerNotify
{
public:
  enum { IDD = 449 };
  enum { IDC_CONNECT = 1109, IDC_RETEST = 1129, IDC_UP = 1107, IDC_DOWN = 1108, IDC_GRID = 21235 };
  static constexpr UINT WM_OPTIMIZE_NOTIFY = 0x523;
  static constexpr UINT_PTR kRetestTimerId = 1;
  static constexpr UINT kRetestTimerMs = 5000;

  explicit CDlgManual(CWnd* pParent = nullptr);
  ~CDlgManual() override;

  void SetServerList(const CommunicationArray& servers);
  const CommunicationArray& GetServerList() const { return m_aServers; }
  int IsRetesting() const { return m_bRetesting; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnClose() override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  void OnBtnRetest();
  void OnBtnConnect();
  void OnBtnUp();
  void OnBtnDown();
  // A double-click on a grid cell (row 0 is the header).
  void OnGridDblClk(int row);
  // The grid rows (header included) and the server of a row.
  int GetRowCount() const;
  CCommunication* GetRowServer(int row) const;
  CString GetCellText(int row, int column) const;
  // Selects the whole row (the header row too); -1 leaves nothing selected.
  void SelectRow(int row);
  CGridCtrl& GetGrid() { return m_Grid; }

  // COptimizeServerNotify
  void OnOptimizeServerDone() override;
  void OnOptimizeServerStop() override;
  void OnOptimizeServerPing(CCommunication* server) override;

private:
  LRESULT OnOptimizeNotify(WPARAM wParam, LPARAM lParam);
  void FillRows();
  void FillRow(int row, CCommunication* server);
  void SetUpGrid();
  static CString PingText(CCommunication* server);
  void StartRetest();
  void EnableControls(BOOL enable);
  void Choose(int row);
  int GetSelectedRow() const;
  void MoveSelection(int row, const CCellRange& columns);
  void LayoutControls(int cx, int cy);

  // Row 0 is the fixed header; one row per shown server below it, the server in column 0's data.
  CGridCtrl m_Grid;
  CFont m_GridFont;
  CButton m_BtnConnect;
  CButton m_BtnRetest;
  CButton m_BtnUp;
  CButton m_BtnDown;
  CommunicationArray m_aServers;  // not owned
  int m_bRetesting = 0;
};
