#pragma once
// CIoViewCapitalFlow: the capital-flow panel of one merchandise (view command 33359, "资金流向"). The server
// classes the day's trades into super-large, large, medium and small orders and sends, per merchandise and
// day, an extended-tick record (T_TickEx); the panel shows bought against sold volume as a pie, the eight
// class volumes as horizontal bars and the four net amounts (bought minus sold) as columns, for the current
// trading day ("一日") or summed over the days of the past-days answer ("五日").
//
// The current day's record (answers 1011 and pushes 1031) and the past days' list (answers 1013) are kept
// apart: one-day mode shows the first, five-day mode the class sums of the second, and a switch of mode
// shows at once what the new mode holds (zeros until its first answer), never the other mode's figures
// under its captions.
//
// The layout keeps five rectangles fixed between layouts (on size and font changes); painting draws the
// whole client area from the shown record into an off-screen picture copied to the window in one step.
//
// Runs on the UI thread: answers and pushes come from the hub's plug-in dispatch, the refresh as WM_TIMER.

#include "controls/ColorGradient.h"
#include "ioview/IoViewBase.h"
#include "platform/core/Array.h"

struct T_TickEx;

// The figures the panel shows for one day, or summed over several days. The class arrays run super-large,
// large, medium, small; volumes in shares, amounts in yuan.
struct T_CapitalFlowDataPseudo
{
  float m_fBuyVolume[4] = {};
  float m_fSellVolume[4] = {};
  float m_fBuyAmount[4] = {};
  float m_fSellAmount[4] = {};
  float m_fTotalBuyAmount = 0;
  float m_fTotalSellAmount = 0;
  float m_fAmountPerTrade = 0;
  float m_fSharesPerTrade = 0;

  void Clear() { *this = T_CapitalFlowDataPseudo(); }
  // Adds the sixteen class figures of another record; the four totals stay as they are.
  void Add(const T_CapitalFlowDataPseudo& other);
  // Equal when the sixteen class figures are; the totals are not compared.
  bool operator==(const T_CapitalFlowDataPseudo& other) const;
  bool operator!=(const T_CapitalFlowDataPseudo& other) const { return !(*this == other); }
  // The class figures of the same class and side, and the totals and per-trade figures; the medium-and-small
  // volumes, turnover rates, trade count and buy ratio are not carried.
  static T_CapitalFlowDataPseudo FromTickEx(const T_TickEx& tick);
};

class CIoViewCapitalFlow : public CIoViewBase
{
  DECLARE_DYNCREATE(CIoViewCapitalFlow)

public:
  CIoViewCapitalFlow();
  ~CIoViewCapitalFlow() override;

  static constexpr UINT_PTR KTimerIdRefresh = 1002;
  static constexpr UINT KTimerPeriodRefresh = 300000;
  enum { EDayModeOne = 0, EDayModeFive = 1 };

  // ---- state, for the drawing and the tests ----
  int GetDayMode() const { return m_iDayMode; }
  // The mode change of the day switch: a new mode is stored, requested and shown at once.
  void SetDayMode(int iMode);
  const T_CapitalFlowDataPseudo& GetShownData() const { return m_Shown; }
  BOOL HasCurrentDay() const { return m_bHasCurrent; }
  const CArray<T_CapitalFlowDataPseudo, const T_CapitalFlowDataPseudo&>& GetHistory() const { return m_aHistory; }
  const CRect& GetTitleRect() const { return m_rectTitle; }
  const CRect& GetDaySwitchRect() const { return m_rectDaySwitch; }
  const CRect& GetCompareRect() const { return m_rectCompare; }
  const CRect& GetDetailRect() const { return m_rectDetail; }
  const CRect& GetNetRect() const { return m_rectNet; }
  int GetPaintCount() const { return m_iPaints; }
  // How often the shown record changed (each change repaints the panel).
  int GetShownChanges() const { return m_iShownChanges; }
  // The net-amount plot and its zero line as last drawn (empty and -1 before).
  const CRect& GetNetPlotRect() const { return m_rectNetPlot; }
  int GetNetZeroLine() const { return m_iNetZeroLine; }

  // The mode name in captions: "一日", "五日", empty for other modes.
  CString GetModeName() const;
  // The three captions, formatted through the language table's formats (a translation whose conversions
  // differ from the default's is not used).
  CString CompareCaption(const CString& StrUnit) const;
  CString DetailCaption(const CString& StrUnit) const;
  CString NetCaption(const CString& StrUnit) const;
  // A caption from a format of the language table: the translation when its conversions are the default's,
  // else the default.
  static CString FormatCaption(const CString& StrFormat, const CString& StrDefault, const CString& StrMode,
                               const CString& StrUnit);

  // The five rectangles for the client area (the sizes of the sample texts measured with the view's fonts).
  void RecalcLayout();

  // ---- window ----
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  // Draws the panel as OnPaint does, into any DC (the tests' pictures).
  void DrawPanel(CDC* pDC);

  // ---- CIoViewBase ----
  BOOL FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXML() override;
  void SetChildFrameTitle() override;
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  void LockRedraw() override;
  void UnLockRedraw() override;
  void ForceRequestViewData() override { RequestViewData(); }
  void RequestViewData() override;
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

private:
  // Whether an extended-tick record is of the view's merchandise (looked up in the model by code and market).
  bool IsOwnRecord(const T_TickEx& tick) const;
  // The shown record from what the mode holds; repaints only when a class figure changed.
  void RecalcShownData();
  void DrawTitle(CDC* pDC);
  void DrawDaySwitch(CDC* pDC);
  void DrawCompare(CDC* pDC);
  void DrawDetail(CDC* pDC);
  void DrawNet(CDC* pDC);
  void DrawHorizontalBar(CDC* pDC, CRect row, const CString& StrLabel, float fValue, float fMax, COLORREF clr);
  void DrawVerticalBar(CDC* pDC, CRect column, int yZero, const CString& StrLabel, float fValue, float fScale,
                       COLORREF clr);

  int m_iDayMode = EDayModeOne;
  T_CapitalFlowDataPseudo m_Current;  // the current day's record, when one arrived
  BOOL m_bHasCurrent = FALSE;
  CArray<T_CapitalFlowDataPseudo, const T_CapitalFlowDataPseudo&> m_aHistory;  // one per past day
  T_CapitalFlowDataPseudo m_Shown;
  CRect m_rectTitle, m_rectDaySwitch, m_rectCompare, m_rectDetail, m_rectNet;
  CColorGradient m_Gradient;
  CRect m_rectNetPlot;
  int m_iNetZeroLine = -1;
  int m_iPaints = 0;
  int m_iShownChanges = 0;
};
