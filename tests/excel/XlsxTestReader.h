#pragma once
// A small .xlsx reader for the tests, independent of the library the program writes with: the zip's central
// directory and its stored or raw-deflated entries through zlib, the XML parts through TinyXML. It reads what
// the tests check: sheet names, cell texts (shared strings resolved), font and fill colours of a cell and
// column widths. Texts are UTF-8; colours "RRGGBB" (upper case), empty when the cell has none.

#include <map>
#include <string>
#include <utility>
#include <vector>

class CXlsxTestReader
{
public:
  struct T_ReadCell
  {
    std::string m_text;
    std::string m_type;       // the cell's t attribute ("s" for a shared string, "" for none)
    bool m_bFormula = false;  // an <f> element was present
    std::string m_fontRgb;
    std::string m_fillRgb;
    int m_iStyle = 0;
  };

  // Reads the whole file; false with a reason in Error() when any part is missing or malformed.
  bool Load(const std::string& path);
  const std::string& Error() const { return m_error; }

  // The raw bytes of a zip entry, empty when absent.
  std::string Entry(const std::string& name) const;
  bool HasEntry(const std::string& name) const { return m_entries.count(name) != 0; }

  const std::vector<std::string>& SheetNames() const { return m_sheetNames; }
  // A cell by sheet index and reference ("A1"); null when the sheet or the cell is not in the file.
  const T_ReadCell* Cell(size_t sheet, const std::string& ref) const;
  // The cells of a sheet by reference.
  const std::map<std::string, T_ReadCell>* Cells(size_t sheet) const;
  // The width the file gives column 1-based iCol, 0 when it gives none.
  double ColumnWidth(size_t sheet, int iCol) const;
  // Number of cell formats (cellXfs) in the styles part.
  size_t CellFormatCount() const { return m_xfs.size(); }

private:
  bool ReadZip(const std::string& bytes);
  bool ReadWorkbook();

  struct T_Xf { std::string m_fontRgb; std::string m_fillRgb; };
  struct T_Sheet
  {
    std::map<std::string, T_ReadCell> m_cells;
    std::vector<std::pair<std::pair<int, int>, double>> m_cols;  // (min, max) -> width
  };

  std::string m_error;
  std::map<std::string, std::string> m_entries;
  std::vector<std::string> m_sheetNames;
  std::vector<T_Sheet> m_sheets;
  std::vector<T_Xf> m_xfs;
};
