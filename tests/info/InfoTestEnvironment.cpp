// One application object for every test of this executable (offscreen), ended after the last test.
#include <gtest/gtest.h>

#include "tests/common/GuiTestApp.h"

namespace {

class CInfoTestEnvironment : public CGuiTestEnvironment
{
public:
  void SetUp() override
  {
    EnsureGuiApplication();
  }
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new CInfoTestEnvironment);

}  // namespace
