/*
 * Collects the handles of the windows below a parent from its Qt widget tree, then passes them to
 * a callback until it returns false; EnumChildWindows wraps its C callback and lParam in a lambda
 * for ForEachChildWindow.
 */
#include "platform/gui/EnumChildWindows.h"

#include <deque>
#include <set>

#include <QWidget>

#include "platform/gui/Wnd.h"

namespace platform {

bool ForEachChildWindow(HWND hWndParent, const std::function<bool(HWND)>& visit)
{
  CWnd* parent = CWnd::FromHandle(hWndParent);
  QWidget* root = parent ? parent->GetWidget() : nullptr;
  if (!root)
    return true;
  // Windows found in breadth-first order of the widget tree; widgets without a window are looked through.
  std::vector<HWND> found;
  // Starting with the parent's own handle keeps it from being reported as its child, and a handle
  // met on two widgets is reported once.
  std::set<HWND> seen{hWndParent};
  std::deque<QWidget*> queue{root};
  while (!queue.empty()) {
    QWidget* widget = queue.front();
    queue.pop_front();
    for (QObject* child : widget->children()) {
      QWidget* w = qobject_cast<QWidget*>(child);
      if (!w)
        continue;
      CWnd* wnd = CWnd::FromWidget(w, false);
      if (wnd && wnd->m_hWnd && seen.insert(wnd->m_hWnd).second)
        found.push_back(wnd->m_hWnd);
      queue.push_back(w);
    }
  }
  // The widget tree is no longer read here, so a callback that creates or destroys windows does
  // not disturb the walk.
  for (HWND h : found) {
    if (!visit(h))
      return false;
  }
  return true;
}

}  // namespace platform

BOOL EnumChildWindows(HWND hWndParent, WNDENUMPROC proc, LPARAM lParam)
{
  if (!proc)
    return FALSE;
  return platform::ForEachChildWindow(hWndParent, [&](HWND h) { return proc(h, lParam) != FALSE; }) ? TRUE : FALSE;
}
