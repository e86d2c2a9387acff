#pragma once
// CIoViewFinanceData: the fundamentals panel ("基础数据", type name "IoViewFinanceData", command 33384, Alt+3) of a
// Hong Kong company or bank: a 23 × 6 grid of three label/value column pairs under a header row of three
// merged cells. Table A (market figures) is the same for both layouts; tables B (per-share figures and ratios)
// and C (income statement and balance sheet, in the unit and currency the record declares) follow the
// merchandise's finance layout (1 ordinary company, 2 bank). The figures come from the merchandise's finance
// record (public file 1), the price cell from its real-time price.
//
// Runs on the UI thread.

#include "controls/XScrollBar.h"
#include "controls/grid/GridCtrlSys.h"
#include "ioview/IoViewBase.h"

class CMenu;
class CFinanceData;
class CRealtimePrice;

constexpr int KFinanceDataViewCmd = 33384;
constexpr int KFinanceDataRows = 22;  // data rows below the header row
constexpr int KFinanceDataColumns = 6;

class CIoViewFinanceData : public CIoViewBase
{
  DECLARE_DYNCREATE(CIoViewFinanceData)

public:
  CIoViewFinanceData();
  ~CIoViewFinanceData() override;

  virtual void RequestFinanceData(int iForce);

  void RecalcLayout();
  void BuildHeaderRow();
  void SetColumnWidths();
  // The label columns for a layout (1 ordinary company, any other value the bank texts).
  void FillLabels(int iFinanceKind);
  void ClearValues();
  // The price cell, and unless bPriceOnly every value cell.
  void FillValues(int bPriceOnly);
  // "(" unit word + currency word ")" in the UI language; the second form for a given language id.
  CString GetUnitText(const CString& StrCurrency, float fUnit) const;
  static CString GetUnitText(const CString& StrCurrency, float fUnit, int iLanguageId);

  // The texts of the value cells, for a merchandise, its record and its price (d = its price decimals).
  static CString PriceCellText(const CRealtimePrice& price, int iDecimals);
  // The value text of a data row (0..21) of table 0 (A), 1 (B) or 2 (C) for a layout.
  static CString FigureText(const CFinanceData& finance, int iTable, int iRow, int iFinanceKind, int iDecimals);
  // The label key and default of a data row of a table for a layout.
  static void LabelOf(int iTable, int iRow, int iFinanceKind, CString& StrKey, CString& StrDefault);
  // Menu 565 as the panel shows it: without the broker-name switch and the separator after the zoom item.
  static void PrepareMenu(CMenu& popup);

  CGridCtrlSys& GetGrid() { return m_GridCtrl; }
  CXScrollBar& GetHorzBar() { return m_XSBHorz; }
  CXScrollBar& GetVertBar() { return m_XSBVert; }
  CRect GetGridRect() const { return m_rcGrid; }
  // How often the label columns were written (tests: a change of layout rewrites them, another merchandise of
  // the same layout does not).
  int GetLabelFills() const { return m_iLabelFills; }

  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
  BOOL PreTranslateMessage(MSG* pMsg) override;
  bool OnLanguageChanged() override;

  BOOL FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXML() override;
  void SetChildFrameTitle() override {}
  void OnIoViewActive() override;
  BOOL IsEnableRightMenu(MSG* pMsg) override { return FALSE; }
  void OnIoViewFontChanged() override;
  void OnIoViewColorChanged() override;

  void ForceRequestViewData() override { RequestFinanceData(1); }
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool OnVDataAddCompareMerch(CMerch* pMerch) override { return true; }
  void OnVDataRemoveCompareMerch(CMerch* pMerch) override {}
  void OnVDataClearCompareMerchs() override {}
  void OnVDataGridHeaderChanged(int iReportType) override {}
  void OnVDataMarketInfoUpdate(int iMarketId) override {}
  void OnVDataPublicFileUpdate(CMerch* pMerch, int iFileKind) override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override { FillValues(1); }
  void OnVDataRealtimeLevel2Update(CMerch* pMerch) override {}
  void OnVDataRealtimeTickUpdate(CMerch* pMerch) override {}
  void OnVDataMerchKLineUpdate(CMerch* pMerch) override {}
  void OnVDataMerchTimeSalesUpdate(CMerch* pMerch) override {}
  void OnVDataReportSortUpdate(int, int, int, int, int, const CArray<CMerch*, CMerch*>&) override {}
  void OnVDataConfigReloaded() override {}

private:
  void CreateGrid();
  void SetBarColours();
  void SetCell(int iRow, int iColumn, const CString& StrText, UINT uFormat);

  CGridCtrlSys m_GridCtrl;
  CXScrollBar m_XSBVert;
  CXScrollBar m_XSBHorz;
  CRect m_rcClient;
  CRect m_rcGrid;
  int m_iFixedRows = 1;
  int m_iLabelFills = 0;
};
