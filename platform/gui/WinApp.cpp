#include "platform/gui/WinApp.h"

#include <QApplication>
#include <QWidget>

#include <vector>

#include "platform/gui/Dialog.h"
#include "platform/gui/EnumChildWindows.h"
#include "platform/gui/FrameWnd.h"
#include "platform/gui/TopLevelWindows.h"
#include "platform/gui/Wnd.h"
#include "platform/gui/WindowFrame.h"
#include "platform/gui/WndInternal.h"

using namespace platform::detail;

namespace {

// The application object in charge; a stack through m_pPreviousApp (UI thread).
CWinApp* g_app = nullptr;

// The top-level windows of ours, in no particular order.
std::vector<HWND> TopLevelWindows()
{
  std::vector<HWND> out;
  for (const auto& [widget, wnd] : g_layer.byWidget)
    // A dialog that draws its own frame is top-level through that frame.
    if (wnd->m_hWnd && (widget->isWindow() || platform::IsFramed(wnd))) out.push_back(wnd->m_hWnd);
  return out;
}

void SendIdleUpdate(CWnd* wnd)
{
  const HWND h = wnd->m_hWnd;
  wnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
  if (CWnd* still = CWnd::FromHandle(h)) still->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
}

}  // namespace

CWinApp::CWinApp() : m_pPreviousApp(g_app) { g_app = this; }

CWinApp::~CWinApp()
{
  if (g_app == this) g_app = m_pPreviousApp;
}

CWinApp* AfxGetApp() { return g_app; }

CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

BOOL CWinApp::PreTranslateMessage(MSG* pMsg)
{
  if (CWnd::WalkPreTranslateTree(nullptr, pMsg)) return TRUE;
  const bool key = pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST;
  CWnd* main = m_pMainWnd;
  if (!key || !main || !main->m_hWnd || !RoutesKeysToMainWnd(pMsg)) return FALSE;
  CWnd* target = CWnd::FromHandle(pMsg->hwnd);
  const QWidget* widget = target ? target->GetWidget() : nullptr;
  if (!widget || !main->GetWidget() || widget->window() == main->GetWidget()) return FALSE;
  return main->PreTranslateMessage(pMsg);
}

BOOL CWinApp::OnIdle(LONG lCount)
{
  if (lCount > 0) return FALSE;
  CWnd* main = m_pMainWnd;
  const HWND mainHandle = main ? main->m_hWnd : nullptr;
  if (main && mainHandle && main->IsWindowVisible()) SendIdleUpdate(main);
  for (HWND h : TopLevelWindows()) {
    CWnd* wnd = CWnd::FromHandle(h);
    if (!wnd || h == mainHandle || !wnd->IsWindowVisible()) continue;
    if (wnd->IsFrameWnd())
      SendIdleUpdate(wnd);
    else if (dynamic_cast<CDialog*>(wnd))
      wnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);  // a modeless window that follows the program's state
  }
  return TRUE;
}

BOOL CWinApp::IsIdleMessage(MSG* pMsg)
{
  switch (pMsg->message) {
    case WM_TIMER:
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_IDLEUPDATECMDUI:
      return FALSE;
    default:
      return pMsg->message < WM_USER;
  }
}

namespace platform::detail {

void MarkIdleInput() { g_layer.idlePending = true; }

void MarkIdleMessage(UINT message)
{
  if (g_layer.idlePending) return;
  MSG msg{};
  msg.message = message;
  CWinApp* app = AfxGetApp();
  if (app ? app->IsIdleMessage(&msg) : message < WM_USER) g_layer.idlePending = true;
}

void RunIdle()
{
  if (!g_layer.idlePending || g_layer.inIdle) return;
  CWinApp* app = AfxGetApp();
  if (!app) return;
  // While a window holds the mouse (a resize or a button press) the update waits: it could change what
  // the grab works on. The pass stays pending until the grab ends.
  if (CWnd::GetCapture()) return;
  g_layer.idlePending = false;
  g_layer.inIdle = true;
  // A few passes at most: the loop is about to wait, and the next input starts idle work again.
  for (LONG count = 0; count < 4 && app->OnIdle(count); ++count) {
  }
  g_layer.inIdle = false;
}

void BroadcastActivateApp(bool active)
{
  for (HWND h : TopLevelWindows())
    if (CWnd* wnd = CWnd::FromHandle(h)) wnd->SendMessage(WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
}

void BroadcastScreensChanged()
{
  // The handles first: a window may make or destroy others while it handles the notice.
  std::vector<HWND> all;
  for (HWND h : TopLevelWindows()) {
    all.push_back(h);
    ForEachChildWindow(h, [&all](HWND child) {
      all.push_back(child);
      return true;
    });
  }
  for (HWND h : all)
    if (CWnd* wnd = CWnd::FromHandle(h); wnd && IsWindow(h)) wnd->SendMessage(WM_WININICHANGE, 0, 0);
}

}  // namespace platform::detail

namespace platform {

void SendMessageToTopLevelWindows(UINT message, WPARAM wParam, LPARAM lParam)
{
  // The handles first: a window may make or destroy others while it handles the message.
  for (HWND h : TopLevelWindows())
    if (CWnd* wnd = CWnd::FromHandle(h); wnd && IsWindow(h)) wnd->SendMessage(message, wParam, lParam);
}

void RunIdlePass()
{
  CWinApp* app = AfxGetApp();
  if (!app || g_layer.inIdle || CWnd::GetCapture()) return;
  g_layer.idlePending = false;
  g_layer.inIdle = true;
  app->OnIdle(0);
  g_layer.inIdle = false;
}

}  // namespace platform
