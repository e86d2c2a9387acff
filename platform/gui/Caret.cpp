#include "platform/gui/Caret.h"

#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

// The caret's bar, a child of its window's widget above everything else in it.
class CaretBar : public QWidget
{
public:
  CaretBar(QWidget* parent, bool gray) : QWidget(parent), m_gray(gray)
  {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
  }

protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter p(this);
    p.fillRect(rect(), m_gray ? QColor(128, 128, 128) : QColor(0, 0, 0));
  }

private:
  bool m_gray;
};

// UI-thread state of the caret.
struct CaretState
{
  QPointer<CaretBar> bar;
  HWND owner = nullptr;
  int hidden = 1;  // a new caret is hidden
  bool blinkOn = true;
  QPoint pos;
  UINT blinkTime = 530;
  QPointer<QTimer> timer;
};

CaretState& TheCaretState()
{
  static auto* state = new CaretState;
  return *state;
}

void Refresh()
{
  CaretState& s = TheCaretState();
  if (!s.bar) return;
  s.bar->move(s.pos);
  s.bar->setVisible(s.hidden == 0 && s.blinkOn);
  if (s.bar->isVisible()) s.bar->raise();
}

void Blink()
{
  CaretState& s = TheCaretState();
  if (!s.bar || !IsWindow(s.owner)) return;
  s.blinkOn = !s.blinkOn;
  Refresh();
}

BOOL MakeCaret(CWnd* wnd, bool gray, int nWidth, int nHeight)
{
  if (!wnd || !wnd->GetWidget()) return FALSE;
  DestroyCaret();
  CaretState& s = TheCaretState();
  s.bar = new CaretBar(wnd->GetWidget(), gray);
  s.bar->resize(std::max(nWidth, 1), std::max(nHeight, 1));
  s.owner = wnd->m_hWnd;
  s.hidden = 1;
  s.blinkOn = true;
  s.pos = QPoint(0, 0);
  if (!s.timer) {
    s.timer = new QTimer;
    QObject::connect(s.timer, &QTimer::timeout, [] { Blink(); });
  }
  s.timer->start((int)s.blinkTime);
  Refresh();
  return TRUE;
}

}  // namespace

BOOL CreateCaret(HWND hWnd, void* hBitmap, int nWidth, int nHeight)
{
  // (HBITMAP)1 asks for a gray caret, as on the desktop.
  return MakeCaret(CWnd::FromHandle(hWnd), hBitmap == reinterpret_cast<void*>(1), nWidth, nHeight);
}

BOOL DestroyCaret()
{
  CaretState& s = TheCaretState();
  if (!s.bar) return FALSE;
  delete s.bar.data();
  s.owner = nullptr;
  if (s.timer) s.timer->stop();
  return TRUE;
}

BOOL ShowCaret(HWND hWnd)
{
  CaretState& s = TheCaretState();
  if (!s.bar || (hWnd && hWnd != s.owner) || s.hidden == 0) return FALSE;
  --s.hidden;
  s.blinkOn = true;
  Refresh();
  return TRUE;
}

BOOL HideCaret(HWND hWnd)
{
  CaretState& s = TheCaretState();
  if (!s.bar || (hWnd && hWnd != s.owner)) return FALSE;
  ++s.hidden;
  Refresh();
  return TRUE;
}

BOOL SetCaretPos(int x, int y)
{
  CaretState& s = TheCaretState();
  if (!s.bar) return FALSE;
  s.pos = QPoint(x, y);
  Refresh();
  return TRUE;
}

BOOL GetCaretPos(LPPOINT lpPoint)
{
  CaretState& s = TheCaretState();
  if (!s.bar || !lpPoint) return FALSE;
  lpPoint->x = s.pos.x();
  lpPoint->y = s.pos.y();
  return TRUE;
}

UINT GetCaretBlinkTime() { return TheCaretState().blinkTime; }

BOOL SetCaretBlinkTime(UINT uMSeconds)
{
  CaretState& s = TheCaretState();
  s.blinkTime = std::max(uMSeconds, 1u);
  if (s.timer && s.timer->isActive()) s.timer->start((int)s.blinkTime);
  return TRUE;
}

void CWnd::CreateSolidCaret(int nWidth, int nHeight) { MakeCaret(this, false, nWidth, nHeight); }
void CWnd::CreateGrayCaret(int nWidth, int nHeight) { MakeCaret(this, true, nWidth, nHeight); }
void CWnd::ShowCaret() { ::ShowCaret(m_hWnd); }
void CWnd::HideCaret() { ::HideCaret(m_hWnd); }
void CWnd::SetCaretPos(POINT point) { ::SetCaretPos(point.x, point.y); }
CPoint CWnd::GetCaretPos()
{
  POINT p;
  ::GetCaretPos(&p);
  return CPoint(p.x, p.y);
}

QWidget* platform::CaretWidget() { return TheCaretState().bar; }
