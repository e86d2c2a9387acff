#include "platform/gui/Dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include "tests/platform/gui/GuiTestSupport.h"

namespace {

constexpr UINT IDC_CODE = 1001;
constexpr UINT WM_FINISH = WM_USER + 40;

// A dialog with one edit field; a posted message ends it the way a worker's result would.
class CodeDialog : public CDialog
{
public:
  CString code;
  bool initialised = false;
  bool validate = true;

  CodeDialog() : CDialog(100) { AddMessageHandler(WM_FINISH, &CodeDialog::OnFinish); }

  BOOL OnInitDialog() override
  {
    CDialog::OnInitDialog();
    initialised = true;
    auto* edit = new QLineEdit(GetWidget());
    m_edit.AttachWidget(edit, IDC_CODE);
    SetDlgItemText(IDC_CODE, L"600000");
    return TRUE;
  }
  BOOL UpdateData(BOOL save) override
  {
    if (save) GetDlgItemText(IDC_CODE, code);
    return validate;
  }
  LRESULT OnFinish(WPARAM w, LPARAM)
  {
    if (w == IDOK)
      OnOK();
    else
      EndDialog((int)w);
    return 0;
  }

private:
  CWnd m_edit;
};

}  // namespace

TEST(DialogTest, DoModalRunsUntilEndDialogAndOkReadsTheControls)
{
  CodeDialog dlg;
  QTimer::singleShot(0, [&] { dlg.PostMessage(WM_FINISH, IDOK, 0); });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(dlg.initialised);
  EXPECT_EQ(dlg.code, L"600000");
  EXPECT_EQ(dlg.m_hWnd, nullptr);

  CodeDialog other;
  QTimer::singleShot(0, [&] { other.PostMessage(WM_FINISH, 42, 0); });
  EXPECT_EQ(other.DoModal(), 42);
}

TEST(DialogTest, EscapeAndTheCloseBoxCancelAndFailedValidationKeepsItOpen)
{
  CodeDialog esc;
  QTimer::singleShot(0, [&] {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(esc.GetWidget(), &key);
  });
  EXPECT_EQ(esc.DoModal(), IDCANCEL);

  CodeDialog closed;
  closed.validate = false;
  QTimer::singleShot(0, [&] {
    // OK does not end it while the data do not validate; the close box then cancels.
    closed.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(closed.GetWidget()->isVisible());
    closed.GetWidget()->close();
  });
  EXPECT_EQ(closed.DoModal(), IDCANCEL);
}

TEST(DialogTest, ModelessDialogStaysUntilDestroyed)
{
  CodeDialog dlg;
  ASSERT_TRUE(dlg.Create(100, nullptr));
  EXPECT_TRUE(dlg.initialised);
  EXPECT_FALSE(dlg.IsWindowVisible());
  dlg.ShowWindow(SW_SHOW);
  EXPECT_TRUE(dlg.IsWindowVisible());
  CWnd* edit = dlg.GetDlgItem(IDC_CODE);
  ASSERT_NE(edit, nullptr);
  edit->SetWindowText(L"00700");
  CString text;
  dlg.GetDlgItemText(IDC_CODE, text);
  EXPECT_EQ(text, L"00700");
  const HWND editHandle = edit->m_hWnd;
  EXPECT_TRUE(dlg.DestroyWindow());
  EXPECT_FALSE(IsWindow(editHandle));
  guitest::Drain();
}
