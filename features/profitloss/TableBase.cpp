/*
 * Keeps the records in a vector of owning pointers and streams them to and from the state file.
 * Derived tables supply NewRecord, which lets LoadFrom create records of the right kind, and price
 * look-ups are passed on to CProfitLossMarket.
 */
#include "features/profitloss/TableBase.h"

#include "features/profitloss/PlfCodec.h"
#include "features/profitloss/ProfitLossMarket.h"

CTableBase::CTableBase(const CModleBase& prototype)
{
  m_Head.AssignHead(prototype);
  CRealtimePriceNotifyCenter::Instance()->AddListener(this);
}

CTableBase::~CTableBase()
{
  RemoveAll();
  // The centre was given this object's address, so it has to be taken off before the object is
  // gone.
  CRealtimePriceNotifyCenter::Instance()->RemoveListener(this);
}

CModleBase* CTableBase::GetRecord(int index) const
{
  if (index < 0 || index >= GetCount()) return nullptr;
  return m_aRecords[(size_t)index].get();
}

int CTableBase::AddRecord(CModleBase* record)
{
  if (!record) return -1;
  m_aRecords.emplace_back(record);  // the table owns it from here on
  // The count is one more than the new record's index: the first record added returns 1.
  return GetCount();
}

bool CTableBase::RemoveAt(int index)
{
  if (index < 0 || index >= GetCount()) return false;
  m_aRecords.erase(m_aRecords.begin() + index);
  return true;
}

void CTableBase::RemoveAll()
{
  m_aRecords.clear();
}

float CTableBase::GetCurrentPrice(const CString& product) const
{
  return CProfitLossMarket::GetCurrentPrice(product);
}

bool CTableBase::SaveTo(CFile* file) const
{
  if (!plf::WriteInt32(file, GetCount())) return false;
  for (const auto& record : m_aRecords)
    if (!record->Save(file)) return false;
  return true;
}

bool CTableBase::LoadFrom(CFile* file)
{
  int32_t count = 0;
  if (!plf::ReadInt32(file, count)) return false;
  // Records come one by one, so a count larger than the file ends at the file's end, not in an allocation.
  for (int32_t i = 0; i < count; ++i) {
    std::unique_ptr<CModleBase> record = NewRecord();
    record->Load(file);
    // Checked before the push, so the record that hit the damage is freed here and not kept.
    if (g_PlfFileState.m_bDamaged) return false;
    m_aRecords.push_back(std::move(record));
  }
  return true;
}
