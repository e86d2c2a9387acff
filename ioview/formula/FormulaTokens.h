#pragma once
// Token ids of the formula language and the small records the evaluator carries.
//
// Every element of a formula is one 32-bit id; its range tells what it is, and id / 1000 (integer division)
// is its precedence class: 1 statement operators, 2 "or", 3 "and", 4 comparisons, 5 additive,
// 6 multiplicative, 8 functions, 9 punctuation, attributes and data variables, 10 and above operands.
//
// Value types, usable from any thread.

#include <cstdint>

#include "platform/core/String.h"

namespace formula {

// Statement operators and operators.
constexpr int kTokSetLine = 1001;  // ":"
constexpr int kTokSetVar = 1002;   // ":="
constexpr int kTokOr = 2001;
constexpr int kTokAnd = 3001;
constexpr int kTokGreater = 4001;
constexpr int kTokLess = 4002;
constexpr int kTokGreaterEqual = 4005;
constexpr int kTokLessEqual = 4006;
constexpr int kTokEqual = 4008;
constexpr int kTokNotEqual = 4009;  // "!=", "<>", "><"
constexpr int kTokAdd = 5001;
constexpr int kTokSub = 5002;
constexpr int kTokMul = 6001;
constexpr int kTokDiv = 6002;
constexpr int kTokMulNeg = 6003;  // "*" directly followed by a minus sign
constexpr int kTokDivNeg = 6004;  // "/" directly followed by a minus sign

// Functions.
constexpr int kTokBuiltinFirst = 8001;
constexpr int kTokBuiltinLast = 8056;
constexpr int kTokExtFirst = 8400;   // the 67 extended names: 8400 .. 8466
constexpr int kTokExtNamedLast = 8466;
constexpr int kTokExtExtraFirst = 8500;  // "sin2", "drawkline", "drawkline2": 8500 .. 8502
constexpr int kTokExtLast = 8600;    // the run loop hands 8400 .. 8600 to the extended dispatch
constexpr int kTokQuotedFirst = 8800;  // 8800 + k: the k-th double-quoted text (a formula reference)
constexpr int kTokFunctionLast = 8899;

// Punctuation.
constexpr int kTokOpenBracket = 9001;
constexpr int kTokCloseBracket = 9002;
constexpr int kTokComma = 9005;
constexpr int kTokSignZero = 9009;  // the constant 0 put before a sign

// Drawing attributes: removed from output statements by the compiler, never evaluated.
constexpr int kTokAttrFirst = 9010;
constexpr int kTokAttrLast = 9498;
constexpr int kTokColourFirst = 9100;       // named colours 9100 .. 9109
constexpr int kTokCustomColourFirst = 9200;  // 9200 + k: the k-th "colorXXYYZZ" of the formula
constexpr int kTokWidthFirst = 9300;        // "linethick0" .. "linethick7"
constexpr int kTokLineDot = 9350;

// Data variables.
constexpr int kTokOpen = 9521;
constexpr int kTokClose = 9522;
constexpr int kTokHigh = 9523;
constexpr int kTokLow = 9524;
constexpr int kTokAdvance = 9525;
constexpr int kTokWeekday = 9526;
constexpr int kTokDay = 9527;
constexpr int kTokMonth = 9528;
constexpr int kTokYear = 9529;
constexpr int kTokHour = 9530;
constexpr int kTokMinute = 9531;
constexpr int kTokAmount = 9532;
constexpr int kTokVolume = 9533;
constexpr int kTokIsUp = 9534;
constexpr int kTokIsDown = 9535;
constexpr int kTokIsEqual = 9536;
constexpr int kTokDecline = 9537;
constexpr int kTokCapital = 9538;
constexpr int kTokPosition = 9540;
constexpr int kTokIndexOpen = 9541;  // "indexo" .. "indexa": 9541 .. 9546
constexpr int kTokIndexAmount = 9546;
constexpr int kTokIndexDecline = 9547;
constexpr int kTokIndexAdvance = 9548;
constexpr int kTokScreenNum = 9549;
constexpr int kTokBuyVol = 9550;
constexpr int kTokSellVol = 9551;
constexpr int kTokIsBuyOrder = 9552;
constexpr int kTokActiveBuyVol = 9553;
constexpr int kTokActiveSellVol = 9554;
constexpr int kTokTime = 9560;
constexpr int kTokDate = 9561;
constexpr int kTokVolUnit = 9580;
constexpr int kTokDrawNull = 9581;
constexpr int kTokCurrBarsCount = 9582;
constexpr int kTokPeriod = 9583;
constexpr int kTokFromOpen = 9584;

// Names the formula defines and its constants.
constexpr int kTokVariableFirst = 10000;  // 10000 + k: intermediate variable k
constexpr int kTokLineFirst = 11000;      // 11000 + k: output line k
constexpr int kTokFloatFirst = 12000;     // 12000 + k: float constant k (parameters take the first)
constexpr int kTokIntFirst = 13000;       // 13000 + k: integer constant k
constexpr int kTokLiteralFirst = 13500;   // 13500 + k: single-quoted text k
constexpr int kTokTempFirst = 14000;      // 14000 + n: temporary slot n (evaluation only)

// Capacities of one formula.
constexpr int kMaxTokens = 2000;        // tokens of one statement
constexpr int kMaxProgram = 2000;       // ids of the whole compiled program
constexpr int kMaxLines = 64;
constexpr int kMaxVariables = 99;
constexpr int kMaxFloats = 299;         // parameters included
constexpr int kMaxInts = 299;
constexpr int kMaxParams = 16;
constexpr int kMaxQuoted = 99;
constexpr int kMaxLiterals = 20;
constexpr int kMaxCustomColours = 81;
constexpr int kMaxNameLength = 36;
constexpr int kMaxNumberLength = 19;    // characters of one number
constexpr int kMaxTemps = 199;          // temporaries alive at once
constexpr int kMaxTrace = 8000;         // entries of the editor's position trace

// Handler status codes (other codes are a function's own error).
constexpr int kStatusOk = 0;
constexpr int kStatusNoValidBar = 999;  // the result has no valid bar; the run goes on
constexpr int kStatusExtFailed = 800;   // an extended function could not be computed
constexpr int kStatusRunFailed = -100;  // compile error, second run, or a fault of the run itself

inline bool IsAttribute(int id) { return id >= kTokAttrFirst && id <= kTokAttrLast; }
inline bool IsFunction(int id) { return id >= kTokBuiltinFirst && id <= kTokFunctionLast; }
inline bool IsFormulaReference(int id) { return id >= kTokQuotedFirst && id <= kTokFunctionLast; }
inline bool IsExtFunction(int id) { return id >= kTokExtFirst && id <= kTokExtLast; }

}  // namespace formula

// One input bar as the evaluator reads it (a K-line without its average price). The time is kept in
// 64 bits like the model's CGmtTime, so bars after 2038 read the same as the K-lines.
struct T_FormulaBar
{
  int64_t time = 0;  // seconds since 1970 on the bars' own (UTC-like) scale
  float open = 0;
  float high = 0;
  float low = 0;
  float close = 0;
  float volume = 0;
  float amount = 0;
  float hold = 0;       // open interest
  uint16_t advance = 0;  // rising members of an index bar
  uint16_t decline = 0;  // falling members of an index bar
};

// One point of a drawing: bar index, value and an optional text.
struct LooseValue
{
  int bar = 0;
  float value = 0;
  CString text;
};

// One turning point of the zig-zag functions.
struct ValueFoot
{
  int bar = 0;
  float value = 0;
};
