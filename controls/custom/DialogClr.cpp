/*
 * Draws a dialog's caption band and frame itself and answers the non-client messages that belong
 * to them. WindowProc takes those messages first and passes the rest to CDialog, then brings the
 * frame back in step after a move, a size or a paint. DrawCaption stores the icon and close
 * rectangles in screen coordinates, and hit testing, clicks and the hover colour of the cross rely
 * on the close rectangle, so they are as current as the last caption paint. Colours for the child
 * controls come from OnCtlColor, which creates its font and brush at first use.
 */
#include "controls/custom/DialogClr.h"

#include "controls/ColorGradient.h"
#include "controls/GlyphPainter.h"
#include "controls/ProgramPictures.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"
#include "platform/gui/SystemInfo.h"
#include "platform/gui/WindowFrame.h"

namespace {

struct ClrCaptionColors
{
  COLORREF from;
  COLORREF to;
  COLORREF text;
};
const ClrCaptionColors kClrActive{RGB(230, 230, 230), RGB(170, 170, 170), RGB(90, 63, 153)};
const ClrCaptionColors kClrInactive{RGB(240, 240, 240), RGB(200, 200, 200), RGB(127, 127, 127)};

const COLORREF kClrUnnamedStatic = RGB(0, 100, 0);
const COLORREF kClrCalligraphy = RGB(0, 0, 255);

// The close cross's colour by state.
COLORREF ClrCloseColor(int state)
{
  if (state == 0) return RGB(0, 0, 0);
  if (state == 1) return RGB(127, 0, 0);
  return RGB(90, 90, 70);
}

}  // namespace

CDialogClr::CDialogClr(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd)
{
  // Both icons belong to the dialog and are destroyed in the destructor.
  m_hAppIcon = platform::LoadIconResource(IDI_DIALOGCLR_APP);
  m_hCaptionIcon = platform::LoadIconResource(IDI_DIALOGCLR_CAPTION);
  m_ImageList.DeleteImageList();
}

CDialogClr::~CDialogClr()
{
  // Destroyed here, while the object is still a CDialogClr.
  if (m_hWnd) DestroyWindow();
  if (m_hAppIcon) DestroyIcon(m_hAppIcon);
  if (m_hCaptionIcon) DestroyIcon(m_hCaptionIcon);
}

int CDialogClr::CaptionHeight() { return GetSystemMetrics(SM_CYSIZE) + 4; }

BOOL CDialogClr::OnInitDialog()
{
  CDialog::OnInitDialog();
  return TRUE;
}

QWidget* CDialogClr::CreateHostWidget(QWidget* parent, DWORD, DWORD dwExStyle)
{
  // The margins are left, top, right and bottom: the caption height above, the frame width on the
  // other three sides. DrawCaption paints the same measures, so a change to one needs the other.
  const RECT margins{kFrameWidth, CaptionHeight(), kFrameWidth, kFrameWidth};
  return platform::CreateFramedDialogHost(this, parent, dwExStyle, margins);
}

int CDialogClr::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (CDialog::OnCreate(lpCreateStruct) == -1) return -1;
  return 0;
}

// Geometry -------------------------------------------------------------------------------------------

void CDialogClr::GetWindowRect(LPRECT lpRect) const
{
  if (lpRect) *lpRect = platform::GetOuterWindowRect(this);
}

BOOL CDialogClr::IsIconic() const { return platform::IsFrameMinimized(this) ? TRUE : FALSE; }

BOOL CDialogClr::IsZoomed() const { return platform::IsFrameMaximized(this) ? TRUE : FALSE; }

// Keys -----------------------------------------------------------------------------------------------

BOOL CDialogClr::PreTranslateMessage(MSG* pMsg)
{
  // Neither Enter nor Escape ends the dialog, and the focused control does not get them either.
  if (pMsg && pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) return TRUE;
  return CDialog::PreTranslateMessage(pMsg);
}

// Messages -------------------------------------------------------------------------------------------

LRESULT CDialogClr::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  // Non-client mouse messages carry screen coordinates, which is why the point can be compared
  // directly with m_rcClose. For other messages the value is not used.
  const CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  switch (message) {
    case WM_NCPAINT: OnNcPaint(); return 0;
    case WM_NCACTIVATE: {
      const LRESULT result = OnNcActivate((BOOL)wParam);
      // Repainted after OnNcActivate, since DrawCaption picks its colours by the m_bActive set
      // there.
      RepaintCaption();
      return result;
    }
    case WM_NCHITTEST: return OnNcHitTest(pt);
    case WM_NCLBUTTONDOWN: OnNcLButtonDown((UINT)wParam, pt); return 0;
    case WM_NCMOUSEMOVE: OnNcMouseMove((UINT)wParam, pt); return 0;
    case WM_QUERYDRAGICON: return reinterpret_cast<LRESULT>(m_hAppIcon);
    default: break;
  }
  // The handle is copied before the call because handling the message may destroy the window. When
  // it is gone, the result is returned without touching the dialog again.
  const HWND self = m_hWnd;
  const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
  if (!self || !IsWindow(self)) return result;
  if (message == WM_MOVE) {
    // The frame follows a move of the client by the dialog's own calls; the caption rectangles then
    // hold the new screen positions.
    platform::SyncFrameToClient(this);
    RepaintCaption();
  } else if (message == WM_SIZE) {
    platform::SyncFrameToClient(this);
    platform::RedrawFrame(this, nullptr, false);
  } else if (message == WM_PAINT) {
    platform::RedrawFrame(this, nullptr, false);
  }
  return result;
}

LRESULT CDialogClr::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  // The frame gets the first chance at default handling; only what it leaves unhandled goes on to
  // CDialog. The Default() calls in the non-client handlers depend on this for moving, sizing and
  // hit testing.
  bool handled = false;
  const LRESULT result = platform::FrameDefWindowProc(this, message, wParam, lParam, &handled);
  if (handled) return result;
  return CDialog::DefWindowProc(message, wParam, lParam);
}

void CDialogClr::RepaintCaption()
{
  if (m_hWnd && platform::IsFramed(this)) platform::RedrawFrame(this, nullptr, true);
}

void CDialogClr::OnNcPaint()
{
  if (!m_hWnd || !platform::IsFramed(this)) return;
  CWindowFrameDC dc(this);
  DrawCaption(&dc);
}

BOOL CDialogClr::OnNcActivate(BOOL bActive)
{
  // The default result is dropped and TRUE returned, which lets the change of activation go ahead.
  m_bActive = bActive ? TRUE : FALSE;
  Default();
  return TRUE;
}

LRESULT CDialogClr::OnNcHitTest(CPoint point)
{
  // The painted cross is tested before the default handling, because the default's own HTCLOSE is
  // turned into HTCAPTION below and could not close the dialog.
  if (m_rcClose.PtInRect(point)) return HTCLOSE;
  const LRESULT hit = Default();
  // The system's own caption buttons and menu never act.
  if (hit == HTMINBUTTON || hit == HTMAXBUTTON || hit == HTCLOSE || hit == HTSYSMENU) return HTCAPTION;
  return hit;
}

void CDialogClr::OnNcLButtonDown(UINT, CPoint point)
{
  if (m_rcClose.PtInRect(point)) {
    // The press itself closes, without waiting for the button to be released. The handler returns
    // at once, as the window may no longer exist after the call.
    SendMessage(WM_CLOSE, 0, 0);
    return;
  }
  // A maximised dialog is not dragged or sized.
  if (IsZoomed()) return;
  Default();
}

void CDialogClr::OnNcMouseMove(UINT, CPoint point)
{
  if (platform::IsFramed(this)) {
    const CRect outer = platform::GetOuterWindowRect(this);
    CRect box = m_rcClose;
    // Drawing needs window coordinates while the stored rectangle is in screen ones. With the
    // window at x = 100 and 300 wide, the cross spans 381 to 397 on the screen and 281 to 297 in
    // the window; a pointer at x = 390 gives state 1.
    box.OffsetRect(-outer.left, -outer.top);
    CWindowFrameDC dc(this);
    DrawCaptionButton(&dc, box, m_rcClose.PtInRect(point) ? 1 : 0);
  }
  Default();
}

// Painting -------------------------------------------------------------------------------------------

void CDialogClr::DrawCaption(CDC* pDC)
{
  if (!m_hWnd || !pDC) return;
  const CRect outer = platform::GetOuterWindowRect(this);
  const int W = outer.Width();
  const int H = outer.Height();
  const int Hc = CaptionHeight();
  const int b = kFrameWidth;
  const ClrCaptionColors& colors = m_bActive ? kClrActive : kClrInactive;

  // One gradient object runs through the whole frame: the caption takes a colour per row, the
  // sides reuse the last one reached, and the bottom rows carry on from there. The order of the
  // loops therefore decides the colours.
  CColorGradient gradient(colors.from, colors.to, Hc + 1, TRUE);
  for (int y = 0; y < Hc; ++y) pDC->FillSolidRect(0, y, W, 1, gradient.Next());
  const COLORREF side = gradient.Current();
  for (int x = 0; x < b; ++x) pDC->FillSolidRect(x, Hc, 1, H - Hc, side);
  for (int x = W - b; x < W; ++x) pDC->FillSolidRect(x, Hc, 1, H - Hc, side);
  // The bottom rows span the full width and cover the lower ends of the side columns.
  for (int y = H - b; y < H; ++y) pDC->FillSolidRect(0, y, W, 1, gradient.Next());

  if (m_hCaptionIcon) pDC->DrawIconEx(3, 3, m_hCaptionIcon, 16, 15);
  m_rcIcon = CRect(3, 3, 19, 18);
  m_rcIcon.OffsetRect(outer.left, outer.top);

  const CRect close(W - b - 16, 2, W - b, 17);
  // State 0 each time: a full caption paint turns a highlighted cross black until the next
  // non-client mouse move draws it again.
  DrawCaptionButton(pDC, close, 0);
  m_rcClose = close;
  m_rcClose.OffsetRect(outer.left, outer.top);

  CFont font;
  font.CreateFont(18, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FF_SWISS, L"Arial");
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF oldColor = pDC->SetTextColor(colors.text);
  CFont* oldFont = pDC->SelectObject(&font);
  CString text;
  CWnd::GetWindowText(text);
  // The text starts 3 pixels right of the 16-pixel icon: 3 + 16 + 3 = 22.
  CRect rcText(22, 3, W - 3, 33);
  pDC->DrawText(text, text.GetLength(), &rcText, 0);
  // The font is local, so it must leave the DC before it is destroyed at the end of the method.
  pDC->SelectObject(oldFont);
  pDC->SetTextColor(oldColor);
  pDC->SetBkMode(oldMode);
}

void CDialogClr::DrawCaptionButton(CDC* pDC, CRect rc, int nState)
{
  if (!pDC) return;
  m_nCloseState = nState;
  // The close cross comes from the shared glyph painter, at the rectangle's height.
  DrawGlyph(pDC, rc, EGlyph::Close, ClrCloseColor(nState));
}

void CDialogClr::OnPaint(CDC* pDC)
{
  if (IsIconic() && pDC) {
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(pDC), 0);
    CRect client;
    GetClientRect(&client);
    // Centres the icon, rounding a spare pixel to the left and top margin: a client 37 wide and an
    // icon of 32 give (37 - 32 + 1) / 2 = 3.
    const int x = (client.Width() - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.Height() - GetSystemMetrics(SM_CYICON) + 1) / 2;
    if (m_hAppIcon) pDC->DrawIcon(x, y, m_hAppIcon);
    return;
  }
  CDialog::OnPaint(pDC);
}

BOOL CDialogClr::OnEraseBkgnd(CDC* pDC)
{
  const BOOL result = CDialog::OnEraseBkgnd(pDC);
  if (pDC) {
    CRect client;
    GetClientRect(&client);
    // Filled after the base class has erased, so the dialog's colour is the one that stays.
    pDC->FillSolidRect(&client, kClientColor);
  }
  return result;
}

HBRUSH CDialogClr::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
  HBRUSH brush = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
  if (!pDC) return brush;
  const int id = pWnd ? pWnd->GetDlgCtrlID() : 0;
  // Controls made without an id of their own carry -1, which reads as 0xFFFF when only 16 bits are
  // kept.
  if (pWnd && (id == -1 || id == 0xFFFF)) {
    pDC->SetTextColor(kClrUnnamedStatic);
    pDC->SetBkMode(TRANSPARENT);
  } else if (pWnd && id == IDC_DIALOGCLR_CALLIGRAPHY) {
    // The size is in tenths of a point, so 200 is 20 points. The font is a member because the
    // control goes on using it after this call.
    if (!m_fontCalligraphy.GetSafeHandle()) m_fontCalligraphy.CreatePointFont(200, L"隶书");
    pDC->SelectObject(&m_fontCalligraphy);
    // The control draws with its own font: it takes the dialog's once.
    if (pWnd->GetFont() != &m_fontCalligraphy) pWnd->SetFont(&m_fontCalligraphy, FALSE);
    pDC->SetTextColor(kClrCalligraphy);
    pDC->SetBkMode(TRANSPARENT);
  }
  // Statics of any id end here, including the two kinds above, so their text colour is kept and
  // only the brush is replaced.
  if (nCtlColor == CTLCOLOR_STATIC) {
    pDC->SetBkMode(TRANSPARENT);
    // One brush for the dialog's life.
    if (!m_brStatic.GetSafeHandle()) m_brStatic.CreateSolidBrush(kClientColor);
    return static_cast<HBRUSH>(m_brStatic.GetSafeHandle());
  }
  return brush;
}

// Images ---------------------------------------------------------------------------------------------

CBitmap* CDialogClr::GetImageBitmap(int nIndex)
{
  if (m_ImageList.GetImageCount() == 0) return nullptr;
  IMAGEINFO info;
  if (!m_ImageList.GetImageInfo(nIndex, &info) || !info.hbmImage) return nullptr;
  return CBitmap::FromHandle(info.hbmImage);
}

BOOL CDialogClr::DrawBitmap(CDC* pDC, int left, int top, int right, int bottom, BOOL bStretch, CBitmap* pBitmap)
{
  if (!pDC || !pBitmap || !pBitmap->GetSafeHandle()) return FALSE;
  CDC memory;
  if (!memory.CreateCompatibleDC(pDC)) return FALSE;
  CBitmap* old = memory.SelectObject(pBitmap);
  BITMAP bm{};
  pBitmap->GetBitmap(&bm);
  BOOL result;
  // Only the stretched copy uses right and bottom; the other takes its size from the bitmap.
  if (bStretch) {
    const int oldMode = pDC->SetStretchBltMode(COLORONCOLOR);
    result = pDC->StretchBlt(left, top, right - left, bottom - top, &memory, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    pDC->SetStretchBltMode(oldMode);
  } else {
    result = pDC->BitBlt(left, top, bm.bmWidth, bm.bmHeight, &memory, 0, 0, SRCCOPY);
  }
  // The bitmap is the caller's, so it is taken out of the memory DC before that DC goes.
  memory.SelectObject(old);
  return result;
}

void CDialogClr::DrawImage(CDC* pDC, CRect rc, int nIndex)
{
  if (!pDC || nIndex < 0 || nIndex >= m_ImageList.GetImageCount()) return;
  // Centring relies on m_szImage, not on the list's own size, so SetImageSize or a derived class
  // must have set it to match. A 16-pixel image in a 40-pixel rectangle starts 12 pixels in; one
  // of 48 starts 4 pixels before the left edge.
  const CPoint at(rc.left + (rc.Width() - m_szImage.cx) / 2, rc.top + (rc.Height() - m_szImage.cy) / 2);
  m_ImageList.Draw(pDC, nIndex, at, ILD_TRANSPARENT);
}
