#pragma once
// "sel_stock.xml": the settings the condition screening dialog keeps from one use to the next, in the
// user's configuration folder. The file (UTF-8, one element per line):
//   <?xml version="1.0" encoding="utf-8" ?>
//   <XMLDATA version="1.0.1.0" data="selstock">
//   <flags fomularnow="0" selCyc="1" selCondition="1" check="0" blockname="..." begintime="2024-01-02"
//          endtime="2024-01-09" />
//   <selstockcondition><formulars name="..." /></selstockcondition>     (one line each)
//   <merchinfo><merch code="600000" id="0" /></merchinfo>                 (one line each)
//   </XMLDATA>
// Attribute values are escaped. A date is year, month and day; the dialog takes it as midnight of that date
// on the bars' scale. The file is written whole (a temporary file renamed over it); one that exists but does
// not parse is kept aside and the defaults are used.
//
// UI thread.

#include <vector>

#include "platform/core/String.h"

struct T_SelStockDate
{
  int m_iYear = 0, m_iMonth = 0, m_iDay = 0;
};

struct T_SelStockState
{
  int m_iFormulaIndex = 0;   // fomularnow; -1 none
  int m_iIntervalIndex = 0;  // selCyc
  int m_bAnd = 1;            // selCondition
  int m_bHistory = 0;        // check
  CString m_StrBlockName;
  T_SelStockDate m_Begin, m_End;  // 0 when absent
  std::vector<CString> m_aFormulaNames;  // in list order
  struct T_Merch
  {
    CString m_StrCode;
    int m_iMarketId = 0;
  };
  std::vector<T_Merch> m_aMerchs;  // in set order
};

// The whole text of the file.
CString BuildSelStockText(const T_SelStockState& state);
// Reads the text over the defaults (formula and interval index 0, AND, no conditions); false when it does
// not parse (the state keeps the defaults).
bool ParseSelStockText(const std::string& utf8, T_SelStockState& state);

// Read and write at a path; an empty path reads and writes nothing. Reading a file that exists but does not
// parse keeps it aside (bTellDamaged: the user is told) and gives the defaults.
void LoadSelStockFile(const CString& StrPath, T_SelStockState& state, bool bTellDamaged = true);
bool SaveSelStockFile(const CString& StrPath, const T_SelStockState& state);
