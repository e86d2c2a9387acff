#pragma once
// The trend-signal indicator: the hidden library formula "SYSTEM" run over one merchandise's bars, its
// output lines read by name, and every bar classified into a position state (flat, long or short opening,
// holding, closing) by four rule sets, with texts and a back-test of the states.
//
// Stateless functions over the caller's bars, formula result and node array: the views call them on the UI
// thread, the screener on its calculation thread, each with its own arrays. The rule filter file is read
// once, on first use, and only read afterwards.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ioview/formula/IndexOut.h"
#include "model/GmtTime.h"
#include "model/KLine.h"
#include "platform/core/Array.h"
#include "platform/core/String.h"

class CFormulaRunState;

// The float marker of a field never set: bit pattern 0x00800000, which IsValidFloat rejects.
float SaneInvalidFloat();
inline constexpr float kSaneNoValue = 3.4028235e38f;  // FLT_MAX: a line without a value at the bar

enum E_SaneState
{
  ESS_None = 0,
  ESS_Watch = 1,
  ESS_LongOpen = 2,
  ESS_LongHold = 3,
  ESS_LongClose = 4,
  ESS_LongCloseShortOpen = 5,
  ESS_ShortOpen = 6,
  ESS_ShortHold = 7,
  ESS_ShortClose = 8,
  ESS_ShortCloseLongOpen = 9,
};

enum E_SaneMarketPhase
{
  ESMP_Bull = 0,
  ESMP_BullPullback = 1,
  ESMP_Bear = 2,
  ESMP_BearPullback = 3,
  ESMP_Unknown = 4,
};

struct T_SaneIndexNode
{
  T_SaneIndexNode();

  int m_iState = ESS_None;
  int m_iMarketPhase = ESMP_Unknown;
  float m_fQsqd;
  float m_fQsqdc;
  int m_bStable = 0;  // 0 until the bar is evaluated (the stability text reads it)
  float m_fQsma;
  CGmtTime m_TimeBar{-1};
  CGmtTime m_TimeSignal{-1};
  float m_fPrice;
  float m_fReserved;
  float m_fStopPrice;
  int m_iSignalBar = -1;
  int m_iCondition = -1;
  int m_bDeferred = 0;
};

// ---- the formula and its lines

// Runs "SYSTEM" over the bars through a private copy; null without bars, without the formula, or when the
// run fails. The caller owns the result.
std::unique_ptr<T_IndexOutArray> CalcSaneIndexFormula(const CArray<CKLine>& klines);
// The same with the run kept in state between calls: over bars that extend the previous call's (the last bar
// changed, or bars appended) only the bars from the previous last one on are computed. `result` is the caller's
// copy of the kept run's records, kept between calls: when it holds the previous run and this run went on from it,
// only the bars the run wrote again are copied into its buffers (a push touches the last bars alone, no
// allocation while the buffers have room); otherwise it is filled anew. Either way it is bit for bit what a run
// over all bars gives. False, and `result` emptied, without bars, without the formula or when the run fails.
// A caller whose bars changed otherwise resets state.
bool CalcSaneIndexFormula(const CArray<CKLine>& klines, CFormulaRunState& state, std::unique_ptr<T_IndexOutArray>& result);
float GetSaneIndexValue(int bar, const CString& lineName, const T_IndexOutArray* result);

// The lines the rules read, each found once per result (not a name lookup per bar and rule).
class CSaneLines
{
public:
  enum E_Line
  {
    Qsma, Qsqd, Qsqdc, Dif89, Dif21, Dif89c, Dif21c, Dif89c6, Difcdc, Mindif, Qsqdzd, Maqsqd, Maqsqdc, Zhisun,
    Zhiying, Hlmaqsqdc, Hhv13, Llv13, Llv5, Hdif21, Maxdif, Low5, Low8, High5, High8, Count
  };
  explicit CSaneLines(const T_IndexOutArray* result);
  // The line's value at the bar; FLT_MAX for a missing line or a bar outside it.
  float At(E_Line line, int bar) const
  {
    return bar >= 0 && bar < m_aCount[line] ? m_apValues[line][bar] : kSaneNoValue;
  }
  static const wchar_t* Name(E_Line line);

private:
  const float* m_apValues[Count];
  int m_aCount[Count];  // 0 for a missing line
};

// The accessors per line name (value at the bar, FLT_MAX when none).
#define SANE_ACCESSOR(fn) float fn(int bar, const T_IndexOutArray* result);
SANE_ACCESSOR(GetSaneChl) SANE_ACCESSOR(GetSaneMa5) SANE_ACCESSOR(GetSaneMa5b) SANE_ACCESSOR(GetSaneMa8)
SANE_ACCESSOR(GetSaneMa13) SANE_ACCESSOR(GetSaneMa21) SANE_ACCESSOR(GetSaneMa34) SANE_ACCESSOR(GetSaneMa89)
SANE_ACCESSOR(GetSaneHma5) SANE_ACCESSOR(GetSaneHighk) SANE_ACCESSOR(GetSaneHhc) SANE_ACCESSOR(GetSaneLlc)
SANE_ACCESSOR(GetSaneHighkk) SANE_ACCESSOR(GetSaneKhigh1) SANE_ACCESSOR(GetSaneKhigh) SANE_ACCESSOR(GetSaneMahighk5)
SANE_ACCESSOR(GetSaneKhigh01) SANE_ACCESSOR(GetSaneKhigh02) SANE_ACCESSOR(GetSaneQsma) SANE_ACCESSOR(GetSaneDif89)
SANE_ACCESSOR(GetSaneDif21) SANE_ACCESSOR(GetSaneDif89c) SANE_ACCESSOR(GetSaneDif21c) SANE_ACCESSOR(GetSaneQsqd)
SANE_ACCESSOR(GetSaneMaqsqd) SANE_ACCESSOR(GetSaneQsqdc) SANE_ACCESSOR(GetSaneMaqsqdc) SANE_ACCESSOR(GetSaneZhiying)
SANE_ACCESSOR(GetSaneZhisun) SANE_ACCESSOR(GetSaneQsqdzd) SANE_ACCESSOR(GetSaneHlmaqsqdc) SANE_ACCESSOR(GetSaneHhv13)
SANE_ACCESSOR(GetSaneLlv13) SANE_ACCESSOR(GetSaneLlv5) SANE_ACCESSOR(GetSaneDif89c6) SANE_ACCESSOR(GetSaneHdif21)
SANE_ACCESSOR(GetSaneDifcdc) SANE_ACCESSOR(GetSaneMaxdif) SANE_ACCESSOR(GetSaneMindif) SANE_ACCESSOR(GetSaneLow5)
SANE_ACCESSOR(GetSaneLow8) SANE_ACCESSOR(GetSaneHigh5) SANE_ACCESSOR(GetSaneHigh8) SANE_ACCESSOR(GetSaneQsqd30)
#undef SANE_ACCESSOR

int GetSaneMarketPhase(int bar, const T_IndexOutArray* result);
int GetSaneStrengthClass(const T_SaneIndexNode& node);  // 0 strong (|qsqd| >= 30), 1 normal
float SaneDiff(float a, float b);

// ---- rules

bool CheckLongEntry(int allowShort, int bar, const T_IndexOutArray* result, const CArray<CKLine>& klines,
                    CArray<T_SaneIndexNode>& nodes);
bool CheckLongExit(int bar, const T_IndexOutArray* result, const CArray<CKLine>& klines, CArray<T_SaneIndexNode>& nodes);
bool CheckShortEntry(int allowShort, int bar, const T_IndexOutArray* result, const CArray<CKLine>& klines,
                     CArray<T_SaneIndexNode>& nodes);
bool CheckShortExit(int bar, const T_IndexOutArray* result, const CArray<CKLine>& klines, CArray<T_SaneIndexNode>& nodes);

// The diagnostic rule filter: on unless "debugzhibiao.txt" is missing; its first four lines hold up to 20
// allowed rule numbers per set (1 long entry, 2 long exit, 3 short entry, 4 short exit).
struct T_SaneConditionFilter
{
  bool m_bOn = true;
  int m_aRules[4][20] = {};
  T_SaneConditionFilter();
  // Reads the file (opened for reading and writing, never written). False, and filtering off, when it
  // cannot be opened so.
  bool LoadFrom(const char* path);
  bool IsAllowed(int rule, int ruleSet) const;
};
// The process's filter, read from the working folder's "debugzhibiao.txt" on first use, before any check:
// during static start-up the data folder is not yet the working folder, so the file would be sought
// elsewhere than "woyaotiaozhibiao" and "open.wav" and a filter placed there ignored.
const T_SaneConditionFilter& GetSaneConditionFilter();
bool IsSaneConditionAllowed(int rule, int ruleSet);
void SplitString(std::vector<std::string>& out, const std::string& text, char separator);

// ---- state machine and back-test

bool EvaluateSaneBar(int recordBarTime, int allowShort, int bar, const T_IndexOutArray* result,
                     const CArray<CKLine>& klines, CArray<T_SaneIndexNode>& nodes, const CGmtTime* now);
bool CalcSaneIndexStates(int allowShort, int lastBarComplete, const T_IndexOutArray* result,
                         const CArray<CKLine>& klines, CArray<T_SaneIndexNode>& nodes);
bool UpdateSaneIndexStates(int appendBar, int allowShort, const T_IndexOutArray* result, const CArray<CKLine>& klines,
                           CArray<T_SaneIndexNode>& nodes, const CGmtTime* now, int& changed);
// The last node's bar evaluated again now that the bar after it has come: `klines` hold one bar more than nodes,
// the new bar not read. The same as UpdateSaneIndexStates(0, ...) over the bars without the new one, without a
// copy of them. False when the bars are not one more than the nodes.
bool CompleteSaneIndexLastNode(int allowShort, const T_IndexOutArray* result, const CArray<CKLine>& klines,
                               CArray<T_SaneIndexNode>& nodes, const CGmtTime* now, int& changed);
bool UpdateSaneIndexLastQsma(const T_IndexOutArray* result, CArray<T_SaneIndexNode>& nodes);
bool CalcSaneIndexStatistics(int barsToTest, float lastPrice, int& testedBars, const CArray<T_SaneIndexNode>& nodes,
                             int& trades, int& wins, int& losses, float& winRate, float& sumReturn, float& sumProfit);
// The hold mapping of a bar not yet complete: openings become holdings, closings watching.
int SaneHoldState(int state);

// ---- texts

CString GetSaneSignalText(int allowShort, const T_SaneIndexNode& node);
CString GetSaneMarketText(int marketPhase);
CString GetSaneStrengthText(const T_SaneIndexNode& node);
CString GetSaneStabilityText(const T_SaneIndexNode& node);
CString GetSaneDirectionText(const T_SaneIndexNode& node);
CString GetSaneStateSummary(const T_SaneIndexNode& node);
CString GetSaneTipText(int allowShort, int decimals, const T_SaneIndexNode& node);
