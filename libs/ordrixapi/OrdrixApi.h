#pragma once
// The trading API library OrdrixApi (libOrdrixApi.so, loaded at run time; factory GetOrdrixApiObj,
// version 2): iOrdrixApi, the request interface, with its request records.
//
// Each request operation turns its record into a one-row table, wraps it in a trade packet and hands it to
// the socket engine whole, returning the request's sequence number (1..9999999) at once, or -1 when nothing
// was sent. The answer arrives later through iOrdrixSpi, with the same sequence number; a request whose
// reply does not come within the reply time-out, or whose connection closes first, is answered with a
// failed status (kOrdrixErrorTimeout, kOrdrixErrorDisconnected).
//
// Calling order: SetTradeKey, RegisterSpi, Connect; ReqLogin after OnConnected(true); the other requests
// after the login reply; ReqHeartbeat periodically; Disconnect; Release. All operations run on the
// caller's thread (the trading window calls them from its UI thread) and never block on the network.
//
// Records are packed; text fields are UTF-8 byte strings, NUL-terminated within their width (the library
// never reads past the width). A text that contains the separator byte 0x01 is refused (-1). op_station is
// never read: the library always sends its own station text.

#include <cstdint>

#include "libs/ordrixapi/OrdrixSpi.h"

#pragma pack(push, 1)

struct T_OrdrixServer
{
  char host[64];  // host name or dotted address
  int port;
};

struct T_OrdrixLoginReq
{
  char account[32];
  char password[32];
  char branch_no[8];
  char account_type[4];
  char op_station[64];
  char language_type[4];
};

struct T_OrdrixChangePasswordReq
{
  char branch_no[8];
  char fund_account[32];
  char password[32];
  char password_type[4];
  char new_password[32];
  char op_station[64];
  char language_type[4];
};

struct T_OrdrixQueryFundReq
{
  char password[32];
  char branch_no[8];
  char fund_account[32];
  char money_type[4];
  char exchange_type[4];
  char op_station[64];
  char language_type[4];
};

struct T_OrdrixQueryFundInfoReq
{
  char operator_no[24];
  char branch_no[8];
  char fund_account[32];
  char money_type[4];
  char exchange_type[4];
  char op_station[64];
  char language_type[4];
};

struct T_OrdrixEntrustReq
{
  char branch_no[8];
  char fund_account[32];
  char exchange_type[4];
  char stock_account[32];
  char stock_code[32];
  double entrust_amount;
  double entrust_price;
  char entrust_bs[4];
  char entrust_prop[4];
  char op_station[64];
  int order_password_used;
  char order_password[32];
  char client_id[32];
  char stock_type[4];
  char language_type[4];
};

struct T_OrdrixCancelEntrustReq
{
  char branch_no[8];
  char fund_account[32];
  char exchange_type[4];
  char stock_code[32];
  double entrust_amount;
  double entrust_price;
  char batch_flag[4];
  char entrust_no_first[16];
  char entrust_no[16];
  char cancel_type[4];
  char op_station[64];
  char stock_type[4];
  char entrust_bs[4];
  char language_type[4];
};

struct T_OrdrixQueryEntrustsReq
{
  char branch_no[8];
  char fund_account[32];
  char exchange_type[4];
  char stock_account[32];
  char stock_code[32];
  char query_direction[4];
  int request_num;
  char position_str[32];
  char op_station[64];
  char cancel_type[4];
  char language_type[4];
};

struct T_OrdrixQueryDealsReq
{
  char branch_no[8];
  char fund_account[32];
  char exchange_type[4];
  char stock_account[32];
  char stock_code[32];
  char client_id[32];
  char query_direction[4];
  char query_mode[4];
  int request_num;
  char position_str[32];
  char op_station[64];
  char language_type[4];
  char entrust_no[32];
};

struct T_OrdrixQueryHistoryDealsReq
{
  char branch_no[8];
  char fund_account[32];
  char exchange_type[4];
  char stock_account[32];
  char stock_code[32];
  char query_direction[4];
  char query_mode[4];
  int request_num;
  char position_str[32];
  int start_date;
  int end_date;
  char op_station[64];
  char language_type[4];
};

struct T_OrdrixQueryPositionsReq
{
  char branch_no[8];
  char fund_account[32];
  char exchange_type[4];
  char stock_account[32];
  char stock_code[32];
  char query_direction[4];
  char query_mode[4];
  int request_num;
  char position_str[32];
  char op_station[64];
  char language_type[4];
};

struct T_OrdrixOrderPasswordFlagReq
{
  char branch_no[8];
  char client_id[32];
  char op_station[64];
  char fund_account[32];
  char language_type[4];
};

struct T_OrdrixLogoutReq
{
  char branch_no[8];
  char fund_account[32];
  char op_station[64];
  char language_type[4];
};

#pragma pack(pop)

// Clock of the reply and body time-outs, milliseconds on any fixed origin.
typedef int64_t (*OrdrixClockProc)(void* context);
// Shows a message of the library to the user (a box with an OK button) and returns once it is read;
// the text is UTF-8. The library has no window of its own: the program that loads it registers one.
typedef void (*OrdrixMessageProc)(void* context, const char* text);

class iOrdrixApi
{
public:
  // The sink takes effect at the next Connect.
  virtual int RegisterSpi(iOrdrixSpi* spi) = 0;
  // 0 started (the outcome comes through OnConnected), -1 refused, -2 Weftio not loadable (after its message),
  // -3 no interface.
  virtual int Connect(const T_OrdrixServer* server) = 0;
  virtual int Disconnect() = 0;
  virtual int ReqHeartbeat() = 0;
  virtual int ReqLogin(const T_OrdrixLoginReq* req) = 0;
  virtual int ReqChangePassword(const T_OrdrixChangePasswordReq* req) = 0;
  virtual int ReqQueryFund(const T_OrdrixQueryFundReq* req) = 0;
  virtual int ReqQueryFundInfo(const T_OrdrixQueryFundInfoReq* req) = 0;
  virtual int ReqEntrust(const T_OrdrixEntrustReq* req) = 0;
  virtual int ReqCancelEntrust(const T_OrdrixCancelEntrustReq* req) = 0;
  virtual int ReqQueryEntrusts(const T_OrdrixQueryEntrustsReq* req) = 0;
  virtual int ReqQueryDeals(const T_OrdrixQueryDealsReq* req) = 0;
  virtual int ReqQueryHistoryDeals(const T_OrdrixQueryHistoryDealsReq* req) = 0;
  virtual int ReqQueryPositions(const T_OrdrixQueryPositionsReq* req) = 0;
  virtual int ReqQueryOrderPasswordFlag(const T_OrdrixOrderPasswordFlagReq* req) = 0;
  virtual int ReqLogout(const T_OrdrixLogoutReq* req) = 0;
  // Deletes the object; no callback runs once it has started.
  virtual void Release() = 0;

  // The 8-byte trade key shared with the gateway, as 16 hexadecimal digits (a setting, never shown or
  // logged). 0 when taken, -1 for a text that is not 16 digits. No request is sent before a key is set.
  virtual int SetTradeKey(const char* keyHex) = 0;
  // Seconds a request waits for its reply (default 30) and a started packet for its last byte (default
  // 30); 0 keeps a value.
  virtual void SetTimeouts(int replySeconds, int bodySeconds) = 0;
  // Answers the requests whose reply time-out passed and closes a connection whose packet stalled; the
  // requests run it as well. The number of requests answered with a time-out.
  virtual int CheckTimeouts() = 0;
  // Replaces the clock of the time-outs (null: the steady clock).
  virtual void SetClock(OrdrixClockProc clock, void* context) = 0;
  // Registers how the library's messages reach the user (null: they are not shown). Connect shows one
  // when Weftio cannot be loaded.
  virtual void SetMessageProc(OrdrixMessageProc proc, void* context) = 0;

protected:
  ~iOrdrixApi() = default;
};

typedef iOrdrixApi* (*GetOrdrixApiObjProc)(int version);
