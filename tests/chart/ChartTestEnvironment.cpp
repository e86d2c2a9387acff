// The application object that the first chart test made goes with the end of the run.
#include "tests/common/GuiTestApp.h"

namespace {

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new CGuiTestEnvironment);

}  // namespace
