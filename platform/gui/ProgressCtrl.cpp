/*
 * Keeps a progress bar's range, position, step and colours in members and copies them into a
 * QProgressBar. The public setters and getters send PBM_ messages, DefWindowProc reads or changes
 * the members, and a new position or range goes through Move, which clamps it before ShowState
 * updates the widget. The members are the truth and the Qt bar is only their picture, so code that
 * changes what is shown must call ShowState afterwards.
 */
#include "platform/gui/ProgressCtrl.h"

#include <QProgressBar>

#include <algorithm>

#include "platform/gui/ControlHost.h"
#include "platform/gui/QtBridge.h"

CProgressCtrl::~CProgressCtrl()
{
  // Destroyed here because virtual calls made meanwhile still resolve to this class; in the base
  // destructor they no longer would.
  if (m_hWnd) DestroyWindow();
}

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
  if (!pParentWnd || !pParentWnd->GetWidget()) return FALSE;
  auto* bar = new platform::ControlHost<QProgressBar>(this, pParentWnd->GetWidget());
  bar->setTextVisible(false);
  bar->setOrientation((dwStyle & PBS_VERTICAL) ? Qt::Vertical : Qt::Horizontal);
  if (!CreateControl(bar, nullptr, dwStyle, 0, rect, pParentWnd, nID)) return FALSE;
  ShowState();
  return TRUE;
}

void CProgressCtrl::SetRange(short nLower, short nUpper) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM((WORD)nLower, (WORD)nUpper)); }
void CProgressCtrl::SetRange32(int nLower, int nUpper) { SendMessage(PBM_SETRANGE32, (WPARAM)nLower, (LPARAM)nUpper); }

void CProgressCtrl::GetRange(int& nLower, int& nUpper) const
{
  PBRANGE range;
  // Asking by message instead of reading the members lets a derived DefWindowProc answer; the
  // const_cast is there because SendMessage is not const.
  const_cast<CProgressCtrl*>(this)->SendMessage(PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
  nLower = range.iLow;
  nUpper = range.iHigh;
}

int CProgressCtrl::GetPos() const { return (int)const_cast<CProgressCtrl*>(this)->SendMessage(PBM_GETPOS); }
int CProgressCtrl::SetPos(int nPos) { return (int)SendMessage(PBM_SETPOS, (WPARAM)nPos); }
int CProgressCtrl::OffsetPos(int nPos) { return (int)SendMessage(PBM_DELTAPOS, (WPARAM)nPos); }
int CProgressCtrl::SetStep(int nStep) { return (int)SendMessage(PBM_SETSTEP, (WPARAM)nStep); }
int CProgressCtrl::StepIt() { return (int)SendMessage(PBM_STEPIT); }
COLORREF CProgressCtrl::SetBarColor(COLORREF clrBar) { return (COLORREF)SendMessage(PBM_SETBARCOLOR, 0, (LPARAM)clrBar); }
COLORREF CProgressCtrl::SetBkColor(COLORREF clrBk) { return (COLORREF)SendMessage(PBM_SETBKCOLOR, 0, (LPARAM)clrBk); }

int CProgressCtrl::Move(int pos, bool wrap)
{
  const int old = m_nPos;
  // Carries the overshoot past the lower bound: in 0..100, a step of 10 from 95 gives 105 and
  // lands on 5, while reaching exactly 100 stays there. The m_nUpper > m_nLower test also keeps
  // the modulus from dividing by zero.
  if (wrap && m_nUpper > m_nLower && pos > m_nUpper) pos = m_nLower + (pos - m_nUpper) % (m_nUpper - m_nLower);
  // std::clamp needs its bounds in order, so a reversed range such as 50..10 is clamped as 10..50.
  m_nPos = std::clamp(pos, std::min(m_nLower, m_nUpper), std::max(m_nLower, m_nUpper));
  ShowState();
  return old;
}

void CProgressCtrl::ShowState()
{
  auto* bar = Widget<QProgressBar>();
  if (!bar) return;
  // Equal bounds would make the Qt bar a busy indicator: show an empty bar instead.
  if (m_nUpper > m_nLower) {
    bar->setRange(m_nLower, m_nUpper);
    bar->setValue(m_nPos);
  } else {
    bar->setRange(0, 1);
    bar->setValue(0);
  }
  QPalette palette = bar->palette();
  // A default-constructed palette supplies the colours to go back to for CLR_DEFAULT.
  const QPalette plain = QPalette();
  palette.setColor(QPalette::Highlight, m_clrBar == CLR_DEFAULT ? plain.color(QPalette::Highlight) : platform::ToQColor(m_clrBar));
  palette.setColor(QPalette::Base, m_clrBk == CLR_DEFAULT ? plain.color(QPalette::Base) : platform::ToQColor(m_clrBk));
  palette.setColor(QPalette::Window, m_clrBk == CLR_DEFAULT ? plain.color(QPalette::Window) : platform::ToQColor(m_clrBk));
  if (palette != bar->palette()) bar->setPalette(palette);
}

LRESULT CProgressCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  switch (message) {
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
      const LRESULT old = MAKELPARAM((WORD)m_nLower, (WORD)m_nUpper);
      if (message == PBM_SETRANGE) {
        // The cast to short restores the sign lost in packing: -10 travels as 65526 and becomes
        // -10 again.
        m_nLower = (short)LOWORD((DWORD)lParam);
        m_nUpper = (short)HIWORD((DWORD)lParam);
      } else {
        m_nLower = (int)wParam;
        m_nUpper = (int)lParam;
      }
      // Clamps the old position to the new range and redraws: position 80 becomes 50 when the
      // range shrinks to 0..50.
      Move(m_nPos, false);
      return old;
    }
    case PBM_GETRANGE: {
      if (auto* range = reinterpret_cast<PBRANGE*>(lParam)) {
        range->iLow = m_nLower;
        range->iHigh = m_nUpper;
      }
      return wParam ? m_nLower : m_nUpper;
    }
    case PBM_GETPOS: return m_nPos;
    case PBM_SETPOS: return Move((int)wParam, false);
    // The cast to int brings back a negative offset that was sent as an unsigned WPARAM.
    case PBM_DELTAPOS: return Move(m_nPos + (int)wParam, false);
    case PBM_STEPIT: return Move(m_nPos + m_nStep, true);
    // Returns the previous step, not a position, and needs no redraw.
    case PBM_SETSTEP: return std::exchange(m_nStep, (int)wParam);
    case PBM_SETBARCOLOR: {
      const COLORREF old = std::exchange(m_clrBar, (COLORREF)lParam);
      ShowState();
      return (LRESULT)old;
    }
    case PBM_SETBKCOLOR: {
      const COLORREF old = std::exchange(m_clrBk, (COLORREF)lParam);
      ShowState();
      return (LRESULT)old;
    }
    default:
      return CControlWnd::DefWindowProc(message, wParam, lParam);
  }
}
