#pragma once
// The trading window's interfaces around the one trading session that CTradeContainerWnd owns:
//
//   iTradeLogin        start, end and drop a trading session (trading login dialog, quote login dialog)
//   iTradeLoginNotify  progress, success and failure of a login, told to the dialog that started it
//   iTradeBid          requests and the session's data (order entry, query window, main frame); it is an
//                      iOrdrixApi, whose operations come first
//   iTradeBidNotify    the gateway's replies and the container's state changes, told to every registered
//                      trade dialog; the 15 operations of iOrdrixSpi come first
//
// Every call of these interfaces happens on the UI thread. The library's callbacks arrive on its worker
// threads, but only the container's own iOrdrixSpi face receives them; it queues and replays them on the UI
// thread. Pointers handed to a notify call point into the container's copy of the event and are valid only
// during the call.

#include <vector>

#include "libs/ordrixapi/OrdrixApi.h"
#include "libs/ordrixapi/OrdrixSpi.h"
#include "platform/core/String.h"

class CMerch;
class CDlgTradeBid;

// Trade states of the container.
enum E_TradeState
{
  ETSNone = 0,
  ETSLoggingIn = 1,
  ETSLoggedIn = 2,
};

// What iTradeLogin::Login is given; the container keeps a copy for the whole session. The password lives
// only in memory.
struct T_TradeLoginRecord
{
  CString m_strHost;         // gateway address (at most 63 characters reach the library)
  int m_iPort = 0;
  CString m_strAccount;      // at most 31 characters reach the gateway
  CString m_strPassword;     // at most 31 characters reach the gateway
  CString m_strAccountType;  // at most 3 characters; "0" from the trading login dialog's own button
  int m_iTradeType = 0;      // 1 or 2 from the server list, 0 when not set
};

class iTradeLoginNotify
{
public:
  // The five queries that follow a successful login were answered.
  virtual void OnLoginDone() = 0;
  // Logout was called.
  virtual void OnLoginReset() = 0;
  // The login failed (loading, connecting, sending, the reply, the time-out or a later connection error).
  virtual void OnLoginFailed(CString& text) = 0;
  // A step of the login progressed.
  virtual void OnStatusText(CString& text) = 0;

protected:
  ~iTradeLoginNotify() = default;
};

class iTradeLogin
{
public:
  // Ends any previous session, loads the library, connects and logs in asynchronously. False when the sink
  // is null or the start failed (the sink has then been told why).
  virtual bool Login(const T_TradeLoginRecord* record, iTradeLoginNotify* sink) = 0;
  // Sends a logout request when the logout account is set, then drops the session; the sink gets
  // OnLoginReset and is forgotten.
  virtual void Logout() = 0;
  // Drops the session without a logout request, forgets the sink and hides the trade window.
  virtual void CloseSession() = 0;

protected:
  ~iTradeLogin() = default;
};

class iTradeBidNotify : public iOrdrixSpi
{
public:
  // The container's trade state changed (E_TradeState values).
  virtual void OnTradeStateChanged(int newState, int oldState) = 0;
  // The user confirmed closing the trade window; the session has already been reset.
  virtual void OnTradeWindowClosing() = 0;
  // The container warned that the initial password must be changed.
  virtual void OnInitialPasswordWarning() = 0;

protected:
  ~iTradeBidNotify() = default;
};

// iOrdrixApi's operations forward to the loaded library and return its request sequence number, or -1
// without a call when no library is loaded (RegisterSpi registers nothing and returns 0; Release does
// nothing: the container's lifetime is its own). The operations below are the trading window's own.
class iTradeBid : public iOrdrixApi
{
public:
  // Appends the sink unless it is registered already; removes the first entry equal to the sink.
  virtual void RegisterNotify(iTradeBidNotify* notify) = 0;
  virtual void UnregisterNotify(iTradeBidNotify* notify) = 0;
  // The merchandise of a stock code with its market suffix removed; null when there is none.
  virtual CMerch* FindMerchByStockCode(const wchar_t* code) = 0;
  // The container's 100-byte logout account text (the fund account Logout names).
  virtual char* GetLogoutAccountBuffer() = 0;
  // "K".
  virtual const char* GetExchangeType() = 0;
  // The session's login record has trade type 1.
  virtual bool IsTradeTypeOne() = 0;
  // Copies the session's login information (all zero before a successful login).
  virtual void GetLoginInfo(T_OrdrixLoginInfo* out) = 0;
  // Paging texts of the order, deal, history deal and position queries (32 bytes each).
  virtual char* GetEntrustsPositionStr() = 0;
  virtual char* GetDealsPositionStr() = 0;
  virtual char* GetHistoryDealsPositionStr() = 0;
  virtual char* GetPositionsPositionStr() = 0;
  // "2" traditional Chinese UI, "1" simplified Chinese, else "0"; follows the UI language at the call.
  virtual const char* GetLanguageType() = 0;
  // Copy at most 31 bytes and a terminator.
  virtual void SetEntrustsPositionStr(const char* text) = 0;
  virtual void SetDealsPositionStr(const char* text) = 0;
  virtual void SetHistoryDealsPositionStr(const char* text) = 0;
  virtual void SetPositionsPositionStr(const char* text) = 0;
  // Rows of the last reply of each kind; replaced by every reply and emptied at a session reset. Read on
  // the UI thread; keep no element beyond the next reply.
  virtual std::vector<T_OrdrixFundInfoRow>* GetFundInfoRows() = 0;
  virtual std::vector<T_OrdrixFundRow>* GetFundRows() = 0;
  virtual std::vector<T_OrdrixEntrustRow>* GetEntrustRows() = 0;
  virtual std::vector<T_OrdrixDealRow>* GetDealRows() = 0;
  virtual std::vector<T_OrdrixHistoryDealRow>* GetHistoryDealRows() = 0;
  virtual std::vector<T_OrdrixPositionRow>* GetPositionRows() = 0;
  // The order entry dialog inside the bid container; null when there is no bid container.
  virtual CDlgTradeBid* GetBidDialog() = 0;

protected:
  ~iTradeBid() = default;
};
