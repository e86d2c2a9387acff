/*
 * Runs the order form: it shows one merchandise's live prices, takes a price and a quantity, and
 * sends a new order, a close-out or an order change. SetMerch chooses the merchandise, and pushes
 * refresh the panel through OnRealtimePriceUpdate. A press on a button goes to SendOrder, which
 * checks the input, fills one of two request members, sends it and keeps its sequence number.
 * m_iBusy then blocks the form until the matching reply or the session's end frees it. The mode
 * and its row have to be set before the window is built, since OnInitDialog applies them.
 */
#include "trade/DlgTradeBid.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <string>

#include "common/Language.h"
#include "common/NumberFormat.h"
#include "common/UtilTool.h"
#include "controls/DlgCheckBtn.h"
#include "controls/DlgStatic.h"
#include "hub/SmartAttendMerch.h"
#include "hub/ViewData.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MmiCommExtend.h"
#include "model/MmiCommQuote.h"
#include "model/RealtimePrice.h"
#include "platform/gui/Beep.h"
#include "platform/gui/DC.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/WinApp.h"
#include "trade/TradeHostHooks.h"
#include "trade/TradeStructHelper.h"

#include <QWidget>

namespace {

CString BidText(const wchar_t* key, const wchar_t* defaultText) { return GetLanguageText(key, defaultText); }

// Order types of list 1848, in list order.
struct T_BidOrderType
{
  const wchar_t* key;
  const wchar_t* text;
  const char* prop;
};
// The row index is also the list's selection and the value of m_iOrderType, so these rows and the
// letters "ghej" in ApplyMode must keep the same order.
constexpr T_BidOrderType kBidOrderTypes[] = {
    {L"DlgTradeBid_0_0", L"竞价限价盘", "g"},
    {L"DlgTradeBid_1_0", L"限价盘", "h"},
    {L"DlgTradeBid_2_0", L"增强限价盘", "e"},
    {L"DlgTradeBid_3_0", L"特别限价盘", "j"},
};

// Markets whose orders carry entrust_prop "0" whatever the order type.
bool IsPlainPropMarket(int marketId) { return marketId == 20001 || marketId == 20002 || marketId == 2016; }

// Market kinds whose reference price is the previous settlement.
bool UsesSettlementReference(int kind)
{
  return kind == 0 || kind == 2 || kind == 5 || kind == 8 || kind == 10 || kind == 11;
}

bool MaskHas(const CRealtimePrice& price, int bit)
{
  // The four 32-bit words of m_aiExtra form one mask of bits 0 to 127: bit 72 is bit 8 of word 2.
  // An index outside it counts as not set.
  if (bit < 0 || bit >= 32 * 4)
    return false;
  return ((uint32_t)price.m_aiExtra[bit / 32] >> (bit % 32)) & 1u;
}

// The text as ASCII bytes; FALSE when it holds anything else.
bool AsciiOf(const CString& text, std::string& out)
{
  out.clear();
  for (int i = 0; i < text.GetLength(); ++i)
  {
    // A plain cast to char could turn a foreign character into a digit: U+0131 would become 0x31,
    // "1". Such a text is refused instead.
    const wchar_t c = text[i];
    if (c <= 0 || c > 0x7E)
      return false;
    out.push_back((char)c);
  }
  return true;
}

// The whole text read as a number in the C locale; FALSE for an empty text or one with anything left over.
bool ParseWholeDouble(const CString& text, double& out)
{
  std::string s;
  if (!AsciiOf(text, s) || s.empty())
    return false;
  const char* first = s.data();
  const char* last = s.data() + s.size();
  // from_chars skips no blanks and takes no plus sign, so " 5" and "+5" fail, and "1,5" fails
  // because text is left over. It does accept "inf" and "nan", which IsValidPriceText has to
  // reject.
  auto [ptr, ec] = std::from_chars(first, last, out);
  return ec == std::errc() && ptr == last;
}

// A whole number within the range of an int.
bool ParseWholeInt(const CString& text, int& out)
{
  std::string s;
  if (!AsciiOf(text, s) || s.empty())
    return false;
  long long value = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // 3000000000 fits a long long and is refused by the comparison with INT_MAX; a number too long
  // even for long long comes back as an error.
  if (ec != std::errc() || ptr != s.data() + s.size() || value < INT_MIN || value > INT_MAX)
    return false;
  out = (int)value;
  return true;
}

// The price box's text is a usable price: a finite number above 0, also as a single-precision value (a
// negative or infinite price would otherwise go out as an order).
bool IsValidPriceText(const CString& text, float& out)
{
  double value = 0;
  if (!ParseWholeDouble(text, value) || !std::isfinite(value) || value <= 0)
    return false;
  // Narrowing can change the verdict: 1e39 is finite as a double but beyond a float's range, and
  // 1e-50 becomes 0. Both are refused, and out is written only on success.
  const float f = (float)value;
  if (!std::isfinite(f) || f <= 0)
    return false;
  out = f;
  return true;
}

// Puts a price back on the float nearest to a multiple of 0.001, so 10.0199 becomes 10.02.
float RoundToThousandths(double value) { return (float)(std::round(value * 1000.0) / 1000.0); }

}  // namespace

CDlgTradeBid::CDlgTradeBid(CWnd* pParent) : CTradeChildDialog(IDD, pParent, KTemplateWidth, KTemplateHeight)
{
  InitEntrustRequest(m_EntrustReq);
  InitCancelEntrustRequest(m_ModifyReq);
  InitPositionRow(m_PositionRow);
  InitEntrustRow(m_EntrustRow);
  m_iAttendType = ECTReqRealtimePrice;
}

CDlgTradeBid::~CDlgTradeBid()
{
  // The hub and the trade object were given this object's address, so it is taken back first. Both
  // pointers are null before DestroyWindow, because OnDestroy runs inside that call and would
  // otherwise unregister a second time.
  if (m_pViewData)
    m_pViewData->RemoveViewDataListner(this);
  m_pViewData = nullptr;
  if (m_pTradeBid)
    m_pTradeBid->UnregisterNotify(this);
  m_pTradeBid = nullptr;
  if (m_hWnd)
    DestroyWindow();
}

void CDlgTradeBid::SetTradeBid(iTradeBid* trade)
{
  // The old trade object is left first, so the form does not hear from two at once. Passing null
  // just detaches it.
  if (m_pTradeBid)
    m_pTradeBid->UnregisterNotify(this);
  m_pTradeBid = trade;
  if (m_pTradeBid)
    m_pTradeBid->RegisterNotify(this);
}

// ---------------------------------------------------------------------------------------------------
// Building

BOOL CDlgTradeBid::OnInitDialog()
{
  CDialog::OnInitDialog();
  // Takes a position and a size in dialog units and returns pixels. MapDialogRect scales them by
  // the dialog's font, which keeps the layout in proportion to the text.
  auto du = [this](int x, int y, int w, int h) {
    CRect r(x, y, x + w, y + h);
    MapDialogRect(&r);
    return r;
  };
  const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
  // Value labels are listed in m_aValueLabels under their id: SetLabel finds them there and
  // ResetPanel blanks them there. Captions go to m_aCaptions and are not blanked.
  auto value = [&](UINT id, const wchar_t* text, CRect r, int height, DWORD align) {
    auto* label = new CDlgStatic;
    label->Create(text, WS_CHILD | WS_VISIBLE | align | SS_CENTERIMAGE, r, this, id);
    label->SetFont(height, L"微软雅黑", FALSE);
    label->SetTextColor(ink);
    label->SetTransparent(TRUE);
    m_aValueLabels.emplace_back(id, label);
    return label;
  };
  auto caption = [&](UINT id, const wchar_t* text, CRect r) {
    auto label = std::make_unique<CFontClrLable>();
    label->Create(text, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE, r, this, id);
    m_aCaptions.push_back(std::move(label));
  };

  // The sample texts given to the value labels are placeholders that ResetPanel replaces with "-"
  // before this method ends.
  m_pTitle = value(IDC_TITLE, L"长江实业(0001)", du(0, 0, 145, 11), 14, SS_LEFT);
  m_pLock = new CDlgCheckBtn;
  m_pLock->Create(L"锁定", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, du(151, 0, 52, 12), this, IDC_LOCK);
  m_pLock->SetFont(15, L"微软雅黑", FALSE);
  m_pLock->SetTextColor(ink);
  m_pLock->SetTransparent(TRUE);
  m_Separator.Create(L"", WS_CHILD | WS_VISIBLE | SS_ETCHEDHORZ, du(0, 14, 208, 1), this, (UINT)-1);
  value(IDC_PRICE_NEW, L"27.000", du(21, 18, 51, 17), 18, SS_LEFT);
  value(IDC_CHANGE, L"0.175", du(76, 17, 30, 9), 10, SS_LEFT);
  value(IDC_CHANGE_PERCENT, L"10.00%", du(76, 27, 29, 9), 10, SS_LEFT);
  caption(IDC_CAPTION_BID, L"买价", du(111, 18, 21, 9));
  value(IDC_BID_PRICE, L"26.999", du(137, 17, 35, 9), 10, SS_LEFT);
  value(IDC_BID_VOLUME, L"27K", du(177, 17, 26, 9), 10, SS_LEFT);
  caption(IDC_CAPTION_ASK, L"卖价", du(111, 28, 21, 9));
  value(IDC_ASK_PRICE, L"26.999", du(137, 27, 35, 9), 10, SS_LEFT);
  value(IDC_ASK_VOLUME, L"27K", du(177, 27, 26, 9), 10, SS_LEFT);
  caption(IDC_CAPTION_HELD, L"持仓", du(8, 38, 21, 9));
  value(IDC_HELD, L"17", du(34, 37, 66, 8), 10, SS_LEFT);
  caption(IDC_CAPTION_FUNDS, L"资金", du(111, 38, 21, 9));
  value(IDC_FUNDS, L"9999999.00", du(137, 37, 70, 9), 10, SS_LEFT);
  caption(IDC_CAPTION_PRICE, L"价格", du(8, 49, 21, 9));
  m_PriceEdit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, du(33, 48, 101, 12), this, IDC_PRICE);
  m_PriceSpin.Create(WS_CHILD | WS_VISIBLE | UDS_ARROWKEYS, du(134, 48, 10, 12), this, IDC_PRICE_SPIN);
  value(IDC_PRICE_STEP, L"(单位:0.005)", du(148, 49, 53, 9), 10, SS_LEFT);
  caption(IDC_CAPTION_QUANTITY, L"数量", du(8, 64, 21, 9));
  m_QuantityEdit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL, du(33, 63, 101, 12), this,
                        IDC_QUANTITY);
  m_QuantitySpin.Create(WS_CHILD | WS_VISIBLE | UDS_ARROWKEYS, du(134, 63, 10, 12), this, IDC_QUANTITY_SPIN);
  value(IDC_UNIT, L"(单位:10000)", du(148, 64, 53, 9), 10, SS_LEFT);
  m_OrderTypeList.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, du(33, 78, 112, 57), this,
                         IDC_ORDER_TYPE);
  m_BuyButton.Create(L"买入", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, du(36, 92, 44, 25), this, IDC_BUY);
  m_SellButton.Create(L"沽出", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, du(116, 92, 44, 25), this, IDC_SELL);
  // The order-type list is a single-line drop-down: its closed height is one row.
  CRect listRect = du(33, 78, 112, 12);
  m_OrderTypeList.MoveWindow(&listRect);

  CLanguage::Instance()->TranslateWindow(m_hWnd, (UINT)IDD);

  const T_TradeHostHooks& hooks = GetTradeHostHooks();
  // A hook may be unset. Without view data the form still opens, but it registers for no pushes
  // and has no step tables.
  m_pViewData = hooks.GetViewData ? hooks.GetViewData() : nullptr;
  if (m_pViewData)
    m_pViewData->AddViewDataListner(this);
  m_PriceEdit.SetReplaceText(BidText(L"DlgTradeBid_230_0", L"<对手价>"));
  if (hooks.GetFaceColor)
  {
    m_clrRise = hooks.GetFaceColor(8);
    m_clrFall = hooks.GetFaceColor(10);
    m_clrKeep = hooks.GetFaceColor(9);
  }
  // UpdatePricePanel names no colour when it writes these two labels, so the colours set here are
  // meant to last.
  for (auto& [id, label] : m_aValueLabels)
  {
    if (id == IDC_BID_PRICE)
      label->SetTextColor(m_clrRise);
    else if (id == IDC_ASK_PRICE)
      label->SetTextColor(m_clrFall);
  }
  // A COLORREF is 0x00BBGGRR: the buy text is blue, the sell text red.
  m_BuyButton.m_clrText = 0x00FF0000;
  m_BuyButton.m_clrFace = 0x00FFC890;
  m_SellButton.m_clrText = 0x000000FF;
  m_SellButton.m_clrFace = 0x00D098FF;
  ResetPanel();
  FillOrderTypes();
  m_OrderTypeList.SetCurSel(m_iOrderType);
  // Needs the finished controls, so it comes last. SetMerch stops early while there is no window,
  // so a merchandise chosen before creation is first shown from here.
  ApplyMode();
  return TRUE;
}

void CDlgTradeBid::FillOrderTypes()
{
  m_OrderTypeList.ResetContent();
  for (const T_BidOrderType& type : kBidOrderTypes)
    m_OrderTypeList.AddString(BidText(type.key, type.text));
}

void CDlgTradeBid::ReloadTexts()
{
  if (!GetSafeHwnd())
    return;
  CLanguage::Instance()->TranslateWindow(m_hWnd, (UINT)IDD);
  // FillOrderTypes empties the list and loses the selection with it, so the row is remembered and
  // set again.
  const int selection = m_OrderTypeList.GetCurSel();
  FillOrderTypes();
  m_OrderTypeList.SetCurSel(selection);
  Invalidate();
}

CString CDlgTradeBid::GetItemText(UINT id) const
{
  CString text;
  if (CWnd* item = GetDlgItem(id))
    item->GetWindowText(text);
  return text;
}

void CDlgTradeBid::SetLabel(UINT id, const CString& text, COLORREF color)
{
  for (auto& [labelId, label] : m_aValueLabels)
  {
    if (labelId != id)
      continue;
    // CLR_INVALID keeps the label's present colour. An id that is not in the list changes nothing.
    if (color != CLR_INVALID)
      label->SetTextColor(color);
    label->SetWindowText(text);
    label->Invalidate();
    return;
  }
}

void CDlgTradeBid::ResetPanel()
{
  for (auto& [id, label] : m_aValueLabels)
    label->SetWindowText(L"-");
  m_BuyButton.m_strTitle = L"-";
  m_SellButton.m_strTitle = L"-";
  if (m_BuyButton.GetSafeHwnd())
    m_BuyButton.Invalidate();
  if (m_SellButton.GetSafeHwnd())
    m_SellButton.Invalidate();
}

// ---------------------------------------------------------------------------------------------------
// Merchandise and live data

void CDlgTradeBid::OnTradeLoggedIn()
{
  const T_TradeHostHooks& hooks = GetTradeHostHooks();
  // A form that already has a merchandise starts the timer in any case; one without takes the
  // active view's and goes on to the timer only if the IsMainFrameMainWindow hook says yes.
  if (!m_pMerch)
  {
    if (CMerch* merch = hooks.GetActiveViewMerch ? hooks.GetActiveViewMerch(false) : nullptr)
      SetMerch(merch);
    if (!hooks.IsMainFrameMainWindow || !hooks.IsMainFrameMainWindow())
      return;
  }
  if (GetSafeHwnd())
    SetTimer(KTimerAttend, KTimerAttendPeriod, nullptr);
}

void CDlgTradeBid::ShowMerchByStockCode(const CString& code)
{
  if (!m_pTradeBid)
    return;
  if (CMerch* merch = m_pTradeBid->FindMerchByStockCode(code.GetString()))
    SetMerch(merch);
}

void CDlgTradeBid::SetLock(bool lock)
{
  // A disabled box ignores the call, so the lock cannot be changed in the close-out and change
  // modes.
  if (!m_pLock || !m_pLock->GetSafeHwnd() || !m_pLock->IsWindowEnabled())
    return;
  m_iLock = lock ? 1 : 0;
  m_pLock->SetCheck(m_iLock);
}

bool CDlgTradeBid::IsLocked() const
{
  if (!m_pLock || !m_pLock->GetSafeHwnd())
    return m_iLock != 0;
  // A disabled box counts as locked. The close-out and change modes disable it, which keeps
  // FollowActiveView from swapping the merchandise under the order being handled.
  return !m_pLock->IsWindowEnabled() || m_iLock != 0;
}

void CDlgTradeBid::FollowActiveView()
{
  if (!GetSafeHwnd() || !IsWindowVisible())
    return;
  // A locked form keeps its merchandise but still makes up for a refresh it missed while hidden.
  if (m_pMerch && IsLocked())
  {
    if (m_bRefreshPending)
      RequestMerchData();
    return;
  }
  const T_TradeHostHooks& hooks = GetTradeHostHooks();
  if (!hooks.GetActiveViewMerch)
    return;
  // The active view's merchandise, only while the keyboard focus is in the active page.
  CMerch* merch = hooks.GetActiveViewMerch(true);
  // Merchandise without a second code is not taken over: that code is what goes into an order's
  // stock_code.
  if (merch && merch != m_pMerch && !merch->GetSecondCode().IsEmpty())
    SetMerch(merch);
  else if (merch && merch == m_pMerch && m_bRefreshPending)
    RequestMerchData();
}

void CDlgTradeBid::SetMerch(CMerch* merch)
{
  if (!merch)
    return;
  // The attend is described by m_pMerch, so the old one must be removed before the pointer
  // changes.
  if (m_pViewData && m_pMerch)
    m_pViewData->RemoveExtraAttend(CSmartAttendMerch(m_pMerch, KAttendKindPrice));
  m_pMerch = merch;
  if (!GetSafeHwnd())
    return;
  // This may already fill the panel, but the price box still holds the previous text then, and the
  // step label is looked up for the price in the box. The full refresh below, after the box is
  // emptied, bases the step on the latest price.
  RequestMerchData();
  ResetPriceAndQuantity();
  if (m_pMerch->m_pRealtimePrice)
  {
    UpdatePricePanel(*m_pMerch->m_pRealtimePrice, KUpdateFull);
  }
  else
  {
    // Without a price record the panel is cleared to the new merchandise's title: left as it was, it would
    // show the previous merchandise's name and prices over an order that goes to this one.
    ResetPanel();
    SetLabel(IDC_TITLE, CString::Formatted(L"%s(%s)", CUtilTool::GetMerchName(m_pMerch).GetString(),
                                           m_pMerch->GetSecondCode().GetString()));
  }
  ShowPositionAndFunds();
  UpdateBuySellButtons();
}

void CDlgTradeBid::RequestMerchData()
{
  if (!m_pMerch)
    return;
  // A hidden form only marks the refresh as due. FollowActiveView carries it out once the form is
  // visible, and a full UpdatePricePanel clears the mark.
  if (!GetSafeHwnd() || !IsWindowVisible())
  {
    m_bRefreshPending = true;
    return;
  }
  // What the hub holds is shown at once (a full refresh, which ends the pending mark): the hub answers a
  // pushed merchandise's request from its model without calling its listeners, so the panel would show the
  // prices of before it was hidden until the next push, minutes on a quiet stock.
  if (m_pMerch->m_pRealtimePrice)
    UpdatePricePanel(*m_pMerch->m_pRealtimePrice, KUpdateFull);
  if (m_pViewData)
  {
    CMmiReqRealtimePrice price;
    price.m_iMarketId = m_pMerch->m_iMarketId;
    price.m_StrCode = m_pMerch->m_StrCode;
    m_pViewData->RequestViewData(&price, -1);
    CMmiReqSpreatTable spread;
    spread.m_iMarketId = m_pMerch->m_iMarketId;
    m_pViewData->RequestViewData(&spread, -1);
  }
  RefreshAttend();
}

void CDlgTradeBid::RefreshAttend()
{
  if (!m_pMerch || !m_pViewData)
    return;
  if (!GetSafeHwnd() || !IsWindowVisible())
  {
    m_bRefreshPending = true;
    return;
  }
  // Runs with each merchandise request and again on each KTimerAttend tick, so the attend is
  // renewed while the form is visible. The registrations are rebuilt after it is added.
  m_pViewData->AddExtraAttend(CSmartAttendMerch(m_pMerch, KAttendKindPrice));
  m_pViewData->RebuildPushRegistrations();
}

void CDlgTradeBid::ResetPriceAndQuantity()
{
  // An empty price box is a valid state: the order then takes the other side's best price. The
  // quantity starts at one trading unit.
  m_PriceEdit.SetWindowText(L"");
  m_QuantityEdit.SetWindowText(CString::Formatted(L"%u", (unsigned)GetTradingUnit()));
}

void CDlgTradeBid::OnRealtimePriceUpdate(const CRealtimePrice* price, int, int commId)
{
  // Market and code must both match, since the code alone could belong to merchandise of another
  // market.
  if (!price || !m_pMerch || price->m_iMarketId != m_pMerch->m_iMarketId ||
      price->m_StrCode.CompareNoCase(m_pMerch->m_StrCode) != 0)
    return;
  if (!GetSafeHwnd() || !IsWindowVisible())
  {
    m_bRefreshPending = true;
    return;
  }
  // With commId 0 or -1 the record's change mask decides which labels are rewritten; other values
  // rewrite them all.
  UpdatePricePanel(*price, (commId == 0 || commId == -1) ? KUpdateChanged : KUpdateFull);
}

int CDlgTradeBid::Decimals() const { return m_pMerch ? m_pMerch->m_iSaveDec : 2; }

CString CDlgTradeBid::FormatPrice(float value) const { return FloatToString(value, Decimals(), FALSE, TRUE, FALSE); }

COLORREF CDlgTradeBid::SignColor(float value) const
{
  return value > 0 ? m_clrRise : value < 0 ? m_clrFall : m_clrKeep;
}

void CDlgTradeBid::UpdatePricePanel(const CRealtimePrice& price, int kind)
{
  if (!m_pMerch)
    return;
  const bool full = kind == KUpdateFull;
  const int dec = Decimals();
  if (full)
  {
    m_bRefreshPending = false;
    SetLabel(IDC_TITLE, CString::Formatted(L"%s(%s)", CUtilTool::GetMerchName(m_pMerch).GetString(),
                                           m_pMerch->GetSecondCode().GetString()));
    // The step shown is the table's for the price in the box, or for the latest price when the box
    // cannot be read. Failing that, one StepPrice upward gives it: from 27.00 to 27.05 makes 0.05.
    // If that is not above 0 either, 0.01 is shown.
    float step = -1;
    const float latest = price.m_fPriceNew;
    if (m_pViewData && !m_pMerch->GetSpreadTableCode().IsEmpty())
    {
      float base = 0;
      if (!GetPriceBoxValue(base))
        base = latest;
      step = m_pViewData->GetSpreadTables().GetSpreadStep(m_pMerch->m_iMarketId, m_pMerch->GetSpreadTableCode(), base, 1);
    }
    if (step <= 0)
    {
      float next = 0;
      step = StepPrice(latest, 1, next, FALSE) ? next - latest : 0.01f;
      if (step <= 0)
        step = 0.01f;
    }
    SetLabel(IDC_PRICE_STEP, CString::Formatted(BidText(L"DlgTradeBid_545_0", L"(单位:%0.*f)").GetString(), dec, (double)step));
    SetLabel(IDC_UNIT, CString::Formatted(BidText(L"DlgTradeBid_551_0", L"(单位:%u)").GetString(), (unsigned)GetTradingUnit()));
  }
  const CMarket* market = m_pMerch->m_pMarket;
  const float reference =
      (market && UsesSettlementReference(market->m_iMarketKind)) ? price.m_fPricePrevBalance : price.m_fPricePrevClose;
  // A full refresh ignores the mask; otherwise one set bit among those listed is enough to rewrite
  // the label.
  auto changed = [&](std::initializer_list<int> bits) {
    if (full)
      return true;
    for (int bit : bits)
      if (MaskHas(price, bit))
        return true;
    return false;
  };
  if (changed({1}))
    SetLabel(IDC_PRICE_NEW, FloatToString(price.m_fPriceNew, dec, FALSE, TRUE, FALSE), SignColor(price.m_fPriceNew - reference));
  if (changed({1, 8, 7}))
  {
    const float change = price.m_fPriceNew - reference;
    // A price of 21 against a reference of 20 is a change of 1 and 5.00%. A reference of 0 gives
    // 0% instead of a division by zero.
    const float percent = reference != 0 ? change / reference * 100.0f : 0.0f;
    SetLabel(IDC_CHANGE, FloatToString(change, dec, FALSE, FALSE, FALSE), SignColor(change));
    SetLabel(IDC_CHANGE_PERCENT, FloatToString(percent, 2, FALSE, FALSE, FALSE) + L"%", SignColor(change));
  }
  bool quoteWritten = false;
  if (changed({34, 36}))
  {
    SetLabel(IDC_BID_PRICE, FloatToString(price.GetBuyPrice1(), dec, FALSE, TRUE, FALSE));
    quoteWritten = true;
  }
  if (changed({48}))
    SetLabel(IDC_BID_VOLUME, FloatToShortString(price.m_astBuyPrices[0].m_fVolume, dec, TRUE, FALSE));
  if (changed({35, 72}))
  {
    SetLabel(IDC_ASK_PRICE, FloatToString(price.GetSellPrice1(), dec, FALSE, TRUE, FALSE));
    quoteWritten = true;
  }
  if (changed({84}))
    SetLabel(IDC_ASK_VOLUME, FloatToShortString(price.m_astSellPrices[0].m_fVolume, dec, TRUE, FALSE));
  CString box;
  m_PriceEdit.GetWindowText(box);
  // A typed price is what the buttons show, whatever the quotes do. Only an empty box makes them
  // follow the bid and ask.
  if (quoteWritten && box.IsEmpty())
    UpdateBuySellButtons();
}

void CDlgTradeBid::UpdateBuySellButtons()
{
  // Each button shows the price its order would carry, found by the same GetOrderPrice that fills
  // the request, or 0 when there is none.
  auto line = [this](bool buy) {
    float price = 0;
    if (!m_pMerch || !m_pMerch->m_pRealtimePrice || !GetOrderPrice(buy, price))
      price = 0;
    return FloatToString(price, Decimals(), FALSE, TRUE, FALSE);
  };
  m_BuyButton.m_strTitle = line(true);
  m_SellButton.m_strTitle = line(false);
  if (m_BuyButton.GetSafeHwnd())
    m_BuyButton.Invalidate();
  if (m_SellButton.GetSafeHwnd())
    m_SellButton.Invalidate();
}

void CDlgTradeBid::ShowPositionAndFunds()
{
  CString held = L"-";
  CString funds = L"-";
  if (m_pTradeBid && m_pMerch)
  {
    // A position counts when its code begins with the merchandise's code (any case) and nothing but a
    // market suffix follows: a bare prefix would count another stock's holding (600 in 600000).
    double quantity = 0;
    if (std::vector<T_OrdrixPositionRow>* rows = m_pTradeBid->GetPositionRows())
    {
      const CString& own = m_pMerch->m_StrCode;
      for (const T_OrdrixPositionRow& row : *rows)
      {
        const CString code = FieldToText(row.stock_code);
        // The lengths are compared first, so the character behind the own code is read only when
        // the row's code is longer.
        if (code.GetLength() >= own.GetLength() && code.Left(own.GetLength()).CompareNoCase(own) == 0 &&
            (code.GetLength() == own.GetLength() || code[own.GetLength()] == L'.'))
          quantity = row.enable_amount;
      }
    }
    held = FloatToShortString((float)quantity, 0, TRUE, FALSE);
  }
  if (m_pTradeBid)
  {
    std::vector<T_OrdrixFundRow>* rows = m_pTradeBid->GetFundRows();
    // Only the first fund row is shown; without one the dash stays.
    if (rows && !rows->empty())
      funds = CString::Formatted(L"%0.3f", rows->front().enable_balance);
  }
  SetLabel(IDC_HELD, held);
  SetLabel(IDC_FUNDS, funds);
}

int CDlgTradeBid::GetTradingUnit() const
{
  // At least 1, so the starting quantity and the quantity arrows always have a step to work with.
  if (!m_pMerch || m_pMerch->GetTradingUnit() <= 0)
    return 1;
  return m_pMerch->GetTradingUnit();
}

BOOL CDlgTradeBid::GetPriceBoxValue(float& out)
{
  CString text;
  m_PriceEdit.GetWindowText(text);
  // Here an empty box stands for the latest price, the starting point for steps. GetOrderPrice
  // reads the same empty box as the other side's best price.
  if (text.IsEmpty())
  {
    if (!m_pMerch || !m_pMerch->m_pRealtimePrice)
      return FALSE;
    out = m_pMerch->m_pRealtimePrice->m_fPriceNew;
    return TRUE;
  }
  float value = 0;
  if (!IsValidPriceText(text, value))
    return FALSE;
  out = value;
  return TRUE;
}

BOOL CDlgTradeBid::StepPrice(float start, int n, float& out, BOOL beep)
{
  bool ok = false;
  float price = start;
  if (m_pMerch && m_pMerch->m_pRealtimePrice)
  {
    const CString& table = m_pMerch->GetSpreadTableCode();
    if (!table.IsEmpty() && m_pViewData)
    {
      const CSpreadTables& tables = m_pViewData->GetSpreadTables();
      // A negative step means the table has none for this price. Then ok stays false and out is
      // not written, as also happens when there is a table code but no view data.
      if (tables.GetSpreadStep(m_pMerch->m_iMarketId, table, start, 1) >= 0)
      {
        ok = true;
        // Up from a band's upper bound takes the next band's step, down takes the band's own: the own band's
        // step upward gives an off-grid price (10.000 + 0.010 where the next band runs 10.020, 10.040). Each
        // result is put back on the thousandths so that repeated steps stay on the grid.
        for (int i = 0; i < std::abs(n); ++i)
        {
          const float s = tables.GetSpreadStep(m_pMerch->m_iMarketId, table, price, n > 0 ? 0 : 1);
          // Where the table has no further step, stepping ends at the last price reached, and the
          // call still succeeds.
          if (s < 0)
            break;
          price = RoundToThousandths((double)price + (n > 0 ? s : -s));
        }
      }
    }
    else if (table.IsEmpty())
    {
      // Without a table the step is read from the book: the gap between the two best bids, else
      // between the two best asks, else one unit of the last decimal. Bids of 10.02 and 10.00 give
      // 0.02, so three steps up from 10.02 end at 10.08. With no such quotes and 3 decimals the
      // step is 0.001.
      const CRealtimePrice& p = *m_pMerch->m_pRealtimePrice;
      float step = 0;
      if (p.m_astBuyPrices[0].m_fPrice != 0 && p.m_astBuyPrices[1].m_fPrice != 0 && p.m_astBuyPrices[0].m_fPrice > 0 &&
          p.m_astBuyPrices[1].m_fPrice > 0)
        step = p.m_astBuyPrices[0].m_fPrice - p.m_astBuyPrices[1].m_fPrice;
      else if (p.m_astSellPrices[0].m_fPrice > 0 && p.m_astSellPrices[1].m_fPrice > 0)
        step = p.m_astSellPrices[1].m_fPrice - p.m_astSellPrices[0].m_fPrice;
      else
        step = Decimals() > 0 ? (float)std::pow(10.0, -Decimals()) : 1.0f;
      price = (float)((double)start + n * (double)step);
      ok = true;
    }
  }
  if (!ok)
  {
    if (beep)
      MessageBeep(MB_OK);
    return FALSE;
  }
  out = price;
  return TRUE;
}

void CDlgTradeBid::OnSpinDelta(UINT id, int delta)
{
  // The layer's up arrow delivers +1: up raises the price or the quantity.
  const int n = delta;
  if (!m_pMerch || !m_pMerch->m_pRealtimePrice || n == 0)
    return;
  if (id == IDC_PRICE_SPIN)
  {
    float base = 0;
    // An unreadable price leaves the box as it is; an empty one is stepped from the latest price.
    if (!GetPriceBoxValue(base))
      return;
    float result = 0;
    if (StepPrice(base, n, result, TRUE))
      m_PriceEdit.SetWindowText(FormatPrice(result));
    return;
  }
  CString text;
  m_QuantityEdit.GetWindowText(text);
  int q = 0;
  // Text that is not a whole number counts as 0, so one step up then gives one trading unit.
  if (!ParseWholeInt(text, q))
    q = 0;
  // Computed as long long because the sum may pass the range of an int. With a unit of 500, one
  // step down from 1000 gives 500; the next would give 0 and is refused with a beep, leaving 500
  // in the box.
  const long long next = (long long)q + (long long)n * GetTradingUnit();
  if (n < 0 && next <= 0)
  {
    MessageBeep(MB_OK);
    return;
  }
  if (next > INT_MAX)
  {
    MessageBeep(MB_OK);
    return;
  }
  m_QuantityEdit.SetWindowText(CString::Formatted(L"%u", (unsigned)next));
}

// ---------------------------------------------------------------------------------------------------
// Messages

BOOL CDlgTradeBid::OnEraseBkgnd(CDC* pDC)
{
  CRect client;
  GetClientRect(&client);
  // Paints the whole client area and reports it as erased, so the default brush is not used. The
  // transparent labels rely on this colour behind them.
  pDC->FillSolidRect(&client, KBackground);
  return TRUE;
}

LRESULT CDlgTradeBid::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  if (message == WM_IDLEUPDATECMDUI)
  {
    // The framework sends this message when its loop is idle, so the form finds a change of the
    // active view by looking, without being told.
    if (GetParentFrame())
      FollowActiveView();
    return 0;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

void CDlgTradeBid::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == KTimerAttend)
    RefreshAttend();
  CDialog::OnTimer(nIDEvent);
}

void CDlgTradeBid::StopWatchingHub()
{
  // The pointer is cleared at the end, so a second call, such as OnDestroy after LeaveViewData,
  // does nothing. Removing the attend needs m_pMerch, which LeaveViewData therefore clears only
  // afterwards.
  if (m_pViewData)
  {
    m_pViewData->RemoveViewDataListner(this);
    if (m_pMerch)
      m_pViewData->RemoveExtraAttend(CSmartAttendMerch(m_pMerch, KAttendKindPrice));
  }
  m_pViewData = nullptr;
}

void CDlgTradeBid::LeaveViewData()
{
  StopWatchingHub();
  // The merchandise belongs to the hub's model, which goes with it.
  m_pMerch = nullptr;
}

void CDlgTradeBid::OnDestroy()
{
  CDialog::OnDestroy();
  StopWatchingHub();
  if (m_pTradeBid)
    m_pTradeBid->UnregisterNotify(this);
  m_pTradeBid = nullptr;
  // The child windows go with the dialog, so the pointers to them are dropped: IsLocked and
  // SetLock test m_pLock, and SetLabel finds no label to write to.
  m_pTitle = nullptr;
  m_pLock = nullptr;
  m_aValueLabels.clear();
}

BOOL CDlgTradeBid::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  // lParam is the control's window handle. It is 0 for menu and accelerator commands, which go to
  // the base class.
  if (lParam != 0)
  {
    if (id == IDC_PRICE && code == EN_CHANGE)
    {
      // The box keeps its content for the stand-by text first, as a reflected notice would reach it.
      LRESULT ignored = 0;
      m_PriceEdit.OnChildNotify(WM_COMMAND, wParam, lParam, &ignored);
      UpdateBuySellButtons();
      return TRUE;
    }
    if (id == IDC_LOCK && code == BN_CLICKED)
    {
      if (m_pLock)
        m_iLock = m_pLock->GetCheck() ? 1 : 0;
      return TRUE;
    }
    if (id == IDC_BUY && code == BN_CLICKED)
    {
      OnBuy();
      return TRUE;
    }
    if (id == IDC_SELL && code == BN_CLICKED)
    {
      OnSell();
      return TRUE;
    }
    if (id == IDC_ORDER_TYPE && code == CBN_SELCHANGE)
    {
      const int selection = m_OrderTypeList.GetCurSel();
      // GetCurSel returns a negative value when nothing is selected; the last order type is then
      // kept.
      if (selection >= 0)
        m_iOrderType = selection;
      return TRUE;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CDlgTradeBid::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header && header->code == UDN_DELTAPOS && (header->idFrom == IDC_PRICE_SPIN || header->idFrom == IDC_QUANTITY_SPIN))
  {
    // The structure may be read as NMUPDOWN only because the code above was found to be
    // UDN_DELTAPOS.
    auto* updown = reinterpret_cast<NMUPDOWN*>(lParam);
    OnSpinDelta((UINT)header->idFrom, updown->iDelta);
    if (pResult)
      *pResult = 1;  // the up-down control's own position never moves
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, pResult);
}

void CDlgTradeBid::SetOrderTypeIndex(int index)
{
  if (index < 0 || index > 3)
    return;
  // Stored even before the list exists; OnInitDialog selects this row when it builds the window.
  m_iOrderType = index;
  if (m_OrderTypeList.GetSafeHwnd())
    m_OrderTypeList.SetCurSel(index);
}

// ---------------------------------------------------------------------------------------------------
// Modes

void CDlgTradeBid::SetClosePosition(const T_OrdrixPositionRow& row)
{
  // Only stores the mode and the row. ApplyMode turns them into the merchandise, the quantity and
  // the enabled controls when the window is built.
  m_iMode = KModeClosePosition;
  m_PositionRow = row;
}

void CDlgTradeBid::SetModifyOrder(const T_OrdrixEntrustRow& row)
{
  m_iMode = KModeModify;
  m_EntrustRow = row;
}

void CDlgTradeBid::GetModeTitle(CString& title) const
{
  switch (m_iMode)
  {
  case KModeNew: title = BidText(L"DlgTradeBid_2079_0", L"下单"); break;
  case KModeClosePosition: title = BidText(L"DlgTradeBid_2084_0", L"平仓"); break;
  case KModeModify: title = BidText(L"DlgTradeBid_2089_0", L"改单"); break;
  default: title.Empty(); break;
  }
}

void CDlgTradeBid::ApplyMode()
{
  CWnd* controls[] = {&m_BuyButton, &m_SellButton, m_pLock, &m_OrderTypeList};
  if (m_iMode == KModeNew)
  {
    if (m_pMerch)
      SetMerch(m_pMerch);
    return;
  }
  if (m_iMode == KModeClosePosition)
  {
    // Has to come before the quantity is written, because SetMerch puts one trading unit into that
    // box. The sign of the amount is dropped: -2000 is filled in as 2000.
    ShowMerchByStockCode(FieldToText(m_PositionRow.stock_code));
    m_QuantityEdit.SetWindowText(CString::Formatted(L"%d", (int)std::fabs(m_PositionRow.enable_amount)));
  }
  else if (m_iMode == KModeModify)
  {
    // Goes before both boxes are filled: SetMerch empties the price and resets the quantity, and
    // the price is formatted with the new merchandise's decimals.
    ShowMerchByStockCode(FieldToText(m_EntrustRow.stock_code));
    m_PriceEdit.SetWindowText(m_pMerch ? FormatPrice((float)m_EntrustRow.entrust_price) : CString());
    m_QuantityEdit.SetWindowText(CString::Formatted(L"%d", (int)std::fabs(m_EntrustRow.entrust_amount)));
  }
  for (CWnd* control : controls)
    ApplyModeRule(control, true);
  if (m_iMode == KModeModify)
  {
    // The first letter of the order's property picks the row: "e" selects index 2, and an unknown
    // letter leaves the selection alone. The list is for display here, as FillModifyRequest copies
    // no order type.
    const char first = m_EntrustRow.entrust_prop[0];
    const char* props = "ghej";
    for (int i = 0; i < 4; ++i)
      if (first == props[i])
        m_OrderTypeList.SetCurSel(i);
  }
}

void CDlgTradeBid::ApplyModeRule(CWnd* control, bool enable)
{
  if (!control || !control->GetSafeHwnd())
    return;
  // Disabling is unconditional, enabling is not: with enable true the mode still decides, so a
  // control the mode rules out stays off.
  if (!enable)
  {
    control->EnableWindow(FALSE);
    return;
  }
  bool on = true;
  if (m_iMode == KModeClosePosition)
  {
    // A close-out leaves one side open: selling when PositionHasEnableAmount holds for the row,
    // buying otherwise.
    if (control == &m_BuyButton)
      on = !PositionHasEnableAmount(m_PositionRow);
    else if (control == &m_SellButton)
      on = PositionHasEnableAmount(m_PositionRow);
    else if (control == m_pLock)
      on = false;
  }
  else if (m_iMode == KModeModify)
  {
    // A changed order keeps its side, so only the button of the original direction stays enabled.
    if (control == &m_BuyButton)
      on = IsBuyEntrustRow(m_EntrustRow);
    else if (control == &m_SellButton)
      on = !IsBuyEntrustRow(m_EntrustRow);
    else if (control == m_pLock || control == &m_OrderTypeList)
      on = false;
  }
  control->EnableWindow(on ? TRUE : FALSE);
}

void CDlgTradeBid::EnableByMode(bool enable)
{
  if (GetSafeHwnd())
    EnableWindow(enable ? TRUE : FALSE);
  // The buttons go through the mode's rule again, so the end of a busy spell brings back only the
  // side the mode allows.
  ApplyModeRule(&m_BuyButton, enable);
  ApplyModeRule(&m_SellButton, enable);
}

void CDlgTradeBid::SetBusy(int value)
{
  const int old = m_iBusy;
  m_iBusy = value;
  EnableByMode(value != 1);
  // Only the step from 1 to 0 closes the target, so setting 0 on an idle form does not. WM_CLOSE
  // is posted, not sent, which lets the reply handler that got here return before the window
  // closes.
  if (old == 1 && value == 0 && m_hCloseTarget && ::IsWindow(m_hCloseTarget))
    ::PostMessage(m_hCloseTarget, WM_CLOSE, 0, 0);
}

// ---------------------------------------------------------------------------------------------------
// Orders

BOOL CDlgTradeBid::GetOrderPrice(bool buy, float& out)
{
  CString text;
  m_PriceEdit.GetWindowText(text);
  if (text.IsEmpty())
  {
    if (!m_pMerch || !m_pMerch->m_pRealtimePrice)
      return FALSE;
    const CRealtimePrice& p = *m_pMerch->m_pRealtimePrice;
    // A buyer takes the best ask, a seller the best bid: with 26.95 bid and 27.05 asked, buying
    // uses 27.05 and selling 26.95. A side at 0 falls back to the latest price, and if that is 0
    // too there is no price and no order.
    float price = buy ? p.GetSellPrice1() : p.GetBuyPrice1();
    if (price == 0)
      price = p.m_fPriceNew;
    if (price == 0)
      return FALSE;
    out = price;
    return TRUE;
  }
  float value = 0;
  if (!IsValidPriceText(text, value))
    return FALSE;
  out = value;
  return TRUE;
}

bool CDlgTradeBid::ReadQuantity(int& out) const
{
  CString text;
  m_QuantityEdit.GetWindowText(text);
  int value = 0;
  if (!ParseWholeInt(text, value) || value <= 0)
    return false;
  out = value;
  return true;
}

bool CDlgTradeBid::ValidateInput()
{
  CString price;
  m_PriceEdit.GetWindowText(price);
  float p = 0;
  // An empty price box passes, since GetOrderPrice finds a price for it later. The quantity must
  // be present and above 0. When both are wrong, only the price is reported.
  const bool priceOk = price.IsEmpty() || IsValidPriceText(price, p);
  int q = 0;
  const bool quantityOk = ReadQuantity(q);
  if (priceOk && quantityOk)
    return true;
  const CString text = !priceOk ? BidText(L"DlgTradeBid_1348_0", L"价格输入错误！") : BidText(L"DlgTradeBid_1355_0", L"数量输入错误！");
  ::MessageBox(m_hWnd, text, BidText(L"DlgTradeBid_1242_1", L"错误"), MB_ICONERROR);
  m_PriceEdit.SetFocus();
  return false;
}

bool CDlgTradeBid::CheckPriceDeviation(float price)
{
  if (!m_pMerch || !m_pMerch->m_pRealtimePrice)
    return false;
  const float latest = m_pMerch->m_pRealtimePrice->m_fPriceNew;
  float step = 0;
  if (m_pViewData && !m_pMerch->GetSpreadTableCode().IsEmpty())
  {
    // The step belongs to the price in the box, because a table's step can differ from one price
    // band to the next.
    float base = 0;
    if (!GetPriceBoxValue(base))
      base = latest;
    step = m_pViewData->GetSpreadTables().GetSpreadStep(m_pMerch->m_iMarketId, m_pMerch->GetSpreadTableCode(), base, 1);
  }
  // Twenty steps either way pass without a question. With a latest price of 27.00 and a step of
  // 0.05 the band is 1.00: prices from 26.00 to 28.00 pass, and 28.05 opens the confirmation. The
  // tolerance absorbs tiny rounding differences at the edges.
  const double band = 20.0 * step;
  const double tolerance = 1e-6;
  // Without a positive step there is no band to measure by, so the confirmation is asked whatever
  // the price. Only IDOK lets the order go on.
  if (step <= 0 || price < latest - band - tolerance || price > latest + band + tolerance)
  {
    CDlgTradeLimit confirm(this);
    if (confirm.DoModal() != IDOK)
      return false;
  }
  return true;
}

CString CDlgTradeBid::EntrustProp() const
{
  if (m_pMerch && IsPlainPropMarket(m_pMerch->m_iMarketId))
    return L"0";
  // An index outside the table falls back to row 2, whose property is "e".
  const int index = m_iOrderType >= 0 && m_iOrderType < 4 ? m_iOrderType : 2;
  return CString(kBidOrderTypes[index].prop);
}

bool CDlgTradeBid::FillEntrustRequest(bool buy)
{
  if (!m_pTradeBid || !m_pMerch)
    return false;
  T_OrdrixLoginInfo info;
  InitLoginInfo(info);
  m_pTradeBid->GetLoginInfo(&info);
  // The member is reused for each order, so it is reset to drop the previous order's fields. It
  // must outlive the sending, because OnRspEntrust builds its summary from it.
  InitEntrustRequest(m_EntrustReq);
  CopyField(m_EntrustReq.branch_no, info.branch_no);
  CopyField(m_EntrustReq.fund_account, info.fund_account);
  CopyField(m_EntrustReq.exchange_type, m_pTradeBid->GetExchangeType());
  CopyField(m_EntrustReq.stock_account, info.stock_account);
  CopyField(m_EntrustReq.language_type, m_pTradeBid->GetLanguageType());
  TextToField(m_EntrustReq.stock_code, m_pMerch->GetSecondCode());
  m_EntrustReq.entrust_price = 0;
  float price = 0;
  // From here on a step may fail or the user may decline the confirmation. The request is then
  // only partly filled, and returning false keeps SendOrder from sending it.
  if (!GetOrderPrice(buy, price))
    return false;
  if (!CheckPriceDeviation(price))
    return false;
  m_EntrustReq.entrust_price = price;
  int quantity = 0;
  if (!ReadQuantity(quantity))
    return false;
  m_EntrustReq.entrust_amount = quantity;
  CopyField(m_EntrustReq.entrust_bs, buy ? "B" : "S");
  m_EntrustReq.order_password_used = 0;
  CopyField(m_EntrustReq.stock_type, "0");
  TextToField(m_EntrustReq.entrust_prop, EntrustProp());
  return true;
}

bool CDlgTradeBid::FillModifyRequest(bool buy)
{
  if (!m_pTradeBid || !m_pMerch)
    return false;
  T_OrdrixLoginInfo info;
  InitLoginInfo(info);
  m_pTradeBid->GetLoginInfo(&info);
  InitCancelEntrustRequest(m_ModifyReq);
  CopyField(m_ModifyReq.branch_no, info.branch_no);
  CopyField(m_ModifyReq.fund_account, info.fund_account);
  CopyField(m_ModifyReq.exchange_type, m_pTradeBid->GetExchangeType());
  TextToField(m_ModifyReq.stock_code, m_pMerch->GetSecondCode());
  CopyField(m_ModifyReq.cancel_type, "1");
  CopyField(m_ModifyReq.batch_flag, "0");
  // Both number fields name the order being changed, taken from the row given to SetModifyOrder.
  CopyField(m_ModifyReq.entrust_no_first, m_EntrustRow.entrust_no);
  CopyField(m_ModifyReq.entrust_no, m_EntrustRow.entrust_no);
  m_ModifyReq.entrust_price = 0;
  float price = 0;
  if (!GetOrderPrice(buy, price))
    return false;
  if (!CheckPriceDeviation(price))
    return false;
  m_ModifyReq.entrust_price = price;
  int quantity = 0;
  if (!ReadQuantity(quantity))
    return false;
  m_ModifyReq.entrust_amount = quantity;
  CopyField(m_ModifyReq.entrust_bs, buy ? "B" : "S");
  const CMarket* market = m_pMerch->m_pMarket;
  // "0" needs a known market of kind 4; merchandise without a market gets "3".
  CopyField(m_ModifyReq.stock_type, market && market->m_iMarketKind == 4 ? "0" : "3");
  return true;
}

void CDlgTradeBid::SendOrder(bool buy)
{
  // A press while another is being handled (its confirmation open) or while an order awaits its reply
  // sends nothing.
  if (m_bSending || m_iBusy == 1)
    return;
  m_bSending = true;
  // Resets the flag on each way out of this method. Left set after a refused input, it would block
  // later presses.
  struct SendingGuard
  {
    bool& flag;
    ~SendingGuard() { flag = false; }
  } guard{m_bSending};

  if (!ValidateInput())
    return;
  if (!m_pTradeBid)
    return;
  int seq = 0;
  if (m_iMode == KModeNew || m_iMode == KModeClosePosition)
  {
    if (!FillEntrustRequest(buy))
      return;
    seq = m_pTradeBid->ReqEntrust(&m_EntrustReq);
    // A negative number is reported as a failure at once. The form does not become busy, since
    // there is no reply to wait for.
    if (seq < 0)
    {
      ::MessageBox(m_hWnd, BidText(L"DlgTradeBid_1242_0", L"下单失败！"), BidText(L"DlgTradeBid_1242_1", L"错误"), MB_ICONERROR);
      return;
    }
  }
  else if (m_iMode == KModeModify)
  {
    if (!FillModifyRequest(buy))
      return;
    seq = m_pTradeBid->ReqCancelEntrust(&m_ModifyReq);
    if (seq < 0)
    {
      ::MessageBox(m_hWnd, BidText(L"DlgTradeBid_1257_0", L"改单失败！"), BidText(L"DlgTradeBid_1242_1", L"错误"), MB_ICONERROR);
      return;
    }
  }
  else
  {
    return;
  }
  // The reply handlers accept only this number; 0 stands for "nothing pending".
  m_iPendingSeq = seq;
  SetBusy(1);
}

void CDlgTradeBid::ShowReplyBox(const CString& text, UINT icon)
{
  ::MessageBox(m_hWnd, text, BidText(L"DlgTradeBid_1594_0", L"确认"), icon);
}

// The gateway may hold the order whose reply never came: its order list tells.
void CDlgTradeBid::AskForOrderList()
{
  // Asked only while logged in, so after a lost session no query is sent.
  if (!m_pTradeBid || m_iTradeState != ETSLoggedIn)
    return;
  T_OrdrixLoginInfo info;
  InitLoginInfo(info);
  m_pTradeBid->GetLoginInfo(&info);
  T_OrdrixQueryEntrustsReq req;
  InitQueryEntrustsRequest(req);
  CopyField(req.branch_no, info.branch_no);
  CopyField(req.fund_account, info.fund_account);
  CopyField(req.query_direction, "0");
  req.request_num = 0;
  CopyField(req.position_str, "");
  CopyField(req.language_type, m_pTradeBid->GetLanguageType());
  m_pTradeBid->ReqQueryEntrusts(&req);
}

// A time-out or a dropped link leaves the order's outcome unknown, never failed: the form is freed, the order list
// is asked for, and one box says so. True when the answer was such a one.
bool CDlgTradeBid::ReportUnknownOutcome(const T_OrdrixRspStatus& status, const CString& disconnected,
                                        const CString& timedOut, const CString& summary)
{
  // Only a time-out and a dropped link are handled here. For a success or another error the result
  // is false, and the caller reports the outcome itself.
  if (status.status == 0 || (status.errorNo != kOrdrixErrorTimeout && status.errorNo != kOrdrixErrorDisconnected))
    return false;
  AskForOrderList();
  const CString& text = status.errorNo == kOrdrixErrorDisconnected ? disconnected : timedOut;
  ::MessageBox(m_hWnd, text + L"\r\n\r\n" + summary, BidText(L"DlgTradeBid_1242_1", L"错误"), MB_ICONWARNING);
  // Freed here because the caller returns at once when the result is true.
  if (m_iBusy == 1)
    SetBusy(0);
  return true;
}

void CDlgTradeBid::OnRspEntrust(const T_OrdrixRspStatus* status, const T_OrdrixEntrustNo* entrust)
{
  // A reply to another request is passed over by its number. With 0 nothing is awaited, so a
  // repeated reply is ignored as well.
  if (!status || m_iPendingSeq == 0 || status->sequence != m_iPendingSeq)
    return;
  // The answer is taken before its box: the box's own loop replays further events, and a second reply or
  // the session's end meanwhile would report this order again (a second box, or "result unknown" for an
  // order that was answered). The form stays busy until the box is read, so a model window closes after it.
  m_iPendingSeq = 0;
  CString summary;
  FormatEntrustText(m_EntrustReq, summary);
  if (ReportUnknownOutcome(*status, BidText(L"DlgTradeBid_1526_0", L"服务器断开连接，下单结果未知！"),
                           BidText(L"DlgTradeBid_Timeout_0", L"服务器应答超时，下单结果未知！"), summary))
    return;
  if (status->status != 0)
  {
    CString text = CString::Formatted(BidText(L"DlgTradeBid_1242_0", L"下单失败: %s\r\n").GetString(),
                                      FieldToText(status->text).GetString());
    text += L"\r\n";
    text += summary;
    ShowReplyBox(text, MB_ICONERROR);
  }
  else
  {
    CString text = BidText(L"DlgTradeBid_1581_0", L"下单已受理:\r\n") + summary;
    // The order number is added only when the reply reports a row and brings one along.
    if (status->rowCount > 0 && entrust)
      text += BidText(L"DlgTradeBid_1588_0", L"指令#: ") + FieldToText(entrust->entrust_no) + L"\r\n";
    ShowReplyBox(text, MB_ICONINFORMATION);
  }
  // Tested again because the box ran its own message loop, in which the state may have changed.
  if (m_iBusy == 1)
    SetBusy(0);
}

void CDlgTradeBid::OnRspCancelEntrust(const T_OrdrixRspStatus* status, const T_OrdrixResultText* result)
{
  if (!status || m_iPendingSeq == 0 || status->sequence != m_iPendingSeq)
    return;
  // Cleared before a box opens, as in OnRspEntrust, so that events handled meanwhile no longer
  // find this change pending.
  m_iPendingSeq = 0;
  CString summary;
  FormatCancelEntrustText(m_ModifyReq, summary);
  if (ReportUnknownOutcome(*status, BidText(L"DlgTradeBid_1526_1", L"服务器断开连接，改单结果未知！"),
                           BidText(L"DlgTradeBid_Timeout_1", L"服务器应答超时，改单结果未知！"), summary))
    return;
  if (status->status != 0)
  {
    CString text = CString::Formatted(BidText(L"DlgTradeBid_1657_0", L"下单失败: %s\r\n").GetString(),
                                      FieldToText(status->text).GetString());
    text += summary;
    ShowReplyBox(text, MB_ICONERROR);
  }
  else
  {
    CString text = BidText(L"DlgTradeBid_1632_0", L"改单已受理:\r\n") + summary;
    if (status->rowCount > 0 && result)
      text += BidText(L"DlgTradeBid_1643_0", L"返回信息: ") + FieldToText(result->text);
    ShowReplyBox(text, MB_ICONINFORMATION);
  }
  if (m_iBusy == 1)
    SetBusy(0);
}

void CDlgTradeBid::OnTradeStateChanged(int newState, int)
{
  m_iTradeState = newState;
  // Other states are only stored; AskForOrderList reads them later.
  if (newState != ETSNone)
    return;
  // The libraries count sequence numbers from 1 again at every login: a number kept across sessions
  // would match a reply of the next one. An order whose answer is already in its box is not pending.
  const bool pending = m_iBusy == 1 && m_iPendingSeq != 0;
  // Cleared before the message box, whose loop could otherwise bring in a reply that still
  // matches. The form is freed only after the box is read.
  m_iPendingSeq = 0;
  if (pending)
  {
    ::MessageBox(m_hWnd, BidText(L"DlgTradeBid_1526_0", L"服务器断开连接，下单结果未知！"), BidText(L"DlgTradeBid_1242_1", L"错误"),
                 MB_ICONERROR);
    SetBusy(0);
  }
}
