#include "controls/custom/FontClrLable.h"

#include <algorithm>

#include "controls/ControlFont.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/DC.h"
#include "platform/gui/DesktopOpener.h"
#include "platform/gui/SystemInfo.h"

namespace {

CFontClrLable::LinkOpener& LabelLinkOpener()
{
  static CFontClrLable::LinkOpener opener;
  return opener;
}

}  // namespace

void CFontClrLable::SetLinkOpener(LinkOpener opener) { LabelLinkOpener() = std::move(opener); }

CFontClrLable::CFontClrLable()
    : m_clrText(GetSysColor(COLOR_WINDOWTEXT)),
      m_clrBk(GetSysColor(COLOR_BTNFACE)),
      m_clrAlternate(GetSysColor(COLOR_BTNFACE)),
      m_logFont(platform::DefaultGuiLogFont())
{
  m_brushBk.CreateSolidBrush(m_clrBk);
  m_brushAlternate.CreateSolidBrush(m_clrAlternate);
  controls::RemakeFont(m_font, m_logFont);
}

CFontClrLable::~CFontClrLable()
{
  if (m_hWnd) DestroyWindow();
}

void CFontClrLable::PreSubclassWindow()
{
  CStatic::PreSubclassWindow();
  CWnd::SetFont(&m_font, FALSE);
}

void CFontClrLable::Redraw()
{
  if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CFontClrLable::ApplyFont()
{
  controls::RemakeFont(m_font, m_logFont);
  if (m_hWnd) CWnd::SetFont(&m_font, FALSE);
  Redraw();
}

// Once a text has flashed, a new text is the saved one (it flashes, and a stop puts it back): otherwise the
// next tick, or a later stop, would put the old text back and the new one would be lost.
void CFontClrLable::SetText(const CString& text)
{
  if (m_bFlashing && m_iFlashMode == FLASH_TEXT) m_strSaved = text;
  if (m_hWnd) SetWindowText(text);
}

void CFontClrLable::SetTextColor(COLORREF clr)
{
  m_clrText = clr;
  Redraw();
}

void CFontClrLable::SetFontBold(BOOL bBold)
{
  m_logFont.lfWeight = bBold ? FW_BOLD : FW_NORMAL;
  ApplyFont();
}

void CFontClrLable::SetFontUnderline(BOOL bUnderline)
{
  m_logFont.lfUnderline = bUnderline ? 1 : 0;
  ApplyFont();
}

void CFontClrLable::SetFontItalic(BOOL bItalic)
{
  m_logFont.lfItalic = bItalic ? 1 : 0;
  ApplyFont();
}

void CFontClrLable::SetFontSize(int iSize)
{
  m_logFont.lfHeight = -iSize;
  ApplyFont();
}

void CFontClrLable::SetFontName(const CString& name)
{
  const int n = std::min(name.GetLength(), (int)LF_FACESIZE - 1);
  std::fill(std::begin(m_logFont.lfFaceName), std::end(m_logFont.lfFaceName), L'\0');
  for (int i = 0; i < n; ++i) m_logFont.lfFaceName[i] = name[i];
  ApplyFont();
}

void CFontClrLable::SetSunken(BOOL bSunken)
{
  if (!m_hWnd) return;
  if (bSunken)
    ModifyStyleEx(0, WS_EX_STATICEDGE, SWP_FRAMECHANGED);
  else
    ModifyStyleEx(WS_EX_STATICEDGE, 0, SWP_FRAMECHANGED);
}

void CFontClrLable::SetBorder(BOOL bBorder)
{
  if (!m_hWnd) return;
  if (bBorder)
    ModifyStyle(0, WS_BORDER, SWP_FRAMECHANGED);
  else
    ModifyStyle(WS_BORDER, 0, SWP_FRAMECHANGED);
}

void CFontClrLable::SetBkColor(COLORREF clr)
{
  m_clrBk = clr;
  m_brushBk.DeleteObject();
  m_brushBk.CreateSolidBrush(clr);
}

// The stop steps of a running flash; the flash mode and the phase stay as they were.
void CFontClrLable::StopFlashing()
{
  if (m_hWnd) KillTimer(FLASH_TIMER_ID);
}

void CFontClrLable::FlashText(BOOL bActivate)
{
  // The flashing flag stays set once a flash has started: every later call runs the stop steps again, and
  // for a text flash that puts the saved text back (SetText keeps it current).
  if (m_bFlashing) {
    StopFlashing();
    if (m_iFlashMode == FLASH_TEXT && m_hWnd) SetWindowText(m_strSaved);
  }
  if (!bActivate) return;
  if (m_hWnd) GetWindowText(m_strSaved);
  m_bPhase = FALSE;
  m_bFlashing = TRUE;
  if (m_hWnd) SetTimer(FLASH_TIMER_ID, FLASH_INTERVAL, nullptr);
  m_iFlashMode = FLASH_TEXT;
}

void CFontClrLable::FlashBackground(BOOL bActivate)
{
  if (m_bFlashing) {
    StopFlashing();
    // A text flash stopped in its empty phase would leave the label without its text (lost).
    if (m_iFlashMode == FLASH_TEXT && m_hWnd) SetWindowText(m_strSaved);
  }
  if (!bActivate) return;
  m_bPhase = FALSE;
  m_bFlashing = TRUE;
  if (m_hWnd) SetTimer(FLASH_TIMER_ID, FLASH_INTERVAL, nullptr);
  m_iFlashMode = FLASH_BACKGROUND;
}

void CFontClrLable::OnTimer(UINT_PTR nIDEvent)
{
  const BOOL before = m_bPhase;
  m_bPhase = !m_bPhase;
  if (m_iFlashMode == FLASH_TEXT) {
    SetWindowText(before ? m_strSaved : CString());
  } else if (m_iFlashMode == FLASH_BACKGROUND) {
    Invalidate(FALSE);
    UpdateWindow();
  }
  CStatic::OnTimer(nIDEvent);
}

HBRUSH CFontClrLable::CtlColor(CDC* pDC, UINT nCtlColor)
{
  if (nCtlColor != CTLCOLOR_STATIC) return nullptr;
  pDC->SelectObject(&m_font);
  pDC->SetTextColor(m_clrText);
  pDC->SetBkMode(TRANSPARENT);
  switch (m_iFlashMode) {
    case FLASH_BACKGROUND:
      return static_cast<HBRUSH>(m_bPhase ? m_brushBk.GetSafeHandle() : m_brushAlternate.GetSafeHandle());
    case FLASH_TEXT:
      return static_cast<HBRUSH>(m_brushBk.GetSafeHandle());
    default:
      return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  }
}

void CFontClrLable::SetLink(BOOL bLink)
{
  m_bLink = bLink;
  if (!m_hWnd) return;
  if (bLink)
    ModifyStyle(0, SS_NOTIFY);
  else
    ModifyStyle(SS_NOTIFY, 0);
}

void CFontClrLable::OnLButtonDown(UINT nFlags, CPoint point)
{
  if (m_bLink && (GetStyle() & SS_NOTIFY)) {
    CString address;
    GetWindowText(address);
    // Only a web address goes to the desktop: any other text (a program's path) would be started by it.
    if (platform::IsWebAddress(address)) {
      if (LabelLinkOpener())
        LabelLinkOpener()(address);
      else
        platform::OpenWebAddress(address);
    }
  }
  CStatic::OnLButtonDown(nFlags, point);
}

BOOL CFontClrLable::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
  if (m_hLinkCursor) {
    ::SetCursor(m_hLinkCursor);
    return TRUE;
  }
  return CStatic::OnSetCursor(pWnd, nHitTest, message);
}
