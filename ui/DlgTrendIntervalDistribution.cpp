/*
 * Paints a two-sided bar chart from its own copy of the price map. SetDistribution stores the
 * figures and asks for a repaint; OnPaint then derives the layout from the client size, the label
 * font and the number of prices, and leaves the bar area in m_rectBars, from which GetMiddleX
 * takes the base line shared by both sides.
 */
#include "ui/DlgTrendIntervalDistribution.h"

#include "ioview/FaceScheme.h"
#include "platform/gui/Brush.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "platform/gui/SystemInfo.h"

namespace {

// One bar with its 3-D edge; nothing for an empty rectangle.
void DrawDistributionBar(CDC* pDC, const CRect& rc, COLORREF fill, COLORREF light, COLORREF dark)
{
  if (rc.Width() <= 0 || rc.Height() <= 0) return;
  pDC->FillSolidRect(&rc, fill);
  pDC->Draw3dRect(&rc, light, dark);
}

}  // namespace

BOOL CDlgTrendIntervalDistribution::Create(const RECT& rect, CWnd* pParent, UINT nID)
{
  return CWnd::Create(nullptr, L"", WS_CHILD, rect, pParent, nID);
}

void CDlgTrendIntervalDistribution::SetDistribution(const T_IntervalPriceVolumes& prices, float fMaxSell, float fMaxBuy)
{
  m_mapPrices = prices;
  m_fMaxSell = fMaxSell;
  m_fMaxBuy = fMaxBuy;
  if (GetSafeHwnd()) Invalidate(TRUE);
}

void CDlgTrendIntervalDistribution::OnPaint(CDC* pDC)
{
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
  // Keeps the divisions by the two maxima and by the row count below from meeting zero; m_rectBars
  // then stays as the last full paint left it.
  if (!(m_fMaxSell > 0.0f) || !(m_fMaxBuy > 0.0f) || m_mapPrices.empty()) return;

  CFont font;
  CFont* old = nullptr;
  if (CFaceScheme* face = CFaceScheme::Instance(); face && face->GetSysFontObject(1, font)) old = pDC->SelectObject(&font);
  // A fixed sample text sets the width of the label column, so the bars do not shift with the
  // prices shown.
  const CSize label = pDC->GetTextExtent(CString(L"200.000"));
  const int textHeight = label.cy;

  CRect bars(client.left + label.cx, client.top, client.right - KRightMargin, client.bottom);
  if (bars.Width() > 2 && bars.Height() > 2) {
    pDC->Draw3dRect(&bars, RGB(123, 123, 123), RGB(123, 123, 123));
    bars.DeflateRect(1, 1);
  }
  m_rectBars = bars;
  const int n = (int)m_mapPrices.size();
  const int height = bars.Height();
  int row = height / n;
  int gap = 0;
  int extra = 0;  // the first rows are a pixel higher, so the rows fill the height
  // With text 12 high, 400 pixels and 10 prices give 40 a row, cut to 20 with gaps of (400 - 200)
  // / 11 = 18. With 30 prices a row is 13, and the 10 pixels left over go to the first ten rows.
  if (textHeight < row && row > KMaxRowHeight) {
    row = KMaxRowHeight;
    gap = (height - n * KMaxRowHeight) / (n + 1);
  } else {
    extra = height - n * row;
  }
  const int middle = GetMiddleX();
  const int width = bars.Width();
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
  int bottom = bars.bottom - gap;
  int labelTop = client.bottom;  // the top of the label drawn last (labels never overlap)
  int i = 0;
  for (const auto& [price, volumes] : m_mapPrices) {
    const int h = row + (i < extra ? 1 : 0);
    const int top = bottom - h;
    // Half the width stands for the side's maximum: at width 300, a maximum of 60 and a volume of
    // 20 give 300 * 20 / 120 = 50 of 150 pixels.
    const int sell = (int)((double)width * volumes.first / (2.0 * m_fMaxSell));
    const int buy = (int)((double)width * volumes.second / (2.0 * m_fMaxBuy));
    DrawDistributionBar(pDC, CRect(middle - sell, top, middle, bottom), RGB(245, 0, 0), RGB(255, 0, 0), RGB(188, 0, 0));
    DrawDistributionBar(pDC, CRect(middle, top, middle + buy, bottom), RGB(0, 255, 0), RGB(0, 255, 0), RGB(0, 150, 0));
    if (bottom <= labelTop) {
      CRect text(client.left, bottom - textHeight, bars.left, bottom);
      pDC->DrawText(CString::Formatted(L"%.2f", (double)price), &text, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
      labelTop = text.top;
    }
    bottom = top - gap;
    i++;
  }
  // The font must leave the DC before the local CFont is destroyed.
  if (old) pDC->SelectObject(old);
}
