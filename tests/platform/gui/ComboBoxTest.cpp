/*
 * Drives combo boxes through the CComboBox calls and through the Qt widget beneath, and checks
 * that both views agree. A ControlParent collects the notifications, which separates changes made
 * by the program from those made by the user. The owner-draw test uses a subclass that logs its
 * measure and draw requests and paints flat colours, so that single pixels of a grabbed picture
 * show which item was drawn.
 */
#include "platform/gui/ComboBox.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include <utility>
#include <vector>

#include "platform/gui/DC.h"
#include "tests/platform/gui/ControlTestSupport.h"

using guitest::ControlParent;

namespace {
constexpr UINT kComboId = 1701;
}

TEST(ComboBoxTest, ItemsSortFindAndCarryData)
{
  ControlParent parent;
  CComboBox box;
  ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT, CRect(10, 10, 200, 200), &parent, kComboId));
  EXPECT_LT(box.GetWidget()->height(), 60) << "the closed box keeps its own height";
  // Added out of order on purpose: CBS_SORT ignores case and gives Alpha, bravo, charlie, delta,
  // the indexes 0 to 3 used below.
  for (const wchar_t* s : {L"delta", L"Alpha", L"charlie", L"bravo"}) box.AddString(s);
  CString text;
  box.GetLBText(0, text);
  EXPECT_EQ(text, L"Alpha");
  EXPECT_EQ(box.GetCount(), 4);
  EXPECT_EQ(box.GetCurSel(), CB_ERR);

  // One search: it starts behind index after, where -1 means from the top, and found is the
  // expected index or CB_ERR.
  struct Find
  {
    int after;
    const wchar_t* text;
    bool exact;
    int found;
  };
  // Case is ignored in both kinds of search. For {1, "b"} the search looks at 2, 3 and 0 before it
  // comes back to bravo at 1. "alp" is only a prefix of Alpha, so the exact search fails.
  const Find finds[] = {
      {-1, L"b", false, 1}, {-1, L"ALPHA", true, 0}, {1, L"b", false, 1},  // wraps round to itself
      {-1, L"alp", true, CB_ERR}, {-1, L"x", false, CB_ERR},
  };
  for (const Find& f : finds) {
    const int found = f.exact ? box.FindStringExact(f.after, f.text) : box.FindString(f.after, f.text);
    EXPECT_EQ(found, f.found) << f.after << " " << f.exact;
  }
  EXPECT_EQ(box.SetItemData(2, 0xABCDu), 0);
  EXPECT_EQ(box.GetItemData(2), 0xABCDu);
  EXPECT_EQ(box.GetItemData(9), (DWORD_PTR)CB_ERR);
  EXPECT_EQ(box.InsertString(9, L"x"), CB_ERR);
  // The result is the number of items left. With Alpha gone, bravo, charlie and delta move up to
  // 0, 1 and 2.
  EXPECT_EQ(box.DeleteString(0), 3);

  EXPECT_EQ(box.SetCurSel(1), 1);
  box.GetWindowText(text);
  EXPECT_EQ(text, L"charlie");
  EXPECT_TRUE(parent.notices.empty()) << "SetCurSel does not notify";
  // In a box without an edit field, setting the text selects the entry with that text.
  box.SetWindowText(L"delta");
  EXPECT_EQ(box.GetCurSel(), 2);

  // The user's choice.
  qobject_cast<QComboBox*>(box.GetWidget())->setCurrentIndex(0);
  // Exactly one code: neither SetCurSel nor SetWindowText above added a notification.
  EXPECT_EQ(parent.Codes(kComboId), std::vector<UINT>{CBN_SELCHANGE});
}

TEST(ComboBoxTest, TypingIntoTheEditFieldNotifies)
{
  ControlParent parent;
  CComboBox box;
  ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | CBS_UPPERCASE, CRect(10, 10, 200, 200), &parent, kComboId));
  box.AddString(L"600000");
  QLineEdit* edit = qobject_cast<QComboBox*>(box.GetWidget())->lineEdit();
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  QKeyEvent key(QEvent::KeyPress, Qt::Key_H, Qt::NoModifier, QStringLiteral("h"));
  QApplication::sendEvent(edit, &key);
  CString text;
  box.GetWindowText(text);
  // CBS_UPPERCASE turns the typed "h" into "H".
  EXPECT_EQ(text, L"H");
  EXPECT_EQ(parent.Codes(kComboId).back(), (UINT)CBN_EDITCHANGE);
  box.SetEditSel(0, -1);
  // An end of -1 selects up to the end of the text. With one character that gives start 0 in the
  // low word and end 1 in the high word.
  EXPECT_EQ(box.GetEditSel(), (DWORD)MAKELONG(0, 1));
  // A typed start of an entry stays as typed: the list completes nothing into the field.
  box.SetWindowText(L"");
  QKeyEvent six(QEvent::KeyPress, Qt::Key_6, Qt::NoModifier, QStringLiteral("6"));
  QApplication::sendEvent(edit, &six);
  box.GetWindowText(text);
  EXPECT_EQ(text, L"6");
  box.SetWindowText(L"free text");
  box.GetWindowText(text);
  // The text matches no entry and keeps its small letters: CBS_UPPERCASE acts on typing, not on
  // text set by the program.
  EXPECT_EQ(text, L"free text");
}

namespace {

// Owner-drawn items painted in the colour of their data; heights from the item data's low byte in a
// variable box. Records what it is asked to measure.
class SwatchCombo : public CComboBox
{
public:
  void MeasureItem(LPMEASUREITEMSTRUCT mis) override
  {
    measured.push_back((int)mis->itemID);
    // Item -1 stands for the closed field. In a variable box the height follows the index: items
    // 0, 1 and 2 get 10, 20 and 30.
    mis->itemHeight = (int)mis->itemID == -1 ? 20 : (GetStyle() & CBS_OWNERDRAWVARIABLE) ? 10 + 10 * mis->itemID : 22;
  }
  void DrawItem(LPDRAWITEMSTRUCT dis) override
  {
    CDC* dc = CDC::FromHandle(dis->hDC);
    // A negative itemID means the field is drawn with nothing selected; there is no item data to
    // take a colour from, so it is grey.
    const COLORREF colour = (int)dis->itemID < 0 ? RGB(128, 128, 128) : (COLORREF)dis->itemData;
    dc->FillSolidRect(&dis->rcItem, colour);
    if (dis->itemState & ODS_SELECTED) dc->FillSolidRect(0, 0, 4, 4, RGB(0, 0, 0));
    // Keeps just the two state bits the test compares, so that other flags cannot upset the
    // comparison.
    drawn.push_back({(int)dis->itemID, dis->itemState & (ODS_COMBOBOXEDIT | ODS_SELECTED)});
  }
  std::vector<int> measured;
  std::vector<std::pair<int, UINT>> drawn;
};

constexpr COLORREF kSwatches[] = {RGB(255, 0, 0), RGB(0, 200, 0), RGB(0, 0, 255)};

}  // namespace

TEST(ComboBoxTest, OwnerDrawnFieldAndItemsAreMeasuredAndDrawnByTheControl)
{
  ControlParent parent;
  SwatchCombo box;
  ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, CRect(10, 10, 150, 200), &parent,
                         kComboId));
  EXPECT_EQ(box.measured, (std::vector<int>{-1, 0})) << "a fixed box is measured once for the field and the items";
  EXPECT_EQ(box.GetItemHeight(-1), 20);
  EXPECT_EQ(box.GetItemHeight(0), 22);
  // AddString returns the new index, which SetItemData takes. The strings are empty because the
  // look comes from the data alone.
  for (COLORREF c : kSwatches) box.SetItemData(box.AddString(L""), c);
  auto* qt = qobject_cast<QComboBox*>(box.GetWidget());

  // The closed box: an empty field, then the selected item's colour.
  QImage shot = qt->grab().toImage();
  const QPoint centre(qt->width() / 2 - 10, qt->height() / 2);
  EXPECT_EQ(shot.pixelColor(centre), QColor(128, 128, 128));
  box.SetCurSel(1);
  // Forgets the earlier draws, so that the last entry below belongs to the grab after SetCurSel.
  box.drawn.clear();
  shot = qt->grab().toImage();
  guitest::SaveSnapshot(shot, "ComboBoxOwnerDraw");
  EXPECT_EQ(shot.pixelColor(centre), QColor(0, 200, 0));
  ASSERT_FALSE(box.drawn.empty());
  // Item 1 is drawn as the field, without the selected state.
  EXPECT_EQ(box.drawn.back(), (std::pair<int, UINT>{1, (UINT)ODS_COMBOBOXEDIT}));

  // The open list: every row of the measured height, drawn by the control.
  EXPECT_EQ(qt->view()->sizeHintForRow(2), 22);
  qt->showPopup();
  guitest::Drain();
  const QImage list = qt->view()->viewport()->grab().toImage();
  guitest::SaveSnapshot(list, "ComboBoxOwnerDrawList");
  qt->hidePopup();
  // With rows of 22, y = 11 is the middle of row 0 and 22 * 2 + 11 = 55 the middle of row 2.
  EXPECT_EQ(list.pixelColor(60, 11), QColor(255, 0, 0));
  EXPECT_EQ(list.pixelColor(60, 22 * 2 + 11), QColor(0, 0, 255));

  // A variable box measures each item when it is laid out; SetItemHeight replaces a measure.
  ControlParent parent2;
  SwatchCombo variable;
  ASSERT_TRUE(variable.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE, CRect(10, 10, 150, 200),
                              &parent2, kComboId));
  for (COLORREF c : kSwatches) variable.SetItemData(variable.AddString(L""), c);
  auto* view = qobject_cast<QComboBox*>(variable.GetWidget())->view();
  EXPECT_EQ(view->sizeHintForRow(0), 10);
  EXPECT_EQ(view->sizeHintForRow(2), 30);
  EXPECT_EQ(variable.SetItemHeight(1, 40), 0);
  // 40 replaces the 20 that MeasureItem gives for item 1.
  EXPECT_EQ(view->sizeHintForRow(1), 40);
  EXPECT_EQ(variable.GetItemHeight(1), 40);
  // Only indexes 0 to 2 exist.
  EXPECT_EQ(variable.SetItemHeight(7, 40), CB_ERR);
}
