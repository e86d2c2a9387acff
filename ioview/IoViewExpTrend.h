#pragma once
// CIoViewExpTrend: the expanded trend view, a reduced time-sharing chart of the market index that belongs to the
// merchandise its view group shows (the stock's market index, "000001" when the model has no better one). Price
// line, average line and one volume sub-chart of the current trading day; no overlays, no days, no side data.
// PageUp/PageDown step from the group's merchandise, not from the index shown.
//
// It has no view-type record: pages hold it under the type name "IoViewExpTrend", which the page reader turns
// back into this class through its run-time class.
//
// UI thread.

#include "ioview/IoViewTrend.h"

class CIoViewExpTrend : public CIoViewTrend
{
  DECLARE_DYNCREATE(CIoViewExpTrend)

public:
  enum
  {
    KTimerExpKLineRefresh = 10011,  // 60 s: rerun the K-line update inside a session
  };
  CIoViewExpTrend();

  // The group's merchandise; the view then shows its index.
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  // Per record: two day K-lines back from the day's date, the price and the day's minute K-lines.
  void RequestViewData() override;
  void OnVDataMinuteBSUpdate(CMerch*) override {}
  // The index's price: its curve title and, while they are missing, its previous prices; no redraw follows.
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  // No overlays, also not the automatic index overlay.
  bool AddCmpMerch(CMerch*, bool, bool) override { return false; }
  void RemoveCmpMerch(CMerch*) override {}
  void ClearCmpMerchs() override {}
  // The chart-view base's keys only (no days, no half session).
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // The region-menu commands it keeps: grid, indicator and self-drawing commands; no days, overlays or buttons.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  CMerch* GetPageStepMerch() const override { return m_pSrcMerch ? m_pSrcMerch : m_pMerchXml; }
  bool HasTrendExtras() const override { return false; }

  CMerch* GetSrcMerch() const { return m_pSrcMerch; }

private:
  CMerch* m_pSrcMerch = nullptr;
};
