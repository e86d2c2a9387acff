#include "libs/weftio/detail/WeftioLog.h"

#include <cstdio>

namespace weftio {

std::string FormatLogLineV(const char* format, va_list args)
{
  char line[2048];
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(line, sizeof(line), format, copy);
  va_end(copy);
  if (n < 0)
    return std::string();
  if ((size_t)n < sizeof(line))
    return std::string(line, (size_t)n);
  // Longer lines go whole into a buffer of their own length.
  std::string text((size_t)n + 1, '\0');
  std::vsnprintf(&text[0], text.size(), format, args);
  text.resize((size_t)n);
  return text;
}

std::string FormatLogLine(const char* format, ...)
{
  va_list args;
  va_start(args, format);
  std::string text = FormatLogLineV(format, args);
  va_end(args);
  return text;
}

}  // namespace weftio
