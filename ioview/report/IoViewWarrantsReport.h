#pragma once
// CIoViewWarrantsReport: the warrants board ("认股证", command 33387, type name "IoViewWarrantsReport"). It
// lists the warrants and callable bull/bear contracts of the page's stock: it asks for the merchandise
// related to the stock, keeps those of the warrant kind in the order of the answer and shows them one per
// row, in the columns of report type 7 of the column scheme, with live prices for the rows on screen (and
// five below them) and the underlying stock.
//
// Cells come from GetReportCellValue through a per-merchandise cache: a price notice repaints only the
// cells whose text or colours changed. A header click sorts by that column (descending first, then
// alternating); sorting moves only the grid's row order, so the row list keeps the order of the answer,
// and a sorted board re-sorts 5 s after an update while it shows fewer than 500 rows (timer 1007).
//
// Runs on the UI thread.

#include "ioview/report/CellValueCache.h"
#include "ioview/report/IoViewBoardFrame.h"
#include "ioview/report/ReportScheme.h"

constexpr UINT_PTR KTimerIdWarrantsResort = 1007;
constexpr UINT KTimerPeriodWarrantsResort = 5000;
constexpr int KWarrantsResortRowLimit = 500;
constexpr int KWarrantsReportType = 7;

// The rows of the board.
struct T_WarrantRows
{
  int m_iRequestStart = 0;  // the first row index of the last scroll-driven request
  int m_iVisibleCount = 0;
  int m_iReserved = 0;
  int m_iSortColumn = -1;   // the grid column of the last header-click sort
  CArray<CMerch*, CMerch*> m_aAllWarrants;  // kept from the related list, in its order (not owned)
  CArray<CMerch*, CMerch*> m_aShownRows;    // row r (r >= 1) shows element r - 1
  int m_iSortState = 0;     // 0 unsorted; 2 after the first click on a column, then 1 and 2 in turn
};

class CIoViewWarrantsReport : public CIoViewBoardFrame, public CReportSchemeNotify
{
  DECLARE_DYNCREATE(CIoViewWarrantsReport)

public:
  CIoViewWarrantsReport();
  ~CIoViewWarrantsReport() override;

  // ---- cells ----
  void GetCellValue(CMerch* pMerch, int iColumnId, T_CellValue& item);
  BOOL CompareWarrantRows(int iRowA, int iRowB);
  // 0 for null; else 1 call, 2 put, 4 bull, 8 bear by the marker at the end of the name (call when none).
  static int GetWarrantKind(CMerch* pMerch);
  static bool IsSameMerchSet(const CArray<CMerch*, CMerch*>& a, const CArray<CMerch*, CMerch*>& b);

  // ---- board ----
  void SetCurrentMerch(CMerch* pMerch);
  CMerch* GetCurrentMerch() const { return m_pCurrentMerch; }
  CMerch* GetUnderlyingMerch() const { return m_pUnderlying; }
  const T_WarrantRows& GetRows() const { return m_Rows; }
  const CArray<T_HeadInfo, const T_HeadInfo&>& GetColumns() const { return m_aHeadInfo; }
  const CCellValueCache& GetCellCache() const { return m_CellCache; }
  // Timer 1007 runs (a re-sort is due).
  bool IsResortScheduled() const { return m_bResortScheduled; }
  void ClearRows(BOOL bResetSort);
  void ResetRows();
  void RequestVisibleData() override;
  void GetVisibleMerchs(CArray<CMerch*, CMerch*>& aMerchs);
  void LoadHeadInfo();
  void ReloadColumns();
  void ApplySchemeWidths();
  void SaveColumnWidths();

  // ---- the view contract ----
  BOOL FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXML() override { return CString(); }
  void ForceRequestViewData() override;
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  void OnVDataGridHeaderChanged(int iReportType) override;
  void OnVDataPublicFileUpdate(CMerch* pMerch, int iFileKind) override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  void OnVDataLinkMerchsUpdate(CMerch* pMerch) override;
  bool IsAttendData(CMerch* pMerch, int iKinds) override;
  CMerch* GetNextMerch(CMerch* pMerch, BOOL bPrev) override;
  void LocateMerch(CMerch* pMerch) override;
  bool OnLanguageChanged() override;
  void OnTimer(UINT_PTR nIDEvent) override;

  // ---- scheme and grid callbacks ----
  void OnSchemeRemoved(const CString&) override {}
  void OnSchemeChanged(int iReportType, const CString& StrName) override;
  void OnFixedRowClick(CCellID& cell) override;

protected:
  void InitColumns() override;
  void OnGetDisplayInfo(T_GridItem& item) override;
  void OnScrollSettled() override;
  void ResetBoardCells() override { ResetRows(); }

private:
  // The displayed grid row of a merchandise among the visible rows, -1 when it is not on screen.
  int FindVisibleRow(CMerch* pMerch);
  // After a price or finance update of a visible row: the re-sort timer of a sorted, small board.
  void ScheduleResort();
  void ResetRowState();

  T_WarrantRows m_Rows;
  int m_iWarrantMask = 15;
  int m_iReportType = KWarrantsReportType;
  CArray<T_HeadInfo, const T_HeadInfo&> m_aHeadInfo;
  CMerch* m_pCurrentMerch = nullptr;  // not owned
  CMerch* m_pUnderlying = nullptr;    // not owned
  CCellValueCache m_CellCache;
  bool m_bResortScheduled = false;
};
