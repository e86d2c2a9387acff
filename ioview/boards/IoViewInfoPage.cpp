/*
 * Lays out a view as a fixed-height header panel above a grid and draws the panel itself while the
 * background is erased. OnCreate builds the grid once, and OnSize splits the client area into the
 * two rectangles that all later drawing and cell placement rely on. OnEraseBkgnd composes the
 * panel off screen through DrawPanel, which places each cell with GetCellRect. Until the first
 * OnSize the panel rectangle is empty and nothing is drawn.
 */
#include "ioview/boards/IoViewInfoPage.h"

#include "common/Language.h"
#include "ioview/boards/PageMenu565.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/DC.h"
#include "platform/gui/Pen.h"

IMPLEMENT_DYNAMIC(CIoViewInfoPage, CIoViewBase)

namespace {

constexpr UINT kRightFormat = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

}  // namespace

// The title key and title are kept as bare pointers, as are the texts inside the cells, so they
// must outlive the page; string literals do.
CIoViewInfoPage::CIoViewInfoPage(int iPanelHeight, int iTableColumns, const wchar_t* pszTitleKey, const wchar_t* pszTitle,
                                 std::vector<T_InfoPageCell> aCells)
    : m_iPanelHeight(iPanelHeight),
      m_iTableColumns(iTableColumns),
      m_pszTitleKey(pszTitleKey),
      m_pszTitle(pszTitle),
      m_aCells(std::move(aCells))
{
  m_bNoMerchOnCreate = TRUE;
}

CIoViewInfoPage::~CIoViewInfoPage() = default;

// Runs at every draw and stores nothing, so the next erase picks up whatever text the language
// lookup then returns.
CString CIoViewInfoPage::CellText(const T_InfoPageCell& cell)
{
  return cell.key ? GetLanguageText(cell.key, cell.text) : CString(cell.text);
}

int CIoViewInfoPage::OnCreate(LPCREATESTRUCT)
{
  // The base creation is not run: the pages have no page keys or deferred requests.
  InitialIoViewFace(this);
  if (m_GridCtrl.GetSafeHwnd()) return 1;
  m_GridCtrl.Create(CRect(0, 0, 0, 0), this, 1, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  m_GridCtrl.SetTextColor(CLR_DEFAULT);
  m_GridCtrl.SetFixedTextColor(CLR_DEFAULT);
  m_GridCtrl.SetTextBkColor(CLR_DEFAULT);
  m_GridCtrl.SetGridBkColor(CLR_DEFAULT);
  m_GridCtrl.SetFixedBkColor(CLR_DEFAULT);
  m_GridCtrl.SetChangedCellTimer(1);
  const LOGFONT* font = GetIoViewFont(ESFBig);
  // A grid has four default cells, one for each fixed/non-fixed combination of row and column, and
  // each holds its own format and font, so all four are set.
  for (BOOL fixedRow : {FALSE, TRUE})
    for (BOOL fixedCol : {FALSE, TRUE}) {
      m_GridCtrl.GetDefaultCell(fixedRow, fixedCol)->SetFormat(kRightFormat);
      m_GridCtrl.GetDefaultCell(fixedRow, fixedCol)->SetFont(font);
    }
  m_GridCtrl.SetRowNumbering(FALSE);
  m_GridCtrl.EnableSelection(FALSE);
  m_GridCtrl.EnableGridLines(0);
  m_GridCtrl.AutoSize();
  m_GridCtrl.ExpandToFit();
  return 1;
}

void CIoViewInfoPage::OnSize(UINT, int, int)
{
  CRect client;
  GetClientRect(&client);
  m_RectPanel = client;
  // The panel gives way first: with a panel height of 120, a client 300 high leaves the grid 120
  // to 300, while a client 80 high gives an 80-pixel panel and an empty grid.
  m_RectPanel.bottom = std::min(client.bottom, client.top + m_iPanelHeight);
  m_RectGrid = client;
  m_RectGrid.top = m_RectPanel.bottom;
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.MoveWindow(m_RectGrid, TRUE);
  ShapeGrid();
}

void CIoViewInfoPage::OnPaint(CDC*)
{
  if (!IsWindowVisible()) return;
  if (IsParentInSplitDrag())
    LockRedraw();
  else
    UnLockRedraw();
}

// Row 0 starts one cell height down, below the title. Integer division drops the remainder: a
// panel 805 wide with 8 columns gives 100-pixel cells and leaves 5 pixels unused at the right; row
// 2, column 3 is then x 300 to 400, y 60 to 80.
CRect CIoViewInfoPage::GetCellRect(int iRow, int iColumn) const
{
  const int w = m_iTableColumns > 0 ? m_RectPanel.Width() / m_iTableColumns : 0;
  if (w <= 0 || m_RectPanel.IsRectEmpty()) return CRect();
  const int left = m_RectPanel.left + iColumn * w;
  const int top = m_RectPanel.top + KInfoPageCellHeight + KInfoPageCellHeight * iRow;
  return CRect(left, top, left + w, top + KInfoPageCellHeight);
}

BOOL CIoViewInfoPage::OnEraseBkgnd(CDC* pDC)
{
  if (!pDC || m_RectPanel.IsRectEmpty()) return TRUE;
  CDC memory;
  if (!memory.CreateCompatibleDC(pDC)) return TRUE;
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(pDC, m_RectPanel.right, m_RectPanel.bottom);
  CBitmap* oldBitmap = memory.SelectObject(&bitmap);
  // Saved after the bitmap is selected, so RestoreDC undoes DrawPanel's changes yet leaves the
  // bitmap in place for the copy.
  const int saved = memory.SaveDC();
  DrawPanel(memory);
  memory.RestoreDC(saved);
  pDC->BitBlt(m_RectPanel.left, m_RectPanel.top, m_RectPanel.Width(), m_RectPanel.Height(), &memory, m_RectPanel.left,
              m_RectPanel.top, SRCCOPY);
  memory.SelectObject(oldBitmap);
  return TRUE;
}

void CIoViewInfoPage::DrawPanel(CDC& dc)
{
  CFont* oldFont = dc.SelectObject(GetIoViewFontObject(ESFNormal));
  dc.FillSolidRect(&m_RectPanel, GetIoViewColor(ESCBackground));
  dc.SetTextColor(GetIoViewColor(ESCText));
  dc.SetBkMode(TRANSPARENT);
  CPen pen(PS_SOLID, 1, GetIoViewColor(ESCGridLine));
  CPen* oldPen = dc.SelectObject(&pen);
  // The bottom edge is exclusive, so the line sits on the panel's last pixel row; one lower would
  // fall in the grid's area.
  dc.MoveTo(m_RectPanel.left, m_RectPanel.bottom - 1);
  dc.LineTo(m_RectPanel.right, m_RectPanel.bottom - 1);
  CRect title(m_RectPanel.left, m_RectPanel.top, m_RectPanel.right, m_RectPanel.top + KInfoPageCellHeight);
  dc.DrawText(GetLanguageText(m_pszTitleKey, m_pszTitle), -1, &title, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  for (const T_InfoPageCell& cell : m_aCells) {
    CRect r = GetCellRect(cell.iRow, cell.iColumn);
    if (r.IsRectEmpty()) continue;
    dc.DrawText(CellText(cell), -1, &r, (cell.iColumn == 0 ? DT_LEFT : DT_CENTER) | DT_VCENTER | DT_SINGLELINE);
  }
  // The pen is local and must leave the DC before it is destroyed.
  dc.SelectObject(oldPen);
  dc.SelectObject(oldFont);
}

BOOL CIoViewInfoPage::PreTranslateMessage(MSG* pMsg)
{
  if (pMsg->message != WM_RBUTTONDOWN) return FALSE;
  ShowPageMenu();
  return TRUE;
}

void CIoViewInfoPage::ShowPageMenu() { TrackPageMenu565(); }
