/*
 * Paints a check box itself and keeps its check, press and hover state in its own fields. The
 * mouse handlers change those fields and repaint; a release inside the control and BM_CLICK both
 * end in Click, which toggles the state and then tells the parent. For a paint, FillDrawItem turns
 * the fields into item state and DrawItem draws from that state, taking the mark itself from the
 * check field. PreSubclassWindow has to run first, because it gives the control the owner-draw
 * type that DrawItem tests for.
 */
#include "controls/DlgCheckBtn.h"

#include <QWidget>

#include "controls/ControlFont.h"
#include "controls/DibRadioButton.h"
#include "controls/RadialGradient.h"
#include "platform/gui/Brush.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/DC.h"
#include "platform/gui/GdiPlus.h"
#include "platform/gui/Keys.h"
#include "platform/gui/Pen.h"
#include "platform/gui/SystemInfo.h"
#include "platform/gui/TrackMouseEvent.h"

namespace {

const COLORREF kFrame = 0x007F7F7F;

std::unique_ptr<Gdiplus::Image> LoadPng(UINT id)
{
  Gdiplus::Image* image = nullptr;
  // An id of 0 or a failed load gives an empty pointer, which the paint code takes as no picture.
  // Otherwise the returned pointer owns the image.
  if (!id || !LoadImageFromResource(id, L"PNG", &image)) return nullptr;
  return std::unique_ptr<Gdiplus::Image>(image);
}

// Paints every pixel of the rectangle, except those inside the hole (when given), with the gradient.
void PaintGradient(CDC* pDC, const CRect& area, const CRect* hole, const CRadialGradient& gradient)
{
  // The right and bottom edges are excluded. Each pixel costs one SetPixel call, 121 for the 11 x
  // 11 inside of the default box, so this suits small areas only.
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (!hole || !hole->PtInRect(CPoint(x, y))) pDC->SetPixel(x, y, gradient.GetColor(x, y));
}

}  // namespace

CDlgCheckBtn::CDlgCheckBtn() : m_logFont(platform::DefaultGuiLogFont()) { controls::RemakeFont(m_font, m_logFont); }

CDlgCheckBtn::~CDlgCheckBtn()
{
  if (m_hWnd) DestroyWindow();
}

void CDlgCheckBtn::PostNcDestroy() { delete this; }

void CDlgCheckBtn::PreSubclassWindow()
{
  // The button type is a number in the low bits, not a set of flags, so the old type is cleared
  // before the new one is set.
  ModifyStyle(0x1F, BS_OWNERDRAW, SWP_FRAMECHANGED);
  CButton::PreSubclassWindow();
}

void CDlgCheckBtn::SetImages(UINT uCheckImageId, UINT uBoxImageId)
{
  // Assigning frees the pictures held before. Nothing is repainted here, so new pictures show with
  // the next paint.
  m_pCheckImage = LoadPng(uCheckImageId);
  m_pBoxImage = LoadPng(uBoxImageId);
}

void CDlgCheckBtn::SetFont(int iHeight, LPCTSTR lpszFaceName, BOOL bRedraw)
{
  controls::SetHeightAndFace(m_logFont, iHeight, lpszFaceName);
  controls::RemakeFont(m_font, m_logFont);
  if (bRedraw && m_hWnd) Invalidate(FALSE);
}

void CDlgCheckBtn::SetCheck(int nCheck)
{
  // Setting the value it already has paints nothing. Otherwise the field is stored before the
  // paint, because DrawItem reads it for the mark; the argument of PaintNow carries only the
  // selected and focus looks.
  if (nCheck == m_iCheck) return;
  m_iCheck = nCheck;
  PaintNow(ODS_FOCUS | (nCheck == 1 ? ODS_SELECTED : 0));
}

void CDlgCheckBtn::PaintNow()
{
  if (!m_hWnd) return;
  Invalidate(FALSE);
  UpdateWindow();
}

void CDlgCheckBtn::PaintNow(UINT uItemState)
{
  if (!m_hWnd) return;
  // Only the paint made here takes the given looks; later paints, and a hidden control once it is shown,
  // show the control's own state. The button's widget is the layer's, so it is repainted directly.
  QWidget* widget = GetWidget();
  if (!widget || !widget->isVisible()) {
    PaintNow();
    return;
  }
  // repaint() paints before it returns, so the flag is up for exactly that paint, where
  // FillDrawItem reads it. A deferred update would find it cleared again.
  m_bPaintState = true;
  m_uPaintState = uItemState;
  widget->repaint();
  m_bPaintState = false;
}

LRESULT CDlgCheckBtn::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  // The check messages are answered from m_iCheck and do not reach the base class. BM_SETCHECK
  // does not notify the parent; BM_CLICK does, through Click.
  switch (message) {
    case BM_SETCHECK:
      SetCheck((int)wParam);
      return 0;
    case BM_GETCHECK:
      return m_iCheck;
    case BM_CLICK:
      if (IsWindowEnabled()) Click();
      return 0;
    default:
      return CButton::DefWindowProc(message, wParam, lParam);
  }
}

void CDlgCheckBtn::FillDrawItem(DRAWITEMSTRUCT& dis) const
{
  CButton::FillDrawItem(dis);
  // The pressed look comes from m_bPressed, not from the base class. The forced looks go last and
  // replace just the selected and focus bits: 0x15 (selected, disabled, focus) with a forced 0x10
  // becomes 0x14, so the disabled bit survives.
  dis.itemState &= ~(UINT)ODS_SELECTED;
  if (m_bPressed) dis.itemState |= ODS_SELECTED | ODS_FOCUS;
  if (m_bPaintState) dis.itemState = (dis.itemState & ~(UINT)(ODS_SELECTED | ODS_FOCUS)) | m_uPaintState;
}

void CDlgCheckBtn::OnMouseMove(UINT nFlags, CPoint point)
{
  // A leave request is used up once the leave message arrives, so it is made again with each move.
  TRACKMOUSEEVENT tme;
  tme.dwFlags = TME_LEAVE;
  tme.hwndTrack = m_hWnd;
  TrackMouseEvent(&tme);
  CRect rc;
  GetClientRect(&rc);
  // During a press the capture also delivers moves from outside the control, so the position is
  // tested instead of taking a move as hovering.
  const BOOL inside = rc.PtInRect(point);
  if (inside != m_bHover) {
    m_bHover = inside;
    Invalidate(FALSE);
  }
}

void CDlgCheckBtn::OnMouseLeave()
{
  if (m_bHover) {
    m_bHover = FALSE;
    Invalidate(FALSE);
  }
  CButton::OnMouseLeave();
}

// The press and the release are the control's own: the Qt button never sees them. A disabled box takes
// no input (the layer hands a disabled window its mouse and keys as any other).
void CDlgCheckBtn::OnLButtonDown(UINT, CPoint)
{
  if (!IsWindowEnabled()) return;
  SetFocus();
  // With the capture, the release arrives here even when the pointer has left the control.
  SetCapture();
  m_bPressed = TRUE;
  PaintNow(ODS_SELECTED | ODS_FOCUS);
}

void CDlgCheckBtn::OnLButtonDblClk(UINT nFlags, CPoint point) { OnLButtonDown(nFlags, point); }

void CDlgCheckBtn::OnLButtonUp(UINT, CPoint point)
{
  ReleaseCapture();
  // The press flag is read before it is cleared. Losing the focus clears it too, and the control
  // may have been disabled since the press; in both cases the release is no click.
  const bool wasPressed = m_bPressed != FALSE && IsWindowEnabled();
  m_bPressed = FALSE;
  CRect rc;
  GetClientRect(&rc);
  if (!wasPressed || !rc.PtInRect(point)) {
    PaintNow();
    return;
  }
  Click();
}

void CDlgCheckBtn::Click()
{
  // The parent's handler may destroy the control, and the object deletes itself with its window.
  // The handle is therefore kept in a local and checked before a member is used again. The toggle
  // comes before the message, so a handler that calls GetCheck gets the new state.
  const HWND self = m_hWnd;
  if (m_iCheck == 0 || m_iCheck == 1) SetCheck(m_iCheck ? 0 : 1);
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), reinterpret_cast<LPARAM>(self));
  if (IsWindow(self)) PaintNow(ODS_FOCUS);
}

void CDlgCheckBtn::OnSetFocus(CWnd* pOldWnd)
{
  CButton::OnSetFocus(pOldWnd);
  Invalidate(FALSE);
}

void CDlgCheckBtn::OnKillFocus(CWnd* pNewWnd)
{
  CButton::OnKillFocus(pNewWnd);
  m_bPressed = FALSE;
  Invalidate(FALSE);
}

HBRUSH CDlgCheckBtn::CtlColor(CDC* pDC, UINT)
{
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(m_clrText);
  pDC->SelectObject(&m_font);
  // With the null brush as the answer, the FillRect in DrawItem leaves the background as it is.
  return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

CSize CDlgCheckBtn::BoxSize() const
{
  if (m_pCheckImage) return CSize((int)m_pCheckImage->GetWidth(), (int)m_pCheckImage->GetHeight());
  return CSize(BOX_SIZE, BOX_SIZE);
}

CRect CDlgCheckBtn::GetBoxRect() const
{
  CRect rc;
  GetClientRect(&rc);
  const CSize size = BoxSize();
  CRect box(0, 0, size.cx, size.cy);
  // Centres the box vertically: a client height of 20 and a box of 13 give a top of (20 - 13) / 2
  // = 3. In a control lower than the box it stays at the top and its lower part is cut off.
  if (rc.Height() >= size.cy) box.OffsetRect(0, rc.top + (rc.Height() - size.cy) / 2);
  return box;
}

void CDlgCheckBtn::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
  // BS_OWNERDRAW (0x0B) contains this bit.
  if (!(GetStyle() & 0x2)) return;
  CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
  const UINT state = lpDrawItemStruct->itemState;
  CString text;
  GetWindowText(text);
  CRect item(lpDrawItemStruct->rcItem);

  if (m_bParentBackground) DrawParentBackground(this, pDC);
  CWnd* parent = GetParent();
  const HBRUSH brush = parent ? reinterpret_cast<HBRUSH>(parent->SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(pDC),
                                                                              reinterpret_cast<LPARAM>(m_hWnd)))
                              : nullptr;
  CGdiObject* oldPen = pDC->SelectStockObject(NULL_PEN);
  if (brush) pDC->FillRect(&item, CBrush::FromHandle(brush));
  CFont* oldFont = pDC->SelectObject(&m_font);

  const CRect box = GetBoxRect();
  if (m_pBoxImage) {
    Gdiplus::Graphics graphics(pDC);
    graphics.DrawImage(m_pBoxImage.get(), box.left, box.top, box.Width(), box.Height());
  }
  const bool disabled = (state & ODS_DISABLED) != 0;
  const COLORREF frame = disabled ? GetSysColor(COLOR_GRAYTEXT) : kFrame;
  CBrush frameBrush(frame);
  pDC->FrameRect(&box, &frameBrush);
  CRect inside = box;
  inside.DeflateRect(1, 1);
  COLORREF mark = frame;
  if (disabled) {
    pDC->FillSolidRect(&inside, RGB(255, 255, 255));
  } else {
    const COLORREF end = (state & ODS_SELECTED) ? 0x00B4B4B4 : 0x00DEDEDE;
    PaintGradient(pDC, inside, nullptr, CRadialGradient(0x00FFFFFF, end, 16, inside.right, inside.bottom, TRUE));
    // The hover ring is painted over the first gradient and left out while the box looks pressed.
    // A 13-pixel box has 11 x 11 pixels inside and a 7 x 7 hole, so the ring is 2 pixels wide.
    if (!(state & ODS_SELECTED) && m_bHover) {
      CRect hole = inside;
      hole.DeflateRect(2, 2);
      PaintGradient(pDC, inside, &hole, CRadialGradient(0x00CFF0FF, 0x0028AAF8, 16, inside.left, inside.top, TRUE));
    }
    mark = CHECK_MARK_COLOR;
  }
  if (m_iCheck == 1) {
    if (m_pCheckImage) {
      Gdiplus::Graphics graphics(pDC);
      graphics.DrawImage(m_pCheckImage.get(), box.left, box.top, box.Width(), box.Height());
    } else {
      // The mark is a short stroke down and a long one up, drawn three times, each one pixel
      // higher, for thickness. For a box from (0, 3) to (13, 16), r is (3, 6) to (10, 13): the
      // first pass goes from (3, 10) to (6, 13), then from (5, 12) to (10, 7).
      CRect r = box;
      r.DeflateRect(3, 3);
      CPen pen(PS_SOLID, 1, mark);
      CPen* old = pDC->SelectObject(&pen);
      for (int k = 0; k < 3; ++k) {
        pDC->MoveTo(r.left, r.bottom - 3 - k);
        pDC->LineTo(r.left + 3, r.bottom - k);
        pDC->MoveTo(r.left + 2, r.bottom - 1 - k);
        pDC->LineTo(r.right, r.top + 1 - k);
      }
      // The pen must leave the DC before it is destroyed at the end of this block.
      pDC->SelectObject(old);
    }
  }

  CRect caption = item;
  caption.left = box.right + 3;
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(disabled ? GetSysColor(COLOR_GRAYTEXT) : m_clrText);
  const int d = pDC->DrawText(text, &caption, DT_SINGLELINE | DT_VCENTER);
  // With DT_VCENTER, DrawText returns the distance from the top of the rectangle to the bottom of
  // the text. For a height of 20 and text 14 high that is 17, so the focus frame spans 3 to 17
  // before it grows by a pixel on each side.
  if (d > 0 && (state & ODS_FOCUS)) {
    const CSize size = pDC->GetTextExtent(text);
    CRect focus(caption.left, caption.top + d - size.cy, caption.left + size.cx, caption.top + d);
    focus.InflateRect(1, 1);
    pDC->DrawFocusRect(&focus);
  }
  pDC->SelectObject(oldFont);
  pDC->SelectObject(oldPen);
}
