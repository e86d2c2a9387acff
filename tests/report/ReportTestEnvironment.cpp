// One application object for every test of this executable (offscreen).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include "tests/common/GuiTestApp.h"
#include "tests/report/ReportTestSupport.h"

namespace reporttest {

// Creates the folder first, because saving an image does not. Needs the application object, whose
// folder anchors the path.
std::string PngPath(const std::string& name)
{
  QDir dir(QCoreApplication::applicationDirPath());
  dir.mkpath("../test-png");
  return QDir::cleanPath(dir.absoluteFilePath(QString::fromStdString("../test-png/" + name))).toStdString();
}

}  // namespace reporttest

namespace {

class CReportTestEnvironment : public CGuiTestEnvironment
{
public:
  void SetUp() override { EnsureGuiApplication(); }
};

// Registered during static initialization, before the tests run; GoogleTest owns the object and
// deletes it, so the pointer must not be deleted.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new CReportTestEnvironment);

}  // namespace
