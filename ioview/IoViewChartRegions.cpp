// The layout of a chart view: the fixed regions joined into the tree, the axis sizes, and the sub-charts added
// and removed with their height rules. Heights and widths are set on the rectangles directly and the engine's
// relayout then keeps the proportions it reads from them.

#include <algorithm>
#include <cmath>
#include <vector>

#include "chart/ChartRegion.h"
#include "chart/ChartRegionViewParam.h"
#include "common/Language.h"
#include "ioview/ComputeRegionIndex.h"
#include "ioview/IndexParam.h"
#include "ioview/formula/library/IndexParamData.h"
#include "ioview/IoViewChart.h"
#include "model/Merch.h"
#include "platform/gui/MessageBox.h"

namespace {

constexpr DWORD KSubRegionFlags = 113;           // 0x71
constexpr DWORD KKLineSubRegionFlags = 32881;    // 0x8071: also the range-select flag
constexpr DWORD KSubAxisFlags = 65540;           // 0x10004: fixed width, vertical axis
constexpr int KMinInteractiveSubHeight = 50;

void SetTopBottom(CRegion* r, int top, int bottom)
{
  if (!r) return;
  CRect rc = r->GetRect();
  rc.top = top;
  rc.bottom = bottom;
  r->SetRect(rc);
}

void SetLeftRight(CRegion* r, int left, int right)
{
  if (!r) return;
  CRect rc = r->GetRect();
  rc.left = left;
  rc.right = right;
  r->SetRect(rc);
}

// Sets a fixed width (cx) and reports whether it changed.
bool SetFixedWidth(CRegion* r, int w)
{
  if (!r) return false;
  const bool changed = r->GetRect().Width() != w || r->GetFixedSize().cx != w;
  r->SetFixedSize(CSize(w, r->GetFixedSize().cy));
  return changed;
}

}  // namespace

void CIoViewChart::SetBand(const T_SubRegionParam& band, int iTop, int iBottom)
{
  SetTopBottom(band.m_pSubRegionMain, iTop, iBottom);
  SetTopBottom(band.m_pSubRegionYLeft, iTop, iBottom);
  SetTopBottom(band.m_pSubRegionYRight, iTop, iBottom);
}

void CIoViewChart::SetMainBand(int iTop, int iBottom)
{
  T_SubRegionParam band{m_pRegionMain, m_pRegionLeftY, m_pRegionRightY};
  SetBand(band, iTop, iBottom);
}

void CIoViewChart::RecalcTree()
{
  if (m_pRegionMain) m_pRegionMain->RecalcLayout();
}

BOOL CIoViewChart::SplitRegions()
{
  m_iRegionFlags |= KRegionsLaidOut | KLayoutDone;
  if (!m_pRegionMain) return FALSE;
  CRect view(0, 0, 0, 0);
  if (m_pViewParam) m_pViewParam->GetViewRect(&view);
  m_pRegionMain->SetRect(view);
  BOOL result = FALSE;
  if (m_pRegionXAxis) result = m_pRegionMain->AddRegion(m_pRegionXAxis, CRegion::KSideBottom, 1, 12);
  if (m_pRegionSplit) result = m_pRegionMain->AddRegion(m_pRegionSplit, CRegion::KSideBottom, 1, 0);
  if (m_pRegionXAxis && m_pRegionLeftBottom)
    result = m_pRegionXAxis->AddRegion(m_pRegionLeftBottom, CRegion::KSideLeft, 28, 12);
  if (m_pRegionXAxis && m_pRegionRightBottom)
    result = m_pRegionXAxis->AddRegion(m_pRegionRightBottom, CRegion::KSideRight, 0, 12);
  if (m_pRegionLeftY)
    result = m_pRegionMain->AddRegion(m_pRegionLeftY, CRegion::KSideLeft, m_bEnableLeftY ? 28 : 0, 12);
  if (m_pRegionRightY)
    result = m_pRegionMain->AddRegion(m_pRegionRightY, CRegion::KSideRight, m_bEnableRightY ? 28 : 0, 12);
  return result;
}

void CIoViewChart::UpdateAxisLayout(BOOL bRedraw)
{
  if (!m_pRegionMain) return;
  if (bRedraw) {
    SetRedrawFlags(CRegion::KDrawPrepare);
    ScheduleRedraw();
  }
  const int T = m_pRegionXAxis ? m_pRegionXAxis->GetTextLineHeight() : 18;
  if (m_iChartType != KKLine) {
    const int top = m_iChartType == KKLineArbitrage ? T + 14 : T + 8;
    m_pRegionMain->SetTopMargin(top);
    if (m_pRegionLeftY) m_pRegionLeftY->SetTopMargin(top);
    if (m_pRegionRightY) m_pRegionRightY->SetTopMargin(top);
  }
  // The right-hand gap of the K-line parameters (switched on by the K-line view) lies beside the plot, in pixels.
  // Never wider than the region: a larger gap would give the plot a negative width, bars drawn outside it.
  m_pRegionMain->SetRightMargin(
      std::clamp(m_KLineBParam.GetRightSpacePixels(), 0, std::max(0, (int)m_pRegionMain->GetRect().Width())));
  for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++) {
    const T_SubRegionParam& band = m_aSubRegions[i];
    band.m_pSubRegionMain->SetTopMargin(T + 6);
    band.m_pSubRegionMain->SetRightMargin(0);
    if (band.m_pSubRegionYLeft) band.m_pSubRegionYLeft->SetTopMargin(T + 6);
    if (band.m_pSubRegionYRight) band.m_pSubRegionYRight->SetTopMargin(T + 6);
  }

  bool changed = false;
  CRegion* root = m_pRegionMain->GetRoot() ? m_pRegionMain->GetRoot() : m_pRegionMain;
  const CRect room = root->GetRect();

  // X-axis height: the axis row sits at the bottom, the lowest chart band ends on it.
  if (m_pRegionXAxis) {
    const int D = T - m_pRegionXAxis->GetRect().Height();
    for (CChartRegion* r : {m_pRegionXAxis, m_pRegionLeftBottom, m_pRegionRightBottom}) {
      if (!r) continue;
      r->SetFixedSize(CSize(r->GetFixedSize().cx, T));
      if (D != 0) SetTopBottom(r, room.bottom - T, room.bottom);
    }
    if (D != 0) {
      changed = true;
      if (m_pRegionSplit) SetTopBottom(m_pRegionSplit, room.bottom - T, room.bottom - T);
      if (m_aSubRegions.IsEmpty()) {
        SetMainBand(m_pRegionMain->GetRect().top, room.bottom - T);
      } else {
        const T_SubRegionParam& last = m_aSubRegions[m_aSubRegions.GetSize() - 1];
        SetBand(last, last.m_pSubRegionMain->GetRect().top, room.bottom - T);
      }
    }
  }

  // Y-axis widths.
  int wLeft = -1;
  int wRight = -1;
  auto widest = [this](bool bLeft) {
    int w = 0;
    CChartRegion* main = bLeft ? m_pRegionLeftY : m_pRegionRightY;
    if (main && main->GetYAxisTextWidth() > w) w = main->GetYAxisTextWidth();
    for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++) {
      CChartRegion* r = bLeft ? m_aSubRegions[i].m_pSubRegionYLeft : m_aSubRegions[i].m_pSubRegionYRight;
      if (r && r->GetYAxisTextWidth() > w) w = r->GetYAxisTextWidth();
    }
    return w + 3;
  };
  if (m_bEnableLeftY) {
    if (m_pRegionLeftY) {
      wLeft = widest(true);
      wRight = m_bEnableRightY ? wLeft : 0;
    }
  } else if (m_bEnableRightY) {
    wRight = widest(false);
    wLeft = 0;
  }
  if (wLeft >= 0 && wRight >= 0) {
    const int L = room.left;
    const int R = room.right;
    auto row = [&](CChartRegion* left, CChartRegion* middle, CChartRegion* right) {
      changed |= SetFixedWidth(left, wLeft);
      changed |= SetFixedWidth(right, wRight);
      SetLeftRight(left, L, L + wLeft);
      SetLeftRight(middle, L + wLeft, R - wRight);
      SetLeftRight(right, R - wRight, R);
    };
    row(m_pRegionLeftY, m_pRegionMain, m_pRegionRightY);
    row(m_pRegionLeftBottom, m_pRegionXAxis, m_pRegionRightBottom);
    for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++)
      row(m_aSubRegions[i].m_pSubRegionYLeft, m_aSubRegions[i].m_pSubRegionMain, m_aSubRegions[i].m_pSubRegionYRight);
  }

  const CRect main = m_pRegionMain->GetRect();
  if (changed && main.Height() > T + 8 && main.Width() > 3) RecalcTree();
}

BOOL CIoViewChart::AddSubRegion(BOOL bRestoring, BOOL bShowMessage)
{
  if (!m_pRegionMain || !m_pRegionSplit || m_aSubRegions.GetSize() > KMaxSubRegions - 1) return FALSE;
  const int H = DefaultSubRegionHeight(m_pRegionMain->GetRect().Height(), m_iChartType);
  const int n = (int)m_aSubRegions.GetSize();
  CRect client;
  GetClientRect(&client);

  int s = H;
  if (!bRestoring) {
    m_aRestoredRatios.clear();
    m_aRestoredHeights.clear();
  }
  if (bRestoring) {
    int saved = H;
    double ratio = 0.0;
    for (INT_PTR k = 0; k < m_aSavedIndexRegions.GetSize(); k++) {
      if (m_aSavedIndexRegions[k] != n + 1) continue;
      saved = k < m_aSavedRegionHeights.GetSize() ? (int)m_aSavedRegionHeights[k] : H;
      // To the nearest pixel: the ratio written with fifteen decimals stands a hair below the height it came from,
      // and truncating it would take a pixel off the saved height at every restart.
      if (k < m_aSavedRegionRatios.GetSize() && m_aSavedRegionRatios[k] != 0.0) {
        ratio = m_aSavedRegionRatios[k];
        saved = (int)std::lround(client.Height() * ratio);
      }
      break;
    }
    s = saved <= 2 * H ? saved : H;
    if (s < 3) s = 3;
    // Only a band that took its proportion keeps it; the others (and the first band without one) end the keeping.
    if (n == 0) m_aRestoredRatios.clear();
    if (ratio > 0.0 && s == saved && (size_t)n == m_aRestoredRatios.size()) {
      m_aRestoredRatios.push_back(ratio);
    } else {
      m_aRestoredRatios.clear();
      m_aRestoredHeights.clear();
    }
  } else if (m_iChartType == KTrend) {
    s = (int)(client.Height() / 4.5);
  } else if (H < KMinInteractiveSubHeight) {
    if (bShowMessage)
      AfxMessageBox(GetLanguageText(L"IoViewChart_1957_0", L"窗口高度不够."), MB_ICONEXCLAMATION | MB_OK);
    return FALSE;
  }

  m_pRegionMain->EnableBottomEdgeDrag(TRUE);
  if (m_pRegionLeftY) m_pRegionLeftY->EnableBottomEdgeDrag(TRUE);
  if (m_pRegionRightY) m_pRegionRightY->EnableBottomEdgeDrag(TRUE);

  T_SubRegionParam band;
  CString name;
  name.Format(L"Sub%d", n);
  new CChartRegion(m_pViewParam, band.m_pSubRegionMain, name,
                   m_iChartType == KKLine ? KKLineSubRegionFlags : KSubRegionFlags);
  CChartRegion* sub = band.m_pSubRegionMain;
  sub->SetDataRegion(m_pRegionMain);
  sub->SetTopMargin(18);
  sub->SetBottomMargin(0);
  sub->SetRightMargin(0);
  if (m_pDrawNotify) sub->AddDrawNotify(m_pDrawNotify, CChartRegion::KPhaseBeforeCurves | CChartRegion::KPhaseAfterTitle);
  m_pRegionSplit->AddRegion(sub, CRegion::KSideTop, 1, 1);

  auto makeAxis = [&](CChartRegion*& out, const wchar_t* format, int side, int width) {
    CString axisName;
    axisName.Format(format, n);
    new CChartRegion(m_pViewParam, out, axisName, KSubAxisFlags);
    out->SetTopMargin(18);
    out->SetBottomMargin(0);
    sub->AddRegion(out, side, width, 1);
    sub->AddLinkedRegion(out);
    out->SetDataRegion(sub);
    if (m_pDrawNotify) out->AddDrawNotify(m_pDrawNotify, CChartRegion::KPhaseBeforeCurves);
  };
  const int leftWidth = m_pRegionLeftY ? m_pRegionLeftY->GetRect().Width() : 28;
  makeAxis(band.m_pSubRegionYLeft, L"LeftYSub%d", CRegion::KSideLeft, leftWidth);
  makeAxis(band.m_pSubRegionYRight, L"RightYSub%d", CRegion::KSideRight,
           m_pRegionRightY ? m_pRegionRightY->GetRect().Width() : 0);
  band.m_pSubRegionYLeft->SetFixedSize(CSize(leftWidth, 1));
  band.m_pSubRegionYRight->SetFixedSize(CSize(m_pRegionRightY ? m_pRegionRightY->GetRect().Width() : 0, 1));

  // The new band goes directly above the split region, under every existing sub-chart.
  const int bottom = m_pRegionSplit->GetRect().top;
  sub->AddFlags(0x40);
  sub->SetActiveCross(m_pRegionMain->IsActiveCross());
  for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++) {
    m_aSubRegions[i].m_pSubRegionMain->EnableBottomEdgeDrag(TRUE);
    m_aSubRegions[i].m_pSubRegionYLeft->EnableBottomEdgeDrag(TRUE);
    m_aSubRegions[i].m_pSubRegionYRight->EnableBottomEdgeDrag(TRUE);
  }
  // Columns of the new band follow the main band's.
  SetLeftRight(band.m_pSubRegionYLeft, m_pRegionLeftY ? m_pRegionLeftY->GetRect().left : client.left,
               m_pRegionLeftY ? m_pRegionLeftY->GetRect().right : client.left);
  SetLeftRight(sub, m_pRegionMain->GetRect().left, m_pRegionMain->GetRect().right);
  SetLeftRight(band.m_pSubRegionYRight, m_pRegionRightY ? m_pRegionRightY->GetRect().left : client.right,
               m_pRegionRightY ? m_pRegionRightY->GetRect().right : client.right);

  if (bRestoring || m_iChartType != KTrend) {
    // Everything above moves up by s.
    SetMainBand(m_pRegionMain->GetRect().top, m_pRegionMain->GetRect().bottom - s);
    for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++) {
      const CRect rc = m_aSubRegions[i].m_pSubRegionMain->GetRect();
      SetBand(m_aSubRegions[i], rc.top - s, rc.bottom - s);
    }
  } else {
    // The time-sharing chart takes s from the main region and the sub-charts in proportion to their heights.
    int S = m_pRegionMain->GetRect().Height();
    for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++) S += m_aSubRegions[i].m_pSubRegionMain->GetRect().Height();
    CArray<int, int> gives;
    for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++) {
      const int g = S > 0 ? (int)((long long)s * m_aSubRegions[i].m_pSubRegionMain->GetRect().Height() / S) : 0;
      gives.Add(g);
    }
    // From the bottom up: the lowest band's bottom moves up by s, and each band's top by that less what it gave;
    // the main region gives the rest.
    int shift = s;
    for (INT_PTR i = m_aSubRegions.GetSize() - 1; i >= 0; i--) {
      const CRect rc = m_aSubRegions[i].m_pSubRegionMain->GetRect();
      const int newBottom = rc.bottom - shift;
      shift -= gives[i];
      SetBand(m_aSubRegions[i], rc.top - shift, newBottom);
    }
    SetMainBand(m_pRegionMain->GetRect().top, m_pRegionMain->GetRect().bottom - shift);
  }
  m_aSubRegions.Add(band);
  SetBand(band, bottom - s, bottom);

  if (!bRestoring) {
    UpdateAxisLayout(TRUE);
    RecalcTree();
    SetRedrawFlags(CRegion::KDrawAll);
    Invalidate(FALSE);
  }
  m_pRegionPick = sub;
  return TRUE;
}

BOOL CIoViewChart::DelSubRegion(CChartRegion* pRegion, BOOL bUsePicked)
{
  if (!pRegion) return FALSE;
  if (bUsePicked && m_pRegionPick) pRegion = m_pRegionPick;
  int index = -1;
  for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++)
    if (m_aSubRegions[i].m_pSubRegionMain == pRegion) index = (int)i;
  if (index < 0) return TRUE;

  // The region's indicators go with it; their curves go with the region.
  for (INT_PTR d = 0; d < m_aMerchDatas.GetSize(); d++) {
    T_MerchNodeUserData* pData = m_aMerchDatas[d];
    for (INT_PTR i = pData->aIndexs.GetSize() - 1; i >= 0; i--)
      if (pData->aIndexs[i]->pRegion == pRegion) {
        delete pData->aIndexs[i];
        pData->aIndexs.RemoveAt(i);
      }
  }
  m_pCurvePick = nullptr;

  const T_SubRegionParam band = m_aSubRegions[index];
  const int h = band.m_pSubRegionMain->GetRect().Height();
  const int count = (int)m_aSubRegions.GetSize();
  band.m_pSubRegionYRight->RemoveRegion();
  band.m_pSubRegionYLeft->RemoveRegion();
  band.m_pSubRegionMain->RemoveRegion();
  m_aSubRegions.RemoveAt(index);

  if (index == count - 1 && count > 1) {
    const T_SubRegionParam& last = m_aSubRegions[m_aSubRegions.GetSize() - 1];
    last.m_pSubRegionMain->EnableBottomEdgeDrag(FALSE);
    last.m_pSubRegionYLeft->EnableBottomEdgeDrag(FALSE);
    last.m_pSubRegionYRight->EnableBottomEdgeDrag(FALSE);
  }
  if (count == 1) {
    m_pRegionMain->EnableBottomEdgeDrag(FALSE);
    if (m_pRegionLeftY) m_pRegionLeftY->EnableBottomEdgeDrag(FALSE);
    if (m_pRegionRightY) m_pRegionRightY->EnableBottomEdgeDrag(FALSE);
  }

  if (m_iChartType != KTrend) {
    // The main region grows by h; the sub-charts above the removed one move down by h.
    SetMainBand(m_pRegionMain->GetRect().top, m_pRegionMain->GetRect().bottom + h);
    for (int i = 0; i < index; i++) {
      const CRect rc = m_aSubRegions[i].m_pSubRegionMain->GetRect();
      SetBand(m_aSubRegions[i], rc.top + h, rc.bottom + h);
    }
  } else {
    int S = m_pRegionMain->GetRect().Height();
    for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++) S += m_aSubRegions[i].m_pSubRegionMain->GetRect().Height();
    if (h >= 1 && S >= 1) {
      CArray<int, int> grows;
      int grown = 0;
      for (int i = 0; i < index; i++) {
        const int g = (int)((long long)h * m_aSubRegions[i].m_pSubRegionMain->GetRect().Height() / S);
        grows.Add(g);
        grown += g;
      }
      int top = m_pRegionMain->GetRect().bottom + (h - grown);
      SetMainBand(m_pRegionMain->GetRect().top, top);
      for (int i = 0; i < index; i++) {
        const int height = m_aSubRegions[i].m_pSubRegionMain->GetRect().Height() + grows[i];
        SetBand(m_aSubRegions[i], top, top + height);
        top += height;
      }
    }
  }
  if (m_pRegionSplit && m_pRegionXAxis) {
    const int y = m_pRegionXAxis->GetRect().top;
    SetTopBottom(m_pRegionSplit, y, y);
  }
  RecalcTree();
  if (m_pRegionPick == band.m_pSubRegionMain) m_pRegionPick = nullptr;
  delete band.m_pSubRegionYRight;
  delete band.m_pSubRegionYLeft;
  delete band.m_pSubRegionMain;
  return TRUE;
}

void CIoViewChart::KeepRestoredProportions(int cy)
{
  // The caller has checked that the bands still have the heights the proportions gave them before the resize.
  const size_t n = (size_t)m_aSubRegions.GetSize();
  if (!m_pRegionMain || !m_pRegionXAxis || n == 0 || m_aRestoredRatios.size() != n || cy <= 0) {
    m_aRestoredRatios.clear();
    m_aRestoredHeights.clear();
    return;
  }
  std::vector<int> heights(n);
  int sum = 0;
  for (size_t i = 0; i < n; i++) sum += heights[i] = std::max(3, (int)std::lround(cy * m_aRestoredRatios[i]));
  // The bands stand on the X-axis row, the main band takes what is left (and must keep some room).
  int bottom = m_pRegionXAxis->GetRect().top;
  const int mainTop = m_pRegionMain->GetRect().top;
  if (bottom - mainTop - sum < 3) return;
  for (size_t i = n; i-- > 0;) {
    SetBand(m_aSubRegions[(INT_PTR)i], bottom - heights[i], bottom);
    bottom -= heights[i];
  }
  SetMainBand(mainTop, bottom);
  RecalcTree();
  NoteRestoredHeights();
}

void CIoViewChart::NoteRestoredHeights()
{
  m_aRestoredHeights.clear();
  if (m_aRestoredRatios.size() != (size_t)m_aSubRegions.GetSize()) {
    m_aRestoredRatios.clear();
    return;
  }
  for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++)
    m_aRestoredHeights.push_back(m_aSubRegions[i].m_pSubRegionMain->GetRect().Height());
}

void CIoViewChart::RestoreRegionIndexes()
{
  UpdateAxisLayout(FALSE);
  m_aRestoredRatios.clear();
  m_aRestoredHeights.clear();
  for (int i = 0; i < m_iSavedSubRegionCount; i++) AddSubRegion(TRUE, TRUE);
  RecalcTree();
  NoteRestoredHeights();
  for (INT_PTR k = 0; k < m_aSavedIndexNames.GetSize(); k++) {
    const long number = k < m_aSavedIndexRegions.GetSize() ? m_aSavedIndexRegions[k] : 0;
    CChartRegion* region = GetRegionByNumber(number);
    if (!region) continue;
    T_IndexParam* pIndex = AddIndexToRegion(region, m_aSavedIndexNames[k]);
    if (pIndex && pIndex->m_pContent && k < (INT_PTR)m_aSavedIndexParams.size() && m_aSavedIndexParams[k]) {
      // The saved parameters make a private copy of the region.
      auto copy = std::shared_ptr<CFormularContent>(pIndex->m_pContent->Clone());
      m_aSavedIndexParams[k]->ApplyTo(*copy);
      copy->m_bModified = 1;
      pIndex->UseSharedCopy(copy);
      SetRegionFormula(region, copy);
      int begin = 0;
      int end = 0;
      GetShowRange(begin, end);
      if (!m_aMerchDatas.IsEmpty())
        ComputeRegionIndex(this, m_pViewParam, region, m_aMerchDatas[0], pIndex, begin, end, 1);
    }
  }
  m_aSavedIndexParams.clear();
  // Every chart view puts its saved lines back, each to the merchandise it was drawn on.
  RestoreSelfDrawCurves();
  m_aSavedIndexNames.RemoveAll();
  m_aSavedIndexRegions.RemoveAll();
  m_aSavedRegionHeights.RemoveAll();
  m_aSavedRegionRatios.RemoveAll();
  m_iSavedSubRegionCount = 0;
  if (m_pMerchXml) {
    CMerch* merch = m_pMerchXml;
    // The base ignores the current merchandise; run the change as a fresh one.
    m_pMerchXml = nullptr;
    OnVDataMerchChanged(merch->m_iMarketId, merch->m_StrCode, merch);
    ForceRequestViewData();
  }
}
