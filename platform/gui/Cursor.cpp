#include "platform/gui/Cursor.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <map>
#include <optional>
#include <memory>
#include <set>

#include "platform/gui/CursorQt.h"

namespace {

struct CursorData
{
  QImage image;
  QPoint hot;
  QCursor cursor;
  bool owned = false;  // made by CreateCursor and not registered: DestroyCursor frees it
};

// UI-thread state of the cursors.
struct CursorState
{
  std::map<int, std::unique_ptr<CursorData>> standard;  // by IDC_ number, drawn on first use
  std::map<UINT, CursorData*> registered;               // program cursors by resource id (owned)
  std::set<CursorData*> live;                           // every handle handed out
  HCURSOR current = nullptr;
  QPointer<QWidget> target;
  std::map<const QWidget*, HCURSOR> shown;
  std::map<const QWidget*, std::optional<QCursor>> own;  // a widget's cursor before SetCursor (none: unset)
};

CursorState& TheCursorState()
{
  static auto* state = new CursorState;
  return *state;
}

constexpr int kSize = 32;

// Draws a shape white with a black outline, without smoothing (the classic desktop look).
void Outline(QPainter& p, const QPainterPath& path)
{
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::white);
  p.drawPath(path);
}

QPainterPath ArrowPath(double x = 0, double y = 0, double scale = 1)
{
  const QPointF pts[] = {{0, 0}, {0, 16}, {4, 12}, {7, 18}, {9, 17}, {6, 11}, {11, 11}};
  QPainterPath path;
  path.moveTo(x + pts[0].x() * scale, y + pts[0].y() * scale);
  for (const QPointF& q : pts) path.lineTo(x + q.x() * scale, y + q.y() * scale);
  path.closeSubpath();
  return path;
}

// A double-headed arrow through the centre (15.5, 15.5), along the given angle in degrees.
QPainterPath DoubleArrow(double angle)
{
  QPainterPath path;
  const QPointF pts[] = {{-10, 0}, {-5, -5}, {-5, -2}, {5, -2}, {5, -5}, {10, 0}, {5, 5}, {5, 2}, {-5, 2}, {-5, 5}};
  path.moveTo(pts[0]);
  for (const QPointF& q : pts) path.lineTo(q);
  path.closeSubpath();
  QTransform t;
  t.translate(15.5, 15.5);
  t.rotate(angle);
  return t.map(path);
}

QPainterPath HandPath()
{
  QPainterPath path;
  // Pointing finger up from (5, 0), three bent fingers and the palm below.
  path.moveTo(5, 1);
  path.lineTo(7, 1);
  path.lineTo(7, 8);
  path.lineTo(13, 9);
  path.lineTo(15, 11);
  path.lineTo(15, 17);
  path.lineTo(13, 21);
  path.lineTo(6, 21);
  path.lineTo(1, 14);
  path.lineTo(1, 12);
  path.lineTo(3, 12);
  path.lineTo(5, 14);
  path.closeSubpath();
  return path;
}

std::unique_ptr<CursorData> DrawStandard(int id)
{
  auto data = std::make_unique<CursorData>();
  QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  QPoint hot(0, 0);
  switch (id) {
    case 32513: {  // I-beam
      p.setPen(QPen(Qt::black, 1));
      p.drawLine(15, 4, 15, 26);
      p.drawLine(12, 4, 18, 4);
      p.drawLine(12, 26, 18, 26);
      hot = QPoint(15, 15);
      break;
    }
    case 32514: {  // wait: an hourglass
      QPainterPath glass;
      glass.moveTo(8, 4);
      glass.lineTo(23, 4);
      glass.lineTo(16, 15);
      glass.lineTo(23, 27);
      glass.lineTo(8, 27);
      glass.lineTo(15, 15);
      glass.closeSubpath();
      Outline(p, glass);
      hot = QPoint(15, 15);
      break;
    }
    case 32515: {  // cross
      p.setPen(QPen(Qt::black, 1));
      p.drawLine(15, 4, 15, 26);
      p.drawLine(4, 15, 26, 15);
      hot = QPoint(15, 15);
      break;
    }
    case 32516: {  // up arrow
      QPainterPath up;
      up.moveTo(15.5, 2);
      up.lineTo(24, 12);
      up.lineTo(19, 12);
      up.lineTo(19, 28);
      up.lineTo(12, 28);
      up.lineTo(12, 12);
      up.lineTo(7, 12);
      up.closeSubpath();
      Outline(p, up);
      hot = QPoint(15, 2);
      break;
    }
    case 32642: Outline(p, DoubleArrow(45)); hot = QPoint(15, 15); break;   // north-west / south-east
    case 32643: Outline(p, DoubleArrow(-45)); hot = QPoint(15, 15); break;  // north-east / south-west
    case 32644: Outline(p, DoubleArrow(0)); hot = QPoint(15, 15); break;    // west / east
    case 32645: Outline(p, DoubleArrow(90)); hot = QPoint(15, 15); break;   // north / south
    case 32646:                                                             // all directions
      Outline(p, DoubleArrow(0));
      Outline(p, DoubleArrow(90));
      hot = QPoint(15, 15);
      break;
    case 32648: {  // not allowed: a circle with a bar
      p.setPen(QPen(Qt::black, 3));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QPoint(15, 15), 10, 10);
      p.drawLine(8, 8, 22, 22);
      hot = QPoint(15, 15);
      break;
    }
    case 32649: Outline(p, HandPath()); hot = QPoint(6, 1); break;
    case 32650: {  // arrow with a small hourglass
      Outline(p, ArrowPath());
      QPainterPath glass;
      glass.moveTo(14, 14);
      glass.lineTo(22, 14);
      glass.lineTo(18, 20);
      glass.lineTo(22, 26);
      glass.lineTo(14, 26);
      glass.lineTo(18, 20);
      glass.closeSubpath();
      Outline(p, glass);
      break;
    }
    case 32651: {  // arrow with a question mark
      Outline(p, ArrowPath());
      p.setPen(QPen(Qt::black, 2));
      p.drawArc(QRect(14, 4, 8, 8), 180 * 16, -270 * 16);
      p.drawLine(18, 12, 18, 15);
      p.drawPoint(18, 18);
      break;
    }
    default: Outline(p, ArrowPath()); break;  // 32512, the arrow
  }
  p.end();
  data->image = image;
  data->hot = hot;
  data->cursor = QCursor(QPixmap::fromImage(image), hot.x(), hot.y());
  return data;
}

bool IsStandardId(int id) { return (id >= 32512 && id <= 32516) || (id >= 32642 && id <= 32651 && id != 32647); }

CursorData* Data(HCURSOR h)
{
  auto* data = static_cast<CursorData*>(h);
  return data && TheCursorState().live.count(data) ? data : nullptr;
}

}  // namespace

QWidget* platform::CursorTarget()
{
  if (QWidget* grabber = QWidget::mouseGrabber()) return grabber;
  CursorState& s = TheCursorState();
  if (s.target) return s.target;
  return QApplication::widgetAt(QCursor::pos());
}

HCURSOR LoadCursor(HINSTANCE, LPCTSTR lpCursorName)
{
  if (!IS_INTRESOURCE(lpCursorName) || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return nullptr;
  const int id = (int)(uintptr_t)lpCursorName;
  CursorState& s = TheCursorState();
  if (IsStandardId(id)) {
    auto& slot = s.standard[id];
    if (!slot) {
      slot = DrawStandard(id);
      s.live.insert(slot.get());
    }
    return slot.get();
  }
  auto it = s.registered.find((UINT)id);
  return it == s.registered.end() ? nullptr : it->second;
}

HCURSOR CreateCursor(HINSTANCE, int xHotSpot, int yHotSpot, int nWidth, int nHeight, const void* pvANDPlane,
                     const void* pvXORPlane)
{
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return nullptr;
  if (nWidth <= 0 || nHeight <= 0 || nWidth > 256 || nHeight > 256 || !pvANDPlane || !pvXORPlane) return nullptr;
  const int stride = ((nWidth + 15) / 16) * 2;
  const auto* andBits = static_cast<const BYTE*>(pvANDPlane);
  const auto* xorBits = static_cast<const BYTE*>(pvXORPlane);
  QImage image(nWidth, nHeight, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < nHeight; ++y) {
    for (int x = 0; x < nWidth; ++x) {
      const int byte = y * stride + x / 8;
      const int bit = 7 - x % 8;
      const bool a = (andBits[byte] >> bit) & 1;
      const bool o = (xorBits[byte] >> bit) & 1;
      // Inverted pixels cannot be shown by a picture cursor: they show black.
      const QRgb rgb = !a ? (o ? qRgba(255, 255, 255, 255) : qRgba(0, 0, 0, 255)) : (o ? qRgba(0, 0, 0, 255) : qRgba(0, 0, 0, 0));
      image.setPixel(x, y, rgb);
    }
  }
  auto* data = new CursorData;
  data->image = image;
  data->hot = QPoint(std::clamp(xHotSpot, 0, nWidth - 1), std::clamp(yHotSpot, 0, nHeight - 1));
  data->cursor = QCursor(QPixmap::fromImage(image), data->hot.x(), data->hot.y());
  data->owned = true;
  TheCursorState().live.insert(data);
  return data;
}

BOOL DestroyCursor(HCURSOR hCursor)
{
  CursorData* data = Data(hCursor);
  if (!data || !data->owned) return FALSE;
  CursorState& s = TheCursorState();
  s.live.erase(data);
  if (s.current == hCursor) s.current = nullptr;
  for (auto it = s.shown.begin(); it != s.shown.end();) it = it->second == hCursor ? s.shown.erase(it) : std::next(it);
  delete data;
  return TRUE;
}

HCURSOR SetCursor(HCURSOR hCursor)
{
  CursorState& s = TheCursorState();
  const HCURSOR old = s.current;
  CursorData* data = Data(hCursor);
  s.current = data ? hCursor : nullptr;
  if (QWidget* target = platform::CursorTarget()) {
    if (!s.own.count(target)) {
      s.own[target] = target->testAttribute(Qt::WA_SetCursor) ? std::optional<QCursor>(target->cursor()) : std::nullopt;
      QObject::connect(target, &QObject::destroyed, [target] {
        TheCursorState().shown.erase(target);
        TheCursorState().own.erase(target);
      });
    }
    target->setCursor(data ? data->cursor : QCursor(Qt::BlankCursor));
    s.shown[target] = s.current;
  }
  return old;
}

HCURSOR GetCursor() { return TheCursorState().current; }

namespace platform {

void RegisterCursor(UINT nID, HCURSOR hCursor)
{
  CursorState& s = TheCursorState();
  auto it = s.registered.find(nID);
  if (it != s.registered.end()) {
    CursorData* old = it->second;
    s.registered.erase(it);
    old->owned = true;
    if (old != hCursor) DestroyCursor(old);
  }
  CursorData* data = Data(hCursor);
  if (!data) return;
  data->owned = false;
  s.registered[nID] = data;
}

POINT GetCursorHotSpot(HCURSOR hCursor)
{
  POINT p;
  if (CursorData* data = Data(hCursor)) {
    p.x = data->hot.x();
    p.y = data->hot.y();
  }
  return p;
}

const QCursor* ToQCursor(HCURSOR hCursor)
{
  CursorData* data = Data(hCursor);
  return data ? &data->cursor : nullptr;
}

QImage CursorImage(HCURSOR hCursor)
{
  CursorData* data = Data(hCursor);
  return data ? data->image : QImage();
}

void SetCursorTarget(QWidget* widget) { TheCursorState().target = widget; }

void RestoreWidgetCursor(QWidget* widget)
{
  CursorState& s = TheCursorState();
  auto it = widget ? s.own.find(widget) : s.own.end();
  if (it == s.own.end()) return;
  if (it->second)
    widget->setCursor(*it->second);
  else
    widget->unsetCursor();
  s.shown.erase(widget);
}

HCURSOR CursorShownOver(const QWidget* widget)
{
  const CursorState& s = TheCursorState();
  auto it = s.shown.find(widget);
  return it == s.shown.end() ? nullptr : it->second;
}

}  // namespace platform

namespace {

int g_waitCursorDepth = 0;

}  // namespace

void BeginWaitCursor()
{
  if (g_waitCursorDepth++ == 0 && qApp) QApplication::setOverrideCursor(Qt::WaitCursor);
}

void EndWaitCursor()
{
  if (g_waitCursorDepth <= 0) return;
  if (--g_waitCursorDepth == 0 && qApp) QApplication::restoreOverrideCursor();
}

BOOL IsWaitCursorShown() { return g_waitCursorDepth > 0; }
