/*
 * Keeps worksheets of sparse cells in memory and writes them out through libxlsxwriter in one go.
 * AddSheet turns a key into the index that the cell and width setters take; sheets are only
 * appended, or all removed by Clear, so an index holds until then. The setters reach cells through
 * TouchCell, which creates a missing one, so text and colours can be set in either order. Nothing
 * reaches the disk before Save, which builds a new library workbook on each call and leaves the
 * sheets unchanged.
 */
#include "ioview/excel/XlsxWorkbook.h"

#include "platform/core/CodePage.h"

#include <xlsxwriter.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <tuple>
#include <unistd.h>

namespace {

constexpr int KXlsxSheetNameMax = 31;

// COLORREF keeps red in the low byte; the format wants 0xRRGGBB.
lxw_color_t XlsxColorOf(COLORREF clr)
{
  // COLORREF 0x00FF8040 has red 0x40, green 0x80 and blue 0xFF, and comes out as 0x4080FF.
  return (lxw_color_t)(((clr & 0xFF) << 16) | (clr & 0xFF00) | ((clr >> 16) & 0xFF));
}

wchar_t XlsxFoldAscii(wchar_t c)
{
  return (c >= L'A' && c <= L'Z') ? (wchar_t)(c - L'A' + L'a') : c;
}

bool XlsxSameNameIgnoringCase(const std::wstring& a, const std::wstring& b)
{
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (XlsxFoldAscii(a[i]) != XlsxFoldAscii(b[i]))
      return false;
  return true;
}

// A sibling of the target that no other save of this process or another one picks at the same time.
std::filesystem::path XlsxTempPathFor(const std::filesystem::path& target)
{
  static std::atomic<unsigned> s_uSerial{0};
  std::filesystem::path temp = target;
  // The suffix is appended to the file name itself, so the temporary file stays in the target's
  // folder, where a rename can replace the target. The process id separates processes, the counter
  // separates saves within one: out.xlsx may become out.xlsx.tmp-4711-1.
  temp += ".tmp-" + std::to_string((long)getpid()) + "-" + std::to_string(++s_uSerial);
  return temp;
}

}  // namespace

CXlsxWorkbook::CXlsxWorkbook() = default;
CXlsxWorkbook::~CXlsxWorkbook() = default;

CString CXlsxWorkbook::MakeSheetName(const CString& StrBlockName, const std::vector<CString>& aUsed)
{
  std::wstring base = StrBlockName.Str();
  for (wchar_t& c : base)
  {
    switch (c)
    {
      case L'[': case L']': case L':': case L'*': case L'?': case L'/': case L'\\':
        c = L'_';
        break;
      default:
        if (c < 0x20)  // control characters have no place in a tab's name
          c = L'_';
        break;
    }
  }
  if (base.empty())
    base = L"Sheet";

  auto fit = [](std::wstring name, const std::wstring& suffix) {
    // The suffix takes its room from the 31 characters, so the number is not cut off: a
    // 40-character base keeps 27 characters before " (2)" and 26 before " (10)".
    size_t room = (size_t)KXlsxSheetNameMax - suffix.size();
    if (name.size() > room)
      name.resize(room);
    if (!name.empty() && name.front() == L'\'')
      name.front() = L'_';
    // Checked after the cut, which can bring an apostrophe to the end. With a suffix the name ends
    // in a parenthesis, so the apostrophe may stay.
    if (!name.empty() && name.back() == L'\'' && suffix.empty())
      name.back() = L'_';
    return name + suffix;
  };
  auto taken = [&aUsed](const std::wstring& name) {
    for (const CString& used : aUsed)
      if (XlsxSameNameIgnoringCase(used.Str(), name))
        return true;
    return false;
  };

  std::wstring candidate = fit(base, L"");
  for (int n = 2; taken(candidate); ++n)
    candidate = fit(base, L" (" + std::to_wstring(n) + L")");
  return CString(candidate);
}

int CXlsxWorkbook::AddSheet(const CString& StrKey)
{
  int iExisting = FindSheet(StrKey);
  if (iExisting >= 0)
    return iExisting;
  std::vector<CString> aUsed;
  aUsed.reserve(m_aSheets.size());
  for (const T_Sheet& sheet : m_aSheets)
    aUsed.push_back(sheet.m_StrName);
  T_Sheet sheet;
  sheet.m_StrKey = StrKey;
  // Tab names must differ even where keys differ only in case: the keys "Abc" and "ABC" give the
  // tabs "Abc" and "ABC (2)".
  sheet.m_StrName = MakeSheetName(StrKey, aUsed);
  m_aSheets.push_back(std::move(sheet));
  return (int)m_aSheets.size() - 1;
}

int CXlsxWorkbook::FindSheet(const CString& StrKey) const
{
  for (size_t i = 0; i < m_aSheets.size(); ++i)
    if (m_aSheets[i].m_StrKey.Str() == StrKey.Str())
      return (int)i;
  return -1;
}

CXlsxWorkbook::T_Cell* CXlsxWorkbook::TouchCell(int iSheet, int iRow, int iCol)
{
  if (iSheet < 0 || iSheet >= (int)m_aSheets.size() || iRow <= 0 || iCol <= 0)
    return nullptr;
  // operator[] inserts an empty cell when there is none, so a cell that only got a colour is
  // stored with empty text, and Save writes it as a formatted blank.
  return &m_aSheets[(size_t)iSheet].m_mapCells[{iRow, iCol}];
}

void CXlsxWorkbook::SetCellText(int iSheet, int iRow, int iCol, const CString& StrText)
{
  if (T_Cell* pCell = TouchCell(iSheet, iRow, iCol))
    pCell->m_StrText = StrText;
}

void CXlsxWorkbook::SetCellFontColor(int iSheet, int iRow, int iCol, COLORREF clr)
{
  if (T_Cell* pCell = TouchCell(iSheet, iRow, iCol))
  {
    pCell->m_bHasFontColor = true;
    pCell->m_clrFont = clr;
  }
}

void CXlsxWorkbook::SetCellFillColor(int iSheet, int iRow, int iCol, COLORREF clr)
{
  if (T_Cell* pCell = TouchCell(iSheet, iRow, iCol))
  {
    pCell->m_bHasFillColor = true;
    pCell->m_clrFill = clr;
  }
}

void CXlsxWorkbook::SetCell(int iSheet, int iRow, int iCol, const T_Cell& cell)
{
  if (T_Cell* pCell = TouchCell(iSheet, iRow, iCol))
    *pCell = cell;
}

void CXlsxWorkbook::ClearCell(int iSheet, int iRow, int iCol)
{
  if (iSheet < 0 || iSheet >= (int)m_aSheets.size())
    return;
  m_aSheets[(size_t)iSheet].m_mapCells.erase({iRow, iCol});
}

void CXlsxWorkbook::ClearArea(int iSheet, int iRowBegin, int iColBegin, int iRowEnd, int iColEnd)
{
  if (iSheet < 0 || iSheet >= (int)m_aSheets.size())
    return;
  auto& cells = m_aSheets[(size_t)iSheet].m_mapCells;
  // The map is ordered by row, then column, so the walk can stop at the first cell past the last
  // row. For rows 2 to 3 and columns 2 to 3 it erases (2,2), steps over (2,5) and (3,1), erases
  // (3,3) and stops at (4,1).
  for (auto it = cells.lower_bound({iRowBegin, iColBegin}); it != cells.end() && it->first.first <= iRowEnd;)
  {
    int iCol = it->first.second;
    if (iCol >= iColBegin && iCol <= iColEnd)
      it = cells.erase(it);
    else
      ++it;
  }
}

// Looks up without inserting, unlike TouchCell. The pointer leads into the sheet's own map and is
// invalid once that cell is cleared.
const CXlsxWorkbook::T_Cell* CXlsxWorkbook::GetCell(int iSheet, int iRow, int iCol) const
{
  if (iSheet < 0 || iSheet >= (int)m_aSheets.size())
    return nullptr;
  const auto& cells = m_aSheets[(size_t)iSheet].m_mapCells;
  auto it = cells.find({iRow, iCol});
  return it == cells.end() ? nullptr : &it->second;
}

void CXlsxWorkbook::SetColumnWidth(int iSheet, int iCol, double fWidth)
{
  if (iSheet < 0 || iSheet >= (int)m_aSheets.size() || iCol <= 0 || fWidth < 0)
    return;
  m_aSheets[(size_t)iSheet].m_mapWidths[iCol] = fWidth;
}

bool CXlsxWorkbook::Save(const CString& StrPath, CString& StrError) const
{
  StrError.Empty();
  const std::filesystem::path target(platform::WideToUtf8(StrPath.Str()));
  if (target.empty() || !target.has_filename())
  {
    StrError = L"No file name";
    return false;
  }
  const std::filesystem::path temp = XlsxTempPathFor(target);
  const std::string tempName = temp.string();

  lxw_workbook_options options{};
  lxw_workbook* pBook = workbook_new_opt(tempName.c_str(), &options);
  if (!pBook)
  {
    StrError = L"Cannot start the workbook";
    return false;
  }

  // One format per distinct pair of colours; (has, colour) for font and fill.
  std::map<std::tuple<bool, COLORREF, bool, COLORREF>, lxw_format*> formats;
  auto formatOf = [&](const T_Cell& cell) -> lxw_format* {
    if (!cell.m_bHasFontColor && !cell.m_bHasFillColor)
      return nullptr;
    // An unset colour enters the key as 0, so a value left in m_clrFont or m_clrFill without its
    // flag does not produce a second, identical format.
    auto key = std::make_tuple(cell.m_bHasFontColor, cell.m_bHasFontColor ? cell.m_clrFont : 0u,
                               cell.m_bHasFillColor, cell.m_bHasFillColor ? cell.m_clrFill : 0u);
    auto it = formats.find(key);
    if (it != formats.end())
      return it->second;
    lxw_format* pFormat = workbook_add_format(pBook);
    if (cell.m_bHasFontColor)
      format_set_font_color(pFormat, XlsxColorOf(cell.m_clrFont));
    if (cell.m_bHasFillColor)
    {
      format_set_pattern(pFormat, LXW_PATTERN_SOLID);
      format_set_bg_color(pFormat, XlsxColorOf(cell.m_clrFill));
    }
    formats.emplace(key, pFormat);
    return pFormat;
  };

  lxw_error err = LXW_NO_ERROR;
  for (const T_Sheet& sheet : m_aSheets)
  {
    const std::string name = platform::WideToUtf8(sheet.m_StrName.Str());
    lxw_worksheet* pSheet = workbook_add_worksheet(pBook, name.c_str());
    if (!pSheet)
    {
      err = LXW_ERROR_SHEETNAME_ALREADY_USED;
      // Leaves the loop instead of returning, because the workbook must still be closed and the
      // temporary file removed below.
      break;
    }
    for (const auto& [iCol, fWidth] : sheet.m_mapWidths)
      worksheet_set_column(pSheet, (lxw_col_t)(iCol - 1), (lxw_col_t)(iCol - 1), fWidth, nullptr);
    for (const auto& [pos, cell] : sheet.m_mapCells)
    {
      // Cells beyond the format's grid are left out without failing the save. Positions count from
      // 1, so a row equal to LXW_ROW_MAX still fits.
      if (pos.first > (int)LXW_ROW_MAX || pos.second > (int)LXW_COL_MAX)
        continue;
      const std::string text = platform::WideToUtf8(cell.m_StrText.Str());
      lxw_format* pFormat = formatOf(cell);
      // The library ignores a blank without a format, so a cell with neither text nor colour
      // leaves no trace in the file.
      lxw_error cellErr = text.empty()
          ? worksheet_write_blank(pSheet, (lxw_row_t)(pos.first - 1), (lxw_col_t)(pos.second - 1), pFormat)
          : worksheet_write_string(pSheet, (lxw_row_t)(pos.first - 1), (lxw_col_t)(pos.second - 1), text.c_str(),
                                   pFormat);
      if (cellErr != LXW_NO_ERROR && err == LXW_NO_ERROR)
        err = cellErr;
    }
    if (err != LXW_NO_ERROR)
      break;
  }

  // The library writes the file when the workbook closes; it frees the workbook either way.
  lxw_error closeErr = workbook_close(pBook);
  if (err == LXW_NO_ERROR)
    err = closeErr;

  std::error_code ec;
  if (err == LXW_NO_ERROR)
  {
    std::filesystem::rename(temp, target, ec);
    if (!ec)
      return true;
    StrError = platform::Utf8ToWide(ec.message());
  }
  else
  {
    StrError = platform::Utf8ToWide(lxw_strerror(err));
  }
  // Reached on each failure after the workbook was started. The call overwrites ec, so the
  // rename's message has to be in StrError before it; a failed removal is not reported.
  std::filesystem::remove(temp, ec);
  return false;
}
