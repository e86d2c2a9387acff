#pragma once
// Internal to the GUI layer (includes Qt): what the tree and list controls share. Their Qt views
// (QTreeView and QTreeWidget) only lay rows out and scroll; the controls draw each row themselves
// through a CDC, and the viewport paints through WM_PAINT (ControlAccess::PaintViewport).
//
// Runs on the UI thread.

#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <functional>

#include "platform/gui/ControlHost.h"

class CDC;
class CImageList;

namespace platform {

// Draws one row of an item view: the painter's row rectangle (viewport coordinates) and the row's index.
using RowPainter = std::function<void(QPainter*, const QRect&, const QModelIndex&)>;

// The Qt view of a tree or list control: rows drawn by the control, the viewport painted through the
// window's messages, every row of one height.
template <class Base>
class ItemViewHost : public ControlHost<Base>
{
public:
  explicit ItemViewHost(CControlWnd* owner, QWidget* parent) : ControlHost<Base>(owner, parent) {}

  RowPainter rowPainter;
  std::function<void()> beginPaint;  // before the rows of each paint
  int rowHeight = 16;

  // Draws the rows of the region with the view's current layout into any painter.
  void PaintRows(QPainter* painter, const QRegion& region)
  {
    Layout();
    if (beginPaint) beginPaint();
    this->drawTree(painter, region);
  }
  void Layout() { this->executeDelayedItemsLayout(); }

protected:
  void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
  {
    if (rowPainter) rowPainter(painter, option.rect, index);
  }
  void drawBranches(QPainter*, const QRect&, const QModelIndex&) const override {}
  void paintEvent(QPaintEvent* e) override
  {
    if (beginPaint) beginPaint();
    Base::paintEvent(e);
  }
  bool viewportEvent(QEvent* e) override
  {
    if (e->type() == QEvent::Paint && this->m_owner && !m_painting) {
      m_painting = true;
      const bool done =
          ControlAccess::PaintViewport(static_cast<CControlWnd*>(this->m_owner), this->viewport(), static_cast<QPaintEvent*>(e));
      m_painting = false;
      if (done) return true;
    }
    return Base::viewportEvent(e);
  }

private:
  bool m_painting = false;
};

// Gives every row the view's row height.
class RowHeightDelegate : public QStyledItemDelegate
{
public:
  RowHeightDelegate(const int* height, QObject* parent) : QStyledItemDelegate(parent), m_height(height) {}
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return QSize(1, *m_height); }

private:
  const int* m_height;
};

// Paints into a picture of the row's size through a CDC, then onto the view's painter.
class RowCanvas
{
public:
  RowCanvas(QPainter* painter, const QRect& row, COLORREF background);
  ~RowCanvas();
  CDC& DC() { return *m_dc; }

private:
  QPainter* m_painter;
  QRect m_row;
  QImage m_image;
  std::unique_ptr<CDC> m_dc;
};

// The check boxes of TVS_CHECKBOXES and LVS_EX_CHECKBOXES: state image 1 unchecked, 2 checked, drawn by
// the program in a cell of kCheckBoxCell pixels.
constexpr int kCheckBoxCell = 16;
void DrawCheckBoxImage(CDC& dc, int x, const CRect& row, int stateIndex);

// Draws an image of a list centred vertically in the row; nothing for a missing list or index.
void DrawListImage(CDC& dc, CImageList* list, int index, int x, const CRect& row, UINT style = 0);

// The width of an image list's images (0 without one).
int ImageWidth(CImageList* list);
int ImageHeight(CImageList* list);

// The row height of a control with the font of the window: the text's height plus the padding, and
// not less than the images.
int DefaultRowHeight(CWnd* wnd, int padding, int imageHeight);

// The width of a text in the window's font.
int TextWidth(CWnd* wnd, const CString& text);

// Selects the window's font (WM_SETFONT) into the DC.
void SelectWindowFont(CWnd* wnd, CDC& dc);

// DefWindowProc(WM_PAINT) with a DC of the program's own: the rows of the view's viewport over the
// background, copied into the DC. FALSE for an empty viewport.
BOOL PaintRowsInto(CDC* pDC, QAbstractScrollArea* view, COLORREF background,
                   const std::function<void(QPainter*, const QRegion&)>& paintRows);

// The Qt events a tree or list keeps from its Qt view, whose keys and mouse act in the window's messages:
// TRUE for every key press but Tab, Enter and Escape (which go on to the dialog) and for the mouse.
BOOL KeepKeyFromView(const QEvent* e);
BOOL KeepMouseFromView(const QEvent* e);

}  // namespace platform
