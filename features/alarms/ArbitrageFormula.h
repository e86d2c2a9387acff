#pragma once
// CArbitrageFormula: the small price formula of an arbitrage leg. It names instruments by their display
// names and holds numbers, + - * /, prefix signs, brackets, "=" and ",". The text compiles into a parse
// tree and a postfix list; Calc evaluates it over a range of indices, one operator over the whole range
// at a time, with the names bound to series variables the caller supplies in a parameter map.
// Runs on the UI thread; the operator table is built once at the first construction and then only read.

#include <climits>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

// FLT_MAX: a value that could not be computed, in every arbitrage calculation.
constexpr float kArbitrageNoValue = 3.40282347e+38F;

class CArbitrageFormulaVariableAbs
{
public:
  CArbitrageFormulaVariableAbs() = default;
  CArbitrageFormulaVariableAbs(const CArbitrageFormulaVariableAbs&) = default;
  CArbitrageFormulaVariableAbs& operator=(const CArbitrageFormulaVariableAbs&) = default;
  virtual ~CArbitrageFormulaVariableAbs() = default;

  virtual BOOL GetValue(int index, float* out) const = 0;
  virtual BOOL SetValue(int index, const float* value) = 0;
  virtual BOOL IsVariable() const = 0;
  virtual int GetBegin() const = 0;
  virtual int GetEnd() const = 0;
  virtual int SetBegin(int begin) = 0;
  virtual int SetEnd(int end) = 0;

  void SetName(const CString& name) { m_StrName = name; }
  const CString& GetName() const { return m_StrName; }
  void SetCursor(int cursor) { m_iCursor = cursor; }
  int GetCursor() const { return m_iCursor; }
  BOOL GetCursorValue(float* out) const { return GetValue(m_iCursor, out); }
  BOOL SetCursorValue(const float* value) { return SetValue(m_iCursor, value); }

protected:
  CString m_StrName;
  int m_iCursor = -1;
};

// A series of values over the indices begin to end; FLT_MAX where there is none.
class CArbitrageFormulaVariableVar : public CArbitrageFormulaVariableAbs
{
public:
  BOOL GetValue(int index, float* out) const override;
  BOOL SetValue(int index, const float* value) override;
  BOOL IsVariable() const override { return TRUE; }
  int GetBegin() const override { return m_iBegin; }
  int GetEnd() const override { return m_iEnd; }
  int SetBegin(int begin) override { m_iBegin = begin; return 0; }
  int SetEnd(int end) override { m_iEnd = end; return 0; }

  // Empties the data and sets begin 0, end -1, cursor -1.
  void Reset();
  std::vector<float>& Data() { return m_aData; }
  const std::vector<float>& Data() const { return m_aData; }

private:
  std::vector<float> m_aData;
  int m_iBegin = 0;
  int m_iEnd = -1;
};

// A number: the same value at every index; refuses stores.
class CArbitrageFormulaVariableConst : public CArbitrageFormulaVariableAbs
{
public:
  CArbitrageFormulaVariableConst(const CString& name, float value) : m_fValue(value) { m_StrName = name; }
  BOOL GetValue(int index, float* out) const override { *out = m_fValue; return TRUE; }
  BOOL SetValue(int index, const float* value) override { return FALSE; }
  BOOL IsVariable() const override { return FALSE; }
  int GetBegin() const override { return 0; }
  int GetEnd() const override { return INT_MAX; }
  int SetBegin(int) override { return 0; }
  int SetEnd(int) override { return 0; }

private:
  float m_fValue = 0;
};

// Name -> variable, ordinal order. The caller owns the map and, unless CreateParams made them, the
// variables.
using CArbitrageFormulaParams = std::map<CString, CArbitrageFormulaVariableAbs*>;

class CArbitrageFormula
{
public:
  struct T_Operator;
  // One operand block of an operator: up to four operands, unused ones null.
  using OperatorFunc = BOOL (*)(CArbitrageFormulaVariableVar& result, CArbitrageFormulaVariableAbs* const* operands,
                                int from, int to);
  struct T_Operator
  {
    wchar_t m_szText[10];
    int m_iOperands;    // 1 or 2
    int m_iPrecedence;
    int m_iFlag;        // binary: 1 left-associative, 0 right; unary: 0 operand follows
    OperatorFunc m_pFunc;
  };

  enum E_SymbolKind { ESKNumber = 0, ESKName = 1, ESKOperator = 2, ESKTemp = 3, ESKBracket = 4 };

  // A token and, after parsing, a node of the tree.
  struct T_Symbol
  {
    int m_iKind = ESKName;
    int m_iPos = 0;          // index of its first character in the text
    int m_iPrecedence = 0;
    CString m_StrText;
    const T_Operator* m_pOperator = nullptr;   // operators
    int m_iBracket = 0;                        // brackets: 0 "(", 1 ")"
    CArbitrageFormulaVariableAbs* m_pVariable = nullptr;  // numbers and names, bound while evaluating
    int m_iTemp = -1;                          // temporaries: index of their series
    bool m_bWholeWord = false;                 // a name matched from the whole-word set
    T_Symbol* m_pParent = nullptr;
    std::vector<T_Symbol*> m_aChildren;
  };

  CArbitrageFormula();
  CArbitrageFormula(const CArbitrageFormula& other);
  CArbitrageFormula& operator=(const CArbitrageFormula& other);
  ~CArbitrageFormula();

  // Any change of the text, letter case included, drops the compiled form and the error.
  void SetFormula(const CString& text);
  const CString& GetFormula() const { return m_StrFormula; }
  void AddParamName(const CString& name);
  const std::set<CString>& GetParamNames() const { return m_setParamNames; }

  BOOL Compile();
  BOOL IsCompiled() const { return m_pRoot != nullptr; }
  BOOL EnsureCompiled() { return IsCompiled() ? TRUE : Compile(); }
  void Clear();

  BOOL CheckParams(const CArbitrageFormulaParams& params);
  BOOL CreateParams(CArbitrageFormulaParams& params);
  static void DeleteParams(CArbitrageFormulaParams& params);
  BOOL CollectParams(CArbitrageFormulaParams& params);
  BOOL Calc(const CArbitrageFormulaParams& params, int from, int to);

  const CArbitrageFormulaVariableVar& GetResult() const { return m_Result; }
  const CString& GetError() const { return m_StrError; }
  int GetErrorPos() const { return m_iErrorPos; }

  // The names of the formula in postfix order, each once.
  std::vector<CString> GetNames() const;

  static void InitOperatorTable();

private:
  struct T_Level;
  BOOL Parse();
  BOOL Tokenize(std::vector<T_Symbol>& tokens);
  BOOL CheckTokens(std::vector<T_Symbol>& tokens, int openBracket);
  BOOL ResolveOperators(std::vector<T_Symbol>& tokens);
  BOOL BuildTree(std::vector<T_Symbol>& tokens);
  BOOL AttachOperand(T_Level& level, T_Symbol* operand);
  void BuildPostfix();
  BOOL Evaluate(const CArbitrageFormulaParams& params, int from, int to);
  BOOL Fail(const CString& text, int pos);
  T_Symbol* NewNode(const T_Symbol& token);

  CString m_StrFormula;
  CArbitrageFormulaVariableVar m_Result;
  CString m_StrError;
  int m_iErrorPos = -1;
  T_Symbol* m_pRoot = nullptr;                      // into m_aNodes
  std::vector<std::unique_ptr<T_Symbol>> m_aNodes;  // every node of the tree, in creation order
  std::vector<T_Symbol*> m_aPostfix;
  std::map<CString, std::unique_ptr<CArbitrageFormulaVariableConst>> m_mapConsts;
  std::set<CString> m_setParamNames;
  // Made once and kept between evaluations: one per operator of the postfix list.
  std::vector<std::unique_ptr<CArbitrageFormulaVariableVar>> m_aTemps;
  std::vector<CArbitrageFormulaVariableAbs*> m_aStack;  // the evaluation stack, kept for its room
};
