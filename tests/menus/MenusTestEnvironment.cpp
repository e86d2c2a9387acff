// The application object of the menu tests goes with the end of the run.
#include "tests/common/GuiTestApp.h"

namespace {

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new CGuiTestEnvironment);

}  // namespace
