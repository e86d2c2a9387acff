// One application object for every test of this executable (offscreen), and where rendered pictures go.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include "tests/boards/BoardsTestSupport.h"
#include "tests/common/GuiTestApp.h"

namespace boardstest {

std::string PngPath(const std::string& name)
{
  QDir dir(QCoreApplication::applicationDirPath());
  dir.mkpath("../test-png");
  return QDir::cleanPath(dir.absoluteFilePath(QString::fromStdString("../test-png/" + name))).toStdString();
}

}  // namespace boardstest

namespace {

class CBoardsTestEnvironment : public CGuiTestEnvironment
{
public:
  void SetUp() override { EnsureGuiApplication(); }
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new CBoardsTestEnvironment);

}  // namespace
