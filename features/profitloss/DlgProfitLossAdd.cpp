#include "features/profitloss/DlgProfitLossAdd.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "ioview/IoViewBase.h"
#include "common/HotKey.h"
#include "common/Language.h"
#include "common/UtilTool.h"
#include "features/profitloss/ModleTransaction.h"
#include "features/profitloss/ProfitLossMarket.h"
#include "hub/ViewData.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/KeyboardWizardOverEdit.h"
#include "model/MarketTime.h"
#include "model/Merch.h"
#include "model/MerchManager.h"
#include "model/MmiCommQuote.h"
#include "model/RealtimePrice.h"
#include "platform/core/Time.h"
#include "platform/gui/DataExchange.h"
#include "platform/gui/Keys.h"
#include "platform/gui/MessageBox.h"

namespace {

// The dialog's layout in dialog units.
const RECT kAddClientDu{0, 0, 280, 249};

struct T_AddLabel
{
  UINT id;
  const wchar_t* text;
  RECT du;
};

const T_AddLabel kAddLabels[] = {
    {CDlgProfitLossAdd::IDC_DATE_LABEL, L"日期(&D)", {10, 12, 56, 22}},
    {CDlgProfitLossAdd::IDC_QUANTITY_LABEL, L" 股数/张数(&O)", {140, 12, 196, 22}},
    {CDlgProfitLossAdd::IDC_MERCH_LABEL, L"商品(&S)", {10, 32, 56, 42}},
    {CDlgProfitLossAdd::IDC_PRICE_LABEL, L"价位(&P)", {140, 32, 196, 42}},
    {CDlgProfitLossAdd::IDC_FEE_LABEL, L"手续费(&F)", {10, 72, 56, 82}},
    {CDlgProfitLossAdd::IDC_TOTAL_LABEL, L"总金额(&T)", {140, 72, 196, 82}},
    {CDlgProfitLossAdd::IDC_MIN_FEE_LABEL, L"最低消费", {16, 128, 62, 138}},
    {CDlgProfitLossAdd::IDC_STAMP_LABEL, L"印花税(%)", {16, 146, 62, 156}},
    {CDlgProfitLossAdd::IDC_RATE_LABEL, L"兑换率", {150, 128, 196, 138}},
    {CDlgProfitLossAdd::IDC_NOTES_LABEL, L"附注(&M)", {10, 182, 56, 192}},
    {0xFFFF, L"费率(%)", {16, 110, 62, 120}},
    {0xFFFF, L"每张费用", {150, 110, 196, 120}},
};

CRect DuRect(const CDialog& dialog, int left, int top, int right, int bottom)
{
  CRect rc(left, top, right, bottom);
  dialog.MapDialogRect(&rc);
  return rc;
}

// The price cut to three decimals.
double CutToThree(double value, double bias) { return std::trunc((value + bias) * 1000) / 1000; }

CString MerchText(const CMerch* merch)
{
  return CString::Formatted(L"%s(%s)", merch->m_StrCode.GetString(), CUtilTool::GetMerchName(merch, 0).GetString());
}

double LastPrice(const CMerch* merch)
{
  return merch && merch->m_pRealtimePrice ? merch->m_pRealtimePrice->m_fPriceNew : 0.0;
}

double ParseNumber(const CString& text) { return std::wcstod(text.GetString(), nullptr); }

// The value as "%.*f" writes it with that many decimals.
double RoundTo(double value, int decimals)
{
  if (decimals < 0 || decimals > 8) return value;
  return std::wcstod(CString::Formatted(L"%.*f", decimals, value).GetString(), nullptr);
}

}  // namespace

CDlgProfitLossAdd::CDlgProfitLossAdd(CWnd* pParent) : CDialogEx(IDD, pParent)
{
  CRect client(kAddClientDu);
  MapDialogRect(&client);
  SetInitialSize(client.Width(), client.Height());
  AddMessageHandler(UM_KEYBOARD_WIZARD_CHOICE, &CDlgProfitLossAdd::OnWizardChoice);
}

CDlgProfitLossAdd::~CDlgProfitLossAdd()
{
  ReleaseAttend();
  if (m_hWnd) DestroyWindow();
}

CViewData* CDlgProfitLossAdd::ViewData() const
{
  if (m_pViewDataOverride) return m_pViewDataOverride;
  return CIoViewBase::GetDocumentViewData();
}

void CDlgProfitLossAdd::CreateControls()
{
  const DWORD child = WS_CHILD | WS_VISIBLE;
  for (int i = 0; i < (int)(sizeof(kAddLabels) / sizeof(kAddLabels[0])); ++i) {
    const T_AddLabel& l = kAddLabels[i];
    m_Labels[i].Create(l.text, child | SS_LEFT, DuRect(*this, l.du.left, l.du.top, l.du.right, l.du.bottom), this, l.id);
  }
  const DWORD edit = child | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
  m_DatePicker.Create(child | WS_TABSTOP | DTS_SHORTDATEFORMAT, DuRect(*this, 58, 10, 130, 24), this, IDC_DATE);
  m_EditQuantity.Create(edit | ES_NUMBER, DuRect(*this, 198, 10, 270, 24), this, IDC_QUANTITY);
  m_EditMerch.Create(edit, DuRect(*this, 58, 30, 130, 44), this, IDC_MERCH);
  m_EditPrice.Create(edit, DuRect(*this, 198, 30, 250, 44), this, IDC_PRICE);
  m_BtnPrice.Create(L"", child | WS_TABSTOP | BS_PUSHBUTTON | BS_BITMAP, DuRect(*this, 252, 30, 270, 44), this,
                    IDC_PRICE_BUTTON);
  m_RadioBuy.Create(L"买入", child | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, DuRect(*this, 58, 52, 110, 64), this,
                    IDC_BUY);
  m_RadioSell.Create(L"卖出", child | BS_AUTORADIOBUTTON, DuRect(*this, 120, 52, 170, 64), this, IDC_SELL);
  m_EditFee.Create(edit | WS_GROUP | ES_READONLY, DuRect(*this, 58, 70, 130, 84), this, IDC_FEE);
  m_EditTotal.Create(edit | ES_READONLY, DuRect(*this, 198, 70, 270, 84), this, IDC_TOTAL);
  // The two fee schemes, each in a frame under its radio button.
  m_FrameRate.Create(L"", child | BS_GROUPBOX, DuRect(*this, 10, 92, 136, 174), this, 0xFFFF);
  m_FramePerUnit.Create(L"", child | BS_GROUPBOX, DuRect(*this, 144, 92, 270, 174), this, 0xFFFF);
  m_RadioRate.Create(L"手续费率", child | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, DuRect(*this, 16, 92, 80, 104),
                     this, IDC_MODE_RATE);
  m_RadioPerUnit.Create(L"单张手续费", child | BS_AUTORADIOBUTTON, DuRect(*this, 150, 92, 224, 104), this,
                        IDC_MODE_PER_UNIT);
  m_EditFeeRate.Create(edit | WS_GROUP, DuRect(*this, 64, 108, 118, 122), this, IDC_FEE_RATE);
  m_SpinFeeRate.Create(child | UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_ARROWKEYS, DuRect(*this, 118, 108, 128, 122), this,
                       IDC_FEE_RATE_SPIN);
  m_SpinFeeRate.SetBuddy(&m_EditFeeRate);
  m_EditMinFee.Create(edit, DuRect(*this, 64, 126, 128, 140), this, IDC_MIN_FEE);
  m_EditStamp.Create(edit, DuRect(*this, 64, 144, 128, 158), this, IDC_STAMP);
  m_EditPerUnitFee.Create(edit, DuRect(*this, 198, 108, 262, 122), this, IDC_PER_UNIT_FEE);
  m_EditExchangeRate.Create(edit, DuRect(*this, 198, 126, 262, 140), this, IDC_EXCHANGE_RATE);
  m_EditNotes.Create(edit | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, DuRect(*this, 58, 180, 270, 214), this,
                     IDC_NOTES);
  m_BtnOk.Create(L"确定", child | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, DuRect(*this, 150, 226, 206, 242), this,
                 IDOK);
  m_BtnCancel.Create(L"取消", child | WS_TABSTOP | BS_PUSHBUTTON, DuRect(*this, 214, 226, 270, 242), this, IDCANCEL);
}

BOOL CDlgProfitLossAdd::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  CreateControls();
  SetTitle(CLanguage::Instance()->GetText(L"DlgProfitLossAdd_caption", L"新增交易记录"));
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  // Today on the market's clock (the server time; the machine's clock read there while there is none): the
  // machine's own date, in another time zone, would book the trade on a wrong day (a wrong figure).
  CViewData* hub = ViewData();
  const CTime now = PickerTimeOf(MarketTimeOr(hub ? hub->GetServerTime() : CGmtTime()));
  m_DatePicker.SetTime(now);
  m_StrDate = now.Format(L"%Y-%m-%d");
  m_SpinFeeRate.SetDecimals(3);
  m_SpinFeeRate.SetTrimTrailingZeros(FALSE);
  m_SpinFeeRate.SetRangeAndDelta(0, 1000, 0.001);
  m_SpinFeeRate.SetPos(0.05);
  m_iFeeMode = 0;
  EnableFeeScheme();
  if (const CModleTransaction* record = m_pTransaction) {
    m_StrDate = record->GetStrDateTime();
    m_StrMerch = record->GetProductCode();
    m_StrCode = CProfitLossMarket::CodeOf(m_StrMerch);
    m_iFeeMode = record->GetPerUnitFeeMode() ? 1 : 0;
    if (m_iFeeMode == 1) {
      m_dPerUnitFee = record->GetPerUnitFee();
      m_dExchangeRate = record->GetExchangeRate();
    } else {
      m_dFeeRate = record->GetHandLV();
      m_dMinFee = record->GetMinFee();
      m_dStampDuty = record->GetStampDutyRate();
    }
    EnableFeeScheme();
    m_iQuantity = record->GetStickNums();
    m_StrNotes = record->GetDesText();
    m_dFee = record->GetHandValue();
    m_dPrice = record->GetBuyValue();
    m_iDirection = record->GetBuyOrSell() ? 1 : 0;
    m_dTotal = m_iDirection == 1 ? record->GetGetValue() : record->GetPayValue();
    // The merchandise of an existing trade stays.
    m_EditMerch.EnableWindow(FALSE);
  }
  if (m_Bitmap.LoadBitmap(IDB_PRICE)) m_BtnPrice.SetBitmap(m_Bitmap);
  m_bChanged = 0;
  WriteControls();
  return TRUE;
}

void CDlgProfitLossAdd::DoDataExchange(CDataExchange* pDX)
{
  DDX_Text(pDX, IDC_QUANTITY, m_iQuantity);
  DDX_Text(pDX, IDC_MERCH, m_StrMerch);
  DDX_Radio(pDX, IDC_BUY, m_iDirection);
  DDX_Text(pDX, IDC_FEE, m_dFee);
  DDX_Text(pDX, IDC_NOTES, m_StrNotes);
  DDX_Radio(pDX, IDC_MODE_RATE, m_iFeeMode);
  DDX_Text(pDX, IDC_FEE_RATE, m_dFeeRate);
  DDX_Text(pDX, IDC_MIN_FEE, m_dMinFee);
  DDX_Text(pDX, IDC_STAMP, m_dStampDuty);
  DDX_Text(pDX, IDC_PER_UNIT_FEE, m_dPerUnitFee);
  DDX_Text(pDX, IDC_EXCHANGE_RATE, m_dExchangeRate);
}

// ---- controls and members ------------------------------------------------------------------------------------

CString CDlgProfitLossAdd::PickerDateText() const
{
  CTime time;
  if (m_DatePicker.GetTime(time) != GDT_VALID) return m_StrDate;
  return time.Format(L"%Y-%m-%d");
}

void CDlgProfitLossAdd::DateTextToPicker()
{
  if (m_StrDate.IsEmpty()) return;
  // "yyyy-mm-dd": the year is the first four characters, month and day follow the two dashes.
  const int first = m_StrDate.Find(L'-');
  const int second = first >= 0 ? m_StrDate.Find(L'-', first + 1) : -1;
  if (first < 0 || second < 0) return;
  const int year = (int)std::wcstol(m_StrDate.Left(4).GetString(), nullptr, 10);
  const int month = (int)std::wcstol(m_StrDate.Mid(first + 1).GetString(), nullptr, 10);
  const int day = (int)std::wcstol(m_StrDate.Mid(second + 1).GetString(), nullptr, 10);
  if (year < 1971 || month < 1 || month > 12 || day < 1 || day > 31) return;
  const CTime time(year, month, day, 0, 0, 0);
  m_DatePicker.SetTime(time);
}

BOOL CDlgProfitLossAdd::ReadControls()
{
  if (!UpdateData(TRUE)) return FALSE;
  m_StrDate = PickerDateText();
  CString text;
  m_EditPrice.GetWindowText(text);
  // The price as the box shows it once written back (the merchandise's decimals): the fee, the total and the
  // record all take that one price, not a typed 9.159 that the box shows as 9.16 (a wrong total beside it).
  if (!text.Trim().IsEmpty()) m_dPrice = RoundTo(ParseNumber(text), PriceDecimals());
  m_EditTotal.GetWindowText(text);
  if (!text.Trim().IsEmpty()) m_dTotal = ParseNumber(text);
  return TRUE;
}

int CDlgProfitLossAdd::PriceDecimals() const
{
  // The decimals of the chosen merchandise (by code and market; without a market, the one the text names).
  CMerch* merch = nullptr;
  CMerchManager* model = CProfitLossMarket::Model();
  if (!(model && m_iMarketId > 0 && model->FindMerch(m_StrCode, m_iMarketId, merch)))
    merch = m_iMarketId > 0 ? nullptr : CProfitLossMarket::FindProductMerch(m_StrMerch);
  return merch ? merch->m_iSaveDec : 2;
}

void CDlgProfitLossAdd::WriteControls()
{
  DateTextToPicker();
  // The merchandise's decimals also on opening an edited trade: "%.2f" would show (and give back) a
  // three-decimal price rounded (a wrong figure).
  const CString format = CString::Formatted(L"%%.%df", PriceDecimals());
  // Writing the merchandise text is no typing: the wizard stays closed (see OnMerchTextChanged).
  m_bWritingControls = true;
  m_EditPrice.SetWindowText(CString::Formatted(format.GetString(), m_dPrice));
  m_EditTotal.SetWindowText(CString::Formatted(format.GetString(), m_dTotal));
  UpdateData(FALSE);
  // The spin shows the rate with its three decimals.
  if (m_SpinFeeRate.GetSafeHwnd()) m_SpinFeeRate.SetPos(m_dFeeRate);
  m_bWritingControls = false;
}

void CDlgProfitLossAdd::ComputeFeeAndTotal()
{
  if (m_iFeeMode == 0) {
    double commission = m_iQuantity * m_dFeeRate * m_dPrice / 100;
    // The larger of the commission and the minimum fee; the minimum on a tie.
    if (!(m_dMinFee < commission)) commission = m_dMinFee;
    const double stamp = m_iQuantity * m_dStampDuty * m_dPrice / 100;
    m_dFee = CutToThree(commission + stamp, 0.00055);
  } else {
    // Per contract, in the contract's own currency: the exchange rate takes no part.
    m_dFee = m_iQuantity * m_dPerUnitFee;
  }
  m_dTotal = m_iDirection == 0 ? m_iQuantity * m_dPrice + m_dFee : m_iQuantity * m_dPrice - m_dFee;
}

void CDlgProfitLossAdd::EnableFeeScheme()
{
  const BOOL rate = m_iFeeMode == 0;
  for (CWnd* w : {(CWnd*)&m_EditFeeRate, (CWnd*)&m_SpinFeeRate, (CWnd*)&m_EditMinFee, (CWnd*)&m_EditStamp})
    if (w->GetSafeHwnd()) w->EnableWindow(rate);
  for (CWnd* w : {(CWnd*)&m_EditPerUnitFee, (CWnd*)&m_EditExchangeRate})
    if (w->GetSafeHwnd()) w->EnableWindow(!rate);
}

BOOL CDlgProfitLossAdd::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  auto recompute = [this] {
    if (!ReadControls()) return;
    ComputeFeeAndTotal();
    WriteControls();
  };
  if (code == BN_CLICKED && (id == IDC_BUY || id == IDC_SELL)) {
    recompute();
    return TRUE;
  }
  if (code == BN_CLICKED && (id == IDC_MODE_RATE || id == IDC_MODE_PER_UNIT)) {
    m_iFeeMode = id == IDC_MODE_RATE ? 0 : 1;
    EnableFeeScheme();
    recompute();
    return TRUE;
  }
  if (code == BN_CLICKED && id == IDC_PRICE_BUTTON) {
    OnPriceButton();
    return TRUE;
  }
  if (code == EN_KILLFOCUS && (id == IDC_FEE_RATE || id == IDC_MIN_FEE || id == IDC_STAMP || id == IDC_PER_UNIT_FEE ||
                               id == IDC_QUANTITY || id == IDC_PRICE)) {
    recompute();
    return TRUE;
  }
  if (code == EN_CHANGE && id == IDC_MERCH) {
    OnMerchTextChanged();
    return TRUE;
  }
  return CDialogEx::OnCommand(wParam, lParam);
}

// ---- the merchandise -----------------------------------------------------------------------------------------

void CDlgProfitLossAdd::OnMerchTextChanged()
{
  // Only what the user types opens the wizard, not the dialog writing the text (the opening of an edited trade,
  // a choice written back): a wizard opened so would take the next Enter and replace the trade's merchandise
  // with its first match (corrupted data).
  if (m_bWritingControls || !m_EditMerch.IsWindowEnabled()) return;
  if (!ReadControls()) return;
  ShowKeyboardWizardOverEdit(this, m_EditMerch);
}

LRESULT CDlgProfitLossAdd::OnWizardChoice(WPARAM wParam, LPARAM)
{
  // This dialog is the record's last receiver. The controls are read first: writing them back from the members
  // would lose what was typed since the last read (lost data).
  const std::unique_ptr<CHotKey> key(reinterpret_cast<CHotKey*>(wParam));
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  if (frame && frame->GetKeyboardWizardOwner() == this) frame->SetKeyboardWizardOwner(nullptr, 6);
  if (!key || key->m_eHotKeyType != CHotKey::EHKTMerch) return 0;
  ReadControls();
  m_StrCode = key->m_StrParam1;
  m_iMarketId = key->m_iParam1;
  CMerch* merch = nullptr;
  CMerchManager* model = CProfitLossMarket::Model();
  if (!model || !model->FindMerch(m_StrCode, m_iMarketId, merch) || !merch) return 0;
  if (LastPrice(merch) > 0)
    m_dPrice = LastPrice(merch);
  else
    RequestPrice();
  m_StrMerch = MerchText(merch);
  WriteControls();
  return 0;
}

void CDlgProfitLossAdd::OnPriceButton()
{
  if (!ReadControls()) return;
  // The merchandise of the code a choice in the wizard (or the edited trade) gave; a text only typed has none,
  // and the price is then typed too. The chosen market, or the name in the text, decides between markets that
  // list the same code (000001): the first market's would give another merchandise's price (a wrong figure).
  if (m_StrCode.IsEmpty()) return;
  CMerch* merch = nullptr;
  CMerchManager* model = CProfitLossMarket::Model();
  if (!(model && m_iMarketId > 0 && model->FindMerch(m_StrCode, m_iMarketId, merch) && merch))
    merch = CProfitLossMarket::FindProductMerch(m_StrCode + L"(" + CProfitLossMarket::NameOf(m_StrMerch) + L")");
  if (!merch) return;
  if (LastPrice(merch) > 0) {
    m_dPrice = CutToThree(LastPrice(merch), 0.0005);
    ComputeFeeAndTotal();
    WriteControls();
  } else {
    RequestPrice();
  }
}

void CDlgProfitLossAdd::RequestPrice()
{
  if (m_StrCode.IsEmpty()) return;
  CViewData* hub = ViewData();
  if (!hub) return;
  CMmiReqRealtimePrice request;
  request.m_StrCode = m_StrCode;
  request.m_iMarketId = m_iMarketId;
  ReleaseAttend();
  hub->RequestViewData(&request, -1);
  m_AttendMerch.m_iDataServiceTypes = EDSTPrice;
  CMerch* merch = nullptr;
  if (m_iMarketId <= 0)
    merch = CProfitLossMarket::FindProductMerch(m_StrMerch.IsEmpty() ? m_StrCode : m_StrMerch);
  else if (CMerchManager* model = CProfitLossMarket::Model())
    model->FindMerch(m_StrCode, m_iMarketId, merch);
  m_AttendMerch.m_pMerch = merch;
  if (merch) {
    // Registered for pushes until the dialog closes: the answer may come as a push.
    hub->AddExtraAttend(m_AttendMerch);
    m_pAttendHub = hub;
    hub->RebuildPushRegistrations();
    CArray<CMerch*, CMerch*> watch;
    watch.Add(merch);
    SetWatchMerchs(watch);
    hub->RequestListenerPrices(this);
  }
  m_bWaitingPrice = true;
}

void CDlgProfitLossAdd::ReleaseAttend()
{
  if (!m_pAttendHub || !m_AttendMerch.m_pMerch) return;
  m_pAttendHub->RemoveExtraAttend(m_AttendMerch);
  m_pAttendHub->RebuildPushRegistrations();
  m_pAttendHub = nullptr;
  m_AttendMerch = CSmartAttendMerch();
}

void CDlgProfitLossAdd::OnRealtimePrice(CMerch* pMerch)
{
  if (!pMerch || pMerch != m_AttendMerch.m_pMerch) return;
  // Taken for the merchandise of the chosen code and market only.
  if (m_iMarketId <= 0 || m_StrCode.IsEmpty()) return;
  CMerch* merch = nullptr;
  CMerchManager* model = CProfitLossMarket::Model();
  if (!model || !model->FindMerch(m_StrCode, m_iMarketId, merch) || !merch) return;
  if (LastPrice(merch) <= 0 || !m_bWaitingPrice) return;
  m_dPrice = LastPrice(merch);
  m_StrMerch = MerchText(merch);
  m_bWaitingPrice = false;
  if (m_hWnd) WriteControls();
}

// ---- OK, keys and the end ------------------------------------------------------------------------------------

void CDlgProfitLossAdd::Warn(const wchar_t* key, const wchar_t* text)
{
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  const CString caption = frame ? frame->GetAppName() : CString();
  MessageBox(CLanguage::Instance()->GetText(key, text), caption.IsEmpty() ? nullptr : caption.GetString(),
             MB_OK | MB_ICONWARNING);
}

void CDlgProfitLossAdd::OnOK()
{
  if (!ReadControls()) return;
  ComputeFeeAndTotal();
  WriteControls();
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  if (IKeyboardWizard* wizard = frame ? frame->GetKeyboardWizard() : nullptr) wizard->OnEnterKey();
  if (m_StrMerch.IsEmpty()) return Warn(L"DlgProfitLossAdd_186_0", L"尚未选择商品，请选择商品!");
  if (m_iQuantity <= 0) return Warn(L"DlgProfitLossAdd_193_0", L"交易股数尚未填写，请填写交易股数!");
  if (m_dPrice <= 0) return Warn(L"DlgProfitLossAdd_200_0", L"商品价格不能为0!");
  if (const CModleTransaction* r = m_pTransaction) {
    const double total = m_iDirection == 1 ? r->GetGetValue() : r->GetPayValue();
    // Notes compare exactly and the fee mode counts too: an edit of only the note's letter case or of only the
    // fee scheme would otherwise be dropped (lost data).
    m_bChanged = PickerDateText().CompareNoCase(r->GetStrDateTime()) != 0 ||
                 m_StrMerch.CompareNoCase(r->GetProductCode()) != 0 || m_iQuantity != r->GetStickNums() ||
                 m_StrNotes != r->GetDesText() || m_dFeeRate != r->GetHandLV() || m_dFee != r->GetHandValue() ||
                 m_dPrice != r->GetBuyValue() || m_dExchangeRate != r->GetExchangeRate() ||
                 m_dMinFee != r->GetMinFee() || m_dStampDuty != r->GetStampDutyRate() ||
                 m_dPerUnitFee != r->GetPerUnitFee() || m_iDirection != (r->GetBuyOrSell() ? 1 : 0) ||
                 m_iFeeMode != (r->GetPerUnitFeeMode() ? 1 : 0) || m_dTotal != total;
  }
  m_StrDate = PickerDateText();
  if (m_pTransaction && m_bChanged) WriteToTransaction(m_pTransaction);
  EndDialog(IDOK);
}

void CDlgProfitLossAdd::OnCancel() { EndDialog(IDCANCEL); }

void CDlgProfitLossAdd::WriteToTransaction(CModleTransaction* pRecord) const
{
  if (!pRecord) return;
  pRecord->SetStrDateTime(m_StrDate);
  pRecord->SetProductCode(m_StrMerch);
  pRecord->SetStickNums(m_iQuantity);
  pRecord->SetDesText(m_StrNotes);
  pRecord->SetHandLV(m_dFeeRate);
  pRecord->SetHandValue(m_dFee);
  pRecord->SetBuyValue(m_dPrice);
  pRecord->SetExchangeRate(m_dExchangeRate);
  pRecord->SetPerUnitFee(m_dPerUnitFee);
  pRecord->SetMinFee(m_dMinFee);
  pRecord->SetStampDutyRate(m_dStampDuty);
  pRecord->SetPerUnitFeeMode(m_iFeeMode == 1);
  pRecord->SetBuyOrSell(m_iDirection == 1);
  if (m_iDirection == 1)
    pRecord->SetGetValue(m_dTotal);
  else
    pRecord->SetPayValue(m_dTotal);
}

BOOL CDlgProfitLossAdd::PreTranslateMessage(MSG* pMsg)
{
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  IKeyboardWizard* wizard = frame ? frame->GetKeyboardWizard() : nullptr;
  if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) && wizard) {
    if (pMsg->wParam == VK_UP || pMsg->wParam == VK_DOWN) {
      wizard->MoveSelection(pMsg->wParam == VK_UP ? TRUE : FALSE);
      return TRUE;
    }
    if (pMsg->wParam == VK_RETURN) wizard->OnEnterKey();
    if (pMsg->wParam == VK_ESCAPE) {
      if (CWnd* wnd = wizard->GetWizardWnd()) wnd->PostMessage(WM_CLOSE);
      return TRUE;
    }
  }
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN)) return TRUE;
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB && wizard && wizard->GetWizardWnd() &&
      wizard->GetWizardWnd()->GetSafeHwnd()) {
    wizard->OnEnterKey();
    return TRUE;
  }
  return CDialogEx::PreTranslateMessage(pMsg);
}

void CDlgProfitLossAdd::OnDestroy()
{
  ReleaseAttend();
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  if (frame && frame->GetKeyboardWizardOwner() == this) frame->SetKeyboardWizardOwner(nullptr, 6);
  CDialogEx::OnDestroy();
}
