#pragma once
// CFormulaProgram: the compiled form of one formula text with its parameter names, as the compiler leaves
// it: the postfix program with a decoded step per entry, the constants, texts and names the formula
// defines, the attributes of its output lines, and the first compile fault.
//
// Immutable once built: kept programs are shared between threads (CFormulaProgramCache) and every run
// reads them without locks. A run owns only its values (parameters, lines, variables, temporaries).

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "ioview/formula/FormulaTokens.h"
#include "platform/core/String.h"

// What the run loop does with one program entry.
enum EFormulaStep : uint8_t
{
  EFSNothing,       // an id that evaluates to nothing
  EFSOperand,       // pushed on the evaluation stack
  EFSStatement,     // ":" or ":="
  EFSOperator,      // a binary operator
  EFSBuiltin,       // a built-in function
  EFSExtFunction,   // an extended function
  EFSNoValue,       // a name that compiles but has no value here (formula references, bid/ask prices)
};

struct T_FormulaStep
{
  int id = 0;
  EFormulaStep kind = EFSNothing;
  int argCount = 0;  // operands the step takes from the stack
};

// One entry of the editor's position trace: what began at a character position of the formula text.
// Kinds: 0 number, 1 operator, bracket or comma, 2 a name the statement defines or a custom colour,
// 3 a known name, 4 a quoted or literal text; -1 for a step that produced no token (a skipped blank).
struct T_PositionTrace
{
  int kind = -1;
  int pos = 0;
};

class CFormulaProgram
{
public:
  std::vector<int> postfix;            // every statement in evaluation order, each ending with ":" or ":="
  std::vector<T_FormulaStep> steps;    // one per postfix entry
  int maxTemps = 0;                    // temporaries alive at once at the busiest point

  int paramCount = 0;
  std::vector<CString> paramNames;
  std::vector<float> floatConsts;      // the first paramCount slots are the parameters: each run sets them
  std::vector<int> intConsts;
  std::vector<CString> quotedTexts;
  std::vector<CString> literalTexts;
  std::vector<CString> customColours;  // the six hexadecimal digits after "color"

  int lineCount = 0;
  std::vector<CString> lineNames;
  std::array<int, formula::kMaxLines> lineStyle{};
  std::array<int, formula::kMaxLines> lineColour{};
  std::array<int, formula::kMaxLines> lineWidth{};
  std::array<int, formula::kMaxLines> lineHide{};
  int variableCount = 0;
  std::vector<CString> variableNames;

  std::unordered_map<std::wstring, int> ownNames;  // parameters, variables and lines to their ids
  std::unordered_map<int, int> ownArgCounts;       // argument counts of formula references

  CString errorText = L" ";
  int errorPos = -1;  // -1: compiled without fault
};
