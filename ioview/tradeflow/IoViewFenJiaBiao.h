#pragma once
// CIoViewFenJiaBiao: the price/volume distribution ("分价表") of one merchandise's trading day: each price's
// volume and amount, split into active buys and sells, as levels from the highest price down, shown in a
// virtual grid of column groups of four columns (price, volume or amount, a bar of the level's share of the
// largest level, a two-colour buy/sell bar), with a title strip above it when two or more groups fit. A click
// on a level or the menu's "比例显示" switches the bars to percentages.
//
// It keeps the day's ticks exactly like the time-and-sales list (T_TradeDayTicks) and asks for the whole day in
// one range request; a full replacement of the held ticks rebuilds the levels, new ticks are added to them.
//
// Runs on the UI thread; the hub calls the data operations there.

#include <vector>

#include "controls/XScrollBar.h"
#include "controls/grid/GridCtrlNormalSys.h"
#include "controls/grid/GridTypes.h"
#include "ioview/tradeflow/IoViewTradeFlow.h"
#include "ioview/tradeflow/TradeDayTicks.h"

class CIoViewFenJiaBiao : public CIoViewTradeFlow
{
  DECLARE_DYNCREATE(CIoViewFenJiaBiao)

public:
  // One price level.
  struct T_TickStatistic
  {
    float m_fPrice = 0;
    float m_fVolume = 0;
    float m_fAmount = 0;
    float m_fBuyVolume = 0;   // direction 2 (active buy)
    float m_fSellVolume = 0;  // direction 1 (active sell)
    float m_fBuyAmount = 0;
    float m_fSellAmount = 0;
    int m_iColorKey = 9;  // Rise (8) above the reference price, Keep (9) at it, Fall (10) below; fixed at creation
  };

  CIoViewFenJiaBiao();
  ~CIoViewFenJiaBiao() override;

  // The ratio display command of the menu.
  static constexpr UINT KCmdToggleRatio = 34510;

  // ---- data ----
  void ResetStatistic();
  void ClearData(bool bAll);
  void RebuildStatistic();
  void AddTicks(const CTick* pTicks, int iCount);

  // ---- grid ----
  void RecalcLayout();
  int LayoutGrid();
  bool GetGroupWidth(int& width);
  bool IsMultiGroup() const;
  void OnGridGetDispInfo(T_GridItem& item);
  void OnGridClick(int iRow, int iCol);
  void OnToggleRatio();
  // The level a data cell shows, -1 for none.
  int LevelOfCell(int iRow, int iCol);
  // The context menu (565 as this view edits it) at a screen point.
  void ShowDistributionMenu(CPoint ptScreen);
  // The title strip's first text from the language table's format of it: a translation whose conversions differ
  // from the default format's is not used (the default is).
  static CString MakeTitleText(const CString& StrTranslated, const CString& StrCode, const CString& StrName);
  // Menu 565 as this view shows it.
  static void EditMenu565(CMenu& popup, BOOL bRatio);

  // ---- what tests read ----
  const CArray<T_TickStatistic, const T_TickStatistic&>& GetLevels() const { return m_aLevels; }
  float GetTotalVolume() const { return m_fTotalVolume; }
  float GetTotalAmount() const { return m_fTotalAmount; }
  float GetMaxVolume() const { return m_fMaxVolume; }
  float GetMaxAmount() const { return m_fMaxAmount; }
  const CTickArray& GetHeldTicks() const { return m_Day.m_aTicks; }
  const T_TrendTradingDayInfo& GetTradingDay() const { return m_Day.m_Day; }
  CGridCtrlNormalSys& GetGrid() { return m_Grid; }
  BOOL IsRatioDisplay() const { return m_bRatio; }
  const CRect& GetTitleRect() const { return m_rcTitle; }
  void SetGroupWidthForTest(int width) { m_iGroupWidth = width; }

  // ---- window ----
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnTestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override { return FALSE; }
  bool OnLanguageChanged() override;

  // ---- the view contract ----
  void OnVDataForceUpdate() override;
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  void RequestViewData() override;
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  void OnIoViewFontChanged() override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override { ReloadReference(pMerch); }
  void OnVDataMerchKLineUpdate(CMerch* pMerch) override { ReloadReference(pMerch); }
  void OnVDataMerchTimeSalesUpdate(CMerch* pMerch) override;

protected:
  CWnd* RedrawGrid() override { return &m_Grid; }

private:
  void ReloadReference(CMerch* pMerch);
  void AddOneTick(const CTick& tick, float fReference);
  void RestoreFocus(const CCellID& focus);
  void DrawTitle(CDC* pDC);
  CSize MeasureText(const CString& StrText);
  int GroupsForWidth();

  CXScrollBar m_XSBVert;
  CXScrollBar m_XSBHorz;
  CGridCtrlNormalSys m_Grid;
  CRect m_rcTitle;
  T_TradeDayTicks m_Day;  // the trading-day record, the history flag and date, the held ticks
  CArray<T_TickStatistic, const T_TickStatistic&> m_aLevels;  // by price, highest first
  float m_fTotalVolume = 0;
  float m_fTotalAmount = 0;
  float m_fMaxVolume = 0;
  float m_fMaxAmount = 0;
  int m_iGroupWidth = 0;
  int m_iSaveDec = 0;
  BOOL m_bRatio = FALSE;
};

// The grid's control id: its notices arrive with the low 16 bits, 517.
constexpr UINT KIdFenJiaBiaoGrid = 131589;
