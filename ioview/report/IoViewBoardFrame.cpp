/*
 * Gives report boards a common frame: a virtual grid that asks for its cells one by one, two
 * scroll bars of its own, a context menu and price requests for the rows in view. OnCreate builds
 * the controls, calls InitColumns and posts a message that widens the columns to their headers
 * once creation is over. Later a settled scroll, a taller window or the refresh timer leads to a
 * new request, and grid notices become calls to OnGetDisplayInfo, OpenMerchInPage or the menu. The
 * merchandise of a row is the item data of its column 0, and selection, refresh and opening all
 * read it there.
 */
#include "ioview/report/IoViewBoardFrame.h"

#include <algorithm>

#include "common/Language.h"
#include "controls/ColorGradient.h"
#include "ioview/report/CellValueCache.h"
#include "ioview/report/ReportScheme.h"
#include "model/Merch.h"
#include "model/MmiCommQuote.h"
#include "platform/gui/Edit.h"
#include "common/XmlEnvelope.h"
#include "common/MenuResources.h"
#include "controls/grid/GridCellNormalSys.h"
#include "controls/menu/MenuIconTable.h"
#include "controls/menu/NewMenu.h"
#include "hub/ViewData.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewManager.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/SystemInfo.h"

IMPLEMENT_DYNAMIC(CIoViewBoardFrame, CIoViewBase)

namespace {

constexpr UINT kCellFormatLeft = 0x824;   // left, vertically centred, single line, no prefix
constexpr UINT kHeaderFormat = 0x814;     // left, vertically centred, word break, no prefix

// The board menus share one item list: split, delete, copy, paste, zoom, find, styles, font size. A menu a
// board registered with items of its own (642) keeps them: the shared list goes only to an id nobody holds.
void RegisterBoardMenu(UINT id)
{
  // Menus are registered under their id as decimal text, so 642 becomes "642". Loading one as a
  // probe shows whether the id is taken; the probe is a real menu and has to be destroyed again.
  // After the first registration each later call ends at this test.
  const CString key = CString::Formatted(L"%u", id);
  CMenu probe;
  if (LoadMenuResource(key, probe)) {
    probe.DestroyMenu();
    return;
  }
  RegisterMenuResource(key, [](CMenu& menu) {
    menu.CreateMenu();
    CMenu popup;
    popup.CreatePopupMenu();
    CIoViewBase::AppendPageEditItems(popup);
    popup.AppendMenu(MF_STRING, 34015, L"寻找   CTRL+F");
    popup.AppendMenu(MF_STRING, 32881, L"风格设置(&O)\tAlt+O");
    popup.AppendMenu(MF_STRING, 32780, L"风格设置");
    popup.AppendMenu(MF_SEPARATOR);
    popup.AppendMenu(MF_STRING, 34006, L"字体放大");
    popup.AppendMenu(MF_STRING, 34007, L"字体缩小");
    // The commands hang below one untitled top item, because TrackBoardMenu shows sub-menu 0 and
    // not the menu itself.
    menu.AppendMenu(MF_POPUP, (UINT_PTR)popup.m_hMenu, L"");
  });
}

}  // namespace

CIoViewBoardFrame::CIoViewBoardFrame(const T_BoardOptions& options) : m_Options(options)
{
  // The first two messages are posted by this class to itself; the third comes from a scroll bar
  // that was given this window through AddNotifyWnd.
  AddMessageHandler(UM_Board_Created, &CIoViewBoardFrame::OnBoardCreated);
  AddMessageHandler(UM_Board_Menu, &CIoViewBoardFrame::OnBoardMenu);
  AddMessageHandler(UM_XScrollBarChanged, &CIoViewBoardFrame::OnScrollBarChanged);
}

CIoViewBoardFrame::~CIoViewBoardFrame()
{
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  // The main frame keeps a plain pointer to the owner of the keyboard wizard, which would dangle
  // after this view is gone. It is cleared only if it is this view, so that another view's
  // ownership survives.
  if (frame && frame->GetKeyboardWizardOwner() == this) frame->SetKeyboardWizardOwner(nullptr, KKeyboardWizardModeView);
  // The bars go before the grid that reads them.
  m_GridCtrl.SetScrollBars(nullptr, nullptr);
}

int CIoViewBoardFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  // View data set before the window was created is kept; the document's is only the fallback.
  if (!m_pViewData) SetViewData(GetDocumentViewData());
  if (CIoViewBase::OnCreate(lpCreateStruct) == -1) return -1;
  InitialIoViewFace(this);

  // All controls start with an empty rectangle. LayoutBoard places them, and until the grid exists
  // it returns at once, so an early WM_SIZE does no harm.
  m_XSBVert.Create(WS_CHILD | WS_VISIBLE | XSB_VERT, this, CRect(0, 0, 0, 0), KBoardVertBarId);
  m_XSBHorz.Create(WS_CHILD | WS_VISIBLE, this, CRect(0, 0, 0, 0), KBoardHorzBarId);
  m_XSBVert.SetScrollRange(0, 10, TRUE);
  m_XSBHorz.SetScrollRange(0, 10, TRUE);

  m_GridCtrl.Create(CRect(0, 0, 0, 0), this, KBoardGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  m_GridCtrl.SetDefaultCellType(RUNTIME_CLASS(CGridCellNormalSys));
  m_GridCtrl.SetDefCellWidth(50);
  // In virtual mode the cell contents come from GVN_GETDISPINFO, which OnNotify answers through
  // OnGetDisplayInfo.
  m_GridCtrl.SetVirtualMode(TRUE);
  m_GridCtrl.SetDoubleBufferCellRedraw(1);
  m_GridCtrl.SetChangedCellTimer(0);
  m_GridCtrl.SetTextColor(CLR_DEFAULT);
  m_GridCtrl.SetFixedTextColor(CLR_DEFAULT);
  m_GridCtrl.SetTextBkColor(CLR_DEFAULT);
  m_GridCtrl.SetGridBkColor(CLR_DEFAULT);
  m_GridCtrl.SetFixedBkColor(CLR_DEFAULT);
  // The arguments are fixed row and fixed column: cells of a fixed column keep the single-line
  // format, while both kinds of header cell may wrap.
  m_GridCtrl.GetDefaultCell(FALSE, FALSE)->SetFormat(kCellFormatLeft);
  m_GridCtrl.GetDefaultCell(FALSE, TRUE)->SetFormat(kCellFormatLeft);
  m_GridCtrl.GetDefaultCell(TRUE, FALSE)->SetFormat(kHeaderFormat);
  m_GridCtrl.GetDefaultCell(TRUE, TRUE)->SetFormat(kHeaderFormat);
  if (m_Options.bManageBothBars) {
    m_GridCtrl.SetScrollBarState(3);
    m_GridCtrl.SetOptionH(0);
  }

  m_XSBVert.SetOwner(&m_GridCtrl);
  m_XSBHorz.SetOwner(&m_GridCtrl);
  m_GridCtrl.SetScrollBarCtrls(&m_XSBHorz, &m_XSBVert);
  m_XSBVert.AddNotifyWnd(m_hWnd);
  // Null selects the board's own horizontal bar. This has to follow the bar's Create, since
  // SetHScrollBar ignores a bar without a window, and m_pHScrollBar would then stay unset.
  SetHScrollBar(nullptr);

  m_GridCtrl.SetRowNumbering(FALSE);
  m_GridCtrl.SetCallBack(this);
  m_GridCtrl.EnableGridLines(m_Options.bGridLines ? 1 : 0);
  m_GridCtrl.SetSingleRowSelection(TRUE);
  m_GridCtrl.SetListMode(TRUE);
  m_GridCtrl.SetOptionE(1);
  m_GridCtrl.SetFirstSortAscending(FALSE);
  m_GridCtrl.SetFixedColumnCount(m_Options.iFixedCols);
  m_GridCtrl.SetFixedRowCount(m_Options.iFixedRows);

  ApplyCellFont();
  SetBarColours();

  InitColumns();
  // Posted rather than sent, so that it is handled from the message loop after creation has
  // returned.
  PostMessage(UM_Board_Created, 0, 0);
  SetTimer(KTimerIdBoardRefresh, KTimerPeriodBoardRefresh);
  return 0;
}

LRESULT CIoViewBoardFrame::OnBoardCreated(WPARAM, LPARAM)
{
  m_bBoardCreated = TRUE;
  // The grid can measure only once the window is up: a header longer than its column widens it now, since a
  // header cut to its first characters can name another column ("涨跌幅%" read as "涨跌": a plainly wrong result).
  if (m_GridCtrl.GetRowCount() > 0) GrowColumnsToRow(0);
  return 0;
}

LRESULT CIoViewBoardFrame::OnBoardMenu(WPARAM wParam, LPARAM)
{
  // The screen point travels packed in wParam. The casts to short restore negative coordinates, as
  // on a monitor left of the primary one: -100 is packed as 65436 and comes back as -100.
  if (m_Options.bMenuOnMessage) ShowBoardMenu(CPoint((short)LOWORD(wParam), (short)HIWORD(wParam)));
  return 0;
}

// Only the vertical bar matters here, because a sideways scroll brings no new rows into view.
LRESULT CIoViewBoardFrame::OnScrollBarChanged(WPARAM wParam, LPARAM)
{
  // A burst of bar notices ends in one request, 50 ms after the last.
  if ((HWND)wParam == m_XSBVert.GetSafeHwnd()) {
    KillTimer(KTimerIdBoardScroll);
    SetTimer(KTimerIdBoardScroll, KTimerPeriodBoardScroll);
  }
  return 0;
}

void CIoViewBoardFrame::OnSize(UINT nType, int cx, int cy)
{
  CIoViewBase::OnSize(nType, cx, cy);
  LayoutBoard();
}

// Draws no content, since the grid and the bars are child windows that paint themselves. The paint
// is only used to decide whether redrawing is held.
void CIoViewBoardFrame::OnPaint(CDC*)
{
  if (!IsWindowVisible()) return;
  if (IsParentInSplitDrag() || IsDelayRequest())
    LockRedraw();
  else
    UnLockRedraw();
}

void CIoViewBoardFrame::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == KTimerIdBoardScroll) {
    // Windows timers repeat, so this one is stopped before the work to make it run once per
    // settled scroll.
    KillTimer(KTimerIdBoardScroll);
    OnScrollSettled();
    return;
  }
  if (nIDEvent == KTimerIdBoardRefresh) {
    // The timer runs for every board, but only boards with this option use it, and then only while
    // the visible merchandise is in trading time.
    if (!m_Options.bRefreshOnTimer) return;
    CArray<CMerch*, CMerch*> merchs;
    GetRefreshMerchs(merchs);
    if (merchs.GetSize() > 0 && IsInTradeTime(merchs, TRUE)) RequestVisibleData();
    return;
  }
  CIoViewBase::OnTimer(nIDEvent);
}

BOOL CIoViewBoardFrame::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  // Notices of other controls, such as the grids made by CreateSpotGridOf, go to the base class.
  // Whatever the main grid sends is answered here with TRUE, even codes that need no action, so
  // the base class doesn't see it.
  if (!header || header->hwndFrom != m_GridCtrl.GetSafeHwnd()) return CIoViewBase::OnNotify(wParam, lParam, pResult);
  switch ((int)header->code) {
    case GVN_GETDISPINFO: {
      T_GridItem& item = reinterpret_cast<T_GridItemNotify*>(lParam)->item;
      item.lParam = 0;
      // The shared cell's sign flags are cleared before the board fills the item, so a value set
      // for an earlier cell cannot carry over to one that sets none.
      if (auto* shared = dynamic_cast<CGridCellSymbol*>(m_GridCtrl.GetSharedCell())) shared->SetSignFlags(0);
      OnGetDisplayInfo(item);
      if (*pResult) *pResult = 1;
      return TRUE;
    }
    case GVN_RCLICK: {
      CPoint pt;
      GetCursorPos(&pt);
      // Posting lets the grid finish its own mouse handling before the menu starts its modal loop.
      PostMessage(UM_Board_Menu, (WPARAM)MAKELONG((WORD)pt.x, (WORD)pt.y), 0);
      return TRUE;
    }
    case GVN_DBLCLICK: {
      const auto* notify = reinterpret_cast<const T_GridNotify*>(lParam);
      // Rows below the fixed count are headers and hold no merchandise to open.
      if (notify->iRow >= m_GridCtrl.GetFixedRowCount()) OpenMerchInPage(GetRowMerch(notify->iRow));
      return TRUE;
    }
    default: return TRUE;
  }
}

BOOL CIoViewBoardFrame::PreTranslateMessage(MSG* pMsg)
{
  // Boards without bMenuOnMessage open their menu here, on button down anywhere in the view or its
  // children. The message is swallowed, so the grid doesn't get the click. The other boards wait
  // for GVN_RCLICK and OnBoardMenu.
  if (pMsg->message == WM_RBUTTONDOWN && m_Options.uMenuId != 0 && !m_Options.bMenuOnMessage) {
    CPoint pt;
    GetCursorPos(&pt);
    ShowBoardMenu(pt);
    return TRUE;
  }
  return CIoViewBase::PreTranslateMessage(pMsg);
}

BOOL CIoViewBoardFrame::OnTestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
  const UINT scan = (nFlags & 0x1FF);  // the scan code with the extended bit (keypad Enter: 284)
  // 284 is 256 + 28, the extended bit on top of the main Enter key's scan code. FALSE reports the
  // key as not used.
  if (nChar != VK_RETURN || nRepCnt != 1 || (scan != 28 && scan != 284) || !IsWindowVisible()) return FALSE;
  const CCellRange range = m_GridCtrl.GetSelectedCellRange();
  // A selection that starts in a header row opens nothing; of several selected rows the topmost is
  // opened.
  if (!range.IsValid() || range.GetMinRow() < m_GridCtrl.GetFixedRowCount()) return FALSE;
  OpenMerchInPage(GetRowMerch(range.GetMinRow()));
  return TRUE;
}

void CIoViewBoardFrame::ShowBoardMenu(CPoint ptScreen)
{
  if (m_Options.uMenuId == 0) return;
  // Done at each showing, which is cheap because a menu that is already registered is left alone.
  RegisterBoardMenu(m_Options.uMenuId);
  TrackBoardMenu(m_Options.uMenuId, ptScreen);
}

void CIoViewBoardFrame::TrackBoardMenu(UINT uMenuId, CPoint ptScreen)
{
  CNewMenu menu;
  if (!menu.LoadMenu(uMenuId)) return;
  menu.LoadToolBar(kMenuIconTable);
  CMenu* popup = menu.GetSubMenu(0);
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  CWnd* owner = frame ? frame->GetMainFrameWnd() : nullptr;
  // The main frame is the owner, so the chosen command goes there and not to this board. Without a
  // main frame window no menu appears, but the loaded menu is still destroyed below.
  if (popup && owner) popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_VERTICAL, ptScreen.x, ptScreen.y, owner);
  menu.DestroyMenu();
}

// Sets up an additional grid beside the main one. It isn't virtual, so its cells hold their own
// contents, and it selects by cell instead of by row. The caller has to place the grid and its
// bar, since LayoutBoard knows only the main grid.
void CIoViewBoardFrame::CreateSpotGridOf(CGridCtrlNormalSys& grid, CXScrollBar& bar, UINT uGridId, UINT uBarId)
{
  // The same DrawText flags as in the two formats at the top with another alignment: 2086 is
  // 0x826, that is 0x824 plus 2 for right.
  constexpr UINT kRight = 2086, kCenter = 2085, kCenterWrap = 2069;
  grid.Create(CRect(0, 0, 0, 0), this, uGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  grid.SetDefaultCellType(RUNTIME_CLASS(CGridCellNormalSys));
  grid.SetDefCellWidth(50);
  grid.SetVirtualMode(FALSE);
  grid.SetChangedCellTimer(0);
  grid.SetFixedTextColor(CLR_DEFAULT);
  grid.SetTextBkColor(CLR_DEFAULT);
  grid.SetFixedBkColor(CLR_DEFAULT);
  grid.GetDefaultCell(FALSE, FALSE)->SetFormat(kRight);
  grid.GetDefaultCell(TRUE, FALSE)->SetFormat(kCenterWrap);
  grid.GetDefaultCell(FALSE, TRUE)->SetFormat(kCenter);
  grid.GetDefaultCell(TRUE, TRUE)->SetFormat(kCenterWrap);
  bar.Create(WS_CHILD | WS_VISIBLE, this, CRect(0, 0, 0, 0), uBarId);
  bar.SetScrollRange(0, 10, TRUE);
  bar.SetOwner(&grid);
  // The horizontal bar is the first argument, as in OnCreate; this grid gets no vertical one.
  grid.SetScrollBarCtrls(&bar, nullptr);
  grid.EnableGridLines(1);
  grid.SetRowNumbering(FALSE);
  grid.SetCallBack(this);
  grid.SetSingleRowSelection(FALSE);
  grid.SetListMode(FALSE);
  grid.SetOptionD(0);
  grid.SetOptionE(1);
}

// Hands over only what a plain grid item holds. A board that uses the sort value, the sign rules
// or the side mark has to deal with them itself.
void CIoViewBoardFrame::CopyCellToItem(const T_CellValue& value, T_GridItem& item)
{
  item.strText = value.strText;
  item.nFormat = value.nFormat;
  item.crBkClr = value.crBkClr;
  item.crFgClr = value.crFgClr;
}

void CIoViewBoardFrame::ShadeEvenRow(T_GridItem& item)
{
  // The stripes follow the place in the grid's row order and not the row number, so they still
  // alternate after a sort: a row 7 standing at position 4 is shaded, at position 5 it is not.
  int position = item.row;
  m_GridCtrl.FindRowInOrder(item.row, &position);
  if (position % 2 != 0) return;
  CColorGradient gradient;
  gradient.SetIncrements(GetIoViewColor(ESCBackground), 2.0f, 12.0f, 22.0f, TRUE);
  item.crBkClr = gradient.GetColor(1);
}

// The first merchandise goes into the request's own fields and the rest into m_aMerchMore, so
// three of them give one plus two. The list must hold no null pointers, and req should be fresh
// because entries are appended. False means there is nothing to send: an empty list or a first
// entry without a code.
bool CIoViewBoardFrame::MakePriceRequest(const CArray<CMerch*, CMerch*>& aMerchs, CMmiReqRealtimePrice& req)
{
  if (aMerchs.GetSize() == 0) return false;
  req.m_iMarketId = aMerchs[0]->m_iMarketId;
  req.m_StrCode = aMerchs[0]->m_StrCode;
  for (int i = 1; i < aMerchs.GetSize(); ++i) req.m_aMerchMore.Add(CMerchKey(aMerchs[i]->m_iMarketId, aMerchs[i]->m_StrCode));
  return !req.m_StrCode.IsEmpty();
}

void CIoViewBoardFrame::RequestAndAttendPrices(const CArray<CMerch*, CMerch*>& aMerchs)
{
  // The old list goes first, so that merchandise no longer in view isn't attended any longer.
  ClearAttendMerchs();
  for (int i = 0; i < aMerchs.GetSize(); ++i) AddAttendMerch(CSmartAttendMerch(aMerchs[i], 8, 0));
  CMmiReqRealtimePrice req;
  if (!MakePriceRequest(aMerchs, req)) return;
  DoRequestViewData(req);
  // Comes after the attend list is complete, so that the registrations are rebuilt from the new
  // rows.
  if (m_pViewData) m_pViewData->RebuildPushRegistrations();
}

void CIoViewBoardFrame::SaveSchemeColumnWidths(int iReportType)
{
  CReportScheme* scheme = CReportScheme::Instance();
  if (!scheme || !m_GridCtrl.GetSafeHwnd() || m_GridCtrl.GetRowCount() == 0) return;
  for (int col = 0; col < m_GridCtrl.GetColumnCount(); ++col) {
    const int width = m_GridCtrl.GetColumnWidth(col);
    // A column of width 0 is passed over, so the scheme keeps its last real width for the time it
    // is shown again.
    if (width > 0) scheme->SetColumnWidth(iReportType, col, width);
  }
}

void CIoViewBoardFrame::SetDefaultCellsFont(CGridCtrl& grid, const LOGFONT* pFont)
{
  if (!grid.GetSafeHwnd()) return;
  // The grid has four default cells, one for each pairing of fixed or plain row with fixed or
  // plain column; one left out would keep the old font.
  for (BOOL fixedRow : {FALSE, TRUE})
    for (BOOL fixedCol : {FALSE, TRUE}) grid.GetDefaultCell(fixedRow, fixedCol)->SetFont(pFont);
}

CString CIoViewBoardFrame::GetEditText(const CEdit& edit)
{
  CString text;
  // An edit that has not been created yet reads as empty text.
  if (edit.GetSafeHwnd()) edit.GetWindowText(text);
  return text;
}

void CIoViewBoardFrame::SetEditTextSelected(CEdit& edit, const CString& StrText)
{
  if (!edit.GetSafeHwnd()) return;
  edit.SetWindowText(StrText);
  // From 0 to -1 selects the whole text, so the next key typed replaces it.
  edit.SetSel(0, -1);
}

// Draws into a bitmap of the client area's size and copies it to the window in one step, which
// avoids flicker. During a splitter drag nothing is drawn and redrawing is held instead.
void CIoViewBoardFrame::PaintThroughMemoryDC(CDC* pDC, CFont* pFont, const std::function<void(CDC& dc)>& draw)
{
  if (!IsWindowVisible() || !pDC) return;
  if (IsParentInSplitDrag()) {
    LockRedraw();
    return;
  }
  UnLockRedraw();
  CRect rc;
  GetClientRect(&rc);
  if (rc.IsRectEmpty()) return;
  CDC memory;
  if (!memory.CreateCompatibleDC(pDC)) return;
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(pDC, rc.Width(), rc.Height());
  CBitmap* oldBitmap = memory.SelectObject(&bitmap);
  // The bitmap starts with undefined contents. The fill covers all of it, so draw need not paint a
  // background.
  memory.FillSolidRect(&rc, GetIoViewColor(ESCBackground));
  CFont* oldFont = memory.SelectObject(pFont);
  memory.SetTextColor(GetIoViewColor(ESCText));
  memory.SetBkMode(TRANSPARENT);
  draw(memory);
  pDC->BitBlt(0, 0, rc.Width(), rc.Height(), &memory, 0, 0, SRCCOPY);
  // GDI cannot delete an object that is selected into a DC, and the bitmap is destroyed before the
  // memory DC at the end of the function, so the old objects are put back first.
  memory.SelectObject(oldFont);
  memory.SelectObject(oldBitmap);
}

void CIoViewBoardFrame::SetChildrenRedraw(std::initializer_list<CWnd*> children, BOOL bRedraw)
{
  if (!IsWindowVisible()) return;
  for (CWnd* child : children)
    if (child->GetSafeHwnd() && child->IsWindowVisible()) child->SendMessage(WM_SETREDRAW, bRedraw, 0);
}

// Measures in the font that ApplyCellFont gives the cells, so the results hold for text in the
// main grid.
CSize CIoViewBoardFrame::MeasureFont0(const CString& text)
{
  CClientDC dc(this);
  CFont* old = dc.SelectObject(GetIoViewFontObject(ESFBig));
  const CSize size = dc.GetTextExtent(text);
  dc.SelectObject(old);
  return size;
}

void CIoViewBoardFrame::LayoutBoard()
{
  if (!GetSafeHwnd() || !m_GridCtrl.GetSafeHwnd()) return;
  CRect rc;
  GetClientRect(&rc);
  const int old = m_iVisibleRowCount;
  const CSize row = MeasureFont0(GetLanguageText(L"IoViewTimeSaleStatistic_979_0", L"行高度测试"));
  // One is added for the row cut off at the bottom: a height of 400 with rows of 16 gives 25 + 1 =
  // 26. The sample text serves only for its height.
  m_iVisibleRowCount = std::max(0, row.cy > 0 ? (int)(rc.Height() / row.cy) + 1 : 1);

  const int t = KBoardBarThickness;
  // With a horizontal bar the grid gives up a strip at the right and one at the bottom, and both
  // bars stop short of the corner where the strips meet.
  if (m_pHScrollBar) {
    m_GridCtrl.MoveWindow(CRect(rc.left, rc.top, rc.right - t, rc.bottom - t), TRUE);
    m_XSBVert.MoveBar(CRect(rc.right - t, rc.top, rc.right, rc.bottom - t), TRUE);
    m_pHScrollBar->MoveBar(CRect(rc.left, rc.bottom - t, rc.right, rc.bottom), TRUE);
  } else {
    m_GridCtrl.MoveWindow(CRect(rc.left, rc.top, rc.right - t, rc.bottom), TRUE);
    m_XSBVert.MoveBar(CRect(rc.right - t, rc.top, rc.right, rc.bottom), TRUE);
  }
  // Only a larger count brings rows into view that have not been requested; a smaller one shows
  // part of what is there.
  if (m_iVisibleRowCount > old) RequestVisibleData();
}

void CIoViewBoardFrame::AdjustColumnWidths()
{
  if (!m_GridCtrl.GetSafeHwnd()) return;
  const CSize sample = MeasureFont0(GetLanguageText(L"IoViewTimeSaleStatistic_857_0", L"测试高宽"));
  // The sample's width plus 15 percent, cut to whole pixels, but at least 70: a sample of 90 gives
  // 103, one of 50 gives 57 and so 70.
  const int width = std::max(70, (int)((float)sample.cx * 1.15f));
  for (int col = 0; col < m_GridCtrl.GetColumnCount(); ++col)
    if (m_GridCtrl.GetColumnWidth(col) > 0) m_GridCtrl.SetColumnWidth(col, width);
  // A header longer than the common width widens its column, as at creation: cut, it could name another column.
  if (m_GridCtrl.GetRowCount() > 0) GrowColumnsToRow(0);
}

void CIoViewBoardFrame::GrowColumnsToRow(int iRow)
{
  if (!m_GridCtrl.GetSafeHwnd()) return;
  // The width of two digits serves as the margin, so it grows with the font.
  if (m_GridCtrl.GrowColumnsToRow(iRow, MeasureFont0(L"00").cx)) m_GridCtrl.Invalidate();
}

void CIoViewBoardFrame::OpenMerchInPage(CMerch* pMerch)
{
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  // Callers pass the result of GetRowMerch unchecked, so null is expected here and does nothing,
  // as does a main frame that isn't in lock mode.
  if (!pMerch || !frame || !frame->IsLockMode()) return;
  if (m_pViewData) m_pViewData->OnViewMerchChanged(this, pMerch);
  // The page of the view comes forward once pages exist.
  if (CWnd* page = GetParentTavrinView()) frame->ActivatePage(page);
}

// Puts another horizontal bar in place of the current one and returns the one used before, so that
// a caller can restore it. Null stands for the board's own bar. A bar without a window, or the one
// already in use, changes nothing. The new bar is moved into place by the next LayoutBoard.
CXScrollBar* CIoViewBoardFrame::SetHScrollBar(CXScrollBar* pBar)
{
  CXScrollBar* previous = m_pHScrollBar;
  if (!pBar) pBar = &m_XSBHorz;
  if (!pBar->GetSafeHwnd() || pBar == m_pHScrollBar) return previous;
  m_pHScrollBar = pBar;
  pBar->SetOwner(&m_GridCtrl);
  m_GridCtrl.SetScrollBarCtrls(pBar, &m_XSBVert);
  pBar->AddNotifyWnd(m_hWnd);
  return previous;
}

void CIoViewBoardFrame::SetBarColours()
{
  m_XSBVert.SetBkColor(GetIoViewColor(ESCBackground));
  m_XSBHorz.SetBkColor(GetIoViewColor(ESCBackground));
}

void CIoViewBoardFrame::OnIoViewActive()
{
  RequestLastIgnoredReqData();
  SetChildFrameTitle();
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.SetFocus();
  m_bActive = IsActiveIoView();
  SetBarColours();
  UpdateFrameColor(TRUE);
  Invalidate();
}

void CIoViewBoardFrame::OnIoViewDeactive()
{
  UpdateFrameColor(FALSE);
  m_bActive = FALSE;
  Invalidate();
}

void CIoViewBoardFrame::OnIoViewColorChanged()
{
  CIoViewBase::OnIoViewColorChanged();
  // Cells carry finished colour values, so they are reset before the refresh makes the grid ask
  // for them again.
  ResetBoardCells();
  SetBarColours();
  m_GridCtrl.Refresh();
}

void CIoViewBoardFrame::OnIoViewFontChanged()
{
  CIoViewBase::OnIoViewFontChanged();
  // The order counts: the cells get the new font first, then the widths are measured with it, and
  // the layout comes last. A smaller font fits more rows, for which LayoutBoard requests data.
  ApplyCellFont();
  AdjustColumnWidths();
  LayoutBoard();
  Invalidate();
}

void CIoViewBoardFrame::ApplyCellFont() { SetDefaultCellsFont(m_GridCtrl, GetIoViewFont(ESFBig)); }

void CIoViewBoardFrame::LockRedraw()
{
  // m_bLockRedraw is a flag and not a count, so a second call in a row does nothing and calls do
  // not nest.
  if (m_bLockRedraw) return;
  if (IsWindowVisible()) {
    SendMessage(WM_SETREDRAW, FALSE, 0);
    for (CWnd* child : {(CWnd*)&m_GridCtrl, (CWnd*)&m_XSBVert, (CWnd*)m_pHScrollBar})
      if (child && child->GetSafeHwnd() && child->IsWindowVisible()) child->SendMessage(WM_SETREDRAW, FALSE, 0);
  }
  m_bLockRedraw = TRUE;
}

void CIoViewBoardFrame::UnLockRedraw()
{
  if (!m_bLockRedraw) return;
  if (IsWindowVisible()) {
    SendMessage(WM_SETREDRAW, TRUE, 0);
    Invalidate();
    for (CWnd* child : {(CWnd*)&m_GridCtrl, (CWnd*)&m_XSBVert, (CWnd*)m_pHScrollBar})
      if (child && child->GetSafeHwnd() && child->IsWindowVisible()) child->SendMessage(WM_SETREDRAW, TRUE, 0);
  }
  m_bLockRedraw = FALSE;
}

// The merchandise of the topmost selected row comes first. With no selection, a selected header or
// a row without merchandise, the one in m_pMerchXml is the answer, which may be null.
CMerch* CIoViewBoardFrame::GetMerch()
{
  if (m_GridCtrl.GetSafeHwnd()) {
    const CCellRange range = m_GridCtrl.GetSelectedCellRange();
    if (range.IsValid() && range.GetMinRow() >= m_GridCtrl.GetFixedRowCount())
      if (CMerch* merch = GetRowMerch(range.GetMinRow())) return merch;
  }
  return m_pMerchXml;
}

CMerch* CIoViewBoardFrame::GetRowMerch(int iRow)
{
  // Rests on the rule that a board stores a CMerch pointer, or 0, as the item data of column 0;
  // any other value there would be used as a pointer.
  return m_GridCtrl.GetSafeHwnd() ? reinterpret_cast<CMerch*>(m_GridCtrl.GetItemData(iRow, 0)) : nullptr;
}

void CIoViewBoardFrame::GetRefreshMerchs(CArray<CMerch*, CMerch*>& aMerchs)
{
  aMerchs.RemoveAll();
  const CCellRange range = m_GridCtrl.GetVisibleCellRange();
  // The range is tested in the loop condition, so an invalid one gives an empty list. Rows without
  // merchandise are passed over, and the list can be shorter than the number of visible rows.
  for (int row = range.GetMinRow(); range.IsValid() && row <= range.GetMaxRow(); ++row)
    if (CMerch* merch = GetRowMerch(row)) aMerchs.Add(merch);
}

void CIoViewBoardFrame::OnFixedRowClick(CCellID& cell)
{
  if (!m_GridCtrl.IsValid(cell)) return;
}

BOOL CIoViewBoardFrame::ReadBoardXml(TiXmlElement* pElement, int& iMarketId, CString& StrCode, CMerch*& pMerch)
{
  const BOOL ok = ReadCommonXml(pElement, iMarketId, StrCode, pMerch);
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.AutoSizeRows();
  return ok;
}

CString CIoViewBoardFrame::BoardToXml(const CString& StrExtraAttributes)
{
  CString text;
  // The start tag is left open, because the board's own attributes, the colours and the fonts are
  // added to it before it is closed. Type and code are escaped so that a quote or "&" in them
  // cannot break the markup. StrExtraAttributes is added as it is, so its values must already be
  // escaped.
  text.Format(L"<%s %s=\"%s\" %s=\"%s\" %s=\"%d\" ", L"IoView", L"IoViewType",
              EscapeXmlText(CIoViewManager::GetIoViewString(this)).GetString(), L"MerchCode",
              EscapeXmlText(m_MerchXml.m_StrCode).GetString(), L"MakretId", m_MerchXml.m_iMarketId);
  text += StrExtraAttributes;
  text += SaveColorsToXml();
  text += SaveFontsToXml();
  text += L">\n</IoView>\n";
  return text;
}
