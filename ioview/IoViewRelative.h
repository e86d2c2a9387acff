#pragma once
// CIoViewRelative: the merchandise related to the view's one (its warrants or underlying stock, its A, B or H
// counterpart) as live quote rows with the columns of the "Custom" report scheme (report type 14). The hub groups
// the relations into nodes (CViewData::GetRelativeMerchs); each node is a tab of the tab bar along the bottom, and
// the current tab's related merchandise are the rows of the grid above it. The check box of a row stands for the
// row's merchandise as an overlay of the view's group: ticking it adds the overlay through the hub, unticking
// removes it, and the hub's overlay notices set the marks. A double click makes a row's merchandise the group's.
//
// The view has no registry record: pages bring it back by its class ("IoViewRelative").
//
// UI thread; the hub calls it there.

#include <vector>

#include "controls/XScrollBar.h"
#include "controls/grid/GridCellCheck.h"
#include "controls/grid/GridCtrlSys.h"
#include "controls/tabs/GuiTabWnd.h"
#include "hub/RelativeMerch.h"
#include "ioview/IoViewBase.h"
#include "ioview/report/ReportScheme.h"

// A merchandise whose row is checked (an overlay of the view's group).
struct T_TableCheckInfo
{
  CMerch* m_pMerch = nullptr;  // into the hub's model, not owned
};

class CIoViewRelative : public CIoViewBase, public IGridCheckListener
{
  DECLARE_DYNCREATE(CIoViewRelative)

public:
  CIoViewRelative();
  ~CIoViewRelative() override;

  static constexpr UINT KTabBarId = 39321;
  static constexpr UINT KGridId = 0x20205;
  static constexpr int KReportType = 14;
  static constexpr int KBarWidth = 18;

  CGridCtrlSys& GetGrid() { return m_GridCtrl; }
  CGuiTabWnd& GetTabBar() { return m_GuiTabWnd; }
  CXScrollBar& GetVertBar() { return m_XSBVert; }
  CXScrollBar& GetHorzBar() { return m_XSBHorz; }
  int GetCurTab() const { return m_iCurTab; }
  const std::vector<CRelativeMerchNode>& GetNodes() const { return m_aNodes; }
  const CArray<T_TableCheckInfo, const T_TableCheckInfo&>& GetCheckedList() const { return m_aChecked; }
  const CArray<T_HeadInfo, const T_HeadInfo&>& GetColumns() const { return m_aHeadInfo; }
  int GetRowHeight() const { return m_iRowHeight; }
  // The merchandise of a data row (its check cell's item data); null outside the data rows.
  CMerch* GetRowMerch(int iRow);
  BOOL IsRowChecked(int iRow);

  // ---- rows ----
  void RebuildTabs();
  void FillRows();
  void RefreshAllRows();
  void UpdateRow(int iRow, BOOL bFlash);
  // Sorts the rows on the name column (futures-like kinds) or the code column in the table's direction.
  // The rows sorted on the name or code column; iSortedColumn and bSortedAscending: the grid's sort before the
  // refill.
  void SortRows(int iSortedColumn, BOOL bSortedAscending);
  void BuildHeader();
  void MeasureFontSizes();
  void RecalcLayout();
  // The stored tab index selected; an index outside the tabs selects tab 0.
  void SelectStoredTab();

  // ---- input (the notices' handlers, also called by tests) ----
  void OnCheckChanged(BOOL bCheck, int iRow, int iCol);
  void OnGridCheckChanged(BOOL bCheck, int nRow, int nCol) override { OnCheckChanged(bCheck, nRow, nCol); }
  void OnGridDblClick(int iRow);
  void OnColumnResized(int iCol, int iWidth);
  void OnTabChanged();

  // ---- window ----
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC* pDC) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // ---- the view contract ----
  BOOL FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXML() override;
  void SetChildFrameTitle() override;
  void OnIoViewActive() override;
  void OnIoViewDeactive() override {}
  void ForceRequestViewData() override;
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool OnVDataAddCompareMerch(CMerch* pMerch) override;
  void OnVDataRemoveCompareMerch(CMerch* pMerch) override;
  void OnVDataClearCompareMerchs() override {}
  // The group's overlays re-marked (a new group id brings another group's overlays).
  void OnIoViewGroupMerchChanged();
  void OnIoViewGroupIdChanged(int iNewGroupId) override { OnIoViewGroupMerchChanged(); }
  void OnVDataGridHeaderChanged(int iReportType) override;
  void OnIoViewFontChanged() override;
  void OnIoViewColorChanged() override;
  void OnVDataMarketInfoUpdate(int iMarketId) override {}
  void OnVDataPublicFileUpdate(CMerch* pMerch, int iFileKind) override {}
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  void OnVDataRealtimeLevel2Update(CMerch* pMerch) override {}
  void OnVDataRealtimeTickUpdate(CMerch* pMerch) override {}
  void OnVDataMerchKLineUpdate(CMerch* pMerch) override {}
  void OnVDataMerchTimeSalesUpdate(CMerch* pMerch) override {}
  void OnVDataReportSortUpdate(int iMarketId, int iSortType, int iDesc, int iStart, int iKeyCount,
                               const CArray<CMerch*, CMerch*>& aMerchs) override {}
  void OnVDataConfigReloaded() override {}

private:
  void LoadColumns();
  void DeleteDataRows();
  void SetCheckMark(int iRow, BOOL bCheck);
  void SetHeaderCheck(BOOL bCheck);
  BOOL IsChecked(const CMerch* pMerch) const;
  BOOL IsGroupOverlay(const CMerch* pMerch);
  void RenumberRows();
  void UpdateScrollBars();
  int ColumnIdOf(int iCol) const;

  CGuiTabWnd m_GuiTabWnd;
  CGridCtrlSys m_GridCtrl;
  CXScrollBar m_XSBVert;
  CXScrollBar m_XSBHorz;
  CArray<T_HeadInfo, const T_HeadInfo&> m_aHeadInfo;
  int m_iFixCol = 0;
  int m_iCurTab = 0;
  int m_iRowHeight = 20;
  CArray<T_TableCheckInfo, const T_TableCheckInfo&> m_aChecked;
  std::vector<CRelativeMerchNode> m_aNodes;
};
