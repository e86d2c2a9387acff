/*
 * Writes holdings to the state file and reads them back from either of two layouts. Save knows
 * only the current layout, so loading an old record and saving it converts it. Load leans on
 * shared reader state: a transaction read earlier decides the layout, and without one a byte
 * further on in the record does. Its result names the layout and not success, so a cut record
 * shows only in the damage flag.
 */
#include "features/profitloss/ModleHoldings.h"

#include "features/profitloss/PlfCodec.h"
#include "features/profitloss/ProfitLossMarket.h"

CModleHoldings::CModleHoldings()
{
  SetTableName(L"tabHoldings");
}

bool CModleHoldings::InitTableHead()
{
  AddColumn(L"ProductCode", L"ModleHoldings_53_0", L"商品代码", 100);
  AddColumn(L"StickNums", L"ModleHoldings_58_0", L"现持股数/手数", 82);
  AddColumn(L"PayValue", L"ModleHoldings_63_0", L"实付金额", 78);
  AddColumn(L"BlanValue", L"ModleHoldings_68_0", L"平均成本", 80);
  AddColumn(L"BuyValue", L"ModleHoldings_73_0", L"市场价", 80);
  AddColumn(L"MarkValue", L"ModleHoldings_78_0", L"市值", 80);
  AddColumn(L"WinValue", L"ModleHoldings_83_0", L"已实现盈亏", 80);
  AddColumn(L"BadValue", L"ModleHoldings_88_0", L"未实现盈亏", 100);
  return true;
}

// Holdings record, current layout (little-endian):
//   text ProductCode | i32 StickNums | f64 PayValue | f64 Reserved | f64 BlanValue | f64 BuyValue |
//   f64 MarkValue | f64 WinValue | f64 BadValue | u8 PerUnitFeeMode | f64 ExchangeRate | text GroupTag
// Old layout (read only): ProductCode, StickNums, seven f32 for PayValue .. BadValue, GroupTag.
bool CModleHoldings::Save(CFile* file) const
{
  return plf::WriteText(file, m_StrProductCode) && plf::WriteInt32(file, m_iStickNums) &&
         plf::WriteFloat64(file, m_dPayValue) && plf::WriteFloat64(file, m_dReserved) &&
         plf::WriteFloat64(file, m_dBlanValue) && plf::WriteFloat64(file, m_dBuyValue) &&
         plf::WriteFloat64(file, m_dMarkValue) && plf::WriteFloat64(file, m_dWinValue) &&
         plf::WriteFloat64(file, m_dBadValue) && plf::WriteUInt8(file, m_bPerUnitFeeMode ? 1 : 0) &&
         plf::WriteFloat64(file, m_dExchangeRate) && plf::WriteText(file, m_StrGroupTag);
}

bool CModleHoldings::Load(CFile* file)
{
  CString product;
  // True here is no sign of a complete record: the layout is not known yet, and the damage flag
  // tells the caller to drop it.
  if (!plf::ReadText(file, product) || !plf::ReadInt32(file, m_iStickNums)) return true;
  m_StrProductCode = CProfitLossMarket::CurrentProductText(product);

  bool old = g_PlfFileState.m_bOldFormat;
  if (!g_PlfFileState.m_bTransactionSeen) {
    uint8_t marker = 0xFF;
    // Seven f64 follow StickNums, 7 * 8 = 56 bytes, so offset 56 lands on PerUnitFeeMode, which
    // Save writes as 0 or 1. A peek past the end counts as old.
    old = !(plf::PeekByte(file, 56, marker) && marker <= 1);
  }
  if (!old) {
    uint8_t perUnit = 0;
    // The chain stops at the first field that fails; the fields behind it keep their values.
    plf::ReadFloat64(file, m_dPayValue) && plf::ReadFloat64(file, m_dReserved) &&
        plf::ReadFloat64(file, m_dBlanValue) && plf::ReadFloat64(file, m_dBuyValue) &&
        plf::ReadFloat64(file, m_dMarkValue) && plf::ReadFloat64(file, m_dWinValue) &&
        plf::ReadFloat64(file, m_dBadValue) && plf::ReadUInt8(file, perUnit) &&
        plf::ReadFloat64(file, m_dExchangeRate) && plf::ReadText(file, m_StrGroupTag);
    m_bPerUnitFeeMode = perUnit != 0;
    return true;
  }
  float values[7] = {};
  for (float& value : values)
    if (!plf::ReadFloat32(file, value)) return false;
  m_dPayValue = values[0];
  m_dReserved = values[1];
  m_dBlanValue = values[2];
  m_dBuyValue = values[3];
  m_dMarkValue = values[4];
  m_dWinValue = values[5];
  m_dBadValue = values[6];
  m_bPerUnitFeeMode = false;
  plf::ReadText(file, m_StrGroupTag);
  return false;
}
