/*
 * Shows, sizes, paints and hides a small tip popup next to a given point. ShowTip stores the
 * texts, has ComputeSize measure them, places the window and starts the hide timer; OnPaint then
 * draws from the same stored lines and title. PreTranslateMessage must be fed the owner's
 * messages: it decides when the tip goes away and passes on clicks and keys that landed on it.
 * Create has to run first, since ShowTip and HideTip do nothing without a window.
 */
#include "controls/XTipWnd.h"

#include <QWidget>

#include <algorithm>

#include "controls/ColorGradient.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/Desktop.h"
#include "platform/gui/NonClient.h"
#include "platform/gui/WndHost.h"

namespace {

const UINT_PTR kHideTimer = 11;
const UINT kHideDelayMs = 2000;
// Font precisions of the tip's font (string output, stroke clipping).
const BYTE kOutStringPrecis = 1;
const BYTE kClipStrokePrecis = 2;

CRect WorkArea()
{
  CRect area;
  SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}

}  // namespace

CXTipWnd::CXTipWnd()
{
  m_font.CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, kOutStringPrecis, kClipStrokePrecis,
                    DRAFT_QUALITY, FF_SWISS | VARIABLE_PITCH, L"MS Sans Serif");
}

CXTipWnd::~CXTipWnd()
{
  // The window goes while this object is still a CXTipWnd, so messages sent during destruction
  // find its members alive.
  if (m_hWnd) DestroyWindow();
}

BOOL CXTipWnd::Create(CWnd* pParent)
{
  // Kept apart from the window's owner relation because ShowTip, OnTimer and PreTranslateMessage
  // all consult it; the parent must outlive the tip.
  m_pParent = pParent;
  return CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(CS_SAVEBITS), nullptr, WS_POPUP | WS_BORDER, CRect(0, 0, 0, 0), pParent, 0);
}

QWidget* CXTipWnd::CreateHostWidget(QWidget* parent, DWORD dwStyle, DWORD dwExStyle)
{
  QWidget* widget = CWnd::CreateHostWidget(parent, dwStyle, dwExStyle);
  // A tip window: above the others, never given the focus (it is shown without activation).
  widget->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
  widget->setFocusPolicy(Qt::NoFocus);
  return widget;
}

// Yields at most twelve entries. The size test comes before the push, so eleven pieces fit and a
// twelfth is either the "... ..." mark or the remainder after the last break.
void CXTipWnd::SplitLines(const CString& text, std::vector<CString>* lines)
{
  if (!lines) return;
  lines->clear();
  CString rest = text;
  bool cut = false;
  for (int at = rest.Find(L'\n'); at >= 0; at = rest.Find(L'\n')) {
    if (lines->size() > 10) {
      lines->push_back(L"... ...");
      cut = true;
      break;
    }
    lines->push_back(rest.Left(at));
    rest = rest.Mid(at + 1);
  }
  // After the mark was added the remaining text is dropped.
  if (!cut) {
    rest.TrimLeft(L"\r\n");
    if (!rest.IsEmpty()) lines->push_back(rest);
  }
  // Reached, for example, by a text of just "\r": it has no break, and trimming leaves no
  // remainder.
  if (lines->empty() && !text.IsEmpty()) lines->push_back(text);
}

// Does nothing unless the program has the focus and the parent is visible. The strings behind info
// are copied into members, so they need to live no longer than this call.
void CXTipWnd::ShowTip(T_TipInfo info)
{
  if (!m_hWnd || !m_pParent || !::GetFocus() || !m_pParent->IsWindowVisible()) return;
  CPoint pt = info.pt;
  if (!m_bPointInScreen) m_pParent->ClientToScreen(&pt);

  m_strTitle = info.pszTitle ? info.pszTitle : L"";
  m_bShowTitle = info.iMode == 1 ? TRUE : info.iMode == 2 ? FALSE : (m_strTitle.IsEmpty() ? FALSE : TRUE);
  SplitLines(info.pszText ? CString(info.pszText) : CString(), &m_lines);
  {
    // Measured before placing, because the position depends on the size; the block gives the DC
    // back before the window is moved.
    CClientDC dc(this);
    ComputeSize(&dc);
  }

  const CRect work = WorkArea();
  // Normally 15 pixels right of and below the point. Near the bottom it flips above: y 1000, tip
  // height 60 and work height 1040 give 1015, which would end at 1075, so y becomes 1015 - 130 =
  // 885 and the tip ends at 945, clear of the pointer.
  CPoint pos = pt + CPoint(15, 15);
  if (pos.x + m_nWidth >= work.Width()) pos.x -= m_nWidth + 10;
  if (pos.y + m_nHeight >= work.Height()) pos.y -= 2 * m_nHeight + 10;
  m_ptPos = pos;

  // Showing without activation leaves the focus where it was; taking it would disturb the window
  // the user is working in.
  SetWindowPos(&wndTopMost, pos.x, pos.y, m_nWidth, m_nHeight, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  // Setting the same timer id again restarts the delay, so a new tip gets its full two seconds.
  SetTimer(kHideTimer, kHideDelayMs);
}

// Leaves the timer alone: a tick that finds the tip hidden is ignored, and the next ShowTip sets
// it anew.
BOOL CXTipWnd::HideTip()
{
  if (!m_hWnd) return FALSE;
  if (CWnd::GetCapture() == this) ReleaseCapture();
  ShowWindow(SW_HIDE);
  return TRUE;
}

// With a line height of 18, three lines and a title give 3 * 18 + 2 + 18 = 74 pixels. The width is
// that of the widest text plus 5, at most a third of the work area; longer texts end in an
// ellipsis when drawn.
void CXTipWnd::ComputeSize(CDC* pDC)
{
  // The line height comes from the DC's own font, before the tip's font is selected.
  m_nLineHeight = pDC->GetTextExtent(CString(L"上海")).cy + 2;
  m_nHeight = (int)m_lines.size() * m_nLineHeight + 2;
  if (m_bShowTitle) m_nHeight += m_nLineHeight;

  const int cap = WorkArea().Width() / 3;
  CFont* old = pDC->SelectObject(&m_font);
  int width = 0;
  auto widen = [&](const CString& s) { width = std::max(width, std::min((int)pDC->GetTextExtent(s).cx + 5, cap)); };
  for (const CString& line : m_lines) widen(line);
  if (m_bShowTitle) widen(m_strTitle);
  pDC->SelectObject(old);
  m_nWidth = width;
}

// Reports the background as done, since OnPaint fills the whole client area; erasing first would
// only add flicker.
BOOL CXTipWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CXTipWnd::OnPaint(CDC* pDC)
{
  // Measured again so the rows below match the DC being painted on.
  ComputeSize(pDC);
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, kBackColor);
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  CFont* oldFont = pDC->SelectObject(&m_font);

  int row = 0;
  if (m_bShowTitle) {
    const CRect band(client.left, 0, client.right, m_nLineHeight);
    if (band.Height() > 199) {
      pDC->FillSolidRect(&band, kTitleBandColor);
    } else {
      CColorGradient gradient;
      gradient.ScaleTo(10.0f, kTitleBandColor, band.Height(), TRUE);
      for (int y = band.top; y < band.bottom; ++y) pDC->FillSolidRect(band.left, y, band.Width(), 1, gradient.Next());
    }
    pDC->SetTextColor(kTitleTextColor);
    CRect text = band;
    pDC->DrawText(m_strTitle, &text, DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS);
    // Text rows start one line lower, under the band.
    row = 1;
  }
  pDC->SetTextColor(kTextColor);
  for (const CString& line : m_lines) {
    CRect rc(2, row * m_nLineHeight, m_nWidth + 2, (row + 1) * m_nLineHeight);
    pDC->DrawText(line, &rc, DT_LEFT | DT_VCENTER | DT_END_ELLIPSIS);
    ++row;
  }
  // The one-pixel border of the popup.
  CBrush border(RGB(0, 0, 0));
  pDC->FrameRect(&client, &border);
  pDC->SelectObject(oldFont);
  pDC->SetBkMode(oldMode);
}

void CXTipWnd::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent != kHideTimer) return;
  if (m_pParent && m_pParent->IsWindowVisible() && IsWindowVisible()) {
    HideTip();
    KillTimer(kHideTimer);
  }
}

BOOL CXTipWnd::PreTranslateMessage(MSG* pMsg)
{
  if (!pMsg || !m_hWnd) return FALSE;
  CWnd* target = CWnd::FromHandle(pMsg->hwnd);
  if (!target) return FALSE;

  switch (pMsg->message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      // The point is taken to screen coordinates through the window that got the click, as it is
      // needed for finding another window.
      CPoint pt(GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam));
      target->ClientToScreen(&pt);
      const bool onTip = target == this;
      // The tip goes first, so the window found under the point is the one the tip covered.
      HideTip();
      CWnd* under = WindowFromPoint(pt, this);
      if (!under && onTip) under = m_pParent;
      if (!under) return FALSE;
      // The hit test decides which kind of message the window below must get; it expects screen
      // coordinates.
      const LRESULT hit = under->SendMessage(WM_NCHITTEST, 0, MAKELPARAM((WORD)(short)pt.x, (WORD)(short)pt.y));
      UINT message = pMsg->message;
      WPARAM wParam = pMsg->wParam;
      LPARAM lParam;
      if (hit == HTCLIENT || hit == 0) {
        // Windows without a non-client area of their own answer 0: their whole area is client.
        CPoint client = pt;
        under->ScreenToClient(&client);
        lParam = MAKELPARAM((WORD)(short)client.x, (WORD)(short)client.y);
      } else {
        // Non-client messages carry the hit code in wParam and a screen point in lParam, so a
        // click through the tip on a caption still acts as a caption click.
        message = message == WM_LBUTTONDOWN ? WM_NCLBUTTONDOWN : message == WM_RBUTTONDOWN ? WM_NCRBUTTONDOWN : WM_NCMBUTTONDOWN;
        wParam = (WPARAM)hit;
        lParam = MAKELPARAM((WORD)(short)pt.x, (WORD)(short)pt.y);
      }
      if (onTip) under->PostMessage(message, wParam, lParam);
      return TRUE;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      HideTip();
      if (target == this && m_pParent) m_pParent->PostMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
      return TRUE;
    case WM_MOUSEMOVE:
      // The layer reports WM_MOUSELEAVE by itself when the pointer leaves a window.
      if (target == m_pParent) return TRUE;
      break;
    case WM_MOUSELEAVE:
      if (target == m_pParent) {
        HideTip();
        return TRUE;
      }
      break;
    default:
      break;
  }
  if (!::GetFocus()) {
    HideTip();
    return TRUE;
  }
  return CWnd::PreTranslateMessage(pMsg);
}
