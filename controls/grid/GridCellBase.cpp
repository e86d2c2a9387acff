/*
 * Draws, prints and measures a grid cell through virtual getters, so that a derived cell supplies
 * the values and this code the geometry. Values left unset come from the default cell the grid
 * returns; without a grid, neither Draw nor PrintCell paints. Both save the DC, change it freely
 * and restore it at the end, while the measuring methods put back the font they select.
 * GetCellExtent builds on GetTextExtent and GetMarkExtent, which borrow a window DC when the
 * caller passes none.
 */
#include "controls/grid/GridCellBase.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>

#include "controls/grid/GridCtrl.h"
#include "platform/gui/Brush.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/Pen.h"
#include "platform/gui/SystemInfo.h"

IMPLEMENT_DYNAMIC(CGridCellBase, CObject)

namespace {

// The top byte is 0 in a colour made by RGB, so real black (0) stays distinct from unset.
const COLORREF kNoColour = 0xFF000000;

// The image of a cell when the grid has an image list and the image can be read; its size in *pSize.
bool CellImageSize(CGridCellBase* cell, CSize* pSize)
{
  CGridCtrl* grid = cell->GetGrid();
  CImageList* list = grid ? grid->GetImageList() : nullptr;
  // A negative index means no image. *pSize is written only on success, so callers test the result
  // first.
  if (!list || cell->GetImage() < 0) return false;
  IMAGEINFO info;
  if (!list->GetImageInfo(cell->GetImage(), &info)) return false;
  *pSize = CSize(info.rcImage.right - info.rcImage.left, info.rcImage.bottom - info.rcImage.top);
  return true;
}

// A DC of the cell's grid window for measuring, given back when it goes.
class GridMeasureDC
{
public:
  explicit GridMeasureDC(CGridCellBase* cell)
  {
    m_grid = cell->GetGrid();
    if (m_grid && m_grid->GetSafeHwnd()) m_dc = m_grid->GetDC();
  }
  ~GridMeasureDC()
  {
    if (m_dc) m_grid->ReleaseDC(m_dc);
  }
  CDC* Get() const { return m_dc; }

private:
  CGridCtrl* m_grid = nullptr;
  CDC* m_dc = nullptr;
};

}  // namespace

// Virtual calls in a constructor stop at this class, so a derived cell has to reset its own fields
// itself.
CGridCellBase::CGridCellBase() { Reset(); }

CGridCellBase::~CGridCellBase()
{
  // The grid is reached through the stored pointer, as the derived part that answers GetGrid is
  // already destroyed here. Without this call the grid could keep a pointer to a dead cell.
  if (m_pFlashGrid) m_pFlashGrid->ForgetFlashingCell(this);
}

CGridCellBase& CGridCellBase::operator=(const CGridCellBase& cell)
{
  if (this != &cell) CopyFrom(cell);
  return *this;
}

void CGridCellBase::Reset()
{
  m_nState = 0;
  m_nFlashCount = 0;
  m_CellMark.iKind = 0;
  m_CellMark.clr = kNoColour;
  m_CellMark.strText.Empty();
  m_bMerged = FALSE;
  m_MergeRange = CCellRange(-1, -1, -1, -1);
  m_bCovered = FALSE;
  m_MergeOwner = CCellID(-1, -1);
  m_ptTipOffset = CPoint(-1, -1);
  m_pTipFont.reset();
}

void CGridCellBase::ClearMerge()
{
  m_bMerged = FALSE;
  m_MergeRange = CCellRange(-1, -1, -1, -1);
  m_bCovered = FALSE;
  m_MergeOwner = CCellID(-1, -1);
}

void CGridCellBase::SetTipFont(const LOGFONT* plf)
{
  if (!plf) {
    m_pTipFont.reset();
    return;
  }
  if (!m_pTipFont) m_pTipFont = std::make_unique<LOGFONT>();
  *m_pTipFont = *plf;
}

void CGridCellBase::NoteFlashing()
{
  if (CGridCtrl* grid = GetGrid()) grid->NoteFlashingCell(this);
}

COLORREF CGridCellBase::FlashTextColor(COLORREF crNormal)
{
  // With an update colour set and the cell flashing, count 5 gives crNormal and count 4 the update
  // colour.
  if (!IsFlashing() || GetFlashCount() >= 5) return crNormal;
  const COLORREF update = GetUpdateClr();
  return update == kNoColour ? crNormal : update;
}

CGridCellBase* CGridCellBase::GetDefaultCell()
{
  CGridCtrl* grid = GetGrid();
  return grid ? grid->GetDefaultCell(IsFixedRow(), IsFixedCol()) : nullptr;
}

void CGridCellBase::CopyFrom(const CGridCellBase& cell)
{
  if (&cell == this) return;
  // The source's getters are not const: they may fall back to its default cell.
  CGridCellBase& src = const_cast<CGridCellBase&>(cell);
  // The grid goes first because a CGridCell given a positive flash count registers itself with the
  // grid that GetGrid returns.
  SetGrid(src.GetGrid());
  SetText(src.GetText());
  SetFlashCount(src.GetFlashCount());
  SetImage(src.GetImage());
  SetData(src.GetData());
  SetState(src.GetState());
  // In a CGridCell, GetFormat and GetMargin may answer with the default cell's value, which the
  // copy then holds as its own; unset colours and an unset font stay unset.
  SetFormat(src.GetFormat());
  SetTextClr(src.GetTextClr());
  SetBackClr(src.GetBackClr());
  SetFont(src.IsDefaultFont() ? nullptr : src.GetFont());
  SetMargin(src.GetMargin());
  SetCellMark(*src.GetCellMark());
  SetTipText2(src.GetTipText2());
  SetTipText(src.GetTipText());
  SetUpdateClr(src.GetUpdateClr());
  SetMergeOwner(src.GetMergeOwner().row, src.GetMergeOwner().col);
  SetMergeRange(src.GetMergeRange());
  SetShow(src.IsShow());
}

void CGridCellBase::DrawFixedEdge(CDC* pDC, CRect& rect)
{
  CPen light(PS_SOLID, 1, ::GetSysColor(COLOR_3DHIGHLIGHT));
  CPen dark(PS_SOLID, 1, ::GetSysColor(COLOR_3DDKSHADOW));
  CPen* old = pDC->SelectObject(&light);
  pDC->MoveTo(rect.right, rect.top);
  pDC->LineTo(rect.left, rect.top);
  pDC->LineTo(rect.left, rect.bottom);
  pDC->SelectObject(&dark);
  pDC->MoveTo(rect.right, rect.top);
  pDC->LineTo(rect.right, rect.bottom);
  pDC->LineTo(rect.left, rect.bottom);
  pDC->SelectObject(old);
  // The caller's rectangle loses the pixel the edge took on each side, which keeps later drawing
  // off it.
  rect.DeflateRect(1, 1);
}

BOOL CGridCellBase::Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd)
{
  // 1. A covered cell of a merged block is drawn by the block's top-left cell.
  if (m_bMerged && !IsMergeOrigin() && SkipsMergeCovered()) return TRUE;
  // 2.
  CGridCtrl* grid = GetGrid();
  if (!grid || !pDC || rect.Width() <= 0 || rect.Height() <= 0) return FALSE;
  CGridCellBase* def = GetDefaultCell();
  if (!def) return FALSE;

  // 3.
  const int saved = pDC->SaveDC();
  pDC->SetBkMode(TRANSPARENT);

  // 4.
  COLORREF crText = GetTextClr() == kNoColour ? def->GetTextClr() : GetTextClr();
  COLORREF crBack;
  if (GetBackClr() != kNoColour) {
    crBack = GetBackClr();
    // A colour of the cell's own is painted even when the caller asked for no erasing.
    bEraseBkgnd = TRUE;
  } else {
    crBack = def->GetBackClr();
  }

  // 5.
  const bool flashing = IsFlashing();
  if (IsFocused() || IsDropHighlighted()) {
    if (IsSelected()) {
      crBack = ::GetSysColor(COLOR_HIGHLIGHT);
      crText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
      bEraseBkgnd = TRUE;
    }
    if (flashing) {
      crText = FlashTextColor(crText);
      bEraseBkgnd = TRUE;
    }
    // The fill reaches one pixel further right and down. With grid lines the rectangle shrinks
    // back before the frame is drawn, otherwise after it: a right edge of 100 is filled to 101,
    // framed to 100 or 101, and is 100 again for the steps below.
    rect.right++;
    rect.bottom++;
    if (bEraseBkgnd) {
      CBrush brush(crBack);
      if (brush.GetSafeHandle()) pDC->FillRect(&rect, &brush);
    }
    if (grid->GetGridLines()) {
      rect.right--;
      rect.bottom--;
    }
    if (grid->GetFrameFocusCell()) {
      CBrush frame(crText);
      pDC->FrameRect(&rect, &frame);
    }
    pDC->SetTextColor(crText);
    if (!grid->GetGridLines()) {
      rect.right--;
      rect.bottom--;
    }
  } else if (IsSelected()) {
    // A flashing selected cell keeps its own background instead of the highlight, though its text
    // still takes the highlight text colour.
    if (!flashing) crBack = ::GetSysColor(COLOR_HIGHLIGHT);
    rect.right++;
    rect.bottom++;
    pDC->FillSolidRect(&rect, crBack);
    rect.right--;
    rect.bottom--;
    pDC->SetTextColor(::GetSysColor(COLOR_HIGHLIGHTTEXT));
  } else {
    if (flashing) {
      crText = FlashTextColor(crText);
      bEraseBkgnd = TRUE;
    }
    if (bEraseBkgnd) {
      rect.right++;
      rect.bottom++;
      CBrush brush(crBack);
      if (brush.GetSafeHandle()) pDC->FillRect(&rect, &brush);
      rect.right--;
      rect.bottom--;
    }
    pDC->SetTextColor(crText);
  }

  // 6. The edge of a header cell; sunken in the focus cell's row or column while the grid tracks it.
  if (IsFixed()) {
    const CCellID focus = grid->GetFocusCell();
    if (grid->GetTrackFocusCell() && grid->IsValid(focus) && (focus.row == nRow || focus.col == nCol)) {
      rect.right++;
      rect.bottom++;
      pDC->DrawEdge(&rect, BDR_SUNKENINNER, BF_RECT);
      rect.DeflateRect(1, 1);
    } else {
      DrawFixedEdge(pDC, rect);
    }
  }

  // 7.
  CFont* font = nullptr;
  // When printing, the font the caller selected stays. The object selected here may be shared
  // between cells, so no other cell's GetFontObject may run before the text is drawn.
  if (!pDC->IsPrinting() && (font = GetFontObject()) != nullptr) pDC->SelectObject(font);

  // 8.
  const int margin = (int)GetMargin();
  rect.DeflateRect(margin, margin);
  rect.right++;
  rect.bottom++;

  // 9.
  CSize image;
  if (CellImageSize(this, &image) && rect.left + image.cx <= rect.right && rect.top + image.cy <= rect.bottom)
    grid->GetImageList()->Draw(pDC, GetImage(), CPoint(rect.left, rect.top), ILD_NORMAL);

  // 10. The sort triangle in row 0 of the sort column.
  UINT sortedFormat = 0;
  if (grid->GetSortColumn() == nCol && nRow == 0) {
    // The triangle's box is a square taken from the text height: an M 16 high gives 12. In a
    // rectangle 10 high, 12 is too tall and 10 - 4 leaves 6.
    CSize size = pDC->GetTextExtent(CString(L"M"));
    const int offset = 2;
    size.cy -= offset * 2;
    if (size.cy >= rect.Height()) size.cy = rect.Height() - offset * 2;
    size.cx = size.cy;
    LOGFONT* lf = GetFont();
    const bool vertical = lf && lf->lfEscapement == 900;
    if (rect.left + size.cx < rect.right) {
      const int base = rect.bottom - offset - size.cy;
      const int left = PlaceSortArrow(&rect, size.cx, vertical, &sortedFormat);
      CPen light(PS_SOLID, 0, ::GetSysColor(COLOR_3DHIGHLIGHT));
      CPen shadow(PS_SOLID, 0, ::GetSysColor(COLOR_3DSHADOW));
      CPen* old = pDC->SelectObject(&light);
      if (grid->GetSortAscending()) {
        pDC->MoveTo(left + 1, base + size.cy + 1);
        pDC->LineTo(left + size.cx / 2 + 1, base + 1);
        pDC->LineTo(left + size.cx + 1, base + size.cy + 1);
        pDC->LineTo(left + 1, base + size.cy + 1);
        pDC->SelectObject(&shadow);
        pDC->MoveTo(left, base + size.cy);
        pDC->LineTo(left + size.cx / 2, base);
        pDC->LineTo(left + size.cx, base + size.cy);
        pDC->LineTo(left, base + size.cy);
      } else {
        pDC->MoveTo(left + 1, base + 1);
        pDC->LineTo(left + size.cx / 2 + 1, base + size.cy + 1);
        pDC->LineTo(left + size.cx + 1, base + 1);
        pDC->LineTo(left + 1, base + 1);
        pDC->SelectObject(&shadow);
        pDC->MoveTo(left, base);
        pDC->LineTo(left + size.cx / 2, base + size.cy);
        pDC->LineTo(left + size.cx, base);
        pDC->LineTo(left, base);
      }
      pDC->SelectObject(old);
    }
  }

  // 11.
  GetTextRect(&rect);
  rect.right++;
  rect.bottom++;

  // 12.
  pDC->DrawText(GetText(), -1, &rect, GetFormat() | DT_NOPREFIX | sortedFormat);

  // 13.
  pDC->RestoreDC(saved);
  return TRUE;
}

int CGridCellBase::PlaceSortArrow(CRect* pRect, int nWidth, bool bVertical, UINT* pExtraFormat)
{
  // Centred, with the text rectangle unchanged: left 20, right 100 and width 12 give 54, with 34
  // pixels on either side.
  if (bVertical) return (pRect->right + pRect->left - nWidth) / 2;
  pRect->right -= nWidth;
  return pRect->left;
}

BOOL CGridCellBase::GetTextRect(LPRECT pRect)
{
  CSize image;
  if (pRect && CellImageSize(this, &image)) pRect->left += image.cx + 1 + (int)GetMargin();
  return TRUE;
}

CSize CGridCellBase::GetTextExtent(LPCTSTR szText, CDC* pDC)
{
  CGridCellBase* def = GetDefaultCell();
  auto defaultSize = [def]() {
    auto* d = dynamic_cast<CGridDefaultCell*>(def);
    return d ? CSize(d->GetWidth(), d->GetHeight()) : CSize(0, 0);
  };
  std::unique_ptr<GridMeasureDC> own;
  if (!pDC && szText) {
    own = std::make_unique<GridMeasureDC>(this);
    pDC = own->Get();
  }
  if (!pDC || !szText) return defaultSize();

  CFont* font = GetFontObject();
  CFont* old = font ? pDC->SelectObject(font) : nullptr;
  const UINT format = GetFormat();
  CSize size;
  const CString text(szText);
  if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE)) {
    size = pDC->GetTextExtent(text);
  } else {
    int widest = 0;
    int start = 0;
    // Measures line by line. For AB, a line break and C (length 4), start takes 0 and 3, and 5
    // ends the loop. An empty last line still gets its turn, as start may equal the length.
    while (start <= text.GetLength()) {
      int end = text.Find(L'\n', start);
      if (end < 0) end = text.GetLength();
      widest = std::max(widest, (int)pDC->GetTextExtent(text.Mid(start, end - start)).cx);
      start = end + 1;
    }
    // One pixel more than the widest line, so that DT_CALCRECT breaks only at the text's own line
    // breaks and finds the height.
    CRect rc(0, 0, widest + 1, 0);
    pDC->DrawText(text, &rc, format | DT_CALCRECT);
    size = CSize(rc.Width(), rc.Height());
  }
  if (font) pDC->SelectObject(old);

  const int margin = (int)GetMargin();
  size.cx += 2 * margin;
  size.cy += 2 * margin;
  LOGFONT* lf = GetFont();
  // Quarter-turned text swaps its sides. Text of 60 x 16 with margin 3 is 66 x 22, then 22 x 66,
  // and 22 x 78 with the extra 4 margins.
  if (lf && (lf->lfEscapement == 900 || lf->lfEscapement == -900)) {
    std::swap(size.cx, size.cy);
    size.cy += 4 * margin;
  }
  return size;
}

CSize CGridCellBase::GetCellExtent(CDC* pDC)
{
  CSize size = GetTextExtent(GetText(), pDC);
  size.cx += GetMarkExtent(pDC).cx;
  const int margin = (int)GetMargin();
  CSize image(0, 0);
  if (CellImageSize(this, &image)) {
    // The gap beside the image is added only if there is text wider than its margins. With no
    // mark, a text size of 66 x 22, an image of 16 x 16 and margin 3 give 86 x 23, or 87 x 24 for
    // a header cell.
    if (size.cx > 2 * margin) image.cx += margin;
    image.cy += 2 * margin;
  }
  size.cx += image.cx + 1;
  size.cy = std::max(size.cy, image.cy) + 1;
  if (IsFixed()) {
    size.cx++;
    size.cy++;
  }
  return size;
}

CSize CGridCellBase::GetMarkExtent(CDC* pDC)
{
  const T_CellMark* mark = GetCellMark();
  if (mark->iKind == 0 || mark->strText.IsEmpty()) return CSize(0, 0);
  std::unique_ptr<GridMeasureDC> own;
  if (!pDC) {
    own = std::make_unique<GridMeasureDC>(this);
    pDC = own->Get();
    if (!pDC) return CSize(0, 0);
  }
  CFont markFont;
  if (!CreateMarkFont(&markFont)) return CSize(0, 0);
  CFont* old = pDC->SelectObject(&markFont);
  const CSize size = pDC->GetTextExtent(mark->strText);
  pDC->SelectObject(old);
  return size;
}

BOOL CGridCellBase::CreateMarkFont(CFont* pFont)
{
  CFont* cellFont = GetFontObject();
  if (!cellFont || !pFont) return FALSE;
  LOGFONT lf;
  if (!cellFont->GetLogFont(&lf)) return FALSE;
  wcsncpy(lf.lfFaceName, L"Tahoma", 31);
  lf.lfFaceName[31] = 0;
  lf.lfCharSet = DEFAULT_CHARSET;
  // Two thirds of the cell font's height, but at least 12; the minus sign asks for character
  // height rather than cell height. -24 gives -16, while -15 gives -10 and is raised to -12.
  lf.lfHeight = -(2 * std::abs((int)lf.lfHeight) / 3);
  if (lf.lfHeight > -12) lf.lfHeight = -12;
  lf.lfWidth = 0;
  pFont->DeleteObject();
  return pFont->CreateFontIndirect(&lf);
}

BOOL CGridCellBase::PrintCell(CDC* pDC, int nRow, int nCol, CRect rect)
{
  // Unlike Draw, this skips a covered cell without asking SkipsMergeCovered.
  if (m_bMerged && !IsMergeOrigin()) return TRUE;
  CGridCtrl* grid = GetGrid();
  if (!grid || !pDC || rect.Width() < 1 || rect.Height() < 1) return FALSE;

  const int saved = pDC->SaveDC();
  pDC->SetBkMode(TRANSPARENT);
  // A pixel of slack on each side leaves room for the edge and the fill, which reach past the
  // rectangle's right and bottom; longer text and larger images are cut there.
  pDC->IntersectClipRect(rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1);

  COLORREF crText = RGB(0, 0, 0);
  if (grid->GetPrintColors()) {
    CGridCellBase* def = GetDefaultCell();
    if (!def) {
      // The DC is already saved here, so this early return has to restore it too.
      pDC->RestoreDC(saved);
      return FALSE;
    }
    COLORREF crBack;
    // A header cell takes the default background when it has none. A body cell gets a fill only if
    // its own colour differs from the default, so ordinary cells leave the paper bare.
    if (IsFixed())
      crBack = GetBackClr() != kNoColour ? GetBackClr() : def->GetBackClr();
    else
      crBack = GetBackClr() != kNoColour && GetBackClr() != def->GetBackClr() ? GetBackClr() : kNoColour;
    crText = GetTextClr() != kNoColour ? GetTextClr() : def->GetTextClr();
    if (pDC->GetDeviceCaps(NUMCOLORS) == 2 && crBack == kNoColour)
      crText = RGB((int)(GetRValue(crText) * 0.3), (int)(GetGValue(crText) * 0.59), (int)(GetBValue(crText) * 0.11));
    if (crBack != kNoColour) {
      CRect fill = rect;
      fill.right++;
      fill.bottom++;
      pDC->FillSolidRect(&fill, crBack);
    }
  }
  pDC->SetTextColor(crText);
  // Selected for a printer DC as well, unlike in Draw.
  if (CFont* font = GetFontObject()) pDC->SelectObject(font);

  if (IsFixed() && grid->GetGridLines()) DrawFixedEdge(pDC, rect);
  const int margin = (int)GetMargin();
  // Margins apply only left and right here, and the image is drawn without a test for room, so the
  // clip region alone bounds it.
  rect.DeflateRect(margin, 0);
  CSize image;
  if (CellImageSize(this, &image)) {
    grid->GetImageList()->Draw(pDC, GetImage(), CPoint(rect.left, rect.top), ILD_NORMAL);
    rect.left += image.cx + margin;
  }
  pDC->DrawText(GetText(), -1, &rect, GetFormat() | DT_NOPREFIX);
  pDC->RestoreDC(saved);
  return TRUE;
}

BOOL CGridCellBase::OnSetCursor()
{
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  return TRUE;
}
