#pragma once
// CViewDataListner: an object that is not a view but wants the data hub's answers (alarms, downloads,
// recorders, dialogs). Registered with CViewData::AddViewDataListner and removed before destruction.
// Called on the UI thread from the hub's answer pump.

#include "model/MmiCommBase.h"
#include "platform/core/Array.h"

class CMerch;
class CRealtimePrice;
class CMmiRespMerchKLine;
class CMmiRespMerchTimeSales;
class CMmiPushTick;
class CMmiNewsBase;

class CViewDataListner
{
public:
  // Attend type meaning "every request type".
  static constexpr int kAttendAll = ECTCount;

  virtual ~CViewDataListner() = default;

  virtual void OnRealtimePriceUpdate(const CRealtimePrice* price, int serial, int commId) {}
  // Once per price answer, after all its prices were applied; merchs: those found in the model.
  virtual void OnRealtimePriceAnswer(int serial, int commId, const CArray<CMerch*, CMerch*>& merchs) {}
  // Once per price message, an answer or a push, after every price in it was applied and told: what depends on
  // several instruments of one message sees them all new together.
  virtual void OnRealtimePricesApplied() {}
  // serial: of the request the answer belongs to (-1 when it came without one).
  virtual void OnMerchKLineAnswer(int serial, int commId, const CMmiRespMerchKLine* answer) {}
  virtual void OnMerchTimeSalesAnswer(int commId, const CMmiRespMerchTimeSales* answer) {}
  virtual void OnRealtimeTickPush(const CMmiPushTick* answer, int commId) {}
  // serial: as for OnMerchKLineAnswer. Every listener, whatever its attend type.
  virtual void OnPublicFileAnswer(int serial, int commId, CMerch* merch, int kind) {}
  // The merchandise's indicator values changed with an indicator answer (plug-in 1046). Every listener.
  virtual void OnPluginMerchUpdate(int serial, int commId, CMerch* merch) {}
  virtual bool IsAttendLandMine() { return false; }
  // An information-mine answer of the news server for the merchandise (the answer lives only during the call).
  virtual void OnLandMineAnswer(int commId, const CMmiNewsBase* answer, CMerch* merch) {}
  // reqType: 16 prices, 18 ticks, 22 K-lines, 24 time and sales.
  virtual bool IsAttendType(int reqType) { return m_iAttendType == kAttendAll || m_iAttendType == reqType; }

  int m_iAttendType = kAttendAll;
};
