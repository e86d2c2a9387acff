/*
 * Implements the report grid's cell: its colours and fonts, in-place editing and a step-by-step
 * drawing routine. Colours and fonts come from the cell's own value first, then from the face of
 * the parent view, then from the store's face. Draw, DrawClipped and the value cells all enter
 * DrawReport, each with its own path; there the background, header frame, image, sort arrow, text
 * and borders follow in an order that matters, because later steps paint over earlier ones and use
 * the rectangle those have shrunk. Edit switches key routing off, and EndEdit and OnEndEdit switch
 * it back on.
 */
#include "controls/grid/GridCellSys.h"

#include <algorithm>
#include <cstring>

#include "controls/FaceInterface.h"
#include "controls/KeyRoutingHook.h"
#include "controls/grid/GridCtrl.h"
#include "controls/grid/GridCtrlSys.h"
#include "controls/grid/InPlaceEdit.h"
#include "platform/gui/Brush.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/Pen.h"
#include "platform/gui/SystemInfo.h"

IMPLEMENT_DYNCREATE(CGridCellSys, CGridCellBase)

namespace {

// The font objects of the faces: four for views (shared by all views, as their fonts are one scheme)
// and four for the store, each rebuilt only when the face font it was made from changes.
class CGridFaceFonts
{
public:
  static CGridFaceFonts& Instance()
  {
    static CGridFaceFonts fonts;
    return fonts;
  }
  CFont* Get(bool bView, const LOGFONT& lf, int nIndex)
  {
    // An index outside 0 to 3 is clamped to the nearest slot, so 7 uses slot 3.
    Slot& slot = m_slots[bView ? 0 : 1][std::clamp(nIndex, 0, 3)];
    // The comparison is bytewise, so different bytes behind the face name's terminator also count
    // as a change; that costs a rebuild and nothing else.
    if (!slot.font.GetSafeHandle() || std::memcmp(&slot.lf, &lf, sizeof(LOGFONT)) != 0) {
      // The CFont object stays the same and only its handle is replaced, so pointers handed out
      // earlier now give the new font. It must not be selected into a device context while this
      // happens.
      slot.font.DeleteObject();
      slot.font.CreateFontIndirect(&lf);
      slot.lf = lf;
    }
    return &slot.font;
  }
  // The one object handed out for cells with a font of their own.
  CFont& Own() { return m_own; }

private:
  struct Slot
  {
    CFont font;
    LOGFONT lf{};
  };
  // The first index is 0 for views and 1 for the store, the second is the font index.
  Slot m_slots[2][4];
  CFont m_own;
};

bool IsLeftAligned(UINT format) { return !(format & (DT_RIGHT | DT_CENTER)); }

// A one-pixel solid pen selected for the life of the object.
class PenScope
{
public:
  PenScope(CDC* pDC, COLORREF clr) : m_dc(pDC), m_pen(PS_SOLID, 1, clr) { m_old = pDC->SelectObject(&m_pen); }
  // The destructor body runs before m_pen is destroyed, so the pen has left the device context by
  // the time it is deleted. The device context must outlive this object.
  ~PenScope() { m_dc->SelectObject(m_old); }

private:
  CDC* m_dc;
  CPen m_pen;
  CPen* m_old;
};

void Line(CDC* pDC, int x1, int y1, int x2, int y2)
{
  // LineTo leaves out its end point: a line from 0 to 5 paints 0 to 4. Callers choose their end
  // coordinates with that in mind.
  pDC->MoveTo(x1, y1);
  pDC->LineTo(x2, y2);
}

// An arrow: a two-pixel shaft from y0 to y1 and a head at yHead with its wings at yWing.
void DrawArrow(CDC* pDC, int x, int y0, int y1, int yHead, CPoint leftWing, CPoint rightWing)
{
  Line(pDC, x, y0, x, y1);
  Line(pDC, x + 1, y0, x + 1, y1);
  // The head runs from the shaft to the left wing, across to the right wing and back to the second
  // shaft column; the last short line closes it.
  pDC->MoveTo(x, yHead);
  pDC->LineTo(leftWing.x, leftWing.y);
  pDC->LineTo(rightWing.x, rightWing.y);
  pDC->LineTo(x + 1, yHead);
  pDC->LineTo(x, yHead);
}

void FillRectWith(CDC* pDC, const CRect& rc, COLORREF clr)
{
  CBrush brush(clr);
  if (brush.GetSafeHandle()) pDC->FillRect(&rc, &brush);
}

}  // namespace

// Virtual dispatch does not reach a derived class during construction, so the qualified name
// states which Reset runs. Derived classes must initialise their own fields.
CGridCellSys::CGridCellSys() { CGridCellSys::Reset(); }

CGridCellSys::~CGridCellSys() = default;

void CGridCellSys::Reset()
{
  CGridCellBase::Reset();
  m_strText.Empty();
  m_lParam = 0;
  m_nImage = -1;
  m_nFormat = 0x824;
  // kNoColour makes TextColour, BackColour and UpdateColour fall back to the face colour of the
  // matching index set below.
  m_crFgClr = kNoColour;
  m_crBkClr = kNoColour;
  m_crUpdateClr = kNoColour;
  m_plfFont.reset();
  m_nMargin = 1;
  m_bEditing = FALSE;
  // A reset cell belongs to no grid, and DrawReport returns FALSE until it has one again.
  m_pGrid = nullptr;
  m_pEditWnd = nullptr;
  m_nTextClrIndex = 1;
  m_nBackClrIndex = 0;
  m_nUpdateClrIndex = 35;
  m_nFontIndex = 0;
}

void CGridCellSys::SetFlashCount(int nCount)
{
  m_nFlashCount = nCount;
  if (nCount > 0) NoteFlashing();
}

void CGridCellSys::SetTextChanged(LPCTSTR szText, BOOL bCompare)
{
  const CString text = szText ? szText : L"";
  // With bCompare an unchanged text causes neither the changed state nor a flash. Without it, even
  // the same text flashes again. A null text counts as empty.
  if (bCompare && text == m_strText) return;
  SetState(GetState() | GVIS_CHANGED);
  SetFlashCount(5);
  m_strText = text;
}

void CGridCellSys::SetFont(const LOGFONT* plf)
{
  if (!plf) {
    m_plfFont.reset();
    return;
  }
  // The struct is copied into storage the cell owns, so the caller's may go away after the call.
  // Null, handled above, returns the cell to its face font.
  if (!m_plfFont) m_plfFont = std::make_unique<LOGFONT>();
  *m_plfFont = *plf;
}

void CGridCellSys::SetMark(const CString& strText, COLORREF clr)
{
  m_strMark = strText;
  m_crMark = clr;
}

// ---- faces ----

IControlFace* CGridCellSys::FaceOf(CGridCtrl* pGrid)
{
  if (IControlFace* face = GetParentFace(pGrid)) return face;
  return GetStoreFace();
}

bool CGridCellSys::InView(CGridCtrl* pGrid) { return GetParentFace(pGrid) != nullptr; }

COLORREF CGridCellSys::FaceColor(CGridCtrl* pGrid, int nKey)
{
  if (IControlFace* face = FaceOf(pGrid)) return face->GetFaceColor(nKey);
  // Neither a view nor the store (tools, early start-up): plain window colours.
  switch (nKey) {
    case ESCBackground: return ::GetSysColor(COLOR_WINDOW);
    case ESCGridSelected: return ::GetSysColor(COLOR_HIGHLIGHT);
    default: return ::GetSysColor(COLOR_WINDOWTEXT);
  }
}

LOGFONT* CGridCellSys::GetFont()
{
  if (m_plfFont) return m_plfFont.get();
  IControlFace* face = FaceOf(m_pGrid);
  if (!face) return nullptr;
  // The member keeps the returned pointer valid after this call, but the next call that falls back
  // to the face font overwrites it. Callers that need the values for longer must copy them.
  m_lfFace = face->GetFaceFont(m_nFontIndex);
  return &m_lfFace;
}

CFont* CGridCellSys::GetFontObject()
{
  CGridFaceFonts& fonts = CGridFaceFonts::Instance();
  if (m_plfFont) {
    // One CFont serves every cell with a font of its own and is rebuilt on each call. The result
    // therefore holds only until the next such call and must be used before then.
    CFont& own = fonts.Own();
    own.DeleteObject();
    own.CreateFontIndirect(m_plfFont.get());
    return &own;
  }
  return FaceFontObject(m_nFontIndex);
}

CFont* CGridCellSys::FaceFontObject(int nIndex)
{
  IControlFace* face = FaceOf(m_pGrid);
  if (!face) return nullptr;
  // The view flag selects the slot set, so a view font and a store font with the same index do not
  // keep evicting each other.
  return CGridFaceFonts::Instance().Get(InView(m_pGrid), face->GetFaceFont(nIndex), nIndex);
}

COLORREF CGridCellSys::TextColour() { return m_crFgClr != kNoColour ? m_crFgClr : FaceColor(m_nTextClrIndex); }
COLORREF CGridCellSys::BackColour() { return m_crBkClr != kNoColour ? m_crBkClr : FaceColor(m_nBackClrIndex); }
COLORREF CGridCellSys::UpdateColour()
{
  return m_crUpdateClr != kNoColour ? m_crUpdateClr : FaceColor(m_nUpdateClrIndex);
}

COLORREF CGridCellSys::PartialFillColour()
{
  // Within a view the face background wins even over the cell's own background; only outside a
  // view does the own colour count.
  if (InView(m_pGrid)) return FaceColor(ESCBackground);
  if (m_crBkClr != kNoColour) return m_crBkClr;
  // Outside a view and without an own background: the grid's background, not the no-colour value.
  return m_pGrid ? m_pGrid->GetGridBkColor() : FaceColor(ESCBackground);
}

// ---- measuring ----

BOOL CGridCellSys::GetTextRect(LPRECT pRect)
{
  CImageList* list = m_pGrid ? m_pGrid->GetImageList() : nullptr;
  IMAGEINFO info;
  // Room for the image comes off the right edge whatever the alignment: an image 16 wide with a
  // margin of 1 takes 18 pixels. DrawReport later shifts the text when the image goes on the left.
  if (pRect && list && m_nImage >= 0 && list->GetImageInfo(m_nImage, &info))
    pRect->right -= (info.rcImage.right - info.rcImage.left) + 1 + (int)GetMargin();
  return TRUE;
}

CSize CGridCellSys::GetTextExtent(LPCTSTR szText, CDC* pDC)
{
  // With neither a device context nor a created grid window there is nothing to measure with, so
  // the extent is zero.
  if (!pDC && !(m_pGrid && m_pGrid->GetSafeHwnd())) return CSize(0, 0);
  if (!szText) szText = L"";
  return CGridCellBase::GetTextExtent(szText, pDC);
}

// ---- editing ----

namespace {

// The grid's own in-place edit; it deletes itself when its window goes.
CWnd* MakeInPlaceEdit(CGridCtrl* pGrid, const CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nCol,
                      const CString& strInitText, UINT nFirstChar)
{
  return CInPlaceEdit::Open((CWnd*)pGrid, rect, dwStyle, nID, nRow, nCol, strInitText, nFirstChar);
}

GRIDEDITFACTORY g_pfnEditFactory = &MakeInPlaceEdit;

}  // namespace

GRIDEDITFACTORY CGridCellSys::SetEditFactory(GRIDEDITFACTORY pfnFactory)
{
  // The factory is shared by all cells. The previous one is returned so that the caller can put it
  // back; after a null factory, Edit opens nothing and returns FALSE.
  GRIDEDITFACTORY old = g_pfnEditFactory;
  g_pfnEditFactory = pfnFactory;
  return old;
}

BOOL CGridCellSys::Edit(int nRow, int nCol, CRect rect, CPoint point, UINT nID, UINT nChar)
{
  // A cell already being edited passes the typed character on to its open window instead of
  // opening a second one.
  if (m_bEditing) {
    if (m_pEditWnd && m_pEditWnd->GetSafeHwnd()) m_pEditWnd->SendMessage(WM_CHAR, nChar, 0);
    return TRUE;
  }
  IKeyRoutingSwitch* routing = GetKeyRoutingSwitch();
  if (routing) routing->SetKeyRoutingOn(FALSE);
  const UINT format = GetFormat();
  const DWORD style = ((format & DT_RIGHT) ? ES_RIGHT : (format & DT_CENTER) ? ES_CENTER : ES_LEFT) | ES_UPPERCASE;
  // The flag is set before the factory runs, so a nested call during window creation takes the
  // branch above and cannot open another edit.
  m_bEditing = TRUE;
  m_pEditWnd = g_pfnEditFactory ? g_pfnEditFactory(m_pGrid, rect, style, nID, nRow, nCol, m_strText, nChar) : nullptr;
  if (!m_pEditWnd) {
    // No edit window: nothing is open, so the main frame gets its keys back at once and the edit is reported
    // as not opened (TRUE would report a failure as success and leave the frame's keys off).
    m_bEditing = FALSE;
    if (routing) routing->SetKeyRoutingOn(TRUE);
    return FALSE;
  }
  return TRUE;
}

void CGridCellSys::EndEdit()
{
  // The edit window is told that it lost the focus and is left to finish by itself. This method
  // clears neither m_bEditing nor m_pEditWnd; OnEndEdit does that.
  if (m_pEditWnd && m_pEditWnd->GetSafeHwnd()) m_pEditWnd->SendMessage(WM_KILLFOCUS, 0, 0);
  if (IKeyRoutingSwitch* routing = GetKeyRoutingSwitch()) routing->SetKeyRoutingOn(TRUE);
}

void CGridCellSys::OnEndEdit()
{
  if (IKeyRoutingSwitch* routing = GetKeyRoutingSwitch())
    if (!routing->IsKeyRoutingOn()) routing->SetKeyRoutingOn(TRUE);
  m_bEditing = FALSE;
  // The pointer is dropped, not deleted, because the grid's own edit window deletes itself.
  m_pEditWnd = nullptr;
}

// ---- drawing ----

void CGridCellSys::DrawDottedLine(CDC* pDC, int x1, int y1, int x2, int y2, COLORREF clr)
{
  if (!pDC) return;
  // Dots fall on even coordinates, not on every second pixel from the start, so lines of
  // neighbouring cells join without a break in the pattern: from 3 to 8 the dots are at 4 and 6. A
  // slanting line draws nothing.
  if (y1 == y2) {
    for (int x = x1; x < x2; ++x)
      if (x % 2 == 0) pDC->SetPixel(x, y1, clr);
  } else if (x1 == x2) {
    for (int y = y1; y < y2; ++y)
      if (y % 2 == 0) pDC->SetPixel(x1, y, clr);
  }
}

BOOL CGridCellSys::Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd)
{
  return DrawReport(pDC, nRow, nCol, rect, bEraseBkgnd, E_DrawPath::Report);
}

BOOL CGridCellSys::DrawClipped(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd)
{
  return DrawReport(pDC, nRow, nCol, rect, bEraseBkgnd, E_DrawPath::Clipped);
}

BOOL CGridCellSys::DrawReport(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd, E_DrawPath path)
{
  // A value cell skips the merge test below, handles partial visibility in its own way and leaves
  // its content to DrawValueContent.
  const bool value = path == E_DrawPath::Value;
  // 1. A cell covered by another cell's merge is drawn by that cell.
  if (!value && !IsShow() && !IsMergeOrigin()) return TRUE;
  // 2.
  CGridCtrl* grid = m_pGrid;
  // Everything below uses grid and pDC unchecked and relies on this test. An empty rectangle also
  // counts as not drawn.
  if (!grid || !pDC || rect.Width() < 1 || rect.Height() < 1) return FALSE;
  // 3.
  const int style = grid->GetSelectStyle();
  // Focus and selection are painted only while the grid has the keyboard focus or is set to show
  // them at all times.
  const bool active = CWnd::GetFocus() == grid || grid->GetShowSelectionAlways();
  const bool inView = InView(grid);
  const int gridLines = grid->GetGridLines();
  CRect client;
  grid->GetClientRect(&client);

  // 4. Header cells take the face background.
  if (IsFixed()) {
    // A value header takes the face background only when it has none of its own. A report header
    // is overwritten on every draw, unless it lies outside a view in a grid that uses its own
    // colours.
    if (path == E_DrawPath::Value) {
      if (m_crBkClr == kNoColour) SetBackClr(FaceColor(ESCBackground));
    } else if (inView || path == E_DrawPath::Clipped) {
      SetBackClr(FaceColor(ESCBackground));
    } else {
      auto* sys = dynamic_cast<CGridCtrlSys*>(grid);
      if (!(sys && sys->GetUseOwnColors())) SetBackClr(FaceColor(ESCBackground));
    }
  }

  // 5. Visibility.
  const bool outside = rect.left < client.left || rect.right > client.right || rect.top < client.top ||
                       rect.bottom > client.bottom;
  // Only a value cell can become partial. A report cell that sticks out returns from the next
  // block, and a clipped one goes on to be drawn in full.
  bool partial = false;
  // DrawClipped enters this method again with the Clipped path, which fails this test, so the
  // recursion is one level deep. It is taken for cells cut at the left or right but whole in
  // height.
  if (outside && path == E_DrawPath::Report) {
    // 19a.
    if (grid->GetClipPartialCells() && (rect.left < client.left || rect.right > client.right) &&
        rect.top >= client.top && rect.bottom <= client.bottom)
      return DrawClipped(pDC, nRow, nCol, rect, bEraseBkgnd);
    const COLORREF fill = PartialFillColour();
    // 19b.
    if (grid->GetPartialCellsBackOnly()) {
      pDC->FillSolidRect(CRect(rect.left, rect.top, rect.right, rect.bottom + 1), fill);
      DrawBorderOnEdges(pDC, rect);
      return TRUE;
    }
    // 19c.
    pDC->FillSolidRect(
        CRect((gridLines & GVL_VERT) ? rect.left : rect.left - 1, rect.top, rect.right + 1, rect.bottom + 1), fill);
    if (IsFixed()) {
      if (gridLines) {
        PenScope pen(pDC, FaceColor(ESCGridLine));
        pDC->MoveTo(rect.left, rect.top);
        pDC->LineTo(rect.left, rect.bottom);
        pDC->LineTo(rect.right, rect.bottom);
        pDC->LineTo(rect.right, rect.top);
        pDC->LineTo(rect.left, rect.top);
      }
    }
    return TRUE;
  }
  if (outside && value && grid->GetVisibilityTestMode()) {
    // Without grid lines a cut value cell is just filled. With them it goes on as partial and gets
    // its background and, in a header, its frame, but no sort arrow and no plain text.
    if (!gridLines) {
      COLORREF fill = m_crBkClr;
      if (fill == kNoColour) fill = inView ? FaceColor(ESCBackground) : grid->GetGridBkColor();
      pDC->FillSolidRect(CRect(rect.left - 1, rect.top, rect.right + 1, rect.bottom + 1), fill);
      return TRUE;
    }
    partial = true;
  }

  // 6.
  const int saved = pDC->SaveDC();
  pDC->SetBkMode(TRANSPARENT);

  // 7.
  COLORREF crText = TextColour();
  COLORREF crBack = BackColour();
  // A background of the cell's own is painted even when the caller asks for no erase, as it would
  // not show otherwise.
  if (m_crBkClr != kNoColour) bEraseBkgnd = TRUE;
  const COLORREF crUpdate = UpdateColour();
  COLORREF crSel = crBack;
  const bool flashing = IsFlashing();
  // A flash starts at a count of 5, and the update colour applies only below that, so a cell drawn
  // while the count is still 5 keeps its normal text colour.
  const COLORREF crFlash = flashing && GetFlashCount() < 5 ? crUpdate : crText;

  // 8.
  const bool fillStyle = value ? style != 1 : style == 0;
  // crSel always takes the selection colour here, for the underline of style 1, while crBack takes
  // it only if the style fills the cell. Value cells fill in every style but 1, report cells in
  // style 0 alone.
  if (active && IsSelected()) {
    crSel = FaceColor(ESCGridSelected);
    if (fillStyle) crBack = crSel;
  }

  // 9. Background.
  auto underline = [&](const CRect& widened) {
    // The rectangle passed in is one pixel larger than the cell, so this is the cell's last row: a
    // cell from 0 to 20 arrives as 0 to 21 and gets its line in row 19.
    pDC->FillSolidRect(CRect(widened.left, widened.bottom - 2, widened.right, widened.bottom - 1), crSel);
    pDC->SetBkColor(crBack);
  };
  if (active && (IsFocused() || IsDropHighlighted())) {
    if (IsSelected()) bEraseBkgnd = TRUE;
    if (flashing && !partial) {
      crText = crFlash;
      bEraseBkgnd = TRUE;
    }
    // The extra pixel lets the fill reach the grid line at the right and bottom. With grid lines
    // it is taken back before the focus frame, which then stays inside them, and without them
    // afterwards; both ways rect ends as it began.
    rect.right++;
    rect.bottom++;
    if (bEraseBkgnd) {
      FillRectWith(pDC, rect, crBack);
      if (style == 1) underline(rect);
    }
    if (gridLines) {
      rect.right--;
      rect.bottom--;
    }
    if (grid->GetFrameFocusCell() && grid->IsSelectable() && fillStyle) {
      CBrush frame(crText);
      if (frame.GetSafeHandle()) pDC->FrameRect(&rect, &frame);
    }
    if (!gridLines) {
      rect.right--;
      rect.bottom--;
    }
  } else if (active && IsSelected()) {
    if (flashing) crText = crFlash;
    rect.right++;
    rect.bottom++;
    FillRectWith(pDC, rect, crBack);
    if (style == 1) {
      // The remaining styles mark the selected row once, in its first column.
      underline(rect);
    } else if (style != 0 && !value && nCol == 0) {
      // The row marker: a white arrow pointing right, outlined in black.
      const int h = rect.Height();
      const POINT marker[] = {{rect.left + 1, rect.top + 7},    {rect.left + 6, rect.top + 7},
                              {rect.left + 6, rect.top + 3},    {rect.left + 14, rect.top + h / 2},
                              {rect.left + 6, rect.bottom - 3}, {rect.left + 6, rect.bottom - 7},
                              {rect.left + 1, rect.bottom - 7}};
      CBrush white(RGB(255, 255, 255));
      CPen black(PS_SOLID, 1, RGB(0, 0, 0));
      CBrush* oldBrush = pDC->SelectObject(&white);
      CPen* oldPen = pDC->SelectObject(&black);
      pDC->Polygon(marker, 7);
      pDC->SelectObject(oldPen);
      pDC->SelectObject(oldBrush);
    }
    rect.right--;
    rect.bottom--;
  } else {
    if (flashing) {
      crText = crFlash;
      // The text changes colour in place, so the background has to be painted first or the old
      // glyphs would show around the new ones.
      bEraseBkgnd = TRUE;
    }
    if (bEraseBkgnd) FillRectWith(pDC, CRect(rect.left, rect.top, rect.right + 1, rect.bottom + 1), crBack);
  }

  // 10. Header frame.
  if (IsFixed()) {
    if (gridLines) {
      CRect frame = rect;
      if (grid->GetClampFixedFrame()) {
        // The frame starts one pixel further left and up, on the edge of the previous cell, but
        // does not leave the client area.
        frame.left = std::max(frame.left - 1, client.left);
        frame.top = std::max(frame.top - 1, client.top);
      }
      PenScope pen(pDC, FaceColor(ESCGridLine));
      pDC->MoveTo(frame.left, frame.top);
      pDC->LineTo(frame.left, frame.bottom);
      pDC->LineTo(frame.right, frame.bottom);
      pDC->LineTo(frame.right, frame.top);
      pDC->LineTo(frame.left, frame.top);
    }
    if (partial) {
      // A partial header ends with its background and frame; FALSE reports that its content was
      // not drawn.
      pDC->RestoreDC(saved);
      return FALSE;
    }
    // The content moves in by a pixel to keep clear of the frame. Only a clipped header without
    // grid lines keeps the full rectangle.
    if (gridLines || path != E_DrawPath::Clipped) rect.DeflateRect(1, 1);
  }

  // 11.
  if (!pDC->IsPrinting())
    if (CFont* font = GetFontObject()) pDC->SelectObject(font);

  // 12.
  const int margin = (int)GetMargin();
  // From here on rect is the content area: a cell from 0 to 100 with a margin of 1 becomes 1 to
  // 100. The border step draws from this smaller rectangle, which is why its offsets point
  // outwards.
  rect.DeflateRect(margin, margin);
  rect.right++;
  rect.bottom++;
  CRect rcText = rect;
  GetTextRect(&rcText);

  // 13. Image.
  CImageList* images = grid->GetImageList();
  IMAGEINFO info;
  if (images && m_nImage >= 0 && images->GetImageInfo(m_nImage, &info)) {
    const int w = info.rcImage.right - info.rcImage.left;
    const int h = info.rcImage.bottom - info.rcImage.top;
    int x;
    // GetTextRect has already freed a gap at the right. Centred and right-aligned cells centre the
    // image in it: a gap of 18 and an image of 16 give an offset of 1. Left-aligned cells put the
    // image at the left and start the text behind it.
    if (GetFormat() & (DT_CENTER | DT_RIGHT)) {
      x = rcText.right + (rect.right - rcText.right - w) / 2;
    } else {
      rcText.left += w + 1;
      x = rect.left + 1;
    }
    images->Draw(pDC, m_nImage, CPoint(x, rect.top + (rect.Height() - h) / 2), ILD_NORMAL);
  }

  // 14.
  if (nRow == 0 && nCol == grid->GetSortColumn() && !partial) DrawSortArrow(pDC, rect, value, &rcText);

  // 15. Text.
  rcText.right++;
  rcText.bottom++;
  pDC->SetTextColor(crText);
  pDC->SetBkMode(TRANSPARENT);
  if (value) {
    DrawValueContent(pDC, rect, rcText, crText, partial);
  } else {
    const UINT format = GetFormat();
    CRect rcDraw = rcText;
    // Room for the mark is reserved only if the text can spare it: a left-aligned text of 40
    // pixels in a rectangle of 50 with a mark of 15 would have 35 left, so it gets all 50 back.
    rcDraw.right -= GetMarkExtent(pDC).cx;
    if (rcDraw.right < rcDraw.left ||
        (IsLeftAligned(format) && rcDraw.Width() < GetTextExtent(GetText(), pDC).cx))
      rcDraw.right = rcText.right;
    if (m_strText == L"●") {
      // The drawing rectangle shrinks to half the pair's width at the right edge, unless the cell
      // is already no wider than that.
      const CString ring = L"○●";
      const int half = pDC->GetTextExtent(ring).cx / 2;
      if (half < rcDraw.Width()) rcDraw.left = rcDraw.right - half;
      pDC->DrawText(ring, &rcDraw, format | DT_NOPREFIX);
    } else {
      pDC->DrawText(m_strText, &rcDraw, format | DT_NOPREFIX);
      DrawSideMark(pDC, rect, rcDraw, crText);
    }
    // 16.
    DrawCellMark(pDC, rcText, rcDraw);
  }

  // 17.
  if (m_nBorderFlags) DrawBorderLines(pDC, rect, value && IsFixed(), nRow, FaceColor(ESCChartAxisLine));

  // 18.
  pDC->RestoreDC(saved);
  return TRUE;
}

void CGridCellSys::DrawCellMark(CDC* pDC, const CRect& rcText, const CRect& rcDraw)
{
  const T_CellMark* mark = GetCellMark();
  if (mark->iKind == 0) return;
  const int margin = (int)GetMargin();
  const UINT format = GetFormat();
  const int textWidth = GetTextExtent(GetText(), pDC).cx;
  const int markWidth = GetMarkExtent(pDC).cx;
  // The mark follows the text's end. For a centred text 40 wide in a drawing rectangle from 0 to
  // 100 that is 70, and for a left-aligned one it is 40.
  CRect rc = rcText;
  rc.InflateRect(0, margin);
  if (format & DT_CENTER)
    rc.left = rcDraw.right - (rcDraw.Width() - textWidth) / 2;
  else if (format & DT_RIGHT)
    rc.left = rcDraw.right - markWidth;
  else
    rc.left = rcDraw.left + textWidth;
  CFont markFont;
  if (!CreateMarkFont(&markFont)) return;
  CFont* oldFont = pDC->SelectObject(&markFont);
  const COLORREF oldColour = pDC->SetTextColor(mark->clr != kNoColour ? mark->clr : FaceColor(ESCAmount));
  pDC->SetBkMode(TRANSPARENT);
  pDC->DrawText(mark->strText, &rc, DT_SINGLELINE | (mark->iKind == 2 ? DT_BOTTOM : DT_TOP));
  pDC->SetTextColor(oldColour);
  // The mark font has to leave the device context before markFont is destroyed at the end of this
  // method.
  pDC->SelectObject(oldFont);
}

void CGridCellSys::DrawSortArrow(CDC* pDC, const CRect& rc, bool bValueStyle, CRect* pTextRect)
{
  const int L = rc.left, T = rc.top, R = rc.right, B = rc.bottom;
  const int w = GetTextExtent(GetText(), pDC).cx;
  const UINT format = GetFormat();
  PenScope pen(pDC, RGB(255, 0, 0));
  const int y0 = T + 1;
  int x;
  // The value style also trims the caller's text rectangle to keep the text clear of the arrow.
  // The report style below leaves that rectangle alone.
  if (bValueStyle) {
    if (format & DT_CENTER) {
      x = rc.CenterPoint().x - w / 2 - 2;
      pTextRect->left = std::max((int)pTextRect->left, x + 3);
    } else if (format & DT_RIGHT) {
      x = R - w - 3;
      pTextRect->left = std::max((int)pTextRect->left, R - w);
    } else {
      x = L + w + 3;
      pTextRect->right = std::min((int)pTextRect->right, L + w);
    }
    // The shaft is at most 18 pixels long: a content area from 0 to 30 gives 1 to 19, and one from
    // 0 to 15 gives 1 to 14.
    const int y1 = B - T - 2 > 18 ? T + 19 : B - 1;
    if (GetGrid()->GetSortAscending())
      DrawArrow(pDC, x, y0, y1, y0, CPoint(x - 2, y0 + 2), CPoint(x + 3, y0 + 2));
    else
      DrawArrow(pDC, x, y0, y1, y1, CPoint(x - 2, y1 - 2), CPoint(x + 3, y1 - 2));
    return;
  }
  // Fewer than 6 spare pixels leave no room beside the text, so the arrow goes to the left edge,
  // where the text drawn later may cover it.
  const bool narrow = rc.Width() - w < 6;
  if (narrow)
    x = L + 3;
  else if (format & DT_CENTER)
    x = rc.CenterPoint().x - w / 2 - 2;
  else if (format & DT_RIGHT)
    x = R - w - 3;
  else
    x = L + w + 3;
  if (GetGrid()->GetSortAscending()) {
    const int y1 = B - y0 > 18 ? y0 + 18 : B;
    const CPoint left = narrow ? CPoint(L, T + 3) : CPoint(x - 2, T + 3);
    const CPoint right = narrow ? CPoint(L + 6, T + 3) : CPoint(x + 3, T + 3);
    DrawArrow(pDC, x, y0, y1, y0, left, right);
  } else {
    int y1 = B - 1, wings = B - 3;
    // When the shaft is cut to 18 pixels the wings move with it, so they stay two pixels above the
    // tip.
    if (y1 - y0 > 18) {
      y1 = y0 + 18;
      wings = y0 + 16;
    }
    DrawArrow(pDC, x, y0, y1, y1, CPoint(x - 2, wings), CPoint(x + 3, wings));
  }
}

void CGridCellSys::DrawSideMark(CDC* pDC, const CRect& rcCell, const CRect& rcDraw, COLORREF crText)
{
  if (m_strMark.IsEmpty()) return;
  // The mark texts "1" and "-1" select an up or a down arrow and are not printed; any other text
  // is drawn as it is.
  const bool arrow = m_strMark == L"1" || m_strMark == L"-1";
  // The wings reach from 1 to 6 pixels right of the cell's left edge, which the 8 covers.
  const int markWidth = arrow ? 8 : GetTextExtent(m_strMark, pDC).cx;
  // Drawn over the first digits of a value too narrow for both, the mark would make the price read wrong (a
  // plainly wrong figure): the value is shown alone.
  if (!m_strText.IsEmpty() && rcDraw.Width() < GetTextExtent(m_strText, pDC).cx + markWidth) return;
  if (arrow) {
    DrawMarkArrow(pDC, rcCell, m_strMark == L"1");
    return;
  }
  pDC->SetTextColor(m_crMark);
  CRect rc = rcDraw;
  pDC->DrawText(m_strMark, &rc, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
  pDC->SetTextColor(crText);
}

void CGridCellSys::DrawMarkArrow(CDC* pDC, const CRect& rc, bool bUp)
{
  PenScope pen(pDC, m_crMark);
  const int x = rc.left + 3;
  int y0 = rc.top + 2, y1 = rc.bottom - 2;
  // A longer shaft is cut to 18 pixels and centred: a cell from 0 to 40 first gives 2 to 38, then
  // 11 to 29.
  if (y1 - y0 > 18) {
    y0 += (y1 - y0 - 18) / 2;
    y1 = y0 + 18;
  }
  if (bUp)
    DrawArrow(pDC, x, y0, y1, y0, CPoint(x - 2, y0 + 2), CPoint(x + 3, y0 + 2));
  else
    DrawArrow(pDC, x, y0, y1, y1, CPoint(x - 2, y1 - 2), CPoint(x + 3, y1 - 2));
}

void CGridCellSys::DrawBorderLines(CDC* pDC, const CRect& rc, bool bFixedShift, int nRow, COLORREF crFace2)
{
  const COLORREF clr = m_crBorder == (COLORREF)-1 ? crFace2 : m_crBorder;
  const int L = rc.left, T = rc.top, R = rc.right, B = rc.bottom;
  const UINT f = m_nBorderFlags;
  PenScope pen(pDC, clr);
  // Dotted and solid flags are tested separately, so an edge with both ends up solid, as the solid
  // line is drawn second.
  if (f & GCB_DOT_TOP) DrawDottedLine(pDC, L - 3, T - 1, R + 3, T - 1, clr);
  if (f & GCB_TOP) Line(pDC, L - 3, T - 1, R + 3, T - 1);
  if (f & GCB_DOT_BOTTOM) DrawDottedLine(pDC, L - 2, B + 1, R + 2, B + 1, clr);
  if (f & GCB_BOTTOM) Line(pDC, L - 3, B + 1, R + 3, B + 1);
  if (f & GCB_DOT_LEFT) DrawDottedLine(pDC, L - 1, T - 2, L - 1, B + 2, clr);
  if (f & GCB_LEFT) Line(pDC, L - 1, T - 2, L - 1, B + 2);
  // A value header has its right line one pixel further out, and in row 0 the solid line starts
  // two pixels lower than in other rows.
  if (bFixedShift) {
    if (f & GCB_DOT_RIGHT) DrawDottedLine(pDC, R + 2, T - 2, R + 2, B + 2, clr);
    if (f & GCB_RIGHT) Line(pDC, R + 2, nRow == 0 ? T - 1 : T - 3, R + 2, B + 2);
  } else {
    if (f & GCB_DOT_RIGHT) DrawDottedLine(pDC, R + 1, T - 2, R + 1, B + 2, clr);
    if (f & GCB_RIGHT) Line(pDC, R + 1, T - 3, R + 1, B + 2);
  }
}

void CGridCellSys::DrawBorderOnEdges(CDC* pDC, const CRect& rc)
{
  const UINT f = m_nBorderFlags;
  if (!f) return;
  const COLORREF clr = m_crBorder == (COLORREF)-1 ? FaceColor(ESCChartAxisLine) : m_crBorder;
  PenScope pen(pDC, clr);
  // This serves cells filled with background only, whose rectangle has not been shrunk by frame or
  // margin, so the lines lie on its edges instead of outside them.
  const int L = rc.left, T = rc.top, R = rc.right, B = rc.bottom;
  if (f & GCB_DOT_TOP) DrawDottedLine(pDC, L, T, R, T, clr);
  if (f & GCB_TOP) Line(pDC, L, T, R, T);
  if (f & GCB_DOT_BOTTOM) DrawDottedLine(pDC, L, B, R, B, clr);
  if (f & GCB_BOTTOM) Line(pDC, L, B, R, B);
  if (f & GCB_DOT_LEFT) DrawDottedLine(pDC, L, T, L, B, clr);
  if (f & GCB_LEFT) Line(pDC, L, T, L, B);
  if (f & GCB_DOT_RIGHT) DrawDottedLine(pDC, R, T, R, B, clr);
  if (f & GCB_RIGHT) Line(pDC, R, T, R, B);
}
