#pragma once
// CIoViewPrice: the bid/ask panel of one merchandise that stands beside a chart. A title strip with the
// merchandise's name and code, then the quote table (CGridCtrlSys, control 20205) whose rows follow the
// report type of the merchandise's market: the stock layout with its five-level book, order imbalance
// and capital fields; the index layout with the named groups of sub-indices of the two mainland
// exchanges; the warrant, foreign-exchange and futures layouts; for mainland futures four optional rows
// that classify the day's ticks into long and short opening and closing. For the two exchange indices
// ("000001" of market 0, "399001" of market 1000) a 40-pixel band with the market's long/short battle
// line sits under the title and a one-row table of rising and falling counts under the quote table.
//
// The panel has no record in the view-type registry: it writes "IoViewPrice" (its class name without the
// leading "C") as its type name and the view container makes it back from that name.
//
// Every size is arithmetic on font samples measured through one seam (SetTextMeasure) that tests replace.
//
// UI thread only; the 3-second breadth timer (8456325) is a window timer.

#include <vector>

#include "controls/StaticSD.h"
#include "controls/XTipWnd.h"
#include "controls/grid/GridCtrlSys.h"
#include "features/userdata/MerchMarkManager.h"
#include "ioview/IoViewBase.h"
#include "ioview/TrendTradingDayInfo.h"
#include "model/Tick.h"

class CGridCellSys;
struct T_GeneralNormal;

// The panel's window ids and timer.
constexpr UINT KPriceQuoteGridId = 20205;
constexpr UINT_PTR KTimerIdPriceBreadth = 8456325;
constexpr UINT KTimerPeriodPriceBreadth = 3000;
constexpr int KPriceBattleBandHeight = 40;
constexpr UINT KPriceMenuId = 500;

// One named group of sub-indices of an exchange index.
struct T_BreadthList
{
  CString m_StrName;
  std::vector<CMerch*> m_aMerchs;  // into the hub's model, not owned
};

class CIoViewPrice : public CIoViewBase, public CMerchMarkChangeListener
{
  DECLARE_DYNCREATE(CIoViewPrice)

public:
  CIoViewPrice();
  ~CIoViewPrice() override;

  // The text-measuring seam: the pixel extent of a text in one of the view's fonts.
  using FnTextMeasure = CSize (*)(CIoViewPrice* pView, int iFont, const CString& StrText);
  // Null restores the measurement on a client device context.
  static void SetTextMeasure(FnTextMeasure fn);
  CSize MeasureText(int iFont, const CString& StrText);

  // ---- window ----
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC* pDC) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnDestroy() override;
  // The title strip follows the merchandise's mark (a numbered mark stored again changes nothing).
  void OnMerchMarkChanged(int iMarketId, const CString& StrCode, const T_MarkData& oldMark) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  // The size limits: while the hosting main view's sizes are locked, at least the preferred size and at
  // most the preferred height.
  void OnGetMinMaxInfo(MINMAXINFO* pInfo);

  // ---- field table ----
  BOOL BuildFieldTable(int iKind);
  BOOL IsBreadthIndex(int& iIsShanghai) const;
  BOOL IsBreadthIndex() const
  {
    int sh = 0;
    return IsBreadthIndex(sh);
  }
  BOOL IsFiveLevelFutures() const;
  BOOL IsShowFutureCnTick() const;
  void GetPreferredSize(CSize& size, float* pCharWidth);

  // ---- layout ----
  void RecalcLayout();
  void RecalcRowHeight();

  // ---- breadth lists and counts ----
  static int GetBreadthExchange(CMerch* pMerch);
  BOOL BuildBreadthLists(int iExchange, std::vector<T_BreadthList>& aLists) const;
  static float SumListAmount(const T_BreadthList& list);
  int GetRiseFallCount(BOOL bRise) const;
  void ShowRiseFallCount(int iRise, int iFall);
  // One pass of the breadth timer.
  void RunBreadthPass();

  // ---- futures tick statistics ----
  static BOOL IsChinaFutures(CMerch* pMerch);
  BOOL GetTradeDayRange(CMerch* pMerch, CGmtTime& start, CGmtTime& end) const;
  BOOL GetTradeDayTickRange(CMerch* pMerch, CMsTime& start, CMsTime& end) const;
  void UpdateTradingDayInfo();
  void RequestTickStatsData();
  static int ClassifyTick(const CTick& tick, float fPrevHold);
  BOOL AccumulateTick(const CTick& tick, float fPrevHold);
  static CString GetFuturesTickKindText(int iKind);
  void ResetTickStats();
  BOOL UpdateTickStats();
  void ShowTickStats(BOOL bRedraw);

  // ---- battle line ----
  void DrawBattleLine(CDC* pDC);
  // The hub's general-index series of the panel's exchange (null without a hub or for another merchandise)
  // and the arrow states of its five-level buy and sell totals.
  const CArray<T_GeneralNormal>* GetBattleSeries(int& iBuyTrend, int& iSellTrend) const;

  // ---- the view contract ----
  BOOL FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXML() override;
  void SetChildFrameTitle() override;
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  BOOL IsEnableRightMenu(MSG* pMsg) override { return FALSE; }
  void LockRedraw() override;
  void UnLockRedraw() override;
  void ForceRequestViewData() override;
  void RequestViewData() override;
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool OnVDataAddCompareMerch(CMerch* pMerch) override { return false; }
  void OnVDataRemoveCompareMerch(CMerch* pMerch) override {}
  void OnVDataClearCompareMerchs() override {}
  void OnVDataGridHeaderChanged(int iReportType) override {}
  void OnIoViewFontChanged() override;
  void OnVDataMarketInfoUpdate(int iMarketId) override;
  void OnVDataPublicFileUpdate(CMerch* pMerch, int iFileKind) override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  void OnVDataRealtimeLevel2Update(CMerch* pMerch) override {}
  void OnVDataRealtimeTickUpdate(CMerch* pMerch) override {}
  void OnVDataMerchKLineUpdate(CMerch* pMerch) override;
  void OnVDataMerchTimeSalesUpdate(CMerch* pMerch) override;
  void OnVDataReportSortUpdate(int iMarketId, int iSortType, int iDesc, int iStart, int iKeyCount,
                               const CArray<CMerch*, CMerch*>& aMerchs) override {}
  void OnVDataConfigReloaded() override {}
  void OnVDataGeneralNormalUpdate(CMerch* pMerch) override;
  void OnVDataMarketSnapshotUpdate(int iMarketId) override { OnVDataMarketInfoUpdate(iMarketId); }

  // Menu 500 (registered once per process) and its showing from the quote table's right click.
  static void RegisterPriceMenu();
  void ShowPriceMenu();

  // ---- state for the views around and for tests ----
  CGridCtrlSys& GetQuoteGrid() { return m_GridQuote; }
  CGridCtrlSys& GetBreadthGrid() { return m_GridBreadth; }
  CStaticSD& GetTitleStatic() { return m_TitleStatic; }
  int GetRowHeight() const { return m_iRowHeight; }
  int GetTitleHeight() const { return m_iTitleHeight; }
  int GetTableKind() const { return m_iTableKind; }
  const CRect& GetBattleLineRect() const { return m_rectBattleLine; }
  const CRect& GetContentRect() const { return m_rectContent; }
  const std::vector<T_BreadthList>& GetBreadthLists() const { return m_aBreadthLists; }
  const CArray<long>& GetSnapshotMarketIds() const { return m_aMarketIds; }
  float GetLongOpen() const { return m_fLongOpen; }
  float GetLongClose() const { return m_fLongClose; }
  float GetShortOpen() const { return m_fShortOpen; }
  float GetShortClose() const { return m_fShortClose; }
  const CString& GetLastTickKind() const { return m_strLastTickKind; }
  int GetLastTickKindColor() const { return m_iLastTickKindColor; }
  // Ticks classified by the last statistics update (tests and benchmarks).
  int GetTicksClassified() const { return m_iTicksClassified; }
  BOOL IsRedrawLocked() const { return m_bLockRedraw; }
  const T_TrendTradingDayInfo& GetTrendDayInfo() const { return m_TrendDayInfo; }
  void SetTrendDayInfoForTest(const T_TrendTradingDayInfo& info) { m_TrendDayInfo = info; }
  // The page-relayout requests made by merchandise switches (the page frame takes them when it hosts the panel).
  int GetRelayoutRequests() const { return m_iRelayoutRequests; }

private:
  // The cell of a table, or null when the table lacks it.
  static CGridCellSys* SysCell(CGridCtrl& grid, int iRow, int iCol);
  void SetLabel(CGridCtrl& grid, int iRow, int iCol, const wchar_t* pszKey, const wchar_t* pszDefault);
  void SetLabelText(CGridCtrl& grid, int iRow, int iCol, const CString& StrText);
  // Value cells of the quote update.
  void SetSymbolCell(int iRow, int iCol, const CString& StrText, UINT nSignFlags);
  void SetPlainCell(int iRow, int iCol, const CString& StrText, int iColorKey, BOOL bMakePlain = FALSE);
  void FillBookAndDayRows(const CRealtimePrice& price, int iDec, float fRefer);
  void FillStock(const CRealtimePrice& price, const float* pCapital, int iDec, float fRefer, int iKind);
  void FillIndex(const CRealtimePrice& price, int iDec, float fRefer);
  void FillWarrant(const CRealtimePrice& price, int iDec, float fRefer);
  void FillForex(const CRealtimePrice& price, int iDec, float fRefer);
  void FillFutures(const CRealtimePrice& price, int iDec, float fRefer, int iKind);
  void SetBottomLines(CGridCtrl& grid, const std::vector<int>& aRows);
  void RedrawQuote();
  void StopTimerIfNotIndex();

  CGridCtrlSys m_GridQuote;
  CGridCtrlSys m_GridBreadth;
  CStaticSD m_TitleStatic;
  CXTipWnd m_TipWnd;
  int m_iRowHeight = -1;
  int m_iTitleHeight = -1;
  CRect m_rectContent;
  CRect m_rectBattleLine;
  int m_iTableKind = 1;
  CArray<long> m_aMarketIds;
  std::vector<T_BreadthList> m_aBreadthLists;
  T_TrendTradingDayInfo m_TrendDayInfo;
  CArray<CTick, const CTick&> m_aTicks;
  float m_fLongOpen = 0;
  float m_fLongClose = 0;
  float m_fShortOpen = 0;
  float m_fShortClose = 0;
  CString m_strLastTickKind;
  int m_iLastTickKindColor = ESCKeep;
  int m_iTicksClassified = 0;
  int m_iRelayoutRequests = 0;
  BOOL m_bBreadthTimer = FALSE;
};
