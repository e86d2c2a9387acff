/*
 * Checks the functions that turn numbers into text by their exact output: plain and unit-scaled
 * numbers, Chinese units, volumes, signed texts and texts fitted to a width, along with validity,
 * comparison and rounding. Simple cases are table rows holding a callable, which ExpectAll runs
 * and compares with the expected text. Cases with many arguments are rows of plain values that a
 * loop passes on. For plain numbers the expected text is computed with swprintf instead of being
 * listed.
 */
#include "common/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>

#include "PrintCString.h"

#include <functional>

namespace {

// The largest finite float. It lies above the valid limit of 1.7014117e38, so IsValidFloat rejects
// it and the formatters give an empty text for it.
const float kMissing = 3.4028235e38f;

// A row carries its whole call in make, so functions with different argument lists fit into one
// table. The call runs when ExpectAll reaches the row, not when the table is built.
struct TextCase
{
  const char* what;
  std::function<CString()> make;
  const wchar_t* expected;
};

void ExpectAll(const std::vector<TextCase>& cases)
{
  // EXPECT_EQ lets the loop go on after a failing row, and the row's name in the message tells
  // which one it was.
  for (const TextCase& c : cases)
    EXPECT_EQ(c.make(), CString(c.expected)) << c.what;
}

TEST(NumberFormatTest, Validity)
{
  EXPECT_FALSE(IsValidFloat(kMissing));
  // A nonzero value closer to zero than 1e-10 is rejected on either side of zero, while zero
  // itself and 1e-10 are valid.
  EXPECT_FALSE(IsValidFloat(1e-11f));
  EXPECT_FALSE(IsValidFloat(-1e-11f));
  EXPECT_TRUE(IsValidFloat(0.0f));
  EXPECT_TRUE(IsValidFloat(1.7014117e38f));  // the limit itself is valid
  EXPECT_TRUE(IsValidFloat(-kMissing));      // only positive values are markers
  EXPECT_TRUE(IsValidFloat(1e-10f));
}

TEST(NumberFormatTest, FloatToString)
{
  ExpectAll({
      {"missing", [] { return FloatToString(kMissing, 2, TRUE, TRUE, TRUE); }, L""},
      {"tiny", [] { return FloatToString(1e-11f, 2, FALSE, FALSE, FALSE); }, L""},
      {"zero dash", [] { return FloatToString(0, 2, FALSE, TRUE, TRUE); }, L"-"},
      {"zero 0 dec", [] { return FloatToString(0, 0, FALSE, FALSE, FALSE); }, L"0"},
      {"zero 2 dec", [] { return FloatToString(0, 2, FALSE, FALSE, FALSE); }, L"0.00"},
      {"K", [] { return FloatToString(1234.5f, 2, TRUE, FALSE, FALSE); }, L"1.23K"},
      {"neg K", [] { return FloatToString(-1500, 0, TRUE, FALSE, FALSE); }, L"-1.50K"},
      {"M", [] { return FloatToString(2500000, 0, TRUE, FALSE, FALSE); }, L"2.50M"},
      {"B", [] { return FloatToString(3e9f, 4, TRUE, FALSE, FALSE); }, L"3.00B"},
      {"no unit, truncated", [] { return FloatToString(999.9f, 0, TRUE, FALSE, FALSE); }, L"999"},
      {"negative truncated", [] { return FloatToString(-2.9f, 0, FALSE, FALSE, FALSE); }, L"-2"},
      {"decimals 7 count as 0", [] { return FloatToString(2.5f, 7, FALSE, FALSE, TRUE); }, L"2%"},
      {"decimals -1 count as 0", [] { return FloatToString(2.5f, -1, FALSE, FALSE, FALSE); }, L"2"},
      {"three decimals", [] { return FloatToString(1.2344f, 3, FALSE, FALSE, FALSE); }, L"1.234"},
      // A small negative value keeps its minus as printf writes it, also when it rounds to zero.
      {"negative rounds to zero", [] { return FloatToString(-0.001f, 2, FALSE, FALSE, FALSE); }, L"-0.00"},
      {"negative stays", [] { return FloatToString(-0.006f, 2, FALSE, FALSE, FALSE); }, L"-0.01"},
  });
}

// The plain number (no units) is the printed one: the value's exact binary decimal rounded as printf rounds
// it (ties of the decimal expansion included), huge values in full, over every decimal count.
TEST(NumberFormatTest, PlainNumbersAreWhatPrintfWrites)
{
  // The list aims at awkward values: 0.125 is an exact tie at two decimals, 1.005 is stored just
  // below itself and so gives 1.00, 16777217 is stored as 16777216 because a float has 24
  // significant bits, and -2147483904 is the next float below the 32-bit range.
  const float values[] = {0.125f,   0.375f,    2.675f,      1.005f,     -1.005f,   0.5f,     1.5f,    2.5f,
                          -2.5f,    1234.5678f, 3500.015f,  1e-9f,      -1e-9f,    9.99999f, 1e7f,    16777217.0f,
                          3.4e38f,  -3.4e38f,  2147483648.0f, -2147483904.0f, 0.0f, -0.0f, 99.995f, -0.0049f};
  for (float v : values)
    for (int decimals = 0; decimals <= 5; ++decimals) {
      // This skips 3.4e38, which is above the valid limit. -3.4e38 goes through, since negative
      // values are not markers.
      if (!IsValidFloat(v)) continue;
      // The longest text is that of -3.4e38, with 39 digits before the point, so 512 characters
      // leave ample room.
      wchar_t expected[512];
      if (decimals == 0) {
        const double t = std::trunc((double)v);
        // Zero decimals are cut, so 2.5 expects 2, and -0.0049 expects 0 without a minus. The
        // value is held to the 32-bit range: -3.4e38 expects -2147483648. The range is tested
        // before the conversion, because converting a double that does not fit the integer type is
        // undefined.
        const long clamped = t >= 2147483647.0 ? 2147483647L : t <= -2147483648.0 ? -2147483648L : (long)t;
        std::swprintf(expected, 512, L"%ld", clamped);
      } else {
        std::swprintf(expected, 512, L"%.*f", decimals, (double)v);
      }
      const std::wstring want = expected;
      EXPECT_EQ(std::wstring(FloatToString(v, decimals, FALSE, FALSE, FALSE).GetString()), want)
          << v << " at " << decimals;
    }
}

// The Chinese units divide by 10,000 for 万 and by 100,000,000 for 亿: 123456 is 12.3456万, shown as
// 12万 or 12.35万 by the decimal count, while 亿 shows two decimals for a count of 0 as for 4.
// VolumeToString cuts its thousands, so 999999 reads 999K and not 1000K; 9999 stays in full and a
// negative volume gets no unit. FloatToShortString drops the fraction of 123456.7 unless its last
// flag is set.
TEST(NumberFormatTest, ChineseUnitsVolumesAndShortTexts)
{
  ExpectAll({
      {"wan 0 dec", [] { return FloatToChineseUnitString(123456, 0, TRUE, FALSE, FALSE); }, L"12万"},
      {"wan 2 dec", [] { return FloatToChineseUnitString(123456, 2, TRUE, FALSE, FALSE); }, L"12.35万"},
      {"yi", [] { return FloatToChineseUnitString(1.5e8f, 0, TRUE, FALSE, FALSE); }, L"1.50亿"},
      {"yi 4 dec", [] { return FloatToChineseUnitString(1.5e8f, 4, TRUE, FALSE, TRUE); }, L"1.50亿%"},
      {"below wan", [] { return FloatToChineseUnitString(9999, 1, TRUE, FALSE, FALSE); }, L"9999.0"},
      {"cn zero dash", [] { return FloatToChineseUnitString(0, 1, TRUE, TRUE, TRUE); }, L"-"},
      {"vol zero empty", [] { return VolumeToString(0, 2, TRUE); }, L""},
      {"vol zero", [] { return VolumeToString(0, 2, FALSE); }, L"0"},
      {"vol 9999", [] { return VolumeToString(9999, 2, FALSE); }, L"9999"},
      {"vol 12345", [] { return VolumeToString(12345, 2, FALSE); }, L"12K"},
      {"vol 999999", [] { return VolumeToString(999999, 2, FALSE); }, L"999K"},
      {"vol 1234567", [] { return VolumeToString(1234567, 2, FALSE); }, L"1.2M"},
      {"vol 1e9", [] { return VolumeToString(1e9f, 2, FALSE); }, L"1.0B"},
      {"vol negative", [] { return VolumeToString(-20000, 2, FALSE); }, L"-20000"},
      {"short below 1", [] { return FloatToShortString(0.1234f, 3, FALSE, FALSE); }, L"0.123"},
      {"short integer", [] { return FloatToShortString(123456.7f, 2, FALSE, FALSE); }, L"123456"},
      {"short keep", [] { return FloatToShortString(123456.7f, 1, FALSE, TRUE); }, L"123456.7"},
      {"short M", [] { return FloatToShortString(12345678, 0, FALSE, FALSE); }, L"12.35M"},
      {"short B", [] { return FloatToShortString(2.5e9f, 0, FALSE, FALSE); }, L"2.50B"},
      {"short negative", [] { return FloatToShortString(-0.5f, 2, FALSE, FALSE); }, L"-0.50"},
      {"short zero dash", [] { return FloatToShortString(0, 2, TRUE, FALSE); }, L"-"},
      {"thousands 7", [] { return InsertThousandsSeparators(L"1234567"); }, L"1,234,567"},
      {"thousands 6", [] { return InsertThousandsSeparators(L"123456"); }, L"123,456"},
      {"thousands 3", [] { return InsertThousandsSeparators(L"123"); }, L"123"},
      {"thousands 4", [] { return InsertThousandsSeparators(L"1234"); }, L"1,234"},
  });
}

TEST(NumberFormatTest, SignedTexts)
{
  // With the percent flag, 0.001 keeps its digits as +0.00%, whereas an exact zero becomes the
  // dash even then.
  ExpectAll({
      {"up", [] { return FloatToSignedString(10.5f, 10, 2, FALSE, TRUE, FALSE, FALSE); }, L"+10.50"},
      {"reads zero", [] { return FloatToSignedString(0.001f, 0, 2, FALSE, TRUE, FALSE, FALSE); }, L" -"},
      {"zero with percent", [] { return FloatToSignedString(0.001f, 0, 2, FALSE, TRUE, TRUE, FALSE); }, L"+0.00%"},
      {"keep sign", [] { return FloatToSignedString(-3, 0, 1, FALSE, FALSE, FALSE, TRUE); }, L"-3.0"},
      {"sign column", [] { return FloatToSignedString(-3, 0, 1, FALSE, FALSE, FALSE, FALSE); }, L"-3.0"},
      {"equal", [] { return FloatToSignedString(5, 5, 0, FALSE, FALSE, FALSE, FALSE); }, L" 5"},
      {"zero dash", [] { return FloatToSignedString(0, 1, 2, FALSE, TRUE, TRUE, FALSE); }, L" -"},
      {"missing", [] { return FloatToSignedString(kMissing, 1, 2, FALSE, TRUE, TRUE, FALSE); }, L""},
      // A kept sign is the number's own: -0.001 at two decimals is -0.00, which never reads as the zero dash.
      {"kept sign rounds to zero", [] { return FloatToSignedString(-0.001f, 0, 2, FALSE, TRUE, FALSE, TRUE); },
       L"-0.00"},
      {"kept sign rounds to zero, no dash",
       [] { return FloatToSignedString(-0.001f, 0, 2, FALSE, FALSE, FALSE, TRUE); }, L"-0.00"},
      // Without the kept sign the number is the magnitude, and its zero digits give the dash.
      {"column sign rounds to zero", [] { return FloatToSignedString(-0.001f, 0, 2, FALSE, TRUE, FALSE, FALSE); },
       L" -"},
  });
}

TEST(NumberFormatTest, CompareAtPrecisionRoundsBothSigns)
{
  struct Case { float a, b; int decimals; int sign; };
  // Both numbers are rounded before they are compared, so 1.004 and 1.001 are equal at two
  // decimals. Ties go away from zero: 2.5 must rank above 2 at zero decimals, which rounding to
  // even would make equal.
  const Case cases[] = {
      {1.004f, 1.001f, 2, 0},
      {1.005f, 1.0f, 2, 0},  // the float nearest 1.005 lies just below it
      {1.006f, 1.0f, 2, 1},
      {-0.6f, 0.0f, 0, -1},  // -0.6 rounds to -1, not toward zero
      {-0.4f, 0.0f, 0, 0},
      {0.4f, -0.4f, 0, 0},
      {2.5f, 2.0f, 0, 1},
      {-2.5f, -2.0f, 0, -1},
      {3.0f, 7.0f, -1, -1},
  };
  for (const Case& c : cases) {
    int r = CompareAtPrecision(c.a, c.b, c.decimals);
    // The result is reduced to -1, 0 or 1, so the test relies on its sign and not on its size.
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b << " at " << c.decimals;
  }
}

TEST(NumberFormatTest, FittedTexts)
{
  // reference and keepSign are used only when signedFit is set. expected is the text written to
  // the output, fits the returned value.
  struct Case
  {
    const char* what;
    bool signedFit;
    float value, reference;
    int decimals, width;
    BOOL trim, chinese, zeroAsDash, percent, keepSign;
    const wchar_t* expected;
    BOOL fits;
  };
  // Trimming cuts digits and does not round again: 12.3456 at width 5 becomes 12.34, not 12.35. At
  // width 3 only the point would fit after 12, so the fraction goes entirely. Without trim the
  // full text is written and the result is FALSE. Whether a text reads as zero is judged after the
  // cut: 0.4 at width 2 becomes 0 and then the dash.
  const Case cases[] = {
      {"yi forces two decimals", false, 123456789.0f, 0, 0, 8, TRUE, TRUE, FALSE, FALSE, FALSE, L"1.23亿", TRUE},
      {"fraction cut to room", false, 12.3456f, 0, 4, 5, TRUE, FALSE, FALSE, FALSE, FALSE, L"12.34", TRUE},
      {"room of 1 drops fraction", false, 12.3456f, 0, 4, 3, TRUE, FALSE, FALSE, FALSE, FALSE, L"12", TRUE},
      {"no trim overflows", false, 12.3456f, 0, 4, 5, FALSE, FALSE, FALSE, FALSE, FALSE, L"12.3456", FALSE},
      {"rounding carries", false, 9.996f, 0, 2, 8, TRUE, FALSE, FALSE, FALSE, FALSE, L"10.00", TRUE},
      {"wan keeps decimals", false, 123456, 0, 1, 10, TRUE, TRUE, FALSE, FALSE, FALSE, L"12.3万", TRUE},
      {"reads zero dash", false, 0.004f, 0, 2, 8, TRUE, FALSE, TRUE, FALSE, FALSE, L"-", TRUE},
      {"cut fraction reads zero", false, 0.4f, 0, 1, 2, TRUE, FALSE, TRUE, FALSE, FALSE, L"-", TRUE},
      {"negative rounding to zero", false, -0.4f, 0, 0, 8, TRUE, FALSE, FALSE, FALSE, FALSE, L"-0", TRUE},
      {"zero dash", false, 0, 0, 2, 8, TRUE, FALSE, TRUE, FALSE, FALSE, L"-", TRUE},
      {"signed up", true, 10.5f, 10, 2, 8, TRUE, FALSE, FALSE, FALSE, FALSE, L"+10.50", TRUE},
      // The sign column and the number's own minus: the cells that show it draw the column as a colour.
      {"signed keep sign, both signs", true, -5, 0, 0, 8, TRUE, FALSE, FALSE, FALSE, TRUE, L"--5", TRUE},
      {"signed keep sign, rising", true, -5, -6, 0, 8, TRUE, FALSE, FALSE, FALSE, TRUE, L"+-5", TRUE},
      {"signed column sign", true, -5, 0, 0, 8, TRUE, FALSE, FALSE, FALSE, FALSE, L"-5", TRUE},
      {"signed zero dash", true, 0, 1, 2, 8, TRUE, FALSE, TRUE, FALSE, FALSE, L" -", TRUE},
      {"signed reads zero", true, 0.004f, 0, 2, 8, TRUE, FALSE, TRUE, FALSE, FALSE, L" -", TRUE},
      {"signed percent", true, 1.234f, 1, 2, 7, TRUE, FALSE, FALSE, TRUE, FALSE, L"+1.23%", TRUE},
      {"signed wan", true, 250000, 0, 2, 7, TRUE, TRUE, FALSE, FALSE, FALSE, L"+25.0万", TRUE},
      {"signed missing", true, kMissing, 0, 2, 8, TRUE, FALSE, FALSE, FALSE, FALSE, L"", FALSE},
  };
  for (const Case& c : cases) {
    // The old text shows that the output is replaced even on failure: the row with the missing
    // value expects it empty.
    CString out = L"old";
    BOOL fits = c.signedFit ? FloatToSignedStringFit(out, c.value, c.reference, c.decimals, c.width, c.trim,
                                                     c.chinese, c.zeroAsDash, c.percent, c.keepSign)
                            : FloatToStringFit(out, c.value, c.decimals, c.width, c.trim, c.chinese, c.zeroAsDash,
                                               c.percent);
    EXPECT_EQ(out, CString(c.expected)) << c.what;
    EXPECT_EQ(fits, c.fits) << c.what;
  }
}

// Ties go up, as in floor(x + 0.5), so -2.5 gives -2. CompareAtPrecision differs here, since it
// takes -2.5 away from zero.
TEST(NumberFormatTest, RoundHalfUp)
{
  EXPECT_EQ(RoundHalfUp(2.5f), 3);
  EXPECT_EQ(RoundHalfUp(-2.5f), -2);
  EXPECT_EQ(RoundHalfUp(2.4f), 2);
  EXPECT_EQ(RoundHalfUp(-2.6f), -3);
}

}  // namespace
