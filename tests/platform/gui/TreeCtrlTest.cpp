/*
 * Drives a CTreeCtrl the way a program and a user would and checks items, notifications, geometry
 * and pixels. A ControlParent hosts the tree: its onNotify callback sees the notifications as they
 * arrive, and its notifyResult is the answer the tree gets back, so a test sets it to refuse an
 * action and then puts it back to 0. Fixture builds the small tree that several tests start from,
 * while tests that need a subclass or special styles build their own. Mouse input is sent to the
 * viewport at points worked out from GetItemRect and GetIndent, so the tests do not depend on
 * fixed font sizes.
 */
#include "platform/gui/TreeCtrl.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>

#include <string>
#include <vector>

#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/Keys.h"
#include "platform/gui/SystemInfo.h"
#include "tests/platform/gui/ControlTestSupport.h"

using guitest::ControlParent;
using guitest::Key;
using guitest::Viewport;

namespace {

constexpr UINT kId = 1138;

// The texts of the items below a parent, in order.
std::vector<std::wstring> Children(const CTreeCtrl& tree, HTREEITEM parent)
{
  std::vector<std::wstring> out;
  // With a null parent the walk starts at the root item and lists the top level. It follows
  // siblings only, so grandchildren do not appear in the result.
  for (HTREEITEM h = parent ? tree.GetChildItem(parent) : tree.GetRootItem(); h; h = tree.GetNextSiblingItem(h))
    out.push_back(tree.GetItemText(h).GetString());
  return out;
}

// A tree with a root of three children, the middle one with two children of its own.
struct Fixture
{
  // Declared before the tree because members are destroyed in reverse order: the tree goes first,
  // while its parent still exists.
  ControlParent parent{320, 240};
  CTreeCtrl tree;
  HTREEITEM root = nullptr, a = nullptr, b = nullptr, c = nullptr, b1 = nullptr, b2 = nullptr;

  // A style passed here replaces the whole default set, so a test that asks for check boxes must
  // also name the line styles it relies on.
  explicit Fixture(DWORD style = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS)
  {
    tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | style, CRect(10, 10, 300, 230), &parent, kId);
    root = tree.InsertItem(L"所有函数");
    a = tree.InsertItem(L"alpha", root);
    b = tree.InsertItem(L"beta", root);
    c = tree.InsertItem(L"gamma", root);
    b1 = tree.InsertItem(L"b-one", b);
    b2 = tree.InsertItem(L"b-two", b);
    // Only the root is opened. Beta stays collapsed, and later checks count on b-one and b-two
    // being hidden at the start.
    tree.Expand(root, TVE_EXPAND);
    guitest::Drain();
  }
  std::vector<UINT> Codes() const { return parent.Codes(kId, WM_NOTIFY); }
  CPoint LabelCentre(HTREEITEM h) const
  {
    CRect r;
    tree.GetItemRect(h, &r, TRUE);
    return r.CenterPoint();
  }
};

}  // namespace

TEST(TreeCtrlTest, InsertsNavigatesSortsAndDeletesItems)
{
  Fixture f;
  CTreeCtrl& tree = f.tree;
  // The root, its three children and beta's two: collapsed items count as well.
  EXPECT_EQ(tree.GetCount(), 6u);
  EXPECT_EQ(tree.GetParentItem(f.b1), f.b);
  EXPECT_EQ(tree.GetParentItem(f.root), nullptr);
  EXPECT_EQ(tree.GetPrevSiblingItem(f.b), f.a);
  EXPECT_EQ(tree.GetNextSiblingItem(f.c), nullptr);
  EXPECT_TRUE(tree.ItemHasChildren(f.b));
  EXPECT_FALSE(tree.ItemHasChildren(f.a));

  // Insertion places: first, after an item, and sorted by text ignoring case (before the first sibling
  // whose text is greater, whether or not the siblings are in order).
  tree.InsertItem(L"first", f.root, TVI_FIRST);
  tree.InsertItem(L"after-alpha", f.root, f.a);
  // At this point the order is first, alpha, after-alpha, beta, gamma. The scan stops at "first",
  // the first text greater than "Delta", so Delta lands at the head although alpha and beta would
  // sort before it.
  tree.InsertItem(L"Delta", f.root, TVI_SORT);
  EXPECT_EQ(Children(tree, f.root), (std::vector<std::wstring>{L"Delta", L"first", L"alpha", L"after-alpha", L"beta", L"gamma"}));
  // b-one is a child of beta, not of the root, so the call returns null and adds nothing; the
  // count of six deletions at the end of the test would show a stray item.
  EXPECT_EQ(tree.InsertItem(L"x", f.root, f.b1), nullptr) << "an insert-after item of another parent";

  // Visible order follows expansion: b's children show once b is expanded.
  EXPECT_EQ(tree.GetNextVisibleItem(f.b), tree.GetNextSiblingItem(f.b));
  tree.Expand(f.b, TVE_EXPAND);
  EXPECT_EQ(tree.GetNextVisibleItem(f.b), f.b1);
  EXPECT_EQ(tree.GetItemState(f.b, TVIS_EXPANDED), (UINT)TVIS_EXPANDED);
  EXPECT_EQ(tree.GetFirstVisibleItem(), f.root);

  // Sorting the root's children leaves the grandchildren's order alone; the callback sort uses lParams.
  tree.SetItemText(f.b2, L"a-two");
  tree.SortChildren(f.root);
  // Case is ignored, so Delta falls between beta and first; after-alpha precedes alpha because f
  // comes before l.
  EXPECT_EQ(Children(tree, f.root), (std::vector<std::wstring>{L"after-alpha", L"alpha", L"beta", L"Delta", L"first", L"gamma"}));
  // The new text a-two would sort before b-one, so an unchanged order here proves that the sort
  // did not go down a level.
  EXPECT_EQ(Children(tree, f.b), (std::vector<std::wstring>{L"b-one", L"a-two"}));
  EXPECT_EQ(tree.GetItemState(f.b, TVIS_EXPANDED), (UINT)TVIS_EXPANDED) << "sorting keeps what was expanded";
  // The values run against the current order b-one, a-two, so the callback sort has to swap the
  // two to pass.
  tree.SetItemData(f.b1, 2);
  tree.SetItemData(f.b2, 1);
  TVSORTCB sort;
  sort.hParent = f.b;
  // The callback receives the lParams of two items, not their handles. A lambda without captures
  // converts to the plain function pointer this field needs.
  sort.lpfnCompare = [](LPARAM x, LPARAM y, LPARAM) { return x < y ? -1 : x > y ? 1 : 0; };
  tree.SortChildrenCB(&sort);
  EXPECT_EQ(Children(tree, f.b), (std::vector<std::wstring>{L"a-two", L"b-one"}));

  // Deleting tells of every item, children first; the handles are dead afterwards.
  std::vector<HTREEITEM> deleted;
  f.parent.onNotify = [&](const NMHDR* h) {
    // NMTREEVIEW starts with its NMHDR, so the header's address is also that of the larger
    // structure. The cast is valid only after the code has been checked, and the dying item is
    // described in itemOld.
    if (h->code == TVN_DELETEITEM) deleted.push_back(reinterpret_cast<const NMTREEVIEW*>(h)->itemOld.hItem);
  };
  EXPECT_TRUE(tree.DeleteItem(f.b));
  // Beta and its two children; beta itself must come last.
  EXPECT_EQ(deleted.size(), 3u);
  EXPECT_EQ(deleted.back(), f.b);
  // A handle that has been deleted must be recognised as such: deleting it again gives FALSE, its
  // text is empty and its parent is null.
  EXPECT_FALSE(tree.DeleteItem(f.b));
  EXPECT_EQ(tree.GetItemText(f.b1), CString());
  EXPECT_EQ(tree.GetParentItem(f.b2), nullptr);
  // Forgets beta's branch so that the count below covers DeleteAllItems alone.
  deleted.clear();
  tree.DeleteAllItems();
  EXPECT_EQ(tree.GetCount(), 0u);
  EXPECT_EQ(deleted.size(), 6u) << "the root and its five remaining children";
  EXPECT_EQ(tree.GetRootItem(), nullptr);
}

TEST(TreeCtrlTest, SelectionChangesAreAskedAndToldAndMayBeRefused)
{
  Fixture f;
  CTreeCtrl& tree = f.tree;
  std::vector<std::pair<UINT, UINT>> actions;  // code, action
  HTREEITEM told = nullptr;
  f.parent.onNotify = [&](const NMHDR* h) {
    if (h->code == TVN_SELCHANGING || h->code == TVN_SELCHANGED) {
      const auto* nm = reinterpret_cast<const NMTREEVIEW*>(h);
      actions.emplace_back(h->code, nm->action);
      // Overwritten by each of the two notifications, so it ends up holding the target named by
      // the later one.
      told = nm->itemNew.hItem;
    }
  };
  // Selecting a hidden item expands its parents.
  EXPECT_TRUE(tree.SelectItem(f.b2));
  EXPECT_EQ(tree.GetSelectedItem(), f.b2);
  EXPECT_EQ(told, f.b2);
  EXPECT_EQ(tree.GetItemState(f.b2, TVIS_SELECTED), (UINT)TVIS_SELECTED);
  EXPECT_EQ(tree.GetItemState(f.b, TVIS_EXPANDED), (UINT)TVIS_EXPANDED);
  // One question and one report, in that order. The action is TVC_UNKNOWN because the program made
  // the change, not the mouse or a key.
  EXPECT_EQ(actions, (std::vector<std::pair<UINT, UINT>>{{TVN_SELCHANGING, TVC_UNKNOWN}, {TVN_SELCHANGED, TVC_UNKNOWN}}));

  // Collapsing the branch that holds the selection moves it to the collapsed item.
  tree.Expand(f.b, TVE_COLLAPSE);
  EXPECT_EQ(tree.GetSelectedItem(), f.b);
  EXPECT_EQ(tree.GetItemState(f.b2, TVIS_SELECTED), 0u);

  // A non-zero answer to TVN_SELCHANGING keeps the selection.
  actions.clear();
  // This answer goes to whatever notification comes next, so it has to be reset before the
  // following step.
  f.parent.notifyResult = 1;
  EXPECT_FALSE(tree.SelectItem(f.c));
  EXPECT_EQ(tree.GetSelectedItem(), f.b);
  // Only the question was sent: a refused change is not followed by TVN_SELCHANGED.
  EXPECT_EQ(actions.size(), 1u);
  f.parent.notifyResult = 0;
  // Selecting the selected item again says nothing.
  actions.clear();
  // The call still succeeds, since the wanted item is the selected one.
  EXPECT_TRUE(tree.SelectItem(f.b));
  EXPECT_TRUE(actions.empty());
}

TEST(TreeCtrlTest, HitTestNamesThePartsOfARow)
{
  Fixture f;
  CTreeCtrl& tree = f.tree;
  CImageList images, states;
  // The two lists have different widths, 16 and 12, so that the label's offset shows whether both
  // were counted and which was used where.
  ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32, 2, 1));
  ASSERT_TRUE(states.Create(12, 12, ILC_COLOR32, 4, 1));
  images.SetImageCount(2);
  // State image 3 is used below, which needs at least four images because the index starts at 0.
  states.SetImageCount(4);
  tree.SetImageList(&images, TVSIL_NORMAL);
  tree.SetImageList(&states, TVSIL_STATE);
  // The macro shifts the index into the state image bits, 3 << 12 = 0x3000, and the mask keeps the
  // other state bits unchanged. Index 0 would mean no state image.
  tree.SetItemState(f.a, INDEXTOSTATEIMAGEMASK(3), TVIS_STATEIMAGEMASK);
  EXPECT_EQ(tree.GetImageList(TVSIL_STATE), &states);

  CRect label, row;
  ASSERT_TRUE(tree.GetItemRect(f.a, &label, TRUE));
  ASSERT_TRUE(tree.GetItemRect(f.a, &row, FALSE));
  const int indent = (int)tree.GetIndent();
  const int y = label.CenterPoint().y;
  EXPECT_EQ(row.left, 0);
  // Alpha is one level below the root, and TVS_LINESATROOT gives the root level a cell too, hence
  // two cells. With an indent of 20 the label would start at 40 + 28 = 68.
  EXPECT_EQ(label.left, 2 * indent + 12 + 16) << "two levels of indent, the state image, the image";
  EXPECT_FALSE(tree.GetItemRect(f.b1, &row, TRUE)) << "an item below a collapsed one";

  struct Case
  {
    LONG x;
    UINT flags;
  };
  // The points are measured back from the label: the image takes the 16 pixels before it, so -8 is
  // its middle, and the state image the 12 before that, so -16 - 6 is the middle of that one.
  const std::vector<Case> cases = {
      {indent / 2, TVHT_ONITEMINDENT},
      {label.left - 16 - 6, TVHT_ONITEMSTATEICON},
      {label.left - 8, TVHT_ONITEMICON},
      {label.left + 3, TVHT_ONITEMLABEL},
      {label.right + 20, TVHT_ONITEMRIGHT},
  };
  for (const Case& c : cases) {
    UINT flags = 0;
    EXPECT_EQ(tree.HitTest(CPoint(c.x, y), &flags), f.a) << c.x;
    // Compared for equality, not tested as a bit, so each point must report one part and nothing
    // else.
    EXPECT_EQ(flags, c.flags) << c.x;
  }
  // The button of an item with children sits in the last cell of its indent.
  UINT flags = 0;
  CRect bLabel;
  tree.GetItemRect(f.b, &bLabel, TRUE);
  // Beta is on the second level, so its button cell runs from indent to 2 * indent and this x is
  // the middle of it.
  EXPECT_EQ(tree.HitTest(CPoint(indent + indent / 2, bLabel.CenterPoint().y), &flags), f.b);
  EXPECT_EQ(flags, (UINT)TVHT_ONITEMBUTTON);
  // Four rows are visible and this point lies below the last of them, still inside the window.
  EXPECT_EQ(tree.HitTest(CPoint(40, 200), &flags), nullptr);
  EXPECT_EQ(flags, (UINT)TVHT_NOWHERE);
  EXPECT_EQ(tree.HitTest(CPoint(40, -3), &flags), nullptr);
  EXPECT_EQ(flags, (UINT)TVHT_ABOVE);
}

namespace {

// Keeps every left-button press on a label from the tree, as a tree that opens something there does.
class ArmedTree : public CTreeCtrl
{
public:
  // Registered in the constructor so that the handler is in place before the window exists and
  // sees the press ahead of the tree's own processing.
  ArmedTree() { AddMessageHandler(WM_LBUTTONDOWN, &ArmedTree::OnPress); }
  LRESULT OnPress(WPARAM, LPARAM l)
  {
    UINT flags = 0;
    HitTest(CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l)), &flags);
    if (armOnLabel && (flags & TVHT_ONITEMLABEL)) {
      armed = true;
      // Returning without Default() is what withholds the press: the tree selects, expands and
      // reports in its default processing, which is then not reached.
      return 0;
    }
    // Hands the message being handled on to the tree with its original parameters.
    return Default();
  }
  // Off at first, so the ordinary clicks earlier in the test pass through; the test turns it on
  // for its last click.
  bool armOnLabel = false;
  bool armed = false;
};

}  // namespace

TEST(TreeCtrlTest, TheMouseActsInTheDefaultProcessingOfItsMessages)
{
  ControlParent parent(320, 240);
  ArmedTree tree;
  ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(0, 0, 300, 200), &parent, kId));
  HTREEITEM top = tree.InsertItem(L"top");
  HTREEITEM child = tree.InsertItem(L"child", top);
  HTREEITEM other = tree.InsertItem(L"other");
  guitest::Drain();
  QWidget* viewport = Viewport(tree);
  std::vector<UINT> actions;
  parent.onNotify = [&](const NMHDR* h) {
    if (h->code == TVN_SELCHANGED) actions.push_back(reinterpret_cast<const NMTREEVIEW*>(h)->action);
  };
  // Looks the rectangle up on each call, because expanding or collapsing an item moves the rows
  // below it.
  auto centre = [&](HTREEITEM h) {
    CRect r;
    tree.GetItemRect(h, &r, TRUE);
    return QPoint(r.CenterPoint().x, r.CenterPoint().y);
  };

  guitest::Click(viewport, centre(other));
  EXPECT_EQ(tree.GetSelectedItem(), other);
  EXPECT_EQ(actions, std::vector<UINT>{TVC_BYMOUSE});
  EXPECT_EQ(parent.Codes(kId, WM_NOTIFY).back(), NM_CLICK) << "NM_CLICK follows the release";

  // The button expands and collapses with TVN_ITEMEXPANDING / TVN_ITEMEXPANDED.
  CRect topLabel;
  tree.GetItemRect(top, &topLabel, TRUE);
  // Clears the record so that the list compared below holds only what the click on the button
  // caused.
  parent.notices.clear();
  // Top is a top-level item, so its button is in the first indent cell.
  guitest::Click(viewport, QPoint((int)tree.GetIndent() / 2, topLabel.CenterPoint().y));
  EXPECT_EQ(tree.GetItemState(top, TVIS_EXPANDED), (UINT)TVIS_EXPANDED);
  EXPECT_EQ(parent.Codes(kId, WM_NOTIFY), (std::vector<UINT>{TVN_ITEMEXPANDING, TVN_ITEMEXPANDED, NM_CLICK}));
  EXPECT_EQ(tree.GetSelectedItem(), other) << "the button does not select";

  // A double click on an item with children toggles it, unless NM_DBLCLK answers.
  guitest::SendMouse(viewport, QEvent::MouseButtonDblClick, centre(top));
  guitest::SendMouse(viewport, QEvent::MouseButtonRelease, centre(top));
  EXPECT_EQ(tree.GetItemState(top, TVIS_EXPANDED), 0u);
  // Top is collapsed now, so a double click that the tree still acted on would expand it and show
  // in the check below.
  parent.notifyResult = 1;
  guitest::SendMouse(viewport, QEvent::MouseButtonDblClick, centre(top));
  parent.notifyResult = 0;
  EXPECT_EQ(tree.GetItemState(top, TVIS_EXPANDED), 0u);

  // A press handler that does not pass the press on keeps the tree from selecting.
  tree.armOnLabel = true;
  guitest::Click(viewport, centre(top));
  EXPECT_TRUE(tree.armed);
  EXPECT_EQ(tree.GetSelectedItem(), other);
  EXPECT_NE(child, nullptr);
}

TEST(TreeCtrlTest, KeysMoveTheSelectionAfterTvnKeydown)
{
  Fixture f;
  CTreeCtrl& tree = f.tree;
  // Done before the callback is set, so that lastAction can come only from the key presses.
  tree.SelectItem(f.root);
  tree.SetFocus();
  std::vector<WORD> keys;
  UINT lastAction = 0;
  f.parent.onNotify = [&](const NMHDR* h) {
    // TVN_KEYDOWN carries NMTVKEYDOWN, not NMTREEVIEW, so the code decides which cast is allowed.
    if (h->code == TVN_KEYDOWN) keys.push_back(reinterpret_cast<const NMTVKEYDOWN*>(h)->wVKey);
    if (h->code == TVN_SELCHANGED) lastAction = reinterpret_cast<const NMTREEVIEW*>(h)->action;
  };
  struct Step
  {
    Qt::Key key;
    HTREEITEM expected;
    const char* what;
  };
  // The steps form one sequence: each starts from the selection and expansion the one before it
  // left. Right and Left therefore appear twice, first acting on one and then on the other.
  const std::vector<Step> steps = {
      {Qt::Key_Down, f.a, "down to the first child"},
      {Qt::Key_Down, f.b, "down to the next sibling"},
      {Qt::Key_Right, f.b, "right expands"},
      {Qt::Key_Right, f.b1, "right again goes to the first child"},
      {Qt::Key_Left, f.b, "left goes to the parent"},
      {Qt::Key_Left, f.b, "left again collapses"},
      {Qt::Key_Down, f.c, "down skips the collapsed children"},
      {Qt::Key_Home, f.root, "home"},
      {Qt::Key_End, f.c, "end: the last visible item"},
  };
  for (const Step& s : steps) {
    Key(tree, s.key);
    EXPECT_EQ(tree.GetSelectedItem(), s.expected) << s.what;
  }
  EXPECT_EQ(tree.GetItemState(f.b, TVIS_EXPANDED), 0u);
  // One TVN_KEYDOWN for each key, including the two that only expand or collapse and leave the
  // selection where it was.
  EXPECT_EQ(keys.size(), steps.size());
  EXPECT_EQ(keys.front(), VK_DOWN);
  EXPECT_EQ(lastAction, (UINT)TVC_BYKEYBOARD);
}

TEST(TreeCtrlTest, CheckBoxesTurnOverAfterNmClickUnlessItAnswers)
{
  Fixture f(TVS_CHECKBOXES | TVS_LINESATROOT);
  CTreeCtrl& tree = f.tree;
  // State image 1 is the empty box and 2 the ticked one, which is why GetCheck is false for index
  // 1.
  EXPECT_EQ(tree.GetItemState(f.a, TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1)) << "every item gets a box";
  EXPECT_FALSE(tree.GetCheck(f.a));
  CRect label;
  tree.GetItemRect(f.a, &label, TRUE);
  // No normal image list is set, so the box stands directly before the label and 8 pixels to the
  // left falls inside it. The hit test below confirms that before any click relies on it.
  const QPoint box(label.left - 8, label.CenterPoint().y);
  UINT flags = 0;
  tree.HitTest(CPoint(box.x(), box.y()), &flags);
  ASSERT_EQ(flags, (UINT)TVHT_ONITEMSTATEICON);

  guitest::Click(Viewport(tree), box);
  EXPECT_TRUE(tree.GetCheck(f.a));
  f.parent.notifyResult = 1;  // NM_CLICK handled by the parent
  guitest::Click(Viewport(tree), box);
  f.parent.notifyResult = 0;
  // Still ticked from the first click: the answered NM_CLICK kept the second from clearing it.
  EXPECT_TRUE(tree.GetCheck(f.a));
  // The space bar turns the selected item's box over.
  tree.SelectItem(f.a);
  tree.SetFocus();
  Key(tree, Qt::Key_Space);
  EXPECT_FALSE(tree.GetCheck(f.a));
  tree.SetCheck(f.c);
  EXPECT_TRUE(tree.GetCheck(f.c));
}

TEST(TreeCtrlTest, ItemHeightsRoundToEvenUnlessNonEvenHeightIsSet)
{
  struct Case
  {
    DWORD style;
    SHORT asked;
    SHORT expected;
  };
  const std::vector<Case> cases = {
      {0, 21, 20},
      {0, 22, 22},
      {TVS_NONEVENHEIGHT, 21, 21},
  };
  // TVS_NONEVENHEIGHT is given at creation, so each case gets a new parent and tree.
  for (const Case& c : cases) {
    ControlParent parent;
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | c.style, CRect(0, 0, 200, 150), &parent, kId));
    HTREEITEM one = tree.InsertItem(L"one");
    HTREEITEM two = tree.InsertItem(L"two");
    tree.SetItemHeight(c.asked);
    EXPECT_EQ(tree.GetItemHeight(), c.expected);
    CRect r1, r2;
    tree.GetItemRect(one, &r1, FALSE);
    tree.GetItemRect(two, &r2, FALSE);
    EXPECT_EQ(r2.top - r1.top, c.expected);
    // Only whole rows count, and without a border the client height is the full 150: 150 / 20 = 7,
    // 150 / 22 = 6 and 150 / 21 = 7.
    EXPECT_EQ(tree.GetVisibleCount(), (UINT)(150 / c.expected));
  }
}

namespace {

// Paints itself over what the tree draws into a memory DC, as a tree with colour swatches does.
class SwatchTree : public CTreeCtrl
{
public:
  SwatchTree() { AddMessageHandler(WM_PAINT, &SwatchTree::OnPaintMessage); }
  LRESULT OnPaintMessage(WPARAM w, LPARAM)
  {
    // The DC to paint on arrives in wParam as a CDC pointer; the handler draws there and does not
    // open a paint DC of its own.
    CDC* dc = reinterpret_cast<CDC*>(w);
    CRect client;
    GetClientRect(&client);
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap bitmap;
    // Made compatible with the target DC, not the memory DC, which starts with a monochrome bitmap
    // and would pass that format on.
    bitmap.CreateCompatibleBitmap(dc, client.Width(), client.Height());
    CBitmap* old = memory.SelectObject(&bitmap);
    // Passing the memory DC in the same way makes the tree draw its rows, custom draw included,
    // into the bitmap. This must come before the swatches, or the rows would cover them.
    DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(&memory), 0);
    for (HTREEITEM h = GetFirstVisibleItem(); h; h = GetNextVisibleItem(h)) {
      CRect label;
      GetItemRect(h, &label, TRUE);
      memory.FillSolidRect(label.right + 4, label.top + 2, 20, label.Height() - 4, RGB(200, 0, 0));
    }
    dc->BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
    // A bitmap should not be destroyed while selected into a DC, and bitmap, declared after
    // memory, is destroyed first.
    memory.SelectObject(old);
    return 0;
  }
};

}  // namespace

TEST(TreeCtrlTest, PaintsRowsThroughCustomDrawAndIntoTheProgramsOwnDc)
{
  ControlParent parent(320, 200);
  SwatchTree tree;
  ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                          CRect(0, 0, 300, 180), &parent, kId));
  HTREEITEM root = tree.InsertItem(L"自定义板块");
  HTREEITEM blue = tree.InsertItem(L"蓝色 item", root);
  HTREEITEM plain = tree.InsertItem(L"plain item", root);
  tree.InsertItem(L"below", plain);
  tree.Expand(root, TVE_EXPAND);
  tree.SelectItem(plain);
  // Custom draw: the second child's text background becomes light blue.
  parent.onNotify = [&](const NMHDR* h) {
    if (h->code != NM_CUSTOMDRAW) return;
    // The notification is also an output: the tree reads the colours back from this structure
    // after the call, so the handler has to write through the const pointer.
    auto* cd = const_cast<NMTVCUSTOMDRAW*>(reinterpret_cast<const NMTVCUSTOMDRAW*>(h));
    // Without this answer to the first stage the tree sends no CDDS_ITEMPREPAINT, and the colour
    // below would never be set.
    if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) parent.notifyResult = CDRF_NOTIFYITEMDRAW;
    if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
      // Replaces the answer left over from the previous stage, which would otherwise be returned
      // for the items too.
      parent.notifyResult = CDRF_DODEFAULT;
      if (cd->nmcd.dwItemSpec == (DWORD_PTR)blue) cd->clrTextBk = RGB(180, 210, 255);
    }
  };
  guitest::Drain();
  const QImage shot = tree.GetWidget()->grab().toImage();
  guitest::SaveSnapshot(shot, "TreeCtrl");
  parent.onNotify = nullptr;
  CRect blueLabel, plainLabel;
  tree.GetItemRect(blue, &blueLabel, TRUE);
  tree.GetItemRect(plain, &plainLabel, TRUE);
  // One pixel in from the corner lies on the text background, clear of the letters.
  EXPECT_EQ(shot.pixelColor(blueLabel.left + 1, blueLabel.top + 1), QColor(180, 210, 255));
  // With TVS_SHOWSELALWAYS the selection stays visible without focus but in the button face
  // colour. Whether the window has focus depends on the desktop, so the expected colour is chosen
  // at run time.
  const COLORREF selected = GetSysColor(tree.GetWidget()->hasFocus() ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
  EXPECT_EQ(shot.pixelColor(plainLabel.left + 1, plainLabel.top + 1),
            QColor(GetRValue(selected), GetGValue(selected), GetBValue(selected)));
  // The swatch covers 4 to 23 pixels right of the label, so 10 falls inside it.
  EXPECT_EQ(shot.pixelColor(plainLabel.right + 10, plainLabel.CenterPoint().y), QColor(200, 0, 0)) << "the swatch";
}
