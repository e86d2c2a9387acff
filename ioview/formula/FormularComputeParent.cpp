/*
 * Runs a compiled formula as a stack machine over whole columns of bars. SetNew stores the bars
 * and the text, and Run compiles the text and walks the program's steps: an operand step pushes an
 * id, a computing step pops ids, has FetchOperand turn them into arrays and pushes a temporary,
 * and a statement stores one in a line or variable. Buffers belong to m_pool unless a run state is
 * set; then step results and columns live in that state, so that RunAgain can go on from bar
 * m_from. An object runs once for each SetNew or RunAgain.
 */
#include "ioview/formula/FormularComputeParent.h"

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <mutex>
#include <new>

#include "ioview/MerchNodeUserData.h"
#include "ioview/formula/ExtFuncFrame.h"
#include "ioview/formula/FormulaCompiler.h"
#include "ioview/formula/FormulaNumber.h"
#include "ioview/formula/FormulaProgramCache.h"
#include "ioview/formula/FormulaRunState.h"
#include "ioview/formula/FormulaText.h"
#include "ioview/formula/KeywordTable.h"
#include "model/GmtTime.h"
#include "model/KLine.h"

using namespace formula;

namespace {

constexpr int kDataFirst = kTokOpen;  // data variables 9521 .. 9584 index the data columns
// With ids 9521 to 9584 this makes 64 columns. A data id less kDataFirst is its slot, so 9521 has
// slot 0 and 9584 slot 63.
constexpr int kDataCount = kTokFromOpen - kTokOpen + 1;

// The cycle table: position -> code and name.
struct PeriodEntry
{
  int code;
  const wchar_t* name;
};
// GetPeriodIndex returns the position in this table, so the order of the entries matters to its
// callers: code 5 has index 6, and an entry put in ahead of it would shift that.
const PeriodEntry kPeriods[] = {
    {25, L"换手"},   {35, L"1分钟线"}, {1, L"5分钟线"}, {2, L"15分钟线"}, {3, L"30分钟线"}, {4, L"60分钟线"},
    {5, L"日线"},    {6, L"周线"},     {7, L"月线"},    {8, L"年线"},     {15, L"多日线"},
};

// Made on first use, which the language guards against two threads arriving together. NoteText is
// read and written with this lock held.
std::mutex& NoteLock()
{
  static std::mutex lock;
  return lock;
}
CString& NoteText()
{
  static CString text;
  return text;
}

// Constant columns are keyed by bit pattern instead of by value: 0.0 and -0.0 get separate
// columns, and a NaN finds its own column again, which a comparison with == would not do.
uint32_t FloatBits(float v)
{
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

}  // namespace

// ---- Construction and set-up -------------------------------------------------------------------------

CFormularComputeParent::CFormularComputeParent() { CFormulaKeywordTable::Instance(); }

CFormularComputeParent::CFormularComputeParent(int first, int last, const T_FormulaBar* records, const CString& text)
{
  SetNew(first, last, records, text);
}

CFormularComputeParent::~CFormularComputeParent() { ReleaseRunBuffers(); }

void CFormularComputeParent::InitKeywordTable() { CFormulaKeywordTable::Instance(); }

// Empties the tables of the last run and hands their buffers to m_pool. It comes before
// m_pool.SetSize in both ResetRunState and PrepareRun, so that no buffer of the old length is
// still held when the length changes. Values that live in a run state stay there; here only the
// pointers to them go.
void CFormularComputeParent::ReleaseRunBuffers()
{
  for (std::vector<CRunValue>* table : {&m_lines, &m_variables, &m_temps})
    for (CRunValue& value : *table) m_pool.Release(std::move(value.buffer));
  for (CFormulaBufferPool::Buffer& column : m_dataColumns) m_pool.Release(std::move(column));
  for (auto& [bits, column] : m_constColumns) m_pool.Release(std::move(column));
  m_lines.clear();
  m_variables.clear();
  m_temps.clear();
  m_dataColumns.clear();
  m_constColumns.clear();
  for (T_FusedStep& f : m_fused) m_pool.Release(std::move(f.buffer));
  m_fused.clear();
  m_fusedAt.clear();
  m_fuseTrigger = -1;
}

// Forgets the program, the parameters, the index bars and the definition along with the last run's
// values. Parameters and index bars must therefore be given after SetNew, not before it.
void CFormularComputeParent::ResetRunState()
{
  ReleaseRunBuffers();
  m_paramNames.clear();
  m_paramValues.clear();
  m_program.reset();
  m_priceFieldsOf = nullptr;
  m_hasRun = false;
  m_ownBars.clear();
  m_stack.RemoveAll();
  positionTrace.clear();
  errorText = L" ";
  errorPos = -1;
  periodCode = -1;
  formula = nullptr;
  indexBars.reset();
  // At least 1, so that an object without bars does not set the pool to length zero.
  m_pool.SetSize(std::max(barCount, 1));
}

void CFormularComputeParent::SetNew(int first, int last, const T_FormulaBar* records, const CString& text)
{
  SetNew(first, last, static_cast<const CKLine*>(nullptr), text);
  // Set last, because the call above clears m_bars. Readers such as BarTime and DataColumn look at
  // the records first and turn to K-lines when there are none.
  m_bars = records;
}

void CFormularComputeParent::SetNew(int first, int last, const CKLine* klines, const CString& text)
{
  CFormulaKeywordTable::Instance();
  // The last bar is inclusive: first 10 and last 99 give 100 bars with firstBar 10. A last of -1
  // gives no bars, and a first beyond the end is cut to barCount, which leaves no bar to compute.
  barCount = std::max(last + 1, 0);
  firstBar = std::clamp(first, 0, barCount);
  m_bars = nullptr;
  m_klines = klines;
  std::wstring prepared = text.Str();
  BlankLineBreaksAndComments(prepared);
  formulaText = CString(std::move(prepared));
  ResetRunState();
}

// Returns 0 when the parameter is added, 1 when the table is full and 2 when the name is a keyword
// or already taken. The order of the calls counts: FetchOperand reads the k-th value here for the
// k-th parameter of the program. Parameters have to be in place before Run, which compiles against
// their names.
int CFormularComputeParent::AddParam(const CString& name, float value)
{
  if ((int)m_paramNames.size() >= kMaxParams) return 1;
  int id;
  if (LookupName(name, id) || std::find(m_paramNames.begin(), m_paramNames.end(), name) != m_paramNames.end())
    return 2;
  m_paramNames.push_back(name);
  m_paramValues.push_back(value);
  return 0;
}

void CFormularComputeParent::SetVisibleRange(int first, int last)
{
  // A range that fails the test leaves the earlier window as it was and reports nothing, so a
  // caller that wants no window has to set both ends to -1 itself.
  if (first >= 0 && last >= 0 && last >= first) {
    visibleFirst = first;
    visibleLast = last;
  }
}

// The keyword table is asked first, so a formula's own name cannot hide a keyword. The program's
// own names are found only once there is a program; before Compile the table alone answers.
bool CFormularComputeParent::LookupName(const CString& name, int& id) const
{
  if (CFormulaKeywordTable::Instance().LookupName(name.Str(), id)) return true;
  if (!m_program) return false;
  const auto it = m_program->ownNames.find(name.Str());
  if (it == m_program->ownNames.end()) return false;
  id = it->second;
  return true;
}

bool CFormularComputeParent::GetArgCount(int id, int& count) const
{
  if (CFormulaKeywordTable::Instance().GetArgCount(id, count)) return true;
  if (!m_program) return false;
  const auto it = m_program->ownArgCounts.find(id);
  if (it == m_program->ownArgCounts.end()) return false;
  count = it->second;
  return true;
}

CString CFormularComputeParent::GetPeriodName(int code)
{
  for (const PeriodEntry& p : kPeriods)
    if (p.code == code) return p.name;
  return CString();
}

int CFormularComputeParent::GetPeriodIndex(int code)
{
  for (int i = 0; i < (int)(sizeof(kPeriods) / sizeof(kPeriods[0])); ++i)
    if (kPeriods[i].code == code) return i;
  return -1;
}

// Keeps one note for the whole process, so a later call from any object replaces the earlier one.
// The directory is cut from the path and the text is formatted before the lock is taken, which
// leaves just the assignment under it.
int CFormularComputeParent::NoteNotAvailable(const char* file, int line)
{
  const char* name = std::strrchr(file, '/');
  CString text;
  text.Format(L"此处移植未完成(%s文件%d行)", CString(name ? name + 1 : file), line);
  std::lock_guard<std::mutex> guard(NoteLock());
  NoteText() = text;
  return 0;
}

CString CFormularComputeParent::GetNotAvailableNote()
{
  std::lock_guard<std::mutex> guard(NoteLock());
  return NoteText();
}

// ---- Compile and run ---------------------------------------------------------------------------------

void CFormularComputeParent::Compile()
{
  // Leaves m_program null and errorPos at -1, which Run takes as a successful run with nothing to
  // do.
  if (barCount == 0) return;
  // The position trace is read from the compiler object, so a traced compile makes its own
  // compiler and bypasses the cache. The parameter names go in before compiling, in the order of
  // their values.
  if (traceOn) {
    CFormulaCompiler compiler(formulaText.Str(), true);
    for (const CString& name : m_paramNames) compiler.AddParam(name);
    compiler.Compile();
    positionTrace = compiler.PositionTrace();
    m_program = compiler.TakeProgram();
  } else if (m_keepProgram) {
    m_program = CFormulaProgramCache::Instance().Get(formulaText.Str(), m_paramNames);
  } else {
    m_program = CFormulaProgramCache::CompileFresh(formulaText.Str(), m_paramNames);
  }
  // The price mask is remembered by the program's address. A new program may be placed where a
  // freed one was, and without this reset GatherKLinePrices would take the old mask for its own.
  m_priceFieldsOf = nullptr;
  errorText = m_program->errorText;
  errorPos = m_program->errorPos;
}

// Sizes the tables for the program and, with a run state, decides what of it can be kept. Buffers
// are released first, then the pool gets its length, then the tables are laid out anew.
void CFormularComputeParent::PrepareRun()
{
  ReleaseRunBuffers();
  m_pool.SetSize(std::max(barCount, 1));
  m_lines.resize((size_t)m_program->lineCount);
  m_variables.resize((size_t)m_program->variableCount);
  m_temps.reserve((size_t)std::max(m_program->maxTemps, 1));
  m_dataColumns.resize((size_t)kDataCount);
  m_keptData.assign((size_t)kDataCount, nullptr);
  m_keptConsts.clear();
  m_keptBarsMade = false;
  m_pricesGathered = false;
  m_barsComputed = 0;
  if (m_state) {
    // A state with another number of steps belongs to another program, so its steps are dropped
    // and the run covers every bar. The count is all that is compared here; one state must be used
    // with one formula and one set of parameters.
    if (m_state->steps.size() != m_program->steps.size()) {
      m_state->steps.clear();
      m_state->steps.resize(m_program->steps.size());
      m_from = 0;
    }
    if (m_state->dataColumns.size() != (size_t)kDataCount) m_state->dataColumns.resize((size_t)kDataCount);
    if (m_from <= 0) {  // a full run fills every kept value afresh
      for (CFormulaRunState::T_Step& step : m_state->steps) {
        step.valid = false;
        step.savedBar = -1;
      }
      for (CFormulaRunState::T_Column& column : m_state->dataColumns) column.filled = 0;
      for (auto& [bits, column] : m_state->constColumns) column.filled = 0;
      m_state->barsFilled = 0;
    }
  }
}

int CFormularComputeParent::RunAgain(int lastBar, const CKLine* klines, int from)
{
  // Needs an earlier run whose program compiled, tracing off and at least one bar. Otherwise it
  // fails before it changes anything.
  if (!m_hasRun || !m_program || m_program->errorPos != -1 || traceOn || lastBar < 0) return kStatusRunFailed;
  barCount = lastBar + 1;
  firstBar = std::clamp(firstBar, 0, barCount);
  m_bars = nullptr;
  m_klines = klines;
  m_ownBars.clear();
  m_stack.RemoveAll();
  // Run refuses to start while m_hasRun is set, and m_runAgain makes it keep the program instead
  // of compiling.
  m_hasRun = false;
  m_runAgain = true;
  SetRunState(m_state, from);
  return Run();
}

// m_from is the first bar whose values have to be computed; 0 means a whole run. It is above 0
// only together with a state, as without one there are no earlier values to go on from.
void CFormularComputeParent::SetRunState(CFormulaRunState* state, int from)
{
  m_state = state;
  m_from = state && from > 0 ? from : 0;
}

int CFormularComputeParent::Run()
{
  if (m_hasRun) {
    errorText = L"公式重新调用必须初始化--SETNEW";
    return kStatusRunFailed;
  }
  m_hasRun = true;
  try {
    if (m_runAgain) {
      m_runAgain = false;
      // A step without a valid bar overwrites errorText while the program itself stays good, so
      // the compile result is put back before the program is used again.
      errorText = m_program->errorText;
      errorPos = m_program->errorPos;
    } else {
      Compile();
    }
    if (errorPos != -1) return kStatusRunFailed;
    if (!m_program) return kStatusOk;  // no bars: nothing to run
    PrepareRun();
    // Has to follow PrepareRun, because ReleaseRunBuffers in there clears the fused steps and
    // their index.
    PlanFusion();
    int status = kStatusOk;
    m_stepIndex = -1;
    for (const T_FormulaStep& step : m_program->steps) {
      ++m_stepIndex;
      // Here status is still that of the step before. kStatusNoValidBar leaves the message and
      // lets the run go on, so that other lines of the formula still get values; any other failure
      // ends the run.
      if (status != kStatusOk) {
        errorText = L"运行错误";
        if (status != kStatusNoValidBar) return status;
      }
      switch (step.kind) {
      case EFSOperand:
        // Just the id is pushed. Its values are looked up when a later step pops it, which is why
        // FetchOperand does most of the work for data, constants and stored lines.
        m_stack.Push(step.id);
        break;
      case EFSStatement:
        status = step.id == kTokSetLine ? OpSetLine() : OpSetVar();
        break;
      case EFSOperator:
        status = RunHandler(OperatorHandler(step.id), 2);
        break;
      case EFSBuiltin:
        status = RunHandler(BuiltinHandlerOf(step.id), step.argCount);
        break;
      case EFSExtFunction:
        status = CallExtFunction(step.id);
        break;
      case EFSNoValue:
        status = PushEmptyResult(step.argCount);
        break;
      case EFSNothing:
        break;
      }
    }
    // What a faulty program left on the stack goes; its temporaries give their buffers back.
    m_stack.RemoveAll();
    for (CRunValue& t : m_temps) m_pool.Release(std::move(t.buffer));
    m_temps.clear();
    return kStatusOk;
  } catch (const std::exception&) {
    return kStatusRunFailed;
  }
}

// Takes over the value and pushes its id, which is kTokTempFirst plus its position: the third
// temporary alive is kTokTempFirst + 2. On failure the buffer goes back to the pool. A value
// without a buffer keeps its line pointer, as it points into the run state.
int CFormularComputeParent::PushTemp(CRunValue&& value)
{
  if ((int)m_temps.size() >= kMaxTemps) {  // the compiler refuses such programs
    m_pool.Release(std::move(value.buffer));
    return kStatusRunFailed;
  }
  if (value.buffer) value.array.line = value.buffer.get();
  m_temps.push_back(std::move(value));
  m_stack.Push(kTokTempFirst + (int)m_temps.size() - 1);
  return kStatusOk;
}

int CFormularComputeParent::RunHandler(BuiltinHandler handler, int argCount)
{
  // Pops the operands, makes the result, lets the handler or the fused pass fill it, and notes
  // what a later run may keep. The id on top of the stack becomes args[0].
  constexpr int kMaxBuiltinArgs = 3;
  argCount = std::clamp(argCount, 0, kMaxBuiltinArgs);
  // The fused pass computes all of its steps at once when the first step that needs it is reached.
  // It runs before the lookup below, so the entry found there already has its range and values.
  if (m_stepIndex == m_fuseTrigger && !m_fused.empty()) RunFusion();
  T_FusedStep* fused = nullptr;
  if (m_stepIndex >= 0 && m_stepIndex < (int)m_fusedAt.size() && m_fusedAt[(size_t)m_stepIndex] >= 0)
    fused = &m_fused[(size_t)m_fusedAt[(size_t)m_stepIndex]];
  // Only the operands the handler takes are constructed (a value array is not small).
  struct T_ArgSlots
  {
    union {
      ARRAY_BE a[kMaxBuiltinArgs];
    };
    // Counts the arrays that were really constructed, so that the destructor ends exactly those,
    // also when a fetch throws halfway.
    int made = 0;
    T_ArgSlots() {}
    ~T_ArgSlots()
    {
      for (int k = 0; k < made; ++k) a[k].~ARRAY_BE();
    }
  } slots;
  for (; slots.made < argCount; ++slots.made) new (&slots.a[slots.made]) ARRAY_BE;
  ARRAY_BE* const args = slots.a;
  CFormulaBufferPool::Buffer holds[kMaxBuiltinArgs];
  bool rewritten = false;
  for (int j = 0; j < argCount; ++j) {
    bool argRewritten = false;
    const int id = m_stack.Pop();
    if (fused && id < kTokTempFirst) continue;  // the fused pass read it; temporaries give their buffers back
    FetchOperand(id, args[j], holds[j], &argRewritten);
    rewritten = rewritten || argRewritten;
  }

  // The result is made where it is pushed: no value array moved or destroyed on the way.
  if ((int)m_temps.size() >= kMaxTemps) {  // the compiler refuses such programs
    for (int j = 0; j < argCount; ++j) m_pool.Release(std::move(holds[j]));
    return kStatusRunFailed;
  }
  // Must come after the operands are fetched: FetchOperand accepts a temporary only when it is the
  // last in m_temps, and a new entry on top would hide it.
  CRunValue& result = m_temps.emplace_back();
  CFormulaRunState::T_Step* kept = nullptr;
  if (m_state && m_stepIndex >= 0 && m_stepIndex < (int)m_state->steps.size()) {
    // The step's own kept column: its values before the run's first bar are those of the previous run.
    kept = &m_state->steps[(size_t)m_stepIndex];
    // result.buffer stays empty in this case, which tells the later readers that the memory
    // belongs to the state and must not go to the pool.
    result.array.line = kept->column.Reserve(barCount);
  } else if (fused) {
    result.buffer = std::move(fused->buffer);
    result.array.line = result.buffer.get();
  } else {
    // A handler writes every bar of the range it sets and nobody reads a bar outside it (the door fills
    // those with the no-value marker), so the buffer is not zeroed first.
    result.buffer = m_pool.AcquireToOverwrite();
    result.array.line = result.buffer.get();
  }
  // True means that bars before m_from may differ from the previous run, so the readers of this
  // result cannot keep theirs either. One rewritten operand is enough, and StepStart may still
  // raise it.
  m_stepRewritten = rewritten || m_from <= 0;
  m_stepStarted = false;
  m_stepKept = false;
  int status = kStatusOk;
  if (fused) {
    // Computed by the fused pass (into this very column when the values are kept).
    result.array.b = fused->b;
    result.array.e = fused->e;
    m_stepStarted = true;
    m_barsComputed += fused->e - fused->b + 1;
    // The state saved is that of the bar before the last, so the next run can compute the last bar
    // again and go on. With e at 99 it is saved for bar 98, which suits a run from bar 99.
    if (fused->keep) KeepStepState(fused->e - 1, fused->y);
  } else {
    status = (this->*handler)(args, result.array);
  }
  for (int j = 0; j < argCount; ++j) m_pool.Release(std::move(holds[j]));
  if (!m_stepStarted) {  // a handler that always computes every bar: its readers do too
    m_stepRewritten = true;
    if (!result.array.IsEmpty(barCount)) m_barsComputed += result.array.e - result.array.b + 1;
  }
  if (kept) {
    kept->valid = status == kStatusOk && !result.array.IsEmpty(barCount);
    kept->b = result.array.b;
    kept->e = result.array.e;
    // When the step saved no state in this run, the one from an earlier run is marked as gone;
    // StepStart would otherwise continue from values that no longer fit the column.
    if (!kept->valid || !m_stepKept) kept->savedBar = -1;
  }
  result.rewritten = m_stepRewritten;
  // kStatusNoValidBar still pushes the result: the steps that follow expect an operand on the
  // stack, and the empty range passes through them to the statement. Other failures take the
  // temporary away again.
  if (status != kStatusOk && status != kStatusNoValidBar) {
    m_pool.Release(std::move(result.buffer));
    m_temps.pop_back();
    return status;
  }
  if (result.buffer) result.array.line = result.buffer.get();
  m_stack.Push(kTokTempFirst + (int)m_temps.size() - 1);
  return status;
}

int CFormularComputeParent::PushEmptyResult(int argCount)
{
  // Formula references and the order-book prices have no value here: their operands are consumed and the
  // statement gets an empty series, so it fails softly.
  for (int j = 0; j < argCount; ++j) {
    ARRAY_BE arg;
    CFormulaBufferPool::Buffer hold;
    FetchOperand(m_stack.Pop(), arg, hold);
    m_pool.Release(std::move(hold));
  }
  CRunValue result;
  result.buffer = m_pool.Acquire();
  // First bar behind last bar marks an empty series: with 100 bars, b is 100 and e is 99.
  result.array.b = barCount;
  result.array.e = barCount - 1;
  result.rewritten = true;
  const int pushed = PushTemp(std::move(result));
  return pushed != kStatusOk ? pushed : kStatusNoValidBar;
}

int CFormularComputeParent::OpSetLine() { return RunStatement(true); }
int CFormularComputeParent::OpSetVar() { return RunStatement(false); }

int CFormularComputeParent::RunStatement(bool line)
{
  // The target was pushed last, so it comes off before the value.
  const int target = m_stack.Pop();
  const int valueId = m_stack.Pop();
  ARRAY_BE value;
  CFormulaBufferPool::Buffer hold;
  bool rewritten = false;
  FetchOperand(valueId, value, hold, &rewritten);

  const int first = line ? kTokLineFirst : kTokVariableFirst;
  std::vector<CRunValue>& table = line ? m_lines : m_variables;
  if (target < first || target >= first + (int)table.size()) {  // the compiler never emits this
    m_pool.Release(std::move(hold));
    return kStatusRunFailed;
  }
  CRunValue& t = table[(size_t)(target - first)];
  t.rewritten = rewritten;
  // Only the empty range is stored, so a reader of the line sees that it has no bars. The status
  // lets Run carry on with the next statement.
  if (value.IsEmpty(barCount)) {
    t.array.b = value.b;
    t.array.e = value.e;
    m_pool.Release(std::move(hold));
    return kStatusNoValidBar;
  }
  if (hold) {
    // A temporary: the target takes its buffer and everything it carries.
    m_pool.Release(std::move(t.buffer));
    t.buffer = std::move(hold);
    t.array = std::move(value);
    t.array.line = t.buffer.get();
  } else if (m_state) {
    // Kept values (a step's or a column's) live as long as the state: the target reads them in place.
    m_pool.Release(std::move(t.buffer));
    t.array = ARRAY_BE();
    t.array.line = value.line;
    t.array.Assign(value);
  } else {
    // A data column, a constant or another line may have further readers, so the target gets its
    // own copy. The buffer is zeroed because a value may start after bar 0, and the bars before
    // that must not hold leftovers.
    if (!t.buffer) t.buffer = m_pool.AcquireZeroed();
    t.array.line = t.buffer.get();
    t.array.Assign(value);
  }
  return kStatusOk;
}

// ---- Operands ----------------------------------------------------------------------------------------

void CFormularComputeParent::BorrowValue(CRunValue& value, ARRAY_BE& out, bool* rewritten)
{
  // Lends the stored value: out shares the line pointer and the caller gets no buffer, so it must
  // neither release nor overwrite it. Points and extra data are copied just for the kinds that
  // carry them, which keeps the common read of a plain line cheap.
  if (rewritten) *rewritten = value.rewritten;
  // A line or variable not stored yet reads as its constructed state: bar 0, value 0.
  if (!value.buffer && !value.array.line) {
    value.buffer = m_pool.AcquireZeroed();
    value.array.line = value.buffer.get();
  }
  const ARRAY_BE& a = value.array;
  out.line = a.line;
  out.b = a.b;
  out.e = a.e;
  out.kind = a.kind;
  out.reserved1 = a.reserved1;
  out.reserved2 = a.reserved2;
  out.drawAttr = a.drawAttr;
  out.text = a.text;
  if (a.kind > 0) out.points = a.points;
  if (a.kind == 3) out.extra = a.extra;
}

float* CFormularComputeParent::ConstantColumn(float value)
{
  // Gives one column for each distinct constant in a run, with 0 before firstBar and the value
  // from there on. Two uses of the same number share memory, and IsConstantOperand recognises the
  // column by its address.
  const uint32_t bits = FloatBits(value);
  if (m_state) {
    // m_keptConsts lists the columns already completed in this run. The columns in the state may
    // still have the length of the previous run, so each passes through the code below once per
    // run.
    for (auto& [key, column] : m_keptConsts)
      if (key == bits) return column;
    CFormulaRunState::T_Column* kept = nullptr;
    for (auto& [key, column] : m_state->constColumns)
      if (key == bits) kept = &column;
    if (!kept) {
      m_state->constColumns.emplace_back(bits, CFormulaRunState::T_Column());
      kept = &m_state->constColumns.back().second;
    }
    float* out = kept->Reserve(barCount);
    // Writes just the bars that are new: a column filled to 100 in a run of 101 bars gets bar 100
    // and nothing else. One not filled beyond firstBar is written from the start.
    const int start = kept->filled > firstBar ? kept->filled : 0;
    if (start == 0) std::fill(out, out + firstBar, 0.0f);
    std::fill(out + std::max(start, firstBar), out + barCount, value);
    kept->filled = barCount;
    m_keptConsts.emplace_back(bits, out);
    return out;
  }
  for (auto& [key, buffer] : m_constColumns)
    if (key == bits) return buffer.get();
  CFormulaBufferPool::Buffer buffer = m_pool.AcquireToOverwrite();
  std::fill(buffer.get(), buffer.get() + firstBar, 0.0f);
  std::fill(buffer.get() + firstBar, buffer.get() + barCount, value);
  m_constColumns.emplace_back(bits, std::move(buffer));
  return m_constColumns.back().second.get();
}

int64_t CFormularComputeParent::BarTime(int i) const
{
  if (m_bars) return m_bars[i].time;
  if (m_klines) return m_klines[i].m_TimeCurrent.GetTime();
  return 0;
}

// Makes a data column from field(i), at most once in a run; later reads of the slot get the same
// memory. Each slot must therefore stand for one series. `whole` is for a series whose old bars
// change when a bar is added, as nothing of it can be kept.
template <class Field>
float* CFormularComputeParent::GatherColumn(int slot, Field field, bool whole)
{
  if (m_state) {
    if (float* made = m_keptData[(size_t)slot]) return made;
    CFormulaRunState::T_Column& kept = m_state->dataColumns[(size_t)slot];
    float* out = kept.Reserve(barCount);
    // Kept bars are reused only when the column reaches m_from. With m_from 99 and 100 bars
    // filled, a run of 101 bars computes 99 and 100; a column read for the first time has filled 0
    // and is computed whole.
    const int start = m_from > 0 && kept.filled >= m_from && !whole ? m_from : 0;
    if (start == 0) std::fill(out, out + firstBar, 0.0f);
    for (int i = std::max(start, firstBar); i < barCount; ++i) out[i] = field(i);
    kept.filled = barCount;
    m_keptData[(size_t)slot] = out;
    return out;
  }
  CFormulaBufferPool::Buffer& column = m_dataColumns[(size_t)slot];
  if (column) return column.get();
  column = m_pool.AcquireToOverwrite();
  float* out = column.get();
  std::fill(out, out + firstBar, 0.0f);
  for (int i = firstBar; i < barCount; ++i) out[i] = field(i);
  return out;
}

// The prices and volumes the program reads from the K-lines, gathered in one pass over the K-lines when it
// reads two or more of them (each column made as GatherColumn makes it, which then finds it made).
void CFormularComputeParent::GatherKLinePrices()
{
  // Set at once, so the attempt is made a single time in a run even when it gives up below.
  m_pricesGathered = true;
  // kIds and kMembers must keep the same order, as bit f of m_priceFields stands for entry f of
  // both. A program that reads close and volume sets bits 1 and 4, a mask of 18.
  static constexpr int kIds[] = {kTokOpen, kTokClose, kTokHigh, kTokLow, kTokVolume, kTokAmount};
  static constexpr float CKLine::*kMembers[] = {&CKLine::m_fPriceOpen, &CKLine::m_fPriceClose, &CKLine::m_fPriceHigh,
                                                &CKLine::m_fPriceLow,  &CKLine::m_fVolume,     &CKLine::m_fAmount};
  if (m_priceFieldsOf != m_program.get()) {
    m_priceFields = 0;
    for (const T_FormulaStep& step : m_program->steps)
      if (step.kind == EFSOperand)
        for (int f = 0; f < 6; ++f)
          if (step.id == kIds[f]) m_priceFields |= 1u << f;
    m_priceFieldsOf = m_program.get();
  }
  bool used[6] = {};
  int usedCount = 0;
  for (int f = 0; f < 6; ++f)
    if (m_priceFields & (1u << f)) {
      used[f] = true;
      ++usedCount;
    }
  if (usedCount < 2 || !m_klines) return;
  float* outs[6];
  float CKLine::*members[6];
  int fields = 0;
  int start = -1;
  // Tests only and changes nothing. The next loop marks columns as made, so every reason to give
  // up must be found before it; GatherColumn can then still make them one by one.
  for (int f = 0; f < 6; ++f) {
    if (!used[f]) continue;
    const int slot = kIds[f] - kDataFirst;
    if (m_state ? m_keptData[(size_t)slot] != nullptr : (bool)m_dataColumns[(size_t)slot]) return;
    const int from = m_state && m_from > 0 && m_state->dataColumns[(size_t)slot].filled >= m_from ? m_from : 0;
    if (start >= 0 && from != start) return;  // columns kept to different bars: one by one
    start = from;
  }
  for (int f = 0; f < 6; ++f) {
    if (!used[f]) continue;
    const int slot = kIds[f] - kDataFirst;
    float* out;
    if (m_state) {
      CFormulaRunState::T_Column& kept = m_state->dataColumns[(size_t)slot];
      out = kept.Reserve(barCount);
      kept.filled = barCount;
      m_keptData[(size_t)slot] = out;
    } else {
      m_dataColumns[(size_t)slot] = m_pool.AcquireToOverwrite();
      out = m_dataColumns[(size_t)slot].get();
    }
    if (start == 0) std::fill(out, out + firstBar, 0.0f);
    outs[fields] = out;
    members[fields++] = kMembers[f];
  }
  // A chunk of K-lines at a time, field by field: the chunk comes from memory once and stays in the
  // first-level cache for the other fields.
  const CKLine* k = m_klines;
  constexpr int kChunk = 256;
  // With 600 bars from bar 0 the chunks are 0 to 255, 256 to 511 and 512 to 599.
  for (int i0 = std::max(start, firstBar); i0 < barCount; i0 += kChunk) {
    const int i1 = std::min(i0 + kChunk, barCount);
    for (int f = 0; f < fields; ++f) {
      float* out = outs[f];
      const float CKLine::*member = members[f];
      for (int i = i0; i < i1; ++i) out[i] = k[i].*member;
    }
  }
}

// The column of a K-line price for a full run's fused pass to fill itself, block by block beside its
// recurrences: made as GatherColumn makes it, with the bars before the first zeroed and the rest left to
// the caller (which must fill every bar from firstBar on). Null where the column is made already, comes
// from bar records, or is not one of the four prices.
float* CFormularComputeParent::KLineColumnToFill(int id, float CKLine::*& member)
{
  if (!m_klines || m_bars || m_from > 0) return nullptr;
  switch (id) {
  case kTokOpen: member = &CKLine::m_fPriceOpen; break;
  case kTokClose: member = &CKLine::m_fPriceClose; break;
  case kTokHigh: member = &CKLine::m_fPriceHigh; break;
  case kTokLow: member = &CKLine::m_fPriceLow; break;
  default: return nullptr;
  }
  const int slot = id - kDataFirst;
  float* out;
  if (m_state) {
    if (m_keptData[(size_t)slot]) return nullptr;
    CFormulaRunState::T_Column& kept = m_state->dataColumns[(size_t)slot];
    out = kept.Reserve(barCount);
    // From here the column counts as made and filled, although the caller has yet to write it.
    // DataColumn would hand it out as it stands, so the pass must finish before a step reads it.
    kept.filled = barCount;
    m_keptData[(size_t)slot] = out;
  } else {
    if (m_dataColumns[(size_t)slot]) return nullptr;
    m_dataColumns[(size_t)slot] = m_pool.AcquireToOverwrite();
    out = m_dataColumns[(size_t)slot].get();
  }
  std::fill(out, out + firstBar, 0.0f);
  return out;
}

// The values of a data variable over the run, or null with available false when the engine has none.
float* CFormularComputeParent::DataColumn(int id, bool& available)
{
  available = true;
  const int slot = id - kDataFirst;
  const T_FormulaBar* records = m_bars;
  const CKLine* k = m_klines;
  // A bar field, read from the records or straight from the K-lines.
  const auto field = [&](float T_FormulaBar::*bar, float CKLine::*kline) {
    if (records) return GatherColumn(slot, [&](int i) { return records[i].*bar; });
    // Tried before the single column: if it succeeds, GatherColumn in the next line finds the
    // column made and returns it without another pass.
    if (k && !m_pricesGathered) GatherKLinePrices();
    if (k) return GatherColumn(slot, [&](int i) { return k[i].*kline; });
    return ConstantColumn(0.0f);
  };
  const auto count = [&](bool advance) {
    if (records) return GatherColumn(slot, [&](int i) { return (float)(advance ? records[i].advance : records[i].decline); });
    // The cast reads the field as an unsigned 16-bit count, so a stored -25536 comes out as 40000.
    if (k)
      return GatherColumn(slot, [&](int i) { return (float)(uint16_t)(advance ? k[i].m_sExtra1 : k[i].m_sExtra2); });
    return ConstantColumn(0.0f);
  };
  const auto calendar = [&](auto fn) { return GatherColumn(slot, [&](int i) { return (float)fn(CGmtTime(BarTime(i))); }); };
  switch (id) {
  case kTokOpen: return field(&T_FormulaBar::open, &CKLine::m_fPriceOpen);
  case kTokClose: return field(&T_FormulaBar::close, &CKLine::m_fPriceClose);
  case kTokHigh: return field(&T_FormulaBar::high, &CKLine::m_fPriceHigh);
  case kTokLow: return field(&T_FormulaBar::low, &CKLine::m_fPriceLow);
  case kTokAmount: return field(&T_FormulaBar::amount, &CKLine::m_fAmount);
  case kTokVolume: return field(&T_FormulaBar::volume, &CKLine::m_fVolume);
  case kTokPosition:
  case kTokActiveBuyVol: return field(&T_FormulaBar::hold, &CKLine::m_fHold);
  case kTokAdvance: return count(true);
  case kTokDecline: return count(false);
  case kTokWeekday: return calendar([](CGmtTime t) { return t.GetDayOfWeek() - 1; });
  case kTokDay: return calendar([](CGmtTime t) { return t.GetDay(); });
  case kTokMonth: return calendar([](CGmtTime t) { return t.GetMonth(); });
  case kTokYear: return calendar([](CGmtTime t) { return t.GetYear(); });
  case kTokHour: return calendar([](CGmtTime t) { return t.GetHour(); });
  case kTokMinute: return calendar([](CGmtTime t) { return t.GetMinute(); });
  // 09:31:05 becomes 93105. The largest value, 235959, is well below 2^24, so a float holds it
  // exactly.
  case kTokTime: return calendar([](CGmtTime t) { return t.GetHour() * 10000 + t.GetMinute() * 100 + t.GetSecond(); });
  case kTokDate:
    // Two-digit years with 100 added after 1999, so that later dates sort above earlier ones.
    return calendar([](CGmtTime t) {
      const int year = t.GetYear();
      // 1999-12-31 gives 991231 and 2024-03-15 gives 1240315. Both stay below 2^24, so
      // neighbouring days remain distinct as floats.
      return (year % 100 + (year > 1999 ? 100 : 0)) * 10000 + t.GetMonth() * 100 + t.GetDay();
    });
  case kTokIsUp:
  case kTokIsDown:
  case kTokIsEqual: {
    // Both columns are made first, through this same method, because the test reads them bar by
    // bar. The answer goes into the slot of its own id and is computed once.
    const float* o = DataColumn(kTokOpen, available);
    const float* c = DataColumn(kTokClose, available);
    if (id == kTokIsUp) return GatherColumn(slot, [&](int i) { return c[i] > o[i] ? 1.0f : 0.0f; });
    if (id == kTokIsDown) return GatherColumn(slot, [&](int i) { return c[i] < o[i] ? 1.0f : 0.0f; });
    // isequal tests close = open: the test of isdown would give 1 on falling bars (a plainly wrong result).
    return GatherColumn(slot, [&](int i) { return c[i] == o[i] ? 1.0f : 0.0f; });
  }
  case kTokActiveSellVol: {
    // kTokPosition and kTokActiveBuyVol read the same field, so this is the volume less the active
    // buying: 1000 with 600 gives 400.
    const float* v = DataColumn(kTokVolume, available);
    const float* h = DataColumn(kTokPosition, available);
    return GatherColumn(slot, [&](int i) { return (float)((double)v[i] - (double)h[i]); });
  }
  case kTokIndexOpen:
  case kTokIndexOpen + 1:
  case kTokIndexOpen + 2:
  case kTokIndexOpen + 3:
  case kTokIndexOpen + 4:
  case kTokIndexAmount:
  case kTokIndexDecline:
  case kTokIndexAdvance: {
    // The index bars are read with the formula's own bar numbers, so there must be at least
    // barCount of them, matched bar for bar. Without them the case falls to the end, where the
    // value is reported as not available.
    const T_FormulaBar* index = indexBars.get();
    if (!index) break;
    static constexpr float T_FormulaBar::*kFields[] = {&T_FormulaBar::open, &T_FormulaBar::close, &T_FormulaBar::high,
                                                       &T_FormulaBar::low, &T_FormulaBar::volume, &T_FormulaBar::amount};
    if (id == kTokIndexDecline) return GatherColumn(slot, [&](int i) { return (float)index[i].decline; });
    if (id == kTokIndexAdvance) return GatherColumn(slot, [&](int i) { return (float)index[i].advance; });
    // Relies on the ids from kTokIndexOpen on following the order of kFields, with kTokIndexAmount
    // as the sixth.
    const auto member = kFields[id - kTokIndexOpen];
    return GatherColumn(slot, [&](int i) { return index[i].*member; });
  }
  // With 100 bars, bar 0 holds 100 and bar 99 holds 1. One more bar raises every old value by 1,
  // hence the whole column is made again.
  case kTokCurrBarsCount: return GatherColumn(slot, [&](int i) { return (float)(barCount - i); }, true);
  case kTokScreenNum: {
    const int shown = viewContext ? viewContext->m_iShowCountInFullList : 0;
    return ConstantColumn(shown > 0 ? (float)shown : 200.0f);
  }
  case kTokVolUnit: return ConstantColumn(100.0f);
  case kTokDrawNull: return ConstantColumn(FLT_EPSILON);
  case kTokPeriod: return ConstantColumn((float)period);
  case kTokFromOpen: return ConstantColumn((float)fromOpen);
  case kTokCapital:
    NoteNotAvailable(__FILE__, __LINE__);
    return ConstantColumn(0.0f);
  default:
    break;
  }
  // The index bars when none are given, the order-side volumes and the unassigned ids: no value.
  if ((id >= kTokIndexOpen && id <= kTokIndexAdvance) || (id >= kTokBuyVol && id <= kTokIsBuyOrder))
    NoteNotAvailable(__FILE__, __LINE__);
  // The zeros keep the line pointer usable; it is this flag that makes FetchOperand mark the
  // series as empty.
  available = false;
  return ConstantColumn(0.0f);
}

void CFormularComputeParent::FetchOperand(int id, ARRAY_BE& out, CFormulaBufferPool::Buffer& hold, bool* rewritten)
{
  // Turns an id into an array. The id ranges lie one above the other and are tested from the
  // highest down, so each test needs just its lower bound. Only a temporary passes its buffer to
  // `hold`, and the caller must release that; all other values are borrowed. The range set here
  // covers the whole run and stands unless a branch replaces it.
  if (rewritten) *rewritten = false;
  out.b = firstBar;
  out.e = barCount - 1;
  if (id >= kTokTempFirst) {
    const int n = id - kTokTempFirst;
    if (n == (int)m_temps.size() - 1) {  // temporaries are read last one first
      CRunValue& t = m_temps.back();
      out = std::move(t.array);
      hold = std::move(t.buffer);
      if (hold) out.line = hold.get();
      if (rewritten) *rewritten = t.rewritten;
      m_temps.pop_back();
      return;
    }
  } else if (id >= kTokLiteralFirst) {
    const size_t k = (size_t)(id - kTokLiteralFirst);
    if (k < m_program->literalTexts.size()) {
      // A literal carries its text, and then falls through to the zeros at the end so that it has
      // a valid line too.
      out.kind = 5;
      out.text = m_program->literalTexts[k];
    }
  } else if (id >= kTokIntFirst) {
    const size_t k = (size_t)(id - kTokIntFirst);
    if (k < m_program->intConsts.size()) {
      out.line = ConstantColumn((float)m_program->intConsts[k]);
      return;
    }
  } else if (id >= kTokFloatFirst) {
    const size_t k = (size_t)(id - kTokFloatFirst);
    if (k < m_program->floatConsts.size()) {
      // The first paramCount float constants are the parameters. Their values come from this
      // object and not from the program, since programs are requested by text and parameter names
      // alone, and one program can then serve different values.
      const float value = (int)k < m_program->paramCount && k < m_paramValues.size() ? m_paramValues[k]
                                                                                    : m_program->floatConsts[k];
      out.line = ConstantColumn(value);
      return;
    }
  } else if (id >= kTokLineFirst) {
    const size_t k = (size_t)(id - kTokLineFirst);
    if (k < m_lines.size()) return BorrowValue(m_lines[k], out, rewritten);
  } else if (id >= kTokVariableFirst) {
    const size_t k = (size_t)(id - kTokVariableFirst);
    if (k < m_variables.size()) return BorrowValue(m_variables[k], out, rewritten);
  } else if (id >= kDataFirst && id < kDataFirst + kDataCount) {
    bool available = true;
    out.line = DataColumn(id, available);
    if (!available) out.b = barCount;  // an empty series
    // The bars-to-the-end count changes on every bar with each new bar, and the view's values (bars on
    // screen, period, minutes since the open) may differ from the previous run's.
    if (rewritten)
      *rewritten = id == kTokCurrBarsCount || id == kTokScreenNum || id == kTokPeriod || id == kTokFromOpen;
    return;
  } else if (id == kTokSignZero) {
    out.line = ConstantColumn(0.0f);
    return;
  }
  // Nothing to give (an id that names no value): zeros over the run.
  out.line = ConstantColumn(0.0f);
}

void CFormularComputeParent::GetDataArray(int id, ARRAY_BE& out)
{
  // Copies the value of an id into out, whose line must already point to room for the run's bars.
  // An empty column table shows that no run has prepared the buffers, and this does it. Asking for
  // the last temporary takes it off m_temps.
  if (!m_program) return;
  if (m_dataColumns.empty()) PrepareRun();
  ARRAY_BE value;
  CFormulaBufferPool::Buffer hold;
  FetchOperand(id, value, hold);
  out.Assign(value);
  m_pool.Release(std::move(hold));
}

bool CFormularComputeParent::SetResultRange(ARRAY_BE& result, int b, int e) const
{
  result.b = b;
  result.e = e;
  return !result.IsEmpty(barCount);
}

bool CFormularComputeParent::IsConstantOperand(const ARRAY_BE& a, float& value) const
{
  // Recognises a constant by the address of its column, not by comparing values, and gets the
  // number back from the key. The range must not start before firstBar, because the column holds 0
  // there.
  for (const auto& [bits, column] : m_keptConsts)
    if (column == a.line && a.b >= firstBar) {
      std::memcpy(&value, &bits, sizeof value);
      return true;
    }
  for (const auto& [bits, buffer] : m_constColumns)
    if (buffer.get() == a.line && a.b >= firstBar) {
      std::memcpy(&value, &bits, sizeof value);
      return true;
    }
  return false;
}

int CFormularComputeParent::GetMaxPeriod(const ARRAY_BE& a) const
{
  // Returns -1 when there is no bar to read. A constant is answered without a scan. Otherwise the
  // first value is returned as it is when no later one exceeds it, even if it is 0 or negative; if
  // a later one does, the result is at least 1. So 5, 10, 20 gives 20, and -5, -2 gives 1.
  if (a.b < 0 || a.IsEmpty(barCount) || !a.line) return -1;
  float constant;
  if (IsConstantOperand(a, constant)) return TruncToInt(constant);
  const int first = TruncToInt(a.line[a.b]);
  int largest = first;
  for (int i = a.b; i <= a.e; ++i) largest = std::max(largest, TruncToInt(a.line[i]));
  if (largest == first) return largest;
  return std::max(largest, 1);
}

const T_FormulaBar* CFormularComputeParent::GetBars()
{
  // Records given by the caller are returned directly. From K-lines they are built on first
  // request, once per run, and from bar 0 instead of firstBar, so a function may look at every
  // bar.
  if (m_bars || !m_klines) return m_bars;
  // With kept values the records are kept too: a run that goes on makes those from its first bar on.
  std::vector<T_FormulaBar>& own = m_state ? m_state->bars : m_ownBars;
  const bool made = m_state ? m_keptBarsMade : !m_ownBars.empty();
  if (!made && barCount > 0) {
    // Records before m_from are taken over from the previous run when it filled at least that
    // many; otherwise they are all built again.
    const int start = m_state && m_from > 0 && m_state->barsFilled >= m_from ? m_from : 0;
    own.resize((size_t)barCount);
    if (m_state) {
      m_state->barsFilled = barCount;
      m_keptBarsMade = true;
    }
    for (int i = start; i < barCount; ++i) {
      const CKLine& k = m_klines[i];
      T_FormulaBar& r = own[(size_t)i];
      r.time = k.m_TimeCurrent.GetTime();
      r.open = k.m_fPriceOpen;
      r.high = k.m_fPriceHigh;
      r.low = k.m_fPriceLow;
      r.close = k.m_fPriceClose;
      r.volume = k.m_fVolume;
      r.amount = k.m_fAmount;
      r.hold = k.m_fHold;
      r.advance = (uint16_t)k.m_sExtra1;
      r.decline = (uint16_t)k.m_sExtra2;
    }
  }
  return own.empty() ? nullptr : own.data();
}

// ---- Extended functions ------------------------------------------------------------------------------

int CFormularComputeParent::CallExtFunction(int id)
{
  int n = 0;
  // An id without a known argument count takes nothing from the stack.
  if (!GetArgCount(id, n)) n = 0;
  n = std::clamp(n, 0, T_ExtFuncFrame::kMaxArgs);
  auto frame = std::make_unique<T_ExtFuncFrame>();
  frame->count = barCount;
  frame->bars = GetBars();
  frame->periodCode = periodCode;
  const int index = id - kTokExtFirst;
  // barslast, barssince and dma go on from the previous run's last bar in a run with kept values; the
  // other extended functions are computed over every bar, and so is whatever reads them.
  CFormulaRunState::T_Step* kept = nullptr;
  if (m_state && m_stepIndex >= 0 && m_stepIndex < (int)m_state->steps.size() && (index == 5 || index == 6 || index == 7))
    kept = &m_state->steps[(size_t)m_stepIndex];
  CFormulaBufferPool::Buffer argBuffers[T_ExtFuncFrame::kMaxArgs];
  CFormulaBufferPool::Buffer holds[T_ExtFuncFrame::kMaxArgs];
  bool rewritten = m_from <= 0;
  for (int j = 0; j < n; ++j) {
    if (!kept) {
      // The function gets a private copy because it may write into its arguments: SelectZigPrice
      // puts the chosen price over the price index in args[0]. Written in place, that would spoil
      // a column that other steps read.
      argBuffers[j] = m_pool.AcquireZeroed();
      frame->args[j].line = argBuffers[j].get();
      GetDataArray(m_stack.Pop(), frame->args[j]);
      continue;
    }
    // An operand valid up to the last bar is read in place; any other is copied into zeros as usual.
    ARRAY_BE value;
    bool argRewritten = false;
    FetchOperand(m_stack.Pop(), value, holds[j], &argRewritten);
    rewritten = rewritten || argRewritten;
    if (value.line && value.kind == 0 && value.b >= 0 && value.e == barCount - 1) {
      // The array still points to the borrowed memory; holds[j] keeps a temporary's buffer alive
      // until the function has returned.
      frame->args[j] = std::move(value);
    } else {
      argBuffers[j] = m_pool.AcquireZeroed();
      frame->args[j].line = argBuffers[j].get();
      frame->args[j].Assign(value);
    }
  }
  CRunValue result;
  if (kept) {
    float* column = kept->column.Reserve(barCount);
    if (m_from <= 0) std::fill(column, column + barCount, 0.0f);
    frame->result.line = column;
  } else {
    // Zeroed, since a function may leave bars unwritten: Extremes returns without touching the
    // result when there are too few turning points.
    result.buffer = m_pool.AcquireZeroed();
    frame->result.line = result.buffer.get();
  }
  m_stepRewritten = rewritten;
  m_stepStarted = false;
  m_stepKept = false;
  const int status = EvalExtFunction(*frame, index);
  for (CFormulaBufferPool::Buffer& b : argBuffers) m_pool.Release(std::move(b));
  for (CFormulaBufferPool::Buffer& b : holds) m_pool.Release(std::move(b));
  result.array = std::move(frame->result);
  // The result counts as unchanged before m_from only if the step is one of the three with kept
  // values, asked StepStart where to begin and was not told to start over.
  result.rewritten = !kept || !m_stepStarted || m_stepRewritten;
  if (!kept || !m_stepStarted)  // computed over every bar
    if (!result.array.IsEmpty(barCount)) m_barsComputed += result.array.e - result.array.b + 1;
  if (kept) {
    kept->valid = status == kStatusOk && !result.array.IsEmpty(barCount);
    kept->b = result.array.b;
    kept->e = result.array.e;
    if (!kept->valid || !m_stepKept) kept->savedBar = -1;
  }
  const int pushed = PushTemp(std::move(result));
  return pushed != kStatusOk ? pushed : status;
}

int CFormularComputeParent::EvalExtFunction(T_ExtFuncFrame& frame, int index)
{
  if (frame.count <= 0) return kStatusExtFailed;
  int n = 0;
  if (!GetArgCount(kTokExtFirst + index, n)) n = 0;
  n = std::clamp(n, 0, T_ExtFuncFrame::kMaxArgs);
  // Every argument must have a range that lies within the bars. The functions depend on it:
  // CalcZigTurningPoints reads the first value of its arguments without a test of its own.
  for (int j = 0; j < n; ++j)
    if (frame.args[j].b < 0 || frame.args[j].b > frame.args[j].e || frame.args[j].e > frame.count - 1)
      return kStatusExtFailed;
  int status = kStatusOk;
  if (const ExtHandler handler = ExtHandlerOf(index)) {
    status = handler(*this, frame);
    if (status == -1) return status;
  }
  // A name that computes nothing leaves the zeroed result over all bars.
  frame.result.e = frame.count - 1;
  if (frame.result.b < 0 || frame.result.b > frame.result.e) return kStatusExtFailed;
  return status;
}

// ---- Results -----------------------------------------------------------------------------------------

int CFormularComputeParent::GetLineCount() const { return m_program ? m_program->lineCount : 0; }

CString CFormularComputeParent::GetLineName(int index) const
{
  if (!m_program || index < 0 || index >= (int)m_program->lineNames.size()) return CString();
  return m_program->lineNames[(size_t)index];
}

const ARRAY_BE& CFormularComputeParent::GetLineArray(int index) const
{
  static const ARRAY_BE kNone;  // never written: every field keeps its constructed value
  if (index < 0 || index >= (int)m_lines.size()) return kNone;
  return m_lines[(size_t)index].array;
}

CFormulaBufferPool::Buffer CFormularComputeParent::TakeLineBuffer(int index)
{
  // Gives the line's buffer away, after which the line has a range but no values. The result is
  // null for an index out of range and for a line read in place from a run state, which owns no
  // buffer.
  if (index < 0 || index >= (int)m_lines.size()) return nullptr;
  CRunValue& line = m_lines[(size_t)index];
  line.array.line = nullptr;
  return std::move(line.buffer);
}

int CFormularComputeParent::GetLine(int index, ARRAY_BE& out, CString& name) const
{
  // Returns 1 both for a bad index and for a line without bars, but in the second case the range
  // and the name are filled in already. On 0 the values have been assigned to out as well.
  if (index >= GetLineCount() || index < 0) return 1;
  const ARRAY_BE& line = GetLineArray(index);
  out.b = line.b;
  out.e = line.e;
  name = GetLineName(index);
  if (line.IsEmpty(barCount)) return 1;
  out.Assign(line);
  return 0;
}

namespace {
// Shared by the four getters below, which differ in the table and the fallback. The index is
// checked against the table's size, not against the number of lines in the program.
int LineAttribute(const CFormulaProgram* program, const std::array<int, kMaxLines> CFormulaProgram::*table,
                  int index, int fallback)
{
  if (!program || index < 0 || index >= kMaxLines) return fallback;
  return (program->*table)[(size_t)index];
}
}  // namespace

int CFormularComputeParent::GetLineStyle(int index) const
{
  return LineAttribute(m_program.get(), &CFormulaProgram::lineStyle, index, 0);
}
int CFormularComputeParent::GetLineColour(int index) const
{
  return LineAttribute(m_program.get(), &CFormulaProgram::lineColour, index, -1);
}
int CFormularComputeParent::GetLineWidth(int index) const
{
  return LineAttribute(m_program.get(), &CFormulaProgram::lineWidth, index, 1);
}
int CFormularComputeParent::GetLineHide(int index) const
{
  return LineAttribute(m_program.get(), &CFormulaProgram::lineHide, index, 0);
}

// ---- Runs that go on ---------------------------------------------------------------------------------

int CFormularComputeParent::StepStart(const ARRAY_BE& result, bool causal, int stateCount, bool rangeMayGrow) const
{
  // Tells a handler its first bar to compute: result.b for everything, or m_from when the kept
  // values before it still hold. With result.b 19 and m_from 100, a step kept from bar 19 to 99
  // with its state at bar 99 goes on at 100; with the state at bar 98 it starts at 19 again.
  if (!m_state || m_stepIndex < 0 || m_stepIndex >= (int)m_state->steps.size()) return result.b;
  m_stepStarted = true;
  // The value of a bar then depends on later bars, so a new bar can change old results and nothing
  // may be kept.
  if (!causal) m_stepRewritten = true;
  const CFormulaRunState::T_Step& kept = m_state->steps[(size_t)m_stepIndex];
  int start = result.b;
  // Normally the first bar must be the same as before, as a shift changes the early values. With
  // rangeMayGrow the kept first bar may lie later than result.b, provided it is before m_from;
  // StepKeptFirstBar then tells the handler where it was.
  const bool sameRange = rangeMayGrow ? kept.b >= result.b && kept.b < m_from : kept.b == result.b;
  if (!m_stepRewritten && m_from > result.b && kept.valid && sameRange && kept.e >= m_from - 1 &&
      (stateCount == 0 || kept.savedBar == m_from - 1))
    start = m_from;
  else
    m_stepRewritten = true;  // computed afresh: kept first bars or state gone
  m_stepStartBar = start;
  if (result.e >= start) m_barsComputed += result.e - start + 1;
  return start;
}

const double* CFormularComputeParent::StepState() const
{
  // The values are those of the bar before m_from, and that only when StepStart returned m_from
  // for a step with state. A handler must read them before it calls KeepStepState, which writes
  // over the same place.
  if (!m_state || m_stepIndex < 0 || m_stepIndex >= (int)m_state->steps.size()) return nullptr;
  return m_state->steps[(size_t)m_stepIndex].saved;
}

int CFormularComputeParent::StepKeptFirstBar() const
{
  // Inside a handler this is still the previous run's first bar, as RunHandler and CallExtFunction
  // store the new one after the handler returns.
  if (!m_state || m_stepIndex < 0 || m_stepIndex >= (int)m_state->steps.size()) return 0;
  return m_state->steps[(size_t)m_stepIndex].b;
}

void CFormularComputeParent::KeepStepState(int bar, double a, double b, double c, double d) const
{
  // Saves up to four running values as they stood after `bar`. The next run can use them only if
  // it starts at bar + 1. Without a run state the call does nothing, so handlers need not ask
  // first.
  if (!m_state || m_stepIndex < 0 || m_stepIndex >= (int)m_state->steps.size()) return;
  CFormulaRunState::T_Step& kept = m_state->steps[(size_t)m_stepIndex];
  m_stepKept = true;
  kept.savedBar = bar;
  kept.saved[0] = a;
  kept.saved[1] = b;
  kept.saved[2] = c;
  kept.saved[3] = d;
}

bool CFormularComputeParent::IsLineRewritten(int index) const
{
  // False promises that the line's bars before m_from are those of the previous run, so a reader
  // may update from m_from on. An unknown index answers true, which makes the reader take the line
  // whole.
  if (index < 0 || index >= (int)m_lines.size()) return true;
  return m_lines[(size_t)index].rewritten || m_from <= 0;
}
