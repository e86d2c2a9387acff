#pragma once
// The function catalogue: the help vocabulary of the formula language, 135 rows presenting 124 functions in
// 11 categories. A category row has kind -1 and an empty usage; a function row has kind 0, a display text
// "HEAD---summary" and a usage text (lines joined by "\r\n"). Every text is looked up in the language table
// under "DIAEDITZBGSHS_<key>_0" (display) and "DIAEDITZBGSHS_<key>_1" (usage), the catalogue's own texts
// being the defaults.
//
// The table is filled while the program starts, before any language is loaded (so it holds the catalogue's
// own texts until the picker first opens), and re-texted by the function picker when it opens; the kind
// column never changes. Filling and re-texting also hand the rows to the formula rich edit's hover hint
// (controls/FormulaHelpTable.h).
//
// Runs on the UI thread.

#include "platform/core/String.h"

struct T_FuncCatalogItem
{
  T_FuncCatalogItem() = default;
  T_FuncCatalogItem(const CString& text_, int kind_, const CString& usage_) : text(text_), kind(kind_), usage(usage_) {}
  CString text;   // category name or display text
  int kind = -1;  // -1 category row, 0 function row
  CString usage;  // function row: usage text (may be empty); category row: empty
};

inline constexpr int g_nFuncCatalogSize = 135;

// The process-wide table of g_nFuncCatalogSize rows, filled on the first call.
T_FuncCatalogItem* GetFuncCatalog();
// Re-texts the table from the language table loaded now (texts and usages; kinds stay).
void RefreshFuncCatalog();
