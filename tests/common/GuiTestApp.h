#pragma once
// Test helper for the program's GUI test executables: the one application object and a test environment that
// makes it before the first test (so any test also runs alone) and ends it (after the windows the tests kept)
// when the run ends. Each executable registers the environment once, in one source file:
//   const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new CGuiTestEnvironment);

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cstdlib>
#include <functional>
#include <memory>

#include <unistd.h>

#include "platform/gui/GuiApplication.h"

inline std::unique_ptr<platform::GuiApplication>& TestGuiApplication()
{
  static std::unique_ptr<platform::GuiApplication> app;
  return app;
}

inline void EnsureGuiApplication()
{
  if (QCoreApplication::instance()) return;
  // The web engine's sandbox cannot start under root (containers, CI): for the test run only it is off there.
  if (::geteuid() == 0) ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
  static int argc = 1;
  static char name[] = "qlnx_tests";
  static char* argv[] = {name, nullptr};
  TestGuiApplication() = std::make_unique<platform::GuiApplication>(argc, argv);
}

class CGuiTestEnvironment : public ::testing::Environment
{
public:
  // beforeEnd: windows of the program that outlive single tests, closed before the application goes.
  explicit CGuiTestEnvironment(std::function<void()> beforeEnd = {}) : m_beforeEnd(std::move(beforeEnd)) {}
  void SetUp() override { EnsureGuiApplication(); }
  void TearDown() override
  {
    if (m_beforeEnd) m_beforeEnd();
    TestGuiApplication().reset();
  }

private:
  std::function<void()> m_beforeEnd;
};
