/*
 * Shows how often brokers bought and sold one merchandise, in three blocks of three columns for
 * the day, five days and twenty days. A timer sends the requests; OnVDataBrokerUpdate takes the
 * answer, rebuilds the fixed rows and then fills broker rows and totals. That order matters,
 * because the fill writes into rows and columns the rebuild sets up. Counts, totals and the time
 * are compared with what was last shown, and the remembered values are overwritten on the way, so
 * a second pass over the same data drops the change colours. Font, colour and language changes
 * reuse one or both steps.
 */
#include "ioview/tradeflow/IoViewBrokerIO.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>

#include "common/NumberFormat.h"
#include "common/UtilTool.h"
#include "controls/grid/GridCellSymbol.h"
#include "controls/menu/MenuIconTable.h"
#include "controls/menu/NewMenu.h"
#include "hub/ViewData.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewManager.h"
#include "ioview/quote/QuotePageShared.h"
#include "ioview/tradeflow/TradeFlowShared.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MmiCommSession.h"
#include "platform/gui/DC.h"
#include "platform/gui/Keys.h"
#include "platform/gui/Menu.h"
#include "platform/gui/SystemInfo.h"

IMPLEMENT_DYNCREATE(CIoViewBrokerIO, CIoViewTradeFlow)

namespace {

constexpr UINT kBrokerLeft = 0x824, kBrokerCentre = 0x825, kBrokerRight = 0x826;
constexpr int kBrokerBarSize = 18;
constexpr int kBrokerWidths[CIoViewBrokerIO::KColumns] = {140, 70, 70, 140, 70, 70, 140, 70, 70};

// Language keys with their fallback texts. Entry k belongs to kind k + 1 and to the columns from 3
// x k on, so the order here has to match both.
struct T_BrokerPeriodText
{
  const wchar_t* CaptionKey;
  const wchar_t* Caption;
  const wchar_t* TotalKey;
  const wchar_t* Total;
};
// By period kind 1, 2, 3.
constexpr T_BrokerPeriodText kBrokerPeriods[3] = {
    {L"IoViewBrokerIO_287_1", L"当日排行", L"IoViewBrokerIO_230_1", L"当日总次数"},
    {L"IoViewBrokerIO_293_1", L"五日累计排行", L"IoViewBrokerIO_240_1", L"五日总次数"},
    {L"IoViewBrokerIO_299_1", L"二十日累计排行", L"IoViewBrokerIO_250_1", L"二十日总次数"},
};

}  // namespace

CIoViewBrokerIO::CIoViewBrokerIO() : m_GridCtrl(0, 0, 0, 0) {}

CIoViewBrokerIO::~CIoViewBrokerIO() = default;

// ---- creation and layout ----

int CIoViewBrokerIO::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  // The base view's creation (view id, key limiter, deferred notice) is still needed by the framework.
  if (CreateTradeFlowView(lpCreateStruct) == -1) return -1;
  if (!m_GridCtrl.GetSafeHwnd()) {
    m_GridCtrl.Create(CRect(0, 0, 0, 0), this, 1, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    m_GridCtrl.SetTextColor(CLR_DEFAULT);
    m_GridCtrl.SetFixedTextColor(CLR_DEFAULT);
    m_GridCtrl.SetTextBkColor(CLR_DEFAULT);
    m_GridCtrl.SetGridBkColor(CLR_DEFAULT);
    m_GridCtrl.SetFixedBkColor(CLR_DEFAULT);
    m_GridCtrl.SetChangedCellTimer(1);
    for (BOOL fixedRow : {FALSE, TRUE})
      for (BOOL fixedCol : {FALSE, TRUE}) {
        m_GridCtrl.GetDefaultCell(fixedRow, fixedCol)->SetFormat(kBrokerRight);
        m_GridCtrl.GetDefaultCell(fixedRow, fixedCol)->SetFont(GetIoViewFont(0));
      }
    m_GridCtrl.SetRowNumbering(FALSE);
    m_GridCtrl.EnableSelection(FALSE);
    m_GridCtrl.EnableGridLines(0);
    m_GridCtrl.SetOptionG(1);
  }
  m_XSBVert.Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY | XSB_VERT, this, CRect(0, 0, 0, 0), 10203);
  m_XSBHorz.Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, this, CRect(0, 0, 0, 0), 10204);
  m_XSBVert.SetScrollRange(0, 10, TRUE);
  m_XSBHorz.SetScrollRange(0, 10, TRUE);
  // The bars are children of the view but owned by the grid, so their scroll messages reach the
  // grid, which in turn learns of both bars below.
  m_XSBVert.SetOwner(&m_GridCtrl);
  m_XSBHorz.SetOwner(&m_GridCtrl);
  m_GridCtrl.SetScrollBarCtrls(&m_XSBHorz, &m_XSBVert);
  SetTimer(KTimerIdRequest, KTimerPeriodRequest);
  SetBarColours();
  RebuildGrid();
  m_GridCtrl.AutoSizeRows();
  return 0;
}

void CIoViewBrokerIO::SetBarColours()
{
  const COLORREF bk = GetIoViewColor(ESCBackground);
  if (m_XSBVert.GetSafeHwnd()) m_XSBVert.SetBkColor(bk);
  if (m_XSBHorz.GetSafeHwnd()) m_XSBHorz.SetBkColor(bk);
}

void CIoViewBrokerIO::OnSize(UINT nType, int cx, int cy)
{
  CIoViewBase::OnSize(nType, cx, cy);
  CRect client;
  GetClientRect(&client);
  if (client.IsRectEmpty() || !m_GridCtrl.GetSafeHwnd()) return;
  // A client area of 400 by 300 gives the grid 3 to 400 across and 0 to 282 down, and the
  // horizontal bar the full width of the 18 pixels below.
  m_rcGrid = client;
  m_rcGrid.left += 3;
  m_rcGrid.bottom -= kBrokerBarSize;
  m_GridCtrl.MoveWindow(&m_rcGrid);
  m_XSBHorz.MoveBar(CRect(client.left, m_rcGrid.bottom, client.right, m_rcGrid.bottom + kBrokerBarSize), FALSE);
  m_XSBHorz.ShowWindow(SW_SHOW);
  m_GridCtrl.Refresh();
}

BOOL CIoViewBrokerIO::OnEraseBkgnd(CDC* pDC)
{
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, GetIoViewColor(ESCBackground));
  return FALSE;
}

void CIoViewBrokerIO::OnPaint(CDC* pDC)
{
  (void)pDC;
  if (!IsWindowVisible()) return;
  // While the pane is dragged or collapsed, painting locks redrawing; the first paint after that
  // unlocks it again.
  if (IsParentInSplitDrag() || IsHideInCollapsedPane()) {
    LockRedraw();
    return;
  }
  // The grid paints itself after the view, in the same pass.
  UnLockRedraw();
}

// ---- requests and answers ----

void CIoViewBrokerIO::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == KTimerIdRequest) RequestViewData();
  CIoViewBase::OnTimer(nIDEvent);
}

void CIoViewBrokerIO::RequestViewData()
{
  if (!m_pMerchXml || !m_pViewData) return;
  CMerch* merch = m_pMerchXml;
  CMmiReqBroker brokers;
  brokers.m_iBreedId = merch->m_pMarket && merch->m_pMarket->m_pBreed ? merch->m_pMarket->m_pBreed->m_iBreedId : 0;
  brokers.m_iMarketId = merch->m_iMarketId;
  brokers.m_uiReserved = 0;
  DoRequestViewData(brokers);
  CMmiReqBrokerInOut inOut;
  inOut.m_iMarketId = merch->m_iMarketId;
  inOut.m_StrCode = merch->m_StrCode;
  DoRequestViewData(inOut);
}

void CIoViewBrokerIO::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
  // The same object means no change. With no object on either side the code decides, so a move
  // between two merchandise the model does not hold is still taken over.
  if (pMerch == m_pMerchXml && (pMerch || m_MerchXml.m_StrCode == StrMerchCode)) return;
  SetMerchXml(pMerch ? pMerch->m_iMarketId : iMarketId, pMerch ? pMerch->m_StrCode : StrMerchCode, pMerch);
  // The grid and the remembered counts stay: the first answer for the new merchandise rebuilds the grid and
  // colours its counts against those last shown.
}

void CIoViewBrokerIO::OnVDataBrokerUpdate(CMerch* pMerch)
{
  // An empty answer, or one for another merchandise, leaves the grid showing what it had.
  if (!pMerch || pMerch != m_pMerchXml || !m_GridCtrl.GetSafeHwnd() || pMerch->m_aBrokerInOut.GetSize() == 0) return;
  // Seeds the memory once, with the first answer itself, so that its counts compare equal and show
  // no rise or fall. The number of remembered periods is fixed from then on; FillBrokerRow shows
  // periods past it as unchanged.
  if (m_aRemembered.GetSize() == 0) {
    const INT_PTR periods = pMerch->m_aBrokerInOut.GetSize();
    m_aRemembered.SetSize(periods);
    for (INT_PTR i = 0; i < periods; ++i) m_aRemembered[i].m_aBrokerIO.Copy(pMerch->m_aBrokerInOut[i].m_aBrokerIO);
  }
  RebuildGrid();
  FillGrid();
}

// ---- the grid ----

CString CIoViewBrokerIO::TimeText(CGmtTime t)
{
  return CString::Formatted(L"%02d/%02d/%04d %02d:%02d", t.GetDay(), t.GetMonth(), t.GetYear(), t.GetHour(), t.GetMinute());
}

void CIoViewBrokerIO::SetColumnWidths()
{
  if (!m_GridCtrl.GetSafeHwnd() || m_GridCtrl.GetColumnCount() < 1) return;
  const int w = std::abs((int)m_GridCtrl.GetFontSampleExtent(GetIoViewFont(0), TRUE).cx);
  // With a sample extent of 8, the weights 140 and 70 give 8 x 140 / 16 = 70 and 35 pixels.
  for (int i = 0; i < KColumns && i < m_GridCtrl.GetColumnCount(); ++i) m_GridCtrl.SetColumnWidth(i, w * kBrokerWidths[i] / 16);
}

void CIoViewBrokerIO::SetFixedCell(int iRow, int iCol, const CString& StrText, UINT nFormat, int iColorKey)
{
  CGridCellBase* cell = m_GridCtrl.GetCell(iRow, iCol);
  if (!cell) return;
  cell->SetText(StrText);
  cell->SetFormat(nFormat);
  cell->SetTextClr(GetIoViewColor(iColorKey));
  cell->SetBackClr(GetIoViewColor(ESCBackground));
}

// Row 0 holds time, merchandise and title, row 1 the period captions, row 2 the labels of the
// totals and row 3 the column heads. The total figures beside the labels are left to FillGrid, and
// broker rows already there stay as they are.
void CIoViewBrokerIO::RebuildGrid()
{
  if (!m_GridCtrl.GetSafeHwnd()) return;
  m_GridCtrl.SetRowNumbering(FALSE);
  if (m_GridCtrl.GetRowCount() < KFixedRows) m_GridCtrl.SetRowCount(KFixedRows);
  m_GridCtrl.SetFixedRowCount(KFixedRows);
  m_GridCtrl.SetColumnCount(KColumns);
  SetColumnWidths();
  // Each heading spans the three columns of its period, so its text goes into the first of them:
  // 0, 3 or 6.
  for (int row = 0; row < 2; ++row)
    for (int first = 0; first < KColumns; first += 3) m_GridCtrl.MergeCells(row, first, row, first + 2);
  // The server time already reads the market's clock: moving it on by 8 hours would show a time 8 hours
  // ahead (a plainly wrong figure).
  CGmtTime now;
  GetViewDataServerTime(now);
  const CString time = TimeText(now);
  // The text ends at minutes, so the update colour shows on the first rebuild within a new minute
  // and is gone with the next one in that minute.
  const bool timeChanged = time.CompareNoCase(m_StrLastTime) != 0;
  if (timeChanged) m_StrLastTime = time;
  SetFixedCell(0, 0, time, kBrokerCentre, timeChanged ? ESCRealtimeUpdates : ESCText);
  SetFixedCell(0, 3, m_pMerchXml ? m_pMerchXml->m_StrCode + CUtilTool::GetMerchName(m_pMerchXml, 0) : CString(),
               kBrokerCentre, ESCText);
  SetFixedCell(0, 6, tradeflow::Text(L"IoViewBrokerIO_280_1", L"经纪进出次数统计表"), kBrokerCentre, ESCText);
  const CString broker = L"  " + tradeflow::Text(L"IoViewBrokerIO_960_1", L"劵商名称");
  const CString buy = tradeflow::Text(L"IoViewBrokerIO_966_1", L"买进");
  const CString sell = tradeflow::Text(L"IoViewBrokerIO_971_1", L"卖出");
  for (int k = 0; k < 3; ++k) {
    const int c = 3 * k;
    SetFixedCell(1, c, tradeflow::Text(kBrokerPeriods[k].CaptionKey, kBrokerPeriods[k].Caption), kBrokerCentre, ESCText);
    SetFixedCell(2, c, tradeflow::Text(kBrokerPeriods[k].TotalKey, kBrokerPeriods[k].Total), kBrokerLeft, ESCText);
    SetFixedCell(3, c, broker, kBrokerLeft, ESCText);
    SetFixedCell(3, c + 1, buy, kBrokerCentre, ESCText);
    SetFixedCell(3, c + 2, sell, kBrokerCentre, ESCText);
    for (int col = c; col < c + 3; ++col)
      if (auto* cell = dynamic_cast<CGridCellSys*>(m_GridCtrl.GetCell(3, col))) cell->SetBorderFlags(GCB_BOTTOM, FALSE);
  }
}

void CIoViewBrokerIO::ClearBrokerCells(int iFromRow, int iFirstCol)
{
  for (int row = iFromRow; row < m_GridCtrl.GetRowCount(); ++row)
    for (int col = iFirstCol; col < iFirstCol + 3; ++col)
      if (CGridCellBase* cell = m_GridCtrl.GetCell(row, col)) cell->SetText(L"");
}

void CIoViewBrokerIO::FillBrokerRow(int iPosition, const T_BrokerIO& broker, int iRow, int iFirstCol)
{
  if (iRow >= m_GridCtrl.GetRowCount() || !m_pViewData) return;
  // Starts as the broker's own figures, so a broker or period without a remembered record shows no
  // change.
  T_BrokerIO previous = broker;
  if (iPosition < m_aRemembered.GetSize() && m_aRemembered[iPosition].m_aBrokerIO.GetSize() > 0) {
    CArray<T_BrokerIO>& known = m_aRemembered[iPosition].m_aBrokerIO;
    // Brokers are matched by id because their row can differ between answers. If 12 buys were
    // remembered and 15 arrive, 12 becomes the figure to compare with and 15 is stored; a repeat
    // of the same answer then compares 15 with 15.
    INT_PTR at = 0;
    while (at < known.GetSize() && known[at].m_iBrokerId != broker.m_iBrokerId) ++at;
    if (at < known.GetSize()) {
      previous = known[at];
      known[at] = broker;
    } else {
      // Brokers that drop out of an answer stay in the list, so one that returns is compared with
      // its last shown counts.
      known.Add(broker);
    }
  }
  T_BrokerInfo info;
  m_pViewData->GetBrokerRecord(broker.m_iBrokerId, info);
  const COLORREF back = GetIoViewColor(ESCBackground);
  if (CGridCellBase* cell = m_GridCtrl.GetCell(iRow, iFirstCol)) {
    cell->SetFormat(kBrokerLeft);
    cell->SetBackClr(back);
    cell->SetTextClr(GetIoViewColor(ESCText));
    cell->SetText(CString::Formatted(L"  %d%s", broker.m_iBrokerId, CUtilTool::GetBrokerName(info).GetString()));
  }
  const float counts[2][2] = {{(float)broker.m_iBuyCount, (float)previous.m_iBuyCount},
                              {(float)broker.m_iSellCount, (float)previous.m_iSellCount}};
  for (int k = 0; k < 2; ++k) {
    const int col = iFirstCol + 1 + k;
    // The type is set before the cell is fetched, as the cast below needs a cell of this class for
    // the rise and fall colours.
    m_GridCtrl.SetCellType(iRow, col, RUNTIME_CLASS(CGridCellSymbolColor));
    auto* cell = dynamic_cast<CGridCellSymbolColor*>(m_GridCtrl.GetCell(iRow, col));
    if (!cell) continue;
    cell->SetFormat(kBrokerCentre);
    cell->SetBackClr(back);
    cell->SetTextClr(GetIoViewColor(ESCText));
    cell->SetKeepClr(GetIoViewColor(ESCText));
    cell->SetRiseClr(GetIoViewColor(ESCRise));
    cell->SetFallClr(GetIoViewColor(ESCFall));
    cell->SetText(FloatToSignedString(counts[k][0], counts[k][1], 0, FALSE, TRUE, FALSE, FALSE));
  }
}

void CIoViewBrokerIO::FillGrid()
{
  if (!m_pMerchXml || !m_GridCtrl.GetSafeHwnd()) return;
  const CArray<T_BrokerIOItem, const T_BrokerIOItem&>& periods = m_pMerchXml->m_aBrokerInOut;
  // Each kind (1 the day, 2 five days, 3 twenty days) fills its own three columns from the first period of that
  // kind in the list, whatever the list's order; periods of other kinds, and the brokers of repeats, are not
  // shown. Filling by position would put one period's counts under another period's caption (a plainly wrong
  // figure).
  int shownAt[3] = {-1, -1, -1};
  int rows = 0;
  for (int i = 0; i < (int)periods.GetSize(); ++i) {
    const int kind = periods[i].m_iKind;
    // Kinds 2, 1, 2, 5 in this order give shownAt = {1, 0, -1}: the second 2 and the 5 are passed
    // over, and kind 3 has no period.
    if (kind < 1 || kind > 3 || shownAt[kind - 1] >= 0) continue;
    shownAt[kind - 1] = i;
    rows = std::max(rows, (int)periods[i].m_aBrokerIO.GetSize());
  }
  // Rows are made anew just when the longest list changes length; otherwise the cells are
  // rewritten in place.
  const bool resized = rows != m_iShownBrokerRows;
  if (resized) {
    m_iShownBrokerRows = rows;
    m_GridCtrl.DeleteNonFixedRows();
    m_GridCtrl.SetRowCount(rows + KFixedRows);
  }
  float totals[KColumns] = {};
  for (int k = 0; k < 3; ++k) {
    const int first = 3 * k;
    const int at = shownAt[k];
    const int brokers = at >= 0 ? (int)periods[at].m_aBrokerIO.GetSize() : 0;
    for (int j = 0; j < brokers; ++j) FillBrokerRow(at, periods[at].m_aBrokerIO[j], j + KFixedRows, first);
    // Rows below the period's last broker are emptied: an earlier answer's counts would read as this one's (a
    // plainly wrong figure).
    ClearBrokerCells(brokers + KFixedRows, first);
  }
  // Every period of a shown kind adds to its kind's totals, a repeat of the kind too (its brokers have no rows).
  for (int i = 0; i < (int)periods.GetSize(); ++i) {
    const int kind = periods[i].m_iKind;
    if (kind < 1 || kind > 3) continue;
    for (int j = 0; j < (int)periods[i].m_aBrokerIO.GetSize(); ++j) {
      // Kind 2 adds to the indexes 4 and 5; 0, 3 and 6 stay 0, being the label columns skipped
      // below.
      totals[3 * (kind - 1) + 1] += (float)periods[i].m_aBrokerIO[j].m_iBuyCount;
      totals[3 * (kind - 1) + 2] += (float)periods[i].m_aBrokerIO[j].m_iSellCount;
    }
  }
  for (int col = 0; col < KColumns; ++col) {
    if (col % 3 == 0) continue;
    // Compared with the totals last shown, whichever merchandise they belonged to.
    const bool changed = totals[col] != m_afLastTotals[col];
    if (changed) m_afLastTotals[col] = totals[col];
    CGridCellBase* cell = m_GridCtrl.GetCell(2, col);
    if (!cell) continue;
    cell->SetFormat(kBrokerCentre);
    cell->SetBackClr(GetIoViewColor(ESCBackground));
    cell->SetTextClr(GetIoViewColor(changed ? ESCRealtimeUpdates : ESCText));
    cell->SetTextChanged(FloatToString(totals[col], 0, FALSE, TRUE, FALSE), TRUE);
  }
  // New rows have not been sized yet; rewritten ones keep their height.
  if (resized) m_GridCtrl.AutoSizeRows();
  m_GridCtrl.Refresh();
}

// ---- keys and menu ----

BOOL CIoViewBrokerIO::OnTestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
  // A key-down reaches this handler once: a toggle acting on every second call would drop every second
  // press (a plainly wrong result), so each one acts.
  (void)nRepCnt;
  (void)nFlags;
  // F1 is claimed only if the view is visible and the toggle succeeds. Home and End are claimed
  // without any action here.
  if (nChar == VK_F1) return IsWindowVisible() && tradeflow::ToggleMaximizeOwnMainView(this);
  return nChar == VK_HOME || nChar == VK_END;
}

void CIoViewBrokerIO::EditMenu565(CMenu& popup)
{
  // Goes first, since the position tested next is counted without this item. The id test there
  // holds the removal to a separator, whose id is 0.
  popup.RemoveMenu(KQuoteCmdShowBrokerNames, MF_BYCOMMAND);
  // What is then at position 7: the separator after "放大(&Z)".
  if (popup.GetMenuItemCount() > 7 && popup.GetMenuItemID(7) == 0) popup.RemoveMenu(7, MF_BYPOSITION);
}

void CIoViewBrokerIO::ShowBrokerMenu(CPoint ptScreen)
{
  RegisterMenuResource565();
  CNewMenu menu;
  if (!menu.LoadMenu(L"565")) return;
  menu.LoadToolBar(kMenuIconTable);
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  CWnd* owner = frame ? frame->GetMainFrameWnd() : nullptr;
  if (CMenu* popup = menu.GetSubMenu(0)) {
    EditMenu565(*popup);
    // The main frame window receives the chosen command; without it no menu appears. The call
    // returns once the menu is closed, so it can be destroyed right afterwards.
    if (owner) popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_VERTICAL, ptScreen.x, ptScreen.y, owner);
  }
  menu.DestroyMenu();
}

BOOL CIoViewBrokerIO::PreTranslateMessage(MSG* pMsg)
{
  // A right press over the grid passes through here too, before the grid sees it, so the menu
  // opens anywhere in the view and the press goes no further.
  if (pMsg->message != WM_RBUTTONDOWN) return FALSE;
  CPoint pt;
  GetCursorPos(&pt);
  ShowBrokerMenu(pt);
  return TRUE;
}

// ---- activation, title, faces ----

void CIoViewBrokerIO::OnIoViewActive()
{
  CIoViewBase::OnIoViewActive();
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.RedrawWindow();
  SetChildFrameTitle();
  SetBarColours();
}

void CIoViewBrokerIO::OnIoViewDeactive()
{
  UpdateFrameColor(FALSE);
  m_bActive = FALSE;
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.RedrawWindow();
}

void CIoViewBrokerIO::OnIoViewFontChanged()
{
  CIoViewBase::OnIoViewFontChanged();
  if (!m_GridCtrl.GetSafeHwnd()) return;
  for (BOOL fixedRow : {FALSE, TRUE})
    for (BOOL fixedCol : {FALSE, TRUE}) m_GridCtrl.GetDefaultCell(fixedRow, fixedCol)->SetFont(GetIoViewFont(0));
  // Column widths are derived from the font, so they are set anew along with the header, and the
  // row heights after them.
  RebuildGrid();
  m_GridCtrl.AutoSizeRows();
  m_GridCtrl.Refresh();
}

void CIoViewBrokerIO::OnIoViewColorChanged()
{
  CIoViewBase::OnIoViewColorChanged();
  // Rereads the colours cell by cell. As the last fill stored the counts, they now compare equal
  // and lose their rise and fall colours.
  FillGrid();
  SetBarColours();
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.Refresh();
}

bool CIoViewBrokerIO::OnLanguageChanged()
{
  if (!m_GridCtrl.GetSafeHwnd()) return false;
  RebuildGrid();
  m_GridCtrl.AutoSizeRows();
  FillGrid();
  m_GridCtrl.Refresh();
  return false;
}

void CIoViewBrokerIO::OnElementRead()
{
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.AutoSizeRows();
  SetBarColours();
}
