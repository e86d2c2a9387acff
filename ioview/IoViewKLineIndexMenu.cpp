// The K-line view's indicator choice: the all-indicator and common-indicator menus built from the formula library,
// showing and replacing a formula by name (with the switch to a fitting merchandise), the overlay indicator, the
// colour-K-line and trading-system choosers, the expert systems, the trend-signal commands and the title and tool
// bar requests of message 1339.

#include <algorithm>

#include "chart/ChartCurve.h"
#include "chart/ChartRegion.h"
#include "common/Language.h"
#include "common/MenuResources.h"
#include "controls/menu/NewMenu.h"
#include "hub/ViewData.h"
#include "ioview/AlignTipLine.h"
#include "ioview/ChartFormulaEngine.h"
#include "ioview/IndexParam.h"
#include "ioview/IoViewKLine.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewShare.h"
#include "ioview/KLineFormulaChooser.h"
#include "ioview/formula/ExpertTrade.h"
#include "ioview/formula/library/FormularContent.h"
#include "ioview/formula/library/FormularLib.h"
#include "model/Merch.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/SystemInfo.h"
#include "platform/gui/WinApp.h"
#include "ui/formula/DlgFormularManager.h"

namespace {

CString IndexMenuText(const wchar_t* key, const wchar_t* text) { return CLanguage::Instance()->GetText(key, text); }

CString TrendSignalItemText() { return IndexMenuText(L"IoViewKLine_TrendSignal", L"趋势信号"); }

bool IndexMenuNameIn(const CStringArray& names, const CString& StrName)
{
  for (INT_PTR i = 0; i < names.GetSize(); i++)
    if (names[i] == StrName) return true;
  return false;
}

// Position 0 is removed each time, since the remaining items move up after every removal. A null
// menu is accepted and does nothing.
void EmptyIndexPopup(CMenu* pPopup)
{
  while (pPopup && pPopup->GetMenuItemCount() > 0) pPopup->RemoveMenu(0, MF_BYPOSITION);
}

// The position of the sub-menu titled `title`, or -1.
int FindIndexSubMenu(CMenu* pPopup, const CString& title)
{
  if (!pPopup) return -1;
  for (int i = 0; i < pPopup->GetMenuItemCount(); ++i) {
    // Plain items are passed over, so a command with the same text as the title is not taken for
    // the sub-menu.
    if (!pPopup->GetSubMenu(i)) continue;
    CString text;
    pPopup->GetMenuString(i, text, MF_BYPOSITION);
    if (text == title) return i;
  }
  return -1;
}

// The sub-menu that holds the command, searched depth first.
CMenu* FindPopupWithCommand(CMenu* pPopup, UINT nID)
{
  if (!pPopup) return nullptr;
  for (int i = 0; i < pPopup->GetMenuItemCount(); ++i) {
    if (CMenu* sub = pPopup->GetSubMenu(i)) {
      if (CMenu* found = FindPopupWithCommand(sub, nID)) return found;
      // An item that opens a sub-menu has no command identifier of its own to compare. The
      // innermost menu holding the command is returned, not the top one.
      continue;
    }
    if (pPopup->GetMenuItemID(i) == nID) return pPopup;
  }
  return nullptr;
}

bool FormulaFitsKind(const CFormularContent& formula, int iKind) { return formula.IsForMerchKind(iKind); }

KLineFormulaChooser& InstalledFormulaChooser()
{
  // Being local to the function, the chooser is constructed on first use, so it can be installed
  // during the start-up of other translation units whatever their order.
  static KLineFormulaChooser chooser;
  return chooser;
}

}  // namespace

// ---- the chooser of colour-K-line and trading-system formulas -------------------------------------------------

void SetKLineFormulaChooser(KLineFormulaChooser chooser) { InstalledFormulaChooser() = std::move(chooser); }

std::shared_ptr<CFormularContent> ChooseKLineFormula(CWnd* pParent, int iMode)
{
  // An installed chooser replaces the pop-up entirely and its answer is returned unchanged.
  // Callers take null as no choice made.
  if (InstalledFormulaChooser()) return InstalledFormulaChooser()(pParent, iMode);
  // No dialog installed: the formulas of that kind in a pop-up menu at the cursor.
  std::vector<std::shared_ptr<CFormularContent>> formulas;
  GetChartFormulaEngine()->GetFormulars(iMode, formulas);
  if (formulas.empty()) return nullptr;
  CMenu menu;
  menu.CreatePopupMenu();
  // Items are numbered from 1, because TrackPopupMenu returns 0 when the menu is dismissed. The
  // third item thus comes back as 3 and selects formulas[2]; entries past the first 200 are not
  // offered.
  const int count = std::min<int>((int)formulas.size(), 200);
  for (int i = 0; i < count; i++)
    menu.AppendMenu(MF_STRING, 1 + i, CIoViewKLine::IndexMenuItemText(formulas[i]->m_strName, formulas[i]->m_strDesc));
  if (auto* chart = dynamic_cast<CIoViewChart*>(pParent)) chart->BeforeMenu();
  CPoint pt;
  GetCursorPos(&pt);
  const UINT chosen = menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, pt.x, pt.y, pParent);
  menu.DestroyMenu();
  if (chosen < 1 || (int)chosen > count) return nullptr;
  return formulas[chosen - 1];
}

// ---- names and menus -------------------------------------------------------------------------------------------

bool CIoViewKLine::IsIndexChoiceCommand(UINT nID)
{
  // These ranges have to agree with the ones OnIndexChoiceCommand handles. The common range ends
  // before first + KMaxCommonIndexItems, and the expert range starts one above its base because
  // the kinds run from 1 to 5.
  return (nID >= KCmdAllIndexFirst && nID <= KCmdAllIndexLast) ||
         (nID >= KCmdCommonIndexFirst && nID < KCmdCommonIndexFirst + KMaxCommonIndexItems) ||
         (nID >= KCmdTrendFirst && nID <= KCmdTrendLast) || (nID > KCmdExpertBase && nID <= KCmdExpertBase + 5) ||
         nID == KCmdOverlayIndex || (nID >= KCmdChooseColorKLine && nID <= KCmdClearAllTips);
}

int CIoViewKLine::FormulaMerchKind() const
{
  // Gives 0 without a merchandise, 1 for merchandise kind 3 and 2 for all others. The results 1
  // and 2 line up with the values of m_byIndexStockType that ChooseColorKLine compares them with.
  // Before the K-line data names a merchandise, m_pMerchXml stands in.
  const T_MerchNodeUserData* pData = MainData();
  CMerch* pMerch = pData && pData->m_pMerchNode ? pData->m_pMerchNode : m_pMerchXml;
  if (!pMerch) return 0;
  return GetMerchKind(pMerch) == 3 ? 1 : 2;
}

CString CIoViewKLine::IndexMenuItemText(const CString& StrName, const CString& StrDesc)
{
  return AlignTipLine(StrName, StrDesc, true);
}

void CIoViewKLine::GetRegionIndexNames(CChartRegion* pRegion, CStringArray& names, int& iSplit, bool bMergeShown)
{
  // Both outputs are reset before the checks, so a missing region or merchandise leaves an empty
  // list and a split of -1.
  names.RemoveAll();
  iSplit = -1;
  T_MerchNodeUserData* pData = MainData();
  if (!pRegion || !pData || !pData->m_pMerchNode) return;
  const uint32_t flag = (uint32_t)GetTimeIntervalFlag(pData->m_eTimeIntervalFull) |
                        (pRegion == m_pRegionMain ? KFormulaMainChart : KFormulaSubChart);
  GetChartFormulaEngine()->GetIndexNames(flag, names, FormulaMerchKind());
  if (bMergeShown) {
    CStringArray shown;
    // The base class version lists what the region shows now. Merging it keeps a shown indicator
    // on offer even when the interval or merchandise filter of the library left it out.
    CIoViewChart::GetRegionIndexNames(pRegion, shown);
    for (INT_PTR i = 0; i < shown.GetSize(); i++)
      if (!IndexMenuNameIn(names, shown[i])) names.Add(shown[i]);
  }
  MoveVolumeIndexesToEnd(names, &iSplit);
}

int CIoViewKLine::BuildAllIndexMenu(CMenu* pPopup)
{
  // Entry n of this list belongs to the command KCmdAllIndexFirst + n. Names and identifiers are
  // therefore added together below, and the list is emptied with each rebuild, since
  // OnIndexChoiceCommand finds the formula by that position alone.
  m_aAllIndexNames.RemoveAll();
  if (!pPopup) return 1;
  EmptyIndexPopup(pPopup);
  // Without a picked region this menu offers sub-chart formulas, whereas BuildCommonIndexMenu
  // falls back to the main region.
  const bool bMain = m_pRegionPick && m_pRegionPick == m_pRegionMain;
  if (bMain && !IsDrawSaneIndex()) pPopup->AppendMenu(MF_STRING, KCmdTrendSignals, TrendSignalItemText());
  const int iKind = FormulaMerchKind();
  UINT nNext = KCmdAllIndexFirst;
  // The engine is asked for its groups twice, with false and then with true. The first pass lets
  // through plain indicators only; the second takes any kind that passes the place, merchandise
  // and name tests.
  for (int pass = 0; pass < 2; pass++) {
    std::vector<T_ChartFormulaGroup> groups;
    GetChartFormulaEngine()->GetIndexGroups(pass == 1, groups);
    for (T_ChartFormulaGroup& group : groups) {
      std::vector<std::shared_ptr<CFormularContent>> list;
      for (const auto& formula : group.aFormulars) {
        if (!formula) continue;
        if (pass == 0 && formula->m_iKind != CFormularContent::KindIndicator) continue;
        const uint32_t place = bMain ? KFormulaMainChart : KFormulaSubChart;
        if (!(formula->m_dwFlag & place) || !FormulaFitsKind(*formula, iKind)) continue;
        if (!IsNotReservedFormulaName(formula->m_strName)) continue;
        list.push_back(formula);
      }
      // The sort ignores case and is stable, so names that differ only in case keep the order the
      // library gave them.
      std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return a->m_strName.CompareNoCase(b->m_strName) < 0;
      });
      if (list.empty()) continue;  // no empty pop-ups
      CMenu sub;
      sub.CreatePopupMenu();
      for (const auto& formula : list) {
        // Identifiers past the end of the range would not be recognised as indicator choices, so
        // no item is added beyond it.
        if (nNext > KCmdAllIndexLast) break;
        sub.AppendMenu(MF_STRING, nNext++, IndexMenuItemText(formula->m_strName, formula->m_strDesc));
        m_aAllIndexNames.Add(formula->m_strName);
      }
      pPopup->AppendMenu(MF_POPUP, (UINT_PTR)sub.m_hMenu, group.StrName);
    }
  }
  return 1;
}

namespace {

// Items 34221 + index for the first 200 names of the list that fit the merchandise; the count added.
int AppendCommonIndexItems(CMenu* pPopup, const CStringArray& names, int iKind)
{
  int added = 0;
  // The identifier follows the position in the list and not the number of items added. If the
  // second of three names does not fit, the items carry first + 0 and first + 2, and the command
  // still finds the right name.
  const INT_PTR n = std::min<INT_PTR>(names.GetSize(), CIoViewKLine::KMaxCommonIndexItems);
  for (INT_PTR i = 0; i < n; i++) {
    std::shared_ptr<CFormularContent> formula = GetChartFormulaEngine()->FindFormular(names[i]);
    // Only a formula known to be unfit is left out. A name the library cannot find is still
    // listed, without a description.
    if (formula && !formula->IsForMerchKind(iKind)) continue;
    const CString desc = formula ? formula->m_strDesc : CString();
    pPopup->AppendMenu(MF_STRING, CIoViewKLine::KCmdCommonIndexFirst + (UINT)i,
                       CIoViewKLine::IndexMenuItemText(names[i], desc));
    added++;
  }
  return added;
}

}  // namespace

int CIoViewKLine::BuildCommonIndexMenu(CMenu* pPopup)
{
  // Returns -1 without a merchandise and 0 without a menu, though in the second case the name list
  // has been refreshed. Otherwise it is the number of indicator items; the trend-signal item is
  // not counted, so a result of 0 does not prove the menu empty.
  T_MerchNodeUserData* pData = MainData();
  if (!pData || !pData->m_pMerchNode) return -1;
  int split = -1;
  GetRegionIndexNames(m_pRegionPick ? m_pRegionPick : m_pRegionMain, m_aCommonIndexNames, split, true);
  std::vector<CString> sorted;
  for (INT_PTR i = 0; i < m_aCommonIndexNames.GetSize(); i++) sorted.push_back(m_aCommonIndexNames[i]);
  std::stable_sort(sorted.begin(), sorted.end(), [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
  // The sorted names go back into the member before any item is made, because the item identifiers
  // are positions in this very list.
  m_aCommonIndexNames.RemoveAll();
  for (const CString& name : sorted) m_aCommonIndexNames.Add(name);
  if (!pPopup) return 0;
  EmptyIndexPopup(pPopup);
  const bool bMain = !m_pRegionPick || m_pRegionPick == m_pRegionMain;
  if (bMain && !IsDrawSaneIndex()) pPopup->AppendMenu(MF_STRING, KCmdTrendSignals, TrendSignalItemText());
  return AppendCommonIndexItems(pPopup, m_aCommonIndexNames, FormulaMerchKind());
}

int CIoViewKLine::BuildLibraryCommonIndexMenu(CMenu* pPopup)
{
  T_MerchNodeUserData* pData = MainData();
  if (!pData || !pData->m_pMerchNode) return -1;
  CStringArray names;
  // Takes the library's feature names less those the main region shows already, and keeps them in
  // the order received. It fills the same name list as BuildCommonIndexMenu, so the menu built
  // last decides what a common-indicator command means.
  GetChartFormulaEngine()->GetFeatureIndexNames(names);
  CStringArray shown;
  CIoViewChart::GetRegionIndexNames(m_pRegionMain, shown);
  RemoveNames(names, shown);
  m_aCommonIndexNames.Copy(names);
  if (!pPopup) return 0;
  EmptyIndexPopup(pPopup);
  return AppendCommonIndexItems(pPopup, m_aCommonIndexNames, FormulaMerchKind());
}

void CIoViewKLine::BuildExpertMenu(CMenu* pPopup)
{
  if (!pPopup) return;
  // The five kinds map to base + 1 to base + 5, which OnIndexChoiceCommand turns back by
  // subtracting the base. The kind in use carries the check mark.
  const int shown = GetExpertTradeKind();
  for (int kind = 1; kind <= 5; kind++)
    pPopup->AppendMenu(MF_STRING | (kind == shown ? MF_CHECKED : 0), KCmdExpertBase + kind, GetExpertTradeName(kind));
}

void CIoViewKLine::FillKLineIndexPopups(CMenu* pPopup)
{
  if (!pPopup) return;
  const CString allTitle = IndexMenuText(L"IoViewKLine_AllIndex", L"所有指标");
  const CString commonTitle = IndexMenuText(L"IoViewKLine_5098_0", L"常用指标");
  const CString expertTitle = IndexMenuText(L"IoViewKLine_ExpertTips", L"专家提示");
  // The menu may come without these pop-ups: they go after the overlay-indicator item (else at the end).
  auto ensure = [pPopup](const CString& title) -> CMenu* {
    int pos = FindIndexSubMenu(pPopup, title);
    if (pos < 0) {
      CMenu sub;
      sub.CreatePopupMenu();
      int after = -1;
      for (int i = 0; i < pPopup->GetMenuItemCount(); i++)
        if (pPopup->GetMenuItemID(i) == KCmdOverlayIndex) after = i;
      if (after >= 0) {
        // A new pop-up goes behind any sub-menus that already follow the overlay item. If that
        // item is at 4 and all three are missing with no sub-menu after it, they land at 5, 6 and
        // 7 in the order they are requested.
        int at = after + 1;
        while (at < pPopup->GetMenuItemCount() && pPopup->GetSubMenu(at)) at++;
        pPopup->InsertMenu(at, MF_BYPOSITION | MF_POPUP, (UINT_PTR)sub.m_hMenu, title);
        pos = at;
      } else {
        pPopup->AppendMenu(MF_POPUP, (UINT_PTR)sub.m_hMenu, title);
        pos = pPopup->GetMenuItemCount() - 1;
      }
    }
    return pPopup->GetSubMenu(pos);
  };
  BuildAllIndexMenu(ensure(allTitle));
  CMenu* common = ensure(commonTitle);
  // The count alone is not enough to drop the pop-up: it may still hold the trend-signal item, in
  // which case it stays.
  if (BuildCommonIndexMenu(common) < 1 && common) {
    // Without indicator items the pop-up has nothing to offer.
    if (common->GetMenuItemCount() == 0) pPopup->RemoveMenu(FindIndexSubMenu(pPopup, commonTitle), MF_BYPOSITION);
  }
  if (CMenu* expert = ensure(expertTitle)) {
    // The first sub-menu receives the systems; without one the pop-up itself does.
    CMenu* target = expert->GetMenuItemCount() > 0 && expert->GetSubMenu(0) ? expert->GetSubMenu(0) : expert;
    // Only the target is emptied. When the systems have a sub-menu of their own, the other items
    // of the pop-up are untouched; when the pop-up itself is the target, its choosers go as well
    // and are added again below.
    EmptyIndexPopup(target);
    BuildExpertMenu(target);
    if (target != expert) {
      // The other items of the pop-up: the choosers and the removal of every tip.
    } else {
      expert->AppendMenu(MF_SEPARATOR, 0, L"");
      expert->AppendMenu(MF_STRING, KCmdChooseColorKLine, IndexMenuText(L"IoViewKLine_menu_35103", L"五彩Ｋ线提示"));
      expert->AppendMenu(MF_STRING, KCmdChooseTradingSystem, IndexMenuText(L"IoViewKLine_menu_35104", L"交易系统提示"));
      expert->AppendMenu(MF_STRING, KCmdClearAllTips, IndexMenuText(L"IoViewKLine_menu_35105", L"删除所有提示"));
    }
  }
}

void CIoViewKLine::GetShownIndexNames(CStringArray& out) const
{
  // Each name is listed once, however many regions or merchandises show it. The colour K-line and
  // the trading system are included, the expert system is not.
  out.RemoveAll();
  for (INT_PTR d = 0; d < m_aMerchDatas.GetSize(); d++)
    for (INT_PTR i = 0; i < m_aMerchDatas[d]->aIndexs.GetSize(); i++)
      if (!IndexMenuNameIn(out, m_aMerchDatas[d]->aIndexs[i]->m_strIndexName))
        out.Add(m_aMerchDatas[d]->aIndexs[i]->m_strIndexName);
  if (m_pColorFormula && !IndexMenuNameIn(out, m_pColorFormula->m_strName)) out.Add(m_pColorFormula->m_strName);
  if (m_pTradeFormula && !IndexMenuNameIn(out, m_pTradeFormula->m_strName)) out.Add(m_pTradeFormula->m_strName);
}

// ---- showing and replacing ------------------------------------------------------------------------------------

int CIoViewKLine::ShowIndexByName(const CString& StrName, bool bClearFirst, bool bSwitchMerch, int /*iContext*/)
{
  if (!MainData() || !m_pRegionMain) return 0;
  // The formula's kind and flags decide where it goes: colour K-line and trading formulas become
  // tips, a formula with the main-chart flag goes to the main region, and one with just the
  // sub-chart flag to a sub-chart. An unknown name returns 0 before the merchandise is switched or
  // anything is cleared.
  std::shared_ptr<CFormularContent> pFormula = GetChartFormulaEngine()->FindFormular(StrName);
  if (!pFormula) return 0;

  // A restricted formula takes the view to a merchandise it fits.
  CMerch* pCurrent = MainData()->m_pMerchNode;
  // A switch happens on request or when there is no merchandise yet. A formula of type 1 viewed on
  // a merchandise that is not an index goes to 000001, one of type 2 viewed on an index to 600000.
  // If the current one fits, the code stays empty and nothing is switched.
  if ((!pCurrent || bSwitchMerch) && m_pViewData) {
    const bool isIndex = pCurrent && GetMerchKind(pCurrent) == 3;
    CString code;
    int market = -1;
    if (pFormula->m_byIndexStockType == 1) {
      if (!isIndex) code = L"000001", market = 0;
    } else if (pFormula->m_byIndexStockType == 2) {
      if (!pCurrent || isIndex) code = L"600000", market = 1;
    } else if (!pCurrent) {
      code = L"600000", market = 1;
    }
    CMerch* pTarget = nullptr;
    if (!code.IsEmpty() && m_pViewData->m_MerchManager.FindMerch(code, market, pTarget) && pTarget)
      m_pViewData->OnViewMerchChanged(this, pTarget);
    // The data is fetched again because the change of merchandise may have replaced or dropped it.
    if (!MainData()) return 0;
  }

  // The test is a plain search in the upper-cased formula text, so any occurrence of the word
  // counts, whatever its case.
  const bool bDrawsKLine = CString(pFormula->m_strContent).MakeUpper().Find(L"DRAWKLINE") >= 0;
  if (pFormula->m_iKind == CFormularContent::KindColourKLine) {
    if (bClearFirst) {
      ClearRegionIndexes(m_pRegionMain, true, true);
    } else {
      // Indicators that draw their own bars give way to the colour K-line.
      CStringArray remove;
      for (INT_PTR d = 0; d < m_aMerchDatas.GetSize(); d++)
        for (INT_PTR i = 0; i < m_aMerchDatas[d]->aIndexs.GetSize(); i++) {
          T_IndexParam* pIndex = m_aMerchDatas[d]->aIndexs[i];
          if (pIndex->pRegion != m_pRegionMain) continue;
          std::shared_ptr<CFormularContent> f = GetChartFormulaEngine()->FindFormular(pIndex->m_strIndexName);
          if (f && CString(f->m_strContent).MakeUpper().Find(L"DRAWKLINE") >= 0) remove.Add(pIndex->m_strIndexName);
        }
      // The names are collected first and removed afterwards, because RemoveIndexByName deletes
      // from the very lists the loops above walk.
      for (INT_PTR i = 0; i < remove.GetSize(); i++) RemoveIndexByName(remove[i]);
    }
    return SetColorKLineByName(StrName) ? 1 : 0;
  }
  if (pFormula->m_iKind == CFormularContent::KindTrading) {
    if (bClearFirst) ClearRegionIndexes(m_pRegionMain, true, true);
    SetTradingSystem(pFormula);
    return 1;
  }
  // The main chart wins for a formula that carries both flags. A sub-chart formula replaces the
  // removable indicators of the active sub-chart, or opens a new one if the active index is out of
  // range; bClearFirst has no effect on this path.
  if (!(pFormula->m_dwFlag & KFormulaMainChart)) {
    if (!(pFormula->m_dwFlag & KFormulaSubChart)) return 0;
    return PutIndexInSubRegion(StrName, true, m_iCurSubRegionIndex);
  }
  if (bClearFirst) {
    ClearRegionIndexes(m_pRegionMain, true, true);
  } else if (bDrawsKLine) {
    // An indicator that draws its own bars displaces the expert system and the colour K-line,
    // while the trading system stays. With bClearFirst all three have already gone through
    // ClearRegionIndexes.
    m_pExpertTrade.reset();
    ClearColorKLine();
  }
  return PutIndexInMainRegion(StrName);
}

void CIoViewKLine::ReplaceIndex(const CString& StrOld, const CString& StrNew, bool bClearFirst, bool bSwitchMerch,
                                bool bSameType)
{
  IChartFormulaEngine* engine = GetChartFormulaEngine();
  std::shared_ptr<CFormularContent> pOld = engine->FindFormular(StrOld);
  // An old name the library does not know cannot be compared, so the new formula is simply shown.
  // An unknown new name, by contrast, leaves the old formula in place.
  if (!pOld) {
    ShowIndexByName(StrNew, bClearFirst, bSwitchMerch);
    return;
  }
  std::shared_ptr<CFormularContent> pNew = engine->FindFormular(StrNew);
  if (!pNew) return;
  const bool oldMain = (pOld->m_dwFlag & KFormulaMainChart) != 0;
  const bool newMain = (pNew->m_dwFlag & KFormulaMainChart) != 0;
  // With bSameType a replacement of another kind or another place is not shown; the old formula is
  // only removed. A colour K-line formula to be replaced by a plain indicator ends this way.
  if (bSameType && (pOld->m_iKind != pNew->m_iKind || oldMain != newMain)) {
    RemoveIndexByName(StrOld);
    return;
  }
  if (pOld->m_iKind == CFormularContent::KindColourKLine) ClearColorKLine();
  if (pOld->m_iKind == CFormularContent::KindTrading) ClearTradingSystem();

  const bool newPlain = pNew->m_iKind == CFormularContent::KindIndicator || pNew->m_iKind == CFormularContent::KindCondition;
  if (newPlain && !newMain) {
    // Every region (other than the main one) showing the old formula takes the new one.
    std::vector<CChartRegion*> regions;
    for (INT_PTR d = 0; d < m_aMerchDatas.GetSize(); d++)
      for (INT_PTR i = 0; i < m_aMerchDatas[d]->aIndexs.GetSize(); i++) {
        T_IndexParam* pIndex = m_aMerchDatas[d]->aIndexs[i];
        // Each region is noted once, even if it shows the old formula for several merchandises.
        // The list is complete before the first replacement, because PutIndexInRegion changes the
        // indicator lists being walked.
        if (pIndex->m_strIndexName == StrOld && pIndex->pRegion && pIndex->pRegion != m_pRegionMain &&
            std::find(regions.begin(), regions.end(), pIndex->pRegion) == regions.end())
          regions.push_back(pIndex->pRegion);
      }
    if (regions.empty()) {
      ShowIndexByName(StrNew, bClearFirst, bSwitchMerch);
      return;
    }
    for (CChartRegion* pRegion : regions) PutIndexInRegion(StrNew, pRegion);
    return;
  }
  // The old indicator is removed by name first, since without bClearFirst its curves in a
  // sub-chart, or those not marked removable, would outlast the new one.
  if (newPlain && newMain) RemoveIndexByName(StrOld);
  ShowIndexByName(StrNew, bClearFirst, bSwitchMerch);
}

void CIoViewKLine::ReplaceUnfitFormulas()
{
  T_MerchNodeUserData* pData = MainData();
  if (!pData || !pData->m_pMerchNode) return;
  const bool isIndex = GetMerchKind(pData->m_pMerchNode) == 3;
  // The names are copied before any replacement, because ReplaceIndex edits the lists and may
  // release the tip formulas they come from.
  CStringArray used;
  for (INT_PTR d = 0; d < m_aMerchDatas.GetSize(); d++)
    for (INT_PTR i = 0; i < m_aMerchDatas[d]->aIndexs.GetSize(); i++) used.Add(m_aMerchDatas[d]->aIndexs[i]->m_strIndexName);
  if (m_pColorFormula) used.Add(m_pColorFormula->m_strName);
  if (m_pTradeFormula) used.Add(m_pTradeFormula->m_strName);
  for (INT_PTR i = 0; i < used.GetSize(); i++) {
    std::shared_ptr<CFormularContent> pFormula = GetChartFormulaEngine()->FindFormular(used[i]);
    if (!pFormula) continue;
    // Type 1 fits indexes only and type 2 everything but indexes; other values are never unfit. A
    // type 1 formula on a share is replaced, the same formula on an index is kept.
    const bool unfit = (pFormula->m_byIndexStockType == 1 && !isIndex) || (pFormula->m_byIndexStockType == 2 && isIndex);
    if (!unfit) continue;
    // The merchandise must not be switched here, or the view would leave the one the user has just
    // chosen. As the same type is demanded, a colour K-line or trading formula is removed without
    // a substitute when the default is a plain indicator.
    ReplaceIndex(used[i], (pFormula->m_dwFlag & KFormulaMainChart) ? CString(L"MA") : CString(L"MACD"), true, false,
                 true);
  }
}

int CIoViewKLine::AddOverlayIndex()
{
  T_MerchNodeUserData* pData = MainData();
  CChartRegion* pRegion = m_pRegionPick;
  if (!pData || !pRegion || GetRegionNumber(pRegion) < 0) return 0;
  std::shared_ptr<CFormularContent> pChosen;
  // A chooser function set on the view takes the place of the modal formula dialog. No formula
  // from either one ends the command without a change.
  if (m_fnChooseOverlayFormula) {
    pChosen = m_fnChooseOverlayFormula();
  } else {
    CDlgFormularManager dialog(this);
    dialog.SetSelectMode(true);
    if (dialog.DoModal() == IDOK) pChosen = dialog.GetSelectedFormular();
  }
  if (!pChosen) return 0;
  const CString name = pChosen->m_strName;
  CStringArray shown;
  CIoViewChart::GetRegionIndexNames(pRegion, shown);
  if (IndexMenuNameIn(shown, name)) return 0;
  // Nothing is cleared beforehand, unlike in PutIndexInRegion: the new indicator joins those the
  // region shows. A name already there was refused above, so it is not drawn twice.
  if (!CreateRegionIndex(pRegion, name, true)) return 0;
  SetRedrawFlags(KRedrawAll);
  ScheduleRedraw();
  return 1;
}

// ---- tips --------------------------------------------------------------------------------------------------------

void CIoViewKLine::ChooseColorKLine()
{
  std::shared_ptr<CFormularContent> pFormula = ChooseKLineFormula(this, 1);
  if (!pFormula) return;
  const int kind = FormulaMerchKind();
  const CString title = IndexMenuText(L"IoViewKLine_4859_1", L"提示");
  // The question is asked only for a known mismatch. With kind 0, when there is no merchandise,
  // neither this test nor the next one applies.
  if (pFormula->m_byIndexStockType == 1 && kind == 2 &&
      ::MessageBox(GetSafeHwnd(),
                   IndexMenuText(L"IoViewKLine_4859_0",
                                 L"你选定的指标为大盘专用指标，与当前的商品并不匹配！\r\n您确定要选择该指标吗？"),
                   title, MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  if (pFormula->m_byIndexStockType == 2 && kind == 1 &&
      ::MessageBox(GetSafeHwnd(),
                   IndexMenuText(L"IoViewKLine_4869_0",
                                 L"你选定的指标为个股专用指标，与当前的商品并不匹配！\r\n您确定要选择该指标吗？"),
                   title, MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  // The merchandise is not switched, so a user who accepted the mismatch stays where they are.
  // Other indicators stay too, except those that draw their own bars.
  ShowIndexByName(pFormula->m_strName, false, false);
}

void CIoViewKLine::ChooseTradingSystem()
{
  std::shared_ptr<CFormularContent> pFormula = ChooseKLineFormula(this, 3);
  if (pFormula) SetTradingSystem(pFormula);
}

// ---- commands and requests ----------------------------------------------------------------------------------------

BOOL CIoViewKLine::OnIndexChoiceCommand(UINT nID)
{
  if (nID >= KCmdAllIndexFirst && nID <= KCmdAllIndexLast) {
    const INT_PTR n = (INT_PTR)(nID - KCmdAllIndexFirst);
    // The position is checked against the list of the last menu built, so a command left over from
    // a longer list does nothing. It still counts as handled and returns TRUE.
    if (m_pRegionPick && n < m_aAllIndexNames.GetSize()) ShowIndexByName(m_aAllIndexNames[n], false, false);
    return TRUE;
  }
  if (nID >= KCmdCommonIndexFirst && nID < KCmdCommonIndexFirst + KMaxCommonIndexItems) {
    const INT_PTR n = (INT_PTR)(nID - KCmdCommonIndexFirst);
    if (n < m_aCommonIndexNames.GetSize()) ShowIndexByName(m_aCommonIndexNames[n], false, false);
    return TRUE;
  }
  if (nID >= KCmdTrendFirst && nID <= KCmdTrendLast) {
    // Every command of the trend range clears the picked region first. This has to come before the
    // signals are switched on, because clearing the main region switches them off.
    if (m_pRegionPick && GetRegionNumber(m_pRegionPick) >= 0) ClearRegionIndexes(m_pRegionPick, false, true);
    if (nID == KCmdTrendSignals) {
      SetDrawSaneIndex(true);
      m_aCommonIndexNames.RemoveAll();
    }
    return TRUE;
  }
  if (nID > KCmdExpertBase && nID <= KCmdExpertLast) {
    const int kind = (int)(nID - KCmdExpertBase);
    if (kind > 5 || !MainData() || !MainData()->m_pMerchNode) return TRUE;
    // The first expert system is created and the main K-line data updated. A change of kind keeps
    // the object and only recomputes the tip formulas, and choosing the kind already shown does
    // nothing.
    if (!m_pExpertTrade) {
      SetExpertTrade(kind);
      UpdateMainMerchKLine(MainData(), true);
    } else if (m_pExpertTrade->GetKind() != kind) {
      m_pExpertTrade->SetKind(kind);
      ComputeTipFormulas(MainData());
      SetRedrawFlags(KRedrawAll);
      ScheduleRedraw();
    }
    return TRUE;
  }
  switch (nID) {
    case KCmdOverlayIndex: AddOverlayIndex(); return TRUE;
    case KCmdChooseColorKLine: ChooseColorKLine(); return TRUE;
    case KCmdChooseTradingSystem: ChooseTradingSystem(); return TRUE;
    case KCmdClearAllTips:
      ClearAllTips();
      return TRUE;
    default: return FALSE;
  }
}

UINT CIoViewKLine::TrackIndexPopup(CMenu* pPopup)
{
  if (!pPopup) return 0;
  CPoint pt;
  GetCursorPos(&pt);
  CWnd* owner = AfxGetMainWnd() ? AfxGetMainWnd() : this;
  BeforeMenu();
  // With TPM_RETURNCMD the menu posts no command itself, so the choice is sent to this view by
  // hand, whatever window owns the menu. SendMessage returns only after the command has run, so
  // the menus still exist meanwhile; 0 means the menu was dismissed.
  const UINT chosen =
      pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_VERTICAL | TPM_RETURNCMD, pt.x, pt.y, owner);
  if (chosen) SendMessage(WM_COMMAND, chosen, 0);
  return chosen;
}

LRESULT CIoViewKLine::OnIndexMenuRequest(int iRequest)
{
  // The menu has to be registered before LoadMenu can find it under its name.
  RegisterKLineMenu149();
  CNewMenu menu;
  if (!menu.LoadMenu(L"149")) return 0;
  CMenu* pPopup = menu.GetSubMenu(0);
  if (!pPopup) {
    menu.DestroyMenu();
    return 0;
  }
  if (iRequest == 0) {
    // The interval pop-up: found by its title, else as the pop-up that holds the period commands.
    m_pRegionPick = m_pRegionMain;
    int pos = FindIndexSubMenu(pPopup, IndexMenuText(L"IoViewKLine_4981_0", L"选择周期"));
    CMenu* cycles = pos >= 0 ? pPopup->GetSubMenu(pos) : FindPopupWithCommand(pPopup, KCmdIntervalFirst);
    if (cycles) {
      const T_MerchNodeUserData* pMain = MainData();
      // Without data, interval 13 is the one checked. The range test keeps the computed identifier
      // within the period commands, so no unrelated item gets a check mark.
      const int interval = pMain ? pMain->m_eTimeIntervalFull : 13;
      if (interval >= 0 && interval <= (int)(KCmdIntervalLast - KCmdIntervalFirst))
        cycles->CheckMenuItem(KCmdIntervalFirst + interval, MF_BYCOMMAND | MF_CHECKED);
      TrackIndexPopup(cycles);
    }
    menu.DestroyMenu();
    return 0;
  }
  const CString title = iRequest == 1 ? IndexMenuText(L"IoViewKLine_5012_0", L"常用指标")
                                      : IndexMenuText(L"IoViewKLine_5098_0", L"常用指标");
  int pos = FindIndexSubMenu(pPopup, title);
  CMenu own;
  CMenu* common = nullptr;
  // The common pop-up is either part of the loaded menu or the separate one made here. The
  // separate one does not go with the loaded menu, which is why it is destroyed on its own at the
  // end.
  if (pos >= 0) {
    common = pPopup->GetSubMenu(pos);
  } else {
    own.CreatePopupMenu();
    common = &own;
  }
  m_aCommonIndexNames.RemoveAll();
  int items = 0;
  if (iRequest == 1) {
    m_pRegionPick = m_pRegionMain;
    items = BuildLibraryCommonIndexMenu(common);
    // Request 1 always works on the main region and tries the library's feature list first. If all
    // of those are shown already or do not fit, the full list for the region takes over.
    if (items < 1) items = BuildCommonIndexMenu(common);
    // The warning appears only when the pop-up is truly empty. A pop-up holding just the
    // trend-signal item has a count of 0 but is still shown.
    if (items < 1 && common->GetMenuItemCount() == 0) {
      IIoViewMainFrame* frame = GetIoViewMainFrame();
      ::MessageBox(GetSafeHwnd(),
                   IndexMenuText(L"IoViewKLine_5027_0", L"当前无可用指标,请在指标公式中设置!"),
                   frame ? frame->GetAppName() : CString(), MB_OK | MB_ICONWARNING);
      menu.DestroyMenu();
      return 0;
    }
  } else {
    BuildCommonIndexMenu(common);
  }
  if (common->GetMenuItemCount() > 0) TrackIndexPopup(common);
  if (own.m_hMenu) own.DestroyMenu();
  menu.DestroyMenu();
  return 0;
}
