/*
 * Drives CListBox through its own calls and through mouse events sent to the QListWidget behind
 * it, and checks that both sides agree. Each test creates the list as a child of a ControlParent,
 * whose recorded notices show what the parent was told. The owner-draw test overrides the measure
 * and draw methods and reads the result from a grabbed image.
 */
#include "platform/gui/ListBox.h"

#include <gtest/gtest.h>

#include <QListWidget>

#include "platform/gui/DC.h"
#include "tests/platform/gui/ControlTestSupport.h"

using guitest::ControlParent;

namespace {
constexpr UINT kId = 1801;
}

TEST(ListBoxTest, SingleSelectionNotifiesOnlyUserChanges)
{
  ControlParent parent;
  CListBox list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_SORT | WS_VSCROLL, CRect(10, 10, 200, 150), &parent, kId));
  // LBS_SORT decides the places, not the order of the calls: L"000001" becomes item 0, L"HSI" item
  // 1 and the Chinese name item 2.
  for (const wchar_t* s : {L"恒生指数", L"000001", L"HSI"}) list.AddString(s);
  CString text;
  list.GetText(0, text);
  EXPECT_EQ(text, L"000001");
  EXPECT_EQ(list.GetCurSel(), LB_ERR);
  EXPECT_EQ(list.SetCurSel(2), 2);
  EXPECT_EQ(list.GetSel(2), 1);
  EXPECT_TRUE(parent.notices.empty());
  // An index past the end returns LB_ERR and also clears the selection, so item 2 is no longer
  // current afterwards.
  EXPECT_EQ(list.SetCurSel(7), LB_ERR);
  EXPECT_EQ(list.GetCurSel(), LB_ERR);
  // The search starts at the top with -1 and matches a prefix without regard to case, so L"hs"
  // finds L"HSI" at 1.
  EXPECT_EQ(list.SelectString(-1, L"hs"), 1);
  EXPECT_EQ(list.SetSel(0), LB_ERR) << "single selection has no SetSel";

  QListWidget* qt = qobject_cast<QListWidget*>(list.GetWidget());
  // This is the rectangle of item 0 in viewport coordinates, which the clicks and ItemFromPoint
  // below use as they are.
  const QRect second = qt->visualItemRect(qt->item(0));
  guitest::Click(qt->viewport(), second.center());
  EXPECT_EQ(list.GetCurSel(), 0);
  EXPECT_EQ(parent.Codes(kId), std::vector<UINT>{LBN_SELCHANGE});
  guitest::SendMouse(qt->viewport(), QEvent::MouseButtonDblClick, second.center());
  EXPECT_EQ(parent.Codes(kId).back(), (UINT)LBN_DBLCLK);

  BOOL outside = FALSE;
  EXPECT_EQ(list.ItemFromPoint(CPoint(second.center().x(), second.center().y()), outside), 0u);
  EXPECT_FALSE(outside);
  // y = 140 lies below the three rows; only the flag is checked here, not the returned index.
  list.ItemFromPoint(CPoint(5, 140), outside);
  EXPECT_TRUE(outside);
}

TEST(ListBoxTest, MultipleSelection)
{
  ControlParent parent;
  CListBox list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_EXTENDEDSEL, CRect(10, 10, 200, 150), &parent, kId));
  for (int i = 0; i < 5; ++i) list.AddString(L"item");
  list.SetSel(1);
  list.SetSel(3);
  EXPECT_EQ(list.GetSelCount(), 2);
  int items[4] = {};
  EXPECT_EQ(list.GetSelItems(4, items), 2);
  EXPECT_EQ(items[0], 1);
  EXPECT_EQ(items[1], 3);
  // Index -1 addresses all items, so this one call clears both selections.
  list.SetSel(-1, FALSE);
  EXPECT_EQ(list.GetSelCount(), 0);
}

namespace {

// Owner-drawn items of 24 pixels, each painted in a colour of its data.
class SwatchList : public CListBox
{
public:
  void MeasureItem(LPMEASUREITEMSTRUCT mis) override { mis->itemHeight = 24; }
  void DrawItem(LPDRAWITEMSTRUCT dis) override
  {
    CDC* dc = CDC::FromHandle(dis->hDC);
    dc->FillSolidRect(&dis->rcItem, (COLORREF)dis->itemData);
    // The marker's (0, 0) has to be the item's own corner, not the list's: for item 1, which
    // starts at y = 24, the test finds it at y = 25.
    if (dis->itemState & ODS_SELECTED) dc->FillSolidRect(0, 0, 4, 4, RGB(0, 0, 0));
  }
};

}  // namespace

TEST(ListBoxTest, OwnerDrawnItemsAreMeasuredAndDrawnByTheControl)
{
  ControlParent parent;
  SwatchList list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED, CRect(10, 10, 110, 110), &parent, kId));
  const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 200, 0), RGB(0, 0, 255)};
  for (COLORREF c : colours) list.SetItemData(list.AddString(L""), c);
  list.SetCurSel(1);
  QListWidget* qt = qobject_cast<QListWidget*>(list.GetWidget());
  const QImage shot = qt->grab().toImage();
  guitest::SaveSnapshot(shot, "ListBoxOwnerDraw");
  EXPECT_EQ(qt->visualItemRect(qt->item(1)).height(), 24);
  const QPoint offset = qt->viewport()->mapTo(qt, QPoint(0, 0));
  // Rows of 24 pixels start at 0, 24 and 48, so y = 12, 36 and 60 are their middles. The offset
  // makes up for the frame between the widget and its viewport.
  EXPECT_EQ(shot.pixelColor(offset + QPoint(50, 12)), QColor(255, 0, 0));
  EXPECT_EQ(shot.pixelColor(offset + QPoint(50, 36)), QColor(0, 200, 0));
  EXPECT_EQ(shot.pixelColor(offset + QPoint(1, 25)), QColor(0, 0, 0)) << "the selected item";
  EXPECT_EQ(shot.pixelColor(offset + QPoint(50, 60)), QColor(0, 0, 255));
}
