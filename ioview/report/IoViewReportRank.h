#pragma once
// CIoViewReportRank: a small board of one ranking of one block (rise, fall, amplitude, five-minute speed,
// volume ratio, order ratio, amount) as many rows as fit. The quote server ranks: the board asks for exactly
// the visible rows, keeps those of the block and shows name, latest price and the ranking value. It has no
// record of its own; pages (e.g. "板块排名") and the comprehensive-ranking window hold it.
//
// Runs on the UI thread.

#include <memory>
#include <vector>

#include "controls/grid/GridCtrlNormalSys.h"
#include "features/blocks/BlockConfig.h"
#include "ioview/IoViewBase.h"
#include "model/MmiCommQuote.h"

constexpr UINT_PTR KTimerIdRankRefresh = 100005;  // 5 s
constexpr UINT_PTR KTimerIdRankGrow = 100006;     // 50 ms, one shot
constexpr UINT KTimerPeriodRankRefresh = 5000;
constexpr UINT KTimerPeriodRankGrow = 50;
constexpr UINT UM_RankDeferredStart = 1622;
constexpr UINT KRankGridId = 0x20205;

class CObserverUserBlock;

class CIoViewReportRank : public CIoViewBase, public CBlockConfigListener
{
  DECLARE_DYNCREATE(CIoViewReportRank)

public:
  struct T_Header
  {
    int m_iSortField = 0;
    int m_iDesc = 1;
    CString m_StrName = L"今日涨幅排名";
  };

  CIoViewReportRank();
  ~CIoViewReportRank() override;

  // The shared catalogue of the nine rankings (filled by the first board).
  static const std::vector<T_Header>& GetCatalogue();
  // The names of entries 1..8 read again in the interface language.
  static void ReloadCatalogueNames();

  // ---- host operations ----
  BOOL SelectRankByIndex(int iIndex);
  void SetRank(const T_Header& header);
  void SetBlock(int iBlockId);
  void SetShowBlockName(int iShow);
  BOOL GetVisibleCellSpan(int& iRows, int& iCols);
  BOOL SelectRowInView(int iRow, int iCol, BOOL bFocus);
  BOOL GetFocusCellPos(int& iRow, int& iCol);
  void OpenSelectedMerch();
  CMerch* GetSelectedMerch();

  void RequestRankData();
  const T_Header& GetRank() const { return m_Rank; }
  int GetBlockId() const { return m_iBlockId; }
  int GetVisibleRows() const { return m_iVisibleRows; }
  const std::vector<CMerch*>& GetRows() const { return m_aRows; }
  const CMmiReqBlockReport& GetRequest() const { return m_Request; }
  CGridCtrlNormalSys& GetGrid() { return m_GridCtrl; }
  CString GetTitleText() const;
  // The texts and colour keys of one cell, as the grid's display request gets them.
  void GetCellItem(T_GridItem& item);
  // The context menu built as it is shown (ids: 1 open, 10.. markets, 1000.. rankings, others commands).
  void BuildRankMenu(CNewMenu& menu, std::vector<CBlockLikeMarket*>& aMarkets, std::vector<int>& aRanks);
  // Acts on a chosen menu id.
  void OnRankMenuChoice(int iChoice, const std::vector<CBlockLikeMarket*>& aMarkets, const std::vector<int>& aRanks);
  void ShowRankMenu(int x, int y);
  void RecalcLayout();

  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
  void OnTimer(UINT_PTR nIDEvent) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnContextMenu(CWnd* pWnd, CPoint point) override;
  BOOL OnTestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override { return FALSE; }
  bool OnLanguageChanged() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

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

  void ForceRequestViewData() override { RequestRankData(); }
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool OnVDataAddCompareMerch(CMerch* pMerch) override { return false; }
  void OnVDataRemoveCompareMerch(CMerch* pMerch) override {}
  void OnVDataClearCompareMerchs() override {}
  void OnVDataGridHeaderChanged(int iReportType) override {}
  void OnVDataMarketInfoUpdate(int iMarketId) override {}
  void OnVDataPublicFileUpdate(CMerch* pMerch, int iFileKind) override {}
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  void OnVDataRealtimeLevel2Update(CMerch* pMerch) override {}
  void OnVDataRealtimeTickUpdate(CMerch* pMerch) override {}
  void OnVDataMerchKLineUpdate(CMerch* pMerch) override {}
  void OnVDataMerchTimeSalesUpdate(CMerch* pMerch) override {}
  void OnVDataReportSortUpdate(int, int, int, int, int, const CArray<CMerch*, CMerch*>&) override {}
  void OnVDataBlockSortUpdate(int iKey, int iSortType, int iDesc, int iStart, int iKeyCount,
                              const CArray<CMerch*, CMerch*>& aMerchs) override;
  void OnVDataConfigReloaded() override {}

  // CBlockConfigListener
  void OnBlockChanged(int iBlockId, int iKind) override;
  void OnBlockConfigReload(int) override {}

  // A user-group notice (1: members, 2: groups or their colours changed): the name cells take the colour of
  // the group that holds the merchandise, so the shown rows are drawn again.
  void OnUserBlockChanged(int iCode);

private:
  static CBlockConfig* Config();
  void RebuildGrid();

  CMmiReqBlockReport m_Request;
  CRect m_rcTitle;
  CGridCtrlNormalSys m_GridCtrl;
  std::vector<CMerch*> m_aRows;
  T_Header m_Rank;
  int m_bInitialised = 0;
  int m_iBlockId = -1;
  int m_iVisibleRows = 0;
  int m_bShowBlockName = 1;
  bool m_bListening = false;
  std::unique_ptr<CObserverUserBlock> m_pUserBlockObserver;  // registered while the board lives
};
