#include "controls/ColorGradient.h"

#include <gtest/gtest.h>

TEST(ColorGradientTest, DefaultStartsWhite) { EXPECT_EQ(CColorGradient().GetColor(0), 0xFFFFFFu); }
