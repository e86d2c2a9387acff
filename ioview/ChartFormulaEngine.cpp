/*
 * Forwards the chart views' formula requests to the compute functions and the shared CFormularLib,
 * and holds the slot that decides which engine answers. Callers fetch the engine through
 * GetChartFormulaEngine at each use; a replacement set in the slot wins over the built-in one. The
 * default engine has no state of its own: kept results live in the caller's run state, formulas
 * and clones in the library.
 */
#include "ioview/ChartFormulaEngine.h"

#include "ioview/formula/ComputeFormula.h"
#include "ioview/formula/FormulaRunState.h"
#include "ioview/formula/library/FormularFile.h"
#include "ioview/formula/library/FormularLib.h"

namespace {

class CDefaultChartFormulaEngine : public IChartFormulaEngine
{
public:
  std::unique_ptr<T_IndexOutArray> Run(CFormularContent* pFormula, const CArray<CKLine>* pBars,
                                       T_MerchNodeUserData* pData) override
  {
    return ComputeFormula(pFormula, pBars, pData);
  }
  const T_IndexOutArray* RunKept(CFormularContent* pFormula, const CArray<CKLine>* pBars, T_MerchNodeUserData* pData,
                                 CFormulaRunState& state) override
  {
    return ComputeFormulaKept(pFormula, pBars, pData, state);
  }
  void GetIndexNames(uint32_t dwFlag, CStringArray& out, int iMerchKind) override
  {
    CFormularLib::Instance()->GetIndexNames(dwFlag, out, iMerchKind);
  }
  std::shared_ptr<CFormularContent> FindFormular(const CString& StrName) override
  {
    return CFormularLib::Instance()->FindFormular(StrName);
  }
  CFormularContent* CloneFormular(long lId, const CString& StrName) override
  {
    return CFormularLib::Instance()->CloneFormular(lId, StrName);
  }
  void ReleaseClone(long lId) override
  {
    // Existing may give null, and then there is no clone to drop; a release does not build the
    // library just for this.
    if (CFormularLib* lib = CFormularLib::Existing()) lib->ReleaseClone(lId);
  }
  void GetVolumeIndexNames(CStringArray& out) override { CFormularLib::Instance()->GetVolumeIndexNames(out); }
  void GetIndexGroups(bool bUser, std::vector<T_ChartFormulaGroup>& out) override
  {
    out.clear();
    CFormularLib* lib = CFormularLib::Instance();
    // Held until return, so both passes over the user file see the same library state.
    auto lock = lib->LockShared();
    auto addGroups = [&out](const CFormularFile& file, int type) {
      CIndexGroup1* group = file.GetGroup(type);
      // A file without groups of this type adds nothing, and the other type is still listed.
      if (!group || !group->SubGroups()) return;
      for (const auto& sub : *group->SubGroups()) {
        T_ChartFormulaGroup g;
        g.StrName = sub->m_strName;
        g.aFormulars.assign(sub->m_aFormulars.begin(), sub->m_aFormulars.end());
        out.push_back(std::move(g));
      }
    };
    if (!bUser) {
      addGroups(lib->GetSysFile(), 0);
      return;
    }
    // Appended in call order: technical groups A and B with screening group C come out as A, B, C.
    addGroups(lib->GetUserFile(), 0);
    addGroups(lib->GetUserFile(), 2);
  }
  void GetFeatureIndexNames(CStringArray& out) override { CFormularLib::Instance()->GetFeatureIndexNames(out); }
  void GetFormulars(int iKind, std::vector<std::shared_ptr<CFormularContent>>& out) override
  {
    CFormularLib::Instance()->GetFormulars(iKind, true, out);
  }
};

// The process's engine: one object, chosen once per test or program run.
struct T_EngineSlot
{
  CDefaultChartFormulaEngine defaultEngine;
  IChartFormulaEngine* current = nullptr;
};

T_EngineSlot& Slot()
{
  static T_EngineSlot slot;
  return slot;
}

}  // namespace

const T_IndexOutArray* IChartFormulaEngine::RunKept(CFormularContent* pFormula, const CArray<CKLine>* pBars,
                                                   T_MerchNodeUserData* pData, CFormulaRunState& state)
{
  // The previous records go first, so a pointer returned by an earlier call with this state must
  // not be used any more.
  state.Reset();
  state.m_result = Run(pFormula, pBars, pData);
  // Null when Run gave nothing; otherwise the state owns the records.
  return state.m_result.get();
}

IChartFormulaEngine* GetChartFormulaEngine()
{
  T_EngineSlot& slot = Slot();
  return slot.current ? slot.current : &slot.defaultEngine;
}

// Only the bare pointer is stored, so pass null before destroying a replacement.
void SetChartFormulaEngine(IChartFormulaEngine* pEngine) { Slot().current = pEngine; }
