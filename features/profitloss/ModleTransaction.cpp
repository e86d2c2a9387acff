#include "features/profitloss/ModleTransaction.h"

#include <cmath>

#include "features/profitloss/PlfCodec.h"
#include "features/profitloss/ProfitLossMarket.h"

CModleTransaction::CModleTransaction()
{
  SetTableName(L"tabTransaction");
}

bool CModleTransaction::InitTableHead()
{
  AddColumn(L"ProductCode", L"ModleTransaction_56_0", L"商品代码", 100);
  AddColumn(L"StrDateTime", L"ModleTransaction_62_0", L"日期", 75);
  AddColumn(L"BuyOrSell", L"ModleTransaction_68_0", L"买/卖", 40);
  AddColumn(L"StickNums", L"ModleTransaction_74_0", L"股数/手数", 60);
  AddColumn(L"BuyValue", L"ModleTransaction_78_0", L"成交价", 60);
  AddColumn(L"HandLV", L"ModleTransaction_84_0", L"(单手)手续费(率)", 96);
  AddColumn(L"HandValue", L"ModleTransaction_90_0", L"手续费", 60);
  AddColumn(L"PayValue", L"ModleTransaction_96_0", L"实付金额", 70);
  AddColumn(L"GetValue", L"ModleTransaction_102_0", L"实收金额", 70);
  AddColumn(L"DesText", L"ModleTransaction_108_0", L"附注", 50);
  return true;
}

// Transaction record, current layout (little-endian):
//   text ProductCode | text StrDateTime | u8 BuyOrSell | i32 StickNums | f64 BuyValue | f64 HandValue |
//   f64 HandLV | f64 PayValue | f64 GetValue | f64 ExchangeRate | f64 PerUnitFee | u8 PerUnitFeeMode |
//   f64 MinFee | f64 StampDutyRate | text DesText | i32 ID | text TradeKey
// Old layout (read only): the first four fields, five f32 (price, fee / 10, fee rate, paid, received), then
// DesText, ID and TradeKey. The byte 56 bytes behind StickNums tells them apart: PerUnitFeeMode (0 or 1) in the
// current layout, a byte inside a float in the old one.
bool CModleTransaction::Save(CFile* file) const
{
  return plf::WriteText(file, m_StrProductCode) && plf::WriteText(file, m_StrDateTime) &&
         plf::WriteUInt8(file, m_bBuyOrSell ? 1 : 0) && plf::WriteInt32(file, m_iStickNums) &&
         plf::WriteFloat64(file, m_dBuyValue) && plf::WriteFloat64(file, m_dHandValue) &&
         plf::WriteFloat64(file, m_dHandLV) && plf::WriteFloat64(file, m_dPayValue) &&
         plf::WriteFloat64(file, m_dGetValue) && plf::WriteFloat64(file, m_dExchangeRate) &&
         plf::WriteFloat64(file, m_dPerUnitFee) && plf::WriteUInt8(file, m_bPerUnitFeeMode ? 1 : 0) &&
         plf::WriteFloat64(file, m_dMinFee) && plf::WriteFloat64(file, m_dStampDutyRate) &&
         plf::WriteText(file, m_StrDesText) && plf::WriteInt32(file, m_iID) && plf::WriteText(file, m_StrTradeKey);
}

namespace {

// The old layout's fee and rate, cut to three decimals.
double RoundOldFee(double value)
{
  return std::trunc((value + 0.00055) * 1000) / 1000;
}

}  // namespace

bool CModleTransaction::Load(CFile* file)
{
  g_PlfFileState.m_bOldFormat = false;
  g_PlfFileState.m_bTransactionSeen = true;
  CString product;
  uint8_t direction = 0;
  if (!plf::ReadText(file, product) || !plf::ReadText(file, m_StrDateTime) || !plf::ReadUInt8(file, direction) ||
      !plf::ReadInt32(file, m_iStickNums))
    return true;
  m_StrProductCode = CProfitLossMarket::CurrentProductText(product);
  m_bBuyOrSell = direction != 0;

  uint8_t marker = 0xFF;
  const bool current = plf::PeekByte(file, 56, marker) && marker <= 1;
  if (current) {
    uint8_t perUnit = 0;
    plf::ReadFloat64(file, m_dBuyValue) && plf::ReadFloat64(file, m_dHandValue) &&
        plf::ReadFloat64(file, m_dHandLV) && plf::ReadFloat64(file, m_dPayValue) &&
        plf::ReadFloat64(file, m_dGetValue) && plf::ReadFloat64(file, m_dExchangeRate) &&
        plf::ReadFloat64(file, m_dPerUnitFee) && plf::ReadUInt8(file, perUnit) &&
        plf::ReadFloat64(file, m_dMinFee) && plf::ReadFloat64(file, m_dStampDutyRate) &&
        plf::ReadText(file, m_StrDesText) && plf::ReadInt32(file, m_iID) && plf::ReadText(file, m_StrTradeKey);
    m_bPerUnitFeeMode = perUnit != 0;
    return true;
  }

  g_PlfFileState.m_bOldFormat = true;
  m_bPerUnitFeeMode = false;
  float price = 0, fee = 0, rate = 0, paid = 0, received = 0;
  if (!plf::ReadFloat32(file, price) || !plf::ReadFloat32(file, fee) || !plf::ReadFloat32(file, rate) ||
      !plf::ReadFloat32(file, paid) || !plf::ReadFloat32(file, received))
    return false;
  m_dBuyValue = price;
  m_dHandValue = RoundOldFee((double)fee * 10);
  m_dHandLV = RoundOldFee(rate);
  m_dPayValue = paid;
  m_dGetValue = received;
  // The amount of the trade's own side is worked out again from the price as stored.
  if (m_bBuyOrSell)
    m_dGetValue = m_iStickNums * (double)price - m_dHandValue;
  else
    m_dPayValue = m_iStickNums * (double)price + m_dHandValue;
  plf::ReadText(file, m_StrDesText) && plf::ReadInt32(file, m_iID) && plf::ReadText(file, m_StrTradeKey);
  return false;
}
