/*
 * Checks CListCtrl, a report list shown by a QTreeView, from three sides: the calls a program
 * makes, the mouse and key events a user sends, and the notifications the parent receives. A
 * shared Fixture builds a filled list and records state changes; tests replace the parent's
 * onNotify to watch other notifications, and set notifyResult to answer them. The owner-data test
 * builds its own list, since there the texts come from the handler. Painting is checked by reading
 * pixels of a grabbed viewport.
 */
#include "platform/gui/ListCtrl.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeView>

#include <string>
#include <vector>

#include "platform/gui/SystemInfo.h"
#include "tests/platform/gui/ControlTestSupport.h"

using guitest::ControlParent;
using guitest::Key;
using guitest::Viewport;

namespace {

constexpr UINT kListId = 1048;

// One LVN_ITEMCHANGED as the parent saw it.
struct Changed
{
  int item;
  UINT oldState;
  UINT newState;
  UINT changed;
  // Lets EXPECT_EQ compare whole vectors of records, so the order and number of notifications are
  // checked along with their contents.
  bool operator==(const Changed&) const = default;
};

// A report list of fund holdings with three columns.
struct Fixture
{
  // Declared before the list, so it is destroyed after it: the child control goes while its parent
  // still exists.
  ControlParent parent{360, 240};
  CListCtrl list;
  std::vector<Changed> changed;

  explicit Fixture(DWORD style = LVS_REPORT | LVS_SHOWSELALWAYS, DWORD exStyle = LVS_EX_FULLROWSELECT)
  {
    list.Create(WS_CHILD | WS_VISIBLE | style, CRect(0, 0, 340, 220), &parent, kListId);
    list.SetExtendedStyle(exStyle);
    list.InsertColumn(0, L"序号", LVCFMT_LEFT, 50);
    list.InsertColumn(1, L"基金名称", LVCFMT_LEFT, 120);
    list.InsertColumn(2, L"本期持股(万)", LVCFMT_RIGHT, 100);
    const wchar_t* names[] = {L"成长基金", L"价值基金", L"指数基金"};
    for (int i = 0; i < 3; ++i) {
      const int at = list.InsertItem(i, std::to_wstring(i + 1).c_str());
      list.SetItemText(at, 1, names[i]);
      list.SetItemText(at, 2, std::to_wstring((i + 1) * 100).c_str());
      // Each row gets its own value (30, 29, 28) that differs from its index, so a search or sort
      // by lParam cannot be mistaken for one by position.
      list.SetItemData(at, (DWORD_PTR)(30 - i));
    }
    // Set only after the rows are in, so filling the list leaves no records in changed. The
    // handler captures this, so a Fixture has to stay where it was constructed.
    parent.onNotify = [this](const NMHDR* h) {
      if (h->code != LVN_ITEMCHANGED) return;
      const auto* nm = reinterpret_cast<const NMLISTVIEW*>(h);
      changed.push_back(Changed{nm->iItem, nm->uOldState, nm->uNewState, nm->uChanged});
    };
    guitest::Drain();
  }
  // Takes y from the middle of the item's row and x as passed, so the caller picks the column.
  // With widths 50, 120 and 100, the default x = 20 falls in the first column and x = 120 in the
  // second (50 to 170).
  QPoint RowPoint(int item, int x = 20) const
  {
    CRect r;
    list.GetItemRect(item, &r, LVIR_BOUNDS);
    return QPoint(x, r.CenterPoint().y);
  }
};

// GetNextSelectedItem returns the item at pos and moves pos on; a null pos ends the loop. With
// nothing selected pos is null from the start and the result is empty.
std::vector<int> Selected(const CListCtrl& list)
{
  std::vector<int> out;
  for (POSITION pos = list.GetFirstSelectedItemPosition(); pos;) out.push_back(list.GetNextSelectedItem(pos));
  return out;
}

}  // namespace

TEST(ListCtrlTest, ColumnsItemsAndHeaderItems)
{
  Fixture f;
  CListCtrl& list = f.list;
  EXPECT_EQ(list.GetItemCount(), 3);
  EXPECT_EQ(list.GetItemText(1, 1), L"价值基金");
  EXPECT_EQ(list.GetItemText(2, 2), L"300");
  EXPECT_EQ(list.GetItemText(2, 7), L"") << "a sub-item beyond the columns";
  EXPECT_EQ(list.GetItemData(0), 30u);
  wchar_t buffer[4];
  // A length of 3 leaves room for two characters and the terminator, so the four-character name is
  // cut to two. The return value does not count the terminator.
  EXPECT_EQ(list.GetItemText(1, 1, buffer, 3), 2) << "cut to the caller's buffer";
  EXPECT_STREQ(buffer, L"价值");

  // The column title through the header, as a program renames a column.
  CHeaderCtrl* header = list.GetHeaderCtrl();
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->GetItemCount(), 3);
  wchar_t title[260] = {};
  HDITEM item;
  item.mask = HDI_TEXT | HDI_FORMAT;
  item.pszText = title;
  item.cchTextMax = 260;
  ASSERT_TRUE(header->GetItem(2, &item));
  EXPECT_STREQ(title, L"本期持股(万)");
  EXPECT_EQ(item.fmt & HDF_JUSTIFYMASK, HDF_RIGHT);
  item.mask = HDI_TEXT | HDI_FORMAT;
  item.pszText = const_cast<LPTSTR>(L"上期持股(万)");
  // item.fmt still holds what GetItem read, so adding the flag keeps the right alignment. Starting
  // from a fresh value would lose it, and the GetColumn check below would fail.
  item.fmt |= HDF_SORTDOWN;
  ASSERT_TRUE(header->SetItem(2, &item));
  LVCOLUMN column;
  column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
  column.pszText = title;
  column.cchTextMax = 260;
  ASSERT_TRUE(list.GetColumn(2, &column));
  EXPECT_STREQ(title, L"上期持股(万)");
  EXPECT_EQ(column.cx, 100);
  // The sort arrow belongs to the header alone: the column's own format reads back as plain right
  // alignment.
  EXPECT_EQ(column.fmt, LVCFMT_RIGHT);
  auto* view = static_cast<QTreeView*>(list.GetWidget());
  EXPECT_TRUE(view->header()->isSortIndicatorShown());
  EXPECT_EQ(view->header()->sortIndicatorSection(), 2);
  // Valid indexes are 0 to 2, so 3 is the first one past the end.
  EXPECT_FALSE(header->GetItem(3, &item));

  // Widths: fitted to the texts and, with the header, to the title.
  list.SetColumnWidth(0, LVSCW_AUTOSIZE);
  // The first column holds one-digit texts only, so the fitted width must come out below the 50 it
  // was created with.
  const int fitted = list.GetColumnWidth(0);
  EXPECT_GT(fitted, 0);
  EXPECT_LT(fitted, 50);
  list.SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);
  EXPECT_GE(list.GetColumnWidth(0), fitted);

  // Deleting columns and items.
  EXPECT_TRUE(list.DeleteColumn(1));
  EXPECT_EQ(header->GetItemCount(), 2);
  // The remaining items move up: the row L"2" becomes item 0, and L"3", whose lParam is 30 - 2 =
  // 28, becomes item 1. Both searches below therefore expect 1.
  EXPECT_TRUE(list.DeleteItem(0));
  EXPECT_EQ(list.GetItemText(0, 0), L"2");
  EXPECT_FALSE(list.DeleteItem(5));
  LVFINDINFO find;
  find.flags = LVFI_PARAM;
  find.lParam = 28;
  EXPECT_EQ(list.FindItem(&find), 1);
  find.flags = LVFI_STRING | LVFI_PARTIAL;
  find.psz = L"3";
  EXPECT_EQ(list.FindItem(&find), 1);
}

TEST(ListCtrlTest, StateChangesAreAskedAndToldWithOldAndNewStates)
{
  Fixture f(LVS_REPORT | LVS_SINGLESEL, LVS_EX_CHECKBOXES);
  CListCtrl& list = f.list;
  EXPECT_EQ(list.GetItemState(0, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1)) << "every item gets a box";
  f.changed.clear();

  // A check box: state image 1 (0x1000) becomes 2 (0x2000) and back.
  list.SetCheck(1);
  list.SetCheck(1, FALSE);
  EXPECT_EQ(f.changed, (std::vector<Changed>{{1, 0x1000, 0x2000, LVIF_STATE}, {1, 0x2000, 0x1000, LVIF_STATE}}));

  // One selection in a single-selection list: the old item is told first.
  f.changed.clear();
  list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
  // A state joins the image number, shifted to bit 12, with the flag bits: image 1 gives 0x1000,
  // and LVIS_SELECTED (2) makes it 0x1002. The second call yields two records, as item 0 loses its
  // selection.
  EXPECT_EQ(f.changed, (std::vector<Changed>{{0, 0x1000, 0x1002, LVIF_STATE}, {0, 0x1002, 0x1000, LVIF_STATE},
                                              {2, 0x1000, 0x1002, LVIF_STATE}}));
  EXPECT_EQ(Selected(list), std::vector<int>{2});
  // The focus has one item.
  list.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
  list.SetItemState(1, LVIS_FOCUSED, LVIS_FOCUSED);
  // The search begins after the given index, so -1 takes in item 0 as well; a focus left behind
  // there would be found first.
  EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 1);
  EXPECT_EQ(list.GetItemState(0, LVIS_FOCUSED), 0u);

  // A non-zero answer to LVN_ITEMCHANGING refuses the change; a change to the same state says nothing.
  f.changed.clear();
  // The fixture's handler is kept and called from the new one, so changed goes on recording while
  // the changes are being refused.
  auto told = f.parent.onNotify;
  f.parent.onNotify = [&](const NMHDR* h) {
    // Set anew for each notification, so that only LVN_ITEMCHANGING gets the refusing 1 and the
    // other codes get 0.
    f.parent.notifyResult = h->code == LVN_ITEMCHANGING ? 1 : 0;
    told(h);
  };
  EXPECT_FALSE(list.SetCheck(0));
  EXPECT_FALSE(list.GetCheck(0));
  f.parent.onNotify = told;
  f.parent.notifyResult = 0;
  // Item 0 is already unchecked, so the call succeeds with nothing to change. The refused check
  // above left no record either, hence the empty vector.
  EXPECT_TRUE(list.SetCheck(0, FALSE));
  EXPECT_TRUE(f.changed.empty());

  // The item's lParam and text changes are told too; sub-item texts are not.
  list.SetItemData(0, 99);
  list.SetItemText(0, 0, L"一");
  list.SetItemText(0, 1, L"sub");
  // Both states are 0 in these records; only uChanged tells whether the data or the text was
  // changed.
  EXPECT_EQ(f.changed, (std::vector<Changed>{{0, 0, 0, LVIF_PARAM}, {0, 0, 0, LVIF_TEXT}}));
}

TEST(ListCtrlTest, OwnerDataListsAskForTextsAndKeepOnlySelections)
{
  ControlParent parent(300, 200);
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA, CRect(0, 0, 280, 180), &parent, kListId));
  list.InsertColumn(0, L"代码", LVCFMT_LEFT, 100);
  list.InsertColumn(1, L"商品名称", LVCFMT_LEFT, 150);
  std::vector<std::pair<int, int>> hints;
  int asked = 0;
  parent.onNotify = [&](const NMHDR* h) {
    if (h->code == LVN_GETDISPINFO) {
      // The program answers by writing into the sender's structure, so the const of the handler's
      // parameter has to be cast away.
      auto* info = const_cast<NMLVDISPINFO*>(reinterpret_cast<const NMLVDISPINFO*>(h));
      ++asked;
      if (info->item.mask & LVIF_TEXT) {
        // The text is made from both column and row, so an answer for the wrong cell would show:
        // column 1 of row 4321 gives L"名4321".
        const std::wstring text = (info->item.iSubItem == 0 ? L"0" : L"名") + std::to_wstring(info->item.iItem);
        wcsncpy(info->item.pszText, text.c_str(), (size_t)info->item.cchTextMax - 1);
      }
    }
    if (h->code == LVN_ODCACHEHINT) {
      const auto* hint = reinterpret_cast<const NMLVCACHEHINT*>(h);
      hints.emplace_back(hint->iFrom, hint->iTo);
    }
  };
  list.SetItemCount(5000);
  EXPECT_EQ(list.GetItemCount(), 5000);
  EXPECT_EQ(list.GetItemText(4321, 1), L"名4321");
  // Just one request so far: setting 5000 items asked for no texts, and reading one cell asked
  // once.
  EXPECT_EQ(asked, 1);

  // Painting brings the cache hints, and grab() paints right here, without waiting for the event
  // loop.
  list.GetWidget()->grab();
  ASSERT_FALSE(hints.empty());
  EXPECT_EQ(hints.back().first, 0);
  EXPECT_GE(hints.back().second, list.GetCountPerPage() - 1);
  EXPECT_LT(hints.back().second, 20) << "only the rows in view are drawn";

  // Selecting every row is one notification (item -1).
  int all = 0;
  // This handler only counts, so texts are no longer supplied from here on; the checks below need
  // selections alone.
  parent.onNotify = [&](const NMHDR* h) {
    if (h->code == LVN_ITEMCHANGED && reinterpret_cast<const NMLISTVIEW*>(h)->iItem == -1) ++all;
  };
  list.SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(all, 1);
  EXPECT_EQ(list.GetSelectedCount(), 5000u);
  list.SetItemCount(10);
  // Shrinking the list also drops the selection of the rows cut off, so the count falls from 5000
  // to 10.
  EXPECT_EQ(list.GetSelectedCount(), 10u);
  // The given index itself is not looked at: 8 leads to 9, and from 9, the last of ten rows, there
  // is nothing more.
  EXPECT_EQ(list.GetNextItem(8, LVNI_SELECTED), 9);
  EXPECT_EQ(list.GetNextItem(9, LVNI_SELECTED), -1);
}

TEST(ListCtrlTest, ClicksSelectCheckAndActivate)
{
  Fixture f(LVS_REPORT | LVS_SHOWSELALWAYS, LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
  CListCtrl& list = f.list;
  QWidget* viewport = Viewport(list);
  // x = 120 lies in the second column, well away from the check box at the left, so these clicks
  // select without turning a box over.
  guitest::Click(viewport, f.RowPoint(0, 120));
  EXPECT_EQ(Selected(list), std::vector<int>{0});
  guitest::Click(viewport, f.RowPoint(2, 120));
  EXPECT_EQ(Selected(list), std::vector<int>{2});
  EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 2);

  // Ctrl adds an item, Shift extends from the mark.
  auto clickWith = [&](int item, Qt::KeyboardModifiers mods) {
    const QPoint p = f.RowPoint(item, 120);
    QMouseEvent press(QEvent::MouseButtonPress, p, viewport->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, mods);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, viewport->mapToGlobal(p), Qt::LeftButton, Qt::NoButton, mods);
    QApplication::sendEvent(viewport, &release);
  };
  clickWith(0, Qt::ControlModifier);
  EXPECT_EQ(Selected(list), (std::vector<int>{0, 2}));
  // The mark was left on item 0 by the Ctrl click, so Shift on item 1 selects 0 to 1 and drops
  // item 2, which lies outside that range.
  clickWith(1, Qt::ShiftModifier);
  EXPECT_EQ(Selected(list), (std::vector<int>{0, 1}));

  // The check box turns over after NM_CLICK, which comes first, and the selection stays.
  std::vector<UINT> order;
  auto told = f.parent.onNotify;
  f.parent.onNotify = [&](const NMHDR* h) {
    if (h->code == NM_CLICK || h->code == LVN_ITEMCHANGED) order.push_back(h->code);
    told(h);
  };
  CRect label;
  list.GetItemRect(2, &label, LVIR_LABEL);
  // The box sits just left of the label, so 8 pixels before the label's edge hits it. HitTest
  // confirms this before the click, so a layout change shows up there first.
  const QPoint box(label.left - 8, label.CenterPoint().y);
  UINT flags = 0;
  EXPECT_EQ(list.HitTest(CPoint(box.x(), box.y()), &flags), 2);
  EXPECT_EQ(flags, (UINT)LVHT_ONITEMSTATEICON);
  guitest::Click(viewport, box);
  EXPECT_TRUE(list.GetCheck(2));
  // A single LVN_ITEMCHANGED, the one for the box, also shows that no second state change went
  // out.
  EXPECT_EQ(order, (std::vector<UINT>{NM_CLICK, LVN_ITEMCHANGED}));
  EXPECT_EQ(Selected(list), (std::vector<int>{0, 1}));

  // A double click: NM_DBLCLK, then LVN_ITEMACTIVATE; a click below the items selects nothing.
  f.parent.notices.clear();
  // The double-click event is sent alone, without a press and release before it, so the expected
  // codes hold no NM_CLICK.
  guitest::SendMouse(viewport, QEvent::MouseButtonDblClick, f.RowPoint(1, 120));
  EXPECT_EQ(f.parent.Codes(kListId, WM_NOTIFY), (std::vector<UINT>{NM_DBLCLK, LVN_ITEMACTIVATE}));
  guitest::Click(viewport, QPoint(120, 200));
  EXPECT_TRUE(Selected(list).empty());

  // A header click asks the program to sort by that column.
  int clicked = -1;
  f.parent.onNotify = [&](const NMHDR* h) {
    if (h->code == LVN_COLUMNCLICK) clicked = reinterpret_cast<const NMLISTVIEW*>(h)->iSubItem;
  };
  QHeaderView* header = static_cast<QTreeView*>(list.GetWidget())->header();
  // The header has a viewport of its own, and the point is in its coordinates. Ten pixels in from
  // the left edge of column 1 keeps the click off the border, where a press would start a resize.
  const QPoint title(header->sectionViewportPosition(1) + 10, header->height() / 2);
  guitest::Click(header->viewport(), title);
  EXPECT_EQ(clicked, 1);
}

TEST(ListCtrlTest, KeysAndSortingKeepTheSelection)
{
  Fixture f(LVS_REPORT | LVS_SHOWSELALWAYS);
  CListCtrl& list = f.list;
  // Item 0 gets both the selection and the focus, which gives the key presses a known starting
  // point.
  list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  std::vector<WORD> keys;
  f.parent.onNotify = [&](const NMHDR* h) {
    if (h->code == LVN_KEYDOWN) keys.push_back(reinterpret_cast<const NMLVKEYDOWN*>(h)->wVKey);
  };
  Key(list, Qt::Key_Down);
  EXPECT_EQ(Selected(list), std::vector<int>{1});
  Key(list, Qt::Key_Down, Qt::ShiftModifier);
  // Shift keeps item 1 as the fixed end and moves the other one to 2; without it, as with Home
  // below, the selection is replaced.
  EXPECT_EQ(Selected(list), (std::vector<int>{1, 2}));
  Key(list, Qt::Key_Home);
  EXPECT_EQ(Selected(list), std::vector<int>{0});
  // The notification carries Windows virtual keys, and Shift does not alter them: both Down
  // presses give VK_DOWN.
  EXPECT_EQ(keys, (std::vector<WORD>{VK_DOWN, VK_DOWN, VK_HOME}));

  // Sorting by the lParams (30, 29, 28) reverses the rows; the selected row goes with its item.
  list.SortItems([](LPARAM a, LPARAM b, LPARAM) { return a < b ? -1 : a > b ? 1 : 0; }, 0);
  EXPECT_EQ(list.GetItemText(0, 1), L"指数基金");
  EXPECT_EQ(Selected(list), std::vector<int>{2});
  EXPECT_EQ(list.GetItemData(2), 30u);
}

TEST(ListCtrlTest, CustomDrawColoursRowsAndTheSelectionWins)
{
  Fixture f(LVS_REPORT | LVS_SHOWSELALWAYS, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  CListCtrl& list = f.list;
  list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  // Odd rows one background, even rows another.
  f.parent.onNotify = [&](const NMHDR* h) {
    if (h->code != NM_CUSTOMDRAW) return;
    auto* cd = const_cast<NMLVCUSTOMDRAW*>(reinterpret_cast<const NMLVCUSTOMDRAW*>(h));
    // The drawing goes in stages: unless the answer to CDDS_PREPAINT asks for item notifications,
    // CDDS_ITEMPREPAINT is not sent and no row gets its colour.
    if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) f.parent.notifyResult = CDRF_NOTIFYITEMDRAW;
    if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
      // The colour goes back through the sender's structure. Items count from 0, so items 0 and 2
      // get the second colour and item 1 the first, which its selection then covers.
      cd->clrTextBk = (cd->nmcd.dwItemSpec % 2) ? RGB(0xF6, 0xF2, 0xEE) : RGB(0xF4, 0xE8, 0xDF);
      f.parent.notifyResult = CDRF_DODEFAULT;
    }
  };
  guitest::Drain();
  const QImage shot = Viewport(list)->grab().toImage();
  guitest::SaveSnapshot(shot, "ListCtrlReport");
  auto at = [&](int item, int x) { return shot.pixelColor(f.RowPoint(item, x)); };
  EXPECT_EQ(at(0, 140), QColor(0xF4, 0xE8, 0xDF));
  // x = 140 falls in column 1 (50 to 170) and x = 200 in column 2 (170 to 270), so one answer per
  // item has to colour all its cells.
  EXPECT_EQ(at(2, 200), QColor(0xF4, 0xE8, 0xDF)) << "the whole row's cells";
  // LVS_SHOWSELALWAYS keeps the selection visible without the focus, but in another colour.
  // Whether the widget has the focus can vary between runs, so the expected colour is chosen here.
  const COLORREF sel = GetSysColor(list.GetWidget()->hasFocus() ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
  EXPECT_EQ(at(1, 140), QColor(GetRValue(sel), GetGValue(sel), GetBValue(sel)));
  // A grid line closes each column.
  CRect first;
  list.GetSubItemRect(0, 1, LVIR_BOUNDS, first);
  const COLORREF line = GetSysColor(COLOR_BTNFACE);
  // The right edge of a rectangle is exclusive, so the column's last pixel, where the line is
  // drawn, is right - 1.
  EXPECT_EQ(shot.pixelColor(first.right - 1, first.CenterPoint().y), QColor(GetRValue(line), GetGValue(line), GetBValue(line)));
}
