// CMainFrame: the key router. The key pipeline of the GUI layer (platform/gui/WinApp.h) gives every key to the
// window that has the focus and to each of its parents first (a view takes its own keys there); the frame is
// the last of them and routes what they left, in this order:
//   1. the frame's fixed keys, modifiers matched exactly: Alt+F4 exits, Ctrl+F4 closes the active page, Ctrl+F
//      finds a merchandise;
//   2. the keyboard wizard while it is open: Up, Down, Enter and Esc;
//   3. the active business view, while the focus is in no view of its own (the code box, a tool bar, the page
//      frame; a dialog inside the frame keeps its keys): function keys and Alt combinations always, every other
//      key but Enter and Tab when the focus takes no typed text; and an Alt+character goes to the view (the
//      focused one, else the active one) as the WM_SYSCHAR it reads (the charts' day counts) before an
//      accelerator can take the key;
//   4. Esc goes back through the page history; a bare function key runs its fixed shortcut (F7, F8 and the
//      keys bound to pages), a bare F10 opens the F10 window;
//   5. the accelerators (CFrameWnd), modifiers matched exactly, so Shift+F8, Ctrl+F8 and Shift+F3 are never
//      taken for F8 or F3; a key that types (a letter or digit without Ctrl or Alt) stays with a focused edit;
//   6. what no accelerator binds goes on to Qt: Alt and a menu's letter opens that menu, Alt alone puts the
//      menu bar into keyboard mode (its arrows, letters and Enter open the menus).
// Typed characters go to the main tool bar's code box (RouteCharToCodeEdit), or with that bar hidden to the
// input box of a custom bar; an edit that has the focus keeps them, and so does a custom bar's input box
// while it is being typed into.
//
// UI thread.
#include <QWidget>

#include "app/KeyBoardDlg.h"
#include "app/MainFrame.h"
#include "app/TavrinApp.h"
#include "common/ShortCutMgr.h"
#include "controls/toolbar/TBWnd.h"
#include "ioview/IoViewBase.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Keys.h"

namespace {

struct T_Modifiers
{
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool Any() const { return shift || ctrl || alt; }
  bool Only(bool wantShift, bool wantCtrl, bool wantAlt) const
  {
    return shift == wantShift && ctrl == wantCtrl && alt == wantAlt;
  }
};

// The modifiers of the key event that made the message; a message made by hand carries its Alt in bit 29 and
// in being a system key message (F10's aside, which the system sends as one on its own).
T_Modifiers ModifiersOf(const MSG* pMsg)
{
  const platform::T_KeyModifiers held = platform::CurrentKeyModifiers();
  T_Modifiers m;
  m.shift = held.shift;
  m.ctrl = held.ctrl;
  m.alt = held.alt || (((DWORD)pMsg->lParam) & (1u << 29)) != 0 ||
          (pMsg->message == WM_SYSKEYDOWN && pMsg->wParam != VK_F10);
  return m;
}

bool IsKeyDownMessage(UINT message) { return message == WM_KEYDOWN || message == WM_SYSKEYDOWN; }
bool IsKeyUpMessage(UINT message) { return message == WM_KEYUP || message == WM_SYSKEYUP; }

bool IsModifierKey(UINT vk)
{
  return vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU || (vk >= VK_LSHIFT && vk <= VK_RMENU);
}

bool IsFunctionKey(UINT vk) { return vk >= VK_F1 && vk <= VK_F24; }

// A key that types a character into an edit while neither Ctrl nor Alt is held.
bool IsTypingKey(UINT vk)
{
  return (vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z') || vk == VK_SPACE ||
         (vk >= VK_NUMPAD0 && vk <= VK_DIVIDE) || (vk >= VK_OEM_1 && vk <= VK_OEM_3) ||
         (vk >= VK_OEM_4 && vk <= VK_OEM_7);
}

// The character that Alt and the key give a window (its WM_SYSCHAR), 0 for a key the views do not read so.
UINT SysCharOfKey(UINT vk, bool shift)
{
  if (vk >= '0' && vk <= '9') return shift ? 0 : vk;
  if (vk >= 'A' && vk <= 'Z') return shift ? vk : vk - 'A' + 'a';
  if (vk == VK_OEM_MINUS || vk == VK_SUBTRACT) return shift ? 0 : '-';
  return 0;
}

// The business view that holds the window (the view itself or one of its children), null outside views.
CIoViewBase* ViewHolding(HWND hWnd)
{
  for (CWnd* wnd = CWnd::FromHandle(hWnd); wnd; wnd = wnd->GetParent())
    if (auto* view = dynamic_cast<CIoViewBase*>(wnd)) return view;
  return nullptr;
}

// Whether the window lies in a dialog inside the frame (the trading window's order form): a dialog keeps the
// keys of its controls.
bool InChildDialog(HWND hWnd, const CWnd* frame)
{
  for (CWnd* wnd = CWnd::FromHandle(hWnd); wnd && wnd != frame; wnd = wnd->GetParent())
    if (dynamic_cast<CDialog*>(wnd)) return true;
  return false;
}

BOOL ViewTakes(CIoViewBase* view, const MSG& msg, UINT message, WPARAM wParam)
{
  MSG copy = msg;
  copy.hwnd = view->m_hWnd;
  copy.message = message;
  copy.wParam = wParam;
  return view->PreTranslateMessage(&copy);
}

}  // namespace

BOOL CMainFrame::IsFrameKeyRoutingOn() const
{
  const CTavrinApp* app = AfxGetTavrinApp();
  return app && app->m_bKeyRouting && app->m_iKeyRoutingScopes <= 0;
}

BOOL CMainFrame::IsInOwnTopWindow(HWND hWnd)
{
  CWnd* target = CWnd::FromHandle(hWnd);
  QWidget* frameTop = GetWidget() ? GetWidget()->window() : nullptr;
  QWidget* targetTop = target && target->GetWidget() ? target->GetWidget()->window() : nullptr;
  return targetTop && targetTop != frameTop;
}

BOOL CMainFrame::RunShortcutKey(UINT nChar)
{
  // Only the bare key: with Shift, Ctrl or Alt it is an accelerator's (Shift+F8 splits, Shift+F3 is the
  // profit and loss calculator), never the page or the period of the plain key. The view containers ask here
  // too, with the state of the same key event.
  if (platform::IsAnyModifierDown()) return FALSE;
  const T_ShortCutEntry* entry = FindShortCutByVirtualKey((int)nChar);
  if (!entry || !entry->m_pfnAction) return FALSE;
  entry->m_pfnAction();
  return TRUE;
}

void CMainFrame::DismissKeyboardWizard()
{
  // Closed also under the mouse: the user asked for it.
  if (m_pKeyBoardDlg)
    m_pKeyBoardDlg->RequestClose();
  else if (IKeyboardWizard* wizard = GetKeyboardWizard())
    if (CWnd* wnd = wizard->GetWizardWnd()) wnd->PostMessage(WM_CLOSE, 0, 0);
  // The text typed for it is given up: the main code box empties, and the focus goes back to the active view,
  // so the next code typed starts afresh (a code box the focus leaves is cleared when typing reaches it).
  // With the pointer over the wizard a window manager whose focus follows the pointer has taken the
  // activation away: the frame's own focus window is still the one typed in.
  CWnd* focus = CWnd::GetFocus();
  if (!focus && GetWidget())
    if (QWidget* own = GetWidget()->window()->focusWidget()) focus = CWnd::FromWidget(own, true);
  CWnd* box = GetCodeBox();
  const bool inBox = box && focus && (focus == box || focus->GetParent() == box);
  if (inBox && m_pMainToolBar) m_pMainToolBar->SetCodeText(L"");
  if (!focus || (!inBox && !platform::IsFocusInTextEntry()) || IsInOwnTopWindow(focus->m_hWnd)) return;
  if (CIoViewBase* view = GetActiveIoView(); view && view->GetSafeHwnd() && view->IsWindowVisible())
    view->SetFocus();
  else
    SetFocus();
}

BOOL CMainFrame::RouteKeyToActiveView(MSG* pMsg)
{
  const UINT message = pMsg->message;
  const UINT vk = (UINT)pMsg->wParam;
  if (IsModifierKey(vk) || IsInOwnTopWindow(pMsg->hwnd)) return FALSE;
  CWnd* target = CWnd::FromHandle(pMsg->hwnd);
  if (!IsDescendantWindow(this, target) || InChildDialog(pMsg->hwnd, this)) return FALSE;
  CIoViewBase* focused = ViewHolding(pMsg->hwnd);
  CIoViewBase* active = GetActiveIoView();
  CIoViewBase* view = focused ? focused : active;
  if (!view || !view->GetSafeHwnd() || !view->IsWindowVisible()) return FALSE;
  const T_Modifiers m = ModifiersOf(pMsg);

  // A key that reached no view: the active one hears it as if it had the focus.
  if (!focused && (IsKeyDownMessage(message) || IsKeyUpMessage(message)) && vk != VK_RETURN && vk != VK_TAB)
  {
    const bool typing = platform::IsFocusInTextEntry();
    if ((!typing || IsFunctionKey(vk) || m.alt) && ViewTakes(view, *pMsg, message, pMsg->wParam)) return TRUE;
  }
  // Alt and a character: the view's WM_SYSCHAR before the accelerators. When the view takes it, the key press
  // ends here and no character follows.
  if (message == WM_SYSKEYDOWN && m.alt && !m.ctrl)
    if (const UINT ch = SysCharOfKey(vk, m.shift))
      if (::IsWindow(view->m_hWnd) && ViewTakes(view, *pMsg, WM_SYSCHAR, ch)) return TRUE;
  return FALSE;
}

BOOL CMainFrame::PreTranslateMessage(MSG* pMsg)
{
  // Switched off (a cell or text editor takes the keys) or a dialog with its own typing open: the frame
  // leaves every key alone.
  if (!IsFrameKeyRoutingOn()) return CNewMDIFrameWnd::PreTranslateMessage(pMsg);
  const UINT message = pMsg->message;
  const UINT vk = (UINT)pMsg->wParam;
  if (IsKeyDownMessage(message))
  {
    const T_Modifiers m = ModifiersOf(pMsg);
    IKeyboardWizard* wizard = GetKeyboardWizard();
    // 1. The fixed keys.
    if (vk == VK_F4 && m.Only(false, false, true))
    {
      ExitApplication(FALSE);
      return TRUE;
    }
    if (vk == VK_F4 && m.Only(false, true, false) && GetActivePage())
    {
      CloseActivePageSaving();
      return TRUE;
    }
    // Ctrl+F runs the formula manager wherever the focus is, before any accelerator sees it (寻找 is reached
    // through its menu items).
    if (vk == 'F' && m.Only(false, true, false))
    {
      SendMessage(WM_COMMAND, MAKEWPARAM(32921, 0), 0);
      return TRUE;
    }
    // 2. The wizard's keys.
    if (wizard && !m.Any())
    {
      switch (vk)
      {
        case VK_UP:
        case VK_DOWN: wizard->MoveSelection(vk == VK_UP); return TRUE;
        case VK_ESCAPE:
          DismissKeyboardWizard();
          return TRUE;
        case VK_RETURN:
          wizard->OnEnterKey();
          if (CIoViewBase* view = GetActiveIoView()) view->SetFocus();
          return TRUE;
        default: break;
      }
    }
    // Esc in a window of its own (a dialog the frame owns) is the dialog's: it closes the dialog.
    if (vk == VK_ESCAPE && !wizard && IsInOwnTopWindow(pMsg->hwnd)) return CNewMDIFrameWnd::PreTranslateMessage(pMsg);
    // 3. The active view.
    if (RouteKeyToActiveView(pMsg)) return TRUE;
    // 4. Esc, the fixed shortcuts and F10, each only as the bare key.
    if (vk == VK_ESCAPE && !wizard && !m.Any())
    {
      GoBackPage();
      return TRUE;
    }
    if (RunShortcutKey(vk)) return TRUE;
    if (vk == VK_F10 && !m.Any())
    {
      OpenF10Window();
      return TRUE;
    }
    // Enter in the code box without a wizard: the merchandise of the code, then the default handling.
    if (vk == VK_RETURN && !wizard) OnCodeBoxEnter();
    // 5. A key that types stays with the edit that has the focus, whatever an accelerator binds to it.
    if (!m.ctrl && !m.alt && IsTypingKey(vk) && platform::IsFocusInTextEntry()) return CWnd::PreTranslateMessage(pMsg);
  }
  else if (IsKeyUpMessage(message))
  {
    // The key-up of a key the active view heard (it ends a merchandise step there).
    if (RouteKeyToActiveView(pMsg)) return TRUE;
  }
  else if (message == WM_CHAR && !IsCustomCodeBoxTyping())
  {
    // The main bar's code box while it is shown, else the input box of a custom bar.
    if (RouteCharToCodeEdit(pMsg) || RouteCharToCustomBar(pMsg)) return TRUE;
  }
  return CNewMDIFrameWnd::PreTranslateMessage(pMsg);
}
