// The K-line view's indicators by name: into the main region, into a sub-chart (a new one when asked), a new sub-chart
// with a default indicator, and their removal by name, by region, by the selected curve and with a whole sub-chart.

#include "chart/ChartCurve.h"
#include "chart/ChartRegion.h"
#include "chart/ChartViewHost.h"
#include "ioview/ChartFormulaEngine.h"
#include "ioview/IndexParam.h"
#include "ioview/IoViewKLine.h"
#include "ioview/IoViewShare.h"
#include "ioview/formula/library/FormularContent.h"
#include "ioview/formula/ExpertTrade.h"

namespace {

bool KLineIndexNameIn(const CStringArray& names, const CString& StrName)
{
  for (INT_PTR i = 0; i < names.GetSize(); i++)
    if (names[i] == StrName) return true;
  return false;
}

}  // namespace

// Drops all three kinds of tip but asks for no redraw in its own body; ClearRegionIndexes, which
// calls it for the main region, sets the redraw flags afterwards.
void CIoViewKLine::ClearAllTips()
{
  m_pExpertTrade.reset();
  ClearColorKLine();
  ClearTradingSystem();
}

int CIoViewKLine::PutIndexInMainRegion(const CString& StrName)
{
  // The formula is looked up and checked for the main-chart flag before anything is cleared, so an
  // unknown name or a formula for sub-charts only returns 0 and leaves the region as it was.
  if (!m_pRegionMain || !MainData()) return 0;
  std::shared_ptr<CFormularContent> pFormula = GetChartFormulaEngine()->FindFormular(StrName);
  if (!pFormula || !(pFormula->m_dwFlag & KFormulaMainChart)) return 0;
  ClearRegionIndexes(m_pRegionMain, false, false);
  SetDrawSaneIndex(false);
  if (!AddIndexToRegion(m_pRegionMain, StrName)) return 0;
  SetRedrawFlags(KRedrawAll);
  ScheduleRedraw();
  return 1;
}

int CIoViewKLine::PutIndexInSubRegion(const CString& StrName, bool bAllowDuplicate, int iSubIndex)
{
  if (!MainData()) return 0;
  std::shared_ptr<CFormularContent> pFormula = GetChartFormulaEngine()->FindFormular(StrName);
  if (!pFormula || !(pFormula->m_dwFlag & KFormulaSubChart)) return 0;
  if (!bAllowDuplicate) {
    // Every merchandise's indicators are searched, overlays included. Only region numbers from 1
    // up count as sub-charts, so the same formula standing in the main region does not block it
    // here.
    for (INT_PTR d = 0; d < m_aMerchDatas.GetSize(); d++)
      for (INT_PTR i = 0; i < m_aMerchDatas[d]->aIndexs.GetSize(); i++) {
        const T_IndexParam* pIndex = m_aMerchDatas[d]->aIndexs[i];
        if (pIndex->m_strIndexName == StrName && GetRegionNumber(pIndex->pRegion) >= 1) return 0;
      }
  }
  // The index is zero-based, and any value outside the list asks for a new sub-chart: with two
  // sub-charts, -1 or 2 both add a third, which then has index 2.
  if (iSubIndex < 0 || iSubIndex >= (int)m_aSubRegions.GetSize()) {
    if (!AddSubRegion(FALSE, TRUE)) return 0;
    iSubIndex = (int)m_aSubRegions.GetSize() - 1;
  }
  return PutIndexInRegion(StrName, m_aSubRegions[iSubIndex].m_pSubRegionMain);
}

int CIoViewKLine::PutIndexInRegion(const CString& StrName, CChartRegion* pRegion)
{
  T_MerchNodeUserData* pData = MainData();
  // A negative number means the pointer is not one of this view's regions. The main region is
  // accepted too, since only negative numbers are turned away.
  if (!pData || GetRegionNumber(pRegion) < 0) return 0;
  ClearRegionIndexes(pRegion, false, false);
  T_IndexParam* pIndex = AddIndexToRegion(pRegion, StrName);
  // The redraw is asked for even when the indicator could not be added, because the clearing above
  // has already changed the region.
  SetRedrawFlags(KRedrawAll);
  // A region holding the main-force indicator changes how the bars themselves are built.
  if (HasZlmmIndex(pData)) UpdateMainMerchKLine(pData, false);
  ScheduleRedraw();
  return pIndex ? 1 : 0;
}

int CIoViewKLine::AddSubRegionWithDefault()
{
  T_MerchNodeUserData* pData = MainData();
  if (!pData) return 0;
  if (!AddSubRegion(FALSE, TRUE)) return 0;
  // The new sub-chart stands last in the list. It becomes both the active and the picked one, so
  // later commands act on it even when no indicator is found for it.
  m_iCurSubRegionIndex = (int)m_aSubRegions.GetSize() - 1;
  CChartRegion* pRegion = m_aSubRegions[m_iCurSubRegionIndex].m_pSubRegionMain;
  m_pRegionPick = pRegion;

  CStringArray all;
  GetChartFormulaEngine()->GetIndexNames((uint32_t)GetTimeIntervalFlag(pData->m_eTimeIntervalFull) | KFormulaSubChart,
                                         all, FormulaMerchKind());
  CStringArray shown;
  for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++) {
    // The new sub-chart is left out, so the list holds just what its neighbours show.
    if (m_aSubRegions[i].m_pSubRegionMain == pRegion) continue;
    CStringArray names;
    GetRegionIndexNames(m_aSubRegions[i].m_pSubRegionMain, names);
    shown.Append(names);
  }
  CStringArray free;
  for (INT_PTR i = 0; i < all.GetSize(); i++)
    if (!KLineIndexNameIn(shown, all[i])) free.Add(all[i]);
  CString StrDefault;
  // MACD is preferred, then KDJ, then the first formula no other sub-chart shows. With MACD shown
  // already and KDJ not, KDJ is taken; when every formula is shown, the first of the whole list is
  // repeated; with an empty list the sub-chart stays without an indicator.
  if (KLineIndexNameIn(free, L"MACD"))
    StrDefault = L"MACD";
  else if (KLineIndexNameIn(free, L"KDJ"))
    StrDefault = L"KDJ";
  else if (!free.IsEmpty())
    StrDefault = free[0];
  else if (!all.IsEmpty())
    StrDefault = all[0];
  if (!StrDefault.IsEmpty()) AddIndexToRegion(pRegion, StrDefault);
  SetRedrawFlags(KRedrawAll);
  if (HasZlmmIndex(pData)) UpdateMainMerchKLine(pData, false);
  ScheduleRedraw();
  return 0;
}

// Removes the name wherever it is used: in any region, for any merchandise, and as colour K-line,
// trading system or expert system. The name is still read after entries are deleted, so a caller
// must pass its own copy and not a reference into an indicator or formula that goes.
void CIoViewKLine::RemoveIndexByName(const CString& StrName)
{
  bool bRemoved = false;
  for (INT_PTR d = 0; d < m_aMerchDatas.GetSize(); d++) {
    T_MerchNodeUserData* pData = m_aMerchDatas[d];
    for (INT_PTR i = pData->aIndexs.GetSize() - 1; i >= 0; i--) {
      // The walk runs backwards so that a deletion does not shift entries still to come. The bound
      // is tested again in case more than one entry went: if a list of five shrinks to two at i =
      // 4, i = 3 is skipped.
      if (i >= pData->aIndexs.GetSize() || pData->aIndexs[i]->m_strIndexName != StrName) continue;
      T_IndexParam* pIndex = pData->aIndexs[i];
      RemoveIndexCurves(pIndex);
      DeleteIndexParam(pIndex);
      bRemoved = true;
    }
  }
  if (m_pColorFormula && m_pColorFormula->m_strName == StrName) {
    ClearColorKLine();
    bRemoved = true;
  }
  if (m_pTradeFormula && m_pTradeFormula->m_strName == StrName) {
    ClearTradingSystem();
    bRemoved = true;
  }
  if (m_pExpertTrade && GetExpertTradeName(m_pExpertTrade->GetKind()) == StrName) {
    SetExpertTrade(0);
    bRemoved = true;
  }
  if (!bRemoved) return;
  SetRedrawFlags(KRedrawAll);
  ScheduleRedraw();
}

// Without bAll, indicators not marked removable stay. bWithTips has an effect for the main region
// only, where the trend signals are switched off in either case.
void CIoViewKLine::ClearRegionIndexes(CChartRegion* pRegion, bool bWithTips, bool bAll)
{
  if (!pRegion) return;
  for (INT_PTR d = 0; d < m_aMerchDatas.GetSize(); d++) {
    T_MerchNodeUserData* pData = m_aMerchDatas[d];
    for (INT_PTR i = pData->aIndexs.GetSize() - 1; i >= 0; i--) {
      if (i >= pData->aIndexs.GetSize()) continue;
      T_IndexParam* pIndex = pData->aIndexs[i];
      if (pIndex->pRegion != pRegion || (!bAll && !pIndex->m_bRemovable)) continue;
      RemoveIndexCurves(pIndex);
      DeleteIndexParam(pIndex);
    }
  }
  if (pRegion == m_pRegionMain) {
    SetDrawSaneIndex(false);
    if (bWithTips) ClearAllTips();
  }
  SetRedrawFlags(KRedrawAll);
  ScheduleRedraw();
}

void CIoViewKLine::ClearActiveRegionIndexes()
{
  if (m_pRegionPick && GetRegionNumber(m_pRegionPick) >= 0) ClearRegionIndexes(m_pRegionPick, false, true);
}

int CIoViewKLine::DeleteCurrentIndex()
{
  if (!m_pCurvePick || !m_pRegionPick) return 0;
  T_IndexParam* pIndex = GetIndexOfCurve(m_pCurvePick);
  if (!pIndex) return 0;
  // The region is remembered first, because the index parameter may not outlive the deletion of
  // its curve.
  CChartRegion* pRegion = pIndex->pRegion;
  DeleteCurve(m_pCurvePick);
  m_pCurvePick = nullptr;
  // A sub-chart left without any curve goes with it.
  if (GetRegionNumber(pRegion) >= 1 && pRegion->GetCurveCount() == 0) {
    // Region numbers count sub-charts from 1 and the list counts from 0, so region 3 is entry 2.
    const int iSub = GetRegionNumber(pRegion) - 1;
    m_iCurSubRegionIndex = iSub;
    // DeleteSubRegion prefers the picked region to the active index. A pick on another region is
    // dropped here, or that sub-chart would be deleted instead of the empty one.
    if (m_pRegionPick != pRegion) m_pRegionPick = nullptr;
    DeleteSubRegion();
    return 1;
  }
  SetRedrawFlags(KRedrawAll);
  ScheduleRedraw();
  return 1;
}

BOOL CIoViewKLine::AddSubRegion(BOOL bRestoring, BOOL bShowMessage)
{
  if (!CIoViewChart::AddSubRegion(bRestoring, bShowMessage)) return FALSE;
  if (GetTitleButtonCount() > 0 && !m_aSubRegions.IsEmpty())
    m_aSubRegions[m_aSubRegions.GetSize() - 1].m_pSubRegionMain->SetTitleButtons(TRUE);
  return TRUE;
}

int CIoViewKLine::DeleteSubRegion()
{
  // The picked region decides if it is a sub-chart; otherwise the active index does. With the main
  // region picked, the active sub-chart is therefore the one deleted.
  CChartRegion* pRegion = nullptr;
  if (GetRegionNumber(m_pRegionPick) >= 1)
    pRegion = m_pRegionPick;
  else if (m_iCurSubRegionIndex >= 0 && m_iCurSubRegionIndex < (int)m_aSubRegions.GetSize())
    pRegion = m_aSubRegions[m_iCurSubRegionIndex].m_pSubRegionMain;
  if (!pRegion) return 0;

  ClearRegionIndexes(pRegion, false, true);
  DeleteRegionCurves(pRegion);
  if (!DelSubRegion(pRegion, FALSE)) return 0;
  // A pending indicator aimed at the deleted sub-chart loses its target, so nothing later follows
  // a pointer to a region that is gone.
  if (m_PendingIndex.m_pRegion == pRegion) {
    m_PendingIndex.m_pRegion = nullptr;
    m_PendingIndex.m_iRegionNumber = -1;
  }
  const int n = (int)m_aSubRegions.GetSize();
  // The index stays on the sub-chart that moved into the gap, or falls back to the new last one:
  // deleting entry 2 of three leaves n = 2 and index 1. With none left the index is 0 and the pick
  // becomes null.
  if (m_iCurSubRegionIndex < 0 || n == 0)
    m_iCurSubRegionIndex = 0;
  else if (m_iCurSubRegionIndex >= n)
    m_iCurSubRegionIndex = n - 1;
  m_pRegionPick = m_iCurSubRegionIndex < n ? m_aSubRegions[m_iCurSubRegionIndex].m_pSubRegionMain : nullptr;

  if (T_MerchNodeUserData* pData = MainData())
    if (HasZlmmIndex(pData)) UpdateMainMerchKLine(pData, false);
  SetRedrawFlags(KRedrawAll);
  ScheduleRedraw();
  return 1;
}

LRESULT CIoViewKLine::OnKLineTitleButton(WPARAM wParam)
{
  if (!MainData()) return 0;
  // A sub-chart's own button picked its sub-chart: it becomes the active one, as a click into it makes it.
  if (m_pRegionPick) OnRegionLButtonDown(m_pRegionPick, 0, 0, 0);
  // The codes are signed, hence the cast through INT_PTR before the switch. Codes 0, 1 and -9 are
  // passed on as the request numbers of OnIndexMenuRequest.
  switch ((int)(INT_PTR)wParam) {
    case -5: AddSubRegionWithDefault(); break;
    case -6:
      if (m_pRegionPick) DeleteSubRegion();
      break;
    case 0:
    case 1: OnIndexMenuRequest((int)(INT_PTR)wParam); break;
    case -9:
      if (m_pRegionPick) OnIndexMenuRequest(-9);
      break;
    default: break;  // -7 and -8: nothing
  }
  return 0;
}
