/*
 * Shows the merchandise related to the view's current one as a table with one tab per group of
 * siblings. The hub supplies the groups as m_aNodes; RebuildTabs turns them into tabs, and
 * FillRows turns the chosen one into rows, attends their prices and requests them. Later price
 * notices redraw single rows through UpdateRow. The check box of a row stands for an overlay of
 * the page's group: a click only asks the hub, and the hub's notices then update m_aChecked and
 * the marks. Columns come from the shared report scheme, shifted by one because grid column 0
 * holds the check box.
 */
#include "ioview/IoViewRelative.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "common/Language.h"
#include "common/NumberFormat.h"
#include "common/UtilTool.h"
#include "common/XmlEnvelope.h"
#include "controls/grid/GridCellSymbol.h"
#include "hub/ViewData.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/quote/QuotePageShared.h"
#include "model/Merch.h"
#include "model/MmiCommQuote.h"
#include "model/RealtimePrice.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/DC.h"

IMPLEMENT_DYNCREATE(CIoViewRelative, CIoViewBase)

namespace {

constexpr UINT kRelLeft = 0x824, kRelRight = 0x826;
constexpr int kRelPriceKind = 8;
// A stored tab index beyond this is no tab a page could have held.
constexpr int kRelMaxStoredTab = 100;

CString RelText(const wchar_t* key, const wchar_t* text) { return CLanguage::Instance()->GetText(key, text); }

// The fallback serves only a missing attribute. Text that is present but not numeric goes through
// atoi and becomes 0, so CurTab="x" reads as tab 0.
int RelReadInt(const TiXmlElement* e, const char* name, int fallback)
{
  const char* text = e->Attribute(name);
  return text ? std::atoi(text) : fallback;
}

}  // namespace

// The columns are loaded here already, so that BuildHeader finds them when OnCreate runs.
CIoViewRelative::CIoViewRelative() : m_GridCtrl(0, 0, 0, 0) { LoadColumns(); }

CIoViewRelative::~CIoViewRelative() = default;

void CIoViewRelative::LoadColumns()
{
  // Cleared first, so without a report scheme the list is empty and BuildHeader makes a table of
  // the check column alone.
  m_aHeadInfo.RemoveAll();
  m_iFixCol = 0;
  if (CReportScheme* scheme = CReportScheme::Instance()) scheme->GetHeadInfo(KReportType, m_aHeadInfo, m_iFixCol);
}

int CIoViewRelative::ColumnIdOf(int iCol) const
{
  // Grid column 1 is entry 0 of m_aHeadInfo. Column 0 and columns past the list give ERHCount
  // instead of reading outside the array.
  if (iCol < 1 || iCol > m_aHeadInfo.GetSize()) return CReportScheme::ERHCount;
  return CReportScheme::GetReportHeaderByName(m_aHeadInfo[iCol - 1].m_StrHeadName);
}

// ---- creation and layout ----

int CIoViewRelative::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  // The document's hub is taken only where none was set before; a hub already given is kept.
  if (!m_pViewData) SetViewData(GetDocumentViewData());
  if (CIoViewBase::OnCreate(lpCreateStruct) == -1) return -1;
  InitialIoViewFace(this);
  if (!m_GuiTabWnd.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, KTabBarId)) return -1;
  m_GuiTabWnd.SetStyle(GUITAB_STYLE_BOTTOM);
  m_GuiTabWnd.SetBackground(FALSE, GetIoViewColor(ESCBackground));
  m_XSBVert.Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY | XSB_VERT, this, CRect(0, 0, 0, 0), 10203);
  m_XSBHorz.Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, this, CRect(0, 0, 0, 0), 10204);
  m_XSBVert.SetScrollRange(0, 10, TRUE);
  m_XSBHorz.SetScrollRange(0, 10, TRUE);
  m_GridCtrl.Create(CRect(0, 0, 0, 0), this, KGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  if (CGridCellBase* def = m_GridCtrl.GetDefaultCell(FALSE, FALSE)) {
    def->SetBackClr(0);
    def->SetTextClr(0xA0A0A0);
    def->SetFormat(kRelRight);
  }
  // The bars are children of this view but serve the grid, so the grid is made their owner as well
  // as being told about them.
  m_XSBVert.SetOwner(&m_GridCtrl);
  m_XSBHorz.SetOwner(&m_GridCtrl);
  m_GridCtrl.SetScrollBarCtrls(&m_XSBHorz, &m_XSBVert);
  for (CXScrollBar* bar : {&m_XSBVert, &m_XSBHorz}) {
    bar->SetBkColor(GetIoViewColor(ESCBackground));
    // Both bars start hidden; RecalcLayout shows each one once the content outgrows the grid's
    // area.
    bar->ShowWindow(SW_HIDE);
  }
  m_GridCtrl.SetRowNumbering(TRUE);
  {
    CClientDC dc(this);
    CFont* old = dc.SelectObject(GetIoViewFontObject(0));
    // Data rows are sized by font 0 and the header by font 2, each from a sample text plus 2
    // pixels: a sample 16 high gives rows of 18.
    m_iRowHeight = dc.GetTextExtent(CString(L"测试")).cy + 2;
    if (old) dc.SelectObject(old);
  }
  BuildHeader();
  return 0;
}

void CIoViewRelative::BuildHeader()
{
  if (!m_GridCtrl.GetSafeHwnd()) return;
  const int n = (int)m_aHeadInfo.GetSize();
  // This discards the data rows too, so a caller that wants them back has to run FillRows
  // afterwards, as OnVDataGridHeaderChanged does.
  m_GridCtrl.DeleteAllItems();
  m_GridCtrl.SetColumnCount(n + 1);
  m_GridCtrl.SetRowCount(1);
  m_GridCtrl.SetFixedRowCount(1);
  // The scheme's fixed count is capped at the columns that exist: with 3 heads and a stored count
  // of 6, 4 columns are fixed.
  m_GridCtrl.SetFixedColumnCount(std::min(m_iFixCol, n + 1));
  // The cell type must be set before the cast below. SetHeaderCheck and IsRowChecked also rely on
  // cell (0, 0) being a check cell and do nothing, or answer FALSE, otherwise.
  m_GridCtrl.SetCellType(0, 0, RUNTIME_CLASS(CGridCellCheck));
  if (auto* check = dynamic_cast<CGridCellCheck*>(m_GridCtrl.GetCell(0, 0))) {
    check->SetCheck(FALSE);
    check->SetFormat(kRelLeft);
    check->SetText(RelText(L"IoViewRelative_163_0", L"关系"));
  }
  for (int c = 1; c <= n; ++c) {
    const T_HeadInfo& head = m_aHeadInfo[c - 1];
    if (CGridCellBase* cell = m_GridCtrl.GetCell(0, c)) {
      cell->SetFormat(kRelRight);
      // SortRows finds its column by comparing header texts with this same translation, so both
      // places have to form the text alike.
      cell->SetText(CLanguage::Instance()->GetText(head.m_StrHeadName, head.m_StrHeadName));
    }
    m_GridCtrl.SetColumnWidth(c, head.m_iHeadWidth);
  }
}

// Places the tab bar, grid and scroll bars from the current client size and the grid's content
// size. It must run again after anything that changes either of them: rows, columns, fonts, or the
// tab strip appearing.
void CIoViewRelative::RecalcLayout()
{
  if (!GetSafeHwnd() || !m_GridCtrl.GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  // The tab bar along the bottom at its own height, the grid above it with its scroll bars where it does not fit.
  const int strip = m_GuiTabWnd.GetTabCount() > 0 ? m_GuiTabWnd.GetStripThickness() : 0;
  CRect tabs(client.left, client.bottom - strip, client.right, client.bottom);
  m_GuiTabWnd.MoveWindow(&tabs);
  CRect grid(client.left, client.top, client.right, tabs.top);
  const bool showVert = grid.Height() < m_GridCtrl.GetVirtualHeight();
  // The vertical bar is decided first because it takes width from the grid. With content 295 wide
  // in a view of 300 and a bar of 16, only 284 remain, so the horizontal bar is needed as well.
  const bool showHorz = grid.Width() - (showVert ? KBarWidth : 0) < m_GridCtrl.GetVirtualWidth();
  // Both bar rectangles are taken from the uncut grid rectangle, so they are computed before it
  // shrinks below. When both bars show, each stops short of the corner they would share.
  CRect vert(grid.right - KBarWidth, grid.top, grid.right, grid.bottom - (showHorz ? KBarWidth : 0));
  CRect horz(grid.left, grid.bottom - KBarWidth, grid.right - (showVert ? KBarWidth : 0), grid.bottom);
  if (showVert) grid.right = vert.left;
  if (showHorz) grid.bottom = horz.top;
  m_GridCtrl.MoveWindow(&grid);
  m_XSBVert.MoveBar(vert);
  m_XSBHorz.MoveBar(horz);
  m_XSBVert.ShowWindow(showVert ? SW_SHOW : SW_HIDE);
  m_XSBHorz.ShowWindow(showHorz ? SW_SHOW : SW_HIDE);
}

void CIoViewRelative::UpdateScrollBars() { RecalcLayout(); }

void CIoViewRelative::OnSize(UINT nType, int cx, int cy)
{
  (void)nType;
  (void)cx;
  (void)cy;
  RecalcLayout();
}

// Nothing is drawn here: the child windows paint themselves, and OnEraseBkgnd fills what lies
// around them.
void CIoViewRelative::OnPaint(CDC* pDC) { (void)pDC; }

BOOL CIoViewRelative::OnEraseBkgnd(CDC* pDC)
{
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, GetIoViewColor(ESCBackground));
  return TRUE;
}

// ---- rows ----

CMerch* CIoViewRelative::GetRowMerch(int iRow)
{
  // The pointer is the one FillRows stored in the check cell of column 0. The header row and rows
  // out of range give null, which lets callers pass any row index. The row does not own the
  // merchandise.
  if (iRow < 1 || iRow >= m_GridCtrl.GetRowCount()) return nullptr;
  return reinterpret_cast<CMerch*>(m_GridCtrl.GetItemData(iRow, 0));
}

BOOL CIoViewRelative::IsRowChecked(int iRow)
{
  // The cast gives null for a missing cell or one that is no check cell, and such a row counts as
  // unchecked.
  auto* check = dynamic_cast<CGridCellCheck*>(m_GridCtrl.GetCell(iRow, 0));
  return check && check->GetCheck();
}

void CIoViewRelative::SetCheckMark(int iRow, BOOL bCheck)
{
  if (auto* check = dynamic_cast<CGridCellCheck*>(m_GridCtrl.GetCell(iRow, 0))) check->SetCheck(bCheck);
}

void CIoViewRelative::SetHeaderCheck(BOOL bCheck) { SetCheckMark(0, bCheck); }

// Answers from the view's own list, which the hub's notices keep up to date; IsGroupOverlay asks
// the hub's list directly.
BOOL CIoViewRelative::IsChecked(const CMerch* pMerch) const
{
  for (int i = 0; i < m_aChecked.GetSize(); ++i)
    if (m_aChecked[i].m_pMerch == pMerch) return TRUE;
  return FALSE;
}

BOOL CIoViewRelative::IsGroupOverlay(const CMerch* pMerch)
{
  if (!m_pViewData || !pMerch) return FALSE;
  const int group = GetGroupId();
  const auto& overlays = m_pViewData->GetGroupCompareMerchs();
  // The hub's list carries a group id with each overlay, so the merchandise alone is not enough:
  // an overlay of another group must not tick a row here.
  for (int i = 0; i < overlays.GetSize(); ++i)
    if (overlays[i].m_iGroupId == group && overlays[i].m_pMerch == pMerch) return TRUE;
  return FALSE;
}

void CIoViewRelative::DeleteDataRows()
{
  if (m_GridCtrl.GetSafeHwnd() && m_GridCtrl.GetRowCount() > 1) m_GridCtrl.DeleteNonFixedRows();
}

void CIoViewRelative::RebuildTabs()
{
  if (!m_GuiTabWnd.GetSafeHwnd()) return;
  m_GuiTabWnd.DeleteAllTabs();
  for (const CRelativeMerchNode& node : m_aNodes) m_GuiTabWnd.AddTab(node.m_StrTitle, node.m_StrTitle, node.m_StrTitle);
  // The strip takes no height while there are no tabs, so the grid has to be laid out again once
  // their number changes. Choosing a tab and filling its rows is left to the caller.
  RecalcLayout();
}

void CIoViewRelative::FillRows()
{
  // With a tab index outside the nodes the method leaves at once, and rows, attended merchandise
  // and marks stay as they were.
  if (m_iCurTab < 0 || m_iCurTab >= (int)m_aNodes.size() || !m_GridCtrl.GetSafeHwnd()) return;
  // The rows are sorted as a header click sorts them: the sort column the table had before the refill decides
  // the direction (new rows clear the grid's own).
  const int sortedColumn = m_GridCtrl.GetSortColumn();
  const BOOL sortedAscending = m_GridCtrl.GetSortAscending();
  DeleteDataRows();
  m_XSBVert.SetScrollPos(0, TRUE);
  // The former rows' merchandise is dropped from the attended list; the loop below adds that of
  // the new rows.
  ClearAttendMerchs();
  const CRelativeMerchNode& node = m_aNodes[(size_t)m_iCurTab];
  CMmiReqRealtimePrice request;
  bool first = true;
  for (const CSiblingMerch& sibling : node.m_aSiblings) {
    if (!sibling.m_pMerch) {
      first = false;  // the request's own key stays empty; the others travel in its list
      continue;
    }
    const int row = m_GridCtrl.InsertRow(sibling.m_StrLabel);
    m_GridCtrl.SetCellType(row, 0, RUNTIME_CLASS(CGridCellCheck));
    if (auto* check = dynamic_cast<CGridCellCheck*>(m_GridCtrl.GetCell(row, 0))) {
      check->SetCheck(FALSE);
      check->SetText(sibling.m_StrLabel);
      check->SetFormat(kRelLeft);
      // This is the pointer GetRowMerch reads back. Since it lies in the row's own cell, it stays
      // with the row when sorting moves it.
      check->SetData((LPARAM)sibling.m_pMerch);
    }
    if (IsGroupOverlay(sibling.m_pMerch)) {
      SetCheckMark(row, TRUE);
      SetHeaderCheck(TRUE);
      // Added only if missing, because m_aChecked survives a refill and would otherwise gain a
      // duplicate each time a tab is shown.
      if (!IsChecked(sibling.m_pMerch)) m_aChecked.Add(T_TableCheckInfo{sibling.m_pMerch});
    }
    m_GridCtrl.SetRowHeight(row, m_iRowHeight);
    AddAttendMerch(CSmartAttendMerch(sibling.m_pMerch, kRelPriceKind));
    // A request has one key of its own and a list for the rest: siblings A, B and C are sent as A
    // in the key fields and B and C in m_aMerchMore.
    if (first) {
      request.m_iMarketId = sibling.m_pMerch->m_iMarketId;
      request.m_StrCode = sibling.m_pMerch->m_StrCode;
      first = false;
    } else {
      request.m_aMerchMore.Add(CMerchKey(sibling.m_pMerch->m_iMarketId, sibling.m_pMerch->m_StrCode));
    }
  }
  if (!node.m_aSiblings.empty()) DoRequestViewData(request);
  // The order matters: cells get their texts and numbers first, sorting then has values to
  // compare, and the layout comes last, when the final content size is known.
  RefreshAllRows();
  SortRows(sortedColumn, sortedAscending);
  RecalcLayout();
}

void CIoViewRelative::SortRows(int iSortedColumn, BOOL bSortedAscending)
{
  // Futures-like kinds sort on their names, the others on their codes, as a click on that header would: the
  // first sort of a column runs in the grid's first direction, a further one on the same column turns it.
  const int kind = m_pMerchXml ? GetMerchKind(m_pMerchXml) : 1;
  const CString wanted = CReportScheme::GetHeaderName(quotepage::IsPrevBalanceMarketKind(kind) ? 2 : 1);
  int col = -1;
  for (int c = 1; c < m_GridCtrl.GetColumnCount(); ++c)
    if (m_GridCtrl.GetItemText(0, c) == CLanguage::Instance()->GetText(wanted, wanted) ||
        m_GridCtrl.GetItemText(0, c) == wanted) {
      col = c;
      break;
    }
  // If the scheme does not show the wanted column, the rows keep the order in which the hub listed
  // the siblings.
  if (col < 0) return;
  // If the table was sorted ascending on this same column before the refill, the rows now run
  // descending. After a sort on some other column the grid's first direction is used.
  const BOOL ascending = col == iSortedColumn ? !bSortedAscending : m_GridCtrl.GetFirstSortAscending();
  m_GridCtrl.SortItems(col, ascending);
  // Numbers belong to positions, not to merchandise. Sorting has carried the old ones along with
  // their rows, so they are written anew.
  RenumberRows();
  m_GridCtrl.Invalidate();
}

void CIoViewRelative::RenumberRows()
{
  for (int c = 1; c < m_GridCtrl.GetColumnCount(); ++c) {
    if (ColumnIdOf(c) != CReportScheme::ERHRowNo) continue;
    for (int r = 1; r < m_GridCtrl.GetRowCount(); ++r) {
      m_GridCtrl.SetItemText(r, c, CString::Formatted(L"%d", r));
      // The numeric value is set beside the text so that the cell's two forms agree.
      if (CGridCellBase* cell = m_GridCtrl.GetCell(r, c)) cell->SetNumValue((float)r);
    }
  }
}

void CIoViewRelative::RefreshAllRows()
{
  if (!m_GridCtrl.GetSafeHwnd()) return;
  if (IsParentInSplitDrag()) {
    // While the user drags a splitter the grid is hidden and no row is updated; the next call
    // outside a drag shows it again.
    m_GridCtrl.ShowWindow(SW_HIDE);
    return;
  }
  m_GridCtrl.ShowWindow(SW_SHOW);
  CClientDC dc(this);
  CFont* old = dc.SelectObject(GetIoViewFontObject(2));
  m_GridCtrl.SetRowHeight(0, dc.GetTextExtent(CString(L"测试")).cy + 2);
  if (old) dc.SelectObject(old);
  bool any = false;
  for (int r = 1; r < m_GridCtrl.GetRowCount(); ++r) {
    // No flash here, since this redraws the whole table rather than reporting a changed price.
    UpdateRow(r, FALSE);
    const BOOL checked = IsChecked(GetRowMerch(r));
    SetCheckMark(r, checked);
    any = any || checked;
  }
  // The header box means that at least one row is checked, not that all are.
  SetHeaderCheck(any);
  m_GridCtrl.Invalidate();
}

// Writes the cells of one row from the merchandise's latest price. The switch over the column id
// only collects text, number, colour and cell kind; the code after it applies them in one place. A
// new column therefore needs just a case that sets these locals.
void CIoViewRelative::UpdateRow(int iRow, BOOL bFlash)
{
  if (!m_GridCtrl.GetSafeHwnd() || iRow <= 0 || iRow >= m_GridCtrl.GetRowCount()) return;
  CMerch* merch = GetRowMerch(iRow);
  if (!merch) return;
  // A merchandise without a price yet is shown from a default price object, so the cases below
  // need no null check.
  const CRealtimePrice price = merch->m_pRealtimePrice ? *merch->m_pRealtimePrice : CRealtimePrice();
  const int d = merch->m_iSaveDec;
  const float prev = price.m_fPricePrevClose;
  auto signedText = [&](float v, float ref) { return FloatToSignedString(v, ref, d, FALSE, TRUE, FALSE, FALSE); };
  for (int c = 1; c < m_GridCtrl.GetColumnCount(); ++c) {
    const int id = ColumnIdOf(c);
    // Columns with these ids are left untouched: their cells get neither text nor format here.
    if ((id >= 66 && id <= 70) || id == 73) continue;
    CString text;
    float number = 0;
    bool hasNumber = false, symbol = false, flash = false;
    UINT signs = 0;
    int colour = -1;
    switch (id) {
      case 0: text = CString::Formatted(L"%d", iRow), number = (float)iRow, hasNumber = true; break;
      case 1: text = merch->m_StrCode; break;
      case 2: text = CUtilTool::GetMerchName(merch, 0); break;
      case 3:
      case 4:
      case 5:
      case 6:
      case 7:
      case 8:
      case 9: {
        const float values[] = {prev, prev, price.m_fPriceOpen, price.m_fPriceNew, price.m_fPriceNew,
                                price.m_fPriceHigh, price.m_fPriceLow};
        // The table is indexed from id 3, and its order has to follow the ids: id 8 reads entry 5,
        // the high. Ids 3 and 4 both show the previous close, and 6 and 7 both the latest price.
        const float v = values[id - 3];
        text = signedText(v, prev);
        number = id <= 4 ? prev : v;
        hasNumber = true;
        symbol = true;
        flash = bFlash;
        break;
      }
      case 10:
      case 11:
        text = FloatToString(id == 10 ? price.m_fVolumeCur : price.m_fVolumeTotal, 0, TRUE, TRUE, FALSE);
        colour = ESCVolume;
        break;
      case 13:
        text = FloatToString(price.m_fHold, 0, TRUE, TRUE, FALSE);
        number = price.m_fHold;
        hasNumber = true;
        colour = ESCAmount;
        break;
      case 14:
        text = signedText(price.m_fPriceNew - prev, 0);
        symbol = true;
        signs = GCS_SHOW_MINUS;
        break;
      case 15: {
        // A new price of 10.5 over a previous close of 10 gives 5.00. If either is 0 the result is
        // 0, which avoids a division by zero and a false fall of 100 percent before the first
        // trade.
        const float v = price.m_fPriceNew != 0 && prev != 0 ? (price.m_fPriceNew - prev) / prev * 100.0f : 0.0f;
        text = FloatToSignedString(v, 0, 2, FALSE, TRUE, FALSE, FALSE);
        symbol = true;
        signs = GCS_SHOW_MINUS;
        break;
      }
      case 16: {
        // No swing without a previous close (it would be infinite).
        const bool known = (price.m_fPriceHigh != 0 || price.m_fPriceLow != 0) && prev != 0;
        // A high of 11 and a low of 10 on a previous close of 10 give a swing of 10.00.
        const float v = known ? (price.m_fPriceHigh - price.m_fPriceLow) * 100.0f / prev : 0.0f;
        text = FloatToSignedString(v, v, 2, FALSE, TRUE, TRUE, FALSE);
        symbol = true;
        signs = GCS_SHOW_MINUS;
        break;
      }
      case 33: {
        const CGmtTime t = price.m_TimeCurrent.m_Time;
        text = CString::Formatted(L"%04d/%02d/%02d %02d:%02d:%02d", t.GetYear(), t.GetMonth(), t.GetDay(), t.GetHour(),
                                  t.GetMinute(), t.GetSecond());
        break;
      }
      case 71:
      case 72: {
        const float v = id == 71 ? price.m_fBuyVolumn : price.m_fSellVolumn;
        text = FloatToString(v, 0, TRUE, TRUE, FALSE);
        number = v;
        hasNumber = true;
        colour = ESCVolume;
        break;
      }
      default:
        text = signedText(0, 0);
        symbol = true;
        break;
    }
    if (symbol) {
      m_GridCtrl.SetCellType(iRow, c, RUNTIME_CLASS(CGridCellSymbol));
      if (auto* cell = dynamic_cast<CGridCellSymbol*>(m_GridCtrl.GetCell(iRow, c))) cell->SetSignFlags(signs);
    }
    // Fetched only after a possible change of type above, so that format and text reach the cell
    // of the new type.
    CGridCellBase* cell = m_GridCtrl.GetCell(iRow, c);
    if (!cell) continue;
    cell->SetFormat(kRelRight);
    if (hasNumber) cell->SetNumValue(number);
    // A colour of -1 means that the case chose none, and the cell's text colour is left alone.
    if (colour >= 0)
      if (auto* sys = dynamic_cast<CGridCellSys*>(cell)) sys->SetTextClrIndex(colour);
    if (flash)
      cell->SetTextChanged(text, TRUE);
    else
      cell->SetText(text);
    m_GridCtrl.QueueRedrawCell(iRow, c);
  }
}

// ---- the hub's notices ----

void CIoViewRelative::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
  if (!pMerch || pMerch == m_pMerchXml) return;
  SetMerchXml(iMarketId, StrMerchCode, pMerch);
  ClearAttendMerchs();
  // The new merchandise itself is attended at first; FillRows later replaces this with the
  // merchandise of its rows.
  AddAttendMerch(CSmartAttendMerch(pMerch, kRelPriceKind));
  DeleteDataRows();
  RebuildTabs();
  const int before = m_GuiTabWnd.GetCurtab();
  m_GuiTabWnd.SetCurtab(0);
  m_iCurTab = 0;
  // If tab 0 was current already, choosing it is no change, so the rows are filled here. Otherwise
  // filling is left to the selection notice that OnNotify hands to OnTabChanged.
  if (before == 0 || m_GuiTabWnd.GetTabCount() == 0) FillRows();
}

// A stored index of 150 becomes 0. An index of 7 with only 3 tabs is kept in m_iCurTab without
// selecting anything, so ToXml writes 7 again.
void CIoViewRelative::SelectStoredTab()
{
  // An index beyond the stored range: tab 0 and its rows.
  if (m_iCurTab < 0 || m_iCurTab > kRelMaxStoredTab) m_iCurTab = 0;
  // A tab this merchandise does not have is not chosen: the table stays empty until the user picks one.
  if (m_iCurTab >= m_GuiTabWnd.GetTabCount()) return;
  const int before = m_GuiTabWnd.GetCurtab();
  m_GuiTabWnd.SetCurtab(m_iCurTab);
  // As in OnVDataMerchChanged, the rows are filled directly only if the tab was current before; a
  // real change arrives through OnNotify.
  if (before == m_iCurTab) FillRows();
}

void CIoViewRelative::ForceRequestViewData()
{
  if (!m_pMerchXml || !m_pViewData) return;
  // The nodes must be fetched before the tabs are rebuilt from them. m_iCurTab is not reset on the
  // way, so a refresh returns to the tab the user had.
  m_pViewData->GetRelativeMerchs(m_pMerchXml, m_aNodes);
  DeleteDataRows();
  RebuildTabs();
  SelectStoredTab();
}

void CIoViewRelative::OnTabChanged()
{
  m_iCurTab = m_GuiTabWnd.GetCurtab();
  FillRows();
}

bool CIoViewRelative::OnVDataAddCompareMerch(CMerch* pMerch)
{
  if (!pMerch) return false;
  // The merchandise is recorded even when no row of the current tab shows it, so that its row is
  // ticked once a tab containing it is filled.
  m_aChecked.Add(T_TableCheckInfo{pMerch});
  for (int r = 1; r < m_GridCtrl.GetRowCount(); ++r)
    if (GetRowMerch(r) == pMerch) SetCheckMark(r, TRUE);
  if (!IsRowChecked(0)) SetHeaderCheck(TRUE);
  m_GridCtrl.Invalidate();
  return false;
}

void CIoViewRelative::OnVDataRemoveCompareMerch(CMerch* pMerch)
{
  // Runs backwards because RemoveAt shifts the later entries down. For a list A, B, A the entries
  // 2 and 0 are removed, leaving B, with none skipped.
  for (int i = (int)m_aChecked.GetSize() - 1; i >= 0; --i)
    if (m_aChecked[i].m_pMerch == pMerch) m_aChecked.RemoveAt(i);
  // Every row that holds it, as adding checked every such row: a second row left checked would show an
  // overlay the group no longer has (a plainly wrong result).
  bool any = false;
  for (int r = 1; r < m_GridCtrl.GetRowCount(); ++r) {
    if (GetRowMerch(r) == pMerch) SetCheckMark(r, FALSE);
    any = any || IsRowChecked(r);
  }
  // The header box is cleared only after the last checked row has gone.
  if (!any) SetHeaderCheck(FALSE);
  m_GridCtrl.Invalidate();
}

void CIoViewRelative::OnIoViewGroupMerchChanged()
{
  // The list is rebuilt from the hub's overlays for the page's group, but only for merchandise
  // that has a row in the current tab.
  m_aChecked.RemoveAll();
  SetHeaderCheck(FALSE);
  for (int r = 1; r < m_GridCtrl.GetRowCount(); ++r) {
    CMerch* merch = GetRowMerch(r);
    const BOOL overlay = IsGroupOverlay(merch);
    SetCheckMark(r, overlay);
    if (!overlay) continue;
    SetHeaderCheck(TRUE);
    if (!IsChecked(merch)) m_aChecked.Add(T_TableCheckInfo{merch});
  }
  m_GridCtrl.Invalidate();
}

void CIoViewRelative::OnVDataGridHeaderChanged(int iReportType)
{
  (void)iReportType;
  LoadColumns();
  m_GridCtrl.SetRowNumbering(TRUE);
  // BuildHeader drops the rows and FillRows restores them. m_aChecked is not touched by the
  // rebuild, so the marks come back with the rows.
  BuildHeader();
  FillRows();
}

void CIoViewRelative::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
  if (!pMerch || !m_GridCtrl.GetSafeHwnd()) return;
  for (int r = 1; r < m_GridCtrl.GetRowCount(); ++r)
    if (GetRowMerch(r) == pMerch) {
      // Flash is requested here because a price has just arrived; UpdateRow applies it to the
      // price columns with ids 3 to 9.
      UpdateRow(r, TRUE);
      return;
    }
}

// ---- input ----

void CIoViewRelative::OnCheckChanged(BOOL bCheck, int iRow, int iCol)
{
  // The header box also reports through this method, but row 0 has no merchandise and stops here.
  CMerch* merch = GetRowMerch(iRow);
  if (!merch || !m_pViewData) return;
  // The box stands for the group's overlay: the hub adds or removes it and its notices set the marks. A row whose
  // merchandise is an overlay already (the header box ticks every row) is not added twice.
  if (bCheck && !IsChecked(merch))
    m_pViewData->AddCompareMerch(this, merch);
  else if (!bCheck && IsChecked(merch))
    m_pViewData->RemoveCompareMerch(this, merch);
}

void CIoViewRelative::OnGridDblClick(int iRow)
{
  CMerch* merch = GetRowMerch(iRow);
  // The view names itself as the sender and leaves the switch to the hub; it does not change its
  // own merchandise here.
  if (merch && m_pViewData) m_pViewData->OnViewMerchChanged(this, merch);
}

void CIoViewRelative::OnColumnResized(int iCol, int iWidth)
{
  // The check column is not part of the scheme, so its width is not stored. For the others the
  // index drops by one: grid column 3 is scheme column 2.
  if (iCol < 1) return;
  if (CReportScheme* scheme = CReportScheme::Instance()) scheme->SetColumnWidth(KReportType, iCol - 1, iWidth);
}

BOOL CIoViewRelative::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  // Both the sending window and the code are compared, as notices of other child windows pass
  // through here too.
  if (header && header->hwndFrom == m_GuiTabWnd.GetSafeHwnd() && header->code == TCN_SELCHANGE) {
    OnTabChanged();
    if (pResult) *pResult = 0;
    return TRUE;
  }
  if (header && header->hwndFrom == m_GridCtrl.GetSafeHwnd() && (int)header->code == GVN_COLUMNWIDTHCHANGED) {
    // The structure may be read as T_GridNotify only after the sender and code have matched; other
    // notices carry different data behind the common header.
    const auto* notify = reinterpret_cast<const T_GridNotify*>(lParam);
    OnColumnResized(notify->iColumn, m_GridCtrl.GetColumnWidth(notify->iColumn));
    return TRUE;
  }
  return CIoViewBase::OnNotify(wParam, lParam, pResult);
}

BOOL CIoViewRelative::PreTranslateMessage(MSG* pMsg)
{
  if (pMsg->message == WM_LBUTTONDBLCLK && pMsg->hwnd == m_GridCtrl.GetSafeHwnd()) {
    // The point is relative to the grid, which the check on hwnd ensures. The casts to short keep
    // the sign, so 0xFFFF is read as -1 and not as 65535.
    const CPoint pt((short)LOWORD(pMsg->lParam), (short)HIWORD(pMsg->lParam));
    const CCellID cell = m_GridCtrl.GetCellFromPt(pt);
    // Double clicks on the header or on the empty area below the rows are not taken and go on to
    // the base class.
    if (cell.row >= m_GridCtrl.GetFixedRowCount() && cell.row < m_GridCtrl.GetRowCount()) {
      OnGridDblClick(cell.row);
      return TRUE;
    }
  }
  return CIoViewBase::PreTranslateMessage(pMsg);
}

// ---- face ----

void CIoViewRelative::MeasureFontSizes()
{
  if (!m_GridCtrl.GetSafeHwnd()) return;
  CClientDC dc(this);
  CFont* old = dc.SelectObject(GetIoViewFontObject(0));
  m_iRowHeight = dc.GetTextExtent(CString(L"测试")).cy + 2;
  dc.SelectObject(GetIoViewFontObject(2));
  m_GridCtrl.SetRowHeight(0, dc.GetTextExtent(CString(L"测试")).cy + 2);
  for (int r = 1; r < m_GridCtrl.GetRowCount(); ++r)
    if (m_GridCtrl.GetRowHeight(r) != m_iRowHeight) m_GridCtrl.SetRowHeight(r, m_iRowHeight);
  const bool rows = m_GridCtrl.GetRowCount() > 1;
  for (int c = 0; c < m_GridCtrl.GetColumnCount(); ++c) {
    CGridCellBase* head = m_GridCtrl.GetCell(0, c);
    CGridCellBase* first = rows ? m_GridCtrl.GetCell(1, c) : nullptr;
    // Stops at the first column that lacks a header cell, or a first-row cell while there are data
    // rows; later columns keep their widths.
    if (!head || (rows && !first)) break;
    dc.SelectObject(GetIoViewFontObject(2));
    // Column 0 is measured with a fixed sample of three characters instead of its header text.
    const int w1 = dc.GetTextExtent(c == 0 ? CString(L"一二三") : CString(head->GetText())).cx;
    dc.SelectObject(GetIoViewFontObject(0));
    const int w2 = rows ? (int)dc.GetTextExtent(CString(first->GetText())).cx : 30;
    // Only the header and the first data row are measured, so longer texts further down do not
    // widen a column. Widths of 60 and 48 give 65, and in column 0 85, which leaves room for the
    // check box.
    m_GridCtrl.SetColumnWidth(c, std::max(w1, w2) + 5 + (c == 0 ? 20 : 0));
  }
  if (old) dc.SelectObject(old);
}

void CIoViewRelative::OnIoViewFontChanged()
{
  CIoViewBase::OnIoViewFontChanged();
  // Sizes are measured after the base class has handled the font change and before the grid is
  // refreshed; the layout follows last, since new row heights and column widths can make a scroll
  // bar necessary or needless.
  MeasureFontSizes();
  m_GridCtrl.Refresh();
  m_GridCtrl.Invalidate();
  RecalcLayout();
}

void CIoViewRelative::OnIoViewColorChanged()
{
  CIoViewBase::OnIoViewColorChanged();
  m_GuiTabWnd.SetBackground(FALSE, GetIoViewColor(ESCBackground));
  m_GuiTabWnd.Invalidate();
}

void CIoViewRelative::SetChildFrameTitle()
{
  const T_UnregisteredIoView* row = CIoViewManager::GetUnregisteredIoView(this);
  CString title = row ? CString(row->m_pszLongName) : CString();
  if (m_pMerchXml) title += L" " + CUtilTool::GetMerchName(m_pMerchXml, 0);
  // The title is set on the page found above this view; without such a page the call has no
  // effect.
  if (CMPIChildFrame* page = CMPIChildFrame::FindPageOf(this)) page->SetChildFrameTitle(title, FALSE);
}

void CIoViewRelative::OnIoViewActive()
{
  // Focus is taken only while the view is visible, so that a hidden one does not draw the keyboard
  // away.
  if (m_GridCtrl.GetSafeHwnd() && IsWindowVisible()) m_GridCtrl.SetFocus();
  SetChildFrameTitle();
}

// ---- element ----

BOOL CIoViewRelative::FromXml(TiXmlElement* pElement)
{
  if (!IsOwnIoViewElement(pElement)) return FALSE;
  // The checked list: a missing one is empty (the default element has none); any other first child is refused.
  TiXmlElement* list = pElement->FirstChildElement();
  // The list is checked in full before anything is taken from it, so an element refused here or by
  // ReadCommonXml leaves m_aChecked and m_iCurTab as they were.
  if (list && std::strcmp(list->Value(), "TabCheckInfo") != 0) return FALSE;
  if (list)
    for (TiXmlElement* e = list->FirstChildElement(); e; e = e->NextSiblingElement())
      if (std::strcmp(e->Value(), "Checked") != 0) return FALSE;
  int marketId = -1;
  CString code;
  CMerch* merch = nullptr;
  if (!ReadCommonXml(pElement, marketId, code, merch)) return FALSE;
  m_aChecked.RemoveAll();
  m_iCurTab = RelReadInt(pElement, "CurTab", 0);
  if (list)
    for (TiXmlElement* e = list->FirstChildElement(); e; e = e->NextSiblingElement()) {
      const char* checkedCode = e->Attribute(GetXmlAttrMerchCode());
      if (!checkedCode) continue;
      // Entries without a code, or whose merchandise FindMerch does not find, are left out without
      // refusing the whole element.
      if (CMerch* checked = FindMerch(RelReadInt(e, GetXmlAttrMarketId(), -1), CString(checkedCode)))
        m_aChecked.Add(T_TableCheckInfo{checked});
    }
  // OnVDataMerchChanged sets the current tab to 0 when the merchandise is new. A stored CurTab of
  // 2 would be lost, so it is put aside, restored and only then selected.
  const int stored = m_iCurTab;
  OnVDataMerchChanged(marketId, code, merch);
  m_iCurTab = stored;
  SelectStoredTab();
  return TRUE;
}

CString CIoViewRelative::ToXml()
{
  // Saving also passes the current column widths to the shared scheme. Columns of width 0 are
  // skipped, so the scheme keeps the last width it had for them.
  if (CReportScheme* scheme = CReportScheme::Instance())
    for (int c = 1; c < m_GridCtrl.GetColumnCount(); ++c)
      if (m_GridCtrl.GetColumnWidth(c) > 0) scheme->SetColumnWidth(KReportType, c - 1, m_GridCtrl.GetColumnWidth(c));
  // TabCheckInfo is written even when nothing is checked and has to be the first child element,
  // because FromXml refuses any other name there.
  CString text = BeginXmlElement() + CString::Formatted(L" CurTab=\"%d\" ", m_iCurTab) + SaveColorsToXml() +
                 SaveFontsToXml() + L">\n<TabCheckInfo> \n";
  for (int i = 0; i < m_aChecked.GetSize(); ++i) {
    const CMerch* merch = m_aChecked[i].m_pMerch;
    if (!merch) continue;
    // The code is escaped since it lands inside an attribute. The attribute names must remain
    // those that FromXml looks up through GetXmlAttrMerchCode and GetXmlAttrMarketId.
    text += CString::Formatted(L"<Checked MerchCode=\"%s\" MakretId=\"%d\"></Checked>\n",
                               EscapeXmlText(merch->m_StrCode).GetString(), merch->m_iMarketId);
  }
  return text + L"</TabCheckInfo> \n</IoView>\n";
}

CString CIoViewRelative::GetDefaultXML()
{
  CString text;
  // No TabCheckInfo child is written here; FromXml takes its absence as an empty list.
  text.Format(L"<IoView IoViewType=\"%s\" MerchCode=\"\" MakretId=\"-1\" CurTab=\"0\" >\n</IoView>\n",
              EscapeXmlText(CIoViewManager::GetIoViewString(this)).GetString());
  return text;
}
