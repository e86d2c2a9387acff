#pragma once
// CDlgTradeQuery: the right half of the trading page (child dialog 684 of the bid container): a tab
// control with the pages 持仓, 买卖, 成交, 资金, 账户信息 and 修改密码. The first five are list grids filled from
// the rows the trade container keeps of the latest reply of each kind; the sixth is the password form.
// From the lists the user closes a position (平仓) or modifies an order (改单) in the modal order window,
// cancels an order (撤单, asked first and remembered by its sequence number until its reply), or puts a
// row's merchandise into the order entry form (开仓, and by following the selected row while the form
// is not locked).
//
// A cancel whose reply the libraries gave themselves (time-out, closed connection) is reported as having
// an unknown outcome, never as refused, and the order list is asked for again; nothing is ever sent
// again by the window itself. The password edits are emptied as soon as the change is sent.
//
// Runs on the UI thread: the container calls the iTradeBidNotify face from its event pump.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/Button.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Font.h"
#include "platform/gui/Static.h"
#include "platform/gui/TabCtrl.h"
#include "trade/TradeChildDialog.h"
#include "trade/TradeInterface.h"

class CDlgStatic;
class CGridCtrlNormal;
class CXScrollBar;

// One column of a list page.
struct T_QueryColumn
{
  int m_iId = 0;        // selects the value shown
  CString m_strTitle;   // header text, at most 29 characters
  int m_iWidth = 0;     // pixels
  UINT m_uFormat = 32;  // DrawText flags of the header cell
};

// One list page.
struct T_QueryTab
{
  CString m_strName;  // tab text, at most 29 characters
  std::vector<T_QueryColumn> m_aColumns;
  int m_iFixedColumns = 0;
  COLORREF m_clrHeader = 0xFF000000;  // 0xFF000000: the grid's own colour
};

// One label and value of the account summary.
struct T_AccountInfoItem
{
  int m_iId = 0;
  CString m_strLabel;
};

class CDlgTradeQuery : public CTradeChildDialog, public iTradeBidNotify
{
public:
  enum
  {
    IDD = 684,
    IDC_ACCOUNT = 1762,
    IDC_TAB = 1763,
    IDC_GRID_FIRST = 1104,
    IDC_BAR_FIRST = 1280,
    IDC_PASSWORD_TYPE_LABEL = 4025,
    IDC_OLD_PASSWORD_LABEL = 4026,
    IDC_NEW_PASSWORD_LABEL = 4027,
    IDC_CONFIRM_LABEL = 4028,
    IDC_PASSWORD_TYPE = 4029,
    IDC_OLD_PASSWORD = 4030,
    IDC_NEW_PASSWORD = 4031,
    IDC_CONFIRM_PASSWORD = 4032,
    IDC_CHANGE_PASSWORD = 4033,
  };
  enum
  {
    KPagePositions = 0,
    KPageEntrusts = 1,
    KPageDeals = 2,
    KPageFundInfo = 3,
    KPageAccount = 4,
    KPagePassword = 5,
    KGridCount = 5,
    KPageCount = 6,
    // Template size in dialog units.
    KTemplateWidth = 363,
    KTemplateHeight = 153,
    // Height of a horizontal bar, width of a vertical one.
    KBarStrip = 18,
    KRowHeight = 24,
    KTitleChars = 29,
  };
  // Commands of the lists' menus.
  enum
  {
    KCmdRefresh = 1,
    KCmdClosePosition = 2,
    KCmdOpenPosition = 3,
    KCmdModify = 4,
    KCmdCancel = 5,
  };

  explicit CDlgTradeQuery(CWnd* pParent = nullptr);
  ~CDlgTradeQuery() override;

  // Binding to the trade container (null unbinds).
  void SetTradeBid(iTradeBid* trade);
  iTradeBid* GetTradeBid() const { return m_pTradeBid; }
  bool ReloadTexts();

  void Layout(bool invalidate);
  void ShowPage(bool refresh);
  // Selects a page as the user would (TCN_SELCHANGE): the page's query is sent.
  void SelectPage(int page);
  int GetCurrentPage() const;
  // Sends the query that feeds the current page.
  void RefreshCurrentPage();

  // Lists.
  void LoadColumnTexts();
  void FillPositions();
  void FillEntrusts();
  void FillDeals();
  void FillFundInfo();
  void FillAccountInfo();
  void UpdateAccountLabel();
  static CString GetEntrustStatusText(const CString& code);
  static CString GetMoneyTypeText(const CString& code);
  static CString FormatTimeHHMMSS(int value);

  // Commands.
  bool GetSelectedStockCode(CString& code, CString& tradingCode);
  void SendSelectedCodeToOrderEntry(bool lock);
  void CloseSelectedPosition();
  void ModifySelectedOrder();
  void CancelSelectedOrder();
  void OnChangePassword();
  int PendingCancelCount() const { return (int)m_mapPendingCancels.size(); }

  // Mouse commands of a grid (the notifications' handlers).
  void OnGridRightClick(int page);
  void OnGridDoubleClick(int page);
  void OnGridSelChanged(int page);

  // Controls, for the host and tests.
  CGridCtrlNormal* GetGrid(int page) const;
  CXScrollBar* GetBar(int page, bool vertical) const;
  CTabCtrl& TabCtrl() { return m_TabCtrl; }
  CEdit& OldPasswordEdit() { return m_OldPassword; }
  CEdit& NewPasswordEdit() { return m_NewPassword; }
  CEdit& ConfirmPasswordEdit() { return m_ConfirmPassword; }
  CButton& ChangePasswordButton() { return m_ChangeButton; }
  CDlgStatic* AccountLabel() const { return m_pAccountLabel; }
  const std::vector<T_QueryTab>& Tabs() const { return m_aTabs; }

  // CDialog
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL OnEraseBkgnd(CDC* pDC) override;
  void OnSize(UINT nType, int cx, int cy) override;

  // iOrdrixSpi / iTradeBidNotify
  void OnConnected(bool) override {}
  void OnDisconnected() override {}
  void OnRspHeartbeat(const T_OrdrixRspStatus*) override {}
  void OnRspLogin(const T_OrdrixRspStatus*, const T_OrdrixLoginInfo*) override {}
  void OnRspChangePassword(const T_OrdrixRspStatus*, const T_OrdrixResultText*) override {}
  void OnRspQueryFund(const T_OrdrixRspStatus*, const T_OrdrixFundRow*) override;
  void OnRspQueryFundInfo(const T_OrdrixRspStatus*, const T_OrdrixFundInfoRow*) override { FillFundInfo(); }
  void OnRspEntrust(const T_OrdrixRspStatus*, const T_OrdrixEntrustNo*) override {}
  void OnRspCancelEntrust(const T_OrdrixRspStatus* status, const T_OrdrixResultText* result) override;
  void OnRspQueryEntrusts(const T_OrdrixRspStatus*, const T_OrdrixEntrustRow*) override;
  void OnRspQueryDeals(const T_OrdrixRspStatus*, const T_OrdrixDealRow*) override { FillDeals(); }
  void OnRspQueryHistoryDeals(const T_OrdrixRspStatus*, const T_OrdrixHistoryDealRow*) override {}
  void OnRspQueryPositions(const T_OrdrixRspStatus*, const T_OrdrixPositionRow*) override { FillPositions(); }
  void OnRspQueryOrderPasswordFlag(const T_OrdrixRspStatus*, const T_OrdrixOrderPasswordFlag*) override {}
  void OnRspLogout(const T_OrdrixRspStatus*, const T_OrdrixResultText*) override {}
  void OnTradeStateChanged(int newState, int oldState) override;
  void OnTradeWindowClosing() override {}
  void OnInitialPasswordWarning() override;

private:
  bool GridsReady() const;
  // The selected row of a page's grid as an index of its stored rows; -1 when none.
  int SelectedRow(int page) const;
  // Empties a grid to its fixed rows and sets the row count for the rows to come.
  void ResetGridRows(int page, int rowCount);
  void SetHeaderRow(int page);
  void SetPasswordPageTexts();
  void SendEntrustsQuery();
  void ShowInputError(const CString& text);

  std::vector<T_QueryTab> m_aTabs;  // pages 0..3
  std::vector<std::pair<T_AccountInfoItem, T_AccountInfoItem>> m_aAccountItems;
  CString m_strAccountPageName;

  CStatic m_PasswordTypeLabel;
  CStatic m_OldPasswordLabel;
  CStatic m_NewPasswordLabel;
  CStatic m_ConfirmLabel;
  CComboBox m_PasswordType;
  CEdit m_OldPassword;
  CEdit m_NewPassword;
  CEdit m_ConfirmPassword;
  CButton m_ChangeButton;
  CFont m_PageFont;
  CFont m_EditFont;
  CTabCtrl m_TabCtrl;
  CDlgStatic* m_pAccountLabel = nullptr;  // made with the window; deletes itself with it
  std::vector<std::unique_ptr<CGridCtrlNormal>> m_aGrids;
  std::vector<std::unique_ptr<CXScrollBar>> m_aBars;  // horizontal, vertical per grid
  iTradeBid* m_pTradeBid = nullptr;
  std::map<int, T_OrdrixCancelEntrustReq> m_mapPendingCancels;
};
