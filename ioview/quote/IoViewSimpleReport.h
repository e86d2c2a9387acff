#pragma once
// CIoViewSimpleReport: the compact quote page of one merchandise, a grid of 17 rows and 5 columns with the
// name and code, lot size and currency, the day's prices, volume, amount, spread and valuation figures, the
// best bid and ask over ten order-book levels with their order counts, and the four latest trades of the
// trading day. Values that change are written through the cells' change-marking setter and flash on the
// grid's timer.
//
// UI thread.

#include "controls/XScrollBar.h"
#include "controls/grid/GridCtrlCB.h"
#include "controls/grid/GridCtrlSys.h"
#include "ioview/IoViewBase.h"

class CIoViewSimpleReport : public CIoViewBase, public CGridCtrlCB
{
  DECLARE_DYNCREATE(CIoViewSimpleReport)

public:
  CIoViewSimpleReport();
  ~CIoViewSimpleReport() override;

  static constexpr int KRows = 17;
  static constexpr int KCols = 5;

  CGridCtrlSys& GetGrid() { return m_GridCtrl; }
  CXScrollBar& GetVertBar() { return m_XSBVert; }
  CXScrollBar& GetHorzBar() { return m_XSBHorz; }
  BOOL GetTradeDayOver() const { return m_bTradeDayOver; }

  // Sends the page's requests (the argument is passed on and ignored).
  virtual void RequestQuoteData(int iForce);

  // Fills the cells from the model.
  void BuildLabels();
  void UpdateQuoteCells();
  void UpdateLatestTrades();
  void SetColumnWidths();
  // Places the grid (when bMoveGrid) and the scroll bars for the client area.
  void RecalcLayout(BOOL bMoveGrid);
  // The context menu at a screen point (menu 565 without its find item).
  void ShowQuoteMenu(CPoint ptScreen);

  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC* pDC) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnTestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override { return FALSE; }
  bool OnLanguageChanged() override;

  // CGridCtrlCB
  void OnFixedRowClick(CCellID& cell) override {}
  void OnFixedColumnClick(CCellID& cell) override {}
  void OnHScrolled() override {}
  void OnVScrolled() override {}
  void OnGridMove(int x, int y) override {}
  int OnEndEdit(int row, int col, CString oldText, CString newText) override { return 0; }
  void OnAutoSized() override { RecalcLayout(FALSE); }

  BOOL FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXML() override;
  void SetChildFrameTitle() override {}
  void OnIoViewActive() override;
  BOOL IsEnableRightMenu(MSG* pMsg) override { return FALSE; }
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
  void OnVDataRealtimeLevel2Update(CMerch* pMerch) override {}
  void OnVDataRealtimeTickUpdate(CMerch* pMerch) override {}
  void OnVDataMerchKLineUpdate(CMerch* pMerch) override {}
  void OnVDataMerchTimeSalesUpdate(CMerch* pMerch) override;
  void OnVDataReportSortUpdate(int iMarketId, int iSortType, int iDesc, int iStart, int iKeyCount,
                               const CArray<CMerch*, CMerch*>& aMerchs) override {}
  void OnVDataConfigReloaded() override {}
  void OnVDataSpreadTableUpdate(int iMarketId) override;

private:
  void SetLabel(int iRow, int iCol, const CString& StrText, UINT nFormat, int iColorKey);
  void SetValue(int iRow, int iCol, const CString& StrText, UINT nFormat, int iColorKey, BOOL bFlash);
  void ClearValueCells();
  void SetBarColours();
  void WriteTradeLabel();
  BOOL ComputeTradeDayOver();

  CGridCtrlSys m_GridCtrl;
  CXScrollBar m_XSBVert;
  CXScrollBar m_XSBHorz;
  BOOL m_bTradeDayOver = FALSE;
};

constexpr UINT_PTR KTimerIdSimpleReportDay = 2;
constexpr UINT KTimerPeriodSimpleReportDay = 1000;
