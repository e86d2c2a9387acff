// The application object that the first GUI test of this executable made goes with the end of the run,
// after the windows the tests kept (the login notice) are gone.
#include "tests/common/GuiTestApp.h"
#include "ui/DlgLoginNotify.h"

namespace {

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new CGuiTestEnvironment(&DestroyLoginNotify));

}  // namespace
