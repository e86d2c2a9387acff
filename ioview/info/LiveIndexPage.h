#pragma once
// CLiveIndexPage: one of the four live index pages of the code-index view (788, 782, 783 and 8788) cut into
// cells and compared with the cells of the page's previous text, so the view can light up what changed.
//
// The page text is fixed-width text with "\r\n" line ends. A cell is a run of characters of the text; its
// start is a character offset into the text exactly as the server sent it (the view hands that offset to
// CAutoRichEditCtrl::SetSelection, which maps it to the control's own positions).
//
// Layouts:
//   782   rows from the fourth line, 7 cells of 8, 11, 12, 12, 12, 12, 12; rows while a line starts at or
//         before the first "DIFF";
//   783   rows from the sixth line, 3 cells of 8, 12, 18; at most 80 lines, up to the first blank line;
//   788   rows from the fifth line, 7 cells whose widths are measured from the header keywords "TIME", ")",
//         "INDEX", "DIFF", "INDEX", "DIFF", "BCTTIME"; rows while a line ends before "HKL CURR :"; two footer
//         rows (9 characters before "HKL CURR :" and the next line) cut by gaps and widths measured from
//         "HKL CURR", "(", ")", "HIGH", "LOW" and the line break;
//   8788  rows from the fifth line, 5 cells measured from "TIME", ")", "INDEX", "DIFFERENCE", "TIME"; rows while
//         a line ends before "GEM CURR"; one footer row 12 characters before "GEM CURR" measured from
//         "GEM CURR", "HIGH", "LOW" and the line break.
// A blank line (80 blanks, or a blank end of the text) takes no row in 782, 788 and 8788 and ends 783.
//
// The widths of 788 and 8788 are measured once, from the first text in which every keyword is found in order
// and every width is positive; a text without them is not cut (no cells, nothing changed) and the next text
// is measured again. The first text cut never counts as a change, although all its cells are new.
//
// The table has KRows rows of KColumns cells; rows and cells beyond it are not kept. Each page object keeps its
// own table, so two views of one page never disturb each other. Every scan stops at the end of the text.
//
// Runs on the UI thread (owned by a view).

#include <array>
#include <vector>

#include "platform/core/String.h"

struct T_LiveIndexCell
{
  CString m_StrText;
  int m_iReserved = 0;
  int m_iStart = 0;  // character offset in the page text
  bool m_bChanged = false;
};

// A range of the page text to light up: [start, start + length).
struct T_LiveIndexRange
{
  int m_iStart = 0;
  int m_iLength = 0;
  bool operator==(const T_LiveIndexRange& o) const { return m_iStart == o.m_iStart && m_iLength == o.m_iLength; }
};

class CLiveIndexPage
{
public:
  enum
  {
    KRows = 50,
    KColumns = 25,
    KBlankLineLength = 80,
    K783MaxLines = 80,
  };

  // The page number: 788, 782, 783 or 8788 (any other number cuts nothing).
  explicit CLiveIndexPage(int iPage);

  // The live page of a code ("788", "782", "783", "8788" in any case); 0 for any other code.
  static int PageOfCode(const CString& StrCode);

  // Cuts the text into the table and sets the changed flag. An empty text does nothing.
  void Parse(const CString& StrText);

  int GetPage() const { return m_iPage; }
  bool IsLayoutDone() const { return m_bLayoutDone; }
  bool IsChanged() const { return m_bChanged; }
  void ClearChanged() { m_bChanged = false; }
  int GetRowCount() const { return m_iRowCount; }
  int GetColumnCount() const { return (int)m_aWidths.size(); }
  int GetFooterColumnCount() const { return (int)m_aFooterWidths.size(); }
  int GetFooterRowCount() const;
  const std::vector<int>& GetWidths() const { return m_aWidths; }
  const std::vector<int>& GetFooterWidths() const { return m_aFooterWidths; }
  const std::vector<int>& GetFooterGaps() const { return m_aFooterGaps; }
  const T_LiveIndexCell& GetCell(int iRow, int iColumn) const { return m_aCells[iRow][iColumn]; }

  // The ranges of the changed cells to light up: every changed data cell over its column's width, then every
  // changed footer cell from the second footer column on over its footer width (the first is never lit).
  std::vector<T_LiveIndexRange> GetChangedRanges() const;

private:
  bool MeasureLayout(const CString& text);
  bool Measure788(const CString& text);
  bool Measure8788(const CString& text);
  // Stores one cell; true when it differs from the stored one (letter case aside).
  bool StoreCell(int iRow, int iColumn, const CString& text, int iStart, int iWidth);
  // Cuts the data rows from iFirst; returns whether a cell changed.
  bool ScanRows(const CString& text, int iFirst, int iEndMark);
  bool ScanFooterRow(const CString& text, int iRow, int iStart);

  int m_iPage = 0;
  bool m_bLayoutDone = false;
  bool m_bChanged = false;
  int m_iRowCount = 0;
  std::vector<int> m_aWidths;
  std::vector<int> m_aFooterWidths;
  std::vector<int> m_aFooterGaps;
  std::array<std::array<T_LiveIndexCell, KColumns>, KRows> m_aCells;
};
