/*
 * Connects Qt's item views to Win32-style owner drawing. Both virtual overrides first ask
 * Active(), and while it says no the standard Qt delegate does the work. Otherwise the item's row,
 * user data and state are packed in a record on the stack and sent synchronously to the control's
 * parent, which answers by drawing through the record's DC or by changing its size fields. The
 * finished picture is then copied to the view.
 */
#include "platform/gui/OwnerDrawItems.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

#include "platform/gui/DC.h"

namespace platform {

OwnerDrawItemDelegate::OwnerDrawItemDelegate(CControlWnd* owner, UINT ctlType, std::function<bool()> ownerDrawn,
                                             QObject* parent)
    : QStyledItemDelegate(parent), m_owner(owner), m_widget(owner->GetWidget()), m_ctlType(ctlType),
      m_ownerDrawn(std::move(ownerDrawn))
{
}

// The order matters: the widget must still map to this owner before the callback runs, and the
// overrides touch m_owner only after this test has passed.
bool OwnerDrawItemDelegate::Active() const { return CWnd::FromWidget(m_widget) == m_owner && m_ownerDrawn(); }

// The record, the DC and its handle live only for this call, so a handler must not keep them. The
// item rectangle starts at (0, 0) because the picture holds this item alone; paint() moves it to
// its place in the view.
void OwnerDrawItemDelegate::DrawItem(CControlWnd* owner, UINT ctlType, int item, UINT state, DWORD_PTR data, QImage* image)
{
  CDC dc;
  dc.AttachImage(image);
  DRAWITEMSTRUCT dis;
  dis.CtlType = ctlType;
  dis.CtlID = (UINT)owner->GetDlgCtrlID();
  dis.itemID = (UINT)item;
  dis.itemAction = ODA_DRAWENTIRE;
  dis.itemState = state;
  dis.hwndItem = owner->m_hWnd;
  dis.hDC = dc.GetSafeHdc();
  dis.rcItem = CRect(0, 0, image->width(), image->height());
  dis.itemData = data;
  if (CWnd* parent = owner->GetParent()) parent->SendMessage(WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

void OwnerDrawItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
  if (!Active()) return QStyledItemDelegate::paint(painter, option, index);
  const QRect r = option.rect;
  if (r.isEmpty()) return;
  QImage image(r.size(), QImage::Format_RGB32);
  image.fill(option.palette.color(QPalette::Base));
  // Qt flags an enabled item while Win32 flags a disabled one, so that test is inverted. A
  // selected, focused, enabled item yields ODS_SELECTED | ODS_FOCUS.
  const UINT state = ((option.state & QStyle::State_Selected) ? ODS_SELECTED : 0) |
                     ((option.state & QStyle::State_HasFocus) ? ODS_FOCUS : 0) |
                     ((option.state & QStyle::State_Enabled) ? 0 : ODS_DISABLED);
  DrawItem(m_owner, m_ctlType, index.row(), state, (DWORD_PTR)index.data(Qt::UserRole).toULongLong(), &image);
  painter->drawImage(r.topLeft(), image);
}

QSize OwnerDrawItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
  // Qt's own size goes into the record first, so it stands when there is no parent or the handler
  // changes nothing.
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  if (!Active()) return size;
  MEASUREITEMSTRUCT mis;
  mis.CtlType = m_ctlType;
  mis.CtlID = (UINT)m_owner->GetDlgCtrlID();
  mis.itemID = (UINT)index.row();
  mis.itemWidth = (UINT)size.width();
  mis.itemHeight = (UINT)size.height();
  mis.itemData = (DWORD_PTR)index.data(Qt::UserRole).toULongLong();
  if (CWnd* parent = m_owner->GetParent()) parent->SendMessage(WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
  // A height answered as 0 becomes 1, so a row keeps at least one pixel.
  return QSize((int)mis.itemWidth, std::max(1, (int)mis.itemHeight));
}

}  // namespace platform
