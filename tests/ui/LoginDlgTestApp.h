#pragma once
// The one application object of the dialogs' GUI tests (tests/common/GuiTestApp.h), made by whichever test
// needs it first; UiTestEnvironment.cpp ends it after the last test.

#include "tests/common/GuiTestApp.h"
