#pragma once
// The quote link tests' notify object: it records every event and can authenticate every connection
// that connects, as the program does. The clock and trace helpers are in TestClockAndTrace.h.
//
// Threads: the notify slots run on the library's threads; the accessors on the test thread.

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "libs/linkhub/CommManager.h"
#include "tests/linkhub_runtime/TestClockAndTrace.h"
#include "platform/core/String.h"

struct T_CommEvent
{
  enum Kind
  {
    kServiceConnected,
    kServiceDisconnected,
    kResponse,
    kServerConnected,
    kServerDisconnected,
    kLongTimeNoData
  };
  Kind kind;
  long a = 0;  // service id, connection id
  long b = 0;  // serial (responses), reason (kLongTimeNoData)
  int type = -1;  // class type of a response
  int errorCode = 0;  // responses of class type 42
  int reqType = -1;   // responses of class type 42: the type of the request refused
};

class CRecordingCommNotify : public CCommManagerNotify
{
public:
  // The manager to authenticate against on OnServerConnected; null: no authentication.
  std::atomic<CCommManager*> autoAuth{nullptr};
  // Run at the end of OnServerResponse (before the message is deleted).
  std::function<void(long serial, long commId, CMmiCommBase* msg)> onResponse;

  void OnDataServiceConnected(long serviceId) override;
  void OnDataServiceDisconnected(long serviceId) override;
  void OnServerResponse(long serial, long commId, CMmiCommBase* msg) override;
  void OnServerConnected(long commId) override;
  void OnServerDisconnected(long commId) override;
  void OnServerLongTimeNoRecvData(long commId, E_ReConnectType type) override;

  std::vector<T_CommEvent> Events();
  int Count(T_CommEvent::Kind kind, long a = -100, int type = -1);
  // The first response with this serial; false while there is none.
  bool FindResponse(long serial, T_CommEvent& out);
  void Clear();

private:
  void Add(const T_CommEvent& event);
  std::mutex m_mutex;
  std::vector<T_CommEvent> m_events;
};

