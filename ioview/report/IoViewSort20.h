#pragma once
// CIoViewSort20: the Hong Kong top-50 boards ("排行表", type name "IoViewSort20"). Each of the fourteen boards
// is the first 50 merchandise of one Hong Kong market (stocks, warrants, bull/bear contracts) ranked by the
// server on one criterion: rise, fall, lowest premium, highest leverage, volume or amount. The view asks for
// the page, shows it in a 51-row grid with four fixed columns and a title line naming the board and the time
// of the data, and asks again every 5 s together with the prices of the rows.
//
// Runs on the UI thread.

#include <vector>

#include "controls/XScrollBar.h"
#include "controls/grid/GridCtrlSys.h"
#include "ioview/IoViewBase.h"
#include "ioview/report/ReportScheme.h"
#include "model/MmiCommQuote.h"

constexpr UINT_PTR KTimerIdSort20Request = 1;   // 5 s: prices, then the ranking
constexpr UINT_PTR KTimerIdSort20Refresh = 2;   // 0.5 s: grid refresh when cells changed
constexpr UINT KTimerPeriodSort20Request = 5000;
constexpr UINT KTimerPeriodSort20Refresh = 500;
constexpr int KSort20BoardCount = 14;           // kinds 0..13; 14 is "no board"
constexpr int KSort20Rows = 50;
constexpr UINT KCmdSort20BoardFirst = 46989;    // 46989 + kind chooses a board
constexpr int KSort20MaxColumnWidth = 2000;

// One board of the table.
struct T_Sort20Board
{
  const wchar_t* pszTitleKey;
  const wchar_t* pszTitle;
  int iMarketId;
  int iSortField;
  int iDescending;
  bool bWarrantColumns;
  int iRankedColumn;  // CReportScheme::E_ReportHeader; ERHCount for none
};

class CMenu;

// Menu 638, the top-50 board's popup "排行榜" (registered once per process).
void RegisterMenuResource638();
// The view items every board menu starts with (split, delete, copy, paste, zoom, find, options), positions 0..10.
void AppendBoardViewMenuItems(CMenu& popup);

class CIoViewSort20 : public CIoViewBase
{
  DECLARE_DYNCREATE(CIoViewSort20)

public:
  CIoViewSort20();
  ~CIoViewSort20() override;

  // The table row of a board kind; kinds outside 0..13 give the default request with no title and no
  // ranked column.
  static T_Sort20Board GetBoard(int iKind);
  // The board's columns: its set without the ranked column, the ranked column at position 4.
  static std::vector<int> GetBoardColumns(int iKind);
  // The board's title in the interface language (empty for kinds outside 0..13).
  static CString GetBoardTitle(int iKind);

  void SetBoardKind(int iKind);
  int GetBoardKind() const { return m_iBoardKind; }
  virtual void RequestReportData();
  void RequestPrices();
  void UpdateGrid(CMerch* pMerch);
  int GetShowGridLines() const { return m_bShowGridLines; }
  void SetShowGridLines(int iShow);

  CGridCtrlSys& GetGrid() { return m_GridCtrl; }
  CXScrollBar& GetHorzBar() { return m_XSBHorz; }
  const std::vector<int>& GetColumns() const { return m_aColumns; }
  const std::vector<long>& GetWidthFlags() const { return m_aWidthFlags; }
  const std::vector<long>& GetWidths() const { return m_aWidths; }
  const std::vector<CMerch*>& GetRows() const { return m_aRows; }
  const CMmiReqReport& GetRequest() const { return m_Request; }
  CGmtTime GetDataTime() const { return m_DataTime; }
  BOOL IsRefreshPending() const { return m_bRefreshPending; }
  CRect GetTitleRect() const { return m_rcTitle; }
  // The text drawn on the right of the title for a width available: the date text, else the time text,
  // else nothing.
  CString GetTitleTimeText(CDC* pDC, int iWidth) const;
  // Double click on a grid row (1..): opens that row's merchandise; the header and empty rows do nothing.
  void OnRowDblClick(int iRow);
  // The user resized a column.
  void OnColumnResized(int iCol);
  // The layout; bSize also gives user-sized columns their remembered width.
  void RecalcLayout(BOOL bSize);
  // The context menu (menu 638) at a screen point.
  void ShowBoardMenu(CPoint ptScreen);

  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC* pDC) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnTestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override { return FALSE; }
  bool OnLanguageChanged() override;

  BOOL FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXML() override;
  void SetChildFrameTitle() override {}
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  BOOL IsEnableRightMenu(MSG* pMsg) override { return FALSE; }
  void OnIoViewFontChanged() override;
  void OnIoViewColorChanged() override;
  void LockRedraw() override;
  void UnLockRedraw() override;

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
  void OnVDataMerchTimeSalesUpdate(CMerch* pMerch) override {}
  void OnVDataReportSortUpdate(int iMarketId, int iSortType, int iDesc, int iStart, int iKeyCount,
                               const CArray<CMerch*, CMerch*>& aMerchs) override;
  void OnVDataConfigReloaded() override {}

private:
  void BuildGrid();
  void SetHeaderCells();
  void FillRow(int iRow, CMerch* pMerch);
  // Widens every column the user has not sized to the texts of a filled row (the prices arrive after the
  // ranking, so the widths fitted at the first answer are those of empty cells).
  void WidenColumnsToRow(int iRow);
  void SetBarColours();
  void SetWidthFlagCount();

  CXScrollBar m_XSBVert;
  CXScrollBar m_XSBHorz;
  CGridCtrlSys m_GridCtrl;
  CRect m_rcTitle;
  CRect m_rcGrid;
  int m_iTitleHeight = -1;
  CGmtTime m_DataTime;
  int m_iBoardKind = KSort20BoardCount;
  std::vector<CMerch*> m_aRows;
  CMmiReqReport m_Request;
  std::vector<long> m_aWidths;
  std::vector<long> m_aWidthFlags;
  std::vector<int> m_aColumns;
  BOOL m_bRefreshPending = FALSE;
  BOOL m_bShowGridLines = FALSE;
  BOOL m_bHiddenBeforeLock = FALSE;
};
