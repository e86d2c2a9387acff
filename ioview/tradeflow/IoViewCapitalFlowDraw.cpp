// The capital-flow panel's layout, drawing and day switch.
#include <algorithm>
#include <cmath>

#include "chart/MemDCEx.h"
#include "common/Language.h"
#include "ioview/IoViewManager.h"
#include "ioview/tradeflow/IoViewCapitalFlow.h"
#include "platform/gui/Brush.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/Pen.h"

namespace {

constexpr COLORREF kCapitalFlowWhite = RGB(255, 255, 255);
// The disc is 150 across, exactly kPieBand, and RecalcLayout gives the comparison section the
// sample text's height plus 160. That leaves the text height plus 10 for the caption, so a change
// to one of these three numbers needs the other two checked.
constexpr int kPieRadius = 75;
constexpr int kPieBand = 150;  // the pie's square at the bottom of the comparison rectangle

// Looks the text up again at each call, so a language change shows at the next paint. The Chinese
// default goes with the key.
CString CapitalFlowText(const wchar_t* key, const wchar_t* def) { return CLanguage::Instance()->GetText(key, def); }

// Measures in the given font and puts the previous one back, so it can be called in the middle of
// drawing without changing the font of the text that follows.
int TextHeight(CDC* pDC, CFont* pFont, const CString& text)
{
  CFont* old = pDC->SelectObject(pFont);
  const int h = pDC->GetTextExtent(text).cy;
  pDC->SelectObject(old);
  return h;
}

}  // namespace

// Works from top to bottom, with work.top moving down past each section. For a client height of
// 600 and a sample height of 16, the switch ends at 26, the comparison takes 36 to 212, the detail
// 212 to 405 and the net amount 405 to 598.
void CIoViewCapitalFlow::RecalcLayout()
{
  // All five are emptied before the first early return. A window that is missing or too small then
  // leaves no rectangle of an older layout, and DrawPanel and OnLButtonDown skip the empty ones.
  m_rectTitle.SetRectEmpty();
  m_rectDaySwitch.SetRectEmpty();
  m_rectCompare.SetRectEmpty();
  m_rectDetail.SetRectEmpty();
  m_rectNet.SetRectEmpty();
  if (!GetSafeHwnd()) return;
  CRect work;
  GetClientRect(&work);
  work.DeflateRect(2, 2);
  if (work.Width() < 1 || work.Height() < 1) return;

  CClientDC dc(this);
  CFont* old = dc.SelectObject(GetIoViewFontObject(ESFBig));
  const CSize width = dc.GetTextExtent(
      CapitalFlowText(L"IoViewCapitalFlow_687_0", L"资金流向  固定商品标  一日  五日 "));
  // The switch is sized from key 692_0 but drawn with keys 187_0 and 192_0. Translations of those
  // two that are longer than this sample do not widen the halves.
  const CSize sample = dc.GetTextExtent(L" " + CapitalFlowText(L"IoViewCapitalFlow_692_0", L"一日") + L" ");
  dc.SelectObject(old);
  // The panel is as wide as the width sample, whatever the window's width.
  work.right = work.left + width.cx;

  m_rectDaySwitch = work;
  m_rectDaySwitch.bottom = work.top + sample.cy + 8;
  m_rectDaySwitch.left = work.right - 2 * sample.cx;
  // The title gets what the switch leaves on its left. When two samples are as wide as the whole
  // panel, the title stays empty and is not drawn.
  if (m_rectDaySwitch.Width() < work.Width())
    m_rectTitle = CRect(work.left, m_rectDaySwitch.top, m_rectDaySwitch.left, m_rectDaySwitch.bottom);

  // Each section starts where the one above ends and takes its height from what is left of the window; the
  // sections stop where no height is left. A section may run past the window's bottom: the trade detail then
  // falls back to rows of a fourteenth of its height, and the net amount draws what its height holds.
  work.top = m_rectDaySwitch.bottom + 10;
  if (work.Height() < 1) return;
  const int compareHeight = sample.cy + 160;
  m_rectCompare = CRect(work.left, work.top, work.right, work.top + compareHeight);
  work.top = m_rectCompare.bottom;
  if (work.Height() < 1) return;
  // At least as high as the comparison, otherwise half of what remains. With 386 left and a
  // comparison of 176 it takes 193.
  m_rectDetail = CRect(work.left, work.top, work.right, work.top + std::max<int>(compareHeight, work.Height() / 2));
  work.top = m_rectDetail.bottom;
  if (work.Height() < 1) return;
  m_rectNet = work;
}

void CIoViewCapitalFlow::OnPaint(CDC* pDC)
{
  if (!pDC) return;
  // While the splitter is dragged or the pane is collapsed, nothing is drawn and redraw is locked.
  // Both lock calls return at once when the state is already right, so calling them on every paint
  // sends no extra message.
  if (IsParentInSplitDrag() || IsHideInCollapsedPane())
  {
    LockRedraw();
    return;
  }
  UnLockRedraw();
  CRect client;
  GetClientRect(&client);
  CMemDCEx mem(pDC, &client, FALSE);
  DrawPanel(&mem);
  mem.Flush();
}

// Uses the rectangles of the last RecalcLayout and measures no sections itself, so the layout has
// to be current before a call. The section functions leave their own fonts and text colours
// selected, and each one sets what it needs.
void CIoViewCapitalFlow::DrawPanel(CDC* pDC)
{
  ++m_iPaints;
  CRect client;
  GetClientRect(&client);
  // Must cover the whole client area, because OnEraseBkgnd erases nothing and the sections paint
  // only their own parts.
  pDC->FillSolidRect(&client, GetIoViewColor(ESCBackground));
  if (m_bActive) pDC->FillSolidRect(3, 3, 2, 2, GetIoViewColor(ESCVolume));
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  CFont* oldFont = pDC->SelectObject(GetIoViewFontObject(ESFBig));
  if (!m_rectTitle.IsRectEmpty()) DrawTitle(pDC);
  if (!m_rectDaySwitch.IsRectEmpty()) DrawDaySwitch(pDC);
  CPen axis(PS_SOLID, 0, GetIoViewColor(ESCChartAxisLine));
  CPen* oldPen = pDC->SelectObject(&axis);
  pDC->MoveTo(client.left, m_rectDaySwitch.bottom);
  pDC->LineTo(client.right, m_rectDaySwitch.bottom);
  // The pen is a local object, so it is deselected before it is destroyed. The brushes and pens in
  // the sections follow the same rule.
  pDC->SelectObject(oldPen);
  if (!m_rectCompare.IsRectEmpty()) DrawCompare(pDC);
  if (!m_rectDetail.IsRectEmpty() && m_rectDetail.Height() > 0) DrawDetail(pDC);
  if (!m_rectNet.IsRectEmpty() && m_rectNet.Height() > 0) DrawNet(pDC);
  // Puts back the font from before the first section, whichever font the last section left
  // selected.
  pDC->SelectObject(oldFont);
  pDC->SetBkMode(oldMode);
}

void CIoViewCapitalFlow::DrawTitle(CDC* pDC)
{
  pDC->SelectObject(GetIoViewFontObject(ESFBig));
  pDC->SetTextColor(GetIoViewColor(ESCVolume));
  CString name;
  if (const T_IoViewObject* record = CIoViewManager::GetIoViewObject(this)) name = record->m_StrLongName;
  CRect band = m_rectTitle;
  pDC->DrawText(name, &band, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  // The merchandise name starts where the view's name ends. Without a record for the view the name
  // is empty and the merchandise starts at the left edge.
  band.left += pDC->GetTextExtent(name).cx;
  if (m_pMerchXml) DrawMerchNameWithMark(pDC, m_pMerchXml, band, FALSE, nullptr);
}

void CIoViewCapitalFlow::DrawDaySwitch(CDC* pDC)
{
  // In the font last selected: the big font, which the title selected too.
  CRect left = m_rectDaySwitch, right = m_rectDaySwitch;
  // The same midpoint as in OnLButtonDown, so the half that is clicked is the half that is drawn.
  // Both must change together.
  left.right = right.left = m_rectDaySwitch.left + m_rectDaySwitch.Width() / 2;
  const COLORREF current = GetIoViewColor(ESCVolume), other = GetIoViewColor(ESCText);
  pDC->SetTextColor(m_iDayMode == EDayModeOne ? current : other);
  pDC->DrawText(CapitalFlowText(L"IoViewCapitalFlow_187_0", L"一日"), &left, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  pDC->SetTextColor(m_iDayMode == EDayModeFive ? current : other);
  pDC->DrawText(CapitalFlowText(L"IoViewCapitalFlow_192_0", L"五日"), &right, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// Fills the whole disc in the fall colour for sell, then fills the buy sector over it in the rise
// colour through a clip. Buy 30000 against sell 10000 gives a sweep of 270 degrees and the texts
// "3(75%)" and "1(25%)", counted in ten thousands.
void CIoViewCapitalFlow::DrawCompare(CDC* pDC)
{
  float buy = 0, sell = 0;
  for (int c = 0; c < 4; ++c)
  {
    buy += m_Shown.m_fBuyVolume[c];
    sell += m_Shown.m_fSellVolume[c];
  }
  const float unit = sell >= 10000 ? 10000.0f : 1.0f;
  float total = buy + sell;
  float pieBuy = buy;
  // Avoids a division by zero. The replaced values give a sweep of 180 degrees, while buy and sell
  // themselves stay 0, so both texts read "0(0%)".
  if (total == 0)
  {
    // Nothing traded: half and half, the texts keep their zeros.
    total = 2;
    pieBuy = 1;
  }
  const CString unitText = unit > 1 ? CapitalFlowText(L"IoViewCapitalFlow_223_1", L"万") : CString();
  CRect caption = m_rectCompare;
  caption.bottom -= kPieBand;
  pDC->SelectObject(GetIoViewFontObject(ESFBig));
  pDC->SetTextColor(GetIoViewColor(ESCText));
  pDC->DrawText(CompareCaption(unitText), &caption, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);

  const CRect band(m_rectCompare.left, m_rectCompare.bottom - kPieBand, m_rectCompare.right, m_rectCompare.bottom);
  const CPoint centre((band.left + band.right) / 2, (band.top + band.bottom) / 2);
  const CRect square(centre.x - kPieRadius, centre.y - kPieRadius, centre.x + kPieRadius, centre.y + kPieRadius);
  CBrush fall(GetIoViewColor(ESCFall)), rise(GetIoViewColor(ESCRise));
  CPen outline(PS_SOLID, 1, GetIoViewColor(ESCBackground));
  CPen* oldPen = pDC->SelectObject(&outline);
  CBrush* oldBrush = pDC->SelectObject(&fall);
  pDC->Ellipse(&square);
  const double degrees = (double)pieBuy * 360.0 / (double)total;
  if (degrees > 0)
  {
    // The buy sector from three o'clock counter-clockwise, closed through the centre, as the clip of a second
    // fill of the disc. A sweep of nothing would meet the start radial again and fill the whole disc.
    const double rad = degrees * M_PI / 180.0;
    // Screen y grows downwards, so the sine is subtracted to turn counter-clockwise. At 270
    // degrees the end point is 75 pixels straight below the centre.
    const CPoint end(centre.x + (int)std::lround(kPieRadius * std::cos(rad)),
                     centre.y - (int)std::lround(kPieRadius * std::sin(rad)));
    const int saved = pDC->SaveDC();
    pDC->BeginPath();
    // Starts the path at the arc's own start point, because ArcTo first draws a line from the
    // current position to it.
    pDC->MoveTo(square.right, centre.y);
    if (degrees >= 360.0)
      pDC->ArcTo(&square, CPoint(square.right, centre.y), CPoint(square.right, centre.y));
    else
      pDC->ArcTo(&square, CPoint(square.right, centre.y), end);
    pDC->LineTo(centre.x, centre.y);
    pDC->CloseFigure();
    pDC->EndPath();
    pDC->SelectClipPath(RGN_AND);
    pDC->SelectObject(&rise);
    pDC->Ellipse(&square);
    // Removes the clip and brings back the fall brush. Without it the texts below would be cut to
    // the buy sector.
    pDC->RestoreDC(saved);
  }
  pDC->SelectObject(oldBrush);
  pDC->SelectObject(oldPen);

  pDC->SelectObject(GetIoViewFontObject(ESFNormal));
  pDC->SetTextColor(kCapitalFlowWhite);
  // The buy text stands right of the centre above the middle line, where the buy sector begins,
  // and the sell text stands below it.
  const CString upperText = CString::Formatted(L"%0.0f(%0.0f%%)", buy / unit, buy * 100.0f / total);
  const CString lowerText = CString::Formatted(L"%0.0f(%0.0f%%)", sell / unit, sell * 100.0f / total);
  CRect upper(centre.x + 10, square.top, square.right, centre.y - 4);
  CRect lower(centre.x + 10, centre.y + 4, square.right, square.bottom);
  pDC->DrawText(upperText, &upper, DT_LEFT | DT_BOTTOM | DT_SINGLELINE | DT_NOCLIP);
  pDC->DrawText(lowerText, &lower, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOCLIP);
}

void CIoViewCapitalFlow::DrawDetail(CDC* pDC)
{
  float values[8];
  // Starts at 1 so that the bar scale is never zero when nothing was traded.
  float max = 1;
  for (int c = 0; c < 4; ++c)
  {
    values[2 * c] = m_Shown.m_fBuyVolume[c];
    values[2 * c + 1] = m_Shown.m_fSellVolume[c];
    max = std::max({max, values[2 * c], values[2 * c + 1]});
  }
  const float unit = max >= 10000 ? 10000.0f : 1.0f;
  const CString sample = CapitalFlowText(L"IoViewCapitalFlow_310_0", L"最小高度");
  const int N = TextHeight(pDC, GetIoViewFontObject(ESFNormal), sample);
  const int B = TextHeight(pDC, GetIoViewFontObject(ESFBig), sample);
  const int height = m_rectDetail.Height();
  const int minimum = B + (N + 2) * 8 + 10;
  // Spare height is split in five: one part for the caption and one after each of the four
  // classes.
  const int gap = (height - minimum) / 5;
  // The even layout has fourteen equal rows: two for the caption, eight bars and four gaps.
  const int H = height / 14;
  int captionHeight, barHeight, classGap;
  // Even rows are used when they hold the texts, or when no spare height is left to share. With N
  // 12, B 16 and height 193, H is 13, below the 14 needed, and gap is 11. The caption then takes
  // 37, the bars 14 each and the gaps 11 each, 193 together.
  if ((H >= N + 2 && 2 * H >= B + 10) || gap < 1)
  {
    captionHeight = 2 * H;
    barHeight = H;
    classGap = H;
  }
  else
  {
    captionHeight = B + gap + 10;
    barHeight = N + 2;
    classGap = gap;
  }
  CRect caption(m_rectDetail.left, m_rectDetail.top, m_rectDetail.right, m_rectDetail.top + captionHeight);
  pDC->SelectObject(GetIoViewFontObject(ESFBig));
  pDC->SetTextColor(GetIoViewColor(ESCText));
  const CString unitText = unit > 1 ? CapitalFlowText(L"IoViewCapitalFlow_340_1", L"万") : CString();
  pDC->DrawText(DetailCaption(unitText), &caption, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);

  static const wchar_t* const kKeys[8] = {L"IoViewCapitalFlow_298_0", L"IoViewCapitalFlow_299_0",
                                          L"IoViewCapitalFlow_300_0", L"IoViewCapitalFlow_301_0",
                                          L"IoViewCapitalFlow_302_0", L"IoViewCapitalFlow_303_0",
                                          L"IoViewCapitalFlow_304_0", L"IoViewCapitalFlow_305_0"};
  static const wchar_t* const kLabels[8] = {L"超大单", L"(机构)", L"大单", L"(大户)",
                                            L"中单", L"(中户)", L"小单", L"(小户)"};
  int y = caption.bottom;
  for (int c = 0; c < 4; ++c)
  {
    for (int side = 0; side < 2; ++side)
    {
      const CRect row(m_rectDetail.left, y, m_rectDetail.right, y + barHeight);
      DrawHorizontalBar(pDC, row, CapitalFlowText(kKeys[2 * c + side], kLabels[2 * c + side]),
                        values[2 * c + side] / unit, max / unit, GetIoViewColor(side == 0 ? ESCRise : ESCFall));
      y += barHeight;
    }
    y += classGap;
  }
}

// A row is split in quarters: one for the label, two for the longest bar and the rest for the
// value. In a row 200 wide, a value of 5 against a maximum of 20 gives a bar of 25 pixels.
void CIoViewCapitalFlow::DrawHorizontalBar(CDC* pDC, CRect row, const CString& StrLabel, float fValue, float fMax,
                                           COLORREF clr)
{
  const int saved = pDC->SaveDC();
  pDC->SelectObject(GetIoViewFontObject(ESFNormal));
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(GetIoViewColor(ESCText));
  const int Q = row.Width() / 4;
  CRect label(row.left, row.top, row.left + Q - 5, row.bottom);
  pDC->DrawText(StrLabel, &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  int length = (int)(2.0f * (float)Q * fValue / (fMax == 0 ? 1.0f : fMax));
  // A zero or tiny value still shows a line one pixel wide.
  if (length < 2) length = 1;
  const CRect bar(row.left + Q, row.top + 1, row.left + Q + length, row.bottom - 1);
  // Line by line from the top: the colour at both edges, white in the middle.
  m_Gradient.Set(clr, kCapitalFlowWhite, std::max<int>(1, bar.Height() / 2), TRUE);
  // Next is called once for each line, so the gradient must be set anew for every bar. m_Gradient
  // is shared with the vertical bars.
  for (int y = bar.top; y < bar.bottom; ++y) pDC->FillSolidRect(bar.left, y, bar.Width(), 1, m_Gradient.Next());
  CRect value(bar.right + 5, row.top, row.right, row.bottom);
  pDC->DrawText(CString::Formatted(L"%0.0f", fValue), &value, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  pDC->RestoreDC(saved);
}

// One scale serves both sides of the zero line. P is the largest gain, never below 0, and M the
// largest loss, never above 0, so P - M is the span the plot has to hold.
void CIoViewCapitalFlow::DrawNet(CDC* pDC)
{
  float values[4];
  float P = 0, M = 0;
  for (int c = 0; c < 4; ++c)
  {
    values[c] = m_Shown.m_fBuyAmount[c] - m_Shown.m_fSellAmount[c];
    if (values[c] >= 0) P = std::max(P, values[c]);
    else M = std::min(M, values[c]);
  }
  const float unit = std::max(P, -M) >= 10000 ? 10000.0f : 1.0f;
  float range = P - M;
  if (range == 0) range = 1;
  const CString unitText = unit > 1 ? CapitalFlowText(L"IoViewCapitalFlow_411_1", L"万") : CString();
  const CString caption = NetCaption(unitText);
  pDC->SelectObject(GetIoViewFontObject(ESFBig));
  pDC->SetTextColor(GetIoViewColor(ESCText));
  CRect band = m_rectNet;
  band.bottom = band.top + pDC->GetTextExtent(caption).cy + 6;
  pDC->DrawText(caption, &band, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);

  CRect plot(m_rectNet.left, band.bottom + 4, m_rectNet.right, m_rectNet.bottom);
  const int labels =
      TextHeight(pDC, GetIoViewFontObject(ESFNormal), CapitalFlowText(L"IoViewCapitalFlow_434_0", L"123超大单"));
  // Takes a label height plus 3 off the top and the bottom: above for the value over the tallest
  // bar, below for the class names.
  const int shrink = (2 * labels + 6) / 2;
  plot.DeflateRect(0, shrink);
  m_rectNetPlot = plot;
  if (plot.Height() <= 0) return;

  // The line divides the height in the ratio of P to -M. With P 30000, M -10000 and a height of
  // 100 it lies 75 below the top.
  int zero = plot.top + (int)((float)plot.Height() * P / range);
  // Without a gain the line would lie on the plot's top edge. One pixel down leaves room for the
  // shortest bar of a zero value.
  if (zero == plot.top) zero += 1;
  m_iNetZeroLine = zero;
  CPen axis(PS_SOLID, 0, GetIoViewColor(ESCChartAxisLine));
  CPen* oldPen = pDC->SelectObject(&axis);
  pDC->MoveTo(plot.left, zero);
  pDC->LineTo(plot.right, zero);
  pDC->SelectObject(oldPen);

  static const wchar_t* const kKeys[4] = {L"IoViewCapitalFlow_426_0", L"IoViewCapitalFlow_427_0",
                                          L"IoViewCapitalFlow_428_0", L"IoViewCapitalFlow_429_0"};
  static const wchar_t* const kLabels[4] = {L"超大单", L"大单", L"中单", L"小单"};
  const int W = m_rectNet.Width();
  // Four gaps of a tenth and four columns of an eighth fill nine tenths of the width, which leaves
  // about a tenth free on the right.
  int left = plot.left + W / 10;
  for (int c = 0; c < 4; ++c)
  {
    const CRect column(left, plot.top, left + W / 8, plot.bottom);
    const bool positive = values[c] >= 0;
    // Each bar is scaled by the extreme of its own sign. Value and scale are divided by the same
    // unit, so the unit changes the text but not the length.
    DrawVerticalBar(pDC, column, zero, CapitalFlowText(kKeys[c], kLabels[c]), values[c] / unit,
                    (positive ? P : M) / unit, GetIoViewColor(positive ? ESCRise : ESCFall));
    left = column.right + W / 10;
  }
}

void CIoViewCapitalFlow::DrawVerticalBar(CDC* pDC, CRect column, int yZero, const CString& StrLabel, float fValue,
                                         float fScale, COLORREF clr)
{
  const int saved = pDC->SaveDC();
  pDC->SelectObject(GetIoViewFontObject(ESFNormal));
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(GetIoViewColor(ESCText));
  // The value without its sign: the colour and the side of the zero line tell it.
  const CString text = CString::Formatted(L"%0.0f", std::fabs(fValue));
  const int T = pDC->GetTextExtent(text).cy + 4;
  // Happens when the value is zero and no class has a gain, since P is then 0.
  if (fScale == 0) fScale = 1;
  CRect bar, value;
  if (fValue >= 0)
  {
    const float length = std::max(1.0f, fValue * (float)(yZero - column.top) / fScale);
    bar = CRect(column.left, yZero - (int)length, column.right, yZero);
    value = CRect(column.left, bar.top - T, column.right, bar.top);
  }
  else
  {
    // Value and scale are both negative here, so the length comes out positive. The largest loss
    // reaches the bottom of the column.
    const float length = std::max(1.0f, fValue * (float)(column.bottom - yZero) / fScale);
    // Starts one pixel below the zero line so that the line stays visible. The value goes above
    // the line, on the side the bar leaves free.
    bar = CRect(column.left, yZero + 1, column.right, yZero + 1 + (int)length);
    value = CRect(column.left, yZero - T, column.right, yZero);
  }
  // Column by column from the left: the colour at both edges, white in the middle.
  m_Gradient.Set(clr, kCapitalFlowWhite, std::max<int>(1, bar.Width() / 2), TRUE);
  for (int x = bar.left; x < bar.right; ++x) pDC->FillSolidRect(x, bar.top, 1, bar.Height(), m_Gradient.Next());
  pDC->DrawText(text, &value, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
  CRect label(column.left, column.bottom, column.right, column.bottom + T);
  pDC->DrawText(StrLabel, &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
  pDC->RestoreDC(saved);
}

void CIoViewCapitalFlow::OnLButtonDown(UINT nFlags, CPoint point)
{
  // For a switch from 100 to 180, x 139 chooses one day and x 140 five days. A click on the
  // current mode does nothing, because SetDayMode returns early.
  if (!m_rectDaySwitch.IsRectEmpty() && m_rectDaySwitch.PtInRect(point))
    SetDayMode(point.x < m_rectDaySwitch.left + m_rectDaySwitch.Width() / 2 ? EDayModeOne : EDayModeFive);
  CIoViewBase::OnLButtonDown(nFlags, point);
}
