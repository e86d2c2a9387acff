#pragma once
// CModleTransaction: one trade of the user's trade book in the profit and loss calculator. UI thread only.

#include "features/profitloss/ModleBase.h"

class CModleTransaction : public CModleBase
{
public:
  CModleTransaction();
  CModleTransaction(const CModleTransaction& other) = default;
  CModleTransaction& operator=(const CModleTransaction& other) = default;

  // Ten columns: code, date, direction, quantity, price, fee rate, fee, paid, received, note.
  bool InitTableHead() override;

  // Writes the record in the current layout; true when every byte went out.
  bool Save(CFile* file) const override;
  // Reads one record: true in the current layout, false in the old single-precision one (which sets the file
  // state's old-format flag). A record cut by the file's end sets the damage flag and must be dropped.
  bool Load(CFile* file) override;

  CString GetProductCode() const { return m_StrProductCode; }
  void SetProductCode(CString value) { m_StrProductCode = value; }
  CString GetStrDateTime() const { return m_StrDateTime; }
  void SetStrDateTime(CString value) { m_StrDateTime = value; }
  bool GetBuyOrSell() const { return m_bBuyOrSell; }
  void SetBuyOrSell(bool value) { m_bBuyOrSell = value; }
  int GetStickNums() const { return m_iStickNums; }
  void SetStickNums(int value) { m_iStickNums = value; }
  double GetBuyValue() const { return m_dBuyValue; }
  void SetBuyValue(double value) { m_dBuyValue = value; }
  double GetHandValue() const { return m_dHandValue; }
  void SetHandValue(double value) { m_dHandValue = value; }
  double GetHandLV() const { return m_dHandLV; }
  void SetHandLV(double value) { m_dHandLV = value; }
  double GetPayValue() const { return m_dPayValue; }
  void SetPayValue(double value) { m_dPayValue = value; }
  double GetGetValue() const { return m_dGetValue; }
  void SetGetValue(double value) { m_dGetValue = value; }
  CString GetDesText() const { return m_StrDesText; }
  void SetDesText(CString value) { m_StrDesText = value; }
  double GetExchangeRate() const { return m_dExchangeRate; }
  void SetExchangeRate(double value) { m_dExchangeRate = value; }
  double GetPerUnitFee() const { return m_dPerUnitFee; }
  void SetPerUnitFee(double value) { m_dPerUnitFee = value; }
  bool GetPerUnitFeeMode() const { return m_bPerUnitFeeMode; }
  void SetPerUnitFeeMode(bool value) { m_bPerUnitFeeMode = value; }
  double GetMinFee() const { return m_dMinFee; }
  void SetMinFee(double value) { m_dMinFee = value; }
  double GetStampDutyRate() const { return m_dStampDutyRate; }
  void SetStampDutyRate(double value) { m_dStampDutyRate = value; }
  int GetID() const { return m_iID; }
  void SetID(int value) { m_iID = value; }
  CString GetTradeKey() const { return m_StrTradeKey; }
  void SetTradeKey(CString value) { m_StrTradeKey = value; }

private:
  CString m_StrProductCode;  // code, normally followed by the merchandise name in parentheses
  CString m_StrDateTime;     // "%Y-%m-%d"
  bool m_bBuyOrSell = false;  // false buy, true sell
  int m_iStickNums = 0;
  double m_dBuyValue = 0;  // trade price
  double m_dHandValue = 0;  // fee
  double m_dHandLV = 0;  // fee rate in percent
  double m_dPayValue = 0;  // paid by a buy
  double m_dGetValue = 0;  // received by a sell
  CString m_StrDesText;
  double m_dExchangeRate = 1.0;
  double m_dPerUnitFee = 0;
  bool m_bPerUnitFeeMode = false;
  double m_dMinFee = 0;
  double m_dStampDutyRate = 0;  // percent
  int m_iID = -1;
  CString m_StrTradeKey;
};
