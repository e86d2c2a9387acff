#include "platform/gui/ItemView.h"

#include <QKeyEvent>

#include <algorithm>

#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "platform/gui/ImageList.h"

namespace platform {

RowCanvas::RowCanvas(QPainter* painter, const QRect& row, COLORREF background) : m_painter(painter), m_row(row)
{
  const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
  m_image = QImage(row.size() * ratio, QImage::Format_RGB32);
  m_image.setDevicePixelRatio(ratio);
  m_image.fill(QColor(GetRValue(background), GetGValue(background), GetBValue(background)));
  m_dc = std::make_unique<CDC>();
  m_dc->AttachImage(&m_image);
}

RowCanvas::~RowCanvas()
{
  m_dc.reset();
  m_painter->drawImage(m_row.topLeft(), m_image);
}

void DrawCheckBoxImage(CDC& dc, int x, const CRect& row, int stateIndex)
{
  if (stateIndex != 1 && stateIndex != 2) return;
  constexpr int box = 13;
  const int top = row.top + (row.Height() - box) / 2;
  CRect r(x + (kCheckBoxCell - box) / 2, top, x + (kCheckBoxCell - box) / 2 + box, top + box);
  dc.DrawFrameControl(&r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT | (stateIndex == 2 ? DFCS_CHECKED : 0));
}

int ImageWidth(CImageList* list)
{
  int cx = 0, cy = 0;
  return list && list->GetSafeHandle() && list->GetIconSize(&cx, &cy) ? cx : 0;
}

int ImageHeight(CImageList* list)
{
  int cx = 0, cy = 0;
  return list && list->GetSafeHandle() && list->GetIconSize(&cx, &cy) ? cy : 0;
}

void DrawListImage(CDC& dc, CImageList* list, int index, int x, const CRect& row, UINT style)
{
  if (!list || index < 0 || index >= list->GetImageCount()) return;
  const int top = row.top + (row.Height() - ImageHeight(list)) / 2;
  list->Draw(&dc, index, CPoint(x, top), ILD_TRANSPARENT | style);
}

void SelectWindowFont(CWnd* wnd, CDC& dc)
{
  if (CFont* font = wnd ? wnd->GetFont() : nullptr)
    if (font->GetSafeHandle()) dc.SelectObject(font);
}

namespace {

CSize MeasureText(CWnd* wnd, const CString& text)
{
  QImage scratch(1, 1, QImage::Format_RGB32);
  CDC dc;
  dc.AttachImage(&scratch);
  SelectWindowFont(wnd, dc);
  return dc.GetTextExtent(text.IsEmpty() ? CString(L"Ag") : text);
}

}  // namespace

int DefaultRowHeight(CWnd* wnd, int padding, int imageHeight)
{
  return std::max((int)MeasureText(wnd, CString()).cy + padding, imageHeight + 1);
}

int TextWidth(CWnd* wnd, const CString& text) { return text.IsEmpty() ? 0 : (int)MeasureText(wnd, text).cx; }

BOOL PaintRowsInto(CDC* pDC, QAbstractScrollArea* view, COLORREF background,
                   const std::function<void(QPainter*, const QRegion&)>& paintRows)
{
  if (!view || view->viewport()->size().isEmpty()) return FALSE;
  QWidget* viewport = view->viewport();
  const qreal ratio = viewport->devicePixelRatioF();
  QImage image(viewport->size() * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(QColor(GetRValue(background), GetGValue(background), GetBValue(background)));
  {
    QPainter painter(&image);
    paintRows(&painter, QRegion(viewport->rect()));
  }
  CDC source;
  source.AttachImage(&image);
  return pDC->BitBlt(0, 0, viewport->width(), viewport->height(), &source, 0, 0, SRCCOPY);
}

BOOL KeepKeyFromView(const QEvent* e)
{
  if (e->type() != QEvent::KeyPress) return FALSE;
  const int key = static_cast<const QKeyEvent*>(e)->key();
  return key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return || key == Qt::Key_Enter ||
                 key == Qt::Key_Escape
             ? FALSE
             : TRUE;
}

BOOL KeepMouseFromView(const QEvent* e)
{
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace platform
