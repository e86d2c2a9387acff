/*
 * Runs a dialog's frame by hand: WindowProc hands the non-client messages to the OnNc... handlers,
 * which convert the screen point to window coordinates and test it against the rectangles
 * LayoutFrame stored. The mouse handlers record the outcome in the button state and the hot flag,
 * and the paint methods read both, so state is set before a repaint is asked for. Button actions
 * leave as posted WM_SYSCOMMAND messages. Caption text takes a separate path through WM_SETTEXT
 * and WM_GETTEXT, and three flags shared by OnInitDialogMessage and OnMoveMessage settle who
 * places the dialog when it opens.
 */
#include "controls/DialogEx.h"


#include <QLabel>
#include <QPalette>
#include <QWidget>

#include <algorithm>

#include "controls/GlyphPainter.h"
#include "controls/SkinFrame.h"
#include "platform/gui/Desktop.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/QtBridge.h"
#include "platform/gui/SystemInfo.h"
#include "platform/gui/WindowFrame.h"

namespace {

const COLORREF kButtonHot = 0xEBEBEB;
const int kButtonSize = 18;
const int kToolButtonSize = 15;

}  // namespace

CDialogEx::CDialogEx() = default;

CDialogEx::CDialogEx(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd) {}

CDialogEx::~CDialogEx()
{
  // Destroyed here, while the object is still a CDialogEx.
  if (m_hWnd) DestroyWindow();
}

void CDialogEx::SetTitle(CString strTitle)
{
  SetWindowText(strTitle);
  if (m_hWnd) RedrawFrame(&m_rcCaption);
}

// Text -----------------------------------------------------------------------------------------------

int CDialogEx::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const
{
  if (!m_hWnd) return CWnd::GetWindowText(lpszStringBuf, nMaxCount);
  return (int)::SendMessage(m_hWnd, WM_GETTEXT, (WPARAM)nMaxCount, reinterpret_cast<LPARAM>(lpszStringBuf));
}

void CDialogEx::GetWindowText(CString& rString) const
{
  if (!m_hWnd) return CWnd::GetWindowText(rString);
  const int length = GetWindowTextLength();
  // One character more than the length, because the count passed to WM_GETTEXT includes the
  // terminator; substr then cuts the string to the characters really copied.
  std::wstring buffer((size_t)length + 1, L'\0');
  const int n = GetWindowText(buffer.data(), length + 1);
  rString = CString(buffer.substr(0, (size_t)std::max(n, 0)));
}

int CDialogEx::GetWindowTextLength() const
{
  if (!m_hWnd) return CWnd::GetWindowTextLength();
  return (int)::SendMessage(m_hWnd, WM_GETTEXTLENGTH, 0, 0);
}

LRESULT CDialogEx::OnSetText(LPCTSTR text)
{
  // A null text leaves an empty caption, which still counts as kept: from here on the WM_GETTEXT
  // answers come from m_strCaption and no longer from the base.
  m_strCaption.Empty();
  if (text) m_strCaption = text;
  m_bTextKept = TRUE;
  // The system's copy of the window text stays the caption the dialog opened with: the first text set
  // stands for it.
  if (platform::GetFrameTitle(this).IsEmpty()) platform::SetFrameTitle(this, m_strCaption);
  RedrawFrame();
  return TRUE;
}

LRESULT CDialogEx::OnGetText(int cchMax, LPTSTR buffer)
{
  if (!buffer || cchMax < 1) return 0;
  // cchMax includes the terminator: for a caption of 10 characters and cchMax 5, four are copied,
  // the zero goes to index 4 and 4 is returned.
  const int n = std::min(cchMax - 1, m_strCaption.GetLength());
  std::copy_n(m_strCaption.GetString(), n, buffer);
  buffer[n] = 0;
  return n;
}

// Geometry -------------------------------------------------------------------------------------------

void CDialogEx::GetWindowRect(LPRECT lpRect) const
{
  if (!lpRect) return;
  *lpRect = platform::GetOuterWindowRect(this);
}

BOOL CDialogEx::IsIconic() const { return platform::IsFrameMinimized(this) ? TRUE : FALSE; }

BOOL CDialogEx::IsZoomed() const { return platform::IsFrameMaximized(this) ? TRUE : FALSE; }

void CDialogEx::CenterWindow(CWnd* pAlternateOwner)
{
  if (!m_hWnd) return;
  platform::CenterOuterWindow(this, pAlternateOwner);
}

CPoint CDialogEx::ScreenToWindow(CPoint ptScreen) const
{
  const skinframe::Layout layout{m_rcCaption, m_rcLeftBorder, m_rcRightBorder, m_rcBottomBorder};
  return skinframe::ScreenToWindow(this, ptScreen, layout, IsIconic() != FALSE);
}

CRect CDialogEx::WantedMargins() const { return skinframe::Margins((GetExStyle() & WS_EX_TOOLWINDOW) != 0); }

namespace {

// The styles the frame layout depends on, as one value.
DWORD LayoutStyleOf(DWORD style, DWORD exStyle)
{
  // Bit 0 is free to stand for the tool window because the two box styles are higher bits. A
  // dialog with none of the three gives 0, the starting value of m_dwLayoutStyle, so its first
  // layout comes from OnSize and not from LayoutIfStyleChanged.
  return (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) | ((exStyle & WS_EX_TOOLWINDOW) ? 1u : 0u);
}

}  // namespace

// Called before hit testing and painting, so that a style changed without a resize still gets
// matching rectangles.
void CDialogEx::LayoutIfStyleChanged()
{
  if (m_hWnd && LayoutStyleOf(GetStyle(), GetExStyle()) != m_dwLayoutStyle) LayoutFrame();
}

void CDialogEx::LayoutFrame()
{
  if (!m_hWnd) return;
  m_dwLayoutStyle = LayoutStyleOf(GetStyle(), GetExStyle());
  m_bToolWindow = (GetExStyle() & WS_EX_TOOLWINDOW) != 0;
  m_bCloseOnly = !(GetStyle() & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX));
  if (m_bToolWindow) m_bCloseOnly = true;
  // The margins are set before LayOut, which works from the window as it then stands.
  platform::SetFrameMargins(this, WantedMargins());

  const skinframe::Layout layout = skinframe::LayOut(this, IsIconic() != FALSE);
  m_rcCaption = layout.caption;
  m_rcLeftBorder = layout.left;
  m_rcRightBorder = layout.right;
  m_rcBottomBorder = layout.bottom;

  const int S = m_bToolWindow ? kToolButtonSize : kButtonSize;
  m_rcCloseButton = skinframe::CloseButton(m_rcCaption, S);
  // The buttons run leftwards from the close button, one button width apart: with S = 18 and the
  // close button at 280, maximize starts at 262 and minimize at 244. One of the two box styles is
  // enough to give both buttons a place.
  if (!m_bToolWindow && !m_bCloseOnly) {
    m_rcMaxButton = m_rcCloseButton;
    m_rcMaxButton.OffsetRect(-S, 0);
    m_rcMinButton = m_rcMaxButton;
    m_rcMinButton.OffsetRect(-S, 0);
  } else {
    // An empty rectangle contains no point, so the mouse handlers need no extra test for missing
    // buttons, and PaintCaptionText takes a left edge of 0 to mean there is no minimize button.
    m_rcMaxButton.SetRectEmpty();
    m_rcMinButton.SetRectEmpty();
  }
}

void CDialogEx::RedrawFrame(const CRect* pPart)
{
  platform::RedrawFrame(this, pPart, true);
}

// Messages -------------------------------------------------------------------------------------------

LRESULT CDialogEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  // The macros keep the sign, which matters on a monitor to the left of or above the primary one,
  // where screen coordinates are negative.
  const CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  switch (message) {
    case WM_NCPAINT:
      OnNcPaint();
      m_bSkipNextMove = false;  // the window is on screen: any later move is the dialog's own
      return 0;
    case WM_NCACTIVATE: return OnNcActivate((BOOL)wParam);
    case WM_NCHITTEST: return OnNcHitTest(pt);
    case WM_NCMOUSEMOVE: OnNcMouseMove((UINT)wParam, pt); return 0;
    case WM_NCMOUSELEAVE: OnNcMouseLeave(); return 0;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:  // the second press of a double click
      OnNcLButtonDown((UINT)wParam, pt);
      return 0;
    case WM_NCLBUTTONUP: OnNcLButtonUp((UINT)wParam, pt); return 0;
    case WM_NCCALCSIZE: return Default();
    case WM_SETTEXT: return OnSetText(reinterpret_cast<LPCTSTR>(lParam));
    case WM_GETTEXT:
      // Until a text has been set through OnSetText, the base answers with its own copy.
      if (!m_bTextKept) break;
      return OnGetText((int)wParam, reinterpret_cast<LPTSTR>(lParam));
    case WM_GETTEXTLENGTH:
      if (!m_bTextKept) break;
      return m_strCaption.GetLength();
    case WM_INITDIALOG: return OnInitDialogMessage(wParam, lParam);
    case WM_MOVE: OnMoveMessage(); break;
    case WM_CTLCOLOR:
    // On this route OnCtlColor gets a null window, while ApplyControlColors passes the label's
    // window; an override has to cope with both.
    case WM_CTLCOLORSTATIC: {
      const UINT kind = message == WM_CTLCOLORSTATIC ? CTLCOLOR_STATIC : (UINT)HIWORD((DWORD)lParam);
      return reinterpret_cast<LRESULT>(OnCtlColor(reinterpret_cast<CDC*>(wParam), nullptr, kind));
    }
    default: break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

// The frame layer is asked first, and the base sees just the messages it did not handle.
LRESULT CDialogEx::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  bool handled = false;
  const LRESULT result = platform::FrameDefWindowProc(this, message, wParam, lParam, &handled);
  if (handled) return result;
  return CDialog::DefWindowProc(message, wParam, lParam);
}

LRESULT CDialogEx::OnInitDialogMessage(WPARAM wParam, LPARAM lParam)
{
  // The handle is copied because the dialog's own initialization may destroy the window; the
  // IsWindow test below then ends the work early.
  const HWND self = m_hWnd;
  m_bInitDone = false;
  m_bPlacedDuringInit = false;
  const LRESULT result = CDialog::WindowProc(WM_INITDIALOG, wParam, lParam);
  if (!IsWindow(self)) return result;
  // Set ahead of CenterWindow, so that the move made by centring is not taken for a placement
  // chosen by the dialog.
  m_bInitDone = true;
  ApplyControlColors();
  if (platform::IsFramed(this)) {
    if (!m_bPlacedDuringInit) CenterWindow();
    // The class library's dialog centres a dialog that did not move itself right after this; the frame
    // is placed already, so that move only puts the client back.
    m_bSkipNextMove = true;
  }
  return result;
}

void CDialogEx::OnMoveMessage()
{
  if (!platform::IsFramed(this)) return;
  const bool skip = m_bSkipNextMove;

  // A pending skip changes how the frame follows the client, and it is used up only when the call
  // reports a move. Before initialization is done, a move that is not skipped counts as the dialog
  // placing itself, which keeps OnInitDialogMessage from centring it. Moves during creation count
  // too, hence the reset there before the base call.
  const bool movedBack = platform::SyncFrameToClient(this, !skip);
  if (movedBack) {
    m_bSkipNextMove = false;
    if (!skip && !m_bInitDone) m_bPlacedDuringInit = true;
  }
}

QWidget* CDialogEx::CreateHostWidget(QWidget* parent, DWORD dwStyle, DWORD dwExStyle)
{
  // The style is taken from the argument, because the window that WantedMargins would ask is still
  // being made.
  const bool tool = (dwExStyle & WS_EX_TOOLWINDOW) != 0;
  return platform::CreateFramedDialogHost(this, parent, dwExStyle, skinframe::Margins(tool));
}

int CDialogEx::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (CDialog::OnCreate(lpCreateStruct) == -1) return -1;
  // No system menu: no icon and no buttons drawn by the system.
  ModifyStyle(WS_SYSMENU, 0);
  return 0;
}

void CDialogEx::OnSize(UINT nType, int cx, int cy)
{
  CDialog::OnSize(nType, cx, cy);
  // Order matters: the frame follows the client first, the rectangles are then computed from the
  // new size, and the redraw comes last so that it uses them.
  OnMoveMessage();
  LayoutFrame();
  platform::RedrawFrame(this, nullptr, false);
}

void CDialogEx::OnPaint(CDC*)
{
  // The client area keeps the dialog's own background; controls paint themselves.
}

void CDialogEx::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == DIALOGEX_RESERVED_TIMER) KillTimer(nIDEvent);
}

HBRUSH CDialogEx::OnCtlColor(CDC* pDC, CWnd*, UINT nCtlColor)
{
  // A COLORREF holds its bytes as 0x00BBGGRR, so 0xFF0000 is pure blue.
  if (pDC && nCtlColor == CTLCOLOR_STATIC && m_bBlueStaticText) pDC->SetTextColor(0xFF0000);
  return nullptr;
}

void CDialogEx::ApplyControlColors()
{
  QWidget* client = GetWidget();
  if (!client) return;
  // Labels nested in other widgets are found too. Each one gets a fresh device context that
  // carries its present colour into OnCtlColor and the answer back out. Only a changed colour is
  // written to the palette, so a label that OnCtlColor leaves alone keeps its own. Calling this
  // again after clearing the blue flag does not bring an earlier colour back, since the present
  // one is then already blue.
  for (QLabel* label : client->findChildren<QLabel*>()) {
    CClientDC dc(nullptr);
    const COLORREF before = platform::FromQRgb(label->palette().color(QPalette::WindowText).rgb());
    dc.SetTextColor(before);
    OnCtlColor(&dc, CWnd::FromWidget(label), CTLCOLOR_STATIC);
    const COLORREF after = dc.GetTextColor();
    if (after == before) continue;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, platform::ToQColor(after));
    label->setPalette(palette);
  }
}

// Non-client area ------------------------------------------------------------------------------------

BOOL CDialogEx::OnNcActivate(BOOL bActive)
{
  m_bActive = bActive;
  m_bHot = FALSE;
  OnNcPaint();
  // TRUE lets the activation change go ahead; Default is not called, so the frame just painted is
  // not followed by standard caption drawing.
  return TRUE;
}

LRESULT CDialogEx::OnNcHitTest(CPoint point)
{
  LayoutIfStyleChanged();
  const CPoint pt = ScreenToWindow(point);
  // The buttons lie inside the caption bar, so they are tested first; otherwise a point on them
  // would be reported as caption.
  if (m_rcCloseButton.PtInRect(pt)) return HTCLOSE;
  if (m_rcMaxButton.PtInRect(pt)) return HTMAXBUTTON;
  if (m_rcMinButton.PtInRect(pt)) return HTMINBUTTON;
  if (m_rcCaption.PtInRect(pt)) return HTCAPTION;
  const LRESULT hit = Default();
  // The default test may report standard buttons at places where this frame draws none; such
  // points drag the window like the rest of the caption.
  if (hit == HTMINBUTTON || hit == HTMAXBUTTON || hit == HTCLOSE || hit == HTSYSMENU) return HTCAPTION;
  return hit;
}

void CDialogEx::OnNcMouseMove(UINT, CPoint point)
{
  const int old = m_nButtonState;
  // The state is worked out afresh on each move, so a pressed button turns into a hot one as soon
  // as the mouse moves over it.
  m_nButtonState = ButtonNone;
  m_bHot = FALSE;
  // The frame reports WM_NCMOUSELEAVE by itself when the mouse leaves the non-client area.
  const CPoint pt = ScreenToWindow(point);
  if (m_rcCloseButton.PtInRect(pt))
    m_nButtonState = ButtonCloseHot;
  else if (m_rcMaxButton.PtInRect(pt) && !m_bToolWindow && (GetStyle() & WS_MAXIMIZEBOX))
    m_nButtonState = ButtonMaxHot;
  else if (m_rcMinButton.PtInRect(pt) && !m_bToolWindow && (GetStyle() & WS_MINIMIZEBOX))
    m_nButtonState = ButtonMinHot;
  if (m_nButtonState != ButtonNone) m_bHot = TRUE;
  if (m_nButtonState != old) {
    // Covers the buttons with 5 pixels to spare: a minimize button at 244 gives a left edge of
    // 239. Without that button the edge is -5, and the whole caption is redrawn.
    CRect part(m_rcMinButton.left - 5, m_rcCaption.top, m_rcCaption.right, m_rcCaption.bottom);
    RedrawFrame(&part);
  }
  Default();
}

void CDialogEx::OnNcMouseLeave()
{
  if (m_bHot || m_nButtonState != ButtonNone) {
    m_bHot = FALSE;
    m_nButtonState = ButtonNone;
    OnNcPaint();
  }
  Default();
}

// Changes only the look of the button; the command is posted by OnNcLButtonUp.
void CDialogEx::OnNcLButtonDown(UINT, CPoint point)
{
  const int old = m_nButtonState;
  m_bHot = TRUE;
  const CPoint pt = ScreenToWindow(point);
  if (m_rcCloseButton.PtInRect(pt))
    m_nButtonState = ButtonClosePressed;
  else if (m_rcMaxButton.PtInRect(pt) && !m_bToolWindow && (GetStyle() & WS_MAXIMIZEBOX))
    m_nButtonState = ButtonMaxPressed;
  else if (m_rcMinButton.PtInRect(pt) && !m_bToolWindow && (GetStyle() & WS_MINIMIZEBOX))
    m_nButtonState = ButtonMinPressed;
  else {
    m_nButtonState = ButtonNone;
    m_bHot = FALSE;
  }
  if (m_nButtonState != old) OnNcPaint();
  // A press on a button is not passed on: moving and sizing start only elsewhere.
  if (m_nButtonState == ButtonNone) Default();
}

void CDialogEx::OnNcLButtonUp(UINT, CPoint point)
{
  // The commands below are posted, not sent, so this handler has returned before the window closes
  // or changes size.
  m_bHot = FALSE;
  const CPoint pt = ScreenToWindow(point);
  if (m_rcMaxButton.PtInRect(pt) && !m_bToolWindow && (GetStyle() & WS_MAXIMIZEBOX))
    PostMessage(WM_SYSCOMMAND, IsZoomed() ? SC_RESTORE : SC_MAXIMIZE, 0);
  else if (m_rcMinButton.PtInRect(pt) && !m_bToolWindow && (GetStyle() & WS_MINIMIZEBOX))
    PostMessage(WM_SYSCOMMAND, IsIconic() ? SC_RESTORE : SC_MINIMIZE, 0);
  else if (m_rcCloseButton.PtInRect(pt))
    PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
  else
    Default();
}

void CDialogEx::OnNcPaint()
{
  if (!m_hWnd || !platform::IsFramed(this)) return;
  // The painters below read the stored rectangles. The frame goes first because its caption
  // background lies under the glyphs and the text.
  LayoutIfStyleChanged();
  CWindowFrameDC dc(this);
  const int oldStretch = dc.SetStretchBltMode(COLORONCOLOR);
  PaintFrame(&dc, true);
  PaintButtons(&dc);
  PaintCaptionText(&dc);
  dc.SetStretchBltMode(oldStretch);
}

void CDialogEx::PaintFrame(CDC* pDC, bool)
{
  const skinframe::Layout layout{m_rcCaption, m_rcLeftBorder, m_rcRightBorder, m_rcBottomBorder};
  skinframe::Paint(pDC, layout, m_bActive ? skinframe::kActive : skinframe::kInactive, m_bHot);
}

// The caption glyphs are drawn as shapes: no "Marlett" font is installed here, and its glyph codes in any other
// font would show the letters "r", "0", "1" and "2" on the buttons (a plainly wrong result).
void CDialogEx::PaintButtons(CDC* pDC)
{
  const int state = m_nButtonState;
  const bool closePressed = state == ButtonClosePressed;
  const COLORREF closeColor = (state == ButtonCloseHot || closePressed) ? skinframe::kCloseHot : skinframe::kGlyphNormal;
  DrawGlyph(pDC, m_rcCloseButton, EGlyph::Close, closeColor, closePressed ? 2 : 0);
  if (m_bToolWindow || m_bCloseOnly) return;

  const bool canMax = (GetStyle() & WS_MAXIMIZEBOX) != 0;
  const bool maxPressed = state == ButtonMaxPressed;
  // A dialog with just one of the box styles shows the other button in the system's grey text
  // colour. The mouse handlers check the same style, so that button never turns hot or pressed.
  COLORREF maxColor = canMax ? skinframe::kGlyphNormal : GetSysColor(COLOR_GRAYTEXT);
  if (state == ButtonMaxHot || maxPressed) maxColor = kButtonHot;
  DrawGlyph(pDC, m_rcMaxButton, IsZoomed() ? EGlyph::Restore : EGlyph::Maximize, maxColor, maxPressed ? 2 : 0);

  const bool canMin = (GetStyle() & WS_MINIMIZEBOX) != 0;
  const bool minPressed = state == ButtonMinPressed;
  COLORREF minColor = canMin ? skinframe::kGlyphNormal : GetSysColor(COLOR_GRAYTEXT);
  if (state == ButtonMinHot || minPressed) minColor = kButtonHot;
  DrawGlyph(pDC, m_rcMinButton, IsIconic() ? EGlyph::Restore : EGlyph::Minimize, minColor, minPressed ? 2 : 0);
}

void CDialogEx::PaintCaptionText(CDC* pDC)
{
  CString text;
  GetWindowText(text);
  CRect rc = m_rcCaption;
  rc.left += 5;
  // The text ends 5 pixels before the leftmost button: at 239 with a minimize button at 244, or at
  // 275 with only a close button at 280. Longer text ends in an ellipsis.
  rc.right = (m_rcMinButton.left > 0 ? m_rcMinButton.left : m_rcCloseButton.left) - 5;
  rc.top += m_bToolWindow ? 5 : 8;
  skinframe::PaintCaptionText(pDC, text, rc, (m_bActive ? skinframe::kActive : skinframe::kInactive).text,
                              m_bToolWindow ? -12 : -14, DT_WORD_ELLIPSIS);
}
