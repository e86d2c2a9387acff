/*
 * Builds a compute object over bar records or K-lines, gives it a formula's text and parameters,
 * and runs it. Both CreateAndRun forms construct the object with its text already lower-cased and
 * then share SetUpAndRun, which adds the parameters before Run compiles the text against their
 * names. RunAgain skips that set-up: it renews the definition, the view and the bars, and the
 * parent reuses the compiled program.
 */
#include "ioview/formula/FormularCompute.h"

#include <algorithm>

#include "ioview/MerchNodeUserData.h"
#include "ioview/formula/FormulaText.h"
#include "ioview/formula/KeywordTable.h"
#include "ioview/formula/library/FormularContent.h"
#include "model/KLine.h"

namespace {

CString LowerCopy(const CString& text)
{
  std::wstring s = text.Str();
  formula::LowerAscii(s);
  return CString(std::move(s));
}

}  // namespace

CFormularCompute::CFormularCompute(int firstBar, int lastBar, const T_FormulaBar* bars, const CString& text)
    : CFormularComputeParent(firstBar, lastBar, bars, text)
{
  AddExtraNames();
}

CFormularCompute::CFormularCompute(int firstBar, int lastBar, const T_FormulaBar* bars, CFormularContent* def)
    : CFormularComputeParent(firstBar, lastBar, bars, def ? LowerCopy(def->m_strContent) : CString())
{
  // Has to follow the parent's constructor, whose SetNew ends in ResetRunState and sets formula to
  // null.
  formula = def;
  AddExtraNames();
}

CFormularCompute::CFormularCompute(int firstBar, int lastBar, const CKLine* klines, CFormularContent* def)
{
  SetNew(firstBar, lastBar, klines, def ? LowerCopy(def->m_strContent) : CString());
  formula = def;
  AddExtraNames();
}

void CFormularCompute::AddExtraNames() { CFormulaKeywordTable::Instance(); }

int CFormularCompute::SetUpAndRun(CFormularCompute& compute, CFormularContent* def, T_MerchNodeUserData* view)
{
  compute.SetViewContext(view);
  if (def) {
    const int count = std::clamp(def->m_iParamCount, 0, (int)CFormularContent::kMaxParams);
    for (int i = 0; i < count; ++i) compute.AddParam(LowerCopy(def->m_strParamName[i]), def->m_fParamDefault[i]);
  }
  // The last bar is inclusive: position 100 with 50 bars shown gives the window 100 to 149.
  if (view)
    compute.SetVisibleRange(view->m_iShowPosInFullList,
                            view->m_iShowPosInFullList + view->m_iShowCountInFullList - 1);
  return compute.Run();
}

int CFormularCompute::CreateAndRun(std::unique_ptr<CFormularCompute>& out, int lastBar, const T_FormulaBar* bars,
                                   CFormularContent* def, T_MerchNodeUserData* view)
{
  out = std::make_unique<CFormularCompute>(0, lastBar, bars, def);
  return SetUpAndRun(*out, def, view);
}

int CFormularCompute::CreateAndRun(std::unique_ptr<CFormularCompute>& out, const CArray<CKLine>& klines,
                                   CFormularContent* def, T_MerchNodeUserData* view, CFormulaRunState* state,
                                   int from)
{
  // An empty array gives last bar -1, so no bars; Run then compiles nothing and returns kStatusOk.
  out = std::make_unique<CFormularCompute>(0, (int)klines.GetSize() - 1, klines.GetData(), def);
  out->SetRunState(state, from);
  return SetUpAndRun(*out, def, view);
}

int CFormularCompute::RunAgain(CFormularCompute& compute, const CArray<CKLine>& klines, CFormularContent* def,
                               T_MerchNodeUserData* view, int from)
{
  compute.formula = def;
  compute.SetViewContext(view);
  // SetVisibleRange ignores a range that is not valid, so without this the previous run's window
  // would stay in force.
  compute.visibleFirst = compute.visibleLast = -1;
  if (view)
    compute.SetVisibleRange(view->m_iShowPosInFullList,
                            view->m_iShowPosInFullList + view->m_iShowCountInFullList - 1);
  return compute.CFormularComputeParent::RunAgain((int)klines.GetSize() - 1, klines.GetData(), from);
}
