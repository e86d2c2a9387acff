#pragma once
// CIoViewSyncExcel: the non-visual view behind the live synchronisation of report blocks into a workbook. A
// zero-size child of the main window, bound to the document's hub like any business view: it keeps the
// synchronised blocks (one worksheet each), attends to their merchandise, turns price, finance and index
// notices into cell writes (the texts of SyncExcelCells) for the worker (CSyncExcelThread), and reacts to what
// the worker posts back: a lost worksheet (1322), a workbook gone (1323), the initialisation's result (1324),
// the file to open (1321) and a failing rewrite.
//
// UI thread only. HasSheet and AddSheet wait for the worker, which never waits for this thread.

#include <map>
#include <memory>

#include "features/userdata/SyncExcelBlock.h"
#include "ioview/IoViewBase.h"
#include "ioview/report/ReportScheme.h"
#include "model/RealtimePrice.h"

class CGridCtrl;

class CIoViewSyncExcel : public CIoViewBase, public CReportSchemeNotify
{
public:
  static constexpr UINT_PTR KTimerCheck = 100006;
  static constexpr UINT KTimerCheckPeriod = 20000;

  CIoViewSyncExcel();
  ~CIoViewSyncExcel() override;

  // The process's view: made on first use as a child of the main window; bound to the hub given while it has
  // none (the callers pass their own, which is the document's).
  static CIoViewSyncExcel* Instance(CViewData* pHub);
  // The process's view if there is one; never makes it.
  static CIoViewSyncExcel* Peek();
  // The main frame goes: the view's window and the worker go with it.
  static void Shutdown();

  // Makes the zero-size window under the parent (Instance does this with the main window).
  BOOL CreateUnder(CWnd* pParent);

  // Adds a block, or the merchandise of a synchronised block it lacks.
  void AddSyncBlock(const T_SyncExcelBlock& block);
  // Command 35101: the block dialog over the synchronised blocks; a confirmed change is applied.
  void ShowSyncDialog();
  // True when a block of that name is synchronised (has its worksheet).
  bool IsSyncBlock(const CString& StrName) const;
  // A report's rows after it refilled them all: the synchronised block of that name takes the order in which
  // they show its merchandise (grid row r is sheet row r + 1); merchandise the grid does not show keep their
  // order after them, and what the block does not hold is not added. The view stays the sheet's only writer:
  // after a change of order it rebuilds the sheet with its own texts, which its price notices then keep.
  void FollowGridRows(const CString& StrName, const CArray<CMerch*>& aShown);

  const CArray<T_SyncExcelBlock>& GetSyncBlocks() const { return m_aSyncBlocks; }
  const CArray<T_SyncExcelBlock>& GetPendingBlocks() const { return m_aPendingBlocks; }
  // The columns of a block: the current ones of its report type for a system set, else its own.
  static void GetBlockColumns(const T_SyncExcelBlock& block, CArray<T_HeadInfo, const T_HeadInfo&>& aColumns);

  // ---- CIoViewBase ----
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  void OnPaint(CDC*) override {}
  void PostNcDestroy() override {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  BOOL FromXml(TiXmlElement*) override { return TRUE; }
  CString ToXml() override { return CString(); }
  CString GetDefaultXML() override { return CString(); }
  void SetChildFrameTitle() override {}
  void OnIoViewActive() override {}
  void OnIoViewDeactive() override {}
  bool IsOwnPageKeys() override { return true; }
  BOOL IsEnableRightMenu(MSG*) override { return FALSE; }
  void LockRedraw() override {}
  void UnLockRedraw() override {}
  void ForceRequestViewData() override { RequestViewData(); }
  void RequestViewData() override;
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool OnVDataAddCompareMerch(CMerch*) override { return false; }
  void OnVDataRemoveCompareMerch(CMerch*) override {}
  void OnVDataClearCompareMerchs() override {}
  void OnVDataGridHeaderChanged(int iReportType) override;
  void OnIoViewFontChanged() override {}
  void OnIoViewColorChanged() override {}
  void OnVDataMarketInfoUpdate(int) override {}
  void OnVDataPublicFileUpdate(CMerch* pMerch, int iFileKind) override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  void OnVDataRealtimeLevel2Update(CMerch*) override {}
  void OnVDataRealtimeTickUpdate(CMerch*) override {}
  void OnVDataMerchKLineUpdate(CMerch*) override {}
  void OnVDataMerchTimeSalesUpdate(CMerch*) override {}
  void OnVDataReportSortUpdate(int, int, int, int, int, const CArray<CMerch*, CMerch*>&) override {}
  void OnVDataConfigReloaded() override {}
  bool IsPluginPushAttended() override { return true; }
  void OnVDataPluginPushUpdate(const CMmiCommBase* answer) override;

  // ---- CReportSchemeNotify ----
  void OnSchemeRemoved(const CString&) override {}
  void OnSchemeChanged(int iReportType, const CString& StrName) override;

private:
  struct T_IndexSignals
  {
    int m_iMarketId = 0;
    CString m_StrCode;
    int m_iShortSignal = 0;
    int m_iMidSignal = 0;
  };
  enum E_ExcelState
  {
    EESNone,
    EESStarting,
    EESReady
  };

  void OnSheetLost(const CString& StrName);
  void OnExcelGone();
  void OnExcelInitResult(bool bOk);
  void OnShowWorkbook(const CString& StrPath);
  void OnWriteFailed(const CString& StrPathAndReason);

  void StartExcelInit();
  bool ChooseWorkbookPath(CString& StrPath);
  INT_PTR FindBlockNewMerchs(const T_SyncExcelBlock& block, CArray<CMerch*>& aNew) const;
  bool RebuildBlock(const T_SyncExcelBlock& block);
  void ClearBlockArea(const T_SyncExcelBlock& block);
  int WriteMerchRow(const T_SyncExcelBlock& block, CMerch* pMerch, bool bForce);
  void AppendRows(const T_SyncExcelBlock& block, const CArray<CMerch*>& aNew);
  void AttendMerchs(const CArray<CMerch*>& aMerchs, bool bRequest);
  void RequestAttendData(const CSmartAttendMerchArray& aEntries);
  void RemoveSyncBlock(const CString& StrName);
  void RemoveAllSyncBlocks();
  void RebuildAttendList();
  void ApplySyncSelection(const CArray<T_SyncExcelBlock>& aChosen);
  bool NeedsFinanceData() const;
  bool NeedsIndexData() const;
  static bool BlockHasColumnIn(const T_SyncExcelBlock& block, int iFirst, int iLast);

  CArray<T_SyncExcelBlock> m_aSyncBlocks;
  CArray<T_SyncExcelBlock> m_aPendingBlocks;
  std::map<CString, std::map<CMerch*, CRealtimePrice>> m_mapPrices;
  std::map<CMerch*, T_IndexSignals> m_mapIndex;
  E_ExcelState m_eExcelState = EESNone;
  bool m_bWriteFailureShown = false;
  CString m_StrLastFolder;  // folder last chosen in the workbook dialog during this run
};

// A report's grid after a refill of all its rows, under the shown block's name: when a block of that name is
// synchronised, the rows its worksheet shows follow the grid's (item data of column 0, a CMerch*, from the first
// row after the fixed ones). Nothing happens otherwise: no synchronisation is started for it.
void SyncGridToExcel(CGridCtrl* pGrid, const CString& StrSheet);
