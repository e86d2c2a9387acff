#pragma once
// CModleBase: the base of the profit and loss calculator's records (trades, holdings, realised profit and
// loss). It carries the record kind's table name and its column set, from which the calculator's grids build
// their header rows. Records are plain values: they compute nothing. UI thread only.

#include "platform/core/Array.h"
#include "platform/core/String.h"

class CFile;

// One column of a column set.
struct T_TableHeadInfo
{
  CString m_StrCaption;  // header text, from the language table when the set is built
  CString m_StrName;     // column name: the record field it shows
  int m_iWidth = -1;     // header width in pixels
  bool m_bFlag = true;   // true in the default entry; nothing reads it
};

class CModleBase
{
public:
  CModleBase() = default;
  CModleBase(const CModleBase& other) = default;
  // Assigning a record copies its fields (in the kinds); the column set and the table name stay.
  CModleBase& operator=(const CModleBase&) { return *this; }
  virtual ~CModleBase() = default;

  // Appends the kind's columns (not clearing the set first); the base adds none and returns false.
  virtual bool InitTableHead() { return false; }

  // The record in the state file's current layout; true when every byte went out.
  virtual bool Save(CFile* file) const { return file != nullptr; }
  // Reads one record at the file's position: true in the current layout, false in an old one. A record cut by
  // the file's end sets the file state's damage flag (features/profitloss/PlfCodec.h) and must be dropped.
  virtual bool Load(CFile* file) { return file != nullptr; }

  // Appends a copy of the column and returns its index.
  int AddColumn(const T_TableHeadInfo& column);
  void SetTableName(const CString& name) { m_StrTableName = name; }
  CString GetTableName() const { return m_StrTableName; }
  // Takes copies of the other record's table name and column set (nothing for the record itself).
  void AssignHead(const CModleBase& other);

  int GetColumnCount() const { return (int)m_aColumns.GetSize(); }
  // The column at an index; the default entry (width -1) outside the set.
  T_TableHeadInfo GetColumn(int index) const;

protected:
  // Appends one column with its caption looked up under the key, the quoted text as its default.
  void AddColumn(const wchar_t* name, const wchar_t* key, const wchar_t* caption, int width);

  CArray<T_TableHeadInfo, const T_TableHeadInfo&> m_aColumns;
  CString m_StrTableName;
};
