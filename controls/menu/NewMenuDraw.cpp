// CNewMenu: measuring and drawing of the items, the menu picture, titles and the glyph painters.
#include <algorithm>

#include "controls/GlyphPainter.h"
#include "controls/menu/MenuTheme.h"
#include "controls/menu/NewMemDC.h"
#include "controls/menu/NewMenu.h"
#include "controls/menu/NewMenuColors.h"
#include "controls/menu/NewMenuHook.h"
#include "controls/menu/NewMenuState.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/Desktop.h"
#include "platform/gui/FrameWnd.h"
#include "platform/gui/MDIFrameWnd.h"

namespace {

constexpr COLORREF kSeparatorLine = RGB(164, 159, 142);  // 0x8E9FA4
constexpr UINT kMenuBarBitmap = 431;                      // the menu bar item's background, 10 x 19

// The metrics are read afresh on every call, so a changed system menu font takes effect at the
// next measuring. MeasureWith and DrawItemFrost both take their font from here; if one of them
// used another font, labels would no longer fit the measured width.
LOGFONT MenuLogFont(BOOL bold)
{
  NONCLIENTMETRICS metrics;
  SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
  LOGFONT lf = metrics.lfMenuFont;
  if (bold) lf.lfWeight = FW_BOLD;
  return lf;
}

// The escapement counts tenths of a degree: 900 turns the text to run upwards. MeasureWith passes
// 0 even for a vertical title and then uses the text's height as the width of the strip.
LOGFONT TitleLogFont(int escapement)
{
  LOGFONT lf;
  lf.lfHeight = 16;
  lf.lfWeight = FW_BOLD;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfEscapement = lf.lfOrientation = escapement;
  wcsncpy(lf.lfFaceName, L"Arial", LF_FACESIZE - 1);
  return lf;
}

CSize MeasureText(const CString& text, const LOGFONT& lf)
{
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CFont font;
  font.CreateFontIndirect(&lf);
  CFont* old = dc.SelectObject(&font);
  const CSize size = dc.GetTextExtent(text);
  // The font must leave the DC before it is destroyed, and as the later local it is destroyed
  // before dc.
  dc.SelectObject(old);
  return size;
}

// The low four bits are masked off because the system uses them itself: 0xF063 counts as 0xF060.
// The upper limit therefore lets 0xF15F pass as well, as 0xF150.
bool IsSystemCommand(UINT id)
{
  const UINT command = id & 0xFFF0;
  return command >= 0xF000 && command <= 0xF150;
}

// Packs the pointer position with x in the low word and y in the high word. Going through short
// keeps negative coordinates of a screen left of the main one, for example -5 becomes 0xFFFB. The
// key handler of CNewMenuHook packs the same way, and the two values are compared for equality, so
// both must change together.
DWORD CurrentMessagePos()
{
  POINT at{0, 0};
  GetCursorPos(&at);
  return MAKELONG((WORD)(short)at.x, (WORD)(short)at.y);
}

enum class EMeasure
{
  Classic,
  Frost,
  Shaded,
};

}  // namespace

BOOL CNewMenu::IsMenuBar() const { return !m_ParentMenu && !m_IsPopup ? TRUE : FALSE; }

// Loads the picture at the first need, which is why the const method casts itself. A size of (0,
// 0) means there is no picture, and MeasureItem then treats the item like an ordinary one.
CSize CNewMenu::MeasurePictureItem() const
{
  T_NewMenuState& state = NewMenuState();
  if (!state.picture && state.pictureId) const_cast<CNewMenu*>(this)->LoadPictureImage(state.pictureId);
  if (!state.picture) return CSize(0, 0);
  // The picture, one pixel down, inside the item's frame (one pixel less at the right and bottom).
  return CSize((int)state.picture->GetWidth() + 2, (int)state.picture->GetHeight() + 2);
}

void CNewMenu::MeasureItem(LPMEASUREITEMSTRUCT lpMIS)
{
  if (!lpMIS) return;
  // The picture item carries no record once the frame has put it again: it is as large as its picture
  // (with or without a record; its text is never drawn).
  if (lpMIS->itemID == m_PictureItemId && MeasurePictureItem().cx > 0) {
    const CSize size = MeasurePictureItem();
    lpMIS->itemWidth = (UINT)size.cx;
    // A low picture still gets a full menu line.
    lpMIS->itemHeight = (UINT)std::max<LONG>(size.cy, GetSystemMetrics(SM_CYMENU));
    return;
  }
  // An item that opens a sub-menu carries that menu's handle as its itemID, and this object may
  // then be the sub-menu itself. Whether the item sits in the bar is therefore asked of the
  // parent; a parent that is no CNewMenu counts as a bar.
  const bool handle = IsMenu(reinterpret_cast<HMENU>((uintptr_t)lpMIS->itemID)) != FALSE;
  BOOL bar = FALSE;
  if (handle) {
    if (!m_ParentMenu) bar = m_IsPopup ? FALSE : TRUE;
    else if (CNewMenu* parent = NewMenuOf(m_ParentMenu)) bar = parent->m_IsPopup ? FALSE : TRUE;
    else bar = TRUE;
  }
  // Icon size and default item belong to the menu that holds the item, so a sub-menu's entry in a
  // pop-up is measured by the parent and not by the sub-menu it opens.
  CNewMenu* measuring = this;
  if (!bar && m_ParentMenu && handle)
    if (CNewMenu* parent = NewMenuOf(m_ParentMenu)) measuring = parent;
  const CMenuTheme* theme = CNewMenuHook::GetCurrentTheme();
  // Without a current theme, or with one that has no routine, the caller's width and height stay
  // as they are.
  const MenuMeasureRoutine measure = theme ? theme->m_pMeasureItem : nullptr;
  if (measure) (measuring->*measure)(lpMIS, bar);
}

namespace {

// The steps every measuring routine shares; the routine decides the tab replacement, widths and height.
void MeasureWith(CNewMenu* menu, LPMEASUREITEMSTRUCT lpMIS, BOOL bMenuBar, EMeasure kind)
{
  auto* data = reinterpret_cast<CNewMenuItemData*>(lpMIS->itemData);
  // An item without a record has no text to measure; its size stays as the caller set it.
  if (!data) return;
  if (data->m_MenuFlags & MF_SEPARATOR) {
    if (data->m_TitleFlags & TF_CAPTION) {
      const CSize text = MeasureText(data->m_Text, TitleLogFont(0));
      if (data->m_TitleFlags & TF_VERTICAL) {
        // A vertical title is as wide as its text is high. The check mark column is taken off here
        // and added again by PaintMenuTitle. With a text 16 high and a column of 13 the width is
        // 3, or 11 with a rule.
        int width = text.cy - GetSystemMetrics(SM_CXMENUCHECK);
        if (data->m_TitleFlags & TF_RULE) width += 8;
        else if (data->m_TitleFlags & TF_ROUNDED) width += 4;
        // The width is clamped before the cast, since a negative value would become a huge
        // unsigned one.
        lpMIS->itemWidth = (UINT)std::max(width, 0);
        // A vertical title asks for no height of its own; PaintMenuTitle stretches it over the
        // clip box.
        lpMIS->itemHeight = 0;
      } else {
        lpMIS->itemWidth = (UINT)text.cx;
        lpMIS->itemHeight = (UINT)(text.cy + ((data->m_TitleFlags & TF_RULE) ? 8 : 0));
      }
    } else {
      lpMIS->itemWidth = lpMIS->itemHeight = 3;
    }
    return;
  }
  // GetMenuDefaultItem answers -1 when there is no default item, so an item whose ID is itself -1
  // must be excluded or it would be measured bold.
  const BOOL bold = menu->GetMenuDefaultItem(FALSE, 0) == lpMIS->itemID && lpMIS->itemID != (UINT)-1;
  CString text = data->m_Text;
  // Three letters stand in for the tab and keep a gap between the label and the accelerator, which
  // DrawItemFrost paints as two separate texts.
  if (kind != EMeasure::Classic) text.Replace(L"\t", L"nnn");
  const CSize size = MeasureText(text, MenuLogFont(bold));
  const int cyMenu = GetSystemMetrics(SM_CYMENU);
  // The ampersand is measured with the text but DrawText shows it as an underline, so the bar
  // widths below give some of its width back.
  const bool ampersand = data->m_Text.Find(L'&') >= 0;
  int width = 0;
  int height = 0;
  switch (kind) {
    case EMeasure::Classic:
    case EMeasure::Frost:
      // With a text 50 wide and icons of 16, a pop-up item gets 50 + 32 + 2 = 84. The height for a
      // menu line of 20 is 20 in the Classic kind and 22 in the Frost kind.
      width = bMenuBar ? (ampersand ? size.cx - GetSystemMetrics(SM_CXMENUCHECK) / 2 : size.cx)
                       : size.cx + 2 * menu->m_IconWidth + 2;
      height = std::max(cyMenu, menu->m_IconHeight + (kind == EMeasure::Classic ? 4 : 6));
      break;
    case EMeasure::Shaded:
      // With a text 50 wide, icons of 16 and a menu line of 20, a pop-up item is 16 + 50 + 6 + 10
      // = 82 wide. Its height is 23, because the menu line is taken only when it exceeds 24.
      width = bMenuBar ? (ampersand ? size.cx - 6 : size.cx) : menu->m_IconWidth + size.cx + 6 + cyMenu / 2;
      height = cyMenu > menu->m_IconHeight + 8 ? cyMenu : menu->m_IconHeight + 7;
      break;
  }
  // A menu font taller than the icon row still fits.
  height = std::max(height, (int)size.cy);
  lpMIS->itemWidth = (UINT)std::max(width, 0);
  lpMIS->itemHeight = (UINT)height;
  // System commands: as wide as the widest command item that follows.
  if (IsSystemCommand(lpMIS->itemID)) {
    auto it = std::find(menu->m_ItemDataList.begin(), menu->m_ItemDataList.end(), data);
    // The search starts behind the item itself, which also makes the recursion end at the list's
    // end. An item that is not in the list has no successors.
    for (it = it == menu->m_ItemDataList.end() ? it : it + 1; it != menu->m_ItemDataList.end(); ++it) {
      if (!*it || !(*it)->m_CommandId) continue;
      MEASUREITEMSTRUCT next = *lpMIS;
      next.itemID = (*it)->m_CommandId;
      next.itemData = reinterpret_cast<DWORD_PTR>(*it);
      // One neighbour is enough here, because a system command measures its own successor in the
      // same way. The chain ends at the first command item that is no system command. For system
      // commands 60, 90 and 70 wide in a row, the first two become 90 and the last stays 70.
      MeasureWith(menu, &next, bMenuBar, kind);
      lpMIS->itemWidth = std::max(lpMIS->itemWidth, next.itemWidth);
      break;
    }
    // This replaces the height computed above, so system commands keep the plain menu line even
    // when the icons would need more.
    lpMIS->itemHeight = (UINT)cyMenu;
  }
}

}  // namespace

// These three give the themes member pointers of one common type, which the theme table in
// CNewMenuHook's constructor refers to; they differ only in the kind they hand to MeasureWith.
void CNewMenu::MeasureItemClassic(LPMEASUREITEMSTRUCT lpMIS, BOOL bMenuBar) { MeasureWith(this, lpMIS, bMenuBar, EMeasure::Classic); }
void CNewMenu::MeasureItemFrost(LPMEASUREITEMSTRUCT lpMIS, BOOL bMenuBar) { MeasureWith(this, lpMIS, bMenuBar, EMeasure::Frost); }
void CNewMenu::MeasureItemShaded(LPMEASUREITEMSTRUCT lpMIS, BOOL bMenuBar) { MeasureWith(this, lpMIS, bMenuBar, EMeasure::Shaded); }

// Finds the menu in two ways: first by taking itemID as the handle of a sub-menu, then, for an MDI
// frame, by searching the frame's menu bar for the ID and its record. FALSE tells the caller that
// the message was not handled.
BOOL CNewMenu::MeasureMenuItem(HWND hWnd, UINT message, WPARAM, LPARAM lParam)
{
  auto* mis = reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam);
  if (message != WM_MEASUREITEM || !mis || mis->CtlType != ODT_MENU) return FALSE;
  CMenu* menu = CMenu::FromHandlePermanent(reinterpret_cast<HMENU>((uintptr_t)mis->itemID));
  if (!menu)
    if (auto* frame = dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandle(hWnd)))
      if (CMenu* bar = frame->GetMenu()) menu = FindMenuOfItem(bar->m_hMenu, mis->itemID, mis->itemData);
  if (!menu) return FALSE;
  menu->MeasureItem(mis);
  return TRUE;
}

// Ordinary items go to DrawItemFrost whichever theme measured them. The picture item gets its
// background first and the picture on top.
void CNewMenu::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
  if (!lpDIS) return;
  const BOOL bar = IsMenuBar();
  if (lpDIS->itemID != m_PictureItemId) {
    DrawItemFrost(lpDIS, bar);
    return;
  }
  T_NewMenuState& state = NewMenuState();
  if (!state.picture && state.pictureId) LoadPictureImage(state.pictureId);
  if (!state.picture) return;
  DrawPictureItemBack(lpDIS, bar);
  CRect rect(lpDIS->rcItem);
  rect.OffsetRect(0, 1);
  // DrawImage scales to the size it is given, so a picture larger than the item is squeezed, not
  // cropped: one 120 wide in an item 100 wide is drawn 100 wide. Width and height are limited
  // separately, so the proportions may change.
  const int width = std::min((int)rect.Width(), (int)state.picture->GetWidth());
  const int height = std::min((int)rect.Height(), (int)state.picture->GetHeight());
  Gdiplus::Graphics graphics(CDC::FromHandle(lpDIS->hDC));
  graphics.DrawImage(state.picture.get(), rect.left, rect.top, width, height);
}

namespace {

// The colours every item drawing takes anew.
struct T_ItemColors
{
  // The field back is the bar's colour for a bar item and equals menu otherwise; dark, light,
  // inactiveText and grey derive from menu in both cases.
  COLORREF menu, back, dark, light, inactiveText, selection, grey;
};

// Computed for every item drawn, so changed system colours show at the next painting. In high
// contrast the shades give way to system colours. Otherwise a menu channel of 170 gives 170 * 195
// / 255 = 130 for dark and 170 + 85 * 60 / 255 = 190 for light.
T_ItemColors ItemColors(BOOL bMenuBar)
{
  T_ItemColors c;
  c.menu = GetMenuBackColor(nullptr);
  c.back = bMenuBar ? GetMenuBarColor(nullptr) : c.menu;
  const bool contrast = IsHighContrast() != FALSE;
  c.dark = contrast ? GetSysColor(COLOR_BTNTEXT) : DarkenColor(60, c.menu);
  c.light = contrast ? GetSysColor(COLOR_BTNTEXT) : LightenColor(60, c.menu);
  c.inactiveText = DarkenColor(100, c.menu);
  c.selection = GetSysColor(COLOR_HIGHLIGHT);
  c.grey = contrast ? GetSysColor(COLOR_BTNSHADOW) : GetNearestScreenColor(DarkenColor(70, DarkenColor(60, c.menu)));
  return c;
}

// Steps shared by the item and the picture item: the bar's hot state and frame, the refused selection of
// a disabled item. Returns whether a focus rectangle is due.
bool PrepareState(CNewMenu* menu, LPDRAWITEMSTRUCT lpDIS, BOOL bMenuBar, UINT& state, CRect& frame)
{
  frame = CRect(lpDIS->rcItem);
  if (bMenuBar) {
    // With no pop-up open, a selected bar item is merely under the pointer or the keyboard cursor,
    // so it is shown as hot instead of pressed.
    if (!menu->m_OpenPopupCount && (state & ODS_SELECTED)) state = (state & ~ODS_SELECTED) | ODS_HOTLIGHT;
    frame.right -= 1;
    frame.bottom -= 1;
    if (state & (ODS_SELECTED | ODS_HOTLIGHT)) menu->StoreHotItemRect(lpDIS->hDC, frame);
  }
  bool focus = false;
  // In selection mode 0 a grayed item loses its selection, and since state is a reference the
  // callers choose background and text colour without it. The pointer position tells how the item
  // was reached: a key press stored it, so an unmoved pointer yields the focus rectangle. Any
  // other position is stored and yields none.
  if ((state & ODS_GRAYED) && (state & ODS_SELECTED) && CNewMenu::GetSelectionMode() == 0) {
    state &= ~ODS_SELECTED;
    const DWORD pos = CurrentMessagePos();
    if (pos == NewMenuState().lastMessagePos) focus = true;
    else NewMenuState().lastMessagePos = pos;
  }
  return focus;
}

void PaintItemBackground(CDC* dc, const CRect& item, BOOL bMenuBar, const T_ItemColors& c)
{
  if (bMenuBar) {
    CBitmap bitmap;
    if (bitmap.LoadBitmap(kMenuBarBitmap)) {
      BITMAP bm;
      bitmap.GetBitmap(&bm);
      CDC source;
      source.CreateCompatibleDC(dc);
      CBitmap* old = source.SelectObject(&bitmap);
      // The target is one row higher than the item, so the stretched bitmap also covers the line
      // below it.
      dc->StretchBlt(item.left, item.top, item.Width(), item.Height() + 1, &source, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
      source.SelectObject(old);
    } else {
      dc->FillSolidRect(&item, c.back);
    }
  } else if (IsHighContrast()) {
    dc->FillSolidRect(&item, c.back);
  } else {
    // The gradient runs from top to bottom within one item, so it starts again at the next.
    FillGradient(dc, item, LightenColor(30, c.back), DarkenColor(30, c.back), FALSE, TRUE);
  }
}

// The dark colour goes to the top and left edges and the light one to the bottom and right, which
// makes the selection look pressed in.
void PaintSelection(CDC* dc, CRect rect, const T_ItemColors& c)
{
  if (IsHighContrast()) dc->FillSolidRect(&rect, c.selection);
  else FillGradient(dc, rect, LightenColor(30, c.selection), DarkenColor(30, c.selection), FALSE, TRUE);
  dc->Draw3dRect(&rect, c.dark, c.light);
}

void PaintSeparatorLine(CDC* dc, const CRect& item)
{
  // The line sits in the middle of the item: from 10 to 13 that is row 11.
  const int y = (item.top + item.bottom) / 2;
  dc->FillSolidRect(item.left + 1, y, item.Width() - 2, 1, kSeparatorLine);
}

}  // namespace

// Called from PrepareState while a bar item is selected or hot. The rectangle is kept in screen
// coordinates; if the conversion fails, the previous one stays.
void CNewMenu::StoreHotItemRect(HDC hDC, const CRect& rect)
{
  if (!IsMenuBar()) return;
  CRect screen(rect);
  if (platform::OwnerDrawDCToScreen(hDC, &screen)) m_HotItemRect = screen;
}

// Paints in layers: background, selection or frame, icon or check mark, text. PrepareState must
// come first, as it may change the state that the later layers depend on.
void CNewMenu::DrawItemFrost(LPDRAWITEMSTRUCT lpDIS, BOOL bMenuBar)
{
  auto* data = reinterpret_cast<CNewMenuItemData*>(lpDIS->itemData);
  if (!data) return;
  const T_ItemColors c = ItemColors(bMenuBar);
  CDC* target = CDC::FromHandle(lpDIS->hDC);
  UINT state = lpDIS->itemState;
  CRect frame;
  const bool focus = PrepareState(this, lpDIS, bMenuBar, state, frame);
  const CRect item(lpDIS->rcItem);
  if (data->m_MenuFlags & MF_SEPARATOR) {
    if (data->m_TitleFlags & TF_CAPTION) PaintTitleItem(lpDIS, bMenuBar);
    else PaintSeparatorLine(target, item);
    return;
  }
  // Pop-up items are painted off-screen and copied in one step: the selection does not flicker.
  std::unique_ptr<CNewMemDC> memory;
  if (!bMenuBar) memory = std::make_unique<CNewMemDC>(&lpDIS->rcItem, lpDIS->hDC);
  // Everything from here on has to paint through dc; for a pop-up item, target is written when the
  // finished picture is copied.
  CDC* dc = memory ? memory.get() : target;
  PaintItemBackground(dc, item, bMenuBar, c);

  // The index alone is not enough, since the image list may be absent; both are used unchecked
  // below.
  const bool hasImage = data->m_IconIndex != -1 && data->m_Icons;
  // The first matching case wins, so an opened bar item looks sunken, a hot one raised, and the
  // focus rectangle appears only when neither selection nor frame is drawn.
  if (bMenuBar && (state & ODS_SELECTED)) {
    dc->Draw3dRect(&frame, c.dark, c.light);
  } else if (!bMenuBar && (state & ODS_SELECTED)) {
    CRect selection(item);
    // The selection leaves the icon box free. With icons 16 wide the box below covers the columns
    // 1 to 20 of the item and the selection begins at 22.
    if (hasImage || (state & ODS_CHECKED)) selection.left += m_IconWidth + 6;
    PaintSelection(dc, selection, c);
  } else if (bMenuBar && (state & ODS_HOTLIGHT) && !(state & ODS_INACTIVE)) {
    dc->Draw3dRect(&frame, c.light, c.dark);
  } else if (focus) {
    dc->DrawFocusRect(bMenuBar ? &frame : &item);
  }

  if (!bMenuBar) {
    CRect box(item.left + 3, item.top + ((item.Height() - m_IconHeight) >> 1), 0, 0);
    box.right = box.left + m_IconWidth;
    box.bottom = box.top + m_IconHeight;
    // The icon's corner is taken before the box grows by 2 pixels on each side, because icons are
    // placed inside the inner box and only the frame uses the larger one.
    const CPoint at = box.TopLeft();
    box.InflateRect(2, 2);
    if (hasImage) {
      // Checked: sunken; selected and not grayed: raised, drawn over the sunken frame of an item that is both.
      if (state & ODS_CHECKED) dc->Draw3dRect(&box, c.dark, c.light);
      if ((state & ODS_SELECTED) && !(state & ODS_GRAYED)) dc->Draw3dRect(&box, c.light, c.dark);
      const CSize icon = data->m_Icons->GetIconSize();
      // Smaller icons are centred: one 12 wide in a column of 16 moves 2 pixels to the right.
      // Larger ones start at the corner and are not shifted left.
      CPoint pos(at.x + (std::max<LONG>(0, m_IconWidth - icon.cx) >> 1), at.y + (std::max<LONG>(0, m_IconHeight - icon.cy) >> 1));
      if (state & ODS_DISABLED) {
        // The image's shape in the grey colour.
        CDC mask;
        mask.CreateCompatibleDC(dc);
        CBitmap maskBitmap;
        maskBitmap.CreateCompatibleBitmap(dc, icon.cx, icon.cy);
        CBitmap* oldMask = mask.SelectObject(&maskBitmap);
        // The mask has black where the image is and white elsewhere. ORed onto the grey area,
        // black leaves grey and white gives white, and TransparentBlt then skips the white. White
        // is thus reserved as the transparent colour, and grey must differ from it.
        mask.FillSolidRect(0, 0, icon.cx, icon.cy, RGB(255, 255, 255));
        data->m_Icons->m_Images.Draw(&mask, data->m_IconIndex, CPoint(0, 0), ILD_MASK);
        CDC shape;
        shape.CreateCompatibleDC(dc);
        CBitmap shapeBitmap;
        shapeBitmap.CreateCompatibleBitmap(dc, icon.cx, icon.cy);
        CBitmap* oldShape = shape.SelectObject(&shapeBitmap);
        shape.FillSolidRect(0, 0, icon.cx, icon.cy, c.grey);
        shape.BitBlt(0, 0, icon.cx, icon.cy, &mask, 0, 0, SRCPAINT);
        dc->TransparentBlt(pos.x, pos.y, icon.cx, icon.cy, &shape, 0, 0, icon.cx, icon.cy, RGB(255, 255, 255));
        // Both bitmaps are declared after their DCs and so destroyed before them; they have to be
        // deselected first.
        shape.SelectObject(oldShape);
        mask.SelectObject(oldMask);
      } else {
        data->m_Icons->m_Images.Draw(dc, data->m_IconIndex, pos, ILD_TRANSPARENT);
      }
      if (IsSystemCommand(lpDIS->itemID)) DrawSystemCommandGlyph(dc, box, lpDIS->itemID, state);
    } else {
      MENUITEMINFO info;
      info.fMask = MIIM_CHECKMARKS;
      // The bitmaps are looked up by command ID, not by position. An unchecked item without an
      // unchecked bitmap draws nothing in DrawCheckMark.
      CMenu::GetMenuItemInfo(lpDIS->itemID, &info, FALSE);
      DrawCheckMark(dc, box, info.hbmpChecked, info.hbmpUnchecked, state);
    }
  }

  if (!data->m_Text.IsEmpty()) {
    // The label ends at the first tab and the accelerator begins after the last one, so
    // "Open\tx\tCtrl+O" gives "Open" and "Ctrl+O".
    const int tab = data->m_Text.Find(L'\t');
    const CString first = tab >= 0 ? data->m_Text.Left(tab) : data->m_Text;
    const int lastTab = data->m_Text.ReverseFind(L'\t');
    const CString accel = lastTab >= 0 ? data->m_Text.Mid(lastTab + 1) : CString();
    COLORREF textColor = GetSysColor(COLOR_MENUTEXT);
    if (bMenuBar && (state & ODS_INACTIVE)) textColor = c.inactiveText;
    if (!bMenuBar && (state & ODS_SELECTED)) textColor = GetSysColor(COLOR_HIGHLIGHTTEXT);
    // Grayed is tested last and overrides the colours above. Grayed and selected together occur
    // only when the selection mode is not 0, since PrepareState clears the selection otherwise.
    if (state & ODS_GRAYED) textColor = (state & ODS_SELECTED) ? c.back : c.grey;
    CFont font;
    const LOGFONT lf = MenuLogFont((state & ODS_DEFAULT) ? TRUE : FALSE);
    font.CreateFontIndirect(&lf);
    CFont* oldFont = dc->SelectObject(&font);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc->SetTextColor(textColor);
    if (bMenuBar) {
      CRect rect(frame);
      rect.OffsetRect(-1, 0);
      // Together with the shift above, an opened item's text ends up one pixel lower and one to
      // the right of its resting place, as if pressed.
      if (state & ODS_SELECTED) rect.OffsetRect(1, 1);
      dc->DrawText(first, &rect, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    } else {
      // With icons of 16 the label starts at column 28, clear of the icon box. An item with an
      // accelerator keeps one icon width free at the right, and both texts share this rectangle.
      CRect rect(item.left + m_IconWidth + 12, item.top - 1, item.right - (tab >= 0 ? m_IconWidth : 0), item.bottom - 1);
      dc->DrawText(first, &rect, DT_SINGLELINE | DT_VCENTER);
      if (tab >= 0) dc->DrawText(accel, &rect, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    }
    dc->SetTextColor(oldColor);
    dc->SetBkMode(oldMode);
    dc->SelectObject(oldFont);
  }
}

// Repeats the background and selection steps of DrawItemFrost for DrawItem, without icon and text
// and directly on the item's DC. The record may be null here, because the picture item can come
// without one.
void CNewMenu::DrawPictureItemBack(LPDRAWITEMSTRUCT lpDIS, BOOL bMenuBar)
{
  const T_ItemColors c = ItemColors(bMenuBar);
  CDC* dc = CDC::FromHandle(lpDIS->hDC);
  UINT state = lpDIS->itemState;
  CRect frame;
  const bool focus = PrepareState(this, lpDIS, bMenuBar, state, frame);
  const CRect item(lpDIS->rcItem);
  auto* data = reinterpret_cast<CNewMenuItemData*>(lpDIS->itemData);
  if (data && (data->m_MenuFlags & MF_SEPARATOR)) {
    PaintSeparatorLine(dc, item);
    return;
  }
  PaintItemBackground(dc, item, bMenuBar, c);
  if (bMenuBar && (state & ODS_SELECTED)) {
    dc->Draw3dRect(&frame, c.dark, c.light);
  } else if (!bMenuBar && (state & ODS_SELECTED)) {
    CRect selection(item);
    if (state & ODS_CHECKED) selection.left += m_IconWidth + 6;
    PaintSelection(dc, selection, c);
  } else if (bMenuBar && (state & ODS_HOTLIGHT) && !(state & ODS_INACTIVE)) {
    dc->Draw3dRect(&frame, c.light, c.dark);
  } else if (focus) {
    dc->DrawFocusRect(bMenuBar ? &frame : &item);
  }
}

// Separators with a caption come here from DrawItemFrost. The current theme supplies the routine;
// without one the title stays unpainted.
BOOL CNewMenu::PaintTitleItem(LPDRAWITEMSTRUCT lpDIS, BOOL)
{
  const CMenuTheme* theme = CNewMenuHook::GetCurrentTheme();
  const MenuTitleRoutine title = theme ? theme->m_pDrawTitle : nullptr;
  if (title) (this->*title)(lpDIS);
  return TRUE;
}

void CNewMenu::PaintMenuTitle(LPDRAWITEMSTRUCT lpDIS)
{
  auto* data = reinterpret_cast<CNewMenuItemData*>(lpDIS->itemData);
  if (!data) return;
  CDC* dc = CDC::FromHandle(lpDIS->hDC);
  const COLORREF caption = GetSysColor(COLOR_ACTIVECAPTION);
  const COLORREF pale = MixColor86(GetSysColor(COLOR_WINDOW), GetMenuBackColor(nullptr));
  const UINT flags = data->m_TitleFlags;
  const bool vertical = (flags & TF_VERTICAL) != 0;
  CRect r(lpDIS->rcItem);
  CPoint origin(r.left + 2, r.top);
  if (vertical) {
    // The item was measured with height 0, so the strip takes its top and bottom from the clip
    // box. The right edge regains the check mark column that measuring took off, and the text
    // starts at the bottom because it runs upwards.
    CRect clip;
    dc->GetClipBox(&clip);
    r.top = clip.top;
    r.bottom = clip.bottom;
    r.right += GetSystemMetrics(SM_CXMENUCHECK);
    origin = CPoint(r.left + 2, r.bottom - 4);
  }
  CFont font;
  const LOGFONT lf = TitleLogFont(vertical ? 900 : 0);
  font.CreateFontIndirect(&lf);
  CFont* oldFont = dc->SelectObject(&font);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const COLORREF oldColor = dc->SetTextColor(GetSysColor(COLOR_CAPTIONTEXT));
  // The extent is that of the unturned text: cx is its length and cy its height, also for a
  // vertical title, where cx is therefore compared with the strip's height.
  const CSize text = dc->GetTextExtent(data->m_Text);
  if (flags & TF_GRADIENT) {
    // The caption colour lies at the end where the text begins, at the bottom or at the left, so
    // that the caption text colour stays readable there.
    if (vertical) FillGradient(dc, r, pale, caption, FALSE, FALSE);
    else FillGradient(dc, r, caption, pale, TRUE, FALSE);
  } else if (flags & TF_ROUNDED) {
    if (vertical) {
      origin.y -= 2;
      r.right = r.left + text.cy + 4;
    } else {
      // The text moves in by 10 pixels at most, to clear the round corner. With a width of 200, a
      // text of 100 moves by 10 and one of 190 by 5.
      origin.x += std::min(10, (int)(r.Width() - text.cx) / 2);
    }
    CBrush brush(caption);
    CBrush* oldBrush = dc->SelectObject(&brush);
    CPen* oldPen = static_cast<CPen*>(dc->SelectStockObject(WHITE_PEN));
    dc->RoundRect(&r, CPoint(10, 10));
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
  } else {
    dc->FillSolidRect(&r, caption);
  }
  if (flags & TF_SUNKEN) dc->Draw3dRect(&r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
  if (flags & TF_CENTERED) {
    // In a strip 200 high, a text 100 long starts 50 above the bottom and ends 50 below the top.
    if (vertical) origin.y = r.bottom - (r.Height() - text.cx) / 2;
    else origin.x = r.left + (r.Width() - text.cx) / 2;
  }
  dc->TextOut(origin.x, origin.y, data->m_Text);
  // Two parallel lines in the 8 pixels that MeasureWith added for the rule, the second 3 pixels
  // further on and 10 shorter at each end.
  if (flags & TF_RULE) {
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    if (vertical) {
      CRect rule(r.left + 20, r.top + 5, r.left + 22, r.bottom - 5);
      dc->Draw3dRect(&rule, shadow, highlight);
      rule.OffsetRect(3, 0);
      rule.DeflateRect(0, 10);
      dc->Draw3dRect(&rule, shadow, highlight);
    } else {
      CRect rule(r.left + 2, r.bottom - 7, r.right - 2, r.bottom - 5);
      dc->Draw3dRect(&rule, highlight, shadow);
      rule.OffsetRect(0, 3);
      rule.DeflateRect(10, 0);
      dc->Draw3dRect(&rule, shadow, highlight);
    }
  }
  dc->SetBkMode(oldMode);
  dc->SetTextColor(oldColor);
  dc->SelectObject(oldFont);
}

// Works for the menu bar of an MDI frame; FALSE means that nothing was redrawn, because of
// position -1, another kind of window or an item without a rectangle.
BOOL CNewMenu::RedrawMenuItem(CWnd* pWnd, CMenu*, int nPos, UINT)
{
  if (nPos == -1) return FALSE;
  auto* frame = dynamic_cast<CMDIFrameWnd*>(pWnd);
  CRect rect;
  if (!frame || !frame->GetMenuBarItemRect(nPos, &rect)) return FALSE;
  frame->RedrawMenuBarArea(rect);
  return TRUE;
}

// ---- glyphs ----

void CNewMenu::DrawMarlettGlyph(CDC* pDC, CRect rect, wchar_t ch, BOOL bBold)
{
  rect.InflateRect(2, 2);
  // The colour is the DC's text colour, so callers set that before the call. A character without a
  // case below draws nothing.
  const COLORREF color = pDC->GetTextColor();
  switch (ch) {
    case L'r': DrawGlyph(pDC, rect, EGlyph::Close, color); return;
    case L'0': DrawGlyph(pDC, rect, EGlyph::Minimize, color); return;
    case L'1': DrawGlyph(pDC, rect, EGlyph::Maximize, color); return;
    case L'2': DrawGlyph(pDC, rect, EGlyph::Restore, color); return;
    case L'i': {
      // A bullet: a round dot in the middle.
      const CPoint c = rect.CenterPoint();
      const int radius = bBold ? 3 : 2;
      CBrush brush(color);
      CPen pen(PS_SOLID, 1, color);
      CBrush* oldBrush = pDC->SelectObject(&brush);
      CPen* oldPen = pDC->SelectObject(&pen);
      // Ellipse leaves out the right and bottom edge, hence the + 1: radius 2 gives a dot 5 pixels
      // wide, exactly around the centre.
      pDC->Ellipse(c.x - radius, c.y - radius, c.x + radius + 1, c.y + radius + 1);
      pDC->SelectObject(oldPen);
      pDC->SelectObject(oldBrush);
      return;
    }
    case L'b': {
      // A check mark: a short stroke down and a long one up, two pixels thick (three when bold).
      const CPoint c = rect.CenterPoint();
      const int thick = bBold ? 3 : 2;
      // Relative to the centre the short stroke runs from (-3, -1) to (-1, 1) and the long one on
      // to (3, -3). Each further pass repeats both one pixel lower.
      for (int t = 0; t < thick; ++t) {
        for (int i = 0; i <= 2; ++i) pDC->SetPixel(c.x - 3 + i, c.y - 1 + i + t, color);
        for (int i = 0; i <= 4; ++i) pDC->SetPixel(c.x - 1 + i, c.y + 1 - i + t, color);
      }
      return;
    }
    default:
      return;
  }
}

void CNewMenu::DrawCheckGlyph(CDC* pDC, CRect rect, wchar_t ch, UINT nState)
{
  const COLORREF old =
      pDC->SetTextColor(GetSysColor((nState & (ODS_GRAYED | ODS_INACTIVE)) ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
  DrawMarlettGlyph(pDC, rect, ch, (nState & ODS_DEFAULT) ? TRUE : FALSE);
  pDC->SetTextColor(old);
}

// Returns FALSE when there is nothing to show. A checked item shows its own bitmap only if both
// bitmaps are set; hChecked alone gives a bullet, and without hChecked a check mark is drawn.
BOOL CNewMenu::DrawCheckMark(CDC* pDC, CRect rect, HBITMAP hChecked, HBITMAP hUnchecked, UINT nState)
{
  if (!(nState & ODS_CHECKED) && !hUnchecked) return FALSE;
  rect.DeflateRect(1, 1);
  pDC->DrawEdge(&rect, BDR_SUNKENOUTER, BF_RECT);
  // The edge lies one pixel inside the given rectangle; afterwards rect is one pixel larger than
  // given on each side, with the same centre for the bitmap or glyph.
  rect.InflateRect(2, 2);
  auto drawBitmap = [&](HBITMAP bitmap) {
    CBitmap* picture = CBitmap::FromHandle(bitmap);
    BITMAP bm;
    if (!picture || !picture->GetBitmap(&bm)) return;
    CDC source;
    source.CreateCompatibleDC(pDC);
    CBitmap* old = source.SelectObject(picture);
    pDC->BitBlt(rect.left + (rect.Width() - bm.bmWidth) / 2, rect.top + (rect.Height() - bm.bmHeight) / 2, bm.bmWidth,
                bm.bmHeight, &source, 0, 0, SRCCOPY);
    source.SelectObject(old);
  };
  if (nState & ODS_CHECKED) {
    if (hChecked && hUnchecked) {
      drawBitmap(hChecked);
      return TRUE;
    }
    if (hChecked) {
      DrawCheckGlyph(pDC, rect, L'i', nState);
    } else {
      rect.OffsetRect(1, 2);
      DrawCheckGlyph(pDC, rect, L'b', nState);
    }
  } else {
    drawBitmap(hUnchecked);
  }
  return TRUE;
}

namespace {

// Maps close, minimize, maximize and restore to the characters DrawMarlettGlyph knows, ignoring
// the low four bits as IsSystemCommand does. Other commands give 0, which both callers take as no
// glyph.
wchar_t SystemGlyphOf(UINT_PTR nID)
{
  switch (nID & 0xFFF0) {
    case 0xF060: return L'r';
    case 0xF020: return L'0';
    case 0xF030: return L'1';
    case 0xF120: return L'2';
    default: return 0;
  }
}

}  // namespace

void CNewMenu::DrawSystemCommandGlyph(CDC* pDC, CRect rect, UINT_PTR nID, UINT nState)
{
  const wchar_t glyph = SystemGlyphOf(nID);
  int color = COLOR_MENUTEXT;
  // Grayed goes before selected, so a disabled command stays grey under the selection.
  if (nState & (ODS_GRAYED | ODS_INACTIVE)) color = COLOR_GRAYTEXT;
  else if (nState & ODS_SELECTED) color = COLOR_HIGHLIGHTTEXT;
  const COLORREF old = pDC->SetTextColor(GetSysColor(color));
  if (glyph) DrawMarlettGlyph(pDC, rect, glyph, (nState & ODS_DEFAULT) ? TRUE : FALSE);
  pDC->SetTextColor(old);
}

void CNewMenu::DrawMenuBarSystemGlyph(CDC* pDC, CRect rect, UINT_PTR nID, UINT nState)
{
  const wchar_t glyph = SystemGlyphOf(nID);
  if (!glyph) return;
  const int extra = rect.Height() - m_IconHeight;
  // The height is cut to that of an icon, with an odd pixel going to the bottom: a height of 23
  // and icons of 16 leave 7, taken as 3 above and 4 below.
  rect.DeflateRect(0, extra / 2, 0, extra - extra / 2);
  const BOOL bold = (nState & ODS_DEFAULT) ? TRUE : FALSE;
  const COLORREF old = pDC->GetTextColor();
  if (nState & (ODS_GRAYED | ODS_INACTIVE)) {
    pDC->SetTextColor(GetSysColor(COLOR_GRAYTEXT));
    DrawMarlettGlyph(pDC, rect, glyph, bold);
  } else if (nState & ODS_SELECTED) {
    // The shadow comes first, one pixel down and right, and the glyph is then drawn over it one
    // pixel up and left, so that it seems lifted.
    pDC->SetTextColor(ShadowColor(GetSelectionColor()));
    DrawMarlettGlyph(pDC, rect + CPoint(1, 1), glyph, bold);
    pDC->SetTextColor(GetSysColor(COLOR_MENUTEXT));
    DrawMarlettGlyph(pDC, rect - CPoint(1, 1), glyph, bold);
  } else {
    pDC->SetTextColor(GetSysColor(COLOR_MENUTEXT));
    DrawMarlettGlyph(pDC, rect, glyph, bold);
  }
  pDC->SetTextColor(old);
}
