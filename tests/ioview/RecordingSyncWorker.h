#pragma once
// A synchronisation worker that records what the view asks of it instead of writing a workbook: the sheets it
// added, every cell write, clear and show request. The view's tests and the report's hand-off tests use it.

#include <set>
#include <utility>
#include <vector>

#include "ioview/excel/SyncExcelThread.h"

struct CRecordingSyncWorker : ISyncExcelWorker
{
  struct T_Write
  {
    CString sheet;
    int row, col;
    CString text;
    int color;
    COLORREF clr;
    int force;
  };
  std::set<CString> sheets;
  std::vector<T_Write> writes;
  std::vector<CString> inits;
  std::vector<std::pair<CString, int>> clears;
  int shows = 0, checks = 0, stops = 0;
  NotifyFunc notify;

  void SetNotify(NotifyFunc n) override { notify = std::move(n); }
  void RequestInit(const CString& path) override { inits.push_back(path); }
  int AddSheet(const CString& name) override { return sheets.insert(name), 1; }
  int HasSheet(const CString& name) override { return sheets.count(name) ? 1 : 0; }
  void SetCell(const CString& sheet, int row, int col, const CString& text, int color, COLORREF clr, int force) override
  {
    writes.push_back({sheet, row, col, text, color, clr, force});
  }
  void RequestClearArea(const CString& sheet, int rows, int cols) override { clears.push_back({sheet, rows * 1000 + cols}); }
  void RequestCheck() override { checks++; }
  void RequestShowExcel() override { shows++; }

  std::set<int> RowsWritten(size_t from) const
  {
    std::set<int> rows;
    for (size_t i = from; i < writes.size(); i++) rows.insert(writes[i].row);
    return rows;
  }
  // The text last written to the cell since write number `from`; "<none>" when it was not written.
  CString TextAt(size_t from, int row, int col) const
  {
    CString text = L"<none>";
    for (size_t i = from; i < writes.size(); i++)
      if (writes[i].row == row && writes[i].col == col) text = writes[i].text;
    return text;
  }
};
