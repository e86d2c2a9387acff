/*
 * Draws a two-arrow control by hand and keeps its range, position, number base and buddy handle.
 * The public setters and getters mostly send UDM_ messages, and DefWindowProc is where that state
 * is read and changed, so a raw message and a method call behave alike. A mouse press goes through
 * Step, which asks the parent, moves the position, updates the buddy's text and tells the parent.
 * Setting the position by message updates the buddy but sends the parent nothing.
 */
#include "platform/gui/SpinButtonCtrl.h"

#include <QWidget>

#include <algorithm>

#include "platform/gui/ControlHost.h"
#include "platform/gui/DC.h"

namespace {

// A widget that paints nothing of its own: the control draws itself in OnPaint.
class PlainHost : public platform::ControlHost<QWidget>
{
public:
  using platform::ControlHost<QWidget>::ControlHost;
};

}  // namespace

// Destroying the window here, before the base destructors run, lets virtual calls made meanwhile
// still reach this class's overrides.
CSpinButtonCtrl::~CSpinButtonCtrl()
{
  if (m_hWnd) DestroyWindow();
}

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
  if (!pParentWnd || !pParentWnd->GetWidget()) return FALSE;
  auto* widget = new PlainHost(this, pParentWnd->GetWidget());
  // Qt does not clear the background of an opaque widget, so OnPaint has to fill the whole client
  // area; its two parts together do that.
  widget->setAttribute(Qt::WA_OpaquePaintEvent);
  if (!CreateControl(widget, nullptr, dwStyle, 0, rect, pParentWnd, nID)) return FALSE;
  m_nLower = 0;
  m_nUpper = 100;
  m_nPos = 0;
  m_hBuddy = nullptr;
  return TRUE;
}

// The upper bound travels in the low word and the lower one in the high word. The cast to WORD
// keeps the bits of a negative bound and DefWindowProc restores the sign through short: -5 goes as
// 0xFFFB and comes back as -5.
void CSpinButtonCtrl::SetRange(short nLower, short nUpper) { SendMessage(UDM_SETRANGE, 0, MAKELPARAM((WORD)nUpper, (WORD)nLower)); }
void CSpinButtonCtrl::SetRange32(int nLower, int nUpper) { SendMessage(UDM_SETRANGE32, (WPARAM)nLower, (LPARAM)nUpper); }
void CSpinButtonCtrl::GetRange(int& nLower, int& nUpper) const
{
  const_cast<CSpinButtonCtrl*>(this)->SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&nLower), reinterpret_cast<LPARAM>(&nUpper));
}
int CSpinButtonCtrl::SetPos(int nPos) { return (int)SendMessage(UDM_SETPOS32, 0, (LPARAM)nPos); }
int CSpinButtonCtrl::GetPos() const { return (int)const_cast<CSpinButtonCtrl*>(this)->SendMessage(UDM_GETPOS32); }
CWnd* CSpinButtonCtrl::SetBuddy(CWnd* pWndBuddy)
{
  return FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(pWndBuddy ? pWndBuddy->m_hWnd : nullptr))));
}
CWnd* CSpinButtonCtrl::GetBuddy() const
{
  return FromHandle(reinterpret_cast<HWND>(const_cast<CSpinButtonCtrl*>(this)->SendMessage(UDM_GETBUDDY)));
}
int CSpinButtonCtrl::SetBase(int nBase) { return (int)SendMessage(UDM_SETBASE, (WPARAM)nBase); }

void CSpinButtonCtrl::ShowInBuddy()
{
  if (!(GetStyle() & UDS_SETBUDDYINT)) return;
  CWnd* buddy = FromHandle(m_hBuddy);
  if (!buddy) return;
  CString text;
  // Base 16 pads to four digits: position 26 reads "0x001A", in base 10 "26".
  text.Format(m_nBase == 16 ? L"0x%04X" : L"%d", m_nPos);
  buddy->SetWindowText(text);
}

void CSpinButtonCtrl::Step(int direction)
{
  // The handle is copied because the parent's handlers may destroy this control; after each call
  // out, the copy is tested before any member is used again.
  const HWND self = m_hWnd;
  // With a reversed range an up step lowers the number: in 100..0, a step of +1 from 40 gives 39.
  const int sign = m_nUpper >= m_nLower ? 1 : -1;
  NMUPDOWN nm;
  nm.iPos = m_nPos;
  nm.iDelta = direction;
  if (NotifyParent(&nm.hdr, UDN_DELTAPOS) != 0 || !IsWindow(self)) return;
  const int lo = std::min(m_nLower, m_nUpper), hi = std::max(m_nLower, m_nUpper);
  // The delta is read back from the structure, so a parent that changes iDelta in its handler
  // changes the step: 5 instead of 1 moves 40 to 45.
  int pos = m_nPos + nm.iDelta * sign;
  // In 0..100, a step up from 100 gives 101, which becomes 0 with UDS_WRAP and stays at 100
  // without it. Wrapping lands on the opposite bound, however far the step overshot.
  if (pos > hi) pos = (GetStyle() & UDS_WRAP) ? lo : hi;
  if (pos < lo) pos = (GetStyle() & UDS_WRAP) ? hi : lo;
  m_nPos = pos;
  ShowInBuddy();
  if (!IsWindow(self)) return;
  // This is sent even when clamping left the position unchanged. The message carries only the low
  // 16 bits of the position; GetPos returns the full value.
  if (CWnd* parent = GetParent())
    parent->SendMessage((GetStyle() & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, (WORD)pos),
                        reinterpret_cast<LPARAM>(self));
}

void CSpinButtonCtrl::OnLButtonDown(UINT, CPoint point)
{
  CRect rc;
  GetClientRect(&rc);
  const bool horizontal = (GetStyle() & UDS_HORZ) != 0;
  // The upper (or right) half raises the value.
  m_pressed = horizontal ? (point.x >= rc.Width() / 2 ? 1 : -1) : (point.y < rc.Height() / 2 ? 1 : -1);
  Invalidate();
  // Step comes last because its handlers may destroy the control; no member is touched after it.
  Step(m_pressed);
}

void CSpinButtonCtrl::OnLButtonUp(UINT, CPoint)
{
  m_pressed = 0;
  Invalidate();
}

void CSpinButtonCtrl::OnPaint(CDC* pDC)
{
  CRect rc;
  GetClientRect(&rc);
  const bool horizontal = (GetStyle() & UDS_HORZ) != 0;
  CRect first = rc, second = rc;
  if (horizontal) {
    // For an odd size the second part gets the extra pixel: a width of 17 splits into 8 and 9.
    first.right = second.left = rc.left + rc.Width() / 2;
  } else {
    first.bottom = second.top = rc.top + rc.Height() / 2;
  }
  const COLORREF face = GetSysColor(COLOR_BTNFACE), text = IsWindowEnabled() ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT);
  // first: up (or left, which lowers); second: down (or right, which raises).
  const int pressedPart = horizontal ? (m_pressed > 0 ? 2 : m_pressed < 0 ? 1 : 0) : (m_pressed > 0 ? 1 : m_pressed < 0 ? 2 : 0);
  for (int part = 1; part <= 2; ++part) {
    CRect r = part == 1 ? first : second;
    pDC->FillSolidRect(&r, face);
    const bool down = pressedPart == part;
    pDC->Draw3dRect(&r, down ? GetSysColor(COLOR_BTNSHADOW) : GetSysColor(COLOR_BTNHIGHLIGHT),
                    down ? GetSysColor(COLOR_BTNHIGHLIGHT) : GetSysColor(COLOR_BTNSHADOW));
    // A small solid triangle in the middle.
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    // The triangle scales with the shorter side, a quarter of it but at least 2: a part of 20 by
    // 24 gives 5.
    const int s = std::max(2, (int)std::min(r.Width(), r.Height()) / 4);
    POINT tri[3];
    if (horizontal) {
      const int d = part == 1 ? -1 : 1;
      tri[0] = CPoint(cx + d * s / 2, cy);
      tri[1] = CPoint(cx - d * s / 2, cy - s);
      tri[2] = CPoint(cx - d * s / 2, cy + s);
    } else {
      const int d = part == 1 ? -1 : 1;
      tri[0] = CPoint(cx, cy + d * s / 2);
      tri[1] = CPoint(cx - s, cy - d * s / 2);
      tri[2] = CPoint(cx + s, cy - d * s / 2);
    }
    CBrush brush(text);
    CPen pen(PS_SOLID, 1, text);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    CPen* oldPen = pDC->SelectObject(&pen);
    pDC->Polygon(tri, 3);
    // The old objects go back before the local brush and pen are destroyed at the end of the pass.
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
  }
}

LRESULT CSpinButtonCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  switch (message) {
    case UDM_SETRANGE:
      m_nUpper = (short)LOWORD((DWORD)lParam);
      m_nLower = (short)HIWORD((DWORD)lParam);
      return 0;
    case UDM_SETRANGE32:
      // A new range leaves the position as it is; the next set or step brings it inside.
      m_nLower = (int)wParam;
      m_nUpper = (int)lParam;
      return 0;
    case UDM_GETRANGE: return MAKELONG((WORD)m_nUpper, (WORD)m_nLower);
    case UDM_GETRANGE32:
      if (auto* p = reinterpret_cast<int*>(wParam)) *p = m_nLower;
      if (auto* p = reinterpret_cast<int*>(lParam)) *p = m_nUpper;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      const int old = m_nPos;
      const int requested = message == UDM_SETPOS ? (short)LOWORD((DWORD)lParam) : (int)lParam;
      // std::clamp needs its low bound first, so the bounds of a reversed range are put in order
      // here.
      m_nPos = std::clamp(requested, std::min(m_nLower, m_nUpper), std::max(m_nLower, m_nUpper));
      ShowInBuddy();
      return old;
    }
    case UDM_GETPOS: return MAKELONG((WORD)m_nPos, 0);
    case UDM_GETPOS32:
      if (auto* error = reinterpret_cast<BOOL*>(lParam)) *error = FALSE;
      return m_nPos;
    case UDM_SETBUDDY: return reinterpret_cast<LRESULT>(std::exchange(m_hBuddy, reinterpret_cast<HWND>(wParam)));
    case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(m_hBuddy);
    case UDM_SETBASE: {
      // Any other base is refused: 0 is returned and the current base stays.
      if (wParam != 10 && wParam != 16) return 0;
      return std::exchange(m_nBase, (int)wParam);
    }
    case UDM_GETBASE: return m_nBase;
    default:
      return CControlWnd::DefWindowProc(message, wParam, lParam);
  }
}
