// The tab name dialog: it opens with the whole name selected and returns what the edit holds, empty
// included.
#include <gtest/gtest.h>

#include "tests/common/GuiTestApp.h"
#include "tests/common/PrintCString.h"
#include "ui/DlgTabName.h"

namespace {

TEST(DlgTabNameTest, OpensWithTheNameSelectedAndReturnsAnEmptyNameUnchecked)
{
  EnsureGuiApplication();
  CDlgTabName dialog;
  dialog.SetName(L"自选一");
  ASSERT_TRUE(dialog.Create(CDlgTabName::IDD, nullptr));
  int start = -1, end = -1;
  dialog.GetNameEdit().GetSel(start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 3);
  CString shown;
  dialog.GetNameEdit().GetWindowText(shown);
  EXPECT_EQ(shown, CString(L"自选一"));

  dialog.GetNameEdit().SetWindowText(L"");
  ASSERT_TRUE(dialog.UpdateData(TRUE));
  EXPECT_EQ(dialog.GetName(), CString());
  dialog.DestroyWindow();
}

}  // namespace
