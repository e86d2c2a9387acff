// The grid window: construction, creation and destruction, messages, painting, timers, notifications.
#include "controls/grid/GridCtrl.h"

#include <algorithm>

#include "controls/FaceInterface.h"
#include "controls/XScrollBar.h"
#include "controls/grid/GridCtrlCB.h"
#include "controls/grid/MemPartDC.h"
#include "platform/gui/Brush.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/DC.h"
#include "platform/gui/Desktop.h"
#include "platform/gui/NonClient.h"
#include "platform/gui/Pen.h"
#include "platform/gui/Rgn.h"
#include "platform/gui/SystemInfo.h"

// Runs a table of cells as a window: it creates the window, routes messages, paints, and tells the
// owner about events through WM_NOTIFY. A full paint goes from OnPaint through PaintCells and
// OnDraw to DrawCellAt and ends in the Draw of the cells, by way of a memory DC when double
// buffering is on. Single cells take a shorter path: changed cells wait in m_PendingCells and
// flashing ones in m_FlashingCells until a timer hands them to RedrawCell. Both timers stop when
// they find nothing to do, and their flags record whether they run.
IMPLEMENT_DYNCREATE(CGridCtrl, CWnd)

#ifndef WM_SYSCOLORCHANGE
#define WM_SYSCOLORCHANGE 0x0015
#endif
#ifndef DLGC_WANTARROWS
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTCHARS 0x0080
#endif

CGridCtrl* CGridCtrl::s_pSortingGrid = nullptr;

namespace {

const COLORREF kGridCtrlNoColour = 0xFF000000;
const DWORD kGridWindowStyleBit = 0x100;

}  // namespace

CGridCtrl::CGridCtrl(int nRows, int nCols, int nFixedRows, int nFixedCols)
{
  // The system colours are kept as well as used: OnSysColorChange compares the default cells with
  // these old values to tell a colour taken from the system from one set by the program.
  m_crWindowText = ::GetSysColor(COLOR_WINDOWTEXT);
  m_crWindowColour = ::GetSysColor(COLOR_WINDOW);
  m_cr3DFace = ::GetSysColor(COLOR_3DFACE);
  m_crShadow = ::GetSysColor(COLOR_3DSHADOW);
  m_crGridLineColour = RGB(192, 192, 192);
  m_pRtcDefault = RUNTIME_CLASS(CGridCell);

  int lines = 0;
  m_nWheelScrollLines = SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0) ? lines : 3;

  CGridDefaultCell* defaults[] = {&m_cellDefault, &m_cellFixedColDef, &m_cellFixedRowDef, &m_cellFixedRowColDef};
  for (CGridDefaultCell* cell : defaults) {
    cell->SetGrid(this);
    cell->SetTextClr(m_crWindowText);
    cell->SetBackClr(m_cr3DFace);
  }
  // The loop gave all four default cells the button-face background. Only ordinary cells get the
  // window background, so headers stand out from the data.
  m_cellDefault.SetBackClr(m_crWindowColour);
  m_crGridBkColour = m_crShadow;

  SetRowCount(nRows);
  SetColumnCount(nCols);
  SetFixedRowCount(nFixedRows);
  SetFixedColumnCount(nFixedCols);

  m_TitleTip.SetParentWnd(this);
}

CGridCtrl::~CGridCtrl()
{
  if (m_TipWnd.GetSafeHwnd()) m_TipWnd.DestroyWindow();
  // From here on NoteFlashingCell refuses new cells, so nothing that happens while the cells are
  // deleted can put one back into the flashing set.
  m_bDestroying = 1;
  DeleteAllItems();
  // A cell that outlives the deletion above would still point back to this grid. Clearing the
  // pointer keeps it from calling ForgetFlashingCell on a destroyed object later.
  for (CGridCellBase* cell : m_FlashingCells) cell->m_pFlashGrid = nullptr;
  m_FlashingCells.clear();
  if (m_bTitleTips && m_TitleTip.GetSafeHwnd()) m_TitleTip.DestroyWindow();
  // The window goes while the members are still alive, because OnDestroy uses the timers' flags,
  // the drop target and the tip window.
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CGridCtrl::Create(const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwStyle)
{
  static LPCTSTR s_className = nullptr;
  if (!s_className)
    s_className = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW),
                                      (void*)(INT_PTR)(COLOR_3DFACE + 1));
  if (!CWnd::CreateEx(0, s_className, nullptr, dwStyle | kGridWindowStyleBit, rect, pParentWnd, nID)) return FALSE;
  ModifyStyleEx(WS_EX_CLIENTEDGE, 0);
  // Every row and column gets the default size here, so sizes set before Create are replaced.
  // Messages sent during CreateEx, such as the first WM_SIZE, ran with the earlier sizes, which is
  // why the scroll bars are worked out again afterwards.
  m_arRowHeights.assign((size_t)m_nRowCount, (UINT)m_cellDefault.GetHeight());
  m_arColWidths.assign((size_t)m_nColCount, (UINT)m_cellDefault.GetWidth());
  ResetScrollBars();
  return TRUE;
}

void CGridCtrl::SetScrollBars(CXScrollBar* pHorz, CXScrollBar* pVert)
{
  m_pHorzScrollBar = pHorz;
  m_pVertScrollBar = pVert;
  // Bars attached later than the last layout take the grid's on/off state before it is worked out again.
  if (m_pHorzScrollBar && m_pHorzScrollBar->GetSafeHwnd()) m_pHorzScrollBar->EnableWindow(IsVisibleHScroll());
  if (m_pVertScrollBar && m_pVertScrollBar->GetSafeHwnd()) m_pVertScrollBar->EnableWindow(IsVisibleVScroll());
  ResetScrollBars();
}

// ---- messages ----

LRESULT CGridCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  switch (message) {
    case WM_HSCROLL:
      OnHScroll(LOWORD((DWORD)wParam), HIWORD((DWORD)wParam));
      return 0;
    case WM_VSCROLL:
      OnVScroll(LOWORD((DWORD)wParam), HIWORD((DWORD)wParam));
      return 0;
    case WM_SETFONT: {
      // The base handles the message first and its result is returned. The grid then takes the
      // font over into its default cells, which is also where WM_GETFONT reads it.
      const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
      OnSetFontMessage(wParam, lParam);
      return result;
    }
    case WM_GETFONT:
      return (LRESULT)(m_cellDefault.GetFontObject() ? m_cellDefault.GetFontObject()->GetSafeHandle() : nullptr);
    case WM_SYSCOLORCHANGE: {
      const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
      OnSysColorChange();
      return result;
    }
    case WM_GETDLGCODE: {
      // Claims arrows and characters, which a dialog would otherwise use for its own navigation.
      // Tab is claimed only on request and only while Ctrl is up (GetKeyState is negative for a
      // pressed key), so Ctrl+Tab stays with the dialog.
      UINT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
      if (m_bHandleTabKey && GetKeyState(VK_CONTROL) >= 0) code |= DLGC_WANTTAB;
      return code;
    }
    case WM_NCHITTEST:
      // Reporting the whole body as a caption lets Windows move the window when the user drags it
      // anywhere.
      if (m_bMoveByBody) return HTCAPTION;
      break;
    case WM_IME_CHAR:
      return OnImeChar(wParam);
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CGridCtrl::PreTranslateMessage(MSG* pMsg)
{
  if (!pMsg) return FALSE;
  if (m_TipWnd.GetSafeHwnd() && m_TipWnd.IsWindowVisible() && pMsg->message != WM_LBUTTONDOWN)
    m_TipWnd.PreTranslateMessage(pMsg);
  // Only messages for the grid's own window are turned into a move; a child such as an in-place
  // edit keeps its clicks.
  if (m_bMoveByBody && pMsg->hwnd == m_hWnd) {
    if (pMsg->message == WM_LBUTTONDOWN) {
      CPoint pt(GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam));
      ClientToScreen(&pt);
      // A non-client message carries screen coordinates as signed 16-bit words. The casts keep
      // negative positions, found on a monitor left of or above the primary one: x = -5 is packed
      // as 0xFFFB. Returning TRUE afterwards keeps the click from also selecting a cell.
      SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM((WORD)(short)pt.x, (WORD)(short)pt.y));
      return TRUE;
    }
    // On a caption a double click would maximize or restore the window, so it is swallowed while
    // the body acts as one.
    if (pMsg->message == WM_LBUTTONDBLCLK || pMsg->message == WM_NCLBUTTONDBLCLK) return TRUE;
  }
  return CWnd::PreTranslateMessage(pMsg);
}

int CGridCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  // SetTimer returns 0 on failure. The flag then stays FALSE, and NoteFlashingCell tries again
  // when the next cell starts to flash.
  m_bFlashTimerOn = SetTimer(kFlashTimer, kFlashInterval) != 0;
  m_bRedrawQueueTimerOn = SetTimer(kRedrawQueueTimer, kRedrawQueueInterval) != 0;
  if (!m_TipWnd.GetSafeHwnd()) m_TipWnd.Create(this);
  return 0;
}

void CGridCtrl::OnDestroy()
{
  KillTimer(kFlashTimer);
  KillTimer(kRedrawQueueTimer);
  m_bFlashTimerOn = m_bRedrawQueueTimerOn = FALSE;
  if (m_DropTarget.IsRegistered()) m_DropTarget.Revoke();
  if (m_TipWnd.GetSafeHwnd()) m_TipWnd.DestroyWindow();
  CWnd::OnDestroy();
}

void CGridCtrl::OnSize(UINT nType, int cx, int cy)
{
  // Laying out the scroll bars can change the client area and bring another WM_SIZE before this
  // one is finished. The flag makes such a nested call return at once instead of recursing.
  if (m_bInOnSize || !GetSafeHwnd()) return;
  m_bInOnSize = true;
  if (!m_DropTarget.IsRegistered()) m_DropTarget.Register(this);
  // An open edit was placed over its cell's old rectangle, so it is closed before the layout
  // changes.
  EndEditing();
  CWnd::OnSize(nType, cx, cy);
  // The buffer has the old client size. PaintCells makes a new one at the next paint; until then
  // RedrawCell finds none and draws straight to the window.
  m_SwapDC.Release();
  ResetScrollBars();
  m_bInOnSize = false;
}

void CGridCtrl::OnMove(int x, int y)
{
  if (m_pCallBack) m_pCallBack->OnGridMove(x, y);
  CWnd::OnMove(x, y);
}

void CGridCtrl::OnSetFontMessage(WPARAM wParam, LPARAM)
{
  CFont* font = CFont::FromHandle((HFONT)wParam);
  LOGFONT lf;
  // A handle that gives no font or no font description leaves all four default cells as they were.
  if (!font || !font->GetLogFont(&lf)) return;
  m_cellDefault.SetFont(&lf);
  m_cellFixedColDef.SetFont(&lf);
  m_cellFixedRowDef.SetFont(&lf);
  m_cellFixedRowColDef.SetFont(&lf);
  Refresh();
}

BOOL CGridCtrl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
  if (nHitTest != HTCLIENT) return CWnd::OnSetCursor(pWnd, nHitTest, message);
  switch (m_nMouseMode) {
    case MOUSE_OVER_ROW_DIVIDE:
      ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
      return TRUE;
    case MOUSE_OVER_COL_DIVIDE:
      ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
      return TRUE;
    // The cursor chosen for the drag stays as it is: TRUE stops further handling without setting
    // another one.
    case MOUSE_DRAGGING:
      return TRUE;
    default:
      break;
  }
  // WM_SETCURSOR carries no position, so the mouse is asked for it. The cell underneath then
  // chooses its own cursor. In virtual mode no cell is asked and the arrow is used.
  if (!m_bVirtualMode) {
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    const CCellID cell = GetCellFromPt(pt);
    if (IsValid(cell))
      if (CGridCellBase* found = GetCell(cell.row, cell.col)) return found->OnSetCursor();
  }
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  return TRUE;
}

void CGridCtrl::OnSysColorChange()
{
  const COLORREF text = ::GetSysColor(COLOR_WINDOWTEXT);
  const COLORREF window = ::GetSysColor(COLOR_WINDOW);
  CGridDefaultCell* defaults[] = {&m_cellDefault, &m_cellFixedColDef, &m_cellFixedRowDef, &m_cellFixedRowColDef};
  for (CGridDefaultCell* cell : defaults) {
    // Only a colour still equal to the old system value follows the change; one set to something
    // else is kept. The stored old values must therefore be replaced after this loop, not before
    // it.
    if (cell->GetTextClr() == m_crWindowText) cell->SetTextClr(text);
    if (cell->GetBackClr() == m_crWindowColour) cell->SetBackClr(window);
  }
  m_crGridBkColour = ::GetSysColor(COLOR_BTNSHADOW);
  m_crWindowText = text;
  m_crWindowColour = window;
  m_cr3DFace = ::GetSysColor(COLOR_3DFACE);
  m_crShadow = ::GetSysColor(COLOR_3DSHADOW);
}

void CGridCtrl::OnSetFocus(CWnd* pOldWnd)
{
  if (!m_bShowSelectionAlways) InvalidateCellRect(GetSelectedCellRange());
  CWnd::OnSetFocus(pOldWnd);
}

void CGridCtrl::OnKillFocus(CWnd* pNewWnd)
{
  if (!m_bShowSelectionAlways) InvalidateCellRect(GetSelectedCellRange());
  CWnd::OnKillFocus(pNewWnd);
}

// ---- notifications ----

LRESULT CGridCtrl::SendMessageToParent(int nRow, int nCol, int nMessage, int nExtra1, int nExtra2) const
{
  if (!GetSafeHwnd()) return 0;
  T_GridNotify notify;
  notify.hdr.hwndFrom = m_hWnd;
  notify.hdr.idFrom = (UINT_PTR)GetDlgCtrlID();
  notify.hdr.code = (UINT)nMessage;
  notify.iRow = nRow;
  notify.iColumn = nCol;
  notify.iExtra1 = nExtra1;
  notify.iExtra2 = nExtra2;
  // The owner can differ from the parent and has precedence. SendMessage returns only after the
  // handler has run, so the structure may live on the stack, and the handler must not keep its
  // address. The result is the handler's answer, or 0 when there is nobody to ask.
  CWnd* owner = GetOwner();
  if (!owner) owner = GetParent();
  if (!owner || !owner->GetSafeHwnd()) return 0;
  return owner->SendMessage(WM_NOTIFY, (WPARAM)notify.hdr.idFrom, (LPARAM)&notify);
}

LRESULT CGridCtrl::SendDisplayRequestToParent(T_GridItemNotify* pDisplayInfo) const
{
  if (!GetSafeHwnd() || !pDisplayInfo) return 0;
  // Only the header is filled in here; the caller has set the rest. The owner works on the
  // caller's own structure, so whatever it writes there can be read as soon as this call returns.
  pDisplayInfo->hdr.hwndFrom = m_hWnd;
  pDisplayInfo->hdr.idFrom = (UINT_PTR)GetDlgCtrlID();
  pDisplayInfo->hdr.code = (UINT)GVN_GETDISPINFO;
  CWnd* owner = GetOwner();
  if (!owner) owner = GetParent();
  if (!owner || !owner->GetSafeHwnd()) return 0;
  return owner->SendMessage(WM_NOTIFY, (WPARAM)pDisplayInfo->hdr.idFrom, (LPARAM)pDisplayInfo);
}

LRESULT CGridCtrl::SendCacheHintToParent(const CCellRange& range) const
{
  if (!GetSafeHwnd()) return 0;
  T_GridCacheHint hint;
  hint.hdr.hwndFrom = m_hWnd;
  hint.hdr.idFrom = (UINT_PTR)GetDlgCtrlID();
  hint.hdr.code = (UINT)GVN_ODCACHEHINT;
  hint.range = range;
  CWnd* owner = GetOwner();
  if (!owner) owner = GetParent();
  if (!owner || !owner->GetSafeHwnd()) return 0;
  return owner->SendMessage(WM_NOTIFY, (WPARAM)hint.hdr.idFrom, (LPARAM)&hint);
}

// ---- painting ----

COLORREF CGridCtrl::FaceGridLineColour() const
{
  // The parent's face comes first, then the store's, then the stored colour. OnDraw writes the
  // answer back into m_crGridLineColour, so RedrawCell draws single cells with the line colour of
  // the last full paint.
  if (IControlFace* face = GetParentFace(this)) return face->GetFaceColor(ESCGridLine);
  if (IControlFace* store = GetStoreFace()) return store->GetFaceColor(ESCGridLine);
  return m_crGridLineColour;
}

void CGridCtrl::ResetSwapDC()
{
  if (!GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  CClientDC dc(this);
  m_SwapDC.Create(&dc, &client, &client);
}

void CGridCtrl::OnPaint(CDC* pDC)
{
  PaintCells(pDC);
  // A paint draws over the sizing track line: it is inverted again so that it stays on screen and the
  // next move inverts it away.
  if (m_nMouseMode == MOUSE_SIZING_COL) InvertTrackLine(TRUE, m_ptLastMouse.x, pDC);
  if (m_nMouseMode == MOUSE_SIZING_ROW) InvertTrackLine(FALSE, m_ptLastMouse.y, pDC);
}

void CGridCtrl::PaintCells(CDC* pDC)
{
  if (!m_bDoubleBuffer) {
    OnDraw(pDC);
    return;
  }
  CRect client;
  GetClientRect(&client);
  // The buffer is remade only when the client area has changed. If it cannot be made, the cells
  // are drawn directly, so a paint is never lost for lack of a bitmap.
  if (!m_SwapDC.Exists() || m_SwapDC.GetRect() != client) ResetSwapDC();
  if (!m_SwapDC.Exists()) {
    OnDraw(pDC);
    return;
  }
  // Only the part being painted is drawn and copied.
  CRect clip;
  if (pDC->GetClipBox(&clip) == RGN_ERROR) return;
  // The buffer lives on from paint to paint, so its clipping must be restored. Without that, each
  // paint would cut the area down further to what it shares with all earlier ones.
  const int saved = m_SwapDC.SaveDC();
  m_SwapDC.IntersectClipRect(&clip);
  OnDraw(&m_SwapDC);
  m_SwapDC.RestoreDC(saved);
  m_SwapDC.CopyTo(pDC, &clip);
}

void CGridCtrl::DrawCellAt(CDC* pDC, int nRow, int nCol, const CRect& rect)
{
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell) return;
  CRect merged;
  // The origin of a merged block is drawn over the rectangle of the whole block, not the one
  // passed in.
  if (cell->IsMergeOrigin()) {
    if (GetMergedCellRect(cell->GetMergeRange(), &merged)) {
      cell->SetCoords(nRow, nCol);
      cell->Draw(pDC, nRow, nCol, merged, TRUE);
    }
    return;
  }
  // A covered cell draws its owner instead of itself. This way the block still appears when its
  // origin is scrolled out of view and only covered cells are reached.
  if (cell->IsMergeCovered()) {
    const CCellID owner = cell->GetMergeOwner();
    CGridCellBase* ownerCell = GetCell(owner.row, owner.col);
    if (ownerCell && GetMergedCellRect(ownerCell->GetMergeRange(), &merged)) {
      ownerCell->SetCoords(owner.row, owner.col);
      ownerCell->Draw(pDC, owner.row, owner.col, merged, TRUE);
    }
    return;
  }
  // The position is given before drawing for cell classes that remember it; the report cell
  // ignores it and relies on the arguments of Draw.
  cell->SetCoords(nRow, nCol);
  cell->Draw(pDC, nRow, nCol, rect, TRUE);
}

void CGridCtrl::OnDraw(CDC* pDC)
{
  CRect clip;
  if (!pDC || pDC->GetClipBox(&clip) == RGN_ERROR) return;

  m_PendingCells.clear();
  EraseBkgnd(pDC);

  const int fixedRowHeight = GetFixedRowHeight();
  const int fixedColWidth = GetFixedColumnWidth();
  CRect visRect;
  const CCellRange visible = GetVisibleNonFixedCellRange(&visRect);
  const int minVisibleRow = visible.GetMinRow(), minVisibleCol = visible.GetMinCol();
  const int maxVisibleRow = visible.GetMaxRow(), maxVisibleCol = visible.GetMaxCol();

  // In virtual mode the owner learns which cells are about to be asked for, so that it can fetch
  // them together. The range of -1 sent at the end of the paint closes this hint.
  if (m_bVirtualMode) SendCacheHintToParent(visible);

  // A merged block is drawn once per paint, however many of its cells are visible.
  std::set<CCellID> drawnOwners;
  auto drawCell = [&](int row, int col, const CRect& rect) {
    if (CGridCellBase* cell = GetCell(row, col)) {
      const CCellID owner = cell->IsMergeOrigin() ? CCellID(row, col)
                            : cell->IsMergeCovered() ? cell->GetMergeOwner()
                                                     : CCellID();
      // Ordinary cells have an invalid owner and always pass. For a merged block, insert reports a
      // repeat from its second visible cell on, and that cell is skipped.
      if (owner.IsValid() && !drawnOwners.insert(owner).second) return;
    }
    DrawCellAt(pDC, row, col, rect);
  };
  // One pass: rows r0..r1 from y0, columns c0..c1 from x0; rectangles include their last pixel.
  auto pass = [&](int r0, int r1, int c0, int c1, int x0, int y0, bool clipTest) {
    CRect rect;
    // Starting one pixel before the origin lets each row begin right after the last. With y0 = 20
    // and heights of 18, the rows cover 20 to 37 and 38 to 55. Hidden rows are skipped before the
    // rectangle moves, so they leave no gap.
    rect.bottom = y0 - 1;
    for (int row = r0; row <= r1; ++row) {
      const int height = RowHeight(row);
      if (height <= 0) continue;
      rect.top = rect.bottom + 1;
      rect.bottom = rect.top + height - 1;
      // The clip box excludes its bottom edge while the row rectangle includes its last pixel,
      // hence >= here and < in the next test. Rows only go downwards, so the first one below the
      // clip ends the pass.
      if (clipTest && rect.top >= clip.bottom) break;
      if (clipTest && rect.bottom < clip.top) continue;
      rect.right = x0 - 1;
      for (int col = c0; col <= c1; ++col) {
        const int width = ColWidth(col);
        if (width <= 0) continue;
        rect.left = rect.right + 1;
        rect.right = rect.left + width - 1;
        if (clipTest && rect.left >= clip.right) break;
        if (clipTest && rect.right < clip.left) continue;
        drawCell(row, col, rect);
      }
    }
  };
  // The corner is drawn without a clip test, then the fixed columns beside the visible rows, the
  // fixed rows above the visible columns, and last the scrolling cells.
  pass(0, m_nFixedRowCount - 1, 0, m_nFixedColCount - 1, 0, 0, false);
  pass(minVisibleRow, maxVisibleRow, 0, m_nFixedColCount - 1, 0, fixedRowHeight, true);
  pass(0, m_nFixedRowCount - 1, minVisibleCol, maxVisibleCol, fixedColWidth, 0, true);
  pass(minVisibleRow, maxVisibleRow, minVisibleCol, maxVisibleCol, fixedColWidth, fixedRowHeight, true);

  // Grid lines over the non-fixed part, in the face's grid-line colour; headers draw their own edges.
  m_crGridLineColour = FaceGridLineColour();
  CPen pen(PS_SOLID, 0, m_crGridLineColour);
  CPen* oldPen = pDC->SelectObject(&pen);
  // Each cell's lines lie on its last column and row of pixels, or with option E on its first ones.
  const int lineInset = m_nOptionE ? 1 : 0;
  if (m_nGridLines == GVL_VERT || m_nGridLines == GVL_BOTH) {
    int x = fixedColWidth;
    // A minimum of -1 means that no column is visible, and the loop does not run. For x = 50 and a
    // width of 80 the line lies at 129, or at 50 with option E, and the next column starts at 130.
    for (int col = minVisibleCol; col >= 0 && col <= maxVisibleCol; ++col) {
      const int width = ColWidth(col);
      if (width <= 0) continue;
      const int lineX = lineInset ? x : x + width - 1;
      x += width;
      pDC->MoveTo(lineX, fixedRowHeight);
      pDC->LineTo(lineX, visRect.bottom);
    }
  }
  if (m_nGridLines == GVL_HORZ || m_nGridLines == GVL_BOTH) {
    int y = fixedRowHeight;
    for (int row = minVisibleRow; row >= 0 && row <= maxVisibleRow; ++row) {
      const int height = RowHeight(row);
      if (height <= 0) continue;
      const int lineY = lineInset ? y : y + height - 1;
      y += height;
      pDC->MoveTo(fixedColWidth, lineY);
      pDC->LineTo(visRect.right, lineY);
    }
  }
  // The pen must leave the DC before its destructor runs, since GDI does not delete an object
  // properly while it is selected.
  pDC->SelectObject(oldPen);
  pDC->SelectStockObject(NULL_PEN);

  if (m_crFrameColour != GRID_NO_FRAME_COLOUR) {
    CRect client;
    GetClientRect(&client);
    CPen framePen(PS_SOLID, 1, m_crFrameColour);
    CPen* old = pDC->SelectObject(&framePen);
    // The last visible pixel is one less than right and bottom. LineTo leaves out its end point,
    // but the next line starts there, so the frame closes without gaps.
    pDC->MoveTo(client.left, client.top);
    pDC->LineTo(client.right - 1, client.top);
    pDC->LineTo(client.right - 1, client.bottom - 1);
    pDC->LineTo(client.left, client.bottom - 1);
    pDC->LineTo(client.left, client.top);
    pDC->SelectObject(old);
  }

  if (m_nRowCount <= m_nFixedRowCount && !m_strEmptyNotice.IsEmpty()) DrawEmptyNotice(pDC, fixedRowHeight);

  if (m_bVirtualMode) SendCacheHintToParent(CCellRange(-1, -1, -1, -1));
}

void CGridCtrl::DrawEmptyNotice(CDC* pDC, int top)
{
  CRect client;
  GetClientRect(&client);
  // One row's height below the fixed rows.
  client.top = std::min<int>(client.bottom, top + (m_nFixedRowCount > 0 ? RowHeight(0) : 0));
  // In the face's text colour and the cells' font, as a header reads.
  IControlFace* face = GetParentFace(this);
  if (!face) face = GetStoreFace();
  CFont font;
  CFont* old = nullptr;
  // The font is selected only if it could be made; otherwise the DC's current font is used and
  // there is nothing to put back at the end.
  if (const LOGFONT* lf = m_cellDefault.GetFont(); lf && font.CreateFontIndirect(lf)) old = pDC->SelectObject(&font);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(face ? face->GetFaceColor(ESCText) : GetSysColor(COLOR_WINDOWTEXT));
  pDC->DrawText(m_strEmptyNotice, &client, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  if (old) pDC->SelectObject(old);
}

void CGridCtrl::EraseBkgnd(CDC* pDC)
{
  CRect clip;
  if (!pDC || pDC->GetClipBox(&clip) == RGN_ERROR) return;
  const COLORREF corner = m_cellFixedRowColDef.GetBackClr();
  const COLORREF fixedRow = m_cellFixedRowDef.GetBackClr();
  const COLORREF fixedCol = m_cellFixedColDef.GetBackClr();
  const COLORREF normal = m_cellDefault.GetBackClr();
  const COLORREF back = GetGridBkColor();
  const int fixedColWidth = GetFixedColumnWidth();
  const int fixedRowHeight = GetFixedRowHeight();
  CRect vis;
  GetVisibleNonFixedCellRange(&vis);

  auto fill = [pDC](int l, int t, int r, int b, COLORREF clr) {
    // Callers pass edges, not sizes, and may pass an empty area: nothing is filled unless right
    // and bottom lie beyond left and top.
    if (r > l && b > t) pDC->FillSolidRect(l, t, r - l, b - t, clr);
  };
  if (clip.left < fixedColWidth && clip.top < fixedRowHeight) fill(clip.left, clip.top, fixedColWidth, fixedRowHeight, corner);
  if (clip.left < fixedColWidth && clip.top < vis.bottom) fill(clip.left, clip.top, fixedColWidth, vis.bottom, fixedCol);
  if (clip.top < fixedRowHeight && clip.right > fixedColWidth && clip.left < vis.right)
    fill(fixedColWidth - 1, clip.top, vis.right, fixedRowHeight, fixedRow);
  CRect cells;
  if (cells.IntersectRect(&clip, &vis))
    fill(std::max((int)cells.left, fixedColWidth), std::max((int)cells.top, fixedRowHeight), cells.right, cells.bottom,
         normal);
  // What the cells do not reach gets the grid background: first the strip right of the last column
  // over the full clip height, then the part below the last row, which stops at vis.right because
  // the rest is already filled.
  if (vis.right < clip.right) fill(vis.right, clip.top, clip.right, clip.bottom, back);
  if (vis.bottom < clip.bottom && clip.left < vis.right) fill(clip.left, vis.bottom, vis.right, clip.bottom, back);
}

BOOL CGridCtrl::RedrawCell(int nRow, int nCol, CDC* pDC, BOOL bErase)
{
  if (!GetSafeHwnd()) return FALSE;
  CGridCellBase* cell = GetCell(nRow, nCol);
  // A covered cell counts as done: its block is drawn through the origin, and drawing the cell
  // alone would paint over part of it.
  if (cell && cell->IsMergeCovered() && !cell->IsMergeOrigin()) return TRUE;
  // The cell is drawn now, so a queued redraw of it would be wasted.
  m_PendingCells.erase(CCellID(nRow, nCol));
  CRect rect;
  if (!GetCellRect(nRow, nCol, &rect)) return FALSE;

  std::unique_ptr<CClientDC> own;
  if (!pDC) {
    own = std::make_unique<CClientDC>(this);
    pDC = own->GetSafeHdc() ? own.get() : nullptr;
  }
  if (!pDC) {
    // Cell rectangles include their last pixel, but InvalidateRect leaves out the right and bottom
    // edges. A cell from 50 to 129 therefore needs a right edge of 130.
    CRect invalid = rect;
    invalid.right++;
    invalid.bottom++;
    InvalidateRect(&invalid, TRUE);
    return TRUE;
  }

  BOOL result = TRUE;
  CDC* target = pDC;
  CRect around = rect;
  around.InflateRect(2, 2);
  // The buffer is used only if it already exists and bErase is set. A caller that brings its own
  // memory DC passes FALSE, as OnFlashTimer does, and the cell is drawn straight into that DC.
  const bool swap = m_bDoubleBuffer && bErase && m_SwapDC.Exists();
  if (swap) pDC = &m_SwapDC;

  if (cell) {
    if (nRow < m_nFixedRowCount || nCol < m_nFixedColCount) {
      result = cell->Draw(pDC, nRow, nCol, rect, bErase);
    } else {
      result = cell->Draw(pDC, nRow, nCol, rect, bErase);
      // The grid lines lie on the cell's own pixels, so drawing the cell wipes them out and they
      // are drawn again. The end points are one further because LineTo omits the last pixel.
      CPen pen(PS_SOLID, 0, m_crGridLineColour);
      CPen* old = pDC->SelectObject(&pen);
      const int lineX = m_nOptionE ? rect.left : rect.right, lineY = m_nOptionE ? rect.top : rect.bottom;
      if (m_nGridLines == GVL_HORZ || m_nGridLines == GVL_BOTH) {
        pDC->MoveTo(rect.left, lineY);
        pDC->LineTo(rect.right + 1, lineY);
      }
      if (m_nGridLines == GVL_VERT || m_nGridLines == GVL_BOTH) {
        pDC->MoveTo(lineX, rect.top);
        pDC->LineTo(lineX, rect.bottom + 1);
      }
      pDC->SelectObject(old);
    }
    ++m_RedrawStats.nCellRedraws;
  }
  if (swap) m_SwapDC.CopyTo(target, &around);
  return result;
}

BOOL CGridCtrl::RedrawRow(int nRow)
{
  if (!GetSafeHwnd()) return FALSE;
  // One DC serves the whole row, so RedrawCell need not make one for each cell. A cell that fails
  // makes the result FALSE, but the remaining cells are still drawn.
  CClientDC dc(this);
  BOOL all = TRUE;
  for (int col = 0; col < m_nColCount; ++col)
    if (!RedrawCell(nRow, col, &dc)) all = FALSE;
  return all;
}

BOOL CGridCtrl::RedrawColumn(int nCol)
{
  if (!GetSafeHwnd()) return FALSE;
  CClientDC dc(this);
  BOOL all = TRUE;
  for (int row = 0; row < m_nRowCount; ++row)
    if (!RedrawCell(row, nCol, &dc)) all = FALSE;
  return all;
}

// ---- timers ----

void CGridCtrl::OnTimer(UINT_PTR nIDEvent)
{
  switch (nIDEvent) {
    case kFlashTimer:
      OnFlashTimer();
      break;
    case kRedrawQueueTimer:
      OnRedrawQueueTimer();
      break;
    case kAutoScrollTimer:
      OnAutoScrollTimer();
      break;
    default:
      CWnd::OnTimer(nIDEvent);
      break;
  }
}

void CGridCtrl::NoteFlashingCell(CGridCellBase* pCell)
{
  if (!pCell || m_bVirtualMode || m_bDestroying) return;
  // A cell is in the set of one grid at most, and m_pFlashGrid names that grid. Moving to another
  // grid takes it out of the old set first, so the old timer no longer touches it.
  if (pCell->m_pFlashGrid && pCell->m_pFlashGrid != this) pCell->m_pFlashGrid->ForgetFlashingCell(pCell);
  pCell->m_pFlashGrid = this;
  m_FlashingCells.insert(pCell);
  if (!m_bFlashTimerOn && m_bFlashEnabled && GetSafeHwnd()) m_bFlashTimerOn = SetTimer(kFlashTimer, kFlashInterval) != 0;
}

void CGridCtrl::ForgetFlashingCell(CGridCellBase* pCell)
{
  if (!pCell || pCell->m_pFlashGrid != this) return;
  pCell->m_pFlashGrid = nullptr;
  m_FlashingCells.erase(pCell);
}

void CGridCtrl::OnFlashTimer()
{
  if (!m_bFlashEnabled) {
    KillTimer(kFlashTimer);
    m_bFlashTimerOn = FALSE;
    return;
  }
  std::unordered_set<CGridCellBase*> collected;
  if (!m_bVirtualMode) {
    // The loop works on a copy because ForgetFlashingCell erases from the set, which would
    // invalidate an iterator standing on that cell.
    const std::vector<CGridCellBase*> flashing(m_FlashingCells.begin(), m_FlashingCells.end());
    for (CGridCellBase* cell : flashing) {
      if (cell->IsFlashing()) {
        // Counts one step down and caps the result at 5: 9 becomes 5, 5 becomes 4. The report cell
        // shows its normal colour at 5 and the update colour from 4 to 1, so the change becomes
        // visible on the step to 4.
        cell->SetFlashCount(std::min(cell->GetFlashCount() - 1, 5));
        // Collected before the check below, so a cell whose flash has just ended is repainted once
        // more and loses the update colour.
        collected.insert(cell);
      }
      if (!cell->IsFlashing()) ForgetFlashingCell(cell);
    }
  }
  // The counts above also run down while the grid is hidden; only the drawing is left out.
  if (!collected.empty() && IsWindowVisible()) {
    // The collected cells that are on screen, row by row.
    std::vector<CCellID> shown;
    const CCellRange visible = GetVisibleNonFixedCellRange();
    for (int row = visible.GetMinRow(); row >= 0 && row <= visible.GetMaxRow(); ++row)
      for (int col = visible.GetMinCol(); col >= 0 && col <= visible.GetMaxCol(); ++col)
        if (CGridCellBase* cell = GetCell(row, col); cell && collected.count(cell)) shown.emplace_back(row, col);
    if (!shown.empty()) {
      CClientDC dc(this);
      if ((int)shown.size() <= kFlashOneByOneMax) {
        for (const CCellID& id : shown) RedrawCell(id.row, id.col, &dc, TRUE);
      } else {
        // One memory DC over the rectangle the repainted cells span, copied back once.
        CRect span;
        for (const CCellID& id : shown) {
          CRect rect;
          if (!GetCellRect(id.row, id.col, &rect)) continue;
          // Widened by one pixel because cell rectangles include their last pixel while the union
          // and the memory DC work with exclusive edges.
          rect.InflateRect(0, 0, 1, 1);
          span.UnionRect(&span, &rect);
        }
        CRect client;
        GetClientRect(&client);
        span.IntersectRect(&span, &client);
        CMemPartDC part(&dc, &span);
        for (const CCellID& id : shown) RedrawCell(id.row, id.col, &part, FALSE);
        ++m_RedrawStats.nPartDCPasses;
      }
    }
  }
  // On while cells still flash; the next cell that starts flashing starts it again.
  if (!m_bVirtualMode && !m_FlashingCells.empty()) {
    m_bFlashTimerOn = SetTimer(kFlashTimer, kFlashInterval) != 0;
  } else {
    KillTimer(kFlashTimer);
    m_bFlashTimerOn = FALSE;
  }
}

void CGridCtrl::OnRedrawQueueTimer()
{
  std::set<CCellID> pending;
  // Swapping empties the queue before any drawing. RedrawCell erases from m_PendingCells, which
  // must not be the set being walked, and cells queued meanwhile wait for the next firing.
  pending.swap(m_PendingCells);
  if (pending.empty()) {
    // Nothing queued since the last firing: off until a cell is queued again.
    KillTimer(kRedrawQueueTimer);
    m_bRedrawQueueTimerOn = FALSE;
    return;
  }
  // A grid nobody sees (its page, tab or pane hidden) draws nothing now: the window is marked for its next
  // paint, which comes when it shows again. Drawing the cells of a hidden report at every push asked the
  // report for every cell's text and drew it, ten times a second, for nothing.
  if (!IsWindowVisible()) {
    Invalidate();
    ++m_RedrawStats.nWindowInvalidates;
    return;
  }
  // From three fifths of all cells on, one full paint replaces the single redraws. With 100 rows
  // and 10 columns the limit is 600: 599 queued cells are drawn one by one, 600 invalidate the
  // window.
  const int threshold = (int)((float)m_nRowCount * (float)m_nColCount * 3.0f / 5.0f);
  if ((int)pending.size() < threshold) {
    CClientDC dc(this);
    for (const CCellID& id : pending) RedrawCell(id.row, id.col, &dc, TRUE);
  } else {
    Invalidate();
    ++m_RedrawStats.nWindowInvalidates;
  }
}

// ---- option setters that reach several members ----

void CGridCtrl::SetChangedCellTimer(int n)
{
  // Only zero or not zero matters. Switching off does not stop the timer here; OnFlashTimer sees
  // the flag at its next firing and ends it. Cells noted meanwhile stay in the set and go on
  // counting once flashing is switched on again.
  m_bFlashEnabled = n != 0;
  if (m_bFlashEnabled && GetSafeHwnd()) m_bFlashTimerOn = SetTimer(kFlashTimer, kFlashInterval) != 0;
}

void CGridCtrl::SetDefCellWidth(int n)
{
  // This sets the defaults only. Columns that already have an entry in m_arColWidths keep their
  // width.
  m_cellDefault.SetWidth(n);
  m_cellFixedColDef.SetWidth(n);
  m_cellFixedRowDef.SetWidth(n);
  m_cellFixedRowColDef.SetWidth(n);
}

void CGridCtrl::SetDefCellHeight(int n)
{
  m_cellDefault.SetHeight(n);
  m_cellFixedColDef.SetHeight(n);
  m_cellFixedRowDef.SetHeight(n);
  m_cellFixedRowColDef.SetHeight(n);
}

void CGridCtrl::SetFixedTextColor(COLORREF clr)
{
  // The three header defaults change together so that the corner, fixed rows and fixed columns
  // match. No repaint is requested here.
  m_cellFixedRowDef.SetTextClr(clr);
  m_cellFixedColDef.SetTextClr(clr);
  m_cellFixedRowColDef.SetTextClr(clr);
}

void CGridCtrl::SetFixedBkColor(COLORREF clr)
{
  m_cellFixedRowDef.SetBackClr(clr);
  m_cellFixedColDef.SetBackClr(clr);
  m_cellFixedRowColDef.SetBackClr(clr);
}
