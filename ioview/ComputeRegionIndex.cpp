// One indicator turned into curves of its region, and the window of bars on screen moved over a record's full
// lists. Every run throws the indicator's previous curves away and builds new ones from the formula's kept run;
// the drawing cache of each old curve goes to the new curve of the same name unless the formula itself changed.
// The lines' full node arrays are kept over runs: a run writes the nodes from the first bar whose bar or values
// may have changed on, so a pushed last bar writes one node per line.

#include "ioview/ComputeRegionIndex.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "chart/ChartCurve.h"
#include "chart/ChartRegion.h"
#include "chart/ChartRegionViewParam.h"
#include "chart/IndexDrawer.h"
#include "chart/NodeSequence.h"
#include "common/NumberFormat.h"
#include "ioview/ChartFormulaEngine.h"
#include "ioview/IndexParam.h"
#include "ioview/IoViewChart.h"
#include "ioview/formula/FormulaRunState.h"
#include "ioview/formula/library/FormularContent.h"
#include "model/Market.h"
#include "model/Merch.h"

void KLineToNode(const CKLine& k, CNodeData& node)
{
  node.m_iID = k.m_TimeCurrent.GetTime();
  node.m_fOpen = k.m_fPriceOpen;
  node.m_fClose = k.m_fPriceClose;
  node.m_fHigh = k.m_fPriceHigh;
  node.m_fLow = k.m_fPriceLow;
  node.m_fAvg = k.m_fPriceAvg;
  node.m_fVolume = k.m_fVolume;
  node.m_fAmount = k.m_fAmount;
  node.m_fHold = k.m_fHold;
}

namespace {

// The formula engine's "drawnull" marker value.
bool IsMarker(float v)
{
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits == 0x34000000u;
}

bool IsInvalidValue(float v) { return v > 1.7014117e38f || (v != 0.0f && v < 1e-10f && v > -1e-10f); }

void SetAllValues(CNodeData& node, float v)
{
  node.m_fOpen = node.m_fClose = node.m_fHigh = node.m_fLow = v;
  node.m_fAvg = node.m_fVolume = node.m_fAmount = node.m_fHold = v;
}

// Sizes a line's full nodes to count. The room is kept when it suffices (false), else made anew with room for bars to
// come, the nodes gone (true).
bool SizeFullNodes(CArray<CNodeData, CNodeData&>& full, int count)
{
  if (full.GetAllocSize() >= count) {
    full.SetSize(count, -1);
    return false;
  }
  full.SetSize(0, count + std::max(count / 64, 1024));  // the next allocation takes this room
  full.SetSize(count, -1);
  full.SetSize(count, 0);  // later growth by the array's own steps
  return true;
}

// The old full nodes of a line, kept over a recomputation with what they were made from.
struct T_OldNodes
{
  CArray<CNodeData, CNodeData&> nodes;
  int iOutLine = -1;
  int iKind = 0;
  bool bTickColours = false;
};

// Report types whose volume indicator keeps its open-interest lines.
bool ShowsHoldLines(int iReportType)
{
  switch (iReportType) {
    case 0: case 2: case 5: case 8: case 10: case 11: return true;
    default: return false;
  }
}

}  // namespace

int ComputeRegionIndex(CIoViewChart* pView, CChartRegionViewParam* pViewParam, CChartRegion* pRegion,
                       T_MerchNodeUserData* pData, T_IndexParam* pIndex, int iBegin, int iEnd, int bDropCache)
{
  if (!pIndex) return 0;
  const int barsKept = pIndex->m_iBarsKept;
  pIndex->m_iBarsKept = -1;
  if (!pView || !pViewParam || !pRegion || !pData) return 0;
  if (iEnd < iBegin || pData->m_aKLinesFull.IsEmpty()) return 0;

  // The old curves: their caches are kept by the name of their node sequence, then they go.
  std::vector<std::pair<CString, std::unique_ptr<CChartCurve::T_DrawCache>>> caches;
  // The view's pick survives the rebuild (a menu open on a line still finds its indicator when a push recomputes
  // the indicators meanwhile): removing curves clears it, so it is put back afterwards, on the new curve of the
  // same line when the picked one is among those removed here.
  CChartCurve* picked = pView->GetHotCurve();
  int iPickedLine = -1;
  for (INT_PTR j = 0; j < pIndex->m_aIndexLines.GetSize(); j++)
    if (picked && pIndex->m_aIndexLines[j].m_pCurve == picked) iPickedLine = (int)j;
  CArray<CChartCurve*, CChartCurve*> oldCurves;
  pView->GetIndexCurves(pIndex, oldCurves);
  for (INT_PTR i = 0; i < oldCurves.GetSize(); i++) {
    CChartCurve* curve = oldCurves[i];
    if (!curve) continue;
    if (!bDropCache && curve->GetNodes())
      if (auto cache = curve->TakeDrawCache()) caches.emplace_back(curve->GetNodes()->GetName(), std::move(cache));
    if (curve == picked) picked = nullptr;
    if (CChartRegion* owner = curve->GetParentRegion()) owner->RemoveCurve(curve);
  }
  // The lines' full nodes outlive them: the new lines take their room, and the nodes a recomputation leaves as they
  // were are not written again (a push of the last bar writes one node per line, not every bar's).
  std::vector<T_OldNodes> olds;
  olds.reserve((size_t)pIndex->m_aIndexLines.GetSize());
  for (INT_PTR j = 0; j < pIndex->m_aIndexLines.GetSize(); j++) {
    CIndexNodeList& line = pIndex->m_aIndexLines[j];
    olds.push_back(T_OldNodes{std::move(line.m_aNodesFull), line.m_iOutLine, line.m_iNodeKind, line.m_bTickColours});
  }
  pIndex->m_aIndexLines.RemoveAll();
  if (picked) pView->SetHotCurve(picked);

  CFormularContent* pFormula = pIndex->m_pContent;
  if (!pData->m_pMerchNode || !pFormula) return 0;
  if (pFormula->m_strName == L"MA")
    for (int i = 0; i < pFormula->m_iParamCount && i < CFormularContent::kMaxParams; i++)
      if (pFormula->m_fParamDefault[i] < 1.0f || pFormula->m_fParamDefault[i] >= 1000.0f) pFormula->m_fParamDefault[i] = 2.0f;
  const bool bAverages =
      pFormula->m_strName.CompareNoCase(L"MA") == 0 || pFormula->m_strName.CompareNoCase(L"VOL") == 0;

  const CString StrParams = pFormula->GetParamDefaultsText();
  // The indicator's kept run goes on from its last bar when the bars only grew or the last one changed; a
  // changed formula or parameter, or other bars, make it a full run (whether the drawing caches go or not:
  // the time-sharing chart drops them at every rebuild of its series).
  if (!pIndex->m_pRunState) pIndex->m_pRunState = std::make_shared<CFormulaRunState>();
  // Values that read the shown window (the last run said so) are computed over every bar again: a kept run only
  // goes on from its last bar.
  if (pIndex->bFullRecompute) pIndex->m_pRunState->Reset();
  const T_IndexOutArray* result =
      GetChartFormulaEngine()->RunKept(pFormula, &pData->m_aKLinesFull, pData, *pIndex->m_pRunState);
  if (!result) return 0;
  // The values the run left as they were (before the first bar it wrote into a line) are those the old nodes were
  // made from when it went on from the run that made them, over bars the caller knows unchanged.
  const CFormulaRunState& run = *pIndex->m_pRunState;
  const bool bWentOn = barsKept > 0 && result == run.GetResult() && run.LastRunWentOn() &&
                       (int)run.lines.size() == result->lineCount;

  CString StrTitle = pIndex->m_strIndexName + StrParams;
  const bool bVolume = StrTitle.CompareNoCase(L"VOLFS") == 0;
  const bool bTickColours = bVolume && pView->GetChartType() == CIoViewChart::KTick;
  bool bDropHold = false;
  if (bVolume) {
    const CMarket* market = pData->m_pMerchNode->m_pMarket;
    bDropHold = market && !ShowsHoldLines(market->m_iMarketKind);
  }
  if (bAverages) StrTitle = pFormula->m_strName.CompareNoCase(L"VOL") == 0 ? CString(L"VOLUME") : CString();
  pIndex->bFullRecompute = false;

  // The title values follow the same rule as those the cross writes, so they keep their form when it leaves.
  const int decimals = CChartRegion::IndexValueDecimals(pData->m_pMerchNode->m_iSaveDec);
  const bool bScreenText = pFormula->m_strContent.Find(L"screenum") >= 0 || pFormula->m_strContent.Find(L"SCREENUM") >= 0 ||
                           pFormula->m_strContent.Find(L"showh") >= 0 || pFormula->m_strContent.Find(L"SHOWH") >= 0 ||
                           pFormula->m_strContent.Find(L"showl") >= 0 || pFormula->m_strContent.Find(L"SHOWL") >= 0;
  bool bTitleGiven = false;
  int iAverage = 0;
  const int count = (int)pData->m_aKLinesFull.GetSize();
  pIndex->m_aIndexLines.SetSize(0, std::max(result->lineCount, 1));
  for (int line = 0; line < result->lineCount && line < (int)result->lines.size(); line++) {
    const T_IndexOut& out = result->lines[line];
    CString StrName = out.name;
    StrName.MakeUpper();
    if (bDropHold && StrName.Find(L"HOLD") == 0) continue;

    const bool bShow = line < CFormularContent::kMaxParams ? pFormula->m_bParamShow[line] != 0 : true;
    uint32_t flags = 0x20280;
    if (!pIndex->bRegionMainIndex) flags |= 0x4000;
    bool bCarriesTitle = false;
    if (bShow && !bTitleGiven) {
      flags |= 0x2000;
      bCarriesTitle = true;
      bTitleGiven = true;
    }
    if (out.text == L"SCREEN_ACCORDING" || bScreenText) pIndex->bFullRecompute = true;
    if (pRegion->GetCurveCount() == 0 ||
        (pRegion != pView->GetMainRegion() && pIndex->bRegionMainIndex && bCarriesTitle))
      flags |= 0x1;
    if (out.style == 14 || out.style == 11) flags = (flags & ~0x20000u) | 0x10000u;

    CChartCurve* curve = pRegion->CreateCurve(flags);
    if (!curve) return 0;
    curve->SetTitle(StrTitle);

    const int style = bShow ? out.hide : 15;
    int colour = out.colour;
    const bool bUserColour = line < CFormularContent::kMaxParams && (uint32_t)pFormula->m_iParamColor[line] != 0xFF000000u;
    if (bUserColour) colour = pFormula->m_iParamColor[line];
    else if (bVolume && out.colour == -1) colour = -2;
    curve->SetNodeDrawer(new CIndexDrawer(pView, out.style, style, out.width, (COLORREF)colour, out.drawAttr));

    CNodeSequence* nodes = pViewParam->CreateNodes();
    // Room for the shown nodes at once: grown node by node, a tick chart's 50,000 nodes were copied fifty times.
    nodes->GetNodeArray().SetSize(0, std::max(0, std::min(iEnd, count) - iBegin));
    nodes->SetUserData(pData);
    curve->AttachNodes(nodes);
    CIndexNodeList list;
    list.m_pCurve = curve;
    list.m_pNodesShow = nodes;

    float fLast = 0.0f;
    bool bLastMarker = false;
    const int kind = out.style == 14 && out.values2 && out.values3 && out.values4 ? 2 : out.style == 11 && out.values2 ? 1 : 0;
    list.m_iOutLine = line;
    list.m_iNodeKind = kind;
    list.m_bTickColours = bTickColours;
    // The nodes from `from` on are written; those before it are the old line's, made from the same bars and values.
    int from = 0;
    const size_t position = (size_t)pIndex->m_aIndexLines.GetSize();
    if (position < olds.size()) {
      T_OldNodes& old = olds[position];
      if (bWentOn && old.iOutLine == line && old.iKind == kind && old.bTickColours == bTickColours)
        from = std::min({barsKept, run.lines[(size_t)line].written, (int)old.nodes.GetSize()});
      list.m_aNodesFull = std::move(old.nodes);
    }
    if (out.count > 0 && out.values) {
      CArray<CNodeData, CNodeData&>& full = list.m_aNodesFull;
      if (SizeFullNodes(full, out.count)) from = 0;
      const int filled = std::min(out.count, count);
      for (int i = from; i < filled; i++) {
        const float v = out.values[i];
        CNodeData node;
        KLineToNode(pData->m_aKLinesFull[i], node);
        if (bTickColours) {
          node.m_bNodeColor = 1;
          const int direction = (uint16_t)pData->m_aKLinesFull[i].m_sExtra2;
          node.m_clrNode = direction == 1 ? 0xFF000003u : direction == 2 ? 0xFF000001u : 0xFF000002u;
        }
        if (kind == 2) {
          SetAllValues(node, v);
          node.m_fOpen = out.values2[i];
          node.m_fClose = out.values4[i];
          node.m_fLow = out.values3[i];
        } else if (kind == 1) {
          SetAllValues(node, v);
          node.m_fOpen = v;
          node.m_fClose = out.values2[i];
          node.m_fHigh = v > out.values2[i] ? v : out.values2[i];
          node.m_fLow = v < out.values2[i] ? v : out.values2[i];
        } else {
          SetAllValues(node, v);
        }
        if (IsInvalidValue(v)) node.m_iFlag |= CNodeData::KEmpty;
        if (IsMarker(v)) node.m_iFlag |= 0x20;
        full[i] = node;
      }
      for (int i = std::max(from, filled); i < out.count; i++) full[i] = CNodeData();
      for (int i = std::max(iBegin, 0); i < std::min(iEnd, filled); i++) {
        const CNodeData& node = full[i];
        nodes->Add(node);
        if (!IsInvalidValue(node.m_fClose)) {
          fLast = node.m_fClose;
          bLastMarker = IsMarker(node.m_fClose);
        }
      }
    } else {
      list.m_aNodesFull.RemoveAll();
    }
    list.m_StrAttr = out.text;

    if (out.hide == 16) {
      nodes->m_StrName.Empty();
      nodes->m_StrPrefix.Empty();
      nodes->m_StrSuffix.Empty();
    } else {
      nodes->m_StrName = StrName;
      nodes->m_StrSuffix = L":" + CChartRegion::IndexValueText(StrName, fLast, bLastMarker, decimals);
    }
    if (bAverages && out.style == 0) {
      if (iAverage < pFormula->m_iParamCount) {
        CString StrMa;
        StrMa.Format(L"MA%.0f", pFormula->m_fParamDefault[iAverage]);
        StrMa.MakeUpper();
        nodes->m_StrName = StrMa;
        nodes->m_StrSuffix = L":" + CChartRegion::IndexValueText(StrMa, fLast, bLastMarker, decimals);
      }
      iAverage++;
    }
    if (!bDropCache)
      for (auto it = caches.begin(); it != caches.end(); ++it)
        if (it->first == nodes->m_StrName) {
          curve->SetDrawCache(std::move(it->second));
          caches.erase(it);
          break;
        }
    const INT_PTR at = pIndex->m_aIndexLines.GetSize();
    pIndex->m_aIndexLines.SetSize(at + 1);
    pIndex->m_aIndexLines[at] = std::move(list);
  }
  if (iPickedLine >= 0 && iPickedLine < pIndex->m_aIndexLines.GetSize())
    pView->SetHotCurve(pIndex->m_aIndexLines[iPickedLine].m_pCurve);
  return 1;
}

int T_MerchNodeUserData::UpdateShowData(int start, int count)
{
  if (!m_pKLinesShow) return 0;
  const int full = (int)m_aKLinesFull.GetSize();
  for (INT_PTR i = 0; i < aIndexs.GetSize(); i++) {
    const T_IndexParam* pIndex = aIndexs[i];
    if (!pIndex) return 0;
    for (INT_PTR j = 0; j < pIndex->m_aIndexLines.GetSize(); j++)
      if (!pIndex->m_aIndexLines[j].m_pNodesShow || pIndex->m_aIndexLines[j].m_aNodesFull.GetSize() != full) return 0;
    if (pIndex->m_iShowPosInFullList != m_iShowPosInFullList || pIndex->m_iShowCountInFullList != m_iShowCountInFullList)
      return 0;
  }
  m_pKLinesShow->RemoveAll();
  for (INT_PTR i = 0; i < aIndexs.GetSize(); i++)
    for (INT_PTR j = 0; j < aIndexs[i]->m_aIndexLines.GetSize(); j++) aIndexs[i]->m_aIndexLines[j].m_pNodesShow->RemoveAll();
  m_iShowPosInFullList = start;
  m_iShowCountInFullList = count;
  for (INT_PTR i = 0; i < aIndexs.GetSize(); i++) {
    aIndexs[i]->m_iShowPosInFullList = start;
    aIndexs[i]->m_iShowCountInFullList = count;
  }
  if (full == 0) return 1;
  if (count == 0 && start >= 0 && start < full) return 1;
  if (start < 0 || start >= full || start + count - 1 < 0 || start + count - 1 >= full) return 0;
  const bool bFlags = m_aKLinesShowDataFlag.GetSize() == count;
  if (!bFlags && !m_aKLinesShowDataFlag.IsEmpty()) m_aKLinesShowDataFlag.RemoveAll();
  // Each shown list gets its room at once instead of growing by the array's small steps.
  m_pKLinesShow->GetNodeArray().SetSize(0, count);
  for (INT_PTR i = 0; i < aIndexs.GetSize(); i++)
    for (INT_PTR k = 0; k < aIndexs[i]->m_aIndexLines.GetSize(); k++)
      aIndexs[i]->m_aIndexLines[k].m_pNodesShow->GetNodeArray().SetSize(0, count);
  for (int j = 0; j < count; j++) {
    CNodeData node;
    KLineToNode(m_aKLinesFull[start + j], node);
    if (bFlags) node.m_iFlag = (int32_t)m_aKLinesShowDataFlag[j];
    m_pKLinesShow->Add(node);
  }
  for (INT_PTR i = 0; i < aIndexs.GetSize(); i++)
    for (INT_PTR k = 0; k < aIndexs[i]->m_aIndexLines.GetSize(); k++) {
      CIndexNodeList& list = aIndexs[i]->m_aIndexLines[k];
      for (int j = 0; j < count; j++) {
        CNodeData node = list.m_aNodesFull[start + j];
        if (bFlags) node.m_iFlag |= (int32_t)m_aKLinesShowDataFlag[j];
        list.m_pNodesShow->Add(node);
      }
    }
  return 1;
}
