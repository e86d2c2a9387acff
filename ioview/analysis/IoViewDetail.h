#pragma once
// CIoViewDetail: the trend signal of the hidden "SYSTEM" formula on three K-line cycles of one merchandise
// (5 minutes, 60 minutes and day by default), with strength, stability and phase per cycle, a back-test of the
// selected cycle over its last 200 bars (bars tested, trades, accuracy, return) and the list of its signal
// events, newest on top.
//
// Each cycle's bars are built from the merchandise's K-line cache the way the K-line view builds its period
// (CIoViewKLine::BuildFinalBars: ex-rights in the process-wide mode, the combiners within the sessions); the
// states and statistics come from ioview/trend/SaneIndex.h. The forming bar of each cycle is confirmed by its
// one-second bar-end timer (504..506) when its end passes.
//
// The view has no registry record; pages hold it by the type name "IoViewDetail". UI thread only.

#include "ioview/UserCycleOwner.h"
#include <memory>

#include "controls/grid/GridCtrlSys.h"
#include "ioview/IoViewBase.h"
#include "ioview/formula/IndexOut.h"
#include "ioview/trend/SaneIndex.h"
#include "model/GmtTime.h"
#include "model/KLine.h"
#include "platform/core/Array.h"

class CMerch;

struct T_DetailCycle
{
  int m_iUserMinutes = 10;
  int m_iUserDays = 10;
  int m_iBarsTested = 0;
  CGmtTime m_TimeBarEnd{0};
  CArray<CKLine> m_aKLines;
  CArray<CMerch*, CMerch*> m_aConfirmed;
  std::unique_ptr<T_IndexOutArray> m_pFormula;
  CArray<T_SaneIndexNode> m_aStates;
  int m_iInterval = 2;
  int m_iTrades = 0;
  float m_fAccuracy = 0.0f;
  float m_fReturn = 0.0f;
  CRect m_rectBox{-1, -1, -1, -1};

  void ResetStatistics();
};

// The end of the bar that holds t for an interval (CGmtTime seconds, exchange clock), 10 seconds added
// unless exact; whether a bar-end timer is meaningful; whether the server time has reached it. False without
// merchandise or market, for user days, or when the market has no trading day for t.
bool GetBarEndTime(const CMerch* pMerch, CGmtTime now, CGmtTime t, int iInterval, int iUserMinutes, bool& bTimer,
                   CGmtTime& end, bool& bOver, bool bExact);

class CIoViewDetail : public CIoViewBase, public IUserCycleOwner
{
  DECLARE_DYNCREATE(CIoViewDetail)

public:
  CIoViewDetail();
  ~CIoViewDetail() override;

  static constexpr int KCycles = 3;
  static constexpr int KTestedBars = 200;
  static constexpr UINT_PTR KTimerFirst = 504;
  static constexpr COLORREF KHighlight = RGB(224, 128, 224);
  static constexpr UINT KCmdCycleFirst = 32790, KCmdCycleLast = 32802;
  static constexpr UINT KCmdTrend = 33573, KCmdIndicator = 33574;
  static constexpr UINT UM_ChooseMenu = 1339;

  // ---- data ----
  void SetUserCycle(int iKind, int iValue) override;
  int SetCycleInterval(int iInterval);
  void StartBarEndTimer(int k);
  void OnBarEndTimer(UINT_PTR id);
  void RecalcStatistics(int k);
  void RequestWeightData();
  static bool IsFuturesKind(CMerch* pMerch);

  const T_DetailCycle& GetCycle(int k) const { return m_aCycles[k]; }
  T_DetailCycle& Cycle(int k) { return m_aCycles[k]; }
  int GetCurIndex() const { return m_iCurIndex; }
  void SetCurIndex(int i);
  CGridCtrlSys& GetList() { return m_GridList; }
  const CRect& GetHeaderRect() const { return m_rectHeader; }
  int GetRowHeight() const { return m_iRowHeight; }

  // ---- list and drawing ----
  void RebuildSignalList(int iMode);
  void SetSignalRow(int iMode, int iRow, int k);
  void SetReverseSignalRows(int iRow, int iState, const CString& StrTime, const CString& StrPrice);
  CString EventTimeText(int k) const;
  void SetRowHeights();
  void DrawHeader(CDC* pDC);
  void RedrawHeader();
  // Colours of the header's figures.
  static COLORREF AccuracyColor(float fAccuracy, COLORREF rise);
  static COLORREF ReturnColor(float fReturn, COLORREF rise, COLORREF fall);

  // ---- menus and commands ----
  void ShowDetailMenu(CPoint ptScreen);
  LRESULT OnChooseMenu(WPARAM wParam, LPARAM lParam);
  void OnCycleCommand(UINT nID);
  void OnIndicatorCommand(UINT nID);


  // ---- window ----
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // ---- CIoViewBase ----
  BOOL FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXML() override;
  void SetChildFrameTitle() override;
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  BOOL IsEnableRightMenu(MSG*) override { return FALSE; }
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
  void OnVDataPublicFileUpdate(CMerch* pMerch, int iFileKind) override;
  void OnVDataPublicFileDataUpdate() override;
  void OnVDataRealtimePriceUpdate(CMerch*) override {}
  void OnVDataRealtimeLevel2Update(CMerch*) override {}
  void OnVDataRealtimeTickUpdate(CMerch*) override {}
  void OnVDataMerchKLineUpdate(CMerch* pMerch) override;
  void OnVDataMerchTimeSalesUpdate(CMerch*) override {}
  void OnVDataReportSortUpdate(int, int, int, int, int, const CArray<CMerch*, CMerch*>&) override {}
  void OnVDataConfigReloaded() override {}

private:
  void CreateControls();
  void ResetCycle(int k);
  CGmtTime ServerTime() const;

  CGridCtrlSys m_GridList;
  int m_iRowHeight = -1;
  CRect m_rectHeader;
  CRect m_rectList;
  int m_iCurIndex = 0;
  CGmtTime m_TimeLastEvent{0};
  T_DetailCycle m_aCycles[KCycles];
};
