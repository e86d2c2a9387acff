/*
 * Runs the SYSTEM formula over the bars and turns its named lines into one node per bar, holding a
 * trading state, the rule that fired and the values shown with it. A bar's state follows from the
 * previous node's state and the entry and exit rules, so nodes must be evaluated in ascending
 * order. CalcSaneIndexStates builds the whole array. When a bar is added,
 * CompleteSaneIndexLastNode settles the last node before UpdateSaneIndexStates appends the next.
 * The statistics and texts at the end just read finished nodes.
 */
#include "ioview/trend/SaneIndex.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "common/CommonUtil.h"
#include "common/DebugLog.h"
#include "common/Language.h"
#include "common/NumberFormat.h"
#include "ioview/IndexParam.h"
#include "ioview/formula/ComputeFormula.h"
#include "ioview/formula/FormulaRunState.h"
#include "ioview/formula/library/FormularLib.h"

// The bit pattern is the smallest normal float, about 1.18e-38. It is nonzero but below 1e-10 in
// magnitude, so the validity test rejects it, while a true 0 passes.
float SaneInvalidFloat() { return std::bit_cast<float>(0x00800000u); }

namespace {

constexpr float kInvalid = std::bit_cast<float>(0x00800000u);

// IsValidFloat of the number formats, inline: it is asked some twenty times per bar and rule set.
inline bool IsValidValue(float v) { return !(v > 1.7014117e38f) && !(v != 0.0f && std::fabs((double)v) < 1e-10); }

}  // namespace

// A node starts with its floats marked as not calculated, so a bar that was never evaluated cannot
// pass for one with zero values.
T_SaneIndexNode::T_SaneIndexNode()
    : m_fQsqd(kInvalid), m_fQsqdc(kInvalid), m_fQsma(kInvalid), m_fPrice(kInvalid), m_fReserved(kInvalid), m_fStopPrice(kInvalid)
{
}

// ---- the formula and its lines

std::unique_ptr<T_IndexOutArray> CalcSaneIndexFormula(const CArray<CKLine>& klines)
{
  // Null stands for no bars, and further down for a formula that the library does not have.
  if (klines.GetSize() < 1) return nullptr;
  T_IndexParam param;
  param.m_strIndexName = L"SYSTEM";
  param.m_pContent = CFormularLib::Instance()->CloneFormular(param.m_iIndexId, param.m_strIndexName);
  if (!param.m_pContent) return nullptr;
  const CArray<CKLine> bars(klines);
  return ComputeFormula(param.m_pContent, &bars, nullptr);
}

namespace {

// The values of `from` into `to` from bar `first` on (every bar when first is 0 or `to` has no room for count).
void CopyValuesFrom(const T_IndexOut::Values& from, T_IndexOut::Values& to, int count, int first)
{
  // A null source means the line has no such value array, so an array left from an earlier run
  // must go as well.
  if (!from) {
    to.reset();
    return;
  }
  if (!to || to.get_deleter().count < count) {
    to = CFormulaBufferPool::NewBuffer(count);
    // A new buffer holds none of the earlier bars, so copying just the tail would leave its start
    // undefined.
    first = 0;
  }
  // Keeps the copy inside the buffer. With count 500 and first 498, two floats are copied; with
  // first equal to count, none.
  first = std::clamp(first, 0, count);
  std::memcpy(to.get() + first, from.get() + first, sizeof(float) * (size_t)(count - first));
}

}  // namespace

// Brings result up to date after a run that may have continued the previous one. When it did, and
// result still mirrors that previous run, just the rewritten tail of each line is copied;
// otherwise everything is. A failure clears result, so the next success starts with a full copy.
bool CalcSaneIndexFormula(const CArray<CKLine>& klines, CFormulaRunState& state, std::unique_ptr<T_IndexOutArray>& result)
{
  if (klines.GetSize() < 1) {
    result.reset();
    return false;
  }
  T_IndexParam param;
  param.m_strIndexName = L"SYSTEM";
  param.m_pContent = CFormularLib::Instance()->CloneFormular(param.m_iIndexId, param.m_strIndexName);
  if (!param.m_pContent) {
    result.reset();
    return false;
  }
  // Must be read before the run, which gives the state a new serial; the old one tells whether
  // result is a copy of the directly preceding run.
  const uint64_t previous = state.LastRunSerial();
  const T_IndexOutArray* kept = ComputeFormulaKept(param.m_pContent, &klines, nullptr, state);
  if (!kept) {
    result.reset();
    return false;
  }
  // The copy holds the previous run and this one went on from it: before each line's first written bar the
  // kept values are those the copy already has.
  const bool tail = result && previous != 0 && result->m_keptRunSerial == previous && state.LastRunWentOn() &&
                    result->lineCount == kept->lineCount && result->lines.size() == kept->lines.size() &&
                    state.lines.size() == kept->lines.size();
  if (!result) result = std::make_unique<T_IndexOutArray>();
  if (!tail) {
    result->lines.resize(kept->lines.size());
    // Line order and names may differ from the earlier run, so the index is emptied and refilled
    // in the loop below.
    result->m_aMapNameToIndex.RemoveAll();
  }
  result->lineCount = kept->lineCount;
  for (size_t q = 0; q < kept->lines.size(); q++) {
    const T_IndexOut& from = kept->lines[q];
    T_IndexOut& to = result->lines[q];
    // A line converted anew (not plain) says so with a first written bar of 0.
    const int first = tail && to.count <= from.count ? state.lines[q].written : 0;
    CopyValuesFrom(from.values, to.values, from.count, first);
    CopyValuesFrom(from.values2, to.values2, from.count, first);
    CopyValuesFrom(from.values3, to.values3, from.count, first);
    CopyValuesFrom(from.values4, to.values4, from.count, first);
    // Updated after the copies, because the choice of the first bar above compares the old count
    // with the new one. A line that became shorter is copied whole.
    to.count = from.count;
    to.style = from.style;
    to.hide = from.hide;
    to.width = from.width;
    to.colour = from.colour;
    to.drawAttr = from.drawAttr;
    if (to.text != from.text) to.text = from.text;
    // After a continued run, the names and the name index from the last full copy still apply.
    if (!tail) {
      to.name = from.name;
      // If two lines share a name, the later one is found by it.
      result->m_aMapNameToIndex[from.name] = (int)q;
    }
  }
  // Set last, to mark the copy as matching this run; the next call compares it with the state's
  // serial.
  result->m_keptRunSerial = state.LastRunSerial();
  return true;
}

namespace {

int LineIndex(const T_IndexOutArray* result, const wchar_t* name)
{
  if (!result) return -1;
  int index = -1;
  if (!result->m_aMapNameToIndex.Lookup(name, index)) return -1;
  return index;
}

float ValueAt(const T_IndexOutArray* result, int index, int bar)
{
  // Line and bar are both bounds-checked, so callers may ask for bar - 1 at bar 0, or for a line
  // the formula lacks, and get kSaneNoValue.
  if (!result || index < 0 || index >= result->lineCount || index >= (int)result->lines.size()) return kSaneNoValue;
  const T_IndexOut& line = result->lines[(size_t)index];
  if (line.count <= 0 || bar < 0 || bar >= line.count) return kSaneNoValue;
  return line.values.get()[bar];
}

bool Valid(std::initializer_list<float> values)
{
  // One invalid value fails the whole list; an empty list counts as valid.
  for (float v : values)
    if (!IsValidValue(v)) return false;
  return true;
}

}  // namespace

float GetSaneIndexValue(int bar, const CString& lineName, const T_IndexOutArray* result)
{
  // The name is looked up on every call. Loops over many bars use CSaneLines instead, which
  // resolves its names once.
  return ValueAt(result, LineIndex(result, lineName), bar);
}

const wchar_t* CSaneLines::Name(E_Line line)
{
  // The order must match E_Line, since the enumerator is the index; a line inserted in one place
  // alone would shift the names after it.
  static const wchar_t* const names[Count] = {
      L"qsma",  L"qsqd",  L"qsqdc",   L"dif89",   L"dif21",  L"dif89c", L"dif21c",    L"dif89c6", L"difcdc",
      L"mindif", L"qsqdzd", L"maqsqd", L"maqsqdc", L"zhisun", L"zhiying", L"hlmaqsqdc", L"hhv13",   L"llv13",
      L"llv5",  L"hdif21", L"maxdif", L"low5",    L"low8",   L"high5",  L"high8"};
  return line >= 0 && line < Count ? names[line] : L"";
}

// Resolves the names once and keeps raw pointers into result. The object is therefore valid just
// as long as result lives and its buffers are not replaced, for example by a new formula run. A
// line that is absent or empty gets a null pointer and a count of 0.
CSaneLines::CSaneLines(const T_IndexOutArray* result)
{
  for (int i = 0; i < Count; ++i) {
    const int index = LineIndex(result, Name((E_Line)i));
    const bool present = result && index >= 0 && index < result->lineCount && index < (int)result->lines.size() &&
                         result->lines[(size_t)index].count > 0;
    m_apValues[i] = present ? result->lines[(size_t)index].values.get() : nullptr;
    m_aCount[i] = present ? result->lines[(size_t)index].count : 0;
  }
}

// Generates one accessor per line name; the macro is undefined again after the list.
#define SANE_ACCESSOR(fn, name) \
  float fn(int bar, const T_IndexOutArray* result) { return GetSaneIndexValue(bar, CString(name), result); }
// GetSaneMa5 and GetSaneMa5b read the same line, ma5.
SANE_ACCESSOR(GetSaneChl, L"chl") SANE_ACCESSOR(GetSaneMa5, L"ma5") SANE_ACCESSOR(GetSaneMa5b, L"ma5")
SANE_ACCESSOR(GetSaneMa8, L"ma8") SANE_ACCESSOR(GetSaneMa13, L"ma13") SANE_ACCESSOR(GetSaneMa21, L"ma21")
SANE_ACCESSOR(GetSaneMa34, L"ma34") SANE_ACCESSOR(GetSaneMa89, L"ma89") SANE_ACCESSOR(GetSaneHma5, L"hma5")
SANE_ACCESSOR(GetSaneHighk, L"highk") SANE_ACCESSOR(GetSaneHhc, L"hhc") SANE_ACCESSOR(GetSaneLlc, L"llc")
SANE_ACCESSOR(GetSaneHighkk, L"highkk") SANE_ACCESSOR(GetSaneKhigh1, L"khigh1") SANE_ACCESSOR(GetSaneKhigh, L"khigh")
SANE_ACCESSOR(GetSaneMahighk5, L"mahighk5") SANE_ACCESSOR(GetSaneKhigh01, L"khigh01")
SANE_ACCESSOR(GetSaneKhigh02, L"khigh02") SANE_ACCESSOR(GetSaneQsma, L"qsma") SANE_ACCESSOR(GetSaneDif89, L"dif89")
SANE_ACCESSOR(GetSaneDif21, L"dif21") SANE_ACCESSOR(GetSaneDif89c, L"dif89c") SANE_ACCESSOR(GetSaneDif21c, L"dif21c")
SANE_ACCESSOR(GetSaneQsqd, L"qsqd") SANE_ACCESSOR(GetSaneMaqsqd, L"maqsqd") SANE_ACCESSOR(GetSaneQsqdc, L"qsqdc")
SANE_ACCESSOR(GetSaneMaqsqdc, L"maqsqdc") SANE_ACCESSOR(GetSaneZhiying, L"zhiying")
SANE_ACCESSOR(GetSaneZhisun, L"zhisun") SANE_ACCESSOR(GetSaneQsqdzd, L"qsqdzd")
SANE_ACCESSOR(GetSaneHlmaqsqdc, L"hlmaqsqdc") SANE_ACCESSOR(GetSaneHhv13, L"hhv13") SANE_ACCESSOR(GetSaneLlv13, L"llv13")
SANE_ACCESSOR(GetSaneLlv5, L"llv5") SANE_ACCESSOR(GetSaneDif89c6, L"dif89c6") SANE_ACCESSOR(GetSaneHdif21, L"hdif21")
SANE_ACCESSOR(GetSaneDifcdc, L"difcdc") SANE_ACCESSOR(GetSaneMaxdif, L"maxdif") SANE_ACCESSOR(GetSaneMindif, L"mindif")
SANE_ACCESSOR(GetSaneLow5, L"low5") SANE_ACCESSOR(GetSaneLow8, L"low8") SANE_ACCESSOR(GetSaneHigh5, L"high5")
SANE_ACCESSOR(GetSaneHigh8, L"high8")
#undef SANE_ACCESSOR

float GetSaneQsqd30(int bar, const T_IndexOutArray* result) { return GetSaneQsqd(bar, result) / 30; }

namespace {

int MarketPhase(float dif89, float dif21)
{
  // One missing value makes the phase unknown. Otherwise dif89 decides between bull and bear, and
  // dif21 tells whether the market moves with it: 4 and -1 give a bull pullback, -4 and 1 a bear
  // pullback. Zero counts as positive for both.
  if (!IsValidValue(dif89) || !IsValidValue(dif21)) return ESMP_Unknown;
  if (dif89 >= 0) return dif21 >= 0 ? ESMP_Bull : ESMP_BullPullback;
  return dif21 < 0 ? ESMP_Bear : ESMP_BearPullback;
}

}  // namespace

int GetSaneMarketPhase(int bar, const T_IndexOutArray* result)
{
  return MarketPhase(GetSaneDif89(bar, result), GetSaneDif21(bar, result));
}

// The magnitude decides, not the sign: -35 is class 0 just like 35, and 29.9 is class 1.
int GetSaneStrengthClass(const T_SaneIndexNode& node) { return std::fabs(node.m_fQsqd) >= 30 ? 0 : 1; }

// The validity test comes first, because subtracting a marker value would give a number that looks
// real.
float SaneDiff(float a, float b) { return IsValidValue(a) && IsValidValue(b) ? a - b : kSaneNoValue; }

// ---- rule filter

void SplitString(std::vector<std::string>& out, const std::string& text, char separator)
{
  out.clear();
  // Empty text gives no pieces at all, whereas empty fields inside a text are kept: "3,,5" gives
  // "3", "" and "5", and a trailing separator adds an empty last piece.
  if (text.empty()) return;
  size_t start = 0;
  for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
    out.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  out.push_back(text.substr(start));
}

T_SaneConditionFilter::T_SaneConditionFilter()
{
  // Rule numbers start at 1, so -1 matches none of them.
  for (auto& list : m_aRules) list[0] = -1;
}

bool T_SaneConditionFilter::LoadFrom(const char* path)
{
  // Opened for reading and writing (nothing is written): a filter file the user may not change is not
  // taken, and the rules stay unfiltered.
  std::FILE* file = std::fopen(path, "r+");
  if (!file) {
    m_bOn = false;
    return false;
  }
  // Line n of the file belongs to rule set n, in the order of m_aRules.
  for (auto& list : m_aRules) {
    char buffer[1024] = {};
    // A missing line is read as an empty one, which yields no pieces and leaves that list as it
    // was.
    if (!std::fgets(buffer, sizeof buffer, file)) buffer[0] = '\0';
    std::string line(buffer);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    std::vector<std::string> pieces;
    SplitString(pieces, line, ',');
    // Pieces after the twentieth are ignored, and text that is not a number becomes 0, which no
    // rule uses.
    for (size_t k = 0; k < pieces.size() && k < 20; ++k) list[k] = std::atoi(pieces[k].c_str());
  }
  std::fclose(file);
  m_bOn = true;
  return true;
}

bool T_SaneConditionFilter::IsAllowed(int rule, int ruleSet) const
{
  // Without a loaded filter every rule passes, even for a rule set number outside 1 to 4; with
  // one, such a set is refused.
  if (!m_bOn) return true;
  if (ruleSet < 1 || ruleSet > 4) return false;
  for (int v : m_aRules[ruleSet - 1])
    if (v == rule) return true;
  return false;
}

const T_SaneConditionFilter& GetSaneConditionFilter()
{
  // Loaded on first use and kept for the life of the process, so a later change to the file shows
  // after a restart. The name is relative, so the file is looked for in the current directory.
  static const T_SaneConditionFilter filter = [] {
    T_SaneConditionFilter f;
    if (f.LoadFrom("debugzhibiao.txt"))
      CDebugLog::Instance()->Write(
          L"trend signals: the rule filter debugzhibiao.txt is in effect; short rules not listed in it are off");
    return f;
  }();
  return filter;
}

bool IsSaneConditionAllowed(int rule, int ruleSet) { return GetSaneConditionFilter().IsAllowed(rule, ruleSet); }

// ---- rules

namespace {

using L = CSaneLines;

bool Usable(int bar, const T_IndexOutArray* result, const CArray<CKLine>& klines, const CArray<T_SaneIndexNode>& nodes)
{
  // Tests the upper bounds only. A negative bar passes here, and the callers exclude it with their
  // own minimum bar.
  return result && !klines.IsEmpty() && !nodes.IsEmpty() && bar < (int)nodes.GetSize() && bar < (int)klines.GetSize();
}

// Records which rule opened the position and where, and fixes the stop price from the zhisun line
// at the opening bar.
void MarkEntry(CArray<T_SaneIndexNode>& nodes, int bar, int rule, const CSaneLines& lines)
{
  T_SaneIndexNode& node = nodes[bar];
  node.m_bDeferred = 0;
  node.m_iSignalBar = bar;
  node.m_iCondition = rule;
  node.m_fStopPrice = lines.At(L::Zhisun, bar);
}

// Leaves the stop price alone. When an entry follows on the same bar, MarkEntry overwrites the
// rule number stored here, so a reversal shows its entry rule.
void MarkExit(CArray<T_SaneIndexNode>& nodes, int bar, int rule)
{
  nodes[bar].m_iSignalBar = bar;
  nodes[bar].m_iCondition = rule;
}

// The values the short rules compare at bar b (x) and b - 1 (x1), with their validity tested once per bar.
struct T_ShortValues
{
  enum E_Field
  {
    FQsqd, FQsqd1, FDif21, FDif21_1, FDif89, FDif89_1, FDif89c, FDif89c6, FDif21c, FDifcdc, FQsqdzd, FMindif, FQsqdc,
    FQsqdc1, FMaqsqd, FMaqsqd1, FMaqsqdc, FCount
  };
  T_ShortValues(const CSaneLines& s, int b)
      : qsqd(s.At(L::Qsqd, b)), qsqd1(s.At(L::Qsqd, b - 1)), dif21(s.At(L::Dif21, b)), dif21_1(s.At(L::Dif21, b - 1)),
        dif89(s.At(L::Dif89, b)), dif89_1(s.At(L::Dif89, b - 1)), dif89c(s.At(L::Dif89c, b)),
        dif89c6(s.At(L::Dif89c6, b)), dif21c(s.At(L::Dif21c, b)), difcdc(s.At(L::Difcdc, b)),
        qsqdzd(s.At(L::Qsqdzd, b)), mindif(s.At(L::Mindif, b)), qsqdc(s.At(L::Qsqdc, b)), qsqdc1(s.At(L::Qsqdc, b - 1)),
        maqsqd(s.At(L::Maqsqd, b)), maqsqd1(s.At(L::Maqsqd, b - 1)), maqsqdc(s.At(L::Maqsqdc, b))
  {
    const float* fields = &qsqd;
    // Bit k belongs to the field at position k: FDif21 is 2, so a valid dif21 sets the bit with
    // value 4.
    for (int k = 0; k < FCount; ++k)
      if (IsValidValue(fields[k])) validMask |= 1u << k;
  }
  // All of the fields valid.
  bool Valid(std::initializer_list<E_Field> list) const
  {
    // Example: for FQsqd and FDif21 need is 1 | 4 = 5, and the test passes when both bits are in
    // validMask, whatever the others are.
    unsigned need = 0;
    for (E_Field f : list) need |= 1u << f;
    return (validMask & need) == need;
  }
  // Declared in E_Field's order: the constructor reads them as one array.
  float qsqd, qsqd1, dif21, dif21_1, dif89, dif89_1, dif89c, dif89c6, dif21c, difcdc, qsqdzd, mindif, qsqdc, qsqdc1,
      maqsqd, maqsqd1, maqsqdc;
  unsigned validMask = 0;
};
using F = T_ShortValues;

// Tells whether one numbered short entry rule holds on the bar whose values are in v. It changes
// nothing; the caller chooses the order, applies the filter and marks the node.
bool ShortEntryRule(int rule, const T_ShortValues& v)
{
  // With qsqd going from 4 to 1 and dif21 from 3 to 2, 4 > 3 and 1 <= 2 make a downward cross.
  // Touching the line counts as crossing, but lines that were already equal on the bar before do
  // not cross. Invalid inputs can make this true, so the rules test validity first.
  const bool crossDown = v.qsqd <= v.dif21 && v.qsqd1 > v.dif21_1;
  const auto valid1 = [&] { return v.Valid({F::FQsqd, F::FDif21, F::FQsqd1, F::FDif21_1, F::FDif89, F::FDifcdc, F::FQsqdzd}); };
  const auto valid4 = [&] { return v.Valid({F::FMaqsqd, F::FDif21, F::FMaqsqd1, F::FDif21_1, F::FDif89, F::FQsqd}); };
  switch (rule) {
    case 1:
      return valid1() && crossDown && v.dif89 <= v.dif21 && v.dif21 < 2 && v.dif89 < 10 && v.difcdc >= 13 &&
             v.dif89c < 0 && v.dif89c6 < 0;
    case 2:
      // Needs difcdc below 13 where rule 1 needs at least 13, so the two cannot hold on the same
      // bar.
      return valid1() && crossDown && v.dif21 < 3 && std::fabs(v.dif89) < 13 && v.difcdc < 13 && v.qsqdc < -30 &&
             v.dif21c < -1 && v.dif89c6 < -2;
    case 3:
      // Covers the case dif89 above dif21, which rule 1 excludes, and limits dif89 to between 5
      // and 30.
      return v.Valid({F::FQsqd, F::FDif21, F::FQsqd1, F::FDif21_1, F::FDif89, F::FQsqdc}) && crossDown && v.dif89 > v.dif21 &&
             v.qsqdc < -30 && v.dif21 < 2 && v.dif89 < 30 && v.dif89 > 5 && v.dif89c < -2;
    case 4:
      // Two alternatives share the first conditions: either qsqdc drops from 0 or more to below -5
      // while qsqd is less than 1 above maqsqd, or qsqd crosses below maqsqd on this bar.
      return valid4() && v.maqsqd < v.mindif && v.dif21 < -3 && v.dif89c < -2 && v.dif89 < 10 &&
             ((v.qsqdc < -5 && v.qsqdc1 >= 0 && v.maqsqd - v.qsqd > -1) || (v.qsqd < v.maqsqd && v.qsqd1 > v.maqsqd1));
    // The fall is judged over two bars: qsqdc values of -35 and -30 add up to -65 and pass, though
    // neither is below -60 alone.
    case 5: return valid4() && crossDown && v.qsqdc + v.qsqdc1 < -60 && v.dif89c < -4;
    case 6:
      // Uses the cross of maqsqd instead of qsqd through dif21, and asks for a steeper two-bar
      // fall than rule 5.
      return valid4() && v.maqsqd <= v.dif21 && v.maqsqd1 > v.dif21_1 && v.qsqdc + v.qsqdc1 < -75 && v.dif89c < -3.5f;
    case 7:
      // Here qsqd crosses dif89, not dif21, and dif89 must already be negative.
      return v.Valid({F::FMaqsqd, F::FMaqsqd1, F::FDif21, F::FDif89, F::FDif89c, F::FQsqdc}) && v.qsqd <= v.dif89 &&
             v.qsqd1 > v.dif89_1 && v.dif21 < 3 && std::fabs(v.dif89) < 13 && v.difcdc < 13 && v.qsqdc < -20 &&
             v.dif89c < -0.4f && v.dif89 < 0;
    default: return false;
  }
}
// Upper bound of the loop in ShortEntry; a new case in the switch is not reached until this grows
// with it.
constexpr int kShortEntryRules = 7;

// Rule 7 (the take-profit line at the entry bar e) is passed in: it needs the close and the nodes.
bool ShortExitRule(int rule, const T_ShortValues& v, bool takeProfit)
{
  // Mirror of crossDown: strictly below on the bar before, at or above now.
  const bool crossUp = v.qsqd >= v.dif21 && v.qsqd1 < v.dif21_1;
  const auto valid1 = [&] { return v.Valid({F::FQsqd, F::FQsqd1, F::FDif21, F::FDif21_1, F::FQsqdc, F::FDif89}); };
  switch (rule) {
    case 1: return valid1() && crossUp && v.dif89 <= v.dif21 && v.dif21 > -3.5f && v.qsqdc > 30;
    // Accepts a weaker qsqdc than rule 1, but in return wants dif21 above -1 and rising by more
    // than 3.
    case 2: return valid1() && crossUp && v.dif89 <= v.dif21 && v.dif21 > -1 && v.qsqdc > 20 && v.dif21c > 3;
    // While dif89 is above dif21, the upward cross alone is enough to leave the short.
    case 3: return valid1() && crossUp && v.dif89 > v.dif21;
    case 4: return valid1() && v.maqsqd >= v.dif21 && v.maqsqd1 < v.dif21_1 && v.qsqdzd > 14 && v.dif21c > 3;
    case 5: return v.Valid({F::FDif21, F::FDif21_1, F::FDif21c}) && v.dif21 > 0 && v.dif21_1 < 0 && v.dif21c > 3;
    // Both comparisons are strict, so dif21 going from -1 to 0 and then to 2 does not fire on
    // either bar.
    case 6: return v.Valid({F::FMaqsqd, F::FMaqsqd1}) && v.maqsqd >= 0 && v.maqsqd1 < 0;
    case 7: return takeProfit;
    case 8: return valid1() && v.dif21 < v.dif89 && v.qsqd >= v.maqsqd && v.qsqd1 < v.maqsqd1 && v.dif21 > -3;
    // Looks at qsqd crossing above maqsqd, so it can fire before qsqd has reached dif21.
    case 9: return valid1() && crossUp && v.maqsqd >= v.dif21 && v.maqsqdc > -1;
    case 10: return valid1() && crossUp && v.qsqdc + v.qsqdc1 > 60 && v.dif89c > 3;
    default: return false;
  }
}
// Upper bound of the loop in ShortExit, to be kept equal to the highest case above.
constexpr int kShortExitRules = 10;

// A line crossing 0 upward (entry) or downward (exit) between bar - 1 and bar.
bool LongRule(const CSaneLines& s, L::E_Line line, int b, bool entry)
{
  const float prev = s.At(line, b - 1), now = s.At(line, b);
  if (!Valid({prev, now})) return false;
  // Zero belongs to the earlier side. For an entry, the values -1, 0 and 2 do not fire at 0 but
  // fire at 2, so a stop on the zero line neither loses the cross nor reports it twice.
  return entry ? prev <= 0 && now > 0 : prev >= 0 && now < 0;
}

int FirstLongRule(const CSaneLines& s, int b, bool entry)
{
  // dif21 is tested first, so when both lines cross zero on one bar the recorded rule is 1.
  if (LongRule(s, L::Dif21, b, entry)) return 1;
  if (LongRule(s, L::Dif89, b, entry)) return 2;
  return 0;
}

bool LongEntry(const CSaneLines& s, int b, const T_IndexOutArray* result, const CArray<CKLine>& klines,
               CArray<T_SaneIndexNode>& nodes)
{
  // Usable indexes nothing, so it may run before the lower bound is checked. No entry is looked
  // for before bar 3, while exits are looked for from bar 1.
  if (!Usable(b, result, klines, nodes) || b < 3) return false;
  const int rule = FirstLongRule(s, b, true);
  if (rule) MarkEntry(nodes, b, rule, s);
  return rule != 0;
}

bool LongExit(const CSaneLines& s, int b, const T_IndexOutArray* result, const CArray<CKLine>& klines,
              CArray<T_SaneIndexNode>& nodes)
{
  if (!Usable(b, result, klines, nodes) || b < 1) return false;
  const int rule = FirstLongRule(s, b, false);
  if (rule) MarkExit(nodes, b, rule);
  return rule != 0;
}

bool ShortEntry(const CSaneLines& s, int allowShort, int b, const T_IndexOutArray* result, const CArray<CKLine>& klines,
                CArray<T_SaneIndexNode>& nodes)
{
  if (!allowShort || !Usable(b, result, klines, nodes) || b < 3) return false;
  const T_ShortValues v(s, b);
  const T_SaneConditionFilter& filter = GetSaneConditionFilter();
  // The lowest-numbered rule that is allowed and holds wins, and its number is what the node
  // keeps. Short entries consult rule set 3 of the filter; the long rules do not consult the
  // filter.
  for (int rule = 1; rule <= kShortEntryRules; ++rule)
    if (filter.IsAllowed(rule, 3) && ShortEntryRule(rule, v)) {
      MarkEntry(nodes, b, rule, s);
      return true;
    }
  return false;
}

bool ShortExit(const CSaneLines& s, int b, const T_IndexOutArray* result, const CArray<CKLine>& klines,
               CArray<T_SaneIndexNode>& nodes)
{
  if (!Usable(b, result, klines, nodes) || b < 1) return false;
  int e = -1;
  // Finds the bar that opened the current short, starting at b - 1 because the state of bar b is
  // not decided yet. Bars with a hold state are skipped.
  for (int k = b - 1; k >= 1; --k)
    if (nodes[k].m_iState == ESS_ShortOpen || nodes[k].m_iState == ESS_LongCloseShortOpen) {
      e = k;
      break;
    }
  const T_ShortValues v(s, b);
  bool takeProfit = false;
  if (e >= 0 && e < (int)nodes.GetSize()) {
    // The zhiying value is taken at the opening bar e and not at b, so the level stays fixed for
    // the life of the position. Without an opening bar or with an invalid value, rule 7 stays off.
    const float close = klines[b].m_fPriceClose, zhiying = s.At(L::Zhiying, e);
    takeProfit = Valid({close, zhiying}) && close >= zhiying;
  }
  const T_SaneConditionFilter& filter = GetSaneConditionFilter();
  // As for entries, the first match in numerical order is recorded; exits use rule set 4.
  for (int rule = 1; rule <= kShortExitRules; ++rule)
    if (filter.IsAllowed(rule, 4) && ShortExitRule(rule, v, takeProfit)) {
      MarkExit(nodes, b, rule);
      return true;
    }
  return false;
}

}  // namespace

bool CheckLongEntry(int /*allowShort: no part in the long rules*/, int b, const T_IndexOutArray* result,
                    const CArray<CKLine>& klines, CArray<T_SaneIndexNode>& nodes)
{
  // Resolves the line names for this one call. Evaluation over many bars shares one CSaneLines
  // through EvaluateBar.
  return LongEntry(CSaneLines(result), b, result, klines, nodes);
}

bool CheckLongExit(int b, const T_IndexOutArray* result, const CArray<CKLine>& klines, CArray<T_SaneIndexNode>& nodes)
{
  return LongExit(CSaneLines(result), b, result, klines, nodes);
}

bool CheckShortEntry(int allowShort, int b, const T_IndexOutArray* result, const CArray<CKLine>& klines,
                     CArray<T_SaneIndexNode>& nodes)
{
  return ShortEntry(CSaneLines(result), allowShort, b, result, klines, nodes);
}

bool CheckShortExit(int b, const T_IndexOutArray* result, const CArray<CKLine>& klines, CArray<T_SaneIndexNode>& nodes)
{
  return ShortExit(CSaneLines(result), b, result, klines, nodes);
}

// ---- state machine

int SaneHoldState(int state)
{
  // Gives the state a following bar starts from: an opening or a reversal becomes the matching
  // hold, a closing becomes watching, and the remaining states stay as they are. Example:
  // ESS_LongCloseShortOpen becomes ESS_ShortHold.
  switch (state) {
    case ESS_LongOpen:
    case ESS_ShortCloseLongOpen: return ESS_LongHold;
    case ESS_ShortOpen:
    case ESS_LongCloseShortOpen: return ESS_ShortHold;
    case ESS_LongClose:
    case ESS_ShortClose: return ESS_Watch;
    default: return state;
  }
}

namespace {

bool EvaluateBar(const CSaneLines& s, int recordBarTime, int allowShort, int bar, const T_IndexOutArray* result,
                 const CArray<CKLine>& klines, CArray<T_SaneIndexNode>& nodes, const CGmtTime* now)
{
  // Bar 0 is refused because the state machine needs the node before it.
  if (!result || result->lineCount <= 0 || klines.IsEmpty() || bar < 1 || bar >= (int)klines.GetSize()) return false;
  // The second line's count serves as the measure of whether the formula results reach this bar.
  if (result->lineCount < 2 || result->lines.size() < 2 || bar >= result->lines[1].count) return false;
  if (bar >= (int)nodes.GetSize()) return false;
  // The previous state decides which rules are tried, so the node before must be final. A change
  // to it calls for evaluating the later bars again.
  const int p = nodes[bar - 1].m_iState;
  T_SaneIndexNode& node = nodes[bar];
  node.m_fPrice = klines[bar].m_fPriceClose;
  node.m_TimeBar = klines[bar].m_TimeCurrent;
  // A history calculation stamps the signal with the bar's time, a live one with the time passed
  // in, when there is one.
  node.m_TimeSignal = recordBarTime || !now ? klines[bar].m_TimeCurrent : *now;
  node.m_fQsma = s.At(L::Qsma, bar);
  node.m_fQsqd = s.At(L::Qsqd, bar);
  int state;
  switch (p) {
    case ESS_LongOpen:
    case ESS_LongHold:
    case ESS_ShortCloseLongOpen:
      // The order matters. Without an exit the position is held and no entry is tried; after an
      // exit, an entry on the other side in the same bar makes it a reversal. The entry runs
      // second, so its rule number is the one that remains in the node.
      state = !LongExit(s, bar, result, klines, nodes)                        ? ESS_LongHold
              : ShortEntry(s, allowShort, bar, result, klines, nodes) ? ESS_LongCloseShortOpen
                                                                              : ESS_LongClose;
      break;
    case ESS_ShortOpen:
    case ESS_ShortHold:
    case ESS_LongCloseShortOpen:
      state = !ShortExit(s, bar, result, klines, nodes)          ? ESS_ShortHold
              : LongEntry(s, bar, result, klines, nodes) ? ESS_ShortCloseLongOpen
                                                                 : ESS_ShortClose;
      break;
    default:
      // Covers the states without a position, including the bar after a close. The long rules come
      // first, so a bar that satisfies both sides opens a long.
      state = LongEntry(s, bar, result, klines, nodes)                        ? ESS_LongOpen
              : ShortEntry(s, allowShort, bar, result, klines, nodes) ? ESS_ShortOpen
                                                                              : ESS_Watch;
  }
  // Written after the rules have run; until then the node still holds its earlier state, and the
  // rules read states of earlier bars only.
  node.m_iState = state;
  node.m_fQsqdc = s.At(L::Qsqdc, bar);
  node.m_bStable = node.m_fQsqdc >= 0 ? 1 : 0;
  node.m_iMarketPhase = MarketPhase(s.At(L::Dif89, bar), s.At(L::Dif21, bar));
  node.m_fReserved = 0;
  return true;
}

}  // namespace

bool EvaluateSaneBar(int recordBarTime, int allowShort, int bar, const T_IndexOutArray* result,
                     const CArray<CKLine>& klines, CArray<T_SaneIndexNode>& nodes, const CGmtTime* now)
{
  return EvaluateBar(CSaneLines(result), recordBarTime, allowShort, bar, result, klines, nodes, now);
}

bool CalcSaneIndexStates(int allowShort, int lastBarComplete, const T_IndexOutArray* result,
                         const CArray<CKLine>& klines, CArray<T_SaneIndexNode>& nodes)
{
  const int n = (int)klines.GetSize();
  if (n <= 0 || !result) return false;
  // From here on the old nodes are gone. With 14 bars or fewer the caller gets false and an empty
  // array, whereas without bars or a result the array is left untouched.
  nodes.RemoveAll();
  if (n <= 14) return false;
  nodes.SetSize(n);
  const CSaneLines lines(result);
  for (int i = 0; i < n; ++i) {
    if (i == 0) {
      // The first bar has no predecessor and keeps the default node, from which bar 1 starts.
      nodes[0] = T_SaneIndexNode();
    } else if (i < n - 1 || lastBarComplete) {
      nodes[i] = T_SaneIndexNode();
      // A refused or failed evaluation leaves a default node, so the next bar starts without a
      // position.
      if (!EvaluateBar(lines, 1, allowShort, i, result, klines, nodes, nullptr)) nodes[i] = T_SaneIndexNode();
    } else {
      // The last bar is still forming, so no rules are run on it. It takes over the previous node
      // with its state moved on, for example from ESS_LongOpen to ESS_LongHold, and a current
      // qsma; price and times remain those of the previous bar until the bar is evaluated.
      T_SaneIndexNode last = nodes[n - 2];
      last.m_iState = SaneHoldState(last.m_iState);
      last.m_fQsma = lines.At(L::Qsma, n - 1);
      nodes[i] = last;
    }
  }
  return true;
}

namespace {

// The last node's bar evaluated again (its bar time the time given); a sound at an opening.
void ReevaluateLastNode(int allowShort, const T_IndexOutArray* result, const CArray<CKLine>& klines,
                        CArray<T_SaneIndexNode>& nodes, const CGmtTime* now, int& changed)
{
  const int m = (int)nodes.GetSize();
  // The node is not reset first, so when no rule fires it keeps the condition, signal bar and stop
  // price it already had. If the evaluation is refused, changed stays as the caller set it.
  if (!EvaluateSaneBar(0, allowShort, m - 1, result, klines, nodes, now)) return;
  changed = 1;
  const int state = nodes[m - 1].m_iState;
  // Plays on each re-evaluation that ends in an opening or a reversal, not just on the first.
  if (state == ESS_LongOpen || state == ESS_ShortOpen || state == ESS_ShortCloseLongOpen || state == ESS_LongCloseShortOpen)
    PlayOpenSound(CString());
}

}  // namespace

bool CompleteSaneIndexLastNode(int allowShort, const T_IndexOutArray* result, const CArray<CKLine>& klines,
                               CArray<T_SaneIndexNode>& nodes, const CGmtTime* now, int& changed)
{
  const int n = (int)klines.GetSize(), m = (int)nodes.GetSize();
  // Needs exactly one bar more than there are nodes: with 101 bars and 100 nodes, node 99 is
  // evaluated on its finished bar. It must run before the append, after which the counts are equal
  // and this test refuses.
  if (!result || n <= 2 || m <= 1 || n != m + 1) return false;
  changed = 0;
  ReevaluateLastNode(allowShort, result, klines, nodes, now, changed);
  return true;
}

bool UpdateSaneIndexStates(int appendBar, int allowShort, const T_IndexOutArray* result, const CArray<CKLine>& klines,
                           CArray<T_SaneIndexNode>& nodes, const CGmtTime* now, int& changed)
{
  const int n = (int)klines.GetSize(), m = (int)nodes.GetSize();
  if (!result || klines.IsEmpty() || n <= 1 || m <= 1) return false;
  // An append expects the new bar to be in klines already, but not in nodes; a refresh expects
  // equal counts. Any other difference is refused, and the nodes stay unchanged.
  if (appendBar ? n != m + 1 : n != m) return false;
  changed = 0;
  if (!appendBar) {
    ReevaluateLastNode(allowShort, result, klines, nodes, now, changed);
  } else {
    // The new node continues the last one with its state moved on, and also carries over its
    // price, times, rule number and stop price. changed remains 0, since no rule was run.
    T_SaneIndexNode next = nodes[m - 1];
    next.m_iState = SaneHoldState(next.m_iState);
    nodes.Add(next);
  }
  return true;
}

bool UpdateSaneIndexLastQsma(const T_IndexOutArray* result, CArray<T_SaneIndexNode>& nodes)
{
  const int m = (int)nodes.GetSize();
  if (!result || m <= 1) return false;
  // Refreshes the one value that moves with a forming bar, without touching the state or running a
  // rule.
  nodes[m - 1].m_fQsma = GetSaneQsma(m - 1, result);
  return true;
}

bool CalcSaneIndexStatistics(int barsToTest, float lastPrice, int& testedBars, const CArray<T_SaneIndexNode>& nodes,
                             int& trades, int& wins, int& losses, float& winRate, float& sumReturn, float& sumProfit)
{
  if (barsToTest <= 0) return false;
  const int size = (int)nodes.GetSize();
  // A request for more bars than there are nodes is cut to all of them.
  barsToTest = std::min(barsToTest, size);
  testedBars = trades = wins = losses = 0;
  winRate = sumReturn = sumProfit = 0;
  if (size == 0) return false;
  const int start = size - barsToTest;
  if (start < 0 || start >= size) return false;
  const auto isOpening = [&](int i) {
    const int s = nodes[i].m_iState;
    return s == ESS_LongOpen || s == ESS_ShortCloseLongOpen || s == ESS_ShortOpen || s == ESS_LongCloseShortOpen;
  };
  int d = -1;
  // The test begins at the opening nearest to start, looking backward first so that a position
  // already running there is counted from its entry. With 100 nodes and 20 bars to test, start is
  // 80; an opening at 74 gives d = 74 and 26 tested bars.
  for (int i = start; i >= 1 && d < 0; --i)
    if (isOpening(i)) d = i;
  // Used when nothing was opened up to start; the period then begins at the first later opening.
  for (int i = start; i < size && d < 0; ++i)
    if (isOpening(i)) d = i;
  if (d < 0) return false;
  // A test of the last bar alone can hold no finished trade, so it succeeds with one tested bar
  // and zero totals.
  if (start == size - 1) {
    testedBars = 1;
    return true;
  }
  testedBars = size - d;
  for (int i = d; i < size; ++i) {
    const int state = nodes[i].m_iState;
    const bool isLong = state == ESS_LongOpen || state == ESS_ShortCloseLongOpen;
    const bool isShort = state == ESS_ShortOpen || state == ESS_LongCloseShortOpen;
    if (!isLong && !isShort) continue;
    const float entry = nodes[i].m_fPrice;
    int j = i + 1;
    // Stops before the last bar, so a position still open there ends with j at size - 1 and is
    // valued at lastPrice.
    for (; j < size - 1; ++j) {
      const int s = nodes[j].m_iState;
      if (isLong ? (s == ESS_LongClose || s == ESS_LongCloseShortOpen) : (s == ESS_ShortClose || s == ESS_ShortCloseLongOpen))
        break;
    }
    if (j >= size) continue;  // an opening at the last bar: no trade
    ++trades;
    const float exit = j == size - 1 ? lastPrice : nodes[j].m_fPrice;
    // An exit at the entry price counts as a win for both directions.
    const bool won = isLong ? exit >= entry : entry >= exit;
    won ? ++wins : ++losses;
    // A zero entry price would divide by zero, so such a trade is counted as won or lost but adds
    // nothing to the sums.
    if (entry != 0) {
      // Example: a short from 50 to 45 earns 5 and adds 5 / 50 = 0.1 to sumReturn. Both totals are
      // plain sums over the trades, not averages or compounded values.
      const float profit = isLong ? exit - entry : entry - exit;
      sumReturn += profit / entry;
      sumProfit += profit;
    }
    // The loop's increment leads back to bar j, because a reversal there also opens the next
    // trade. A long from bar 10 that ends at 15 in ESS_LongCloseShortOpen sets i to 14, and bar 15
    // then starts the short. At the last bar the loop ends instead.
    i = j == size - 1 ? j : j - 1;
  }
  if (trades > 0) winRate = (float)wins / (float)trades;
  return true;
}

// ---- texts

CString GetSaneSignalText(int allowShort, const T_SaneIndexNode& node)
{
  // allowShort selects the wording for the long states: position terms when shorting is possible,
  // stock buying and selling when it is not. States that involve a short have one wording.
  switch (node.m_iState) {
    case ESS_LongOpen:
      return allowShort ? GetLanguageText(L"SaneIndex_801_0", L"多头开仓") : GetLanguageText(L"SaneIndex_805_0", L"股票买入");
    case ESS_LongClose:
      return allowShort ? GetLanguageText(L"SaneIndex_812_0", L"多头清仓") : GetLanguageText(L"SaneIndex_816_0", L"股票卖出");
    case ESS_ShortCloseLongOpen: return GetLanguageText(L"SaneIndex_821_0", L"空清多开");
    case ESS_LongHold:
      return allowShort ? GetLanguageText(L"SaneIndex_827_0", L"多头持有") : GetLanguageText(L"SaneIndex_831_0", L"股票持有");
    case ESS_ShortOpen: return GetLanguageText(L"SaneIndex_836_0", L"空头开仓");
    case ESS_ShortClose: return GetLanguageText(L"SaneIndex_840_0", L"空头清仓");
    case ESS_LongCloseShortOpen: return GetLanguageText(L"SaneIndex_844_0", L"多清空开");
    case ESS_ShortHold: return GetLanguageText(L"SaneIndex_848_0", L"空头持有");
    case ESS_None:
    case ESS_Watch: return GetLanguageText(L"SaneIndex_852_0", L"空仓观望");
    default: return CString();
  }
}

CString GetSaneMarketText(int marketPhase)
{
  switch (marketPhase) {
    case ESMP_Bull: return GetLanguageText(L"SaneIndex_864_0", L"多头市场");
    case ESMP_Bear: return GetLanguageText(L"SaneIndex_868_0", L"空头市场");
    case ESMP_BullPullback: return GetLanguageText(L"SaneIndex_872_0", L"多头回调");
    case ESMP_BearPullback: return GetLanguageText(L"SaneIndex_876_0", L"空头回调");
    // An unknown phase gives a single blank rather than an empty text.
    default: return CString(L" ");
  }
}

CString GetSaneStrengthText(const T_SaneIndexNode& node)
{
  switch (GetSaneStrengthClass(node)) {
    case 0: return GetLanguageText(L"SaneIndex_888_0", L"强");
    case 1: return GetLanguageText(L"SaneIndex_892_0", L"一般");
    default: return GetLanguageText(L"SaneIndex_896_0", L"弱");
  }
}

CString GetSaneStabilityText(const T_SaneIndexNode& node)
{
  return node.m_bStable ? GetLanguageText(L"SaneIndex_908_0", L"稳定") : GetLanguageText(L"SaneIndex_912_0", L"不稳定");
}

CString GetSaneDirectionText(const T_SaneIndexNode& node)
{
  switch (node.m_iMarketPhase) {
    case ESMP_Bull: return GetLanguageText(L"SaneIndex_924_0", L"上涨");
    case ESMP_Bear: return GetLanguageText(L"SaneIndex_928_0", L"下跌");
    // Both pullback phases and an unknown phase share this text.
    default: return GetLanguageText(L"SaneIndex_932_0", L"回调");
  }
}

CString GetSaneStateSummary(const T_SaneIndexNode& node)
{
  CString text = GetSaneStrengthText(node) + L"," + GetSaneStabilityText(node) + L",";
  switch (node.m_iState) {
    case ESS_None:
    case ESS_Watch:
    case ESS_LongClose:
    case ESS_ShortClose: text += GetLanguageText(L"SaneIndex_972_0", L"震荡趋势"); break;
    case ESS_LongOpen:
    case ESS_LongHold: text += GetLanguageText(L"SaneIndex_976_0", L"上升趋势"); break;
    case ESS_ShortOpen:
    case ESS_ShortHold: text += GetLanguageText(L"SaneIndex_980_0", L"下降趋势"); break;
    default: break;
  }
  return text;
}

CString GetSaneTipText(int allowShort, int decimals, const T_SaneIndexNode& node)
{
  if (decimals < 0) decimals = 0;
  const CString signal = GetSaneSignalText(allowShort, node);
  CString format, price, tip;
  // Builds the price format at run time: the doubled percent sign leaves one, so 2 decimals give
  // "%.2f". The clamp above keeps a minus sign out of it.
  format.Format(L"%%.%df", decimals);
  price.Format(format.GetString(), node.m_fPrice);
  switch (node.m_iState) {
    case ESS_LongOpen:
    case ESS_ShortOpen:
    case ESS_LongClose:
    case ESS_ShortClose: tip.Format(L"%s: %s ", signal.GetString(), price.GetString()); break;
    case ESS_LongCloseShortOpen:
      // A reversal closes and opens at the same bar close, so one price fills both places. A
      // translated text must keep two %s fields, as it is used as the format.
      tip.Format(GetLanguageText(L"SaneIndex_304_0", L"多头清仓: %s 空头开仓: %s").GetString(), price.GetString(),
                 price.GetString());
      break;
    case ESS_ShortCloseLongOpen:
      tip.Format(GetLanguageText(L"SaneIndex_308_0", L"空头清仓: %s 多头开仓: %s").GetString(), price.GetString(),
                 price.GetString());
      break;
    // Holding, watching and undecided bars have no signal to explain, so they get no tip.
    default: return CString();
  }
  std::error_code ec;
  // The presence of this file in the current directory adds the rule number and signal bar to the
  // tip. The overload with an error code does not throw for a file system error; the file then
  // counts as absent.
  if (std::filesystem::exists("woyaotiaozhibiao", ec)) {
    CString rule;
    rule.Format(GetLanguageText(L"SaneIndex_320_0", L"  【条件号: %d 节点号: %d】").GetString(), node.m_iCondition,
                node.m_iSignalBar);
    tip += rule;
  }
  return tip;
}
