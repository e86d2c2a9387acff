// One application object for every test of this executable (offscreen).
#include <gtest/gtest.h>

#include "tests/common/GuiTestApp.h"

namespace {

class CAlarmsTestEnvironment : public CGuiTestEnvironment
{
public:
  void SetUp() override { EnsureGuiApplication(); }
};

const auto* const g_alarmsEnvironment = ::testing::AddGlobalTestEnvironment(new CAlarmsTestEnvironment);

}  // namespace
