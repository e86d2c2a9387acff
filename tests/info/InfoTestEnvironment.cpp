// One application object for every test of this executable (offscreen), ended after the last test. The web
// engine's sandbox cannot start under root: for this test run only it is switched off there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

#include "tests/common/GuiTestApp.h"

namespace {

class CInfoTestEnvironment : public CGuiTestEnvironment
{
public:
  void SetUp() override
  {
    if (::geteuid() == 0) ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    EnsureGuiApplication();
  }
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new CInfoTestEnvironment);

}  // namespace
