/*
 * Works out the statistics of a run of K-line bars and shows them as read-only fields. SetData
 * hands over the bars before the window exists, and OnInitDialog builds the controls and ends in
 * Compute, which fills m_aTexts and the pickers. When a date picker moves, OnDateChanged cuts a
 * new run out of the merchandise's cached bars, replaces m_aBars and the previous close, runs
 * Compute again and then tells the owner which range to mark. The ranking buttons pass on to the
 * main frame.
 */
#include "ui/DlgKLineInteval.h"

#include <algorithm>

#include "common/Language.h"
#include "common/NumberFormat.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewShare.h"
#include "ioview/PhaseSortParam.h"
#include "ui/DlgPhaseSort.h"
#include "model/KLineCombine.h"
#include "model/KLineSearch.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MerchKLineNode.h"

namespace {

struct T_IntervalRow
{
  const wchar_t* label;
  int id;
};

// Label and edit of each field, in the order of the field enumeration.
const T_IntervalRow kIntervalRows[CDlgKLineInteval::KFields] = {
  {L"起始时间", CDlgKLineInteval::IDC_START_TEXT}, {L"终止时间", CDlgKLineInteval::IDC_END_TEXT},
  {L"开盘价", CDlgKLineInteval::IDC_OPEN},        {L"最高价", CDlgKLineInteval::IDC_HIGH},
  {L"最低价", CDlgKLineInteval::IDC_LOW},         {L"收盘价", CDlgKLineInteval::IDC_CLOSE},
  {L"成交量", CDlgKLineInteval::IDC_VOLUME},      {L"成交额", CDlgKLineInteval::IDC_AMOUNT},
  {L"加权均价", CDlgKLineInteval::IDC_AVERAGE},   {L"区间涨幅", CDlgKLineInteval::IDC_CHANGE},
  {L"区间振幅", CDlgKLineInteval::IDC_AMPLITUDE}, {L"区间换手", CDlgKLineInteval::IDC_TURNOVER},
  {L"分析数目", CDlgKLineInteval::IDC_COUNT},
};

}  // namespace

// A missing merchandise, a missing market and a scale of 1 or less give 1, so callers can multiply
// or divide by the result without a zero check.
int KLineVolumeScale(const CMerch* pMerch)
{
  return pMerch && pMerch->m_pMarket && pMerch->m_pMarket->m_iVolScale > 1 ? pMerch->m_pMarket->m_iVolScale : 1;
}

CDlgKLineInteval::CDlgKLineInteval(CWnd* pParent) : CDialogEx(IDD, pParent) { SetInitialSize(380, 300); }

CDlgKLineInteval::~CDlgKLineInteval()
{
  if (m_hWnd) DestroyWindow();
}

// Copies the bars but keeps the owner and the merchandise as plain pointers, so both must live as
// long as the dialog may use them; the owner is still called in OnDestroy. Nothing is recomputed
// here: call it before the window is created.
void CDlgKLineInteval::SetData(IKLineIntervalOwner* pOwner, CMerch* pMerch, int iInterval, int iUserPeriod,
                               float fCircShares, float fPrevClose, const CArray<CKLine>& aBars)
{
  m_pOwner = pOwner;
  m_pMerch = pMerch;
  m_iInterval = iInterval;
  m_iUserPeriod = iUserPeriod;
  m_fCircShares = fCircShares;
  m_fPrevClose = fPrevClose;
  m_aBars.Copy(aBars);
}

BOOL CDlgKLineInteval::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(L"区间统计");
  const DWORD child = WS_CHILD | WS_VISIBLE;
  // Two columns of label and read-only edit; the times span the whole width.
  for (int i = 0; i < KFields; i++) {
    int x = 12;
    int y = 12;
    int w = 262;
    if (i >= KFieldOpen && i <= KFieldTurnover) {
      // The ten figures fill five rows of two, even k at the left and odd k at the right.
      // KFieldLow gives k = 2, so x = 12 and y = 76 + 30 = 106; KFieldClose gives k = 3 and sits
      // beside it at x = 196.
      const int k = i - KFieldOpen;
      x = k % 2 == 0 ? 12 : 196;
      y = 76 + (k / 2) * 30;
      w = 100;
    } else if (i == KFieldLast) {
      y = 42;
    } else if (i == KFieldCount) {
      y = 256;
      w = 100;
    }
    m_aLabels[i].Create(kIntervalRows[i].label, child | SS_LEFT | SS_CENTERIMAGE, CRect(x, y, x + 70, y + 24), this);
    m_aEdits[i].Create(child | WS_BORDER | ES_READONLY | ES_AUTOHSCROLL, CRect(x + 72, y, x + 72 + w, y + 24), this,
                       kIntervalRows[i].id);
  }
  // The pickers lie over the edits of the two times (both begin at x = 84); Compute shows one kind
  // and hides the other.
  m_StartPicker.Create(child | WS_TABSTOP | DTS_SHORTDATEFORMAT, CRect(84, 12, 240, 36), this, IDC_START_PICKER);
  m_EndPicker.Create(child | WS_TABSTOP | DTS_SHORTDATEFORMAT, CRect(84, 42, 240, 66), this, IDC_END_PICKER);
  m_PhaseSort.Create(L"阶段排行", child | WS_TABSTOP | BS_PUSHBUTTON, CRect(286, 12, 368, 38), this, IDC_PHASE_SORT);
  m_BlockSort.Create(L"板块排行", child | WS_TABSTOP | BS_PUSHBUTTON, CRect(286, 44, 368, 70), this, IDC_BLOCK_SORT);
  m_Close.Create(L"关闭", child | WS_TABSTOP | BS_DEFPUSHBUTTON, CRect(286, 256, 368, 282), this, IDCANCEL);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  // Comes last because it shows, hides and fills the controls created above.
  Compute();
  return TRUE;
}

void CDlgKLineInteval::OnDestroy()
{
  if (m_pOwner) m_pOwner->ClearIntervalMarks();
  CDialogEx::OnDestroy();
}

CTime CDlgKLineInteval::BarDateToPicker(CGmtTime t)
{
  // Bar times read the market's clock as UTC; the picker shows the same calendar date.
  return CTime(t.GetYear(), t.GetMonth(), t.GetDay(), 12, 0, 0);
}

// Drops the picker's time of day, so dates are compared at 00:00. A noon value made by
// BarDateToPicker comes back as the start of the same date.
CGmtTime CDlgKLineInteval::PickerToBarDate(const CTime& t) { return CGmtTime(t.GetYear(), t.GetMonth(), t.GetDay(), 0, 0, 0); }

void CDlgKLineInteval::Compute()
{
  const bool intraday = IsIntradayInterval(m_iInterval);
  if (m_StartPicker.GetSafeHwnd()) {
    m_StartPicker.ShowWindow(intraday ? SW_HIDE : SW_SHOW);
    m_EndPicker.ShowWindow(intraday ? SW_HIDE : SW_SHOW);
    m_aEdits[KFieldFirst].ShowWindow(intraday ? SW_SHOW : SW_HIDE);
    m_aEdits[KFieldLast].ShowWindow(intraday ? SW_SHOW : SW_HIDE);
  }
  const int n = (int)m_aBars.GetSize();
  // Without bars there is no first or last one to read; the texts held so far stay.
  if (n <= 0) return;
  const CKLine& first = m_aBars[0];
  const CKLine& last = m_aBars[n - 1];
  m_aTexts[KFieldFirst] = Time2AxisString(first.m_TimeCurrent, m_iInterval, true, false);
  m_aTexts[KFieldLast] = Time2AxisString(last.m_TimeCurrent, m_iInterval, true, false);
  // The dates are kept as well as shown: OnDateChanged compares the pickers with them to tell
  // which way a date moved.
  m_StartDate = BarDateToPicker(first.m_TimeCurrent);
  m_EndDate = BarDateToPicker(last.m_TimeCurrent);
  if (m_StartPicker.GetSafeHwnd()) {
    m_StartPicker.SetTime(&m_StartDate);
    m_EndPicker.SetTime(&m_EndDate);
  }
  float high = first.m_fPriceHigh;
  float low = first.m_fPriceLow;
  // Summed in double, because a float total would lose the small bars of a long range.
  double volume = 0;
  double amount = 0;
  for (int i = 0; i < n; i++) {
    high = std::max(high, m_aBars[i].m_fPriceHigh);
    low = std::min(low, m_aBars[i].m_fPriceLow);
    volume += m_aBars[i].m_fVolume;
    amount += m_aBars[i].m_fAmount;
  }
  const int decimals = m_pMerch ? m_pMerch->m_iSaveDec : 2;
  auto price = [decimals](float v) { return CString::Formatted(L"%.*f", decimals, (double)v); };
  m_aTexts[KFieldOpen] = price(first.m_fPriceOpen);
  m_aTexts[KFieldClose] = price(last.m_fPriceClose);
  m_aTexts[KFieldHigh] = price(high);
  m_aTexts[KFieldLow] = price(low);
  m_aTexts[KFieldVolume] = FloatToString((float)volume, 2, TRUE, TRUE, FALSE);
  m_aTexts[KFieldAmount] = FloatToString((float)amount, 2, TRUE, TRUE, FALSE);
  // Shares per volume unit by the market (100 where volume counts lots): a fixed 100 makes the average price and
  // the turnover of a market that counts single shares or contracts 100 times wrong.
  const double scale = KLineVolumeScale(m_pMerch);
  if (volume != 0) {
    // Example: 500 lots at scale 100 and an amount of 525000 give 525000 / 50000 = 10.50 per
    // share.
    m_fAverage = (float)(amount / (volume * scale));
    m_aTexts[KFieldAverage] = price(m_fAverage);
  }
  // The change is measured from the close before the range; when that is 0, the first bar's own
  // close stands in. With a base of 10.00 and a last close of 10.50 the text is "0.50(5.00%)".
  const float base = m_fPrevClose != 0 ? m_fPrevClose : first.m_fPriceClose;
  if (base != 0) {
    const double change = (double)last.m_fPriceClose - base;
    m_aTexts[KFieldChange] = CString::Formatted(L"%.2f(%.2f%%)", change, change / base * 100.0);
  } else {
    m_aTexts[KFieldChange].Empty();
  }
  // The amplitude is taken relative to the low, not to the previous close: high 11 and low 10 give
  // "1.00(10.00%)". A zero low empties the field rather than dividing by it.
  if (low != 0) {
    const double range = (double)high - low;
    m_aTexts[KFieldAmplitude] = CString::Formatted(L"%.2f(%.2f%%)", range, range / low * 100.0);
  } else {
    m_aTexts[KFieldAmplitude].Empty();
  }
  // Example: 500 lots at scale 100 over 1000000 circulating shares give 5.00%. Without a share
  // count the field is emptied.
  if (m_fCircShares != 0)
    m_aTexts[KFieldTurnover] = CString::Formatted(L"%.2f%%", volume * scale / m_fCircShares * 100.0);
  else
    m_aTexts[KFieldTurnover].Empty();
  m_aTexts[KFieldCount] = CString::Formatted(L"%d", n);
  ShowTexts();
}

void CDlgKLineInteval::ShowTexts()
{
  for (int i = 0; i < KFields; i++)
    if (m_aEdits[i].GetSafeHwnd()) m_aEdits[i].SetWindowText(m_aTexts[i]);
}

// Each early return below comes before m_aBars is touched, so the figures keep describing the old
// range when the bars cannot be found.
void CDlgKLineInteval::OnDateChanged(bool bStart)
{
  if (!m_pMerch) return;
  int built = 0;
  E_KLineTypeBase base = EKTBDay;
  int multiple = 1;
  if (!GetTimeIntervalInfo(m_iUserPeriod, m_iUserPeriod, m_iInterval, built, base, multiple)) return;
  int nodeIndex = 0;
  CMerchKLineNode* node = nullptr;
  if (!m_pMerch->FindMerchKLineNode(base, nodeIndex, node) || !node || node->m_aKLines.IsEmpty()) return;
  CKLineArray bars;
  // These four periods are put together from the node's base bars, 11 by three months and 12 by
  // twelve; the others take the base bars as they are.
  switch (m_iInterval) {
    case 8: CombineDayKLines(node->m_aKLines, m_iUserPeriod, bars); break;
    case 9: CombineWeekKLines(node->m_aKLines, bars); break;
    case 11: CombineMonthKLines(node->m_aKLines, 3, bars); break;
    case 12: CombineMonthKLines(node->m_aKLines, 12, bars); break;
    default: bars.Copy(node->m_aKLines); break;
  }
  if (bars.IsEmpty()) return;

  const CTime prevStart = m_StartDate;
  const CTime prevEnd = m_EndDate;
  CTime start = prevStart;
  CTime end = prevEnd;
  m_StartPicker.GetTime(start);
  m_EndPicker.GetTime(end);
  const CGmtTime startDay = PickerToBarDate(start);
  CGmtTime endDay = PickerToBarDate(end);
  if (startDay > endDay) {
    // The moved picker goes back to the other one's date.
    if (bStart) {
      start = end;
    } else {
      end = start;
      endDay = startDay;
    }
  }
  const CGmtTime from = PickerToBarDate(start);
  // The last bar of the end date starts at its 00:00 (day-based bars).
  const CGmtTime to = endDay;
  const int count = (int)bars.GetSize();
  // A date without a bar moves on in the direction the user went. With bars on the 5th and the
  // 8th, a start moved back from the 10th to the 7th takes the 5th, while one moved forward from
  // the 3rd to the 7th takes the 8th. The end works the same way.
  int first = from < PickerToBarDate(prevStart) ? FindKLineAtOrBefore(bars, from) : FindKLineAtOrAfter(bars, from);
  int lastIdx = to < PickerToBarDate(prevEnd) ? FindKLineAtOrBefore(bars, to) : FindKLineAtOrAfter(bars, to);
  // A negative index means the search found no bar: the start then takes the first bar and the end
  // the last.
  if (first < 0) first = 0;
  if (lastIdx < 0) lastIdx = count - 1;
  if (first > lastIdx) {
    // Both dates inside one gap (a holiday): no bar lies in the range, so the pickers go back and the figures
    // and the chart's marks stay.
    m_StartPicker.SetTime(&prevStart);
    m_EndPicker.SetTime(&prevEnd);
    return;
  }
  m_aBars.RemoveAll();
  for (int i = first; i <= lastIdx; i++) m_aBars.Add(bars[i]);
  // The close before the new range is the base of the change. A range that begins at the first
  // cached bar has none before it, so that bar's own close is used.
  m_fPrevClose = first > 0 ? bars[first - 1].m_fPriceClose : bars[0].m_fPriceClose;
  // Also sets the pickers and the kept dates to the bars really taken, which may differ from the
  // dates picked.
  Compute();
  if (m_pOwner) m_pOwner->ShowTimeRange(m_aBars[0].m_TimeCurrent, m_aBars[m_aBars.GetSize() - 1].m_TimeCurrent);
}

BOOL CDlgKLineInteval::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD(wParam);
  if (id == IDC_PHASE_SORT) {
    IIoViewMainFrame* frame = GetIoViewMainFrame();
    if (!frame) return TRUE;
    if (m_aBars.IsEmpty()) {
      frame->RunPeriodRanking(nullptr);
    } else {
      // The saved block, kind and adjustment over the dialog's bars.
      T_PhaseSortParam param;
      // Loaded first and then overwritten in part: the two times must be set after it, or the
      // saved ones would be used.
      GetSavedPhaseSortParam(param);
      param.m_TimeStart = m_aBars[0].m_TimeCurrent;
      param.m_TimeEnd = m_aBars[m_aBars.GetSize() - 1].m_TimeCurrent;
      frame->RunPeriodRanking(&param);
    }
    return TRUE;
  }
  if (id == IDC_BLOCK_SORT) {
    if (IIoViewMainFrame* frame = GetIoViewMainFrame()) frame->ShowBlockRanking();
    return TRUE;
  }
  return CDialogEx::OnCommand(wParam, lParam);
}

BOOL CDlgKLineInteval::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->code == DTN_DATETIMECHANGE &&
      (header->idFrom == IDC_START_PICKER || header->idFrom == IDC_END_PICKER)) {
    OnDateChanged(header->idFrom == IDC_START_PICKER);
    if (pResult) *pResult = 0;
    return TRUE;
  }
  return CDialogEx::OnNotify(wParam, lParam, pResult);
}
