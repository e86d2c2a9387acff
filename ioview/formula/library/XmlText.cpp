/*
 * Converts attribute values between XML text and program types. The number functions rest on
 * std::from_chars and std::to_chars, which ignore the process's locale, so a decimal point stays a
 * point on every machine. Null text gives an empty string or 0, so callers can pass a missing
 * attribute straight in.
 */
#include "ioview/formula/library/XmlText.h"

#include <charconv>
#include <cstdio>
#include <cstdint>
#include <cstring>

#include <tinyxml.h>

#include "platform/core/CodePage.h"

namespace formulaxml {

std::string ToUtf8(const CString& text) { return platform::WideToUtf8(text.Str()); }

CString FromUtf8(const char* text) { return text ? CString(platform::Utf8ToWide(text)) : CString(); }

const char* Attribute(const TiXmlElement* element, const char* name)
{
  return element ? element->Attribute(name) : nullptr;
}

bool HasValue(const char* value) { return value && *value; }

namespace {

const char* SkipBlanks(const char* p)
{
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v') ++p;
  return p;
}

}  // namespace

long long ReadInteger(const char* value)
{
  if (!value) return 0;
  const char* p = SkipBlanks(value);
  bool negative = false;
  // from_chars accepts neither leading blanks nor a plus sign, so both are consumed first:
  // "-12abc" sets negative, reads 12, stops at the "a" and gives -12.
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  long long v = 0;
  const char* end = p + std::strlen(p);
  const auto r = std::from_chars(p, end, v);
  // On overflow from_chars leaves v unchanged, so the limit is set here; INT64_MIN has no positive
  // counterpart and is therefore not negated below.
  if (r.ec == std::errc::result_out_of_range) v = negative ? INT64_MIN : INT64_MAX;
  else if (r.ec != std::errc()) v = 0;
  return negative && v != INT64_MIN ? -v : v;
}

float ReadFloat(const char* value)
{
  if (!value) return 0.0f;
  const char* p = SkipBlanks(value);
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  double v = 0;
  const auto r = std::from_chars(p, p + std::strlen(p), v, std::chars_format::general);
  if (r.ec != std::errc() && r.ec != std::errc::result_out_of_range) v = 0;
  return (float)(negative ? -v : v);
}

std::string PrintFixed(double value)
{
  // The largest double needs 309 digits before the point; with sign, point and six decimals that
  // is 317 characters.
  char buffer[400];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("0.000000");
}

std::string PrintGeneral(double value)
{
  char buffer[64];
  // "%g": six significant digits, the shorter of fixed and scientific, trailing zeros dropped.
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
  // Six digits hide the float's widening to double: 0.1f arrives as 0.100000001 and prints as
  // "0.1", while 1234567 prints as "1.23457e+06".
  return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("0");
}

}  // namespace formulaxml
