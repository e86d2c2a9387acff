/*
 * Pins the text form of numbers in both directions: fixed four-decimal and integer output that
 * ignores the process locale, and lenient parsing that never fails but falls back to 0.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <climits>
#include <string>

#include "libs/ordrixapi/detail/TradeNumbers.h"

using namespace ordrix;

TEST(TradeNumbers, WrittenInTheCLocale)
{
  // A process locale with a decimal comma changes nothing on the wire.
  const char* previous = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  EXPECT_EQ(FormatTradeFixed4(1000), "1000.0000");
  EXPECT_EQ(FormatTradeFixed4(12.5), "12.5000");
  // Rounds to zero at four decimals, yet the sign stays.
  EXPECT_EQ(FormatTradeFixed4(-0.00004), "-0.0000");
  EXPECT_EQ(FormatTradeInt(-77), "-77");
  if (previous)
    std::setlocale(LC_NUMERIC, "C");
}

TEST(TradeNumbers, ReadLikeTheCLibraryConversions)
{
  // Parsing skips leading blanks and stops at the first character that doesn't fit, so "12abc"
  // gives 12. Integers beyond the range clamp to INT_MAX or INT_MIN, while the double keeps the
  // value.
  struct Case
  {
    const char* text;
    int integer;
    double real;
  } cases[] = {
    {"", 0, 0.0},         {"  42", 42, 42.0},     {"-7", -7, -7.0},        {"+3", 3, 3.0},
    {"12.5000", 12, 12.5}, {"12abc", 12, 12.0},    {"abc", 0, 0.0},         {"\t-0.25", 0, -0.25},
    {"99999999999", INT_MAX, 99999999999.0},       {"-99999999999", INT_MIN, -99999999999.0},
  };
  for (const Case& c : cases)
  {
    EXPECT_EQ(ParseTradeInt(c.text), c.integer) << c.text;
    EXPECT_EQ(ParseTradeDouble(c.text), c.real) << c.text;
  }
}
