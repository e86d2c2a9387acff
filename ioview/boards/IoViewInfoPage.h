#pragma once
// CIoViewInfoPage: what the two fixed information pages share (the interbank rate page CIoViewBank and the
// index constituents page CIoViewCpmStocks): a header panel of 20-pixel table cells drawn while the background
// is erased, through a memory DC whose state is saved and restored, and a grid below it. The pages send no
// requests, attend nothing and keep nothing in the page file; their sample figures show as "-" (they have no
// source). A right click opens menu 565.
//
// Runs on the UI thread.

#include <vector>

#include "controls/grid/GridCtrlSys.h"
#include "ioview/IoViewBase.h"

constexpr int KInfoPageCellHeight = 20;

// One cell of the header panel's table.
struct T_InfoPageCell
{
  int iRow;
  int iColumn;
  const wchar_t* text;
  const wchar_t* key;  // null: a fixed text
};

class CIoViewInfoPage : public CIoViewBase
{
  DECLARE_DYNAMIC(CIoViewInfoPage)

public:
  ~CIoViewInfoPage() override;

  // ---- window ----
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC* pDC) override;
  void OnTimer(UINT_PTR) override {}
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // The rectangle of a table cell of the panel (empty when the panel is too narrow).
  CRect GetCellRect(int iRow, int iColumn) const;
  const CRect& GetPanelRect() const { return m_RectPanel; }
  const CRect& GetGridRect() const { return m_RectGrid; }
  CGridCtrlSys& GetGrid() { return m_GridCtrl; }
  // The text a cell shows (translated when it has a key).
  static CString CellText(const T_InfoPageCell& cell);
  void ShowPageMenu();

  // ---- the view contract: nothing to save, request or follow ----
  BOOL FromXml(TiXmlElement*) override { return TRUE; }
  CString ToXml() override { return CString(); }
  CString GetDefaultXML() override { return CString(); }
  void SetChildFrameTitle() override {}
  void ForceRequestViewData() override {}
  void RequestViewData() override {}
  void OnVDataMerchChanged(int, const CString&, CMerch*) override {}
  bool OnVDataAddCompareMerch(CMerch*) override { return true; }
  void OnVDataRemoveCompareMerch(CMerch*) override {}
  void OnVDataClearCompareMerchs() override {}
  void OnVDataGridHeaderChanged(int) override {}
  void OnIoViewFontChanged() override {}
  void OnIoViewColorChanged() override {}
  void OnVDataMarketInfoUpdate(int) override {}
  void OnVDataPublicFileUpdate(CMerch*, int) override {}
  void OnVDataRealtimePriceUpdate(CMerch*) override {}
  void OnVDataRealtimeLevel2Update(CMerch*) override {}
  void OnVDataRealtimeTickUpdate(CMerch*) override {}
  void OnVDataMerchKLineUpdate(CMerch*) override {}
  void OnVDataMerchTimeSalesUpdate(CMerch*) override {}
  void OnVDataReportSortUpdate(int, int, int, int, int, const CArray<CMerch*, CMerch*>&) override {}
  void OnVDataConfigReloaded() override {}
  BOOL IsEnableRightMenu(MSG*) override { return FALSE; }

protected:
  CIoViewInfoPage(int iPanelHeight, int iTableColumns, const wchar_t* pszTitleKey, const wchar_t* pszTitle,
                  std::vector<T_InfoPageCell> aCells);
  // After every size change: the constituents page shapes its grid.
  virtual void ShapeGrid() {}

  CGridCtrlSys m_GridCtrl;
  CRect m_RectPanel;
  CRect m_RectGrid;

private:
  void DrawPanel(CDC& dc);

  const int m_iPanelHeight;
  const int m_iTableColumns;
  const wchar_t* const m_pszTitleKey;
  const wchar_t* const m_pszTitle;
  const std::vector<T_InfoPageCell> m_aCells;
};
