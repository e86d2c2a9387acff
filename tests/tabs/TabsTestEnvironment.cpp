// One application object for the tab, docking and rectangle-button tests, ended with the run.
#include "tests/common/GuiTestApp.h"

namespace {

class TabsEnvironment : public CGuiTestEnvironment
{
public:
  void SetUp() override { EnsureGuiApplication(); }
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new TabsEnvironment);

}  // namespace
