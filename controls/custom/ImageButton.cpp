/*
 * Keeps a push button owner-drawn while the dialog can still treat it as the default one, and
 * repaints it as the pointer comes and goes. PreSubclassWindow sets the style and DefWindowProc
 * guards it afterwards. Hover runs as a cycle: OnMouseMove asks for tracking, WM_MOUSEHOVER sets
 * m_bHover, and OnMouseLeave clears it and lets the next move ask again. DrawItem stores the
 * rectangle that DrawFace then paints into.
 */
#include "controls/custom/ImageButton.h"

#include <QWidget>

#include <QPushButton>

#include "controls/ControlFont.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "platform/gui/GdiPlus.h"
#include "platform/gui/TrackMouseEvent.h"

namespace {

// The BS_ types are numbers in the low style bits, not flags, so they are masked and compared
// whole.
const DWORD kImageButtonTypeBits = 0x1F;

// The slot owns the loaded picture and frees the one before. A failed load empties the slot, and
// DrawFace then skips that layer.
void ReplaceButtonPicture(std::unique_ptr<Gdiplus::Image>& slot, UINT id)
{
  if (!id) return;
  Gdiplus::Image* image = nullptr;
  slot.reset(LoadImageFromResource(id, L"PNG", &image) ? image : nullptr);
}

}  // namespace

CImageButton::CImageButton() = default;

CImageButton::~CImageButton()
{
  // Done here because handlers called during the destruction still reach this class and its
  // members; from the base destructor they no longer would.
  if (m_hWnd) DestroyWindow();
}

void CImageButton::PreSubclassWindow()
{
  // Read before BS_OWNERDRAW is added: 0x01 | 0x0B gives 0x0B, which no longer equals
  // BS_DEFPUSHBUTTON.
  m_bDefault = (GetStyle() & kImageButtonTypeBits) == BS_DEFPUSHBUTTON;
  ModifyStyle(0, BS_OWNERDRAW);
  CButton::PreSubclassWindow();
  // The pointer moving over the button without a pressed button starts the hover tracking.
  if (QWidget* widget = GetWidget()) widget->setMouseTracking(true);
}

void CImageButton::SetButtonInfo(HWND hParent, UINT nID, const CString& caption, UINT uNormalId, UINT uFocusId,
                                 UINT uHoverId)
{
  m_hParent = hParent;
  m_nID = nID;
  m_StrCaption = caption;
  if (m_hWnd) SetWindowText(caption);
  ReplaceButtonPicture(m_pNormal, uNormalId);
  ReplaceButtonPicture(m_pFocus, uFocusId);
  ReplaceButtonPicture(m_pHover, uHoverId);
  // Screen coordinates, but only until the next DrawItem, which puts the item's drawing rectangle
  // in the same field.
  if (CWnd* parent = CWnd::FromHandle(hParent))
    if (CWnd* item = parent->GetDlgItem((int)nID)) item->GetWindowRect(&m_rcButton);
  if (m_hWnd) Invalidate(FALSE);
}

void CImageButton::ShowButton(int nCmdShow)
{
  m_nShow = nCmdShow;
  if (CWnd* parent = CWnd::FromHandle(m_hParent))
    if (CWnd* item = parent->GetDlgItem((int)m_nID)) item->ShowWindow(nCmdShow);
}

void CImageButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
  if (m_nShow == 0) return;
  CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
  const int saved = pDC->SaveDC();
  m_rcButton = lpDrawItemStruct->rcItem;
  // The picture already holds what the parent shows under the button.
  DrawFace(pDC, lpDrawItemStruct->itemState);
  pDC->RestoreDC(saved);
}

void CImageButton::DrawFace(CDC* pDC, UINT itemState)
{
  const CRect& rc = m_rcButton;
  Gdiplus::Graphics graphics(pDC);
  if (m_pNormal) graphics.DrawImage(m_pNormal.get(), rc.left, rc.top, rc.Width(), rc.Height());
  // Focus shuts hover out even without a focus picture: the normal one then stands alone.
  if (itemState & ODS_FOCUS) {
    if (m_pFocus) graphics.DrawImage(m_pFocus.get(), rc.left, rc.top, rc.Width(), rc.Height());
  } else if (m_bHover) {
    if (m_pHover) graphics.DrawImage(m_pHover.get(), rc.left, rc.top, rc.Width(), rc.Height());
  }

  GetWindowText(m_StrCaption);
  LOGFONT lf;
  lf.lfHeight = -m_TextInfo.iFontHeight;
  lf.lfWidth = m_TextInfo.iFontWidth;
  lf.lfEscapement = 0;
  lf.lfOrientation = 120;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = ANSI_CHARSET;
  lf.lfPitchAndFamily = FF_SWISS;
  const int n = std::min(m_TextInfo.StrFaceName.GetLength(), (int)LF_FACESIZE - 1);
  for (int i = 0; i < n; ++i) lf.lfFaceName[i] = m_TextInfo.StrFaceName[i];
  CFont font;
  controls::RemakeFont(font, lf);
  CFont* old = pDC->SelectObject(&font);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor((itemState & ODS_FOCUS) ? m_TextInfo.clrFocus : m_bHover ? m_TextInfo.clrHover : m_TextInfo.clrNormal);
  // Measured with the new font already selected, since the extent depends on it. A 40 pixel text
  // in a 100 pixel button starts 30 pixels in.
  const CSize size = pDC->GetTextExtent(m_StrCaption, m_StrCaption.GetLength());
  pDC->TextOut(rc.left + (rc.Width() - size.cx) / 2, rc.top + (rc.Height() - size.cy) / 2, m_StrCaption);
  // The font is local and must leave the DC before it is destroyed.
  pDC->SelectObject(old);
}

LRESULT CImageButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  switch (message) {
    case WM_MOUSEHOVER:
      m_bHover = TRUE;
      Invalidate(FALSE);
      return 0;
    case WM_GETDLGCODE:
      return CButton::WindowProc(message, wParam, lParam) | DLGC_DEFPUSHBUTTON;
    default:
      return CButton::WindowProc(message, wParam, lParam);
  }
}

// The requested type only decides the default flag: the button stays owner-drawn.
LRESULT CImageButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  if (message != BM_SETSTYLE) return CButton::DefWindowProc(message, wParam, lParam);
  // For BS_DEFPUSHBUTTON (1) the flag becomes TRUE and the base gets 0x0B instead. A type other
  // than the two push button ones leaves the flag alone.
  const DWORD type = (DWORD)wParam & kImageButtonTypeBits;
  if (type == BS_DEFPUSHBUTTON)
    m_bDefault = TRUE;
  else if (type == BS_PUSHBUTTON)
    m_bDefault = FALSE;
  const LRESULT result = CButton::DefWindowProc(message, ((DWORD)wParam & ~kImageButtonTypeBits) | BS_OWNERDRAW, lParam);
  if (auto* push = qobject_cast<QPushButton*>(GetWidget())) push->setDefault(m_bDefault != FALSE);
  return result;
}

// A click gives the button the focus; the parent still hears BN_CLICKED.
BOOL CImageButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    SetFocus();
    return FALSE;
  }
  return CButton::OnChildNotify(message, wParam, lParam, pResult);
}

void CImageButton::OnMouseMove(UINT nFlags, CPoint point)
{
  // One request lasts until the pointer leaves. The result is kept, so a refused request is tried
  // again on the next move.
  if (!m_bTracking) {
    TRACKMOUSEEVENT tme;
    tme.dwFlags = TME_LEAVE | TME_HOVER;
    tme.hwndTrack = m_hWnd;
    tme.dwHoverTime = 1;
    m_bTracking = TrackMouseEvent(&tme);
  }
  CButton::OnMouseMove(nFlags, point);
}

void CImageButton::OnMouseLeave()
{
  m_bHover = FALSE;
  m_bTracking = FALSE;
  Invalidate(FALSE);
  CButton::OnMouseLeave();
}

void CImageButton::OnLButtonUp(UINT nFlags, CPoint point)
{
  Invalidate(FALSE);
  CButton::OnLButtonUp(nFlags, point);
}

BOOL CImageButton::OnEraseBkgnd(CDC* pDC) { return CButton::OnEraseBkgnd(pDC); }
