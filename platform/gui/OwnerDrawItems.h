#pragma once
// Internal to the GUI layer (includes Qt): the item delegate of owner-drawn list and combo box items. It
// measures each item through WM_MEASUREITEM and draws it through WM_DRAWITEM, both sent to the control's
// parent (which hands them on to the control's own MeasureItem / DrawItem unless it answers itself), in a
// picture of the item's size that starts filled with the view's base colour.
//
// Runs on the UI thread.

#include <QStyledItemDelegate>

#include <functional>

#include "platform/gui/ControlWnd.h"

namespace platform {

class OwnerDrawItemDelegate : public QStyledItemDelegate
{
public:
  // ctlType: ODT_LISTBOX or ODT_COMBOBOX; ownerDrawn tells whether the items are owner-drawn now.
  OwnerDrawItemDelegate(CControlWnd* owner, UINT ctlType, std::function<bool()> ownerDrawn, QObject* parent);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // Fills the record of one item and sends WM_DRAWITEM for it into the picture.
  static void DrawItem(CControlWnd* owner, UINT ctlType, int item, UINT state, DWORD_PTR data, QImage* image);

private:
  bool Active() const;
  CControlWnd* m_owner;
  QWidget* m_widget;
  UINT m_ctlType;
  std::function<bool()> m_ownerDrawn;
};

}  // namespace platform
