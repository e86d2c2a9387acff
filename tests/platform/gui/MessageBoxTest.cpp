/*
 * Checks the two ways a message box gets its answer: from a hook that takes the place of the box,
 * and from a click on a real QMessageBox. The hook outlives a single call, so the test that sets
 * it also clears it.
 */
#include "platform/gui/MessageBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <thread>

#include "tests/platform/gui/GuiTestSupport.h"

TEST(MessageBoxTest, TheHookAnswersWithoutShowingABox)
{
  std::vector<platform::MessageBoxRequest> asked;
  platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& r) {
    asked.push_back(r);
    // MB_TYPEMASK strips the icon bits; otherwise MB_YESNO | MB_ICONQUESTION would not equal
    // MB_YESNO.
    return (r.type & MB_TYPEMASK) == MB_YESNO ? IDNO : IDOK;
  });
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, nullptr, WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  EXPECT_EQ(owner.MessageBox(L"确定要删除吗?", L"提示", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(AfxMessageBox(L"已保存"), IDOK);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].owner, owner.m_hWnd);
  EXPECT_EQ(asked[0].text, L"确定要删除吗?");
  EXPECT_EQ(asked[0].caption, L"提示");
  EXPECT_EQ(asked[0].type, MB_YESNO | MB_ICONQUESTION);
  // The second call passed no caption, so a default one has to be filled in.
  EXPECT_FALSE(asked[1].caption.IsEmpty());
  platform::SetMessageBoxHook(nullptr);
}

TEST(MessageBoxTest, ARealBoxReturnsTheIdOfTheClickedButton)
{
  // Clicks the second button of the box once it is up (the box runs its own loop).
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(w);
      if (!box) continue;
      const auto buttons = box->findChildren<QPushButton*>();
      for (QPushButton* b : buttons)
        if (b->text() == QString::fromUtf8("否")) b->click();
    }
  });
  // Does not return until a button is clicked, so the timer has to be queued before this call.
  EXPECT_EQ(::MessageBox(nullptr, L"继续?", L"qlnx", MB_YESNO), IDNO);
}
