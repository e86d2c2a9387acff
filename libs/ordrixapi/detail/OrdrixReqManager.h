#pragma once
// COrdrixReqManager: the trading API object behind iOrdrixApi. Each request operation writes its record
// as a one-row table, numbers it, wraps it in a trade packet and hands it to the socket engine Weftio,
// which it loads on Connect through the component loader.
//
// Runs on the caller's thread (the trading window's UI thread); takes no lock of its own apart from those
// of its callback object. Every request operation also checks the time-outs, so a caller that sends its
// heartbeat regularly sees lost replies answered without calling CheckTimeouts itself.

#include <string_view>

#include "common/TempldateHelperCheck.h"
#include "libs/ordrixapi/OrdrixApi.h"
#include "libs/ordrixapi/detail/ClientRequestProcess.h"
#include "libs/ordrixapi/detail/TradePacket.h"
#include "libs/weftio/Weftio.h"

namespace ordrix {

class CTradeRequestTable;

class CWeftioLoader : public CTempldateHelperCheck<iWeftio>
{
public:
  CWeftioLoader() : CTempldateHelperCheck<iWeftio>("Weftio.dll", "GetWeftioObj", 2) {}
};

class COrdrixReqManager final : public iOrdrixApi
{
public:
  // Request bodies never come near this; a bigger one is refused rather than sent.
  static constexpr int kMaxRequestBody = 64 * 1024;

  COrdrixReqManager() = default;
  ~COrdrixReqManager();

  int RegisterSpi(iOrdrixSpi* spi) override;
  int Connect(const T_OrdrixServer* server) override;
  int Disconnect() override;
  int ReqHeartbeat() override;
  int ReqLogin(const T_OrdrixLoginReq* req) override;
  int ReqChangePassword(const T_OrdrixChangePasswordReq* req) override;
  int ReqQueryFund(const T_OrdrixQueryFundReq* req) override;
  int ReqQueryFundInfo(const T_OrdrixQueryFundInfoReq* req) override;
  int ReqEntrust(const T_OrdrixEntrustReq* req) override;
  int ReqCancelEntrust(const T_OrdrixCancelEntrustReq* req) override;
  int ReqQueryEntrusts(const T_OrdrixQueryEntrustsReq* req) override;
  int ReqQueryDeals(const T_OrdrixQueryDealsReq* req) override;
  int ReqQueryHistoryDeals(const T_OrdrixQueryHistoryDealsReq* req) override;
  int ReqQueryPositions(const T_OrdrixQueryPositionsReq* req) override;
  int ReqQueryOrderPasswordFlag(const T_OrdrixOrderPasswordFlagReq* req) override;
  int ReqLogout(const T_OrdrixLogoutReq* req) override;
  void Release() override;
  int SetTradeKey(const char* keyHex) override;
  void SetTimeouts(int replySeconds, int bodySeconds) override;
  int CheckTimeouts() override;
  void SetClock(OrdrixClockProc clock, void* context) override;
  void SetMessageProc(OrdrixMessageProc proc, void* context) override;

  // The loader's text of the last failed load of Weftio.
  CString GetLoadErrorText() const { return m_loader.GetErrorText(); }
  // The folder Weftio is loaded from (empty: the running program's).
  void SetNetworkFolder(const CString& folder) { m_loader.SetLibraryFolder(folder); }
  // Where the sequence counter stands (tests of its wrap).
  void SetSequenceCounter(int value) { m_nSequence = value; }

private:
  int NextSequence();
  // Finishes the table and sends it; the sequence number or -1.
  int SendRequest(int function, CTradeRequestTable& table);
  // Writes a request record as its one-row table and sends it; the sequence number or -1.
  int SendRecord(int function, const void* record);
  bool SendPacket(int function, const char* body, int length, int sequence);

  iOrdrixSpi* m_pSpi = nullptr;
  OrdrixMessageProc m_messageProc = nullptr;
  void* m_pMessageContext = nullptr;
  CWeftioLoader m_loader;
  iWeftio* m_pNetwork = nullptr;
  CClientRequestProcess m_process;
  int m_nSequence = 0;
  bool m_bHasKey = false;
};

}  // namespace ordrix
