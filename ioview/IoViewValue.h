#pragma once
// CIoViewValue: the valuation panel of one merchandise: a hint line and a read-only grid of figures. For the
// two exchange indices (000001 of market 0, 399001 of market 1000) it shows the exchange's share capital,
// market values and average ratios from the hub's general finance records; for any other merchandise the
// day's price limits, its industry, circulating market value, the CDP pivot levels of the previous day bar
// and a long/short balance from the quote's active-buy and active-sell averages.
//
// Volumes of the quote are in the market's volume unit (lots of 100 shares on the mainland, shares in Hong
// Kong): the averages multiply them by the market's volume scale, so they come out per share everywhere.
//
// The view has no registry record; pages hold it by the type name "IoViewValue". UI thread only.

#include "controls/StaticSD.h"
#include "controls/XScrollBar.h"
#include "controls/grid/GridCtrlSys.h"
#include "ioview/IoViewBase.h"

class CIoViewValue : public CIoViewBase
{
  DECLARE_DYNCREATE(CIoViewValue)

public:
  CIoViewValue();
  ~CIoViewValue() override;

  static constexpr UINT KGridId = 13456;
  static constexpr UINT KHintId = 0xFFFF;
  static constexpr UINT_PTR KTimerIdFinance = 1;
  static constexpr UINT KTimerPeriodFinance = 5000;
  static constexpr int KNoLayout = 15;

  // The day's limits from the previous close: 10 % (5 % for a name holding "ST"), rounded to cents with halves
  // upward; both 0 for a name beginning with "N" or an empty name.
  static void CalcPriceLimits(const CString& StrName, float fPrevClose, float& fUp, float& fDown);
  struct T_Cdp
  {
    float m_fCdp = 0, m_fAH = 0, m_fNH = 0, m_fNL = 0, m_fAL = 0;
  };
  static T_Cdp CalcCdp(float fHigh, float fLow, float fClose);
  // The balance state: 1 long, -1 short, 0 none; the three values (0 without a state). Volumes in the
  // market's unit, scale its volume scale (shares per unit).
  struct T_Balance
  {
    int m_iState = 0;
    float m_fBalance = 0, m_fProfit = 0, m_fStop = 0;
  };
  static T_Balance CalcBalance(float fClose, float fVolume, float fAmount, float fBuyVolume, float fBuyAmount,
                               int iVolScale);

  int GetLayoutKind() const { return m_iLayoutKind; }
  const CString& GetIndustry() const { return m_StrIndustry; }
  CGridCtrlSys& GetGrid() { return m_GridCtrl; }
  CStaticSD& GetHint() { return m_CtrlTitle; }
  void BuildGrid(int iKind);
  void RecalcLayout();

  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  void OnTimer(UINT_PTR nIDEvent) override;

  BOOL FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXML() override;
  void SetChildFrameTitle() override {}
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  void LockRedraw() override;
  void UnLockRedraw() override;
  void ForceRequestViewData() override { RequestViewData(); }
  void RequestViewData() override;
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool OnVDataAddCompareMerch(CMerch*) override { return true; }
  void OnVDataRemoveCompareMerch(CMerch*) override {}
  void OnVDataClearCompareMerchs() override {}
  void OnVDataGridHeaderChanged(int) override {}
  void OnIoViewFontChanged() override;
  void OnIoViewColorChanged() override;
  void OnVDataMarketInfoUpdate(int) override {}
  void OnVDataPublicFileUpdate(CMerch* pMerch, int iFileKind) override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  void OnVDataRealtimeLevel2Update(CMerch*) override {}
  void OnVDataRealtimeTickUpdate(CMerch*) override {}
  void OnVDataMerchKLineUpdate(CMerch* pMerch) override;
  void OnVDataMerchTimeSalesUpdate(CMerch*) override {}
  void OnVDataReportSortUpdate(int, int, int, int, int, const CArray<CMerch*, CMerch*>&) override {}
  void OnVDataConfigReloaded() override {}
  void OnVDataGeneralFinanceUpdate(CMerch* pMerch) override;

private:
  bool IsIndexLayout() const { return m_iLayoutKind == 3 || m_iLayoutKind == 10; }
  // 0 for 000001 of market 0, 1000 for 399001 of market 1000, -1 for any other merchandise.
  int ExchangeOf(const CMerch* pMerch) const;
  void SetLabel(int iRow, int iCol, const CString& StrText);
  void SetValue(int iRow, int iCol, const CString& StrText);
  void SetBorders();
  void RedrawNow();
  // What a pushed figure changes is painted with the next paint: pushes that come close together share one.
  void InvalidateFigures();
  CString PriceText(float fValue) const;

  CXScrollBar m_XSBVert;
  CGridCtrlSys m_GridCtrl;
  CStaticSD m_CtrlTitle;
  CString m_StrIndustry;
  int m_iLayoutKind = KNoLayout;
};
