#pragma once
// Numbers inside trade tables: written "%d" and "%.4f", read like the C library's decimal conversions
// (leading blanks skipped, reading stops at the first character that does not fit, an empty text gives 0).
// Always in the C locale, whatever the process locale is. Integers out of range saturate.

#include <string>
#include <string_view>

namespace ordrix {

int ParseTradeInt(std::string_view text);
double ParseTradeDouble(std::string_view text);
std::string FormatTradeInt(int value);
// Four decimals, "%.4f".
std::string FormatTradeFixed4(double value);

}  // namespace ordrix
