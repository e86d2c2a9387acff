// The disclaimer: its text as a table (heading, clauses, closing line, the product name replaced by the
// application's name), the dialog showing it read-only, OK and Escape closing it, and its picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include "platform/gui/WindowFrame.h"
#include "tests/common/GuiTestApp.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TestImages.h"
#include "tests/platform/gui/GuiTestSupport.h"
#include "ui/DlgResponsibility.h"

namespace {

TEST(DlgResponsibility, TextAsATable)
{
  // Expected rows are joined with \r\n although the clauses come in with a bare \n, and the
  // closing line follows the heading directly when there are no clauses.
  const CString heading = CString(L' ', 28) + L"免责声明条款";
  const struct
  {
    const char* name;
    // Replaces each 澜川 in the clauses; an empty name leaves the text alone, so 澜川行情 stays 澜川行情
    // instead of shrinking to 行情.
    const wchar_t* appName;
    const wchar_t* clauses;
    CString expected;
  } cases[] = {
      {"clauses naming the product", L"qlnx", L"一、澜川提供的行情仅供参考。\n二、澜川不对延误负责。",
       heading + L"\r\n一、qlnx提供的行情仅供参考。\r\n二、qlnx不对延误负责。\r\n此声明永久有效。"},
      {"an application name equal to the product's", L"澜川", L"澜川提供的行情仅供参考。",
       heading + L"\r\n澜川提供的行情仅供参考。\r\n此声明永久有效。"},
      {"no configured clauses", L"qlnx", L"", heading + L"\r\n此声明永久有效。"},
      {"no application name", L"", L"澜川行情", heading + L"\r\n澜川行情\r\n此声明永久有效。"},
  };
  for (const auto& c : cases) EXPECT_EQ(CDlgResponsibility::BuildText(c.appName, c.clauses), c.expected) << c.name;
}

TEST(DlgResponsibility, ShowsTheTextReadOnlyAndClosesWithOkOrEscape)
{
  EnsureGuiApplication();
  for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
    CDlgResponsibility dlg(L"qlnx", L"本终端连接本地模拟服务器，澜川数据均为模拟数据。");
    bool checked = false;
    // Queued before DoModal blocks, so it runs inside the modal loop, where the dialog's controls
    // can be read; the captured locals outlive that loop.
    QTimer::singleShot(0, [&] {
      CString shown;
      dlg.GetEdit().GetWindowText(shown);
      EXPECT_EQ(shown, dlg.GetText());
      EXPECT_NE(shown.Find(L"qlnx数据均为模拟数据"), -1);
      EXPECT_TRUE(dlg.GetEdit().GetStyle() & ES_READONLY);
      if (key == Qt::Key_Return) {
        const QImage image = platform::FrameWidget(&dlg)->grab().toImage();
        image.save(TestImagePath("DlgResponsibility.png"));
      }
      checked = true;
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
      // The key goes to the focused widget, as real typing would, or to the dialog itself when
      // nothing has focus.
      QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : dlg.GetWidget(), &press);
    });
    const INT_PTR result = dlg.DoModal();
    // If DoModal returned before the timer fired, the checks inside the lambda would be skipped
    // silently; this catches that.
    EXPECT_TRUE(checked);
    EXPECT_EQ(result, key == Qt::Key_Return ? IDOK : IDCANCEL);
  }
}

}  // namespace
