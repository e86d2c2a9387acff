#include "common/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

int ClampDecimals(int decimals)
{
  return (decimals < 0 || decimals > 5) ? 0 : decimals;
}

// Truncation toward zero into 32 bits; values beyond the range saturate instead of being undefined.
int TruncToInt(double value)
{
  if (std::isnan(value))
    return 0;
  if (value >= 2147483647.0)
    return std::numeric_limits<int>::max();
  if (value <= -2147483648.0)
    return std::numeric_limits<int>::min();
  return (int)value;
}

// The number part with Western units (two decimals) or plain at the given (clamped) decimals.
CString WesternNumber(float value, int decimals, BOOL units)
{
  double v = value;
  double m = std::fabs(v);
  if (units) {
    if (m >= 1e9)
      return CString::Formatted(L"%.2fB", v / 1e9);
    if (m >= 1e6)
      return CString::Formatted(L"%.2fM", v / 1e6);
    if (m >= 1e3)
      return CString::Formatted(L"%.2fK", v / 1e3);
  }
  // The digits as printf's "%ld" of the truncated value and "%.*f" write them (to_chars is specified to
  // write the same), without the cost of a formatted print: the recorder writes millions of them.
  char digits[400];
  const std::to_chars_result done = decimals == 0
                                        ? std::to_chars(digits, digits + sizeof(digits), TruncToInt(v))
                                        : std::to_chars(digits, digits + sizeof(digits), v, std::chars_format::fixed,
                                                        decimals);
  if (done.ec != std::errc())
    return decimals == 0 ? CString::Formatted(L"%ld", TruncToInt(v)) : CString::Formatted(L"%0.*f", decimals, v);
  wchar_t wide[sizeof(digits)];
  int length = 0;
  for (const char* c = digits; c != done.ptr; ++c)
    wide[length++] = (wchar_t)(unsigned char)*c;
  return CString(wide, length);
}

// Reads a number text of digits, sign and point in the C locale; 0 for anything unreadable.
double ReadNumber(const CString& text)
{
  std::string ascii;
  for (int i = 0; i < text.GetLength(); ++i) {
    wchar_t c = text[i];
    if (c > 127)
      break;
    ascii += (char)c;
  }
  double v = 0;
  const char* b = ascii.c_str();
  if (*b == '+')
    ++b;
  std::from_chars(b, ascii.c_str() + ascii.size(), v);
  return v;
}

struct FitParts
{
  CString integer;   // I: the rounded number up to its point
  CString fraction;  // F: from the point on, or empty
  CString unit;      // U
  CString percent;   // P
  int width = 0;     // reduced by one when a unit is used
};

// Steps shared by both fitting functions: unit choice, rounding and the split into I and F.
FitParts SplitForFit(float value, int decimals, int width, BOOL chineseUnits, BOOL percent, bool yiForcesTwo)
{
  FitParts p;
  decimals = ClampDecimals(decimals);
  p.percent = percent ? L"%" : L"";
  p.width = width;
  double divisor = 1;
  if (chineseUnits) {
    if (value >= 1e8f || value <= -1e8f) {
      p.unit = L"亿";
      divisor = 1e8;
      if (yiForcesTwo)
        decimals = 2;
      p.width -= 1;
    } else if (value >= 1e5f || value <= -1e5f) {
      p.unit = L"万";
      divisor = 1e4;
      p.width -= 1;
    }
  }
  float q = (float)(value / divisor);
  CString rounded = CString::Formatted(L"%0.*f", decimals, (double)q);
  int point = rounded.Find(L'.');
  p.integer = point < 0 ? rounded : rounded.Left(point);
  if (decimals > 0) {
    CString format = CString::Formatted(L"%%.%dlf", decimals);
    CString text;
    text.Format(format, (double)q);
    int dot = text.Find(L'.');
    if (dot >= 0)
      p.fraction = text.Mid(dot);
  }
  return p;
}

// Cuts the fraction to the room left (1 or less drops it).
void TrimFraction(FitParts& p, int room, BOOL trim)
{
  if (trim && room < p.fraction.GetLength())
    p.fraction = room <= 1 ? CString() : p.fraction.Left(room);
}

}  // namespace

BOOL IsInvalidMarker(float value)
{
  const float limit = 1.7014117e38f;  // bit pattern 0x7EFFFFFF
  return value > limit ? TRUE : FALSE;
}

BOOL IsTinyNonZero(float value)
{
  return (value != 0.0f && std::fabs((double)value) < 1e-10) ? TRUE : FALSE;
}

BOOL IsValidFloat(float value)
{
  return (IsInvalidMarker(value) || IsTinyNonZero(value)) ? FALSE : TRUE;
}

CString FloatToString(float value, int decimals, BOOL units, BOOL zeroAsDash, BOOL percent)
{
  if (!IsValidFloat(value))
    return CString();
  if (value == 0.0f && zeroAsDash)
    return CString(L"-");
  CString s = WesternNumber(value, ClampDecimals(decimals), units);
  if (percent)
    s += L'%';
  return s;
}

CString FloatToChineseUnitString(float value, int decimals, BOOL units, BOOL zeroAsDash, BOOL percent)
{
  if (!IsValidFloat(value))
    return CString();
  if (value == 0.0f && zeroAsDash)
    return CString(L"-");
  decimals = ClampDecimals(decimals);
  double v = value;
  double m = std::fabs(v);
  CString s;
  if (units && m >= 1e8)
    s.Format(L"%.2f亿", v / 1e8);
  else if (units && m >= 1e4)
    s.Format(decimals != 0 ? L"%.2f万" : L"%.0f万", v / 1e4);
  else if (decimals == 0)
    s.Format(L"%ld", TruncToInt(v));
  else
    s.Format(L"%.*f", decimals, v);
  if (percent)
    s += L'%';
  return s;
}

CString VolumeToString(float value, int decimals, BOOL zeroAsEmpty)
{
  (void)decimals;
  if (value == 0.0f)
    return zeroAsEmpty ? CString() : CString(L"0");
  double v = value;
  if (v < 1e4)
    return CString::Formatted(L"%d", TruncToInt(v));
  if (v < 1e6)
    return CString::Formatted(L"%ldK", TruncToInt(v / 1e3));
  if (v < 1e9)
    return CString::Formatted(L"%.1fM", v / 1e6);
  return CString::Formatted(L"%.1fB", v / 1e9);
}

CString FloatToShortString(float value, int decimals, BOOL zeroAsDash, BOOL keepDecimals)
{
  if (value == 0.0f && zeroAsDash)
    return CString(L"-");
  bool negative = value < 0;
  double m = std::fabs((double)value);
  CString decimalFormat = CString::Formatted(L"%%.%df", decimals);
  CString s;
  if (m < 1 || (m < 1e7 && keepDecimals))
    s.Format(decimalFormat, m);
  else if (m < 1e7)
    s.Format(L"%.d", TruncToInt(m));
  else if (m < 1e9)
    s.Format(L"%.2fM", m / 1e6);
  else
    s.Format(L"%.2fB", m / 1e9);
  if (negative)
    s.Insert(0, L'-');
  return s;
}

CString InsertThousandsSeparators(CString digits)
{
  int n = digits.GetLength();
  if (n <= 3)
    return digits;
  for (int pos = n - 3; pos > 0; pos -= 3)
    digits.Insert(pos, L',');
  return digits;
}

CString FloatToSignedString(float value, float reference, int decimals, BOOL units, BOOL zeroAsDash, BOOL percent,
                            BOOL keepSign)
{
  if (!IsValidFloat(value))
    return CString();
  CString sign;
  CString number;
  if (value == 0.0f && zeroAsDash) {
    sign = L" ";
    number = L"-";
  } else {
    sign = value > reference ? L"+" : (value < reference ? L"-" : L" ");
    if (!keepSign && value < 0)
      value = -value;
    number = WesternNumber(value, ClampDecimals(decimals), units);
    if (value < 0)
      sign.Empty();  // the number carries its own sign
    if (percent)
      number += L'%';
  }
  if (zeroAsDash && number.SpanIncluding(L"0.").GetLength() == number.GetLength()) {
    sign = L" ";
    number = L"-";
  }
  return sign + number;
}

// Both sides are rounded half away from zero: rounding s·x + 0.5 toward zero would put -0.006 level with 0 at two
// decimals while +0.006 rounds up, so a fall that shows as 0.01 would get a blank sign column (a plainly wrong
// figure).
int CompareAtPrecision(float a, float b, int decimals)
{
  long long scale = 1;
  for (int i = 0; i < decimals; ++i)
    scale *= 10;
  double ra = std::round((double)scale * (double)a);
  double rb = std::round((double)scale * (double)b);
  return ra > rb ? 1 : (ra < rb ? -1 : 0);
}

BOOL FloatToSignedStringFit(CString& out, float value, float reference, int decimals, int width, BOOL trim,
                            BOOL chineseUnits, BOOL zeroAsDash, BOOL percent, BOOL keepSign)
{
  out.Empty();
  if (!IsValidFloat(value))
    return FALSE;
  if (value == 0.0f && zeroAsDash) {
    out = L" -";
    return out.GetLength() <= width ? TRUE : FALSE;
  }
  int cmp = CompareAtPrecision(value, reference, decimals);
  CString sign = cmp > 0 ? L"+" : (cmp < 0 ? L"-" : L" ");
  if (!keepSign && value < 0)
    value = -value;
  FitParts p = SplitForFit(value, decimals, width, chineseUnits, percent, false);
  int room = p.width - sign.GetLength() - p.integer.GetLength() - p.unit.GetLength() - p.percent.GetLength();
  TrimFraction(p, room, trim);
  if (zeroAsDash && ReadNumber(p.integer + p.fraction) == 0)
    out = L" -";
  else
    out = sign + p.integer + p.fraction + p.unit + p.percent;
  return out.GetLength() <= p.width ? TRUE : FALSE;
}

BOOL FloatToStringFit(CString& out, float value, int decimals, int width, BOOL trim, BOOL chineseUnits,
                      BOOL zeroAsDash, BOOL percent)
{
  out.Empty();
  if (!IsValidFloat(value))
    return FALSE;
  if (value == 0.0f && zeroAsDash) {
    out = L"-";
    return out.GetLength() <= width ? TRUE : FALSE;
  }
  FitParts p = SplitForFit(value, decimals, width, chineseUnits, percent, true);
  if (value < 0 && p.integer.Find(L'-') < 0)
    p.integer.Insert(0, L'-');  // a negative value that rounds to zero keeps its sign
  int room = p.width - p.integer.GetLength() - p.unit.GetLength() - p.percent.GetLength();
  TrimFraction(p, room, trim);
  if (zeroAsDash && ReadNumber(p.integer + p.fraction) == 0)
    out = L"-";
  else
    out = p.integer + p.fraction + p.unit + p.percent;
  return out.GetLength() <= p.width ? TRUE : FALSE;
}

int RoundHalfUp(float value)
{
  double f = std::floor((double)value);
  return TruncToInt((double)value - f >= 0.5 ? f + 1 : f);
}
