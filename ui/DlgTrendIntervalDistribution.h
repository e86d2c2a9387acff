#pragma once
// CDlgTrendIntervalDistribution: the price-volume distribution page of the interval analysis. One row per traded
// price, the lowest at the bottom: the seller-initiated volume at that price as a red bar from the middle to the
// left, the buyer-initiated volume as a green bar to the right, each scaled to the largest volume of its side;
// the price is written in a label column on the left, skipping labels that would overlap the one below.
// Nothing is drawn unless both sides traded.
//
// Runs on the UI thread.

#include <map>
#include <utility>

#include "platform/gui/Wnd.h"

// Price -> (seller-initiated volume, buyer-initiated volume) at that price.
typedef std::map<float, std::pair<float, float>> T_IntervalPriceVolumes;

class CDlgTrendIntervalDistribution : public CWnd
{
public:
  // Rows are at most this high; the room left is spread as gaps between them.
  static constexpr int KMaxRowHeight = 20;
  static constexpr int KRightMargin = 20;

  BOOL Create(const RECT& rect, CWnd* pParent, UINT nID);
  // The figures to draw (copied); the window repaints.
  void SetDistribution(const T_IntervalPriceVolumes& prices, float fMaxSell, float fMaxBuy);

  // The rectangle the bars share (client coordinates): without the label column and the right margin, inside
  // the frame. Empty before the first paint.
  const CRect& GetBarsRect() const { return m_rectBars; }
  // The middle of the bars: sell bars end here on the right, buy bars start here.
  int GetMiddleX() const { return m_rectBars.left + m_rectBars.Width() / 2; }

  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }

private:
  T_IntervalPriceVolumes m_mapPrices;
  float m_fMaxSell = 0.0f;
  float m_fMaxBuy = 0.0f;
  CRect m_rectBars;
};
