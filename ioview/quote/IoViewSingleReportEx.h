#pragma once
// CIoViewSingleReportEx: the grid quote page of one Hong Kong merchandise. One grid of 23 rows and 13
// columns shows the header, the day's prices, the order book with order counts, the buy and sell broker
// queues, the latest trades, the free text and summary, the valuation or warrant figures, the HSI and HSCEI
// quotes and the paged linked merchandise. A double click on a queue broker (or the frame's message 1364)
// turns the page into the broker view: two grids of what one broker buys and sells, asked again every 3 s.
//
// UI thread.

#include "controls/XScrollBar.h"
#include "controls/grid/GridCtrlCB.h"
#include "controls/grid/GridCtrlSys.h"
#include "ioview/IoViewBase.h"
#include "ioview/quote/QuotePageShared.h"

class CIoViewSingleReportEx : public CIoViewBase, public CGridCtrlCB, public IBrokerNameView
{
  DECLARE_DYNCREATE(CIoViewSingleReportEx)

public:
  CIoViewSingleReportEx();
  ~CIoViewSingleReportEx() override;

  static constexpr int KRows = 23;
  static constexpr int KCols = 13;
  static constexpr int KBrokerRows = 20;
  static constexpr int KBrokerCols = 5;

  // ---- page kinds and state ----
  // True without a merchandise (the current one when none is given) or for markets 2000 and 2002.
  BOOL IsStockPage(const CMerch* pMerch = nullptr) const;
  CGridCtrlSys& GetGrid() { return m_GridCtrl; }
  CGridCtrlSys& GetBrokerGrid(BOOL bBuy) { return bBuy ? m_GridBrokerBuy : m_GridBrokerSell; }
  CXScrollBar& GetVertBar() { return m_XSBVert; }
  CXScrollBar& GetHorzBar() { return m_XSBHorz; }
  int GetBrokerMode() const { return m_iBrokerMode; }
  void SetBrokerMode(int iMode) { m_iBrokerMode = iMode; }
  int GetBrokerNumber() const { return m_iBrokerNumber; }
  // The frame's entry into the broker view: no merchandise, no underlying.
  void ClearMerchForBrokerView();
  const CArray<CMerch*, CMerch*>& GetLinkList() const { return m_aLinkMerchs; }
  int GetFirstLink() const { return m_iFirstLink; }
  int GetLastLink() const { return m_iLastLink; }
  CMerch* GetUnderlying() const { return m_pUnderlying; }
  CRect GetBrokerTitleRect() const { return m_RectBrokerTitle; }
  CRect GetBrokerBuyRect() const { return m_RectBrokerBuy; }
  int GetTitleHeight() const { return m_iTitleHeight; }
  BOOL GetTradeDayLabel() const { return m_bTradeDayLabel; }

  // ---- requests ----
  virtual void RequestQuoteData(int iForce);

  // ---- layout ----
  BOOL SetLabelCell(int iRow, int iCol, const CString& StrText, COLORREF clrText, UINT nFormat);
  BOOL SetCellText(int iRow, int iCol, const CString& StrText);
  void BuildLabels();
  void SwitchPageLayout();
  void InitMerges();
  void SetColumnWidths(BOOL bNamesShown);
  void ClearValueCells();
  void SetCellBorders();
  void RecalcLayout(BOOL bKeepGrid);
  void UpdateScrollBars();
  void MeasureTitleHeight();

  // ---- cell contents ----
  void UpdateHeader();
  int UpdateQuoteCells(BOOL bRedraw);
  void UpdateSpreadCell(BOOL bRedraw);
  void UpdateLatestTicks();
  void UpdateFreeTextCells(BOOL bRedraw);
  void UpdateSummaryText(BOOL bRedraw);
  void UpdateFinanceCells(BOOL bRedraw);
  void UpdateBrokerQueue(BOOL bBuySide, BOOL bRedraw);
  void ClearQueueCells();
  void UpdateIndexCell();
  void FormatIndexTexts(const CMerch* pIndex, CString& StrPrice, CString& StrChange) const;
  void ClearLinkCells(BOOL bKeepList);
  void UpdateLinkCells(BOOL bRedraw);
  void TurnLinkPage(BOOL bPrevious);
  void UpdatePageButtons();
  void RebuildLinkMerchs();
  static CString FormatOrderCount(int iCount, int iWidth) { return quotepage::FormatOrderCount(iCount, iWidth); }

  // ---- broker view ----
  void EnterBrokerMode(int iBrokerNumber);
  void LeaveBrokerMode(int iMarketId, const CString& StrCode, BOOL bNotify);
  void UpdateBrokerList(BOOL bBuySide);
  void DrawBrokerTitle(CDC* pDC);
  // The broker view's title: "[number - name]", the name in the interface language.
  CString GetBrokerTitle() const;

  // IBrokerNameView
  BOOL IsShowBrokerNumbers() const override { return m_bShowBrokerNumbers; }
  void ToggleBrokerNames() override;

  // ---- input (the grids' notices, also called by tests) ----
  void OnQuoteGridDblClick(int iRow, int iCol, CPoint ptClient);
  void OnBrokerGridDblClick(BOOL bBuy, int iRow, int iCol);
  void OnQuoteGridSelChanging(int iRow, int iCol);
  // The context menu at a screen point (menu 565, the names item checked while names are shown).
  void ShowQuoteMenu(CPoint ptScreen);
  // Message 1376: creation finished.
  LRESULT OnCreateFinished(WPARAM wParam, LPARAM lParam);

  // ---- window ----
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC* pDC) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  void OnDestroy() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnTestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  // Esc in the broker view: back to the page's merchandise, or to the first listed one; FALSE when it stays.
  BOOL LeaveBrokerModeByKey();
  bool OnLanguageChanged() override;

  // CGridCtrlCB
  void OnFixedRowClick(CCellID& cell) override {}
  void OnFixedColumnClick(CCellID& cell) override {}
  void OnHScrolled() override {}
  void OnVScrolled() override {}
  void OnGridMove(int x, int y) override {}
  int OnEndEdit(int row, int col, CString oldText, CString newText) override { return 0; }
  void OnAutoSized() override;

  // ---- the view contract ----
  BOOL FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXML() override;
  void SetChildFrameTitle() override {}
  void OnIoViewActive() override;
  bool IsNeedPriceDetail() override { return true; }
  BOOL IsEnableRightMenu(MSG* pMsg) override { return FALSE; }
  void LockRedraw() override {}
  void UnLockRedraw() override {}
  void OnIoViewFontChanged() override;
  void OnIoViewColorChanged() override;

  void ForceRequestViewData() override;
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool OnVDataAddCompareMerch(CMerch* pMerch) override { return true; }
  void OnVDataRemoveCompareMerch(CMerch* pMerch) override {}
  void OnVDataClearCompareMerchs() override {}
  void OnVDataGridHeaderChanged(int iReportType) override {}
  void OnVDataMarketInfoUpdate(int iMarketId) override {}
  void OnVDataPublicFileUpdate(CMerch* pMerch, int iFileKind) override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  void OnVDataRealtimePriceDetailUpdate(CMerch* pMerch, const CRealtimePrice* pDetail) override;
  void OnVDataRealtimeLevel2Update(CMerch* pMerch) override;
  void OnVDataRealtimeTickUpdate(CMerch* pMerch) override {}
  void OnVDataMerchKLineUpdate(CMerch* pMerch) override {}
  void OnVDataMerchTimeSalesUpdate(CMerch* pMerch) override;
  void OnVDataReportSortUpdate(int iMarketId, int iSortType, int iDesc, int iStart, int iKeyCount,
                               const CArray<CMerch*, CMerch*>& aMerchs) override {}
  void OnVDataConfigReloaded() override {}
  void OnVDataSpreadTableUpdate(int iMarketId) override;
  void OnVDataLinkMerchsUpdate(CMerch* pMerch) override;
  void OnVDataMerchNewsTitleUpdate(CMerch* pMerch) override;
  void OnVDataMerchTextUpdate(CMerch* pMerch) override;
  void OnVDataMarketSnapshotUpdate(int iBrokerNumber) override;

private:
  void PriceUpdate(CMerch* pMerch, BOOL bWithSpread);
  void RebuildAttendList();
  void CreateGrid(CGridCtrlSys& grid, UINT nId);
  void SetBarColours();
  void EraseScrollBarAreas(CDC* pDC);
  void WriteTradeDayLabel();
  BOOL ComputeTradeDayOver();
  void FillAll(BOOL bDisplayOrder);
  void SendBrokerRequest();
  void SetValue(int iRow, int iCol, const CString& StrText, UINT nFormat, COLORREF clr, BOOL bFlash);
  CGridCellBase* OwnerCell(int iRow, int iCol);
  CMerch* FindIndex(const wchar_t* code) const;
  CMerch* FindShownIndex(const wchar_t* code) const;
  int LinkFirstRow() const { return IsStockPage() ? 20 : 19; }

  CGridCtrlSys m_GridCtrl;
  CXScrollBar m_XSBVert;
  CXScrollBar m_XSBHorz;
  int m_iSavedScrollX = 0;
  int m_iSavedScrollY = 0;
  CArray<CMerch*, CMerch*> m_aLinkMerchs;
  int m_iBrokerMode = 0;
  int m_iBrokerNumber = -1;
  CRect m_RectBrokerTitle;
  CRect m_RectBrokerBuy;
  CRect m_RectBrokerSell;
  CGridCtrlSys m_GridBrokerBuy;
  CGridCtrlSys m_GridBrokerSell;
  BOOL m_bShowBrokerNumbers = TRUE;
  int m_iTitleHeight = 0;
  int m_iFirstLink = -1;
  int m_iLastLink = -1;
  int m_iLinkPageSize = 42;
  int m_iLinksPerRow = 14;
  CMerch* m_pUnderlying = nullptr;
  int m_iGridExtentX = 0;
  int m_iGridExtentY = 0;
  BOOL m_bTradeDayLabel = FALSE;
  BOOL m_bStockLayout = TRUE;  // the merged blocks the grid holds now
};

constexpr UINT_PTR KTimerIdSingleReportBroker = 1;
constexpr UINT KTimerPeriodSingleReportBroker = 3000;
constexpr UINT_PTR KTimerIdSingleReportDay = 2;
constexpr UINT KTimerPeriodSingleReportDay = 1000;
// Posted to itself at creation; the merchandise change is replayed when it arrives.
constexpr UINT UM_SingleReportCreated = 1376;
