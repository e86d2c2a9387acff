/*
 * Analyses the trades of a range selected on a chart and shows the result on three pages: figures
 * with a pie, a sortable list of big trades, and volume by price. SetData or SetTrendData supplies
 * the source before the dialog opens; with ticks the figures can be worked out at once. With
 * minutes, RequestTimeSales asks the hub for the trades, and each answer leads through
 * OnTimeSalesUpdate, which copies the range out of the merchandise's cache, recalculates and shows
 * the page again. The pages share m_aTicks, m_Stat and m_iBigLimit, so CalcStatistics has to run
 * after a change of ticks or limit and before ShowPage.
 */
#include "ui/DlgTrendInterval.h"

#include <algorithm>
#include <cfloat>

#include "common/Language.h"
#include "common/NumberFormat.h"
#include "controls/menu/NewMenu.h"
#include "hub/ViewData.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewChart.h"
#include "model/KLineSearch.h"
#include "model/Market.h"
#include "model/MarketIOCTimeInfo.h"
#include "model/Merch.h"
#include "model/MerchTimeSales.h"
#include "model/MmiCommQuote.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/Brush.h"
#include "platform/gui/DC.h"
#include "platform/gui/DataExchange.h"
#include "platform/gui/Pen.h"
#include "platform/gui/SystemInfo.h"
#include "ui/DlgKLineInteval.h"
#include "ui/DlgTrendIntervalConfig.h"

namespace {

// Client size of the dialog and the page area under the radio buttons.
constexpr int kIntervalWidth = 600;
// Has to hold the lowest control: the fifth swatch row starts at 40 + 212 + 4 * 26 = 356 and ends
// at 380.
constexpr int kIntervalHeight = 396;
constexpr int kPageTop = 40;

// One captioned value: the language key, the caption passed along with it, and the control id of
// the value. The caption's own control id is not here; it is counted up from IDC_LABEL_FIRST by
// position.
struct T_IntervalField
{
  const wchar_t* key;
  const wchar_t* label;
  int id;
};

// The statistics fields, two to a row: label and value.
const T_IntervalField kIntervalFields[] = {
  {L"dlgtrendinterval_start_time", L"起始时间", CDlgTrendInterval::IDC_START_TIME},
  {L"dlgtrendinterval_end_time", L"终止时间", CDlgTrendInterval::IDC_END_TIME},
  {L"dlgtrendinterval_start_price", L"起始价", CDlgTrendInterval::IDC_START_PRICE},
  {L"dlgtrendinterval_close", L"收盘价", CDlgTrendInterval::IDC_CLOSE},
  {L"dlgtrendinterval_high", L"最高价", CDlgTrendInterval::IDC_HIGH},
  {L"dlgtrendinterval_low", L"最低价", CDlgTrendInterval::IDC_LOW},
  {L"dlgtrendinterval_rise", L"区间涨幅", CDlgTrendInterval::IDC_RISE},
  {L"dlgtrendinterval_amplitude", L"区间振幅", CDlgTrendInterval::IDC_AMPLITUDE},
  {L"dlgtrendinterval_volume", L"总成交量", CDlgTrendInterval::IDC_VOLUME},
  {L"dlgtrendinterval_average", L"成交均价", CDlgTrendInterval::IDC_AVERAGE},
  {L"dlgtrendinterval_minutes", L"分钟数", CDlgTrendInterval::IDC_MINUTE_COUNT},
  {L"dlgtrendinterval_ticks", L"成交笔数", CDlgTrendInterval::IDC_TICK_COUNT},
  {L"dlgtrendinterval_average_volume", L"每笔均量", CDlgTrendInterval::IDC_AVERAGE_VOLUME},
  {L"dlgtrendinterval_big", L"大单成交", CDlgTrendInterval::IDC_BIG},
  {L"dlgtrendinterval_inside", L"区间内盘", CDlgTrendInterval::IDC_INSIDE},
  {L"dlgtrendinterval_outside", L"区间外盘", CDlgTrendInterval::IDC_OUTSIDE},
  {L"dlgtrendinterval_big_buy", L"主买大单", CDlgTrendInterval::IDC_BIG_BUY},
  {L"dlgtrendinterval_big_sell", L"主卖大单", CDlgTrendInterval::IDC_BIG_SELL},
};
// Also the layout of m_aLabels: entries 0 to 17 caption the fields, 18 the limit and 19 to 23 the
// shares. A new field therefore needs room in m_aLabels and m_aValues as well as in this table.
constexpr int kIntervalFieldCount = (int)(sizeof(kIntervalFields) / sizeof(kIntervalFields[0]));

// The five shares beside their swatches, in the order of the colours.
const T_IntervalField kIntervalShares[5] = {
  {L"dlgtrendinterval_share_big_buy", L"主买大单", CDlgTrendInterval::IDC_SHARE_BIG_BUY},
  {L"dlgtrendinterval_share_small_buy", L"主买小单", CDlgTrendInterval::IDC_SHARE_SMALL_BUY},
  {L"dlgtrendinterval_share_big_sell", L"主卖大单", CDlgTrendInterval::IDC_SHARE_BIG_SELL},
  {L"dlgtrendinterval_share_small_sell", L"主卖小单", CDlgTrendInterval::IDC_SHARE_SMALL_SELL},
  {L"dlgtrendinterval_share_neutral", L"不明成交", CDlgTrendInterval::IDC_SHARE_NEUTRAL},
};

// List callback: a and b are the item data of two rows, which are indices into m_aListRows, and
// data is the dialog. An index without a row sorts last in either direction. The tie-break is
// reversed along with the rest, so equal rows 4 and 7 stand as 4, 7 ascending and 7, 4 descending.
int CompareIntervalRows(LPARAM a, LPARAM b, LPARAM data)
{
  const auto* dialog = reinterpret_cast<const CDlgTrendInterval*>(data);
  const T_IntervalListItem* x = dialog->GetRowData(a);
  const T_IntervalListItem* y = dialog->GetRowData(b);
  if (!x || !y) return x ? -1 : (y ? 1 : 0);
  int r = CDlgTrendInterval::CompareListItems(*x, *y, dialog->GetSortColumn());
  if (r == 0) r = a < b ? -1 : (a > b ? 1 : 0);  // the order of insertion, so no two rows compare equal
  return dialog->IsSortAscending() ? r : -r;
}

// A triangle pointing up (buy) or down (sell) in a 16-pixel cell.
void DrawSideArrow(CDC& dc, int left, bool up, COLORREF colour)
{
  CBrush brush(colour);
  CPen pen(PS_SOLID, 1, colour);
  CBrush* oldBrush = dc.SelectObject(&brush);
  CPen* oldPen = dc.SelectObject(&pen);
  const POINT upPoints[3] = {{left + 8, 3}, {left + 14, 12}, {left + 2, 12}};
  const POINT downPoints[3] = {{left + 2, 4}, {left + 14, 4}, {left + 8, 13}};
  dc.Polygon(up ? upPoints : downPoints, 3);
  // The old objects go back before brush and pen are destroyed at the end of the scope; GDI does
  // not delete an object properly while a DC still has it selected.
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);
}

}  // namespace

// Big buy, small buy, big sell, small sell, neutral: the order of kIntervalShares and of the share
// arrays in FillPie and ShowStatisticsPage. Swatches, captions and pie pieces are matched by this
// index alone, so a reordering has to be made in all of them.
const COLORREF CDlgTrendInterval::KShareColors[5] = {RGB(200, 0, 0), RGB(120, 0, 0), RGB(0, 190, 0), RGB(0, 110, 0),
                                                     RGB(0, 0, 0)};

// Shows the one-item menu at the cursor and tells whether the item was chosen. TPM_RETURNCMD makes
// the call return the command id instead of sending WM_COMMAND to pView; a dismissed menu returns
// 0 and so gives false.
bool CDlgTrendInterval::TrackIntervalMenu(CWnd* pView, const wchar_t* key)
{
  if (!pView) return false;
  CNewMenu menu;
  menu.CreatePopupMenu();
  menu.AppendODMenu(GetLanguageText(key, L"区间统计"), MF_STRING, KCmdIntervalStatistic);
  CPoint pt;
  GetCursorPos(&pt);
  const UINT chosen = menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_VERTICAL | TPM_RETURNCMD, pt.x, pt.y, pView);
  menu.DestroyMenu();
  return chosen == KCmdIntervalStatistic;
}

// Registers with the hub from construction on, so an answer can arrive before the window exists;
// ShowPage checks for that. The hub pointer is kept so that the destructor unregisters from the
// same object.
CDlgTrendInterval::CDlgTrendInterval(CWnd* pParent) : CDialogEx(IDD, pParent)
{
  SetInitialSize(kIntervalWidth, kIntervalHeight);
  m_iAttendType = ECTReqMerchTimeSales;
  m_StrConfigPath = CDlgTrendIntervalConfig::GetDefaultPath();
  m_pHub = CIoViewBase::GetDocumentViewData();
  if (m_pHub) m_pHub->AddViewDataListner(this);
}

CDlgTrendInterval::~CDlgTrendInterval()
{
  // Unregistering comes first, so the hub holds no pointer to a dialog being torn down. The window
  // goes next, while the control members still exist.
  if (m_pHub) m_pHub->RemoveViewDataListner(this);
  if (m_hWnd) DestroyWindow();
}

CViewData* CDlgTrendInterval::Hub() const { return m_pHub; }

// Tick mode: the ticks are copied and nothing is requested from the hub. A null view or
// merchandise leaves the previous source in place. Nothing is calculated here; OnInitDialog does
// that.
void CDlgTrendInterval::SetData(CIoViewChart* pView, CMerch* pMerch, float fPrevPrice, const CArray<CTick>& aTicks)
{
  if (!pView || !pMerch) return;
  SetSource(pView, true, pMerch, fPrevPrice);
  m_aTicks.Copy(aTicks);
}

// Minute mode: the bars alone give the range, prices and volume. m_aTicks stays empty until
// OnTimeSalesUpdate fills it, and the statistics page fills in no figures until then.
void CDlgTrendInterval::SetTrendData(CIoViewChart* pView, CMerch* pMerch, float fPrevPrice,
                                     const CArray<CKLine>& aMinutes)
{
  if (!pView || !pMerch) return;
  SetSource(pView, false, pMerch, fPrevPrice);
  m_aKLines.Copy(aMinutes);
}

// Sets at most one of the two view pointers, the one whose range marks OnDestroy clears. Both
// arrays are emptied before the caller copies its own, so data of an earlier source cannot mix
// with the new.
void CDlgTrendInterval::SetSource(CIoViewChart* pView, bool bTick, CMerch* pMerch, float fPrevPrice)
{
  m_pTickView = bTick ? pView : nullptr;
  m_pTrendView = bTick ? nullptr : pView;
  m_pMerch = pMerch;
  m_fPrevPrice = fPrevPrice;
  m_aTicks.RemoveAll();
  m_aKLines.RemoveAll();
  m_bTickMode = bTick ? 1 : 0;
}

// ---- controls --------------------------------------------------------------------------------------------------

void CDlgTrendInterval::CreateControls()
{
  const DWORD child = WS_CHILD | WS_VISIBLE;
  const wchar_t* pages[3][2] = {{L"dlgtrendinterval_page_stat", L"统计信息"},
                                {L"dlgtrendinterval_page_big", L"大单成交"},
                                {L"dlgtrendinterval_page_dist", L"价量分布"}};
  // DDX_Radio turns the position within the group into m_iPage, so the three ids must be
  // consecutive and their order must match the KPage constants. WS_GROUP on the first button opens
  // the group.
  for (int i = 0; i < 3; i++)
    m_aPageRadios[i].Create(GetLanguageText(pages[i][0], pages[i][1]),
                            child | WS_TABSTOP | BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0),
                            CRect(12 + i * 100, 10, 104 + i * 100, 32), this, IDC_PAGE_STAT + i);
  // Two columns of label and value; the first label closes the radio group.
  for (int i = 0; i < kIntervalFieldCount; i++) {
    // Even entries go left, odd ones right. Entry 5 (IDC_LOW) gets x = 196 and y = 40 + 4 + 2 * 28
    // = 100.
    const int x = i % 2 == 0 ? 12 : 196;
    const int y = kPageTop + 4 + (i / 2) * 28;
    m_aLabels[i].Create(GetLanguageText(kIntervalFields[i].key, kIntervalFields[i].label),
                        child | SS_LEFT | SS_CENTERIMAGE | (i == 0 ? WS_GROUP : 0), CRect(x, y, x + 64, y + 24), this,
                        IDC_LABEL_FIRST + i);
    m_aValues[i].Create(L"", child | WS_BORDER | SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX, CRect(x + 66, y, x + 176, y + 24),
                        this, kIntervalFields[i].id);
  }
  // Below the last field row: 18 fields make 9 rows, so 40 + 4 + 252 + 6 = 302. An odd number of
  // fields would need the division rounded up, or the last row would overlap this one.
  const int limitY = kPageTop + 4 + (kIntervalFieldCount / 2) * 28 + 6;
  m_aLabels[kIntervalFieldCount].Create(GetLanguageText(L"dlgtrendinterval_limit", L"大单标准"),
                                        child | SS_LEFT | SS_CENTERIMAGE, CRect(12, limitY, 76, limitY + 24), this,
                                        IDC_LABEL_LIMIT);
  m_LimitEdit.Create(child | WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL, CRect(78, limitY, 178, limitY + 24),
                     this, IDC_LIMIT);
  m_Modify.Create(GetLanguageText(L"dlgtrendinterval_modify", L"修改"), child | WS_TABSTOP | BS_PUSHBUTTON,
                  CRect(196, limitY, 262, limitY + 24), this, IDC_MODIFY);
  // The pie on the right, the swatches with their shares under it.
  m_wndPie.Create(CRect(388, kPageTop, 588, kPageTop + 200), this, IDC_PIE, WS_CHILD);
  for (int i = 0; i < 5; i++) {
    const int y = kPageTop + 212 + i * 26;
    m_aSwatches[i].Create(L"", child | SS_OWNERDRAW, CRect(396, y + 4, 412, y + 20), this, IDC_SWATCH_FIRST + i);
    m_aLabels[kIntervalFieldCount + 1 + i].Create(GetLanguageText(kIntervalShares[i].key, kIntervalShares[i].label),
                                                  child | SS_LEFT | SS_CENTERIMAGE, CRect(420, y, 492, y + 24), this,
                                                  IDC_LABEL_FIRST + kIntervalFieldCount + i);
    m_aShares[i].Create(L"", child | SS_RIGHT | SS_CENTERIMAGE | SS_NOPREFIX, CRect(494, y, 560, y + 24), this,
                        kIntervalShares[i].id);
  }
  // The list and the distribution fill the same rectangle, which also covers the statistics
  // controls. Each page therefore hides the controls of the other two before it shows its own.
  const CRect page(12, kPageTop, kIntervalWidth - 12, kIntervalHeight - 12);
  m_wndList.Create(WS_CHILD | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, page, this, IDC_LIST);
  m_wndList.SetExtendedStyle(m_wndList.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  m_wndDistribution.Create(page, this, IDC_DISTRIBUTION);
}

void CDlgTrendInterval::BuildImageList()
{
  // Image 0 a green arrow down (seller-initiated and neutral trades), image 1 a red arrow up (buyer-initiated).
  CBitmap bitmap;
  bitmap.CreateBitmap(32, 16, 1, 32, nullptr);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap* old = dc.SelectObject(&bitmap);
  dc.FillSolidRect(0, 0, 32, 16, RGB(255, 255, 255));
  DrawSideArrow(dc, 0, false, RGB(0, 160, 0));
  DrawSideArrow(dc, 16, true, RGB(220, 0, 0));
  // The bitmap must be out of the DC before it is added: ImageList_Add does not accept a bitmap
  // that is still selected. White is the mask colour, so the background drawn above becomes
  // transparent.
  dc.SelectObject(old);
  m_ImageList.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 1);
  m_ImageList.Add(&bitmap, RGB(255, 255, 255));
  m_wndList.SetImageList(&m_ImageList, LVSIL_SMALL);
}

// The order matters: controls first, then the limit, then the figures, then the page that reads
// them.
BOOL CDlgTrendInterval::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(GetLanguageText(L"dlgtrendinterval_title", L"分析区间分析"));
  CreateControls();
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  // Preset with the current limit and taken over only when Load succeeds, so a failed load keeps
  // the value the dialog already had.
  int limit = m_iBigLimit;
  if (CDlgTrendIntervalConfig::Load(m_StrConfigPath, KMinBigLimit, limit)) m_iBigLimit = limit;
  m_iLimitEdit = m_iBigLimit;
  // Needed before ShowPage, which starts with UpdateData(TRUE). Without it the members would be
  // read back from empty controls, and with no radio button checked m_iPage would become -1.
  UpdateData(FALSE);
  CalcStatistics();
  ShowPage(false);
  BuildImageList();
  const wchar_t* columns[4][2] = {{L"dlgtrendinterval_164_0", L"买卖方向"},
                                  {L"dlgtrendinterval_165_0", L"成交价"},
                                  {L"dlgtrendinterval_166_0", L"成交量"},
                                  {L"dlgtrendinterval_167_0", L"日期"}};
  for (int i = 0; i < 4; i++) m_wndList.InsertColumn(i, GetLanguageText(columns[i][0], columns[i][1]), LVCFMT_LEFT, -1);
  FitListColumns();
  m_wndPie.Reset();
  // The pie is created without WS_VISIBLE, so its state is set here to match the page.
  m_wndPie.ShowWindow(m_iPage == KPageStatistics ? SW_SHOW : SW_HIDE);
  FillPie();
  return TRUE;
}

// Runs in both directions, so UpdateData(TRUE) reads the result fields back as well as the limit
// and the page. A member changed in code has to be written out with UpdateData(FALSE) before the
// next ShowPage, or the old control text replaces it.
void CDlgTrendInterval::DoDataExchange(CDataExchange* pDX)
{
  CDialogEx::DoDataExchange(pDX);
  for (int i = 0; i < 5; i++) DDX_Text(pDX, kIntervalShares[i].id, m_StrShares[i]);
  DDX_Text(pDX, IDC_AVERAGE_VOLUME, m_StrAverageVolume);
  DDX_Text(pDX, IDC_BIG_BUY, m_StrBigBuy);
  DDX_Text(pDX, IDC_CLOSE, m_fClose);
  DDX_Text(pDX, IDC_MINUTE_COUNT, m_iMinuteCount);
  DDX_Text(pDX, IDC_TICK_COUNT, m_iTickCount);
  DDX_Text(pDX, IDC_HIGH, m_fHigh);
  DDX_Text(pDX, IDC_LOW, m_fLow);
  DDX_Text(pDX, IDC_INSIDE, m_StrInside);
  DDX_Text(pDX, IDC_START_PRICE, m_fStartPrice);
  DDX_Text(pDX, IDC_RISE, m_StrRise);
  DDX_Text(pDX, IDC_BIG_SELL, m_StrBigSell);
  DDX_Text(pDX, IDC_BIG, m_StrBig);
  DDX_Text(pDX, IDC_AMPLITUDE, m_StrAmplitude);
  DDX_Text(pDX, IDC_START_TIME, m_StrStartTime);
  DDX_Text(pDX, IDC_END_TIME, m_StrEndTime);
  DDX_Text(pDX, IDC_VOLUME, m_StrVolume);
  DDX_Text(pDX, IDC_OUTSIDE, m_StrOutside);
  DDX_Text(pDX, IDC_LIMIT, m_iLimitEdit);
  DDX_Text(pDX, IDC_AVERAGE, m_fAverage);
  DDX_Radio(pDX, IDC_PAGE_STAT, m_iPage);
}

CString CDlgTrendInterval::GetFieldText(int nID) const
{
  CString text;
  if (const CWnd* w = GetDlgItem(nID)) w->GetWindowText(text);
  return text;
}

// Returns null for an index out of range. The pointer leads into the vector and holds only until
// ShowBigTradesPage next clears or extends it.
const T_IntervalListItem* CDlgTrendInterval::GetRowData(LPARAM lIndex) const
{
  return lIndex >= 0 && lIndex < (LPARAM)m_aListRows.size() ? &m_aListRows[(size_t)lIndex] : nullptr;
}

// Takes the row as displayed, not the index of insertion: sorting moves the rows, but each keeps
// its index as item data. Null without a list window or for a row out of range.
const T_IntervalListItem* CDlgTrendInterval::GetListRow(int iRow) const
{
  if (!m_wndList.GetSafeHwnd() || iRow < 0 || iRow >= m_wndList.GetItemCount()) return nullptr;
  return GetRowData((LPARAM)m_wndList.GetItemData(iRow));
}

// ---- figures ---------------------------------------------------------------------------------------------------

void CDlgTrendInterval::CalcIntervalStatistic(const CArray<CTick>& aTicks, int iBigLimit, T_IntervalStatistic& stat)
{
  stat = T_IntervalStatistic();
  stat.fMinPrice = FLT_MAX;
  // The lowest float, not the smallest positive one: negative prices (spreads, some futures) have a highest too.
  stat.fMaxPrice = -FLT_MAX;
  // Without ticks the lowest price stays FLT_MAX and the highest -FLT_MAX; a reader of the result
  // has to recognise these as no price.
  if (aTicks.IsEmpty()) return;
  double total = 0.0;
  const float big = (float)iBigLimit;
  for (INT_PTR i = 0; i < aTicks.GetSize(); i++) {
    const CTick& tick = aTicks[i];
    const float volume = tick.m_fVolume;
    total += volume;
    stat.fMinPrice = std::min(stat.fMinPrice, tick.m_fPrice);
    stat.fMaxPrice = std::max(stat.fMaxPrice, tick.m_fPrice);
    // Kind 0 is neutral, 1 a sale, 2 a purchase. Neutral volume gets its own sum and share but
    // enters neither the price map nor the big and small counts.
    const int side = tick.m_iTradeKind;
    if (side == 0) {
      stat.iNeutralCount++;
      stat.fNeutralVolume += volume;
      continue;
    }
    // A trade of another kind has already counted towards the total and the price extremes, but
    // goes into no group. The five shares then add up to less than 1.
    if (side != 1 && side != 2) continue;
    const bool buy = side == 2;
    // The first number of the pair is sold volume, the second bought. The map creates a missing
    // price with 0 for both and keeps the prices in ascending order.
    std::pair<float, float>& at = stat.mapPriceVolume[tick.m_fPrice];
    (buy ? at.second : at.first) += volume;
    (buy ? stat.fBuyVolume : stat.fSellVolume) += volume;
    // The limit itself counts as big: with a limit of 100, a volume of 100 is big and 99 is small.
    if (big <= volume) {
      stat.iBigCount++;
      stat.fBigVolume += volume;
      (buy ? stat.iBigBuyCount : stat.iBigSellCount)++;
      (buy ? stat.fBigBuyVolume : stat.fBigSellVolume) += volume;
    } else {
      stat.iSmallCount++;
      stat.fSmallVolume += volume;
      (buy ? stat.iSmallBuyCount : stat.iSmallSellCount)++;
      (buy ? stat.fSmallBuyVolume : stat.fSmallSellVolume) += volume;
    }
  }
  // No volume at all: every share stays 0 instead of a division by zero.
  if (total > 0.0) {
    // With a limit of 100, a purchase of 150, a sale of 50 and a neutral trade of 200, the total
    // is 400: big buy 0.375, small sell 0.125, neutral 0.5, the other two 0.
    stat.fBigBuyShare = (float)(stat.fBigBuyVolume / total);
    stat.fSmallBuyShare = (float)(stat.fSmallBuyVolume / total);
    stat.fBigSellShare = (float)(stat.fBigSellVolume / total);
    stat.fSmallSellShare = (float)(stat.fSmallSellVolume / total);
    stat.fNeutralShare = (float)(stat.fNeutralVolume / total);
  }
  // The largest sold and the largest bought volume at a single price, which may be two different
  // prices. CalcStatistics hands both to the distribution along with the map.
  for (const auto& [price, volumes] : stat.mapPriceVolume) {
    stat.fMaxSellAtPrice = std::max(stat.fMaxSellAtPrice, volumes.first);
    stat.fMaxBuyAtPrice = std::max(stat.fMaxBuyAtPrice, volumes.second);
  }
}

// Recalculates m_Stat and feeds the distribution page. With no ticks it returns early, and both
// keep what they held.
void CDlgTrendInterval::CalcStatistics()
{
  if (m_aTicks.IsEmpty()) return;
  CalcIntervalStatistic(m_aTicks, m_iBigLimit, m_Stat);
  m_wndDistribution.SetDistribution(m_Stat.mapPriceVolume, m_Stat.fMaxSellAtPrice, m_Stat.fMaxBuyAtPrice);
}

CString CDlgTrendInterval::FormatTime(CGmtTime t) const
{
  // Market times read as the charts read them.
  return CString::Formatted(L"%02d/%02d %02d:%02d", t.GetMonth(), t.GetDay(), t.GetHour(), t.GetMinute());
}

CString CDlgTrendInterval::FormatBigVolume(float fVolume, int iCount)
{
  // A translated format must keep %s before %d, because the arguments are passed by position:
  // first the volume text, then the count.
  const CString format = CIoViewChart::LanguageFormat(L"dlgtrendinterval_big_format", L"%s[%d个]");
  return CString::Formatted(format.GetString(), FloatToString(fVolume, 2, TRUE, FALSE, FALSE).GetString(), iCount);
}

// ---- pages -----------------------------------------------------------------------------------------------------

void CDlgTrendInterval::ShowStatisticsControls(bool bShow)
{
  const int show = bShow ? SW_SHOW : SW_HIDE;
  // The loops run over the whole arrays, so an entry whose window was not created is passed over.
  for (CStatic& label : m_aLabels)
    if (label.GetSafeHwnd()) label.ShowWindow(show);
  for (CStatic& value : m_aValues)
    if (value.GetSafeHwnd()) value.ShowWindow(show);
  for (int i = 0; i < 5; i++) {
    m_aShares[i].ShowWindow(show);
    m_aSwatches[i].ShowWindow(show);
  }
  m_LimitEdit.ShowWindow(show);
  m_Modify.ShowWindow(show);
  m_wndPie.ShowWindow(show);
}

// Shows the page chosen by the radio buttons. bRefill matters only to the big trades page, where
// it forces the rows to be rebuilt although the ticks are complete.
void CDlgTrendInterval::ShowPage(bool bRefill)
{
  if (!GetSafeHwnd()) return;
  // Fetches the chosen page into m_iPage. Limit text not yet confirmed lands in m_iLimitEdit only;
  // m_iBigLimit changes through the modify button.
  UpdateData(TRUE);
  if (m_iPage == KPageBigTrades)
    ShowBigTradesPage(bRefill);
  else if (m_iPage == KPageDistribution) {
    m_wndList.ShowWindow(SW_HIDE);
    ShowStatisticsControls(false);
    m_wndDistribution.ShowWindow(SW_SHOW);
    RequestTimeSales();
    SetTimer(KTimerSettled, 100, nullptr);
  } else {
    ShowStatisticsPage();
  }
}

// Rebuilds the pie from m_Stat. The old pieces go first, so repeated calls do not pile up; without
// ticks the pie stays empty.
void CDlgTrendInterval::FillPie()
{
  m_wndPie.Reset();
  if (m_aTicks.IsEmpty()) return;
  const float shares[5] = {m_Stat.fBigBuyShare, m_Stat.fSmallBuyShare, m_Stat.fBigSellShare, m_Stat.fSmallSellShare,
                           m_Stat.fNeutralShare};
  // Without any volume there is nothing to divide: an empty pie rather than a whole circle of the last piece.
  float sum = 0.0f;
  for (float s : shares) sum += s;
  if (!(sum > 0.0f)) {
    m_wndPie.Invalidate(TRUE);
    return;
  }
  for (int i = 0; i < 5; i++) m_wndPie.AddPiece(KShareColors[i], RGB(255, 255, 255), shares[i], CString());
}

void CDlgTrendInterval::ShowStatisticsPage()
{
  m_wndList.ShowWindow(SW_HIDE);
  m_wndDistribution.ShowWindow(SW_HIDE);
  ShowStatisticsControls(true);
  // Asked for before the check below, since in minute mode the ticks are still missing on the
  // first showing. The answer calls ShowPage again, and the fields are filled then.
  RequestTimeSales();
  const bool tick = m_bTickMode != 0;
  // Tick mode needs ticks, minute mode both arrays. After this line ticks is at least 1, which the
  // first and last elements and the average volume per trade rely on.
  if (m_aTicks.IsEmpty() || (!tick && m_aKLines.IsEmpty())) return;
  const int ticks = (int)m_aTicks.GetSize();
  const int minutes = (int)m_aKLines.GetSize();
  const CTick& firstTick = m_aTicks[0];
  const CTick& lastTick = m_aTicks[ticks - 1];
  m_StrStartTime = FormatTime(tick ? firstTick.m_TimeCurrent.m_Time : m_aKLines[0].m_TimeCurrent);
  m_StrEndTime = FormatTime(tick ? lastTick.m_TimeCurrent.m_Time : m_aKLines[minutes - 1].m_TimeCurrent);
  m_fStartPrice = tick ? firstTick.m_fPrice : m_aKLines[0].m_fPriceOpen;
  m_fClose = tick ? lastTick.m_fPrice : m_aKLines[minutes - 1].m_fPriceClose;
  // Seeded from the first element rather than 0, so that a range of only negative or only positive
  // prices gets its true extremes.
  float high = tick ? firstTick.m_fPrice : m_aKLines[0].m_fPriceHigh;
  float low = tick ? firstTick.m_fPrice : m_aKLines[0].m_fPriceLow;
  double volume = 0.0;
  double amount = 0.0;
  if (tick) {
    for (int i = 0; i < ticks; i++) {
      high = std::max(high, m_aTicks[i].m_fPrice);
      low = std::min(low, m_aTicks[i].m_fPrice);
      volume += m_aTicks[i].m_fVolume;
      amount += m_aTicks[i].m_fAmount;
    }
  } else {
    for (int i = 0; i < minutes; i++) {
      high = std::max(high, m_aKLines[i].m_fPriceHigh);
      low = std::min(low, m_aKLines[i].m_fPriceLow);
      volume += m_aKLines[i].m_fVolume;
      amount += m_aKLines[i].m_fAmount;
    }
  }
  m_fHigh = high;
  m_fLow = low;
  m_StrVolume = FloatToString((float)volume, 2, TRUE, TRUE, FALSE);
  m_StrAverageVolume = FloatToString((float)(volume / ticks), 2, TRUE, TRUE, FALSE);
  // Volumes count units of the market's volume scale (lots on the mainland, shares or contracts elsewhere): a
  // fixed division by 100 would make the average price of the others 100 times too small.
  if (volume != 0.0) m_fAverage = (float)(amount / (volume * KLineVolumeScale(m_pMerch)));
  // The rise is measured from the previous price; if that is 0, from the first tick's price or the
  // first minute's close. With a base of 10.00 and a close of 10.50 the text is 0.50(5.00%).
  float base = m_fPrevPrice;
  if (base == 0.0f) base = tick ? firstTick.m_fPrice : m_aKLines[0].m_fPriceClose;
  if (base != 0.0f) {
    const double rise = (double)m_fClose - base;
    m_StrRise = CString::Formatted(L"%.2f(%.2f%%)", rise, rise / base * 100.0);
  } else {
    m_StrRise.Empty();
  }
  // The amplitude is relative to the low, not to the base of the rise: a high of 11.00 and a low
  // of 10.00 give 1.00(10.00%).
  if (low != 0.0f) {
    const double range = (double)high - low;
    m_StrAmplitude = CString::Formatted(L"%.2f(%.2f%%)", range, range / low * 100.0);
  }
  // Counts the minutes that contain trades, by changes between neighbouring ticks, which must be
  // in time order. Ticks at 09:30:05, 09:30:40 and 09:31:10 give 2; a minute without a trade is
  // not counted.
  if (tick) {
    m_iMinuteCount = 1;
    for (int i = 1; i < ticks; i++) {
      const CGmtTime a = m_aTicks[i - 1].m_TimeCurrent.m_Time;
      const CGmtTime b = m_aTicks[i].m_TimeCurrent.m_Time;
      if (a.GetDay() != b.GetDay() || a.GetHour() != b.GetHour() || a.GetMinute() != b.GetMinute()) m_iMinuteCount++;
    }
  } else {
    m_iMinuteCount = minutes;
  }
  m_iTickCount = ticks;
  // Inside volume is what sellers initiated, outside volume what buyers initiated. Neutral volume
  // appears in neither, so the two can add up to less than the total volume.
  m_StrInside = FloatToString(m_Stat.fSellVolume, 2, TRUE, TRUE, FALSE);
  m_StrOutside = FloatToString(m_Stat.fBuyVolume, 2, TRUE, TRUE, FALSE);
  m_StrBig = FormatBigVolume(m_Stat.fBigVolume, m_Stat.iBigCount);
  m_StrBigBuy = FormatBigVolume(m_Stat.fBigBuyVolume, m_Stat.iBigBuyCount);
  m_StrBigSell = FormatBigVolume(m_Stat.fBigSellVolume, m_Stat.iBigSellCount);
  const float shares[5] = {m_Stat.fBigBuyShare, m_Stat.fSmallBuyShare, m_Stat.fBigSellShare, m_Stat.fSmallSellShare,
                           m_Stat.fNeutralShare};
  // Each share is rounded to a whole percent by itself, so the texts need not add up to 100: three
  // equal shares read 33% each.
  for (int i = 0; i < 5; i++) m_StrShares[i] = CString::Formatted(L"%.0f%%", (double)shares[i] * 100.0);
  UpdateData(FALSE);
  FillPie();
  SetTimer(KTimerSettled, 100, nullptr);
}

void CDlgTrendInterval::ShowBigTradesPage(bool bRefill)
{
  m_wndDistribution.ShowWindow(SW_HIDE);
  ShowStatisticsControls(false);
  m_wndList.ShowWindow(SW_SHOW);
  RequestTimeSales();
  // With complete ticks and rows already there, the list stays as it is, and with it the user's
  // sorting. While ticks are still arriving it is rebuilt on each showing.
  if (m_bTicksComplete && m_wndList.GetItemCount() > 0 && !bRefill) return;
  // The rows hold indices into m_aListRows, which is refilled with them: nothing is left behind.
  m_wndList.DeleteAllItems();
  m_aListRows.clear();
  const CString buy = GetLanguageText(L"dlgtrendinterval_849_0", L"主买");
  const CString sell = GetLanguageText(L"dlgtrendinterval_854_0", L"主卖");
  const CString neutral = GetLanguageText(L"dlgtrendinterval_859_0", L"中性");
  for (INT_PTR i = 0; i < m_aTicks.GetSize(); i++) {
    const CTick& tick = m_aTicks[i];
    // The same limit as in the statistics, but neutral trades are listed too, whereas iBigCount
    // leaves them out. The list can therefore have more rows than the count on the statistics
    // page.
    if (tick.m_fVolume < (float)m_iBigLimit) continue;
    T_IntervalListItem item;
    item.m_iDirection = tick.m_iTradeKind;
    item.m_fPrice = tick.m_fPrice;
    item.m_fVolume = tick.m_fVolume;
    item.m_Time = tick.m_TimeCurrent.m_Time;
    // Taken before push_back, so it is the position the new item will have. It becomes the row's
    // item data, by which sorting and GetListRow find the item again.
    const int index = (int)m_aListRows.size();
    m_aListRows.push_back(item);
    const bool isBuy = item.m_iDirection == 2;
    const CString& side = isBuy ? buy : (item.m_iDirection == 1 ? sell : neutral);
    const int row = m_wndList.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, m_wndList.GetItemCount(), side, 0, 0,
                                         isBuy ? 1 : 0, (LPARAM)index);
    m_wndList.SetItemText(row, 1, FloatToString(item.m_fPrice, 2, FALSE, TRUE, FALSE));
    m_wndList.SetItemText(row, 2, FloatToString(item.m_fVolume, 0, FALSE, TRUE, FALSE));
    m_wndList.SetItemText(row, 3, FormatTime(item.m_Time));
  }
  // A refilled list starts with the latest trade on top: column 3 is the time, descending.
  m_iSortColumn = 3;
  m_bSortAscending = 0;
  SortList();
  FitListColumns();
}

void CDlgTrendInterval::FitListColumns()
{
  // Each column as wide as the larger of its texts and its title (the last one also takes the rest of the room).
  const int columns = m_wndList.GetHeaderCtrl() ? m_wndList.GetHeaderCtrl()->GetItemCount() : 0;
  for (int i = 0; i < columns; i++) {
    m_wndList.SetColumnWidth(i, LVSCW_AUTOSIZE);
    const int texts = m_wndList.GetColumnWidth(i);
    m_wndList.SetColumnWidth(i, LVSCW_AUTOSIZE_USEHEADER);
    if (m_wndList.GetColumnWidth(i) < texts) m_wndList.SetColumnWidth(i, texts);
  }
}

// Compares by the given column and settles ties by time. Column 3 has no case of its own and falls
// through to the time. In column 0, ascending order is neutral, sell, buy, after the numbers of
// the trade kinds.
int CDlgTrendInterval::CompareListItems(const T_IntervalListItem& a, const T_IntervalListItem& b, int iColumn)
{
  auto three = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
  int r = 0;
  switch (iColumn) {
    case 0: r = three(a.m_iDirection, b.m_iDirection); break;
    case 1: r = three(a.m_fPrice, b.m_fPrice); break;
    case 2: r = three(a.m_fVolume, b.m_fVolume); break;
    default: break;
  }
  return r != 0 ? r : three(a.m_Time.GetTime(), b.m_Time.GetTime());
}

void CDlgTrendInterval::SortList()
{
  if (m_wndList.GetSafeHwnd()) m_wndList.SortItems(&CompareIntervalRows, (DWORD_PTR)this);
}

void CDlgTrendInterval::OnListColumnClick(int iColumn)
{
  // A new column starts ascending; clicking the current one reverses it. After a refill, which
  // sorts column 3 descending, the first click on that column therefore gives ascending.
  const bool ascending = iColumn != m_iSortColumn || !m_bSortAscending;
  m_iSortColumn = iColumn;
  m_bSortAscending = ascending ? 1 : 0;
  SortList();
}

// ---- minute mode -----------------------------------------------------------------------------------------------

bool CDlgTrendInterval::GetRequestRange(CGmtTime& start, CGmtTime& end) const
{
  // The range runs from the first to the last minute bar, so the bars must be in time order. False
  // means there is nothing to ask for.
  if (m_aKLines.IsEmpty() || !m_pMerch) return false;
  start = m_aKLines[0].m_TimeCurrent;
  end = m_aKLines[m_aKLines.GetSize() - 1].m_TimeCurrent;
  const CMarket* market = m_pMerch->m_pMarket;
  if (!market) return true;
  CMarketIOCTimeInfo day;
  // A range touching the edge of a trading day is widened to take in trades outside the session.
  // With an initial time of 08:00, an open of 09:30 and a close of 15:00, a start of 09:30 becomes
  // 08:00 and an end of 15:00 becomes 07:59:59 of the next day. A start or end inside the session
  // stays as it is.
  if (market->GetRecentTradeDay(start, day) && day.m_TimeOpen.m_Time == start) start = day.m_TimeInit.m_Time;
  if (market->GetRecentTradeDay(end, day) && day.m_TimeClose.m_Time == end)
    end = day.m_TimeInit.m_Time + CGmtTimeSpan(0, 23, 59, 59);
  return true;
}

void CDlgTrendInterval::RequestTimeSales()
{
  // m_bRequestPending means that a request is still to be sent, not that one is under way. It is
  // cleared after sending, so changing pages does not repeat the request; without a hub it stays
  // set for the next call.
  if (m_bTickMode || m_bTicksComplete || !m_pMerch || !m_bRequestPending) return;
  CGmtTime start;
  CGmtTime end;
  if (!GetRequestRange(start, end)) return;
  if (CViewData* hub = Hub()) {
    CMmiReqMerchTimeSales request;
    request.m_iMarketId = m_pMerch->m_iMarketId;
    request.m_StrCode = m_pMerch->m_StrCode;
    request.m_eReqType = ERTTimeRange;
    request.m_TimeStart = start;
    request.m_TimeEnd = end;
    hub->RequestMerchData(&request);
    m_bRequestPending = 0;
  }
}

void CDlgTrendInterval::OnMerchTimeSalesAnswer(int commId, const CMmiRespMerchTimeSales* answer)
{
  (void)commId;
  // Answers of other merchandise leave this one's cache as it was.
  if (answer && m_pMerch &&
      (answer->m_MerchTimeSales.m_iMarketId != m_pMerch->m_iMarketId ||
       answer->m_MerchTimeSales.m_StrCode.CompareNoCase(m_pMerch->m_StrCode) != 0))
    return;
  // The answer only serves as a signal; the ticks are read from the merchandise's cache. A null
  // answer gets here too, and a missing merchandise is caught by the next method.
  OnTimeSalesUpdate();
}

void CDlgTrendInterval::OnTimeSalesUpdate()
{
  // Tick mode has its data already, and once the range is covered later answers change nothing.
  if (m_bTickMode || m_bTicksComplete || !m_pMerch || m_aKLines.IsEmpty()) return;
  m_aTicks.RemoveAll();
  CGmtTime start;
  CGmtTime end;
  if (!GetRequestRange(start, end)) return;
  const CMerchTimeSales* cache = m_pMerch->m_pTimeSales.get();
  if (!cache || cache->m_aTicks.GetSize() <= 1) return;
  const CTickArray& all = cache->m_aTicks;
  const CTick& first = all[0];
  const CTick& last = all[all.GetSize() - 1];
  // The cache has grown or moved at one end since the last look, so another request is worthwhile;
  // the ShowPage below sends it if the range is still not covered. An unchanged cache sets no
  // flag, which ends the exchange.
  if (!first.IsEqual(m_FirstCacheTick) || !last.IsEqual(m_LastCacheTick)) {
    m_bRequestPending = 1;
    m_FirstCacheTick = first;
    m_LastCacheTick = last;
  }
  CGmtTime firstTime = first.m_TimeCurrent.m_Time;
  CGmtTime lastTime = last.m_TimeCurrent.m_Time;
  // Compared by whole minutes, because the first trade rarely falls on the full minute: a first
  // tick at 09:30:12 covers a start of 09:30.
  TruncateToMinute(firstTime);
  TruncateToMinute(lastTime);
  TruncateToMinute(start);
  TruncateToMinute(end);
  // Set before ShowPage, so RequestTimeSales sends nothing more once the cache reaches both ends
  // of the range.
  if (firstTime <= start && lastTime >= end) m_bTicksComplete = 1;
  const int from = FindFirstTickAtOrAfter(all, CMsTime(start));
  // The end was cut to its minute, so 59 seconds and 999 milliseconds are added to take in the
  // whole of it: an end of 10:15 includes trades up to 10:15:59.999.
  const int to = FindLastTickAtOrBefore(all, CMsTime(end + CGmtTimeSpan(0, 0, 0, 59), 999));
  // No cached tick lies within the range, so there is nothing to calculate or show yet.
  if (from < 0 || to < from) return;
  for (int i = from; i <= to; i++) m_aTicks.Add(all[i]);
  CalcStatistics();
  ShowPage(false);
}

// ---- messages --------------------------------------------------------------------------------------------------

BOOL CDlgTrendInterval::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD(wParam);
  // These two pages start the settling timer in ShowPage. The immediate Invalidate takes its place
  // here, so the timer is stopped afterwards, not before.
  if (id == IDC_PAGE_STAT || id == IDC_PAGE_DIST) {
    ShowPage(false);
    Invalidate(TRUE);
    KillTimer(KTimerSettled);
    return TRUE;
  }
  if (id == IDC_PAGE_BIG) {
    ShowPage(false);
    return TRUE;
  }
  if (id == IDC_MODIFY) {
    UpdateData(TRUE);
    // Too small a limit is raised to the minimum. The cast gives both arguments the same type,
    // which std::max requires.
    m_iBigLimit = std::max(m_iLimitEdit, (int)KMinBigLimit);
    m_iLimitEdit = m_iBigLimit;
    // Written to the control directly, because the UpdateData(TRUE) in ShowPage would otherwise
    // read the text as typed back into m_iLimitEdit.
    m_LimitEdit.SetWindowText(CString::Formatted(L"%d", m_iLimitEdit));
    CDlgTrendIntervalConfig::Save(m_StrConfigPath, m_iBigLimit);
    CalcStatistics();
    // true, because with complete ticks the list would otherwise keep the rows chosen by the old
    // limit.
    ShowPage(true);
    return TRUE;
  }
  return CDialogEx::OnCommand(wParam, lParam);
}

BOOL CDlgTrendInterval::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == IDC_LIST && header->code == LVN_COLUMNCLICK) {
    OnListColumnClick(reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem);
    if (pResult) *pResult = 0;
    return TRUE;
  }
  return CDialogEx::OnNotify(wParam, lParam, pResult);
}

void CDlgTrendInterval::OnDrawItem(int nIDCtl, DRAWITEMSTRUCT* lpDrawItemStruct)
{
  // The swatch ids are consecutive from IDC_SWATCH_FIRST, so the difference is the colour index.
  // Other owner-drawn controls go to the base class.
  const int swatch = nIDCtl - IDC_SWATCH_FIRST;
  if (swatch < 0 || swatch >= 5 || !lpDrawItemStruct) {
    CDialogEx::OnDrawItem(nIDCtl, lpDrawItemStruct);
    return;
  }
  CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
  const CRect rc(lpDrawItemStruct->rcItem);
  pDC->FillSolidRect(&rc, KShareColors[swatch]);
}

void CDlgTrendInterval::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent != KTimerSettled) {
    CDialogEx::OnTimer(nIDEvent);
    return;
  }
  // The pie and the distribution are painted once the controls settled.
  KillTimer(KTimerSettled);
  // A Windows timer repeats until it is killed, so stopping it first makes this a single repaint,
  // 100 ms after the last SetTimer; setting the same id again restarts the wait.
  Invalidate(TRUE);
}

void CDlgTrendInterval::OnDestroy()
{
  // Removes the range marks from the chart the dialog was opened for; at most one of the pointers
  // is set. The dialog does not own the view, which has to exist until this point.
  for (CIoViewChart* view : {m_pTrendView, m_pTickView})
    if (view) view->ClearRangeMarks();
  CDialogEx::OnDestroy();
}
