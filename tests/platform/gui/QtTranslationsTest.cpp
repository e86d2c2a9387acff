// Qt's own dialogs in the program's language: with Qt's Chinese catalogues installed the file dialog the program
// opens reads Chinese; removed, Qt's English is back.
#include "platform/gui/QtTranslations.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QTimer>

#include <functional>
#include <vector>

#include "platform/core/CodePage.h"
#include "platform/gui/CommonDialogs.h"
#include "tests/platform/gui/ControlTestSupport.h"

namespace {

// The texts of the buttons of the program's open-file dialog, read while it is open, then it is cancelled.
std::vector<QString> FileDialogButtons()
{
  std::vector<QString> texts;
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, timer, [timer, &texts] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    timer->stop();
    timer->deleteLater();
    if (auto* box = dialog->findChild<QDialogButtonBox*>())
      for (QAbstractButton* button : box->buttons()) texts.push_back(button->text().remove(QLatin1Char('&')));
    dialog->reject();
  });
  timer->start(10);
  CFileDialog open(TRUE, L"xml", nullptr, OFN_FILEMUSTEXIST, L"页面文件 (*.xml)|*.xml||");
  EXPECT_EQ(open.DoModal(), IDCANCEL);
  return texts;
}

// A button whose text begins with the word ("打开(O)" for "打开").
bool Has(const std::vector<QString>& texts, const char* utf8)
{
  for (const QString& t : texts)
    if (t.startsWith(QString::fromUtf8(utf8))) return true;
  return false;
}

TEST(QtTranslationsTest, QtsDialogsSpeakTheInstalledLanguage)
{
  // The other tests of the program see Qt's English again, however this one ends.
  struct T_English
  {
    ~T_English() { platform::InstallQtTranslations(L""); }
  } english;
  ASSERT_TRUE(platform::InstallQtTranslations(L"zh_CN")) << platform::WideToUtf8(platform::QtTranslationsFolder().Str());
  const std::vector<QString> chinese = FileDialogButtons();
  EXPECT_TRUE(Has(chinese, "打开"));
  EXPECT_TRUE(Has(chinese, "取消"));
  // Installing again replaces what was there; a locale without catalogues installs nothing.
  ASSERT_TRUE(platform::InstallQtTranslations(L"zh_TW"));
  EXPECT_TRUE(Has(FileDialogButtons(), "取消"));
  EXPECT_FALSE(platform::InstallQtTranslations(L"xx_YY"));
  EXPECT_TRUE(Has(FileDialogButtons(), "Cancel"));
  EXPECT_TRUE(platform::InstallQtTranslations(L""));
  EXPECT_TRUE(Has(FileDialogButtons(), "Cancel"));
}

}  // namespace
