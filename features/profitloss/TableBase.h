#pragma once
// CTableBase: an in-memory table of one kind of the profit and loss calculator's records. It owns its records
// in entry order, carries the kind's column set and table name, and writes and reads its section of the state
// file: an int32 count, then the records. It is a listener of the real-time price centre for its whole life,
// watching nothing. UI thread only.

#include <memory>
#include <vector>

#include "common/RealtimePriceNotifyCenter.h"
#include "features/profitloss/ModleBase.h"

class CTableBase : public IRealtimePriceNotifyMsg
{
public:
  // The head takes copies of the prototype's table name and column set; later changes of it do not count.
  explicit CTableBase(const CModleBase& prototype);
  ~CTableBase() override;
  CTableBase(const CTableBase&) = delete;
  CTableBase& operator=(const CTableBase&) = delete;

  void OnRealtimePrice(CMerch*) override {}

  int GetCount() const { return (int)m_aRecords.size(); }
  // Null outside 0 .. count - 1; the table keeps the record.
  CModleBase* GetRecord(int index) const;
  // Takes ownership and returns the new count; -1 (nothing taken) for null.
  int AddRecord(CModleBase* record);
  // Deletes the record and closes the gap; false outside the table.
  bool RemoveAt(int index);
  void RemoveAll();

  int GetColumnCount() const { return m_Head.GetColumnCount(); }
  T_TableHeadInfo GetColumn(int index) const { return m_Head.GetColumn(index); }
  CString GetTableName() const { return m_Head.GetTableName(); }

  // The latest price of a product ("code" or "code(name)"), 0 when unknown or not positive.
  float GetCurrentPrice(const CString& product) const;

  // Writes the section; false when a write failed.
  bool SaveTo(CFile* file) const;
  // Reads a section and appends its records. A record cut by the file's end is dropped and the reading stops:
  // false, with the records before it kept.
  bool LoadFrom(CFile* file);

protected:
  virtual std::unique_ptr<CModleBase> NewRecord() const = 0;

private:
  std::vector<std::unique_ptr<CModleBase>> m_aRecords;
  CModleBase m_Head;
};
