#pragma once
// IChartFormulaEngine: all the chart views use of the formula engine and its library: a run of a formula with
// its parameters over K-lines into T_IndexOut lines, the names of the indicators for a menu, a formula by name,
// a private copy filed under an indicator id and its release, and the names of the volume group ("成交量型").
// The default engine goes to ComputeFormula and the process's CFormularLib; tests may put another in.
//
// UI thread (a run itself is pure computation).

#include <cstdint>
#include <memory>
#include <vector>

#include "ioview/formula/IndexOut.h"
#include "model/KLine.h"
#include "platform/core/Array.h"
#include "platform/core/String.h"

class CFormulaRunState;
class CFormularContent;
struct T_MerchNodeUserData;

// One second-level group of technical or screening formulas, as the indicator menus list it.
struct T_ChartFormulaGroup
{
  CString StrName;
  std::vector<std::shared_ptr<CFormularContent>> aFormulars;
};

class IChartFormulaEngine
{
public:
  virtual ~IChartFormulaEngine() = default;
  // Null when there are no bars or the formula does not run.
  virtual std::unique_ptr<T_IndexOutArray> Run(CFormularContent* pFormula, const CArray<CKLine>* pBars,
                                               T_MerchNodeUserData* pData) = 0;
  // The same run for an indicator that is computed again as bars come: the records belong to `state` (see
  // ComputeFormulaKept), which goes on from its previous run where the bars allow. The default makes a full
  // run through Run.
  virtual const T_IndexOutArray* RunKept(CFormularContent* pFormula, const CArray<CKLine>* pBars,
                                         T_MerchNodeUserData* pData, CFormulaRunState& state);
  virtual void GetIndexNames(uint32_t dwFlag, CStringArray& out, int iMerchKind) = 0;
  virtual std::shared_ptr<CFormularContent> FindFormular(const CString& StrName) = 0;
  // The library's private copy under the id (replacing one filed there), null when the name is unknown.
  virtual CFormularContent* CloneFormular(long lId, const CString& StrName) = 0;
  virtual void ReleaseClone(long lId) = 0;
  virtual void GetVolumeIndexNames(CStringArray& out) = 0;
  // The second-level groups of the system file's technical formulas (bUser false), or of the user's own files'
  // technical and screening formulas (bUser true), in the library's order. None by default.
  virtual void GetIndexGroups(bool bUser, std::vector<T_ChartFormulaGroup>& out) { out.clear(); }
  // The names of the system sub-group "砚汀特色型" (reserved names left out). None by default.
  virtual void GetFeatureIndexNames(CStringArray& out) { out.RemoveAll(); }
  // Every formula of a kind (0 technical, 1 colour K-line, 2 screening, 3 trading system). None by default.
  virtual void GetFormulars(int iKind, std::vector<std::shared_ptr<CFormularContent>>& out) { out.clear(); }
};

// The engine the chart views use; never null.
IChartFormulaEngine* GetChartFormulaEngine();
// Replaces it (null: the default again); the caller keeps ownership.
void SetChartFormulaEngine(IChartFormulaEngine* pEngine);
