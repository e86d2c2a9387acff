/*
 * Works out the insets of the pop-up menus and paints their background, frame and shadow. Two
 * questions decide the numbers throughout: whether the theme has a border, and whether the system
 * draws the shadow. If it does not, the last 4 columns and rows of the window are kept for
 * DrawShadow and the frame ends before them, so the insets, GetFrameRect and both DrawBorder
 * methods must change together. RecordOf leads from the QMenu to the hook's record and so to the
 * menu whose colours are used.
 */
#include "controls/menu/MenuTheme.h"

#include <QMenu>

#include <vector>

#include "controls/menu/NewMenu.h"
#include "controls/menu/NewMenuColors.h"
#include "controls/menu/NewMenuHook.h"
#include "platform/gui/DC.h"
#include "platform/gui/QtBridge.h"

namespace {

void FrameOnePixel(CDC* pDC, const CRect& rect, COLORREF color) { pDC->Draw3dRect(&rect, color, color); }

}  // namespace

// m_BorderBottomRight keeps the answer HasDropShadow gave at construction, while the methods below
// ask anew on each call. Without the system's shadow, 5 is 4 shadow columns and the frame line; 6
// has one band row more.
CMenuTheme::CMenuTheme(UINT nThemeId, UINT nFlags, MenuMeasureRoutine measure)
  : m_ThemeId(nThemeId),
    m_Flags(nFlags),
    m_pMeasureItem(measure),
    m_pDrawItem(&CNewMenu::DrawItemFrost),
    m_pDrawTitle(&CNewMenu::PaintMenuTitle),
    m_BorderTopLeft(2, 2),
    m_BorderBottomRight(HasDropShadow() ? CSize(2, 2) : CSize(5, 6))
{
}

CMenuHookData* CMenuTheme::RecordOf(QMenu* pMenu) { return CNewMenuHook::FindHookData(pMenu); }

CRect CMenuTheme::ClientRectOf(QMenu* pMenu, int* pWidth, int* pHeight)
{
  const int w = pMenu ? pMenu->width() : 0;
  const int h = pMenu ? pMenu->height() : 0;
  if (pWidth) *pWidth = w;
  if (pHeight) *pHeight = h;
  const CRect inset = platform::GetPopupFrameInset(pMenu);
  // The right and bottom insets are widths, not coordinates: a window 200 wide with a right inset
  // of 5 has its client edge at 195. A null menu counts as 0 x 0.
  return CRect(inset.left, inset.top, w - inset.right, h - inset.bottom);
}

BOOL CMenuTheme::OnMenuWindowInit(QMenu* pMenu)
{
  CMenuHookData* record = RecordOf(pMenu);
  // Bit 2 of the record's flags is set only past this test; OnMenuWindowRelease clears it again.
  if (!record || !record->m_DrawFlag || !HasBorder()) return FALSE;
  record->m_Flags |= 2;
  return TRUE;
}

BOOL CMenuTheme::OnMenuWindowRelease(QMenu* pMenu)
{
  CMenuHookData* record = RecordOf(pMenu);
  if (!record) return TRUE;
  // The handle may have no CNewMenu behind it, and then nobody is told.
  if (CNewMenu* menu = NewMenuOf(record->m_hMenu)) menu->OnPopupClosing();
  record->m_Flags &= ~2u;
  return TRUE;
}

BOOL CMenuTheme::AdjustClientArea(QMenu*, RECT* pRect)
{
  if (!HasBorder() || !pRect) return FALSE;
  const bool shadow = HasDropShadow();
  // Without the system's shadow, (0, 0, 200, 100) becomes (2, 2, 195, 94).
  pRect->left += m_BorderTopLeft.cx;
  pRect->top += m_BorderTopLeft.cy;
  pRect->right -= shadow ? 2 : 5;
  pRect->bottom -= shadow ? 2 : 6;
  return FALSE;
}

BOOL CMenuTheme::AdjustWindowPos(QMenu*, RECT* pWindowRect)
{
  if (!HasBorder()) return FALSE;
  if (pWindowRect) {
    // Top and bottom move together, so the height stays the same.
    pWindowRect->top -= 1;
    pWindowRect->bottom -= 1;
  }
  return TRUE;
}

BOOL CMenuTheme::GetFrameRect(QMenu* pMenu, RECT* pRect)
{
  if (!pMenu || !pRect) return FALSE;
  *pRect = platform::FromQRect(pMenu->geometry());
  if (HasBorder()) {
    const int far = HasDropShadow() ? 3 : 7;
    pRect->left += 2;
    pRect->top += 2;
    pRect->right -= far;
    pRect->bottom -= far;
  }
  return TRUE;
}

BOOL CMenuTheme::EraseBackground(QMenu* pMenu, CDC* pDC)
{
  CRect rect = ClientRectOf(pMenu, nullptr, nullptr);
  // Takes in the 2 pixels of the left inset and with them the frame's column 0, so the frame has
  // to be painted after the background.
  rect.left -= 2;
  if (HasBorder()) rect.right -= 1;
  pDC->FillSolidRect(&rect, GetSysColor(COLOR_MENU));
  return TRUE;
}

void CMenuTheme::FillFrameBand(CDC* pDC, const CRect& outer, const CRect& inner, COLORREF color)
{
  pDC->FillSolidRect(CRect(outer.left, outer.top, outer.right, inner.top), color);
  pDC->FillSolidRect(CRect(outer.left, inner.bottom, outer.right, outer.bottom), color);
  pDC->FillSolidRect(CRect(outer.left, outer.top, inner.left, outer.bottom), color);
  // Starts one column inside the inner rectangle, because EraseBackground stops one column short
  // of the client edge when there is a border. The strips overlap at the corners, which does not
  // show in a solid colour.
  pDC->FillSolidRect(CRect(inner.right - 1, outer.top, outer.right, outer.bottom), color);
}

void CMenuTheme::DrawShadow(CDC* pDC, int W, int H)
{
  // A second shadow over the system's would darken twice, and below 8 pixels there is no room for
  // the ramps at the ends.
  if (HasDropShadow() || W < 8 || H < 8) return;
  if (GetScreenColorCount() <= 256) {
    // Few colours: the two outer lines stay as they are, the next two are COLOR_BTNSHADOW.
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    for (int i = 3; i <= 4; ++i) pDC->FillSolidRect(W - i, 4, 1, H - 3 - 4 + 1, shadow);  // rows 4 to H - 3
    for (int j = 3; j <= 4; ++j) pDC->FillSolidRect(4, H - j, W - 5 - 4 + 1, 1, shadow);  // columns 4 to W - 5
    return;
  }
  // Black with alpha n over the picture darkens what lies below by n: DarkenColor(n, c).
  std::vector<uint32_t> right(4 * (size_t)H, 0);
  std::vector<uint32_t> bottom((size_t)W * 4, 0);
  // Only the alpha byte is set. Black has the same value premultiplied, so the colour needs no
  // scaling.
  auto alpha = [](int n) { return (uint32_t)(n < 0 ? 0 : (n > 255 ? 255 : n)) << 24; };
  // i counts inwards from the window's edge, so the middle part gets 30, 60, 90 and 120 towards
  // the frame.
  for (int i = 1; i <= 4; ++i) {
    const int column = 4 - i;  // W - i within the 4-pixel strip
    for (int row = 4; row < H; ++row) {
      int n = 0;
      // A ramp of four steps to the flat value: for i = 4, rows 4 to 7 give 24, 48, 72 and 96,
      // then 120 follows. The last four rows fall in the same way.
      if (row <= 7) n = 6 * i * (row - 3);
      else if (row <= H - 5) n = 30 * i;
      else n = 6 * i * (H - row);
      right[(size_t)row * 4 + column] = alpha(n);
    }
  }
  for (int j = 1; j <= 4; ++j) {
    const int row = 4 - j;  // H - j within the strip
    // Ends at W - 5, as a pixel in both strips would be darkened twice.
    for (int column = 4; column <= W - 5; ++column) {
      const int n = column <= 7 ? (6 * column - 18) * j : 30 * j;
      bottom[(size_t)row * W + column] = alpha(n);
    }
  }
  BLENDFUNCTION blend;
  blend.AlphaFormat = AC_SRC_ALPHA;
  auto put = [&](const std::vector<uint32_t>& bits, int x, int y, int w, int h) {
    CBitmap strip;
    strip.CreateBitmap(w, h, 1, 32, bits.data());
    CDC source;
    source.CreateCompatibleDC(nullptr);
    CBitmap* old = source.SelectObject(&strip);
    pDC->AlphaBlend(x, y, w, h, &source, 0, 0, w, h, blend);
    // The bitmap must not be selected in a DC when it is destroyed.
    source.SelectObject(old);
  };
  put(right, W - 4, 0, 4, H);
  put(bottom, 0, H - 4, W, 4);  // the corner columns are clear here: the column pass painted them
}

BOOL CMenuTheme::DrawBorder(QMenu* pMenu, CDC* pDC, BOOL bOnlyBorder)
{
  if (!HasBorder()) return FALSE;
  int W = 0, H = 0;
  const CRect client = ClientRectOf(pMenu, &W, &H);
  const COLORREF frame = GetSysColor(IsHighContrast() ? COLOR_BTNTEXT : COLOR_HIGHLIGHT);
  if (HasDropShadow()) {
    if (!bOnlyBorder) FillFrameBand(pDC, CRect(1, 1, W - 1, H - 1), client, GetMenuBackColor(nullptr));
    FrameOnePixel(pDC, CRect(0, 0, W, H), frame);
  } else {
    // In a window 200 wide the frame lines are in columns 0 and 195, the band lies between them
    // and the shadow takes 196 to 199.
    if (!bOnlyBorder) FillFrameBand(pDC, CRect(1, 1, W - 5, H - 5), client, GetMenuBackColor(nullptr));
    FrameOnePixel(pDC, CRect(0, 0, W - 4, H - 4), frame);
    if (!IsHighContrast()) DrawShadow(pDC, W, H);
  }
  return TRUE;
}

BOOL CMenuThemeXP::EraseBackground(QMenu* pMenu, CDC* pDC)
{
  CMenuHookData* record = RecordOf(pMenu);
  if (!record || !record->m_hMenu) return CMenuTheme::EraseBackground(pMenu, pDC);
  CRect rect = ClientRectOf(pMenu, nullptr, nullptr);
  rect.left -= 2;
  if (HasBorder()) rect.right -= 1;
  pDC->FillSolidRect(&rect, GetMenuBarColor(record->m_hMenu));
  return TRUE;
}

BOOL CMenuThemeXP::DrawBorder(QMenu* pMenu, CDC* pDC, BOOL bOnlyBorder)
{
  if (!HasBorder()) return FALSE;
  int W = 0, H = 0;
  const CRect client = ClientRectOf(pMenu, &W, &H);
  CMenuHookData* record = RecordOf(pMenu);
  const COLORREF mb = GetMenuBackColor(record ? record->m_hMenu : nullptr);
  const COLORREF w = GetSysColor(COLOR_WINDOW);
  COLORREF c1 = MixColor86(w, mb);
  const COLORREF c2 = DarkenColor(128, mb);
  COLORREF c3 = GetScreenColorCount() <= 256 ? GetSysColor(COLOR_BTNFACE) : MixColor86(mb, w);
  // Compared as the screen can show them: if both round to one colour, the inner frame and its
  // left line would merge, so the unmixed pair is used.
  if (GetNearestScreenColor(c1) == GetNearestScreenColor(c3)) {
    c1 = w;
    c3 = mb;
  }
  const bool shadow = HasDropShadow();
  const int inner = shadow ? 2 : 6;  // the inner frame's width and height less than the window's
  const int outer = shadow ? 0 : 4;
  if (!bOnlyBorder) FillFrameBand(pDC, CRect(1, 1, W - inner + 1, H - inner + 1), client, c1);
  if (IsHighContrast()) {
    FrameOnePixel(pDC, CRect(0, 0, W - outer, H - outer), GetSysColor(COLOR_BTNTEXT));
  } else {
    FrameOnePixel(pDC, CRect(1, 1, W - inner + 1, H - inner + 1), c1);
    // Goes over the left side of the inner frame just drawn, but spares its corner pixels.
    pDC->FillSolidRect(1, 2, 1, H - (shadow ? 4 : 8), c3);
    FrameOnePixel(pDC, CRect(0, 0, W - outer, H - outer), c2);
    if (!shadow) DrawShadow(pDC, W, H);
  }
  // Comes last, since it paints over part of the frame line.
  DrawMenuBarJoin(pMenu, pDC);
  return TRUE;
}

void CMenuThemeXP::DrawMenuBarJoin(QMenu* pMenu, CDC* pDC)
{
  CMenuHookData* record = RecordOf(pMenu);
  CNewMenu* menu = record ? NewMenuOf(record->m_hMenu) : nullptr;
  CNewMenu* parent = menu ? NewMenuOf(menu->m_ParentMenu) : nullptr;
  // Only a pop-up opened straight from a menu bar has a join. A parent found here also proves that
  // record is not null.
  if (!parent || parent->m_IsPopup) return;
  CRect window(record->m_Point, CSize(pMenu->width(), pMenu->height()));
  CRect overlap;
  if (!overlap.IntersectRect(&window, &parent->m_HotItemRect) || overlap.IsRectEmpty()) return;
  // Shortened at both ends of its longer side, so the frame's corners survive. A pop-up at (100,
  // 50) and an item (100, 30, 160, 51) overlap in (100, 50, 160, 51), which becomes (1, 0, 59, 1)
  // in window coordinates.
  if (overlap.Width() > overlap.Height()) overlap.DeflateRect(1, 0);
  else overlap.DeflateRect(0, 1);
  overlap.OffsetRect(-window.left, -window.top);
  const COLORREF color = GetScreenColorCount() <= 256 ? GetSysColor(COLOR_BTNFACE)
                                                      : MixColor86(GetMenuBarColor(nullptr), GetSysColor(COLOR_WINDOW));
  pDC->FillSolidRect(&overlap, color);
}
