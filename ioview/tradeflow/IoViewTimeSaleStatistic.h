#pragma once
// CIoViewTimeSaleStatistic: the big-order statistics of one block, one row per merchandise and one column
// per figure (net extra-large buying, buy and sell volumes by order size, buy and sell totals, per-trade
// figures, turnover rates). A click on a figure header has the server rank the whole market by that figure
// (1004; the latest price through the block report of the default block) and the rows follow the ranking;
// code and name sort locally. Only the rows on screen plus five get records, push registrations and prices.
//
// Lives in a host (the big-order ranking board); UI thread only.

#include <vector>

#include "controls/XScrollBar.h"
#include "controls/grid/GridCtrlCB.h"
#include "controls/grid/GridCtrlNormalSys.h"
#include "ioview/tradeflow/IoViewBigOrderBase.h"
#include "model/MmiCommQuote.h"

constexpr UINT KTimeSaleStatisticGridId = 0x20205;
constexpr UINT_PTR KTimerIdStatisticScroll = 1006;
constexpr UINT KTimerPeriodStatisticScroll = 50;
constexpr int KTimeSaleStatisticColumns = 16;
constexpr int KTimeSaleStatisticHeaders = 35;

class CIoViewTimeSaleStatistic : public CIoViewBigOrderBase, public CGridCtrlCB
{
  DECLARE_DYNCREATE(CIoViewTimeSaleStatistic)

public:
  struct T_Header
  {
    CString m_StrTitle;
    int m_iId = KTimeSaleStatisticHeaders;
    int m_iSortKind = KBigOrderSortNone;
  };
  struct T_BlockSortState
  {
    int m_iBlockId = -1;
    int m_iKeptStartRow = 0;
    int m_iVisibleRows = 0;
    int m_iSpare = 0;
    int m_iSortColumn = -1;
    std::vector<CMerch*> m_aBlockMerchs;
    std::vector<CMerch*> m_aShownMerchs;
    int m_iSortState = 0;  // 0 none, 2 largest first, 1 smallest first
    CString m_StrBlockName;

    // No sort: the block's order shown.
    void ResetSort()
    {
      m_iSortState = 0;
      m_iSortColumn = -1;
      m_aShownMerchs = m_aBlockMerchs;
    }
    // A click on grid column c: true when c was not the sorted column.
    bool Toggle(int iColumn);
    int GetDescFlag() const { return m_iSortState == 1 ? 0 : 1; }
  };

  // The 35 entries in the language active now (built at creation and on every language change).
  static std::vector<T_Header> BuildHeaders();
  // The shown columns' ids, in display order.
  static const int* GetShownIds();
  // The ranked merchandise of the block first, in rank order, then the rest of the block in block order.
  static std::vector<CMerch*> MergeRanking(const std::vector<CMerch*>& aBlock, const std::vector<CMerch*>& aRanked);

  CIoViewTimeSaleStatistic();
  ~CIoViewTimeSaleStatistic() override;

  BOOL OpenBlock(int iBlockId);
  void RequestVisibleData();
  void RequestSort(int bForce);
  void SetColumnWidths();
  void RecalcLayout();
  CXScrollBar* SetHScrollBar(CXScrollBar* pBar);
  CXScrollBar* AttachHorzScrollBar(CXScrollBar* pBar) { return SetHScrollBar(pBar); }
  BOOL UpdateHScrollBar();
  BOOL ShowHorzScrollBarIfNeeded() { return UpdateHScrollBar(); }
  void OnVScrollSettled();
  // The blocks the menu offers: the default block, then its related blocks (the valid blocks of its own
  // collection), the shown block left out.
  std::vector<int> GetMenuBlocks() const;
  void ShowBlockMenu(int x, int y);
  void GetDispInfo(T_GridItem& item);
  bool CompareCodeOrName(int iRowA, int iRowB) const;

  int GetColumnHeaderId(int iCol) const;
  int GetColumnSortType(int iCol) const;
  const T_BlockSortState& GetState() const { return m_State; }
  const CMmiReqMerchSort& GetSortRequest() const { return m_ReqSort; }
  const CMmiReqBlockReport& GetBlockReportRequest() const { return m_ReqBlockReport; }
  int GetVisibleRowCount() const { return m_iVisibleRows; }
  CGridCtrlNormalSys& GetGrid() { return m_GridCtrl; }
  CXScrollBar& GetVertBar() { return m_XSBVert; }
  const std::vector<T_Header>& GetHeaders() const { return m_aHeaders; }
  // The merchandise a display row shows (fixed rows and rows beyond the block: none).
  CMerch* RowMerch(int iDisplayRow) const;

  void OnMerchSortAnswer(const CMmiRespMerchSort& answer) override;
  void OnTickExAnswer(const CMmiRespTickEx& answer) override;
  int GetBigOrderBlockId() const override { return m_State.m_iBlockId; }

  // ---- window ----
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnTimer(UINT_PTR nIDEvent) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnContextMenu(CWnd*, CPoint) override {}
  BOOL OnTestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  bool OnLanguageChanged() override;

  // ---- view contract ----
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  CMerch* GetMerch() override;
  CMerch* GetNextMerch(CMerch* pMerch, BOOL bPrev) override;
  void LocateMerch(CMerch* pMerch) override;
  void LockRedraw() override;
  void UnLockRedraw() override;
  void ForceRequestViewData() override;
  void OnIoViewColorChanged() override;
  void OnIoViewFontChanged() override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  void OnVDataBlockSortUpdate(int iKey, int iSortType, int iDesc, int iStart, int iKeyCount,
                              const CArray<CMerch*, CMerch*>& aMerchs) override;

  // ---- CGridCtrlCB ----
  void OnFixedRowClick(CCellID& cell) override;
  void OnFixedColumnClick(CCellID&) override {}
  void OnHScrolled() override {}
  void OnVScrolled() override {}
  void OnGridMove(int, int) override {}
  int OnEndEdit(int, int, CString, CString) override { return 0; }

private:
  void ApplyRanking(const std::vector<CMerch*>& aRanked, int iDesc);
  void SelectFirstRow();
  void ScrollToTop();

  CMmiReqMerchSort m_ReqSort;
  CMmiReqBlockReport m_ReqBlockReport;
  CGridCtrlNormalSys m_GridCtrl;
  CXScrollBar m_XSBVert;
  CXScrollBar m_XSBHorz;
  CXScrollBar* m_pHBar = nullptr;
  int m_iVisibleRows = 0;
  T_BlockSortState m_State;
  std::vector<T_Header> m_aHeaders;
};
