#include "platform/gui/MDIChildWnd.h"

#include <algorithm>

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/Messages.h"
#include "platform/gui/QtBridge.h"

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

namespace {

// The page area's sub-window shows and hides with the page's widget.
class FollowVisibility : public QObject
{
public:
  FollowVisibility(QWidget* follower, QObject* parent) : QObject(parent), m_follower(follower) {}

protected:
  bool eventFilter(QObject* watched, QEvent* e) override
  {
    if (!m_follower) return false;
    if (e->type() == QEvent::ShowToParent) m_follower->show();
    if (e->type() == QEvent::HideToParent) m_follower->hide();
    return false;
  }

private:
  QPointer<QWidget> m_follower;
};

}  // namespace

CMDIChildWnd::~CMDIChildWnd()
{
  if (m_hWnd) DestroyWindow();
}

BOOL CMDIChildWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd)
{
  if (m_hWnd || !pParentWnd || !pParentWnd->m_hWnd) return FALSE;
  m_pMDIFrame = pParentWnd;
  const DWORD style = (dwStyle | WS_CHILD) & ~WS_POPUP;
  QWidget* widget = CreateHostWidget(nullptr, style, 0);
  QWidget* sub = pParentWnd->AddChildFrame(this, widget);
  if (!sub) {
    delete widget;
    return FALSE;
  }
  m_pSubWindow = sub;
  widget->installEventFilter(new FollowVisibility(sub, widget));
  const CRect r(rect);
  if (!r.IsRectEmpty()) sub->setGeometry(platform::ToQRect(r));
  if (lpszWindowName) sub->setWindowTitle(platform::ToQString(lpszWindowName));
  if (!CreateWithWidget(widget, true, lpszClassName, lpszWindowName, style, 0, CRect(0, 0, 0, 0), pParentWnd, 0,
                        nullptr)) {
    if (m_pSubWindow) m_pSubWindow->deleteLater();
    m_pSubWindow = nullptr;
    return FALSE;
  }
  // The least size the page answers with WM_GETMINMAXINFO is its sub-window's: no resize of the page area or
  // by the user makes it smaller (the sub-window has no frame of its own).
  MINMAXINFO info{};
  SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  if (m_pSubWindow && (info.ptMinTrackSize.x > 0 || info.ptMinTrackSize.y > 0))
    m_pSubWindow->setMinimumSize(std::max(0, (int)info.ptMinTrackSize.x), std::max(0, (int)info.ptMinTrackSize.y));
  return TRUE;
}

void CMDIChildWnd::MDIActivate()
{
  if (m_pMDIFrame) m_pMDIFrame->MDIActivate(this);
}

void CMDIChildWnd::MDIMaximize()
{
  if (m_pMDIFrame) m_pMDIFrame->MDIMaximize(this);
}

void CMDIChildWnd::MDIRestore()
{
  if (m_pMDIFrame) m_pMDIFrame->MDIRestore(this);
}

void CMDIChildWnd::SetHandles(CMenu* pMenu, HACCEL hAccel)
{
  m_pMenuShared = pMenu;
  m_hAccelTable = hAccel;
  if (m_pMDIFrame && m_pMDIFrame->m_hWnd && m_pMDIFrame->MDIGetActive() == this) m_pMDIFrame->OnUpdateFrameMenu();
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG* pMsg)
{
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return FALSE;
  // The page's table is translated for the main frame: its commands reach the page through the frame.
  const HACCEL accel = GetDefaultAccelerator();
  if (!accel || !m_pMDIFrame || !m_pMDIFrame->m_hWnd) return FALSE;
  return ::TranslateAccelerator(m_pMDIFrame->m_hWnd, accel, pMsg) ? TRUE : FALSE;
}

void CMDIChildWnd::OnMDIActivate(BOOL /*bActivate*/, CWnd* /*pActivateWnd*/, CWnd* /*pDeactivateWnd*/) { Default(); }

BOOL CMDIChildWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  if (CFrameWnd::OnWndMsg(message, wParam, lParam, pResult)) return TRUE;
  if (message == WM_MDIACTIVATE) {
    const HWND activated = reinterpret_cast<HWND>(lParam);
    OnMDIActivate(activated == m_hWnd ? TRUE : FALSE, FromHandle(activated), FromHandle(reinterpret_cast<HWND>(wParam)));
    *pResult = 0;
    return TRUE;
  }
  return FALSE;
}

void CMDIChildWnd::OnDestroy()
{
  CFrameWnd::OnDestroy();
  // The page leaves the page area now, so the next page becomes active while this one is still a window;
  // the sub-window itself goes once control is back in the event loop.
  if (m_pSubWindow) {
    if (m_pMDIFrame) m_pMDIFrame->RemoveChildFrame(m_pSubWindow);
    m_pSubWindow->deleteLater();
  }
  m_pSubWindow = nullptr;
}
