#pragma once
// CModleProfitLoss: the realised profit or loss of one sell that closed units of a long holding. UI thread only.

#include "features/profitloss/ModleBase.h"

class CModleProfitLoss : public CModleBase
{
public:
  CModleProfitLoss();
  CModleProfitLoss(const CModleProfitLoss& other) = default;
  CModleProfitLoss& operator=(const CModleProfitLoss& other) = default;

  // Ten columns; the last (the closing trade's id) shares the closing date's key and is never shown.
  bool InitTableHead() override;

  bool Save(CFile* file) const override;
  // One layout: true. A cut record sets the damage flag.
  bool Load(CFile* file) override;

  CString GetProductCode() const { return m_StrProductCode; }
  void SetProductCode(CString value) { m_StrProductCode = value; }
  int GetStickNums() const { return m_iStickNums; }
  void SetStickNums(int value) { m_iStickNums = value; }
  float GetPayValue() const { return m_fPayValue; }
  void SetPayValue(float value) { m_fPayValue = value; }
  float GetSellValue() const { return m_fSellValue; }
  void SetSellValue(float value) { m_fSellValue = value; }
  float GetProfitlossValue() const { return m_fProfitlossValue; }
  void SetProfitlossValue(float value) { m_fProfitlossValue = value; }
  float GetBuyHandValue() const { return m_fBuyHandValue; }
  void SetBuyHandValue(float value) { m_fBuyHandValue = value; }
  float GetSellHandValue() const { return m_fSellHandValue; }
  void SetSellHandValue(float value) { m_fSellHandValue = value; }
  float GetFlValue() const { return m_fFlValue; }
  void SetFlValue(float value) { m_fFlValue = value; }
  CString GetStrDateTime() const { return m_StrDateTime; }
  void SetStrDateTime(CString value) { m_StrDateTime = value; }
  int GetTrnsID() const { return m_iTrnsID; }
  void SetTrnsID(int value) { m_iTrnsID = value; }

private:
  CString m_StrProductCode;
  int m_iStickNums = 0;  // units closed
  float m_fPayValue = 0;  // average buy cost
  float m_fSellValue = 0;  // sell price
  float m_fProfitlossValue = 0;
  float m_fBuyHandValue = 0;
  float m_fSellHandValue = 0;
  float m_fFlValue = 0;  // profit less both fees
  CString m_StrDateTime;  // closing date
  int m_iTrnsID = 0;  // ID of the closing sell
};
