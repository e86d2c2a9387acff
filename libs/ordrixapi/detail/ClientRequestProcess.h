#pragma once
// CClientRequestProcess: the trading API's callbacks from the socket engine. It cuts the received stream
// into trade packets, unscrambles and parses each reply, turns it into a status record and fixed-layout
// rows, keeps the session values later requests need (connection id, session_no, thread_id, station text)
// and calls the registered iOrdrixSpi.
//
// The peer is not trusted: a header with a wrong magic or markers, or announcing a body larger than
// kMaxTradeBody, closes the connection; a packet whose bytes stop coming closes it after the body
// time-out; a reply that does not parse is dropped, and its request is answered by the reply time-out.
//
// Threads: OnData, OnConnect and OnClose run on the engine's threads (OnData never twice at once);
// CheckTimeouts and the request bookkeeping on the caller's thread. Sink callbacks never overlap: they
// are made under one callback lock, re-entrant for the calling thread, and no other lock is held then.
// The session values are atomics, read by the request thread while a worker writes them.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "libs/ordrixapi/OrdrixApi.h"
#include "libs/ordrixapi/detail/PendingRequests.h"
#include "libs/ordrixapi/detail/TradePacket.h"
#include "libs/weftio/Weftio.h"

namespace ordrix {

class CTradeReplyTable;

class CClientRequestProcess final : public iClientRequestProcess
{
public:
  CClientRequestProcess();

  int OnData(int connId, const char* data, int length, const char* peerText) override;
  void OnAccept(int connId, const char* peerText) override {}
  void OnConnect(int connId, const char* peerText, bool ok) override;
  void OnClose(int connId, const char* peerText) override;
  void OnLog(const char* text) override {}

  void SetSink(iOrdrixSpi* sink);
  void SetKey(const TradeKey& key);
  TradeKey GetKey();

  int GetSessionNo() const { return m_nSessionNo.load(); }
  int GetThreadId() const { return m_nThreadId.load(); }
  int GetConnectionId() const { return m_nConnId.load(); }
  std::string GetStationText();

  // Time-outs: the clock (milliseconds), the reply and body time-outs.
  void SetClock(OrdrixClockProc clock, void* context);
  int64_t NowMs();
  void SetTimeouts(int replySeconds, int bodySeconds);
  // The request was handed to the engine (recorded before the send, so a fast reply finds it) or not.
  void NoteSent(int sequence, int function);
  void ForgetSent(int sequence);
  // Answers the expired requests; *stalled tells whether a started packet waits beyond the body time-out.
  int CheckTimeouts(bool* stalled);

  // Answers one request locally with a failure (time-out, closed connection).
  void ReportFailure(int sequence, int function, int errorNo, const char* text);

private:
  void HandleReply(const T_TradePacketHeader& header, const char* body, int length);
  void DeliverQuery(T_OrdrixRspStatus& status, const CTradeReplyTable* table);
  void CallSink(const T_OrdrixRspStatus& status, const void* data);

  std::recursive_mutex m_callbackMutex;  // sink callbacks, one at a time
  iOrdrixSpi* m_pSink = nullptr;         // guarded by m_callbackMutex
  std::atomic<int> m_nSessionNo{0};
  std::atomic<int> m_nThreadId{0};
  std::atomic<int> m_nConnId{0};
  std::mutex m_valueMutex;  // station text, key, clock
  std::string m_station;
  TradeKey m_key{};
  OrdrixClockProc m_pfnClock = nullptr;
  void* m_pClockContext = nullptr;
  std::atomic<int64_t> m_nReplyTimeoutMs{30000};
  std::atomic<int64_t> m_nBodyTimeoutMs{30000};
  // When the packet that is still incomplete started; kNothingHeld when every byte was consumed.
  static constexpr int64_t kNothingHeld = INT64_MIN;
  std::atomic<int64_t> m_nIncompleteSinceMs{kNothingHeld};
  CPendingRequests m_pending;
};

}  // namespace ordrix
