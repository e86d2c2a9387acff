// The kicked-off notice: only "重新登录" ends it with IDOK; every other way out counts as quitting.

#include <cstdlib>

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "tests/ui/LoginDlgTestApp.h"
#include "ui/DlgKick.h"
#include "tests/common/TestImages.h"

namespace {

// Takes the notice dialog through its exits and checks the modal result of each, then creates it
// without a modal loop to check caption, text, icon and layout. Button gives the tests the Qt
// button behind a control id, so that a click runs the real handler.
QPushButton* Button(CDlgKick& dlg, int id) { return dynamic_cast<QPushButton*>(dlg.GetDlgItem(id)->GetWidget()); }

TEST(DlgKickTest, OnlyReloginEndsWithOk)
{
  EnsureGuiApplication();
  struct Case
  {
    const char* name;
    std::function<void(CDlgKick&)> act;
    INT_PTR expected;
  };
  const Case cases[] = {
      {"relogin", [](CDlgKick& d) { Button(d, CDlgKick::IDC_RELOGIN)->click(); }, IDOK},
      {"quit", [](CDlgKick& d) { Button(d, CDlgKick::IDC_QUIT)->click(); }, IDCANCEL},
      {"close", [](CDlgKick& d) { d.GetWidget()->close(); }, IDCANCEL},
      {"escape",
       [](CDlgKick& d) {
         // sendEvent delivers the key before it returns, so the event can live on the stack.
         QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
         QApplication::sendEvent(d.GetWidget(), &key);
       },
       IDCANCEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDlgKick dlg;
    // DoModal blocks, so the action is queued first and runs once the event loop turns; c and dlg
    // are still alive then.
    QTimer::singleShot(0, [&] { c.act(dlg); });
    EXPECT_EQ(dlg.DoModal(), c.expected);
  }
}

TEST(DlgKickTest, ShowsTheNoticeWithAWarningIcon)
{
  EnsureGuiApplication();
  CDlgKick dlg;
  ASSERT_TRUE(dlg.Create(CDlgKick::IDD, nullptr));
  CString caption;
  dlg.GetWindowText(caption);
  EXPECT_EQ(caption, L"提示");
  CString text;
  dlg.GetDlgItemText(CDlgKick::IDC_TEXT, text);
  EXPECT_EQ(text, L"您的帐号已在别处登录, 请重新登录, 检查帐号是否泄漏!");
  auto* icon = dynamic_cast<QLabel*>(dlg.GetDlgItem(CDlgKick::IDC_ICON)->GetWidget());
  // Fatal, because the next check dereferences the pointer.
  ASSERT_NE(icon, nullptr);
  EXPECT_FALSE(icon->pixmap().isNull());
  dlg.ShowWindow(SW_SHOW);
  const QImage image = dlg.GetWidget()->grab().toImage();
  image.save(TestImagePath("DlgKick.png"));
  // The text wraps inside its control.
  auto* label = dynamic_cast<QLabel*>(dlg.GetDlgItem(CDlgKick::IDC_TEXT)->GetWidget());
  // heightForWidth gives the height the text needs at the label's present width: needing 40 in a
  // label 36 high would fail.
  EXPECT_LE(label->heightForWidth(label->width()), label->height());
  dlg.DestroyWindow();
}

}  // namespace
