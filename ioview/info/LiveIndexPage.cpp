#include "ioview/info/LiveIndexPage.h"

namespace {

const wchar_t* const kLineBreak = L"\r\n";

// The line starting at pos: where its line break is (the text's end without one) and where the next line
// starts (the text's end without one).
struct T_Line
{
  int m_iBreak = 0;
  int m_iNext = 0;
};

T_Line LineAt(const CString& text, int pos)
{
  const int lb = text.Find(kLineBreak, pos);
  if (lb < 0) return {text.GetLength(), text.GetLength()};
  return {lb, lb + 2};
}

// The start of line n (1 for the first); the text's end when it has fewer lines.
int LineStart(const CString& text, int n)
{
  int pos = 0;
  for (int i = 1; i < n && pos < text.GetLength(); ++i) pos = LineAt(text, pos).m_iNext;
  return pos;
}

// 80 blanks from pos, or blanks up to the end of the text (the line break is not a blank).
bool IsBlankLine(const CString& text, int pos)
{
  for (int k = 0; k < CLiveIndexPage::KBlankLineLength && pos + k < text.GetLength(); ++k)
    if (text[pos + k] != L' ') return false;
  return true;
}

// Positions of keywords, each sought from an offset after the one before; -1 as soon as one is missing.
class CKeywordScan
{
public:
  explicit CKeywordScan(const CString& text) : m_text(text) {}
  int Find(const wchar_t* keyword, int from)
  {
    if (m_failed || from < 0) {
      m_failed = true;
      return -1;
    }
    const int at = m_text.Find(keyword, from);
    m_failed = at < 0;
    return at;
  }
  // The line break after from; the end of the text when the keyword's line is the last.
  int LineBreak(int from)
  {
    if (m_failed) return -1;
    const int at = m_text.Find(kLineBreak, from);
    return at < 0 ? m_text.GetLength() : at;
  }
  bool Failed() const { return m_failed; }

private:
  const CString& m_text;
  bool m_failed = false;
};

bool AllPositive(const std::vector<int>& widths)
{
  for (int w : widths)
    if (w <= 0) return false;
  return true;
}

}  // namespace

CLiveIndexPage::CLiveIndexPage(int iPage) : m_iPage(iPage)
{
  // The fixed layouts; 788 and 8788 are measured from their first text.
  if (iPage == 782) m_aWidths = {8, 11, 12, 12, 12, 12, 12};
  if (iPage == 783) m_aWidths = {8, 12, 18};
}

int CLiveIndexPage::PageOfCode(const CString& StrCode)
{
  for (int page : {788, 782, 783, 8788})
    if (StrCode.CompareNoCase(CString::Formatted(L"%d", page).GetString()) == 0) return page;
  return 0;
}

int CLiveIndexPage::GetFooterRowCount() const { return m_iPage == 788 ? 2 : m_iPage == 8788 ? 1 : 0; }

bool CLiveIndexPage::Measure788(const CString& text)
{
  CKeywordScan scan(text);
  const int time = scan.Find(L"TIME", 0);
  const int close = scan.Find(L")", time + 4);
  const int index = scan.Find(L"INDEX", close);
  const int diff = scan.Find(L"DIFF", index + 4);
  const int index2 = scan.Find(L"INDEX", diff + 3);
  const int diff2 = scan.Find(L"DIFF", index2 + 4);
  const int bct = scan.Find(L"BCTTIME", diff2 + 3);
  CKeywordScan foot(text);
  const int hkl = foot.Find(L"HKL CURR", 0);
  const int open = foot.Find(L"(", hkl + 9);
  const int shut = foot.Find(L")", open);
  const int high = foot.Find(L"HIGH", shut);
  const int low = foot.Find(L"LOW", high + 5);
  const int lb = foot.LineBreak(low + 4);
  if (scan.Failed() || foot.Failed()) return false;
  const std::vector<int> widths = {6,
                                   close - (time + 4),
                                   index - close + 4,
                                   diff - (index + 4) + 3,
                                   index2 - (diff + 3) + 4,
                                   diff2 - (index2 + 4) + 3,
                                   bct - (diff2 + 3) + 6};
  const std::vector<int> footer = {6, open - hkl - 10, shut - open - 1, low - high - 6, lb - (low + 4) - 1};
  if (!AllPositive(widths) || !AllPositive(footer)) return false;
  m_aWidths = widths;
  m_aFooterWidths = footer;
  m_aFooterGaps = {0, 13, 1, 12, 5};
  return true;
}

bool CLiveIndexPage::Measure8788(const CString& text)
{
  CKeywordScan scan(text);
  const int time = scan.Find(L"TIME", 0);
  const int close = scan.Find(L")", time + 4);
  const int index = scan.Find(L"INDEX", close);
  const int diff = scan.Find(L"DIFFERENCE", index + 4);
  const int time2 = scan.Find(L"TIME", diff + 9);
  CKeywordScan foot(text);
  const int gem = foot.Find(L"GEM CURR", 0);
  const int high = foot.Find(L"HIGH", gem);
  const int low = foot.Find(L"LOW", high);
  const int lb = foot.LineBreak(low);
  if (scan.Failed() || foot.Failed()) return false;
  const std::vector<int> widths = {6, close - (time + 4), index - close + 4, diff - (index + 4) + 9,
                                   time2 - (diff + 9) + 4};
  const std::vector<int> footer = {12, high - gem - 10, low - high - 6, lb - low - 5};
  if (!AllPositive(widths) || !AllPositive(footer)) return false;
  m_aWidths = widths;
  m_aFooterWidths = footer;
  m_aFooterGaps = {0, 10, 6, 5};
  return true;
}

bool CLiveIndexPage::MeasureLayout(const CString& text)
{
  switch (m_iPage) {
    case 788: return Measure788(text);
    case 8788: return Measure8788(text);
    case 782:
    case 783: return true;
    default: return false;
  }
}

bool CLiveIndexPage::StoreCell(int iRow, int iColumn, const CString& text, int iStart, int iWidth)
{
  if (iRow < 0 || iRow >= KRows || iColumn < 0 || iColumn >= KColumns) return false;
  const int length = text.GetLength();
  const int start = iStart < length ? iStart : length;
  const int width = iWidth < length - start ? iWidth : length - start;
  const CString cellText = width > 0 ? text.Mid(start, width) : CString();
  T_LiveIndexCell& cell = m_aCells[iRow][iColumn];
  if (cellText.CompareNoCase(cell.m_StrText.GetString()) == 0) {
    cell.m_bChanged = false;
    return false;
  }
  cell.m_StrText = cellText;
  cell.m_iReserved = 0;
  cell.m_iStart = iStart;
  cell.m_bChanged = true;
  return true;
}

bool CLiveIndexPage::ScanRows(const CString& text, int iFirst, int iEndMark)
{
  bool changed = false;
  int row = 0;
  int pos = iFirst;
  // Every scan ends at the end of the text (783 there by its blank-line rule).
  for (int lines = 0;; ++lines) {
    if (m_iPage != 783 && pos >= text.GetLength()) break;
    const T_Line line = LineAt(text, pos);
    const bool blank = IsBlankLine(text, pos);
    if (m_iPage == 783) {
      if (lines >= K783MaxLines || blank) break;
    } else {
      const bool inside = m_iPage == 782 ? pos <= iEndMark : line.m_iBreak < iEndMark;
      if (!inside) break;
      if (blank) {
        pos = line.m_iNext;
        continue;
      }
    }
    int start = pos;
    for (int column = 0; column < (int)m_aWidths.size(); ++column) {
      changed = StoreCell(row, column, text, start, m_aWidths[column]) || changed;
      start += m_aWidths[column];
    }
    ++row;
    if (row <= KRows) m_iRowCount = row;
    pos = line.m_iNext;
  }
  return changed;
}

bool CLiveIndexPage::ScanFooterRow(const CString& text, int iRow, int iStart)
{
  bool changed = false;
  int pos = iStart < 0 ? 0 : iStart;
  for (int column = 0; column < (int)m_aFooterWidths.size(); ++column) {
    pos += m_aFooterGaps[column];
    changed = StoreCell(iRow, column, text, pos, m_aFooterWidths[column]) || changed;
    pos += m_aFooterWidths[column];
  }
  return changed;
}

void CLiveIndexPage::Parse(const CString& StrText)
{
  if (StrText.IsEmpty()) return;
  // A layout needs a text with every keyword in order (a missing one gives negative widths, which would cut
  // cells before the text); until one comes the page is shown without cells.
  if (!m_bLayoutDone && !MeasureLayout(StrText)) return;
  // The first text measured is the first parse, whether or not it holds its end mark.
  const bool firstCut = !m_bLayoutDone;
  m_bLayoutDone = true;

  int endMark = StrText.GetLength();
  int first = 0;
  switch (m_iPage) {
    case 788:
      endMark = StrText.Find(L"HKL CURR :");
      first = LineStart(StrText, 5);
      break;
    case 8788:
      endMark = StrText.Find(L"GEM CURR");
      first = LineStart(StrText, 5);
      break;
    case 782:
      endMark = StrText.Find(L"DIFF");
      first = LineStart(StrText, 4);
      break;
    case 783: first = LineStart(StrText, 6); break;
    default: return;
  }
  if (endMark < 0) return;

  m_iRowCount = 0;
  bool changed = ScanRows(StrText, first, endMark);
  if (m_iPage == 788) {
    changed = ScanFooterRow(StrText, m_iRowCount, endMark - 9) || changed;
    const T_Line line = LineAt(StrText, endMark);
    if (line.m_iNext < StrText.GetLength())
      changed = ScanFooterRow(StrText, m_iRowCount + 1, line.m_iNext) || changed;
    else if (m_iRowCount + 1 < KRows)
      for (T_LiveIndexCell& cell : m_aCells[m_iRowCount + 1]) cell.m_bChanged = false;
  } else if (m_iPage == 8788) {
    changed = ScanFooterRow(StrText, m_iRowCount, endMark - 12) || changed;
  }
  m_bChanged = !firstCut && changed;
}

std::vector<T_LiveIndexRange> CLiveIndexPage::GetChangedRanges() const
{
  std::vector<T_LiveIndexRange> ranges;
  for (int row = 0; row < m_iRowCount; ++row)
    for (int column = 0; column < (int)m_aWidths.size() && column < KColumns; ++column)
      if (m_aCells[row][column].m_bChanged) ranges.push_back({m_aCells[row][column].m_iStart, m_aWidths[column]});
  for (int k = 0; k < GetFooterRowCount(); ++k) {
    const int row = m_iRowCount + k;
    if (row >= KRows) break;
    for (int column = 1; column < (int)m_aFooterWidths.size() && column < KColumns; ++column)
      if (m_aCells[row][column].m_bChanged)
        ranges.push_back({m_aCells[row][column].m_iStart, m_aFooterWidths[column]});
  }
  return ranges;
}
