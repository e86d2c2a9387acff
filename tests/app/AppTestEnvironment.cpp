// The application object of this executable, made before the first test; it goes with the end of the run, after
// the windows the tests kept (the login notice, the note pad) are gone: the global application object's own end
// comes after static destruction has taken the GUI application.
#include "app/TavrinApp.h"
#include "tests/common/GuiTestApp.h"

namespace {

const auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new CGuiTestEnvironment(&CTavrinApp::DestroyLooseWindows));

}  // namespace
