// The time-sharing chart's button bar: the catalogue per merchandise kind, the bar's layout and painting, the
// clicks, applying the chosen button to the second sub-chart, the indicator button with its two menu lists, the
// sub-chart's leading title and the view's own XML lines.

#include <cstdlib>
#include <cstring>

#include "chart/ChartCurve.h"
#include "chart/ChartRegion.h"
#include "common/Language.h"
#include "common/XmlEnvelope.h"
#include "controls/menu/NewMenu.h"
#include "ioview/AlignTipLine.h"
#include "ioview/ComputeRegionIndex.h"
#include "ioview/FaceScheme.h"
#include "ioview/IndexParam.h"
#include "ioview/IoViewShare.h"
#include "ioview/IoViewTrend.h"
#include "ioview/MerchNodeUserData.h"
#include "ioview/formula/library/FormularContent.h"
#include "ioview/formula/library/FormularFile.h"
#include "ioview/formula/library/FormularLib.h"
#include "model/Merch.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/Menu.h"
#include <tinyxml.h>

namespace {

// Height in pixels of the visible button bar. RecalcTrendBtnRects cuts it off the bottom of the
// client area, and GetViewRect takes the same strip away from the chart.
constexpr int KTrendBtnBarHeight = 17;
// Sub-chart formulas of the time-sharing chart.
constexpr uint32_t KTrendSubFormulaMask = 0x1 | 0x200000;

// A colour a step away from another: each channel raised, reflected back from 255.
COLORREF TrendBtnShade(COLORREF c, int step)
{
  // A sum above 255 is mirrored instead of clamped, so a step stays visible even on a light
  // colour: with step 32, 0 becomes 32, 250 becomes 282 and then 511 - 282 = 229, and 255 becomes
  // 224. Dark colours therefore get lighter and near-white ones darker.
  auto channel = [step](int x) {
    x += step;
    return x > 255 ? 511 - x : x;
  };
  return RGB(channel(GetRValue(c)), channel(GetGValue(c)), channel(GetBValue(c)));
}

// 1 for an index, 2 for anything else: the formulas' merchandise selector.
int TrendFormulaKindSelector(int iMerchKind) { return iMerchKind == 3 ? 1 : 2; }

// A formula's menu line: its name and description aligned.
CString TrendFormulaMenuText(const CFormularContent& def)
{
  return AlignTipLine(def.m_strName, def.m_strDesc, true);
}

}  // namespace

// The table is indexed by the button type's numeric value, so its order must follow
// E_TrendBtnType. The texts are looked up once, on the first call, and kept from then on. A value
// outside 0 to 8 yields an empty string.
CString GetTrendBtnName(int iType)
{
  static const CString names[9] = {
      GetLanguageText(L"IoViewTrend_11161_0", L"成交量"), GetLanguageText(L"IoViewTrend_11162_0", L"成交额"),
      GetLanguageText(L"IoViewTrend_11163_0", L"指标"),   GetLanguageText(L"IoViewTrend_11164_0", L"量比"),
      GetLanguageText(L"IoViewTrend_11165_0", L"买卖力道"), GetLanguageText(L"IoViewTrend_11166_0", L"竞价图"),
      GetLanguageText(L"IoViewTrend_11167_0", L"多空指标"), GetLanguageText(L"IoViewTrend_11168_0", L"涨跌率"),
      GetLanguageText(L"IoViewTrend_11169_0", L"价格模型"),
  };
  return iType >= 0 && iType < 9 ? names[iType] : CString();
}

T_TrendBtn::T_TrendBtn(E_TrendBtnType eType, int iMerchKind)
    : m_StrName(GetTrendBtnName(eType)), m_eType(eType), m_iMerchKind(iMerchKind)
{
}

// ---- catalogue and layout -----------------------------------------------------------------------------------

std::vector<E_TrendBtnType> CIoViewTrend::TrendBtnTypesOfKind(int iMerchKind)
{
  // The order here is the order on the bar, and the selection is remembered and written to XML as
  // a position in this list, not as a type. Position 2 means ETBVolRatio for kind 1 but
  // ETBLongShort for kind 3, so reordering or inserting entries changes what an already stored
  // BtnIndex selects.
  switch (iMerchKind) {
    case 1: return {ETBVolume, ETBIndex, ETBVolRatio, ETBBuySellForce, ETBAuction};
    case 3: return {ETBVolume, ETBIndex, ETBLongShort, ETBRiseFall};
    default: return {ETBVolume, ETBIndex};
  }
}

// Rebuilds the buttons for the current merchandise and restores the position remembered for its
// kind. It sets no rectangles; RecalcTrendBtnRects does that.
void CIoViewTrend::InitTrendBtns()
{
  int kind = 15;
  if (m_pMerchXml) {
    kind = GetMerchKind(m_pMerchXml);
    // The lookup uses the real kind, before it is folded into 15, because OnTrendBtnChanged stores
    // under the real kind too. Kinds that share the default button list thus still remember their
    // own selections.
    auto it = m_mapTrendBtnCur.find(kind);
    if (it != m_mapTrendBtnCur.end()) m_iTrendBtnCur = (int)it->second;
    if (kind != 0 && kind != 1 && kind != 3) kind = 15;
  }
  m_aTrendBtns.RemoveAll();
  for (E_TrendBtnType type : TrendBtnTypesOfKind(kind)) m_aTrendBtns.Add(T_TrendBtn(type, kind));
  // A position carried over from another kind or read from XML may not exist here. Coming from
  // kind 1 with position 4 to kind 3, which has four buttons, falls back to 0 when nothing is
  // remembered for kind 3.
  if (m_iTrendBtnCur < 0 || m_iTrendBtnCur >= m_aTrendBtns.GetSize()) m_iTrendBtnCur = 0;
}

E_TrendBtnType CIoViewTrend::GetCurTrendBtnType() const
{
  if (m_iTrendBtnCur < 0 || m_iTrendBtnCur >= m_aTrendBtns.GetSize()) return ETBNone;
  return m_aTrendBtns[m_iTrendBtnCur].m_eType;
}

CString CIoViewTrend::GetCurTrendBtnName() const
{
  if (m_aTrendBtns.IsEmpty()) return CString();
  // With no second sub-chart there is nothing to title, except for the auction button, whose name
  // is given even then.
  if (m_aSubRegions.GetSize() <= 1 && GetCurTrendBtnType() != ETBAuction) return CString();
  const int count = (int)m_aTrendBtns.GetSize();
  // The double modulo keeps the index in range for negative positions as well: with five buttons,
  // -1 gives (-1 + 5) % 5 = 4.
  return m_aTrendBtns[((m_iTrendBtnCur % count) + count) % count].m_StrName;
}

BOOL CIoViewTrend::GetRegionLeadingTitle(const CChartRegion* pRegion, CString& text) const
{
  // Only the second entry of m_aSubRegions gets the button's name as its title; for other regions
  // text is left untouched.
  if (m_aSubRegions.GetSize() < 2 || pRegion != m_aSubRegions[1].m_pSubRegionMain) return FALSE;
  text = GetCurTrendBtnName();
  return !text.IsEmpty();
}

BOOL CIoViewTrend::GetViewRect(CRect* pRect)
{
  if (!pRect || !GetSafeHwnd()) return FALSE;
  GetClientRect(pRect);
  if (!m_aTrendBtns.IsEmpty()) {
    // The height comes from the laid-out button and not from the constant, so a hidden bar, whose
    // buttons have zero height, takes nothing from the chart. The result depends on
    // RecalcTrendBtnRects having run for the current state.
    pRect->bottom -= m_aTrendBtns[0].m_rcBtn.Height();
    if (pRect->bottom < pRect->top) pRect->bottom = pRect->top;
  }
  return TRUE;
}

// Lays the buttons out from left to right along the bottom edge. A hidden bar still gets
// rectangles, but of zero height: PtInRect then matches no click, DrawTrendBtns returns early and
// GetViewRect leaves the full client area.
void CIoViewTrend::RecalcTrendBtnRects(bool bRelayout)
{
  if (!GetSafeHwnd()) return;
  CRect bar;
  GetClientRect(&bar);
  const bool hidden = m_bHistoryTrend || m_aTrendBtns.IsEmpty() || dynamic_cast<CIoViewBase*>(GetParent()) != nullptr;
  bar.top = hidden ? bar.bottom : bar.bottom - KTrendBtnBarHeight;
  CClientDC dc(this);
  // Text is measured in the same font that DrawTrendBtns paints with; a different font here would
  // make the widths wrong for the captions.
  CFont* oldFont = dc.SelectObject(GetIoViewFontObject(ESFNormal));
  bool heightChanged = false;
  int x = bar.left;
  for (INT_PTR i = 0; i < m_aTrendBtns.GetSize(); i++) {
    T_TrendBtn& btn = m_aTrendBtns[i];
    // Each button is its text plus 10 pixels, the first one 11 more. Two captions 30 pixels wide
    // give widths of 41 and 40, so the second button spans x = 41 to 81.
    int width = dc.GetTextExtent(btn.m_StrName).cx + 10;
    if (i == 0) width += 11;
    const CRect rc(x, bar.top, x + width, bar.bottom);
    heightChanged |= rc.Height() != btn.m_rcBtn.Height();
    btn.m_rcBtn = rc;
    x += width;
  }
  dc.SelectObject(oldFont);
  // Only a change of height, as when the bar appears or disappears, alters the space left to the
  // chart; new widths alone need no relayout. Regions that have not been laid out yet are left
  // alone.
  if (heightChanged && bRelayout && m_pRegionMain && (m_iRegionFlags & KRegionsLaidOut)) {
    m_pRegionMain->OnViewSize();
    SetRedrawFlags(KRedrawAll);
    Invalidate(FALSE);
  }
}

void CIoViewTrend::OnSize(UINT nType, int cx, int cy)
{
  // The rectangles must be current before the base class handles the new size, since GetViewRect
  // reads their height. Passing false keeps this call from starting a relayout of its own.
  RecalcTrendBtnRects(false);
  CIoViewChart::OnSize(nType, cx, cy);
}

void CIoViewTrend::DrawChart()
{
  if (!IsWindowVisible()) return;
  CIoViewChart::DrawChart();
  // The bar is painted after the chart so that it ends up on top of whatever the base class drew
  // in that strip.
  DrawTrendBtns();
}

void CIoViewTrend::DrawTrendBtns()
{
  if (!GetSafeHwnd() || m_aTrendBtns.IsEmpty()) return;
  CRect client;
  GetClientRect(&client);
  const int height = m_aTrendBtns[0].m_rcBtn.Height();
  if (height <= 0 || client.IsRectEmpty()) return;
  CRect bar = client;
  bar.top = bar.bottom - height;

  const COLORREF viewBack = GetIoViewColor(ESCBackground);
  const CFaceScheme* face = CFaceScheme::Instance();
  COLORREF back = TrendBtnShade(viewBack, 32);
  // When the view's background equals the face scheme's own background colour, a fixed dark grey
  // replaces the computed shade.
  if (face && viewBack == face->GetSysColor(ESCBackground)) back = RGB(0x1C, 0x1C, 0x1C);
  const COLORREF line = GetIoViewColor(ESCChartAxisLine);
  const COLORREF text = GetIoViewColor(ESCText);
  COLORREF selected = GetIoViewColor(ESCAmount);
  // If the highlight colour equals the normal text colour the selected button could not be told
  // apart, so a shade derived from the bar's background is used instead.
  if (selected == text) selected = TrendBtnShade(back, 62);

  CClientDC dc(this);
  CDC memory;
  CBitmap bitmap;
  // The bitmap covers the whole client area, not just the bar, so the button rectangles can be
  // used in the memory DC without shifting them. Only the bar's strip is copied to the window.
  if (!memory.CreateCompatibleDC(&dc) || !bitmap.CreateCompatibleBitmap(&dc, client.Width(), client.Height())) return;
  CBitmap* oldBitmap = memory.SelectObject(&bitmap);
  CFont* oldFont = memory.SelectObject(GetIoViewFontObject(ESFNormal));
  memory.FillSolidRect(&bar, back);
  memory.FillSolidRect(CRect(bar.left, bar.top, bar.right, bar.top + 1), line);
  CBrush frame(line);
  memory.SetBkMode(TRANSPARENT);
  for (INT_PTR i = 0; i < m_aTrendBtns.GetSize(); i++) {
    CRect rc = m_aTrendBtns[i].m_rcBtn;
    // The frame is one pixel larger to the right and bottom, so a button's right border falls on
    // the same column as its neighbour's left border and they share a single line. The bottom
    // border lands just below the client area and is not seen.
    CRect outline(rc.left, rc.top, rc.right + 1, rc.bottom + 1);
    memory.FrameRect(&outline, &frame);
    memory.SetTextColor(i == m_iTrendBtnCur ? selected : text);
    memory.DrawText(m_aTrendBtns[i].m_StrName, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  dc.BitBlt(bar.left, bar.top, bar.Width(), bar.Height(), &memory, bar.left, bar.top, SRCCOPY);
  // The original font and bitmap go back before the local objects are destroyed, because a GDI
  // bitmap should not be deleted while it is selected into a DC.
  memory.SelectObject(oldFont);
  memory.SelectObject(oldBitmap);
}

void CIoViewTrend::OnLButtonDown(UINT nFlags, CPoint point)
{
  for (INT_PTR i = 0; i < m_aTrendBtns.GetSize(); i++) {
    if (!m_aTrendBtns[i].m_rcBtn.PtInRect(point)) continue;
    // A click on the button already selected is swallowed: nothing is reapplied, and the chart
    // does not get the click either.
    if (i == m_iTrendBtnCur) return;
    m_iTrendBtnCur = (int)i;
    // m_iTrendBtnCur must be set before this call, which reads the new type from it. The bar is
    // then repainted directly to move the highlight.
    OnTrendBtnChanged(true);
    DrawTrendBtns();
    return;
  }
  CIoViewChart::OnLButtonDown(nFlags, point);
}

// ---- applying a button ----------------------------------------------------------------------------------------

void CIoViewTrend::OnTrendBtnChanged(bool bRequest)
{
  if (!m_pMerchXml) return;
  const int kind = GetMerchKind(m_pMerchXml);
  m_mapTrendBtnCur[kind] = m_iTrendBtnCur;
  switch (GetCurTrendBtnType()) {
    case ETBIndex: {
      // The name last shown for this kind is tried first; CheckTrendIndexName then replaces it if
      // the library does not offer it for this kind.
      auto it = m_mapTrendIndexName.find(kind);
      if (it != m_mapTrendIndexName.end()) m_StrTrendIndexName = it->second;
      if (CheckTrendIndexName())
        ShowTrendIndex(m_StrTrendIndexName);
      else
        ClearTrendSubRegion();
      return;
    }
    case ETBVolRatio:
    case ETBBuySellForce:
    case ETBLongShort:
    case ETBRiseFall:
      CreateTrendSideCurves();
      break;
    case ETBAuction:
      // The auction view works on a single day, so a multi-day chart is switched to one day and
      // its data updated before the auction nodes are rebuilt.
      if (m_iTrendDayCount != 1) {
        SetTrendDays(1, true, false);
        OnVDataMerchKLineUpdate(m_pMerchXml);
      }
      ClearTrendSubRegion();
      RebuildAuctionNodes();
      RecalcTree();
      UpdateAxisLayout(TRUE);
      SetRedrawFlags(KRedrawAll);
      Invalidate(FALSE);
      break;
    case ETBVolume:
      // Removing the second sub-chart already marks the view for redraw. Without one, for instance
      // after the auction button, the tree and axis have to be recalculated here to leave the
      // previous display.
      if (m_aSubRegions.GetSize() > 1) {
        ClearTrendSubRegion();
      } else {
        RecalcTree();
        UpdateAxisLayout(TRUE);
        SetRedrawFlags(KRedrawAll);
        Invalidate(FALSE);
      }
      return;
    default:
      return;
  }
  if (bRequest) RequestTrendBtnData();
}

// Makes m_StrTrendIndexName a name the library lists for the current kind: a listed name stays,
// otherwise the first one replaces it. With no library or an empty list the name becomes empty and
// the result is false, upon which OnTrendBtnChanged clears the sub-chart.
bool CIoViewTrend::CheckTrendIndexName()
{
  CStringArray names;
  if (CFormularLib* lib = CFormularLib::Instance())
    lib->GetIndexNames(KTrendSubFormulaMask, names, m_pMerchXml ? TrendFormulaKindSelector(GetMerchKind(m_pMerchXml)) : 2);
  bool found = false;
  for (INT_PTR i = 0; i < names.GetSize() && !found; i++) found = names[i] == m_StrTrendIndexName;
  if (!found) m_StrTrendIndexName = names.IsEmpty() ? CString() : names[0];
  return !m_StrTrendIndexName.IsEmpty();
}

// Makes StrName the indicator of the second sub-chart, creating that sub-chart if only one exists.
// It returns without changes when the indicator is already there. The name is remembered for the
// kind only after the indicator was added, so a failed attempt does not overwrite the last working
// choice.
void CIoViewTrend::ShowTrendIndex(const CString& StrName)
{
  if (!m_pRegionMain || m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0]) return;
  if (m_aSubRegions.GetSize() == 1 && (!AddSubRegion(FALSE, TRUE) || m_aSubRegions.GetSize() == 1)) return;
  if (m_aSubRegions.GetSize() != 2) return;
  CChartRegion* target = m_aSubRegions[1].m_pSubRegionMain;
  T_MerchNodeUserData* pData = m_aMerchDatas[0];
  for (INT_PTR i = 0; i < pData->aIndexs.GetSize(); i++)
    if (pData->aIndexs[i] && pData->aIndexs[i]->pRegion == target && pData->aIndexs[i]->m_strIndexName == StrName) return;
  SetRedrawFlags(KRedrawAll);
  // The region's curves go, and with them the indicators drawn there: an indicator left without its curves
  // would still be computed on every update.
  while (target->GetCurveCount() > 0) target->RemoveCurve(target->GetCurve(target->GetCurveCount() - 1));
  // Runs backwards so that deleting an entry does not shift the ones still to be visited.
  for (INT_PTR i = pData->aIndexs.GetSize() - 1; i >= 0; i--)
    if (pData->aIndexs[i] && pData->aIndexs[i]->pRegion == target) DeleteIndexParam(pData->aIndexs[i]);
  if (m_pCurvePick && m_pCurvePick->GetParentRegion() == nullptr) m_pCurvePick = nullptr;
  T_IndexParam* pIndex = AddIndexToRegion(target, StrName);
  if (!pIndex) return;
  int begin = 0;
  int end = 0;
  GetShowRange(begin, end);
  ComputeRegionIndex(this, this, target, pData, pIndex, begin, end, 1);
  // Has to follow ComputeRegionIndex, since it works on the nodes that call has just filled.
  BlankIndexNodesFromDayEnd();
  m_mapTrendIndexName[GetMerchKind(m_pMerchXml)] = StrName;
  Invalidate(FALSE);
}

// Removes the second sub-chart with its contents and does nothing unless there are exactly two.
// Curves and indicators go before the region, because the indicators are found by comparing their
// pRegion with it.
void CIoViewTrend::ClearTrendSubRegion()
{
  if (m_aSubRegions.GetSize() != 2 || m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0]) return;
  CChartRegion* target = m_aSubRegions[1].m_pSubRegionMain;
  T_MerchNodeUserData* pData = m_aMerchDatas[0];
  while (target->GetCurveCount() > 0) target->RemoveCurve(target->GetCurve(target->GetCurveCount() - 1));
  for (INT_PTR i = pData->aIndexs.GetSize() - 1; i >= 0; i--)
    if (pData->aIndexs[i] && pData->aIndexs[i]->pRegion == target) DeleteIndexParam(pData->aIndexs[i]);
  DelSubRegion(target, FALSE);
  // The picked region, picked curve and curve numbers may refer to what was just removed, so they
  // are reset before the next redraw. The comparison uses only the pointer's value.
  if (m_pRegionPick == target) m_pRegionPick = nullptr;
  m_pCurvePick = nullptr;
  m_mapTrendCurveNo.clear();
  SetRedrawFlags(KRedrawAll);
  Invalidate(FALSE);
}

// ---- indicator menus ------------------------------------------------------------------------------------------

bool CIoViewTrend::AppendTrendIndexGroupMenus(CMenu* pMenu)
{
  // Cleared before the checks, so that after an early return no command can be matched to a name
  // from an earlier menu.
  m_aTrendIndexMenuNames.RemoveAll();
  CFormularLib* lib = CFormularLib::Instance();
  if (!m_pRegionPick || !pMenu || !lib) return false;
  auto* menu = dynamic_cast<CNewMenu*>(pMenu);
  const uint32_t placement = m_pRegionPick == m_pRegionMain ? 0x100000u : 0x200000u;
  const int selector = TrendFormulaKindSelector(m_pMerchXml ? GetMerchKind(m_pMerchXml) : 15);
  // The shared lock is held while the groups are walked, as the loops use the library's own
  // containers directly and not copies.
  auto lock = lib->LockShared();
  // The system's technical groups, then the user's.
  for (CFormularFile* file : {&lib->GetSysFile(), &lib->GetUserFile()}) {
    CIndexGroup1* top = file->GetGroup(0);
    if (!top || !top->SubGroups()) continue;
    for (const auto& group : *top->SubGroups()) {
      if (!group || group->m_aFormulars.empty()) continue;
      // CNewMenu creates the submenu inside the parent at once, whereas a plain menu is built
      // separately and attached only if it received entries. That is why an empty group is deleted
      // from the parent in one case and destroyed in the other.
      CMenu* sub = nullptr;
      CMenu plain;
      if (menu) {
        sub = menu->AppendODPopupMenu(group->m_strName);
      } else {
        plain.CreatePopupMenu();
        sub = &plain;
      }
      if (!sub) continue;
      int added = 0;
      for (const FormularPtr& def : group->m_aFormulars) {
        if (!def || !(def->m_dwFlag & placement) || !def->IsForMerchKind(selector) || !IsNotReservedFormulaName(def->m_strName))
          continue;
        // The command id is the first id plus the name's position in m_aTrendIndexMenuNames, so
        // the text line and the Add below belong together. Positions run on across groups: if the
        // first group adds three formulas, the next one starts at offset 3.
        sub->AppendMenu(MF_STRING, KCmdTrendIndexFirst + (UINT)m_aTrendIndexMenuNames.GetSize(), TrendFormulaMenuText(*def));
        m_aTrendIndexMenuNames.Add(def->m_strName);
        added++;
        // The id range includes both ends, so it is full once the count exceeds last minus first.
        // The inner loop stops first so that the current group is still attached, and the check
        // after it ends the whole walk.
        if (m_aTrendIndexMenuNames.GetSize() > KCmdTrendIndexLast - KCmdTrendIndexFirst) break;
      }
      if (menu) {
        if (added == 0) pMenu->DeleteMenu(pMenu->GetMenuItemCount() - 1, MF_BYPOSITION);
      } else if (added > 0) {
        // Detach hands the menu handle to the parent; otherwise the local CMenu would destroy the
        // submenu on leaving the scope.
        pMenu->AppendMenu(MF_POPUP, (UINT_PTR)plain.Detach(), group->m_strName);
      } else {
        plain.DestroyMenu();
      }
      if (m_aTrendIndexMenuNames.GetSize() > KCmdTrendIndexLast - KCmdTrendIndexFirst) return true;
    }
  }
  return true;
}

// Lists the indicators not yet shown in the picked region. Returns -1 without merchandise data and
// 0 without a library, otherwise the number of name positions covered, which includes those
// skipped in the loop.
int CIoViewTrend::AppendTrendIndexMenu(CMenu* pMenu)
{
  if (!pMenu || m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0] || !m_aMerchDatas[0]->m_pMerchNode) return -1;
  CFormularLib* lib = CFormularLib::Instance();
  if (!lib) return 0;
  const uint32_t placement = m_pRegionPick == m_pRegionMain ? 0x100000u : 0x200000u;
  const int kind = GetMerchKind(m_aMerchDatas[0]->m_pMerchNode);
  m_aIndexMenuNames.RemoveAll();
  CStringArray all;
  lib->GetIndexNames((uint32_t)GetTimeIntervalFlag(m_aMerchDatas[0]->m_eTimeIntervalFull) | placement, all,
                     TrendFormulaKindSelector(kind));
  CStringArray shown;
  if (m_pRegionPick) GetRegionIndexNames(m_pRegionPick, shown);
  for (INT_PTR i = 0; i < all.GetSize(); i++) {
    bool isShown = false;
    for (INT_PTR k = 0; k < shown.GetSize() && !isShown; k++) isShown = shown[k] == all[i];
    if (!isShown) m_aIndexMenuNames.Add(all[i]);
  }
  const int count = (int)std::min<INT_PTR>(m_aIndexMenuNames.GetSize(), 200);
  for (int p = 0; p < count; p++) {
    std::shared_ptr<CFormularContent> def = lib->FindFormular(m_aIndexMenuNames[p]);
    if (!def) continue;
    // Stock type 1 is limited to indices (kind 3) and type 2 to everything else. A skipped name
    // keeps its position, so ids may have gaps: if position 1 is skipped, the menu holds offsets 0
    // and 2.
    if (def->m_byIndexStockType == 1 && kind != 3) continue;
    if (def->m_byIndexStockType == 2 && kind == 3) continue;
    pMenu->AppendMenu(MF_STRING, KCmdIndexMenuFirst + (UINT)p, TrendFormulaMenuText(*def));
  }
  return count;
}

// ---- XML ----------------------------------------------------------------------------------------------------

BOOL CIoViewTrend::FromXmlExtra(TiXmlElement* pElement)
{
  // A missing element counts as success and keeps the present settings; an existing one replaces
  // them completely, even if it has no matching children.
  if (!pElement) return TRUE;
  m_mapTrendBtnCur.clear();
  m_mapTrendIndexName.clear();
  for (TiXmlElement* e = pElement->FirstChildElement("TrendMerchType"); e; e = e->NextSiblingElement("TrendMerchType")) {
    const char* type = e->Attribute("type");
    if (!type) continue;
    const long kind = std::strtol(type, nullptr, 10);
    // Each attribute is taken on its own, because GetXmlExtraElements writes the button and the
    // indicator name of one kind as two separate elements. The position is not checked here;
    // InitTrendBtns resets one that is out of range.
    if (const char* btn = e->Attribute("BtnIndex")) m_mapTrendBtnCur[kind] = std::strtol(btn, nullptr, 10);
    if (const char* name = e->Attribute("IndexName")) m_mapTrendIndexName[kind] = CString(platform::Utf8ToWide(name).c_str());
  }
  m_aSubRegionHeightRatios.RemoveAll();
  if (TiXmlElement* regions = pElement->FirstChildElement("TrendRegions")) {
    for (TiXmlElement* r = regions->FirstChildElement("TrendRegion"); r; r = r->NextSiblingElement("TrendRegion")) {
      const char* ratio = r->Attribute("regionHeightRadio");
      if (!ratio) continue;
      const double value = std::strtod(ratio, nullptr);
      // Ratios are fractions of the client height, so 1.0 and above, negative values and NaN are
      // dropped. They are collected in document order; the region attribute is not read.
      if (value >= 0.0 && value < 1.0) m_aSubRegionHeightRatios.Add(value);
    }
  }
  return TRUE;
}

CString CIoViewTrend::GetXmlExtraElements()
{
  CString text;
  for (const auto& [kind, index] : m_mapTrendBtnCur)
    text += CString::Formatted(L"    <TrendMerchType type=\"%ld\" BtnIndex=\"%ld\" />\n", kind, index);
  for (const auto& [kind, name] : m_mapTrendIndexName)
    text += CString::Formatted(L"    <TrendMerchType type=\"%ld\" IndexName=\"%s\" />\n", kind,
                               EscapeXmlText(name, true).GetString());
  CRect client;
  if (GetSafeHwnd()) GetClientRect(&client);
  // Without a client height there is nothing to divide by, so the whole TrendRegions block is left
  // out.
  if (m_pRegionMain && !m_aSubRegions.IsEmpty() && client.Height() > 0) {
    text += L"<TrendRegions>\n";
    for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++) {
      const CChartRegion* region = m_aSubRegions[i].m_pSubRegionMain;
      // A region 90 pixels high in a client area of 600 is stored as 0.15, which allows the
      // proportions to be applied to a window of another size. An entry without a region is
      // written as 0 to keep the later ones in place.
      const double ratio = region ? (double)region->GetRect().Height() / client.Height() : 0.0;
      text += CString::Formatted(L"   <TrendRegion region=\"%d\" regionHeightRadio=\"%0.15f\" />\n", (int)i + 1, ratio);
    }
    text += L"</TrendRegions>\n";
  }
  return text;
}
