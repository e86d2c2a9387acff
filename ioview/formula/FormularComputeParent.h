#pragma once
// CFormularComputeParent: the formula compiler front and evaluator. One object computes one formula text
// once over one array of bars: construction or SetNew, then AddParam for each parameter, then Run, which
// compiles the text (or takes its kept program, CFormulaProgramCache) and executes the postfix program.
// Operands go on the evaluation stack; every operator, built-in and extended function is a handler that
// takes its operands from the stack, computes a temporary value array and pushes it; the statements ":" and
// ":=" store results into the output lines and intermediate variables that the caller then reads
// (GetLine, ComputeFormula).
//
// Threads: an object is used by one thread from construction to deletion; any number of objects may run
// at once on different threads. The keyword table and the kept programs they share are read-only.
//
// The engine never throws out of Run: faults are statuses (0, a handler's error code, or -100), and the
// only exceptions caught are the C++ library's (memory exhausted).

#include <memory>
#include <string>
#include <vector>

#include "ioview/formula/ArrayBe.h"
#include "ioview/formula/FormulaBufferPool.h"
#include "ioview/formula/FormulaParams.h"
#include "ioview/formula/FormulaProgram.h"
#include "ioview/formula/FormulaTokens.h"
#include "ioview/formula/TokenStack.h"
#include "platform/core/String.h"

class CFormulaFinanceData;
class CFormulaRunState;
class CFormularContent;
class CKLine;
struct T_ExtFuncFrame;
struct T_MerchNodeUserData;

class CFormularComputeParent
{
public:
  // A built-in handler: its operands already taken from the stack (args[0] the first argument, the left
  // operand of an operator), `result` with a fresh line of one float per bar. It checks its parameters
  // (an error code: nothing is pushed), sets result.b and result.e by its range rule (999 when that range
  // is empty: the empty result is pushed), computes bars b..e and returns 0. Operands are read-only:
  // their lines may be the run's shared columns.
  using BuiltinHandler = int (CFormularComputeParent::*)(const ARRAY_BE* args, ARRAY_BE& result);
  // An extended function: reads frame.args, writes frame.result (see T_ExtFuncFrame); the run object
  // gives the view context and the visible range. Written as free functions (FormulaExtFunctions.h).
  using ExtHandler = int (*)(const CFormularComputeParent& run, T_ExtFuncFrame& frame);

  CFormularComputeParent();
  // Sets the object up for the bars firstBar..lastBar of `bars` (not owned) and the formula text as given.
  CFormularComputeParent(int firstBar, int lastBar, const T_FormulaBar* bars, const CString& text);
  virtual ~CFormularComputeParent();
  CFormularComputeParent(const CFormularComputeParent&) = delete;
  CFormularComputeParent& operator=(const CFormularComputeParent&) = delete;

  // ---- Set-up ----
  // Resets the object for a new run: line breaks become blanks, text from "{" to the next "}" is blanked,
  // every earlier parameter, result and compiled program is dropped.
  void SetNew(int firstBar, int lastBar, const T_FormulaBar* bars, const CString& text);
  // The same over K-lines (not owned): the run reads each bar field from them when it first needs it.
  void SetNew(int firstBar, int lastBar, const CKLine* klines, const CString& text);
  // 0 added; 1 when 16 parameters exist already; 2 when the name is known (a keyword or a name given or
  // defined before). Parameters are added before Compile or Run.
  int AddParam(const CString& name, float value);
  // Stores the visible window when first >= 0, last >= 0 and last >= first.
  void SetVisibleRange(int first, int last);
  // The chart's record (or null): view context, period code and period of the chart's interval.
  void SetViewContext(T_MerchNodeUserData* ctx);
  // Whether Compile may take and keep programs in the process-wide store (on by default).
  void SetKeepProgram(bool keep) { m_keepProgram = keep; }
  // Runs with the values kept in `state` (not owned; null: a plain run). With `from` above 0 the bars
  // before `from` are those of the run that filled the state, and the run computes each step from `from`
  // on where the step's function allows; otherwise every step over all bars (and the state is refilled).
  // The caller (ComputeFormulaKept) checks the bars; the lines then borrow the state's columns.
  void SetRunState(CFormulaRunState* state, int from);

  // Whether long full runs take the fused pass (on; off only to compare with the step-by-step run).
  static void SetFusedPass(bool on);

  // Runs again over `lastBar` + 1 K-lines with the same text, parameters and state, from bar `from` (see
  // SetRunState): the compiled program and the object's tables are kept. -100 when the object has not
  // run yet, or its text did not compile.
  int RunAgain(int lastBar, const CKLine* klines, int from);

  // ---- Compile and run ----
  // Compiles the text (without bars: nothing); the outcome is in errorPos (-1: no fault) and errorText.
  void Compile();
  // 0; a handler's error code; -100 after a compile fault, on a second run ("公式重新调用必须初始化--SETNEW")
  // or when memory runs out.
  int Run();

  // ---- Results ----
  int GetLineCount() const;
  CString GetLineName(int index) const;
  // 1 at once when index >= GetLineCount(). Otherwise copies the line's range and name; 1 when the range
  // is not valid, else the values of the range into out.line (the caller's buffer) and 0.
  int GetLine(int index, ARRAY_BE& out, CString& name) const;
  // The line itself (valid after Run), and its buffer for a caller that takes the values over.
  const ARRAY_BE& GetLineArray(int index) const;
  CFormulaBufferPool::Buffer TakeLineBuffer(int index);
  int GetLineStyle(int index) const;
  int GetLineColour(int index) const;
  int GetLineWidth(int index) const;
  int GetLineHide(int index) const;
  const CFormulaProgram* GetProgram() const { return m_program.get(); }

  // ---- Keyword table and names ----
  static void InitKeywordTable();
  bool LookupName(const CString& name, int& id) const;
  bool GetArgCount(int id, int& count) const;

  // ---- Cycle codes ----
  static CString GetPeriodName(int code);
  static int GetPeriodIndex(int code);
  // Day periods (day, week, month, year, n days): 5, 6, 7, 8 and 15.
  static bool IsDayPeriod(int periodCode);

  // ---- Server time ----
  // The server's current time in seconds on the bars' scale. The application registers its clock at
  // start-up; SetViewContext asks it for the minutes since the market opened (fromOpen), which stay 1
  // without one. Any thread may read the clock; it is registered before runs start.
  using ServerClock = int64_t (*)();
  static void SetServerClock(ServerClock clock);

  // ---- Dates in formulas ----
  // The bar that the date (yyyymm) in frame.args[k] and the time (ddhhmm) in frame.args[k + 1] designate,
  // read on the bars' own scale; -1 for a date or time out of range. A time between two bars designates
  // the later one; one outside the bars designates bar 0.
  int BarIndexFromDateTime(const T_ExtFuncFrame& frame, int k) const;

  // ---- For handlers ----
  // Fills out (whose line the caller allocated) from an operand id: its range, kind and text, and the
  // values of the range. Reading a temporary consumes it.
  void GetDataArray(int id, ARRAY_BE& out);
  int CallExtFunction(int id);
  int EvalExtFunction(T_ExtFuncFrame& frame, int index);
  // The largest-period rule: -1 for an operand without a valid bar; otherwise the largest truncated value
  // over its range, raised to 1 when below 1 unless it is the value at its first valid bar.
  int GetMaxPeriod(const ARRAY_BE& a) const;
  // True when the operand is one of the run's constant columns (a number or a parameter): the same value
  // on every bar, so a handler need not read it bar by bar.
  bool IsConstantOperand(const ARRAY_BE& a, float& value) const;
  // The reader of a per-bar parameter operand (see formula::CPerBarParam).
  formula::CPerBarParam PerBarParam(const ARRAY_BE& a) const
  {
    float value;
    return formula::CPerBarParam(a, barCount, IsConstantOperand(a, value));
  }
  // Sets the result range; false when it holds no valid bar of the run.
  bool SetResultRange(ARRAY_BE& result, int b, int e) const;
  // The first bar a handler computes, its result range set: result.b in a plain or full run; in a run that
  // goes on, the run's first bar when the step's values before it are those of the previous run. `causal`
  // false: the result at a bar depends on later bars or the whole range (a period that is a series), so
  // the step and its readers are computed over all bars. With stateCount above 0 the handler needs the
  // running state kept after the bar before the returned one (StepState); without it the step starts over.
  // `rangeMayGrow`: the handler moves result.b up past leading bars (a division's zero divisors); going on,
  // it sets result.b to the kept first bar (StepKeptFirstBar).
  int StepStart(const ARRAY_BE& result, bool causal = true, int stateCount = 0, bool rangeMayGrow = false) const;
  // The running state kept after bar StepStart() - 1 (valid when StepStart returned more than result.b).
  const double* StepState() const;
  int StepKeptFirstBar() const;
  // Keeps the running state after `bar` for the next run (handlers call it for the bar before the last).
  void KeepStepState(int bar, double a, double b = 0, double c = 0, double d = 0) const;
  // The run's input records (made from the K-lines on first use when the run reads K-lines).
  const T_FormulaBar* GetBars();
  int GetBarCount() const { return barCount; }
  int GetFirstBar() const { return firstBar; }
  int GetTempCount() const { return (int)m_temps.size(); }

  // Records where the engine has no value to give (the string nothing displays); returns 0.
  static int NoteNotAvailable(const char* file, int line);
  static CString GetNotAvailableNote();

  // ---- Handlers: operators and statements ----
  int OpOr(const ARRAY_BE* args, ARRAY_BE& result);
  int OpAnd(const ARRAY_BE* args, ARRAY_BE& result);
  int OpGreater(const ARRAY_BE* args, ARRAY_BE& result);
  int OpLess(const ARRAY_BE* args, ARRAY_BE& result);
  int OpGreaterEqual(const ARRAY_BE* args, ARRAY_BE& result);
  int OpLessEqual(const ARRAY_BE* args, ARRAY_BE& result);
  int OpEqual(const ARRAY_BE* args, ARRAY_BE& result);
  int OpNotEqual(const ARRAY_BE* args, ARRAY_BE& result);
  int OpAdd(const ARRAY_BE* args, ARRAY_BE& result);
  int OpSub(const ARRAY_BE* args, ARRAY_BE& result);
  int OpMul(const ARRAY_BE* args, ARRAY_BE& result);
  int OpDiv(const ARRAY_BE* args, ARRAY_BE& result);
  int OpMulNeg(const ARRAY_BE* args, ARRAY_BE& result);
  int OpDivNeg(const ARRAY_BE* args, ARRAY_BE& result);
  int OpSetLine();
  int OpSetVar();

  // ---- Handlers: moving averages ----
  int FuncMA(const ARRAY_BE* args, ARRAY_BE& result);
  int FuncWMA(const ARRAY_BE* args, ARRAY_BE& result);
  int FuncEMA(const ARRAY_BE* args, ARRAY_BE& result);
  int FuncEXPMA(const ARRAY_BE* args, ARRAY_BE& result);
  int FuncSMA(const ARRAY_BE* args, ARRAY_BE& result);

  // ---- Handlers: per-bar functions ----
  int FuncMAX(const ARRAY_BE* args, ARRAY_BE& result);
  int FuncMIN(const ARRAY_BE* args, ARRAY_BE& result);
  int FuncMOD(const ARRAY_BE* args, ARRAY_BE& result);
  int FuncREVERSE(const ARRAY_BE* args, ARRAY_BE& result);
  int FuncIF(const ARRAY_BE* args, ARRAY_BE& result);
  int FuncABS(const ARRAY_BE* args, ARRAY_BE& result);
  int FuncLN(const ARRAY_BE* args, ARRAY_BE& result);
  int FuncNOT(const ARRAY_BE* args, ARRAY_BE& result);
  int FuncSGN(const ARRAY_BE* args, ARRAY_BE& result);
  int FuncEXP(const ARRAY_BE* args, ARRAY_BE& result);
  int FuncLOG(const ARRAY_BE* args, ARRAY_BE& result);
  int FuncSQRT(const ARRAY_BE* args, ARRAY_BE& result);
  int FuncPOW(const ARRAY_BE* args, ARRAY_BE& result);
  int FuncFINANCE(const ARRAY_BE* args, ARRAY_BE& result);

  // ---- Handlers: reference, extreme, sum and count ----
  int FuncREF(const ARRAY_BE* args, ARRAY_BE& result);
  int FuncHHV(const ARRAY_BE* args, ARRAY_BE& result);
  int FuncLLV(const ARRAY_BE* args, ARRAY_BE& result);
  int FuncSUM(const ARRAY_BE* args, ARRAY_BE& result);
  int FuncCOUNT(const ARRAY_BE* args, ARRAY_BE& result);
  int FuncSUMBARS(const ARRAY_BE* args, ARRAY_BE& result);
  int FuncCROSS(const ARRAY_BE* args, ARRAY_BE& result);

  // ---- Handlers: dispersion statistics ----
  int FuncAVEDEV(const ARRAY_BE* args, ARRAY_BE& result);
  int FuncDEVSQ(const ARRAY_BE* args, ARRAY_BE& result);
  int FuncSTD(const ARRAY_BE* args, ARRAY_BE& result);
  int FuncSTDP(const ARRAY_BE* args, ARRAY_BE& result);
  int FuncVAR(const ARRAY_BE* args, ARRAY_BE& result);
  int FuncVARP(const ARRAY_BE* args, ARRAY_BE& result);

  // ---- Handlers: parabolic stop and reverse ----
  int FuncSAR(const ARRAY_BE* args, ARRAY_BE& result);
  int FuncSARTURN(const ARRAY_BE* args, ARRAY_BE& result);

  // A built-in whose computation is not part of this build: all bars valid, zeros.
  int FuncNotBuilt(const ARRAY_BE* args, ARRAY_BE& result);

  // ---- Handlers: extremes over the whole valid range ----
  int FuncHHAV(const ARRAY_BE* args, ARRAY_BE& result);
  int FuncLLAV(const ARRAY_BE* args, ARRAY_BE& result);

  // ---- Members the editor and the callers read ----
  CString formulaText;    // the text after SetNew
  CString errorText;      // compile or run message
  int errorPos = -1;      // its character position; -1 when there is no fault
  bool traceOn = false;   // record positionTrace while compiling (the editor's colouring)
  std::vector<T_PositionTrace> positionTrace;
  CFormularContent* formula = nullptr;  // the definition being run (not owned; null for a bare text)

  // Run context.
  // The bars of the merchandise's market index, one per bar of the run ("indexo" .. "indexadv"). Nothing
  // supplies them yet; without them those names give an empty series.
  std::unique_ptr<T_FormulaBar[]> indexBars;
  T_MerchNodeUserData* viewContext = nullptr;
  // The financial figures "finance" reads (not owned); null reads the process-wide record.
  const CFormulaFinanceData* financeData = nullptr;
  int periodCode = -1;
  int fromOpen = 1;
  int period = -1;
  int visibleFirst = -1;
  int visibleLast = -1;

protected:
  int barCount = 0;
  int firstBar = 0;

private:
  // A value array of the run with the buffer it owns (null while it only borrows).
  struct CRunValue
  {
    CRunValue() {}  // no zeroing before the members' own initializers (value-initialization)
    CRunValue(CRunValue&&) noexcept = default;
    CRunValue& operator=(CRunValue&&) noexcept = default;
    ARRAY_BE array;
    CFormulaBufferPool::Buffer buffer;
    bool rewritten = false;  // in a run that goes on: values before the run's first bar may have changed
  };

  void ResetRunState();
  void ReleaseRunBuffers();
  void PrepareRun();
  int RunStatement(bool line);
  int RunHandler(BuiltinHandler handler, int argCount);
  int PushEmptyResult(int argCount);
  int PushTemp(CRunValue&& value);
  // Takes operand `id` for a handler: borrowed values, or a temporary whose buffer passes to `hold`.
  void FetchOperand(int id, ARRAY_BE& out, CFormulaBufferPool::Buffer& hold, bool* rewritten = nullptr);
  void BorrowValue(CRunValue& value, ARRAY_BE& out, bool* rewritten = nullptr);
  float* ConstantColumn(float value);
  float* DataColumn(int id, bool& available);
  // `whole`: every bar's value may differ from the previous run's (filled afresh in a run that goes on).
  template <class Field> float* GatherColumn(int slot, Field field, bool whole = false);
  void GatherKLinePrices();
  float* KLineColumnToFill(int id, float CKLine::*& member);
  bool m_pricesGathered = false;
  // The K-line fields the program reads (bits by GatherKLinePrices' order), found once per program.
  const void* m_priceFieldsOf = nullptr;
  unsigned m_priceFields = 0;
  int64_t BarTime(int i) const;
  static BuiltinHandler OperatorHandler(int id);
  static BuiltinHandler BuiltinHandlerOf(int id);
  static ExtHandler ExtHandlerOf(int index);

  // ---- The fused pass (FormulaFusion.cpp) ----
  // A long full run computes the ema and sma steps of its program, with the per-bar steps between and
  // around them, in one pass over the bars instead of one pass per step: the recurrences then wait on
  // their divisions side by side rather than one after the other. The pass runs when the run reaches the
  // first of those steps; each step then takes its values as its handler would have computed them.
  struct T_FusedStep
  {
    int op = 0;
    int step = -1;            // index in the program
    int in[2] = {-1, -1};     // operands: a fused step (>= 0), or -2 - k for the k-th outside operand
    int param[2] = {0, 0};    // the ids of constant parameters (period; sma's weight; ref's shift)
    CFormulaBufferPool::Buffer buffer;
    float* line = nullptr;
    int b = 0;
    int e = -1;
    double y = 0.0;           // ema: its value after bar e - 1, kept for the next run
    bool keep = false;
  };
  void PlanFusion();
  void RunFusion();
  bool FusedConstant(int id, float& value) const;
  std::vector<T_FusedStep> m_fused;
  std::vector<int> m_fusedAt;     // per program step: its entry in m_fused, or -1
  std::vector<int> m_fusedInputs; // ids of the operands the fused steps read from outside
  int m_fuseTrigger = -1;

  const T_FormulaBar* m_bars = nullptr;
  const CKLine* m_klines = nullptr;
  std::vector<T_FormulaBar> m_ownBars;  // made from the K-lines for the extended functions

  std::vector<CString> m_paramNames;
  std::vector<float> m_paramValues;
  std::shared_ptr<const CFormulaProgram> m_program;
  bool m_keepProgram = true;
  bool m_hasRun = false;
  bool m_runAgain = false;  // Run takes the program it has

  CFormulaBufferPool m_pool;
  CTokenStack m_stack;
  std::vector<CRunValue> m_lines;
  std::vector<CRunValue> m_variables;
  std::vector<CRunValue> m_temps;
  // Columns of the run, each made on first use: the bar fields and calendar values by data variable, the
  // constants by their bit pattern.
  std::vector<CFormulaBufferPool::Buffer> m_dataColumns;
  std::vector<std::pair<uint32_t, CFormulaBufferPool::Buffer>> m_constColumns;

  // A run with kept values (SetRunState): the state, the first bar of a run that goes on (0: full), the
  // columns made in this run, and the step being run.
  CFormulaRunState* m_state = nullptr;
  int m_from = 0;
  int m_stepIndex = -1;
  std::vector<float*> m_keptData;
  std::vector<std::pair<uint32_t, float*>> m_keptConsts;
  bool m_keptBarsMade = false;
  mutable bool m_stepRewritten = false;
  mutable bool m_stepStarted = false;
  mutable bool m_stepKept = false;
  mutable int m_stepStartBar = 0;
  mutable int64_t m_barsComputed = 0;

public:
  // Bars computed by the steps of the last run (see CFormulaRunState::LastBarsComputed).
  int64_t GetBarsComputed() const { return m_barsComputed; }
  bool IsLineRewritten(int index) const;
};
