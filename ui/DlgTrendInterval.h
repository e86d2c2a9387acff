#pragma once
// CDlgTrendInterval "分析区间分析": the trades of an interval picked on a tick chart or a time-sharing chart, on
// three pages chosen by radio buttons: the statistics (prices, volumes, inside and outside volume, big and small
// trades by side, their shares in a pie chart with colour swatches), the big trades in a list sorted by a header
// click, and the price-volume distribution (CDlgTrendIntervalDistribution).
//
// Tick mode (SetData): the tick chart hands over the ticks of the interval. Minute mode (SetTrendData): the
// time-sharing chart hands over the minute records; the dialog asks the hub for the interval's time and sales
// (CViewData::RequestMerchData) when a page is first shown and takes the ticks from the merchandise's tick cache
// whenever a time-and-sales answer arrives, until the cache covers the interval.
//
// A trade's side is its CTick::m_iTradeKind: 2 buyer-initiated (主买), 1 seller-initiated (主卖), 0 neutral. A trade
// is big when its volume is at least the threshold (default 500, at least 5), which the user changes with "修改"
// and which is kept in the user's "interval_trend.xml" (CDlgTrendIntervalConfig).
//
// Units: tick and minute volumes count units of the market's volume scale (the hub divided them), amounts are
// money: the average price is amount / (volume x scale). Times are shown in the market-time scale of the charts.
//
// Runs on the UI thread; the hub calls the listener there.

#include <vector>

#include "controls/DialogEx.h"
#include "controls/PieChartCtrl.h"
#include "hub/ViewDataListner.h"
#include "model/GmtTime.h"
#include "model/KLine.h"
#include "model/Tick.h"
#include "platform/core/Array.h"
#include "platform/gui/Button.h"
#include "platform/gui/Edit.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/ListCtrl.h"
#include "platform/gui/Static.h"
#include "ui/DlgTrendIntervalDistribution.h"

class CIoViewChart;
class CMerch;
class CViewData;

// The figures of one computation over the ticks (reset before each).
struct T_IntervalStatistic
{
  float fSellVolume = 0.0f;  // side 1 (区间内盘)
  float fBuyVolume = 0.0f;   // side 2 (区间外盘)
  int iBigCount = 0;
  float fBigVolume = 0.0f;
  int iBigBuyCount = 0;
  float fBigBuyVolume = 0.0f;
  int iBigSellCount = 0;
  float fBigSellVolume = 0.0f;
  int iSmallCount = 0;
  float fSmallVolume = 0.0f;
  int iSmallBuyCount = 0;
  float fSmallBuyVolume = 0.0f;
  int iSmallSellCount = 0;
  float fSmallSellVolume = 0.0f;
  int iNeutralCount = 0;
  float fNeutralVolume = 0.0f;
  // The five volumes above over the volume of all trades; all 0 when that volume is 0.
  float fBigBuyShare = 0.0f;
  float fSmallBuyShare = 0.0f;
  float fBigSellShare = 0.0f;
  float fSmallSellShare = 0.0f;
  float fNeutralShare = 0.0f;
  float fMinPrice = 0.0f;
  float fMaxPrice = 0.0f;
  float fMaxSellAtPrice = 0.0f;  // the largest side-1 volume at one price
  float fMaxBuyAtPrice = 0.0f;   // the largest side-2 volume at one price
  T_IntervalPriceVolumes mapPriceVolume;
};

// One row of the big-trade list; the row's item data is its index in the dialog's rows.
struct T_IntervalListItem
{
  int m_iDirection = 0;
  float m_fPrice = 0.0f;
  float m_fVolume = 0.0f;
  CGmtTime m_Time;
};

class CDlgTrendInterval : public CDialogEx, public CViewDataListner
{
public:
  enum
  {
    IDD = 526,
    IDC_MODIFY = 1129,
    IDC_END_TIME = 1212,
    IDC_START_PRICE = 1213,
    IDC_HIGH = 1214,
    IDC_LOW = 1215,
    IDC_CLOSE = 1216,
    IDC_VOLUME = 1217,
    IDC_TICK_COUNT = 1218,
    IDC_AVERAGE = 1219,
    IDC_RISE = 1220,
    IDC_AMPLITUDE = 1221,
    IDC_BIG_SELL = 1222,
    IDC_OUTSIDE = 1223,
    IDC_PAGE_STAT = 1260,
    IDC_PAGE_BIG = 1261,
    IDC_PAGE_DIST = 1262,
    IDC_LABEL_LIMIT = 1295,
    IDC_START_TIME = 1378,
    IDC_MINUTE_COUNT = 1379,
    IDC_AVERAGE_VOLUME = 1380,
    IDC_INSIDE = 1381,
    IDC_BIG_BUY = 1382,
    IDC_SHARE_BIG_BUY = 1388,
    IDC_SHARE_SMALL_BUY = 1390,
    IDC_SHARE_BIG_SELL = 1391,
    IDC_SHARE_SMALL_SELL = 1392,
    IDC_SHARE_NEUTRAL = 1393,
    IDC_LIMIT = 1394,
    IDC_BIG = 1395,
    IDC_SWATCH_FIRST = 1396,  // five swatches 1396..1400 in the order of the shares
    IDC_PIE = 1401,
    IDC_LIST = 1402,
    IDC_DISTRIBUTION = 1403,
    IDC_LABEL_FIRST = 1404,  // the labels 1404..1425
  };
  enum
  {
    KPageStatistics = 0,
    KPageBigTrades = 1,
    KPageDistribution = 2,
  };
  static constexpr int KDefaultBigLimit = 500;
  static constexpr int KMinBigLimit = 5;
  static constexpr UINT_PTR KTimerSettled = 1;
  // Colours of the five shares: big buy, small buy, big sell, small sell, neutral.
  static const COLORREF KShareColors[5];

  // The command of the one-item menu "区间统计" that a Ctrl-drag over a chart offers.
  static constexpr UINT KCmdIntervalStatistic = 9999;
  // Offers that menu at the cursor for a chart view (its text under the view's language key); true when the
  // user chose it.
  static bool TrackIntervalMenu(CWnd* pView, const wchar_t* key);

  explicit CDlgTrendInterval(CWnd* pParent = nullptr);
  ~CDlgTrendInterval() override;

  // Tick mode; nothing without a view or a merchandise.
  void SetData(CIoViewChart* pView, CMerch* pMerch, float fPrevPrice, const CArray<CTick>& aTicks);
  // Minute mode; nothing without a view or a merchandise.
  void SetTrendData(CIoViewChart* pView, CMerch* pMerch, float fPrevPrice, const CArray<CKLine>& aMinutes);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnDrawItem(int nIDCtl, DRAWITEMSTRUCT* lpDrawItemStruct) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  void OnDestroy() override;

  // ---- CViewDataListner: time-and-sales answers (type 24) ----
  void OnMerchTimeSalesAnswer(int commId, const CMmiRespMerchTimeSales* answer) override;
  // Minute mode: the ticks of the interval from the merchandise's cache, then the figures and the page.
  void OnTimeSalesUpdate();

  // The figures of ticks with a big-trade threshold.
  static void CalcIntervalStatistic(const CArray<CTick>& aTicks, int iBigLimit, T_IntervalStatistic& stat);
  void CalcStatistics();
  // The page of the radio buttons; refill rebuilds the big-trade list even when the ticks are complete.
  void ShowPage(bool bRefill);
  // Minute mode: asks for the interval's time and sales once it is pending.
  void RequestTimeSales();
  // The time range asked for in minute mode: an interval from the open begins at the day's initialisation (the
  // opening auction's trades), one to the close ends at the end of that day. False without minute records.
  bool GetRequestRange(CGmtTime& start, CGmtTime& end) const;
  // A header click on the big-trade list: a new column sorts ascending, the same column toggles.
  void OnListColumnClick(int iColumn);
  // Three-way comparison of two rows by a column (0 side, 1 price, 2 volume, 3 time), ties by time.
  static int CompareListItems(const T_IntervalListItem& a, const T_IntervalListItem& b, int iColumn);

  // What the tests read.
  int GetBigLimit() const { return m_iBigLimit; }
  int GetLimitEdit() const { return m_iLimitEdit; }
  int GetPage() const { return m_iPage; }
  bool IsTickMode() const { return m_bTickMode != 0; }
  bool IsTicksComplete() const { return m_bTicksComplete != 0; }
  bool IsRequestPending() const { return m_bRequestPending != 0; }
  float GetPrevPrice() const { return m_fPrevPrice; }
  const CArray<CTick>& GetTicks() const { return m_aTicks; }
  const CArray<CKLine>& GetMinutes() const { return m_aKLines; }
  const T_IntervalStatistic& GetStatistic() const { return m_Stat; }
  int GetSortColumn() const { return m_iSortColumn; }
  bool IsSortAscending() const { return m_bSortAscending != 0; }
  // The row data of a list row as shown (null outside the list), and of a row's item data.
  const T_IntervalListItem* GetListRow(int iRow) const;
  const T_IntervalListItem* GetRowData(LPARAM lIndex) const;
  // A field's text as the dialog data hold it.
  CString GetFieldText(int nID) const;
  CListCtrl& GetList() { return m_wndList; }
  CPieChartCtrl& GetPie() { return m_wndPie; }
  CDlgTrendIntervalDistribution& GetDistribution() { return m_wndDistribution; }
  CWnd* GetSwatch(int i) { return i >= 0 && i < 5 ? &m_aSwatches[i] : nullptr; }
  // The configuration file in use (the user's "interval_trend.xml" unless a test gave another).
  CString m_StrConfigPath;

private:
  CViewData* Hub() const;
  // The chart that opened the dialog (a tick chart or a time-sharing chart), its merchandise and base price.
  void SetSource(CIoViewChart* pView, bool bTick, CMerch* pMerch, float fPrevPrice);
  void CreateControls();
  void BuildImageList();
  void ShowStatisticsPage();
  void ShowBigTradesPage(bool bRefill);
  void FillPie();
  void SortList();
  void FitListColumns();
  // Shows or hides the statistics fields, labels, swatches, the threshold and the pie.
  void ShowStatisticsControls(bool bShow);
  CString FormatTime(CGmtTime t) const;
  static CString FormatBigVolume(float fVolume, int iCount);

  CViewData* m_pHub = nullptr;
  int m_bTickMode = 1;
  int m_bTicksComplete = 0;
  CIoViewChart* m_pTrendView = nullptr;
  CIoViewChart* m_pTickView = nullptr;
  CMerch* m_pMerch = nullptr;
  float m_fPrevPrice = 0.0f;
  CArray<CKLine> m_aKLines;
  CArray<CTick> m_aTicks;
  int m_iBigLimit = KDefaultBigLimit;
  T_IntervalStatistic m_Stat;
  CTick m_FirstCacheTick;
  CTick m_LastCacheTick;
  int m_bRequestPending = 1;
  int m_iSortColumn = 3;
  int m_bSortAscending = 1;
  std::vector<T_IntervalListItem> m_aListRows;

  // Dialog data.
  CString m_StrShares[5];
  CString m_StrAverageVolume;
  CString m_StrBigBuy;
  float m_fClose = 0.0f;
  int m_iMinuteCount = 0;
  int m_iTickCount = 0;
  float m_fHigh = 0.0f;
  float m_fLow = 0.0f;
  CString m_StrInside;
  float m_fStartPrice = 0.0f;
  CString m_StrRise;
  CString m_StrBigSell;
  CString m_StrBig;
  CString m_StrAmplitude;
  CString m_StrStartTime;
  CString m_StrEndTime;
  CString m_StrVolume;
  CString m_StrOutside;
  int m_iLimitEdit = KDefaultBigLimit;
  float m_fAverage = 0.0f;
  int m_iPage = KPageStatistics;

  // Controls.
  CButton m_aPageRadios[3];
  CStatic m_aLabels[24];  // the fields, the threshold, the shares
  CStatic m_aValues[18];
  CStatic m_aShares[5];
  CStatic m_aSwatches[5];
  CEdit m_LimitEdit;
  CButton m_Modify;
  CPieChartCtrl m_wndPie;
  CListCtrl m_wndList;
  CImageList m_ImageList;
  CDlgTrendIntervalDistribution m_wndDistribution;
};
