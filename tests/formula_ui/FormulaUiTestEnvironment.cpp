// One application object for every test of this executable (offscreen).
#include "tests/common/GuiTestApp.h"

namespace {
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new CGuiTestEnvironment);
}  // namespace
