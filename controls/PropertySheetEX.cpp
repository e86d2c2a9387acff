/*
 * Draws and runs the non-client area of a property sheet itself, on a host widget whose margins
 * come from the skin frame. WindowProc routes the frame messages to private handlers, and these
 * share the cached rectangles and two pieces of button state, m_nButtonState and m_bHot.
 * LayoutFrame fills the rectangles, so it has to run before a hit test or a paint can use them;
 * both run it themselves when the caption rectangle is empty. Moves and resizes of the client are
 * passed to the platform layer, which keeps the outer frame in step.
 */
#include "controls/PropertySheetEX.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>

#include "controls/DialogEx.h"
#include "controls/GlyphPainter.h"
#include "controls/SkinFrame.h"
#include "platform/gui/DC.h"
#include "platform/gui/QtBridge.h"
#include "platform/gui/WindowFrame.h"

namespace {

const int kButtonSize = 18;
// COLORREF is laid out as 0x00BBGGRR, so 0xFF0000 is full blue with no red or green.
const COLORREF kBlue = 0xFF0000;

}  // namespace

CPropertySheetEX::CPropertySheetEX(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(nIDCaption, pParentWnd, iSelectPage)
{
}

CPropertySheetEX::CPropertySheetEX(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage)
{
}

CPropertySheetEX::~CPropertySheetEX()
{
  // Destroying the window here, while this part of the object still exists, lets messages sent
  // during destruction reach this class's overrides; in the base destructor they no longer would.
  if (m_hWnd) DestroyWindow();
}

QWidget* CPropertySheetEX::CreateHostWidget(QWidget* parent, DWORD, DWORD dwExStyle)
{
  return platform::CreateFramedDialogHost(this, parent, dwExStyle, skinframe::Margins(false));
}

int CPropertySheetEX::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (CPropertySheet::OnCreate(lpCreateStruct) == -1) return -1;
  ModifyStyle(WS_SYSMENU, 0);
  return 0;
}

BOOL CPropertySheetEX::OnInitDialog()
{
  const BOOL result = CPropertySheet::OnInitDialog();
  ColourStaticTexts(this);
  return result;
}

void CPropertySheetEX::OnPageCreated(CPropertyPage* pPage) { ColourStaticTexts(pPage); }

// Recolours the labels that exist at the time of the call, at any depth below the widget. Labels
// added later are missed, which is why OnPageCreated runs it again for a new page.
void CPropertySheetEX::ColourStaticTexts(CWnd* pWnd)
{
  // Static texts are always blue on this sheet.
  QWidget* widget = pWnd ? pWnd->GetWidget() : nullptr;
  if (!widget) return;
  for (QLabel* label : widget->findChildren<QLabel*>()) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, platform::ToQColor(kBlue));
    label->setPalette(palette);
  }
}

void CPropertySheetEX::GetWindowRect(LPRECT lpRect) const
{
  if (lpRect) *lpRect = platform::GetOuterWindowRect(this);
}

void CPropertySheetEX::LayoutFrame()
{
  if (!m_hWnd) return;
  const skinframe::Layout layout = skinframe::LayOut(this, platform::IsFrameMinimized(this));
  m_rcCaption = layout.caption;
  m_rcLeftBorder = layout.left;
  m_rcRightBorder = layout.right;
  m_rcBottomBorder = layout.bottom;
  m_rcCloseButton = skinframe::CloseButton(m_rcCaption, kButtonSize);
}

// Converts with the cached rectangles, so the result is only as fresh as the last LayoutFrame.
CPoint CPropertySheetEX::ScreenToWindow(CPoint ptScreen) const
{
  const skinframe::Layout layout{m_rcCaption, m_rcLeftBorder, m_rcRightBorder, m_rcBottomBorder};
  return skinframe::ScreenToWindow(this, ptScreen, layout, platform::IsFrameMinimized(this));
}

void CPropertySheetEX::OnSize(UINT nType, int cx, int cy)
{
  CPropertySheet::OnSize(nType, cx, cy);
  platform::SyncFrameToClient(this);
  // Must precede the repaint: OnNcPaint lays out again only when the caption rectangle is empty,
  // so it would otherwise draw with the old size's rectangles.
  LayoutFrame();
  // The layer does not repaint a frame after a resize as the system does: without this the close glyph would
  // stay drawn where the old size had it, away from where a click closes (a wrong result).
  platform::RedrawFrame(this, nullptr, false);
}

void CPropertySheetEX::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == DIALOGEX_RESERVED_TIMER) KillTimer(nIDEvent);
}

LRESULT CPropertySheetEX::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  // The macros sign-extend each half, which keeps points left of or above the primary monitor
  // negative: a low word of 0xFFF6 gives x = -10. The point has meaning only for the mouse
  // messages below.
  const CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  switch (message) {
    case WM_NCPAINT: OnNcPaint(); return 0;
    case WM_NCACTIVATE:
      m_bActive = (BOOL)wParam;
      m_bHot = FALSE;
      OnNcPaint();
      return TRUE;
    case WM_NCHITTEST: return OnNcHitTest(pt);
    case WM_NCMOUSEMOVE: OnNcMouseMove(pt); return 0;
    case WM_NCMOUSELEAVE: OnNcMouseLeave(); return 0;
    case WM_NCLBUTTONDOWN: OnNcLButtonDown((UINT)wParam, pt); return 0;
    case WM_NCLBUTTONUP: OnNcLButtonUp(pt); return 0;
    case WM_INITDIALOG: {
      const LRESULT result = CPropertySheet::WindowProc(message, wParam, lParam);
      // The frame, caption included, is centred over the owner and kept on the screen here; the class
      // library's centring of the client that follows only has the client put back in its frame.
      if (platform::IsFramed(this)) {
        platform::CenterOuterWindow(this);
        m_bSkipNextMove = true;
      }
      return result;
    }
    case WM_MOVE:
      // The flag is cleared only once a sync reports success, so a move that could not be synced
      // does not use it up.
      if (platform::SyncFrameToClient(this, !m_bSkipNextMove)) m_bSkipNextMove = false;
      break;
    case WM_CTLCOLOR:
    case WM_CTLCOLORSTATIC: {
      // WM_CTLCOLOR carries the control kind in the high word of lParam, while WM_CTLCOLORSTATIC
      // implies it by its number.
      const UINT kind = message == WM_CTLCOLORSTATIC ? CTLCOLOR_STATIC : (UINT)HIWORD((DWORD)lParam);
      if (auto* dc = reinterpret_cast<CDC*>(wParam); dc && kind == CTLCOLOR_STATIC) dc->SetTextColor(kBlue);
      return 0;
    }
    default: break;
  }
  return CPropertySheet::WindowProc(message, wParam, lParam);
}

LRESULT CPropertySheetEX::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  bool handled = false;
  const LRESULT result = platform::FrameDefWindowProc(this, message, wParam, lParam, &handled);
  if (handled) return result;
  return CPropertySheet::DefWindowProc(message, wParam, lParam);
}

LRESULT CPropertySheetEX::OnNcHitTest(CPoint point)
{
  if (m_rcCaption.IsRectEmpty()) LayoutFrame();
  if (m_rcCloseButton.PtInRect(ScreenToWindow(point))) return HTCLOSE;
  const LRESULT hit = Default();
  // Only the drawn button may answer HTCLOSE. A close hit from the default handling, which lies
  // outside that rectangle, counts as caption.
  return hit == HTCLOSE ? HTCAPTION : hit;
}

void CPropertySheetEX::OnNcMouseMove(CPoint point)
{
  const int old = m_nButtonState;
  if (m_rcCloseButton.PtInRect(ScreenToWindow(point))) {
    m_nButtonState = ButtonCloseHot;
    m_bHot = TRUE;
  } else {
    m_nButtonState = ButtonNone;
    m_bHot = FALSE;
  }
  // Repainting only on a change of state keeps a stream of mouse moves from redrawing the frame
  // each time.
  if (m_nButtonState != old) OnNcPaint();
  Default();
}

void CPropertySheetEX::OnNcMouseLeave()
{
  if (m_bHot || m_nButtonState != ButtonNone) {
    m_bHot = FALSE;
    m_nButtonState = ButtonNone;
    OnNcPaint();
  }
  Default();
}

void CPropertySheetEX::OnNcLButtonDown(UINT nHitTest, CPoint point)
{
  const int old = m_nButtonState;
  m_bHot = FALSE;
  if (m_rcCloseButton.PtInRect(ScreenToWindow(point))) {
    m_nButtonState = ButtonClosePressed;
    m_bHot = TRUE;
  }
  if (m_nButtonState != old) OnNcPaint();
  // Presses on the caption buttons stop here, since the default handling would start its own
  // button tracking; other hits, such as HTCAPTION, go on to it.
  if (nHitTest != HTCLOSE && nHitTest != HTMAXBUTTON && nHitTest != HTMINBUTTON) Default();
}

void CPropertySheetEX::OnNcLButtonUp(CPoint point)
{
  m_nButtonState = ButtonNone;
  m_bHot = FALSE;
  // SC_CLOSE can destroy the window during SendMessage, so the handle is copied first and tested
  // afterwards, and the state is reset before the call.
  const HWND self = m_hWnd;
  if (m_rcCloseButton.PtInRect(ScreenToWindow(point))) SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
  if (::IsWindow(self)) Default();
}

void CPropertySheetEX::OnNcPaint()
{
  if (!m_hWnd || !platform::IsFramed(this)) return;
  if (m_rcCaption.IsRectEmpty()) LayoutFrame();
  CWindowFrameDC dc(this);
  const int oldStretch = dc.SetStretchBltMode(COLORONCOLOR);
  const skinframe::Layout layout{m_rcCaption, m_rcLeftBorder, m_rcRightBorder, m_rcBottomBorder};
  const skinframe::Colors& colors = m_bActive ? skinframe::kActive : skinframe::kInactive;
  skinframe::Paint(&dc, layout, colors, m_bHot);
  const bool pressed = m_nButtonState == ButtonClosePressed;
  const COLORREF glyph = m_nButtonState != ButtonNone ? skinframe::kCloseHot : skinframe::kGlyphNormal;
  DrawGlyph(&dc, m_rcCloseButton, EGlyph::Close, glyph, pressed ? 2 : 0);
  CString text;
  CWnd::GetWindowText(text);
  // Works on a copy, so the text inset leaves the cached caption alone: a caption starting at (0,
  // 0) gets its text rectangle from (5, 8).
  CRect rc = m_rcCaption;
  rc.left += 5;
  rc.top += 8;
  skinframe::PaintCaptionText(&dc, text, rc, m_bActive ? kActiveTextColor : colors.text, -14, 0);
  dc.SetStretchBltMode(oldStretch);
}
