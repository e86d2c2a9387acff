#include "ioview/formula/FormulaNumber.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace formula {

double ReadLeadingNumber(std::wstring_view text)
{
  size_t i = 0;
  while (i < text.size() && (text[i] == L' ' || (text[i] >= L'\t' && text[i] <= L'\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
    negative = text[i] == L'-';
    ++i;
  }
  // The characters a decimal number can hold, narrowed; anything else ends the number.
  std::string digits;
  for (; i < text.size(); ++i) {
    const wchar_t ch = text[i];
    const bool part = (ch >= L'0' && ch <= L'9') || ch == L'.' || ch == L'e' || ch == L'E' ||
                      ((ch == L'+' || ch == L'-') && !digits.empty() && (digits.back() == 'e' || digits.back() == 'E')) ||
                      (ch >= L'a' && ch <= L'z') || (ch >= L'A' && ch <= L'Z');  // "inf", "nan"
    if (!part) break;
    digits.push_back((char)ch);
  }
  double value = 0;
  const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // Beyond double: atof gives infinity for a huge magnitude and 0 for a tiny one. The decimal exponent of
    // the first significant digit tells which.
    const std::string_view parsed(digits.data(), (size_t)(r.ptr - digits.data()));
    const size_t expAt = parsed.find_first_of("eE");
    const std::string_view mantissa = parsed.substr(0, expAt);
    long exponent = 0;
    if (expAt != std::string_view::npos) std::from_chars(parsed.data() + expAt + 1 + (parsed[expAt + 1] == '+'),
                                                         parsed.data() + parsed.size(), exponent);
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    const size_t firstDigit = mantissa.find_first_of("123456789");
    const long position = firstDigit < point ? (long)(point - firstDigit) - 1 : -(long)(firstDigit - point);
    value = position + exponent > 0 ? HUGE_VAL : 0.0;
  } else if (r.ec != std::errc()) {
    value = 0;
  }
  return negative ? -value : value;
}

}  // namespace formula
