#include "platform/gui/Dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <optional>

#include "platform/gui/Desktop.h"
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

// A modal dialog opened from another hands the activation back to it when it ends, as the owner of a native
// dialog is activated again: the keys (Escape above all) reach the first dialog without a click.
TEST(DialogTest, TheOwnerIsActiveAgainAfterANestedModalDialog)
{
  CodeDialog outer;
  QWidget* outerWindow = nullptr;
  QWidget* activeAfter = nullptr;
  QTimer::singleShot(0, [&] {
    outerWindow = outer.GetWidget()->window();
    outerWindow->activateWindow();
    guitest::Drain();
    EXPECT_EQ(QApplication::activeWindow(), outerWindow);
    CodeDialog inner;
    QTimer::singleShot(0, [&] { inner.PostMessage(WM_FINISH, IDCANCEL, 0); });
    inner.DoModal();
    guitest::Drain();
    activeAfter = QApplication::activeWindow();
    outer.PostMessage(WM_FINISH, IDCANCEL, 0);
  });
  outer.DoModal();
  EXPECT_NE(outerWindow, nullptr);
  EXPECT_EQ(activeAfter, outerWindow);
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

namespace {

// A dialog of a fixed size that puts itself where it was told in OnInitDialog (nothing: centred).
class PlacedDialog : public CDialog
{
public:
  explicit PlacedDialog(CWnd* parent) : CDialog(101, parent) { SetInitialSize(300, 200); }
  std::optional<CPoint> at;
  BOOL OnInitDialog() override
  {
    CDialog::OnInitDialog();
    if (at) SetWindowPos(nullptr, at->x, at->y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    return TRUE;
  }
};

}  // namespace

TEST(DialogTest, ARectangleKeepsItsSizeAndMovesIntoTheArea)
{
  const CRect area(0, 0, 800, 600);
  const struct
  {
    const char* name;
    CRect rect;
    CRect expected;
  } cases[] = {
      {"inside", CRect(100, 100, 400, 300), CRect(100, 100, 400, 300)},
      {"past the right edge", CRect(700, 100, 1000, 300), CRect(500, 100, 800, 300)},
      {"past the bottom edge", CRect(100, 500, 400, 700), CRect(100, 400, 400, 600)},
      {"past the corner", CRect(650, 550, 950, 750), CRect(500, 400, 800, 600)},
      {"left of and above", CRect(-50, -20, 250, 180), CRect(0, 0, 300, 200)},
      {"wider and taller than the area", CRect(100, 100, 1000, 800), CRect(0, 0, 900, 700)},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::KeepRectInArea(c.rect, area), c.expected) << c.name;
}

// A dialog stays on the screen it opens on: centred over a window low on the screen (over the owner's window
// when its parent is a child, a status bar say), or put below the edge by its own OnInitDialog.
TEST(DialogTest, DialogsOpenWithinTheScreensWorkArea)
{
  const CRect screen = platform::WorkAreaAt(CPoint(10, 10));
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, L"owner", WS_POPUP, CRect(screen.left, screen.bottom - 150, screen.left + 500,
                                                                    screen.bottom + 50), nullptr, 0));
  owner.ShowWindow(SW_SHOWNA);
  CWnd strip;  // a child along the owner's bottom, as a status bar is
  ASSERT_TRUE(strip.Create(nullptr, L"strip", WS_CHILD | WS_VISIBLE, CRect(0, 170, 500, 200), &owner, 7));
  const struct
  {
    const char* name;
    CWnd* parent;
    std::optional<CPoint> at;
  } cases[] = {
      {"centred over a window low on the screen", &owner, std::nullopt},
      {"centred over a child of it", &strip, std::nullopt},
      {"placed past the bottom right", &owner, CPoint(screen.right - 100, screen.bottom - 50)},
  };
  for (const auto& c : cases)
  {
    PlacedDialog dialog(c.parent);
    dialog.at = c.at;
    ASSERT_TRUE(dialog.Create(101, c.parent)) << c.name;
    CRect rect;
    dialog.GetWindowRect(&rect);
    EXPECT_GE(rect.left, screen.left) << c.name;
    EXPECT_GE(rect.top, screen.top) << c.name;
    EXPECT_LE(rect.right, screen.right) << c.name;
    EXPECT_LE(rect.bottom, screen.bottom) << c.name;
    dialog.DestroyWindow();
  }
  strip.DestroyWindow();
  owner.DestroyWindow();
  guitest::Drain();
}
