#pragma once
// CNewMenuHook: watches the pop-up windows of the menus and hands their frame, inset, background and
// shadow to the current theme (MenuTheme.h). It owns the theme list and the current theme. One object for
// the process, made on first use (any CNewMenu makes it); it sees pop-ups once a QApplication exists.
//
// On the original platform the hook watched the creation of the system's menu windows ("#32768") on the
// UI thread (a WH_CALLWNDPROC hook), replaced their window procedure (the "OldMenuProc" property and its
// atom), asked them for their menu (MN_GETHMENU, 0x1E1, or the late take-over on 0x1E2) and drew into
// their WM_PRINT for menu animations. None of these windows exist here: every pop-up is a QMenu built
// from a CMenu (platform/gui/Menu.h), so the hook is an application event filter that sees each QMenu
// when it is polished (the translucency and inset are set before its window exists), shown (taken over
// and bound to the pending pop-up of PreparePopupMenu) and hidden or destroyed (given back: the theme's
// OnMenuWindowRelease, which calls the menu's OnPopupClosing). The take-over of dialog windows
// ("#32770", CNewMenuTempHandler) is not built: its module flags are never set by the program. The system
// libraries bound at run time ("uxtheme.dll", "Msimg32.dll", "user32.dll") are not needed: visual styles
// count as active, gradients are the layer's GradientFill and the background brush is a field of the menu.
// The screen under a pop-up is not captured: the shadow is painted with alpha (MenuTheme.h).
//
// Runs on the UI thread.

#include <QObject>
#include <QPointer>

#include <map>
#include <memory>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/gui/Menu.h"

class CMenuTheme;
class QMenu;

// One per pop-up window while the hook holds it.
struct CMenuHookData
{
  CPoint m_Point;          // the window's screen position when last seen
  DWORD m_Flags = 0;       // 2: the theme changed the window
  BOOL m_BorderDrawn = FALSE;
  HMENU m_hMenu = nullptr;  // the menu shown (0 until bound)
  BOOL m_DrawFlag = TRUE;   // the theme paints this window
};

class CNewMenuHook : public QObject, public platform::IMenuWindowPainter
{
public:
  static CNewMenuHook& Instance();
  ~CNewMenuHook() override;

  static BOOL AddTheme(CMenuTheme* pTheme);
  static CMenuTheme* FindTheme(UINT nThemeId);
  // Takes the theme out of the list without deleting it (nullptr when absent).
  static CMenuTheme* RemoveTheme(UINT nThemeId);
  static CMenuTheme* GetCurrentTheme();
  static void SetCurrentTheme(CMenuTheme* pTheme);
  static CMenuHookData* FindHookData(const QMenu* pMenu);

  // Takes a pop-up over (FALSE for a menu whose object is a CMenu of another kind), binds it to the
  // pending pop-up and lets the theme init it.
  static BOOL SubclassMenuWindow(QMenu* pMenu);
  // Gives it back: the theme releases it and its record goes.
  static void UnsubclassMenuWindow(QMenu* pMenu);

  // The module flags (bit 4: while a CMenuFlagsScope lasts, the borderless twin of the theme is used).
  static DWORD GetModuleFlags();
  static void SetModuleFlags(DWORD flags);

  // IMenuWindowPainter
  BOOL PaintPopupWindow(QMenu* qmenu, CDC* pDC, const CRect& rect) override;
  BOOL PaintMenuBarBackground(QWidget* bar, HMENU hMenu, CDC* pDC, const CRect& rect) override;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  CNewMenuHook();
  void InstallWhenReady();
  // Whether the hook themes this QMenu (its menu is a CNewMenu, or the switch that themes all menus is on
  // and its menu is not a CMenu of another kind).
  static bool IsThemable(QMenu* pMenu);
  static void ApplyInset(QMenu* pMenu, bool resize);

  std::vector<std::unique_ptr<CMenuTheme>> m_Themes;
  CMenuTheme* m_pCurrent = nullptr;
  std::map<const QMenu*, std::unique_ptr<CMenuHookData>> m_Windows;
  DWORD m_ModuleFlags = 0;
  bool m_Installed = false;
};

// Saves the module flags and the theme, sets new ones, and puts both back when it ends.
class CMenuFlagsScope
{
public:
  // Sets the module flags; with bit 4 the borderless twin (current id with bit 0 set) becomes current.
  explicit CMenuFlagsScope(DWORD flags);
  // Makes a theme current (SetMenuStyle).
  explicit CMenuFlagsScope(int nThemeId);
  ~CMenuFlagsScope();
  CMenuFlagsScope(const CMenuFlagsScope&) = delete;
  CMenuFlagsScope& operator=(const CMenuFlagsScope&) = delete;

private:
  DWORD m_SavedFlags;
  int m_SavedTheme;
};
