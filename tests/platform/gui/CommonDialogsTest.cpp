#include "platform/gui/CommonDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/gui/Caret.h"
#include "platform/gui/QtBridge.h"
#include "tests/platform/gui/ControlTestSupport.h"

namespace {

// Answers the modal dialog that is about to open, once it is there.
template <class Dialog>
void AnswerWhenOpen(std::function<void(Dialog*)> answer)
{
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
    if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
      timer->stop();
      timer->deleteLater();
      answer(dialog);
    }
  });
  timer->start(10);
}

}  // namespace

TEST(CommonDialogsTest, ColorDialogGivesTheChosenColour)
{
  CColorDialog dialog(RGB(10, 20, 30));
  AnswerWhenOpen<QColorDialog>([](QColorDialog* d) {
    EXPECT_EQ(d->currentColor(), QColor(10, 20, 30));
    d->setCurrentColor(QColor(200, 100, 50));
    d->accept();
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.GetColor(), RGB(200, 100, 50));

  CColorDialog cancelled(RGB(1, 2, 3));
  AnswerWhenOpen<QColorDialog>([](QColorDialog* d) { d->reject(); });
  EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
  EXPECT_EQ(cancelled.GetColor(), RGB(1, 2, 3));
}

TEST(CommonDialogsTest, FileDialogTakesTheFilterAndAppendsTheDefaultExtension)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The name comes in as the dialog's initial file name: a name selected while the dialog still reads its
  // folder in the background can be put back by that reading, so the test does not type one.
  CFileDialog save(FALSE, L"xml", L"layout", OFN_HIDEREADONLY, L"页面文件 (*.xml)|*.xml|所有文件 (*.*)|*.*||");
  const CString folder = platform::FromQString(dir.path());
  save.m_ofn.lpstrInitialDir = folder.GetString();
  QStringList filters;
  AnswerWhenOpen<QFileDialog>([&](QFileDialog* d) {
    filters = d->nameFilters();
    QMetaObject::invokeMethod(d, "accept");
  });
  ASSERT_EQ(save.DoModal(), IDOK);
  EXPECT_EQ(filters, (QStringList{QStringLiteral("页面文件 (*.xml)"), QStringLiteral("所有文件 (*)")}));
  EXPECT_EQ(save.GetFileName(), L"layout.xml");
  EXPECT_EQ(save.GetFileExt(), L"xml");
  EXPECT_EQ(save.GetFileTitle(), L"layout");

  CFileDialog many(TRUE);
  many.SetResult({L"/a/one.txt", L"/a/two.txt"});
  POSITION pos = many.GetStartPosition();
  std::vector<CString> names;
  while (pos) names.push_back(many.GetNextPathName(pos));
  EXPECT_EQ(names, (std::vector<CString>{L"/a/one.txt", L"/a/two.txt"}));
}

TEST(CommonDialogsTest, TheCaretCountsHidesAndFollowsItsPosition)
{
  guitest::ControlParent window;
  window.CreateSolidCaret(2, 16);
  QWidget* bar = platform::CaretWidget();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->size(), QSize(2, 16));
  EXPECT_FALSE(bar->isVisible()) << "a new caret is hidden";
  CWnd::SetCaretPos(CPoint(30, 40));
  window.ShowCaret();
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->pos(), QPoint(30, 40));
  EXPECT_EQ(CWnd::GetCaretPos(), CPoint(30, 40));
  window.HideCaret();
  window.HideCaret();
  window.ShowCaret();
  EXPECT_FALSE(bar->isVisible()) << "hidden twice, shown once";
  window.ShowCaret();
  EXPECT_TRUE(bar->isVisible());
  EXPECT_TRUE(DestroyCaret());
  EXPECT_EQ(platform::CaretWidget(), nullptr);
  EXPECT_FALSE(DestroyCaret());
}
