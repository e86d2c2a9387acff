#pragma once
// CMerchTimeSales: the tick cache (time and sales) of one merchandise, and the layout in which a tick
// answer carries its ticks. Runs on the UI thread.

#include "model/Tick.h"
#include "platform/core/Array.h"
#include "platform/core/String.h"

typedef CArray<CTick, const CTick&> CTickArray;

class CMerchTimeSales
{
public:
  // Ticks kept per cache after a push.
  static constexpr int kMaxTicks = 30000;

  CMerchTimeSales() { m_aTicks.SetSize(0, 200); }

  // Merges an answer's ticks (ascending by stamp); the answer is authoritative for the range it covers.
  bool MergeTicks(const CTickArray& ticks, int respFlag);
  // Appends a pushed tick: rejected when invalid or older than the last held tick.
  bool AddTick(const CTick& tick);

  int m_iMarketId = -1;
  CString m_StrCode;
  CTickArray m_aTicks;  // ascending by stamp; equal stamps allowed
  int m_iRespFlag = 0;  // copied from every merged answer; carried for the views
};
