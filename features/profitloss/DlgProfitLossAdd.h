#pragma once
// CDlgProfitLossAdd: "新增交易记录" (dialog 644), the entry of one trade of the profit and loss calculator, new
// or edited. The merchandise comes from the main frame's keyboard wizard (opened under the merchandise edit with
// this dialog as the receiver of its choice, message 0x500, whose record the dialog always deletes); the price
// from the merchandise's real-time price or, when it has none yet, from a price request (the dialog then
// listens to the price centre and keeps the merchandise in the hub's attend list until it closes). The fee and
// the total follow the quantity, the price and one of two fee schemes: a commission rate with a minimum and a
// stamp duty, or a fee per contract.
//
// Enter and Escape never close it (with an open wizard they go to the wizard); OK checks the merchandise, the
// quantity and the price. For an edited record OK writes into the record only when a field differs; the
// merchandise of an edited record cannot be changed. UI thread only.

#include "common/RealtimePriceNotifyCenter.h"
#include "controls/DialogEx.h"
#include "controls/NUM_EDIT.h"
#include "controls/NumSpinCtrl.h"
#include "hub/SmartAttendMerch.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/Button.h"
#include "platform/gui/DateTimeCtrl.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Static.h"

class CModleTransaction;
class CMerch;
class CViewData;

class CDlgProfitLossAdd : public CDialogEx, public IRealtimePriceNotifyMsg
{
public:
  enum
  {
    IDD = 644,
    IDC_DATE_LABEL = 1596,
    IDC_DATE = 1656,
    IDC_QUANTITY_LABEL = 1655,
    IDC_QUANTITY = 1657,
    IDC_MERCH_LABEL = 1658,
    IDC_MERCH = 1660,
    IDC_PRICE_LABEL = 1659,
    IDC_PRICE = 1661,
    IDC_PRICE_BUTTON = 1662,
    IDC_BUY = 1663,
    IDC_SELL = 1664,
    IDC_FEE_LABEL = 1666,
    IDC_FEE = 1668,
    IDC_TOTAL_LABEL = 1669,
    IDC_TOTAL = 1670,
    IDC_NOTES_LABEL = 1671,
    IDC_NOTES = 1672,
    IDC_MODE_RATE = 1827,
    IDC_MODE_PER_UNIT = 1828,
    IDC_FEE_RATE = 1667,
    IDC_FEE_RATE_SPIN = 1673,
    IDC_MIN_FEE_LABEL = 1825,
    IDC_MIN_FEE = 1830,
    IDC_STAMP_LABEL = 1826,
    IDC_STAMP = 1834,
    IDC_PER_UNIT_FEE = 1829,
    IDC_RATE_LABEL = 1831,
    IDC_EXCHANGE_RATE = 1832,
    IDB_PRICE = 645,
  };

  explicit CDlgProfitLossAdd(CWnd* pParent = nullptr);
  ~CDlgProfitLossAdd() override;

  // The record to edit (not owned), before DoModal; null: a new record.
  void SetTransaction(CModleTransaction* pRecord) { m_pTransaction = pRecord; }
  // Another hub than the document's (tests); null: the document's.
  void SetViewData(CViewData* pViewData) { m_pViewDataOverride = pViewData; }
  // The dialog's values into a record, through its setters (nothing for null).
  void WriteToTransaction(CModleTransaction* pRecord) const;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  void OnCancel() override;

  // The price centre: the price of the merchandise asked for, while it is awaited.
  void OnRealtimePrice(CMerch* pMerch) override;

  // The fee and the total from the members (see the .cpp).
  void ComputeFeeAndTotal();
  // Controls into the members (data exchange, the picker's date, the price and total edits).
  BOOL ReadControls();
  // Members into the controls (the price and total with the merchandise's decimals).
  void WriteControls();
  // The decimals the price and total edits show: the chosen merchandise's, 2 when none is found.
  int PriceDecimals() const;
  // The price button: the live price of the merchandise, or a request for it.
  void OnPriceButton();
  // The merchandise edit's text changed: the wizard opens under it (when none is open) and matches the text.
  void OnMerchTextChanged();

  // Members (the dialog's data).
  CModleTransaction* m_pTransaction = nullptr;  // edited record, not owned
  int m_bChanged = 0;
  double m_dPrice = 0;
  double m_dTotal = 0;
  CString m_StrDate;  // "%Y-%m-%d"
  CString m_StrCode;
  int m_iMarketId = -1;
  bool m_bWaitingPrice = false;
  CString m_StrNotes;
  double m_dFeeRate = 0.05;  // percent
  double m_dFee = 0;
  double m_dPerUnitFee = 0;
  double m_dMinFee = 0;
  double m_dStampDuty = 0;  // percent
  double m_dExchangeRate = 1;
  CString m_StrMerch;  // "code(name)"
  int m_iQuantity = 0;
  int m_iDirection = 0;  // 0 buy, 1 sell
  int m_iFeeMode = 0;    // 0 fee rate, 1 fee per contract

  CEdit& GetMerchEdit() { return m_EditMerch; }
  CNUM_EDIT& GetPriceEdit() { return m_EditPrice; }
  CEdit& GetTotalEdit() { return m_EditTotal; }
  CNumSpinCtrl& GetFeeRateSpin() { return m_SpinFeeRate; }
  CDateTimeCtrl& GetDatePicker() { return m_DatePicker; }
  const CSmartAttendMerch& GetAttendEntry() const { return m_AttendMerch; }

protected:
  void OnDestroy() override;

private:
  void CreateControls();
  // Enables the controls of the chosen fee scheme and disables the other's.
  void EnableFeeScheme();
  void RequestPrice();
  LRESULT OnWizardChoice(WPARAM wParam, LPARAM lParam);
  // The date text into the picker (at 00:00:00); nothing for an empty text.
  void DateTextToPicker();
  CString PickerDateText() const;
  CViewData* ViewData() const;
  void ReleaseAttend();
  void Warn(const wchar_t* key, const wchar_t* text);

  CViewData* m_pViewDataOverride = nullptr;
  bool m_bWritingControls = false;  // the dialog fills the controls: their notices are no typing
  CViewData* m_pAttendHub = nullptr;  // the hub that holds the attend entry
  CSmartAttendMerch m_AttendMerch;
  CBitmap m_Bitmap;

  CDateTimeCtrl m_DatePicker;
  CEdit m_EditQuantity, m_EditMerch, m_EditFee, m_EditTotal, m_EditNotes, m_EditFeeRate, m_EditMinFee, m_EditStamp,
      m_EditPerUnitFee, m_EditExchangeRate;
  CNUM_EDIT m_EditPrice;
  CNumSpinCtrl m_SpinFeeRate;
  CButton m_BtnOk, m_BtnCancel, m_BtnPrice, m_RadioBuy, m_RadioSell, m_RadioRate, m_RadioPerUnit, m_FrameRate,
      m_FramePerUnit;
  CStatic m_Labels[12];
};
