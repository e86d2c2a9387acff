#pragma once
// Formats one log line of the engine, printf style, into a text of any length.

#include <cstdarg>
#include <string>

namespace weftio {

std::string FormatLogLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatLogLineV(const char* format, va_list args);

}  // namespace weftio
