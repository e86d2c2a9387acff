/*
 * Implements a button without a window: it holds a rectangle, a state, colours, a text and an
 * icon, and draws into whatever DC it is given. The caller passes in mouse positions in the same
 * coordinates as the rectangle; these set the state, and the next Draw shows it. None of the state
 * changes repaints anything, so the caller must call Draw afterwards. The bitmap helpers further
 * down use none of this state and put a picture into a DC plainly, stretched or with one colour
 * left out.
 */
#include "controls/custom/DrawButton.h"

#include <QImage>

#include "platform/gui/Brush.h"
#include "platform/gui/DC.h"
#include "platform/gui/Pen.h"
#include "platform/gui/QtBridge.h"
#include "platform/gui/SystemInfo.h"

// Members are initialised in the order of their declaration, so m_clrFace has to be declared
// before the three colours copied from it.
CDrawButton::CDrawButton()
    : m_clrHighlight(GetSysColor(COLOR_BTNHIGHLIGHT)),
      m_clrFace(GetSysColor(COLOR_BTNFACE)),
      m_clrShadow(GetSysColor(COLOR_BTNSHADOW)),
      m_clrPressedFace(m_clrFace),
      m_clrOther1(m_clrFace),
      m_clrOther2(m_clrFace)
{
}

CDrawButton::~CDrawButton()
{
  if (m_hIcon) DestroyIcon(m_hIcon);
}

void CDrawButton::SetRect(const CRect& rc)
{
  m_iLeft = rc.left;
  m_iTop = rc.top;
  m_iWidth = rc.Width();
  m_iHeight = rc.Height();
}

void CDrawButton::GetRect(CRect* pRect) const
{
  if (pRect) pRect->SetRect(m_iLeft, m_iTop, m_iLeft + m_iWidth, m_iTop + m_iHeight);
}

void CDrawButton::SetIcon(UINT nID)
{
  // The button owns its icon: the old handle is released before the new one replaces it, and the
  // destructor releases the last.
  if (m_hIcon) DestroyIcon(m_hIcon);
  m_hIcon = platform::LoadIconResource(nID);
}

BOOL CDrawButton::HitTest(int x, int y) const
{
  CRect rc;
  GetRect(&rc);
  // The right and bottom edges are outside: with left 10 and width 20, x from 10 to 29 hits and 30
  // does not.
  return rc.PtInRect(CPoint(x, y));
}

BOOL CDrawButton::OnMouseMove(UINT, int x, int y)
{
  // A miss leaves the state as it was, so the caller has to use ResetState when the pointer moves
  // off. A hit sets the hover state even if the button was pressed.
  if (!m_bVisible || !HitTest(x, y)) return FALSE;
  m_iState = STATE_HOVER;
  return TRUE;
}

void CDrawButton::OnLButtonDown(UINT, int x, int y) { m_iState = HitTest(x, y) ? STATE_PRESSED : STATE_NORMAL; }

void CDrawButton::ResetState(UINT, int, int) { m_iState = STATE_NORMAL; }

void CDrawButton::Draw(CDC* pDC)
{
  CRect rc;
  GetRect(&rc);
  if (!pDC || rc.IsRectEmpty() || !m_bVisible) return;
  const int R = m_iLeft + m_iWidth, B = m_iTop + m_iHeight, n = m_iFrameWidth;

  if (m_bFill) {
    CBrush brush;
    if (!brush.CreateSolidBrush(m_iState == STATE_PRESSED ? m_clrPressedFace : m_clrFace)) return;
    pDC->FillRect(&rc, &brush);
  }
  if (m_bDrawFrame) {
    // The hover state swaps the two pens and so looks sunken; the pressed state shows only in the
    // face colour.
    const bool sunken = m_iState == STATE_HOVER;
    CPen topLeft, bottomRight;
    if (!topLeft.CreatePen(PS_SOLID, 1, sunken ? m_clrShadow : m_clrHighlight)) return;
    if (!bottomRight.CreatePen(PS_SOLID, 1, sunken ? m_clrHighlight : m_clrShadow)) return;
    CPen* old = pDC->SelectObject(&topLeft);
    for (int i = 0; i < n; ++i) {
      pDC->MoveTo(m_iLeft + i, m_iTop + i);
      pDC->LineTo(R - i, m_iTop + i);
      pDC->MoveTo(m_iLeft + i, m_iTop + i);
      pDC->LineTo(m_iLeft + i, B - i);
    }
    pDC->SelectObject(&bottomRight);
    for (int i = 0; i < n; ++i) {
      // These lines start at R and B, which lie just past the filled face: with left 10 and width
      // 20 the outermost one is at x = 30.
      pDC->MoveTo(R - i, m_iTop + i);
      pDC->LineTo(R - i, B + 1);
      pDC->MoveTo(m_iLeft + i, B - i);
      pDC->LineTo(R, B - i);
    }
    // The pens are local and must be out of the DC before they are destroyed.
    pDC->SelectObject(old);
  }
  CRect inner = rc;
  // The frame width is taken off even when no frame is drawn, so icon and text keep their place.
  inner.DeflateRect(n, n);
  if (m_hIcon) pDC->DrawIcon(inner.left, inner.top, m_hIcon);
  if (!m_StrText.IsEmpty()) {
    const int mode = pDC->SetBkMode(TRANSPARENT);
    // Leaves room for an icon 32 pixels wide.
    if (m_hIcon) inner.left += 32;
    pDC->DrawText(m_StrText, &inner, DT_SINGLELINE | DT_VCENTER | m_uTextFormat);
    pDC->SetBkMode(mode);
  }
}

namespace {

// The bitmap selected into a memory DC compatible with the destination, for one copy.
struct T_DrawButtonSource
{
  CDC dc;
  CBitmap* old = nullptr;
  bool ok = false;
  CSize size;
  T_DrawButtonSource(CDC* pDC, CBitmap* pBitmap)
  {
    if (!pDC || !pBitmap || !pBitmap->GetImage() || pBitmap->GetImage()->isNull()) return;
    if (!dc.CreateCompatibleDC(pDC)) return;
    size = CSize(pBitmap->GetImage()->width(), pBitmap->GetImage()->height());
    old = dc.SelectObject(pBitmap);
    ok = true;
  }
  // Runs before the dc member is destroyed, so the bitmap is released from it first. The ok flag
  // is set only after the selection, which leaves nothing to undo on an early return.
  ~T_DrawButtonSource()
  {
    if (ok) dc.SelectObject(old);
  }
};

}  // namespace

BOOL CDrawButton::DrawBitmap(CDC* pDC, CBitmap* pBitmap, int x, int y)
{
  T_DrawButtonSource src(pDC, pBitmap);
  if (!src.ok) return FALSE;
  return pDC->BitBlt(x, y, src.size.cx, src.size.cy, &src.dc, 0, 0, SRCCOPY);
}

BOOL CDrawButton::DrawBitmap(CDC* pDC, CBitmap* pBitmap, const CRect& rc)
{
  T_DrawButtonSource src(pDC, pBitmap);
  if (!src.ok) return FALSE;
  // COLORONCOLOR drops or repeats pixels and blends none, so a scaled picture keeps its exact
  // colours.
  const int mode = pDC->SetStretchBltMode(COLORONCOLOR);
  const BOOL done = pDC->StretchBlt(rc.left, rc.top, rc.Width(), rc.Height(), &src.dc, 0, 0, src.size.cx, src.size.cy, SRCCOPY);
  pDC->SetStretchBltMode(mode);
  return done;
}

namespace {

// The key-colour copy: the bitmap's picture at the target size (nearest pixels), its pixels of the key
// colour made transparent in one pass, then blended over the destination.
BOOL DrawKeyedPicture(CDC* pDC, CBitmap* pBitmap, const CRect& rc, COLORREF clrKey)
{
  if (!pDC || !pBitmap || !pBitmap->GetImage() || pBitmap->GetImage()->isNull()) return FALSE;
  if (rc.Width() <= 0 || rc.Height() <= 0) return FALSE;
  // Works on a copy: writing through scanLine detaches it, and the bitmap's own image stays
  // unchanged.
  QImage picture = pBitmap->GetImage()->convertToFormat(QImage::Format_ARGB32);
  picture.setDevicePixelRatio(1.0);
  if (picture.width() != rc.Width() || picture.height() != rc.Height())
    picture = picture.scaled(rc.Width(), rc.Height(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
  // A COLORREF holds red in its lowest byte, a QRgb in its third, so the key is converted first:
  // RGB(255, 0, 0) is 0x0000FF as the one and 0xFF0000 as the other. The mask drops alpha from the
  // comparison.
  const QRgb key = platform::ToQColor(clrKey).rgb() & 0xFFFFFFu;
  for (int y = 0; y < picture.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < picture.width(); ++x)
      row[x] = (row[x] & 0xFFFFFFu) == key ? 0u : (row[x] | 0xFF000000u);
  }
  CBitmap masked;
  if (!masked.CreateFromImage(picture)) return FALSE;
  CDC memory;
  if (!memory.CreateCompatibleDC(pDC)) return FALSE;
  CBitmap* old = memory.SelectObject(&masked);
  // Each pixel is now either all zero or fully opaque, so its colour values are the same with or
  // without premultiplied alpha, the form that AC_SRC_ALPHA expects.
  BLENDFUNCTION blend;
  blend.BlendOp = AC_SRC_OVER;
  blend.SourceConstantAlpha = 255;
  blend.AlphaFormat = AC_SRC_ALPHA;
  const BOOL done = pDC->AlphaBlend(rc.left, rc.top, rc.Width(), rc.Height(), &memory, 0, 0, rc.Width(), rc.Height(), blend);
  memory.SelectObject(old);
  return done;
}

}  // namespace

BOOL CDrawButton::DrawTransparentBitmap(CDC* pDC, CBitmap* pBitmap, int x, int y, COLORREF clrKey)
{
  // Checked here as well, because the image's size is read before DrawKeyedPicture can test it.
  if (!pBitmap || !pBitmap->GetImage()) return FALSE;
  const QImage* image = pBitmap->GetImage();
  return DrawKeyedPicture(pDC, pBitmap, CRect(x, y, x + image->width(), y + image->height()), clrKey);
}

BOOL CDrawButton::DrawTransparentBitmap(CDC* pDC, CBitmap* pBitmap, const CRect& rc, COLORREF clrKey)
{
  return DrawKeyedPicture(pDC, pBitmap, rc, clrKey);
}
