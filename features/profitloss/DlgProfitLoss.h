#pragma once
// CDlgProfitLoss: "盈亏计算表" (dialog 554), the user's own trade book. It hosts the three grids of the calculator:
// the trades (1654), the holdings with their realised and unrealised profit and loss (1656) and, hidden, the
// realised records (1657), with menu 639, tool bar 642 and a status bar of three panes showing the market value,
// the realised and the unrealised sums. Trades are entered and edited in CDlgProfitLossAdd. The book is read from
// "TradeLoacate.plf" when the window opens and written back when it closes after a change (CProfitLossStateFile).
//
// Live prices: the window is a listener of the real-time price centre watching its held merchandise, which are
// also in the hub's extra attend list with the price bit while it is open (the server pushes only registered
// merchandise). Every price the centre announces, of any merchandise, revalues the holdings, sums them into the
// status texts and updates the tool bar buttons.
//
// Modal, run by the main frame's 46959. UI thread only: commands, the trade dialog and the price notifications.

#include <memory>
#include <unordered_set>

#include "common/RealtimePriceNotifyCenter.h"
#include "controls/XScrollBar.h"
#include "controls/custom/DialogClr.h"
#include "features/profitloss/GridCtrlHoldings.h"
#include "features/profitloss/GridCtrlProfitLoss.h"
#include "features/profitloss/GridCtrlTransaction.h"
#include "hub/SmartAttendMerch.h"
#include "platform/gui/Menu.h"
#include "platform/gui/StatusBar.h"
#include "platform/gui/ToolBar.h"

class CCmdUI;
class CMerch;
class CViewData;

class CDlgProfitLoss : public CDialogClr, public IRealtimePriceNotifyMsg
{
public:
  enum
  {
    IDD = 554,
    IDR_MENU = 639,
    IDR_TOOLBAR = 642,
    IDC_TRANSACTION_GRID = 1654,
    IDC_HOLDINGS_GRID = 1656,
    IDC_PROFITLOSS_GRID = 1657,
    IDC_TRANSACTION_VSCROLL = 10203,
    IDC_TRANSACTION_HSCROLL = 10204,
    IDC_HOLDINGS_VSCROLL = 10205,
    IDC_HOLDINGS_HSCROLL = 10206,
    IDS_PANE_MARKET_VALUE = 102,
    IDS_PANE_REALISED = 103,
    IDS_PANE_UNREALISED = 104,
  };
  enum : UINT
  {
    ID_EXIT = 47003,
    ID_INSERT = 47004,
    ID_DELETE = 47005,
    ID_MODIFY = 47006,
    ID_TIDY = 47007,
    ID_HELP = 47009,
  };
  static constexpr COLORREF KStatusColor = 0xB4B4B4;  // RGB(180, 180, 180)
  static constexpr int KScrollBarWidth = 18;

  explicit CDlgProfitLoss(CWnd* pParent = nullptr);
  ~CDlgProfitLoss() override;

  BOOL OnInitDialog() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  // The keys of the edit menu: Ins inserts, Del deletes the selected trades, Enter modifies the focused one.
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // The price centre, for every price of any merchandise: RefreshTotals.
  void OnRealtimePrice(CMerch* pMerch) override;

  // Reads the state file into the three tables (appending). False when there was no file to open.
  bool LoadState();
  // Writes the book when it changed (the modified flag) and clears the flag; false when it could not be written
  // (a message box names the file) or there was nothing to write.
  bool SaveState();
  // Watches the held merchandise for live prices: the centre's watch list, the hub's price request and its
  // extra attend list (registered for pushes).
  void AttendHoldingsMerchs();

  // The address the help command opens (the system configuration's help address); only http and https open.
  void SetHelpAddress(const CString& StrAddress) { m_StrHelpAddress = StrAddress; }
  // Another hub than the document's (tests); null: the document's.
  void SetViewData(CViewData* pViewData) { m_pViewDataOverride = pViewData; }

  // The commands.
  void OnInsertRecord();
  void OnModifyRecord();
  void OnDeleteRecords();
  void OnTidyRecords();
  void OnExit();
  void OnHelp();
  // Revalues the holdings (unless a command is between its steps), sums them into the status texts and updates
  // the tool bar buttons. Every price notification runs it, and so does the end of every command, so the totals
  // are always those of the rows shown (a wrong figure otherwise while no price comes, after the close).
  void RefreshTotals();
  void UpdateToolBarButtons();

  CGridCtrlTransaction& GetTransactionGrid() { return m_GridTransaction; }
  CGridCtrlHoldings& GetHoldingsGrid() { return m_GridHoldings; }
  CGridCtrlProfitLoss& GetProfitLossGrid() { return m_GridProfitLoss; }
  CToolBar& GetToolBar() { return m_wndToolBar; }
  CStatusBar& GetStatusBar() { return m_wndStatusBar; }
  CMenu& GetMenuBar() { return m_Menu; }
  CXScrollBar& GetScrollBar(int index) { return m_ScrollBars[index]; }
  bool IsModified() const { return m_bModified; }
  bool IsBusy() const { return m_bBusy; }
  // The merchandise whose prices the window takes (the held ones known to the model).
  const std::unordered_set<const CMerch*>& GetAttendedMerchs() const { return m_setAttended; }

protected:
  void OnDestroy() override;
  void OnOK() override {}
  void OnCancel() override;
  void OnSize(UINT nType, int cx, int cy) override;
  // The tip of a tool-bar button: the language text under the id in decimal.
  virtual CString GetToolTipText(UINT nID) const;

private:
  void CreateControls();
  void BuildMenu();
  void RegisterCommands();
  BOOL CreateBars();
  void SetUpScrollBars(CGridCtrl& grid, int index, UINT verticalId, UINT horizontalId);
  void PlaceScrollBars();
  void ApplyOldBookAgain();
  // The distinct data indexes (row - 1) of the rows with a selected cell, in ascending order.
  std::vector<int> SelectedRecords() const;
  bool HasSelection() const;
  CViewData* ViewData() const;
  // Takes the window's merchandise out of the hub's extra attend list (and registers the pushes again).
  void ReleaseAttends();

  CGridCtrlProfitLoss m_GridProfitLoss;
  CGridCtrlHoldings m_GridHoldings;
  CGridCtrlTransaction m_GridTransaction;
  CToolBar m_wndToolBar;
  CStatusBar m_wndStatusBar;
  CXScrollBar m_ScrollBars[4];  // transaction vertical, horizontal; holdings vertical, horizontal
  bool m_bBusy = false;
  bool m_bModified = false;
  bool m_bGridsReady = false;
  CMenu m_Menu;
  CString m_StrHelpAddress;
  CViewData* m_pViewDataOverride = nullptr;
  std::unordered_set<const CMerch*> m_setAttended;
  CSmartAttendMerchArray m_aHubAttends;  // what the window put into the hub's extra attend list
  CViewData* m_pAttendHub = nullptr;     // the hub that holds them
};
