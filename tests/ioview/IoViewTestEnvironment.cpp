// One application object for every test of this executable (offscreen), ended after the last test; the
// folder for rendered pictures.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include "tests/common/GuiTestApp.h"
#include "tests/ioview/IoViewTestSupport.h"

namespace iotest {

std::string PngPath(const std::string& name)
{
  // build/bin/../test-png: next to the build's outputs, kept for a developer to open.
  QDir dir(QCoreApplication::applicationDirPath());
  dir.mkpath("../test-png");
  return QDir::cleanPath(dir.absoluteFilePath(QString::fromStdString("../test-png/" + name))).toStdString();
}

}  // namespace iotest

namespace {

class CIoViewTestEnvironment : public CGuiTestEnvironment
{
public:
  void SetUp() override { EnsureGuiApplication(); }
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new CIoViewTestEnvironment);

}  // namespace
