// The program's application object for the whole run, made before the first test (the grids and windows need
// it), and ended after the last.
#include "tests/common/GuiTestApp.h"

namespace {

class CProfitLossTestEnvironment : public CGuiTestEnvironment
{
public:
  void SetUp() override { EnsureGuiApplication(); }
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new CProfitLossTestEnvironment);

}  // namespace
