// The application object that the first GUI test of this executable made goes with the end of the run,
// after the windows the tests kept (the login notice) are gone.
#include <gtest/gtest.h>

#include "tests/ui/LoginDlgTestApp.h"
#include "ui/DlgLoginNotify.h"

namespace {

class UiEnvironment : public ::testing::Environment
{
public:
  void TearDown() override
  {
    DestroyLoginNotify();
    TestGuiApplication().reset();
  }
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new UiEnvironment);

}  // namespace
