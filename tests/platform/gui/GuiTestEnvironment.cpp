// One application object for all GUI tests of this executable (offscreen).
#include <gtest/gtest.h>

#include <memory>

#include "platform/gui/GuiApplication.h"

namespace {

class GuiEnvironment : public ::testing::Environment
{
public:
  void SetUp() override
  {
    static int argc = 1;
    static char name[] = "platform_gui_tests";
    static char* argv[] = {name, nullptr};
    m_app = std::make_unique<platform::GuiApplication>(argc, argv);
  }
  void TearDown() override { m_app.reset(); }

private:
  std::unique_ptr<platform::GuiApplication> m_app;
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

}  // namespace
