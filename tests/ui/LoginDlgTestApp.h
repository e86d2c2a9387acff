#pragma once
// The one application object of the dialogs' GUI tests (tests/common/GuiTestApp.h), made by whichever test
// needs it first; UiTestEnvironment.cpp ends it after the last test.

#include "tests/common/GuiTestApp.h"

#include <QCoreApplication>
#include <QDir>
#include <QString>

// Where a dialog test leaves the picture it rendered for looking at: <build>/test-png/<name>.png.
inline QString DialogSnapshotPath(const char* name)
{
  const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../test-png");
  QDir().mkpath(folder);
  return folder + QLatin1Char('/') + QString::fromUtf8(name) + QStringLiteral(".png");
}
