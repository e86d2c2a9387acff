// The dispatch tables of the run loop: operator ids, built-in function ids and extended-function indexes
// to their handlers. A function family adds its handlers here.

#include <array>

#include "ioview/formula/FormulaExtFunctions.h"
#include "ioview/formula/FormularComputeParent.h"

using namespace formula;

namespace {

using Builtin = CFormularComputeParent::BuiltinHandler;
using Ext = CFormularComputeParent::ExtHandler;

// Both end ids have handlers of their own, so the count includes them: the difference plus one.
// The first id lands in slot 0 and the last in slot kBuiltinSlots - 1.
constexpr int kBuiltinSlots = kTokBuiltinLast - kTokBuiltinFirst + 1;
constexpr int kExtSlots = kTokExtLast - kTokExtFirst + 1;

// Builds the table in two passes: a default in every slot, then the real handlers over it. Ids
// between the registered ones, such as 8014 to 8029 and 8048 to 8051, keep FuncNotBuilt, so a
// lookup inside the range still gets something callable.
std::array<Builtin, kBuiltinSlots> MakeBuiltins()
{
  std::array<Builtin, kBuiltinSlots> t{};
  // Has to come before the set calls, since it overwrites the whole array. Without it the gaps
  // would hold null member pointers, and calling through one is undefined.
  t.fill(&CFormularComputeParent::FuncNotBuilt);
  // The id is not checked here: one below kTokBuiltinFirst wraps to a huge index, and one past
  // kTokBuiltinLast writes beyond the array. A new family must therefore lie within those two
  // constants. Setting the same id twice silently keeps the later handler.
  const auto set = [&](int id, Builtin h) { t[(size_t)(id - kTokBuiltinFirst)] = h; };
  set(8040, &CFormularComputeParent::FuncMA);
  set(8056, &CFormularComputeParent::FuncWMA);
  set(8034, &CFormularComputeParent::FuncEMA);
  set(8053, &CFormularComputeParent::FuncEXPMA);
  set(8046, &CFormularComputeParent::FuncSMA);
  // Per-bar functions.
  set(8001, &CFormularComputeParent::FuncMAX);
  set(8002, &CFormularComputeParent::FuncABS);
  set(8003, &CFormularComputeParent::FuncEXP);
  set(8004, &CFormularComputeParent::FuncMIN);
  set(8005, &CFormularComputeParent::FuncMOD);
  set(8006, &CFormularComputeParent::FuncREVERSE);
  set(8007, &CFormularComputeParent::FuncIF);
  set(8008, &CFormularComputeParent::FuncLN);
  set(8009, &CFormularComputeParent::FuncNOT);
  set(8010, &CFormularComputeParent::FuncSGN);
  set(8011, &CFormularComputeParent::FuncLOG);
  set(8012, &CFormularComputeParent::FuncPOW);
  set(8013, &CFormularComputeParent::FuncSQRT);
  set(8052, &CFormularComputeParent::FuncFINANCE);
  // Reference, extreme, sum and count.
  set(8039, &CFormularComputeParent::FuncREF);
  set(8035, &CFormularComputeParent::FuncHHV);
  set(8036, &CFormularComputeParent::FuncLLV);
  set(8043, &CFormularComputeParent::FuncSUM);
  set(8031, &CFormularComputeParent::FuncCOUNT);
  set(8047, &CFormularComputeParent::FuncSUMBARS);
  set(8032, &CFormularComputeParent::FuncCROSS);
  // Dispersion statistics.
  set(8030, &CFormularComputeParent::FuncAVEDEV);
  set(8033, &CFormularComputeParent::FuncDEVSQ);
  set(8041, &CFormularComputeParent::FuncSTD);
  set(8042, &CFormularComputeParent::FuncSTDP);
  set(8045, &CFormularComputeParent::FuncVAR);
  set(8044, &CFormularComputeParent::FuncVARP);
  // Parabolic stop and reverse.
  set(8037, &CFormularComputeParent::FuncSAR);
  set(8038, &CFormularComputeParent::FuncSARTURN);
  // Extremes over the whole valid range.
  set(8054, &CFormularComputeParent::FuncHHAV);
  set(8055, &CFormularComputeParent::FuncLLAV);
  return t;
}

// Unlike the built-in table, gaps stay null here; indexes 21, 22, 34 and 38 are examples. The
// handlers are free functions, not members of the run class.
std::array<Ext, kExtSlots> MakeExtFunctions()
{
  std::array<Ext, kExtSlots> t{};  // null: the name computes nothing
  // The index is used as it is, counted from 0, with no first id subtracted. The highest one set,
  // 102, needs at least 103 slots.
  const auto set = [&](int index, Ext h) { t[(size_t)index] = h; };
  set(0, &ExtBeeline);
  set(1, &ExtRadial);
  set(2, &ExtWirebar);
  set(3, &ExtBackSet);
  set(4, &ExtBarsCount);
  set(5, &ExtBarsLast);
  set(6, &ExtBarsSince);
  set(7, &ExtDma);
  set(8, &ExtHhvBars);
  set(9, &ExtLlvBars);
  set(10, &ExtZig2);
  set(11, &ExtPeak2);
  set(12, &ExtPeakBars2);
  set(13, &ExtTrough2);
  set(14, &ExtTroughBars2);
  set(15, &ExtForcast);
  set(16, &ExtSlope);
  set(17, &ExtUpward);
  set(18, &ExtDownward);
  set(19, &ExtSlowUpCross);
  set(20, &ExtSlowDownCross);
  set(23, &ExtValueDay);
  set(24, &ExtSelfAdd);
  set(25, &ExtSin);
  set(26, &ExtCos);
  set(27, &ExtTan);
  set(28, &ExtAsin);
  set(29, &ExtAcos);
  set(30, &ExtAtan);
  set(31, &ExtBackSet2);
  set(32, &ExtTowerValue);
  set(33, &ExtIntPart);
  set(35, &ExtRefLast);
  set(36, &ExtRefBegin);
  set(37, &ExtValueAverage);
  set(39, &ExtZig);
  set(40, &ExtPeak);
  set(41, &ExtPeakBars);
  set(42, &ExtTrough);
  set(43, &ExtTroughBars);
  set(46, &ExtDrawIcon);
  set(47, &ExtDrawLine);
  set(48, &ExtDrawText);
  set(53, &ExtPolyline);
  set(54, &ExtStickLine);
  set(56, &ExtPolylineValue);
  set(57, &ExtPolylineTime);
  set(58, &ExtBetween);
  set(59, &ExtCeiling);
  set(60, &ExtFilter);
  set(61, &ExtFloor);
  set(62, &ExtLongCross);
  set(63, &ExtRange);
  set(65, &ExtShowH);
  set(66, &ExtShowL);
  set(101, &ExtDrawKLine);
  set(102, &ExtDrawKLine2);
  return t;
}

}  // namespace

// Returns a pointer to a member, so the caller needs a run object to invoke it on.
CFormularComputeParent::BuiltinHandler CFormularComputeParent::OperatorHandler(int id)
{
  switch (id) {
  case kTokOr: return &CFormularComputeParent::OpOr;
  case kTokAnd: return &CFormularComputeParent::OpAnd;
  case kTokGreater: return &CFormularComputeParent::OpGreater;
  case kTokLess: return &CFormularComputeParent::OpLess;
  case kTokGreaterEqual: return &CFormularComputeParent::OpGreaterEqual;
  case kTokLessEqual: return &CFormularComputeParent::OpLessEqual;
  case kTokEqual: return &CFormularComputeParent::OpEqual;
  case kTokNotEqual: return &CFormularComputeParent::OpNotEqual;
  case kTokAdd: return &CFormularComputeParent::OpAdd;
  case kTokSub: return &CFormularComputeParent::OpSub;
  case kTokMul: return &CFormularComputeParent::OpMul;
  case kTokDiv: return &CFormularComputeParent::OpDiv;
  // Multiplies first and then negates the product: operands 2 and 3 give 6, then -6.
  case kTokMulNeg: return &CFormularComputeParent::OpMulNeg;
  // Any id without a case ends up here too, so a new operator left out of the switch would quietly
  // divide and negate.
  default: return &CFormularComputeParent::OpDivNeg;  // the compiler decodes only operator ids here
  }
}

// The result is never null: gaps and ids out of range both give FuncNotBuilt.
CFormularComputeParent::BuiltinHandler CFormularComputeParent::BuiltinHandlerOf(int id)
{
  // Built on the first call and only read afterwards; the language makes this initialisation
  // happen once even when threads race to it.
  static const std::array<Builtin, kBuiltinSlots> table = MakeBuiltins();
  // Must precede the subtraction below, which would otherwise index outside the array.
  if (id < kTokBuiltinFirst || id > kTokBuiltinLast) return &CFormularComputeParent::FuncNotBuilt;
  return table[(size_t)(id - kTokBuiltinFirst)];
}

// Null has two sources, an index out of range and a slot with no handler, so callers have to test
// the result before calling it.
CFormularComputeParent::ExtHandler CFormularComputeParent::ExtHandlerOf(int index)
{
  static const std::array<Ext, kExtSlots> table = MakeExtFunctions();
  // kExtSlots itself is already one past the end, hence the >=. Passing this test does not promise
  // a handler: index 21 passes and still yields null.
  if (index < 0 || index >= kExtSlots) return nullptr;
  return table[(size_t)index];
}
