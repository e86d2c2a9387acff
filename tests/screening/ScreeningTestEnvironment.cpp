// The application object that the first GUI test of this executable made goes with the end of the run.
#include "tests/common/GuiTestApp.h"

namespace {

const auto* const g_screeningEnvironment = ::testing::AddGlobalTestEnvironment(new CGuiTestEnvironment());

}  // namespace
