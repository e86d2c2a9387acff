#pragma once
// CIoViewMainTimeSale: the main-force trades of the market as the server reports them: single large trades
// classed as main-force buying ("主力买入") or selling ("主力卖出"), each with its time, merchandise, price and
// volume. The view keeps the day's trades in a time-ordered list (at most 3,000, oldest first, owned here)
// and shows the newest 150 that pass the current tab's filter, the newest at the bottom: "所有" every trade,
// "300" the block named "沪深300", "自选" the user's blocks (collection -200), "当前" the merchandise shown by
// the hub's views; "浮出" opens the same list in the floating window (CDlgMainTimeSale), whose view is the
// second instance and shows no such tab.
//
// A trade is main-force buying when the server's buy byte is 1. A push keeps the focused trade by value
// (merchandise, time, price, volume, direction) and finds it again after the list was cut, since the cut may
// free the very record the focus row showed.
//
// The view is floating when its parent is a top-level pop-up window (the floating dialog): it then has no
// "浮出" tab and opens no menu on a right click.
//
// Runs on the UI thread: answers and pushes come from the hub's plug-in dispatch, the timers as WM_TIMER,
// the block notices from CBlockConfig synchronously.

#include <list>
#include <vector>

#include "controls/XScrollBar.h"
#include "controls/grid/GridCtrlNormalSys.h"
#include "features/blocks/BlockConfig.h"
#include "ioview/IoViewBase.h"
#include "platform/core/Array.h"

struct T_MainMonitorItem;

class CIoViewMainTimeSale : public CIoViewBase, public CBlockConfigListener
{
  DECLARE_DYNCREATE(CIoViewMainTimeSale)

public:
  struct T_TabBtn
  {
    CRect m_rect;
    CString m_StrText;
    int m_iBlockId = -1;
    int m_iFlag = 0;  // 1 for "当前" and "浮出"; not read
  };

  struct T_MainTimeSale
  {
    CMerch* m_pMerch = nullptr;
    int32_t m_iTime = 0;  // the server's clock, seconds
    float m_fPrice = 0;
    float m_fVolume = 0;  // shares
    int m_iDirection = 0;  // the server's buy byte: 1 main-force buying, else selling

    bool IsBuy() const { return (m_iDirection & 0xFF) == 1; }
    bool operator==(const T_MainTimeSale& o) const
    {
      return m_pMerch == o.m_pMerch && m_iTime == o.m_iTime && m_fVolume == o.m_fVolume && m_fPrice == o.m_fPrice &&
             m_iDirection == o.m_iDirection;
    }
  };

  static constexpr int KMaxTrades = 3000;
  static constexpr int KMaxRows = 150;
  static constexpr int KFloatBlockId = (int)0x80000000;
  static constexpr UINT UM_MainTimeSaleStart = 1622;
  static constexpr UINT_PTR KTimerIdMarketRequest = 1001;
  static constexpr UINT KTimerPeriodMarketRequest = 5000;
  static constexpr UINT_PTR KTimerIdPush = 100005;
  static constexpr UINT KTimerPeriodPush = 60000;
  static constexpr UINT KGridId = 20205;

  CIoViewMainTimeSale();
  ~CIoViewMainTimeSale() override;

  // ---- trades, tabs, requests ----
  void UpdateTabBlockIds();
  void RequestMarketTrades();
  void RequestTabTrades();
  void RequestPush();
  BOOL IsTradeInTab(CMerch* pMerch) const;
  // The merchandise of tab 2 or 3 for its request: A shares only, each once, in order.
  void GetTabMerchs(int iTab, std::vector<CMerch*>& aOut) const;
  void SetTradeRow(int iRow, const T_MainTimeSale* pTrade);
  void FillGrid();
  void TrimTrades(BOOL bGridLimit);
  // 1 when inserted, 0 when dropped (a duplicate, or older than all of a full list).
  int InsertTrade(CMerch* pMerch, const T_MainMonitorItem& item, BOOL bWithRow);
  int AddTradeRow(const T_MainTimeSale* pTrade);
  void SelectTab(int iIndex);
  void RefreshRows();
  void SetCaptionFlag(int iFlag) { m_iCaptionFlag = iFlag; }
  // The same under the floating window's name for it.
  void SetShowTitle(int iFlag) { SetCaptionFlag(iFlag); }
  int GetCaptionFlag() const { return m_iCaptionFlag; }
  BOOL IsFloating() const { return m_bFloating; }
  // The trade a grid row shows; null for none (or a trade no longer held).
  const T_MainTimeSale* GetRowTrade(int iRow) const;

  const std::list<T_MainTimeSale>& GetTrades() const { return m_lstTrades; }
  // Trades that pushes (1027) put into the list so far.
  int GetPushedTradeCount() const { return m_iPushedTrades; }
  const CArray<T_TabBtn>& GetTabs() const { return m_aTabs; }
  int GetCurTab() const { return m_iCurTab; }
  const CRect& GetTabBarRect() const { return m_rectTabBar; }
  CGridCtrlNormalSys& GetGrid() { return m_GridCtrl; }
  void RecalcLayout();
  // 40, 55 and 55 pixels for time, name and side, each widened to the widest text it has shown (a larger font
  // or a long name), the price and volume the rest.
  void SetColumnWidths();

  // ---- window ----
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnContextMenu(CWnd* pWnd, CPoint point) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnDestroy() override;
  // Draws the tab bar as OnPaint does (the tests' pictures).
  void DrawTabBar(CDC* pDC);
  // A double click on a grid row: its trade's merchandise goes to the view's group.
  void OpenRow(int iRow);
  // A right click on the grid: the default menu unless floating. TRUE when a menu was shown.
  BOOL OnGridRightClick();

  // ---- CIoViewBase ----
  CMerch* GetMerch() override;
  void GetAttendMarketDataArray(CArray<T_AttendMarketData, const T_AttendMarketData&>& aAttends) override;
  bool IsOwnPageKeys() override { return true; }
  BOOL FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXML() override;
  void SetChildFrameTitle() override;
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  BOOL IsEnableRightMenu(MSG*) override { return FALSE; }
  void LockRedraw() override;
  void UnLockRedraw() override;
  void ForceRequestViewData() override;
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool OnVDataAddCompareMerch(CMerch*) override { return false; }
  void OnVDataRemoveCompareMerch(CMerch*) override {}
  void OnVDataClearCompareMerchs() override {}
  void OnVDataGridHeaderChanged(int) override {}
  void OnIoViewFontChanged() override;
  void OnIoViewColorChanged() override;
  void OnVDataMarketInfoUpdate(int) override {}
  void OnVDataPublicFileUpdate(CMerch*, int) override {}
  void OnVDataRealtimePriceUpdate(CMerch*) override {}
  void OnVDataRealtimeLevel2Update(CMerch*) override {}
  void OnVDataRealtimeTickUpdate(CMerch*) override {}
  void OnVDataMerchKLineUpdate(CMerch*) override {}
  void OnVDataMerchTimeSalesUpdate(CMerch*) override {}
  void OnVDataReportSortUpdate(int, int, int, int, int, const CArray<CMerch*, CMerch*>&) override {}
  void OnVDataConfigReloaded() override {}
  bool IsPluginPushAttended() override { return true; }
  void OnVDataPluginPushUpdate(const CMmiCommBase* pAnswer) override;
  bool OnLanguageChanged() override;

  // ---- CBlockConfigListener ----
  void OnBlockChanged(int iBlockId, int iKind) override;
  void OnBlockConfigReload(int iStage) override;

private:
  LRESULT OnStartMessage(WPARAM, LPARAM);
  void BuildTabs();
  // The row of a trade, -1 when none shows it.
  int FindTradeRow(const T_MainTimeSale* pTrade) const;
  // The trade held in the list with these values, null when none.
  const T_MainTimeSale* FindTrade(const T_MainTimeSale& value) const;
  void ScrollLastRowIntoView();

  CGridCtrlNormalSys m_GridCtrl;
  CXScrollBar m_XSBVert;
  CXScrollBar m_XSBHorz;
  CRect m_rectTabBar;
  CArray<T_TabBtn> m_aTabs;
  std::list<T_MainTimeSale> m_lstTrades;  // oldest first; the grid rows point into it
  int m_iCurTab = 0;
  int m_iCaptionFlag = 1;
  BOOL m_bFloating = FALSE;
  int m_iPushedTrades = 0;
  int m_aiTextWidths[3] = {0, 0, 0};  // the widest text of time, name and side shown so far, in pixels
};
