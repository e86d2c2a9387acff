#pragma once
// The callback side of the trading API: iOrdrixSpi, implemented by the trading window, with the status
// record and the fixed-layout reply rows it receives.
//
// Every callback runs on a worker thread of the socket engine (or, for time-outs, on the thread that
// checked them); the sink copies what it keeps before returning and must not block. Records are packed,
// text fields are NUL-terminated UTF-8 byte strings cut to their width - 1 bytes. Pointers are valid only
// during the call.

#include <cstdint>

#pragma pack(push, 1)

// First argument of every reply callback.
struct T_OrdrixRspStatus
{
  int status;           // 0 success, -1 failure
  int sequence;         // the request's sequence number
  int function;         // the reply's function number
  int rowCount;         // rows in the data argument
  int rowSize;          // bytes of one row
  int errorNo;          // the gateway's error_no; the library's own codes below
  char text[256];       // error_info, or the library's result text
};

// Error numbers the library itself puts into a status record.
enum : int
{
  kOrdrixErrorTimeout = -100,       // no reply within the reply time-out ("请求超时")
  kOrdrixErrorDisconnected = -101,  // the connection closed before the reply came ("连接已断开")
};

struct T_OrdrixLoginInfo  // reply 201, 452 bytes
{
  int session_no;
  char branch_no[8];
  char fund_account[32];
  char client_id[32];
  char client_name[200];
  char bank_code[8];
  char exchange_type[4];
  char exchange_name[24];
  char stock_account[32];
  char company_name[64];
  char sys_status[4];
  char sys_status_description[32];
  int thread_id;
  int modify_password;
};

struct T_OrdrixResultText  // replies 202, 203, 302, 132 bytes
{
  int code;
  char text[128];
};

struct T_OrdrixEntrustNo  // reply 301, 16 bytes
{
  char entrust_no[16];
};

struct T_OrdrixOrderPasswordFlag  // reply 409, 4 bytes
{
  int order_password_used;
};

struct T_OrdrixFundRow  // reply 401, 216 bytes
{
  double enable_balance;
  double market_value;
  double frozen_balance;
  double unfrozen_balance;
  double uncome_buy_balance;
  double uncome_sell_balance;
  double gf_fetch_balance_t;
  double gf_fetch_balance_t1;
  double gf_fetch_balance_t2;
  double margin_value;
  double credit_line;
  double max_exposure;
  double settday_balance;
  double t1day_balance;
  double transfer_balance;
  double cash_on_hold;
  double net_cash_move;
  double real_buy_balance;
  double real_sell_balance;
  double fetch_balance;
  double tradeday_balance;
  double total_asset;
  double loan_value;
  char fund_account[32];
};

struct T_OrdrixFundInfoRow  // reply 402, 284 bytes
{
  char money_type[4];
  char money_type_description[32];
  double enable_balance;
  double frozen_balance;
  double unfrozen_balance;
  double uncome_buy_balance;
  double uncome_sell_balance;
  double gf_fetch_balance_t;
  double gf_fetch_balance_t1;
  double gf_fetch_balance_t2;
  double market_value;
  double margin_value;
  double credit_line;
  double max_exposure;
  double settday_balance;
  double t1day_balance;
  double transfer_balance;
  double cash_on_hold;
  double net_cash_move;
  double real_buy_balance;
  double real_sell_balance;
  double asset;
  double interest;
  double integral_balance;
  double fine_integral;
  double fetch_balance;
  double max_fund_transfer_balance;
  double loan_value;
  double tradeday_balance;
  char fund_account[32];
};

struct T_OrdrixEntrustRow  // reply 501, 916 bytes
{
  char position_str[32];
  char entrust_no[16];
  char batch_no[16];
  char stock_account[32];
  char exchange_type[4];
  char exchange_name[32];
  char stock_code[32];
  char stock_name[64];
  char stock_namegb[64];
  char stock_namebig5[64];
  char seat_no[8];
  char entrust_bs[4];
  char entrust_bs_description[32];
  char money_type[4];
  char money_type_description[32];
  char entrust_status[4];
  char entrust_status_description[32];
  char entrust_prop[4];
  char entrust_prop_description[32];
  char stock_type[4];
  char stock_type_description[32];
  double entrust_amount;
  double entrust_price;
  int init_date;
  int entrust_time;
  double business_amount;
  double business_price;
  double business_balance;
  int business_time;
  char entrust_way_str[32];
  char remark[256];
  char fund_account[32];
};

struct T_OrdrixDealRow  // reply 502, 1040 bytes
{
  char position_str[32];
  char stock_account[32];
  char exchange_type[4];
  char exchange_name[32];
  char stock_code[32];
  char stock_name[64];
  char stock_namegb[64];
  char stock_namebig5[64];
  char seat_no[8];
  char entrust_bs[4];
  char entrust_bs_description[32];
  char money_type[4];
  char money_type_description[32];
  char entrust_prop[4];
  char entrust_prop_description[32];
  char stock_type[4];
  char stock_type_description[32];
  int init_date;
  double business_amount;
  double business_price;
  double business_balance;
  int business_time;
  char business_no[16];
  char entrust_no[16];
  char real_type[4];
  char real_type_des[32];
  char real_status[4];
  char real_status_description[32];
  char entrust_way_str[32];
  char remark[256];
  char fund_account[32];
  char log_no[32];
  double entrust_amount;
  char opp_seat_no[32];
  char entrust_status[4];
  char entrust_status_des[32];
};

struct T_OrdrixPositionRow  // reply 504, 532 bytes
{
  char position_str[32];
  char stock_account[32];
  char exchange_type[4];
  char exchange_name[32];
  char stock_code[32];
  char stock_name[64];
  char stock_namegb[64];
  char stock_namebig5[64];
  double current_amount;
  double cost_price;
  double enable_amount;
  double market_value;
  double uncome_sell_amount;
  double uncome_buy_amount;
  double real_buy_amount;
  double real_sell_amount;
  double av_buy_price;
  double keep_cost_price;
  double close_price;
  double income_balance;
  char hand_flag[4];
  char hand_flag_des[32];
  char money_type[4];
  char money_type_description[32];
  double last_price;
  char fund_account[32];
};

struct T_OrdrixHistoryDealRow  // reply 602, 820 bytes
{
  char position_str[32];
  char stock_account[32];
  char exchange_type[4];
  char exchange_name[32];
  char stock_code[32];
  char stock_name[64];
  char stock_namegb[64];
  char stock_namebig5[64];
  char entrust_bs[4];
  char entrust_bs_description[32];
  double business_amount;
  double business_price;
  double business_balance;
  int business_time;
  int init_date;
  char business_no[16];
  int business_times;
  char seat_no[8];
  char entrust_way_str[32];
  char remark[256];
  char business_name[32];
  char business_name_en[32];
  char fund_account[32];
  char entrust_no[16];
};

#pragma pack(pop)

static_assert(sizeof(T_OrdrixLoginInfo) == 452);
static_assert(sizeof(T_OrdrixResultText) == 132);
static_assert(sizeof(T_OrdrixEntrustNo) == 16);
static_assert(sizeof(T_OrdrixOrderPasswordFlag) == 4);
static_assert(sizeof(T_OrdrixFundRow) == 216);
static_assert(sizeof(T_OrdrixFundInfoRow) == 284);
static_assert(sizeof(T_OrdrixEntrustRow) == 916);
static_assert(sizeof(T_OrdrixDealRow) == 1040);
static_assert(sizeof(T_OrdrixPositionRow) == 532);
static_assert(sizeof(T_OrdrixHistoryDealRow) == 820);

// Implemented by the caller of the trading API. Query replies carry rowCount rows (data null when there
// are none); failed replies carry a null data argument for queries and an all-zero record otherwise.
class iOrdrixSpi
{
public:
  virtual void OnConnected(bool ok) = 0;
  virtual void OnDisconnected() = 0;
  virtual void OnRspHeartbeat(const T_OrdrixRspStatus* status) = 0;
  virtual void OnRspLogin(const T_OrdrixRspStatus* status, const T_OrdrixLoginInfo* info) = 0;
  virtual void OnRspChangePassword(const T_OrdrixRspStatus* status, const T_OrdrixResultText* result) = 0;
  virtual void OnRspQueryFund(const T_OrdrixRspStatus* status, const T_OrdrixFundRow* rows) = 0;
  virtual void OnRspQueryFundInfo(const T_OrdrixRspStatus* status, const T_OrdrixFundInfoRow* rows) = 0;
  virtual void OnRspEntrust(const T_OrdrixRspStatus* status, const T_OrdrixEntrustNo* entrust) = 0;
  virtual void OnRspCancelEntrust(const T_OrdrixRspStatus* status, const T_OrdrixResultText* result) = 0;
  virtual void OnRspQueryEntrusts(const T_OrdrixRspStatus* status, const T_OrdrixEntrustRow* rows) = 0;
  virtual void OnRspQueryDeals(const T_OrdrixRspStatus* status, const T_OrdrixDealRow* rows) = 0;
  virtual void OnRspQueryHistoryDeals(const T_OrdrixRspStatus* status, const T_OrdrixHistoryDealRow* rows) = 0;
  virtual void OnRspQueryPositions(const T_OrdrixRspStatus* status, const T_OrdrixPositionRow* rows) = 0;
  virtual void OnRspQueryOrderPasswordFlag(const T_OrdrixRspStatus* status, const T_OrdrixOrderPasswordFlag* flag) = 0;
  virtual void OnRspLogout(const T_OrdrixRspStatus* status, const T_OrdrixResultText* result) = 0;

protected:
  ~iOrdrixSpi() = default;
};
