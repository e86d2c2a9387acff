// The indicators of a chart view: put into a region by formula name, found by name or curve, moved between
// regions, deleted with their curves, recomputed or reloaded when the formula library changes, and the region
// menu's parameter command with its per-region private formula copies.

#include <memory>

#include "chart/ChartCurve.h"
#include "chart/ChartRegion.h"
#include "chart/DrawSupport.h"
#include "chart/ChartRegionViewParam.h"
#include "chart/NodeSequence.h"
#include "common/NumberFormat.h"
#include "platform/gui/DC.h"
#include "ioview/ChartFormulaEngine.h"
#include "ioview/ComputeRegionIndex.h"
#include "ioview/IndexParam.h"
#include "ioview/IoViewChart.h"
#include "ioview/formula/library/FormularContent.h"
#include "model/Merch.h"

T_IndexParam* CIoViewChart::AddIndexToRegion(CChartRegion* pRegion, const CString& StrName)
{
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0] || !pRegion) return nullptr;
  T_MerchNodeUserData* pData = m_aMerchDatas[0];
  for (INT_PTR i = 0; i < pData->aIndexs.GetSize(); i++)
    if (pData->aIndexs[i]->pRegion == pRegion && pData->aIndexs[i]->m_strIndexName == StrName) return pData->aIndexs[i];
  return CreateRegionIndex(pRegion, StrName, false);
}

T_IndexParam* CIoViewChart::CreateRegionIndex(CChartRegion* pRegion, const CString& StrName, bool bOverlay)
{
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0] || !pRegion) return nullptr;
  T_MerchNodeUserData* pData = m_aMerchDatas[0];
  auto pIndex = std::make_unique<T_IndexParam>();
  pIndex->pRegion = pRegion;
  pIndex->m_strIndexName = StrName;
  // An indicator laid over a region's own one is drawn on a scale of its own and is not the region's: the region's
  // axis keeps following its own indicator. It computes with the library's formula, not the region's edited copy,
  // and it stays when the region's indicators are cleared.
  pIndex->bRegionMainIndex = !bOverlay;
  pIndex->m_bRemovable = !bOverlay;
  const auto it = m_mapRegionFormula.find(pRegion);
  if (!bOverlay && it != m_mapRegionFormula.end() && it->second && it->second->m_strName.CompareNoCase(StrName) == 0)
    pIndex->UseSharedCopy(it->second);
  else
    pIndex->UseLibraryCopy(GetChartFormulaEngine()->CloneFormular(pIndex->m_iIndexId, StrName));
  if (!pIndex->m_pContent) return nullptr;

  T_IndexParam* result = pIndex.release();
  pData->aIndexs.Add(result);
  result->m_iShowPosInFullList = pData->m_iShowPosInFullList;
  result->m_iShowCountInFullList = pData->m_iShowCountInFullList;
  pRegion->RemoveFlags(0x800);
  int begin = 0;
  int end = 0;
  GetShowRange(begin, end);
  ComputeRegionIndex(this, m_pViewParam, pRegion, pData, result, begin, end, 0);
  return result;
}

T_IndexParam* CIoViewChart::FindIndexByName(const CString& StrName) const
{
  for (INT_PTR d = 0; d < m_aMerchDatas.GetSize(); d++)
    for (INT_PTR i = 0; i < m_aMerchDatas[d]->aIndexs.GetSize(); i++)
      if (m_aMerchDatas[d]->aIndexs[i]->m_strIndexName == StrName) return m_aMerchDatas[d]->aIndexs[i];
  return nullptr;
}

T_IndexParam* CIoViewChart::GetIndexOfCurve(const CChartCurve* pCurve) const
{
  if (!pCurve || !pCurve->GetNodes()) return nullptr;
  for (INT_PTR d = 0; d < m_aMerchDatas.GetSize(); d++)
    for (INT_PTR i = 0; i < m_aMerchDatas[d]->aIndexs.GetSize(); i++) {
      T_IndexParam* pIndex = m_aMerchDatas[d]->aIndexs[i];
      for (INT_PTR j = 0; j < pIndex->m_aIndexLines.GetSize(); j++)
        if (pIndex->m_aIndexLines[j].m_pNodesShow == pCurve->GetNodes()) return pIndex;
    }
  return nullptr;
}

void CIoViewChart::GetIndexCurves(T_IndexParam* pIndex, CArray<CChartCurve*, CChartCurve*>& curves) const
{
  curves.RemoveAll();
  if (!pIndex) return;
  CArray<CChartRegion*, CChartRegion*> regions;
  CollectLayoutRegions(regions);
  for (INT_PTR j = 0; j < pIndex->m_aIndexLines.GetSize(); j++) {
    CNodeSequence* nodes = pIndex->m_aIndexLines[j].m_pNodesShow;
    CChartCurve* found = nullptr;
    for (INT_PTR r = 0; r < regions.GetSize() && !found; r++)
      for (int c = 0; c < regions[r]->GetCurveCount() && !found; c++)
        if (regions[r]->GetCurve(c)->GetNodes() == nodes) found = regions[r]->GetCurve(c);
    if (found) curves.Add(found);
  }
}

void* CIoViewChart::GetCurveIndex(const CChartCurve* pCurve) const { return GetIndexOfCurve(pCurve); }

void CIoViewChart::GetIndexCurves(void* pIndex, CArray<CChartCurve*, CChartCurve*>& curves) const
{
  GetIndexCurves(static_cast<T_IndexParam*>(pIndex), curves);
}

bool CIoViewChart::DeleteIndexParam(T_IndexParam* pIndex)
{
  m_pCurvePick = nullptr;
  for (INT_PTR d = 0; d < m_aMerchDatas.GetSize(); d++)
    for (INT_PTR i = 0; i < m_aMerchDatas[d]->aIndexs.GetSize(); i++)
      if (m_aMerchDatas[d]->aIndexs[i] == pIndex) {
        m_aMerchDatas[d]->aIndexs.RemoveAt(i);
        delete pIndex;
        return true;
      }
  return false;
}

void CIoViewChart::RemoveIndexCurves(T_IndexParam* pIndex)
{
  CArray<CChartCurve*, CChartCurve*> curves;
  GetIndexCurves(pIndex, curves);
  for (INT_PTR i = 0; i < curves.GetSize(); i++)
    if (CChartRegion* owner = curves[i]->GetParentRegion()) owner->RemoveCurve(curves[i]);
}

bool CIoViewChart::DeleteCurve(CChartCurve* pCurve)
{
  if (!pCurve) return false;
  CChartRegion* pRegion = pCurve->GetParentRegion();
  if (T_IndexParam* pIndex = GetIndexOfCurve(pCurve)) {
    const bool bWasSubMain = pIndex->bRegionMainIndex && pIndex->pRegion && pIndex->pRegion != m_pRegionMain;
    CChartRegion* pIndexRegion = pIndex->pRegion;
    RemoveIndexCurves(pIndex);
    DeleteIndexParam(pIndex);
    if (bWasSubMain && pIndexRegion && !pIndexRegion->GetMainCurve() && !m_aMerchDatas.IsEmpty()) {
      // The next indicator of the region hands its first line over as the region's main curve.
      T_MerchNodeUserData* pData = m_aMerchDatas[0];
      for (INT_PTR i = 0; i < pData->aIndexs.GetSize(); i++) {
        T_IndexParam* other = pData->aIndexs[i];
        if (other->pRegion != pIndexRegion || other->bRegionMainIndex || other->m_aIndexLines.IsEmpty()) continue;
        CArray<CChartCurve*, CChartCurve*> curves;
        GetIndexCurves(other, curves);
        if (curves.IsEmpty()) continue;
        other->bRegionMainIndex = true;
        curves[0]->m_iFlag |= CChartCurve::KMainCurve;
        break;
      }
    }
    return true;
  }
  if (pCurve->m_iFlag & 0x1000) return DeleteCmpMerchCurve(pCurve);
  if ((pCurve->m_iFlag & CChartCurve::KMainCurve) && pRegion == m_pRegionMain) return false;
  return pRegion && pRegion->RemoveCurve(pCurve);
}

void CIoViewChart::DeleteRegionCurves(CChartRegion* pRegion)
{
  if (!pRegion) return;
  // A snapshot: a curve DeleteCurve refuses (the main region's main curve) stays, and the walk still ends.
  CArray<CChartCurve*, CChartCurve*> snapshot;
  for (int i = 0; i < pRegion->GetCurveCount(); i++) snapshot.Add(pRegion->GetCurve(i));
  for (INT_PTR i = 0; i < snapshot.GetSize(); i++) {
    bool bStillThere = false;
    for (int c = 0; c < pRegion->GetCurveCount(); c++) bStillThere |= pRegion->GetCurve(c) == snapshot[i];
    if (bStillThere) DeleteCurve(snapshot[i]);
  }
}

void CIoViewChart::DeletePickedSubRegion()
{
  CChartRegion* pRegion = m_pRegionPick;
  if (GetRegionNumber(pRegion) < 1) return;
  DeleteRegionCurves(pRegion);
  DelSubRegion(pRegion, FALSE);
}

bool CIoViewChart::DeleteCmpMerchCurve(CChartCurve* pCurve)
{
  if (!m_pViewData || !m_pRegionMain || !pCurve || !pCurve->GetNodes()) return false;
  auto* pData = static_cast<T_MerchNodeUserData*>(pCurve->GetNodes()->GetUserData());
  if (!pData) return false;
  bool bOverlay = false;
  for (INT_PTR d = 1; d < m_aMerchDatas.GetSize(); d++) bOverlay |= m_aMerchDatas[d] == pData;
  if (!bOverlay) return false;
  CMerch* pMerch = pData->m_pMerchNode;
  if (CChartRegion* owner = pCurve->GetParentRegion()) owner->RemoveCurve(pCurve);
  HubRemoveCompareMerch(pMerch);
  return true;
}

void CIoViewChart::MoveIndexToRegion(CChartCurve* pCurve, CChartRegion* pTarget)
{
  T_IndexParam* pIndex = GetIndexOfCurve(pCurve);
  if (!pIndex || !pTarget) return;
  CArray<CChartCurve*, CChartCurve*> oldCurves;
  GetIndexCurves(pIndex, oldCurves);
  pIndex->pRegion = pTarget;
  for (INT_PTR i = 0; i < oldCurves.GetSize(); i++) {
    CChartCurve* old = oldCurves[i];
    DWORD flags = 0x20280;
    if (i == 0) flags |= 0x2000;
    if (pTarget->GetCurveCount() == 0) flags |= CChartCurve::KMainCurve;
    CChartCurve* moved = pTarget->CreateCurve(flags);
    if (!moved) continue;
    moved->SetTitle(old->GetTitle());
    moved->SetNodeDrawer(old->GetNodeDrawer());
    moved->AttachNodes(old->GetNodes());
    if (i < pIndex->m_aIndexLines.GetSize()) pIndex->m_aIndexLines[i].m_pCurve = moved;
  }
  for (INT_PTR i = 0; i < oldCurves.GetSize(); i++)
    if (CChartRegion* owner = oldCurves[i]->GetParentRegion()) owner->RemoveCurve(oldCurves[i]);
}

void CIoViewChart::RecomputeIndexByName(const CString& StrName)
{
  int begin = 0;
  int end = 0;
  GetShowRange(begin, end);
  for (INT_PTR d = 0; d < m_aMerchDatas.GetSize(); d++)
    for (INT_PTR i = 0; i < m_aMerchDatas[d]->aIndexs.GetSize(); i++) {
      T_IndexParam* pIndex = m_aMerchDatas[d]->aIndexs[i];
      if (pIndex->m_strIndexName == StrName)
        ComputeRegionIndex(this, m_pViewParam, pIndex->pRegion, m_aMerchDatas[d], pIndex, begin, end, 0);
    }
  SetRedrawFlags(KRedrawAll);
  Invalidate(FALSE);
}

void CIoViewChart::ReloadIndexFormula(const CString& StrName)
{
  int begin = 0;
  int end = 0;
  GetShowRange(begin, end);
  for (INT_PTR d = 0; d < m_aMerchDatas.GetSize(); d++)
    for (INT_PTR i = 0; i < m_aMerchDatas[d]->aIndexs.GetSize(); i++) {
      T_IndexParam* pIndex = m_aMerchDatas[d]->aIndexs[i];
      if (pIndex->m_strIndexName != StrName) continue;
      CFormularContent* regionCopy = GetRegionFormula(pIndex->pRegion);
      if (regionCopy && regionCopy->m_strName.CompareNoCase(StrName) == 0) RemoveRegionFormula(pIndex->pRegion);
      pIndex->UseLibraryCopy(GetChartFormulaEngine()->CloneFormular(pIndex->m_iIndexId, StrName));
      ComputeRegionIndex(this, m_pViewParam, pIndex->pRegion, m_aMerchDatas[d], pIndex, begin, end, 1);
    }
  SetRedrawFlags(KRedrawAll);
  Invalidate(FALSE);
}

void CIoViewChart::DeleteIndexByName(const CString& StrName)
{
  // The first indicator of that name goes; another one keeps computing with its own copy of the formula.
  if (T_IndexParam* pIndex = FindIndexByName(StrName)) {
    RemoveIndexCurves(pIndex);
    DeleteIndexParam(pIndex);
  }
}

void CIoViewChart::OnVDataFormulaChanged(int iKind, const CString& StrName)
{
  switch (iKind) {
    case 0: RecomputeIndexByName(StrName); break;  // a chart's own parameters changed
    case 1:                                         // parameters changed in the library
    case 2: ReloadIndexFormula(StrName); break;    // the formula was edited
    case 3: DeleteIndexByName(StrName); break;     // the formula was deleted
    default: break;
  }
}

BOOL CIoViewChart::GetIndexLineText(void* pOwnerRecord, const CChartRegion* pRegion, const CChartCurve* pCurve,
                                    CString& text) const
{
  const auto* pData = static_cast<const T_MerchNodeUserData*>(pOwnerRecord);
  if (!pData || !pCurve) return FALSE;
  for (INT_PTR i = 0; i < pData->aIndexs.GetSize(); i++) {
    const T_IndexParam* pIndex = pData->aIndexs[i];
    if (pIndex->pRegion != pRegion) continue;
    for (INT_PTR j = 0; j < pIndex->m_aIndexLines.GetSize(); j++)
      if (pIndex->m_aIndexLines[j].m_pNodesShow == pCurve->GetNodes()) {
        text = pIndex->m_aIndexLines[j].m_pNodesShow->GetName();
        return TRUE;
      }
  }
  return FALSE;
}

int CIoViewChart::ModifyIndexParams()
{
  if (!m_pRegionPick) return 0;
  if (!m_pCurvePick) m_pCurvePick = FindMainCurve(m_pRegionPick);
  T_IndexParam* pIndex = GetIndexOfCurve(m_pCurvePick);
  if (!pIndex || !pIndex->m_pContent) return 0;
  CChartRegion* pRegion = m_pRegionPick;
  const auto it = m_mapRegionFormula.find(pRegion);
  if (it != m_mapRegionFormula.end() && it->second &&
      it->second->m_strName.CompareNoCase(pIndex->m_pContent->m_strName) == 0) {
    // The region's copy of the same formula: edited in place, shared by the region's indicators.
    std::shared_ptr<CFormularContent> copy = it->second;
    if (!EditFormulaParams(copy.get())) return 0;
    pIndex->UseSharedCopy(copy);
    BroadcastFormulaChange(0, copy->m_strName);
    return 0;
  }
  // A fresh copy of the indicator's formula becomes the region's copy; an older copy of another formula leaves
  // the map, and indicators still computing with it keep their share.
  auto copy = std::shared_ptr<CFormularContent>(pIndex->m_pContent->Clone());
  if (!EditFormulaParams(copy.get())) return 0;
  RemoveRegionFormula(pRegion);
  copy->m_bModified = 1;
  pIndex->UseSharedCopy(copy);
  SetRegionFormula(pRegion, copy);
  BroadcastFormulaChange(0, copy->m_strName);
  return 0;
}


CString CIoViewChart::ValueToText(float fValue, bool bZeroAsDash, bool bFit)
{
  const int decimals = !m_aMerchDatas.IsEmpty() && m_aMerchDatas[0]->m_pMerchNode ? m_aMerchDatas[0]->m_pMerchNode->m_iSaveDec : 0;
  if (bFit) {
    if (bZeroAsDash && fValue == 0.0f) return CString();
    CString text;
    FloatToStringFit(text, fValue, decimals, GetAxisTextMaxChars(0), TRUE, TRUE, FALSE, FALSE);
    return text;
  }
  if (!IsValidFloat(fValue)) return CString();
  if (fValue == 0.0f && bZeroAsDash) return CString(L"-");
  CString text;
  const float magnitude = fValue < 0 ? -fValue : fValue;
  if (magnitude >= 1e8f)
    text.Format(L"%.2f亿", fValue / 1e8f);
  else if (magnitude >= 1e4f)
    text.Format(decimals > 0 ? L"%.2f万" : L"%.0f万", fValue / 1e4f);
  else if (decimals > 0)
    text.Format(L"%.*f", decimals <= 5 ? decimals : 0, fValue);
  else
    text.Format(L"%ld", (long)fValue);
  return text;
}

void CIoViewChart::DrawIndexExtraForRegion(CDC* pDC, CChartRegion* pRegion)
{
  for (INT_PTR d = 0; d < m_aMerchDatas.GetSize(); d++)
    for (INT_PTR i = 0; i < m_aMerchDatas[d]->aIndexs.GetSize(); i++)
      if (m_aMerchDatas[d]->aIndexs[i]->pRegion == pRegion) DrawIndexExtra(pDC, pRegion, m_aMerchDatas[d]->aIndexs[i]->m_pContent);
}

void CIoViewChart::DrawIndexExtra(CDC* pDC, CChartRegion* pRegion, CFormularContent* pFormula)
{
  if (!pDC || !pRegion || !pFormula || pFormula->m_iLineCount <= 0) return;
  CChartCurve* main = pRegion->GetMainCurve();
  if (!main) return;
  const CRect rc = pRegion->GetRect();
  for (int i = 0; i < pFormula->m_iLineCount && i < CFormularContent::kMaxLines; i++) {
    int y = 0;
    if (!main->ValueToY(pFormula->m_fLines[i], y, TRUE)) continue;
    // The curve places values in the region's own coordinates.
    pRegion->RegionToClientY(y);
    // Every fourth pixel and the last one.
    chartdraw::DotRow(pDC, rc.left, rc.right, y, 4, 0xFF0000);
    chartdraw::DotRow(pDC, rc.right - 1, rc.right, y, 1, 0xFF0000);
  }
}
