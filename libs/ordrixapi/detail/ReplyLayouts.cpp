#include "libs/ordrixapi/detail/ReplyLayouts.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "libs/ordrixapi/OrdrixSpi.h"
#include "libs/ordrixapi/detail/TradeNumbers.h"
#include "libs/ordrixapi/detail/TradeReplyTable.h"

namespace ordrix {

namespace {

#define REPLY_FIELD(T, f, kind) {#f, ReplyFieldKind::kind, (int)offsetof(T, f), (int)sizeof(T::f)}

const T_ReplyField kLoginInfoFields[] = {
  REPLY_FIELD(T_OrdrixLoginInfo, session_no, Int),
  REPLY_FIELD(T_OrdrixLoginInfo, branch_no, Text),
  REPLY_FIELD(T_OrdrixLoginInfo, fund_account, Text),
  REPLY_FIELD(T_OrdrixLoginInfo, client_id, Text),
  REPLY_FIELD(T_OrdrixLoginInfo, client_name, Text),
  REPLY_FIELD(T_OrdrixLoginInfo, bank_code, Text),
  REPLY_FIELD(T_OrdrixLoginInfo, exchange_type, Text),
  REPLY_FIELD(T_OrdrixLoginInfo, exchange_name, Text),
  REPLY_FIELD(T_OrdrixLoginInfo, stock_account, Text),
  REPLY_FIELD(T_OrdrixLoginInfo, company_name, Text),
  REPLY_FIELD(T_OrdrixLoginInfo, sys_status, Text),
  REPLY_FIELD(T_OrdrixLoginInfo, sys_status_description, Text),
  REPLY_FIELD(T_OrdrixLoginInfo, thread_id, Int),
  REPLY_FIELD(T_OrdrixLoginInfo, modify_password, Int),
};

const T_ReplyField kEntrustNoFields[] = {
  REPLY_FIELD(T_OrdrixEntrustNo, entrust_no, Text),
};

const T_ReplyField kOrderPasswordFlagFields[] = {
  REPLY_FIELD(T_OrdrixOrderPasswordFlag, order_password_used, Int),
};

const T_ReplyField kFundRowFields[] = {
  REPLY_FIELD(T_OrdrixFundRow, enable_balance, Double),
  REPLY_FIELD(T_OrdrixFundRow, market_value, Double),
  REPLY_FIELD(T_OrdrixFundRow, frozen_balance, Double),
  REPLY_FIELD(T_OrdrixFundRow, unfrozen_balance, Double),
  REPLY_FIELD(T_OrdrixFundRow, uncome_buy_balance, Double),
  REPLY_FIELD(T_OrdrixFundRow, uncome_sell_balance, Double),
  REPLY_FIELD(T_OrdrixFundRow, gf_fetch_balance_t, Double),
  REPLY_FIELD(T_OrdrixFundRow, gf_fetch_balance_t1, Double),
  REPLY_FIELD(T_OrdrixFundRow, gf_fetch_balance_t2, Double),
  REPLY_FIELD(T_OrdrixFundRow, margin_value, Double),
  REPLY_FIELD(T_OrdrixFundRow, credit_line, Double),
  REPLY_FIELD(T_OrdrixFundRow, max_exposure, Double),
  REPLY_FIELD(T_OrdrixFundRow, settday_balance, Double),
  REPLY_FIELD(T_OrdrixFundRow, t1day_balance, Double),
  REPLY_FIELD(T_OrdrixFundRow, transfer_balance, Double),
  REPLY_FIELD(T_OrdrixFundRow, cash_on_hold, Double),
  REPLY_FIELD(T_OrdrixFundRow, net_cash_move, Double),
  REPLY_FIELD(T_OrdrixFundRow, real_buy_balance, Double),
  REPLY_FIELD(T_OrdrixFundRow, real_sell_balance, Double),
  REPLY_FIELD(T_OrdrixFundRow, fetch_balance, Double),
  REPLY_FIELD(T_OrdrixFundRow, tradeday_balance, Double),
  REPLY_FIELD(T_OrdrixFundRow, total_asset, Double),
  REPLY_FIELD(T_OrdrixFundRow, loan_value, Double),
  REPLY_FIELD(T_OrdrixFundRow, fund_account, Text),
};

const T_ReplyField kFundInfoRowFields[] = {
  REPLY_FIELD(T_OrdrixFundInfoRow, money_type, Text),
  REPLY_FIELD(T_OrdrixFundInfoRow, money_type_description, Text),
  REPLY_FIELD(T_OrdrixFundInfoRow, enable_balance, Double),
  REPLY_FIELD(T_OrdrixFundInfoRow, frozen_balance, Double),
  REPLY_FIELD(T_OrdrixFundInfoRow, unfrozen_balance, Double),
  REPLY_FIELD(T_OrdrixFundInfoRow, uncome_buy_balance, Double),
  REPLY_FIELD(T_OrdrixFundInfoRow, uncome_sell_balance, Double),
  REPLY_FIELD(T_OrdrixFundInfoRow, gf_fetch_balance_t, Double),
  REPLY_FIELD(T_OrdrixFundInfoRow, gf_fetch_balance_t1, Double),
  REPLY_FIELD(T_OrdrixFundInfoRow, gf_fetch_balance_t2, Double),
  REPLY_FIELD(T_OrdrixFundInfoRow, market_value, Double),
  REPLY_FIELD(T_OrdrixFundInfoRow, margin_value, Double),
  REPLY_FIELD(T_OrdrixFundInfoRow, credit_line, Double),
  REPLY_FIELD(T_OrdrixFundInfoRow, max_exposure, Double),
  REPLY_FIELD(T_OrdrixFundInfoRow, settday_balance, Double),
  REPLY_FIELD(T_OrdrixFundInfoRow, t1day_balance, Double),
  REPLY_FIELD(T_OrdrixFundInfoRow, transfer_balance, Double),
  REPLY_FIELD(T_OrdrixFundInfoRow, cash_on_hold, Double),
  REPLY_FIELD(T_OrdrixFundInfoRow, net_cash_move, Double),
  REPLY_FIELD(T_OrdrixFundInfoRow, real_buy_balance, Double),
  REPLY_FIELD(T_OrdrixFundInfoRow, real_sell_balance, Double),
  REPLY_FIELD(T_OrdrixFundInfoRow, asset, Double),
  REPLY_FIELD(T_OrdrixFundInfoRow, interest, Double),
  REPLY_FIELD(T_OrdrixFundInfoRow, integral_balance, Double),
  REPLY_FIELD(T_OrdrixFundInfoRow, fine_integral, Double),
  REPLY_FIELD(T_OrdrixFundInfoRow, fetch_balance, Double),
  REPLY_FIELD(T_OrdrixFundInfoRow, max_fund_transfer_balance, Double),
  REPLY_FIELD(T_OrdrixFundInfoRow, loan_value, Double),
  REPLY_FIELD(T_OrdrixFundInfoRow, tradeday_balance, Double),
  REPLY_FIELD(T_OrdrixFundInfoRow, fund_account, Text),
};

const T_ReplyField kEntrustRowFields[] = {
  REPLY_FIELD(T_OrdrixEntrustRow, position_str, Text),
  REPLY_FIELD(T_OrdrixEntrustRow, entrust_no, Text),
  REPLY_FIELD(T_OrdrixEntrustRow, batch_no, Text),
  REPLY_FIELD(T_OrdrixEntrustRow, stock_account, Text),
  REPLY_FIELD(T_OrdrixEntrustRow, exchange_type, Text),
  REPLY_FIELD(T_OrdrixEntrustRow, exchange_name, Text),
  REPLY_FIELD(T_OrdrixEntrustRow, stock_code, Text),
  REPLY_FIELD(T_OrdrixEntrustRow, stock_name, Text),
  REPLY_FIELD(T_OrdrixEntrustRow, stock_namegb, Text),
  REPLY_FIELD(T_OrdrixEntrustRow, stock_namebig5, Text),
  REPLY_FIELD(T_OrdrixEntrustRow, seat_no, Text),
  REPLY_FIELD(T_OrdrixEntrustRow, entrust_bs, Text),
  REPLY_FIELD(T_OrdrixEntrustRow, entrust_bs_description, Text),
  REPLY_FIELD(T_OrdrixEntrustRow, money_type, Text),
  REPLY_FIELD(T_OrdrixEntrustRow, money_type_description, Text),
  REPLY_FIELD(T_OrdrixEntrustRow, entrust_status, Text),
  REPLY_FIELD(T_OrdrixEntrustRow, entrust_status_description, Text),
  REPLY_FIELD(T_OrdrixEntrustRow, entrust_prop, Text),
  REPLY_FIELD(T_OrdrixEntrustRow, entrust_prop_description, Text),
  REPLY_FIELD(T_OrdrixEntrustRow, stock_type, Text),
  REPLY_FIELD(T_OrdrixEntrustRow, stock_type_description, Text),
  REPLY_FIELD(T_OrdrixEntrustRow, entrust_amount, Double),
  REPLY_FIELD(T_OrdrixEntrustRow, entrust_price, Double),
  REPLY_FIELD(T_OrdrixEntrustRow, init_date, Int),
  REPLY_FIELD(T_OrdrixEntrustRow, entrust_time, Int),
  REPLY_FIELD(T_OrdrixEntrustRow, business_amount, Double),
  REPLY_FIELD(T_OrdrixEntrustRow, business_price, Double),
  REPLY_FIELD(T_OrdrixEntrustRow, business_balance, Double),
  REPLY_FIELD(T_OrdrixEntrustRow, business_time, Int),
  REPLY_FIELD(T_OrdrixEntrustRow, entrust_way_str, Text),
  REPLY_FIELD(T_OrdrixEntrustRow, remark, Text),
  REPLY_FIELD(T_OrdrixEntrustRow, fund_account, Text),
};

const T_ReplyField kDealRowFields[] = {
  REPLY_FIELD(T_OrdrixDealRow, position_str, Text),
  REPLY_FIELD(T_OrdrixDealRow, stock_account, Text),
  REPLY_FIELD(T_OrdrixDealRow, exchange_type, Text),
  REPLY_FIELD(T_OrdrixDealRow, exchange_name, Text),
  REPLY_FIELD(T_OrdrixDealRow, stock_code, Text),
  REPLY_FIELD(T_OrdrixDealRow, stock_name, Text),
  REPLY_FIELD(T_OrdrixDealRow, stock_namegb, Text),
  REPLY_FIELD(T_OrdrixDealRow, stock_namebig5, Text),
  REPLY_FIELD(T_OrdrixDealRow, seat_no, Text),
  REPLY_FIELD(T_OrdrixDealRow, entrust_bs, Text),
  REPLY_FIELD(T_OrdrixDealRow, entrust_bs_description, Text),
  REPLY_FIELD(T_OrdrixDealRow, money_type, Text),
  REPLY_FIELD(T_OrdrixDealRow, money_type_description, Text),
  REPLY_FIELD(T_OrdrixDealRow, entrust_prop, Text),
  REPLY_FIELD(T_OrdrixDealRow, entrust_prop_description, Text),
  REPLY_FIELD(T_OrdrixDealRow, stock_type, Text),
  REPLY_FIELD(T_OrdrixDealRow, stock_type_description, Text),
  REPLY_FIELD(T_OrdrixDealRow, init_date, Int),
  REPLY_FIELD(T_OrdrixDealRow, business_amount, Double),
  REPLY_FIELD(T_OrdrixDealRow, business_price, Double),
  REPLY_FIELD(T_OrdrixDealRow, business_balance, Double),
  REPLY_FIELD(T_OrdrixDealRow, business_time, Int),
  REPLY_FIELD(T_OrdrixDealRow, business_no, Text),
  REPLY_FIELD(T_OrdrixDealRow, entrust_no, Text),
  REPLY_FIELD(T_OrdrixDealRow, real_type, Text),
  REPLY_FIELD(T_OrdrixDealRow, real_type_des, Text),
  REPLY_FIELD(T_OrdrixDealRow, real_status, Text),
  REPLY_FIELD(T_OrdrixDealRow, real_status_description, Text),
  REPLY_FIELD(T_OrdrixDealRow, entrust_way_str, Text),
  REPLY_FIELD(T_OrdrixDealRow, remark, Text),
  REPLY_FIELD(T_OrdrixDealRow, fund_account, Text),
  REPLY_FIELD(T_OrdrixDealRow, log_no, Text),
  REPLY_FIELD(T_OrdrixDealRow, entrust_amount, Double),
  REPLY_FIELD(T_OrdrixDealRow, opp_seat_no, Text),
  REPLY_FIELD(T_OrdrixDealRow, entrust_status, Text),
  REPLY_FIELD(T_OrdrixDealRow, entrust_status_des, Text),
};

const T_ReplyField kPositionRowFields[] = {
  REPLY_FIELD(T_OrdrixPositionRow, position_str, Text),
  REPLY_FIELD(T_OrdrixPositionRow, stock_account, Text),
  REPLY_FIELD(T_OrdrixPositionRow, exchange_type, Text),
  REPLY_FIELD(T_OrdrixPositionRow, exchange_name, Text),
  REPLY_FIELD(T_OrdrixPositionRow, stock_code, Text),
  REPLY_FIELD(T_OrdrixPositionRow, stock_name, Text),
  REPLY_FIELD(T_OrdrixPositionRow, stock_namegb, Text),
  REPLY_FIELD(T_OrdrixPositionRow, stock_namebig5, Text),
  REPLY_FIELD(T_OrdrixPositionRow, current_amount, Double),
  REPLY_FIELD(T_OrdrixPositionRow, cost_price, Double),
  REPLY_FIELD(T_OrdrixPositionRow, enable_amount, Double),
  REPLY_FIELD(T_OrdrixPositionRow, market_value, Double),
  REPLY_FIELD(T_OrdrixPositionRow, uncome_sell_amount, Double),
  REPLY_FIELD(T_OrdrixPositionRow, uncome_buy_amount, Double),
  REPLY_FIELD(T_OrdrixPositionRow, real_buy_amount, Double),
  REPLY_FIELD(T_OrdrixPositionRow, real_sell_amount, Double),
  REPLY_FIELD(T_OrdrixPositionRow, av_buy_price, Double),
  REPLY_FIELD(T_OrdrixPositionRow, keep_cost_price, Double),
  REPLY_FIELD(T_OrdrixPositionRow, close_price, Double),
  REPLY_FIELD(T_OrdrixPositionRow, income_balance, Double),
  REPLY_FIELD(T_OrdrixPositionRow, hand_flag, Text),
  REPLY_FIELD(T_OrdrixPositionRow, hand_flag_des, Text),
  REPLY_FIELD(T_OrdrixPositionRow, money_type, Text),
  REPLY_FIELD(T_OrdrixPositionRow, money_type_description, Text),
  REPLY_FIELD(T_OrdrixPositionRow, last_price, Double),
  REPLY_FIELD(T_OrdrixPositionRow, fund_account, Text),
};

const T_ReplyField kHistoryDealRowFields[] = {
  REPLY_FIELD(T_OrdrixHistoryDealRow, position_str, Text),
  REPLY_FIELD(T_OrdrixHistoryDealRow, stock_account, Text),
  REPLY_FIELD(T_OrdrixHistoryDealRow, exchange_type, Text),
  REPLY_FIELD(T_OrdrixHistoryDealRow, exchange_name, Text),
  REPLY_FIELD(T_OrdrixHistoryDealRow, stock_code, Text),
  REPLY_FIELD(T_OrdrixHistoryDealRow, stock_name, Text),
  REPLY_FIELD(T_OrdrixHistoryDealRow, stock_namegb, Text),
  REPLY_FIELD(T_OrdrixHistoryDealRow, stock_namebig5, Text),
  REPLY_FIELD(T_OrdrixHistoryDealRow, entrust_bs, Text),
  REPLY_FIELD(T_OrdrixHistoryDealRow, entrust_bs_description, Text),
  REPLY_FIELD(T_OrdrixHistoryDealRow, business_amount, Double),
  REPLY_FIELD(T_OrdrixHistoryDealRow, business_price, Double),
  REPLY_FIELD(T_OrdrixHistoryDealRow, business_balance, Double),
  REPLY_FIELD(T_OrdrixHistoryDealRow, business_time, Int),
  REPLY_FIELD(T_OrdrixHistoryDealRow, init_date, Int),
  REPLY_FIELD(T_OrdrixHistoryDealRow, business_no, Text),
  REPLY_FIELD(T_OrdrixHistoryDealRow, business_times, Int),
  REPLY_FIELD(T_OrdrixHistoryDealRow, seat_no, Text),
  REPLY_FIELD(T_OrdrixHistoryDealRow, entrust_way_str, Text),
  REPLY_FIELD(T_OrdrixHistoryDealRow, remark, Text),
  REPLY_FIELD(T_OrdrixHistoryDealRow, business_name, Text),
  REPLY_FIELD(T_OrdrixHistoryDealRow, business_name_en, Text),
  REPLY_FIELD(T_OrdrixHistoryDealRow, fund_account, Text),
  REPLY_FIELD(T_OrdrixHistoryDealRow, entrust_no, Text),
};

#undef REPLY_FIELD

#define REPLY_LAYOUT(function, T, fields) {function, (int)sizeof(T), fields, (int)(sizeof(fields) / sizeof(fields[0]))}

const T_ReplyLayout kLayouts[] = {
  REPLY_LAYOUT(201, T_OrdrixLoginInfo, kLoginInfoFields),
  REPLY_LAYOUT(301, T_OrdrixEntrustNo, kEntrustNoFields),
  REPLY_LAYOUT(409, T_OrdrixOrderPasswordFlag, kOrderPasswordFlagFields),
  REPLY_LAYOUT(401, T_OrdrixFundRow, kFundRowFields),
  REPLY_LAYOUT(402, T_OrdrixFundInfoRow, kFundInfoRowFields),
  REPLY_LAYOUT(501, T_OrdrixEntrustRow, kEntrustRowFields),
  REPLY_LAYOUT(502, T_OrdrixDealRow, kDealRowFields),
  REPLY_LAYOUT(504, T_OrdrixPositionRow, kPositionRowFields),
  REPLY_LAYOUT(602, T_OrdrixHistoryDealRow, kHistoryDealRowFields),
};
#undef REPLY_LAYOUT

}  // namespace

const T_ReplyLayout* FindReplyLayout(int function)
{
  for (const T_ReplyLayout& layout : kLayouts)
    if (layout.function == function)
      return &layout;
  return nullptr;
}

void StoreReplyField(const T_ReplyField& field, std::string_view value, char* record)
{
  char* target = record + field.offset;
  switch (field.kind)
  {
  case ReplyFieldKind::Text:
  {
    const size_t n = std::min(value.size(), (size_t)field.width - 1);
    if (n > 0)
      std::memcpy(target, value.data(), n);
    target[n] = 0;
    break;
  }
  case ReplyFieldKind::Int:
  {
    const int v = ParseTradeInt(value);
    std::memcpy(target, &v, sizeof(v));
    break;
  }
  case ReplyFieldKind::Double:
  {
    const double v = ParseTradeDouble(value);
    std::memcpy(target, &v, sizeof(v));
    break;
  }
  }
}

void FillReplyRow(const T_ReplyLayout& layout, const CTradeReplyTable& table, int row, char* record)
{
  for (int i = 0; i < layout.count; ++i)
  {
    const T_ReplyField& field = layout.fields[i];
    StoreReplyField(field, table.GetValueView(row, field.name), record);
  }
}

}  // namespace ordrix
