/*
 * Runs a custom scroll bar window and keeps its position and its thumb's pixel offset in step. A
 * position set by the owner is turned into an offset by PlaceThumbFromPos; a mouse drag or track
 * click goes the other way through PosFromThumb and is then reported by SendScroll to the owner
 * and the registered windows. DrawBar paints the parts and also records their rectangles, which
 * the mouse handlers and both conversions read, so a paint must come before the thumb can be
 * placed or hit. Pictures come from a cache shared by the bars and keyed by background colour.
 */
#include "controls/XScrollBar.h"

#include <QImage>
#include <QTransform>

#include <algorithm>
#include <map>
#include <memory>

#include "controls/ProgramPictures.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/DC.h"
#include "platform/gui/NonClient.h"
#include "platform/gui/SystemInfo.h"

namespace {

const COLORREF kFrameColor = RGB(76, 85, 118);
const COLORREF kPlain = RGB(255, 255, 255);

enum TimerId : UINT_PTR
{
  kRepeatTimer = 1,  // 100 ms: one step per held arrow
  kDelayTimer = 2,   // 150 ms: the wait before the repeat starts
  kHoverTimer = 3,   // 50 ms: watches the pointer leave the thumb
};

// The five pictures of a bar, as drawn for one background colour.
struct PictureSet
{
  CBitmap leading;
  CBitmap trailing;
  CBitmap thumb;
  CBitmap thumbAlt;
  CBitmap track;
};

// The scroll bar pictures, plain and recoloured per background colour, shared by every bar of the
// process (a grid has two bars and all views draw with a handful of background colours).
class ScrollBarPictures
{
public:
  static ScrollBarPictures& Instance()
  {
    // Allocated once and never deleted, so no bitmap is destroyed during static destruction at
    // process exit.
    static auto* pictures = new ScrollBarPictures;
    return *pictures;
  }

  // Builds the five pictures on the first request for a colour. Entries are never removed, so the
  // returned reference stays valid while other colours are added.
  const PictureSet& For(COLORREF bk)
  {
    auto it = m_sets.find(bk);
    if (it != m_sets.end()) return *it->second;
    auto set = std::make_unique<PictureSet>();
    Make(&set->leading, IDB_XSCROLL_LEFT, bk, true);
    Make(&set->trailing, IDB_XSCROLL_RIGHT, bk, false);
    Make(&set->thumb, IDB_XSCROLL_THUMB, bk, false);
    Make(&set->thumbAlt, IDB_XSCROLL_THUMB_ALT, bk, false);
    Make(&set->track, IDB_XSCROLL_TRACK, bk, false);
    return *m_sets.emplace(bk, std::move(set)).first->second;
  }

  static QSize SizeOf(UINT id)
  {
    return controls::LoadProgramBitmap(id).size();
  }

private:
  // A picture that does not load leaves its bitmap empty: WidthOf then gives 0 and StretchPicture
  // draws nothing for it. White takes the picture unchanged, without going through Recolour.
  static void Make(CBitmap* bitmap, UINT id, COLORREF bk, bool leading)
  {
    const QImage picture = controls::LoadProgramBitmap(id);
    if (picture.isNull()) return;
    if (bk == kPlain) {
      bitmap->CreateFromImage(picture);
      return;
    }
    QImage recoloured;
    CXScrollBar::Recolour(picture, bk, leading, &recoloured);
    bitmap->CreateFromImage(recoloured);
  }

  std::map<COLORREF, std::unique_ptr<PictureSet>> m_sets;
};

int WidthOf(const CBitmap& bitmap) { return bitmap.GetImage() ? bitmap.GetImage()->width() : 0; }

void StretchPicture(CDC* dst, const CRect& part, CDC* src, const CBitmap& picture)
{
  const QImage* image = picture.GetImage();
  if (!image || part.IsRectEmpty()) return;
  // The cast is needed for selecting only; the shared picture is just read. The old bitmap goes
  // back afterwards so that the cached one does not stay selected in a passing DC.
  CBitmap* old = src->SelectObject(const_cast<CBitmap*>(&picture));
  dst->StretchBlt(part.left, part.top, part.Width(), part.Height(), src, 0, 0, image->width(), image->height(),
                  SRCCOPY);
  src->SelectObject(old);
}

}  // namespace

CXScrollBar::CXScrollBar() = default;

CXScrollBar::~CXScrollBar()
{
  if (m_hWnd) DestroyWindow();
}

// The rectangle is expected in screen coordinates and converted to the parent's client area.
// Orientation is fixed before the window is made, so messages arriving during creation already
// find it set.
BOOL CXScrollBar::Create(DWORD dwStyle, CWnd* pParent, const RECT& rect, UINT nID)
{
  CRect rc(rect);
  if (pParent) pParent->ScreenToClient(&rc);
  m_hHandCursor = ::LoadCursor(nullptr, IDC_HAND);
  m_bHorizontal = (dwStyle & XSB_VERT) ? FALSE : TRUE;
  if (!CWnd::Create(nullptr, L"", dwStyle, rc, pParent, nID)) return FALSE;
  m_nThickness = ScrollBarPictures::SizeOf(m_bHorizontal ? IDB_XSCROLL_THUMB_ALT : IDB_XSCROLL_VTHICKNESS).height();
  GetClientRect(&m_rcClient);
  return TRUE;
}

// The position and the thumb's offset are left alone here; the next SetScrollPos maps the position
// onto the new range. A span of 0 makes DrawBar leave the thumb out. Listeners get 1 for a range
// change, and 0 from SetScrollPos.
void CXScrollBar::SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw)
{
  m_nMin = nMinPos;
  m_nMax = nMaxPos;
  m_nSpan = std::abs(nMaxPos - nMinPos);
  if (!m_hWnd) return;
  if (bRedraw) Invalidate(TRUE);
  NotifyChanged(1);
}

void CXScrollBar::GetScrollRange(int* lpMinPos, int* lpMaxPos) const
{
  if (lpMinPos) *lpMinPos = m_nMin;
  if (lpMaxPos) *lpMaxPos = m_nMax;
}

// Stores the position as given, without clamping; PlaceThumbFromPos puts an outlying one at the
// nearer end. No WM_HSCROLL or WM_VSCROLL is sent, so an owner can call this from its scroll
// handler without starting a loop.
int CXScrollBar::SetScrollPos(int nPos, BOOL bRedraw)
{
  const int previous = m_nPos;
  m_nPos = nPos;
  PlaceThumbFromPos();
  if (m_hWnd && bRedraw) Invalidate(TRUE);
  if (m_hWnd) NotifyChanged(0);
  return previous;
}

void CXScrollBar::MoveBar(const RECT& rect, BOOL bRepaint)
{
  if (!m_hWnd) return;
  MoveWindow(&rect, bRepaint);
  GetClientRect(&m_rcClient);
  // The repaint comes first because DrawBar records the arrow rectangles for the new size, and
  // SetScrollPos places the thumb from them.
  RepaintNow();
  SetScrollPos(m_nPos, bRepaint);
}

void CXScrollBar::AddNotifyWnd(HWND hWnd)
{
  if (!::IsWindow(hWnd)) return;
  if (std::find(m_notify.begin(), m_notify.end(), hWnd) != m_notify.end()) return;
  m_notify.push_back(hWnd);
}

// Returns the index the window had in the list, or the list's size when it was not there.
int CXScrollBar::RemoveNotifyWnd(HWND hWnd)
{
  auto it = std::find(m_notify.begin(), m_notify.end(), hWnd);
  if (it == m_notify.end()) return (int)m_notify.size();
  const int index = (int)(it - m_notify.begin());
  m_notify.erase(it);
  return index;
}

void CXScrollBar::SetBkColor(const COLORREF& color)
{
  // The recoloured pictures come from the shared cache at the next paint.
  if (color != m_crBk) m_crBk = color;
}

int CXScrollBar::GetThumbSize() const { return m_bHorizontal ? m_nThickness : 16; }

// Geometry -------------------------------------------------------------------------------------------

int CXScrollBar::ThumbLength() const { return WidthOf(ScrollBarPictures::Instance().For(kPlain).thumb); }

int CXScrollBar::TrackLength() const
{
  const int lead = LeadingEnd(m_rcLeading) - LeadingStart(m_rcLeading);
  const int trail = LeadingEnd(m_rcTrailing) - LeadingStart(m_rcTrailing);
  return ClientLength() - lead - trail;
}

// Turns a stretch along the bar's axis into a client rectangle of full thickness, so the other
// geometry can ignore orientation.
CRect CXScrollBar::PartRect(int from, int to) const
{
  return m_bHorizontal ? CRect(from, 0, to, m_rcClient.Height()) : CRect(0, from, m_rcClient.Width(), to);
}

void CXScrollBar::ClampThumb()
{
  int& offset = ThumbOffset();
  const int thumb = ThumbLength();
  const int trail = LeadingEnd(m_rcTrailing) - LeadingStart(m_rcTrailing);
  const int lead = LeadingEnd(m_rcLeading) - LeadingStart(m_rcLeading);
  const int start = m_bHorizontal ? m_rcClient.left : m_rcClient.top;
  const int end = m_bHorizontal ? m_rcClient.right : m_rcClient.bottom;
  // The far end is limited first and the near end last, so the near end wins. With length 100,
  // arrows of 16 and a thumb of 20 the offset stays within 16 to 64. With length 40 the first line
  // gives 4 and the second raises it to 16, against the leading arrow.
  if (offset + thumb > end - trail) offset = end - thumb - trail;
  if (offset < start + lead) offset = start + lead;
}

void CXScrollBar::PlaceThumbFromPos()
{
  // Nothing to place before the first paint gave the parts their sizes.
  if (m_rcLeading.IsRectEmpty() || m_rcTrailing.IsRectEmpty() || m_rcThumb.IsRectEmpty()) return;
  int& offset = ThumbOffset();
  const int thumb = ThumbLength();
  // The two end cases also catch an empty range, so the division below never sees zero. Otherwise
  // the thumb's centre is scaled: track 168, thumb 20, range 0 to 100 and position 50 give 84 - 10
  // = 74. PosFromThumb reverses this, (74 + 10) * 100 / 168 = 50, so the two formulas must change
  // together.
  if (m_nPos <= m_nMin)
    offset = LeadingEnd(m_rcLeading);
  else if (m_nPos >= m_nMax)
    offset = LeadingStart(m_rcTrailing) - thumb;
  else
    offset = (int)((double)(m_nPos - m_nMin) * TrackLength() / (double)(m_nMax - m_nMin) - thumb / 2);
  ClampThumb();
  RepaintNow();
}

void CXScrollBar::PosFromThumb()
{
  ClampThumb();
  const int offset = ThumbOffset();
  const int thumb = ThumbLength();
  const int track = TrackLength();
  // A thumb resting against an arrow reports the exact end of the range instead of a rounded
  // value. In between, the product is taken in double, so a large range does not overflow it.
  if (offset >= LeadingStart(m_rcTrailing) - thumb)
    m_nPos = m_nMax;
  else if (offset <= LeadingEnd(m_rcLeading) || track <= 0)
    m_nPos = m_nMin;  // a bar shorter than its arrows has no track to map: it stands at the minimum
  else
    m_nPos = m_nMin + (int)((double)(offset + thumb / 2) * (m_nMax - m_nMin) / (double)track);
}

bool CXScrollBar::OverThumb(CPoint pt) const
{
  if (m_rcThumb.IsRectEmpty()) return false;
  // The thumb's current extent along the axis, the full thickness across.
  const int offset = m_bHorizontal ? m_nThumbLeft : m_nThumbTop;
  return PartRect(offset, offset + ThumbLength()).PtInRect(pt) != FALSE;
}

// Steps keep the position within the range (every owner's minimum is 0, where this is the span).
void CXScrollBar::StepBack()
{
  // The position changes before the message goes out and the thumb is placed after it, so a
  // position the owner sets while handling the message is the one shown. At the minimum the
  // message is still sent.
  if (m_nPos > m_nMin) --m_nPos;
  SendScroll(SB_LINEUP, m_nPos);
  PlaceThumbFromPos();
}

void CXScrollBar::StepForward()
{
  if (m_nPos < m_nMax) ++m_nPos;
  SendScroll(SB_LINEDOWN, m_nPos);
  PlaceThumbFromPos();
}

// Messages -------------------------------------------------------------------------------------------

void CXScrollBar::SendScroll(UINT code, int pos)
{
  if (!m_hWnd) return;
  const UINT message = m_bHorizontal ? WM_HSCROLL : WM_VSCROLL;
  // Only thumb tracking carries a position, and only its low 16 bits: 70000 arrives as 4464. Line
  // steps send the bare code.
  const WPARAM wParam = code == SB_THUMBTRACK ? MAKEWPARAM((WORD)SB_THUMBTRACK, (WORD)(pos & 0xFFFF)) : (WPARAM)code;
  const HWND self = m_hWnd;
  if (CWnd* owner = GetOwner()) owner->SendMessage(message, wParam, (LPARAM)self);
  // The owner may destroy the bar while handling the message, so the check uses the handle copied
  // beforehand.
  if (!::IsWindow(self)) return;
  ForEachNotify([&](HWND target) { ::SendMessage(target, message, wParam, (LPARAM)self); });
}

void CXScrollBar::NotifyChanged(LPARAM what)
{
  const HWND self = m_hWnd;
  // Posted, not sent: receivers run later and cannot re-enter the bar in the middle of an update.
  ForEachNotify([&](HWND target) { ::PostMessage(target, WM_XSCROLLBAR_CHANGED, (WPARAM)self, what); });
}

template <class Send>
void CXScrollBar::ForEachNotify(Send send)
{
  const HWND self = m_hWnd;
  CWnd* owner = GetOwner();
  const HWND ownerHandle = owner ? owner->m_hWnd : nullptr;
  for (size_t i = 0; i < m_notify.size();) {
    const HWND target = m_notify[i];
    // Dead windows are dropped here, and so is the owner, which SendScroll already addresses
    // directly; otherwise it would get each scroll message twice. The index stays put after an
    // erase, since the next entry has moved into its place.
    if (!::IsWindow(target) || target == ownerHandle) {
      m_notify.erase(m_notify.begin() + (std::ptrdiff_t)i);
      continue;
    }
    send(target);
    if (!::IsWindow(self)) return;  // a receiver destroyed the bar
    ++i;
  }
}

LRESULT CXScrollBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  if (message == WM_SETCURSOR)
    return OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD((DWORD)lParam), HIWORD((DWORD)lParam));
  return CWnd::WindowProc(message, wParam, lParam);
}

void CXScrollBar::OnPaint(CDC* pDC) { DrawBar(pDC); }

// DrawBar covers the whole client area, so erasing first would only add flicker.
BOOL CXScrollBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CXScrollBar::OnLButtonDown(UINT, CPoint point)
{
  // Capture keeps the moves and the release coming when the pointer leaves the bar during a drag.
  SetCapture();
  if (!m_rcThumb.IsRectEmpty() && m_rcThumb.PtInRect(point)) {
    m_bDrag = TRUE;
  } else if (m_rcLeading.PtInRect(point) || m_rcTrailing.PtInRect(point)) {
    const bool leading = m_rcLeading.PtInRect(point) != FALSE;
    if (m_bHorizontal)
      (leading ? m_bLeftHeld : m_bRightHeld) = TRUE;
    else
      (leading ? m_bUpHeld : m_bDownHeld) = TRUE;
    // Pressing an arrow does not step yet; OnLButtonUp makes that step. Held for 400 ms, the bar
    // steps at about 250 and 350 ms, and once more on release over the arrow.
    SetTimer(kDelayTimer, 150);
  } else {
    // A click on the track centres the thumb under the pointer and reports the position at once.
    ThumbOffset() = Along(point) - ThumbLength() / 2;
    PosFromThumb();
    RepaintNow();
    SendScroll(SB_THUMBTRACK, m_nPos);
  }
}

void CXScrollBar::OnMouseMove(UINT, CPoint point)
{
  const BOOL hover = OverThumb(point) ? TRUE : FALSE;
  const BOOL hoverChanged = hover != m_bHover;
  m_bHover = hover;
  if (m_bDrag) m_bDragMoved = TRUE;
  if (m_bDragMoved) {
    ThumbOffset() = Along(point) - ThumbLength() / 2;
    PosFromThumb();
    SendScroll(SB_THUMBTRACK, m_nPos);
    RepaintNow();
  }
  if (hoverChanged && m_hWnd) {
    Invalidate(TRUE);
    // No mouse move arrives once the pointer is outside the window, so a timer has to notice the
    // end of hovering.
    SetTimer(kHoverTimer, 50);
  }
}

void CXScrollBar::OnLButtonUp(UINT, CPoint point)
{
  // A dragged thumb snaps to the position it reported.
  PlaceThumbFromPos();
  // The delay timer may still be running after a short click; its handler finds no arrow held and
  // starts no repeat.
  KillTimer(kRepeatTimer);
  if (CWnd::GetCapture() == this) ReleaseCapture();
  if (!m_hWnd) return;
  if (m_rcLeading.PtInRect(point)) {
    StepBack();
  } else if (m_rcTrailing.PtInRect(point)) {
    StepForward();
  } else if (OverThumb(point)) {
    m_bHover = TRUE;
    Invalidate(TRUE);
    SetTimer(kHoverTimer, 50);
  }
  if (m_bHorizontal)
    m_bLeftHeld = m_bRightHeld = FALSE;
  else
    m_bUpHeld = m_bDownHeld = FALSE;
  m_bDrag = FALSE;
  m_bDragMoved = FALSE;
}

void CXScrollBar::OnTimer(UINT_PTR nIDEvent)
{
  switch (nIDEvent) {
    case kDelayTimer:
      KillTimer(kDelayTimer);
      if (m_bLeftHeld || m_bRightHeld || m_bUpHeld || m_bDownHeld) SetTimer(kRepeatTimer, 100);
      break;
    case kRepeatTimer: {
      // Each step sends messages that may destroy the window, so the handle is kept and tested
      // before the next one.
      const HWND self = m_hWnd;
      if (m_bLeftHeld) StepBack();
      if (::IsWindow(self) && m_bUpHeld) StepBack();
      if (::IsWindow(self) && m_bRightHeld) StepForward();
      if (::IsWindow(self) && m_bDownHeld) StepForward();
      break;
    }
    case kHoverTimer: {
      CPoint pt;
      ::GetCursorPos(&pt);
      ScreenToClient(&pt);
      if (m_rcThumb.IsRectEmpty() || !m_rcThumb.PtInRect(pt)) {
        m_bHover = FALSE;
        KillTimer(kHoverTimer);
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        Invalidate(TRUE);
      }
      break;
    }
    default:
      break;
  }
}

BOOL CXScrollBar::OnSetCursor(CWnd*, UINT, UINT)
{
  ::SetCursor(m_bHover && m_hHandCursor ? m_hHandCursor : ::LoadCursor(nullptr, IDC_ARROW));
  return TRUE;
}

// Painting -------------------------------------------------------------------------------------------

void CXScrollBar::RepaintNow()
{
  if (!m_hWnd) return;
  CClientDC dc(this);
  DrawBar(&dc);
}

void CXScrollBar::Recolour(const QImage& picture, COLORREF bk, bool keepOwnOnBlack, QImage* out)
{
  if (!out) return;
  const QImage src = picture.convertToFormat(QImage::Format_RGB32);
  QImage result(src.size(), QImage::Format_RGB32);
  const int bkR = GetRValue(bk), bkG = GetGValue(bk), bkB = GetBValue(bk);
  // One bright channel is enough to count as light, so pure blue takes black as its contrast.
  const bool light = bkR > 190 || bkG > 190 || bkB > 190;
  const int contrast = light ? 0 : 255;
  const bool own = keepOwnOnBlack && bk == 0;
  for (int y = 0; y < src.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
    auto* row = reinterpret_cast<QRgb*>(result.scanLine(y));
    for (int x = 0; x < src.width(); ++x) {
      const int r = qRed(in[x]), g = qGreen(in[x]), b = qBlue(in[x]);
      // The weighted brightness blends from the contrast colour at 0 to the background at 255. On
      // background (200, 100, 0) the contrast is black, and a grey of 128 becomes (100, 50, 0).
      const int m = (30 * r + 59 * g + 11 * b) / 100;
      const int aR = own ? r : contrast, aG = own ? g : contrast, aB = own ? b : contrast;
      row[x] = qRgb((bkR * m + aR * (255 - m)) / 255, (bkG * m + aG * (255 - m)) / 255, (bkB * m + aB * (255 - m)) / 255);
    }
  }
  *out = result;
}

void CXScrollBar::DrawBar(CDC* pDC)
{
  if (!m_hWnd || !pDC) return;
  GetClientRect(&m_rcClient);
  const int along = ClientLength();
  const int across = m_bHorizontal ? m_rcClient.Height() : m_rcClient.Width();
  if (along <= 0 || across <= 0) return;
  const PictureSet& pictures = ScrollBarPictures::Instance().For(m_crBk);

  // The bar is drawn horizontally (along x) into the canvas; a vertical bar is shown transposed.
  const QImage* canvasImage = m_canvas.GetImage();
  if (!canvasImage || canvasImage->width() != along || canvasImage->height() != across)
    m_canvas.CreateBitmap(along, across, 1, 32, nullptr);
  CDC canvas;
  canvas.CreateCompatibleDC(pDC);
  CBitmap* oldCanvas = canvas.SelectObject(&m_canvas);
  CDC source;
  source.CreateCompatibleDC(pDC);

  const int lead = WidthOf(pictures.leading);
  const int trail = WidthOf(pictures.trailing);
  const CRect L(0, 0, lead, across);
  const CRect R(along - trail, 0, along, across);
  StretchPicture(&canvas, L, &source, pictures.leading);
  StretchPicture(&canvas, CRect(L.right, 0, R.left, across), &source, pictures.track);
  StretchPicture(&canvas, R, &source, pictures.trailing);
  CBrush frame(kFrameColor);
  canvas.FrameRect(&L, &frame);
  canvas.FrameRect(&R, &frame);
  m_rcLeading = PartRect(L.left, L.right);
  m_rcTrailing = PartRect(R.left, R.right);

  if (m_nSpan != 0) {
    int& offset = ThumbOffset();
    // An offset of -1 means the thumb has not been placed yet; it starts right after the leading
    // arrow.
    if (offset == -1) offset = L.right;
    const CBitmap& thumb = m_bAlternateThumb ? pictures.thumbAlt : pictures.thumb;
    const CRect T(offset, 0, offset + WidthOf(thumb), across);
    StretchPicture(&canvas, T, &source, thumb);
    m_rcThumb = PartRect(T.left, T.right);
  } else {
    // An empty rectangle makes the thumb's hit tests fail and PlaceThumbFromPos return early while
    // there is nothing to scroll.
    m_rcThumb.SetRect(-1, -1, -1, -1);
  }
  const CRect whole(0, 0, along, across);
  canvas.FrameRect(&whole, &frame);
  // The canvas is released here because it is selected into the other DC, or read as an image,
  // just below.
  canvas.SelectObject(oldCanvas);

  if (m_bHorizontal) {
    CBitmap* old = source.SelectObject(&m_canvas);
    pDC->BitBlt(0, 0, along, across, &source, 0, 0, SRCCOPY);
    source.SelectObject(old);
  } else {
    // x and y swapped: the left arrow becomes the up arrow.
    CBitmap transposed;
    // The matrix sends canvas pixel (30, 5) to (5, 30), so a 200 by 16 canvas becomes 16 wide and
    // 200 high. The part rectangles need no such step, as PartRect already gave them in window
    // coordinates.
    transposed.CreateFromImage(m_canvas.GetImage()->transformed(QTransform(0, 1, 1, 0, 0, 0)));
    CBitmap* old = source.SelectObject(&transposed);
    pDC->BitBlt(0, 0, across, along, &source, 0, 0, SRCCOPY);
    source.SelectObject(old);
  }
}
