#pragma once
// General helpers of the authentication client: whole-file reads and writes (LoadResultFile and the
// trace dumps), and the small time, text and number helpers its other users rely on.
// Paths are narrow texts in UTF-8, the file-system encoding of this platform. Functions only; any thread.

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace passgate {

// Files.
// The whole file; false (and out empty) when it is missing, unreadable or empty.
bool ReadWholeFile(const std::string& path, std::string& out);
// Creates the folders of the path, then replaces (or appends to) the file in binary mode; true when
// every byte was written.
bool WriteWholeFile(const std::string& path, std::string_view bytes, bool append = false);
// Creates every folder along a path; true when all exist afterwards.
bool MakePath(const std::string& folder);
// Compares the file's modification time with the stored one and stores the new one.
bool HasFileChanged(const std::string& path, int64_t& storedTime);

// Time.
// Days of a month (Gregorian leap years); 0 for a month outside 1 to 12.
int DaysOfMonth(int year, int month);
// Start of the minute, hour, day and month (day 1) of a UTC second count.
int64_t MinuteStart(int64_t utcSeconds);
int64_t HourStart(int64_t utcSeconds);
int64_t DayStart(int64_t utcSeconds);
int64_t MonthStart(int64_t utcSeconds);
// The second count of a broken-down UTC time.
int64_t UtcSeconds(const std::tm& utc);

// Text.
std::string Trim(std::string_view text);
std::wstring Trim(std::wstring_view text);
// Pieces between separators; a piece between two separators may be empty.
std::vector<std::string> Split(std::string_view text, char separator);
std::vector<std::wstring> Split(std::wstring_view text, wchar_t separator);
void RemoveChar(std::string& text, char c);
// Removes / \ : * ? " < > | from a file name.
std::string CleanFileName(std::string_view name);
// Appends a separator to a folder path that ends with neither backslash nor slash.
std::string WithTrailingSlash(std::string_view folder);
// Folder (with its separator), name without extension and extension (with its dot).
void SplitPath(std::string_view path, std::string& folder, std::string& name, std::string& extension);

// Numbers.
// -1, 0, 1 with a tolerance of 0.00001.
int CompareFloat(double a, double b);
// Rounds to n decimals, rounding up when the dropped part of the last digit is above 0.4.
double RoundTo(double value, int decimals);

}  // namespace passgate
