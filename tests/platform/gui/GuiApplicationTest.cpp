#include "platform/gui/GuiApplication.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstring>

// The application object (made by the test environment) leaves numbers in the C locale.
TEST(GuiApplicationTest, NumbersStayInTheCLocale)
{
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%.2f", 1.5);
  EXPECT_STREQ(buffer, "1.50");
}
