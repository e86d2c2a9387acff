#pragma once
// The help texts of the formula functions, one entry of three texts per function; the first text is the
// function's name, optionally with its parameter list in parentheses, then "---" and the description
// ("MA(X,N)---..."). The formula editor's function catalogue fills it while the program starts and the
// picker refreshes it from the language table; a program without the catalogue keeps the common functions
// below, so the formula rich edit can show its tips.
//
// Runs on the UI thread.

#include <array>
#include <vector>

#include "platform/core/String.h"

class CFormulaHelpTable
{
public:
  typedef std::array<CString, 3> Entry;

  static CFormulaHelpTable& Instance();

  const std::vector<Entry>& Entries() const { return m_entries; }
  void SetEntries(std::vector<Entry> entries) { m_entries = std::move(entries); }

  // The first entry whose first text begins with the (upper-case) word followed by "-" or "("; nullptr
  // when there is none.
  const Entry* Find(const CString& upperWord) const;

private:
  CFormulaHelpTable();
  std::vector<Entry> m_entries;
};
