/*
 * Swaps the translations of Qt's own texts for the whole application. Each install first removes
 * the translators of the previous one, found among the application's direct children by object
 * name, so every translator installed here needs both that name and that parent.
 */
#include "platform/gui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>

#include <memory>

namespace platform {

namespace {

// The object name that tells the translators installed here from any other.
const char* const kTranslatorName = "qlnx-qt-translation";

void RemoveInstalledTranslators(QCoreApplication* app)
{
  // findChildren returns a separate list, so deleting children inside the loop does not disturb
  // it.
  for (QTranslator* translator : app->findChildren<QTranslator*>(QLatin1String(kTranslatorName), Qt::FindDirectChildrenOnly))
  {
    QCoreApplication::removeTranslator(translator);
    delete translator;
  }
}

}  // namespace

CString QtTranslationsFolder()
{
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  return CString(folder.toStdWString().c_str());
}

bool InstallQtTranslations(const CString& locale)
{
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return false;
  RemoveInstalledTranslators(app);
  // An empty locale only removes, leaving Qt's built-in texts.
  if (locale.IsEmpty()) return true;

  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  const QString name = QString::fromWCharArray(locale.GetString(), locale.GetLength());
  // The base catalogue decides: without it the dialogs would mix the two languages.
  auto base = std::make_unique<QTranslator>();
  // For "de" this loads qt_de. On failure the earlier translators are already gone.
  if (!base->load(QStringLiteral("qt_") + name, folder)) return false;
  base->setObjectName(QLatin1String(kTranslatorName));
  QCoreApplication::installTranslator(base.get());
  // The application takes ownership, and the parent lets the next call find it.
  base.release()->setParent(app);
  auto web = std::make_unique<QTranslator>();
  // Optional: without this catalogue the call still succeeds.
  if (web->load(QStringLiteral("qtwebengine_") + name, folder))
  {
    web->setObjectName(QLatin1String(kTranslatorName));
    QCoreApplication::installTranslator(web.get());
    web.release()->setParent(app);
  }
  return true;
}

}  // namespace platform
