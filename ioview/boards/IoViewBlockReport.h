#pragma once
// CIoViewBlockReport: the hot-block board. One row per configured block with its statistics (average and
// weighted rise, capital flow, amount, market share, turnover, dynamic P/E, rising count, leading stock),
// ranked by the quote server (average rise, weighted rise, turnover, P/E) or sorted locally on the other
// columns. The statistics live in the blocks of CBlockConfig; the board keeps only the order of its rows.
// Above the grid a title line shows "热门板块分析" and the trading date. A double click shows the block in the
// hot-block page.
//
// Runs on the UI thread.

#include <vector>

#include "controls/grid/GridCtrlCB.h"
#include "controls/grid/GridCtrlNormalSys.h"
#include "controls/XScrollBar.h"
#include "features/blocks/BlockConfig.h"
#include "ioview/IoViewBase.h"
#include "model/MmiCommPlugIn.h"

constexpr UINT_PTR KTimerIdBlockSortResend = 100004;  // 60 s while server-sorted
constexpr UINT_PTR KTimerIdBlockStats = 100005;       // 60 s
constexpr UINT_PTR KTimerIdBlockDate = 100006;        // 60 s
constexpr UINT_PTR KTimerIdBlockLogic = 100007;       // killed by every statistics request
constexpr UINT KTimerPeriodBlockReport = 60000;
constexpr UINT UM_BlockReportStart = 1622;
constexpr UINT KBlockReportGridId = 0x20205;

class CIoViewBlockReport : public CIoViewBase, public CGridCtrlCB, public CBlockConfigListener
{
  DECLARE_DYNCREATE(CIoViewBlockReport)

public:
  struct T_BlockReportTab
  {
    int m_iClassId = -2;  // a collection id; -2 all blocks
    int m_iTopRow = 0;
    int m_iLeftCol = 0;
    int m_iReserved = 0;
    CArray<long> m_aBlockIds;
    CString m_StrName;
  };

  CIoViewBlockReport();
  ~CIoViewBlockReport() override;

  // ---- board operations ----
  void BuildTabs();
  void SelectTab(int iTab);
  void FillRows();
  void CancelSort(bool bRestore);
  void SortByHeader(const CCellID& cell, int iDirection);
  void SortByColumn(int iColumn, int iDirection);
  void RequestBlockSort();
  void RequestLogicBlock();
  void ApplyBlockSortAnswer(const CMmiRespBlockSort& answer);
  void ApplyBlockData(const CArray<T_BlockStatItem>& aStats);
  // Returns the number of shown blocks among the ids (those repainted or, above 20, the refresh).
  int RedrawChangedBlocks(const CArray<long>& aIds);
  void ResortLocal();
  void UpdateTodayDate(bool bRepaint);
  void LayoutBlockReport();
  void InitColumns();
  void SetColumnWidths();
  // The columns grow to the texts of the rows on screen (never shrink): a block or leading stock named longer
  // than its column's share keeps its whole name.
  void GrowColumnsToShownRows();
  void OpenBlock(long lBlockId);
  // The grid's row comparison (rows numbered from 1, in stored order).
  bool CompareBlockRows(int iRowA, int iRowB) const;

  // ---- state seen by the page, the frame and tests ----
  const CArray<long>& GetRows() const { return m_aRows; }
  const std::vector<T_BlockReportTab>& GetTabs() const { return m_aTabs; }
  int GetCurrentTab() const { return m_iCurTab; }
  int GetCurrentClassId() const { return m_iCurClassId; }
  int GetSortHeader() const { return m_iSortHeader; }
  int IsServerSorted() const { return m_bServerSorted; }
  int IsCreated() const { return m_bCreated; }
  int GetVisibleRowCount() const { return m_iVisibleRows; }
  const CMmiReqBlockSort& GetSortRequest() const { return m_ReqBlockSort; }
  const struct tm& GetTodayDate() const { return m_tmToday; }
  const CRect& GetTitleRect() const { return m_rcTitle; }
  CGridCtrlNormalSys& GetGrid() { return m_GridCtrl; }
  CXScrollBar& GetHorzBar() { return m_XSBHorz; }
  // The date text of the title ("今日: 2026-12-18, 五").
  CString GetDateText() const;
  // The texts and colours of one cell, as the grid's display request gets them.
  void GetCellItem(T_GridItem& item);
  // The context menu's popup: menu 565 without find, broker names and the separator left at its end.
  static void PrepareContextMenu(CMenu& popup);
  // Shows the n-th block list (the frame's hot-block command asks for list 2); FALSE when there is none.
  BOOL ShowBlockList(int iIndex);

  // ---- window ----
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnContextMenu(CWnd* pWnd, CPoint point) override;
  BOOL OnTestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override { return FALSE; }
  bool OnLanguageChanged() override;

  // ---- view contract ----
  BOOL FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXML() override;
  void SetChildFrameTitle() override;
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  CMerch* GetMerch() override;
  void GetAttendMarketDataArray(CArray<T_AttendMarketData, const T_AttendMarketData&>& aAttends) override;
  bool IsOwnPageKeys() override { return true; }
  BOOL IsEnableRightMenu(MSG* pMsg) override { return FALSE; }
  void OnIoViewFontChanged() override;
  void OnIoViewColorChanged() override;
  void ForceRequestViewData() override;
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool IsPluginPushAttended() override { return true; }
  void OnVDataPluginPushUpdate(const CMmiCommBase* pAnswer) override;
  bool OnVDataAddCompareMerch(CMerch* pMerch) override { return false; }
  void OnVDataRemoveCompareMerch(CMerch* pMerch) override {}
  void OnVDataClearCompareMerchs() override {}
  void OnVDataGridHeaderChanged(int iReportType) override {}
  void OnVDataMarketInfoUpdate(int iMarketId) override {}
  void OnVDataPublicFileUpdate(CMerch* pMerch, int iFileKind) override {}
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override {}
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

  // ---- CBlockConfigListener ----
  void OnBlockChanged(int iBlockId, int iKind) override;
  void OnBlockConfigReload(int iStage) override;

private:
  static CBlockConfig* Config();
  CBlockLikeMarket* RowBlock(int iDataRow) const;
  void OnCreated();
  void ScrollToCell(int iRow, int iCol);
  // The grid's header of a column: the block-data header number (columns follow the headers 0..10).
  int ColumnHeader(int iCol) const;

  CMmiReqBlockSort m_ReqBlockSort;
  CGridCtrlNormalSys m_GridCtrl;
  CXScrollBar m_XSBVert;
  CXScrollBar m_XSBHorz;
  CRect m_rcTitle;
  CArray<long> m_aRows;
  std::vector<T_BlockReportTab> m_aTabs;
  struct tm m_tmToday {};
  bool m_bTodayOfMachine = false;  // the date came from the machine's clock: the server's time was not known yet
  int m_iSortHeader = -1;
  int m_bServerSorted = 0;
  int m_iPendingSortHeader = -1;
  int m_iPendingSortDir = 0;
  int m_bCreated = 0;
  int m_iCurClassId = -2;
  int m_iVisibleRows = 0;
  int m_iPrevTab = -1;
  int m_iCurTab = -1;
  bool m_bListening = false;
};
