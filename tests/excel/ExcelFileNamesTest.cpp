/*
 * Checks MakeSafeExportFileName against a table of path separators, reserved and control
 * characters, dots, spaces and empty input.
 */
#include "ioview/excel/ExcelFileNames.h"

#include "platform/core/CodePage.h"

#include <gtest/gtest.h>

TEST(ExcelFileNames, ServerNamesBecomeSafeFileNames)
{
  struct Case { const wchar_t* in; const wchar_t* out; };
  // A pair of dots becomes one underscore, so four dots between letters give two, and "../" gives
  // two with its slash.
  const Case cases[] = {
      {L"浦发银行K线数据", L"浦发银行K线数据"},
      {L"../../etc/passwd", L"____etc_passwd"},
      {L"..\\..\\x", L"____x"},
      {L"a<b>c:d\"e|f?g*h", L"a_b_c_d_e_f_g_h"},
      {L"tab\tnew\nline\x7F", L"tab_new_line_"},
      {L"...", L"_"},
      {L"", L"_"},
      {L"  .hidden. ", L"hidden"},
      {L"a....b", L"a__b"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MakeSafeExportFileName(c.in).Str(), std::wstring(c.out)) << platform::WideToUtf8(c.in);
}
