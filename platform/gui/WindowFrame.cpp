/*
 * Surrounds a dialog's client widget with a frameless top-level widget and turns Qt's paint,
 * mouse, activation and close events there into non-client messages for the dialog. The frame and
 * its client widget point at each other, and whichever is destroyed first clears the other's
 * pointer, so neither is deleted twice. Painting goes through a kept picture: when it is no longer
 * valid, paintEvent sends WM_NCPAINT, the dialog draws into it with a CWindowFrameDC, and
 * paintEvent then shows it. The free functions find the frame through FrameOf, and a window
 * without one gets the plain window's behaviour or nothing at all.
 */
#include "platform/gui/WindowFrame.h"

#include <QPointer>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QImage>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QWindow>

#include "platform/gui/Desktop.h"
#include "platform/gui/DialogHost.h"
#include "platform/gui/Picture.h"
#include "platform/gui/QtBridge.h"
#include "platform/gui/SystemInfo.h"
#include "platform/gui/WndHost.h"

namespace platform {

namespace {

// The cast through short keeps the sign for screens left of or above the main one: x = -5 is
// packed as 0xFFFB, and GET_X_LPARAM reads -5 again.
LPARAM PackScreen(const QPoint& p) { return (LPARAM)MAKELONG((WORD)(short)p.x(), (WORD)(short)p.y()); }

// The frameless top-level window around a framed dialog's client widget.
class FrameWindow : public QWidget
{
public:
  FrameWindow(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags)
  {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Without tracking, Qt reports moves just while a button is held, and hovering over the frame
    // would send no WM_NCMOUSEMOVE.
    setMouseTracking(true);
  }
  ~FrameWindow() override;

  // Set by the constructor of FramedDialogHost and cleared by its destructor.
  QWidget* m_client = nullptr;
  QMargins m_margins;
  QPointer<QWidget> m_menuBar;  // in the top margin, right above the client
  // Already contained in m_margins.top(): a caption of 20 with a bar of 18 gives a top margin of
  // 38.
  int m_menuBarHeight = 0;
  QImage m_picture;
  bool m_pictureValid = false;
  bool m_dragging = false;
  QPoint m_dragOffset;
  bool m_mouseInside = false;
  // True while WM_NCPAINT is being handled inside paintEvent. The destructor of CWindowFrameDC
  // then asks for no update, since the picture is shown right afterwards anyway.
  bool m_painting = false;

  // Also null when the client widget outlives its window's handle, because DetachHandle takes the
  // widget out of the lookup table. Callers therefore test the result before sending.
  CWnd* Dialog() const { return m_client ? CWnd::FromWidget(m_client) : nullptr; }

  // With margins 3, 20, 3, 3 a frame of 206 x 123 keeps everything but the 200 x 100 rectangle at
  // (3, 20).
  QRegion NonClientRegion() const
  {
    QRegion r(rect());
    if (m_client) r -= m_client->geometry();
    return r;
  }

  void PlaceClient()
  {
    if (!m_client) return;
    const QRect inner = rect().marginsRemoved(m_margins);
    if (m_client->geometry() != inner) m_client->setGeometry(inner);
    // The bar lies in the lowest part of the top margin: with a top margin of 38 and a bar height
    // of 18 it starts at y = 20.
    if (m_menuBar) m_menuBar->setGeometry(inner.left(), inner.top() - m_menuBarHeight, inner.width(), m_menuBarHeight);
  }

  // The dialog draws the whole picture again at the next paint, whatever part is; part just limits
  // what is shown. A hidden frame cannot repaint at once, so it takes the update path even when
  // now is set.
  void Invalidate(const QRegion& part, bool now)
  {
    m_pictureValid = false;
    const QRegion r = part & NonClientRegion();
    if (r.isEmpty()) return;
    if (now && isVisible())
      repaint(r);
    else
      update(r);
  }

  void StartDrag(const QPoint& screen)
  {
    // Where the window system moves the window itself, m_dragging stays false. Otherwise
    // mouseMoveEvent does the work with the kept offset: a press at (510, 305) on a window at
    // (500, 300) gives (10, 5).
    if (windowHandle() && windowHandle()->startSystemMove()) return;
    m_dragging = true;
    m_dragOffset = screen - pos();
  }

protected:
  void paintEvent(QPaintEvent* e) override
  {
    if (FitPicture(&m_picture, size(), devicePixelRatioF(), ToQColor(GetSysColor(COLOR_3DFACE))))
      m_pictureValid = false;
    if (!m_pictureValid) {
      // Set before the message, not after it: an Invalidate made while the dialog draws then stays
      // in force and leads to another drawing.
      m_pictureValid = true;
      m_painting = true;
      if (CWnd* dialog = Dialog()) ::SendMessage(dialog->m_hWnd, WM_NCPAINT, 1, 0);
      m_painting = false;
    }
    QPainter p(this);
    ShowPicture(p, e->region(), m_picture);
  }

  void resizeEvent(QResizeEvent* e) override
  {
    m_pictureValid = false;
    // The frame can be resized from outside, by maximizing for example, so the client has to
    // follow here.
    PlaceClient();
    QWidget::resizeEvent(e);
  }

  void changeEvent(QEvent* e) override
  {
    if (e->type() == QEvent::ActivationChange)
      if (CWnd* dialog = Dialog()) ::SendMessage(dialog->m_hWnd, WM_NCACTIVATE, isActiveWindow() ? TRUE : FALSE, 0);
    QWidget::changeEvent(e);
  }

  void closeEvent(QCloseEvent* e) override
  {
    // Ignoring the event keeps Qt from hiding the frame; whether the window closes is up to the
    // dialog's WM_CLOSE handling.
    e->ignore();
    if (CWnd* dialog = Dialog()) ::SendMessage(dialog->m_hWnd, WM_CLOSE, 0, 0);
  }

  void mouseMoveEvent(QMouseEvent* e) override
  {
    const QPoint screen = e->globalPosition().toPoint();
    if (m_dragging) {
      move(screen - m_dragOffset);
      return;
    }
    SendNc(WM_NCMOUSEMOVE, screen);
    m_mouseInside = true;
  }

  void mousePressEvent(QMouseEvent* e) override
  {
    if (e->button() != Qt::LeftButton) return;
    SendNc(WM_NCLBUTTONDOWN, e->globalPosition().toPoint());
  }

  // The second press of a double click arrives as WM_NCLBUTTONDBLCLK, whose default is a press.
  void mouseDoubleClickEvent(QMouseEvent* e) override
  {
    if (e->button() != Qt::LeftButton) return;
    SendNc(WM_NCLBUTTONDBLCLK, e->globalPosition().toPoint());
  }

  void mouseReleaseEvent(QMouseEvent* e) override
  {
    if (e->button() != Qt::LeftButton) return;
    // The release that ends a drag of our own is used up here and does not reach the dialog as
    // WM_NCLBUTTONUP.
    if (m_dragging) {
      m_dragging = false;
      return;
    }
    SendNc(WM_NCLBUTTONUP, e->globalPosition().toPoint());
  }

  void leaveEvent(QEvent* e) override
  {
    // m_mouseInside stays set when the pointer leaves during a drag, so a later leave still sends
    // WM_NCMOUSELEAVE.
    if (m_mouseInside && !m_dragging) {
      m_mouseInside = false;
      if (CWnd* dialog = Dialog()) ::SendMessage(dialog->m_hWnd, WM_NCMOUSELEAVE, 0, 0);
    }
    QWidget::leaveEvent(e);
  }

private:
  void SendNc(UINT msg, const QPoint& screen)
  {
    CWnd* dialog = Dialog();
    if (!dialog) return;
    // A copy of the handle, because the hit-test handler may destroy the window; the second
    // message is sent only if it still exists.
    const HWND h = dialog->m_hWnd;
    const LRESULT hit = ::SendMessage(h, WM_NCHITTEST, 0, PackScreen(screen));
    if (IsWindow(h)) ::SendMessage(h, msg, (WPARAM)hit, PackScreen(screen));
  }
};

// The client area of a framed dialog: the QDialog of the window, a child of its frame; showing and hiding
// it shows and hides the frame.
class FramedDialogHost : public DialogHost
{
public:
  FramedDialogHost(CWnd* owner, FrameWindow* frame) : DialogHost(owner, frame), m_frame(frame)
  {
    // A QDialog is a top-level window even when it has a parent; this flag makes it an ordinary
    // child inside the frame.
    setWindowFlags(Qt::Widget);
    frame->m_client = this;
  }

  ~FramedDialogHost() override
  {
    FrameWindow* frame = m_frame;
    // Cleared first, so that a setVisible call during the steps below takes the plain QDialog path
    // and leaves the frame alone.
    m_frame = nullptr;
    if (!frame) return;
    frame->m_client = nullptr;
    // The frame goes with its client; this widget leaves it first so the frame does not delete it again.
    setParent(nullptr);
    frame->hide();
    // During a dispatch an event of the frame may still be on the stack, so its deletion waits for
    // the event loop.
    if (WndAccess::InDispatch())
      frame->deleteLater();
    else
      delete frame;
  }

  void setVisible(bool visible) override
  {
    if (!m_frame) return QDialog::setVisible(visible);
    if (visible) {
      const bool modal = testAttribute(Qt::WA_ShowModal) || windowModality() != Qt::NonModal;
      // The frame is the real top-level window, so it has to carry the client's modality;
      // WA_ShowModal without a modality becomes ApplicationModal. Qt ignores a change of modality
      // on a visible window, hence the test.
      if (!m_frame->isVisible())
        m_frame->setWindowModality(modal ? (windowModality() != Qt::NonModal ? windowModality() : Qt::ApplicationModal)
                                         : Qt::NonModal);
      // A window shown without activating leaves the active window where it is, and so does one that a modal
      // dialog of the program has in its way: activated, it came in front of the dialog the user works in.
      QWidget* blocking = QApplication::activeModalWidget();
      const bool behindModal = !modal && blocking && blocking->window() != m_frame;
      const bool quiet = testAttribute(Qt::WA_ShowWithoutActivating) || behindModal;
      m_frame->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
      m_frame->show();
      QDialog::setVisible(true);
      if (!quiet) m_frame->activateWindow();
      if (behindModal) {
        // The dialog stays on top and keeps the keys, whatever the window system made of the new window.
        blocking->window()->raise();
        blocking->window()->activateWindow();
      }
    } else {
      QDialog::setVisible(false);
      m_frame->hide();
    }
  }

protected:
  // No centring over the parent widget: the window places its frame itself.
  void showEvent(QShowEvent*) override {}

public:
  FrameWindow* m_frame;
};

// Deleted from outside (its Qt parent went): the client goes with it as a child and must not delete
// the frame again.
FrameWindow::~FrameWindow()
{
  // When the client went first, m_client is already null and the cast finds nothing to clear.
  if (auto* host = dynamic_cast<FramedDialogHost*>(m_client)) host->m_frame = nullptr;
}

// The type of the host widget is what tells a framed window from an unframed one, so no separate
// flag has to be kept in step.
FrameWindow* FrameOf(const CWnd* wnd)
{
  if (!wnd || !wnd->GetWidget()) return nullptr;
  auto* host = dynamic_cast<FramedDialogHost*>(wnd->GetWidget());
  return host ? host->m_frame : nullptr;
}

}  // namespace

QWidget* CreateFramedDialogHost(CWnd* dialog, QWidget* parent, DWORD dwExStyle, const RECT& margins)
{
  Qt::WindowFlags flags = ((dwExStyle & WS_EX_TOOLWINDOW) ? Qt::Tool : Qt::Dialog) | Qt::FramelessWindowHint;
  if (dwExStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
  // The caller receives just the client widget. The frame is deleted by the client's destructor,
  // or earlier by its own Qt parent.
  auto* frame = new FrameWindow(parent, flags);
  frame->m_margins = QMargins(margins.left, margins.top, margins.right, margins.bottom);
  auto* host = new FramedDialogHost(dialog, frame);
  host->setAttribute(Qt::WA_OpaquePaintEvent);
  host->setMouseTracking(true);
  // This is the client's resting place; SyncFrameToClient takes any other position as a request to
  // move the window.
  host->move(frame->m_margins.left(), frame->m_margins.top());
  return host;
}

bool IsFramed(const CWnd* wnd) { return FrameOf(wnd) != nullptr; }

CRect GetFrameMargins(const CWnd* wnd)
{
  const FrameWindow* f = FrameOf(wnd);
  if (!f) return CRect();
  return CRect(f->m_margins.left(), f->m_margins.top(), f->m_margins.right(), f->m_margins.bottom());
}

void SetFrameMargins(CWnd* wnd, const RECT& margins)
{
  FrameWindow* f = FrameOf(wnd);
  if (!f) return;
  const QMargins m(margins.left, margins.top, margins.right, margins.bottom);
  if (m == f->m_margins) return;
  // Read before the margins change, because the resize lets PlaceClient fit the client again. A
  // client of 200 x 100 whose margins go from 3, 20, 3, 3 to 3, 38, 3, 3 keeps its size while the
  // frame grows from 206 x 123 to 206 x 141.
  const QSize client = f->m_client->size();
  f->m_margins = m;
  f->resize(client.grownBy(m));
  // Needed even after the resize: margins that merely trade width between left and right leave the
  // frame's size as it was, and no resizeEvent follows.
  f->PlaceClient();
  f->Invalidate(QRegion(f->rect()), false);
}

void SetFrameMenuBar(CWnd* wnd, QWidget* bar)
{
  FrameWindow* f = FrameOf(wnd);
  if (!f) return;
  if (f->m_menuBar && f->m_menuBar != bar) f->m_menuBar->hide();
  const int height = bar ? bar->sizeHint().height() : 0;
  // The old bar's height comes off before the new one is added: a top margin of 38 with a bar of
  // 18 becomes 42 for a bar of 22, and 20 for none.
  RECT margins{f->m_margins.left(), f->m_margins.top() - f->m_menuBarHeight + height, f->m_margins.right(),
               f->m_margins.bottom()};
  f->m_menuBar = bar;
  f->m_menuBarHeight = height;
  if (bar) {
    bar->setParent(f);
    bar->show();
  }
  SetFrameMargins(wnd, margins);
  // SetFrameMargins returns early when the new bar is as high as the old one, and the new bar
  // would then never be placed.
  f->PlaceClient();
}

CRect GetOuterWindowRect(const CWnd* wnd)
{
  CRect rc;
  if (const FrameWindow* f = FrameOf(wnd))
    rc = FromQRect(f->geometry());
  else
    wnd->GetWindowRect(&rc);
  return rc;
}

CRect GetClientScreenRect(const CWnd* wnd)
{
  CRect rc;
  wnd->GetClientRect(&rc);
  wnd->ClientToScreen(&rc);
  return rc;
}

void MoveOuterWindow(CWnd* wnd, int x, int y)
{
  if (FrameWindow* f = FrameOf(wnd))
    f->move(x, y);
  else
    wnd->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void CenterOuterWindow(CWnd* wnd, CWnd* pAround)
{
  if (!wnd || !wnd->GetSafeHwnd()) return;
  CWnd* around = pAround ? pAround : wnd->GetOwner();
  // For a framed dialog window() is the frame widget, which has no CWnd, so around stays the
  // dialog and GetOuterWindowRect finds the frame.
  if (around && around->GetWidget() && !around->GetWidget()->isWindow())
    if (CWnd* top = CWnd::FromWidget(around->GetWidget()->window())) around = top;
  CRect area;
  if (around && around->IsWindowVisible())
    area = GetOuterWindowRect(around);
  else
    area = CRect(0, 0, GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN));
  const CRect mine = GetOuterWindowRect(wnd);
  // An area from 100 to 900 and a window 300 wide give left = 100 + (800 - 300) / 2 = 350. A
  // window larger than the area gets a start before it, which KeepRectOnScreen then corrects.
  const CRect placed = KeepRectOnScreen(
      CRect(CPoint(area.left + (area.Width() - mine.Width()) / 2, area.top + (area.Height() - mine.Height()) / 2),
            mine.Size()));
  MoveOuterWindow(wnd, placed.left, placed.top);
}

bool SyncFrameToClient(CWnd* wnd, bool moveFrame)
{
  FrameWindow* f = FrameOf(wnd);
  if (!f || !f->m_client) return false;
  QWidget* client = f->m_client;
  const QPoint inner(f->m_margins.left(), f->m_margins.top());
  // With margins 3 and 20, a client found at (400, 300) instead of (3, 20) was moved by the window
  // itself: it goes back to (3, 20) and the frame moves to (400, 300).
  const bool moved = client->pos() != inner;
  if (moved) {
    // The window's own move: client position numbers are the screen position of the whole window.
    const QPoint target = client->pos();
    client->move(inner);
    if (moveFrame) f->move(target);
    // The window layer remembers the position it last reported; tell it the client is back in place, so
    // the next move of the window to the same position is reported again.
    QMoveEvent back(inner, target);
    QCoreApplication::sendEvent(client, &back);
  }
  const QSize outer = client->size().grownBy(f->m_margins);
  // The frame's resizeEvent calls PlaceClient, which finds the client at exactly this size and
  // place, so the two do not keep resizing each other.
  if (f->size() != outer) f->resize(outer);
  return moved;
}

void SetFrameTitle(CWnd* wnd, const CString& title)
{
  if (FrameWindow* f = FrameOf(wnd)) f->setWindowTitle(ToQString(title));
}

CString GetFrameTitle(const CWnd* wnd)
{
  const FrameWindow* f = FrameOf(wnd);
  return f ? FromQString(f->windowTitle()) : CString();
}

bool IsFrameMinimized(const CWnd* wnd)
{
  const FrameWindow* f = FrameOf(wnd);
  return f ? f->isMinimized() : wnd->IsIconic();
}

bool IsFrameMaximized(const CWnd* wnd)
{
  const FrameWindow* f = FrameOf(wnd);
  return f ? f->isMaximized() : wnd->IsZoomed();
}

bool IsFrameActive(const CWnd* wnd)
{
  const FrameWindow* f = FrameOf(wnd);
  return f && f->isActiveWindow();
}

void RedrawFrame(CWnd* wnd, const RECT* partInWindow, bool now)
{
  FrameWindow* f = FrameOf(wnd);
  if (!f) return;
  const QRegion part = partInWindow ? QRegion(ToQRect(*partInWindow).normalized()) : QRegion(f->rect());
  f->Invalidate(part, now);
}

QWidget* FrameWidget(const CWnd* wnd) { return FrameOf(wnd); }

LRESULT FrameDefWindowProc(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam, bool* handled)
{
  *handled = true;
  FrameWindow* f = FrameOf(wnd);
  const QPoint screen(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  switch (message) {
    case WM_NCHITTEST: {
      if (!f) return HTCLIENT;
      // Without system decoration, pos() is the screen position of the frame's own (0, 0).
      const QPoint p = screen - f->pos();
      const QRect r = f->rect();
      if (!r.contains(p)) return HTNOWHERE;
      if (f->m_client && f->m_client->geometry().contains(p)) return HTCLIENT;
      // The caption strip drags the window; the fixed frame does not size it.
      if (p.y() < f->m_margins.top()) return HTCAPTION;
      // With margins 3, 20, 3, 3 the point (1, 10) is caption and (1, 50) is border.
      return HTBORDER;
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      if (f && wParam == HTCAPTION && !f->isMaximized()) f->StartDrag(screen);
      return 0;
    case WM_NCLBUTTONUP:
    case WM_NCMOUSEMOVE:
    case WM_NCMOUSELEAVE:
    case WM_NCCALCSIZE:
      return 0;
    case WM_NCACTIVATE:
      // TRUE lets the change of activation go on.
      return TRUE;
    case WM_NCPAINT:
      return 0;
    case WM_SYSCOMMAND: {
      // The low four bits of a system command belong to the system: 0xF063 has to match SC_CLOSE,
      // 0xF060.
      switch (wParam & 0xFFF0) {
        case SC_CLOSE: wnd->SendMessage(WM_CLOSE, 0, 0); return 0;
        case SC_MINIMIZE: if (f) f->showMinimized(); return 0;
        case SC_MAXIMIZE: if (f) f->showMaximized(); return 0;
        case SC_RESTORE: if (f) f->showNormal(); return 0;
        default: return 0;
      }
    }
    default:
      *handled = false;
      return 0;
  }
}

}  // namespace platform

CWindowFrameDC::CWindowFrameDC(CWnd* pWnd)
{
  platform::FrameWindow* f = platform::FrameOf(pWnd);
  if (!f) return;
  // The handle is kept instead of the pointer, because the window may be destroyed while the DC is
  // in use.
  m_hWnd = pWnd->m_hWnd;
  // Done here too, because a DC may be made outside WM_NCPAINT, before a paint has fitted the
  // picture to the frame's present size.
  platform::FitPicture(&f->m_picture, f->size(), f->devicePixelRatioF(), platform::ToQColor(GetSysColor(COLOR_3DFACE)));
  AttachImage(&f->m_picture);
}

CWindowFrameDC::~CWindowFrameDC()
{
  // Drawing ends before the frame is asked to show the picture.
  DeleteDC();
  CWnd* wnd = CWnd::FromHandle(m_hWnd);
  if (platform::FrameWindow* f = platform::FrameOf(wnd))
    if (!f->m_painting) f->update(f->NonClientRegion());
}
