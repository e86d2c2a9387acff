#pragma once
// CIoViewTimeSale: the time-and-sales list ("分笔成交") of one merchandise for one trading day, newest at the
// bottom: time with its mark (B, A, T), price in the rise or fall colour, volume in the colour of its side,
// and for mainland futures the change of open interest and the trade nature. When the view holds one column
// group it shows the single-column grid (at most the last 100 ticks after a full redisplay, trimmed back to
// 100 rows once appends pass 200); when it is wide enough for two or more groups the ticks run down the
// groups of the multi-column grid one page at a time, like a newspaper, and Home, End and the wheel page
// through the day. The history-trend dialog shows a past day in one (SetHistoryDate).
//
// Ticks come from the merchandise's tick cache: every time-and-sales notice of the hub merges the day's slice
// into the held ticks (a full redisplay when the slice does not continue them, else the new ticks appended).
//
// Runs on the UI thread; the hub calls the data operations there.

#include "controls/XScrollBar.h"
#include "controls/grid/GridCtrlNormalSys.h"
#include "ioview/tradeflow/IoViewTradeFlow.h"
#include "ioview/tradeflow/TimeSaleTick.h"
#include "ioview/tradeflow/TradeDayTicks.h"
#include "model/MmiCommQuote.h"
#include "platform/gui/ImageList.h"

class CIoViewTimeSale : public CIoViewTradeFlow
{
  DECLARE_DYNCREATE(CIoViewTimeSale)

public:
  CIoViewTimeSale();
  ~CIoViewTimeSale() override;

  // Paging codes of PageTimeSales besides ±k pages.
  static constexpr int KPageFill = 0x7FFFFFFE;         // the requests' fill: the day's last ticks
  static constexpr int KPageFirst = (int)0x80000000;   // Home: the whole day, from its first tick
  static constexpr int KPageLast = 0x7FFFFFFF;         // End: the newest page, following new ticks
  // At most this many ticks after a full redisplay of the single-column table; appends trim back to it once
  // the table passes twice as many rows.
  static constexpr int KSingleRows = 100;

  // ---- services of the history-trend dialog ----
  void SetHistoryDate(CGmtTime date);
  bool GetColumnGroupWidth(int& width) const;

  // ---- table (layout, paging, drawing) ----
  void SetColumnLayout(int iLayout);
  void CalcMultiColumnLayout();
  void SetMultiColumnMode(bool bMulti);
  void RefreshAll();
  void AppendTicks(float fPrevHold, const CTick* pTicks, int iCount);
  // Colours: rise, fall, keep and volume colours of the face (the cells of a row choose among them).
  void SetRowData(const T_TimeSaleTick& row, int iRow, int iGroup, COLORREF clrRise, COLORREF clrFall,
                  COLORREF clrKeep, COLORREF clrVolume);
  void PageTimeSales(int iCode);
  void ClearTable();
  void SetRowHeights();
  void AutoSizeColumns(bool bMulti);
  void EnsureMinColumnWidths(CGridCtrl& grid, int iColumns);
  void GetMinColumnsWidth(int& width, int iColumns);
  int EstimatePageSize();
  bool IsPageRangeValid() const;

  // ---- what tests and the distribution read ----
  const CTickArray& GetHeldTicks() const { return m_Day.m_aTicks; }
  const T_TrendTradingDayInfo& GetTradingDay() const { return m_Day.m_Day; }
  CGridCtrlNormalSys& GetSingleGrid() { return m_GridSingle; }
  CGridCtrlNormalSys& GetMultiGrid() { return m_GridMulti; }
  int GetLayout() const { return m_iLayout; }
  bool IsMultiColumn() const { return m_bMultiColumn != 0; }
  bool IsFollowLatest() const { return m_bFollowLatest != 0; }
  int GetGroupWidth() const { return m_iGroupWidth; }
  int GetGroupCount() const { return m_iGroupCount; }
  int GetMultiRows() const { return m_iMultiRows; }
  int GetPageCapacity() const { return m_iPageCapacity; }
  int GetPageFirst() const { return m_iPageFirst; }
  int GetPageLast() const { return m_iPageLast; }
  bool IsHistory() const { return m_Day.m_bHistory != 0; }
  // Fixes the page for tests of paging over a given geometry.
  void SetPageForTest(int first, int last, int follow)
  {
    m_iPageFirst = first;
    m_iPageLast = last;
    m_bFollowLatest = follow;
  }
  void SetGeometryForTest(int groups, int rows, int capacity)
  {
    m_iGroupCount = groups;
    m_iMultiRows = rows;
    m_iMultiColumns = (m_iLayout == 1 ? 5 : 3) * groups;
    m_iPageCapacity = capacity;
  }

  // ---- window ----
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
  void OnLButtonDblClk(UINT nFlags, CPoint point) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnTestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  bool OnLanguageChanged() override;
  // Menu 563 at a screen point, owned by the main window.
  void ShowTimeSaleMenu(CPoint ptScreen);

  // ---- the view contract ----
  void OnVDataForceUpdate() override;
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  void RequestViewData() override;
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  void OnIoViewFontChanged() override;
  void OnIoViewColorChanged() override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override { ReloadReference(pMerch); }
  void OnVDataMerchKLineUpdate(CMerch* pMerch) override { ReloadReference(pMerch); }
  void OnVDataMerchTimeSalesUpdate(CMerch* pMerch) override;

protected:
  CWnd* RedrawGrid() override { return &m_GridSingle; }
  void OnElementRead() override { SetRowHeights(); }

private:
  bool IsRedrawSuspended() const;
  void ReloadReference(CMerch* pMerch);
  void SendTickRequest(E_ReqType eType, CGmtTime tStart, CGmtTime tEnd, int iCount);
  // The row record of held tick i: its previous time and open interest from the tick before it (the previous
  // day's open interest for the day's first tick).
  T_TimeSaleTick MakeRow(int i) const;
  void FillMultiColumnTable();
  void SetHeaderCell(CGridCtrl& grid, int iCol, const CString& StrText, UINT nFormat);
  void SizeShownColumns();
  void SetGridCellsFont(CGridCtrl& grid);
  CSize MeasureText(const CString& StrText);
  CWnd* FindPageMainView() const;

  CXScrollBar m_XSBVert;
  CXScrollBar m_XSBHorz;
  CGridCtrlNormalSys m_GridSingle;
  CImageList m_ImageList;
  int m_iSaveDec = 2;
  T_TradeDayTicks m_Day;  // the trading-day record, the history flag and date, the held ticks
  int m_iLayout = 2;
  int m_bMultiColumn = 0;
  int m_bFollowLatest = 1;
  CGridCtrlNormalSys m_GridMulti;
  int m_iGroupWidth = 0;
  int m_iMultiRows = 0;
  int m_iMultiColumns = 0;
  int m_iGroupCount = 0;
  int m_iPageCapacity = 0;
  int m_iPageFirst = -1;
  int m_iPageLast = -1;
};

// The grids' control ids.
constexpr UINT KIdTimeSaleSingleGrid = 20205;
constexpr UINT KIdTimeSaleMultiGrid = 20206;
