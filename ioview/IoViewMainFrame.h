#pragma once
// IIoViewMainFrame: what views, containers and pages ask of the main frame, beyond what the tool bars ask of
// it (IToolBarFrame, which it extends). The frame (app/) implements it and registers itself while its window
// exists, which registers it as the keyboard wizard's host too; ioview/ reaches it only through this
// interface, so it never includes app/, and tests install a fake. An operation whose work is not built yet answers the
// frame's own "nothing": null, FALSE, no change.
//
// UI thread only.

#include <vector>

#include "controls/toolbar/ToolBarFrame.h"
#include "features/screening/StockSelectManager.h"
#include "model/GmtTime.h"
#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CDlgAlarm;
class CHotKey;
class CIoViewBase;
class CIoViewManager;
class CIoViewReport;
class CMerch;
class CMPIChildFrame;
class CObserverMorvexLock;
class CWnd;
struct T_BlockDesc;
struct T_Arbitrage;

// The open layout dialog as the main views steer it (the dialog implements it).
class ILayoutDialog
{
public:
  virtual ~ILayoutDialog() = default;
  // Shows a main view (CTavrinView); null closes the dialog.
  virtual void SetCurrentView(CWnd* pMainView) = 0;
};

// One entry of the frame's block menu: a name and its command (0 for a group header).
struct T_BlockMenuInfo
{
  CString StrBlockMenuNames;
  int iBlockMenuIDs = 0;
};

struct T_PhaseSortParam;

class IIoViewMainFrame : public IToolBarFrame
{
public:
  virtual ~IIoViewMainFrame() = default;

  // The next view id (views take one when their window is created).
  virtual int NextViewId() = 0;
  // The active business view of the active page, or null.
  virtual CIoViewBase* GetActiveIoView() { return nullptr; }
  // The active business view as the tool bars see it (the view base is one).
  IToolBarView* GetActiveToolBarView() override;
  // The floating drawing bar of the dialogs (CDlgSDBar) toggled, then its mark tool chosen.
  void ShowSelfDrawMarkTool(int bHigh) override;
  // A news list view is active (TRUE) or no longer (FALSE): while it is, typed characters stay with the
  // focused window (its search edit) instead of going to the code box.
  virtual void SetNewsInputActive(BOOL bActive) {}
  // Set while the frame builds pages from a page or workspace file: the chart views leave their activation
  // alone until the pages stand.
  virtual BOOL IsViewActivationLocked() { return FALSE; }
  // The frame's connection switches (every bit set at start): bit 0 and bit 1 follow the quote-server
  // connect and disconnect commands, bit 2 the news-server ones.
  virtual int GetConnectSwitches() { return ~0; }
  // Lock mode (off at start): views of one group id above 0 follow one merchandise only while it is on.
  virtual BOOL IsLockMode() { return FALSE; }
  // Sets the mode and tells every lock observer.
  virtual void SetLockMode(BOOL bLock) {}
  // Null is ignored; removal erases every occurrence.
  virtual void AddMorvexLockObserver(CObserverMorvexLock* pObserver) {}
  virtual void RemoveMorvexLockObserver(CObserverMorvexLock* pObserver) {}
  // The active business view changed (null: none); the frame hands it to its view tool bar.
  virtual void OnActiveIoViewNotice(CIoViewBase* pView, BOOL bIsWindow) {}
  // Activates a page frame (the frame's WM_MDIACTIVATE).
  virtual void ActivatePage(CWnd* pPage) {}
  // The frame's window: views post it their forwarded commands and face messages (1284).
  virtual CWnd* GetMainFrameWnd() { return nullptr; }
  // The page area (the MDI client) in screen coordinates; FALSE without one.
  virtual BOOL GetPageAreaScreenRect(CRect& rc) { return FALSE; }
  // Brings the most recent other page of the page history to the top; FALSE when there is none.
  virtual BOOL GoBackPage() { return FALSE; }
  // A view-group number 1 to 16 that no view uses (the smallest), or 0 (no group) after telling the user that
  // all are taken.
  virtual int GetNextFreeViewGroup() { return 0; }
  // The most views a container keeps (the system configuration's IOVIEWBASE DefualtNum).
  virtual int GetMaxIoViewCount() { return 3; }
  // Runs the frame's keyboard shortcut of a virtual key; FALSE when the key has none.
  virtual BOOL RunShortcutKey(UINT nChar) { return FALSE; }
  // The frame's block-menu list (empty until blocks exist).
  virtual void GetBlockMenuInfo(std::vector<T_BlockMenuInfo>& aInfo) { aInfo.clear(); }
  // Remembers the (empty) main view into which the next view made by command goes; null forgets it.
  virtual void SetTargetMainView(CWnd* pMainView) {}
  virtual BOOL HasTargetMainView() { return FALSE; }
  // Writes text as UTF-8 without byte-order mark (nothing for a null path or an empty text).
  virtual void WriteUtf8File(const char* pszPath, const CString& StrText) {}
  // The application's name (page titles and tab captions without a name of their own).
  virtual CString GetAppName() { return CString(); }
  // The logged-in account's name (printed pages), empty before login.
  virtual CString GetAccountName() { return CString(); }
  // The application's about texts (the About box and printed pages): 1 to 3 its lines, 4 the copyright.
  virtual CString GetAboutText(int iText) { return CString(); }
  virtual void SetAboutText(int iText, const CString& StrText) {}
  // The tab name dialog over the name: TRUE with the new name after OK, FALSE (name untouched) otherwise.
  virtual BOOL AskTabName(CString& StrName) { return FALSE; }
  // Makes a page frame from the file of a named page (the page manager's open path); with a file that does not
  // read, a page of the default layout. lParam is the caller's creation argument. Null when none was made.
  virtual CMPIChildFrame* OpenCfmFrame(const CString& StrCfmName, LPARAM lParam) { return nullptr; }
  // A main view's window is going: the frame forgets it wherever it remembered it.
  virtual void OnMainViewGone(CWnd* pMainView) {}
  // The page the frame keeps as its report page, or null; the flag is set while the frame opens that page and
  // kept while it stands. A page's default layout goes to (0, 0, 800, 600) while the flag is set and no report
  // page stands. OnReportPageGone: the report page's window is going, the frame clears both.
  virtual CMPIChildFrame* GetReportPage() { return nullptr; }
  virtual BOOL IsReportPageFlagSet() { return FALSE; }
  virtual void OnReportPageGone(CMPIChildFrame* pPage) {}
  // The open layout dialog, or null; the dialog clears it when it closes.
  virtual ILayoutDialog* GetLayoutDialog() { return nullptr; }
  virtual void SetLayoutDialog(ILayoutDialog* pDialog) {}
  // Opens the layout dialog on a main view; nothing when one is open already.
  virtual void OpenLayoutDialog(CWnd* pMainView) {}
  // Says in the status line that a command's feature is not part of the program yet.
  virtual void ShowCommandNotAvailable(UINT nID) {}
  // The history trend of a chart view's merchandise on a bar's day; 2 when nothing was shown.
  virtual int ShowHistoryTrend(CIoViewBase* pView, const CGmtTime& Time) { return 2; }
  // The note pad of a view's merchandise: mode 0 its information mines, 1 its diary, at a time; 0 when nothing
  // was shown.
  virtual int ShowNotePadDialog(CIoViewBase* pView, int iMode, const CGmtTime& Time) { return 0; }
  // The period ranking dialog, prefilled with the parameters when given; 1 when a ranking was started.
  virtual int RunPeriodRanking(const T_PhaseSortParam* pParam) { return 0; }
  // The period ranking's parameter dialog prefilled with in (the defaults when null); 1 and the parameters
  // chosen on OK, 0 on cancel or without a dialog.
  virtual int RunPhaseSortDialog(T_PhaseSortParam& out, const T_PhaseSortParam* in) { return 0; }
  // The view (null: the active business view) shows the merchandise, with its group.
  virtual int ChangeViewMerch(CMerch* pMerch, CIoViewBase* pView) { return 0; }
  // The block ranking report ("热门板块") in the active page.
  virtual void ShowBlockRanking() {}
  // Shows a block in the hot-block page (the block report's double click).
  virtual void ShowHotBlock(const T_BlockDesc& block) {}
  // TRUE while the frame reads a workspace or page layout (views then ignore their activation).
  virtual BOOL IsLayoutLoading() { return FALSE; }
  // Enter in a time-sharing chart: the K-line page of the chart's merchandise comes up.
  virtual void OnTrendEnter(CIoViewBase* pTrendView) {}
  // Makes a view of a command in the active main view and gives it the merchandise; the view, or null.
  virtual CIoViewBase* ShowMerchInView(int iCmdId, CMerch* pMerch) { return nullptr; }
  // Shows the merchandise of a market and code in the active business view (from a multi-merchandise view:
  // in the chart page of the view command, 33350 or 33351); FALSE when the merchandise is not found.
  virtual BOOL ChangeActiveViewMerch(int iMarketId, const CString& StrCode, int iViewCmd) { return FALSE; }
  // Shows a block in the quote report that belongs with the user's current view (made when there is none);
  // the report, or null.
  virtual CIoViewReport* ShowBlockInReport(const T_BlockDesc& block) { return nullptr; }
  // The frame's active multi-merchandise view: TRUE records the view, FALSE clears the record when it is this
  // view. While it is the active business view it receives the keyboard wizard's choices.
  virtual void RegisterActiveMultiView(CIoViewBase* pView, BOOL bOn) {}
  virtual CIoViewBase* GetActiveMultiView() { return nullptr; }
  // The stock-select manager the feature bar's 条件选股 menus and the screening result reports share: the
  // process's one (a test frame may hand out one of its own).
  virtual CStockSelectManager* GetStockSelectManager() { return &CStockSelectManager::Instance(); }
  // Arbitrage models in their views. A null model, or one without leg A, is taken from the view (the
  // report's selection, a chart's model). SwitchArbitrageView goes from a view to the next arbitrage view
  // (the report and the time-sharing view to the K-line view, the K-line view to the time-sharing view);
  // ShowArbitrageChart does the same from the active view; ShowArbitrageView shows the model in the view of
  // a command (33371 or 33373) of the view's page, else in its system page; ShowArbitrageReport brings the
  // report up with the model selected.
  virtual void SwitchArbitrageView(const T_Arbitrage* pArbitrage, CIoViewBase* pView) {}
  virtual void ShowArbitrageChart(const T_Arbitrage* pArbitrage, CIoViewBase* pView) {}
  virtual BOOL ShowArbitrageView(int iCmdId, const T_Arbitrage* pArbitrage, CIoViewBase* pView) { return FALSE; }
  virtual BOOL ShowArbitrageReport(const T_Arbitrage* pArbitrage, CIoViewBase* pView) { return FALSE; }
  // The condition alarm window, made hidden at start-up; null before that.
  virtual CDlgAlarm* GetAlarmWindow() const { return nullptr; }
};

// The registered frame, or null (before the frame window exists and after it is gone).
IIoViewMainFrame* GetIoViewMainFrame();
void SetIoViewMainFrame(IIoViewMainFrame* pFrame);
