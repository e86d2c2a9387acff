#pragma once
// CIoViewPhaseSort: the period ranking report ("阶段排行分析", view command 33369). For every merchandise of one
// block it shows the movement over a range of days (change, turnover, five-day volume change, amplitude, prices,
// volume, amount, share of the index amount) in a virtual grid, ranked by one of four kinds. A title bar above
// names the kind, the block and the range; a strip of market tabs below switches the block (three of its tabs open
// block menus). A run (IoViewPhaseSortRun.cpp) refreshes the prices of the block, prepares the circulating shares
// and index amounts, runs the calculation thread (PhaseSortCalc.h) behind the wait dialog and ranks the results.
//
// Runs on the UI thread; the calculation thread touches only the working record B and talks to the view through
// the posted messages 1625-1628 of this window (in-process messages: nothing outside the process can send them),
// whose records the view checks against B before it reads them.

#include <functional>
#include <map>
#include <memory>

#include "controls/DlgTimeWait.h"
#include "controls/XScrollBar.h"
#include "controls/grid/GridCtrlCB.h"
#include "controls/grid/GridCtrlNormalSys.h"
#include "controls/tabs/GuiTabWnd.h"
#include "features/blocks/BlockConfig.h"
#include "ioview/IoViewBase.h"
#include "ioview/PhaseSortParam.h"
#include "features/screening/PhaseSortCalc.h"

class CMenu;
class QCollator;

constexpr UINT UM_PhaseSortInit = 1622;
constexpr UINT UM_PhaseSortStartCalc = 1624;
constexpr UINT UM_PhaseSortCalcBase = 1625;  // the thread's 1625 started, 1626 progress, 1627 ended, 1628 inputs
constexpr UINT_PTR KTimerIdPhaseSortDate = 100006;
constexpr UINT KPhaseSortGridId = 0x20205;
constexpr UINT KPhaseSortTabId = 39321;

// The equality of two parameter sets for StartPhaseSort: block, start and end, and the ex-rights flags by their
// truth; the ranking kind is not compared.
bool IsSamePhaseSortParam(const T_PhaseSortParam& a, const T_PhaseSortParam& b);
// The name of a ranking kind, empty outside 0..3.
CString GetPhaseSortTypeName(int iSortType);

class CIoViewPhaseSort : public CIoViewBase,
                         public CGridCtrlCB,
                         public CGuiTabWndCB,
                         public CBlockConfigListener,
                         public IPhaseSortView
{
  DECLARE_DYNCREATE(CIoViewPhaseSort)

public:
  enum E_PhaseHeaderType
  {
    EPHTNo = 0,
    EPHTCode,
    EPHTName,
    EPHTRiseFall,
    EPHTTradeRate,
    EPHTVolChange,
    EPHTShake,
    EPHTPreClose,
    EPHTHigh,
    EPHTLow,
    EPHTClose,
    EPHTVol,
    EPHTAmount,
    EPHTMarketRate,
    EPHTCount
  };

  struct T_ColumnHeader
  {
    CString m_StrTitle;
    E_PhaseHeaderType m_eType = EPHTCount;
    float m_fWidth = 0.0f;      // width factor over a quarter of the font sample
    float m_fHeadHeight = 1.0f;  // header-row height factor
    float m_fRowHeight = 1.0f;   // data-row height factor
  };

  struct T_TitleString
  {
    CString m_StrText;
    COLORREF m_clr = 0;
  };

  // One market tab: a block (block tab) or a menu of blocks (kind -4 class blocks, -1 collections, -2 the user
  // collection).
  struct T_PhaseSortTab
  {
    int m_iBlockIdOrMenu = 0;
    int m_iLookupBlockId = 0;
    int m_iIndex = 0;
    int m_bBlockTab = 0;
    CString m_StrCaption;
    int m_iLast = 0;
  };

  CIoViewPhaseSort();
  ~CIoViewPhaseSort() override;

  // ---- IPhaseSortView ----
  const T_PhaseSortParam& GetPhaseSortParam() const override { return m_Param; }
  BOOL StartPhaseSort(const T_PhaseSortParam& param, BOOL bForce, BOOL bAskOnInvalid) override;
  void SelectBlockTab() override;

  // ---- the report ----
  void SetSortType(int iSortType);
  void BuildTitle();
  void BuildTabs();
  void RecalcLayout();
  // Rows r (1..results) of the grid show result r - 1: the grid's order compares them with CompareRows.
  bool CompareRows(int iRow1, int iRow2) const;
  // The texts and colours of one cell, as the grid's display request gets them.
  void GetCellItem(T_GridItem& item);
  // The shown columns for a ranking kind (the fourth is the ranking column); empty outside 0..3.
  static void GetColumnTypes(int iSortType, CArray<E_PhaseHeaderType>& aOut);
  static const T_ColumnHeader& GetColumnHeader(E_PhaseHeaderType eType);
  // The static market-tab table (9 entries); null outside 0..8.
  static const T_PhaseSortTab* GetTabEntry(int iIndex);
  // The block menu of a menu tab, command ids from 10 mapped to blocks; the ranked block checked. FALSE when the
  // entry is no menu tab.
  BOOL BuildBlockMenu(const T_PhaseSortTab& entry, CMenu& menu, std::map<UINT, int>& aBlocks) const;
  // The run's wait dialog, for the tests that answer it while it is open.
  CDlgTimeWait& GetWaitDialog() { return m_DlgWait; }
  // Shows figures as a finished run would (merchandise, results and the run's inputs), for the display tests.
  void SetShownResultsForTest(const CArray<CMerch*>& aMerchs, const CArray<T_PhaseSortCalcReslt>& aResults,
                              const CArray<T_PhaseSortCalcRequestData>& aInputs);

  // ---- state seen by the frame and the tests ----
  const T_PhaseSortParam& GetPendingParam() const { return m_ParamPending; }
  const T_PhaseSortCalcParam& GetShownCalc() const { return m_CalcShown; }
  const T_PhaseSortCalcParam& GetWorkCalc() const { return m_CalcWork; }
  const CArray<T_TitleString>& GetTitleStrings() const { return m_aTitleStrings; }
  const CArray<T_ColumnHeader>& GetColumns() const { return m_aColumns; }
  const CRect& GetTitleRect() const { return m_rcTitle; }
  int GetRunState() const { return m_iRunState; }
  int IsInitialized() const { return m_bInitialized; }
  const CArray<CMerch*>& GetPriceQueue() const { return m_aPriceQueue; }
  const std::map<CMerch*, float>& GetSharesMap() const { return m_mapShares; }
  int GetDayOfYear() const { return m_tmServer.tm_yday; }
  CGridCtrlNormalSys& GetGrid() { return m_GridCtrl; }
  CGuiTabWnd& GetTabs() { return m_TabWnd; }
  CXScrollBar& GetHorzBar() { return m_XSBHorz; }
  CXScrollBar& GetVertBar() { return m_XSBVert; }
  // The merchandise at a data row of the grid's current order (row 1 the first shown), null outside.
  CMerch* GetMerchAtRow(int iRow) const;
  // The context menu's popup as ShowContextMenu builds it: the own items, then the view base's merchandise
  // and layout commands (the layout ones left out while the page's split is locked).
  void BuildContextMenu(CNewMenu& menu);
  // Runs a command of the context menu.
  void OnContextCommand(UINT nCmd);
  // The last-price times shared by every period ranking view.
  static std::map<CMerch*, CGmtTime>& SharedPriceTimes();

  // ---- the run (IoViewPhaseSortRun.cpp) ----
  int CollectPriceRequests();
  void SendNextPriceBatch();
  void RequestIndexKLines();
  // Completes one entry of the thread's inputs; 1 when both values end non-zero.
  int FillRequestData(T_PhaseSortCalcRequestData& entry);

  // ---- window ----
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnDestroy() override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnContextMenu(CWnd* pWnd, CPoint point) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnTestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override { return FALSE; }

  // ---- view contract ----
  BOOL FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXML() override;
  void SetChildFrameTitle() override;
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  CMerch* GetMerch() override;
  int GetSupportedDataKinds() override { return 0; }
  bool IsOwnPageKeys() override { return true; }
  BOOL IsEnableRightMenu(MSG* pMsg) override { return FALSE; }
  void LockRedraw() override {}
  void UnLockRedraw() override {}
  void ForceRequestViewData() override;
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool OnVDataAddCompareMerch(CMerch* pMerch) override { return false; }
  void OnVDataRemoveCompareMerch(CMerch* pMerch) override {}
  void OnVDataClearCompareMerchs() override {}
  void OnIoViewFontChanged() override;
  void OnIoViewColorChanged() override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  void OnVDataGridHeaderChanged(int iReportType) override {}
  void OnVDataMarketInfoUpdate(int iMarketId) override {}
  void OnVDataPublicFileUpdate(CMerch* pMerch, int iFileKind) override {}
  void OnVDataRealtimeLevel2Update(CMerch* pMerch) override {}
  void OnVDataRealtimeTickUpdate(CMerch* pMerch) override {}
  void OnVDataMerchKLineUpdate(CMerch* pMerch) override {}
  void OnVDataMerchTimeSalesUpdate(CMerch* pMerch) override {}
  void OnVDataReportSortUpdate(int, int, int, int, int, const CArray<CMerch*, CMerch*>&) override {}
  void OnVDataConfigReloaded() override {}

  // ---- CGridCtrlCB ----
  void OnFixedRowClick(CCellID& cell) override;
  void OnFixedColumnClick(CCellID& cell) override {}
  void OnHScrolled() override {}
  void OnVScrolled() override {}
  void OnGridMove(int x, int y) override {}
  int OnEndEdit(int row, int col, CString oldText, CString newText) override { return 0; }

  // ---- CGuiTabWndCB ----
  void OnRightClickTab(int x, int y, int iTab) override {}
  BOOL BeforeLeftClickTab(int x, int y, int iTab) override;
  BOOL BeforeRightClickTab(int iTab) override { return TRUE; }

  // ---- CBlockConfigListener ----
  void OnBlockChanged(int iBlockId, int iKind) override;
  void OnBlockConfigReload(int iStage) override;

private:
  static CBlockConfig* Config() { return CBlockConfig::Peek(); }
  // The block of an id: -1 the default block.
  static CBlockLikeMarket* FindPhaseBlock(int iBlockId);
  bool HasValidRange(const T_PhaseSortParam& param) const;
  void SetupGridColumns();
  void UpdateRowCount();
  void HeaderClick(int iCol);
  void OnTabChanged();
  void ShowContextMenu(CPoint point);
  void AppendOwnMenuItems(CMenu& menu) const;
  void OpenRowMerch(int iRow);
  void RunParameterDialog();
  COLORREF TitleBackground() const;
  // The handlers of the run's messages (IoViewPhaseSortRun.cpp).
  void OnStartCalc();
  LRESULT OnCalcMessage(UINT nMsg, WPARAM wParam, LPARAM lParam);
  void OnCalcProgress(LPARAM iIndex);

  T_PhaseSortParam m_Param;
  T_PhaseSortParam m_ParamPending;
  CArray<T_TitleString> m_aTitleStrings;
  CArray<T_ColumnHeader> m_aColumns;
  CGridCtrlNormalSys m_GridCtrl;
  CXScrollBar m_XSBVert;
  CXScrollBar m_XSBHorz;
  CGuiTabWnd m_TabWnd;
  CRect m_rcTitle;
  struct tm m_tmServer {};
  int m_bInitialized = 0;
  bool m_bListening = false;

  // The run.
  T_PhaseSortCalcParam m_CalcShown;  // A: what the grid shows
  T_PhaseSortCalcParam m_CalcWork;   // B: handed to the calculation thread
  CDlgTimeWait m_DlgWait;
  int m_iRunState = 2;  // 2 idle, 0 refreshing prices, 1 calculating
  bool m_bUserCancelled = false;
  LPARAM m_iShownProgress = -1;  // the newest progress index shown during a run
  CGmtTime m_TimeLastRun;
  CArray<CMerch*> m_aPriceQueue;
  mutable std::unique_ptr<QCollator> m_pCollator;  // made on the first sort by code or name
  std::map<CMerch*, float> m_mapShares;       // circulating shares found, for the view's life
  std::map<CMerch*, float> m_mapIndexAmount;  // summed index amounts, per run
};
