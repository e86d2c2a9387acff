#include "libs/passgate/public/public_function.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace passgate {

bool ReadWholeFile(const std::string& path, std::string& out)
{
  out.clear();
  std::ifstream in(fs::path(path), std::ios::binary);
  if (!in)
    return false;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size <= 0)
    return false;
  in.seekg(0, std::ios::beg);
  out.resize((size_t)size);
  in.read(out.data(), size);
  if (in.gcount() != size)
  {
    out.clear();
    return false;
  }
  return true;
}

bool MakePath(const std::string& folder)
{
  if (folder.empty())
    return true;
  std::error_code ec;
  fs::create_directories(fs::path(folder), ec);
  return fs::is_directory(fs::path(folder), ec);
}

bool WriteWholeFile(const std::string& path, std::string_view bytes, bool append)
{
  const fs::path p = fs::path(path);
  if (p.has_parent_path() && !MakePath(p.parent_path().string()))
    return false;
  std::ofstream out(p, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
  if (!out)
    return false;
  out.write(bytes.data(), (std::streamsize)bytes.size());
  out.flush();
  return (bool)out;
}

bool HasFileChanged(const std::string& path, int64_t& storedTime)
{
  std::error_code ec;
  const auto t = fs::last_write_time(fs::path(path), ec);
  const int64_t now = ec ? 0 : (int64_t)t.time_since_epoch().count();
  const bool changed = now != storedTime;
  storedTime = now;
  return changed;
}

int DaysOfMonth(int year, int month)
{
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12)
    return 0;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

namespace {

int64_t FloorDiv(int64_t a, int64_t b)
{
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Days since 1970-01-01 of a civil date, and back.
int64_t DaysFromCivil(int64_t y, int m, int d)
{
  y -= m <= 2;
  const int64_t era = FloorDiv(y, 400);
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, int& m, int& d)
{
  z += 719468;
  const int64_t era = FloorDiv(z, 146097);
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = (int)(doy - (153 * mp + 2) / 5 + 1);
  m = (int)(mp < 10 ? mp + 3 : mp - 9);
  y = yoe + era * 400 + (m <= 2);
}

}  // namespace

int64_t MinuteStart(int64_t s) { return FloorDiv(s, 60) * 60; }
int64_t HourStart(int64_t s) { return FloorDiv(s, 3600) * 3600; }
int64_t DayStart(int64_t s) { return FloorDiv(s, 86400) * 86400; }

int64_t MonthStart(int64_t s)
{
  int64_t y;
  int m, d;
  CivilFromDays(FloorDiv(s, 86400), y, m, d);
  return DaysFromCivil(y, m, 1) * 86400;
}

int64_t UtcSeconds(const std::tm& utc)
{
  return DaysFromCivil(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday) * 86400 + utc.tm_hour * 3600 +
         utc.tm_min * 60 + utc.tm_sec;
}

namespace {

template <class Ch>
std::basic_string<Ch> TrimT(std::basic_string_view<Ch> t)
{
  auto blank = [](Ch c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  size_t b = 0, e = t.size();
  while (b < e && blank(t[b]))
    ++b;
  while (e > b && blank(t[e - 1]))
    --e;
  return std::basic_string<Ch>(t.substr(b, e - b));
}

template <class Ch>
std::vector<std::basic_string<Ch>> SplitT(std::basic_string_view<Ch> text, Ch sep)
{
  std::vector<std::basic_string<Ch>> pieces;
  size_t start = 0;
  while (true)
  {
    const size_t at = text.find(sep, start);
    if (at == std::basic_string_view<Ch>::npos)
    {
      pieces.emplace_back(text.substr(start));
      break;
    }
    pieces.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
  return pieces;
}

}  // namespace

std::string Trim(std::string_view text) { return TrimT(text); }
std::wstring Trim(std::wstring_view text) { return TrimT(text); }
std::vector<std::string> Split(std::string_view text, char separator) { return SplitT(text, separator); }
std::vector<std::wstring> Split(std::wstring_view text, wchar_t separator) { return SplitT(text, separator); }

void RemoveChar(std::string& text, char c)
{
  std::erase(text, c);
}

std::string CleanFileName(std::string_view name)
{
  std::string out;
  for (char c : name)
  {
    if (std::string_view("/\\:*?\"<>|").find(c) == std::string_view::npos)
      out += c;
  }
  return out;
}

std::string WithTrailingSlash(std::string_view folder)
{
  std::string out(folder);
  if (out.empty() || (out.back() != '\\' && out.back() != '/'))
    out += '/';
  return out;
}

void SplitPath(std::string_view path, std::string& folder, std::string& name, std::string& extension)
{
  const size_t slash = path.find_last_of("/\\");
  const size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  folder = std::string(path.substr(0, nameStart));
  const std::string_view file = path.substr(nameStart);
  const size_t dot = file.find_last_of('.');
  if (dot == std::string_view::npos)
  {
    name = std::string(file);
    extension.clear();
  }
  else
  {
    name = std::string(file.substr(0, dot));
    extension = std::string(file.substr(dot));
  }
}

int CompareFloat(double a, double b)
{
  const double d = a - b;
  if (d > 0.00001)
    return 1;
  if (d < -0.00001)
    return -1;
  return 0;
}

double RoundTo(double value, int decimals)
{
  // Up when what is dropped behind the last kept digit is above 0.4 of it (1.46 and 1.45 to 1.5, 1.44 to 1.4);
  // the small margin keeps a value written as 1.44 from going up through its representation error.
  const double scale = std::pow(10.0, decimals);
  const double scaled = value * scale;
  const double whole = std::floor(scaled);
  const double dropped = scaled - whole;
  return (dropped > 0.4 + 1e-9 ? whole + 1 : whole) / scale;
}

}  // namespace passgate
