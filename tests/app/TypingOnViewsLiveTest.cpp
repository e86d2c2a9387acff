// A code typed anywhere in the frame reaches the keyboard wizard, whatever view the user clicked last, over a live
// login against marketsim through a shown main frame: the news list (the page 汇澜资讯, and Alt+9 on the K-line
// page), the web F10 page (F10资料) and the code index's rich text. What is typed into a field stays there: the
// news list's search edit and an input field of a web page, where Shift and a letter is a capital and not the
// accelerator of 自动连线. The futures-news page (期货资讯) has the keyboard while it is the active view: what
// is typed, shortcut keys included, goes to the page, until another view is active.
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
#include "ioview/info/IoViewNews.h"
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

  CLiveLoginSession session{"typing_views_live", 131, true};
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

TEST_F(TypingOnViewsLiveTest, ACodeTypedOnTheF10PageOpensTheWizardAndAFieldOfThePageKeepsItsText)
{
  {
    ASSERT_NE(Open(L"F10资料"), nullptr);
    auto* web = ActiveView<CIoViewWebPage>();
    ASSERT_NE(web, nullptr);
    CWebBrowser& browser = web->GetBrowser();
    // What the page shows does not matter here (it waits for a merchandise): the engine has the keys.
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

TEST_F(TypingOnViewsLiveTest, TheFuturesNewsPageHasTheKeyboardWhileItIsTheActiveView)
{
  // The news address a login hands over: marketsim's news pages.
  const std::string news = "http://" + session.Marketsim().Host() + ":" +
                           std::to_string(session.Marketsim().Sim().PortOf("web")) + "/news/";
  CIoViewBase::SetNewsUrl(CString(platform::Utf8ToWide(news).c_str()));
  // The page opened as its page button opens it, loaded, and hearing the keys it is given.
  auto openNews = [&]() -> CIoViewNews* {
    CMPIChildFrame* page = Open(L"期货资讯");
    auto* view = ActiveView<CIoViewNews>();
    if (!page || !view) return nullptr;
    CWebBrowser& browser = view->GetBrowser();
    if (!ProcessUntil([&] {
          return !browser.IsLoading() && platform::WideToUtf8(browser.GetLocationURL().GetString()).rfind(news, 0) == 0;
        }, 30000))
      return nullptr;
    if (!Run(browser, "window.heard = []; if (!window.listening) { window.listening = true; "
                      "document.addEventListener('keydown', e => window.heard.push(e.key)); } true")
             .toBool())
      return nullptr;
    return view;
  };
  auto heard = [&](CIoViewNews* view) { return Run(view->GetBrowser(), "window.heard.join(' ')").toString().toStdString(); };

  // A digit and F3 (otherwise the key of a page of the frame) are the page's: no wizard opens, no page changes.
  CIoViewNews* view = openNews();
  ASSERT_NE(view, nullptr);
  CMPIChildFrame* newsPage = frame.GetActivePage();
  ClickIn(view->GetBrowser().GetView());
  Press(Qt::Key_6, Qt::NoModifier, QStringLiteral("6"));
  Press(Qt::Key_F3);
  EXPECT_TRUE(ProcessUntil([&] { return heard(view) == "6 F3"; }, 20000)) << heard(view);
  EXPECT_EQ(Wizard(), nullptr);
  EXPECT_EQ(frame.GetActivePage(), newsPage);
  EXPECT_EQ(ActiveView<CIoViewNews>(), view);

  // Another page active: the frame's keys are back, a digit opens the wizard.
  ASSERT_NE(Open(L"汇澜资讯"), nullptr);
  auto* list = ActiveView<CIoViewTextNews>();
  ASSERT_NE(list, nullptr);
  ClickIn(list->GetGrid().GetWidget(), QPoint(200, 30));
  ExpectTypedDigitOpensTheWizard();

  // The news page once more: it has the keys again.
  view = openNews();
  ASSERT_NE(view, nullptr);
  ClickIn(view->GetBrowser().GetView());
  Press(Qt::Key_8, Qt::NoModifier, QStringLiteral("8"));
  EXPECT_TRUE(ProcessUntil([&] { return heard(view) == "8"; }, 20000)) << heard(view);
  EXPECT_EQ(Wizard(), nullptr);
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
