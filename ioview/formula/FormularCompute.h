#pragma once
// CFormularCompute: the compute object the terminal builds for one formula run. It adds to its parent the
// constructors that take a formula definition (whose text it lower-cases into its own copy) and the entry
// CreateAndRun, which sets up a run from a definition with its parameters and runs it.
//
// Threads: as CFormularComputeParent (one object, one thread; objects on several threads at once).

#include <memory>

#include "ioview/formula/FormularComputeParent.h"
#include "platform/core/Array.h"

class CFormularContent;
class CKLine;
struct T_MerchNodeUserData;

class CFormularCompute : public CFormularComputeParent
{
public:
  CFormularCompute() = default;
  // The text as given (the editor passes it lower-cased).
  CFormularCompute(int firstBar, int lastBar, const T_FormulaBar* bars, const CString& text);
  // The definition's text, lower-cased into this object's copy.
  CFormularCompute(int firstBar, int lastBar, const T_FormulaBar* bars, CFormularContent* formula);
  CFormularCompute(int firstBar, int lastBar, const CKLine* klines, CFormularContent* formula);

  // The names "sin2", "drawkline" and "drawkline2" are entered with the keyword table, once per process.
  static void AddExtraNames();

  // Builds the compute object (handed out through `out` whatever the outcome), sets the view context,
  // adds the definition's parameters (at most 16; the names lower-cased in the object's own copy, the
  // definition is not changed), sets the visible window of the view and runs. Returns the status of Run.
  // The definition's names are not rewritten: the screening workers run one copy together and alarms run
  // the library's own definitions while screening threads copy them, so the write would be a data race.
  static int CreateAndRun(std::unique_ptr<CFormularCompute>& out, int lastBar, const T_FormulaBar* bars,
                          CFormularContent* formula, T_MerchNodeUserData* view);
  // The same over K-lines, which the run reads directly; with a state, the run keeps its values there and
  // goes on from bar `from` (SetRunState).
  static int CreateAndRun(std::unique_ptr<CFormularCompute>& out, const CArray<CKLine>& klines,
                          CFormularContent* formula, T_MerchNodeUserData* view, CFormulaRunState* state = nullptr,
                          int from = 0);

  // Runs a compute object that ran before (with a state) again over the K-lines, going on from `from`:
  // the same formula and parameters, so its compiled program and its set-up stay; only the bars, the view
  // and the definition's address are taken anew. Returns the status of the run.
  static int RunAgain(CFormularCompute& compute, const CArray<CKLine>& klines, CFormularContent* formula,
                      T_MerchNodeUserData* view, int from);

private:
  static int SetUpAndRun(CFormularCompute& compute, CFormularContent* formula, T_MerchNodeUserData* view);
};
