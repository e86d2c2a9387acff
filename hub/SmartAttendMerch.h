#pragma once
// CSmartAttendMerch: one attend entry of a view or of the data hub's own lists: a merchandise, the kinds
// of its data that are wanted and whether its news is wanted. Value type, UI thread.

#include "platform/core/Array.h"

class CMerch;

// Data-kind bits of an attend entry; the kinds 8, 16 and 32 have server pushes.
enum E_DataServeType : int
{
  EDSTGeneral = 1,     // public data: finance data and ex-rights weights
  EDSTKLine = 2,
  EDSTTimeSale = 4,
  EDSTPrice = 8,
  EDSTLevel2 = 16,
  EDSTTick = 32,
};

class CSmartAttendMerch
{
public:
  CSmartAttendMerch() = default;
  CSmartAttendMerch(CMerch* merch, int kinds, int needNews = 0)
      : m_pMerch(merch), m_iDataServiceTypes(kinds), m_bNeedNews(needNews)
  {
  }
  friend bool operator==(const CSmartAttendMerch&, const CSmartAttendMerch&) = default;

  CMerch* m_pMerch = nullptr;  // not owned
  int m_iDataServiceTypes = 0;
  int m_bNeedNews = 0;
};

typedef CArray<CSmartAttendMerch, const CSmartAttendMerch&> CSmartAttendMerchArray;

// A view's interest in one market: the market id and the kind bits of one attend entry.
struct T_AttendMarketData
{
  int m_iMarketId = -1;
  int m_iDataTypes = 0;
  friend bool operator==(const T_AttendMarketData&, const T_AttendMarketData&) = default;
};
