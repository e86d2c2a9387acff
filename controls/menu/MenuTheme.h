#pragma once
// The menu themes: how the pop-up windows of the owner-drawn menus look around their items (their own
// one-pixel frame, the client inset, the background, a soft shadow on the right and bottom edges when
// the window system draws none, and for the XP-look themes the join with the open menu-bar item). Items
// are measured by the theme's routine and drawn alike in every theme (NewMenu.h).
//
// Ten themes live for the run (NewMenuHook.h builds them): ids 6, 7, 0, 1, 2, 3, 8, 9, 4, 5; every odd
// id is the borderless twin of the even id before it; 2, 3, 8 and 9 are CMenuThemeXP.
//
// A pop-up window is a QMenu here. Its client inset becomes the QMenu's contents margins; the frame,
// background and shadow are painted into the pop-up's picture before its items. The shadow darkens by
// painting black with alpha n / 255 over the translucent pop-up, which gives c * (255 - n) / 255 on the
// screen below, the same darkening as DarkenColor(n, c) without a screen capture.
//
// Runs on the UI thread.

#include "platform/core/Geometry.h"
#include "platform/core/WinTypes.h"
#include "platform/gui/CommCtrl.h"

class CDC;
class CNewMenu;
class QMenu;
struct CMenuHookData;

typedef void (CNewMenu::*MenuMeasureRoutine)(LPMEASUREITEMSTRUCT, BOOL);
typedef void (CNewMenu::*MenuDrawRoutine)(LPDRAWITEMSTRUCT, BOOL);
typedef void (CNewMenu::*MenuTitleRoutine)(LPDRAWITEMSTRUCT);

class CMenuTheme
{
public:
  CMenuTheme(UINT nThemeId, UINT nFlags, MenuMeasureRoutine measure);
  virtual ~CMenuTheme() = default;

  // The hook took the pop-up over (or bound it to its menu): a themed window with a border gets its
  // inset. TRUE when the theme changed the window.
  virtual BOOL OnMenuWindowInit(QMenu* pMenu);
  // The hook gives the window back: the menu hears OnPopupClosing.
  virtual BOOL OnMenuWindowRelease(QMenu* pMenu);
  virtual BOOL HasBorder() const { return (m_Flags & 1) ? TRUE : FALSE; }
  // Frame, band and shadow into the pop-up's picture (window coordinates).
  virtual BOOL DrawBorder(QMenu* pMenu, CDC* pDC, BOOL bOnlyBorder);
  virtual BOOL EraseBackground(QMenu* pMenu, CDC* pDC);
  // Insets a window rectangle to its client rectangle (right and bottom 2 with the system's shadow, else
  // 5 and 6). Always FALSE, as the window's own sizing still runs.
  virtual BOOL AdjustClientArea(QMenu* pMenu, RECT* pRect);
  // With a border the pop-up moves up by 1 pixel (it overlaps the menu bar by one row); FALSE without.
  virtual BOOL AdjustWindowPos(QMenu* pMenu, RECT* pWindowRect);
  // The window rectangle less the frame: left and top 2, right and bottom 3 (system shadow) or 7.
  virtual BOOL GetFrameRect(QMenu* pMenu, RECT* pRect);

  // The shadow along the 4 right-most columns and 4 bottom-most rows of a W x H window (nothing when the
  // system draws menu shadows); with 256 colours or fewer, COLOR_BTNSHADOW lines instead.
  void DrawShadow(CDC* pDC, int nWidth, int nHeight);
  // The band between two rectangles as four solid rectangles.
  static void FillFrameBand(CDC* pDC, const CRect& outer, const CRect& inner, COLORREF color);

  UINT m_ThemeId;
  UINT m_Flags;  // bit 0: the theme draws its own border (and shadow)
  MenuMeasureRoutine m_pMeasureItem;
  MenuDrawRoutine m_pDrawItem;      // kept with the theme; items are drawn alike in every style
  MenuTitleRoutine m_pDrawTitle;
  CSize m_BorderTopLeft;
  CSize m_BorderBottomRight;

protected:
  // The pop-up's client rectangle in window coordinates and its size.
  static CRect ClientRectOf(QMenu* pMenu, int* pWidth, int* pHeight);
  static CMenuHookData* RecordOf(QMenu* pMenu);
};

class CMenuThemeXP : public CMenuTheme
{
public:
  using CMenuTheme::CMenuTheme;

  BOOL DrawBorder(QMenu* pMenu, CDC* pDC, BOOL bOnlyBorder) override;
  BOOL EraseBackground(QMenu* pMenu, CDC* pDC) override;
  // Erases the frame line where a pop-up of the menu bar meets its open item.
  void DrawMenuBarJoin(QMenu* pMenu, CDC* pDC);
};
