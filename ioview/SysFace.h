#pragma once
// The face keys live with the controls that draw with them (controls/SysFace.h); the views include them here.

#include "controls/SysFace.h"
