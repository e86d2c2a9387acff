/*
 * Serves the Win32 LVM_ messages on top of a Qt tree view that lays out rows, columns and the
 * header, while texts, states, colors and images live in the control's own records. Many public
 * methods just pack their arguments into a message, so DefWindowProc does the work and leans on
 * Impl for state changes, geometry and painting. Mouse and key input arrives there as WM_
 * messages, and the Qt view is kept from acting on it. Painting enters through two hooks:
 * BeginPaint stores the parent's custom-draw answer and PaintRow reads it for its row.
 * Notifications reach the parent while a change is under way, and the parent may delete rows or
 * the window, so handles and indexes are tested again afterwards. The records and the Qt model
 * must change together, or their row numbers drift apart.
 */
#include "platform/gui/ListCtrl.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>
#include <numeric>
#include <optional>
#include <vector>

#include "platform/gui/DC.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/ItemView.h"
#include "platform/gui/Keys.h"
#include "platform/gui/Pen.h"
#include "platform/gui/QtBridge.h"
#include "platform/gui/SystemInfo.h"

namespace {

constexpr int kCellPad = 6;   // text inset of a cell
constexpr int kLabelPad = 2;  // text inset of the first column's label
// Buffer size for a text that the parent copies in on LVN_GETDISPINFO. The last place is kept for
// the terminator, so a copied text has at most 259 characters; a parent that points pszText at its
// own string isn't bound by this.
constexpr int kDispInfoChars = 260;

}  // namespace

// The Qt model and host and the control's records are held by CListCtrl::Impl, so they share its linkage.
namespace listctrl_detail {

// The rows and columns the Qt view lays out; the texts live in the control.
class ListModel : public QAbstractTableModel
{
public:
  explicit ListModel(QObject* parent) : QAbstractTableModel(parent) {}

  // A valid parent means the children of a row, and a flat list has none.
  int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_rows; }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override
  {
    // One column is reported even without titles, so that a row always has an index in column 0
    // for the geometry code to ask about.
    return parent.isValid() ? 0 : std::max<int>(1, (int)m_titles.size());
  }
  // No role is answered, because PaintRow draws the cells from the control's records; the model
  // supplies counts and header titles.
  QVariant data(const QModelIndex&, int) const override { return QVariant(); }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override
  {
    // The placeholder column of a list without titles ends here: columnCount answers 1 while
    // m_titles is empty.
    if (orientation != Qt::Horizontal || section < 0 || section >= (int)m_titles.size()) return QVariant();
    if (role == Qt::DisplayRole) return m_titles[(size_t)section];
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(m_alignments[(size_t)section] | Qt::AlignVCenter);
    return QVariant();
  }

  // Qt takes an inclusive range: one row at 3 is announced as 3..3. The position must lie in
  // 0..m_rows.
  void InsertRows(int at, int n)
  {
    if (n <= 0) return;
    beginInsertRows(QModelIndex(), at, at + n - 1);
    m_rows += n;
    endInsertRows();
  }
  // The begin call has to come while m_rows still counts the old rows.
  void RemoveRows(int at, int n)
  {
    if (n <= 0) return;
    beginRemoveRows(QModelIndex(), at, at + n - 1);
    m_rows -= n;
    endRemoveRows();
  }
  // Every index the view held is invalid after a reset, so callers must fetch new ones from the
  // model.
  void ResetRows(int n)
  {
    beginResetModel();
    m_rows = n;
    endResetModel();
  }
  void InsertColumn(int at, const QString& title, Qt::Alignment alignment)
  {
    // The model always has one column; the first real one takes its place.
    const bool first = m_titles.empty();
    // The first title takes columnCount from 1 to 1, and announcing an insertion would make the
    // view count 2. With the second title the count really grows and the insertion is announced.
    if (!first) beginInsertColumns(QModelIndex(), at, at);
    m_titles.insert(m_titles.begin() + at, title);
    m_alignments.insert(m_alignments.begin() + at, alignment);
    if (!first) endInsertColumns();
    else Q_EMIT headerDataChanged(Qt::Horizontal, 0, 0);
  }
  void RemoveColumn(int at)
  {
    // Removing the only title leaves columnCount at 1, so Qt hears of a changed header instead.
    // From 3 titles the count falls to 2 and the removal is announced.
    const bool last = m_titles.size() == 1;
    if (!last) beginRemoveColumns(QModelIndex(), at, at);
    m_titles.erase(m_titles.begin() + at);
    m_alignments.erase(m_alignments.begin() + at);
    if (!last) endRemoveColumns();
    else Q_EMIT headerDataChanged(Qt::Horizontal, 0, 0);
  }
  // The position must be that of an existing title; callers test it against the control's columns,
  // which are kept in step with the titles.
  void SetTitle(int at, const QString& title, Qt::Alignment alignment)
  {
    m_titles[(size_t)at] = title;
    m_alignments[(size_t)at] = alignment;
    Q_EMIT headerDataChanged(Qt::Horizontal, at, at);
  }

private:
  int m_rows = 0;
  std::vector<QString> m_titles;
  // Runs parallel to m_titles: inserting, erasing and setting touch both at the same position.
  std::vector<Qt::Alignment> m_alignments;
};

// A named host without behavior of its own; Create sets its rowPainter and beginPaint to reach
// Impl.
class ListHost : public platform::ItemViewHost<QTreeView>
{
public:
  using ItemViewHost::ItemViewHost;
};

struct Cell
{
  CString text;
  // Set when the text was given as LPSTR_TEXTCALLBACK. The stored text is then empty, and
  // Impl::Text asks the parent at each read.
  bool callback = false;
};

// The record of a row in a list without LVS_OWNERDATA. The cells may be fewer than the columns:
// they grow when a sub-item's text is set, and a sub-item past their end reads as empty.
struct Item
{
  std::vector<Cell> cells;  // by sub-item
  // May hold I_IMAGECALLBACK, for which Impl::Image asks the parent.
  int image = 0;
  // LVIS_ flags together with the state image index in bits 12 to 15: 0x2000 is index 2, a checked
  // box.
  UINT state = 0;
  LPARAM lParam = 0;
  // Counted in widths of a small image, not in pixels: 2 with 16-pixel images shifts the row by
  // 32.
  int indent = 0;
};

struct Column
{
  CString title;
  int fmt = LVCFMT_LEFT;
  // The cell this column shows. It need not equal the column's position; without LVCF_SUBITEM the
  // position at insertion is taken.
  int subItem = 0;
  int headerFlags = 0;  // HDF_SORTUP / HDF_SORTDOWN
  // Kept for callers that use HDI_LPARAM; drawing and sorting don't look at it.
  LPARAM headerParam = 0;
};

}  // namespace listctrl_detail

using listctrl_detail::Cell;
using listctrl_detail::Column;
using listctrl_detail::Item;
using listctrl_detail::ListHost;
using listctrl_detail::ListModel;

namespace {

// Qt aligns the header titles and DrawText aligns the cells, so a column format is translated here
// for the one and in DrawTextAlignment for the other. The mask strips the other LVCFMT_ bits,
// which would spoil the match.
Qt::Alignment AlignmentOf(int fmt)
{
  switch (fmt & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT: return Qt::AlignRight;
    case LVCFMT_CENTER: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
  }
}

UINT DrawTextAlignment(int fmt)
{
  switch (fmt & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT: return DT_RIGHT;
    case LVCFMT_CENTER: return DT_CENTER;
    default: return DT_LEFT;
  }
}

}  // namespace

// Create assigns a fresh record, so nothing set on the control before that survives, and a control
// created again starts empty.
struct CListCtrl::Impl
{
  CListCtrl* owner;
  // Null before Create and after a failed one; DefWindowProc then leaves messages to the base
  // class.
  ListHost* view = nullptr;
  ListModel* model = nullptr;
  std::vector<Item> items;        // not for owner-data lists
  std::vector<UINT> ownerStates;  // owner-data lists: selection and focus per row
  int ownerCount = 0;
  std::vector<Column> columns;
  DWORD exStyle = 0;
  // The image lists are held by pointer and not freed here, so whoever sets one must keep it alive
  // while it is set.
  CImageList* smallImages = nullptr;
  // Stored and handed back only; rows are drawn with the small and the state images.
  CImageList* normalImages = nullptr;
  CImageList* stateImages = nullptr;
  // CLR_NONE stands for a color not set: the background and the text then follow the system
  // colors, and the text background follows the list's background.
  COLORREF bkColor = CLR_NONE;
  COLORREF textColor = CLR_NONE;
  COLORREF textBkColor = CLR_NONE;
  int mark = -1;  // the selection mark: where Shift ranges start
  // The row and parts hit by the last button press, -1 for none. A release compares itself with
  // them before it toggles a check box.
  int pressItem = -1;
  UINT pressFlags = 0;
  // The parent's answer to CDDS_PREPAINT. Without CDRF_NOTIFYITEMDRAW in it, PaintRow sends no
  // custom-draw notifications for rows or cells.
  LRESULT paintAnswer = CDRF_DODEFAULT;
  // The row range of the last LVN_ODCACHEHINT, so that repainting the same rows doesn't make the
  // parent fetch them again. {-1, -1} matches no range and makes the next paint send one.
  std::pair<int, int> lastHint{-1, -1};

  explicit Impl(CListCtrl* o) : owner(o) {}

  bool OwnerData() const { return (owner->GetStyle() & LVS_OWNERDATA) != 0; }
  bool Report() const { return (owner->GetStyle() & LVS_TYPEMASK) == LVS_REPORT; }
  bool SingleSel() const { return (owner->GetStyle() & LVS_SINGLESEL) != 0; }
  bool FullRow() const { return (exStyle & LVS_EX_FULLROWSELECT) != 0; }
  bool CheckBoxes() const { return (exStyle & LVS_EX_CHECKBOXES) != 0; }
  int Count() const { return OwnerData() ? ownerCount : (int)items.size(); }
  bool Valid(int i) const { return i >= 0 && i < Count(); }
  int ColumnCount() const { return (int)columns.size(); }

  COLORREF Background() const { return bkColor == CLR_NONE ? GetSysColor(COLOR_WINDOW) : bkColor; }
  COLORREF Foreground() const { return textColor == CLR_NONE ? GetSysColor(COLOR_WINDOWTEXT) : textColor; }
  COLORREF TextBackground() const { return textBkColor == CLR_NONE ? Background() : textBkColor; }

  // Items --------------------------------------------------------------------------------------------
  UINT State(int i) const
  {
    if (!Valid(i)) return 0;
    return OwnerData() ? ownerStates[(size_t)i] : items[(size_t)i].state;
  }
  // Writes without checks or notifications, so the index must be valid. An owner-data row keeps
  // only these four flags: a state image index is dropped, and such a row has no check box.
  void StoreState(int i, UINT state)
  {
    if (OwnerData()) ownerStates[(size_t)i] = state & (LVIS_SELECTED | LVIS_FOCUSED | LVIS_DROPHILITED | LVIS_CUT);
    else items[(size_t)i].state = state;
  }
  LPARAM Param(int i) const { return !OwnerData() && Valid(i) ? items[(size_t)i].lParam : 0; }
  // 0 means no state image, 1 an unchecked and 2 a checked box.
  int StateIndex(int i) const { return (int)((State(i) & LVIS_STATEIMAGEMASK) >> 12); }
  // A state image list takes precedence over the size of the drawn check boxes.
  int StateWidth() const { return stateImages ? platform::ImageWidth(stateImages) : CheckBoxes() ? platform::kCheckBoxCell : 0; }
  // Apply takes the focus from the old row before it gives it to a new one, so the first hit is
  // the answer. Without a focused row the scan runs through the whole list.
  int Focused() const
  {
    for (int i = 0, n = Count(); i < n; ++i)
      if (State(i) & LVIS_FOCUSED) return i;
    return -1;
  }

  // The text of a cell, from the parent when the item asks for it.
  CString Text(int i, int sub) const
  {
    if (!Valid(i)) return CString();
    if (!OwnerData()) {
      const Item& item = items[(size_t)i];
      // A stored text ends here, while a callback cell goes on to ask the parent. A sub-item
      // without a cell is empty and the parent isn't asked.
      if (sub < (int)item.cells.size() && !item.cells[(size_t)sub].callback) return item.cells[(size_t)sub].text;
      if (sub >= (int)item.cells.size()) return CString();
    }
    wchar_t buffer[kDispInfoChars] = {};
    NMLVDISPINFO info;
    info.item.mask = LVIF_TEXT;
    info.item.iItem = i;
    info.item.iSubItem = sub;
    info.item.pszText = buffer;
    info.item.cchTextMax = kDispInfoChars;
    info.item.lParam = Param(i);
    owner->NotifyParent(&info.hdr, LVN_GETDISPINFO);
    // The parent may fill the buffer or point pszText at a string of its own. It is copied before
    // the return, so that string needs to last only until then. A null pointer or the callback
    // marker counts as empty.
    if (!info.item.pszText || info.item.pszText == LPSTR_TEXTCALLBACK) return CString();
    // A parent that fills all the places may leave no terminator; this one stops the copy within
    // the buffer.
    if (info.item.pszText == buffer) buffer[kDispInfoChars - 1] = 0;
    return CString(info.item.pszText);
  }
  int Image(int i) const
  {
    if (!Valid(i)) return -1;
    // Owner-data rows have no stored image, so the parent is asked each time, as it is for
    // I_IMAGECALLBACK.
    if (!OwnerData() && items[(size_t)i].image != I_IMAGECALLBACK) return items[(size_t)i].image;
    NMLVDISPINFO info;
    info.item.mask = LVIF_IMAGE;
    info.item.iItem = i;
    info.item.lParam = Param(i);
    owner->NotifyParent(&info.hdr, LVN_GETDISPINFO);
    return info.item.iImage;
  }

  // A change of item i with LVN_ITEMCHANGING and LVN_ITEMCHANGED; false when refused or the list died.
  struct Change
  {
    UINT state = 0;
    UINT stateMask = 0;
    // An empty optional leaves the field alone, so that setting 0 or an empty text can be told
    // from setting nothing.
    std::optional<LPARAM> lParam;
    std::optional<int> image;
    std::optional<CString> text;
  };
  // A change to the same values returns true without telling the parent. Otherwise the order is
  // LVN_ITEMCHANGING, store, repaint, LVN_ITEMCHANGED, and a nonzero answer to the first refuses
  // the whole change. In an owner-data list only the state can change; the parameter, image and
  // text are ignored.
  bool Apply(int i, const Change& c)
  {
    if (!Valid(i)) return false;
    const UINT oldState = State(i);
    // Only bits in the mask change: old 0x2003 with state 0x1000 and mask 0xF000 gives 0x1003.
    const UINT newState = (oldState & ~c.stateMask) | (c.state & c.stateMask);
    UINT changed = 0;
    if (newState != oldState) changed |= LVIF_STATE;
    if (!OwnerData()) {
      const Item& item = items[(size_t)i];
      if (c.lParam && *c.lParam != item.lParam) changed |= LVIF_PARAM;
      if (c.image && *c.image != item.image) changed |= LVIF_IMAGE;
      // A callback cell counts as changed even if the new text equals the stored one, because its
      // callback mark has to go.
      if (c.text && (item.cells.empty() || item.cells[0].callback || *c.text != item.cells[0].text)) changed |= LVIF_TEXT;
    }
    if (!changed) return true;
    // Kept in a local, because m_hWnd no longer names the window once it is destroyed, while the
    // old value can still be tested with IsWindow.
    const HWND self = owner->m_hWnd;
    NMLISTVIEW nm;
    nm.iItem = i;
    nm.uOldState = (changed & LVIF_STATE) ? oldState : 0;
    nm.uNewState = (changed & LVIF_STATE) ? newState : 0;
    nm.uChanged = changed;
    nm.lParam = Param(i);
    if (owner->NotifyParent(&nm.hdr, LVN_ITEMCHANGING)) return false;
    // The parent may have deleted the row or the window while it handled the notification.
    if (!IsWindow(self) || !Valid(i)) return false;
    // A focus has one item: the old one loses it first.
    if ((changed & LVIF_STATE) && (newState & LVIS_FOCUSED) && !(oldState & LVIS_FOCUSED)) {
      const int old = Focused();
      if (old >= 0 && old != i) {
        // Taking the focus away is a change of its own with both notifications. If the parent
        // refuses it, the new focus is refused too. The recursion ends there, since a change that
        // clears the focus looks for no other row.
        Change unfocus;
        unfocus.stateMask = LVIS_FOCUSED;
        if (!Apply(old, unfocus) || !Valid(i)) return false;
      }
    }
    // The state is read again instead of storing newState, since the parent may have changed other
    // bits of it during the notifications above.
    if (changed & LVIF_STATE) StoreState(i, (State(i) & ~c.stateMask) | (c.state & c.stateMask));
    if (!OwnerData()) {
      Item& item = items[(size_t)i];
      if (changed & LVIF_PARAM) item.lParam = *c.lParam;
      if (changed & LVIF_IMAGE) item.image = *c.image;
      if (changed & LVIF_TEXT) {
        if (item.cells.empty()) item.cells.resize(1);
        item.cells[0].callback = false;
        item.cells[0].text = *c.text;
      }
    }
    RepaintRow(i);
    nm.lParam = Param(i);
    owner->NotifyParent(&nm.hdr, LVN_ITEMCHANGED);
    return IsWindow(self) != FALSE;
  }
  // In a single-selection list the old row is cleared first with its own notifications, so the
  // parent hears of the loss before the gain.
  bool SetState(int i, UINT state, UINT mask)
  {
    Change c;
    c.state = state;
    c.stateMask = mask;
    // One selected item in a single-selection list.
    if (SingleSel() && (mask & state & LVIS_SELECTED) && !(State(i) & LVIS_SELECTED)) DeselectAll(i);
    return Apply(i, c);
  }
  // Pass -1 to spare no row. The count and the window are tested on each pass, because every
  // cleared row notifies the parent, which may delete rows or the list.
  void DeselectAll(int except)
  {
    const HWND self = owner->m_hWnd;
    for (int k = 0; k < Count() && IsWindow(self); ++k)
      if (k != except && (State(k) & LVIS_SELECTED)) {
        Change c;
        c.stateMask = LVIS_SELECTED;
        Apply(k, c);
      }
  }
  // Selects i alone (or toggles / extends) and gives it the focus, as a click or a key does.
  void SelectByUser(int i, bool ctrl, bool shift)
  {
    const HWND self = owner->m_hWnd;
    if (!Valid(i)) return;
    if (SingleSel() || (!ctrl && !shift)) {
      DeselectAll(i);
      if (IsWindow(self)) SetState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      mark = i;
    } else if (ctrl && !shift) {
      // The mask names both bits, so a selected row ends up with the focus alone and an unselected
      // one with both.
      SetState(i, (State(i) & LVIS_SELECTED) ? LVIS_FOCUSED : (LVIS_SELECTED | LVIS_FOCUSED), LVIS_SELECTED | LVIS_FOCUSED);
      mark = i;
    } else {
      // Shift wins over Ctrl here, and the mark stays where it is, so later Shift clicks extend
      // from the same row: with the mark at 3, Shift on 6 selects 3..6 and then Shift on 1 selects
      // 1..3. Without a valid mark the range is the row itself.
      const int from = Valid(mark) ? mark : i;
      const int lo = std::min(from, i), hi = std::max(from, i);
      for (int k = 0; k < Count() && IsWindow(self); ++k) {
        const bool in = k >= lo && k <= hi;
        // Only rows that differ from the wanted range are changed, which also clears those outside
        // it; the parent hears nothing of the others.
        if (in != ((State(k) & LVIS_SELECTED) != 0)) SetState(k, in ? LVIS_SELECTED : 0, LVIS_SELECTED);
      }
      if (IsWindow(self)) SetState(i, LVIS_FOCUSED, LVIS_FOCUSED);
    }
    if (IsWindow(self) && Valid(i)) EnsureVisible(i);
  }
  // Index 2 goes back to 1 and any other goes to 2. A row with index 0 has no box to toggle. The
  // change runs through SetState, so the parent can refuse it.
  void ToggleCheck(int i)
  {
    const int index = StateIndex(i);
    if (index <= 0) return;
    SetState(i, INDEXTOSTATEIMAGEMASK(index == 2 ? 1 : 2), LVIS_STATEIMAGEMASK);
  }

  // Geometry -----------------------------------------------------------------------------------------
  int RowHeight() const
  {
    // State images and check boxes count as well as the small images, since all of them are drawn
    // inside the row. One height serves every row, as Create turns on uniform row heights.
    const int images = std::max({platform::ImageHeight(smallImages), platform::ImageHeight(stateImages),
                                 CheckBoxes() ? platform::kCheckBoxCell : 0});
    return platform::DefaultRowHeight(owner, 4, images);
  }
  // Needed after a change to anything RowHeight depends on. The height is stored before the layout
  // runs, because the row delegate was given a pointer to it.
  void Relayout()
  {
    view->rowHeight = RowHeight();
    view->doItemsLayout();
    view->viewport()->update();
  }
  // Only the vertical place comes from the first column. The width is the whole viewport's, so
  // that a full-row highlight and the grid lines are redrawn too.
  void RepaintRow(int i)
  {
    if (!view) return;
    const QRect r = view->visualRect(model->index(i, 0));
    view->viewport()->update(QRect(0, r.top(), view->viewport()->width(), r.height()));
  }
  void RepaintAll() const
  {
    if (view) view->viewport()->update();
  }
  int RowAt(int y) const
  {
    const QModelIndex index = view->indexAt(QPoint(view->header()->sectionViewportPosition(0), y));
    if (index.isValid()) return index.row();
    // Beyond the first column: the row by its height.
    for (int c = 0; c < model->columnCount(); ++c) {
      const QModelIndex other = view->indexAt(QPoint(view->header()->sectionViewportPosition(c) + 1, y));
      if (other.isValid()) return other.row();
    }
    // No column found a row at this height, as below the last row or in an empty list.
    return -1;
  }
  void EnsureVisible(int i) { view->scrollTo(model->index(i, 0), QAbstractItemView::EnsureVisible); }

  // Spans the viewport's width whatever the columns take up; callers narrow it to the column or
  // part they need.
  QRect RowRect(int i) const
  {
    view->Layout();
    const QRect r = view->visualRect(model->index(i, 0));
    return QRect(0, r.top(), view->viewport()->width(), r.height());
  }
  // In viewport coordinates: it falls as the list scrolls to the right and can be negative.
  int ColumnLeft(int c) const { return view->header()->sectionViewportPosition(c); }
  int ColumnWidth(int c) const { return view->header()->sectionSize(c); }

  struct Parts
  {
    int stateLeft, imageLeft, labelLeft;
  };
  // Painting, hit tests and item rectangles all take the left edges from here, so a click lands on
  // what is drawn. With column 0 at 0, an indent of 1, 16-pixel images and a 16-pixel state cell,
  // the state image starts at 16, the image at 32 and the label at 48.
  Parts PartsOf(int i) const
  {
    Parts p;
    const int indent = OwnerData() || !Valid(i) ? 0 : items[(size_t)i].indent * platform::ImageWidth(smallImages);
    p.stateLeft = ColumnLeft(0) + indent;
    // A row without a state image leaves no gap, so its image and label start further left than
    // those of a row with one.
    p.imageLeft = p.stateLeft + (StateIndex(i) > 0 ? StateWidth() : 0);
    p.labelLeft = p.imageLeft + platform::ImageWidth(smallImages);
    return p;
  }

  // The record of a click or double click at a point; *flags receives the parts hit.
  NMITEMACTIVATE Activation(CPoint pt, UINT* flags) const
  {
    int sub = 0;
    NMITEMACTIVATE nm;
    nm.iItem = HitTest(pt, flags, &sub);
    nm.iSubItem = nm.iItem >= 0 ? sub : 0;
    nm.ptAction = pt;
    nm.lParam = Param(nm.iItem);
    return nm;
  }
  // Outside the viewport the direction flags are combined and no row is looked up. Inside, the
  // answer is a row only if the point is on its state image, image or label; LVS_EX_FULLROWSELECT
  // makes the rest of the row count as label. The column goes to subItem even when no row is hit.
  int HitTest(CPoint pt, UINT* flags, int* subItem) const
  {
    UINT f = 0;
    const QSize size = view->viewport()->size();
    if (pt.y < 0) f |= LVHT_ABOVE;
    if (pt.y >= size.height()) f |= LVHT_BELOW;
    if (pt.x < 0) f |= LVHT_TOLEFT;
    if (pt.x >= size.width()) f |= LVHT_TORIGHT;
    const int i = f ? -1 : RowAt(pt.y);
    // Stays 0 for a point to the right of the last column.
    int column = 0;
    for (int c = 0; c < ColumnCount(); ++c)
      if (pt.x >= ColumnLeft(c) && pt.x < ColumnLeft(c) + ColumnWidth(c)) column = c;
    if (subItem) *subItem = column;
    if (i < 0) {
      if (flags) *flags = f ? f : LVHT_NOWHERE;
      return -1;
    }
    const Parts parts = PartsOf(i);
    // Without columns the whole width counts as the first column, so the rows can still be hit.
    const bool inFirst = ColumnCount() == 0 || (pt.x >= ColumnLeft(0) && pt.x < ColumnLeft(0) + ColumnWidth(0));
    if (inFirst && pt.x >= parts.stateLeft && pt.x < parts.imageLeft) f = LVHT_ONITEMSTATEICON;
    else if (inFirst && pt.x >= parts.imageLeft && pt.x < parts.labelLeft) f = LVHT_ONITEMICON;
    else if ((inFirst && pt.x >= parts.labelLeft) || FullRow()) f = LVHT_ONITEMLABEL;
    else f = LVHT_NOWHERE;
    if (flags) *flags = f;
    return f == LVHT_NOWHERE ? -1 : i;
  }

  // Painting ---------------------------------------------------------------------------------------
  void BeginPaint()
  {
    const HWND self = owner->m_hWnd;
    if (OwnerData() && Count() > 0) {
      // The rows about to be drawn, so that the parent can fetch them in one go.
      const int first = std::max(0, RowAt(0));
      // The sum reaches one row beyond those that fit, for a row cut off by the bottom edge: a
      // 200-pixel viewport with 20-pixel rows and top row 5 gives 5..15.
      const int last = std::min(Count() - 1, first + view->viewport()->height() / std::max(1, view->rowHeight));
      if (std::make_pair(first, last) != lastHint) {
        // Stored before the parent is told, so that a repaint started from inside the notification
        // doesn't send the same hint again.
        lastHint = {first, last};
        NMLVCACHEHINT hint;
        hint.iFrom = first;
        hint.iTo = last;
        owner->NotifyParent(&hint.hdr, LVN_ODCACHEHINT);
        if (!IsWindow(self)) return;
      }
    }
    // This stage only collects the parent's answer. The device context draws on a 1 by 1 scratch
    // image, so nothing painted here appears on the list, while the rectangle passed along is the
    // real viewport's.
    QImage scratch(1, 1, QImage::Format_RGB32);
    CDC dc;
    dc.AttachImage(&scratch);
    NMLVCUSTOMDRAW cd;
    cd.nmcd.dwDrawStage = CDDS_PREPAINT;
    cd.nmcd.hdc = dc.GetSafeHdc();
    cd.nmcd.rc = CRect(0, 0, view->viewport()->width(), view->viewport()->height());
    paintAnswer = owner->NotifyParent(&cd.nmcd.hdr, NM_CUSTOMDRAW);
  }

  // The order is the row's custom draw, the cells from left to right, the grid, the focus
  // rectangle and the post-paint notification. On the canvas y starts at 0 for the row's top,
  // while x is used as ColumnLeft gives it. Each notification before a cell is drawn is followed
  // by a test that ends the painting if the list is gone.
  void PaintRow(QPainter* painter, const QRect& rowRect, const QModelIndex& index)
  {
    const int i = index.row();
    if (!Valid(i)) return;
    const HWND self = owner->m_hWnd;
    platform::RowCanvas canvas(painter, rowRect, Background());
    CDC& dc = canvas.DC();
    platform::SelectWindowFont(owner, dc);
    const CRect row(0, 0, rowRect.width(), rowRect.height());
    const UINT state = State(i);
    const bool focused = view->hasFocus();
    // Without the focus a selection is drawn only with LVS_SHOWSELALWAYS, and then in the button
    // colors. A drop target is drawn in the highlight colors either way.
    const bool showSel = focused || (owner->GetStyle() & LVS_SHOWSELALWAYS);
    const bool selected = ((state & LVIS_SELECTED) && showSel) || (state & LVIS_DROPHILITED);
    const bool active = focused || (state & LVIS_DROPHILITED);

    NMLVCUSTOMDRAW cd;
    cd.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    cd.nmcd.hdc = dc.GetSafeHdc();
    cd.nmcd.rc = row;
    cd.nmcd.dwItemSpec = (DWORD_PTR)i;
    // CDIS_SELECTED follows the stored state, so the parent learns of a selection even when it
    // isn't being shown.
    cd.nmcd.uItemState = ((state & LVIS_SELECTED) ? CDIS_SELECTED : 0) | ((state & LVIS_FOCUSED) && focused ? CDIS_FOCUS : 0);
    cd.nmcd.lItemlParam = Param(i);
    // The parent may overwrite both colors; what it leaves here is the starting point for each
    // cell.
    cd.clrText = Foreground();
    cd.clrTextBk = TextBackground();
    LRESULT rowAnswer = CDRF_DODEFAULT;
    if (paintAnswer & CDRF_NOTIFYITEMDRAW) {
      rowAnswer = owner->NotifyParent(&cd.nmcd.hdr, NM_CUSTOMDRAW);
      if (!IsWindow(self) || (rowAnswer & CDRF_SKIPDEFAULT)) return;
    }
    const COLORREF rowText = cd.clrText, rowBack = cd.clrTextBk;
    const COLORREF selText = GetSysColor(active ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
    const COLORREF selBack = GetSysColor(active ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
    // Without columns one pass still draws sub-item 0 in the placeholder column.
    const int columnCount = std::max(1, ColumnCount());
    const Parts parts = PartsOf(i);
    CRect focusRect;
    for (int c = 0; c < columnCount; ++c) {
      const int left = ColumnLeft(c);
      const CRect cell(left, row.top, left + ColumnWidth(c), row.bottom);
      // Columns scrolled out of view are skipped before the parent is asked for their text or
      // colors.
      if (cell.right <= 0 || cell.left >= row.right) continue;
      // Set anew for each cell, so that colors the parent chose for one sub-item don't run over
      // into the next.
      cd.clrText = rowText;
      cd.clrTextBk = rowBack;
      if (rowAnswer & CDRF_NOTIFYSUBITEMDRAW) {
        cd.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
        cd.iSubItem = c;
        cd.nmcd.rc = cell;
        const LRESULT answer = owner->NotifyParent(&cd.nmcd.hdr, NM_CUSTOMDRAW);
        if (!IsWindow(self) || !Valid(i)) return;
        if (answer & CDRF_SKIPDEFAULT) continue;
      }
      const int sub = c < ColumnCount() ? columns[(size_t)c].subItem : 0;
      const CString text = Text(i, sub);
      // Text may have asked the parent, which can delete the row or the window; going on would
      // read a row that isn't there.
      if (!IsWindow(self) || !Valid(i)) return;
      CRect textRect = cell;
      CRect highlight = cell;
      if (c == 0) {
        if (StateIndex(i) > 0) {
          if (stateImages) platform::DrawListImage(dc, stateImages, StateIndex(i), parts.stateLeft, row);
          else platform::DrawCheckBoxImage(dc, parts.stateLeft, row, StateIndex(i));
        }
        if (smallImages) {
          const int image = Image(i);
          if (!IsWindow(self) || !Valid(i)) return;
          platform::DrawListImage(dc, smallImages, image, parts.imageLeft, row, selected && active ? ILD_SELECTED : 0);
        }
        textRect.left = parts.labelLeft + kLabelPad;
        highlight.left = parts.labelLeft;
        // Without full-row selection the highlight hugs the label with 2 pixels on each side and
        // stops at the column's edge: a 40-pixel text with its label at 20 is lit from 20 to 64.
        if (!FullRow()) highlight.right = std::min<LONG>(cell.right, parts.labelLeft + platform::TextWidth(owner, text) + 2 * kLabelPad);
        focusRect = FullRow() ? CRect(parts.labelLeft, row.top, row.right, row.bottom) : highlight;
      } else {
        textRect.left += kCellPad;
      }
      textRect.right -= kCellPad / 2;
      const bool lit = selected && (FullRow() || c == 0);
      const COLORREF back = lit ? selBack : cd.clrTextBk;
      if (back != Background() || lit) dc.FillSolidRect(&highlight, back);
      dc.SetBkMode(TRANSPARENT);
      dc.SetTextColor(lit ? selText : cd.clrText);
      const int fmt = c < ColumnCount() ? columns[(size_t)c].fmt : LVCFMT_LEFT;
      // DT_NOPREFIX draws an ampersand as it is instead of underlining the next letter, and a text
      // too wide for its cell ends in an ellipsis.
      dc.DrawText(text, &textRect, DrawTextAlignment(fmt) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    if (exStyle & LVS_EX_GRIDLINES) {
      CPen pen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE));
      CPen* old = dc.SelectObject(&pen);
      dc.MoveTo(row.left, row.bottom - 1);
      dc.LineTo(row.right, row.bottom - 1);
      for (int c = 0; c < ColumnCount(); ++c) {
        const int x = ColumnLeft(c) + ColumnWidth(c) - 1;
        dc.MoveTo(x, row.top);
        dc.LineTo(x, row.bottom);
      }
      // The old pen goes back before this one leaves its scope, since a pen must not be deleted
      // while a device context has it selected.
      dc.SelectObject(old);
    }
    if ((state & LVIS_FOCUSED) && focused) dc.DrawFocusRect(&focusRect);
    // Comes last, so that what the parent draws lies over the texts, the grid and the focus
    // rectangle.
    if (rowAnswer & CDRF_NOTIFYPOSTPAINT) {
      cd.nmcd.dwDrawStage = CDDS_ITEMPOSTPAINT;
      cd.nmcd.rc = row;
      owner->NotifyParent(&cd.nmcd.hdr, NM_CUSTOMDRAW);
    }
  }

  // Decides whether Enter is reported to the parent; inside a dialog the key is left to the
  // dialog.
  bool InDialog() const { return qobject_cast<QDialog*>(view->window()) != nullptr; }

  // The rows fill themselves; this gives the area around them the same background.
  void ApplyPalette()
  {
    QPalette palette = view->palette();
    palette.setColor(QPalette::Base, platform::ToQColor(Background()));
    view->setPalette(palette);
  }

  // The header can show one mark, so the first column with a sort flag gets it. Only the mark is
  // set here; the rows are ordered by LVM_SORTITEMS.
  void ShowSortMark()
  {
    QHeaderView* header = view->header();
    for (int c = 0; c < ColumnCount(); ++c)
      if (columns[(size_t)c].headerFlags & (HDF_SORTUP | HDF_SORTDOWN)) {
        header->setSortIndicatorShown(true);
        header->setSortIndicator(c, (columns[(size_t)c].headerFlags & HDF_SORTUP) ? Qt::AscendingOrder : Qt::DescendingOrder);
        return;
      }
    header->setSortIndicatorShown(false);
  }
};

// Header -----------------------------------------------------------------------------------------------

int CHeaderCtrl::GetItemCount() const { return m_pList ? m_pList->m_impl->ColumnCount() : 0; }

// Fills only the fields named in the mask. A title is cut to cchTextMax - 1 characters and
// terminated: room for 8 receives 7 characters of a title of 10.
BOOL CHeaderCtrl::GetItem(int nPos, HDITEM* pHeaderItem) const
{
  if (!m_pList || !pHeaderItem || nPos < 0 || nPos >= GetItemCount()) return FALSE;
  const CListCtrl::Impl& d = *m_pList->m_impl;
  const Column& column = d.columns[(size_t)nPos];
  if (pHeaderItem->mask & HDI_WIDTH) pHeaderItem->cxy = d.ColumnWidth(nPos);
  if (pHeaderItem->mask & HDI_FORMAT) pHeaderItem->fmt = HDF_STRING | (column.fmt & HDF_JUSTIFYMASK) | column.headerFlags;
  if (pHeaderItem->mask & HDI_LPARAM) pHeaderItem->lParam = column.headerParam;
  if ((pHeaderItem->mask & HDI_TEXT) && pHeaderItem->pszText && pHeaderItem->cchTextMax > 0) {
    const int n = std::min(column.title.GetLength(), pHeaderItem->cchTextMax - 1);
    wmemcpy(pHeaderItem->pszText, column.title.GetString(), (size_t)n);
    pHeaderItem->pszText[n] = 0;
  }
  return TRUE;
}

BOOL CHeaderCtrl::SetItem(int nPos, HDITEM* pHeaderItem)
{
  if (!m_pList || !pHeaderItem || nPos < 0 || nPos >= GetItemCount()) return FALSE;
  CListCtrl::Impl& d = *m_pList->m_impl;
  Column& column = d.columns[(size_t)nPos];
  if (pHeaderItem->mask & HDI_WIDTH) d.view->header()->resizeSection(nPos, std::max(0, pHeaderItem->cxy));
  if (pHeaderItem->mask & HDI_FORMAT) {
    // Only the alignment bits pass between the two formats; HDF_ and LVCFMT_ use the same values
    // for left, right and center.
    column.fmt = (column.fmt & ~LVCFMT_JUSTIFYMASK) | (pHeaderItem->fmt & HDF_JUSTIFYMASK);
    // A format without a sort flag clears the mark, so a caller that changes just the alignment
    // has to pass the current flag along.
    column.headerFlags = pHeaderItem->fmt & (HDF_SORTUP | HDF_SORTDOWN);
  }
  if (pHeaderItem->mask & HDI_LPARAM) column.headerParam = pHeaderItem->lParam;
  if ((pHeaderItem->mask & HDI_TEXT) && pHeaderItem->pszText) column.title = pHeaderItem->pszText;
  d.model->SetTitle(nPos, platform::ToQString(column.title), AlignmentOf(column.fmt));
  d.ShowSortMark();
  d.RepaintAll();
  return TRUE;
}

// The coordinates are those of the list's viewport, whose top is 0, so the header lies above it: a
// header 20 pixels high gives top -20 and bottom 0.
BOOL CHeaderCtrl::GetItemRect(int nIndex, LPRECT lpRect) const
{
  if (!m_pList || !lpRect || nIndex < 0 || nIndex >= GetItemCount()) return FALSE;
  const CListCtrl::Impl& d = *m_pList->m_impl;
  const int left = d.ColumnLeft(nIndex);
  *lpRect = CRect(left, -GetHeight(), left + d.ColumnWidth(nIndex), 0);
  return TRUE;
}

int CHeaderCtrl::GetHeight() const
{
  if (!m_pList || !m_pList->m_impl->view) return 0;
  QHeaderView* header = m_pList->m_impl->view->header();
  return header->isHidden() ? 0 : header->height();
}

// Creation -------------------------------------------------------------------------------------------

CListCtrl::CListCtrl() : m_impl(std::make_unique<Impl>(this)) { m_header.m_pList = this; }

CListCtrl::~CListCtrl()
{
  // Done in the body, where m_impl still exists, because messages sent during destruction reach
  // DefWindowProc, which reads it.
  if (m_hWnd) DestroyWindow();
}

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
  if (!pParentWnd || !pParentWnd->GetWidget()) return FALSE;
  *m_impl = Impl(this);
  Impl& d = *m_impl;
  auto* view = new ListHost(this, pParentWnd->GetWidget());
  auto* model = new ListModel(view);
  view->setModel(model);
  view->setRootIsDecorated(false);
  view->setIndentation(0);
  view->setUniformRowHeights(true);
  view->setItemsExpandable(false);
  // Qt's own selection is off; a selected row is one with LVIS_SELECTED in the control's records,
  // and a second selection in the view would compete with it.
  view->setSelectionMode(QAbstractItemView::NoSelection);
  view->setFocusPolicy(Qt::StrongFocus);
  view->setFrameShape((dwStyle & WS_BORDER) ? QFrame::Box : QFrame::NoFrame);
  view->setVerticalScrollBarPolicy((dwStyle & LVS_NOSCROLL) ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  view->setHorizontalScrollBarPolicy((dwStyle & LVS_NOSCROLL) ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  view->setItemDelegate(new platform::RowHeightDelegate(&view->rowHeight, view));
  QHeaderView* header = view->header();
  // Outside report mode there is no header to size the column with, so it stretches over the
  // viewport.
  header->setStretchLastSection((dwStyle & LVS_TYPEMASK) != LVS_REPORT);
  header->setSectionsMovable(false);
  header->setSectionsClickable(!(dwStyle & LVS_NOSORTHEADER));
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Lets a column shrink to nothing, which Qt's default minimum would prevent; a column inserted
  // without a width starts at 0.
  header->setMinimumSectionSize(0);
  header->setHidden((dwStyle & LVS_TYPEMASK) != LVS_REPORT || (dwStyle & LVS_NOCOLUMNHEADER));
  // Set before CreateControl, so that anything it calls back on this control finds them. A failure
  // sets both back to null.
  d.view = view;
  d.model = model;
  if (!CreateControl(view, nullptr, dwStyle, 0, rect, pParentWnd, nID)) {
    d.view = nullptr;
    d.model = nullptr;
    return FALSE;
  }
  d.ApplyPalette();
  // The test covers a paint that comes when the handle is gone but the Qt widget still exists.
  view->rowPainter = [this](QPainter* p, const QRect& r, const QModelIndex& i) {
    if (m_hWnd) m_impl->PaintRow(p, r, i);
  };
  view->beginPaint = [this] {
    if (m_hWnd) m_impl->BeginPaint();
  };
  platform::ConnectControl(this, header, &QHeaderView::sectionClicked, [this](int section) {
    // The style is read at each click, since it may have changed after Create made the header
    // clickable.
    if (GetStyle() & LVS_NOSORTHEADER) return;
    NMLISTVIEW nm;
    nm.iItem = -1;
    nm.iSubItem = section;
    NotifyParent(&nm.hdr, LVN_COLUMNCLICK);
  });
  platform::ForwardViewportEvents(view);
  d.Relayout();
  return TRUE;
}

// Columns ----------------------------------------------------------------------------------------------

int CListCtrl::InsertColumn(int nCol, const LVCOLUMN* pColumn)
{
  return (int)SendMessage(LVM_INSERTCOLUMN, (WPARAM)nCol, reinterpret_cast<LPARAM>(pColumn));
}

int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem)
{
  LVCOLUMN column;
  column.mask = LVCF_TEXT | LVCF_FMT;
  column.pszText = const_cast<LPTSTR>(lpszColumnHeading);
  column.fmt = nFormat;
  // -1 means not given, for the width as for the sub-item below: the message then uses a width of
  // 0 and the column's position.
  if (nWidth != -1) {
    column.mask |= LVCF_WIDTH;
    column.cx = nWidth;
  }
  if (nSubItem != -1) {
    column.mask |= LVCF_SUBITEM;
    column.iSubItem = nSubItem;
  }
  return InsertColumn(nCol, &column);
}

BOOL CListCtrl::DeleteColumn(int nCol) { return (BOOL)SendMessage(LVM_DELETECOLUMN, (WPARAM)nCol); }
BOOL CListCtrl::GetColumn(int nCol, LVCOLUMN* pColumn) const
{
  return (BOOL)const_cast<CListCtrl*>(this)->SendMessage(LVM_GETCOLUMN, (WPARAM)nCol, reinterpret_cast<LPARAM>(pColumn));
}
BOOL CListCtrl::SetColumn(int nCol, const LVCOLUMN* pColumn)
{
  return (BOOL)SendMessage(LVM_SETCOLUMN, (WPARAM)nCol, reinterpret_cast<LPARAM>(pColumn));
}
int CListCtrl::GetColumnWidth(int nCol) const { return (int)const_cast<CListCtrl*>(this)->SendMessage(LVM_GETCOLUMNWIDTH, (WPARAM)nCol); }
// The width travels in 16 bits and is read back as a signed short, which keeps the negative LVSCW_
// values: -1 goes out as 0xFFFF and comes back as -1. Widths can therefore go up to 32767.
BOOL CListCtrl::SetColumnWidth(int nCol, int cx) { return (BOOL)SendMessage(LVM_SETCOLUMNWIDTH, (WPARAM)nCol, MAKELPARAM((WORD)(short)cx, 0)); }
CHeaderCtrl* CListCtrl::GetHeaderCtrl() { return m_hWnd ? &m_header : nullptr; }

// Items ----------------------------------------------------------------------------------------------

int CListCtrl::GetItemCount() const { return (int)const_cast<CListCtrl*>(this)->SendMessage(LVM_GETITEMCOUNT); }
BOOL CListCtrl::SetItemCount(int nItems) { return SetItemCountEx(nItems, 0); }
BOOL CListCtrl::SetItemCountEx(int iCount, DWORD dwFlags) { return (BOOL)SendMessage(LVM_SETITEMCOUNT, (WPARAM)iCount, (LPARAM)dwFlags); }
int CListCtrl::InsertItem(const LVITEM* pItem) { return (int)SendMessage(LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(pItem)); }
int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem) { return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0); }
int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage)
{
  return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
}
int CListCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage, LPARAM lParam)
{
  LVITEM item;
  item.mask = nMask;
  item.iItem = nItem;
  item.pszText = const_cast<LPTSTR>(lpszItem);
  item.state = nState;
  item.stateMask = nStateMask;
  item.iImage = nImage;
  item.lParam = lParam;
  return InsertItem(&item);
}
BOOL CListCtrl::DeleteItem(int nItem) { return (BOOL)SendMessage(LVM_DELETEITEM, (WPARAM)nItem); }
BOOL CListCtrl::DeleteAllItems() { return (BOOL)SendMessage(LVM_DELETEALLITEMS); }
BOOL CListCtrl::GetItem(LVITEM* pItem) const { return (BOOL)const_cast<CListCtrl*>(this)->SendMessage(LVM_GETITEM, 0, reinterpret_cast<LPARAM>(pItem)); }
BOOL CListCtrl::SetItem(const LVITEM* pItem) { return (BOOL)SendMessage(LVM_SETITEM, 0, reinterpret_cast<LPARAM>(pItem)); }
BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
                        LPARAM lParam)
{
  LVITEM item;
  item.mask = nMask;
  item.iItem = nItem;
  item.iSubItem = nSubItem;
  item.pszText = const_cast<LPTSTR>(lpszItem);
  item.iImage = nImage;
  item.state = nState;
  item.stateMask = nStateMask;
  item.lParam = lParam;
  return SetItem(&item);
}

// Asks Impl directly, so the text isn't cut to the size of a caller's buffer as in the overload
// below.
CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
  if (!m_hWnd || !m_impl->Valid(nItem)) return CString();
  return m_impl->Text(nItem, nSubItem);
}

int CListCtrl::GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const
{
  LVITEM item;
  item.iSubItem = nSubItem;
  item.pszText = lpszText;
  item.cchTextMax = nLen;
  return (int)const_cast<CListCtrl*>(this)->SendMessage(LVM_GETITEMTEXT, (WPARAM)nItem, reinterpret_cast<LPARAM>(&item));
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText)
{
  LVITEM item;
  item.iSubItem = nSubItem;
  item.pszText = const_cast<LPTSTR>(lpszText);
  return (BOOL)SendMessage(LVM_SETITEMTEXT, (WPARAM)nItem, reinterpret_cast<LPARAM>(&item));
}

// 0 answers a bad index as well as an item whose data is 0.
DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
  LVITEM item;
  item.mask = LVIF_PARAM;
  item.iItem = nItem;
  return GetItem(&item) ? (DWORD_PTR)item.lParam : 0;
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) { return SetItem(nItem, 0, LVIF_PARAM, nullptr, 0, 0, 0, (LPARAM)dwData); }

UINT CListCtrl::GetItemState(int nItem, UINT nMask) const
{
  return (UINT)const_cast<CListCtrl*>(this)->SendMessage(LVM_GETITEMSTATE, (WPARAM)nItem, (LPARAM)nMask);
}

// An index of -1 applies the state to every row.
BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask)
{
  LVITEM item;
  item.state = nState;
  item.stateMask = nMask;
  return (BOOL)SendMessage(LVM_SETITEMSTATE, (WPARAM)nItem, reinterpret_cast<LPARAM>(&item));
}

BOOL CListCtrl::GetCheck(int nItem) const { return (GetItemState(nItem, LVIS_STATEIMAGEMASK) >> 12) == 2 ? TRUE : FALSE; }
BOOL CListCtrl::SetCheck(int nItem, BOOL fCheck) { return SetItemState(nItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1), LVIS_STATEIMAGEMASK); }

// The function receives the lParam values of two items, not their row numbers, so each item needs
// data that identifies it.
BOOL CListCtrl::SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData)
{
  return (BOOL)SendMessage(LVM_SORTITEMS, (WPARAM)dwData, reinterpret_cast<LPARAM>(pfnCompare));
}

int CListCtrl::FindItem(LVFINDINFO* pFindInfo, int nStart) const
{
  return (int)const_cast<CListCtrl*>(this)->SendMessage(LVM_FINDITEM, (WPARAM)nStart, reinterpret_cast<LPARAM>(pFindInfo));
}

// Selection and focus -----------------------------------------------------------------------------------

int CListCtrl::GetNextItem(int nItem, int nFlags) const
{
  return (int)const_cast<CListCtrl*>(this)->SendMessage(LVM_GETNEXTITEM, (WPARAM)nItem, MAKELPARAM((WORD)nFlags, 0));
}
UINT CListCtrl::GetSelectedCount() const { return (UINT)const_cast<CListCtrl*>(this)->SendMessage(LVM_GETSELECTEDCOUNT); }
int CListCtrl::GetSelectionMark() const { return m_impl->mark; }

// A POSITION is the row number plus 1, because null has to mean the end: row 0 travels as 1.
POSITION CListCtrl::GetFirstSelectedItemPosition() const
{
  const int first = GetNextItem(-1, LVNI_SELECTED);
  return first < 0 ? nullptr : reinterpret_cast<POSITION>((intptr_t)first + 1);
}

// Returns the row that pos stands for and moves pos on to the next selected one; pos must not be
// null. The next row is looked up in advance, so deleting the returned one leaves pos behind: with
// 2 and 5 selected, deleting 2 moves the other to 4 while pos still stands for 5.
int CListCtrl::GetNextSelectedItem(POSITION& pos) const
{
  const int current = (int)reinterpret_cast<intptr_t>(pos) - 1;
  const int next = GetNextItem(current, LVNI_SELECTED);
  pos = next < 0 ? nullptr : reinterpret_cast<POSITION>((intptr_t)next + 1);
  return current;
}

// Geometry and scrolling ---------------------------------------------------------------------------

BOOL CListCtrl::EnsureVisible(int nItem, BOOL bPartialOK)
{
  return (BOOL)SendMessage(LVM_ENSUREVISIBLE, (WPARAM)nItem, (LPARAM)bPartialOK);
}
int CListCtrl::GetTopIndex() const { return (int)const_cast<CListCtrl*>(this)->SendMessage(LVM_GETTOPINDEX); }
int CListCtrl::GetCountPerPage() const { return (int)const_cast<CListCtrl*>(this)->SendMessage(LVM_GETCOUNTPERPAGE); }

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const
{
  if (!lpRect) return FALSE;
  // The part wanted goes in through the rectangle that brings the answer back; GetSubItemRect also
  // sends the sub-item in its top.
  lpRect->left = (LONG)nCode;
  return (BOOL)const_cast<CListCtrl*>(this)->SendMessage(LVM_GETITEMRECT, (WPARAM)nItem, reinterpret_cast<LPARAM>(lpRect));
}

BOOL CListCtrl::GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const
{
  RECT r;
  r.top = iSubItem;
  r.left = nArea;
  if (!const_cast<CListCtrl*>(this)->SendMessage(LVM_GETSUBITEMRECT, (WPARAM)iItem, reinterpret_cast<LPARAM>(&r))) return FALSE;
  ref = r;
  return TRUE;
}

int CListCtrl::HitTest(LVHITTESTINFO* pHitTestInfo) const
{
  return (int)const_cast<CListCtrl*>(this)->SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(pHitTestInfo));
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
  LVHITTESTINFO info;
  info.pt = pt;
  const int hit = HitTest(&info);
  if (pFlags) *pFlags = info.flags;
  return hit;
}

int CListCtrl::SubItemHitTest(LPLVHITTESTINFO pInfo) { return (int)SendMessage(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(pInfo)); }
BOOL CListCtrl::RedrawItems(int nFirst, int nLast) { return (BOOL)SendMessage(LVM_REDRAWITEMS, (WPARAM)nFirst, (LPARAM)nLast); }

// Appearance -------------------------------------------------------------------------------------------

DWORD CListCtrl::GetExtendedStyle() const { return (DWORD)const_cast<CListCtrl*>(this)->SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE); }
// Sent with a mask of 0, which replaces the whole set: flags missing from dwNewStyle are cleared.
DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle) { return (DWORD)SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, (LPARAM)dwNewStyle); }
CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
  return reinterpret_cast<CImageList*>(SendMessage(LVM_SETIMAGELIST, (WPARAM)nImageListType, reinterpret_cast<LPARAM>(pImageList)));
}
CImageList* CListCtrl::GetImageList(int nImageListType) const
{
  return reinterpret_cast<CImageList*>(const_cast<CListCtrl*>(this)->SendMessage(LVM_GETIMAGELIST, (WPARAM)nImageListType));
}
BOOL CListCtrl::SetBkColor(COLORREF cr) { return (BOOL)SendMessage(LVM_SETBKCOLOR, 0, (LPARAM)cr); }
// CLR_NONE as long as no color was set, not the system color that is drawn in its place.
COLORREF CListCtrl::GetBkColor() const { return m_impl->bkColor; }
BOOL CListCtrl::SetTextColor(COLORREF cr) { return (BOOL)SendMessage(LVM_SETTEXTCOLOR, 0, (LPARAM)cr); }
COLORREF CListCtrl::GetTextColor() const { return m_impl->textColor; }
BOOL CListCtrl::SetTextBkColor(COLORREF cr) { return (BOOL)SendMessage(LVM_SETTEXTBKCOLOR, 0, (LPARAM)cr); }
COLORREF CListCtrl::GetTextBkColor() const { return m_impl->textBkColor; }

// Messages ---------------------------------------------------------------------------------------------

LRESULT CListCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  Impl& d = *m_impl;
  if (!d.view || !m_hWnd) return CControlWnd::DefWindowProc(message, wParam, lParam);
  QHeaderView* header = d.view->header();
  const HWND self = m_hWnd;
  // Many of these messages carry a row or column in wParam. The cast through LONG brings a -1 back
  // from its unsigned form.
  const int index = (int)(LONG)wParam;
  switch (message) {
    case LVM_INSERTCOLUMN: {
      const auto* column = reinterpret_cast<const LVCOLUMN*>(lParam);
      if (!column || index < 0) return -1;
      // A position past the end appends: 9 in a list of 3 columns becomes 3.
      const int at = std::min(index, d.ColumnCount());
      Column c;
      c.title = (column->mask & LVCF_TEXT) && column->pszText ? CString(column->pszText) : CString();
      c.fmt = (column->mask & LVCF_FMT) ? column->fmt : LVCFMT_LEFT;
      c.subItem = (column->mask & LVCF_SUBITEM) ? column->iSubItem : at;
      d.columns.insert(d.columns.begin() + at, c);
      d.model->InsertColumn(at, platform::ToQString(c.title), AlignmentOf(c.fmt));
      // The header has a section to size only after the model has announced the column, so this
      // step comes second.
      header->resizeSection(at, (column->mask & LVCF_WIDTH) ? std::max(0, column->cx) : 0);
      d.RepaintAll();
      return at;
    }
    case LVM_DELETECOLUMN:
      if (index < 0 || index >= d.ColumnCount()) return FALSE;
      // The cells keep their texts, and the remaining columns go on showing the sub-items they
      // were given.
      d.columns.erase(d.columns.begin() + index);
      d.model->RemoveColumn(index);
      // Qt holds the sort mark by position, and the columns after the deleted one have moved.
      d.ShowSortMark();
      d.RepaintAll();
      return TRUE;
    case LVM_GETCOLUMN:
    case LVM_SETCOLUMN: {
      auto* column = reinterpret_cast<LVCOLUMN*>(lParam);
      if (!column || index < 0 || index >= d.ColumnCount()) return FALSE;
      Column& c = d.columns[(size_t)index];
      if (message == LVM_GETCOLUMN) {
        if (column->mask & LVCF_FMT) column->fmt = c.fmt;
        if (column->mask & LVCF_WIDTH) column->cx = d.ColumnWidth(index);
        if (column->mask & LVCF_SUBITEM) column->iSubItem = c.subItem;
        if ((column->mask & LVCF_TEXT) && column->pszText && column->cchTextMax > 0) {
          const int n = std::min(c.title.GetLength(), column->cchTextMax - 1);
          wmemcpy(column->pszText, c.title.GetString(), (size_t)n);
          column->pszText[n] = 0;
        }
        return TRUE;
      }
      if (column->mask & LVCF_FMT) c.fmt = column->fmt;
      if (column->mask & LVCF_SUBITEM) c.subItem = column->iSubItem;
      if ((column->mask & LVCF_TEXT) && column->pszText) c.title = column->pszText;
      if (column->mask & LVCF_WIDTH) header->resizeSection(index, std::max(0, column->cx));
      d.model->SetTitle(index, platform::ToQString(c.title), AlignmentOf(c.fmt));
      d.RepaintAll();
      return TRUE;
    }
    case LVM_GETCOLUMNWIDTH:
      if (d.ColumnCount() == 0 && index == 0) return header->sectionSize(0);
      return index >= 0 && index < d.ColumnCount() ? d.ColumnWidth(index) : 0;
    case LVM_SETCOLUMNWIDTH: {
      if (index < 0 || index >= std::max(1, d.ColumnCount())) return FALSE;
      int cx = (short)LOWORD((DWORD)lParam);
      if (cx == LVSCW_AUTOSIZE || cx == LVSCW_AUTOSIZE_USEHEADER) {
        const int sub = index < d.ColumnCount() ? d.columns[(size_t)index].subItem : 0;
        int widest = 0;
        // Measuring an owner-data list would ask the parent for the text of every row, so only the
        // paddings and, if asked for, the title count there.
        if (!d.OwnerData())
          for (int i = 0; i < d.Count(); ++i) widest = std::max(widest, platform::TextWidth(this, d.Text(i, sub)));
        widest += 2 * kCellPad;
        if (index == 0) widest += platform::ImageWidth(d.smallImages) + (d.CheckBoxes() || d.stateImages ? d.StateWidth() : 0);
        if (cx == LVSCW_AUTOSIZE_USEHEADER) {
          const CString title = index < d.ColumnCount() ? d.columns[(size_t)index].title : CString();
          widest = std::max(widest, platform::TextWidth(this, title) + 2 * kCellPad + 6);
          // The last column also takes what is left of the viewport: 500 pixels wide with the
          // column starting at 380 gives at least 120.
          if (index == d.ColumnCount() - 1) widest = std::max(widest, d.view->viewport()->width() - d.ColumnLeft(index));
        }
        cx = widest;
      }
      header->resizeSection(index, std::max(0, cx));
      d.RepaintAll();
      return TRUE;
    }
    case LVM_GETHEADER: return reinterpret_cast<LRESULT>(&m_header);
    case LVM_GETITEMCOUNT: return d.Count();
    case LVM_SETITEMCOUNT: {
      // A normal list counts its own records, so the call is accepted without effect.
      if (!d.OwnerData()) return TRUE;
      const int n = std::max(0, index);
      // Read before the reset, for LVSICF_NOSCROLL to go back to below.
      const int top = d.RowAt(0);
      // Rows that remain keep their selection and focus, and added ones start with neither.
      d.ownerStates.resize((size_t)n, 0);
      d.ownerCount = n;
      d.model->ResetRows(n);
      // The same rows may have new contents, so the next paint must send its hint even if the
      // range is unchanged.
      d.lastHint = {-1, -1};
      if (d.mark >= n) d.mark = -1;
      if ((lParam & LVSICF_NOSCROLL) && top > 0 && top < n) d.view->scrollTo(d.model->index(top, 0), QAbstractItemView::PositionAtTop);
      d.RepaintAll();
      return TRUE;
    }
    case LVM_INSERTITEM: {
      const auto* in = reinterpret_cast<const LVITEM*>(lParam);
      if (!in || in->iItem < 0 || in->iSubItem != 0) return -1;
      const int at = std::min(in->iItem, d.Count());
      if (d.OwnerData()) {
        d.ownerStates.insert(d.ownerStates.begin() + at, 0);
        ++d.ownerCount;
      } else {
        Item item;
        item.cells.resize(1);
        if ((in->mask & LVIF_TEXT) && in->pszText == LPSTR_TEXTCALLBACK) item.cells[0].callback = true;
        else if ((in->mask & LVIF_TEXT) && in->pszText) item.cells[0].text = in->pszText;
        item.image = (in->mask & LVIF_IMAGE) ? in->iImage : 0;
        item.lParam = (in->mask & LVIF_PARAM) ? in->lParam : 0;
        item.indent = (in->mask & LVIF_INDENT) ? in->iIndent : 0;
        // Selection and focus are left out: stored here they would bypass Apply, and a second row
        // could have the focus.
        item.state = (in->mask & LVIF_STATE) ? (in->state & in->stateMask & ~(LVIS_SELECTED | LVIS_FOCUSED)) : 0;
        // Without a state index the row would show no box, and ToggleCheck would pass it over.
        if (d.CheckBoxes() && !(item.state & LVIS_STATEIMAGEMASK)) item.state |= INDEXTOSTATEIMAGEMASK(1);
        d.items.insert(d.items.begin() + at, item);
      }
      // Rows from the new one on move down, and the mark goes with its row: 4 becomes 5 after an
      // insertion at 2.
      if (d.mark >= at) ++d.mark;
      // The record is there before the view learns of the row, and both are there before the
      // parent is told and may read the item.
      d.model->InsertRows(at, 1);
      NMLISTVIEW nm;
      nm.iItem = at;
      nm.lParam = d.Param(at);
      NotifyParent(&nm.hdr, LVN_INSERTITEM);
      if (!IsWindow(self)) return -1;
      // Selection and focus asked for at insertion come with the usual notifications.
      if ((in->mask & LVIF_STATE) && (in->stateMask & in->state & (LVIS_SELECTED | LVIS_FOCUSED)) && d.Valid(at))
        d.SetState(at, in->state & (LVIS_SELECTED | LVIS_FOCUSED), in->stateMask & (LVIS_SELECTED | LVIS_FOCUSED));
      return at;
    }
    case LVM_DELETEITEM: {
      if (!d.Valid(index)) return FALSE;
      NMLISTVIEW nm;
      nm.iItem = index;
      nm.lParam = d.Param(index);
      // Sent while the item still exists, so that the parent can read it and release what its
      // lParam refers to.
      NotifyParent(&nm.hdr, LVN_DELETEITEM);
      if (!IsWindow(self) || !d.Valid(index)) return FALSE;
      if (d.OwnerData()) {
        d.ownerStates.erase(d.ownerStates.begin() + index);
        --d.ownerCount;
      } else {
        d.items.erase(d.items.begin() + index);
      }
      if (d.mark == index) d.mark = -1;
      else if (d.mark > index) --d.mark;
      d.model->RemoveRows(index, 1);
      return TRUE;
    }
    case LVM_DELETEALLITEMS: {
      NMLISTVIEW nm;
      nm.iItem = -1;
      // A nonzero answer spares the parent the LVN_DELETEITEM for each row. The records are
      // cleared only after the loop, so each row can still be read during its notification.
      const LRESULT spare = NotifyParent(&nm.hdr, LVN_DELETEALLITEMS);
      if (!IsWindow(self)) return FALSE;
      if (!spare)
        for (int i = 0; i < d.Count(); ++i) {
          NMLISTVIEW each;
          each.iItem = i;
          each.lParam = d.Param(i);
          NotifyParent(&each.hdr, LVN_DELETEITEM);
          if (!IsWindow(self)) return FALSE;
        }
      d.items.clear();
      d.ownerStates.clear();
      d.ownerCount = 0;
      d.mark = -1;
      d.model->ResetRows(0);
      return TRUE;
    }
    case LVM_GETITEM: {
      auto* out = reinterpret_cast<LVITEM*>(lParam);
      if (!out || !d.Valid(out->iItem)) return FALSE;
      const int i = out->iItem;
      if ((out->mask & LVIF_TEXT) && out->pszText && out->cchTextMax > 0) {
        const CString text = d.Text(i, out->iSubItem);
        const int n = std::min(text.GetLength(), out->cchTextMax - 1);
        wmemcpy(out->pszText, text.GetString(), (size_t)n);
        out->pszText[n] = 0;
      }
      // A normal list hands out the stored number, I_IMAGECALLBACK included; for an owner-data row
      // the parent is asked.
      if (out->mask & LVIF_IMAGE) out->iImage = d.OwnerData() ? d.Image(i) : d.items[(size_t)i].image;
      if (out->mask & LVIF_PARAM) out->lParam = d.Param(i);
      if (out->mask & LVIF_STATE) out->state = d.State(i) & out->stateMask;
      if (out->mask & LVIF_INDENT) out->iIndent = d.OwnerData() ? 0 : d.items[(size_t)i].indent;
      return TRUE;
    }
    case LVM_SETITEM: {
      const auto* in = reinterpret_cast<const LVITEM*>(lParam);
      if (!in || !d.Valid(in->iItem)) return FALSE;
      const int i = in->iItem;
      if (in->iSubItem != 0) {
        // A sub-item holds nothing but a text. It is stored directly, without the changing and
        // changed notifications that Apply sends for the item itself.
        if (d.OwnerData() || in->iSubItem < 0 || !(in->mask & LVIF_TEXT)) return FALSE;
        Item& item = d.items[(size_t)i];
        // The cells in between come out empty: setting sub-item 4 on an item with one cell makes
        // five.
        if ((int)item.cells.size() <= in->iSubItem) item.cells.resize((size_t)in->iSubItem + 1);
        Cell& cell = item.cells[(size_t)in->iSubItem];
        // The marker isn't the address of a string, so it is recognized before a CString would
        // read it.
        cell.callback = in->pszText == LPSTR_TEXTCALLBACK;
        cell.text = cell.callback || !in->pszText ? CString() : CString(in->pszText);
        d.RepaintRow(i);
        return TRUE;
      }
      Impl::Change c;
      if (in->mask & LVIF_STATE) {
        c.state = in->state;
        c.stateMask = in->stateMask;
      }
      if (in->mask & LVIF_PARAM) c.lParam = in->lParam;
      if (in->mask & LVIF_IMAGE) c.image = in->iImage;
      bool callback = false;
      if (in->mask & LVIF_TEXT) {
        callback = in->pszText == LPSTR_TEXTCALLBACK;
        c.text = callback || !in->pszText ? CString() : CString(in->pszText);
      }
      if ((in->mask & LVIF_INDENT) && !d.OwnerData()) d.items[(size_t)i].indent = in->iIndent;
      // The same step as in SetState, which can't be used here because it carries a state only,
      // while this change may also bring a text, an image and a parameter.
      if (d.SingleSel() && (c.stateMask & c.state & LVIS_SELECTED) && !(d.State(i) & LVIS_SELECTED)) d.DeselectAll(i);
      if (!d.Apply(i, c)) return FALSE;
      // Apply stores every text as a plain one and clears the callback mark, so the mark is set
      // here, after the change has been accepted.
      if ((in->mask & LVIF_TEXT) && !d.OwnerData() && d.Valid(i)) {
        Item& item = d.items[(size_t)i];
        if (item.cells.empty()) item.cells.resize(1);
        item.cells[0].callback = callback;
      }
      return TRUE;
    }
    case LVM_GETITEMTEXT: {
      auto* out = reinterpret_cast<LVITEM*>(lParam);
      if (!out || !out->pszText || out->cchTextMax <= 0) return 0;
      const CString text = d.Valid(index) ? d.Text(index, out->iSubItem) : CString();
      const int n = std::min(text.GetLength(), out->cchTextMax - 1);
      wmemcpy(out->pszText, text.GetString(), (size_t)n);
      out->pszText[n] = 0;
      return n;
    }
    case LVM_SETITEMTEXT: {
      const auto* in = reinterpret_cast<const LVITEM*>(lParam);
      if (!in || !d.Valid(index)) return FALSE;
      // Works on a copy, as the caller's structure is read-only; the LVM_SETITEM branch then does
      // the checks and the notifications.
      LVITEM item = *in;
      item.mask = LVIF_TEXT;
      item.iItem = index;
      return DefWindowProc(LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&item));
    }
    case LVM_GETITEMSTATE: return d.Valid(index) ? (LRESULT)(d.State(index) & (UINT)lParam) : 0;
    case LVM_SETITEMSTATE: {
      const auto* in = reinterpret_cast<const LVITEM*>(lParam);
      if (!in) return FALSE;
      if (index != -1) return d.Valid(index) && d.SetState(index, in->state, in->stateMask) ? TRUE : FALSE;
      if (d.OwnerData()) {
        // Every row of an owner-data list changes at once: one notification for all (iItem -1).
        const UINT mask = in->stateMask & (LVIS_SELECTED | LVIS_CUT | LVIS_DROPHILITED);
        NMLISTVIEW nm;
        nm.iItem = -1;
        nm.uNewState = in->state & mask;
        nm.uChanged = LVIF_STATE;
        if (NotifyParent(&nm.hdr, LVN_ITEMCHANGING) || !IsWindow(self)) return FALSE;
        // Written directly, since the single notification above has already asked for all rows.
        // The mask leaves out the focus, which belongs to one row.
        for (UINT& state : d.ownerStates) state = (state & ~mask) | (in->state & mask);
        d.RepaintAll();
        NotifyParent(&nm.hdr, LVN_ITEMCHANGED);
        return TRUE;
      }
      // The focus is masked out because only one row can have it. Each row sends its own
      // notifications, and the parent may end the list in between.
      for (int i = 0; i < d.Count() && IsWindow(self); ++i) d.SetState(i, in->state, in->stateMask & ~LVIS_FOCUSED);
      return TRUE;
    }
    case LVM_SORTITEMS: {
      auto compare = reinterpret_cast<PFNLVCOMPARE>(lParam);
      if (!compare || d.OwnerData()) return FALSE;
      const bool hadMark = d.Valid(d.mark);
      // Positions are sorted rather than items, so that the mark can be followed: the order 2, 0,
      // 1 puts old row 2 first, and a mark at 0 becomes 1.
      std::vector<size_t> order(d.items.size());
      std::iota(order.begin(), order.end(), 0);
      const LPARAM sortData = (LPARAM)wParam;
      // Equal items keep their order, so sorting by one column and then by another leaves the
      // first as the tie-breaker.
      std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return compare(d.items[a].lParam, d.items[b].lParam, sortData) < 0;
      });
      std::vector<Item> sorted;
      sorted.reserve(order.size());
      int newMark = -1;
      for (size_t k = 0; k < order.size(); ++k) {
        if (hadMark && (int)order[k] == d.mark) newMark = (int)k;
        sorted.push_back(std::move(d.items[order[k]]));
      }
      // States and focus are part of the items and move with them. The model knows only the number
      // of rows, which is unchanged, so a repaint is enough.
      d.items = std::move(sorted);
      d.mark = newMark;
      d.RepaintAll();
      return TRUE;
    }
    case LVM_FINDITEM: {
      const auto* find = reinterpret_cast<const LVFINDINFO*>(lParam);
      const int n = d.Count();
      if (!find || n == 0) return -1;
      // The search begins after the given row, with -1 for the top. With LVFI_WRAP it goes round
      // all rows and ends with the given one: 5 rows and a start of 2 are visited as 3, 4, 0, 1,
      // 2.
      const int first = index < -1 || index >= n ? 0 : index + 1;
      const int span = (find->flags & LVFI_WRAP) ? n : n - first;
      const QString wanted = platform::ToQString(find->psz ? find->psz : L"");
      for (int k = 0; k < span; ++k) {
        const int i = (first + k) % n;
        if (find->flags & LVFI_PARAM) {
          if (d.Param(i) == find->lParam) return i;
          continue;
        }
        const QString text = platform::ToQString(d.Text(i, 0));
        const bool match = (find->flags & LVFI_PARTIAL) ? text.startsWith(wanted, Qt::CaseInsensitive)
                                                        : text.compare(wanted, Qt::CaseInsensitive) == 0;
        if (match) return i;
      }
      return -1;
    }
    case LVM_GETNEXTITEM: {
      const UINT flags = LOWORD((DWORD)lParam);
      const int n = d.Count();
      if (flags & (LVNI_ABOVE | LVNI_BELOW)) {
        const int next = index + ((flags & LVNI_ABOVE) ? -1 : 1);
        return d.Valid(index) && d.Valid(next) ? next : -1;
      }
      // A row must have every flag asked for. With none asked for any row matches, which gives
      // simply the next one. The row at the given index isn't tested itself.
      UINT want = 0;
      if (flags & LVNI_SELECTED) want |= LVIS_SELECTED;
      if (flags & LVNI_FOCUSED) want |= LVIS_FOCUSED;
      for (int i = std::max(0, index + 1); i < n; ++i)
        if ((d.State(i) & want) == want) return i;
      return -1;
    }
    case LVM_GETSELECTEDCOUNT: {
      int count = 0;
      for (int i = 0, n = d.Count(); i < n; ++i)
        if (d.State(i) & LVIS_SELECTED) ++count;
      return count;
    }
    case LVM_ENSUREVISIBLE:
      if (!d.Valid(index)) return FALSE;
      d.EnsureVisible(index);
      return TRUE;
    case LVM_GETTOPINDEX: return std::max(0, d.RowAt(0));
    case LVM_GETCOUNTPERPAGE: return d.view->viewport()->height() / std::max(1, d.view->rowHeight);
    case LVM_GETITEMRECT:
    case LVM_GETSUBITEMRECT: {
      auto* r = reinterpret_cast<LPRECT>(lParam);
      if (!r || !d.Valid(index)) return FALSE;
      // Both inputs are read before the answer overwrites the rectangle that carries them.
      const int code = r->left;
      const int sub = message == LVM_GETSUBITEMRECT ? r->top : 0;
      const QRect row = d.RowRect(index);
      const Impl::Parts parts = d.PartsOf(index);
      CRect out(0, row.top(), row.width(), row.top() + row.height());
      // Beyond the first, a sub-item gets the rectangle of its column whatever part was asked for.
      if (sub > 0) {
        if (sub >= d.ColumnCount()) return FALSE;
        out.left = d.ColumnLeft(sub);
        out.right = out.left + d.ColumnWidth(sub);
      } else if (code == LVIR_ICON) {
        out.left = parts.imageLeft;
        out.right = parts.labelLeft;
      } else if (code == LVIR_LABEL) {
        out.left = parts.labelLeft;
        out.right = d.ColumnLeft(0) + d.ColumnWidth(0);
      } else if (code == LVIR_SELECTBOUNDS) {
        out.left = parts.imageLeft;
        out.right = d.FullRow() ? out.right : d.ColumnLeft(0) + d.ColumnWidth(0);
      } else if (message == LVM_GETSUBITEMRECT && sub == 0) {
        out.left = d.ColumnLeft(0);
        out.right = out.left + d.ColumnWidth(0);
      } else {
        // The whole item runs from the first column to the farthest right edge: columns of 100 and
        // 80 pixels give 0 to 180. Without columns the placeholder's width counts.
        out.left = d.ColumnLeft(0);
        int right = out.left;
        for (int c = 0; c < d.ColumnCount(); ++c) right = std::max(right, d.ColumnLeft(c) + d.ColumnWidth(c));
        out.right = std::max<LONG>(right, out.left + d.ColumnWidth(0));
      }
      *r = out;
      return TRUE;
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
      auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
      if (!info) return -1;
      int sub = 0;
      info->iItem = d.HitTest(CPoint(info->pt.x, info->pt.y), &info->flags, &sub);
      info->iSubItem = message == LVM_SUBITEMHITTEST && info->iItem >= 0 ? sub : 0;
      return info->iItem;
    }
    case LVM_REDRAWITEMS:
      for (int i = std::max(0, index); i <= (int)lParam && i < d.Count(); ++i) d.RepaintRow(i);
      return TRUE;
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return (LRESULT)d.exStyle;
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      const DWORD old = d.exStyle;
      // A mask of 0 stands for all flags. Otherwise only the named ones change: old 0x20 with mask
      // 0x4 and value 0x4 gives 0x24.
      const DWORD mask = wParam ? (DWORD)wParam : 0xFFFFFFFFu;
      d.exStyle = (old & ~mask) | ((DWORD)lParam & mask);
      // Check boxes come and go with the style: every item gets an unchecked box, or loses its box.
      if ((old ^ d.exStyle) & LVS_EX_CHECKBOXES)
        for (Item& item : d.items)
          item.state = (item.state & ~LVIS_STATEIMAGEMASK) | (d.CheckBoxes() ? INDEXTOSTATEIMAGEMASK(1) : 0);
      // Check boxes have a say in the row height, so a repaint alone wouldn't do.
      d.Relayout();
      return (LRESULT)old;
    }
    case LVM_SETIMAGELIST:
    case LVM_GETIMAGELIST: {
      CImageList** slot = wParam == LVSIL_SMALL ? &d.smallImages : wParam == LVSIL_NORMAL ? &d.normalImages
                          : wParam == LVSIL_STATE                ? &d.stateImages
                                                                  : nullptr;
      if (!slot) return 0;
      CImageList* old = *slot;
      if (message == LVM_SETIMAGELIST) {
        *slot = reinterpret_cast<CImageList*>(lParam);
        d.Relayout();
      }
      return reinterpret_cast<LRESULT>(old);
    }
    case LVM_SETBKCOLOR:
    case LVM_SETTEXTCOLOR:
    case LVM_SETTEXTBKCOLOR: {
      COLORREF& slot = message == LVM_SETBKCOLOR ? d.bkColor : message == LVM_SETTEXTCOLOR ? d.textColor : d.textBkColor;
      slot = (COLORREF)lParam;
      d.ApplyPalette();
      d.RepaintAll();
      return TRUE;
    }

    // The mouse and the keys ------------------------------------------------------------------------
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
      CControlWnd::DefWindowProc(message, wParam, lParam);
      if (!d.view->hasFocus()) SetFocus();
      // Taking the focus can notify the parent, which may destroy the window.
      if (!IsWindow(self)) return 0;
      UINT flags = 0;
      const int hit = d.HitTest(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), &flags, nullptr);
      d.pressItem = hit;
      d.pressFlags = flags;
      const bool ctrl = (wParam & MK_CONTROL) != 0, shift = (wParam & MK_SHIFT) != 0;
      // A press beside the rows clears the selection, but not with Ctrl or Shift held, so a miss
      // while extending doesn't lose it. A press on a check box or state image selects nothing;
      // the release deals with it.
      if (hit < 0) {
        if (!ctrl && !shift) d.DeselectAll(-1);
      } else if (!(flags & LVHT_ONITEMSTATEICON) || !(d.CheckBoxes() || d.stateImages)) {
        // The right button keeps a selection that holds the item.
        if (message == WM_LBUTTONDOWN || !(d.State(hit) & LVIS_SELECTED)) d.SelectByUser(hit, ctrl && message == WM_LBUTTONDOWN, shift && message == WM_LBUTTONDOWN);
        else d.SetState(hit, LVIS_FOCUSED, LVIS_FOCUSED);
      }
      return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
      CControlWnd::DefWindowProc(message, wParam, lParam);
      const int pressed = d.pressItem;
      const UINT pressFlags = d.pressFlags;
      // Forgotten at once, so that a release without a press of its own toggles nothing.
      d.pressItem = -1;
      UINT flags = 0;
      const CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      NMITEMACTIVATE nm = d.Activation(pt, &flags);
      const int hit = nm.iItem;
      nm.uKeyFlags = (GetKeyState(VK_CONTROL) < 0 ? 0x0001u : 0u) | (GetKeyState(VK_SHIFT) < 0 ? 0x0002u : 0u);
      const LRESULT answer = NotifyParent(&nm.hdr, message == WM_LBUTTONUP ? NM_CLICK : NM_RCLICK);
      if (!IsWindow(self)) return 0;
      if (message == WM_RBUTTONUP) {
        // A nonzero answer to NM_RCLICK means that the parent has handled the click; otherwise
        // WM_CONTEXTMENU follows with the point in screen coordinates.
        if (answer) return 0;
        CPoint screen = pt;
        ClientToScreen(&screen);
        if (CWnd* parent = GetParent()) parent->SendMessage(WM_CONTEXTMENU, (WPARAM)self, MAKELPARAM((WORD)(short)screen.x, (WORD)(short)screen.y));
        return 0;
      }
      // Press and release must both hit the state part of the same row, so dragging off the box
      // cancels the toggle. State images without LVS_EX_CHECKBOXES aren't toggled here; the parent
      // can change them on NM_CLICK.
      if (hit >= 0 && hit == pressed && (flags & pressFlags & LVHT_ONITEMSTATEICON) && (d.CheckBoxes() || !d.stateImages))
        d.ToggleCheck(hit);
      return 0;
    }
    case WM_LBUTTONDBLCLK: {
      CControlWnd::DefWindowProc(message, wParam, lParam);
      UINT flags = 0;
      const CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      NMITEMACTIVATE nm = d.Activation(pt, &flags);
      const int hit = nm.iItem;
      NotifyParent(&nm.hdr, NM_DBLCLK);
      // A double click on a box or beside the rows is reported as NM_DBLCLK but activates nothing.
      if (!IsWindow(self) || hit < 0 || (flags & LVHT_ONITEMSTATEICON)) return 0;
      NMITEMACTIVATE activate = nm;
      NotifyParent(&activate.hdr, LVN_ITEMACTIVATE);
      return 0;
    }
    case WM_KEYDOWN: {
      CControlWnd::DefWindowProc(message, wParam, lParam);
      NMLVKEYDOWN key;
      key.wVKey = (WORD)wParam;
      key.flags = (UINT)HIWORD((DWORD)lParam);
      NotifyParent(&key.hdr, LVN_KEYDOWN);
      if (!IsWindow(self)) return 0;
      // Counted after LVN_KEYDOWN, because the parent may have added or deleted rows while
      // handling it.
      const int n = d.Count();
      if (n == 0) return 0;
      const int focus = d.Focused();
      const bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
      // One row less than fits, so that a row of the old page stays in view: with 10 that fit, a
      // page moves the focus by 9.
      const int page = std::max(1, d.view->viewport()->height() / std::max(1, d.view->rowHeight) - 1);
      int to = -1;
      switch (wParam) {
        case VK_UP: to = focus < 0 ? 0 : std::max(0, focus - 1); break;
        case VK_DOWN: to = focus < 0 ? 0 : std::min(n - 1, focus + 1); break;
        case VK_HOME: to = 0; break;
        case VK_END: to = n - 1; break;
        case VK_PRIOR: to = std::max(0, (focus < 0 ? 0 : focus) - page); break;
        case VK_NEXT: to = std::min(n - 1, (focus < 0 ? 0 : focus) + page); break;
        case VK_SPACE:
          // With check boxes Space toggles the box. Without them Ctrl+Space toggles the selection
          // of the focused row, in lists that allow more than one.
          if (focus >= 0 && d.CheckBoxes()) d.ToggleCheck(focus);
          else if (focus >= 0 && ctrl && !d.SingleSel()) d.SelectByUser(focus, true, false);
          return 0;
        case 'A':
          // Each row goes through SetState, so the parent hears of every row that wasn't selected
          // yet and can refuse it.
          if (ctrl && !d.SingleSel())
            for (int i = 0; i < d.Count() && IsWindow(self); ++i) d.SetState(i, LVIS_SELECTED, LVIS_SELECTED);
          return 0;
        case VK_RETURN:
          if (!d.InDialog()) {
            NMHDR hdr;
            NotifyParent(&hdr, NM_RETURN);
            if (IsWindow(self) && focus >= 0) {
              NMITEMACTIVATE activate;
              activate.iItem = focus;
              activate.lParam = d.Param(focus);
              NotifyParent(&activate.hdr, LVN_ITEMACTIVATE);
            }
          }
          return 0;
        default: return 0;
      }
      // Ctrl moves the focus alone and leaves the selection and the mark, so that single rows can
      // then be picked with Ctrl+Space. In a single-selection list the selection follows the focus
      // whatever keys are held.
      if (ctrl && !shift && !d.SingleSel()) {
        d.SetState(to, LVIS_FOCUSED, LVIS_FOCUSED);
        if (IsWindow(self) && d.Valid(to)) d.EnsureVisible(to);
      } else {
        d.SelectByUser(to, false, shift && !d.SingleSel());
      }
      return 0;
    }
    default:
      return CControlWnd::DefWindowProc(message, wParam, lParam);
  }
}

// Lets the view paint its rows into the given device context over the list's background; FALSE
// when there is no view to paint.
BOOL CListCtrl::PaintNative(CDC* pDC)
{
  ListHost* view = m_impl->view;
  if (!view) return FALSE;
  return platform::PaintRowsInto(pDC, view, m_impl->Background(),
                                 [view](QPainter* painter, const QRegion& region) { view->PaintRows(painter, region); });
}

BOOL CListCtrl::OnWidgetEvent(QEvent* e)
{
  switch (e->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
      NMHDR hdr;
      NotifyParent(&hdr, e->type() == QEvent::FocusIn ? NM_SETFOCUS : NM_KILLFOCUS);
      // The selection's colors and the focus rectangle depend on the focus, so all visible rows
      // are redrawn.
      m_impl->RepaintAll();
      return FALSE;
    }
    default:
      // The keys acted in WM_KEYDOWN; Qt's view keeps only Tab, Enter and Escape, which go on to the dialog.
      return platform::KeepKeyFromView(e);
  }
}

BOOL CListCtrl::OnViewportEvent(QEvent* e)
{
  // The mouse acted in the default processing of its messages.
  return platform::KeepMouseFromView(e);
}
