#pragma once
// Arbitrage models: a two-leg model (leg A long, leg B short) or a butterfly (legs A and C long, leg B
// short), each leg optionally converted by a price formula (ArbitrageFormula.h), and their spread values
// and spread K-lines. Value types used on the UI thread.

#include <map>
#include <memory>
#include <vector>

#include "features/alarms/ArbitrageFormula.h"
#include "model/KLine.h"
#include "platform/core/Array.h"
#include "platform/core/String.h"

class CMerch;
class CViewData;
class TiXmlElement;

struct T_ArbitrageLeg
{
  T_ArbitrageLeg() = default;
  T_ArbitrageLeg(const T_ArbitrageLeg& other);
  T_ArbitrageLeg& operator=(const T_ArbitrageLeg& other);

  // Same instrument and no formula on either side or formula texts equal ignoring case.
  bool operator==(const T_ArbitrageLeg& other) const;
  // Market id, then code ignoring case; then no formula before one, formulas by text ignoring case.
  bool operator<(const T_ArbitrageLeg& other) const;

  // "<Merch id code formular>" with the other instruments; empty without instrument.
  CString ToXml() const;
  bool FromXml(const TiXmlElement* element, CViewData* viewData);

  CMerch* m_pMerch = nullptr;             // not owned; null while none is chosen
  std::vector<CMerch*> m_aOtherMerch;     // not owned: further instruments the formula may name
  std::unique_ptr<CArbitrageFormula> m_pFormula;  // null: the leg's price is its instrument's own
};

struct T_Arbitrage
{
  enum E_ArbType { EABTwoLeg = 0, EABButterfly = 1, EABNone = 2 };
  enum E_PriceType { EAPRatio = 0, EAPDiff = 1, EAPNone = 2 };

  T_Arbitrage();
  T_Arbitrage(const T_Arbitrage& other);
  T_Arbitrage& operator=(const T_Arbitrage& other);
  ~T_Arbitrage();

  bool operator==(const T_Arbitrage& other) const;
  bool operator<(const T_Arbitrage& other) const;
  // The same model whatever its alarm fields: edits and removals match by this.
  bool IsSameModel(const T_Arbitrage& other) const;
  void CopyAlarmFrom(const T_Arbitrage& other);

  CString GetName() const;
  bool IsButterfly() const { return m_eArbitrage == EABButterfly; }
  // The other instruments of legs A, B (and C of a butterfly), with the legs' own when withLegs, in
  // pointer order; returns the count.
  int GetOtherMerchs(std::vector<CMerch*>& out, bool withLegs) const;

  bool FromXml(const TiXmlElement* element, CViewData* viewData);
  CString ToXml() const;

  // Spread values (kinds 1 to 11); FLT_MAX when the value cannot be computed.
  float GetSpreadPrice(int kind) const;
  float CalcLegPrice(float price, CArbitrageFormula* formula, CMerch* merch, int kind) const;
  static float GetOtherMerchPrice(const CMerch* merch, int kind);
  // Converts a leg's series through its formula; the other instruments' series are bound by their names.
  BOOL CalcLegSeries(CArbitrageFormulaVariableVar& result, CArbitrageFormulaVariableVar& input,
                     CArbitrageFormula* formula, CMerch* merch,
                     const std::map<CString, CArbitrageFormulaVariableVar*>& others) const;

  T_ArbitrageLeg m_ArbA;
  T_ArbitrageLeg m_ArbB;
  T_ArbitrageLeg m_ArbC;
  int m_eArbitrage = EABNone;  // "arbtype"
  int m_ePrice = EAPNone;      // "pricetype"
  int m_iSaveDec = 2;          // "savedec": 1 to 4
  int m_iAlarm = 0;            // "alarm"
  float m_fUp = 0;             // "up"
  float m_fDown = 0;           // "down"

private:
  struct T_LegParams;
  float LegValue(int kind, const T_ArbitrageLeg& leg, int whichLeg) const;
  // Per leg formula, made at the first conversion and reused: the series bound to the formula's names.
  mutable std::map<const CArbitrageFormula*, std::unique_ptr<T_LegParams>> m_mapLegParams;
};

// Every distinct instrument the model uses (legs and their other instruments) in pointer order, and 1; 0
// (the array emptied) unless legs A and B, and C of a butterfly, are set.
int GetArbitrageMerchs(const T_Arbitrage& arbitrage, CArray<CMerch*, CMerch*>& out);
// "两腿套利", "蝶式套利" or "未知套利模型".
CString GetArbitrageTypeName(int type);

// The times at which legs A, B (and C when given) all have a bar, in A's order; 0 without A or B.
BOOL CalcArbitrageCommonTimes(std::vector<CGmtTime>& times, const CArray<CKLine>* barsA, const CArray<CKLine>* barsB,
                              const CArray<CKLine>* barsC);
// The legs' converted bars and the spread bars at the legs' common times.
BOOL CalcArbitrageKLines(const T_Arbitrage& arbitrage, const std::map<CMerch*, CArray<CKLine>*>& bars,
                         CArray<CKLine>& outA, CArray<CKLine>& outB, CArray<CKLine>& outSpread);
