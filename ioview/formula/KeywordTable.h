#pragma once
// CFormulaKeywordTable: the process-wide keyword table of the formula language (names to token ids,
// function ids to argument counts) and its character classes.
//
// Built once, on first use (a function-local static), including the three names every compute object
// adds ("sin2", "drawkline", "drawkline2"); read-only afterwards, so any number of threads may read it.
// Lookups are case-sensitive: formula texts are lower-cased before they are compiled, so "SetLineWidth",
// stored with capitals, is never found from a formula.

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class CFormulaKeywordTable
{
public:
  // Character classes.
  enum
  {
    kCharIllegal = 1,   // "{" "}"
    kCharBlank = 2,     // blank, tab, carriage return, line feed
    kCharDigit = 3,     // "0".."9" and "."
    kCharName = 4,      // letters, "_", "#", "$", "@" and every character not listed
    kCharOperator = 5,  // + - * / > , < = ) ( ! :
    kCharQuote = 6,     // double quote: a formula reference
    kCharLiteral = 7,   // single quote: a literal text
  };

  static const CFormulaKeywordTable& Instance();

  bool LookupName(std::wstring_view name, int& id) const;
  bool GetArgCount(int id, int& count) const;
  static int ClassifyChar(wchar_t ch);

  // Every name with its id, in the order the table was filled (the editor's function lists and the fuzz
  // dictionary read it).
  const std::vector<std::pair<std::wstring, int>>& Names() const { return m_names; }

private:
  CFormulaKeywordTable();
  void AddName(const wchar_t* name, int id);
  void AddFunction(const wchar_t* name, int id, int argCount);

  struct TextHash
  {
    using is_transparent = void;
    size_t operator()(std::wstring_view s) const noexcept { return std::hash<std::wstring_view>()(s); }
  };
  std::unordered_map<std::wstring, int, TextHash, std::equal_to<>> m_ids;
  std::unordered_map<int, int> m_argCounts;
  std::vector<std::pair<std::wstring, int>> m_names;
};
