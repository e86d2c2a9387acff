// One application object for all tests of this executable (offscreen).
#include <gtest/gtest.h>

#include <memory>

#include "platform/gui/GuiApplication.h"

namespace {

class ControlsEnvironment : public ::testing::Environment
{
public:
  void SetUp() override
  {
    // Qt keeps references to argc and argv as long as the application object lives, so they are
    // static and not locals of SetUp.
    static int argc = 1;
    static char name[] = "controls_tests";
    static char* argv[] = {name, nullptr};
    m_app = std::make_unique<platform::GuiApplication>(argc, argv);
  }
  void TearDown() override { m_app.reset(); }

private:
  std::unique_ptr<platform::GuiApplication> m_app;
};

// Runs during static initialisation, before the tests start; GoogleTest owns and deletes the
// environment.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new ControlsEnvironment);

}  // namespace
