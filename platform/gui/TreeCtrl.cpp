/*
 * Carries out the tree-view control's messages, notifications and painting on top of a Qt tree
 * widget. Most public methods pack their arguments into TVM_ messages; DefWindowProc executes
 * those, and the mouse and key input, through the helpers of Impl. Item addresses serve as
 * handles, and a set of live addresses decides which handles are accepted, so insertion and
 * deletion must keep that set in step with the widget. Notifications run the parent's code, which
 * may destroy the window or delete items; Select and Expand therefore check both again after
 * asking.
 */
#include "platform/gui/TreeCtrl.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTreeWidget>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/gui/Brush.h"
#include "platform/gui/DC.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/ItemView.h"
#include "platform/gui/Keys.h"
#include "platform/gui/QtBridge.h"
#include "platform/gui/SystemInfo.h"

using platform::ItemViewHost;

namespace {

// Per-item attributes kept in the Qt item.
constexpr int kParamRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kSelImageRole = Qt::UserRole + 2;
constexpr int kStateRole = Qt::UserRole + 3;  // TVIS_ bits except TVIS_EXPANDED, which is the Qt item's

// Blank pixels on either side of the label text; PartsOf adds it twice to the label width.
constexpr int kLabelPad = 2;
// Side of the expand button in pixels. It is odd, so the plus and minus signs have a middle pixel
// to run through.
constexpr int kButtonBox = 9;

}  // namespace

// The Qt host is held by CTreeCtrl::Impl, so it shares its linkage.
namespace treectrl_detail {

class TreeHost : public ItemViewHost<QTreeWidget>
{
public:
  using ItemViewHost::ItemViewHost;
  // Turns the model index that the row painter receives into the tree item whose attributes it
  // draws.
  QTreeWidgetItem* ItemOf(const QModelIndex& index) const { return itemFromIndex(index); }
};

}  // namespace treectrl_detail

using treectrl_detail::TreeHost;

namespace {

// Counts the ancestors: 0 for a top-level item, whose parent() is null, and 2 for a grandchild of
// one.
int Level(const QTreeWidgetItem* item)
{
  int level = 0;
  for (const QTreeWidgetItem* p = item->parent(); p; p = p->parent()) ++level;
  return level;
}

CRect RowRect(int width, int height) { return CRect(0, 0, width, height); }

}  // namespace

// State and operations behind the control. The item pointers kept here own nothing, and Delete has
// Forget clear them before the items go. The image lists are borrowed from the caller and are not
// deleted here.
struct CTreeCtrl::Impl
{
  CTreeCtrl* owner;
  TreeHost* tree = nullptr;
  // Addresses of the live items; the size of this set is also the answer to TVM_GETCOUNT.
  std::unordered_set<const QTreeWidgetItem*> items;
  // The selected item, or null. Select moves this pointer and the TVIS_SELECTED bit together.
  QTreeWidgetItem* caret = nullptr;
  // The drop target, or null. While it is set, PaintRow hides the normal selection highlight and
  // the focus rectangle.
  QTreeWidgetItem* drop = nullptr;
  CImageList* normalImages = nullptr;
  CImageList* stateImages = nullptr;
  int itemHeight = -1;  // -1: the default
  int indent = 19;
  // CLR_NONE stands for the system colour here and in textColor; the colour messages translate it
  // to and from -1.
  COLORREF bkColor = CLR_NONE;
  COLORREF textColor = CLR_NONE;
  // Item and hit flags of the last left press. The release compares them, so that a check box
  // toggles when both fall on the state image of the same item.
  QTreeWidgetItem* pressItem = nullptr;
  UINT pressFlags = 0;
  QTreeWidgetItem* rightItem = nullptr;
  // Rows of one paint: whether the parent asked to hear of each item.
  LRESULT paintAnswer = CDRF_DODEFAULT;

  explicit Impl(CTreeCtrl* o) : owner(o) {}

  // Handles ---------------------------------------------------------------------------------------------
  QTreeWidgetItem* Item(HTREEITEM h) const
  {
    // The address is looked up in the set before anything reads through it. Stale handles and
    // special values such as TVI_ROOT therefore come back as null instead of being followed.
    auto* item = reinterpret_cast<QTreeWidgetItem*>(h);
    return item && items.count(item) ? item : nullptr;
  }
  static HTREEITEM Handle(const QTreeWidgetItem* item) { return reinterpret_cast<HTREEITEM>(const_cast<QTreeWidgetItem*>(item)); }

  UINT StateOf(const QTreeWidgetItem* item) const
  {
    UINT state = item->data(0, kStateRole).toUInt();
    // Read from Qt on each call, so the bit can't differ from what the widget shows.
    if (item->isExpanded()) state |= TVIS_EXPANDED;
    return state;
  }
  // The state image number sits in bits 12 to 15: a state of 0x2000 gives 2. Zero means that the
  // item has no state image.
  int StateIndex(const QTreeWidgetItem* item) const { return (int)((StateOf(item) & TVIS_STATEIMAGEMASK) >> 12); }
  bool CheckBoxes() const { return (owner->GetStyle() & TVS_CHECKBOXES) != 0; }
  // A state image list takes precedence over the built-in check boxes. With neither, the width is
  // 0 and HasStateImage is false whatever the item's state index.
  int StateWidth() const { return stateImages ? platform::ImageWidth(stateImages) : CheckBoxes() ? platform::kCheckBoxCell : 0; }
  bool HasStateImage(const QTreeWidgetItem* item) const { return StateIndex(item) > 0 && StateWidth() > 0; }

  COLORREF Background() const { return bkColor == CLR_NONE ? GetSysColor(COLOR_WINDOW) : bkColor; }
  COLORREF Foreground() const { return textColor == CLR_NONE ? GetSysColor(COLOR_WINDOWTEXT) : textColor; }

  // Fills the old or new half of a notification. A null item gives a null handle, state 0 and
  // lParam 0, which is how an empty selection is reported.
  void FillItem(TVITEM& tv, const QTreeWidgetItem* item) const
  {
    tv.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    tv.hItem = Handle(item);
    tv.state = item ? StateOf(item) : 0;
    tv.stateMask = 0xFFFF;
    tv.lParam = item ? (LPARAM)item->data(0, kParamRole).toLongLong() : 0;
  }

  // Geometry ---------------------------------------------------------------------------------------
  int RowHeight() const
  {
    // An explicit height wins. Otherwise the default, which takes the taller of the two image
    // lists into account, is rounded down to an even number unless TVS_NONEVENHEIGHT is set: 19
    // becomes 18.
    if (itemHeight > 0) return itemHeight;
    const int images = std::max(platform::ImageHeight(normalImages), platform::ImageHeight(stateImages));
    int h = platform::DefaultRowHeight(owner, 4, images);
    if (!(owner->GetStyle() & TVS_NONEVENHEIGHT)) h &= ~1;
    return std::max(h, 1);
  }
  void Relayout()
  {
    // Stored before the layout runs, because the item delegate was given a pointer to this value
    // in Create.
    tree->rowHeight = RowHeight();
    tree->setIndentation(indent);
    tree->doItemsLayout();
    tree->viewport()->update();
  }
  bool RootDecorated() const { return (owner->GetStyle() & TVS_LINESATROOT) != 0; }
  // Left edge of an item's content, relative to the column. With an indent of 19, a child of a
  // top-level item starts at 19, or at 38 when TVS_LINESATROOT adds a cell for the root lines.
  int ItemLeft(const QTreeWidgetItem* item) const { return indent * (Level(item) + (RootDecorated() ? 1 : 0)); }
  // Viewport x of the column's left edge. It turns negative when the view is scrolled sideways, so
  // hit testing subtracts it and drawing adds it.
  int ContentOrigin() const { return tree->header()->sectionViewportPosition(0); }

  // Edges of the pieces of one row from left to right, relative to ContentOrigin. HitTest,
  // ItemRect and PaintRow share them, so clicks match what is drawn; a change to the layout
  // belongs in PartsOf.
  struct Parts
  {
    int stateLeft, imageLeft, labelLeft, labelRight;
  };
  Parts PartsOf(const QTreeWidgetItem* item) const
  {
    // A piece that is absent has width 0 and its edge coincides with the next one. For a top-level
    // item without root lines, with a state column and images of 16 pixels each and a text of 50,
    // the edges are 0, 16, 32 and 32 + 50 + 4 = 86.
    Parts p;
    p.stateLeft = ItemLeft(item);
    p.imageLeft = p.stateLeft + (HasStateImage(item) ? StateWidth() : 0);
    p.labelLeft = p.imageLeft + platform::ImageWidth(normalImages);
    p.labelRight = p.labelLeft + platform::TextWidth(owner, platform::FromQString(item->text(0))) + 2 * kLabelPad;
    return p;
  }

  // True when all ancestors are expanded. The item may still be scrolled out of the viewport.
  bool IsShown(const QTreeWidgetItem* item) const
  {
    for (const QTreeWidgetItem* p = item->parent(); p; p = p->parent())
      if (!p->isExpanded()) return false;
    return true;
  }

  QTreeWidgetItem* RowAt(int y) const
  {
    // The probe point stays inside the single column whatever the x of the pointer, so a click in
    // the indentation or to the right of the text still finds its row.
    const int x = ContentOrigin() + std::max(0, tree->columnWidth(0) - 1);
    return tree->itemAt(QPoint(x, y));
  }

  HTREEITEM HitTest(CPoint pt, UINT* flags) const
  {
    // Points outside the viewport get direction flags, which combine: above and to the left of it
    // gives TVHT_ABOVE | TVHT_TOLEFT and no item. Inside, x is compared with the edges from left
    // to right, and the first edge beyond the point decides the flag.
    UINT f = 0;
    const QSize size = tree->viewport()->size();
    if (pt.y < 0) f |= TVHT_ABOVE;
    if (pt.y >= size.height()) f |= TVHT_BELOW;
    if (pt.x < 0) f |= TVHT_TOLEFT;
    if (pt.x >= size.width()) f |= TVHT_TORIGHT;
    QTreeWidgetItem* item = f ? nullptr : RowAt(pt.y);
    if (!item) {
      if (flags) *flags = f ? f : TVHT_NOWHERE;
      return nullptr;
    }
    const int x = pt.x - ContentOrigin();
    const Parts parts = PartsOf(item);
    if (x < parts.stateLeft) {
      // The button occupies the one cell directly left of the content: with an indent of 19 and
      // stateLeft 38, that is x 19 to 37. Cells further left hold the lines of ancestors and count
      // as plain indent. A top-level item has a button cell only with TVS_LINESATROOT.
      const bool button = (owner->GetStyle() & TVS_HASBUTTONS) && item->childCount() > 0 &&
                          (Level(item) > 0 || RootDecorated()) && x >= parts.stateLeft - indent;
      f = button ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
    } else if (x < parts.imageLeft) {
      f = TVHT_ONITEMSTATEICON;
    } else if (x < parts.labelLeft) {
      f = TVHT_ONITEMICON;
    } else if (x < parts.labelRight) {
      f = TVHT_ONITEMLABEL;
    } else {
      f = TVHT_ONITEMRIGHT;
    }
    if (flags) *flags = f;
    return Handle(item);
  }

  BOOL ItemRect(QTreeWidgetItem* item, LPRECT r, BOOL textOnly) const
  {
    // An item below a collapsed ancestor has no row, so the call fails and this method leaves the
    // rectangle as it was.
    if (!item || !r || !IsShown(item)) return FALSE;
    tree->Layout();
    const QRect row = tree->visualItemRect(item);
    if (!row.isValid()) return FALSE;
    if (!textOnly) {
      *r = CRect(0, row.top(), tree->viewport()->width(), row.top() + row.height());
      return TRUE;
    }
    // The edges are relative to the column, while the caller expects viewport coordinates, hence
    // the added origin.
    const Parts parts = PartsOf(item);
    const int origin = ContentOrigin();
    *r = CRect(origin + parts.labelLeft, row.top(), origin + parts.labelRight, row.top() + row.height());
    return TRUE;
  }

  // Painting ---------------------------------------------------------------------------------------
  void DrawLinesAndButton(CDC& dc, const QTreeWidgetItem* item, const CRect& row, int origin) const
  {
    // Works in cells one indent wide. The item's connector and button share the cell just left of
    // its content, numbered level - 1, or level when there are root lines. The row passed in
    // starts at y 0 of the row's own picture.
    const DWORD style = owner->GetStyle();
    const bool root = RootDecorated();
    const int level = Level(item);
    const int mid = row.top + row.Height() / 2;
    const COLORREF lineColor = GetSysColor(COLOR_GRAYTEXT);
    auto dotted = [&](int x1, int y1, int x2, int y2) {
      // One pixel in two, starting on an even coordinate: lines of neighbouring rows join up.
      if (x1 == x2) {
        // The start moves by one when x and y add up to an odd number: at x 4, a line from y 3
        // puts its first dot at 4.
        for (int y = y1 + ((y1 + x1) & 1); y < y2; y += 2) dc.SetPixel(x1, y, lineColor);
      } else {
        for (int x = x1 + ((x1 + y1) & 1); x < x2; x += 2) dc.SetPixel(x, y1, lineColor);
      }
    };
    if (style & TVS_HASLINES) {
      // This item's own connector, then the lines of the ancestors that have later siblings.
      const int cell = level + (root ? 1 : 0) - 1;
      // Cell -1 belongs to a top-level item without root lines, which has no connector.
      if (cell >= 0) {
        // Centre of the cell: with an indent of 19, cell 1 gives origin + 19 + 9.
        const int cx = origin + cell * indent + indent / 2;
        const QTreeWidgetItem* parent = item->parent();
        const int index = parent ? parent->indexOfChild(const_cast<QTreeWidgetItem*>(item))
                                 : tree->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item));
        const int count = parent ? parent->childCount() : tree->topLevelItemCount();
        const bool first = index == 0 && !parent;
        // The vertical part starts at the middle for the very first top-level item, which has
        // nothing above it, and ends at the middle for a last sibling. Otherwise it runs the full
        // height to meet the rows above and below.
        dotted(cx, first ? mid : row.top, cx, index + 1 < count ? row.bottom : mid + 1);
        dotted(cx, mid, origin + (cell + 1) * indent, mid);
        int up = cell - 1;
        // Ancestor and cell step left together. Without root lines the cells run out one step
        // before the ancestors do, because the top-level ancestor has no cell.
        for (const QTreeWidgetItem* a = parent; a && up >= 0; a = a->parent(), --up) {
          const QTreeWidgetItem* ap = a->parent();
          const int ai = ap ? ap->indexOfChild(const_cast<QTreeWidgetItem*>(a)) : tree->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(a));
          const int ac = ap ? ap->childCount() : tree->topLevelItemCount();
          if (ai + 1 < ac) dotted(origin + up * indent + indent / 2, row.top, origin + up * indent + indent / 2, row.bottom);
        }
      }
    }
    if ((style & TVS_HASBUTTONS) && item->childCount() > 0 && (level > 0 || root)) {
      const int cell = level + (root ? 1 : 0) - 1;
      const int cx = origin + cell * indent + indent / 2;
      // With a centre of 28 the box covers the pixels 24 to 32, as right and bottom are exclusive.
      CRect box(cx - kButtonBox / 2, mid - kButtonBox / 2, cx - kButtonBox / 2 + kButtonBox, mid - kButtonBox / 2 + kButtonBox);
      // Filled first, to cover the dotted lines that cross the button.
      dc.FillSolidRect(&box, Background());
      CBrush frame(GetSysColor(COLOR_BTNSHADOW));
      dc.FrameRect(&box, &frame);
      const COLORREF sign = GetSysColor(COLOR_WINDOWTEXT);
      for (int x = box.left + 2; x < box.right - 2; ++x) dc.SetPixel(x, mid, sign);
      // The vertical stroke makes a plus of the minus for a collapsed item.
      if (!item->isExpanded())
        for (int y = box.top + 2; y < box.bottom - 2; ++y) dc.SetPixel(cx, y, sign);
    }
  }

  // Paints one row in a fixed order: the parent is asked first, then come lines and button, state
  // image, image, label and focus rectangle. Later parts draw over earlier ones, so the order
  // matters.
  void PaintRow(QPainter* painter, const QRect& rowRect, const QModelIndex& index)
  {
    QTreeWidgetItem* item = tree->ItemOf(index);
    if (!item) return;
    platform::RowCanvas canvas(painter, rowRect, Background());
    CDC& dc = canvas.DC();
    platform::SelectWindowFont(owner, dc);
    const CRect row = RowRect(rowRect.width(), rowRect.height());
    const UINT state = StateOf(item);
    const bool focused = tree->hasFocus();
    const DWORD style = owner->GetStyle();
    // A drop target is highlighted whether or not the tree has the focus. The real selection shows
    // while there is no drop target, and without the focus it also needs TVS_SHOWSELALWAYS.
    const bool selected = (state & TVIS_DROPHILITED) || (!drop && (state & TVIS_SELECTED) && (focused || (style & TVS_SHOWSELALWAYS)));
    const bool active = (state & TVIS_DROPHILITED) || focused;

    NMTVCUSTOMDRAW cd;
    cd.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    cd.nmcd.hdc = dc.GetSafeHdc();
    cd.nmcd.rc = CRect(0, rowRect.top(), rowRect.width(), rowRect.bottom() + 1);
    cd.nmcd.dwItemSpec = (DWORD_PTR)Handle(item);
    cd.nmcd.uItemState = (selected ? CDIS_SELECTED : 0) | (item == caret && focused ? CDIS_FOCUS : 0);
    cd.nmcd.lItemlParam = (LPARAM)item->data(0, kParamRole).toLongLong();
    // A highlight without focus uses the button face colour with normal text, so the user can tell
    // it from an active selection.
    cd.clrText = selected ? GetSysColor(active ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT) : Foreground();
    cd.clrTextBk = selected ? GetSysColor(active ? COLOR_HIGHLIGHT : COLOR_BTNFACE) : Background();
    cd.iLevel = Level(item);
    LRESULT answer = CDRF_DODEFAULT;
    // The parent is asked about rows only if it requested that in its answer to BeginPaint.
    if (paintAnswer & CDRF_NOTIFYITEMDRAW) {
      // The handler draws in the row's own picture.
      cd.nmcd.rc = row;
      const HWND self = owner->m_hWnd;
      // The handler may change clrText and clrTextBk in cd; the label below is drawn with the
      // values it leaves there.
      answer = owner->NotifyParent(&cd.nmcd.hdr, NM_CUSTOMDRAW);
      // The handler may have destroyed the window. With CDRF_SKIPDEFAULT it has taken over the
      // row, so the lines, images and text are all left out.
      if (!IsWindow(self) || (answer & CDRF_SKIPDEFAULT)) return;
    }

    const int origin = ContentOrigin();
    DrawLinesAndButton(dc, item, row, origin);
    const Parts parts = PartsOf(item);
    if (HasStateImage(item)) {
      if (stateImages)
        platform::DrawListImage(dc, stateImages, StateIndex(item), origin + parts.stateLeft, row);
      else
        platform::DrawCheckBoxImage(dc, origin + parts.stateLeft, row, StateIndex(item));
    }
    if (normalImages) {
      // The choice follows the stored selection bit and not the highlight, so the selected image
      // stays while the highlight is hidden for lack of focus or because of a drop target.
      const int image = item->data(0, (state & TVIS_SELECTED) ? kSelImageRole : kImageRole).toInt();
      platform::DrawListImage(dc, normalImages, image, origin + parts.imageLeft, row);
    }
    CRect label(origin + parts.labelLeft, row.top, origin + parts.labelRight, row.bottom);
    CRect fill = label;
    if (style & TVS_FULLROWSELECT) fill.right = std::max(fill.right, row.right);
    // An unselected label is filled only if its background differs from the control's, so a
    // background set by the custom draw handler shows there too.
    if (selected || cd.clrTextBk != Background()) dc.FillSolidRect(&fill, cd.clrTextBk);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(cd.clrText);
    const CString text = platform::FromQString(item->text(0));
    CRect textRect(label.left + kLabelPad, row.top, label.right, row.bottom);
    dc.DrawText(text, &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (item == caret && focused && !drop) dc.DrawFocusRect(&fill);
    // Sent only if the answer to the first stage asked for it. The same cd is reused, so the
    // handler finds its earlier colours in it.
    if (answer & CDRF_NOTIFYPOSTPAINT) {
      cd.nmcd.dwDrawStage = CDDS_ITEMPOSTPAINT;
      owner->NotifyParent(&cd.nmcd.hdr, NM_CUSTOMDRAW);
    }
  }

  // The paint's NM_CUSTOMDRAW CDDS_PREPAINT: whether the parent wants to hear of each row.
  void BeginPaint()
  {
    // The handler gets a device context on a one-pixel scratch image, since the rows are painted
    // separately later; what it draws at this stage is not shown. Its answer stays in paintAnswer
    // for the rows of this paint.
    QImage scratch(1, 1, QImage::Format_RGB32);
    CDC dc;
    dc.AttachImage(&scratch);
    NMTVCUSTOMDRAW cd;
    cd.nmcd.dwDrawStage = CDDS_PREPAINT;
    cd.nmcd.hdc = dc.GetSafeHdc();
    cd.nmcd.rc = CRect(0, 0, tree->viewport()->width(), tree->viewport()->height());
    paintAnswer = owner->NotifyParent(&cd.nmcd.hdr, NM_CUSTOMDRAW);
  }

  // Changes ------------------------------------------------------------------------------------------
  void Repaint() const
  {
    if (tree) tree->viewport()->update();
  }

  void SetState(QTreeWidgetItem* item, UINT state, UINT mask)
  {
    // Bits outside mask survive: stored 0x1002 with state 0x2000 and mask 0xF000 becomes 0x2002.
    // TVIS_EXPANDED is kept out of the stored value and goes to Qt instead.
    const UINT kept = item->data(0, kStateRole).toUInt();
    const UINT stored = (kept & ~(mask & ~TVIS_EXPANDED)) | (state & mask & ~TVIS_EXPANDED);
    item->setData(0, kStateRole, stored);
    if (mask & TVIS_EXPANDED) item->setExpanded((state & TVIS_EXPANDED) != 0);
    if ((mask & TVIS_DROPHILITED)) {
      // The drop pointer follows the bit. Clearing the bit on some other item leaves the pointer
      // alone.
      if (state & TVIS_DROPHILITED) drop = item;
      else if (drop == item) drop = nullptr;
    }
    Repaint();
  }

  // The selection moves (with notifications); false when the parent refused or the tree died.
  bool Select(QTreeWidgetItem* to, UINT action)
  {
    // Selecting the current item again sends no notification, but still opens its ancestors and
    // scrolls to it.
    if (to == caret) {
      if (to) EnsureShown(to);
      return true;
    }
    const HWND self = owner->m_hWnd;
    NMTREEVIEW nm;
    nm.action = action;
    FillItem(nm.itemOld, caret);
    FillItem(nm.itemNew, to);
    // A nonzero answer vetoes the move at a point where nothing has changed yet.
    if (owner->NotifyParent(&nm.hdr, TVN_SELCHANGING)) return false;
    // The target may have been deleted by the handler, so its address is looked up before it is
    // used. A null target is valid and clears the selection.
    if (!IsWindow(self) || (to && !items.count(to))) return false;
    // Read after the notification, because the handler may have deleted the old caret or selected
    // something else meanwhile.
    QTreeWidgetItem* old = caret && items.count(caret) ? caret : nullptr;
    if (old) old->setData(0, kStateRole, old->data(0, kStateRole).toUInt() & ~TVIS_SELECTED);
    caret = to;
    if (to) {
      to->setData(0, kStateRole, to->data(0, kStateRole).toUInt() | TVIS_SELECTED);
      EnsureShown(to);
    }
    Repaint();
    // Filled a second time, so that TVN_SELCHANGED reports the state bits as they are after the
    // change.
    FillItem(nm.itemOld, old);
    FillItem(nm.itemNew, to);
    owner->NotifyParent(&nm.hdr, TVN_SELCHANGED);
    return true;
  }

  void EnsureShown(QTreeWidgetItem* item)
  {
    // Ancestors are opened directly in Qt, without TVN_ITEMEXPANDING or TVN_ITEMEXPANDED, so the
    // parent can't refuse this.
    for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) p->setExpanded(true);
    tree->scrollToItem(item);
  }

  // Expands or collapses; the user's expansions ask the parent first. False for a refusal or no change.
  bool Expand(QTreeWidgetItem* item, UINT code, bool byUser)
  {
    if (!item || item->childCount() == 0) return false;
    // The low two bits of code carry the action: collapse is 1, expand 2 and toggle 3. Further
    // bits have no effect here.
    const bool expand = (code & 3) == TVE_TOGGLE ? !item->isExpanded() : (code & 3) == TVE_EXPAND;
    if ((code & 3) != TVE_EXPAND && (code & 3) != TVE_COLLAPSE && (code & 3) != TVE_TOGGLE) return false;
    // An item already in the wanted state counts as success for a call by the program and as no
    // change for the user. Neither case sends a notification.
    if (expand == item->isExpanded()) return byUser ? false : true;
    const HWND self = owner->m_hWnd;
    NMTREEVIEW nm;
    nm.action = expand ? TVE_EXPAND : TVE_COLLAPSE;
    if (byUser) {
      FillItem(nm.itemNew, item);
      if (owner->NotifyParent(&nm.hdr, TVN_ITEMEXPANDING)) return false;
      if (!IsWindow(self) || !items.count(item)) return false;
    }
    item->setExpanded(expand);
    item->setData(0, kStateRole, item->data(0, kStateRole).toUInt() | TVIS_EXPANDEDONCE);
    // A collapsed branch cannot hold the selection: it moves to the collapsed item.
    if (!expand && caret)
      for (QTreeWidgetItem* p = caret->parent(); p; p = p->parent())
        if (p == item) {
          // Runs after the collapse and targets the collapsed item itself, so EnsureShown opens
          // its ancestors but not the branch just closed.
          Select(item, TVC_UNKNOWN);
          // The walk must end here: Select changes the caret and runs the parent's code, after
          // which p may no longer exist.
          break;
        }
    // Select may have notified the parent, so window and item are checked once more. The expansion
    // itself has already happened, hence the true result.
    if (!IsWindow(self) || !items.count(item)) return true;
    Repaint();
    if (byUser) {
      FillItem(nm.itemNew, item);
      owner->NotifyParent(&nm.hdr, TVN_ITEMEXPANDED);
    }
    return true;
  }

  // Lists a branch from the bottom up: A with children B and C gives B, C, A. Delete depends on
  // this order for its notifications.
  void CollectSubtree(QTreeWidgetItem* item, std::vector<QTreeWidgetItem*>& out) const
  {
    for (int i = 0; i < item->childCount(); ++i) CollectSubtree(item->child(i), out);
    out.push_back(item);
  }

  // Must run before the items are freed. It takes their addresses out of the live set and out of
  // the remembered pointers, so later messages with these handles are turned down.
  void Forget(const std::vector<QTreeWidgetItem*>& gone)
  {
    for (QTreeWidgetItem* item : gone) {
      items.erase(item);
      if (caret == item) caret = nullptr;
      if (drop == item) drop = nullptr;
      if (pressItem == item) pressItem = nullptr;
      if (rightItem == item) rightItem = nullptr;
    }
  }

  // Deletes items with TVN_DELETEITEM for each, children first.
  void Delete(const std::vector<QTreeWidgetItem*>& tops)
  {
    // Items stay alive and registered while the notifications run, so the parent can still query
    // them by handle, for example to free the data behind lParam. They are forgotten and freed
    // after the last notification.
    const HWND self = owner->m_hWnd;
    std::vector<QTreeWidgetItem*> gone;
    for (QTreeWidgetItem* top : tops) CollectSubtree(top, gone);
    for (QTreeWidgetItem* item : gone) {
      NMTREEVIEW nm;
      FillItem(nm.itemOld, item);
      owner->NotifyParent(&nm.hdr, TVN_DELETEITEM);
      if (!IsWindow(self)) return;
    }
    Forget(gone);
    // Deleting a Qt item also deletes its children, so only the tops are deleted here; deleting
    // from the full list would free the children twice.
    for (QTreeWidgetItem* top : tops) delete top;
    Repaint();
  }

  // Sorting keeps what each moved item shows expanded.
  void SortChildren(QTreeWidgetItem* parent, const std::function<bool(QTreeWidgetItem*, QTreeWidgetItem*)>& less,
                    bool recurse)
  {
    // Qt drops the expanded state of items that are taken out of the tree. It is therefore
    // recorded for the whole branch before the children are removed, and set again once they are
    // back.
    std::vector<QTreeWidgetItem*> below;
    if (parent) CollectSubtree(parent, below);
    else
      for (int i = 0; i < tree->topLevelItemCount(); ++i) CollectSubtree(tree->topLevelItem(i), below);
    std::unordered_map<QTreeWidgetItem*, bool> expanded;
    for (QTreeWidgetItem* item : below) expanded[item] = item->isExpanded();
    QList<QTreeWidgetItem*> children;
    if (parent) {
      children = parent->takeChildren();
    } else {
      while (tree->topLevelItemCount()) children.push_back(tree->takeTopLevelItem(0));
    }
    // Items that compare equal keep their earlier order, because the sort is stable.
    std::stable_sort(children.begin(), children.end(), less);
    if (parent) parent->addChildren(children);
    else tree->addTopLevelItems(children);
    for (auto& [item, open] : expanded) item->setExpanded(open);
    if (recurse)
      for (QTreeWidgetItem* child : children)
        if (child->childCount()) SortChildren(child, less, true);
  }

  void ToggleCheck(QTreeWidgetItem* item)
  {
    // State image 1 is the empty box and 2 the checked one, so 2 becomes 1 and any other nonzero
    // index becomes 2. An item with index 0 has no box and is left alone.
    const int index = StateIndex(item);
    if (index <= 0) return;
    SetState(item, INDEXTOSTATEIMAGEMASK(index == 2 ? 1 : 2), TVIS_STATEIMAGEMASK);
  }

  bool InDialog() const { return qobject_cast<QDialog*>(tree->window()) != nullptr; }
};

// Creation -------------------------------------------------------------------------------------------

CTreeCtrl::CTreeCtrl() : m_impl(std::make_unique<Impl>(this)) {}

// The window is destroyed here rather than left to a base class destructor, which would run when
// m_impl and the overrides of this class are already gone.
CTreeCtrl::~CTreeCtrl()
{
  if (m_hWnd) DestroyWindow();
}

// Builds the Qt widget with its own selection, expansion and header switched off, since
// DefWindowProc and PaintRow take over that work. The whole Impl is reset first, so a control that
// is created again starts without the items, colours and image lists of its earlier window. Fails
// without a parent that has a widget.
BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
  if (!pParentWnd || !pParentWnd->GetWidget()) return FALSE;
  *m_impl = Impl(this);
  Impl& d = *m_impl;
  auto* tree = new TreeHost(this, pParentWnd->GetWidget());
  tree->setHeaderHidden(true);
  tree->setColumnCount(1);
  tree->header()->setStretchLastSection(true);
  tree->setSelectionMode(QAbstractItemView::NoSelection);
  tree->setUniformRowHeights(true);
  tree->setItemsExpandable(false);
  tree->setExpandsOnDoubleClick(false);
  tree->setAnimated(false);
  tree->setFrameShape((dwStyle & WS_BORDER) ? QFrame::Box : QFrame::NoFrame);
  tree->setVerticalScrollBarPolicy((dwStyle & TVS_NOSCROLL) ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  tree->setRootIsDecorated((dwStyle & TVS_LINESATROOT) != 0);
  // Holds the address of rowHeight, so Relayout can change the height without installing a new
  // delegate.
  tree->setItemDelegate(new platform::RowHeightDelegate(&tree->rowHeight, tree));
  tree->setFocusPolicy(Qt::StrongFocus);
  d.tree = tree;
  if (!CreateControl(tree, nullptr, dwStyle, 0, rect, pParentWnd, nID)) {
    // Back to null, so that DefWindowProc passes messages to the base class and PaintNative
    // declines.
    d.tree = nullptr;
    return FALSE;
  }
  QPalette palette = tree->palette();
  palette.setColor(QPalette::Base, platform::ToQColor(d.Background()));
  tree->setPalette(palette);
  tree->rowPainter = [this](QPainter* p, const QRect& r, const QModelIndex& i) {
    if (m_hWnd) m_impl->PaintRow(p, r, i);
  };
  tree->beginPaint = [this] {
    if (m_hWnd) m_impl->BeginPaint();
  };
  platform::ForwardViewportEvents(tree);
  // Comes after CreateControl because the row height depends on the style of the window.
  d.Relayout();
  return TRUE;
}

// Items ----------------------------------------------------------------------------------------------

HTREEITEM CTreeCtrl::InsertItem(LPTVINSERTSTRUCT lpInsertStruct)
{
  // Like most methods here, this one only wraps a message; the work and the result are in the
  // matching case of DefWindowProc.
  return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(lpInsertStruct)));
}

// The mask decides which of the other arguments count: with TVIF_TEXT alone, the images, the state
// and lParam passed here are ignored.
HTREEITEM CTreeCtrl::InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                                UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
  TVINSERTSTRUCT tvi;
  tvi.hParent = hParent;
  tvi.hInsertAfter = hInsertAfter;
  tvi.item.mask = nMask;
  tvi.item.pszText = const_cast<LPTSTR>(lpszItem);
  tvi.item.iImage = nImage;
  tvi.item.iSelectedImage = nSelectedImage;
  tvi.item.state = nState;
  tvi.item.stateMask = nStateMask;
  tvi.item.lParam = lParam;
  return InsertItem(&tvi);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
  return InsertItem(TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0, hParent, hInsertAfter);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent,
                                HTREEITEM hInsertAfter)
{
  return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, lpszItem, nImage, nSelectedImage, 0, 0, 0, hParent,
                    hInsertAfter);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem) { return (BOOL)SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(hItem)); }
// TVM_DELETEITEM takes TVI_ROOT to mean all top-level items with their branches.
BOOL CTreeCtrl::DeleteAllItems() { return DeleteItem(TVI_ROOT); }
UINT CTreeCtrl::GetCount() const { return (UINT)const_cast<CTreeCtrl*>(this)->SendMessage(TVM_GETCOUNT); }

BOOL CTreeCtrl::GetItem(TVITEM* pItem) const
{
  return (BOOL)const_cast<CTreeCtrl*>(this)->SendMessage(TVM_GETITEM, 0, reinterpret_cast<LPARAM>(pItem));
}
BOOL CTreeCtrl::SetItem(TVITEM* pItem) { return (BOOL)SendMessage(TVM_SETITEM, 0, reinterpret_cast<LPARAM>(pItem)); }

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const
{
  // Reads the Qt item directly, so the text comes back whole, where TVM_GETITEM cuts it to the
  // caller's buffer. An unknown handle gives an empty string.
  QTreeWidgetItem* item = m_impl->Item(hItem);
  return item ? platform::FromQString(item->text(0)) : CString();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCTSTR lpszItem)
{
  TVITEM tv;
  tv.mask = TVIF_HANDLE | TVIF_TEXT;
  tv.hItem = hItem;
  // The cast only satisfies the struct; TVM_SETITEM reads this text and does not write to it. A
  // null text leaves the old one in place.
  tv.pszText = const_cast<LPTSTR>(lpszItem);
  return SetItem(&tv);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const
{
  TVITEM tv;
  tv.mask = TVIF_HANDLE | TVIF_PARAM;
  tv.hItem = hItem;
  // A result of 0 means either an unknown handle or an item whose data is 0.
  return GetItem(&tv) ? (DWORD_PTR)tv.lParam : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData)
{
  TVITEM tv;
  tv.mask = TVIF_HANDLE | TVIF_PARAM;
  tv.hItem = hItem;
  tv.lParam = (LPARAM)dwData;
  return SetItem(&tv);
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const
{
  TVITEM tv;
  tv.mask = TVIF_HANDLE | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  tv.hItem = hItem;
  // For an unknown handle both outputs keep the values the caller had in them.
  if (!GetItem(&tv)) return FALSE;
  nImage = tv.iImage;
  nSelectedImage = tv.iSelectedImage;
  return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage)
{
  TVITEM tv;
  tv.mask = TVIF_HANDLE | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  tv.hItem = hItem;
  tv.iImage = nImage;
  tv.iSelectedImage = nSelectedImage;
  return SetItem(&tv);
}

UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const
{
  return (UINT)const_cast<CTreeCtrl*>(this)->SendMessage(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(hItem), nStateMask);
}

BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask)
{
  TVITEM tv;
  tv.mask = TVIF_HANDLE | TVIF_STATE;
  tv.hItem = hItem;
  tv.state = nState;
  tv.stateMask = nStateMask;
  return SetItem(&tv);
}

// A state of 0x2000 shifted right by 12 is 2, the checked box. An unknown handle and an item
// without a box both read as FALSE.
BOOL CTreeCtrl::GetCheck(HTREEITEM hItem) const { return ((GetItemState(hItem, TVIS_STATEIMAGEMASK) >> 12) == 2) ? TRUE : FALSE; }
BOOL CTreeCtrl::SetCheck(HTREEITEM hItem, BOOL fCheck)
{
  // Unchecking writes image 1 instead of clearing the bits, as index 0 would remove the box.
  return SetItemState(hItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1), TVIS_STATEIMAGEMASK);
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const
{
  QTreeWidgetItem* item = m_impl->Item(hItem);
  return item && item->childCount() > 0;
}

// Navigation -------------------------------------------------------------------------------------------

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM hItem, UINT nCode) const
{
  return reinterpret_cast<HTREEITEM>(
      const_cast<CTreeCtrl*>(this)->SendMessage(TVM_GETNEXTITEM, nCode, reinterpret_cast<LPARAM>(hItem)));
}
HTREEITEM CTreeCtrl::GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_CHILD); }
HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXT); }
HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PREVIOUS); }
HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PARENT); }
HTREEITEM CTreeCtrl::GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
HTREEITEM CTreeCtrl::GetDropHilightItem() const { return GetNextItem(nullptr, TVGN_DROPHILITE); }
HTREEITEM CTreeCtrl::GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
HTREEITEM CTreeCtrl::GetNextVisibleItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXTVISIBLE); }
HTREEITEM CTreeCtrl::GetPrevVisibleItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PREVIOUSVISIBLE); }
HTREEITEM CTreeCtrl::GetLastVisibleItem() const { return GetNextItem(nullptr, TVGN_LASTVISIBLE); }
UINT CTreeCtrl::GetVisibleCount() const { return (UINT)const_cast<CTreeCtrl*>(this)->SendMessage(TVM_GETVISIBLECOUNT); }

// Selection, expansion, scrolling ----------------------------------------------------------------------

BOOL CTreeCtrl::Select(HTREEITEM hItem, UINT nCode) { return (BOOL)SendMessage(TVM_SELECTITEM, nCode, reinterpret_cast<LPARAM>(hItem)); }
BOOL CTreeCtrl::SelectItem(HTREEITEM hItem) { return Select(hItem, TVGN_CARET); }
BOOL CTreeCtrl::SelectDropTarget(HTREEITEM hItem) { return Select(hItem, TVGN_DROPHILITE); }
BOOL CTreeCtrl::SelectSetFirstVisible(HTREEITEM hItem) { return Select(hItem, TVGN_FIRSTVISIBLE); }
BOOL CTreeCtrl::Expand(HTREEITEM hItem, UINT nCode) { return (BOOL)SendMessage(TVM_EXPAND, nCode, reinterpret_cast<LPARAM>(hItem)); }
BOOL CTreeCtrl::EnsureVisible(HTREEITEM hItem) { return (BOOL)SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(hItem)); }

BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const
{
  if (!lpRect) return FALSE;
  // The message carries the item in the rectangle, as the control expects.
  *reinterpret_cast<HTREEITEM*>(lpRect) = hItem;
  // The rectangle is input and output at once. If the call fails, its first bytes still hold the
  // handle, so the result has to be tested before the rectangle is used.
  return (BOOL)const_cast<CTreeCtrl*>(this)->SendMessage(TVM_GETITEMRECT, bTextOnly, reinterpret_cast<LPARAM>(lpRect));
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
  TVHITTESTINFO info;
  info.pt = pt;
  HTREEITEM hit = HitTest(&info);
  if (pFlags) *pFlags = info.flags;
  return hit;
}

HTREEITEM CTreeCtrl::HitTest(TVHITTESTINFO* pHitTestInfo) const
{
  return reinterpret_cast<HTREEITEM>(const_cast<CTreeCtrl*>(this)->SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(pHitTestInfo)));
}

BOOL CTreeCtrl::SortChildren(HTREEITEM hItem, BOOL bRecurse)
{
  return (BOOL)SendMessage(TVM_SORTCHILDREN, bRecurse, reinterpret_cast<LPARAM>(hItem));
}

BOOL CTreeCtrl::SortChildrenCB(LPTVSORTCB pSort) { return (BOOL)SendMessage(TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(pSort)); }

// Appearance -------------------------------------------------------------------------------------------

CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
  // Returns the list that was set before, or null, and does not delete it. The control keeps just
  // the pointer, so the caller's list must live as long as it is set here.
  return reinterpret_cast<CImageList*>(SendMessage(TVM_SETIMAGELIST, (WPARAM)nImageListType, reinterpret_cast<LPARAM>(pImageList)));
}
CImageList* CTreeCtrl::GetImageList(int nImageList) const
{
  return reinterpret_cast<CImageList*>(const_cast<CTreeCtrl*>(this)->SendMessage(TVM_GETIMAGELIST, (WPARAM)nImageList));
}
SHORT CTreeCtrl::SetItemHeight(SHORT cyHeight) { return (SHORT)SendMessage(TVM_SETITEMHEIGHT, (WPARAM)cyHeight); }
SHORT CTreeCtrl::GetItemHeight() const { return (SHORT)const_cast<CTreeCtrl*>(this)->SendMessage(TVM_GETITEMHEIGHT); }
UINT CTreeCtrl::GetIndent() const { return (UINT)const_cast<CTreeCtrl*>(this)->SendMessage(TVM_GETINDENT); }
void CTreeCtrl::SetIndent(UINT nIndent) { SendMessage(TVM_SETINDENT, nIndent); }
COLORREF CTreeCtrl::SetBkColor(COLORREF clr) { return (COLORREF)SendMessage(TVM_SETBKCOLOR, 0, (LPARAM)clr); }
COLORREF CTreeCtrl::GetBkColor() const { return (COLORREF)const_cast<CTreeCtrl*>(this)->SendMessage(TVM_GETBKCOLOR); }
COLORREF CTreeCtrl::SetTextColor(COLORREF clr) { return (COLORREF)SendMessage(TVM_SETTEXTCOLOR, 0, (LPARAM)clr); }
COLORREF CTreeCtrl::GetTextColor() const { return (COLORREF)const_cast<CTreeCtrl*>(this)->SendMessage(TVM_GETTEXTCOLOR); }

// Messages ---------------------------------------------------------------------------------------------

LRESULT CTreeCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  Impl& d = *m_impl;
  QTreeWidget* tree = d.tree;
  if (!tree || !m_hWnd) return CControlWnd::DefWindowProc(message, wParam, lParam);
  // A copy to test with IsWindow after the parent's code has run, when the member may no longer
  // hold this window's handle.
  const HWND self = m_hWnd;
  const auto handle = [&](LPARAM l) { return reinterpret_cast<HTREEITEM>(l); };
  switch (message) {
    case TVM_INSERTITEM: {
      auto* tvi = reinterpret_cast<LPTVINSERTSTRUCT>(lParam);
      if (!tvi) return 0;
      QTreeWidgetItem* parent = nullptr;
      // Null and TVI_ROOT both mean the top level. Any other handle must be a live item, otherwise
      // nothing is inserted and the result is null.
      if (tvi->hParent && tvi->hParent != TVI_ROOT && !(parent = d.Item(tvi->hParent))) return 0;
      const int count = parent ? parent->childCount() : tree->topLevelItemCount();
      auto childAt = [&](int i) { return parent ? parent->child(i) : tree->topLevelItem(i); };
      const TVITEM& tv = tvi->item;
      // LPSTR_TEXTCALLBACK is a marker and not a readable string, so it must be tested before the
      // conversion; the item then gets an empty text.
      const QString text = platform::ToQString((tv.mask & TVIF_TEXT) && tv.pszText && tv.pszText != LPSTR_TEXTCALLBACK ? tv.pszText : L"");
      int at = count;
      if (tvi->hInsertAfter == TVI_FIRST) {
        at = 0;
      } else if (tvi->hInsertAfter == TVI_SORT) {
        // Walks past the siblings that sort before the new text or equal to it: "b" inserted among
        // "a", "B" and "c" lands at position 2, behind its equal. The result is sorted only if the
        // siblings already were.
        at = 0;
        while (at < count && childAt(at)->text(0).compare(text, Qt::CaseInsensitive) <= 0) ++at;
      } else if (tvi->hInsertAfter && tvi->hInsertAfter != TVI_LAST) {
        QTreeWidgetItem* after = d.Item(tvi->hInsertAfter);
        // The predecessor must be a child of the same parent, or the insertion fails.
        if (!after || after->parent() != parent) return 0;
        at = (parent ? parent->indexOfChild(after) : tree->indexOfTopLevelItem(after)) + 1;
      }
      auto* item = new QTreeWidgetItem(QStringList(text));
      item->setData(0, kParamRole, QVariant::fromValue<qlonglong>((tv.mask & TVIF_PARAM) ? (qlonglong)tv.lParam : 0));
      item->setData(0, kImageRole, (tv.mask & TVIF_IMAGE) ? tv.iImage : 0);
      item->setData(0, kSelImageRole, (tv.mask & TVIF_SELECTEDIMAGE) ? tv.iSelectedImage : 0);
      // TVIS_SELECTED is dropped because the caret pointer would not follow it. TVIS_EXPANDED is
      // dropped because it goes to Qt further down.
      UINT state = (tv.mask & TVIF_STATE) ? (tv.state & tv.stateMask & ~(TVIS_SELECTED | TVIS_EXPANDED)) : 0;
      // With check boxes, a new item starts with the empty box unless the caller's stateMask
      // covers the state image bits. A caller that covers them and passes 0 gets an item without a
      // box.
      if (d.CheckBoxes() && !(state & TVIS_STATEIMAGEMASK) && !((tv.mask & TVIF_STATE) && (tv.stateMask & TVIS_STATEIMAGEMASK)))
        state |= INDEXTOSTATEIMAGEMASK(1);
      item->setData(0, kStateRole, state);
      if (parent) parent->insertChild(at, item);
      else tree->insertTopLevelItem(at, item);
      d.items.insert(item);
      // Expansion is a property of the Qt view, so it can be set only now that the item is in the
      // tree.
      if ((tv.mask & TVIF_STATE) && (tv.stateMask & tv.state & TVIS_EXPANDED)) item->setExpanded(true);
      d.Repaint();
      return reinterpret_cast<LRESULT>(Impl::Handle(item));
    }
    case TVM_DELETEITEM: {
      // Gathered before anything is deleted, since deletion shifts the top-level indexes. A null
      // handle clears the whole tree, as TVI_ROOT does.
      std::vector<QTreeWidgetItem*> tops;
      if (!lParam || handle(lParam) == TVI_ROOT) {
        for (int i = 0; i < tree->topLevelItemCount(); ++i) tops.push_back(tree->topLevelItem(i));
      } else if (QTreeWidgetItem* item = d.Item(handle(lParam))) {
        tops.push_back(item);
      } else {
        return FALSE;
      }
      d.Delete(tops);
      return TRUE;
    }
    case TVM_GETCOUNT: return (LRESULT)d.items.size();
    case TVM_GETITEM:
    case TVM_SETITEM: {
      auto* tv = reinterpret_cast<TVITEM*>(lParam);
      QTreeWidgetItem* item = tv ? d.Item(tv->hItem) : nullptr;
      if (!item) return FALSE;
      if (message == TVM_GETITEM) {
        if ((tv->mask & TVIF_TEXT) && tv->pszText && tv->cchTextMax > 0) {
          const CString text = platform::FromQString(item->text(0));
          // One place is reserved for the terminator: with cchTextMax 4, "Total" comes back as
          // "Tot".
          const int n = std::min(text.GetLength(), tv->cchTextMax - 1);
          wmemcpy(tv->pszText, text.GetString(), (size_t)n);
          tv->pszText[n] = 0;
        }
        if (tv->mask & TVIF_IMAGE) tv->iImage = item->data(0, kImageRole).toInt();
        if (tv->mask & TVIF_SELECTEDIMAGE) tv->iSelectedImage = item->data(0, kSelImageRole).toInt();
        if (tv->mask & TVIF_PARAM) tv->lParam = (LPARAM)item->data(0, kParamRole).toLongLong();
        if (tv->mask & TVIF_STATE) tv->state = d.StateOf(item) & tv->stateMask;
        if (tv->mask & TVIF_CHILDREN) tv->cChildren = item->childCount() > 0 ? 1 : 0;
        return TRUE;
      }
      if ((tv->mask & TVIF_TEXT) && tv->pszText && tv->pszText != LPSTR_TEXTCALLBACK) item->setText(0, platform::ToQString(tv->pszText));
      if (tv->mask & TVIF_IMAGE) item->setData(0, kImageRole, tv->iImage);
      if (tv->mask & TVIF_SELECTEDIMAGE) item->setData(0, kSelImageRole, tv->iSelectedImage);
      if (tv->mask & TVIF_PARAM) item->setData(0, kParamRole, QVariant::fromValue<qlonglong>((qlonglong)tv->lParam));
      if (tv->mask & TVIF_STATE) d.SetState(item, tv->state, tv->stateMask);
      d.Repaint();
      return TRUE;
    }
    case TVM_GETITEMSTATE: {
      QTreeWidgetItem* item = d.Item(reinterpret_cast<HTREEITEM>(wParam));
      return item ? (LRESULT)(d.StateOf(item) & (UINT)lParam) : 0;
    }
    case TVM_GETNEXTITEM: {
      QTreeWidgetItem* item = d.Item(handle(lParam));
      QTreeWidgetItem* found = nullptr;
      switch (wParam) {
        // Qt returns null for an index out of range, so an empty tree gives a null handle.
        case TVGN_ROOT: found = tree->topLevelItem(0); break;
        case TVGN_CARET: found = d.caret; break;
        case TVGN_DROPHILITE: found = d.drop; break;
        case TVGN_FIRSTVISIBLE: found = d.RowAt(0); break;
        case TVGN_LASTVISIBLE: {
          // Follows the last child of each expanded item down to the last row that can be reached
          // by scrolling. That row may lie below the viewport, whereas TVGN_FIRSTVISIBLE is the
          // top row on screen.
          for (QTreeWidgetItem* last = tree->topLevelItem(tree->topLevelItemCount() - 1); last;) {
            found = last;
            last = last->isExpanded() && last->childCount() ? last->child(last->childCount() - 1) : nullptr;
          }
          break;
        }
        case TVGN_NEXT:
        case TVGN_PREVIOUS: {
          if (!item) break;
          QTreeWidgetItem* parent = item->parent();
          const int i = (parent ? parent->indexOfChild(item) : tree->indexOfTopLevelItem(item)) + (wParam == TVGN_NEXT ? 1 : -1);
          const int n = parent ? parent->childCount() : tree->topLevelItemCount();
          // Before the first sibling and after the last one, found stays null.
          if (i >= 0 && i < n) found = parent ? parent->child(i) : tree->topLevelItem(i);
          break;
        }
        case TVGN_PARENT: found = item ? item->parent() : nullptr; break;
        case TVGN_CHILD:
          if (!lParam || handle(lParam) == TVI_ROOT) found = tree->topLevelItem(0);
          else if (item) found = item->child(0);
          break;
        // Neighbours are taken by displayed row, across parents; an item inside a collapsed branch
        // has no row and therefore gives null.
        case TVGN_NEXTVISIBLE: found = item && d.IsShown(item) ? tree->itemBelow(item) : nullptr; break;
        case TVGN_PREVIOUSVISIBLE: found = item && d.IsShown(item) ? tree->itemAbove(item) : nullptr; break;
        default: break;
      }
      return reinterpret_cast<LRESULT>(found ? Impl::Handle(found) : nullptr);
    }
    // Counts whole rows: a viewport of 100 pixels with rows of 18 gives 5.
    case TVM_GETVISIBLECOUNT: return tree->viewport()->height() / std::max(1, d.RowHeight());
    case TVM_SELECTITEM: {
      QTreeWidgetItem* item = d.Item(handle(lParam));
      // Null is a valid target that clears the selection or the drop highlight, while a nonzero
      // unknown handle is an error.
      if (lParam && !item) return FALSE;
      switch (wParam) {
        case TVGN_CARET: return d.Select(item, TVC_UNKNOWN) ? TRUE : FALSE;
        case TVGN_DROPHILITE:
          // The old target is cleared first so that two rows aren't highlighted at once; SetState
          // resets the drop pointer along with the bit.
          if (d.drop) d.SetState(d.drop, 0, TVIS_DROPHILITED);
          if (item) d.SetState(item, TVIS_DROPHILITED, TVIS_DROPHILITED);
          return TRUE;
        case TVGN_FIRSTVISIBLE:
          if (!item) return FALSE;
          d.EnsureShown(item);
          // EnsureShown just brings the row into view somewhere; this second scroll moves it to
          // the top as far as the scroll range allows.
          tree->scrollToItem(item, QAbstractItemView::PositionAtTop);
          return TRUE;
        default: return FALSE;
      }
    }
    // Passing false for byUser leaves out the expansion notifications, so the parent can't refuse.
    // A collapse that moves the selection still sends those of Select.
    case TVM_EXPAND: return d.Expand(d.Item(handle(lParam)), (UINT)wParam, false) ? TRUE : FALSE;
    case TVM_ENSUREVISIBLE: {
      QTreeWidgetItem* item = d.Item(handle(lParam));
      if (!item) return FALSE;
      d.EnsureShown(item);
      return TRUE;
    }
    case TVM_GETITEMRECT: {
      auto* r = reinterpret_cast<LPRECT>(lParam);
      if (!r) return FALSE;
      return d.ItemRect(d.Item(*reinterpret_cast<HTREEITEM*>(r)), r, (BOOL)wParam);
    }
    case TVM_HITTEST: {
      auto* info = reinterpret_cast<TVHITTESTINFO*>(lParam);
      if (!info) return 0;
      info->hItem = d.HitTest(CPoint(info->pt.x, info->pt.y), &info->flags);
      return reinterpret_cast<LRESULT>(info->hItem);
    }
    case TVM_SORTCHILDREN:
    case TVM_SORTCHILDRENCB: {
      QTreeWidgetItem* parent = nullptr;
      LPARAM target = lParam;
      std::function<bool(QTreeWidgetItem*, QTreeWidgetItem*)> less;
      if (message == TVM_SORTCHILDREN) {
        less = [](QTreeWidgetItem* a, QTreeWidgetItem* b) { return a->text(0).compare(b->text(0), Qt::CaseInsensitive) < 0; };
      } else {
        auto* cb = reinterpret_cast<LPTVSORTCB>(lParam);
        if (!cb || !cb->lpfnCompare) return FALSE;
        target = reinterpret_cast<LPARAM>(cb->hParent);
        // The lambda keeps the pointer to the caller's struct, which is enough because the sort
        // ends before this message returns.
        less = [cb](QTreeWidgetItem* a, QTreeWidgetItem* b) {
          return cb->lpfnCompare((LPARAM)a->data(0, kParamRole).toLongLong(), (LPARAM)b->data(0, kParamRole).toLongLong(), cb->lParam) < 0;
        };
      }
      if (target && handle(target) != TVI_ROOT && !(parent = d.Item(handle(target)))) return FALSE;
      // Recursion is available to the text sort, switched by wParam; a callback sort handles one
      // level.
      d.SortChildren(parent, less, message == TVM_SORTCHILDREN && wParam);
      d.Repaint();
      return TRUE;
    }
    case TVM_SETIMAGELIST:
    case TVM_GETIMAGELIST: {
      CImageList** slot = wParam == TVSIL_NORMAL ? &d.normalImages : wParam == TVSIL_STATE ? &d.stateImages : nullptr;
      if (!slot) return 0;
      CImageList* old = *slot;
      if (message == TVM_SETIMAGELIST) {
        *slot = reinterpret_cast<CImageList*>(lParam);
        // Image sizes feed into the row height and the label position, so the rows are laid out
        // again.
        d.Relayout();
      }
      return reinterpret_cast<LRESULT>(old);
    }
    case TVM_SETITEMHEIGHT: {
      // Taken before the change, as the message returns the previous height.
      const int old = d.RowHeight();
      const int h = (int)(SHORT)wParam;
      // Zero or a negative height restores the default. Otherwise odd values are rounded down
      // unless TVS_NONEVENHEIGHT is set, with 2 as the minimum: 21 becomes 20 and 1 becomes 2.
      d.itemHeight = h <= 0 ? -1 : ((GetStyle() & TVS_NONEVENHEIGHT) ? h : std::max(2, h & ~1));
      d.Relayout();
      return old;
    }
    case TVM_GETITEMHEIGHT: return d.RowHeight();
    case TVM_GETINDENT: return d.indent;
    case TVM_SETINDENT:
      // An indent of at least 1 keeps a cell for each level.
      d.indent = std::max(1, (int)wParam);
      d.Relayout();
      return 0;
    case TVM_SETBKCOLOR:
    case TVM_SETTEXTCOLOR: {
      COLORREF& slot = message == TVM_SETBKCOLOR ? d.bkColor : d.textColor;
      const COLORREF old = slot;
      // The cast to LONG matters with a 64-bit LPARAM: the colour 0xFFFFFFFF arrives there as a
      // large positive number and equals -1 only after it is cut to 32 bits.
      slot = (LONG)lParam == -1 ? CLR_NONE : (COLORREF)lParam;
      QPalette palette = tree->palette();
      palette.setColor(QPalette::Base, platform::ToQColor(d.Background()));
      tree->setPalette(palette);
      d.Repaint();
      return (LRESULT)(old == CLR_NONE ? (COLORREF)-1 : old);
    }
    case TVM_GETBKCOLOR: return (LRESULT)(d.bkColor == CLR_NONE ? (COLORREF)-1 : d.bkColor);
    case TVM_GETTEXTCOLOR: return (LRESULT)(d.textColor == CLR_NONE ? (COLORREF)-1 : d.textColor);

    // The mouse and the keys ------------------------------------------------------------------------
    case WM_LBUTTONDOWN: {
      CControlWnd::DefWindowProc(message, wParam, lParam);
      if (!tree->hasFocus()) SetFocus();
      // The focus change notifies the parent, whose handler may destroy the window.
      if (!IsWindow(self)) return 0;
      UINT flags = 0;
      QTreeWidgetItem* item = d.Item(d.HitTest(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), &flags));
      d.pressItem = item;
      d.pressFlags = flags;
      if (!item) return 0;
      // A press on the button opens or closes the branch without selecting the item; the caret
      // moves only if it was inside a branch that closes.
      if (flags & TVHT_ONITEMBUTTON) {
        d.Expand(item, TVE_TOGGLE, true);
      } else if ((flags & TVHT_ONITEM) || ((GetStyle() & TVS_FULLROWSELECT) && (flags & (TVHT_ONITEMRIGHT | TVHT_ONITEMINDENT)))) {
        // TVHT_ONITEM covers the icon, the label and the state image. Full-row selection adds the
        // blank space on the right and the indentation.
        d.Select(item, TVC_BYMOUSE);
      }
      return 0;
    }
    case WM_LBUTTONUP: {
      CControlWnd::DefWindowProc(message, wParam, lParam);
      QTreeWidgetItem* pressed = d.pressItem;
      const UINT pressFlags = d.pressFlags;
      // Cleared before NM_CLICK is sent, so messages handled inside the notification don't find an
      // old press.
      d.pressItem = nullptr;
      NMHDR hdr;
      const LRESULT answer = NotifyParent(&hdr, NM_CLICK);
      // The local copy isn't cleared by Forget when the handler deletes the item, so its address
      // is looked up again. A nonzero answer from the parent suppresses the check box toggle.
      if (!IsWindow(self) || answer || !pressed || !d.items.count(pressed) || !d.CheckBoxes()) return 0;
      UINT flags = 0;
      QTreeWidgetItem* item = d.Item(d.HitTest(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), &flags));
      // Combining both sets of flags demands that press and release each hit the state image; a
      // press on the box that is released on the label changes nothing.
      if (item == pressed && (flags & pressFlags & TVHT_ONITEMSTATEICON)) d.ToggleCheck(item);
      return 0;
    }
    case WM_LBUTTONDBLCLK: {
      CControlWnd::DefWindowProc(message, wParam, lParam);
      NMHDR hdr;
      const LRESULT answer = NotifyParent(&hdr, NM_DBLCLK);
      if (!IsWindow(self) || answer) return 0;
      UINT flags = 0;
      QTreeWidgetItem* item = d.Item(d.HitTest(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), &flags));
      // Button and state image are left out, so a double click there does not toggle the branch
      // from this case.
      if (item && (flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL))) d.Expand(item, TVE_TOGGLE, true);
      return 0;
    }
    case WM_RBUTTONDOWN:
      CControlWnd::DefWindowProc(message, wParam, lParam);
      if (!tree->hasFocus()) SetFocus();
      d.rightItem = d.Item(d.HitTest(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), nullptr));
      return 0;
    case WM_RBUTTONUP: {
      CControlWnd::DefWindowProc(message, wParam, lParam);
      NMHDR hdr;
      const LRESULT answer = NotifyParent(&hdr, NM_RCLICK);
      if (!IsWindow(self) || answer) return 0;
      CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      ClientToScreen(&pt);
      // If the parent did not handle NM_RCLICK, it gets WM_CONTEXTMENU in screen coordinates.
      // These can be negative with several monitors, and the 16-bit casts keep the sign
      // recoverable: -5 travels as 0xFFFB and GET_X_LPARAM reads it as -5.
      if (CWnd* parent = GetParent()) parent->SendMessage(WM_CONTEXTMENU, (WPARAM)self, MAKELPARAM((WORD)(short)pt.x, (WORD)(short)pt.y));
      return 0;
    }
    case WM_KEYDOWN: {
      CControlWnd::DefWindowProc(message, wParam, lParam);
      NMTVKEYDOWN key;
      key.wVKey = (WORD)wParam;
      key.flags = (UINT)HIWORD((DWORD)lParam);
      // The parent hears of the key before the tree acts on it. Its answer is not used, so it
      // can't hold the key back that way.
      NotifyParent(&key.hdr, TVN_KEYDOWN);
      if (!IsWindow(self)) return 0;
      // Read after the notification, since the handler may have moved the selection or deleted the
      // item.
      QTreeWidgetItem* at = d.caret;
      QTreeWidgetItem* to = nullptr;
      switch (wParam) {
        case VK_UP: to = at ? tree->itemAbove(at) : tree->topLevelItem(0); break;
        case VK_DOWN: to = at ? tree->itemBelow(at) : tree->topLevelItem(0); break;
        case VK_HOME: to = tree->topLevelItem(0); break;
        case VK_END: to = d.Item(GetLastVisibleItem()); break;
        case VK_PRIOR:
        case VK_NEXT: {
          to = at;
          // One row less than fits, so that a row stays in view from page to page: with 5 visible
          // rows the caret moves by 4. The walk stops early at the first or last row and keeps the
          // row it reached.
          const int page = std::max(1, (int)GetVisibleCount() - 1);
          for (int i = 0; i < page && to; ++i) {
            QTreeWidgetItem* next = wParam == VK_PRIOR ? tree->itemAbove(to) : tree->itemBelow(to);
            if (!next) break;
            to = next;
          }
          // Without a caret both page keys go to the first item.
          if (!to) to = tree->topLevelItem(0);
          break;
        }
        case VK_LEFT:
          // Left closes an open branch first, and a further press goes to the parent. On a leaf or
          // a closed item it goes up at once.
          if (at && at->isExpanded() && at->childCount()) d.Expand(at, TVE_COLLAPSE, true);
          else if (at) to = at->parent();
          break;
        case VK_RIGHT:
          // Right opens a closed branch first, and a further press enters it. On a leaf child(0)
          // is null and the caret stays.
          if (at && at->childCount() && !at->isExpanded()) d.Expand(at, TVE_EXPAND, true);
          else if (at) to = at->child(0);
          break;
        case VK_ADD:
          if (at) d.Expand(at, TVE_EXPAND, true);
          break;
        case VK_SUBTRACT:
          if (at) d.Expand(at, TVE_COLLAPSE, true);
          break;
        case VK_SPACE:
          if (at && d.CheckBoxes()) d.ToggleCheck(at);
          break;
        case VK_RETURN:
          // In a dialog Enter is left to the dialog, so the parent gets no NM_RETURN.
          if (!d.InDialog()) {
            NMHDR hdr;
            NotifyParent(&hdr, NM_RETURN);
          }
          break;
        default: break;
      }
      // Shared end of the navigation keys; to is still null for keys that expanded, collapsed or
      // toggled something. The address is checked again because the parent's code ran earlier in
      // this case.
      if (to && IsWindow(self) && d.items.count(to)) d.Select(to, TVC_BYKEYBOARD);
      return 0;
    }
    default:
      return CControlWnd::DefWindowProc(message, wParam, lParam);
  }
}

BOOL CTreeCtrl::PaintNative(CDC* pDC)
{
  TreeHost* tree = m_impl->tree;
  if (!tree) return FALSE;
  // Paints the rows into the caller's device context instead of onto the widget.
  return platform::PaintRowsInto(pDC, tree, m_impl->Background(),
                                 [tree](QPainter* painter, const QRegion& region) { tree->PaintRows(painter, region); });
}

BOOL CTreeCtrl::OnWidgetEvent(QEvent* e)
{
  switch (e->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
      NMHDR hdr;
      NotifyParent(&hdr, e->type() == QEvent::FocusIn ? NM_SETFOCUS : NM_KILLFOCUS);
      // Highlight colours and the focus rectangle depend on the focus, so the rows are drawn again
      // after either change.
      m_impl->Repaint();
      return FALSE;
    }
    default:
      // The keys acted in WM_KEYDOWN; Qt's view keeps only Tab, Enter and Escape, which go on to the dialog.
      return platform::KeepKeyFromView(e);
  }
}

BOOL CTreeCtrl::OnViewportEvent(QEvent* e)
{
  // The mouse acted in the default processing of its messages.
  return platform::KeepMouseFromView(e);
}
