// The display-name input: the caller's text, prompt and caption shown; an empty text refused with its message;
// blanks returned as typed; Cancel leaves the caller's text alone.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gui/MessageBox.h"
#include "tests/common/GuiTestApp.h"
#include "tests/common/PrintCString.h"
#include "ui/DlgInputShowName.h"

namespace {

// Calls InputShowName once per table row, with a modal test hook playing the user: it reads what
// the dialog shows, types the row's text, then cancels or calls OnOK. A message box hook records
// what the dialog says in boxes, which the checks after each call read.
TEST(DlgInputShowNameTest, RefusesAnEmptyTextAndReturnsBlanksAsTyped)
{
  EnsureGuiApplication();
  std::vector<platform::MessageBoxRequest> boxes;
  platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& r) {
    boxes.push_back(r);
    return IDOK;
  });
  struct Case
  {
    const wchar_t* typed;
    bool ok;  // OK ends the dialog
    INT_PTR answer;
    const wchar_t* result;
  };
  const Case cases[] = {
      {L"", false, IDCANCEL, L"招商银行"},
      {L"   ", true, IDOK, L"   "},
      {L" 招行 ", true, IDOK, L" 招行 "},
      {L"改了", false, IDCANCEL, L"招商银行"},  // typed, then Cancel
  };
  for (const Case& c : cases)
  {
    // The rows share this list, so it is emptied to make the box count belong to one row.
    boxes.clear();
    CString shownText, shownPrompt, shownCaption;
    CDialog::SetModalTestHook([&](CDialog& d) -> INT_PTR {
      auto& dialog = static_cast<CDlgInputShowName&>(d);
      dialog.GetEdit().GetWindowText(shownText);
      dialog.GetDlgItem(CDlgInputShowName::IDC_SHOW_NAME_PROMPT)->GetWindowText(shownPrompt);
      dialog.GetWindowText(shownCaption);
      dialog.GetEdit().SetWindowText(c.typed);
      // The empty row also expects IDCANCEL, so the typed text tells the two apart: L"改了" leaves
      // here, while L"" goes on to OnOK and meets the refusal.
      if (c.answer == IDCANCEL && *c.typed) return IDCANCEL;
      dialog.OnOK();
      return c.ok ? IDOK : IDCANCEL;
    });
    CString text = L"招商银行";
    EXPECT_EQ(InputShowName(text, L"请输入商品显示名称", L"状态栏商品名称"), c.answer) << c.typed;
    // The hook holds references to this row's locals, so it is removed before they go out of
    // scope.
    CDialog::SetModalTestHook(nullptr);
    EXPECT_EQ(text, CString(c.result)) << c.typed;
    EXPECT_EQ(shownText, CString(L"招商银行"));
    EXPECT_EQ(shownPrompt, CString(L"请输入商品显示名称"));
    EXPECT_EQ(shownCaption, CString(L"状态栏商品名称"));
    if (*c.typed == 0)
    {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, CString(L"您不能输入空的字串！"));
      EXPECT_EQ(boxes[0].caption, CString(L"输入字串"));
      EXPECT_NE(boxes[0].type & MB_ICONERROR, 0u);
    }
    else
      EXPECT_TRUE(boxes.empty());
  }
  platform::SetMessageBoxHook(nullptr);
}

}  // namespace
