#pragma once
// Page texts of the four live index pages for the tests, written out cell by cell: each layout's header keywords
// sit where the page's widths put them, so the tests know every cell's text and offset.

#include <string>
#include <vector>

namespace livepages {

// A cell's text right-aligned (or left-aligned) in its width.
inline std::wstring Right(const std::wstring& text, size_t width)
{
  return text.size() >= width ? text.substr(0, width) : std::wstring(width - text.size(), L' ') + text;
}
inline std::wstring Left(const std::wstring& text, size_t width)
{
  return text.size() >= width ? text.substr(0, width) : text + std::wstring(width - text.size(), L' ');
}

// 788: widths 6, 13, 11, 10, 11, 10, 9 from the header; footer cells (gap, width) (0, 6) (13, 10) (1, 7)
// (12, 10) (5, 9).
struct T_Row788
{
  std::wstring time, name, index, diff, index2, diff2, bct;
};
inline std::wstring Row788(const T_Row788& r)
{
  return Right(r.time, 6) + Left(r.name, 13) + Right(r.index, 11) + Right(r.diff, 10) + Right(r.index2, 11) +
         Right(r.diff2, 10) + Right(r.bct, 9);
}
inline std::wstring Footer788(const std::wstring& label, const std::wstring& currency, const std::wstring& value,
                              const std::wstring& change, const std::wstring& high, const std::wstring& low)
{
  return Left(label, 9) + currency + L" CURR : " + Right(value, 9) + L"(" + Right(change, 6) + L"%)     HIGH: " +
         Right(high, 9) + L" LOW: " + Right(low, 9);
}
inline const std::wstring& Header788()
{
  static const std::wstring header =
      L" TIME   NAME (CODE)      INDEX      DIFF      INDEX      DIFF  BCTTIME";
  return header;
}
inline std::wstring Page788(const std::vector<T_Row788>& rows, const std::wstring& turnover = L"61234.56",
                            const std::wstring& title = L"788  恒生指数 测试页")
{
  std::wstring out = title + L"\r\nHANG SENG INDEXES\r\n" + Header788() + L"\r\n" + std::wstring(70, L'-') + L"\r\n";
  for (const T_Row788& r : rows) out += Row788(r) + L"\r\n";
  out += Footer788(L"TOTAL", L"HKL", turnover, L"+0.55", L"23500.00", L"23400.00") + L"\r\n";
  out += Footer788(L"VOLUME", L"CNY", L"7850.58", L"-0.20", L"23490.00", L"23410.00") + L"\r\n";
  return out;
}
inline std::vector<T_Row788> Rows788(int count = 3)
{
  std::vector<T_Row788> rows;
  for (int i = 0; i < count; ++i)
    rows.push_back({L"10:1" + std::to_wstring(i % 10), L"IDX" + std::to_wstring(i) + L" (I" + std::to_wstring(i) + L")",
                    std::to_wstring(20000 + i) + L".50", L"+1" + std::to_wstring(i) + L".25", L"19990.00", L"+10.00",
                    L"10:15:3" + std::to_wstring(i % 10)});
  return rows;
}

// 8788: widths 6, 13, 11, 12, 10; footer (0, 12) (10, w) (6, w) (5, w).
inline std::wstring Page8788(const std::vector<std::wstring>& values, const std::wstring& gem = L"1234.56")
{
  std::wstring out = L"8788  创业板 测试页\r\nGEM INDEXES\r\n";
  out += L" TIME   NAME (CODE)      INDEX  DIFFERENCE BCT TIME\r\n";
  out += std::wstring(52, L'-') + L"\r\n";
  for (size_t i = 0; i < values.size(); ++i)
    out += Right(L"10:2" + std::to_wstring(i % 10), 6) + Left(L"GEM" + std::to_wstring(i), 13) + Right(values[i], 11) +
           Right(L"+1.50", 12) + Right(L"10:20:00", 10) + L"\r\n";
  out += L"GEM INDEX   GEM CURR: " + Right(gem, 8) + L" HIGH: " + Right(L"1240.00", 8) + L" LOW: " +
         Right(L"1220.00", 8) + L"\r\n";
  return out;
}

// 782: rows from the fourth line, widths 8, 11, 12 x 5, up to the line with "DIFF".
inline std::wstring Row782(const std::wstring& month, const std::wstring& last)
{
  return Left(month, 8) + Left(L"HSI FUT", 11) + Right(L"100", 12) + Right(L"101", 12) + Right(last, 12) +
         Right(L"110", 12) + Right(L"90", 12);
}
// 783: rows from the sixth line, widths 8, 12, 18.
inline std::wstring Row783(const std::wstring& code, const std::wstring& turnover, const std::wstring& name)
{
  return Left(code, 8) + Right(turnover, 12) + Left(name, 18);
}

}  // namespace livepages
