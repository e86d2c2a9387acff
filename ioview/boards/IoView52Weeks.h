#pragma once
// CIoView52Weeks: the Hong Kong 52-week high and low board ("52周新高/低", type name "IoView52Weeks"). Six lists
// on a strip of buttons: new highs and new lows of stocks (block 2002), warrants (2003) and bull/bear
// contracts (2004). The server answers one list per request; the board shows it in a six-column grid whose
// rows are made 50 at a time as the user scrolls, and asks prices for the visible rows only.
//
// Runs on the UI thread.

#include <vector>

#include "controls/XScrollBar.h"
#include "controls/custom/DrawButton.h"
#include "controls/grid/GridCtrlCB.h"
#include "controls/grid/GridCtrlSys.h"
#include "ioview/IoViewBase.h"
#include "ioview/report/ReportScheme.h"

constexpr UINT_PTR KTimerId52WeeksList = 1;
constexpr UINT KTimerPeriod52WeeksList = 3000;  // one shot: the first list request, or the one repeat of it
constexpr int K52WeeksListCount = 6;
constexpr int K52WeeksPage = 50;
constexpr UINT KCmd52WeeksFirst = 47055;  // 47055 + list index, in the order of the list table
constexpr int K52WeeksViewCmd = 33397;

// One list of the board.
struct T_52WeeksList
{
  int iBlockId;
  int iNewHigh;  // 1 new highs, 0 new lows
  UINT uCommand;
  const wchar_t* pszKey;
  const wchar_t* pszText;  // the button shows "52" + this text
  const wchar_t* pszMenuText;
};

// Menu 745, the 52-week board's popup "52周" (registered once per process).
void RegisterMenuResource745();

class CIoView52Weeks : public CIoViewBase, public CGridCtrlCB
{
  DECLARE_DYNCREATE(CIoView52Weeks)

public:
  CIoView52Weeks();
  ~CIoView52Weeks() override;

  static const T_52WeeksList& GetList(int iIndex);
  // The list index of a block and direction (0 for a block outside 2002..2004).
  static int ListIndexOf(int iBlockId, int iNewHigh);

  virtual void RequestBlockHLMerchs(int iUnused);
  // Chooses a list by its command 47055..47060; other values are ignored.
  void SwitchList(UINT uCommand);
  void CalcTabHeight();
  void AppendRows();
  void AppendRowsIfNeeded();
  void RebuildAttendList();
  void RequestRealtimePrices();
  void UpdateVisibleRows(CMerch* pMerch);
  void WidenColumnsToRow(int iRow);
  void FillRow(int iRow);
  void RecalcLayout();
  // The context menu (menu 745) at a screen point.
  void ShowListMenu(CPoint ptScreen);

  int GetBlockId() const { return m_iBlockId; }
  int GetNewHigh() const { return m_iNewHigh; }
  int GetSelectedList() const { return m_iSelectedList; }
  int GetAppendedRows() const { return m_iAppendedRows; }
  BOOL IsWaiting() const { return m_bWaiting; }
  int GetTabHeight() const { return m_iTabHeight; }
  CRect GetTabRect() const { return m_rcTab; }
  const std::vector<CMerch*>& GetListMerchs() const { return m_aList; }
  CGridCtrlSys& GetGrid() { return m_GridCtrl; }
  CDrawButton& GetButton(int iIndex) { return m_aButtons[iIndex]; }

  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC* pDC) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  void OnDestroy() override;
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
  bool OnVDataAddCompareMerch(CMerch* pMerch) override { return false; }
  void OnVDataRemoveCompareMerch(CMerch* pMerch) override {}
  void OnVDataClearCompareMerchs() override {}
  void OnVDataGridHeaderChanged(int iReportType) override {}
  void OnVDataMarketInfoUpdate(int iMarketId) override {}
  void OnVDataPublicFileUpdate(CMerch* pMerch, int iFileKind) override {}
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override { UpdateVisibleRows(pMerch); }
  void OnVDataRealtimeLevel2Update(CMerch* pMerch) override {}
  void OnVDataRealtimeTickUpdate(CMerch* pMerch) override {}
  void OnVDataMerchKLineUpdate(CMerch* pMerch) override {}
  void OnVDataMerchTimeSalesUpdate(CMerch* pMerch) override {}
  void OnVDataReportSortUpdate(int, int, int, int, int, const CArray<CMerch*, CMerch*>&) override {}
  void OnVDataConfigReloaded() override {}
  void OnVDataBlockHLMerchsUpdate(int iBlockId, int iNewHigh, const CArray<CMerch*, CMerch*>& aMerchs) override;

  // CGridCtrlCB
  void OnFixedRowClick(CCellID& cell) override {}
  void OnFixedColumnClick(CCellID& cell) override {}
  void OnHScrolled() override {}
  void OnVScrolled() override;
  void OnGridMove(int x, int y) override {}
  int OnEndEdit(int row, int col, CString oldText, CString newText) override { return 0; }

private:
  void InitColumns();
  void InitGrid();
  void SetBarColours();
  void StartListTimer();
  bool VisibleRows(int& iFirst, int& iLast);

  CXScrollBar m_XSBVert;
  CXScrollBar m_XSBHorz;
  CGridCtrlSys m_GridCtrl;
  int m_iTabHeight = 0;
  CRect m_rcTab;
  CRect m_rcGrid;
  std::vector<int> m_aColumns;
  std::vector<long> m_aWidths;
  int m_iBlockId = 2002;
  int m_iNewHigh = 1;
  std::vector<CMerch*> m_aList;
  BOOL m_bAutoSize = FALSE;
  BOOL m_bRowsFilled = FALSE;
  int m_iSelectedList = 0;
  CDrawButton m_aButtons[K52WeeksListCount];
  int m_iAppendedRows = 0;
  BOOL m_bWaiting = TRUE;
  BOOL m_bLockRedraw = FALSE;
};
