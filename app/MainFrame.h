#pragma once
// CMainFrame: the program's single main window after login. The application creates it (LoadFrame with
// resource 128), restores its size (RestoreWindowSize), makes it the owner window of the data hub and of the
// server ranking and sends it the start message 0x529 (UM_MainFrame_StartUp).
//
// What it shows, top to bottom: the menu bar of menu 128 (owner-drawn, with the icons of the program's icon
// table and the program's mark as the picture of its first item) with the program's own caption strip in its right
// corner (application name, minimise, maximise/restore and close buttons; the window has no system frame),
// the re-bar with the tool-bar bands (0 main, 1 drag head, 2 view, 3 K-line period, 4 K-line tools, 5
// special, 6 self-draw, 7.. custom bars), the page area, the docked trading-window bar and the status line.
//
// Commands: every menu item is a WM_COMMAND id. The frame's command table holds single ids and ranges; the
// first matching entry handles a command. Commands whose views or dialogs this program does not have yet
// reach OnCommandNotAvailable, which says so in the status line.
//
// Hub messages (hub/ViewDataMessages.h) arrive posted from the engines' threads and are handed back to the
// hub (CViewData::OnHubMessage) on the UI thread with the frame's conditions; heap payloads belong to the
// frame from the moment a message arrives and are freed also when the frame does not forward them.
//
// Environment: the frame reaches the document's engines through T_MainFrameEnv (defaults: the application's
// document, GetAppDocument). Tests give their own hub and engines.
//
// Runs on the UI thread without locks.

#include <functional>
#include <map>
#include <memory>

#include "common/ShortCutMgr.h"
#include <vector>

#include "common/CommandIds.h"
#include "model/BlockDesc.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"
#include "controls/menu/NewMDIFrameWnd.h"
#include "platform/gui/DesktopOpener.h"
#include "platform/gui/ReBar.h"
#include "common/UiNotifyCenter.h"
#include "ioview/IoViewMainFrame.h"
#include "ui/OptimizeServerNotify.h"

class CViewData;
class TiXmlElement;
struct T_IoViewObject;
class CRecordDataCenter;
class CFeatureBarServices;
struct T_ViewDataHooks;
class CCommManager;
class CAbsNewsManager;
class CCommunication;
class CServerState;
class CAbsCommunicationShow;
class CCpuLoadPeriod;
class CMainFrameCaption;
class CFormulaHubLink;
class CDlgNetFlow;
struct T_NetFlowSources;
class CDlgWait;
class CTBCustomToolsBar;
class CTradeContainerWnd;
class CMyContainerBar;
class COptimizeServer;
class CMerch;
class CStatusBarEx;
class CKeyBoardDlg;
class CEdit;
class CNewToolBar;
class CTBWnd;
class ITBWndHost;
class CMainFrameTBWndHost;
class CMPIChildFrame;
class CMDIClientEx;
class CTavrinView;
class CIoViewReport;
class CBitmap;
class CGmtTime;
class CObserverUserBlock;
struct T_PhaseSortParam;
struct T_BlockDesc;
class CDlgBelongBlock;
class CDlgRecentMerch;
class CDlgAlarm;
class CDlgBrokerWatch;
class CDlgIndexChooseStock;
struct CRuntimeClass;
namespace auth
{
class iServiceDispose;
class iPassgate;
}

// Private messages of the frame (besides the hub's).
enum E_MainFrameMessage : UINT
{
  UM_MainFrame_KeyboardWizard = 0x500,  // wParam heap CHotKey (receiver frees)
  UM_MainFrame_ToggleMaximize = 0x502,
  UM_MainFrame_FontChanged = 0x504,     // wParam the view whose fonts changed
  UM_MainFrame_ColorChanged = 0x505,    // wParam the view whose colours changed
  UM_MainFrame_BoldFont = 0x506,
  UM_MainFrame_StartUp = 0x529,
  UM_MainFrame_Accept540 = 0x540,
  UM_MainFrame_Accept541 = 0x541,
  UM_MainFrame_BrokerView = 0x554,      // wParam broker number
  UM_MainFrame_WebServiceReply = 0x555,
  UM_MainFrame_ShowPage = 0x567,
  UM_MainFrame_QuitAfterKick = 0x568,   // the kicked-off user chose to quit: close without asking
  UM_MainFrame_ShowHotBlock = 0x569,    // the hot-block page just opened: its report shows the pending block
};


// Timer ids of the frame (decimal, as the other components know them).
enum E_MainFrameTimer : UINT_PTR
{
  KTimerIdDataRecorder = 1000,
  KTimerIdQuoteWatchdog = 123456,
  KTimerIdNewsWatchdog = 123457,
  KTimerIdFastDrain = 123458,
  KTimerIdSlowDrain = 123459,
  KTimerIdRetune = 123460,
  KTimerIdUpdater = 123461,
  KTimerIdInitialPassword = 123462,
  KTimerIdRankingWait = 123463,  // the connect command's wait before the ranking takes the servers
  KTimerIdServerRanking = 61215891,
};
// The quote-server command's wait before the ranking takes the servers (timer KTimerIdRankingWait).
constexpr UINT kRankingWaitMs = 1000;

// What the frame needs of the document and the application. Every member may be empty (that part is then
// missing, as when there is no document).
struct T_MainFrameEnv
{
  // TRUE while the application's document exists.
  std::function<BOOL()> HasDocument;
  std::function<CViewData*()> GetViewData;
  std::function<CCommManager*()> GetCommManager;
  std::function<CAbsNewsManager*()> GetNewsManager;
  std::function<CTradeContainerWnd*()> GetTradeContainer;
  // The application's name (captions, title, About box).
  std::function<CString()> GetAppName;
  // Automatic login of the current account (document flag) and its saved value in the accounts file.
  std::function<BOOL()> GetAutoLogin;
  std::function<void(BOOL)> SetAutoLogin;
  // The logged-in account and password (re-authentication after a ranking).
  std::function<CString()> GetAccount;
  std::function<CString()> GetPassword;
  // The server ranking (COptimizeServer): the instance, and a fresh one (the old one deleted).
  std::function<COptimizeServer*()> GetRanking;
  std::function<COptimizeServer*()> RenewRanking;
  std::function<void()> DeleteRanking;
  // The program's own folder (the updater "Renewd" is started only from there).
  std::function<CString()> GetProgramFolder;
  // The process's command line arguments after the program name.
  std::function<std::vector<CString>()> GetArguments;
  // Starts a program; TRUE when it started.
  std::function<BOOL(const CString& path, const std::vector<CString>& args, const CString& folder)> StartProcess;
  // The system configuration's "WNDSIZE on" flag (0 when missing) and "cfmenu" value (1 when missing).
  std::function<int()> GetWndSizeOn;
  std::function<int()> GetCfMenu;
  // The reply directory of the document's authentication client (null without client or directory).
  std::function<auth::iServiceDispose*()> GetAuthDirectory;
  // Shows the login notice (default: ShowLoginNotify of the one notice instance).
  std::function<void(const CString& title, const CString& text, int force)> ShowLoginNotice;
  // The authentication client (the status bar's announcement requests), null without one.
  std::function<auth::iPassgate*()> GetPassgate;
  // The system configuration's "promptnet" switch and welcome word.
  std::function<int()> GetPromptNet;
  std::function<CString()> GetWelcomeWord;
  // Opens a web address in the user's browser (default: the desktop's opener); TRUE when it was handed on.
  std::function<BOOL(const CString& address)> OpenAddress;
  // The same, telling how it ended, once, on the UI thread (default: the desktop's opener, watched); empty: the
  // frame takes OpenAddress's answer.
  std::function<void(const CString& address, platform::WebOpenDone done)> OpenAddressReported;
  // The period ranking's parameter dialog, prefilled with the initial parameters (null: the saved defaults,
  // which OK then keeps): 1 and the chosen ones in out on OK, 0 on Cancel. Empty: the period ranking says it
  // is missing.
  std::function<int(T_PhaseSortParam& out, const T_PhaseSortParam* initial)> RunPhaseSortDialog;
};

// The environment over the application's document.
T_MainFrameEnv MakeAppMainFrameEnv();

// One row of the named-page table: a view command whose view lives in a page of its own. The table lives for
// the whole process; the page names follow the language (RefreshNamedPageNames).
struct T_NamedPageRecord
{
  int m_iCmdId = 0;
  const wchar_t* m_pszKey = L"";      // language key of the page name
  const wchar_t* m_pszDefault = L"";  // the name without a language text
  BOOL m_bCreate = FALSE;             // the page is made when it does not exist
  int m_iServeCmd = 0;                // the view command whose system page serves it; 0: the page by its name
  CString m_StrName;                  // the page name in the current language
};

// TRUE when the window is the ancestor or lies under it: its parents, and past a window without a parent that
// window's owner (a dialog the ancestor owns).
BOOL IsDescendantWindow(const CWnd* pAncestor, CWnd* pWnd);

class CMainFrame : public CNewMDIFrameWnd, public COptimizeServerNotify, public IUiNotifyMsg, public IIoViewMainFrame
{
  friend class CMainFrameTBWndHost;

public:
  // Band indexes of the re-bar.
  enum
  {
    KBandMain = 0,
    KBandDragHead = 1,
    KBandIoView = 2,
    KBandKLineCycle = 3,
    KBandKLineTools = 4,
    KBandSpecial = 5,
    KBandSelfDraw = 6,
    KBandFirstCustom = 7,
  };
  static constexpr UINT kFrameResourceId = 128;
  // The tool bars' context menu "工具栏弹出菜单" (the band commands).
  static constexpr UINT kToolBarMenuId = 736;
  static constexpr UINT kFirstCustomBarCommand = 55601;

  CMainFrame();
  explicit CMainFrame(T_MainFrameEnv env);
  ~CMainFrame() override;

  // Creates the window (frameless, the caption is the frame's own). nIDResource 128.
  BOOL LoadFrame(UINT nIDResource = kFrameResourceId, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW,
                 CWnd* pParentWnd = nullptr, LPCTSTR lpszTitle = nullptr) override;
  const T_MainFrameEnv& GetEnv() const { return m_Env; }
  void SetEnv(T_MainFrameEnv env) { m_Env = std::move(env); }

  // ---- start-up (0x529) ----
  LRESULT OnStartUp(WPARAM, LPARAM);
  // The hub's hooks the started frame serves: its manual-reconnect flag, the main window, and the kick-off
  // (disconnect and the modal kick notice, then reconnect or quit). The start message adds them to the hub's
  // set and the frame's end takes them out again.
  void AddHubHooks(T_ViewDataHooks& hooks);
  static void RemoveHubHooks(T_ViewDataHooks& hooks);
  // Steps of the start message that ran (tests and the debug log): "hotkeys", "formula", "ranking", "about",
  // "radar", "statusbar", "arbitrage", "alarms", "recorder", "broker", "special", "timers".
  const std::vector<CString>& GetStartUpSteps() const { return m_aStartUpSteps; }
  // The data recorder, made at start-up when the working folder holds kRecorderConfigFile; null otherwise.
  CRecordDataCenter* GetRecorder() const { return m_pRecorder.get(); }
  static constexpr const char* kRecorderConfigFile = "sqlconfig.xml";
  // The last start-up step: shows the message the authentication service sent with the login reply (its text
  // and title) in the login notice; TRUE when a message was shown.
  BOOL ShowAuthMessage();

  // ---- window placement and tool-bar bands (settings "etcConfig.xml") ----
  void RestoreWindowSize();
  void SaveWindowSize();
  void RestoreToolBars();
  void SaveToolBars();
  void UpdateCommonHead(BOOL shown);
  BOOL IsBandShown(int band) const;
  BOOL ToggleBand(int band);
  CReBar& GetReBar() { return m_wndReBar; }
  int GetSpecialBarBand() const { return m_iSpecialBarBand; }
  int GetCustomBarRows(const CString& schemeName) const;
  void RebuildCustomBarIds();
  // The custom tool bars: one band each from band 7 on, in the scheme's name order.
  void CreateCustomBars();
  void DestroyCustomBars();
  // The custom tool bar of a name (null when it has no window).
  CTBCustomToolsBar* GetCustomBar(const CString& name) const;
  const std::map<CString, UINT>& GetCustomBarCommandIds() const { return m_mapCustomBarIds; }
  // The three common bars' shown flags (view, K-line period, K-line tools) and the self-draw flag.
  static BOOL s_bCommonToolBarShown[3];
  BYTE m_bSelfDrawBarShown = 1;

  // ---- status bar ----
  // The status bar along the bottom edge (null before the window exists).
  CStatusBarEx* GetStatusBar() const { return m_pStatusBar.get(); }
  // Bits 0 and 1: the quote servers are wanted, bit 2: the news servers (the connect and disconnect commands).
  int GetConnectSwitches() override { return m_iConnectSwitches; }

  // ---- trading window ----
  void ShowTradeWindow(CWnd* pWnd);
  BOOL IsTradeWindowShown() const;
  // The docking bar of the trading window (nullptr before the frame exists).
  CMyContainerBar* GetTradeBar() const { return m_pTradeBar.get(); }
  void AttachTradeWindow(CWnd* pWnd);

  // ---- notifications ----
  bool OnLanguageChanged() override { return OnUiNotify(); }
  bool OnUiNotify();
  void OnOptimizeServerDone() override;
  int IsManualReconnect() const { return m_bManualReconnect; }

  // ---- what views ask of the frame (registered while the window exists) ----
  // View ids count up from 1: every view keeps its own id for its life, never shared within the process.
  int NextViewId() override { return ++m_iLastViewId; }
  CWnd* GetMainFrameWnd() override { return this; }
  BOOL GetPageAreaScreenRect(CRect& rc) override;
  // The page that holds the window (a page, a main view or a view inside one) becomes the active page.
  void ActivatePage(CWnd* pPage) override;
  BOOL IsLockMode() override { return m_bLockMode; }
  BOOL IsViewActivationLocked() override { return m_bLoadingLayout ? TRUE : FALSE; }
  void SetLockMode(BOOL bLock) override;
  void AddMorvexLockObserver(CObserverMorvexLock* pObserver) override;
  void RemoveMorvexLockObserver(CObserverMorvexLock* pObserver) override;
  int GetMaxIoViewCount() override;
  // Over the frame's hub (the application asks; its warning when all groups are taken).
  int GetNextFreeViewGroup() override;
  // ---- pages (MainFramePages.cpp) ----
  CIoViewBase* GetActiveIoView() override;
  CIoViewBase* CreateIoView(int iCmdId, BOOL bActivate, CIoViewManager* pTarget) override;
  // A view read from a page element (a pasted view) in the container: a view of its class there gives way to
  // it; bKeepAsSaved keeps a view outside any group from taking the container's merchandise.
  CIoViewBase* CreateIoViewFromXml(int iCmdId, BOOL bActivate, CIoViewManager* pTarget, TiXmlElement* pElement,
                                   BOOL bKeepAsSaved);
  BOOL ToggleMaximizeView(CWnd* pViewOrMainView) override;
  void SetNewsInputActive(BOOL bActive) override { m_bNewsInputActive = bActive; }
  BOOL IsNewsInputActive() const { return m_bNewsInputActive; }
  void SetTargetMainView(CWnd* pMainView) override;
  BOOL HasTargetMainView() override { return m_pTargetMainView ? TRUE : FALSE; }
  void OnMainViewGone(CWnd* pMainView) override;
  // The quote list page the frame opened for the quote report (33357), null while none stands; the flag is set
  // from the start of its opening for as long as it stands.
  CMPIChildFrame* GetReportPage() override { return m_pReportPage; }
  BOOL IsReportPageFlagSet() override { return m_bReportPageFlag; }
  void OnReportPageGone(CMPIChildFrame* pPage) override;
  // Set while the frame opens the time-sharing page (33350): a new page made for it, while the page it opened
  // last is gone, is centred in the page area.
  BOOL IsOpeningTrendPage() const { return m_bOpeningTrendPage; }
  CString GetAppName() override;
  CString GetAccountName() override { return m_Env.GetAccount ? m_Env.GetAccount() : CString(); }
  CString GetAboutText(int iText) override;
  void SetAboutText(int iText, const CString& StrText) override;
  CMPIChildFrame* GetActivePage() const;
  CTavrinView* GetActiveMainView() const;
  CTavrinView* GetTargetMainView() const { return m_pTargetMainView; }
  // The layout dialog (at most one; it clears itself when it closes).
  ILayoutDialog* GetLayoutDialog() override { return m_pAdjustViewLayoutDlg; }
  void SetLayoutDialog(ILayoutDialog* pDialog) override { m_pAdjustViewLayoutDlg = pDialog; }
  // The open traffic window (command 35142), null without one.
  CDlgNetFlow* GetNetFlowDialog() const { return m_pNetFlowDlg; }
  void OpenLayoutDialog(CWnd* pMainView) override;
  void ShowCommandNotAvailable(UINT nID) override { OnCommandNotAvailable(nID); }
  BOOL IsLayoutLoading() override { return IsLoadingLayout() ? TRUE : FALSE; }
  void OnTrendEnter(CIoViewBase* pTrendView) override;
  CIoViewBase* ShowMerchInView(int iCmdId, CMerch* pMerch) override;
  BOOL ChangeActiveViewMerch(int iMarketId, const CString& StrCode, int iViewCmd) override;
  void RegisterActiveMultiView(CIoViewBase* pView, BOOL bOn) override;
  CIoViewBase* GetActiveMultiView() override { return m_pActiveMultiView; }
  // The multi-merchandise page (46072): on that page the view shows its active cell's merchandise in the chart
  // page, else the page opens and its view takes over the view that was active before.
  void OpenMultiStockPage();
  // The page area's window: it paints the background behind the pages.
  std::unique_ptr<CMDIClientEx> m_wndMDIClient;
  // Opens a page from the default page text (empty main view with bNoView); null when it cannot be made.
  CMPIChildFrame* OpenNewPage(BOOL bNoView);
  // The fixed shortcut of a bare key (F7, F8, the keys bound to pages); FALSE with Shift, Ctrl or Alt held.
  BOOL RunShortcutKey(UINT nChar) override;
  // The receiver of the keyboard wizard's choice: null makes it the frame with mode 6; nothing while locked.
  void SetKeyboardWizardOwner(CWnd* pOwner, int iMode) override;
  // Null owner: the active multi-merchandise view while it is the active business view, else the frame.
  CWnd* GetKeyboardWizardOwner() override;
  int GetKeyboardWizardMode() const { return m_iKeyboardWizardMode; }
  void LockKeyboardWizardOwner(BOOL bLock) override { m_bWizardOwnerLocked = bLock; }
  // A typed character moves to the main tool bar's code box: focused, cleared, the character typed into it.
  // An edit that has the focus (a custom bar's input box, a search box, a field of a view) keeps it.
  BOOL RouteCharToCodeEdit(MSG* pMsg);
  // A custom tool bar's input box is being typed into (set by the bar on a character, cleared on Enter and
  // when the box loses the focus): the frame routes no characters meanwhile.
  void SetCustomCodeBoxTyping(BOOL bTyping) { m_iCustomCodeBoxTyping = bTyping ? 1 : 0; }
  BOOL IsCustomCodeBoxTyping() const { return m_iCustomCodeBoxTyping != 0; }
  // ---- keyboard wizard ----
  // Closes an open wizard and opens a new one at the rectangle (screen; empty: the frame's lower right) for
  // the owner (null: the frame, mode 6; also when the owner is no window, which releases the owner lock).
  // Mode 6 matches over the hub's list with the shortcuts and seat numbers, another mode over the hub's
  // entries of that type. Shown without activation.
  void ShowKeyboardWizard(const RECT& rcPlacement, const CHotKey* pKeyData, CWnd* pOwner, int iMode) override;
  IKeyboardWizard* GetKeyboardWizard() override;
  CKeyBoardDlg* GetKeyBoardDlg() const { return m_pKeyBoardDlg; }
  // The main bar's merchandise code box (its editable combo), null without one.
  CWnd* GetCodeBox() const;
  // The main tool bar of band 0, null without one.
  CTBWnd* GetMainToolBar() const { return m_pMainToolBar; }
  // Enter in the code box with no wizard open: the merchandise of that code (first market) goes to the
  // wizard's owner as its choice. FALSE when the focus is not in the box or no merchandise has the code.
  BOOL OnCodeBoxEnter();
  // A merchandise chosen in the wizard: to the active business view with the wizard link set (a list view
  // opens it in the single-merchandise view of its container), else to ChangeViewMerch.
  void ShowWizardMerch(CMerch* pMerch);
  // The frame's keyboard handling is on (the application's routing switch, no routing scope open).
  BOOL IsFrameKeyRoutingOn() const;
  // True when the window lies in a top-level window other than the frame's (a dialog or pop-up it owns).
  BOOL IsInOwnTopWindow(HWND hWnd);
  // Zooms the active main view of a page (null: the active page); FALSE without one.
  BOOL ToggleMaximizeActivePage(CMPIChildFrame* pPage);
  // The first main view in a window's tree (depth first), or pView only when it is met there.
  static CTavrinView* FindMainView(CWnd* pWnd, CTavrinView* pView);
  BOOL AskTabName(CString& StrName) override;
  // The recent merchandise, latest first, at most KRecentMerchCount: a listed one moves to the front.
  static constexpr int KRecentMerchCount = 10;
  void AddRecentMerch(CMerch* pMerch);
  // The view (null: the active business view) shows the merchandise, with its group; nothing without one.
  int ChangeViewMerch(CMerch* pMerch, CIoViewBase* pView = nullptr) override;
  void ChangeViewMerchByCode(int iMarketId, const CString& StrCode);
  const std::vector<CMerch*>& GetRecentMerchs() const { return m_aRecentMerchs; }
  // The status bar's recent pane: opens the recent-merchandise window, or nothing when one is open.
  void ShowRecentMerchWindow();
  CDlgRecentMerch* GetRecentMerchWindow() const { return m_pDlgRecentMerch; }
  // The condition alarm window: made hidden at start-up and kept for the frame's life; 46024 and the status
  // bar's alarm pane toggle it. Before it exists, show TRUE makes it and shows it, FALSE makes it hidden.
  void ShowAlarmWindow(BOOL show);
  CDlgAlarm* GetAlarmWindow() const override { return m_pDlgAlarm.get(); }
  // The broker watch window (command 33532): made when there is none, else nothing.
  void ShowBrokerWatch();
  CDlgBrokerWatch* GetBrokerWatchWindow() const { return m_pDlgBrokerWatch; }
  // 功能 → 选股器 → 智能选股器 (34811): made once, centred; later only restored and brought to the top.
  void ShowIndexChooseStock();
  CDlgIndexChooseStock* GetIndexChooseStockWindow() const { return m_pDlgIndexChooseStock; }
  // The key router (MainFrameKeys.cpp): keys the windows inside did not take, in the order written there.
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // A key that reached no view goes to the active business view; an Alt+character to the view as WM_SYSCHAR.
  // TRUE when the view took it.
  BOOL RouteKeyToActiveView(MSG* pMsg);
  // Whether a typed character may leave the window it was typed into for a code box (RouteCharToCodeEdit's
  // conditions before the code box itself).
  BOOL IsCharRoutable(const MSG* pMsg);
  // The main bar hidden: a typed character goes to the first shown custom bar with an input box (by name).
  BOOL RouteCharToCustomBar(MSG* pMsg);
  // Esc with the keyboard wizard open: it closes, the text typed for it is given up.
  void DismissKeyboardWizard();
  void WriteUtf8File(const char* pszPath, const CString& StrText) override;
  // A face change (1284 fonts, 1285 colours) spread by the face store's effect range from a view.
  void SpreadFaceChange(UINT msg, CWnd* pView);
  // The bold box of the style dialog (1286): every view of the active view's container takes weight 700
  // (bold) or 400 and spreads its fonts; nothing without an active view in a container.
  void SetActiveContainerBold(BOOL bBold);
  // The last business view a container announced, while the hub still has it registered.
  CIoViewBase* GetAnnouncedIoView();
  void OnActiveIoViewNotice(CIoViewBase* pView, BOOL bIsWindow) override;
  // Command 32780: the style dialog for the active view, or a warning when there is none.
  void OnStyleSetup();

  // ---- view look-up and block display (MainFrameLookup.cpp) ----
  // The look-ups keep no state: they walk the hub's registered views (registration order) whose windows
  // still exist at the moment of the call.
  // The view of a view command that belongs with the source: candidates are the source and its container,
  // the active view's container, the source's group in its page, the source's page, then every view
  // (visible before hidden in the last three); the first that passes the flags' tests. Null without a
  // registry record for the command, and for a dead source with sameGroup, samePage or otherContainer.
  CIoViewBase* FindIoView(int iViewCmdId, CIoViewBase* pSource, BOOL bSameGroup, BOOL bVisibleOnly, BOOL bSamePage,
                          BOOL bOtherContainer, BOOL bDerived);
  // FindIoView from the active business view (nothing without one); when nothing was found and bCreate is
  // set, the view made by CreateIoView in the active page.
  CIoViewBase* FindOrCreateIoView(int iViewCmdId, BOOL bCreate, BOOL bSameGroup, BOOL bVisibleOnly, BOOL bSamePage,
                                  BOOL bOtherContainer, BOOL bDerived);
  // A view of the command's class in a page (null: the active page): the page's current business view
  // first, then views of iGroupId (-1: no preference), then the page's other views, visible first.
  CIoViewBase* FindIoViewInPage(int iViewCmdId, CMPIChildFrame* pPage, BOOL bVisibleOnly, BOOL bDerived,
                                int iGroupId);
  // The first registered view of the class in the active page; in a page whose first child is a tabbed
  // splitter only a view of the current tab counts.
  CIoViewBase* FindViewOfClassInActivePage(CRuntimeClass* pViewClass);
  CIoViewReport* FindReportInActivePage();
  // The merchandise a view group (above 0) shows, else "000001" of market 0; FALSE (and null) for a group
  // below 1 or when neither exists.
  BOOL FindGroupMerch(int iGroupId, CMerch*& pMerch);
  // The merchandise a view made in a container without one shows: the active view's when it belongs to the
  // view's group, else a view of the same page and group that shows one, else the group's in force
  // (FindGroupMerch), else "000001" of market 0. Null when the model has none of them.
  CMerch* FindMerchForNewView(CIoViewBase* pView);
  // A view the frame made or showed again on a command: it takes the merchandise (unless it shows it
  // already, or pMerch is null) and requests its data.
  void HandMerchToNewView(CIoViewBase* pView, CMerch* pMerch);
  // The main bar's bold switch reaches a view the frame made or showed on a command.
  void ApplyBoldSwitch(CIoViewBase* pView);
  // A view shown on a command takes the colours and the colour-scheme number of the view the user worked in
  // (pBefore), and the face store keeps them for its kind of view.
  void TakeOverLook(CIoViewBase* pView, CIoViewBase* pBefore);
  // The container a view made on a command goes into (the given one, the remembered main view's on the active
  // page, else the active main view's; a new page is opened when there is none); null without one.
  CIoViewManager* ResolveViewTarget(CIoViewManager* pTarget);
  // Makes a view of the record in the container (read from the element when one is given), with its tab.
  CIoViewBase* MakeIoViewIn(const T_IoViewObject* pRecord, CIoViewManager* pTarget, TiXmlElement* pElement);
  // Shows the block in the report that belongs with the user's current view (one is made when there is
  // none) and returns the report; null when a report had to be made and could not be.
  CIoViewReport* ShowBlockInReport(const T_BlockDesc& block) override;
  // Opens (or activates) the hot-block page (HOTBLOCKCFM, else "hotblock") and shows the block in its report.
  void ShowBlockInHotBlockPage(const T_BlockDesc& block);
  // The page name ShowBlockInHotBlockPage uses.
  CString GetHotBlockPageName() const;
  // Shows the block in the hot-block page's report; FALSE when the page holds no report (yet).
  BOOL ShowBlockInHotBlockReport(CMPIChildFrame* pPage, const T_BlockDesc& block);
  // The leading merchandise of a configured block (from its statistics), among its members; null when the
  // block has no id, is not configured or has no leader yet.
  static CMerch* FindHotBlockLeadMerch(const T_BlockDesc& block);
  // The active page's single-merchandise quote view, then its K-line view, show the block's leading
  // merchandise (nothing without one).
  void ShowHotBlockLeadMerch(const T_BlockDesc& block);
  // The main view into which the next view made by command goes (null: none).
  CTavrinView* GetRememberedMainView() const { return m_pTargetMainView; }

  // Opens an information address: only http and https addresses go to the browser; any other value opens
  // nothing and the status line says it was refused. FALSE when nothing was opened.
  BOOL OpenInfoAddress(const CString& StrAddress);
  // A manual address of the help menu: opened in the browser; a message box naming the manual and what failed
  // when there is no address, the address is no web address, or the desktop could not open it.
  void OpenManualAddress(const CString& StrName, const CString& StrAddress);
  // The message box's text for a manual the desktop could not open (empty when it opened).
  static CString ManualOpenFailureText(const CString& StrName, const CString& StrAddress,
                                       const platform::T_WebOpenOutcome& outcome);

  // ---- services (MainFrameServices.cpp) ----
  // The user's blocks changed: code 2 (a block added, deleted or renamed) rebuilds the hub's block hot keys.
  void OnUserBlockChanged(int iCode);
  // The history-trend dialog's result for a view at a time; 2 (nothing shown) for a dead view, a view
  // without merchandise or a time in 1900 or before.
  int ShowHistoryTrend(CIoViewBase* pView, const CGmtTime& Time) override;
  int ShowNotePadDialog(CIoViewBase* pView, int iMode, const CGmtTime& Time) override;
  void ShowBlockRanking() override;
  void ShowHotBlock(const T_BlockDesc& block) override { ShowBlockInHotBlockPage(block); }
  // Shows the view of a chart command for the active view's merchandise: in the active page (page command 0),
  // else any view of the command; the found view's main view fills its page. TRUE when a view was found.
  BOOL ShowChartView(int iViewCmdId, int iPageCmdId);
  // 46031: the hot-block page.
  void OpenHotBlockPage();

  // ---- printing the screen (MainFramePages.cpp) ----
  // The screen rectangle printed: the client area without a shown re-bar and a shown status line.
  CRect GetPrintCaptureRect();
  // The frame's picture of that rectangle in a bitmap; FALSE when nothing was copied.
  BOOL CapturePrintImage(CBitmap& image);

  // ---- page files (MainFrameCfm.cpp) ----
  CMPIChildFrame* OpenCfmFrame(const CString& StrCfmName, LPARAM lParam) override;
  // Builds a page from the file of a named page (the default layout when the file does not read; the status
  // line then names the page); the page takes the merchandise that view groups show. Null when none was made.
  CMPIChildFrame* OpenPageFile(const CString& StrName, LPARAM lParam = 0);
  // Opens a named page anew when none of it is open or bReload is set, else activates the open one.
  void OpenPageByName(const CString& StrName, BOOL bReload);
  // After the start: the user's start page (a new page when it cannot be opened).
  void OpenStartPage();
  // Saves a named page and closes it; the start page stays open (Ctrl+F4, 34501).
  void CloseActivePageSaving();
  // Writes every open named page to its file; FALSE when one could not be written (the user was told).
  BOOL SaveNamedPages();
  // Gives the file the extension of kind 1 ".xml", 2 ".wsp", 3 ".cfm"; the new path (empty for another kind).
  static CString RenameFileExtension(const CString& StrPath, int iKind);

  // ---- relays to the hub's view dispatchers ----
  void RelayRealtimePrice(CMerch* merch);
  void RelayPriceDetail(CMerch* merch, LPARAM detail);
  void RelayRealtimeTick(CMerch* merch);
  void RelayKLine(CMerch* merch);
  void RelayTimeSales(CMerch* merch);

  // ---- timers ----
  void OnTimer(UINT_PTR nIDEvent) override;
  DWORD GetQuoteWatchdogCount() const { return m_dwQuoteWatchdog; }
  DWORD GetNewsWatchdogCount() const { return m_dwNewsWatchdog; }
  int IsConnectRequested() const { return m_bConnectRequested; }
  int IsUpdaterStarted() const { return m_bUpdaterStarted; }
  // Running window timers of the frame with their periods (ms), as set by SetFrameTimer, and the drain
  // timers' current periods (SetDrainPeriod).
  const std::map<UINT_PTR, UINT>& GetRunningTimers() const { return m_mapTimers; }
  CCpuLoadPeriod* GetFastPeriod() const { return m_pFastPeriod.get(); }
  CCpuLoadPeriod* GetSlowPeriod() const { return m_pSlowPeriod.get(); }

  // ---- commands ----
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The id of the last command that reached OnCommandNotAvailable (0 if none).
  UINT GetLastUnavailableCommand() const { return m_nLastUnavailable; }
  // The id of the last WM_COMMAND the frame was given (0 if none).
  UINT GetLastCommand() const { return m_nLastCommand; }
  // The status-bar prompt of a command.
  void GetMessageString(UINT nID, CString& rMessage) const override;
  // The tool-bar menu of the caption strip's right button (its items are the band commands).
  void BuildToolBarMenu(CNewMenu& menu) const;
  void ShowToolBarMenu(CPoint screenPoint);
  // Asks (unless forced), then saves and closes the program. FALSE when it did not close.
  BOOL ExitApplication(BOOL bForce);
  // Caption strip (the menu bar's right corner).
  CMainFrameCaption* GetCaption() const { return m_pCaption.get(); }
  // The frame's title text (the application's name).
  CString GetAppName() const;

  void RecalcLayout(BOOL bNotify = TRUE) override;
  // The frame's dock sites put every docked bar in a row of its own (CMyDockBar).
  std::unique_ptr<CDockBar> CreateDockBar() override;

  // ---- page-loading notice ----
  // Shows the notice while a page is restored (made when none is open).
  void ShowPageLoadingNotice();
  // The page is there: the notice goes (moved out of sight, closed), the cursor shows, the frame updates.
  void ClosePageLoadingNotice();
  // Clears the layout-loading flag; the caption paints what it held back meanwhile.
  void EndLayoutLoading();
  // The open notice (null when none); the notice clears it when it closes.
  CDlgWait* m_pDlgWait = nullptr;

  // ---- workspaces (MainFrameWorkspace.cpp) ----
  // Builds the document of the main window and its unnamed pages (named pages live in their page files) and
  // writes it to the path; returns the text. pbWritten (optional) tells whether the file was written.
  CString WriteWorkSpace(const CString& StrPath, const CString& StrShowName, const CString& StrVersion,
                         bool* pbWritten = nullptr);
  // Applies a workspace file: its pages, the effect range and, on the first load only, the window
  // placement (always maximised). FALSE when it could not be read; pages read before a failure stay.
  BOOL LoadWorkSpace(const CString& StrPath);
  // Saves the face files and the current workspace (nothing is written for a read-only one); FALSE when
  // the file could not be written (the user has been told).
  BOOL SaveWorkSpace(const CString& StrShowName, const CString& StrVersion);
  // The default workspace's text: one default page.
  static CString GetDefaultWorkspaceText();
  // 1 while a workspace or page is being read: the frame does not paint its non-client area then.
  int IsLoadingLayout() const { return m_bLoadingLayout; }
  // 1 once the exit routine has decided to close; a workspace load clears it.
  int IsExiting() const { return m_bExiting; }
  // The user's workspace list is loaded, first seeded from the shipped files when the user has none.
  void PrepareUserWorkspaces();
  // Closes every page (35167 "关闭所有窗口").
  void CloseAllPages();

  // ---- system and named pages, chart views (MainFrameNamedPages.cpp) ----
  // The system page index (0..7) of a view command, -1 for a command without a system page.
  static int GetSystemPageIndex(int iCmdId);
  // The named-page record of a view command, null when it has none.
  static const T_NamedPageRecord* FindNamedPage(int iCmdId);
  // Gives every named-page record its name in the current language.
  static void RefreshNamedPageNames();
  // The command's system page (an open page of its name, else its file, else made with the command's view
  // when bCreate is set; an open page only without bCreate); null for a command without a system page.
  CMPIChildFrame* OpenSystemPage(int iCmdId, BOOL bCreate);
  // Brings the command's view up in its system page, showing the merchandise (null: the active view's) in the
  // page's group; the page left behind goes into the history. The page, or null.
  CMPIChildFrame* ShowViewInPage(int iCmdId, CMerch* pMerch, BOOL bBringToTop);
  // 内容切换 (46053, F5): the merchandise of the view (null: the active business view) in the other chart
  // page, the K-line page from the time-sharing page and back; FALSE without a merchandise or a page.
  BOOL SwitchKLineTrendPage(CIoViewBase* pView);
  BOOL ShowViewInPageOk(int iCmdId, CMerch* pMerch, BOOL bBringToTop)
  {
    return ShowViewInPage(iCmdId, pMerch, bBringToTop) != nullptr;
  }
  // The first open time-sharing or K-line system page; else, with bCreate, the time-sharing page opened.
  CMPIChildFrame* FindChartPage(BOOL bCreate);
  // Opens a named page and carries the active view's merchandise into its view group; null when it did not open.
  CMPIChildFrame* OpenPageWithMerch(const CString& StrName);
  // The views of a page that belong to a view group (above 0) take a merchandise and request their data. A
  // page kept in lock mode shows it through the hub's group change (the group follows on every page, and
  // the frame's lock mode is the page's from now on); any other page in its own views of the group only.
  void ShowGroupMerchInPage(CMPIChildFrame* pPage, int iGroupId, CMerch* pMerch);
  // The merchandise each view group shows now, by the group a view belongs to whether or not lock mode is on:
  // the active view's for its group, else the last view showing one that does not own its page keys, else the
  // last list's. What a page opened next takes (ShowGroupMerchInPage for each group).
  std::map<int, CMerch*> CollectGroupMerchs();
  // A new page of that name with the command's view (showing pMerch when given), saved to its file; bSave
  // marks it secret. Null when a page of that name exists or it could not be made.
  CMPIChildFrame* CreatePageWithView(const CString& StrName, int iCmdId, BOOL bSave, CMerch* pMerch);
  // The page of a named-page command with its view brought to the top; 1 when a view was shown.
  int OpenNamedPage(int iCmdId);
  // Period ranking (also view command 33369): the dialog prefilled with pParam, else with the ranking of
  // the open period-ranking page, else with the defaults; on OK the page of 33369 (made when missing) and
  // its period-ranking view rank with the chosen parameters. 0 when cancelled, else 1.
  int RunPeriodRanking(const T_PhaseSortParam* pParam) override;
  int RunPhaseSortDialog(T_PhaseSortParam& out, const T_PhaseSortParam* in) override;
  // The chart views (time-sharing first, then K-line) of a page registered with the hub: those of the group
  // (-1: none preferred) first, visible before hidden, then the rest the same way.
  void CollectChartViews(std::vector<CIoViewBase*>& aViews, CMPIChildFrame* pPage, int iGroupId);
  // The first chart view of a page (null: the active page) for the group of pView (null: any group).
  CIoViewBase* FindFirstChartView(CMPIChildFrame* pPage, CIoViewBase* pView);
  // The view itself when it is a time-sharing or K-line view, else its page's first chart view of its group.
  CIoViewBase* GetChartView(CIoViewBase* pView);
  // The active view of a page's (null: the active page's) active main view.
  CIoViewBase* GetActivePageView(CMPIChildFrame* pPage);
  // 1 when the active K-line page's K-line view shows the indicator (kind filter 0 any merchandise, < 0 not
  // of kind 3, > 0 of kind 3).
  BOOL IsIndicatorShownInKLine(const CString& StrName, int iKindFilter);
  // A command for the K-line view (negative: its default indicator handling), which is then brought to the top.
  void SendToKLineView(int iCmd);
  // Switches the K-line view of the active page (or the K-line page) to its next period (the F8 key).
  void SwitchKLinePeriod(int iPeriod);
  // The K-line view's indicators reached from the frame (app/MainFrameKLineIndex.cpp): the keyboard wizard's
  // indicator, the special indicator tools 35107-35124 with their check marks.
  void ShowWizardIndex(const CString& StrName);
  // The special tools' names by command id, from the feature table's names (the feature table's supplied part,
  // which the frame sets when it is created, before any tool bar copies it).
  static std::map<int, CString> SpecialToolNames();
  static void LoadSpecialTools();
  void OnSpecialIndexTool(UINT nID);
  void OnUpdateSpecialIndexTool(CCmdUI* pCmdUI);
  // 35125-35140: the page "条件选股" with the active view's merchandise, the command's select type (8 when it
  // has none) in mode 0; checked while the select types hold the item's bit.
  void OnSpecialSelectTool(UINT nID);
  void OnUpdateSpecialSelectTool(CCmdUI* pCmdUI);
  // 35166: the active page's split lock inverted unless its page file fixes it.
  void OnLockPageSplit();

  // ---- arbitrage (MainFrameArbitrage.cpp) ----
  // 46078 套利设置: the model dialog for the active arbitrage view's model (the report's selection, a
  // chart's model), else for a new model; after a model was added the arbitrage report's page.
  void OnArbitrageSetting();
  // 46803 内容切换: the arbitrage chart of the active view's model.
  void OnArbitrageContentSwitch();
  // The view of an arbitrage command in the view's page (else the active page), else in the command's
  // system page, shown; null without a registry record or when neither has one.
  CIoViewBase* FindArbitrageView(int iCmdId, CIoViewBase* pView);
  void SwitchArbitrageView(const T_Arbitrage* pArbitrage, CIoViewBase* pView) override;
  void ShowArbitrageChart(const T_Arbitrage* pArbitrage, CIoViewBase* pView) override;
  BOOL ShowArbitrageView(int iCmdId, const T_Arbitrage* pArbitrage, CIoViewBase* pView) override;
  BOOL ShowArbitrageReport(const T_Arbitrage* pArbitrage, CIoViewBase* pView) override;

  // ---- market radar (MainFrameRadar.cpp) ----
  // 46022, posted by the radar for every batch with new hits: its sound, then its window when it asks for it.
  void OnMarketRadarAlarm();
  // 46021: the radar window, made on the first call and kept until the frame goes.
  void ShowMarketRadarList();
  // The radar follows the document's hub; it runs again when it ran when its settings were last saved.
  void StartMarketRadar();
  void StopMarketRadar();

  // ---- page and view navigation (MainFrameNavigation.cpp) ----
  // Records a page in the history Esc walks (not twice in a row); 0 for null or a chart system page.
  int PushPageHistory(CMPIChildFrame* pPage);
  // Esc: brings the most recent other live page of the history to the top; TRUE when a page came up.
  BOOL GoBackPage() override;
  void ClearPageHistory() { m_aPageHistory.clear(); }
  const std::vector<HWND>& GetPageHistory() const { return m_aPageHistory; }
  // Every view of the hub inside the page locates the merchandise (nothing for a null argument).
  void LocateMerchInPage(CMPIChildFrame* pPage, CMerch* pMerch);
  // The copy buffer of 46969 / 46988: the copied view's command (-1 when empty) and its element.
  int GetCopiedViewCmd() const { return m_iCopiedViewCmd; }
  const CString& GetCopiedViewXml() const { return m_StrCopiedViewXml; }
  // 46804: lock mode inverted, kept by the active page and told to every observer.
  void OnLockMode();
  void OnCopyView();
  void OnPasteView();
  // 0x567: a page posted after it was opened shows when it is still hidden.
  LRESULT OnShowPage(WPARAM wParam, LPARAM);
  // Workspace commands: 32903 new, 32904 save as, 33477 save, 32902 manage.
  void OnNewWorkspace();
  void OnSaveWorkspaceAs();
  bool AskWorkspaceName(CString& StrName, CString& StrPath);
  void OnSaveWorkspace();
  void OnManageWorkspaces();

protected:
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnDestroy() override;
  void OnClose() override;
  // Losing the activation ends a split drag of the active page's main view.
  void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnMove(int x, int y) override;
  // F10 without a page of its own: the F10 window on the active view's merchandise, fitted over the page area
  // (a window already open follows that merchandise).
  void OpenF10Window();
  // The registered F10 window keeps itself over the page area.
  void FitF10Window();

private:
  void Construct();
  void RegisterHandlers();
  void RegisterMessageHandlers();
  void RegisterCommandHandlers();
  void RegisterUpdateHandlers();
  void CreateToolBarBands();
  // Band 0: the main tool bar with its code box.
  void CreateMainToolBar(LPCTSTR lpszWindowName, UINT nControlId);
  BOOL CreateStatusBar();
  void SetFrameTimer(UINT_PTR id, UINT ms);
  // A drain timer's period: sets (or re-sets) the window timer.
  void SetDrainPeriod(UINT_PTR id, UINT ms);
  // One tick of a drain timer over the deferred hub-message queue: the slow drain takes the entries of
  // 0x513, the fast one every other entry, in order-key order.
  void DrainDeferredHubMessages(bool bSlow);
  void KillFrameTimer(UINT_PTR id);
  CViewData* Hub() const;

  // Hub messages.
  LRESULT ForwardToHub(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT OnHubMessageNonZero(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT OnStatusBarPrice(WPARAM, LPARAM);
  LRESULT OnServerConnected(WPARAM, LPARAM);
  LRESULT OnNewsConnected(WPARAM, LPARAM);
  LRESULT OnCodeIndex(WPARAM, LPARAM);
  LRESULT OnPriceDetail(WPARAM, LPARAM);
  LRESULT OnKeyboardWizardResult(WPARAM, LPARAM);
  LRESULT OnFaceChanged(UINT msg, WPARAM, LPARAM);
  LRESULT OnBrokerView(WPARAM, LPARAM);
  LRESULT OnTraceText(WPARAM, LPARAM);
  LRESULT OnToggleMaximize(WPARAM, LPARAM);
  LRESULT OnQuitAfterKick(WPARAM, LPARAM);
  // The kick-off: the disconnect command, then the modal notice; true when the user chose to log in again.
  bool ConfirmKickedOff();

  // Commands.
  // 46959: the profit and loss calculator, modal.
  static void RunProfitLossCalculator();
  void OnCommandNotAvailable(UINT id);
  // 46079-46085: the report tab class (id - 46079) in the active page's quote report.
  void OnReportTabClass(UINT id);
  // "“name”暂未提供" as the message text and in a short balloon at the status bar.
  friend class CFeatureBarServices;  // says in the status line what the feature bar cannot do yet
  void ShowNotAvailable(const CString& name);
  void ShowNotAvailableText(const CString& text);
  void OnConnect();
  void OnDisconnect();
  void OnConnectQuoteServer();
  void OnDisconnectQuoteServer();
  void OnConnectNewsServer();
  void OnDisconnectNewsServer();
  void OnAutoLogin();
  void OnUpdater();
  void OnAppAbout();
  // 帮助 → 免责声明: the disclaimer, modally.
  void OnResponsibility();
  // 帮助 → 通讯质量 (Shift+F6): the traffic window, made once, shown every time.
  void OnNetFlow();
  void OnAppExit();
  void OnToggleBandCommand(UINT id);
  void OnToggleCustomBar(UINT id);
  void OnCustomToolBar();
  void OnCustomBarRemoved(const CString& name);
  void UpdateCustomBandHeights();
  void OnToggleStatusBar();
  void OnTradeWindow();
  void OnLanguage(UINT id);
  void OnViewCommand(UINT id);
  void RegisterPageCommandHandlers();
  void RegisterCfmHandlers();
  void OnNewPage();
  void OnOpenPage();
  void OnSavePage();
  void OnSavePageAs();
  void OnDeletePage();
  void OnUpdatePageCommand(CCmdUI* pCmdUI);
  // Tells the user which page or records file could not be written.
  void ReportCfmWriteFailure();
  void RegisterWorkspaceCommandHandlers();
  void RegisterNavigationHandlers();
  // Information addresses, tools, bands, boards and the setting dialogs (MainFrameInfoCommands.cpp).
  void RegisterInfoCommandHandlers();
  // Function and analysis commands (MainFrameServices.cpp).
  void RegisterFunctionCommandHandlers();
  void OnFunctionCommand(UINT id);
  // 46026 / 46027 on the active view's merchandise.
  void OnUserBlockCommand(BOOL bAdd);
  void RegisterUserBlockObserver();
  void OnCalculator();
  void OnMerchCycle();
  // The active business view when it is of the command's class, else the view made by CreateIoView.
  CIoViewBase* ActiveOrNewView(int iViewCmdId);
  // 33383: the active or a new code-index view shows its home page (locked: every code-index view of its group).
  void OnCodeIndexHome();
  // A workspace file could not be written: the status line and a warning name it.
  void ReportWorkspaceNotWritten(const CString& StrPath);
  // Registers the frame with the shortcut table (FALSE: removes it).
  void RegisterShortCutFrame(BOOL bRegister);
  void OnWindowNew();
  void OnClosePage();
  void OnNextView();
  void OnZoomView();
  void OnSplitCommand(UINT id);
  void OnClosePane();
  void OnCloseView();
  void OnFontZoomCommand(UINT id);
  void OnRemoveCurrentView();
  void OnMinSizeLock();
  // 32773..32779: the active main view's own commands.
  void OnMainViewCommand(UINT id);
  // 46962 / 46967: prints (or previews) the screen's picture of the page area through the active main view.
  void OnPrintActivePage(BOOL bPreview);
  void OnStepViewCommand(UINT id);
  void OnForwardCommand(UINT id);

  // Update rules.
  void OnUpdateConnect(CCmdUI* pCmdUI);
  void OnUpdateDisconnect(CCmdUI* pCmdUI);
  void OnUpdateBand(CCmdUI* pCmdUI);
  void OnUpdateStatusBar(CCmdUI* pCmdUI);
  void OnUpdateAutoLogin(CCmdUI* pCmdUI);
  void OnUpdateTradeWindow(CCmdUI* pCmdUI);
  void OnUpdateEnable(CCmdUI* pCmdUI);
  void OnUpdateDisable(CCmdUI* pCmdUI);
  void OnUpdateSplitCommands(CCmdUI* pCmdUI);
  void OnUpdateLanguage(CCmdUI* pCmdUI);
  void OnUpdateLockPage(CCmdUI* pCmdUI);
  void RegisterNamedPageHandlers();
  // 32881 栏目设置, 46968 the connection information, 35145 通讯设置 (MainFrameSettingsDialogs.cpp).
  void RegisterSettingsDialogHandlers();
  // The links' connections as the connection windows read them (each call asks the environment again).
  T_NetFlowSources GetConnectionSources() const;
  // 35145: the network settings of the session's account; after OK the user hears they apply at the next start.
  void OnConnectSettings();
  // The view actions no other part carries and the block menus' items (MainFrameViewActions.cpp).
  void RegisterViewActionHandlers();
  // The ids of the view-action ranges no handler takes: nothing (registered last before the catch-all).
  void RegisterViewActionRest();
  // 34004 选择商品: the full keyboard wizard for the wizard's owner, unless one is open.
  void OnChooseMerch();
  // The new wizard becomes the frame's, placed (screen; empty: the frame's lower right) and shown without
  // activation; it is deleted when its window cannot be made.
  void OpenKeyboardWizard(CKeyBoardDlg* pWizard, const RECT& rcPlacement);
  // 34014 返回: a chart's own back step, else the previous page.
  void OnGoBack();
  // 34017: the bold state of the first custom bar whose state differs from the active container's.
  void OnCustomBarBold();
  // 32923-33020 and 46086-46786: the block of the frame menu's item in a report.
  void OnBlockMenuCommand(UINT id);
  // The block dialogs: 组合设置 (47011), 所属板块 (35141) and the recent merchandise window
  // (MainFrameBlockDialogs.cpp).
  void RegisterBlockDialogHandlers();
  void OnBelongBlock();
  // A new hidden, empty page from the application's page template (null when it could not be made).
  CMPIChildFrame* CreatePageFrame();
  BOOL AreServersConnected(BOOL& quote, BOOL& news) const;
  // TRUE when a quote connection's state passes the test, or a news connection is connected.
  BOOL AnyQuoteServer(const std::function<bool(const CServerState&)>& test) const;
  BOOL AnyNewsServerConnected() const;

  // Timers.
  void OnQuoteWatchdog();
  void OnNewsWatchdog();
  // The quote-server command's wait has ended: the ranking takes the servers and chooses.
  void OnRankingWaitEnded();
  void OnRetuneTimers();
  void OnUpdaterTimer();
  void OnInitialPasswordTimer();
  BOOL StartUpdater(const CString& argument);

  T_MainFrameEnv m_Env;
  std::vector<CString> m_aStartUpSteps;
  std::unique_ptr<CMainFrameCaption> m_pCaption;
  CReBar m_wndReBar;
  CTBWnd* m_pMainToolBar = nullptr;                      // band 0 (ends itself with its window)
  std::unique_ptr<ITBWndHost> m_pMainToolBarHost;        // what the main tool bar asks of the frame
  std::map<CString, CTBCustomToolsBar*> m_mapCustomBars;  // custom bars by scheme name (each ends itself)
  std::map<CString, UINT> m_mapCustomBarIds;             // their show/hide command ids
  std::unique_ptr<CMyContainerBar> m_pTradeBar;          // the trading-window bar docked at the bottom
  std::unique_ptr<CStatusBarEx> m_pStatusBar;            // below the dock area
  std::unique_ptr<CNewToolBar> m_pThemedToolBar;         // held, never given a window
  int m_iConnectSwitches = ~0;
  CWnd* m_pTradeWnd = nullptr;                           // the trade container shown in it (not owned)
  int m_iSpecialBarBand = -1;
  std::unique_ptr<CFeatureBarServices> m_pFeatureBarServices;  // answers the feature bar of band 5
  int m_bManualReconnect = 0;
  int m_bRankingListener = 0;  // registered with the ranking by the quote-server command
  DWORD m_dwQuoteWatchdog = 0;
  DWORD m_dwNewsWatchdog = 0;
  int m_bConnectRequested = 0;
  int m_bUpdaterStarted = 0;
  int m_bStarted = 0;
  UINT m_nLastUnavailable = 0;
  UINT m_nLastCommand = 0;
  std::unique_ptr<CCpuLoadPeriod> m_pFastPeriod;
  std::unique_ptr<CCpuLoadPeriod> m_pSlowPeriod;
  std::unique_ptr<CFormulaHubLink> m_pFormulaHubLink;  // the formula library's way to the hub
  std::map<UINT_PTR, UINT> m_mapTimers;
  // The deferred hub-message queue: {message 0x512 to 0x519, wParam, lParam, order key}. The hub messages are
  // dispatched when they arrive, so nothing enters it; the drain timers walk it all the same.
  struct T_DeferredHubMessage
  {
    UINT m_uMsg = 0;
    WPARAM m_wParam = 0;
    LPARAM m_lParam = 0;
    int m_iOrder = 0;
  };
  std::vector<T_DeferredHubMessage> m_aDeferredHubMessages;
  int m_iLastViewId = 0;
  CTavrinView* m_pTargetMainView = nullptr;  // not owned; cleared when its window goes
  ILayoutDialog* m_pAdjustViewLayoutDlg = nullptr;
  CDlgNetFlow* m_pNetFlowDlg = nullptr;  // the traffic window, not owned: it deletes itself
  CKeyBoardDlg* m_pKeyBoardDlg = nullptr;  // the open wizard, not owned: it deletes itself
  CWnd* m_pKeyboardWizardOwner = nullptr;  // null: the frame
  CIoViewBase* m_pActiveMultiView = nullptr;  // not owned; the view clears it when it goes
  int m_iKeyboardWizardMode = 6;
  BOOL m_bWizardOwnerLocked = FALSE;  // not owned: the dialog deletes itself
  std::vector<CMerch*> m_aRecentMerchs;      // not owned (the hub's model), latest first
  CDlgBelongBlock* m_pDlgBelongBlock = nullptr;  // the open owning-blocks window (it deletes itself)
  CDlgRecentMerch* m_pDlgRecentMerch = nullptr;  // the open recent-merchandise window (it deletes itself)
  std::unique_ptr<CDlgAlarm> m_pDlgAlarm;        // the condition alarm window, from start-up on
  CDlgBrokerWatch* m_pDlgBrokerWatch = nullptr;  // the open broker watch window (it deletes itself)
  CDlgIndexChooseStock* m_pDlgIndexChooseStock = nullptr;  // the open screener (it deletes itself)
  std::unique_ptr<IShortCutFrame> m_pShortCutFrame;  // what the shortcut table calls, registered with the window
  BOOL m_bLockMode = FALSE;                              // off at start
  CIoViewBase* m_pActiveIoView = nullptr;                // not owned; checked against the hub's views
  std::vector<CObserverMorvexLock*> m_aMorvexLockObservers;  // not owned
  int m_bLoadingLayout = 0;      // a workspace or page is being read
  int m_bExiting = 0;            // the exit routine decided to close
  int m_bFirstPlacement = 1;     // the next workspace read applies its window placement
  std::vector<HWND> m_aPageHistory;  // most recent last
  CMPIChildFrame* m_pReportPage = nullptr;  // cleared by the page as its window goes
  BOOL m_bReportPageFlag = FALSE;
  BOOL m_bOpeningTrendPage = FALSE;
  HWND m_hTrendPage = nullptr;  // the time-sharing page the frame opened last (may be gone)
  std::unique_ptr<CObserverUserBlock> m_pUserBlockObserver;  // registered while the frame lives
  int m_iCopiedViewCmd = -1;
  CString m_StrCopiedViewXml;
  // A news list view is active: typed characters stay with the focused window (its search edit).
  BOOL m_bNewsInputActive = FALSE;
  int m_iCustomCodeBoxTyping = 0;
  // The block waiting for the report of a hot-block page that was just opened.
  std::unique_ptr<T_BlockDesc> m_pPendingHotBlock;
  std::unique_ptr<CRecordDataCenter> m_pRecorder;
  // Stops and deletes the recorder (before the window and the hub go).
  void StopRecorder();
};
