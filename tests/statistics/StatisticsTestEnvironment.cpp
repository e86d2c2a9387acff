// The one application object of this executable, ended after the last test.
#include "tests/common/GuiTestApp.h"

namespace {

const auto* const g_statisticsEnvironment = ::testing::AddGlobalTestEnvironment(new CGuiTestEnvironment);

}  // namespace
