#include "libs/ordrixapi/detail/RequestLayouts.h"

#include <cstddef>
#include <cstring>
#include <string_view>

#include "libs/ordrixapi/OrdrixApi.h"
#include "libs/ordrixapi/detail/TradeNumbers.h"
#include "libs/ordrixapi/detail/TradePacket.h"
#include "libs/ordrixapi/detail/TradeRequestTable.h"

namespace ordrix {

namespace {

#define REQUEST_FIELD(T, f, kind) {#f, RequestFieldKind::kind, (int)offsetof(T, f), (int)sizeof(T::f)}

const T_RequestField kLoginFields[] = {
  REQUEST_FIELD(T_OrdrixLoginReq, account, Text),
  REQUEST_FIELD(T_OrdrixLoginReq, password, Text),
  REQUEST_FIELD(T_OrdrixLoginReq, branch_no, Text),
  REQUEST_FIELD(T_OrdrixLoginReq, account_type, Text),
  {"op_station", RequestFieldKind::Station, 0, 0},
  REQUEST_FIELD(T_OrdrixLoginReq, language_type, Text),
};

const T_RequestField kChangePasswordFields[] = {
  REQUEST_FIELD(T_OrdrixChangePasswordReq, branch_no, Text),
  REQUEST_FIELD(T_OrdrixChangePasswordReq, fund_account, Text),
  REQUEST_FIELD(T_OrdrixChangePasswordReq, password, Text),
  REQUEST_FIELD(T_OrdrixChangePasswordReq, password_type, Text),
  REQUEST_FIELD(T_OrdrixChangePasswordReq, new_password, Text),
  {"op_station", RequestFieldKind::Station, 0, 0},
  REQUEST_FIELD(T_OrdrixChangePasswordReq, language_type, Text),
};

const T_RequestField kQueryFundFields[] = {
  REQUEST_FIELD(T_OrdrixQueryFundReq, password, Text),
  REQUEST_FIELD(T_OrdrixQueryFundReq, branch_no, Text),
  REQUEST_FIELD(T_OrdrixQueryFundReq, fund_account, Text),
  REQUEST_FIELD(T_OrdrixQueryFundReq, money_type, Text),
  REQUEST_FIELD(T_OrdrixQueryFundReq, exchange_type, Text),
  {"op_station", RequestFieldKind::Station, 0, 0},
  REQUEST_FIELD(T_OrdrixQueryFundReq, language_type, Text),
};

const T_RequestField kQueryFundInfoFields[] = {
  REQUEST_FIELD(T_OrdrixQueryFundInfoReq, operator_no, Text),
  REQUEST_FIELD(T_OrdrixQueryFundInfoReq, branch_no, Text),
  REQUEST_FIELD(T_OrdrixQueryFundInfoReq, fund_account, Text),
  REQUEST_FIELD(T_OrdrixQueryFundInfoReq, money_type, Text),
  REQUEST_FIELD(T_OrdrixQueryFundInfoReq, exchange_type, Text),
  {"op_station", RequestFieldKind::Station, 0, 0},
  REQUEST_FIELD(T_OrdrixQueryFundInfoReq, language_type, Text),
};

const T_RequestField kEntrustFields[] = {
  REQUEST_FIELD(T_OrdrixEntrustReq, branch_no, Text),
  REQUEST_FIELD(T_OrdrixEntrustReq, fund_account, Text),
  REQUEST_FIELD(T_OrdrixEntrustReq, exchange_type, Text),
  REQUEST_FIELD(T_OrdrixEntrustReq, stock_account, Text),
  REQUEST_FIELD(T_OrdrixEntrustReq, stock_code, Text),
  REQUEST_FIELD(T_OrdrixEntrustReq, entrust_amount, Price),
  REQUEST_FIELD(T_OrdrixEntrustReq, entrust_price, Price),
  REQUEST_FIELD(T_OrdrixEntrustReq, entrust_bs, Text),
  REQUEST_FIELD(T_OrdrixEntrustReq, entrust_prop, Text),
  {"op_station", RequestFieldKind::Station, 0, 0},
  REQUEST_FIELD(T_OrdrixEntrustReq, order_password_used, Int),
  REQUEST_FIELD(T_OrdrixEntrustReq, order_password, Text),
  REQUEST_FIELD(T_OrdrixEntrustReq, client_id, Text),
  REQUEST_FIELD(T_OrdrixEntrustReq, stock_type, Text),
  REQUEST_FIELD(T_OrdrixEntrustReq, language_type, Text),
};

const T_RequestField kCancelEntrustFields[] = {
  REQUEST_FIELD(T_OrdrixCancelEntrustReq, branch_no, Text),
  REQUEST_FIELD(T_OrdrixCancelEntrustReq, fund_account, Text),
  REQUEST_FIELD(T_OrdrixCancelEntrustReq, exchange_type, Text),
  REQUEST_FIELD(T_OrdrixCancelEntrustReq, stock_code, Text),
  REQUEST_FIELD(T_OrdrixCancelEntrustReq, entrust_amount, Price),
  REQUEST_FIELD(T_OrdrixCancelEntrustReq, entrust_price, Price),
  REQUEST_FIELD(T_OrdrixCancelEntrustReq, batch_flag, Text),
  REQUEST_FIELD(T_OrdrixCancelEntrustReq, entrust_no_first, Text),
  REQUEST_FIELD(T_OrdrixCancelEntrustReq, entrust_no, Text),
  REQUEST_FIELD(T_OrdrixCancelEntrustReq, cancel_type, Text),
  {"op_station", RequestFieldKind::Station, 0, 0},
  REQUEST_FIELD(T_OrdrixCancelEntrustReq, stock_type, Text),
  REQUEST_FIELD(T_OrdrixCancelEntrustReq, entrust_bs, Text),
  REQUEST_FIELD(T_OrdrixCancelEntrustReq, language_type, Text),
};

const T_RequestField kQueryEntrustsFields[] = {
  REQUEST_FIELD(T_OrdrixQueryEntrustsReq, branch_no, Text),
  REQUEST_FIELD(T_OrdrixQueryEntrustsReq, fund_account, Text),
  REQUEST_FIELD(T_OrdrixQueryEntrustsReq, exchange_type, Text),
  REQUEST_FIELD(T_OrdrixQueryEntrustsReq, stock_account, Text),
  REQUEST_FIELD(T_OrdrixQueryEntrustsReq, stock_code, Text),
  REQUEST_FIELD(T_OrdrixQueryEntrustsReq, query_direction, Text),
  REQUEST_FIELD(T_OrdrixQueryEntrustsReq, request_num, Int),
  REQUEST_FIELD(T_OrdrixQueryEntrustsReq, position_str, Text),
  {"op_station", RequestFieldKind::Station, 0, 0},
  REQUEST_FIELD(T_OrdrixQueryEntrustsReq, cancel_type, Text),
  REQUEST_FIELD(T_OrdrixQueryEntrustsReq, language_type, Text),
};

const T_RequestField kQueryDealsFields[] = {
  REQUEST_FIELD(T_OrdrixQueryDealsReq, branch_no, Text),
  REQUEST_FIELD(T_OrdrixQueryDealsReq, fund_account, Text),
  REQUEST_FIELD(T_OrdrixQueryDealsReq, exchange_type, Text),
  REQUEST_FIELD(T_OrdrixQueryDealsReq, stock_account, Text),
  REQUEST_FIELD(T_OrdrixQueryDealsReq, stock_code, Text),
  REQUEST_FIELD(T_OrdrixQueryDealsReq, client_id, Text),
  REQUEST_FIELD(T_OrdrixQueryDealsReq, query_direction, Text),
  REQUEST_FIELD(T_OrdrixQueryDealsReq, query_mode, Text),
  REQUEST_FIELD(T_OrdrixQueryDealsReq, request_num, Int),
  REQUEST_FIELD(T_OrdrixQueryDealsReq, position_str, Text),
  {"op_station", RequestFieldKind::Station, 0, 0},
  REQUEST_FIELD(T_OrdrixQueryDealsReq, language_type, Text),
  REQUEST_FIELD(T_OrdrixQueryDealsReq, entrust_no, Text),
};

const T_RequestField kQueryHistoryDealsFields[] = {
  REQUEST_FIELD(T_OrdrixQueryHistoryDealsReq, branch_no, Text),
  REQUEST_FIELD(T_OrdrixQueryHistoryDealsReq, fund_account, Text),
  REQUEST_FIELD(T_OrdrixQueryHistoryDealsReq, exchange_type, Text),
  REQUEST_FIELD(T_OrdrixQueryHistoryDealsReq, stock_account, Text),
  REQUEST_FIELD(T_OrdrixQueryHistoryDealsReq, stock_code, Text),
  REQUEST_FIELD(T_OrdrixQueryHistoryDealsReq, query_direction, Text),
  REQUEST_FIELD(T_OrdrixQueryHistoryDealsReq, query_mode, Text),
  REQUEST_FIELD(T_OrdrixQueryHistoryDealsReq, request_num, Int),
  REQUEST_FIELD(T_OrdrixQueryHistoryDealsReq, position_str, Text),
  REQUEST_FIELD(T_OrdrixQueryHistoryDealsReq, start_date, Int),
  REQUEST_FIELD(T_OrdrixQueryHistoryDealsReq, end_date, Int),
  {"op_station", RequestFieldKind::Station, 0, 0},
  REQUEST_FIELD(T_OrdrixQueryHistoryDealsReq, language_type, Text),
};

const T_RequestField kQueryPositionsFields[] = {
  REQUEST_FIELD(T_OrdrixQueryPositionsReq, branch_no, Text),
  REQUEST_FIELD(T_OrdrixQueryPositionsReq, fund_account, Text),
  REQUEST_FIELD(T_OrdrixQueryPositionsReq, exchange_type, Text),
  REQUEST_FIELD(T_OrdrixQueryPositionsReq, stock_account, Text),
  REQUEST_FIELD(T_OrdrixQueryPositionsReq, stock_code, Text),
  REQUEST_FIELD(T_OrdrixQueryPositionsReq, query_direction, Text),
  REQUEST_FIELD(T_OrdrixQueryPositionsReq, query_mode, Text),
  REQUEST_FIELD(T_OrdrixQueryPositionsReq, request_num, Int),
  REQUEST_FIELD(T_OrdrixQueryPositionsReq, position_str, Text),
  {"op_station", RequestFieldKind::Station, 0, 0},
  REQUEST_FIELD(T_OrdrixQueryPositionsReq, language_type, Text),
};

const T_RequestField kQueryOrderPasswordFlagFields[] = {
  REQUEST_FIELD(T_OrdrixOrderPasswordFlagReq, branch_no, Text),
  REQUEST_FIELD(T_OrdrixOrderPasswordFlagReq, client_id, Text),
  {"op_station", RequestFieldKind::Station, 0, 0},
  REQUEST_FIELD(T_OrdrixOrderPasswordFlagReq, fund_account, Text),
  REQUEST_FIELD(T_OrdrixOrderPasswordFlagReq, language_type, Text),
};

const T_RequestField kLogoutFields[] = {
  REQUEST_FIELD(T_OrdrixLogoutReq, branch_no, Text),
  REQUEST_FIELD(T_OrdrixLogoutReq, fund_account, Text),
  {"op_station", RequestFieldKind::Station, 0, 0},
  REQUEST_FIELD(T_OrdrixLogoutReq, language_type, Text),
};

#undef REQUEST_FIELD

#define REQUEST_LAYOUT(function, fields) {function, fields, (int)(sizeof(fields) / sizeof(fields[0]))}
const T_RequestLayout kLayouts[] = {
  REQUEST_LAYOUT(kFunctionLogin, kLoginFields),
  REQUEST_LAYOUT(kFunctionChangePassword, kChangePasswordFields),
  REQUEST_LAYOUT(kFunctionQueryFund, kQueryFundFields),
  REQUEST_LAYOUT(kFunctionQueryFundInfo, kQueryFundInfoFields),
  REQUEST_LAYOUT(kFunctionEntrust, kEntrustFields),
  REQUEST_LAYOUT(kFunctionCancelEntrust, kCancelEntrustFields),
  REQUEST_LAYOUT(kFunctionQueryEntrusts, kQueryEntrustsFields),
  REQUEST_LAYOUT(kFunctionQueryDeals, kQueryDealsFields),
  REQUEST_LAYOUT(kFunctionQueryHistoryDeals, kQueryHistoryDealsFields),
  REQUEST_LAYOUT(kFunctionQueryPositions, kQueryPositionsFields),
  REQUEST_LAYOUT(kFunctionOrderPasswordFlag, kQueryOrderPasswordFlagFields),
  REQUEST_LAYOUT(kFunctionLogout, kLogoutFields),
};
#undef REQUEST_LAYOUT

}  // namespace

const T_RequestLayout* FindRequestLayout(int function)
{
  for (const T_RequestLayout& layout : kLayouts)
    if (layout.function == function)
      return &layout;
  return nullptr;
}

bool WriteRequestRow(const T_RequestLayout& layout, const void* record, const char* station,
                     CTradeRequestTable& table)
{
  const char* bytes = static_cast<const char*>(record);
  bool ok = true;
  for (int i = 0; i < layout.count; ++i)
  {
    const T_RequestField& field = layout.fields[i];
    const char* at = bytes + field.offset;
    table.AddField(field.name);
    switch (field.kind)
    {
    case RequestFieldKind::Text:
      ok = table.AddValue(std::string_view(at, strnlen(at, (size_t)field.width))) && ok;
      break;
    case RequestFieldKind::Int:
    {
      int value = 0;
      std::memcpy(&value, at, sizeof(value));
      ok = table.AddValue(FormatTradeInt(value)) && ok;
      break;
    }
    case RequestFieldKind::Price:
    {
      double value = 0;
      std::memcpy(&value, at, sizeof(value));
      ok = table.AddValue(FormatTradeFixed4(value)) && ok;
      break;
    }
    case RequestFieldKind::Station:
      ok = table.AddValue(station) && ok;
      break;
    }
  }
  return ok;
}

}  // namespace ordrix
