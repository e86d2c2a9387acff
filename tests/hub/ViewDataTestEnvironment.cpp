// The application object the hub's tests run under (offscreen), unless another test file made one.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>

#include "platform/gui/GuiApplication.h"

namespace {

class ViewDataGuiEnvironment : public ::testing::Environment
{
public:
  void SetUp() override
  {
    if (QCoreApplication::instance())
      return;
    static int argc = 1;
    static char name[] = "hub_tests";
    static char* argv[] = {name, nullptr};
    m_app = std::make_unique<platform::GuiApplication>(argc, argv);
  }
  void TearDown() override { m_app.reset(); }

private:
  std::unique_ptr<platform::GuiApplication> m_app;
};

const auto* const g_viewDataEnvironment = ::testing::AddGlobalTestEnvironment(new ViewDataGuiEnvironment);

}  // namespace
