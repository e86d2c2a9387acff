/*
 * Writes and reads the realised results, with amounts in single precision and one layout. The file
 * holds no field names, so Save and Load must list the same fields with the same widths in the
 * same order. Unlike the holdings, these records neither consult nor change the old-format flag.
 */
#include "features/profitloss/ModleProfitLoss.h"

#include "features/profitloss/PlfCodec.h"

CModleProfitLoss::CModleProfitLoss()
{
  SetTableName(L"tabProfitLoss");
}

bool CModleProfitLoss::InitTableHead()
{
  AddColumn(L"ProductCode", L"ModleProfitLoss_105_0", L"商品代码", 100);
  AddColumn(L"StickNums", L"ModleProfitLoss_111_0", L"平仓股数", 70);
  AddColumn(L"PayValue", L"ModleProfitLoss_116_0", L"买入成本", 70);
  AddColumn(L"SellValue", L"ModleProfitLoss_121_0", L"卖出价格", 70);
  AddColumn(L"ProfitlossValue", L"ModleProfitLoss_126_0", L"盈亏", 70);
  AddColumn(L"BuyHandValue", L"ModleProfitLoss_131_0", L"买入手续费", 70);
  AddColumn(L"SellHandValue", L"ModleProfitLoss_136_0", L"卖出手续费", 70);
  AddColumn(L"FlValue", L"ModleProfitLoss_141_0", L"实际盈亏", 70);
  AddColumn(L"StrDateTime", L"ModleProfitLoss_146_0", L"平仓日期", 80);
  AddColumn(L"TrnsID", L"ModleProfitLoss_146_0", L" ", 80);
  return true;
}

// Profit-and-loss record (little-endian): text ProductCode | i32 StickNums | f32 PayValue | f32 SellValue |
//   f32 ProfitlossValue | f32 BuyHandValue | f32 SellHandValue | f32 FlValue | text StrDateTime | i32 TrnsID
bool CModleProfitLoss::Save(CFile* file) const
{
  // Evaluation stops at the first failed write, so false can leave part of a record in the file.
  return plf::WriteText(file, m_StrProductCode) && plf::WriteInt32(file, m_iStickNums) &&
         plf::WriteFloat32(file, m_fPayValue) && plf::WriteFloat32(file, m_fSellValue) &&
         plf::WriteFloat32(file, m_fProfitlossValue) && plf::WriteFloat32(file, m_fBuyHandValue) &&
         plf::WriteFloat32(file, m_fSellHandValue) && plf::WriteFloat32(file, m_fFlValue) &&
         plf::WriteText(file, m_StrDateTime) && plf::WriteInt32(file, m_iTrnsID);
}

bool CModleProfitLoss::Load(CFile* file)
{
  // A cut record keeps the fields read before the cut and the previous values in the rest. True
  // comes back either way, so a caller has to look at the damage flag before using the record.
  plf::ReadText(file, m_StrProductCode) && plf::ReadInt32(file, m_iStickNums) &&
      plf::ReadFloat32(file, m_fPayValue) && plf::ReadFloat32(file, m_fSellValue) &&
      plf::ReadFloat32(file, m_fProfitlossValue) && plf::ReadFloat32(file, m_fBuyHandValue) &&
      plf::ReadFloat32(file, m_fSellHandValue) && plf::ReadFloat32(file, m_fFlValue) &&
      plf::ReadText(file, m_StrDateTime) && plf::ReadInt32(file, m_iTrnsID);
  return true;
}
