#pragma once
// CMerchInfo: the static description of one merchandise as the merchandise-list answer delivers it, and
// the first part of every CMerch. Value type; copying copies all 25 members.
//
// The numbered members are carried for the views. Counting the code as text 1, the display name groups
// are texts 6, 8, 4 (m_StrText5, m_StrText7, m_StrText3) and texts 5, 7, 3 (m_StrName, m_StrText6,
// m_StrEnName); m_StrText1 is the alternative code.

#include "platform/core/String.h"

class CMerchInfo
{
public:
  CMerchInfo() = default;

  // Named readers of the numbered members the views use.
  // Strike price of an option or warrant (float 1), with the merchandise's price decimals.
  float GetStrikePrice() const { return m_fFloat1; }
  // Maturity date as yyyymmdd (int 5); 0 when there is none.
  int GetMaturityDate() const { return m_iInt5; }
  // Named fields of the numbered members (the bit of the merchandise-list record that carries each):
  // lot size = int 2 (bit 8), spread-table code = text 11 (bit 15), information flag word = int 8 (bit 20;
  // 0x100: a single-merchandise quote page takes the merchandise).
  int GetLotSize() const { return m_iInt2; }
  // The trading window's names: the second code is the alternative code (text 1, bit 0), the code the
  // trading gateway knows the merchandise by; the trading unit is the lot size. The spread-table code is
  // the one the quote pages read (text 11, bit 15), which the quote server fills for the merchandise
  // it serves a spread table to.
  const CString& GetSecondCode() const { return m_StrText1; }
  int GetTradingUnit() const { return m_iInt2; }
  const CString& GetSpreadTableCode() const { return m_StrText11; }
  int GetInfoFlags() const { return m_iInt8; }
  // The fundamentals layout (int 7, the record's second single byte, bit 19): 1 an ordinary company, 2 a
  // bank, any other value no fundamentals.
  int GetFinanceKind() const { return m_iInt7; }
  // Futures: the class code the contracts of one class share ("HSI", text 8, bit 12 of the list record), the
  // kind number ("4" an index future, text 9, bit 13), the expiry (GetMaturityDate) and the code of the spot
  // merchandise the contract is based on (text 12, bit 18). The list record carries no second display name;
  // the English name stands in for it.
  const CString& GetFuturesClassCode() const { return m_StrText8; }
  const CString& GetKindNumberText() const { return m_StrText9; }
  const CString& GetSpotCode() const { return m_StrText12; }
  const CString& GetSecondName() const { return m_StrEnName; }
  static constexpr int KInfoFlagQuotePage = 0x100;

  int m_iMarketId = 0;
  CString m_StrCode;
  CString m_StrText1;   // alternative code (the text after the code)
  CString m_StrEnName;  // English name
  CString m_StrText3;
  CString m_StrName;    // name (Chinese)
  CString m_StrText5;
  CString m_StrText6;
  CString m_StrText7;
  int m_iSaveDec = 0;   // number of decimals the merchandise's prices are shown with
  int m_iInt2 = 0;
  float m_fFloat1 = 0;
  int m_iInt3 = 0;
  int m_iInt4 = 0;
  CString m_StrText8;
  CString m_StrText9;
  CString m_StrText10;
  CString m_StrText11;
  int m_iInt5 = 0;
  int m_iInt6 = 0;
  CString m_StrText12;
  int m_iInt7 = 0;
  int m_iInt8 = 0;
  int m_iInt9 = 0;
  int m_iInfoState = 0; // 1 while the data hub waits for the market's merchandise list, else 0
};
