// The chip view's picture: title band and buttons, the profiles on the K-line chart's price scale and the
// statistics lines from the bottom up. The window's client picture is itself the off-screen buffer of the
// layer: a paint draws into it and it is shown once.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "common/Language.h"
#include "controls/ColorGradient.h"
#include "ioview/SysFace.h"
#include "ioview/analysis/ChouMaSetting.h"
#include "ioview/analysis/IoViewChouMa.h"
#include "model/Merch.h"
#include "platform/gui/Brush.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/Pen.h"

namespace {

// A two-stage format of the language table: the first stage puts the price decimals in; each stage uses the
// translation only when its conversions are those of the default.
CString ChouMaTwoStage(const wchar_t* key, const wchar_t* def, int decimals, int places)
{
  const CString translated = CLanguage::Instance()->GetText(key, def);
  auto stage1 = [&](const CString& f) {
    // Fills one or two %d slots. With 2 decimals "%%0.%df" becomes "%0.2f", ready for the price in
    // the second stage.
    return places == 2 ? CString::Formatted(f.GetString(), decimals, decimals) : CString::Formatted(f.GetString(), decimals);
  };
  // The default goes through the first stage beforehand, as it is both the fallback and the
  // pattern for the second check.
  const CString defaultFormat = stage1(CString(def));
  // Checked before formatting, because differing conversions would make the formatter read
  // arguments of the wrong type or number.
  if (!SameFormatConversions(translated, CString(def))) return defaultFormat;
  const CString format = stage1(translated);
  // The price conversions were hidden behind "%%" in the first check and only now become real, so
  // the finished format is compared once more.
  return SameFormatConversions(format, defaultFormat) ? format : defaultFormat;
}

bool IsAveragePriceKind(int kind) { return kind == 0 || kind == 2 || kind == 5 || kind == 8 || kind == 10 || kind == 11; }

}  // namespace

// Two decimals while no merchandise is set, so the statistics formats can still be built.
int CIoViewChouMa::Decimals() const { return m_pMerchXml ? m_pMerchXml->m_iSaveDec : 2; }

CString CIoViewChouMa::CostRangeText(float p, float fLow, float fHigh) const
{
  // A percent sign meant for the reader is written four times, as each stage halves it. With 2
  // decimals the first stage gives "%0.0f%%成本%0.2f-%0.2f 集中%0.1f%%".
  const CString format = ChouMaTwoStage(L"IoViewChouMa_615_0", L"%%0.0f%%%%成本%%0.%df-%%0.%df 集中%%0.1f%%%%",
                                        Decimals(), 2);
  const float sum = fHigh + fLow;
  // The width of the range relative to the sum of its bounds: 10 to 12 gives 2 / 22, shown as
  // 9.1%. Smaller means more concentrated. Bounds that were never reached are both 0, and the test
  // avoids dividing by that sum.
  const float concentration = sum != 0.0f ? (fHigh - fLow) / sum * 100.0f : 0.0f;
  return CString::Formatted(format.GetString(), p * 100.0f, fLow, fHigh, concentration);
}

CString CIoViewChouMa::AverageText(float fAverage) const
{
  const CString format = ChouMaTwoStage(L"IoViewChouMa_643_0", L"平均成本: %%0.%df", Decimals(), 1);
  return CString::Formatted(format.GetString(), fAverage);
}

CString CIoViewChouMa::ProfitText(float fPrice, float fRatio) const
{
  const CString format = ChouMaTwoStage(L"IoViewChouMa_676_0", L"%%0.%df处获利盘: %%0.2f%%%%", Decimals(), 1);
  // The ratio is a fraction and is turned into percent here: price 10.5 and ratio 0.25 with 2
  // decimals read "10.50处获利盘: 25.00%".
  return CString::Formatted(format.GetString(), fPrice, fRatio * 100.0f);
}

CString CIoViewChouMa::DateText() const
{
  const CString format = GetCheckedFormatText(L"IoViewChouMa_724_0", L"成本分布, 日期: %04d/%02d/%02d");
  // The bar time's own fields: bar times are the exchange's clock.
  return CString::Formatted(format.GetString(), m_TimeCursor.GetYear(), m_TimeCursor.GetMonth(), m_TimeCursor.GetDay());
}

CString CIoViewChouMa::LegendText(int iPeriod, float fRatio) const
{
  // One key serves both legends in the table; mode 2 reads its own key so each keeps its default.
  const CString format = m_iMode == 2 ? GetCheckedFormatText(L"IoViewChouMa_756_1", L"%d日内成本: %0.2f%%")
                                      : GetCheckedFormatText(L"IoViewChouMa_756_0", L"%d日前成本: %0.2f%%");
  return CString::Formatted(format.GetString(), iPeriod, fRatio * 100.0f);
}

// ---- figures ----------------------------------------------------------------------------------------------

int CIoViewChouMa::LevelX(float fVolume, float fMinVol, float fMaxVol) const
{
  const int W = m_rectChart.Width();
  // Without a spread of volumes there is no scale, and the division below would be by zero.
  if (!(fMaxVol > fMinVol)) return m_rectChart.left;
  // The smallest visible volume maps to the left edge and the largest to 8 pixels short of the
  // right one. For left 0, width 208 and volumes from 100 to 300, a volume of 200 lands at 100. A
  // period's level may hold less than fMinVol; its point then lies left of the chart, where
  // DrawAll's clip cuts it.
  return m_rectChart.left + (int)((double)(fVolume - fMinVol) * (W - 8) / (double)(fMaxVol - fMinVol));
}

int CIoViewChouMa::PriceToY(float fPrice) const
{
  int y = 0;
  // The chart's own axis is preferred so that the heights match the chart beside it. Without a
  // usable axis the price is placed linearly: top 50, height 300 and range 10 to 20 put price 15
  // at 50 + 300 * 5 / 10 = 200.
  if (m_Axis.IsValid() && m_Axis.PriceToY(m_rectChart, fPrice, y, FALSE)) return y;
  if (!(m_fMaxPrice > m_fMinPrice)) return m_rectChart.top;
  return m_rectChart.top + (int)((double)m_rectChart.Height() * (m_fMaxPrice - fPrice) / (m_fMaxPrice - m_fMinPrice));
}

float CIoViewChouMa::CalcProfitRatio(float fPrice, double dDivisor) const
{
  auto it = m_mapChouMa.find(0);
  if (it == m_mapChouMa.end() || it->second.empty() || m_aKLines.IsEmpty()) return 0.0f;
  double below = 0, total = 0;
  bool all = true;
  for (const T_ChouMaItem& item : it->second)
  {
    total += item.m_fVolume;
    // Chips bought exactly at fPrice count as being in profit.
    if (item.m_fPrice <= fPrice) below += item.m_fVolume;
    else all = false;
  }
  if (total <= 0) return 0.0f;
  // Answered apart because the divisor is at least 1 and can exceed the total: with chips of 0.4
  // in all, the division would give 0.4 although each of them is in profit.
  if (all) return 1.0f;
  return (float)(below / dDivisor);
}

void CIoViewChouMa::CalcCostRange(double dDivisor, float p, float& fLow, float& fHigh) const
{
  fLow = fHigh = 0.0f;
  auto it = m_mapChouMa.find(0);
  if (it == m_mapChouMa.end()) return;
  const CChouMaLevels& levels = it->second;
  // The share outside the range is split evenly between both ends: p = 0.7 leaves 0.15 above and
  // 0.15 below.
  const double edge = (1.0 - p) / 2.0;
  double run = 0;
  // Relies on levels in ascending price order, so the reverse walk finds the upper bound. For
  // volumes 10, 20, 40, 20, 10 at prices 1 to 5 and divisor 100, the running share goes 0.1, 0.3
  // and passes 0.15 at price 4; the forward walk below stops at price 2 in the same way.
  for (auto l = levels.rbegin(); l != levels.rend(); ++l)
  {
    run += l->m_fVolume;
    if (run / dDivisor >= edge)
    {
      fHigh = l->m_fPrice;
      break;
    }
  }
  run = 0;
  for (const T_ChouMaItem& l : levels)
  {
    run += l.m_fVolume;
    if (run / dDivisor >= edge)
    {
      fLow = l.m_fPrice;
      break;
    }
  }
}

CIoViewChouMa::T_ChouMaFigures CIoViewChouMa::CalcFigures() const
{
  T_ChouMaFigures f;
  auto it = m_mapChouMa.find(0);
  if (it == m_mapChouMa.end()) return f;
  const CChouMaLevels& levels = it->second;
  float maxVol = -FLT_MAX, minVol = FLT_MAX;
  for (const T_ChouMaItem& l : levels)
  {
    f.dTotal += l.m_fVolume;
    // The total takes in all levels, but the volume extremes only those inside the chart's price
    // range, so the profile uses the full width for what can be seen.
    if (l.m_fPrice >= m_fMinPrice && l.m_fPrice <= m_fMaxPrice)
    {
      maxVol = std::max(maxVol, l.m_fVolume);
      minVol = std::min(minVol, l.m_fVolume);
    }
  }
  // No level in range leaves the extremes crossed; both become 0, and DrawAll then draws no
  // profile.
  if (maxVol < minVol) maxVol = minVol = 0.0f;
  f.fMaxVol = maxVol;
  f.fMinVol = minVol;
  // Never below 1, so the shares can be computed even when there are no chips.
  f.dDivisor = std::max(f.dTotal, 1.0);
  // Tells DrawAll whether any period holds chips; if none does, modes 1 and 2 show the split main
  // shape.
  for (const auto& [N, list] : m_mapChouMa)
    if (N != 0)
      for (const T_ChouMaItem& l : list) f.dOthers += l.m_fVolume;

  if (!m_aKLines.IsEmpty())
  {
    f.fCurrent = CurrentPrice();
    f.fProfit = CalcProfitRatio(f.fCurrent, f.dDivisor);
  }
  double run = 0;
  const CChouMaLevels::const_reverse_iterator none = levels.rend();
  CChouMaLevels::const_reverse_iterator average = none;
  // Comes down from the highest price until half of all chips are passed, so the average cost
  // shown is a median and not a weighted mean. With volumes 10, 20, 40, 20, 10 at prices 1 to 5
  // the sum runs 10, 30, 70 and stops at price 3.
  for (auto l = levels.rbegin(); l != levels.rend(); ++l)
  {
    run += l->m_fVolume;
    if (run >= f.dTotal / 2.0)
    {
      average = l;
      break;
    }
  }
  if (average != none) f.fAverage = average->m_fPrice;
  if (m_fMaxPrice > m_fMinPrice)
    f.yAverage = m_rectChart.top + (int)((double)m_rectChart.Height() * (m_fMaxPrice - f.fAverage) /
                                         (double)(m_fMaxPrice - m_fMinPrice));
  // The average line ends on the contour of the profile at that level. Without a volume scale or
  // an average level it ends at half the usable width, for example 100 pixels from the left at a
  // width of 208.
  f.xAverage = maxVol > minVol && average != none ? LevelX(average->m_fVolume, minVol, maxVol)
                                                 : m_rectChart.left + (m_rectChart.Width() - 8) / 2;
  return f;
}

float CIoViewChouMa::CurrentPrice() const
{
  if (m_aKLines.IsEmpty()) return 0.0f;
  int k = FindKLineAtOrBefore(m_TimeCursor);
  // The same fallback to the newest bar as in RecalcChouMa, so that price and distribution belong
  // to one bar.
  if (k < 0) k = (int)m_aKLines.GetSize() - 1;
  const CKLine& bar = m_aKLines[k];
  return IsAveragePriceKind(GetMerchKind(m_pMerchXml)) ? bar.m_fPriceAvg : bar.m_fPriceClose;
}

int CIoViewChouMa::StatisticsLineCount() const
{
  // Two cost ranges, the average cost, the profit at the cursor, the profit bar and the date; in modes 1 and 2
  // a legend line for every period other than 0.
  int lines = 6;
  // Counted from the computed map and not from the settings, because DrawAll writes one legend per
  // map entry. Six periods beside 0 make 12 lines.
  if (m_iMode == 1 || m_iMode == 2)
    for (const auto& entry : m_mapChouMa)
      if (entry.first != 0) ++lines;
  return lines;
}

int CIoViewChouMa::StatisticsTop(const CRect& client, int K) const { return client.bottom - StatisticsLineCount() * K; }

int CIoViewChouMa::GetStatisticsTop()
{
  if (!GetSafeHwnd()) return 0;
  CRect client;
  GetClientRect(&client);
  CClientDC dc(this);
  // The pitch of line height plus 3 must equal the one in DrawAll and DrawProfitLine, or the top
  // found here would not match the painted lines.
  return StatisticsTop(client, LineHeight(&dc) + 3);
}

// ---- paint ------------------------------------------------------------------------------------------------

void CIoViewChouMa::OnPaint(CDC* pDC)
{
  if (!IsWindowVisible() || !pDC) return;
  // During a splitter drag or inside a collapsed pane nothing is drawn and redrawing is switched
  // off; the next ordinary paint releases the lock before it draws.
  if (IsParentInSplitDrag() || IsHideInCollapsedPane())
  {
    LockRedraw();
    return;
  }
  UnLockRedraw();
  DrawAll(pDC);
}

void CIoViewChouMa::DrawAll(CDC* pDC)
{
  ++m_iFullPaints;
  CRect client;
  GetClientRect(&client);
  const COLORREF back = GetIoViewColor(ESCBackground);
  // The whole client area must be filled here, because OnEraseBkgnd erases nothing.
  pDC->FillSolidRect(&client, back);
  if (m_bActive) pDC->FillSolidRect(3, 3, 2, 2, GetIoViewColor(ESCVolume));

  CFont* oldFont = pDC->SelectObject(GetIoViewFontObject(ESFNormal));
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  if (m_pMerchXml)
  {
    pDC->SetTextColor(GetIoViewColor(ESCVolume));
    CRect title = m_rectTitle;
    title.left += 2;
    title.top += 2;
    pDC->DrawText(m_pMerchXml->m_StrCode, &title, DT_SINGLELINE);
  }
  m_Images.SetBkColor(back);
  for (int i = 0; i < 4; ++i)
  {
    if (i == m_iMode)
    {
      CRect frame = m_aRectButtons[i];
      // Filled one pixel larger than the button and before the picture, which covers all but a
      // thin border that marks the current mode.
      frame.InflateRect(1, 1);
      pDC->FillSolidRect(&frame, GetIoViewColor(ESCChartAxisLine));
    }
    m_Images.DrawEx(pDC, i, m_aRectButtons[i].TopLeft(), m_aRectButtons[i].Size(), back, CLR_DEFAULT, ILD_NORMAL);
  }

  // The DC belongs to the caller, so the early returns below as well as the normal end use this to
  // put its font and background mode back.
  auto finish = [&]() {
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldFont);
  };
  // Work put off by new bars or a hidden window is done here. If the flag is still set afterwards,
  // the chart rectangle or price range is missing, and the picture ends with title and buttons.
  if (m_bRecalcPending) RecalcChouMa();
  if (m_bRecalcPending)
  {
    finish();
    return;
  }
  auto mainIt = m_mapChouMa.find(0);
  if (!(m_fMaxPrice > m_fMinPrice) || m_mapChouMa.empty() || mainIt == m_mapChouMa.end() || mainIt->second.empty())
  {
    finish();
    return;
  }
  const T_ChouMaFigures f = CalcFigures();
  T_ChouMaSetting setting;
  GetChouMaSetting(setting);
  const int K = LineHeight(pDC) + 3;

  // The profiles are clipped to the chart rectangle only: where it reaches down beside the statistics lines,
  // the lines are written over the profile.
  if (!m_rectChart.IsRectEmpty())
  {
    // Saved so that the clip ends with the profiles; the statistics lines must be able to write
    // outside the chart rectangle.
    pDC->SaveDC();
    pDC->IntersectClipRect(&m_rectChart);
    if (f.fMaxVol > f.fMinVol)
    {
      // The main shape is laid down in one colour and the period profiles go over it. Far periods
      // are drawn in rising order: chips older than 100 days are part of those older than 5, so
      // the smaller profile comes later and stays visible.
      if (m_iMode == 1 && f.dOthers > 0)
      {
        DrawChouMaShape(pDC, mainIt->second, f.fMinVol, f.fMaxVol, f.fCurrent, f.yAverage, f.xAverage, false);
        // Seven entries including 0 make six profiles with five colour steps between them, hence
        // the size less 2.
        CColorGradient gradient(KFarStart, KFarEnd, (int)setting.m_aFarCycles.size() - 2, TRUE);
        for (const auto& [N, list] : m_mapChouMa)
          if (N != 0) DrawPeriodProfile(pDC, list, f.fMinVol, f.fMaxVol, gradient.Next());
      }
      else if (m_iMode == 2 && f.dOthers > 0)
      {
        DrawChouMaShape(pDC, mainIt->second, f.fMinVol, f.fMaxVol, f.fCurrent, f.yAverage, f.xAverage, false);
        CColorGradient gradient(KNearStart, KNearEnd, (int)setting.m_aNearCycles.size() - 2, TRUE);
        // Reversed against mode 1, since here the chips of a short period are part of those of a
        // longer one and must be painted last.
        for (auto it = m_mapChouMa.rbegin(); it != m_mapChouMa.rend(); ++it)
          if (it->first != 0) DrawPeriodProfile(pDC, it->second, f.fMinVol, f.fMaxVol, gradient.Next());
      }
      else
        DrawChouMaShape(pDC, mainIt->second, f.fMinVol, f.fMaxVol, f.fCurrent, f.yAverage, f.xAverage, true);
    }
    pDC->RestoreDC(-1);
  }

  // Statistics lines from the bottom up.
  CRect text = client;
  text.left += 3;
  pDC->SetTextColor(GetIoViewColor(ESCText));
  // Each call writes at the bottom of the remaining area and then raises that bottom by one pitch.
  // The order of the calls is therefore the layout, counted from the lowest line.
  auto line = [&](const CString& s) {
    pDC->DrawText(s, &text, DT_SINGLELINE | DT_BOTTOM);
    text.bottom -= K;
  };
  const bool bars = !m_aKLines.IsEmpty();
  for (float p : {0.7f, 0.9f})
  {
    float lo = 0, hi = 0;
    CalcCostRange(f.dDivisor, p, lo, hi);
    line(CostRangeText(p, lo, hi));
  }
  line(AverageText(bars ? f.fAverage : 0.0f));
  // This has to remain the fourth line from the bottom: DrawProfitLine repaints it alone at a
  // fixed distance of three lines.
  line(ProfitText(m_fCursorPrice, bars ? CalcProfitRatio(m_fCursorPrice, f.dDivisor) : 0.0f));

  // The profit bar.
  const CString label = CLanguage::Instance()->GetText(L"IoViewChouMa_693_0", L"获利比例: ");
  pDC->DrawText(label, &text, DT_SINGLELINE | DT_BOTTOM);
  CRect bar(text.left + pDC->GetTextExtent(label).cx, text.bottom - K, client.right - 10, text.bottom);
  // In a narrow window the label can leave no room, and the bar is then omitted while its line is
  // still used up below.
  if (bar.right > bar.left)
  {
    const float R = bars ? f.fProfit : 0.0f;
    CBrush loss(GetIoViewColor(ESCGuideLine1)), profit(GetIoViewColor(ESCGuideLine2));
    pDC->FrameRect(&bar, &loss);
    CRect share = bar;
    // The added pixel keeps a sliver visible at ratio 0, and the minimum holds ratio 1 inside the
    // bar. A bar 200 wide at 0.25 gets a share of 51 pixels.
    share.right = std::min(bar.right, bar.left + (int)((float)bar.Width() * R + 1.0f));
    pDC->FrameRect(&share, &profit);
    pDC->DrawText(CString::Formatted(L"%0.1f%%", R * 100.0f), &bar, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  }
  text.bottom -= K;
  line(DateText());

  if (m_iMode == 1 || m_iMode == 2)
  {
    const std::vector<int32_t>& list = m_iMode == 1 ? setting.m_aFarCycles : setting.m_aNearCycles;
    // The legends below run from the longest period to the shortest. Mode 1 painted its profiles
    // the other way round, so its gradient is reversed here to give each legend the colour of its
    // profile; mode 2 painted in this same order and keeps its direction.
    CColorGradient gradient(m_iMode == 1 ? KFarEnd : KNearStart, m_iMode == 1 ? KFarStart : KNearEnd,
                            (int)list.size() - 2, TRUE);
    // Measured from a sample text with a three-digit period, so that all boxes have one width and
    // their left edges align.
    const int boxWidth =
        pDC->GetTextExtent(CLanguage::Instance()->GetText(L"IoViewChouMa_739_0", L" 999日前比率: 100.0% ")).cx + 10;
    for (auto it = m_mapChouMa.rbegin(); it != m_mapChouMa.rend(); ++it)
    {
      if (it->first == 0) continue;
      double sum = 0;
      for (const T_ChouMaItem& l : it->second) sum += l.m_fVolume;
      CRect box(client.right - 10 - boxWidth, text.bottom - K + 1, client.right - 10, text.bottom - 1);
      pDC->FillSolidRect(&box, gradient.Next());
      pDC->SetTextColor(GetIoViewColor(ESCBackground));
      CRect inner = box;
      inner.right -= 3;
      // The share is taken of all chips in the main distribution, not of the periods' sum; periods
      // overlap, so the legends need not add up to 100%.
      pDC->DrawText(LegendText(it->first, (float)(sum / f.dDivisor)), &inner, DT_SINGLELINE | DT_BOTTOM | DT_RIGHT);
      text.bottom -= K;
    }
  }
  finish();
}

void CIoViewChouMa::DrawPeriodProfile(CDC* pDC, const CChouMaLevels& levels, float fMinVol, float fMaxVol,
                                      COLORREF clr)
{
  std::vector<POINT> points;
  points.reserve(levels.size() + 3);
  // Goes from high to low price, so the points run down the chart and form one contour.
  for (auto l = levels.rbegin(); l != levels.rend(); ++l)
    if (l->m_fPrice >= m_fMinPrice && l->m_fPrice <= m_fMaxPrice)
      points.push_back(POINT{LevelX(l->m_fVolume, fMinVol, fMaxVol), PriceToY(l->m_fPrice)});
  if (points.empty()) return;
  const int L = m_rectChart.left;
  // One point on the left edge at each end closes the outline there. With L = 0 the contour
  // (40,60), (80,70) becomes (0,60), (40,60), (80,70), (0,70).
  points.insert(points.begin(), POINT{L, points.front().y});
  points.push_back(POINT{L, points.back().y});
  CPen pen(PS_SOLID, 1, clr);
  CBrush brush(clr);
  CPen* oldPen = pDC->SelectObject(&pen);
  CBrush* oldBrush = pDC->SelectObject(&brush);
  pDC->BeginPath();
  pDC->Polygon(points.data(), (int)points.size());
  pDC->EndPath();
  pDC->StrokeAndFillPath();
  // The caller's objects go back before the local pen and brush are destroyed, as a GDI object
  // should not be deleted while selected.
  pDC->SelectObject(oldBrush);
  pDC->SelectObject(oldPen);
}

void CIoViewChouMa::DrawChouMaShape(CDC* pDC, const CChouMaLevels& levels, float fMinVol, float fMaxVol,
                                    float fCurrent, int yAverage, int xAverage, bool bSplit)
{
  if (!(m_fMaxPrice > m_fMinPrice) || m_mapChouMa.empty() || levels.empty() || fMaxVol < fMinVol) return;
  std::vector<POINT> loss, profit;
  loss.reserve(levels.size() + 2);
  profit.reserve(levels.size() + 2);
  for (auto l = levels.rbegin(); l != levels.rend(); ++l)
  {
    if (!(l->m_fPrice >= m_fMinPrice && l->m_fPrice <= m_fMaxPrice)) continue;
    const POINT pt{LevelX(l->m_fVolume, fMinVol, fMaxVol), PriceToY(l->m_fPrice)};
    // With a current price of 12, levels at 10, 11 and 12 go to profit, 13 and 14 to loss. Without
    // the split all levels land in the loss list, so the shape is a single polygon in that colour.
    if (bSplit && l->m_fPrice <= fCurrent) profit.push_back(pt);
    else loss.push_back(pt);
  }
  const int L = m_rectChart.left;
  CPen pen(PS_SOLID, 1, GetIoViewColor(ESCGuideLine1));
  CPen* oldPen = pDC->SelectObject(&pen);
  // A hatch brush paints its gaps in the background colour unless the mode is transparent; here
  // what lies beneath must show through.
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  auto fill = [&](std::vector<POINT>& points, COLORREF clr) {
    if (points.empty()) return;
    points.insert(points.begin(), POINT{L, points.front().y});
    points.push_back(POINT{L, points.back().y});
    CBrush hatch(HS_HORIZONTAL, clr);
    CBrush* oldBrush = pDC->SelectObject(&hatch);
    pDC->BeginPath();
    pDC->Polygon(points.data(), (int)points.size());
    pDC->EndPath();
    pDC->FillPath();
    pDC->SelectObject(oldBrush);
  };
  fill(loss, GetIoViewColor(ESCGuideLine1));
  fill(profit, GetIoViewColor(ESCGuideLine2));
  pDC->SetBkMode(oldMode);
  // An average at or above the chart's upper edge gets no line; one below the lower edge is cut by
  // the clip set in DrawAll.
  if (yAverage > m_rectChart.top)
  {
    CPen avg(PS_SOLID, 1, GetIoViewColor(ESCGuideLine3));
    pDC->SelectObject(&avg);
    pDC->MoveTo(L, yAverage);
    pDC->LineTo(xAverage, yAverage);
  }
  pDC->SelectObject(oldPen);
}

void CIoViewChouMa::DrawProfitLine(CDC* pDC)
{
  auto it = m_mapChouMa.find(0);
  if (!(m_fMaxPrice > m_fMinPrice) || it == m_mapChouMa.end() || it->second.empty() || !GetSafeHwnd()) return;
  ++m_iProfitLineDraws;
  std::unique_ptr<CClientDC> own;
  if (!pDC)
  {
    // SetCursorPrice passes null, as it draws outside a paint; the window's DC is then owned here
    // and released on return.
    own = std::make_unique<CClientDC>(this);
    pDC = own.get();
  }
  CRect client;
  GetClientRect(&client);
  CFont* oldFont = pDC->SelectObject(GetIoViewFontObject(ESFNormal));
  const int K = LineHeight(pDC) + 3;
  CRect text = client;
  text.left += 3;
  // Skips the two cost ranges and the average cost. For a client bottom of 600 and K = 18 the band
  // runs from 528 to 546.
  text.bottom = client.bottom - 3 * K;
  // The old text must be erased first, since the new one is written with a transparent background
  // and would otherwise mix with it.
  pDC->FillSolidRect(CRect(text.left, text.bottom - K, text.right, text.bottom), GetIoViewColor(ESCBackground));
  double total = 0;
  for (const T_ChouMaItem& l : it->second) total += l.m_fVolume;
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(GetIoViewColor(ESCText));
  // Uses the same divisor as CalcFigures, the total but at least 1, so this line shows the figure
  // a full paint would.
  pDC->DrawText(ProfitText(m_fCursorPrice, CalcProfitRatio(m_fCursorPrice, std::max(total, 1.0))), &text,
                DT_SINGLELINE | DT_BOTTOM);
  pDC->SetBkMode(oldMode);
  pDC->SelectObject(oldFont);
}
