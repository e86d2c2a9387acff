#pragma once
// CDlgTradeBid: the order entry form of the trading window (child dialog 682). It lives in the bid
// container beside the query window, where it follows the merchandise of the active business view, or in
// the modal "平仓" / "改单" window the query window opens. It shows the merchandise's live price panel (from
// the data hub), the sellable quantity and the available funds of the trading account (from the trade
// container), takes a price and a quantity with step buttons, and sends buy and sell orders.
//
// One press sends at most one order: the form is busy (and disabled) from a successful send until the
// reply of that request (matched by its sequence number) or the end of the session, a press while a
// confirmation is open does nothing, and nothing is ever sent again by the form itself. A reply the
// libraries give themselves (time-out, closed connection) says that the outcome is unknown and asks the
// gateway for the order list, so the user sees whether the order arrived.
//
// Runs on the UI thread: the hub calls the listener from its answer pump, the container replays the
// library's callbacks there.

#include <memory>
#include <vector>

#include "controls/custom/FontClrLable.h"
#include "hub/ViewDataListner.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/SpinButtonCtrl.h"
#include "trade/TradeChildDialog.h"
#include "trade/TradeControls.h"
#include "trade/TradeInterface.h"

class CDlgStatic;
class CDlgCheckBtn;
class CMerch;
class CRealtimePrice;
class CViewData;

class CDlgTradeBid : public CTradeChildDialog, public CViewDataListner, public iTradeBidNotify
{
public:
  enum
  {
    IDD = 682,
    IDC_TITLE = 1735,
    IDC_LOCK = 1766,
    IDC_PRICE_NEW = 1737,
    IDC_CHANGE = 1738,
    IDC_CHANGE_PERCENT = 1739,
    IDC_CAPTION_BID = 1740,
    IDC_BID_PRICE = 1741,
    IDC_BID_VOLUME = 1742,
    IDC_CAPTION_ASK = 1743,
    IDC_ASK_PRICE = 1744,
    IDC_ASK_VOLUME = 1745,
    IDC_CAPTION_HELD = 1746,
    IDC_HELD = 1747,
    IDC_CAPTION_FUNDS = 1748,
    IDC_FUNDS = 1749,
    IDC_CAPTION_PRICE = 1750,
    IDC_CAPTION_QUANTITY = 1751,
    IDC_PRICE = 1752,
    IDC_QUANTITY = 1753,
    IDC_PRICE_SPIN = 1754,
    IDC_QUANTITY_SPIN = 1755,
    IDC_PRICE_STEP = 1756,
    IDC_UNIT = 1757,
    IDC_ORDER_TYPE = 1848,
    IDC_BUY = 1760,
    IDC_SELL = 1761,
  };
  enum
  {
    KTimerAttend = 100,
    KTimerAttendPeriod = 60000,
    KAttendKindPrice = 8,
    // Width and height of the template in dialog units.
    KTemplateWidth = 208,
    KTemplateHeight = 142,
  };
  // Modes of the form.
  enum
  {
    KModeNew = 0,
    KModeClosePosition = 1,
    KModeModify = 2,
  };
  // Panel update kinds.
  enum
  {
    KUpdateFull = 0,
    KUpdateChanged = 1,
  };
  static constexpr COLORREF KBackground = 0x0080FFFF;

  explicit CDlgTradeBid(CWnd* pParent = nullptr);
  ~CDlgTradeBid() override;

  // The data hub goes before this form (the document releases its engines before the trading window): the
  // form stops listening and attending and forgets the hub.
  void LeaveViewData();

  // Binding to the trade container (null unbinds).
  void SetTradeBid(iTradeBid* trade);
  iTradeBid* GetTradeBid() const { return m_pTradeBid; }
  // The container's login completed: takes the active view's merchandise when none is set, then starts
  // the attend timer.
  void OnTradeLoggedIn();
  void ShowMerchByStockCode(const CString& code);
  void SetLock(bool lock);
  bool IsLocked() const;
  void ReloadTexts();
  CMerch* GetMerch() const { return m_pMerch; }

  // Mode setters, called before the window exists.
  void SetClosePosition(const T_OrdrixPositionRow& row);
  void SetModifyOrder(const T_OrdrixEntrustRow& row);
  void SetCloseTarget(HWND target) { m_hCloseTarget = target; }
  int IsBusy() const { return m_iBusy; }
  int GetMode() const { return m_iMode; }
  int GetPendingSequence() const { return m_iPendingSeq; }
  void GetModeTitle(CString& title) const;

  // One idle pass: follows the active view (what WM_IDLEUPDATECMDUI does).
  void FollowActiveView();
  void SetMerch(CMerch* merch);
  void RefreshAttend();
  bool IsRefreshPending() const { return m_bRefreshPending; }

  // Moves a price by n steps (negative: down); FALSE without a way to step (beeps when asked).
  BOOL StepPrice(float start, int n, float& out, BOOL beep);
  // The price an order would carry now: the box's value, else the counter price (FALSE when 0).
  BOOL GetOrderPrice(bool buy, float& out);
  // The box's value, else the latest price; FALSE when neither is there.
  BOOL GetPriceBoxValue(float& out);
  int GetTradingUnit() const;
  // A press of 买入 / 沽出.
  void OnBuy() { SendOrder(true); }
  void OnSell() { SendOrder(false); }
  const T_OrdrixEntrustReq& GetEntrustRequest() const { return m_EntrustReq; }
  const T_OrdrixCancelEntrustReq& GetModifyRequest() const { return m_ModifyReq; }
  // The order-type index (0..3) and the entrust_prop it sends for the merchandise.
  int GetOrderTypeIndex() const { return m_iOrderType; }
  void SetOrderTypeIndex(int index);
  void ShowPositionAndFunds();
  void UpdatePricePanel(const CRealtimePrice& price, int kind);

  // CDialog
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnEraseBkgnd(CDC* pDC) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  void OnDestroy() override;
  // Leaves the hub's listeners and attends.
  void StopWatchingHub();

  // CViewDataListner
  void OnRealtimePriceUpdate(const CRealtimePrice* price, int serial, int commId) override;

  // iOrdrixSpi / iTradeBidNotify
  void OnConnected(bool) override {}
  void OnDisconnected() override {}
  void OnRspHeartbeat(const T_OrdrixRspStatus*) override {}
  void OnRspLogin(const T_OrdrixRspStatus*, const T_OrdrixLoginInfo*) override {}
  void OnRspChangePassword(const T_OrdrixRspStatus*, const T_OrdrixResultText*) override {}
  void OnRspQueryFund(const T_OrdrixRspStatus*, const T_OrdrixFundRow*) override { ShowPositionAndFunds(); }
  void OnRspQueryFundInfo(const T_OrdrixRspStatus*, const T_OrdrixFundInfoRow*) override {}
  void OnRspEntrust(const T_OrdrixRspStatus* status, const T_OrdrixEntrustNo* entrust) override;
  void OnRspCancelEntrust(const T_OrdrixRspStatus* status, const T_OrdrixResultText* result) override;
  void OnRspQueryEntrusts(const T_OrdrixRspStatus*, const T_OrdrixEntrustRow*) override {}
  void OnRspQueryDeals(const T_OrdrixRspStatus*, const T_OrdrixDealRow*) override {}
  void OnRspQueryHistoryDeals(const T_OrdrixRspStatus*, const T_OrdrixHistoryDealRow*) override {}
  void OnRspQueryPositions(const T_OrdrixRspStatus*, const T_OrdrixPositionRow*) override { ShowPositionAndFunds(); }
  void OnRspQueryOrderPasswordFlag(const T_OrdrixRspStatus*, const T_OrdrixOrderPasswordFlag*) override {}
  void OnRspLogout(const T_OrdrixRspStatus*, const T_OrdrixResultText*) override {}
  void OnTradeStateChanged(int newState, int oldState) override;
  void OnTradeWindowClosing() override {}
  void OnInitialPasswordWarning() override {}

  // Controls, for the hosts and tests.
  CReplaceableEdit& PriceEdit() { return m_PriceEdit; }
  CEdit& QuantityEdit() { return m_QuantityEdit; }
  CTradeBuySellButton& BuyButton() { return m_BuyButton; }
  CTradeBuySellButton& SellButton() { return m_SellButton; }
  CComboBox& OrderTypeList() { return m_OrderTypeList; }
  CString GetItemText(UINT id) const;

private:
  void RequestMerchData();
  void ResetPanel();
  void ResetPriceAndQuantity();
  void UpdateBuySellButtons();
  void OnSpinDelta(UINT id, int delta);
  void SetLabel(UINT id, const CString& text, COLORREF color = CLR_INVALID);
  COLORREF SignColor(float value) const;
  void FillOrderTypes();
  void ApplyMode();
  void ApplyModeRule(CWnd* control, bool enable);
  void EnableByMode(bool enable);
  void SetBusy(int value);
  bool ValidateInput();
  bool CheckPriceDeviation(float price);
  bool FillEntrustRequest(bool buy);
  bool FillModifyRequest(bool buy);
  bool ReadQuantity(int& out) const;
  void SendOrder(bool buy);
  void AskForOrderList();
  bool ReportUnknownOutcome(const T_OrdrixRspStatus& status, const CString& disconnected, const CString& timedOut,
                            const CString& summary);
  void ShowReplyBox(const CString& text, UINT icon);
  CString EntrustProp() const;
  CString FormatPrice(float value) const;
  int Decimals() const;

  // Controls
  CDlgStatic* m_pTitle = nullptr;
  CDlgCheckBtn* m_pLock = nullptr;
  std::vector<std::pair<UINT, CDlgStatic*>> m_aValueLabels;
  std::vector<std::unique_ptr<CFontClrLable>> m_aCaptions;
  CStatic m_Separator;
  CReplaceableEdit m_PriceEdit;
  CEdit m_QuantityEdit;
  CSpinButtonCtrl m_PriceSpin;
  CSpinButtonCtrl m_QuantitySpin;
  CComboBox m_OrderTypeList;
  CTradeBuySellButton m_BuyButton;
  CTradeBuySellButton m_SellButton;

  int m_iLock = 0;
  CMerch* m_pMerch = nullptr;
  CViewData* m_pViewData = nullptr;
  bool m_bRefreshPending = false;
  iTradeBid* m_pTradeBid = nullptr;
  COLORREF m_clrRise = RGB(255, 0, 0);
  COLORREF m_clrKeep = RGB(0, 0, 0);
  COLORREF m_clrFall = RGB(0, 128, 0);

  int m_iTradeState = 0;
  T_OrdrixEntrustReq m_EntrustReq;
  T_OrdrixCancelEntrustReq m_ModifyReq;
  int m_iBusy = 0;
  int m_iPendingSeq = 0;
  int m_iMode = KModeNew;
  T_OrdrixPositionRow m_PositionRow;
  T_OrdrixEntrustRow m_EntrustRow;
  HWND m_hCloseTarget = nullptr;
  int m_iOrderType = 2;
  // A press is being handled (its confirmation may be open): a second press does nothing.
  bool m_bSending = false;
};
