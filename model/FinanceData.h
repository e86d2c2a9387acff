#pragma once
// CFinanceData: the company and market figures of one merchandise, parsed from the public finance file
// (kind 1, cached as "fnc"). Parsing is an update: a figure that a file leaves out or sends as 0 keeps
// its value. Runs on the UI thread.
//
// The record carries 100 float figures, indexed by EFinanceFigure in stored order; figures without a
// name here are carried for the views that label them.

#include <cstddef>
#include <cstdint>

#include "platform/core/String.h"

// Indices of the named figures in CFinanceData::m_afFigures.
enum EFinanceFigure
{
  EFFMarketValue = 3,       // 市值
  EFFAllCapital = 4,        // 总股本 (report key AllCapital, shown in units of 10000)
  EFFCircAsset = 5,         // 流通股本
  EFFAllAsset = 6,          // 总资产
  EFFFlowDebt = 7,          // 流动负债
  EFFPerFund = 8,           // 每股公积金
  EFFBusinessProfit = 9,    // 营业利益
  EFFPerNoDistribute = 10,  // 每股未分配
  EFFPerIncomeYear = 11,    // 每股收益
  EFFPerPureAsset = 12,     // 每股净资产
  EFFChPerPureAsset = 13,   // 调整每股净资产
  EFFDorRightRate = 14,     // 股东权益比
  EFFNeverFilled = 15,      // the one-byte stored field in its place is read and dropped
  EFFHigh52Week = 18,       // 52周高
  EFFLow52Week = 19,        // 52周低
  EFFMa10 = 24,             // 十天均线
  EFFMa50 = 26,             // 五十天均线
  EFFOscillator10 = 29,     // 十天摆动指数
  EFFStrength10 = 30,       // 十天强弱指数
  EFFPriceEarnings = 31,    // 市盈率
  EFFYield = 34,            // 周息
  EFFPricePerAsset = 37,    // 股价/每股资产
  EFFPricePerCash = 38,     // 股价/每股现金
  EFFPricePerDebt = 39,     // 股价/每股负债
  EFFCurrentRatio = 61,     // 流动比率
  EFFReturnOnAssets = 68,   // 总资产回报率
  EFFPayoutRatio = 72,      // 派息比率
  EFFConversionRatio = 73,  // 换股比率 (兑换率)
  EFFLeverage = 74,         // 杠杆
  EFFPremium = 75,          // 溢价
  EFFStreetVolume = 76,     // 街货量
  EFFStreetRatio = 77,      // 街货%
  EFFIssuedAmount = 78,     // 已发行金额 (warrants)
  EFFCostIncome = 79,       // 成本/收入
  EFFCount = 100,

  // The same record as the fundamentals panel names it: figure 0 is the divisor of the statement figures,
  // figure k the k-th float of the record's list; names not given above.
  EFFUnit = 0,
  EFFIndexWeightPct = 1,
  EFFIndexPointsPerTick = 2,
  EFFIssuedShares = EFFAllCapital,
  EFFTotalAssets = EFFAllAsset,
  EFFCurrentLiabilities = EFFFlowDebt,
  EFFOperatingProfit = EFFBusinessProfit,
  EFFEarningsPerShare = EFFPerIncomeYear,
  EFFNavPerShare = EFFPerPureAsset,
  EFFYearHigh = 16,
  EFFYearLow = 17,
  EFFChange52WeekPct = 20,
  EFFRelativeToHsiPct = 21,
  EFFAvgVolumeThisYear = 22,
  EFFAvgTurnoverThisYear = 23,
  EFFPeRatio = EFFPriceEarnings,
  EFFPeHigh = 32,
  EFFPeLow = 33,
  EFFYieldPct = EFFYield,
  EFFYieldHigh = 35,
  EFFYieldLow = 36,
  EFFPriceToNav = EFFPricePerAsset,
  EFFPriceToCash = EFFPricePerCash,
  EFFPriceToDebt = EFFPricePerDebt,
  EFFEpsGrowth = 40,
  EFFDividendPerShare = 41,
  EFFCashPerShare = 42,
  EFFDebtPerShare = 43,
  EFFCashFlowPerShare = 44,
  EFFTurnover = 45,
  EFFExceptionalItems = 46,
  EFFProfitBeforeTax = 47,
  EFFTax = 48,
  EFFProfitAttributable = 49,
  EFFDepreciation = 50,
  EFFLoanInterest = 51,
  EFFInterestCapitalised = 52,
  EFFFixedAssets = 53,
  EFFInvestments = 54,
  EFFCurrentAssets = 55,
  EFFCashAndBank = 56,
  EFFInventory = 57,
  EFFShortTermDebt = 58,
  EFFLongTermDebt = 59,
  EFFShareholdersEquity = 60,
  EFFQuickRatio = 62,
  EFFLongDebtToEquityPct = 63,
  EFFTotalDebtToEquityPct = 64,
  EFFTotalDebtToCapitalPct = 65,
  EFFNetDebtToEquityPct = 66,
  EFFReturnOnEquityPct = 67,
  EFFReturnOnAssetsPct = EFFReturnOnAssets,
  EFFOperatingMarginPct = 69,
  EFFProfitMarginPct = 70,
  EFFInventoryTurnover = 71,
  EFFPayoutRatioPct = EFFPayoutRatio,
  EFFCapitalAdequacyPct = 78,
  EFFCostToIncomePct = EFFCostIncome,
  EFFLoanGrowthPct = 80,
  EFFDepositGrowthPct = 81,
  EFFLiquidAssetsToDepositsPct = 82,
  EFFLoansToDepositsPct = 83,
  EFFLoansToEquity = 84,
  EFFLoansToAssetsPct = 85,
  EFFDepositsToEquity = 86,
  EFFDepositsToAssetsPct = 87,
  EFFReturnOnLoansPct = 88,
  EFFReturnOnDepositsPct = 89,
  EFFNetInterestIncome = 90,
  EFFOtherOperatingIncome = 91,
  EFFOperatingExpenses = 92,
  EFFBadDebtProvision = 93,
  EFFAssetDisposals = 94,
  EFFLoans = 95,
  EFFCashAndShortTermFunds = 96,
  EFFOtherCurrentAssets = 97,
  EFFDeposits = 98,
  EFFOtherCurrentLiabilities = 99,
};

class CFinanceData
{
public:
  CFinanceData() = default;

  // Stored finance record (little-endian):
  //   0 u16 total length   2 u16 header length (where the fields begin)   4 u16 header word 3
  //   6 17 bytes of text (not kept)   23 four u32 presence masks w0..w3
  //   header length: the present fields in the order w0 bit 0..31, w1, w2, w3 bits 0..7
  // Widths: w0 bit 0 text 8; bits 2, 3 text 32; bit 4 text 20; bit 19 one byte (dropped); every other
  // bit of w0, w1, w2 and bits 0..7 of w3 a 4-byte float. Texts are GBK, zero-filled.
  static constexpr int kHeaderSize = 39;
  // Fills the record from a stored record. Returns the bytes used (header length plus the present
  // fields), 0 when the record is malformed (then nothing changes), -1 for null bytes or a length below 1.
  int Parse(const uint8_t* bytes, int length);

  int m_iHeaderWord3 = 0;  // the stored header's third word
  CString m_StrText0;      // not filled by the parser
  CString m_StrText1;      // w0 bit 0
  CString m_StrText2;      // w0 bit 2
  CString m_StrText3;      // w0 bit 3
  CString m_StrText4;      // w0 bit 4
  float m_afFigures[EFFCount] = {};

  // The texts as the fundamentals panel names them: the currency of the statement figures ("HKD", "USD", …),
  // the latest results, the fiscal year and the index membership.
  const CString& GetCurrencyCode() const { return m_StrText1; }
  const CString& GetLatestResults() const { return m_StrText2; }
  const CString& GetFiscalYear() const { return m_StrText3; }
  const CString& GetIndexMembership() const { return m_StrText4; }
  // The divisor of the statement figures (1000, 1000000, …); 0 when the record sent none.
  float GetUnit() const { return m_afFigures[EFFUnit]; }
  float Figure(EFinanceFigure e) const { return m_afFigures[e]; }
};

// The share-capital figures of a finance record that the quote panels show; all 0 without a record.
struct T_ShareCapital
{
  float m_fTotalShares = 0;        // total share capital, in shares
  float m_fCircShares = 0;         // circulating share capital, in shares
  float m_fEarningsPerShare = 0;
  float m_fNetAssetsPerShare = 0;
};

inline T_ShareCapital ReadShareCapital(const CFinanceData* pFinance)
{
  T_ShareCapital out;
  if (!pFinance) return out;
  out.m_fTotalShares = pFinance->m_afFigures[EFFAllCapital];
  out.m_fCircShares = pFinance->m_afFigures[EFFCircAsset];
  out.m_fEarningsPerShare = pFinance->m_afFigures[EFFPerIncomeYear];
  out.m_fNetAssetsPerShare = pFinance->m_afFigures[EFFPerPureAsset];
  return out;
}
