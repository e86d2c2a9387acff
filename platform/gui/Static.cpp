/*
 * Shows text or a picture through a QLabel and paints the rectangle, frame and etched kinds
 * itself. The type bits of the window style decide the path: text kinds go through ApplyText into
 * the label, drawn kinds are handled at WM_PAINT, and the rest is left to the base class.
 * m_strText holds the full window text and is the source for what the label shows, so the shown
 * text can be rebuilt after a resize without loss. Create applies the style once the window
 * exists, since the style is read from it.
 */
#include "platform/gui/Static.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

#include "platform/gui/ControlHost.h"
#include "platform/gui/DC.h"
#include "platform/gui/QtBridge.h"

namespace {

// The type is a number in the low bits, not a set of flags, so it is masked out and compared for
// equality.
DWORD Kind(DWORD style) { return style & SS_TYPEMASK; }

bool IsTextKind(DWORD kind)
{
  return kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT || kind == SS_SIMPLE || kind == SS_LEFTNOWORDWRAP;
}

// Kinds the control draws itself: rectangles, frames and etched lines in the system colours.
bool IsDrawnKind(DWORD kind) { return (kind >= SS_BLACKRECT && kind <= SS_WHITEFRAME) || (kind >= SS_ETCHEDHORZ && kind <= SS_ETCHEDFRAME); }

// Without SS_NOPREFIX: "&x" shows x (the mnemonic), "&&" shows one "&", a last lone "&" is dropped.
QString StaticDisplayText(const CString& text, bool prefix)
{
  const QString s = platform::ToQString(text);
  if (!prefix) return s;
  QString out;
  out.reserve(s.size());
  // One pass over the text: "R&&D &x" becomes "R&D x". The extra step over the second "&" of a
  // pair keeps it from being taken as the start of another mark.
  for (int i = 0; i < s.size(); ++i) {
    if (s[i] == QLatin1Char('&')) {
      if (i + 1 < s.size() && s[i + 1] == QLatin1Char('&')) {
        out += QLatin1Char('&');
        ++i;
      }
      continue;
    }
    out += s[i];
  }
  return out;
}

}  // namespace

CStatic::~CStatic()
{
  if (m_hWnd) DestroyWindow();
}

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
  if (!pParentWnd || !pParentWnd->GetWidget()) return FALSE;
  auto* label = new platform::ControlHost<QLabel>(this, pParentWnd->GetWidget());
  // Without this, QLabel could take text with tags in it for rich text and format it instead of
  // showing it as typed.
  label->setTextFormat(Qt::PlainText);
  if (!CreateControl(label, nullptr, dwStyle, 0, rect, pParentWnd, nID)) return FALSE;
  // A later text change runs ApplyText only, so alignment, wrapping and frame have to be set here,
  // also when no text is given.
  ApplyStyle();
  if (lpszText) SetWindowText(lpszText);
  return m_hWnd != nullptr;
}

bool CStatic::IsOwnerDrawn() const { return Kind(GetStyle()) == SS_OWNERDRAW; }

void CStatic::FillDrawItem(DRAWITEMSTRUCT& dis) const
{
  // The base fills the common fields first; the control type is then overwritten, so the order
  // matters.
  CControlWnd::FillDrawItem(dis);
  dis.CtlType = ODT_STATIC;
}

void CStatic::ApplyStyle()
{
  auto* label = Widget<QLabel>();
  if (!label) return;
  const DWORD style = GetStyle();
  const DWORD kind = Kind(style);
  Qt::Alignment align = kind == SS_CENTER ? Qt::AlignHCenter : kind == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
  align |= (style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop;
  if (kind == SS_BITMAP && !(style & SS_CENTERIMAGE)) align = Qt::AlignLeft | Qt::AlignTop;
  label->setAlignment(align);
  // SS_CENTERIMAGE means a single centred line, so it turns wrapping off even for kinds that
  // otherwise wrap.
  label->setWordWrap((kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT) && !(style & SS_CENTERIMAGE));
  label->setFrameStyle((style & SS_SUNKEN) ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
  label->setContentsMargins(0, 0, 0, 0);
  label->setIndent(0);
  label->setMargin(0);
  ApplyText();
}

void CStatic::ApplyText()
{
  auto* label = Widget<QLabel>();
  if (!label) return;
  const DWORD style = GetStyle();
  const DWORD kind = Kind(style);
  if (!IsTextKind(kind)) {
    // Other kinds keep their text in m_strText only, so the label does not draw it under the
    // control's own picture or drawing.
    label->setText(QString());
    return;
  }
  QString shown = StaticDisplayText(m_strText, !(style & SS_NOPREFIX));
  // The cut starts from the full text each time, not from what the label shows, so widening the
  // control brings letters back. A label without width yet gets the whole text.
  if ((style & SS_ENDELLIPSIS) && label->width() > 0)
    shown = label->fontMetrics().elidedText(shown, Qt::ElideRight, label->width());
  label->setText(shown);
}

HBITMAP CStatic::SetBitmap(HBITMAP hBitmap)
{
  const HBITMAP old = m_hBitmap;
  // The handle is stored even when there is no label or no usable image, so GetBitmap and
  // STM_GETIMAGE report what was last set.
  m_hBitmap = hBitmap;
  auto* label = Widget<QLabel>();
  if (!label) return old;
  const CBitmap* bitmap = hBitmap ? CBitmap::FromHandle(hBitmap) : nullptr;
  const QImage* image = bitmap ? bitmap->GetImage() : nullptr;
  if (!image || image->isNull()) {
    label->setPixmap(QPixmap());
    return old;
  }
  // The pixmap is a copy: later drawing into the bitmap does not show until it is set again.
  label->setPixmap(QPixmap::fromImage(*image));
  // A picture static takes the picture's size unless it centres the picture.
  if (!(GetStyle() & SS_CENTERIMAGE)) label->resize(image->size());
  return old;
}

LRESULT CStatic::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  switch (message) {
    case WM_SETTEXT: {
      // The window text keeps the "&"; the label shows the text without it.
      const LRESULT result = CControlWnd::DefWindowProc(message, wParam, lParam);
      m_strText = reinterpret_cast<LPCTSTR>(lParam) ? reinterpret_cast<LPCTSTR>(lParam) : L"";
      ApplyText();
      // A new text always shows: an owner-drawn static keeps no text of its own in the label, so the label
      // sees no change of its own that would repaint it (a status line cleared to "" kept its old text).
      if (QWidget* widget = GetWidget()) widget->update();
      return result;
    }
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<LPTSTR>(lParam);
      if (!buffer || wParam == 0) return 0;
      // One place is kept for the terminator: a buffer of 4 receives "Hel" from "Hello", and 3 is
      // returned.
      const int n = std::min(m_strText.GetLength(), (int)wParam - 1);
      wmemcpy(buffer, m_strText.GetString(), (size_t)n);
      buffer[n] = 0;
      return n;
    }
    case WM_GETTEXTLENGTH:
      // The length counts the "&" marks and leaves out the terminator, matching what WM_GETTEXT
      // copies.
      return m_strText.GetLength();
    case STM_SETIMAGE:
      return wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(SetBitmap(reinterpret_cast<HBITMAP>(lParam))) : 0;
    case STM_GETIMAGE:
      return wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(m_hBitmap) : 0;
    case WM_PAINT: {
      const DWORD kind = Kind(GetStyle());
      auto* dc = reinterpret_cast<CDC*>(wParam);
      // The paint message carries a CDC pointer in wParam here; without one, or for a kind not
      // drawn here, the base class handles it.
      if (!dc || !IsDrawnKind(kind)) return CControlWnd::DefWindowProc(message, wParam, lParam);
      CRect rc;
      GetClientRect(&rc);
      const COLORREF black = GetSysColor(COLOR_WINDOWFRAME);
      const COLORREF gray = GetSysColor(COLOR_BTNSHADOW);
      const COLORREF white = GetSysColor(COLOR_BTNHIGHLIGHT);
      switch (kind) {
        case SS_BLACKRECT: dc->FillSolidRect(&rc, black); break;
        case SS_GRAYRECT: dc->FillSolidRect(&rc, gray); break;
        case SS_WHITERECT: dc->FillSolidRect(&rc, white); break;
        case SS_BLACKFRAME: dc->Draw3dRect(&rc, black, black); break;
        case SS_GRAYFRAME: dc->Draw3dRect(&rc, gray, gray); break;
        case SS_WHITEFRAME: dc->Draw3dRect(&rc, white, white); break;
        // The rectangle is cut to the two pixels of an etched line, so a taller control still
        // shows one line at its top.
        case SS_ETCHEDHORZ: rc.bottom = rc.top + 2; dc->DrawEdge(&rc, EDGE_ETCHED, BF_TOP); break;
        case SS_ETCHEDVERT: rc.right = rc.left + 2; dc->DrawEdge(&rc, EDGE_ETCHED, BF_LEFT); break;
        // Only SS_ETCHEDFRAME gets here, as IsDrawnKind has let no other kind through.
        default: dc->DrawEdge(&rc, EDGE_ETCHED, BF_RECT); break;
      }
      return 0;
    }
    default:
      return CControlWnd::DefWindowProc(message, wParam, lParam);
  }
}

BOOL CStatic::OnWidgetEvent(QEvent* e)
{
  switch (e->type()) {
    case QEvent::Resize:
      // The place of the "..." depends on the width, so the text is cut anew at each resize.
      if (GetStyle() & SS_ENDELLIPSIS) ApplyText();
      return FALSE;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      if (!(GetStyle() & SS_NOTIFY) || static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) return FALSE;
      // Qt reports a double click as a press followed by a double-click event, so the parent gets
      // STN_CLICKED first and then STN_DBLCLK.
      NotifyCommand(e->type() == QEvent::MouseButtonPress ? STN_CLICKED : STN_DBLCLK);
      return TRUE;
    }
    default:
      return FALSE;
  }
}
