#pragma once
// CIoViewTrendArbitrage "套利分时": the time-sharing chart of one arbitrage model. One point per trading minute of
// the day the legs share, each the model's spread of the legs' minute bars of that minute, over an axis centred
// on the spread of the legs' previous closes; indicators of the spread below ("MACD" by default).
//
// It is the time-sharing view with the main record's minutes built from the legs (regions, axes, tips and
// drawing stay the time-sharing view's code). The main record stands on a placeholder instrument (leg A) that
// is never asked for; every instrument of the model has a leg record of its own with its trading day, its raw
// minute bars and its full minute series. Road of a model: the frame calls SetArbitrage; the legs are attended
// and asked for the day's minute K-lines and their price; each leg's answer copies its bars inside its day
// (UpdateSubMerchKLine) and starts the one-shot timer 10086 (10 ms), whose tick fills every leg's minutes,
// aligns them through the model and fills the spread's minutes (UpdateSpreadMinutes).
//
// UI thread only.

#include <memory>
#include <vector>

#include "features/alarms/Arbitrage.h"
#include "features/alarms/ArbitrageManage.h"
#include "ioview/IoViewTrend.h"
#include "ioview/TrendTradingDayInfo.h"
#include "ioview/arbitrage/ArbitrageView.h"

class CIoViewTrendArbitrage : public CIoViewTrend, public CArbitrageNotify, public IArbitrageView
{
  DECLARE_DYNCREATE(CIoViewTrendArbitrage)

public:
  static constexpr UINT_PTR KTimerIdSpread = 10086;
  static constexpr UINT KSpreadTimerMs = 10;
  static constexpr int KAttendKinds = 10;  // K-lines and prices
  // Flag of a spread minute before the first real spread bar.
  static constexpr DWORD KFlagBeforeFirstSpread = 1;

  // One instrument of the model.
  struct T_LegRecord
  {
    CMerch* m_pMerch = nullptr;  // not owned
    T_TrendTradingDayInfo m_Day;
    CArray<CKLine> m_aRaw;   // its minute bars inside its day
    CArray<CKLine> m_aFull;  // one bar per trading minute up to the server time
  };

  CIoViewTrendArbitrage();
  ~CIoViewTrendArbitrage() override;

  // ---- the model ----
  BOOL SetArbitrage(const T_Arbitrage& model) override;
  BOOL GetArbitrage(T_Arbitrage& out) const override;
  const T_Arbitrage& GetModel() const { return m_Arbitrage; }
  const std::vector<std::unique_ptr<T_LegRecord>>& GetLegs() const { return m_aLegs; }
  T_LegRecord* FindLegData(CMerch* pMerch);

  // ---- pure steps (static for the tests) ----
  // The intersection of two sorted lists of open/close pairs.
  static void IntersectSessions(const CArray<CGmtTime, CGmtTime>& own, const CArray<CGmtTime, CGmtTime>& other,
                                CArray<CGmtTime, CGmtTime>& out);
  // The day the legs' days share: the later initialisation and first open, the earlier end and last close,
  // the common sessions inside them. False (out emptied to a day without sessions) when there is none.
  static bool IntersectTradeDays(const std::vector<CMarketIOCTimeInfo>& days, CMarketIOCTimeInfo& out);
  // A leg's minutes: slot 0 at the day's first open with the previous reference price, then one slot per
  // trading minute up to now, a minute without a bar repeating the slot before it with volume and amount 0.
  // 0 (out empty) without a day, a trading minute or a reference price.
  static int FillLegMinutes(const CMarketIOCTimeInfo* pDay, float fPrevRefer, CGmtTime now, const CKLine* pBars,
                            int n, CArray<CKLine>& out);
  // The spread's minutes by the same walk over the spread bars from the base price; the slots before the
  // first real spread bar get KFlagBeforeFirstSpread. No bars: 1 with an empty series.
  static int FillSpreadMinutes(const CMarketIOCTimeInfo* pDay, float fBase, CGmtTime now, const CKLine* pBars, int n,
                               CArray<CKLine>& out, CArray<DWORD>& flags);
  // A bar with average 0 and volume of at least 0.9: m = amount / volume / 100 when inside [low, high], else the
  // mean of its four prices.
  static void RepairLegAverages(CArray<CKLine>& bars);
  // The minimum half-range of the axis: half the label rows over 10^savedec below a base of 1000, else half.
  static float MinHalfRange(int iPlotHeight, int iRowHeight, int iSaveDec, float fBase);

  // ---- the spread ----
  // The model's spread of the legs' previous closes (kind 9); 0 when the legs do not resolve or a leg has no
  // value yet (the no-value marker counts as no base).
  float GetBasePrice() const;
  float GetLegPrevReferPrice(const T_LegRecord* pLeg) const;
  void CalcLegTradeDays();
  void CalcSpreadTradeDay();
  // A leg's bars from its instrument's cache inside its day; the timer starts when they changed.
  int UpdateSubMerchKLine(T_LegRecord& leg, bool bForce);
  // Timer 10086: every leg's minutes, the spread bars through the model, the spread's minutes and its
  // indicators. 1 also when the chart stays empty (an incomplete model, no common day).
  int UpdateSpreadMinutes();
  bool IsSpreadDayValid() const;

  // ---- CArbitrageNotify ----
  void OnArbitrageAdd(const T_Arbitrage*) override {}
  void OnArbitrageDel(const T_Arbitrage*) override {}
  void OnArbitrageModify(const T_Arbitrage* pOld, const T_Arbitrage* pNew) override;

  // ---- window and view contract ----
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnDestroy() override;
  void OnTimer(UINT_PTR nIDEvent) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL CanEscBack() override;
  bool IsOwnPageKeys() override { return true; }
  bool HasTrendExtras() const override { return false; }
  // The model's decimals, not the placeholder instrument's.
  int GetValueDecimals() const override { return m_Arbitrage.m_iSaveDec; }
  // The spread chart writes its times in the axis-line colour.
  COLORREF GetXAxisLabelColor() override { return GetIoViewColor(ESCChartAxisLine); }
  // The page's merchandise becomes the view's current one; the model and its data stay.
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  // Leg A of the model when there is one, else the current merchandise.
  CMerch* GetMerch() override { return m_Arbitrage.m_ArbA.m_pMerch ? m_Arbitrage.m_ArbA.m_pMerch : m_pMerchXml; }
  void OnVDataMerchKLineUpdate(CMerch* pMerch) override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  void OnVDataMinuteBSUpdate(CMerch*) override {}
  void OnVDataGeneralNormalUpdate(CMerch*) override {}
  void OnVDataMerchTrendIndexUpdate(CMerch*) override {}
  void OnVDataMerchAuctionUpdate(CMerch*) override {}
  void OnVDataLandMineUpdate(CMerch*) override {}
  void OnVDataFormulaChanged(int iKind, const CString& StrName) override;
  void RequestViewData() override;
  void ForceRequestViewData() override;
  bool AddCmpMerch(CMerch*, bool, bool) override { return false; }
  void RemoveCmpMerch(CMerch*) override {}
  void ClearCmpMerchs() override {}
  CString GetDefaultXML() override;

  // ---- chart ----
  // The time-sharing view's regions under this view's names; the main region keeps 16 pixels below its plot.
  void CreateRegions() override;
  void CalcLayoutRegions(BOOL bMainOnly) override;
  void RestoreRegionIndexes() override;
  void SetCurveTitle(T_MerchNodeUserData* pData) override;
  void OnKeyHome() override;
  void OnKeyEnd() override;
  int GetTitleButtonCount() override { return 0; }
  const CIoViewTitleButtonInfo* GetTitleButton(int) override { return nullptr; }
  void OnCrossNode(CChartRegion* pRegion, int nIndex, const CNodeData& node, float fPrevValue, float fCursorValue,
                   int bShow) override;
  void OnIntervalStatistic(int, int) override {}
  // Rows 0 and 1 date and time, then " 数值", " 开盘", " 收盘", " 均价" each above its value.
  void InitNodeInfoGrid(CGridCtrl* pGrid) override;
  void OnCurveHover(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes, CNodeData* pNode, int x, int y,
                    int nReserved) override;
  static constexpr int KDataWindowRows = 10;

  // Menu 151 "Trend套利菜单" as the view shows it (the caller tracks and destroys it); a right click on the first
  // sub-region shows the short indicator menu instead.
  void BuildRegionMenu(CNewMenu& menu) override;
  bool HasOwnRegionMenu() const override { return true; }
  bool IsIndexMenuRegion(int iNumber) const override { return iNumber == 1; }
  static void RegisterArbitrageTrendMenu();
  // Message 1339 with 1 (the tool bar's common indicators): the main region's common indicators as a pop-up,
  // or the warning that there are none.
  LRESULT OnCommonIndexRequest(WPARAM wParam);
  // The common indicators of the current region not shown there yet (commands 34221 + n); their count, -1
  // without records.
  int BuildCommonIndexPopup(CMenu* pMenu);
  // The region's indicators give way to the named one, computed over the day.
  void ReplaceRegionIndex(CChartRegion* pRegion, const CString& StrName);
  // Adds a sub-region with "MACD" when no other sub-region shows it, else "KDJ", else the first free one.
  void AddSubRegionWithIndex();
  // The sub-chart formula a new sub-region takes among names, given the names other sub-regions show.
  static CString ChooseNewSubIndex(const CStringArray& names, const CStringArray& shown);
  // Home and End without the cross cursor: the first sub-region's indicator steps through the list.
  void StepFirstSubIndex(int iStep);
  CString GetFirstSubIndexName() const;
  T_MerchNodeUserData* SpreadRecord() const;

private:
  // The view's last mouse point lies in the region's rows (the pointer's height decides, as the cross spans
  // every region).
  bool PointerInRegion(const CChartRegion* pRegion) const;
  bool PointerInSubRegion() const;
  void ClearSpread();
  void StartSpreadTimer();
  void GiveSubRegionIndex(CChartRegion* pRegion, const CString& StrName);
  void ShowIndexInRegion(CChartRegion* pRegion, const CString& StrName);
  void ApplySpreadDay();
  void UpdateMainTitle();
  void SubChartNames(CStringArray& names) const;

  T_Arbitrage m_Arbitrage;
  std::vector<std::unique_ptr<T_LegRecord>> m_aLegs;
  CMarketIOCTimeInfo m_SpreadDay;
  bool m_bSpreadDayValid = false;
  float m_fLastBase = 0.0f;
  CArbitrageNotifyRegistration m_Registration;
};
