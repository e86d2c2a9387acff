/*
 * Applies the menu themes to Qt's pop-up windows through one object that is both an event filter
 * on the application and the painter of menu windows. When a pop-up is polished it gets its style
 * and inset; when shown, a record and its final position; when hidden or destroyed, the record
 * goes. The painting methods look up that record and the current theme, and decline when the theme
 * should not draw. The static methods reach the shared theme list and flags through Instance, so
 * any first use also sets up the hook. A small scope class changes flags or menu style for a while
 * and puts both back.
 */
#include "controls/menu/NewMenuHook.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMenu>

#include <algorithm>

#include "controls/menu/MenuTheme.h"
#include "controls/menu/NewMenu.h"
#include "controls/menu/NewMenuColors.h"
#include "controls/menu/NewMenuState.h"
#include "platform/gui/Brush.h"
#include "platform/gui/DC.h"
#include "platform/gui/Desktop.h"
#include "platform/gui/QtBridge.h"

CNewMenuHook& CNewMenuHook::Instance()
{
  static auto* hook = new CNewMenuHook;  // lives to the end of the run, as the menus that use it
  // Tried on every access, because the first one may come before the application object exists.
  hook->InstallWhenReady();
  return *hook;
}

// Works on the members directly: calling GetCurrentTheme or another static method here would enter
// Instance again while its object is still being made.
CNewMenuHook::CNewMenuHook()
{
  HIGHCONTRAST contrast;
  if (SystemParametersInfo(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0))
    SetHighContrast((contrast.dwFlags & HCF_HIGHCONTRASTON) ? TRUE : FALSE);
  struct T_ThemeEntry
  {
    UINT id;
    UINT flags;
    bool xp;
    MenuMeasureRoutine measure;
  };
  // Each row gives the theme ID, its flags, whether the XP class is used, and the measuring
  // routine.
  const T_ThemeEntry themes[] = {
      {6, 1, false, &CNewMenu::MeasureItemFrost},   {7, 0, false, &CNewMenu::MeasureItemFrost},
      {0, 1, false, &CNewMenu::MeasureItemClassic}, {1, 0, false, &CNewMenu::MeasureItemClassic},
      {2, 1, true, &CNewMenu::MeasureItemShaded},   {3, 0, true, &CNewMenu::MeasureItemShaded},
      {8, 1, true, &CNewMenu::MeasureItemShaded},   {9, 0, true, &CNewMenu::MeasureItemShaded},
      {4, 1, false, &CNewMenu::MeasureItemClassic}, {5, 0, false, &CNewMenu::MeasureItemClassic},
  };
  for (const T_ThemeEntry& entry : themes) {
    m_Themes.push_back(entry.xp ? std::make_unique<CMenuThemeXP>(entry.id, entry.flags, entry.measure)
                               : std::make_unique<CMenuTheme>(entry.id, entry.flags, entry.measure));
  }
  // Theme 2 is the one in force at the start.
  for (const auto& theme : m_Themes) m_pCurrent = theme->m_ThemeId == 2 ? theme.get() : m_pCurrent;
  platform::SetMenuWindowPainter(this);
}

CNewMenuHook::~CNewMenuHook() { platform::SetMenuWindowPainter(nullptr); }

// May be called any number of times; the filter is installed once per application object, and the
// flag is reset when that object goes.
void CNewMenuHook::InstallWhenReady()
{
  if (m_Installed || !qApp) return;
  qApp->installEventFilter(this);
  m_Installed = true;
  // The application goes before this object: the filter goes with it.
  QObject::connect(qApp, &QObject::destroyed, this, [this] {
    m_Installed = false;
    m_Windows.clear();
  });
}

// On TRUE the hook owns the theme and deletes it; on FALSE the caller keeps it. Only the same
// pointer is refused, since two owners would delete it twice. A second theme with an ID already in
// use is accepted, but FindTheme returns the earlier one.
BOOL CNewMenuHook::AddTheme(CMenuTheme* pTheme)
{
  CNewMenuHook& hook = Instance();
  if (!pTheme) return FALSE;
  for (const auto& theme : hook.m_Themes)
    if (theme.get() == pTheme) return FALSE;
  hook.m_Themes.emplace_back(pTheme);
  return TRUE;
}

CMenuTheme* CNewMenuHook::FindTheme(UINT nThemeId)
{
  for (const auto& theme : Instance().m_Themes)
    if (theme->m_ThemeId == nThemeId) return theme.get();
  return nullptr;
}

CMenuTheme* CNewMenuHook::RemoveTheme(UINT nThemeId)
{
  CNewMenuHook& hook = Instance();
  for (auto it = hook.m_Themes.begin(); it != hook.m_Themes.end(); ++it) {
    if ((*it)->m_ThemeId != nThemeId) continue;
    // The theme is released before the erase, which would otherwise delete it; from here the
    // caller owns it. If it was the current one, pop-ups stay without a theme until another is
    // set.
    CMenuTheme* theme = it->release();
    hook.m_Themes.erase(it);
    if (hook.m_pCurrent == theme) hook.m_pCurrent = nullptr;
    return theme;
  }
  return nullptr;
}

CMenuTheme* CNewMenuHook::GetCurrentTheme() { return Instance().m_pCurrent; }

// The pointer is borrowed, not owned, and need not be in the list; it has to stay valid while it
// is current.
void CNewMenuHook::SetCurrentTheme(CMenuTheme* pTheme) { Instance().m_pCurrent = pTheme; }

CMenuHookData* CNewMenuHook::FindHookData(const QMenu* pMenu)
{
  auto& windows = Instance().m_Windows;
  auto it = windows.find(pMenu);
  return it == windows.end() ? nullptr : it->second.get();
}

DWORD CNewMenuHook::GetModuleFlags() { return Instance().m_ModuleFlags; }

void CNewMenuHook::SetModuleFlags(DWORD flags) { Instance().m_ModuleFlags = flags; }

// A menu with a permanent object is themed only if that object is a CNewMenu; one without such an
// object follows the draw-all setting.
bool CNewMenuHook::IsThemable(QMenu* pMenu)
{
  const HMENU hMenu = platform::MenuOfQMenu(pMenu);
  CMenu* object = CMenu::FromHandlePermanent(hMenu);
  if (object) return dynamic_cast<CNewMenu*>(object) != nullptr;
  return CNewMenu::GetDrawAllMenus() != 0;
}

void CNewMenuHook::ApplyInset(QMenu* pMenu, bool resize)
{
  CMenuTheme* theme = GetCurrentTheme();
  if (!theme) return;
  // The inset is what the theme takes from a window rectangle at the origin.
  RECT rect{0, 0, 0, 0};
  // A theme with a border 3 wide turns the empty rectangle into (3, 3, -3, -3); negating right and
  // bottom gives an inset of 3 on each side.
  theme->AdjustClientArea(pMenu, &rect);
  const CRect inset(rect.left, rect.top, -rect.right, -rect.bottom);
  // An unchanged inset ends here, so showing the same menu again causes no resize.
  if (platform::GetPopupFrameInset(pMenu) == inset) return;
  platform::SetPopupFrameInset(pMenu, inset);
  if (resize) pMenu->resize(pMenu->sizeHint());
}

// Returns TRUE only when a new record was made. For a menu already known, the handle, the draw
// flag and the theme's initialisation are renewed in the existing record.
BOOL CNewMenuHook::SubclassMenuWindow(QMenu* pMenu)
{
  if (!pMenu || !IsThemable(pMenu)) return FALSE;
  CNewMenuHook& hook = Instance();
  T_NewMenuState& state = NewMenuState();
  auto& record = hook.m_Windows[pMenu];
  const bool fresh = !record;
  if (fresh) {
    record = std::make_unique<CMenuHookData>();
    record->m_Point = CPoint(pMenu->x(), pMenu->y());
    // Covers a menu destroyed without having been hidden. By then its QMenu part is gone, so the
    // pointer may serve only as a key.
    QObject::connect(pMenu, &QObject::destroyed, &hook, [pMenu] { UnsubclassMenuWindow(pMenu); });
  }
  // Bound to its menu: the one the QMenu shows, which PreparePopupMenu left pending.
  const HMENU hMenu = platform::MenuOfQMenu(pMenu);
  record->m_hMenu = hMenu ? hMenu : state.pendingPopup;
  record->m_DrawFlag = CNewMenu::GetDrawAllMenus() || NewMenuOf(record->m_hMenu) ? TRUE : FALSE;
  // The pending handle is cleared only if this window took it; otherwise it still waits for its
  // own pop-up.
  if (state.pendingPopup == record->m_hMenu) state.pendingPopup = nullptr;
  if (CMenuTheme* theme = GetCurrentTheme()) theme->OnMenuWindowInit(pMenu);
  return fresh ? TRUE : FALSE;
}

void CNewMenuHook::UnsubclassMenuWindow(QMenu* pMenu)
{
  CNewMenuHook& hook = Instance();
  auto it = hook.m_Windows.find(pMenu);
  // A menu that was hidden and is destroyed later gets here twice; the second call finds no record
  // and does nothing.
  if (it == hook.m_Windows.end()) return;
  // The theme is told before the record is erased, so it can still find it with FindHookData.
  if (CMenuTheme* theme = GetCurrentTheme()) theme->OnMenuWindowRelease(pMenu);
  hook.m_Windows.erase(pMenu);
}

bool CNewMenuHook::eventFilter(QObject* watched, QEvent* event)
{
  const QEvent::Type type = event->type();
  // The filter sees the events of the whole application, so the cheap type test comes before the
  // cast and the menu lookup. The answer is false on every path: Qt handles the event as usual.
  if (type != QEvent::Polish && type != QEvent::Show && type != QEvent::Hide && type != QEvent::KeyPress) return false;
  auto* menu = qobject_cast<QMenu*>(watched);
  if (!menu || !IsThemable(menu)) return false;
  switch (type) {
    case QEvent::Polish:
      // Before the pop-up's window exists: translucency for the drawn shadow, and the theme's inset.
      if (!menu->property("qlnxOwnerDraw").toBool()) {
        // Set before the style, so that a further Polish event does not set the style again.
        menu->setProperty("qlnxOwnerDraw", true);
        menu->setStyle(platform::OwnerDrawMenuStyle());
      }
      if (!HasDropShadow()) menu->setAttribute(Qt::WA_TranslucentBackground);
      ApplyInset(menu, false);
      break;
    case QEvent::Show: {
      // The order matters: the inset may resize the menu, the theme then judges the final
      // geometry, and the record's point is taken after the move.
      ApplyInset(menu, true);
      SubclassMenuWindow(menu);
      CMenuTheme* theme = GetCurrentTheme();
      RECT geometry = platform::FromQRect(menu->geometry());
      if (theme && theme->AdjustWindowPos(menu, &geometry)) menu->move(geometry.left, geometry.top);
      if (CMenuHookData* record = FindHookData(menu)) record->m_Point = CPoint(menu->x(), menu->y());
      break;
    }
    case QEvent::Hide:
      UnsubclassMenuWindow(menu);
      break;
    case QEvent::KeyPress: {
      // The selection that follows came from the keyboard (see DrawItemFrost).
      const QPoint at = QCursor::pos();
      NewMenuState().lastMessagePos = MAKELONG((WORD)(short)at.x(), (WORD)(short)at.y());
      break;
    }
    default:
      break;
  }
  return false;
}

// FALSE leaves the window to the caller's own painting. A pop-up without a record is still drawn,
// with the default background colour.
BOOL CNewMenuHook::PaintPopupWindow(QMenu* qmenu, CDC* pDC, const CRect& rect)
{
  CMenuHookData* record = FindHookData(qmenu);
  CMenuTheme* theme = GetCurrentTheme();
  if (!theme || (record && !record->m_DrawFlag)) return FALSE;
  theme->EraseBackground(qmenu, pDC);
  if (theme->HasBorder()) {
    theme->DrawBorder(qmenu, pDC, FALSE);
    if (record) record->m_BorderDrawn = TRUE;
  } else {
    // Without a border of its own the inset is 0 and the background fills the window.
    pDC->FillSolidRect(&rect, GetMenuBackColor(record ? record->m_hMenu : nullptr));
    // The fill has covered the first background, so it is painted again on top.
    theme->EraseBackground(qmenu, pDC);
  }
  return TRUE;
}

BOOL CNewMenuHook::PaintMenuBarBackground(QWidget*, HMENU hMenu, CDC* pDC, const CRect& rect)
{
  if (!NewMenuOf(hMenu)) return FALSE;
  MENUINFO info;
  info.fMask = MIM_BACKGROUND;
  // A background brush set on the menu goes before the bar colour; it is only borrowed.
  if (GetMenuInfoIndirect(hMenu, &info) && info.hbrBack) pDC->FillRect(&rect, CBrush::FromHandle(info.hbrBack));
  else pDC->FillSolidRect(&rect, GetMenuBarColor(hMenu));
  return TRUE;
}

// Saves flags and style for the destructor. With bit 4 set, the style's lowest bit is set too, so
// style 2 becomes 3 and style 3 stays.
CMenuFlagsScope::CMenuFlagsScope(DWORD flags) : m_SavedFlags(CNewMenuHook::GetModuleFlags()), m_SavedTheme(CNewMenu::GetMenuStyle())
{
  CNewMenuHook::SetModuleFlags(flags);
  if (flags & 4) CNewMenu::SetMenuStyle(m_SavedTheme | 1);
}

CMenuFlagsScope::CMenuFlagsScope(int nThemeId) : m_SavedFlags(CNewMenuHook::GetModuleFlags()), m_SavedTheme(CNewMenu::GetMenuStyle())
{
  CNewMenu::SetMenuStyle(nThemeId);
}

// Restores both values whatever changed in between, so nested scopes must end in reverse order.
CMenuFlagsScope::~CMenuFlagsScope()
{
  CNewMenu::SetMenuStyle(m_SavedTheme);
  CNewMenuHook::SetModuleFlags(m_SavedFlags);
}
