#pragma once
// CF10TextParser: reads the news server's F10 answers, a key/value text of items each ended by U+0001:
//
//   S, R, C                  three header numbers (decimal digits; an empty item is 0): special fields, table
//                            rows, table columns
//   S special field names    "InfoIndex", "BeginPos", "TotalCount", "Market", "Code" (exact case)
//   C column names           "InfoIndex", "DataType", "InfoType", "ChildDataType", "Content", "UpdateTime", "CRC32"
//   S special values         into the answer head T_NewsHead
//   R x C table values       row by row: into the category list (current category 2) or the content record
//
// The text ends at its first NUL; whatever follows the last value is ignored. An int field takes a value only
// when it is all digits (StrToNumber not -1); an empty value is 0. A name repeated at several positions keeps
// the last value. The category list's working record is not reset between rows, so a field a row leaves out
// keeps the previous row's value; the content record is not reset either, and the last row wins.
//
// Bounds: an item of the header, of the names or of the special values longer than 1023 characters fails
// the parse with its part's error text; a number beyond a 32-bit int is not a number. Table values have no
// limit.
//
// No state beyond the two name tables of the last parse; UI thread (owned by the F10 window).

#include <map>

#include "platform/core/Array.h"
#include "platform/core/Geometry.h"
#include "platform/core/String.h"

struct T_NewsHead
{
  int InfoIndex = 0;
  int BeginPos = 0;
  int TotalCount = 0;
  int Market = 0;
  CString Code;
};

// One F10 category (its id and title) or the text of one category.
struct T_NewsNode
{
  int InfoIndex = -1;
  int DataType = 3;
  int InfoType = 9;
  int ChildDataType = 3;
  CString Content;
  CString UpdateTime;
  CString CRC32;
  CRect m_rcBox{-1, -1, -1, -1};  // where the F10 window drew the category last; the parser never sets it

  void Reset() { *this = T_NewsNode(); }
  bool operator!=(const T_NewsNode& o) const;
  bool operator==(const T_NewsNode& o) const { return !(*this != o); }
};

// Where a parse puts what it reads.
struct T_F10ParseTarget
{
  int m_iCurrentCategory = -1;  // 2: the rows are the category list; else they go to the content record
  T_NewsHead* m_pHead = nullptr;
  CArray<T_NewsNode, T_NewsNode&>* m_pCategories = nullptr;
  T_NewsNode* m_pContent = nullptr;
};

class CF10TextParser
{
public:
  enum
  {
    KItemLimit = 1023,  // characters of a header, name or special-value item
    KSeparator = 0x0001,
  };

  // 1 when the whole text was read; 0 on the first error, with the error text set (emptied first).
  int ParseF10Text(const wchar_t* pText, CString& StrError, const T_F10ParseTarget& target);

  static bool IsSpecialFieldName(const CString& StrName);
  static bool IsNormalFieldName(const CString& StrName);
  void SetSpecialFieldValue(long lPosition, const CString& StrValue, T_NewsHead& head) const;
  void SetNormalFieldValue(long lPosition, const CString& StrValue, T_NewsNode& node) const;
  // -1 for a null text, a character that is not a decimal digit or a value beyond a 32-bit int; 0 for "".
  static int StrToNumber(const wchar_t* pText);
  static int StrToNumber(const CString& StrText) { return StrToNumber(StrText.GetString()); }

  const std::map<long, CString>& GetSpecialNames() const { return m_mapSpecialNames; }
  const std::map<long, CString>& GetColumnNames() const { return m_mapColumnNames; }

private:
  std::map<long, CString> m_mapSpecialNames;
  std::map<long, CString> m_mapColumnNames;
};
