#pragma once
// Test helper: an iOrdrixSpi that records every callback (with a copy of its rows) and lets a test wait
// until a callback it expects has come. Callbacks arrive on the engine's threads.

#include <string>

#include "libs/ordrixapi/OrdrixApi.h"
#include "tests/trade_libs/EventLog.h"

// One callback. Rows and the status record are packed: compare their numbers by value (+field), never by
// reference.
struct T_SpiEvent
{
  T_OrdrixRspStatus status{};  // first, so that its fields are aligned
  int function = 0;            // 0 connected, -1 disconnected, else the reply function
  bool ok = false;             // OnConnected
  std::string rows;            // status.rowCount rows (or the one record), as delivered
  bool hasData = false;

  template <class Row>
  const Row& RowAt(int i) const
  {
    return *reinterpret_cast<const Row*>(rows.data() + (size_t)i * sizeof(Row));
  }
  std::string Text() const { return status.text; }
};

class RecordingSpi : public iOrdrixSpi, public CEventLog<T_SpiEvent>
{
public:
  typedef T_SpiEvent Event;

  void OnConnected(bool ok) override
  {
    Event e;
    e.ok = ok;
    Add(e);
  }
  void OnDisconnected() override
  {
    Event e;
    e.function = -1;
    Add(e);
  }
  void OnRspHeartbeat(const T_OrdrixRspStatus* s) override { Reply(s, nullptr, 0); }
  void OnRspLogin(const T_OrdrixRspStatus* s, const T_OrdrixLoginInfo* d) override { Reply(s, d, 1); }
  void OnRspChangePassword(const T_OrdrixRspStatus* s, const T_OrdrixResultText* d) override { Reply(s, d, 1); }
  void OnRspQueryFund(const T_OrdrixRspStatus* s, const T_OrdrixFundRow* d) override { Reply(s, d, -1); }
  void OnRspQueryFundInfo(const T_OrdrixRspStatus* s, const T_OrdrixFundInfoRow* d) override { Reply(s, d, -1); }
  void OnRspEntrust(const T_OrdrixRspStatus* s, const T_OrdrixEntrustNo* d) override { Reply(s, d, 1); }
  void OnRspCancelEntrust(const T_OrdrixRspStatus* s, const T_OrdrixResultText* d) override { Reply(s, d, 1); }
  void OnRspQueryEntrusts(const T_OrdrixRspStatus* s, const T_OrdrixEntrustRow* d) override { Reply(s, d, -1); }
  void OnRspQueryDeals(const T_OrdrixRspStatus* s, const T_OrdrixDealRow* d) override { Reply(s, d, -1); }
  void OnRspQueryHistoryDeals(const T_OrdrixRspStatus* s, const T_OrdrixHistoryDealRow* d) override
  {
    Reply(s, d, -1);
  }
  void OnRspQueryPositions(const T_OrdrixRspStatus* s, const T_OrdrixPositionRow* d) override { Reply(s, d, -1); }
  void OnRspQueryOrderPasswordFlag(const T_OrdrixRspStatus* s, const T_OrdrixOrderPasswordFlag* d) override
  {
    Reply(s, d, 1);
  }
  void OnRspLogout(const T_OrdrixRspStatus* s, const T_OrdrixResultText* d) override { Reply(s, d, 1); }

  // The reply to one request.
  bool WaitReply(int sequence, Event* found, int seconds = 10)
  {
    return WaitFor([sequence](const Event& e) { return e.function > 0 && e.status.sequence == sequence; }, found,
                   seconds);
  }
  bool WaitFunction(int function, Event* found = nullptr, int seconds = 10)
  {
    return WaitFor([function](const Event& e) { return e.function == function; }, found, seconds);
  }

private:
  // rowsGiven -1: status.rowCount rows; 1: one record.
  void Reply(const T_OrdrixRspStatus* s, const void* data, int rowsGiven)
  {
    Event e;
    e.function = s->function;
    e.status = *s;
    e.hasData = data != nullptr;
    const int rows = rowsGiven < 0 ? s->rowCount : rowsGiven;
    if (data && rows > 0 && s->rowSize > 0)
      e.rows.assign(static_cast<const char*>(data), (size_t)rows * (size_t)s->rowSize);
    Add(e);
  }
};
