/*
 * Draws a progress bar with text by hand and maps the progress bar messages onto the member
 * functions. Position and range are plain fields that FilledWidth turns into pixels; SetPos uses
 * that width to decide whether to repaint, and OnPaint to place the fill edge. The shown text is a
 * copy of the window text taken at WM_SETTEXT, and the text queries are answered from that copy.
 */
#include "controls/TextProgressCtrl.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/gui/CommCtrl.h"
#include "platform/gui/DC.h"
#include "platform/gui/SystemInfo.h"

CTextProgressCtrl::CTextProgressCtrl()
    : m_crBar(GetSysColor(COLOR_HIGHLIGHT)),
      m_crBk(GetSysColor(COLOR_WINDOW)),
      m_crText(GetSysColor(COLOR_HIGHLIGHT)),
      m_crTextOnBar(GetSysColor(COLOR_WINDOW))
{
}

CTextProgressCtrl::~CTextProgressCtrl()
{
  if (m_hWnd) DestroyWindow();
}

BOOL CTextProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
  return CWnd::Create(nullptr, L"", dwStyle, rect, pParentWnd, nID);
}

// Stores only: a new range becomes visible at the next paint, or when a later SetPos finds that
// the filled width has changed.
void CTextProgressCtrl::SetRange(int nLower, int nUpper)
{
  m_nLower = nLower;
  m_nUpper = nUpper;
}

void CTextProgressCtrl::GetRange(int& nLower, int& nUpper) const
{
  nLower = m_nLower;
  nUpper = m_nUpper;
}

int CTextProgressCtrl::FilledWidth() const
{
  CRect client;
  GetClientRect(&client);
  // Equal bounds would divide by zero and count as empty. In a client 120 wide with range 0 to
  // 200, position 50 gives 30 pixels, -50 gives -30 and 300 gives 180; OnPaint clamps such
  // results, not this method.
  const double fraction = m_nUpper == m_nLower ? 0.0 : (double)(m_nPos - m_nLower) / (double)(m_nUpper - m_nLower);
  return (int)std::trunc(client.Width() * fraction);
}

int CTextProgressCtrl::SetPos(int nPos)
{
  // Without a window the new position is not stored either, so a position set before creation is
  // lost.
  if (!m_hWnd) return -1;
  const int previous = m_nPos;
  m_nPos = nPos;
  const int width = FilledWidth();
  // Only a moved fill edge repaints at once: a "%d/%d" text shows its new numbers at the next repaint.
  if (width != m_nDrawnWidth) {
    m_nDrawnWidth = width;
    RedrawNow();
  }
  return previous;
}

int CTextProgressCtrl::SetStep(int nStep) { return std::exchange(m_nStep, nStep); }

CString CTextProgressCtrl::GetText() const
{
  CString text;
  text.Format(L"%d/%d", m_nPos, m_nUpper);
  return text;
}

CString CTextProgressCtrl::ShownText() const { return m_strText.IsEmpty() ? GetText() : m_strText; }

void CTextProgressCtrl::SetShowText(BOOL bShow)
{
  // Both flags are reduced to true or false first, so a change from 1 to 2 causes no repaint.
  // Invalidate only queues the paint, which therefore sees the value stored on the next line.
  if (m_hWnd && (bShow != FALSE) != (m_bShowText != FALSE)) Invalidate();
  m_bShowText = bShow;
}

// RDW_UPDATENOW paints before the call returns, so progress stays visible while the caller is busy
// and handles no messages.
void CTextProgressCtrl::RedrawNow() { RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); }

LRESULT CTextProgressCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  switch (message) {
    case WM_SETTEXT: {
      const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
      const auto* text = reinterpret_cast<LPCTSTR>(lParam);
      const CString fresh = text ? CString(text) : CString();
      // Setting the same text again causes no repaint, which spares flicker when a caller repeats
      // it for every step.
      if (fresh != m_strText) {
        m_strText = fresh;
        Invalidate();
      }
      return result;
    }
    case WM_GETTEXT: {
      // At most n - 1 characters and the terminating zero: n characters would leave a full buffer unterminated
      // and the caller reading past its end (a crash).
      auto* buffer = reinterpret_cast<LPTSTR>(lParam);
      const int n = (int)wParam;
      if (!buffer || n < 1) return 0;
      // For the text "Loading" and a buffer of 4 characters, "Loa" and the terminating zero are
      // written and 3 is returned.
      const int count = std::min(n - 1, m_strText.GetLength());
      std::copy_n(m_strText.GetString(), count, buffer);
      buffer[count] = 0;
      return count;
    }
    case WM_GETTEXTLENGTH:
      return m_strText.GetLength();
    // The progress bar's own messages, for callers that drive it as any progress bar.
    case PBM_SETRANGE: {
      // The old range is returned packed, lower bound in the low word and upper in the high word:
      // 0 and 100 give 0x00640000.
      const int previous = MAKELONG((WORD)m_nLower, (WORD)m_nUpper);
      // The casts to short restore the sign, so a word of 0xFFF6 becomes the bound -10.
      SetRange((short)LOWORD((DWORD)lParam), (short)HIWORD((DWORD)lParam));
      return previous;
    }
    case PBM_SETRANGE32: {
      const int previous = MAKELONG((WORD)m_nLower, (WORD)m_nUpper);
      SetRange((int)wParam, (int)lParam);
      return previous;
    }
    case PBM_GETRANGE:
      if (auto* range = reinterpret_cast<PBRANGE*>(lParam)) {
        range->iLow = m_nLower;
        range->iHigh = m_nUpper;
      }
      // The structure is optional; the return value alone gives one bound, the lower for a nonzero
      // wParam and the upper for zero.
      return wParam ? m_nLower : m_nUpper;
    case PBM_SETPOS: return SetPos((int)wParam);
    case PBM_DELTAPOS: return OffsetPos((int)wParam);
    case PBM_SETSTEP: return SetStep((int)wParam);
    case PBM_STEPIT: return StepIt();
    case PBM_GETPOS: return m_nPos;
    default:
      return CWnd::WindowProc(message, wParam, lParam);
  }
}

// Reporting the background as erased avoids a flash before each paint, since the two fills in
// OnPaint cover the client between them.
BOOL CTextProgressCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CTextProgressCtrl::OnSize(UINT nType, int cx, int cy)
{
  CWnd::OnSize(nType, cx, cy);
  // The width at the last repaint says nothing about the new size; -1 makes the next SetPos
  // repaint even when the bar is empty.
  m_nDrawnWidth = -1;
}

void CTextProgressCtrl::OnPaint(CDC* pDC)
{
  if (m_nLower > m_nUpper) return;  // nothing to show; the paint leaves the area validated
  CRect client;
  GetClientRect(&client);
  const int filled = FilledWidth();
  CRect bar = client;
  bar.right = client.left + filled;
  CRect rest = client;
  rest.left = bar.right;
  // A negative width leaves the whole bar to the background, one beyond the client fills all of it.
  bar.right = std::clamp((int)bar.right, (int)client.left, (int)client.right);
  // Both edges are clamped to the same point, so the rectangles meet without gap or overlap. In a
  // client 100 wide, a filled width of 130 gives a bar from 0 to 100 and an empty rest; -30 gives
  // an empty bar and a rest from 0 to 100.
  rest.left = std::clamp((int)rest.left, (int)client.left, (int)client.right);
  if (!bar.IsRectEmpty()) pDC->FillSolidRect(&bar, m_crBar);
  if (!rest.IsRectEmpty()) pDC->FillSolidRect(&rest, m_crBk);

  if (!m_bShowText) return;
  // The font is taken from the parent at the first paint with text and then kept, so a later font
  // change in the parent does not reach the bar.
  if (!m_font.GetSafeHandle()) {
    LOGFONT lf = platform::DefaultGuiLogFont();
    if (CWnd* parent = GetParent())
      if (CFont* font = parent->GetFont()) font->GetLogFont(&lf);
    m_font.CreateFontIndirect(&lf);
  }
  CFont* oldFont = pDC->SelectObject(&m_font);
  const CString text = ShownText();
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  // The passes refer to the rectangles rather than copying them, so they must follow the clamping
  // above.
  const struct
  {
    const CRect& clip;
    COLORREF color;
  } passes[] = {{bar, m_crTextOnBar}, {rest, m_crText}};
  for (const auto& pass : passes) {
    if (pass.clip.IsRectEmpty()) continue;
    // Clip regions only shrink by intersection. Without the save and restore, the second pass
    // would be cut by the first side's clip as well and draw nothing.
    const int saved = pDC->SaveDC();
    pDC->IntersectClipRect(&pass.clip);
    pDC->SetTextColor(pass.color);
    // Both passes centre the text in the whole client, so the two halves of a letter cut by the
    // fill edge line up.
    CRect box = client;
    pDC->DrawText(text, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->RestoreDC(saved);
  }
  pDC->SetBkMode(oldMode);
  pDC->SelectObject(oldFont);
}
