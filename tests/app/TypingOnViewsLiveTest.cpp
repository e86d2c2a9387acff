// A code typed anywhere in the frame reaches the keyboard wizard, whatever view the user clicked last, over a live
// login against marketsim through a shown main frame: the news list (the page 汇澜资讯, and Alt+9 on the K-line
// page), the two web pages (期货资讯, F10资料) and the code index's rich text. What is typed into a field stays
// there: the news list's search edit and an input field of a web page, where Shift and a letter is a capital
// and not the accelerator of 自动连线.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <filesystem>
#include <functional>
#include <string>

#include "app/KeyBoardDlg.h"
#include "app/MainFrame.h"
#include "common/CommandIds.h"
#include "controls/WebBrowser.h"
#include "hub/ViewData.h"
#include "ioview/CfmManager.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/info/IoViewCodeIndex.h"
#include "ioview/info/IoViewWebPage.h"
#include "ioview/news/IoViewTextNews.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Edit.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LiveLoginSession.h"
#include "tests/app/LiveMainFrame.h"
#include "tests/app/ShippedPages.h"
#include "tests/common/PrintCString.h"
#include "tests/info/WebPageScript.h"

namespace {

class TypingOnViewsLiveTest : public ::testing::Test
{
protected:
  static void SetUpTestSuite() { EnsureGuiApplication(); }
  void SetUp() override
  {
    for (const char* page : {"汇澜资讯.cfm", "期货资讯.cfm", "F10资料.cfm", "K线分析.cfm"})
      ASSERT_EQ(CopyShippedPage(page), "");
    ASSERT_EQ(session.Start(), "");
    ASSERT_EQ(ShowLiveMainFrame(frame, session.Hub()), "");
    pages = std::make_unique<CDemoPages>();
    Activate();
  }
  void TearDown() override
  {
    if (frame.GetSafeHwnd()) frame.DestroyWindow();
    pages.reset();
  }
  void Activate()
  {
    frame.GetWidget()->activateWindow();
    ASSERT_TRUE(ProcessUntil([&] { return QApplication::activeWindow() == frame.GetWidget(); }, 10000));
  }
  // A key as the desktop delivers it to the frame's window (to the widget that has the focus).
  void Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString())
  {
    QWindow* window = frame.GetWidget()->windowHandle();
    ASSERT_NE(window, nullptr);
    qt_handleKeyEvent(window, QEvent::KeyPress, key, mods, text);
    qt_handleKeyEvent(window, QEvent::KeyRelease, key, mods, text);
  }
  // A press, a small move and a release of the left button in the middle of the widget's child there.
  static void ClickIn(QWidget* widget, QPoint at = QPoint(-1, -1))
  {
    if (at.x() < 0) at = widget->rect().center();
    QWidget* target = widget->childAt(at);
    const QPoint local = target ? target->mapFrom(widget, at) : at;
    if (!target) target = widget;
    QTest::mousePress(target, Qt::LeftButton, {}, local);
    QTest::mouseMove(target, local + QPoint(1, 1));
    QTest::mouseRelease(target, Qt::LeftButton, {}, local + QPoint(1, 1));
  }
  CKeyBoardDlg* Wizard() { return frame.GetKeyBoardDlg(); }
  // The digit typed where the focus is opens the wizard with it (a web page hands back a key it does not use
  // a moment later); Esc closes it again.
  void ExpectTypedDigitOpensTheWizard()
  {
    ASSERT_EQ(Wizard(), nullptr);
    Press(Qt::Key_6, Qt::NoModifier, QStringLiteral("6"));
    EXPECT_TRUE(ProcessUntil([&] { return Wizard() && Wizard()->GetInputText() == CString(L"6"); }, 10000))
        << ::testing::PrintToString(Wizard() ? Wizard()->GetInputText() : CString(L"(no wizard)"));
    if (!Wizard()) return;
    Press(Qt::Key_Escape);
    ASSERT_TRUE(ProcessUntil([&] { return Wizard() == nullptr; }, 10000));
  }
  CMPIChildFrame* Open(const wchar_t* name)
  {
    CMPIChildFrame* page = pages->Pages().OpenCfm(name, false, 0);
    ProcessUntil([] { return false; }, 200);
    return page;
  }
  template <class View>
  View* ActiveView()
  {
    return dynamic_cast<View*>(frame.GetActiveIoView());
  }
  static QVariant Run(CWebBrowser& browser, const QString& script) { return infotest::RunPageScript(browser, script); }

  CLiveLoginSession session{"typing_views_live", 131};
  CMainFrame frame{MakeAppMainFrameEnv()};
  std::unique_ptr<CDemoPages> pages;
};

TEST_F(TypingOnViewsLiveTest, ACodeTypedOnTheNewsListsOpensTheWizardAndTheSearchEditKeepsItsText)
{
  ASSERT_NE(Open(L"汇澜资讯"), nullptr);
  auto* news = ActiveView<CIoViewTextNews>();
  ASSERT_NE(news, nullptr);
  ASSERT_TRUE(ProcessUntil([&] { return news->GetGrid().GetRowCount() > 5; }, 30000));
  ClickIn(news->GetGrid().GetWidget(), QPoint(200, 30));
  ExpectTypedDigitOpensTheWizard();

  // The search edit keeps what is typed into it.
  CEdit* edit = news->GetSearchEdit();
  ASSERT_NE(edit, nullptr);
  ClickIn(edit->GetWidget());
  ASSERT_TRUE(ProcessUntil([&] { return CWnd::GetFocus() == edit; }, 5000));
  Press(Qt::Key_6, Qt::NoModifier, QStringLiteral("6"));
  ProcessUntil([] { return false; }, 200);
  CString text;
  edit->GetWindowText(text);
  EXPECT_EQ(text, CString(L"6"));
  EXPECT_EQ(Wizard(), nullptr);

  // Alt+9 on the K-line page puts the news list into its chart's place; a click on its list and a digit.
  ASSERT_NE(Open(L"K线分析"), nullptr);
  ASSERT_NE(frame.GetActiveIoView(), nullptr);
  ClickIn(frame.GetActiveIoView()->GetWidget());
  Press(Qt::Key_9, Qt::AltModifier, QStringLiteral("9"));
  ASSERT_TRUE(ProcessUntil([&] { return ActiveView<CIoViewTextNews>() != nullptr; }, 10000));
  auto* inChart = ActiveView<CIoViewTextNews>();
  ASSERT_TRUE(ProcessUntil([&] { return inChart->GetGrid().GetRowCount() > 5; }, 30000));
  ClickIn(inChart->GetGrid().GetWidget(), QPoint(200, 30));
  ExpectTypedDigitOpensTheWizard();
}

TEST_F(TypingOnViewsLiveTest, ACodeTypedOnTheWebPagesOpensTheWizardAndAFieldOfThePageKeepsItsText)
{
  for (const wchar_t* name : {L"F10资料", L"期货资讯"}) {
    SCOPED_TRACE(platform::WideToUtf8(name));
    ASSERT_NE(Open(name), nullptr);
    auto* web = ActiveView<CIoViewWebPage>();
    ASSERT_NE(web, nullptr);
    CWebBrowser& browser = web->GetBrowser();
    // What the page shows does not matter here (F10资料 waits for a merchandise, 期货资讯 says that this
    // session's login names no news address): the engine has the keys.
    ASSERT_NE(browser.GetView(), nullptr);
    ProcessUntil([&] { return !browser.IsLoading(); }, 10000);
    ClickIn(browser.GetView());
    ExpectTypedDigitOpensTheWizard();
  }

  // An input field of the page with the focus: the letters typed, Shift and a letter among them, are the
  // field's, and neither the wizard nor 自动连线 (Shift+A) runs.
  auto* web = ActiveView<CIoViewWebPage>();
  ASSERT_NE(web, nullptr);
  CWebBrowser& browser = web->GetBrowser();
  // The field goes into the page shown now (a page still loading, or loaded again, gets it then) and takes
  // the page's focus; the engine then tells the input method that text goes there. The frame must leave every
  // key to the page: no command runs and no wizard opens. The page's own process handles the keys in its own
  // time; on a busy machine one that was lost there is typed again (the frame's part is checked each time).
  bool typed = false;
  for (int attempt = 0; attempt < 3 && !typed; ++attempt) {
    SCOPED_TRACE(attempt);
    ClickIn(browser.GetView());
    ASSERT_TRUE(ProcessUntil([&] {
      return !browser.IsLoading() &&
             Run(browser, "if (!document.getElementById('field')) "
                          "document.body.insertAdjacentHTML('afterbegin', '<input id=\"field\">'); "
                          "document.getElementById('field').value = ''; "
                          "document.getElementById('field').focus(); document.activeElement.id")
                     .toString() == "field" &&
             ProcessUntil([] { return platform::IsFocusInTextEntry(); }, 2000);
    }, 30000));
    const UINT before = frame.GetLastCommand();
    Press(Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"));
    Press(Qt::Key_H, Qt::ShiftModifier, QStringLiteral("H"));
    Press(Qt::Key_6, Qt::NoModifier, QStringLiteral("6"));
    typed = ProcessUntil([&] {
      return Run(browser, "document.getElementById('field') ? document.getElementById('field').value : ''").toString() == "AH6";
    }, 20000);
    EXPECT_EQ(Wizard(), nullptr);
    // Shift+A would be 自动连线.
    EXPECT_EQ(frame.GetLastCommand(), before);
  }
  EXPECT_TRUE(typed);
}

TEST_F(TypingOnViewsLiveTest, ACodeTypedOnTheCodeIndexsRichTextOpensTheWizard)
{
  ASSERT_NE(frame.OpenNewPage(TRUE), nullptr);
  auto* index = dynamic_cast<CIoViewCodeIndex*>(frame.CreateIoView(33386, TRUE, nullptr));
  ASSERT_NE(index, nullptr);
  ProcessUntil([] { return false; }, 300);
  ClickIn(index->GetPane().GetWidget());
  ExpectTypedDigitOpensTheWizard();
}

}  // namespace
