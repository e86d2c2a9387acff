#include "libs/ordrixapi/detail/TradeNumbers.h"

#include <charconv>
#include <climits>

namespace ordrix {

namespace {

std::string_view SkipBlanks(std::string_view text)
{
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
    ++i;
  return text.substr(i);
}

}  // namespace

int ParseTradeInt(std::string_view text)
{
  text = SkipBlanks(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-'))
  {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  long long value = 0;
  for (char c : text)
  {
    if (c < '0' || c > '9')
      break;
    value = value * 10 + (c - '0');
    if (value > (long long)INT_MAX + 1)
      value = (long long)INT_MAX + 1;
  }
  if (negative)
    value = -value;
  if (value > INT_MAX)
    return INT_MAX;
  if (value < INT_MIN)
    return INT_MIN;
  return (int)value;
}

double ParseTradeDouble(std::string_view text)
{
  text = SkipBlanks(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-'))
  {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || text[0] == '-' || text[0] == '+')
    return 0.0;
  double value = 0.0;
  const std::from_chars_result r = std::from_chars(text.data(), text.data() + text.size(), value);
  if (r.ec != std::errc())
    value = 0.0;  // no number, or one beyond the range of a double
  return negative ? -value : value;
}

std::string FormatTradeInt(int value)
{
  char buffer[16];
  const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return std::string(buffer, r.ptr);
}

std::string FormatTradeFixed4(double value)
{
  char buffer[400];
  const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 4);
  if (r.ec != std::errc())
    return "0.0000";
  return std::string(buffer, r.ptr);
}

}  // namespace ordrix
