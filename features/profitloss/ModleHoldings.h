#pragma once
// CModleHoldings: the holding of one merchandise in the profit and loss calculator, derived from the trades by
// the holdings grid. UI thread only.

#include "features/profitloss/ModleBase.h"

class CModleHoldings : public CModleBase
{
public:
  CModleHoldings();
  CModleHoldings(const CModleHoldings& other) = default;
  CModleHoldings& operator=(const CModleHoldings& other) = default;

  // Eight columns: code, quantity, paid, average cost, market price, market value, realised, unrealised.
  bool InitTableHead() override;

  bool Save(CFile* file) const override;
  // Reads one record: true in the current layout, false in the old single-precision one (the layout of the
  // transactions before it, or its own marker byte when there were none). A cut record sets the damage flag.
  bool Load(CFile* file) override;

  CString GetProductCode() const { return m_StrProductCode; }
  void SetProductCode(CString value) { m_StrProductCode = value; }
  int GetStickNums() const { return m_iStickNums; }
  void SetStickNums(int value) { m_iStickNums = value; }
  double GetPayValue() const { return m_dPayValue; }
  void SetPayValue(double value) { m_dPayValue = value; }
  double GetBlanValue() const { return m_dBlanValue; }
  void SetBlanValue(double value) { m_dBlanValue = value; }
  double GetBuyValue() const { return m_dBuyValue; }
  void SetBuyValue(double value) { m_dBuyValue = value; }
  double GetMarkValue() const { return m_dMarkValue; }
  void SetMarkValue(double value) { m_dMarkValue = value; }
  double GetWinValue() const { return m_dWinValue; }
  void SetWinValue(double value) { m_dWinValue = value; }
  double GetBadValue() const { return m_dBadValue; }
  void SetBadValue(double value) { m_dBadValue = value; }
  CString GetGroupTag() const { return m_StrGroupTag; }
  void SetGroupTag(CString value) { m_StrGroupTag = value; }
  bool GetPerUnitFeeMode() const { return m_bPerUnitFeeMode; }
  void SetPerUnitFeeMode(bool value) { m_bPerUnitFeeMode = value; }
  double GetExchangeRate() const { return m_dExchangeRate; }
  void SetExchangeRate(double value) { m_dExchangeRate = value; }

private:
  CString m_StrProductCode;
  int m_iStickNums = 0;  // negative for a short position
  double m_dPayValue = 0;
  double m_dReserved = 0;  // kept in the file; nothing reads it
  double m_dBlanValue = 0;  // average cost
  double m_dBuyValue = 0;  // market price of the valuation
  double m_dMarkValue = 0;
  double m_dWinValue = 0;  // realised
  double m_dBadValue = 0;  // unrealised
  CString m_StrGroupTag;
  bool m_bPerUnitFeeMode = false;
  double m_dExchangeRate = 1.0;
};
