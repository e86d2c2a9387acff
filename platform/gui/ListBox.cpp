#include "platform/gui/ListBox.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

#include "platform/gui/ControlHost.h"
#include "platform/gui/DC.h"
#include "platform/gui/QtBridge.h"

namespace {

QListWidget* List(const CListBox* c) { return qobject_cast<QListWidget*>(c->GetWidget()); }

int Find(const QListWidget* list, int startAfter, const QString& text, bool exact)
{
  const int n = list->count();
  if (n == 0) return LB_ERR;
  const int first = startAfter < -1 || startAfter >= n ? 0 : startAfter + 1;
  for (int k = 0; k < n; ++k) {
    const int i = (first + k) % n;
    const QString item = list->item(i)->text();
    if (exact ? item.compare(text, Qt::CaseInsensitive) == 0 : item.startsWith(text, Qt::CaseInsensitive)) return i;
  }
  return LB_ERR;
}

// Draws and measures owner-drawn items through the window messages.
class OwnerDrawDelegate : public QStyledItemDelegate
{
public:
  OwnerDrawDelegate(CListBox* owner, QObject* parent) : QStyledItemDelegate(parent), m_owner(owner), m_widget(owner->GetWidget()) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
  {
    if (!Alive() || !m_owner->AreItemsOwnerDrawn()) return QStyledItemDelegate::paint(painter, option, index);
    const UINT state = ((option.state & QStyle::State_Selected) ? ODS_SELECTED : 0) |
                       ((option.state & QStyle::State_HasFocus) ? ODS_FOCUS : 0) |
                       ((option.state & QStyle::State_Enabled) ? 0 : ODS_DISABLED);
    platform::SendDrawItem(m_owner, ODT_LISTBOX, index.row(), state, (DWORD_PTR)index.data(Qt::UserRole).toULongLong(),
                           painter, option.rect, option.palette.color(QPalette::Base));
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
  {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (!Alive() || !m_owner->AreItemsOwnerDrawn()) return size;
    return platform::SendMeasureItem(m_owner, ODT_LISTBOX, index.row(), (DWORD_PTR)index.data(Qt::UserRole).toULongLong(),
                                     size);
  }

private:
  bool Alive() const { return CWnd::FromWidget(m_widget) == m_owner; }
  CListBox* m_owner;
  QWidget* m_widget;
};

}  // namespace

CListBox::~CListBox()
{
  if (m_hWnd) DestroyWindow();
}

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
  if (!pParentWnd || !pParentWnd->GetWidget()) return FALSE;
  auto* list = new platform::ControlHost<QListWidget>(this, pParentWnd->GetWidget());
  list->setSelectionMode((dwStyle & LBS_EXTENDEDSEL) ? QAbstractItemView::ExtendedSelection
                         : (dwStyle & LBS_MULTIPLESEL) ? QAbstractItemView::MultiSelection
                                                       : QAbstractItemView::SingleSelection);
  list->setFrameShape((dwStyle & WS_BORDER) ? QFrame::Box : QFrame::NoFrame);
  list->setVerticalScrollBarPolicy((dwStyle & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  list->setHorizontalScrollBarPolicy((dwStyle & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  list->setUniformItemSizes(!(dwStyle & LBS_OWNERDRAWVARIABLE));
  if (!CreateControl(list, nullptr, dwStyle, 0, rect, pParentWnd, nID)) return FALSE;
  m_nItemHeight = 0;
  list->setItemDelegate(new OwnerDrawDelegate(this, list));
  platform::ForwardViewportEvents(list);
  platform::ConnectControl(this, list, &QListWidget::itemSelectionChanged, [this] {
    if (!m_bQuiet && (GetStyle() & LBS_NOTIFY)) NotifyCommand(LBN_SELCHANGE);
  });
  return TRUE;
}

BOOL CListBox::OnWidgetEvent(QEvent* e)
{
  if (GetStyle() & LBS_NOTIFY) {
    if (e->type() == QEvent::FocusIn) NotifyCommand(LBN_SETFOCUS);
    if (e->type() == QEvent::FocusOut) NotifyCommand(LBN_KILLFOCUS);
  }
  return FALSE;
}

BOOL CListBox::OnViewportEvent(QEvent* e)
{
  if (e->type() != QEvent::MouseButtonDblClick || !(GetStyle() & LBS_NOTIFY)) return FALSE;
  const auto* me = static_cast<QMouseEvent*>(e);
  if (me->button() == Qt::LeftButton && List(this)->itemAt(me->position().toPoint())) NotifyCommand(LBN_DBLCLK);
  return FALSE;
}

int CListBox::GetCount() const { return (int)const_cast<CListBox*>(this)->SendMessage(LB_GETCOUNT); }
int CListBox::GetCurSel() const { return (int)const_cast<CListBox*>(this)->SendMessage(LB_GETCURSEL); }
int CListBox::SetCurSel(int nSelect) { return (int)SendMessage(LB_SETCURSEL, (WPARAM)nSelect); }
int CListBox::GetCaretIndex() const { return (int)const_cast<CListBox*>(this)->SendMessage(LB_GETCARETINDEX); }
int CListBox::SetCaretIndex(int nIndex) { return (int)SendMessage(LB_SETCARETINDEX, (WPARAM)nIndex); }
int CListBox::GetSel(int nIndex) const { return (int)const_cast<CListBox*>(this)->SendMessage(LB_GETSEL, (WPARAM)nIndex); }
int CListBox::SetSel(int nIndex, BOOL bSelect) { return (int)SendMessage(LB_SETSEL, (WPARAM)bSelect, (LPARAM)nIndex); }
int CListBox::GetSelCount() const { return (int)const_cast<CListBox*>(this)->SendMessage(LB_GETSELCOUNT); }
int CListBox::GetSelItems(int nMaxItems, int* rgIndex) const
{
  return (int)const_cast<CListBox*>(this)->SendMessage(LB_GETSELITEMS, (WPARAM)nMaxItems, reinterpret_cast<LPARAM>(rgIndex));
}
int CListBox::AddString(LPCTSTR lpszItem) { return (int)SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszItem)); }
int CListBox::InsertString(int nIndex, LPCTSTR lpszItem)
{
  return (int)SendMessage(LB_INSERTSTRING, (WPARAM)nIndex, reinterpret_cast<LPARAM>(lpszItem));
}
int CListBox::DeleteString(UINT nIndex) { return (int)SendMessage(LB_DELETESTRING, nIndex); }
void CListBox::ResetContent() { SendMessage(LB_RESETCONTENT); }
int CListBox::GetText(int nIndex, LPTSTR lpszBuffer) const
{
  return (int)const_cast<CListBox*>(this)->SendMessage(LB_GETTEXT, (WPARAM)nIndex, reinterpret_cast<LPARAM>(lpszBuffer));
}
void CListBox::GetText(int nIndex, CString& rString) const
{
  const int n = GetTextLen(nIndex);
  if (n == LB_ERR) {
    rString.Empty();
    return;
  }
  std::wstring buffer((size_t)n + 1, L'\0');
  GetText(nIndex, buffer.data());
  buffer.resize((size_t)n);
  rString = CString(buffer);
}
int CListBox::GetTextLen(int nIndex) const { return (int)const_cast<CListBox*>(this)->SendMessage(LB_GETTEXTLEN, (WPARAM)nIndex); }
int CListBox::FindString(int nStartAfter, LPCTSTR lpszItem) const
{
  return (int)const_cast<CListBox*>(this)->SendMessage(LB_FINDSTRING, (WPARAM)nStartAfter, reinterpret_cast<LPARAM>(lpszItem));
}
int CListBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
{
  return (int)const_cast<CListBox*>(this)->SendMessage(LB_FINDSTRINGEXACT, (WPARAM)nIndexStart, reinterpret_cast<LPARAM>(lpszFind));
}
int CListBox::SelectString(int nStartAfter, LPCTSTR lpszItem)
{
  return (int)SendMessage(LB_SELECTSTRING, (WPARAM)nStartAfter, reinterpret_cast<LPARAM>(lpszItem));
}
DWORD_PTR CListBox::GetItemData(int nIndex) const { return (DWORD_PTR)const_cast<CListBox*>(this)->SendMessage(LB_GETITEMDATA, (WPARAM)nIndex); }
int CListBox::SetItemData(int nIndex, DWORD_PTR dwItemData) { return (int)SendMessage(LB_SETITEMDATA, (WPARAM)nIndex, (LPARAM)dwItemData); }
int CListBox::GetTopIndex() const { return (int)const_cast<CListBox*>(this)->SendMessage(LB_GETTOPINDEX); }
int CListBox::SetTopIndex(int nIndex) { return (int)SendMessage(LB_SETTOPINDEX, (WPARAM)nIndex); }
int CListBox::GetItemHeight(int nIndex) const { return (int)const_cast<CListBox*>(this)->SendMessage(LB_GETITEMHEIGHT, (WPARAM)nIndex); }
int CListBox::SetItemHeight(int nIndex, UINT cyItemHeight) { return (int)SendMessage(LB_SETITEMHEIGHT, (WPARAM)nIndex, (LPARAM)cyItemHeight); }
int CListBox::GetItemRect(int nIndex, LPRECT lpRect) const
{
  return (int)const_cast<CListBox*>(this)->SendMessage(LB_GETITEMRECT, (WPARAM)nIndex, reinterpret_cast<LPARAM>(lpRect));
}
UINT CListBox::ItemFromPoint(CPoint pt, BOOL& bOutside) const
{
  const DWORD r = (DWORD)const_cast<CListBox*>(this)->SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM((WORD)pt.x, (WORD)pt.y));
  bOutside = HIWORD(r) != 0;
  return LOWORD(r);
}

LRESULT CListBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  QListWidget* list = List(this);
  if (!list) return CControlWnd::DefWindowProc(message, wParam, lParam);
  const int count = list->count();
  const int index = (int)(LONG)wParam;
  const auto text = [&]() { return platform::ToQString(reinterpret_cast<LPCTSTR>(lParam) ? reinterpret_cast<LPCTSTR>(lParam) : L""); };
  const bool single = list->selectionMode() == QAbstractItemView::SingleSelection;
  struct Quiet
  {
    CListBox* c;
    bool old;
    explicit Quiet(CListBox* box) : c(box), old(box->m_bQuiet) { c->m_bQuiet = true; }
    ~Quiet() { c->m_bQuiet = old; }
  };
  switch (message) {
    case LB_GETCOUNT: return count;
    case LB_GETCURSEL: {
      if (single) {
        const QList<QListWidgetItem*> selected = list->selectedItems();
        return selected.isEmpty() ? LB_ERR : list->row(selected.front());
      }
      return list->currentRow();
    }
    case LB_GETCARETINDEX: return count == 0 ? LB_ERR : list->currentRow();
    case LB_SETCARETINDEX: {
      if (index < 0 || index >= count) return LB_ERR;
      Quiet quiet(this);
      list->setCurrentRow(index, QItemSelectionModel::NoUpdate);
      return 0;
    }
    case LB_SETCURSEL: {
      if (!single) return LB_ERR;
      Quiet quiet(this);
      list->clearSelection();
      if (index < 0 || index >= count) return index == -1 ? LB_ERR : LB_ERR;
      list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
      list->scrollToItem(list->item(index));
      return index;
    }
    case LB_GETSEL:
      if (index < 0 || index >= count) return LB_ERR;
      return list->item(index)->isSelected() ? 1 : 0;
    case LB_SETSEL: {
      if (single) return LB_ERR;
      Quiet quiet(this);
      const int which = (int)(LONG)lParam;
      if (which == -1) {
        for (int i = 0; i < count; ++i) list->item(i)->setSelected(wParam != 0);
        return 0;
      }
      if (which < 0 || which >= count) return LB_ERR;
      list->item(which)->setSelected(wParam != 0);
      return 0;
    }
    case LB_GETSELCOUNT: return single ? LB_ERR : (LRESULT)list->selectedItems().size();
    case LB_GETSELITEMS: {
      if (single) return LB_ERR;
      auto* out = reinterpret_cast<int*>(lParam);
      int n = 0;
      for (int i = 0; i < count && n < index; ++i)
        if (list->item(i)->isSelected()) {
          if (out) out[n] = i;
          ++n;
        }
      return n;
    }
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
      Quiet quiet(this);
      const QString item = text();
      int at = message == LB_INSERTSTRING ? (index < 0 ? count : index) : count;
      if (message == LB_INSERTSTRING && index > count) return LB_ERR;
      if (message == LB_ADDSTRING && (GetStyle() & LBS_SORT)) {
        at = 0;
        while (at < count && list->item(at)->text().compare(item, Qt::CaseInsensitive) <= 0) ++at;
      }
      auto* added = new QListWidgetItem(item);
      if (m_nItemHeight > 0) added->setSizeHint(QSize(0, m_nItemHeight));
      list->insertItem(at, added);
      return at;
    }
    case LB_DELETESTRING: {
      if (index < 0 || index >= count) return LB_ERR;
      Quiet quiet(this);
      delete list->takeItem(index);
      return list->count();
    }
    case LB_RESETCONTENT: {
      Quiet quiet(this);
      list->clear();
      return 0;
    }
    case LB_GETTEXT:
    case LB_GETTEXTLEN: {
      if (index < 0 || index >= count) return LB_ERR;
      const CString item = platform::FromQString(list->item(index)->text());
      if (message == LB_GETTEXTLEN) return item.GetLength();
      auto* buffer = reinterpret_cast<LPTSTR>(lParam);
      if (!buffer) return LB_ERR;
      wmemcpy(buffer, item.GetString(), (size_t)item.GetLength());
      buffer[item.GetLength()] = 0;
      return item.GetLength();
    }
    case LB_FINDSTRING: return Find(list, index, text(), false);
    case LB_FINDSTRINGEXACT: return Find(list, index, text(), true);
    case LB_SELECTSTRING: {
      const int found = Find(list, index, text(), false);
      if (found == LB_ERR || !single) return found == LB_ERR ? LB_ERR : found;
      DefWindowProc(LB_SETCURSEL, (WPARAM)found, 0);
      return found;
    }
    case LB_GETITEMDATA:
      if (index < 0 || index >= count) return LB_ERR;
      return (LRESULT)list->item(index)->data(Qt::UserRole).toULongLong();
    case LB_SETITEMDATA:
      if (index < 0 || index >= count) return LB_ERR;
      list->item(index)->setData(Qt::UserRole, QVariant::fromValue<qulonglong>((qulonglong)lParam));
      return 0;
    case LB_GETTOPINDEX: {
      QListWidgetItem* top = list->itemAt(QPoint(1, 1));
      return top ? list->row(top) : 0;
    }
    case LB_SETTOPINDEX:
      if (index < 0 || index >= count) return LB_ERR;
      list->scrollToItem(list->item(index), QAbstractItemView::PositionAtTop);
      return 0;
    case LB_GETITEMHEIGHT: {
      if (m_nItemHeight > 0) return m_nItemHeight;
      if (count > 0) return list->visualItemRect(list->item(std::clamp(index, 0, count - 1))).height();
      return list->fontMetrics().height();
    }
    case LB_SETITEMHEIGHT: {
      m_nItemHeight = (int)LOWORD((DWORD)lParam);
      for (int i = 0; i < count; ++i) list->item(i)->setSizeHint(QSize(0, m_nItemHeight));
      return 0;
    }
    case LB_GETITEMRECT: {
      auto* r = reinterpret_cast<LPRECT>(lParam);
      if (!r || index < 0 || index >= count) return LB_ERR;
      const QRect q = list->visualItemRect(list->item(index));
      *r = platform::FromQRect(q);
      return 0;
    }
    case LB_ITEMFROMPOINT: {
      const QPoint p((short)LOWORD((DWORD)lParam), (short)HIWORD((DWORD)lParam));
      if (QListWidgetItem* hit = list->itemAt(p)) return MAKELONG((WORD)list->row(hit), 0);
      return MAKELONG((WORD)std::max(0, count - 1), 1);
    }
    default:
      return CControlWnd::DefWindowProc(message, wParam, lParam);
  }
}
