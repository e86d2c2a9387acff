/*
 * Puts a two-level item model and a tree view behind a Qt combo box. Groups are rows of the
 * model's root and items are their children, with roles on the nodes holding the data word, the
 * kind of node and the path. The class keeps no tree state of its own: ComboOf and ModelOf look
 * the objects up at each call, and where they give null the methods fail, return empty or do
 * nothing.
 */
#include "controls/TreeComboBox.h"

#include <QComboBox>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTreeView>

#include "platform/gui/QtBridge.h"

namespace {

constexpr int kDataRole = Qt::UserRole + 1;
constexpr int kIsItemRole = Qt::UserRole + 2;
constexpr int kPathRole = Qt::UserRole + 3;
// Counts tree rows, groups included. With a font height of 16, Create holds the open list to 20 *
// (16 + 4) + 4 = 404 pixels.
constexpr int kVisibleRows = 20;

QComboBox* ComboOf(const CTreeComboBox* c) { return qobject_cast<QComboBox*>(c->GetWidget()); }

QStandardItemModel* ModelOf(const CTreeComboBox* c)
{
  QComboBox* combo = ComboOf(c);
  return combo ? qobject_cast<QStandardItemModel*>(combo->model()) : nullptr;
}

// Makes the item the combo's current one: the combo takes a row of its root, so the root moves to the
// item's group for the call.
void MakeCurrent(QComboBox* combo, const QModelIndex& index)
{
  // For the third item of the second group, row 2 under the top root would mean the third group,
  // so the root has to be that item's parent while the row is set. The combo remembers the chosen
  // index itself, which is why the choice survives putting the root back.
  combo->setRootModelIndex(index.parent());
  combo->setCurrentIndex(index.row());
  combo->setRootModelIndex(QModelIndex());
  if (auto* tree = qobject_cast<QTreeView*>(combo->view())) tree->setRootIndex(QModelIndex());
}

}  // namespace

BOOL CTreeComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
  // The low two bits of a combo style select its kind, so CBS_DROPDOWN (2) becomes
  // CBS_DROPDOWNLIST (3) while the other bits pass through.
  if (!CComboBox::Create((dwStyle & ~0x3u) | CBS_DROPDOWNLIST, rect, pParentWnd, nID)) return FALSE;
  QComboBox* combo = ComboOf(this);
  // Model and tree get the combo as parent, so Qt deletes them with it.
  auto* model = new QStandardItemModel(combo);
  auto* tree = new QTreeView(combo);
  tree->setHeaderHidden(true);
  tree->setItemsExpandable(true);
  tree->setRootIsDecorated(true);
  combo->setModel(model);
  // setView moves the tree into the combo's popup container; only after this call does
  // parentWidget below return that container.
  combo->setView(tree);
  combo->setMaxVisibleItems(kVisibleRows);
  // A tree view is not limited by the visible-item count: its open list is held to that many rows here.
  if (QWidget* container = tree->parentWidget())
    container->setMaximumHeight(kVisibleRows * (tree->fontMetrics().height() + 4) + 4);
  return TRUE;
}

int CTreeComboBox::AddGroup(const CString& StrText)
{
  QStandardItemModel* model = ModelOf(this);
  if (!model) return -1;
  auto* group = new QStandardItem(platform::ToQString(StrText));
  // Shown and opened, never chosen.
  group->setFlags(Qt::ItemIsEnabled);
  group->setData(false, kIsItemRole);
  model->appendRow(group);
  if (auto* tree = qobject_cast<QTreeView*>(ComboOf(this)->view())) tree->expandAll();
  // The index is the group's row, which AddItem and GetItemCount expect; it holds until RemoveAll,
  // after which numbering starts again at 0.
  return model->rowCount() - 1;
}

bool CTreeComboBox::AddItem(int iGroup, const CString& StrText, DWORD_PTR data)
{
  QStandardItemModel* model = ModelOf(this);
  if (!model || iGroup < 0 || iGroup >= model->rowCount()) return false;
  auto* item = new QStandardItem(platform::ToQString(StrText));
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  item->setData(QVariant::fromValue<qulonglong>(data), kDataRole);
  item->setData(true, kIsItemRole);
  // The path is joined once, when the item is added, so GetSelectedPath needs no walk up the tree.
  item->setData(model->item(iGroup)->text() + QLatin1Char('\n') + item->text(), kPathRole);
  model->item(iGroup)->appendRow(item);
  // expandAll opens only the nodes that exist at the time, so it is repeated after each insertion.
  if (auto* tree = qobject_cast<QTreeView*>(ComboOf(this)->view())) tree->expandAll();
  return true;
}

void CTreeComboBox::RemoveAll()
{
  if (QStandardItemModel* model = ModelOf(this)) model->clear();
}

bool CTreeComboBox::SelectItemData(DWORD_PTR data)
{
  QStandardItemModel* model = ModelOf(this);
  if (!model) return false;
  // Groups are searched in order and only their children are compared. Each child got its data in
  // AddItem, so 0 is an ordinary value to search for; among duplicates the earliest wins.
  for (int g = 0; g < model->rowCount(); ++g) {
    QStandardItem* group = model->item(g);
    for (int i = 0; i < group->rowCount(); ++i)
      if (group->child(i)->data(kDataRole).toULongLong() == data) {
        MakeCurrent(ComboOf(this), group->child(i)->index());
        return true;
      }
  }
  return false;
}

bool CTreeComboBox::GetSelectedItemData(DWORD_PTR& data) const
{
  QComboBox* combo = ComboOf(this);
  // With nothing chosen, currentData returns an invalid value that reads as false, just as a
  // group's flag does. The output is then left untouched, and the return value is what tells a
  // data word of 0 from no choice.
  if (!combo || !combo->currentData(kIsItemRole).toBool()) return false;
  data = (DWORD_PTR)combo->currentData(kDataRole).toULongLong();
  return true;
}

CString CTreeComboBox::GetSelectedText() const
{
  QComboBox* combo = ComboOf(this);
  if (!combo || !combo->currentData(kIsItemRole).toBool()) return CString();
  return platform::FromQString(combo->currentText());
}

CString CTreeComboBox::GetSelectedPath() const
{
  QComboBox* combo = ComboOf(this);
  if (!combo || !combo->currentData(kIsItemRole).toBool()) return CString();
  return platform::FromQString(combo->currentData(kPathRole).toString());
}

int CTreeComboBox::GetGroupCount() const
{
  QStandardItemModel* model = ModelOf(this);
  return model ? model->rowCount() : 0;
}

int CTreeComboBox::GetItemCount(int iGroup) const
{
  QStandardItemModel* model = ModelOf(this);
  // An unknown group and an empty one both give 0.
  return model && iGroup >= 0 && iGroup < model->rowCount() ? model->item(iGroup)->rowCount() : 0;
}

void CTreeComboBox::ShowTree(bool show)
{
  if (QComboBox* combo = ComboOf(this)) show ? combo->showPopup() : combo->hidePopup();
}
