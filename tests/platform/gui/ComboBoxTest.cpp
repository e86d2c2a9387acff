#include "platform/gui/ComboBox.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "tests/platform/gui/ControlTestSupport.h"

using guitest::ControlParent;

namespace {
constexpr UINT kId = 1701;
}

TEST(ComboBoxTest, ItemsSortFindAndCarryData)
{
  ControlParent parent;
  CComboBox box;
  ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT, CRect(10, 10, 200, 200), &parent, kId));
  EXPECT_LT(box.GetWidget()->height(), 60) << "the closed box keeps its own height";
  for (const wchar_t* s : {L"delta", L"Alpha", L"charlie", L"bravo"}) box.AddString(s);
  CString text;
  box.GetLBText(0, text);
  EXPECT_EQ(text, L"Alpha");
  EXPECT_EQ(box.GetCount(), 4);
  EXPECT_EQ(box.GetCurSel(), CB_ERR);

  struct Find
  {
    int after;
    const wchar_t* text;
    bool exact;
    int found;
  };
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
  EXPECT_EQ(box.DeleteString(0), 3);

  EXPECT_EQ(box.SetCurSel(1), 1);
  box.GetWindowText(text);
  EXPECT_EQ(text, L"charlie");
  EXPECT_TRUE(parent.notices.empty()) << "SetCurSel does not notify";
  box.SetWindowText(L"delta");
  EXPECT_EQ(box.GetCurSel(), 2);

  // The user's choice.
  qobject_cast<QComboBox*>(box.GetWidget())->setCurrentIndex(0);
  EXPECT_EQ(parent.Codes(kId), std::vector<UINT>{CBN_SELCHANGE});
}

TEST(ComboBoxTest, TypingIntoTheEditFieldNotifies)
{
  ControlParent parent;
  CComboBox box;
  ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | CBS_UPPERCASE, CRect(10, 10, 200, 200), &parent, kId));
  box.AddString(L"600000");
  QLineEdit* edit = qobject_cast<QComboBox*>(box.GetWidget())->lineEdit();
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  QKeyEvent key(QEvent::KeyPress, Qt::Key_H, Qt::NoModifier, QStringLiteral("h"));
  QApplication::sendEvent(edit, &key);
  CString text;
  box.GetWindowText(text);
  EXPECT_EQ(text, L"H");
  EXPECT_EQ(parent.Codes(kId).back(), (UINT)CBN_EDITCHANGE);
  box.SetEditSel(0, -1);
  EXPECT_EQ(box.GetEditSel(), (DWORD)MAKELONG(0, 1));
  box.SetWindowText(L"free text");
  box.GetWindowText(text);
  EXPECT_EQ(text, L"free text");
}
