// One application object for every test of this executable (offscreen).
#include <gtest/gtest.h>

#include "tests/common/GuiTestApp.h"

namespace {

class CInfoViewsTestEnvironment : public CGuiTestEnvironment
{
public:
  void SetUp() override { EnsureGuiApplication(); }
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new CInfoViewsTestEnvironment);

}  // namespace
