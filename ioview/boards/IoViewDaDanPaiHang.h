#pragma once
// CIoViewDaDanPaiHang: the big-order ranking board. Behind a tab bar it hosts the big-order statistics report
// (tab 0, "大单统计") and the top-ten lists (tab 1, "大单排行"); only one is shown at a time. The board hands
// them activation, colours, fonts and navigation and gives each its horizontal bar right of the tabs. It
// sends nothing itself: both inner views are bound to the hub and request on their own. The page file keeps
// the chosen tab ("select"). The board has no registry record; pages hold it by "IoViewDaDanPaiHang".
//
// UI thread only.

#include "controls/XScrollBar.h"
#include "controls/tabs/GuiTabWnd.h"
#include "ioview/IoViewBase.h"
#include "ioview/tradeflow/IoViewTimeSaleRank.h"
#include "ioview/tradeflow/IoViewTimeSaleStatistic.h"

class CIoViewDaDanPaiHang : public CIoViewBase
{
  DECLARE_DYNCREATE(CIoViewDaDanPaiHang)

public:
  static constexpr UINT KRankBarId = 768;
  static constexpr UINT KStatisticBarId = 769;
  static constexpr UINT KTabBarId = 770;
  static constexpr UINT KStatisticViewId = 771;
  static constexpr UINT KRankViewId = 772;

  CIoViewDaDanPaiHang();
  ~CIoViewDaDanPaiHang() override;

  CIoViewBase* GetShowingSubIoView();
  void OnTabChanged();
  void SelectSubViewTab(int iTab);
  void ApplyColors();
  void LayoutTabsAndViews();

  CIoViewTimeSaleStatistic& GetStatisticView() { return m_Statistic; }
  CIoViewTimeSaleRank& GetRankView() { return m_Rank; }
  CGuiTabWnd& GetTabBar() { return m_TabBar; }
  CXScrollBar& GetStatisticBar() { return m_BarStatistic; }
  CXScrollBar& GetRankBar() { return m_BarRank; }

  // ---- window ----
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  // ---- view contract ----
  BOOL FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXML() override;
  void SetChildFrameTitle() override;
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  CMerch* GetMerch() override;
  CMerch* GetNextMerch(CMerch* pMerch, BOOL bPrev) override;
  void LocateMerch(CMerch* pMerch) override;
  bool IsOwnPageKeys() override { return true; }
  BOOL IsMultiIoView() override { return TRUE; }
  CIoViewBase* GetActiveSubIoView() override { return GetShowingSubIoView(); }
  BOOL IsEnableRightMenu(MSG*) override { return FALSE; }
  void LockRedraw() override;
  void UnLockRedraw() override;
  void OnIoViewFontChanged() override;
  void OnIoViewColorChanged() override;
  void RequestViewData() override {}
  void ForceRequestViewData() override { RequestViewData(); }
  bool OnVDataAddCompareMerch(CMerch*) override { return false; }
  void OnVDataRemoveCompareMerch(CMerch*) override {}
  void OnVDataClearCompareMerchs() override {}
  void OnVDataGridHeaderChanged(int) override {}
  void OnVDataMarketInfoUpdate(int) override {}
  void OnVDataPublicFileUpdate(CMerch*, int) override {}
  void OnVDataRealtimePriceUpdate(CMerch*) override {}
  void OnVDataRealtimeLevel2Update(CMerch*) override {}
  void OnVDataRealtimeTickUpdate(CMerch*) override {}
  void OnVDataMerchKLineUpdate(CMerch*) override {}
  void OnVDataMerchTimeSalesUpdate(CMerch*) override {}
  void OnVDataReportSortUpdate(int, int, int, int, int, const CArray<CMerch*, CMerch*>&) override {}
  void OnVDataConfigReloaded() override {}

private:
  CXScrollBar m_BarStatistic;
  CXScrollBar m_BarRank;
  CGuiTabWnd m_TabBar;
  CIoViewTimeSaleStatistic m_Statistic;
  CIoViewTimeSaleRank m_Rank;
};
