#pragma once
// An in-memory workbook written out as an .xlsx file: the synchronisation worker and the chart and grid exports
// put their cells here and save the whole workbook at once. This is the only code that includes the writer
// library's header.
//
// Not thread-safe: one thread owns a workbook (the synchronisation worker's own thread, or the UI thread for an
// export).

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

class CXlsxWorkbook
{
public:
  // One cell. Every value is text: a text beginning with "=" stays text, no formula is ever written.
  struct T_Cell
  {
    CString m_StrText;
    bool m_bHasFontColor = false;
    COLORREF m_clrFont = 0;
    bool m_bHasFillColor = false;
    COLORREF m_clrFill = 0;
  };

  CXlsxWorkbook();
  ~CXlsxWorkbook();

  // Adds a worksheet for a block and returns its index; the block's name stays the key (compared
  // case-sensitively) while the worksheet gets a name the file format accepts (MakeSheetName). A key that is
  // there already gives its index.
  int AddSheet(const CString& StrKey);
  // Index of the worksheet of a block, -1 when there is none.
  int FindSheet(const CString& StrKey) const;
  bool HasSheet(const CString& StrKey) const { return FindSheet(StrKey) >= 0; }
  int GetSheetCount() const { return (int)m_aSheets.size(); }
  const CString& GetSheetKey(int iSheet) const { return m_aSheets.at((size_t)iSheet).m_StrKey; }
  const CString& GetSheetName(int iSheet) const { return m_aSheets.at((size_t)iSheet).m_StrName; }
  // Removes every worksheet.
  void Clear() { m_aSheets.clear(); }

  // Rows and columns count from 1 (cell A1 is row 1, column 1); 0 or less is ignored.
  void SetCellText(int iSheet, int iRow, int iCol, const CString& StrText);
  void SetCellFontColor(int iSheet, int iRow, int iCol, COLORREF clr);
  void SetCellFillColor(int iSheet, int iRow, int iCol, COLORREF clr);
  // Sets text and colours at once (the colours as given, including "none").
  void SetCell(int iSheet, int iRow, int iCol, const T_Cell& cell);
  void ClearCell(int iSheet, int iRow, int iCol);
  // Clears the cells of rows [iRowBegin, iRowEnd] and columns [iColBegin, iColEnd].
  void ClearArea(int iSheet, int iRowBegin, int iColBegin, int iRowEnd, int iColEnd);
  const T_Cell* GetCell(int iSheet, int iRow, int iCol) const;
  // Width in the format's character units.
  void SetColumnWidth(int iSheet, int iCol, double fWidth);

  // Writes the workbook to a temporary file in the target's folder and renames it over the target, so a reader
  // sees the old file or the new one. False with the reason in StrError when it fails; the target is then as it
  // was and the temporary file is gone.
  bool Save(const CString& StrPath, CString& StrError) const;

  // A worksheet name the format accepts, made from a block's name: at most 31 characters, "[ ] : * ? / \"
  // become "_", as does an apostrophe at either end, an empty name becomes "Sheet", and a name that is in
  // aUsed already (compared ignoring ASCII case, as spreadsheet programs compare them) gets " (2)", " (3)"...
  static CString MakeSheetName(const CString& StrBlockName, const std::vector<CString>& aUsed);

private:
  struct T_Sheet
  {
    CString m_StrKey;
    CString m_StrName;
    std::map<std::pair<int, int>, T_Cell> m_mapCells;  // (row, column), both from 1
    std::map<int, double> m_mapWidths;                 // column from 1
  };

  T_Cell* TouchCell(int iSheet, int iRow, int iCol);

  std::vector<T_Sheet> m_aSheets;
};
