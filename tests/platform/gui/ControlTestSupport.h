#pragma once
// Helpers of the control tests: a shown top-level window that records what its controls tell it, mouse
// clicks delivered as Qt events, and snapshots written under the build folder.

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <functional>
#include <vector>

#include "platform/gui/CommCtrl.h"
#include "platform/gui/DC.h"
#include "platform/gui/Static.h"
#include "platform/gui/Wnd.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace guitest {

// A static that paints itself in OnPaint (all of it, in one colour) and never passes the paint on.
class SelfPaintedStatic : public CStatic
{
public:
  void OnPaint(CDC* pDC) override
  {
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, RGB(250, 200, 0));
  }
};

struct Notice
{
  UINT message;  // WM_COMMAND or WM_NOTIFY
  UINT id;
  UINT code;
  HWND from;
};

// A window that hosts controls and records their WM_COMMAND and WM_NOTIFY notifications.
class ControlParent : public CWnd
{
public:
  ControlParent(int width = 320, int height = 200)
  {
    CreateEx(0, nullptr, L"controls", WS_POPUP | WS_VISIBLE, CRect(40, 40, 40 + width, 40 + height), nullptr, 0);
    Drain();
  }

  // After the control's own reflected handler, as a window's OnCommand and OnNotify are.
  BOOL OnCommand(WPARAM w, LPARAM l) override
  {
    if (CWnd::OnCommand(w, l)) return TRUE;
    notices.push_back(Notice{WM_COMMAND, LOWORD(w), HIWORD(w), reinterpret_cast<HWND>(l)});
    return TRUE;
  }
  BOOL OnNotify(WPARAM w, LPARAM l, LRESULT* result) override
  {
    if (CWnd::OnNotify(w, l, result)) return TRUE;
    const auto* h = reinterpret_cast<const NMHDR*>(l);
    notices.push_back(Notice{WM_NOTIFY, (UINT)h->idFrom, h->code, h->hwndFrom});
    if (onNotify) onNotify(h);
    *result = notifyResult;
    return TRUE;
  }

  // The codes of the notifications of one control, in order.
  std::vector<UINT> Codes(UINT id, UINT message = WM_COMMAND) const
  {
    std::vector<UINT> codes;
    for (const Notice& n : notices)
      if (n.id == id && n.message == message) codes.push_back(n.code);
    return codes;
  }

  std::vector<Notice> notices;
  LRESULT notifyResult = 0;
  std::function<void(const NMHDR*)> onNotify;  // sees each WM_NOTIFY record
};

inline void SendMouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
  const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
  QMouseEvent e(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), type == QEvent::MouseMove ? Qt::NoButton : button,
                buttons, Qt::NoModifier);
  QApplication::sendEvent(widget, &e);
}

inline void Click(QWidget* widget, QPoint pos = QPoint(-1, -1))
{
  // Near the left edge, where a check box or radio button has its box.
  if (pos.x() < 0) pos = QPoint(6, widget->height() / 2);
  SendMouse(widget, QEvent::MouseButtonPress, pos);
  SendMouse(widget, QEvent::MouseButtonRelease, pos);
}

// The viewport of a scrolling control (list, tree): its client area.
inline QWidget* Viewport(CWnd& wnd) { return static_cast<QAbstractScrollArea*>(wnd.GetWidget())->viewport(); }

// A key pressed and released on a control's widget.
inline void Key(CWnd& wnd, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
  QKeyEvent press(QEvent::KeyPress, key, mods);
  QApplication::sendEvent(wnd.GetWidget(), &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods);
  QApplication::sendEvent(wnd.GetWidget(), &release);
}

// Saves a picture as <build>/snapshots/<name>.png for looking at.
inline void SaveSnapshot(const QImage& image, const char* name)
{
  QDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/../snapshots"));
  dir.mkpath(QStringLiteral("."));
  image.save(dir.filePath(QString::fromUtf8(name) + QStringLiteral(".png")));
}

}  // namespace guitest
