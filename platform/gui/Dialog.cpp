/*
 * Runs dialogs on top of Qt: creates the window, holds the modal loop, turns commands into OnOK
 * and OnCancel, and manages an optional menu bar. DoModal and Create both go through
 * CreateDialogWindow, which sends WM_INITDIALOG and then places the window. Buttons, the close box
 * and the menu bar all arrive as WM_COMMAND in OnCommand. EndDialog stores the result in
 * m_nModalResult and leaves the loop, and DoModal then destroys the window and returns that value.
 * The menu bar is a Qt copy of the CMenu given to SetMenu, rebuilt by DrawMenuBar.
 */
#include "platform/gui/Dialog.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include "platform/gui/QtBridge.h"

#include "platform/gui/DataExchange.h"
#include "platform/gui/Desktop.h"
#include "platform/gui/DialogHost.h"
#include "platform/gui/Menu.h"
#include "platform/gui/SystemInfo.h"
#include "platform/gui/WindowFrame.h"


CDialog::CDialog() { SetBackgroundColor(GetSysColor(COLOR_3DFACE)); }

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_pParentWnd(pParentWnd), m_nIDTemplate(nIDTemplate)
{
  SetBackgroundColor(GetSysColor(COLOR_3DFACE));
}

CDialog::~CDialog()
{
  // Destroyed here, while the object is still a dialog.
  if (m_hWnd) DestroyWindow();
}

// The host must be a QDialog, since DoModal and EndDialog cast the widget to one. The opaque
// attribute tells Qt not to clear the background first, so painting has to cover the whole area.
QWidget* CDialog::CreateHostWidget(QWidget* parent, DWORD dwStyle, DWORD dwExStyle)
{
  auto* dialog = new platform::DialogHost(this, parent);
  dialog->setAttribute(Qt::WA_OpaquePaintEvent);
  dialog->setMouseTracking(true);
  return dialog;
}

BOOL CDialog::CreateDialogWindow()
{
  // A dialog that already has a window is left as it is: no reset of the result and no second
  // WM_INITDIALOG.
  if (m_hWnd) return TRUE;
  // Reset before WM_INITDIALOG is sent, because OnInitDialog may call EndDialog and that must not
  // be overwritten.
  m_ended = false;
  m_nModalResult = -1;
  CWnd* parent = m_pParentWnd ? m_pParentWnd : CWnd::GetActiveWindow();
  const CRect rect(0, 0, m_initialSize.cx, m_initialSize.cy);
  if (!CreateEx(0, nullptr, nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU, rect, parent, 0)) return FALSE;
  // OnInitDialog may destroy the window, so the handle is kept in a local and tested before the
  // widget is used again.
  const HWND self = m_hWnd;
  const QPoint before = GetWidget()->pos();
  ::SendMessage(self, WM_INITDIALOG, 0, 0);
  if (!IsWindow(self)) return FALSE;
  // Centred over the owner unless OnInitDialog placed it; either way on the screen it opens on.
  if (GetWidget()->pos() == before) {
    CenterWindow();
  } else if (GetWidget()->isWindow()) {
    CRect rect;
    GetWindowRect(&rect);
    const CRect placed = platform::KeepRectOnScreen(rect);
    if (placed.TopLeft() != rect.TopLeft())
      SetWindowPos(nullptr, placed.left, placed.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return TRUE;
}

namespace {

CDialog::ModalTestHook& TestHook()
{
  static CDialog::ModalTestHook hook;  // UI thread only
  return hook;
}

}  // namespace

void CDialog::SetModalTestHook(ModalTestHook hook) { TestHook() = std::move(hook); }

INT_PTR CDialog::DoModal()
{
  if (TestHook()) {
    const ModalTestHook hook = TestHook();  // the hook may replace itself
    if (!CreateDialogWindow()) return -1;
    // The hook's answer is returned in place of m_nModalResult, but the window is really created
    // and OnInitDialog has run.
    const INT_PTR answer = hook(*this);
    if (m_hWnd) DestroyWindow();
    return answer;
  }
  if (!CreateDialogWindow()) return -1;
  // The window that was active when the dialog opened is activated again when it ends, as a native
  // dialog's owner is: without it (a dialog opened from another, no window manager) no window held the
  // keyboard afterwards and Escape or Enter reached nothing.
  const QPointer<QWidget> previous = QApplication::activeWindow();
  m_modal = true;
  auto* dialog = static_cast<QDialog*>(GetWidget());
  // When OnInitDialog has already ended the dialog, the loop must not start, as nothing would be
  // left to end it. EndDialog(IDOK) there makes DoModal return IDOK without running the loop.
  if (!m_ended) {
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->exec();
  }
  m_modal = false;
  // Stays -1 when the loop ended without EndDialog.
  const INT_PTR result = m_nModalResult;
  if (m_hWnd) DestroyWindow();
  // The QPointer turns null if that window was deleted meanwhile. Another window that is already
  // active keeps the focus.
  if (previous && previous->isVisible() && !QApplication::activeWindow()) previous->activateWindow();
  return result;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
  // A zero id or null parent keeps the value given to the constructor.
  if (nIDTemplate) m_nIDTemplate = nIDTemplate;
  if (pParentWnd) m_pParentWnd = pParentWnd;
  return CreateDialogWindow();
}

void CDialog::EndDialog(int nResult)
{
  m_nModalResult = nResult;
  m_ended = true;
  if (!GetWidget()) return;
  auto* dialog = static_cast<QDialog*>(GetWidget());
  // done() makes exec() return in DoModal. A modeless dialog is only hidden here; its window lives
  // on until DestroyWindow.
  if (m_modal)
    dialog->done(nResult);
  else
    dialog->hide();
}

BOOL CDialog::OnInitDialog() { return TRUE; }

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
  CDataExchange dx(this, bSaveAndValidate);
  DoDataExchange(&dx);
  return dx.Failed() ? FALSE : TRUE;
}

void CDialog::OnOK()
{
  // Input that fails its check keeps the dialog open.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
  // Registered handlers come first, so one that handles IDOK or IDCANCEL replaces the default
  // ending.
  if (CWnd::OnCommand(wParam, lParam)) return TRUE;
  switch (LOWORD(wParam)) {
    case IDOK: OnOK(); return TRUE;
    case IDCANCEL: OnCancel(); return TRUE;
    default: return FALSE;
  }
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  switch (message) {
    case WM_INITDIALOG:
      return OnInitDialog();
    case WM_CLOSE:
      // A dialog closes through its Cancel command.
      SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
      // CWnd does not see WM_CLOSE, so an OnCancel that does not call EndDialog keeps the dialog
      // open.
      return 0;
    default:
      return CWnd::DefWindowProc(message, wParam, lParam);
  }
}

void CDialog::SetDialogFont(const wchar_t* face, int points)
{
  // Only stored, for use by GetDialogBaseUnits; controls that already exist are not changed.
  m_strDialogFontFace = face;
  m_nDialogFontPoints = points;
}

CSize CDialog::GetDialogBaseUnits() const
{
  QFont font(platform::ToQString(m_strDialogFontFace));
  font.setPointSize(m_nDialogFontPoints);
  const QFontMetrics metrics(font);
  const int width = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // The average width of the 52 letters, rounded to the nearest pixel: a width of 364 gives (14 +
  // 1) / 2 = 7, and 390 gives (15 + 1) / 2 = 8.
  return CSize((width / 26 + 1) / 2, metrics.height());
}

void CDialog::MapDialogRect(LPRECT lpRect) const
{
  if (!lpRect) return;
  const CSize base = GetDialogBaseUnits();
  // Horizontal units are quarters of the base width, vertical ones eighths of the height. With a
  // base of 7 by 16, x 50 becomes 87 (350 / 4, cut off) and y 14 becomes 28. Multiplying first
  // keeps the precision.
  lpRect->left = lpRect->left * base.cx / 4;
  lpRect->right = lpRect->right * base.cx / 4;
  lpRect->top = lpRect->top * base.cy / 8;
  lpRect->bottom = lpRect->bottom * base.cy / 8;
}

// The menu bar ---------------------------------------------------------------------------------------------

struct CDialog::MenuBar
{
  // Becomes null by itself when Qt deletes the bar; SetMenu then makes a new one.
  QPointer<QMenuBar> bar;
};

namespace {

// Whether hMenu is the menu or one of its sub-menus, at any depth.
bool DialogMenuHolds(const CMenu* menu, HMENU hMenu)
{
  if (!menu || !hMenu) return false;
  // A pop-up item reports the id -1, which is what leads the search into its sub-menu.
  if (menu->m_hMenu == hMenu) return true;
  for (int i = 0; i < menu->GetMenuItemCount(); ++i)
    if (menu->GetMenuItemID(i) == (UINT)-1 && DialogMenuHolds(menu->GetSubMenu(i), hMenu)) return true;
  return false;
}

}  // namespace

BOOL CDialog::SetMenu(CMenu* pMenu)
{
  if (!m_hWnd || !platform::IsFramed(this)) return FALSE;
  // Only the pointer is kept, so the menu must outlive its use here. It is set before DrawMenuBar,
  // which reads it.
  m_pMenu = pMenu;
  if (!pMenu) {
    if (m_pMenuBar && m_pMenuBar->bar) {
      platform::SetFrameMenuBar(this, nullptr);
      m_pMenuBar->bar->deleteLater();
    }
    m_pMenuBar.reset();
    return TRUE;
  }
  if (!m_pMenuBar) m_pMenuBar = std::make_unique<MenuBar>();
  if (!m_pMenuBar->bar) {
    auto* bar = new QMenuBar();
    // Keeps the bar inside the window where the desktop would otherwise show it in a global menu.
    bar->setNativeMenuBar(false);
    // Every command chosen on the bar or in one of its pop-ups reaches the bar.
    const HWND self = m_hWnd;
    // The handler holds the window handle, not the dialog, and checks it before use. The command
    // is posted, so it runs after Qt has finished with the menu. Actions without data, such as
    // pop-up titles, are ignored.
    QObject::connect(bar, &QMenuBar::triggered, bar, [self](QAction* action) {
      if (IsWindow(self) && action->data().isValid())
        ::PostMessage(self, WM_COMMAND, MAKEWPARAM((WORD)action->data().toULongLong(), 0), 0);
    });
    m_pMenuBar->bar = bar;
  }
  DrawMenuBar();
  platform::SetFrameMenuBar(this, m_pMenuBar->bar);
  return TRUE;
}

QWidget* CDialog::GetMenuBarWidget() const { return m_pMenuBar ? m_pMenuBar->bar.data() : nullptr; }

void CDialog::DrawMenuBar()
{
  QMenuBar* bar = m_pMenuBar ? m_pMenuBar->bar.data() : nullptr;
  if (!bar) return;
  bar->clear();
  // clear() removes the actions but not the pop-up menus the bar owns, which would otherwise pile
  // up with each redraw. They are deleted later because one of them may still be in use.
  for (QMenu* old : bar->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) old->deleteLater();
  if (!m_pMenu) return;
  for (int i = 0; i < m_pMenu->GetMenuItemCount(); ++i) {
    CString text;
    m_pMenu->GetMenuString(i, text, MF_BYPOSITION);
    const UINT id = m_pMenu->GetMenuItemID(i);
    if (id == 0) continue;  // separator
    QAction* action = nullptr;
    if (id == (UINT)-1) {
      // The pop-up tells the dialog before it shows (WM_INITMENUPOPUP) and is filled again from the menu.
      CMenu* sub = m_pMenu->GetSubMenu(i);
      // An item without a sub-menu object still gets an empty pop-up, so its title stays on the
      // bar.
      QMenu* popup = sub ? platform::BuildQMenu(*sub, bar, m_hWnd) : new QMenu(bar);
      popup->setTitle(platform::ToQString(text));
      action = bar->addMenu(popup);
    } else {
      action = bar->addAction(platform::ToQString(text));
      action->setData(QVariant::fromValue<qulonglong>(id));
    }
    // The state is read only here, so a later change to a top-level item shows after the next
    // DrawMenuBar.
    action->setEnabled(!(m_pMenu->GetMenuState(i, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)));
  }
}

void CDialog::AddUpdateHandler(UINT firstId, UINT lastId, UpdateHandler handler)
{
  // Both ends of the range are included. Entries are searched in the order they were added, so
  // where ranges overlap the earlier one wins.
  m_updateHandlers.push_back(UpdateEntry{firstId, lastId, std::move(handler)});
}

BOOL CDialog::OnUpdateCmdUI(CCmdUI* pCmdUI)
{
  if (!pCmdUI) return FALSE;
  for (const UpdateEntry& entry : m_updateHandlers)
    if (pCmdUI->m_nID >= entry.first && pCmdUI->m_nID <= entry.last) {
      const UpdateHandler handler = entry.handler;  // the handler may change the table
      handler(pCmdUI);
      // Leaves at once: if the handler added an entry, the loop's reference and iterator may no
      // longer be valid.
      return TRUE;
    }
  return FALSE;
}

void CDialog::UpdateMenuItems(CMenu* pMenu)
{
  // The first function tells whether an update handler took the item. The second picks ids below
  // 0xF000 that have no command handler; higher ids are never picked.
  platform::UpdateMenuItems(
      pMenu, [this](CCmdUI* ui) { return OnUpdateCmdUI(ui); },
      [this](UINT id) { return id < 0xF000 && !HasCommandHandler(id); });
}

void CDialog::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu)
{
  // Only the pop-ups of the dialog's own bar; a context menu the dialog shows keeps its items as they are.
  if (!bSysMenu && pPopupMenu && DialogMenuHolds(m_pMenu, pPopupMenu->m_hMenu)) {
    // Runs on WM_INITMENUPOPUP, before the pop-up shows, so the items carry their current state
    // when it opens.
    UpdateMenuItems(pPopupMenu);
    return;
  }
  CWnd::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
}
