#include "platform/gui/ControlWnd.h"

#include <algorithm>

#include <QEvent>
#include <QPaintDevice>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>

#include "platform/gui/Brush.h"
#include "platform/gui/ControlHost.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "platform/gui/QtBridge.h"
#include "platform/gui/SystemInfo.h"

using platform::ControlAccess;
using platform::WndAccess;

namespace {

// What lies under the control: its rectangle of the parent's client picture, else the parent's colour. The
// parent's picture is at the screen's device pixel ratio, the control's at 1: the source rectangle is in the
// parent picture's pixels.
void FillUnderControl(CWnd* wnd, QWidget* widget, QImage* image)
{
  CWnd* parent = wnd->GetParent();
  platform::WndSurface* surface = parent ? WndAccess::Surface(parent) : nullptr;
  if (surface && !surface->image.isNull() && widget->parentWidget() == parent->GetWidget()) {
    const qreal ratio = surface->image.devicePixelRatio();
    const QRectF source(QPointF(widget->geometry().topLeft()) * ratio, QSizeF(widget->size()) * ratio);
    QPainter p(image);
    p.drawImage(QRectF(QPointF(0, 0), QSizeF(image->size())), surface->image, source);
    return;
  }
  image->fill(widget->palette().color(QPalette::Window));
}

bool IsCtlColorMessage(UINT message) { return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC; }

}  // namespace

// Layer entry points ---------------------------------------------------------------------------------

namespace platform {

bool ControlAccess::Event(CControlWnd* wnd, QWidget* widget, QEvent* e)
{
  if (e->type() != QEvent::Paint) return wnd->OnWidgetEvent(e) != FALSE;

  auto* pe = static_cast<QPaintEvent*>(e);
  if (widget->size().isEmpty()) return false;
  QImage image(widget->size(), QImage::Format_RGB32);
  FillUnderControl(wnd, widget, &image);
  const QRegion region = pe->region();
  const HWND self = wnd->m_hWnd;
  ControlState& state = State(wnd);
  state.nativePaint = false;
  if (!SendPaintMessages(wnd, &image, region)) return true;
  if (state.nativePaint) {
    // The brush's background first (the Qt control paints over it with the new text colour).
    const QColor background = ApplyCtlColors(wnd, widget);
    if (background.isValid() && IsWindow(self)) {
      QPainter p(widget);
      p.fillRect(widget->rect(), background);
    }
    return !IsWindow(self);
  }
  QPainter p(widget);
  for (const QRect& r : region) p.drawImage(r, image, r);
  return true;
}

bool ControlAccess::PaintViewport(CControlWnd* wnd, QWidget* viewport, QPaintEvent* e)
{
  if (viewport->size().isEmpty()) return false;
  const qreal ratio = viewport->devicePixelRatioF();
  QImage image(viewport->size() * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(viewport->palette().color(QPalette::Base));
  const QRegion region = e->region();
  State(wnd).nativePaint = false;
  if (!SendPaintMessages(wnd, &image, region)) return true;
  if (State(wnd).nativePaint) return false;
  QPainter p(viewport);
  p.setClipRegion(region);
  p.drawImage(QPoint(0, 0), image);
  return true;
}

bool ControlAccess::SendPaintMessages(CControlWnd* wnd, QImage* image, const QRegion& region)
{
  const HWND self = wnd->m_hWnd;
  ControlState& state = State(wnd);
  CDC dc;
  dc.AttachImage(image);
  dc.SetBaseClip(&region);
  CDC* outer = state.paintDC;
  state.paintDC = &dc;
  WndAccess::Deliver(wnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(&dc), 0);
  if (IsWindow(self)) WndAccess::Deliver(wnd, WM_PAINT, reinterpret_cast<WPARAM>(&dc), 0);
  if (!IsWindow(self)) return false;
  state.paintDC = outer;
  return true;
}

QColor ControlAccess::ApplyCtlColors(CControlWnd* wnd, QWidget* widget)
{
  CWnd* parent = wnd->GetParent();
  if (!parent) return QColor();
  const UINT kind = wnd->GetCtlColorType();
  const UINT message = WM_CTLCOLORMSGBOX + kind;
  const bool field = kind == CTLCOLOR_EDIT || kind == CTLCOLOR_LISTBOX;
  QImage scratch(1, 1, QImage::Format_RGB32);
  CDC dc;
  dc.AttachImage(&scratch);
  dc.SetTextColor(GetSysColor(field ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
  dc.SetBkColor(GetSysColor(field ? COLOR_WINDOW : COLOR_3DFACE));
  const HWND self = wnd->m_hWnd;
  const LRESULT brush = parent->SendMessage(message, reinterpret_cast<WPARAM>(&dc), reinterpret_cast<LPARAM>(self));
  if (!IsWindow(self)) return QColor();
  ControlState& state = State(wnd);
  if (!brush) {
    if (state.colored) {
      state.colored = false;
      widget->setPalette(state.ownPalette);
    }
    return QColor();
  }
  if (!state.colored) state.ownPalette = widget->palette();
  QPalette palette = state.ownPalette;
  const QColor text = ToQColor(dc.GetTextColor());
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::WindowText, text);
    palette.setColor(group, QPalette::Text, text);
    palette.setColor(group, QPalette::ButtonText, text);
  }
  const LOGBRUSH& lb = CBrush::FromHandle(reinterpret_cast<HBRUSH>(brush))->Data();
  const bool solid = lb.lbStyle == BS_SOLID;
  const QColor back = solid ? ToQColor(lb.lbColor) : QColor(Qt::transparent);
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Window, back);
    palette.setColor(group, QPalette::Base, back);
    palette.setColor(group, QPalette::Button, back);
  }
  state.colored = true;
  if (palette != widget->palette()) widget->setPalette(palette);
  return solid ? back : QColor();
}

}  // namespace platform

// CControlWnd ----------------------------------------------------------------------------------------

CControlWnd::CControlWnd() : m_state(std::make_unique<platform::ControlState>())
{
  // The Qt control draws its own background; an erase of the window's own does nothing.
  SetBackgroundColor(CLR_NONE);
}

CControlWnd::~CControlWnd()
{
  // Destroyed while the object is still a control (its DefWindowProc may run for WM_DESTROY).
  if (m_hWnd) DestroyWindow();
}

BOOL CControlWnd::CreateControl(QWidget* widget, LPCTSTR lpszText, DWORD dwStyle, DWORD dwExStyle, const RECT& rect,
                                CWnd* pParentWnd, UINT nID)
{
  if (m_hWnd || !pParentWnd || !pParentWnd->GetWidget()) {
    delete widget;
    return FALSE;
  }
  *m_state = platform::ControlState();
  if (!CreateWithWidget(widget, false, nullptr, lpszText, dwStyle | WS_CHILD, dwExStyle, rect, pParentWnd, nID,
                        nullptr))
    return FALSE;
  if (lpszText) SetWindowText(lpszText);
  if (!m_hWnd) return FALSE;
  PreSubclassWindow();
  return m_hWnd != nullptr;
}

void CControlWnd::NotifyCommand(UINT code)
{
  const HWND self = m_hWnd;
  if (!self) return;
  const WPARAM wParam = MAKEWPARAM((WORD)GetDlgCtrlID(), (WORD)code);
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_COMMAND, wParam, reinterpret_cast<LPARAM>(self));
}

LRESULT CControlWnd::NotifyParent(NMHDR* pHeader, UINT code)
{
  const HWND self = m_hWnd;
  if (!self || !pHeader) return 0;
  pHeader->hwndFrom = self;
  pHeader->idFrom = (UINT_PTR)GetDlgCtrlID();
  pHeader->code = code;
  CWnd* parent = GetParent();
  return parent ? parent->SendMessage(WM_NOTIFY, (WPARAM)GetDlgCtrlID(), reinterpret_cast<LPARAM>(pHeader)) : 0;
}

BOOL CControlWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  if (IsCtlColorMessage(message)) {
    HBRUSH brush = CtlColor(reinterpret_cast<CDC*>(wParam), message - WM_CTLCOLORMSGBOX);
    if (!brush) return FALSE;
    if (pResult) *pResult = reinterpret_cast<LRESULT>(brush);
    return TRUE;
  }
  switch (message) {
    case WM_DRAWITEM:
      DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
      if (pResult) *pResult = TRUE;
      return TRUE;
    case WM_MEASUREITEM:
      MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
      if (pResult) *pResult = TRUE;
      return TRUE;
    default:
      return FALSE;
  }
}

void CControlWnd::FillDrawItem(DRAWITEMSTRUCT& dis) const
{
  dis.CtlID = (UINT)GetDlgCtrlID();
  dis.itemAction = ODA_DRAWENTIRE;
  dis.hwndItem = m_hWnd;
  GetClientRect(&dis.rcItem);
  dis.itemState = 0;
  if (!IsWindowEnabled()) dis.itemState |= ODS_DISABLED;
  if (GetWidget() && GetWidget()->hasFocus()) dis.itemState |= ODS_FOCUS;
}

LRESULT CControlWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  switch (message) {
    case WM_PAINT: {
      auto* dc = reinterpret_cast<CDC*>(wParam);
      if (dc && m_state->paintDC && dc != m_state->paintDC && PaintNative(dc)) return 0;
      if (!IsOwnerDrawn() || !dc) {
        m_state->nativePaint = true;
        return 0;
      }
      DRAWITEMSTRUCT dis;
      FillDrawItem(dis);
      dis.hDC = dc->GetSafeHdc();
      if (CWnd* parent = GetParent()) parent->SendMessage(WM_DRAWITEM, (WPARAM)dis.CtlID, reinterpret_cast<LPARAM>(&dis));
      return 0;
    }
    case WM_SETFONT: {
      const LRESULT result = CWnd::DefWindowProc(message, wParam, lParam);
      if (QWidget* widget = GetWidget()) {
        auto* font = reinterpret_cast<CFont*>(wParam);
        widget->setFont(font && font->GetSafeHandle() ? platform::ResolveFont(font->Data()).font : QFont());
      }
      return result;
    }
    default:
      return CWnd::DefWindowProc(message, wParam, lParam);
  }
}

// Dialog groups ----------------------------------------------------------------------------------------

CWnd* GetNextSibling(CWnd* pWnd)
{
  QWidget* widget = pWnd ? pWnd->GetWidget() : nullptr;
  QWidget* parent = widget ? widget->parentWidget() : nullptr;
  if (!parent) return nullptr;
  bool after = false;
  for (QObject* child : parent->children()) {
    if (child == widget) {
      after = true;
      continue;
    }
    if (!after || !child->isWidgetType()) continue;
    if (CWnd* wnd = CWnd::FromWidget(static_cast<QWidget*>(child))) return wnd;
  }
  return nullptr;
}

CWnd* GetGroupStart(CWnd* pCtrl)
{
  QWidget* widget = pCtrl ? pCtrl->GetWidget() : nullptr;
  QWidget* parent = widget ? widget->parentWidget() : nullptr;
  if (!parent) return pCtrl;
  CWnd* start = nullptr;
  for (QObject* child : parent->children()) {
    if (!child->isWidgetType()) continue;
    CWnd* wnd = CWnd::FromWidget(static_cast<QWidget*>(child));
    if (!wnd) continue;
    if (!start || (wnd->GetStyle() & WS_GROUP)) start = wnd;
    if (wnd == pCtrl) break;
  }
  return start ? start : pCtrl;
}

// Viewports ----------------------------------------------------------------------------------------------

namespace {

class ViewportFilter : public QObject
{
public:
  explicit ViewportFilter(QWidget* area) : QObject(area), m_area(area) {}

protected:
  bool eventFilter(QObject* watched, QEvent* e) override
  {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::Leave:
        break;
      default:
        return false;
    }
    // Looked up each time: the window may be gone while its widget waits for deletion.
    auto* wnd = dynamic_cast<CControlWnd*>(CWnd::FromWidget(m_area));
    if (!wnd) return false;
    auto* viewport = static_cast<QWidget*>(watched);
    const HWND self = wnd->m_hWnd;
    if (WndAccess::DispatchEvent(wnd, viewport, e, false)) return true;
    return IsWindow(self) && platform::ControlAccess::ViewportEvent(wnd, e);
  }

private:
  QWidget* m_area;
};

}  // namespace

namespace platform {

void ForwardViewportEvents(QAbstractScrollArea* area)
{
  area->viewport()->setMouseTracking(true);
  area->viewport()->installEventFilter(new ViewportFilter(area));
}

void SendDrawItem(CControlWnd* wnd, UINT ctlType, int itemID, UINT itemState, DWORD_PTR itemData, QPainter* painter,
                  const QRect& rect, const QColor& background)
{
  if (rect.isEmpty()) return;
  const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
  QImage image(rect.size() * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(background);
  {
    CDC dc;
    dc.AttachImage(&image);
    if (CFont* font = wnd->GetFont(); font && font->GetSafeHandle()) dc.SelectObject(font);
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ctlType;
    dis.CtlID = (UINT)wnd->GetDlgCtrlID();
    dis.itemID = (UINT)itemID;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = itemState;
    dis.hwndItem = wnd->m_hWnd;
    dis.hDC = dc.GetSafeHdc();
    dis.rcItem = CRect(0, 0, rect.width(), rect.height());
    dis.itemData = itemData;
    if (CWnd* parent = wnd->GetParent()) parent->SendMessage(WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
  }
  painter->drawImage(rect.topLeft(), image);
}

QSize SendMeasureItem(CControlWnd* wnd, UINT ctlType, int itemID, DWORD_PTR itemData, QSize size)
{
  MEASUREITEMSTRUCT mis{};
  mis.CtlType = ctlType;
  mis.CtlID = (UINT)wnd->GetDlgCtrlID();
  mis.itemID = (UINT)itemID;
  mis.itemWidth = (UINT)size.width();
  mis.itemHeight = (UINT)size.height();
  mis.itemData = itemData;
  if (CWnd* parent = wnd->GetParent()) parent->SendMessage(WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
  return QSize((int)mis.itemWidth, std::max(1, (int)mis.itemHeight));
}

}  // namespace platform
