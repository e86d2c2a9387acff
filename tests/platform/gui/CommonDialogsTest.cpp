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
#include "tests/common/TempWorkDir.h"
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

// Without a folder of the caller's a file dialog opens where the desktop's common dialog would: the folder last
// chosen in such a dialog, else the current folder when it holds a file of the filter, else the user's documents
// folder; a folder the caller names always wins.
TEST(CommonDialogsTest, AFileDialogWithoutAFolderOpensWhereTheDesktopsDialogWould)
{
  TempWorkDir work;
  platform::ForgetLastFileDialogFolder();
  const CString current = platform::FromQString(QDir::currentPath());
  const CString documents = platform::UserDocumentsFolder();
  ASSERT_TRUE(QDir(platform::ToQString(documents)).exists());
  const wchar_t* workbooks = L"Excel 工作簿(*.xlsx)|*.xlsx||";
  const auto startOf = [](CFileDialog& dialog) {
    CString start;
    platform::SetFileDialogHook([&](const platform::FileDialogRequest& r, std::vector<CString>&) -> INT_PTR {
      start = r.startDir;
      return IDCANCEL;
    });
    dialog.DoModal();
    platform::SetFileDialogHook({});
    return start;
  };
  {
    // The current folder (the data folder) holds no workbook: the documents folder.
    CFileDialog save(FALSE, L"xlsx", L"a.xlsx", OFN_OVERWRITEPROMPT, workbooks);
    EXPECT_EQ(startOf(save), documents);
    EXPECT_EQ(save.GetStartFolder(), documents);
    // A filter of every file finds the folder's own files.
    CFileDialog any(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, L"所有文件 (*.*)|*.*||");
    TempWorkDir::WriteFile(work.Path() / "notes.txt", "x");
    EXPECT_EQ(startOf(any), current);
  }
  {
    TempWorkDir::WriteFile(work.Path() / "old.xlsx", "x");
    CFileDialog save(FALSE, L"xlsx", L"a.xlsx", OFN_OVERWRITEPROMPT, workbooks);
    EXPECT_EQ(startOf(save), current);
  }
  {
    // A folder the caller names; a choice there is not remembered for the others.
    QTemporaryDir named;
    const CString folder = platform::FromQString(named.path());
    CFileDialog save(FALSE, L"xlsx", L"a.xlsx", OFN_OVERWRITEPROMPT, workbooks);
    save.m_ofn.lpstrInitialDir = folder.GetString();
    EXPECT_EQ(startOf(save), folder);
    platform::SetFileDialogHook([&](const platform::FileDialogRequest&, std::vector<CString>& paths) -> INT_PTR {
      paths = {folder + L"/b.xlsx"};
      return IDOK;
    });
    EXPECT_EQ(save.DoModal(), IDOK);
    platform::SetFileDialogHook({});
    CFileDialog next(FALSE, L"xlsx", L"a.xlsx", OFN_OVERWRITEPROMPT, workbooks);
    EXPECT_EQ(startOf(next), current);
  }
  {
    // The folder last chosen without one is where the next such dialog opens, while it exists.
    QTemporaryDir chosen;
    const CString folder = platform::FromQString(chosen.path());
    CFileDialog save(FALSE, L"xlsx", L"a.xlsx", OFN_OVERWRITEPROMPT, workbooks);
    platform::SetFileDialogHook([&](const platform::FileDialogRequest&, std::vector<CString>& paths) -> INT_PTR {
      paths = {folder + L"/c"};
      return IDOK;
    });
    EXPECT_EQ(save.DoModal(), IDOK);
    platform::SetFileDialogHook({});
    CFileDialog next(FALSE, L"xlsx", L"a.xlsx", OFN_OVERWRITEPROMPT, workbooks);
    EXPECT_EQ(startOf(next), folder);
    // The desktop's dialog itself opens there.
    QString shown;
    AnswerWhenOpen<QFileDialog>([&](QFileDialog* d) {
      shown = d->directory().absolutePath();
      d->reject();
    });
    EXPECT_EQ(next.DoModal(), IDCANCEL);
    EXPECT_EQ(shown, QDir(chosen.path()).absolutePath());
    chosen.remove();
    CFileDialog gone(FALSE, L"xlsx", L"a.xlsx", OFN_OVERWRITEPROMPT, workbooks);
    EXPECT_EQ(startOf(gone), current);
  }
  platform::ForgetLastFileDialogFolder();
}
