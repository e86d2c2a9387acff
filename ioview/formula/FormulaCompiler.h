#pragma once
// CFormulaCompiler: turns a formula text (already lower-cased, line breaks and comments blanked) and its
// parameter names into a CFormulaProgram. Statements are compiled in text order: each is tokenized
// (Tokenize, FinishStatement), checked (CheckSyntax, CheckOperand) and converted into evaluation order
// (ToPostfix); the first fault stops the compilation with a message and a character position.
//
// One compiler per compilation, used by one thread; the keyword table it reads is read-only.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ioview/formula/FormulaProgram.h"

class CFormulaCompiler
{
public:
  // trace: record the editor's position trace while tokenizing.
  CFormulaCompiler(const std::wstring& formulaText, bool trace);

  // Parameters take the first float slots, in the order added. The caller has refused names that are
  // known already and more than 16 parameters.
  void AddParam(const CString& name);

  void Compile();
  const CFormulaProgram& Program() const { return *m_program; }
  std::shared_ptr<CFormulaProgram> TakeProgram() { return std::move(m_program); }
  const std::vector<T_PositionTrace>& PositionTrace() const { return m_trace; }

  // The steps, public for the tests and for the editor's colouring.
  // -1 when the statement is well formed, else the statement-relative position of the fault.
  int Tokenize(const std::wstring& statement);
  // Makes the statement an output or an assignment, gives an unnamed output its line and applies and
  // removes the drawing attributes; -1, or the statement-relative position of a fault.
  int FinishStatement();
  // -1, or the index of the faulty token.
  int CheckSyntax();
  int CheckOperand(int start, int depth);
  // Pushes the program of tokens a..b, operators and functions before their operands; -1, or the index
  // of a formula reference whose argument count is unknown.
  int ToPostfix(int a, int b);
  bool GetRefArgCount(int id, int& count) const;
  bool LookupName(std::wstring_view name, int& id) const;
  bool GetArgCount(int id, int& count) const;
  // 16 times the value of the first character plus that of the second: a digit counts its value, any
  // other character its code minus 87 ("a".."f" count 10..15); 0 for a text shorter than 2.
  static unsigned ParseHexByte(std::wstring_view text);

  const std::vector<int>& Tokens() const { return m_tokens; }
  const CString& ErrorText() const { return m_program->errorText; }

private:
  int Fail(const wchar_t* message, int pos);
  bool PushToken(int id, int pos);
  int TokenizeNumber(const std::wstring& s, int& i);
  int TokenizeName(const std::wstring& s, int& i);
  int TokenizeOperator(const std::wstring& s, int& i);
  int TokenizeText(const std::wstring& s, int& i, wchar_t quote);
  int DefineName(const std::wstring& name, bool variable, int pos);
  int AddCustomColour(const std::wstring& name, int pos);
  void ApplyAttribute(int line, int attr);
  int PositionOfToken(int index) const;
  int PushRange(int a, int b);
  int AppendStatementProgram();
  bool DecodeStep(int id, T_FormulaStep& step) const;
  void SetTraceKind(int kind);

  std::shared_ptr<CFormulaProgram> m_program;
  std::wstring m_text;
  bool m_traceOn;
  std::vector<T_PositionTrace> m_trace;
  T_PositionTrace m_pendingTrace;
  bool m_tracePending = false;

  int m_statementStart = 0;
  int m_statementLength = 0;
  int m_statementIndex = -1;
  std::vector<int> m_tokens;    // the statement's tokens
  std::vector<int> m_tokenPos;  // statement-relative positions, as the tokenizer recorded them
  std::vector<std::pair<int, int>> m_stack;  // ToPostfix's output: id and token index
  std::vector<bool> m_simulated;  // the evaluation stack as the run will see it: true for a temporary
  int m_liveTemps = 0;
};
