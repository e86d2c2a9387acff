#include "controls/MutiTreeCtrl.h"

#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeWidget>

#include "platform/gui/ControlHost.h"
#include "platform/gui/Keys.h"
#include "platform/gui/QtBridge.h"

namespace {

// The state image of an item lives in a data role of its only column; the style draws the box from the
// check-state role, which is set only for items with a box.
constexpr int kStateImageRole = Qt::UserRole + 0x71;

QTreeWidgetItem* Item(HTREEITEM h) { return reinterpret_cast<QTreeWidgetItem*>(h); }
HTREEITEM Handle(QTreeWidgetItem* item) { return reinterpret_cast<HTREEITEM>(item); }

void ShowStateImage(QTreeWidgetItem* item, int image)
{
  item->setData(0, kStateImageRole, image);
  switch (image) {
    case 1: item->setData(0, Qt::CheckStateRole, Qt::Unchecked); break;
    case 2: item->setData(0, Qt::CheckStateRole, Qt::PartiallyChecked); break;
    case 3: item->setData(0, Qt::CheckStateRole, Qt::Checked); break;
    default: item->setData(0, Qt::CheckStateRole, QVariant()); break;
  }
}

}  // namespace

CMutiTreeCtrl::~CMutiTreeCtrl() = default;

BOOL CMutiTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
  if (!pParentWnd || !pParentWnd->GetWidget()) return FALSE;
  auto* tree = new platform::ControlHost<QTreeWidget>(this, pParentWnd->GetWidget());
  tree->setColumnCount(1);
  tree->header()->hide();
  tree->setSelectionMode(QAbstractItemView::SingleSelection);
  tree->setFrameShape((dwStyle & WS_BORDER) ? QFrame::Box : QFrame::NoFrame);
  if (!CreateControl(tree, nullptr, dwStyle, 0, rect, pParentWnd, nID)) return FALSE;
  platform::ForwardViewportEvents(tree);
  return TRUE;
}

HTREEITEM CMutiTreeCtrl::InsertItem(LPCTSTR lpszText, int iStateImage, HTREEITEM hParent)
{
  auto* tree = Widget<QTreeWidget>();
  if (!tree) return nullptr;
  auto* item = hParent ? new QTreeWidgetItem(Item(hParent)) : new QTreeWidgetItem(tree);
  item->setText(0, platform::ToQString(CString(lpszText ? lpszText : L"")));
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);  // never checked by Qt itself
  ShowStateImage(item, iStateImage < 0 || iStateImage > 15 ? 0 : iStateImage);
  return Handle(item);
}

BOOL CMutiTreeCtrl::DeleteItem(HTREEITEM hItem)
{
  if (!hItem) return FALSE;
  delete Item(hItem);
  return TRUE;
}

void CMutiTreeCtrl::DeleteAllItems()
{
  if (auto* tree = Widget<QTreeWidget>()) tree->clear();
}

HTREEITEM CMutiTreeCtrl::GetRootItem() const
{
  auto* tree = Widget<QTreeWidget>();
  return tree && tree->topLevelItemCount() ? Handle(tree->topLevelItem(0)) : nullptr;
}

HTREEITEM CMutiTreeCtrl::GetParentItem(HTREEITEM hItem) const { return hItem ? Handle(Item(hItem)->parent()) : nullptr; }

HTREEITEM CMutiTreeCtrl::GetChildItem(HTREEITEM hItem) const
{
  if (!hItem) return GetRootItem();
  return Item(hItem)->childCount() ? Handle(Item(hItem)->child(0)) : nullptr;
}

namespace {

// The sibling of an item step places away, or null.
QTreeWidgetItem* Sibling(QTreeWidget* tree, QTreeWidgetItem* item, int step)
{
  if (!tree || !item) return nullptr;
  if (QTreeWidgetItem* parent = item->parent()) {
    const int i = parent->indexOfChild(item) + step;
    return i >= 0 && i < parent->childCount() ? parent->child(i) : nullptr;
  }
  const int i = tree->indexOfTopLevelItem(item) + step;
  return i >= 0 && i < tree->topLevelItemCount() ? tree->topLevelItem(i) : nullptr;
}

}  // namespace

HTREEITEM CMutiTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const
{
  return Handle(Sibling(Widget<QTreeWidget>(), Item(hItem), 1));
}

HTREEITEM CMutiTreeCtrl::GetPrevSiblingItem(HTREEITEM hItem) const
{
  return Handle(Sibling(Widget<QTreeWidget>(), Item(hItem), -1));
}

CString CMutiTreeCtrl::GetItemText(HTREEITEM hItem) const
{
  return hItem ? platform::FromQString(Item(hItem)->text(0)) : CString();
}

HTREEITEM CMutiTreeCtrl::GetSelectedItem() const
{
  auto* tree = Widget<QTreeWidget>();
  if (!tree) return nullptr;
  const QList<QTreeWidgetItem*> selected = tree->selectedItems();
  return selected.isEmpty() ? nullptr : Handle(selected.front());
}

BOOL CMutiTreeCtrl::SelectItem(HTREEITEM hItem)
{
  auto* tree = Widget<QTreeWidget>();
  if (!tree) return FALSE;
  if (!hItem) {
    tree->clearSelection();
    return TRUE;
  }
  tree->setCurrentItem(Item(hItem));
  return TRUE;
}

void CMutiTreeCtrl::Expand(HTREEITEM hItem, BOOL bExpand)
{
  if (hItem) Item(hItem)->setExpanded(bExpand != FALSE);
}

CRect CMutiTreeCtrl::GetItemRect(HTREEITEM hItem) const
{
  auto* tree = Widget<QTreeWidget>();
  if (!tree || !hItem) return CRect();
  // The client area is the viewport.
  const QRect r = tree->visualItemRect(Item(hItem));
  return CRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
}

HTREEITEM CMutiTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
  auto* tree = Widget<QTreeWidget>();
  UINT flags = HT_NOWHERE;
  QTreeWidgetItem* item = nullptr;
  if (tree) {
    const QPoint vp(pt.x, pt.y);
    item = tree->itemAt(vp);
    if (item) {
      flags = HT_ON_ITEM_LABEL;
      if (item->data(0, kStateImageRole).toInt() > 0) {
        QStyleOptionViewItem opt;
        opt.initFrom(tree->viewport());
        opt.rect = tree->visualItemRect(item);
        opt.features |= QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        opt.text = item->text(0);
        opt.font = tree->font();
        opt.fontMetrics = QFontMetrics(tree->font());
        const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, tree);
        if (box.contains(vp)) flags = HT_ON_STATE_ICON;
      }
    }
  }
  if (pFlags) *pFlags = flags;
  return Handle(item);
}

UINT CMutiTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const
{
  if (!hItem) return 0;
  return StateImageBits(Item(hItem)->data(0, kStateImageRole).toInt()) & nStateMask;
}

BOOL CMutiTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask)
{
  if (!hItem) return FALSE;
  if (nStateMask & STATE_IMAGE_MASK) ShowStateImage(Item(hItem), (int)((nState & STATE_IMAGE_MASK) >> 12));
  return TRUE;
}

BOOL CMutiTreeCtrl::SetCheckState(HTREEITEM hItem, UINT nState, UINT nStateMask, BOOL bIncludeChildren)
{
  const BOOL ok = SetItemState(hItem, nState, nStateMask);
  const int image = (int)((nState & STATE_IMAGE_MASK) >> 12);
  if (ok && (nStateMask & STATE_IMAGE_MASK) && image > 0) {
    if (bIncludeChildren) SetChildren(hItem, image);
    SetParents(hItem, image);
  }
  return ok;
}

void CMutiTreeCtrl::ToggleItem(HTREEITEM hItem)
{
  if (!hItem) return;
  const int image = GetItemStateImage(hItem) == 3 ? 1 : 3;
  SetCheckState(hItem, StateImageBits(image), STATE_IMAGE_MASK, TRUE);
}

void CMutiTreeCtrl::SetChildren(HTREEITEM hItem, int iImage)
{
  for (HTREEITEM child = GetChildItem(hItem); child; child = GetNextSiblingItem(child)) {
    if (GetItemStateImage(child) > 0) SetItemState(child, StateImageBits(iImage), STATE_IMAGE_MASK);
    SetChildren(child, iImage);  // boxless children pass the state on to theirs
  }
}

void CMutiTreeCtrl::SetParents(HTREEITEM hItem, int iImage)
{
  for (;;) {
    HTREEITEM parent = GetParentItem(hItem);
    if (!parent) return;
    bool same = true;
    for (HTREEITEM s = GetNextSiblingItem(hItem); s && same; s = GetNextSiblingItem(s)) {
      const int image = GetItemStateImage(s);
      if (image > 0 && image != iImage) same = false;
    }
    for (HTREEITEM s = GetPrevSiblingItem(hItem); s && same; s = GetPrevSiblingItem(s)) {
      const int image = GetItemStateImage(s);
      if (image > 0 && image != iImage) same = false;
    }
    if (!same) {
      for (HTREEITEM a = parent; a; a = GetParentItem(a))
        if (GetItemStateImage(a) > 0) SetItemState(a, StateImageBits(2), STATE_IMAGE_MASK);
      return;
    }
    if (GetItemStateImage(parent) > 0) SetItemState(parent, StateImageBits(iImage), STATE_IMAGE_MASK);
    hItem = parent;
  }
}

void CMutiTreeCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
  UINT flags = 0;
  HTREEITEM hItem = HitTest(point, &flags);
  m_uLastHitFlags = flags;
  if (hItem && (flags & HT_ON_STATE_ICON)) {
    SelectItem(hItem);
    ToggleItem(hItem);
  }
  CControlWnd::OnLButtonDown(nFlags, point);
}

void CMutiTreeCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
  if (nChar == VK_SPACE) {
    HTREEITEM hItem = GetSelectedItem();
    if (hItem && GetItemStateImage(hItem) > 0) ToggleItem(hItem);
    return;
  }
  CControlWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

BOOL CMutiTreeCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  if (message == WM_NOTIFY && lParam) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->code == NM_CLICK) {
      // A click on a box was handled at the press.
      if (pResult) *pResult = (m_uLastHitFlags & HT_ON_STATE_ICON) ? 1 : 0;
      return TRUE;
    }
  }
  return CControlWnd::OnChildNotify(message, wParam, lParam, pResult);
}
