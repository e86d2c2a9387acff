// The K-line view's tips on the bars: the colour-K-line formula that colours the candles, the trading-system marks,
// the expert-trade marks, and the volume-at-price histogram of the main plot.

#include <algorithm>
#include <cmath>

#include "chart/ChartCurve.h"
#include "chart/ChartDrawer.h"
#include "chart/ChartRegion.h"
#include "chart/NodeSequence.h"
#include "ioview/ChartFormulaEngine.h"
#include "ioview/IoViewKLine.h"
#include "ioview/KLinePictures.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/formula/ExpertTrade.h"
#include "ioview/formula/library/FormularContent.h"
#include "model/FinanceData.h"
#include "model/Merch.h"

// ---- formulas --------------------------------------------------------------------------------------------------

void CIoViewKLine::SetColorKLineFormula(std::shared_ptr<CFormularContent> pFormula)
{
  m_pColorFormula.reset();
  m_pColorResult.reset();
  m_StrColorFormula.Empty();
  // The bar colours are switched off here because ApplyColorFormula returns early when there is no
  // formula or no result. Clearing the formula, or setting one that yields nothing, would
  // otherwise leave the previous colours on the candles.
  if (m_pCurveKLine)
    if (auto* drawer = dynamic_cast<CChartDrawer*>(m_pCurveKLine->GetNodeDrawer())) drawer->SetUseBarColors(0);
  m_pColorFormula = std::move(pFormula);
  if (m_pColorFormula) m_StrColorFormula = m_pColorFormula->m_strName;
  // The formula runs over the full bar list first and the colours are then cut out for the shown
  // window, since ApplyColorFormula reads the result that ComputeTipFormulas has just stored.
  // Without main data the formula is kept but nothing is computed here.
  if (T_MerchNodeUserData* pData = MainData()) {
    ComputeTipFormulas(pData);
    ApplyColorFormula(pData, pData->m_iShowPosInFullList, pData->m_iShowCountInFullList);
  }
  SetRedrawFlags(KRedrawAll);
  ScheduleRedraw();
}

// Returns false for an empty or unknown name and leaves the formula in force untouched, so a
// failed lookup does not clear the colouring.
bool CIoViewKLine::SetColorKLineByName(const CString& StrName)
{
  std::shared_ptr<CFormularContent> pFormula = StrName.IsEmpty() ? nullptr : GetChartFormulaEngine()->FindFormular(StrName);
  if (!pFormula) return false;
  SetColorKLineFormula(pFormula);
  return true;
}

void CIoViewKLine::SetTradingSystem(std::shared_ptr<CFormularContent> pFormula)
{
  // A null formula switches the marks off: the old result is dropped here, ComputeTipFormulas
  // makes no new one, and DrawTradeSystemMarks returns when either is missing.
  m_pTradeFormula = std::move(pFormula);
  m_pTradeResult.reset();
  if (T_MerchNodeUserData* pData = MainData()) ComputeTipFormulas(pData);
  SetRedrawFlags(KRedrawAll);
  ScheduleRedraw();
}

void CIoViewKLine::SetExpertTrade(int iKind)
{
  // The old calculator goes first, so a kind outside 1 to 5 simply turns the marks off, and
  // GetExpertTradeKind then reports 0.
  m_pExpertTrade.reset();
  if (iKind >= 1 && iKind <= 5) {
    // The rules measure turnover against the share capital (0 without a finance record: kinds 1 to 3 then
    // mark nothing).
    const T_MerchNodeUserData* pData = MainData();
    const CMerch* pMerch = pData ? pData->m_pMerchNode : nullptr;
    const float fCapital = ReadShareCapital(pMerch ? pMerch->m_pFinanceData.get() : nullptr).m_fTotalShares;
    m_pExpertTrade = std::make_unique<CExpertTrade>(iKind, fCapital);
  }
  if (T_MerchNodeUserData* pData = MainData()) ComputeTipFormulas(pData);
  SetRedrawFlags(KRedrawAll);
  ScheduleRedraw();
}

int CIoViewKLine::GetExpertTradeKind() const { return m_pExpertTrade ? m_pExpertTrade->GetKind() : 0; }

// The output array is emptied even when no expert trade is set, so a caller never sees signals
// left over from an earlier call.
int CIoViewKLine::GetExpertTradeSignals(CArray<uint32_t>& out) const
{
  out.RemoveAll();
  return m_pExpertTrade ? m_pExpertTrade->GetSignals(out) : 0;
}

void CIoViewKLine::SetVolumeAtPrice(bool bOn)
{
  // Replacing the cached histogram with a fresh one clears its valid mark, so the next paint with
  // the histogram on computes it again instead of reusing old rows.
  m_bVolumeAtPrice = bOn ? 1 : 0;
  m_VolumeAtPrice = T_VolumeAtPrice();
  SetRedrawFlags(KRedrawAll);
  ScheduleRedraw();
}

void CIoViewKLine::ComputeTipFormulas(T_MerchNodeUserData* pData)
{
  if (!pData) return;
  const CArray<CKLine>& bars = pData->m_aKLinesFull;
  // The old result is dropped before the run, so an empty bar list leaves null and not values
  // indexed for other bars. The results are indexed by position in the full list, not in the shown
  // window.
  m_pColorResult.reset();
  if (m_pColorFormula && !bars.IsEmpty())
    m_pColorResult = GetChartFormulaEngine()->Run(m_pColorFormula.get(), &bars, pData);
  m_pTradeResult.reset();
  if (m_pTradeFormula && !bars.IsEmpty())
    m_pTradeResult = GetChartFormulaEngine()->Run(m_pTradeFormula.get(), &bars, pData);
  if (m_pExpertTrade && !bars.IsEmpty()) m_pExpertTrade->Calc(bars);
}

void CIoViewKLine::ApplyColorFormula(T_MerchNodeUserData* pData, int iFirst, int iCount)
{
  if (!pData || !m_pColorFormula || !m_pColorResult || !m_pCurveKLine) return;
  auto* drawer = dynamic_cast<CChartDrawer*>(m_pCurveKLine->GetNodeDrawer());
  if (!drawer) return;
  const int bars = (int)pData->m_aKLinesFull.GetSize();
  const COLORREF rise = GetIoViewColor(ESCKLineRise);
  const COLORREF fall = GetIoViewColor(ESCKLineFall);
  CArray<COLORREF, COLORREF> colours;
  // A negative start is clamped to 0 and the end to the bar count. The colour array starts at the
  // first bar taken: with iFirst 100 and iCount 3, its entries 0 to 2 belong to bars 100 to 102.
  for (int j = std::max(iFirst, 0); j < iFirst + iCount && j < bars; j++) {
    // A bar no line of the formula marks is drawn in the fall colour, so the marked ones stand out.
    COLORREF colour = fall;
    // The loop does not stop at a match, so when several lines mark the same bar the last one
    // decides its colour.
    for (int k = 0; k < m_pColorResult->lineCount && k < (int)m_pColorResult->lines.size(); k++) {
      const T_IndexOut& line = m_pColorResult->lines[k];
      if (j >= line.count || !line.values) continue;
      const float v = line.values[j];
      // Zero, and values of 1.0e37 or more, count as no mark. A line whose colour is -1 has none
      // of its own and takes the rise colour.
      if (v != 0.0f && v < 1.0e37f) colour = line.colour == -1 ? rise : (COLORREF)line.colour;
    }
    colours.Add(colour);
  }
  drawer->SetBarColors(colours);
  drawer->SetUseBarColors(1);
}

bool CIoViewKLine::HasColorFormula() const { return m_pColorFormula != nullptr; }

CString CIoViewKLine::GetColorFormulaName() const { return m_pColorFormula ? m_pColorFormula->m_strName : CString(); }

// ---- painters ------------------------------------------------------------------------------------------------------

bool CIoViewKLine::MarkGeometry(int i, const CArray<CAxisNode, CAxisNode&>& axis, int& x, int& yLow, int& yHigh) const
{
  // Here i counts from the first shown bar. False means there is no node, no axis slot or no pixel
  // for a price, and the outputs may then be partly filled, so callers must skip the bar. The
  // unclipped conversion lets a mark be placed for a price beyond the plot's edge.
  CNodeData node;
  if (!m_pCurveKLine || !m_pCurveKLine->GetNodes() || !m_pCurveKLine->GetNodes()->GetAt(i, node)) return false;
  if (i >= axis.GetSize()) return false;
  x = axis[i].m_iCenterPixel;
  return m_pCurveKLine->ValueToYNoClip(node.m_fLow, yLow) && m_pCurveKLine->ValueToYNoClip(node.m_fHigh, yHigh);
}

// True tells the painter to draw nothing this time: the region, curve or nodes are missing, or the
// axis has fewer slots than there are nodes. In the last case one rebuild message is posted, and
// m_bRebuildPosted keeps repeated paints from queuing more.
bool CIoViewKLine::MarksLagBehind()
{
  if (!m_pRegionMain || !m_pCurveKLine || !m_pCurveKLine->GetNodes()) return true;
  const int n = m_pCurveKLine->GetNodes()->GetSize();
  if (n <= 0) return true;
  if (m_pRegionMain->GetXAxisNodes().GetSize() < n) {
    // The axis lags behind the nodes: nothing this time, a rebuild after the paint.
    if (!m_bRebuildPosted && GetSafeHwnd() && PostMessage(KMsgRebuildMain)) m_bRebuildPosted = 1;
    return true;
  }
  return false;
}

void CIoViewKLine::DrawTradeSystemMarks(CDC* pDC)
{
  if (!m_pTradeFormula || !m_pTradeResult) return;
  T_MerchNodeUserData* pData = MainData();
  if (!pData || MarksLagBehind()) return;
  Gdiplus::Image* below = LoadMarkImage(0);
  Gdiplus::Image* above = LoadMarkImage(1);
  const int boxW = below ? (int)below->GetWidth() : 16;
  const int boxH = below ? (int)below->GetHeight() : 16;
  const CArray<CAxisNode, CAxisNode&>& axis = m_pRegionMain->GetXAxisNodes();
  const int n = m_pCurveKLine->GetNodes()->GetSize();
  const int first = pData->m_iShowPosInFullList;
  Gdiplus::Graphics graphics(pDC);
  for (int i = 0; i < n; i++) {
    int x = 0, yLow = 0, yHigh = 0;
    if (!MarkGeometry(i, axis, x, yLow, yHigh)) continue;
    // The result covers the full list while i counts shown nodes, so the window's start is added:
    // with the window at 200, node 5 reads value 205.
    const int bar = first + i;
    int belowCount = 0, aboveCount = 0;
    for (int k = 0; k < m_pTradeResult->lineCount && k < (int)m_pTradeResult->lines.size(); k++) {
      const T_IndexOut& line = m_pTradeResult->lines[k];
      // The comparison is with exactly 1, so another non-zero value of a trading line draws no
      // mark.
      if (bar >= line.count || !line.values || line.values[bar] != 1.0f) continue;
      const CString name = line.name;
      const bool enterLong = name.CompareNoCase(L"ENTERLONG") == 0;
      const bool exitLong = name.CompareNoCase(L"EXITLONG") == 0;
      const bool enterShort = name.CompareNoCase(L"ENTERSHORT") == 0;
      const bool exitShort = name.CompareNoCase(L"EXITSHORT") == 0;
      if (!enterLong && !exitLong && !enterShort && !exitShort) continue;
      // The buying sides, entering long and leaving short, go under the low; the two selling sides
      // go above the high.
      const bool isBelow = enterLong || exitShort;
      // Every later mark on the same side sits one box further from the bar.
      const int shift = (isBelow ? belowCount++ : aboveCount++) > 0 ? boxH : 0;
      const CRect box = isBelow ? CRect(x - boxW / 2, yLow + shift, x - boxW / 2 + boxW, yLow + shift + boxH)
                                : CRect(x - boxW / 2, yHigh - shift - boxH, x - boxW / 2 + boxW, yHigh - shift);
      Gdiplus::Image* image = isBelow ? below : above;
      if (!image) continue;
      // Long marks are scaled to the box, whose size comes from the lower picture. Short marks are
      // copied unscaled and cut to the smaller of box and picture.
      if (enterLong || exitLong) {
        graphics.DrawImage(image, box.left, box.top, box.Width(), box.Height());
      } else {
        const int w = std::min((int)box.Width(), (int)image->GetWidth());
        const int h = std::min((int)box.Height(), (int)image->GetHeight());
        graphics.DrawImage(image, Gdiplus::Rect(box.left, box.top, w, h), 0, 0, w, h, Gdiplus::UnitPixel);
      }
    }
  }
}

void CIoViewKLine::DrawExpertTradeMarks(CDC* pDC)
{
  if (!m_pExpertTrade || !m_pExpertImage) return;
  CArray<uint32_t> times;
  m_pExpertTrade->GetSignals(times);
  if (times.IsEmpty() || !m_pCurveKLine || !m_pCurveKLine->GetNodes() || !m_pRegionMain) return;
  CNodeSequence* pNodes = m_pCurveKLine->GetNodes();
  const int n = pNodes->GetSize();
  CNodeData firstNode, lastNode;
  if (n <= 0 || !pNodes->GetAt(0, firstNode) || !pNodes->GetAt(n - 1, lastNode)) return;
  // The binary search below needs ascending times, and the window test that follows reads the
  // earliest and latest signal from the two ends.
  std::sort(times.GetData(), times.GetData() + times.GetSize());
  // No signal falls between the first and the last shown bar, so the walk is skipped. The times
  // are widened to 64 bits to compare them with the node ids without a sign change.
  if ((int64_t)times[times.GetSize() - 1] < firstNode.m_iID || (int64_t)times[0] > lastNode.m_iID) return;
  const CArray<CAxisNode, CAxisNode&>& axis = m_pRegionMain->GetXAxisNodes();
  Gdiplus::Graphics graphics(pDC);
  for (int i = 0; i < n && i < axis.GetSize(); i++) {
    CNodeData node;
    if (!pNodes->GetAt(i, node)) continue;
    if (!std::binary_search(times.GetData(), times.GetData() + times.GetSize(), (uint32_t)node.m_iID)) continue;
    int yLow = 0;
    if (!m_pCurveKLine->ValueToYNoClip(node.m_fLow, yLow)) continue;
    // A 16-pixel picture is centred on the bar by starting 8 pixels to the left, and it begins one
    // pixel under the low.
    const int x = axis[i].m_iCenterPixel;
    const int w = std::min(16, (int)m_pExpertImage->GetWidth());
    const int h = std::min(16, (int)m_pExpertImage->GetHeight());
    graphics.DrawImage(m_pExpertImage.get(), Gdiplus::Rect(x - 8, yLow + 1, w, h), 0, 0, w, h, Gdiplus::UnitPixel);
  }
}

bool CIoViewKLine::CalcVolumeAtPrice()
{
  T_MerchNodeUserData* pData = MainData();
  if (!pData || !m_pRegionMain || !m_pCurveKLine || !m_pCurveKLine->GetNodes()) return false;
  const CRect plot = m_pRegionMain->GetPlotRect();
  const int rows = plot.Height();
  // There is one row for each pixel of plot height, and a plot without height or taller than 1023
  // pixels gets no histogram.
  if (rows < 1 || rows > 1023) return false;
  float axisMin = 0, axisMax = 0, lo = 0, hi = 0;
  if (!m_pCurveKLine->GetAxisRange(axisMin, axisMax) || !m_pCurveKLine->AxisValueToValue(axisMin, lo) ||
      !m_pCurveKLine->AxisValueToValue(axisMax, hi))
    return false;
  CNodeSequence* pNodes = m_pCurveKLine->GetNodes();
  const int n = pNodes->GetSize();
  CNodeData last;
  if (n > 0) pNodes->GetAt(n - 1, last);
  // Computed again only when the window, the range, the plot or the newest bar changed.
  T_VolumeAtPrice key;
  key.iFirst = pData->m_iShowPosInFullList;
  key.iCount = n;
  key.rcPlot = plot;
  key.fLo = lo;
  key.fHi = hi;
  key.fLastVolume = last.m_fVolume;
  key.fLastHigh = last.m_fHigh;
  key.fLastLow = last.m_fLow;
  // A failed calculation is cached too: the key is stored as valid before the sums are made, so
  // empty rows under the same key mean false without another run.
  if (m_VolumeAtPrice.bValid && m_VolumeAtPrice.SameKey(key)) return !m_VolumeAtPrice.aRows.empty();
  key.bValid = true;
  m_VolumeAtPrice = key;
  m_iVolumeAtPriceRuns++;
  const float step = (hi - lo) / (float)rows;
  // An empty or reversed price range gives no positive step. The test is written negated so that a
  // NaN step is turned away as well, before it is used as a divisor.
  if (!(step > 0.0f)) return false;
  std::vector<float> sums((size_t)rows, 0.0f);
  for (int i = 0; i < n; i++) {
    CNodeData node;
    if (!pNodes->GetAt(i, node)) continue;
    // Prices become row numbers counted from the bottom. With lo 10, hi 20 and 40 rows the step is
    // 0.25, so a bar from 12 to 12.5 covers rows 8 to 10, and a volume of 1000 adds 4000 to each
    // of the three.
    const int from = (int)((node.m_fLow - lo) / step);
    const int to = (int)((node.m_fHigh - lo) / step);
    const float add = std::trunc(node.m_fVolume / step);
    for (int r = std::max(from, 0); r <= to && r < rows; r++) sums[(size_t)r] += add;
  }
  const float largest = *std::max_element(sums.begin(), sums.end());
  if (largest < 1.0f) return false;
  m_VolumeAtPrice.fLargest = largest;
  m_VolumeAtPrice.aRows = std::move(sums);
  return true;
}

void CIoViewKLine::DrawVolumeAtPrice(CDC* pDC)
{
  if (!m_bVolumeAtPrice || !CalcVolumeAtPrice()) return;
  // The histogram belongs to a chart in a page; a view hosted anywhere else draws none.
  if (!dynamic_cast<CMPIChildFrame*>(GetParentFrame())) return;
  const CRect plot = m_pRegionMain->GetPlotRect();
  CPen pen(PS_SOLID, 1, RGB(0x80, 0xFF, 0xFF));  // 0xFFFF80 as a COLORREF
  CPen* old = pDC->SelectObject(&pen);
  const std::vector<float>& rows = m_VolumeAtPrice.aRows;
  for (size_t r = 0; r < rows.size(); r++) {
    // The largest row takes two thirds of the plot's width and the others are in proportion: in a
    // plot 600 wide the largest is 400 pixels long and one half its size 200.
    const int length = (int)((float)plot.Width() * rows[r] / m_VolumeAtPrice.fLargest * 2.0f / 3.0f);
    if (length <= 0) continue;
    // Row 0 is the lowest price, so rows climb from the bottom edge while the pixel coordinate
    // falls.
    const int y = plot.bottom - (int)r;
    pDC->MoveTo(plot.right, y);
    pDC->LineTo(plot.right - length, y);
  }
  // The old pen goes back before the local pen is destroyed, because a GDI pen must not be deleted
  // while it is selected into a device context.
  pDC->SelectObject(old);
}
