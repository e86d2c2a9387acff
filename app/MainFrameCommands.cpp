// CMainFrame: the command table (single ids and ranges; the first match handles a command), the commands the
// frame carries itself (connections, updater, bands, status line, trading window, language, About box, exit),
// the update rules of menu items and tool-bar buttons, and the notifications of the ranking and the language.

#include "ioview/IoViewKLine.h"
#include "app/MainFrame.h"
#include "features/alarms/MarketRadarCalc.h"
#include "features/alarms/AlarmCenter.h"
#include "controls/BalloonMsg.h"
#include "controls/statusbar/StatusBarEx.h"
#include "common/CommandIds.h"
#include "ioview/IoViewBase.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/report/IoViewReport.h"
#include "ioview/quote/QuotePageShared.h"

#include <cstring>
#include <cwchar>

#include "app/AboutDlg.h"
#include "app/MainFrameCaption.h"
#include "app/MainFrameMenu.h"
#include "common/Language.h"
#include "controls/toolbar/TBWnd.h"
#include "features/profitloss/DlgProfitLoss.h"
#include "hub/ViewData.h"
#include "libs/feedhub/AbsNewsManager.h"
#include "libs/linkhub/CommManager.h"
#include "libs/linkhub/Communication.h"
#include "model/MmiCommSession.h"
#include "platform/core/FileSystem.h"
#include "platform/core/ProcessStart.h"
#include "app/TavrinApp.h"
#include "app/TavrinDoc.h"
#include "ioview/starry/IoViewStarry.h"
#include "libs/feedhub/NewsManager.h"
#include "platform/gui/MessageBox.h"
#include "trade/TradeContainerWnd.h"
#include "ui/DlgDownLoad.h"
#include "ui/DlgNetFlow.h"
#include "ui/DlgMarkManager.h"
#include "ui/DlgResponsibility.h"
#include "ui/DlgUserBlockManager.h"
#include "ui/DlgSetupSysFaceCheme.h"
#include "ui/OptimizeServer.h"
#include "ui/formula/DlgFormularManager.h"
#include "ui/screening/DlgChooseStock.h"
#include "ui/screening/DlgChooseStockVar.h"
#include "ui/screening/DlgCustomSockPt.h"

namespace {

struct T_IdRange
{
  UINT first;
  UINT last;
};

// Commands forwarded to the active business view (quote report, chart, detail and scatter views, and the
// view actions that the view carries out), in the order of the frame's command table.
const T_IdRange kViewForwardRanges[] = {
    // quote report
    {32910, 32920}, {33491, 33494}, {33536, 33542}, {35163, 35164}, {35168, 35470}, {36000, 46000}, {46900, 46950},
    // chart views
    {32781, 32880}, {33497, 33524}, {34020, 34500}, {34807, 34809}, {35150, 35160}, {46003, 46008}, {46051, 46052},
    {46054, 46070},
    {46074, 46075}, {46787, 46787}, {46789, 46795}, {46801, 46801},
    {35103, 35105},  // the K-line view's tips: colour K-line, trading system, all removed
    // detail and scatter views
    {33573, 33574}, {33600, 33650},
};

// The records of every level of a menu take the texts its items show now.
void SyncMenuRecords(CNewMenu* menu)
{
  if (!menu) return;
  menu->SyncItemData();
  for (int pos = 0; pos < menu->GetMenuItemCount(); ++pos)
    if (CMenu* sub = menu->CMenu::GetSubMenu(pos)) SyncMenuRecords(NewMenuOf(sub->m_hMenu));
}

CString MenuItemText(CMenu* menu, UINT id)
{
  CString text;
  if (menu && menu->GetMenuString(id, text, MF_BYCOMMAND) > 0) {
    const int tab = text.Find(L'\t');
    if (tab >= 0) text = text.Left(tab);
    text.Remove(L'&');
    text.Trim();
  }
  return text;
}

void CopyText(wchar_t* target, size_t size, const CString& text)
{
  std::wcsncpy(target, text.GetString(), size - 1);
  target[size - 1] = 0;
}

}  // namespace

void CMainFrame::RegisterCommandHandlers()
{
  // Pages and the view actions on them come first: the ranges below would take their ids.
  RegisterPageCommandHandlers();
  RegisterWorkspaceCommandHandlers();
  RegisterNavigationHandlers();
  RegisterInfoCommandHandlers();
  RegisterFunctionCommandHandlers();
  RegisterNamedPageHandlers();
  RegisterBlockDialogHandlers();
  RegisterViewActionHandlers();
  RegisterSettingsDialogHandlers();
  // The logo on the menu bar is a picture, not a command: a click on it does nothing (its item text is only a
  // placeholder the picture covers, so it names nothing a notice could show).
  AddCommandHandler(ID_MENU_LOGO, ID_MENU_LOGO, [](UINT) {});
  // Connection and update commands.
  AddCommandHandler(ID_CONNECT, &CMainFrame::OnConnect);
  AddCommandHandler(ID_DISCONNECT, &CMainFrame::OnDisconnect);
  AddCommandHandler(ID_CONNECT_QUOTE, &CMainFrame::OnConnectQuoteServer);
  AddCommandHandler(ID_DISCONNECT_QUOTE, &CMainFrame::OnDisconnectQuoteServer);
  AddCommandHandler(ID_CONNECT_NEWS, &CMainFrame::OnConnectNewsServer);
  AddCommandHandler(ID_DISCONNECT_NEWS, &CMainFrame::OnDisconnectNewsServer);
  AddCommandHandler(ID_AUTO_LOGIN, &CMainFrame::OnAutoLogin);
  AddCommandHandler(ID_UPDATER, &CMainFrame::OnUpdater);
  AddCommandHandler(ID_APP_ABOUT, &CMainFrame::OnAppAbout);
  AddCommandHandler(ID_APP_EXIT, &CMainFrame::OnAppExit);
  // 帮助 → 免责声明.
  AddCommandHandler(34812, 34812, [this](UINT) { OnResponsibility(); });
  // 帮助 → 通讯质量.
  AddCommandHandler(ID_NET_FLOW, ID_NET_FLOW, [this](UINT) { OnNetFlow(); });
  // 盘后数据下载: modal, without a parent, stays open when the download is done.
  AddCommandHandler(ID_OFFLINE_DOWNLOAD, ID_OFFLINE_DOWNLOAD, [](UINT) {
    CDlgDownLoad dialog(0, nullptr);
    dialog.DoModal();
  });
  // 档案 → 盈亏计算表 (Shift+F3, and the tool bars' buttons that post it): modal, without a parent.
  AddCommandHandler(ID_PROFIT_LOSS, ID_PROFIT_LOSS, [](UINT) { RunProfitLossCalculator(); });
  // 设置 → 公式管理 (Alt+F, and Ctrl+F through the accelerators).
  AddCommandHandler(32921, 32921, [this](UINT) { CDlgFormularManager::RunModal(this); });
  // 自选板块设置 (the report's block menu posts it too).
  AddCommandHandler(32901, 32901, [this](UINT) {
    CDlgUserBlockManager dialog(this);
    dialog.DoModal();
  });
  // 功能 → 选股器 → 条件选股器: modal, without a parent.
  AddCommandHandler(33543, 33543, [](UINT) {
    CDlgChooseStock dialog(nullptr);
    dialog.DoModal();
  });
  // 功能 → 选股器 → 定制选股器: modal.
  AddCommandHandler(46010, 46010, [this](UINT) {
    CDlgCustomSockPt dialog(this);
    dialog.DoModal();
  });
  // The broker watch window: no menu, key or bar carries 33532.
  AddCommandHandler(33532, 33532, [this](UINT) { ShowBrokerWatch(); });
  AddCommandHandler(34811, 34811, [this](UINT) { ShowIndexChooseStock(); });
  // 编辑 → 寻找: the merchandise chooser; the first chosen merchandise goes to the active view as a keyboard
  // wizard's choice does.
  AddCommandHandler(ID_FIND, ID_FIND, [this](UINT) {
    CIoViewBase* view = GetActiveIoView();
    CArray<CMerch*, CMerch*> chosen;
    if (CDlgChooseStockVar::ChooseMerchs(chosen, 0, view ? view->GetMerch() : nullptr, this) && chosen.GetSize() > 0)
      ShowWizardMerch(chosen[0]);
  });
  // The views' 寻找(&F)\tCtrl+F is the same command.
  AddCommandHandler(ID_VIEW_FIND, ID_VIEW_FIND, [this](UINT) { SendMessage(WM_COMMAND, MAKEWPARAM(ID_FIND, 0), 0); });
  // Bands, status line, trading window.
  for (UINT id : {ID_BAND_MAIN, ID_BAND_IOVIEW, ID_BAND_KLINE_CYCLE, ID_BAND_KLINE_TOOLS, ID_BAND_SELF_DRAW}) AddCommandRangeHandler(id, id, &CMainFrame::OnToggleBandCommand);
  AddCommandRangeHandler(ID_CUSTOM_BAR_FIRST, ID_CUSTOM_BAR_LAST, &CMainFrame::OnToggleCustomBar);
  AddCommandHandler(ID_CUSTOM_TOOLBAR, &CMainFrame::OnCustomToolBar);
  AddCommandHandler(ID_STATUSBAR_SHOW, &CMainFrame::OnToggleStatusBar);
  AddCommandHandler(ID_STATUSBAR_SETUP, ID_STATUSBAR_SETUP, [this](UINT) {
    if (m_pStatusBar) m_pStatusBar->ShowSettingDialog();
  });
  AddCommandHandler(ID_TRADE_WINDOW, &CMainFrame::OnTradeWindow);
  AddCommandHandler(ID_STYLE_SETUP, &CMainFrame::OnStyleSetup);
  // View commands create or activate their views.
  AddCommandRangeHandler(ID_VIEW_FIRST, ID_VIEW_LAST, &CMainFrame::OnViewCommand);
  // 检视 → 认股证: the warrants board in the active page, until named pages exist.
  AddCommandHandler(33660, 33660, [this](UINT) { OpenNamedPage(33387); });
  AddCommandHandler(46078, 46078, [this](UINT) { OnArbitrageSetting(); });
  AddCommandHandler(46022, 46022, [this](UINT) { OnMarketRadarAlarm(); });
  AddCommandHandler(46021, 46021, [this](UINT) { ShowMarketRadarList(); });
  // The arbitrage report's menu items go to the active view; 46803 opens the active view's arbitrage chart.
  AddCommandRangeHandler(46796, 46800, &CMainFrame::OnForwardCommand);
  AddCommandHandler(46803, 46803, [this](UINT) { OnArbitrageContentSwitch(); });
  AddCommandRangeHandler(46079, 46085, &CMainFrame::OnReportTabClass);
  // 显示经纪名称(&K): the broker queues of the active quote page between names and numbers.
  AddCommandHandler(KQuoteCmdShowBrokerNames, KQuoteCmdShowBrokerNames, [this](UINT) {
    if (auto* page = dynamic_cast<IBrokerNameView*>(GetActiveIoView())) page->ToggleBrokerNames();
  });
  for (const T_IdRange& r : kViewForwardRanges) AddCommandRangeHandler(r.first, r.last, &CMainFrame::OnForwardCommand);
  // Marks act on the active view's merchandise; without a view only the mark manager opens.
  AddCommandHandler(ID_MARK_FIRST, ID_MARK_LAST, [this](UINT id) {
    CIoViewBase* view = GetActiveIoView();
    if (view && view->GetSafeHwnd())
      view->SendMessage(WM_COMMAND, MAKEWPARAM((WORD)id, 0), 0);
    else if (id == ID_MARK_LAST) {
      CDlgMarkManager dialog(this);
      dialog.DoModal();
    }
  });
  AddCommandRangeHandler(35107, 35124, &CMainFrame::OnSpecialIndexTool);
  AddCommandRangeHandler(35125, 35140, &CMainFrame::OnSpecialSelectTool);
  RegisterViewActionRest();
  // Every other command of the program's menus and tool bars: dialogs and pages this program does not have yet.
  AddCommandRangeHandler(32768, 59999, &CMainFrame::OnCommandNotAvailable);
}

BOOL CMainFrame::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD(wParam);
  m_nLastCommand = id;
  if (id >= 46910 && id <= 46915) {
    // A language item: switched unless it is the language already chosen.
    if (!m_DefaultMenu.m_hMenu || !(m_DefaultMenu.GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED)) OnLanguage(id);
    return FALSE;
  }
  return CNewMDIFrameWnd::OnCommand(wParam, lParam);
}

void CMainFrame::RunProfitLossCalculator()
{
  CDlgProfitLoss dialog(nullptr);
  // The system configuration's help address; the window opens only a web address.
  if (const CTavrinApp* app = AfxGetTavrinApp()) dialog.SetHelpAddress(app->m_SysConfig.m_StrLoadHelpUrl);
  dialog.DoModal();
}

void CMainFrame::OnCommandNotAvailable(UINT id)
{
  m_nLastUnavailable = id;
  CString name = MenuItemText(&m_DefaultMenu, id);
  CString text;
  if (name.IsEmpty())
    text.Format(L"此功能(%u)暂未提供", id);
  else
    text.Format(L"“%s”暂未提供", name.GetString());
  ShowNotAvailableText(text);
}

void CMainFrame::ShowNotAvailable(const CString& name)
{
  CString text;
  text.Format(L"“%s”暂未提供", name.GetString());
  ShowNotAvailableText(text);
}

void CMainFrame::ShowNotAvailableText(const CString& text)
{
  // The status bar paints over its panes: the notice goes to a short balloon at the bar, and the frame
  // keeps it as its message text.
  SetMessageText(text);
  if (m_pStatusBar && m_pStatusBar->GetSafeHwnd() && m_pStatusBar->IsWindowVisible()) {
    CRect rect;
    m_pStatusBar->GetClientRect(&rect);
    POINT pt{rect.left + 40, rect.top};
    m_pStatusBar->ClientToScreen(&pt);
    CloseAllBalloonMsg();
    ShowBalloonMsg(L"", text, BALLOON_ICON_INFO, &pt);
  }
}

void CMainFrame::OnStyleSetup()
{
  CIoViewBase* view = MDIGetActive() ? GetActiveIoView() : nullptr;
  if (!view) {
    MessageBox(GetLanguageText(L"MainFrm_2227_0", L"当前没有可设置的视图或窗口!"), GetAppName(), MB_ICONWARNING);
    return;
  }
  CDlgSetupSysFaceCheme dlg(nullptr);
  dlg.SetIoView(view);
  dlg.DoModal();
}

void CMainFrame::OnViewCommand(UINT id)
{
  if (id == 33369)
    RunPeriodRanking(nullptr);
  else if (!CreateIoView((int)id, TRUE, nullptr))
    OnCommandNotAvailable(id);
}

void CMainFrame::OnForwardCommand(UINT id)
{
  // A view's own command goes to the active view of the active page; without one it does nothing.
  CIoViewBase* view = GetActiveIoView();
  if (view && view->GetSafeHwnd()) view->PostMessage(WM_COMMAND, MAKEWPARAM((WORD)id, 0), 0);
}

void CMainFrame::OnReportTabClass(UINT id)
{
  CMPIChildFrame* page = GetActivePage();
  if (!page || page->IsLockSplit()) return;
  CIoViewReport* report = dynamic_cast<CIoViewReport*>(GetActiveIoView());
  if (!report) report = dynamic_cast<CIoViewReport*>(CreateIoView(33357, TRUE, nullptr));
  if (report) report->SelectTabClass((int)(id - 46079));
}

// ---- connections ----

void CMainFrame::OnConnect()
{
  m_bConnectRequested = 1;
  OnConnectQuoteServer();
  OnConnectNewsServer();
}

void CMainFrame::OnDisconnect()
{
  OnDisconnectQuoteServer();
  OnDisconnectNewsServer();
}

void CMainFrame::OnConnectQuoteServer()
{
  m_iConnectSwitches |= 3;
  if (!m_Env.HasDocument || !m_Env.HasDocument()) return;
  CCommManager* comm = m_Env.GetCommManager ? m_Env.GetCommManager() : nullptr;
  if (!comm) return;
  COptimizeServer* ranking = m_Env.RenewRanking ? m_Env.RenewRanking() : nullptr;
  if (ranking) {
    // A renewed ranking has no owner yet: without one its measurement time-out never fires, and a server
    // that is still connecting would keep the choice from ever being offered.
    ranking->SetOwnerWnd(m_hWnd);
    ranking->AddNotify(this);
    m_bRankingListener = 1;
  }
  // Set while the servers are being chosen (the ranking's result clears it); without a ranking there is no
  // choice to wait for.
  m_bManualReconnect = ranking ? 1 : 0;
  comm->StartAllService(0);

  CArray<CAbsCommunicationShow*, CAbsCommunicationShow*> list;
  comm->GetCommnunicaionList(list);
  if (list.GetSize() == 0) {
    MessageBox(GetLanguageText(L"MainFrm_1025_0", L"当前没有可用的行情服务器!"), GetAppName(), MB_ICONEXCLAMATION);
    comm->StopAllService();
    if (m_Env.DeleteRanking) m_Env.DeleteRanking();
    m_bManualReconnect = 0;
    return;
  }
  // The links just started get a second to connect before the ranking measures them; the wait is a timer, so
  // the frame stays responsive meanwhile (OnRankingWaitEnded).
  if (ranking) SetFrameTimer(KTimerIdRankingWait, kRankingWaitMs);
}

void CMainFrame::OnRankingWaitEnded()
{
  KillFrameTimer(KTimerIdRankingWait);
  CCommManager* comm = m_Env.GetCommManager ? m_Env.GetCommManager() : nullptr;
  COptimizeServer* ranking = m_Env.GetRanking ? m_Env.GetRanking() : nullptr;
  if (!comm || !ranking) return;
  CArray<CAbsCommunicationShow*, CAbsCommunicationShow*> list;
  comm->GetCommnunicaionList(list);
  std::vector<auth::_ServerInfo> servers;
  for (int i = 0; i < list.GetSize(); ++i) {
    CAbsCommunicationShow* c = list[i];
    if (!c) continue;
    CServerState state;
    c->GetServerState(state);
    auth::_ServerInfo info;
    std::memset(&info, 0, sizeof(info));
    info.ID = state.m_iID;
    info.TY = 2;
    CopyText(info.Na, sizeof(info.Na) / sizeof(info.Na[0]), state.m_StrName);
    CopyText(info.IP, sizeof(info.IP) / sizeof(info.IP[0]), state.m_StrAddress);
    info.Port = state.m_iPort;
    info.HtPt = state.m_iHtPt;
    info.OL = state.m_iOL;
    info.Max = state.m_iMax;
    info.GP = state.m_iGP;
    info.NT = state.m_iNT;
    CopyText(info.Remark, sizeof(info.Remark) / sizeof(info.Remark[0]), state.m_StrRemark);
    servers.push_back(info);
  }
  ranking->SetAutoMode(0);
  ranking->SetServers(servers.data(), (int)servers.size());
  ranking->OptimizeServers();
}

void CMainFrame::OnDisconnectQuoteServer()
{
  m_iConnectSwitches &= ~3;
  if (!m_Env.HasDocument || !m_Env.HasDocument()) return;
  if (CViewData* hub = Hub()) hub->DisconnectQuoteServers();
}

void CMainFrame::OnConnectNewsServer()
{
  m_iConnectSwitches |= 4;
  if (!m_Env.HasDocument || !m_Env.HasDocument()) return;
  if (CAbsNewsManager* news = m_Env.GetNewsManager ? m_Env.GetNewsManager() : nullptr) news->StartAllNewsCommunication(1);
  m_dwNewsWatchdog = 0;
  SetFrameTimer(KTimerIdNewsWatchdog, 500);
}

void CMainFrame::OnDisconnectNewsServer()
{
  m_iConnectSwitches &= ~4;
  if (!m_Env.HasDocument || !m_Env.HasDocument()) return;
  if (CAbsNewsManager* news = m_Env.GetNewsManager ? m_Env.GetNewsManager() : nullptr) news->StopAllNewsCommunication();
  if (CViewData* hub = Hub())
    if (IHubF10Window* f10 = hub->GetF10Window()) f10->OnNewsServerDisconnected(-1);
}

void CMainFrame::OnAutoLogin()
{
  if (!m_Env.HasDocument || !m_Env.HasDocument() || !m_Env.GetAutoLogin || !m_Env.SetAutoLogin) return;
  m_Env.SetAutoLogin(m_Env.GetAutoLogin() ? FALSE : TRUE);
}

BOOL CMainFrame::AnyQuoteServer(const std::function<bool(const CServerState&)>& test) const
{
  CCommManager* comm = m_Env.GetCommManager ? m_Env.GetCommManager() : nullptr;
  if (!comm) return FALSE;
  CArray<CAbsCommunicationShow*, CAbsCommunicationShow*> list;
  comm->GetCommnunicaionList(list);
  for (int i = 0; i < list.GetSize(); ++i) {
    if (!list[i]) continue;
    CServerState state;
    list[i]->GetServerState(state);
    if (test(state)) return TRUE;
  }
  return FALSE;
}

BOOL CMainFrame::AnyNewsServerConnected() const
{
  CAbsNewsManager* manager = m_Env.GetNewsManager ? m_Env.GetNewsManager() : nullptr;
  if (!manager) return FALSE;
  CArray<CAbsNewsCommnunicationShow*, CAbsNewsCommnunicationShow*> list;
  manager->GetCommnunicaionList(list);
  for (int i = 0; i < list.GetSize(); ++i) {
    if (!list[i]) continue;
    unsigned long connected = 0, port = 0, seconds = 0;
    CString address;
    list[i]->GetNewsServerSummary(connected, address, port, seconds);
    if (connected) return TRUE;
  }
  return FALSE;
}

BOOL CMainFrame::AreServersConnected(BOOL& quote, BOOL& news) const
{
  quote = AnyQuoteServer([](const CServerState& state) { return state.m_iConnected != 0; });
  news = AnyNewsServerConnected();
  return quote && news;
}

// ---- updater ----

void CMainFrame::OnUpdater()
{
  if (m_bUpdaterStarted) {
    MessageBox(GetLanguageText(L"MainFrm_1098_0", L"系统已更新.下次进入时生效."), GetAppName(), MB_ICONEXCLAMATION);
    return;
  }
  if (StartUpdater(L"Tavrin")) {
    m_bUpdaterStarted = 1;
    return;
  }
  MessageBox(GetLanguageText(L"MainFrm_1111_0", L"启动自动更新程序失败!"), GetAppName(), MB_ICONEXCLAMATION);
}

BOOL CMainFrame::StartUpdater(const CString& argument)
{
  // The updater is outside this program: it is started only from the program's own folder and only when it
  // is there (never from the working folder, which holds user data).
  CString folder = m_Env.GetProgramFolder ? m_Env.GetProgramFolder() : CString();
  if (folder.IsEmpty()) return FALSE;
  if (folder.Right(1) != L"/") folder += L"/";
  const CString path = folder + L"Renewd";
  if (!PathFileExists(path)) return FALSE;
  if (m_Env.StartProcess) return m_Env.StartProcess(path, {argument}, folder);
  return platform::StartProcess(path, {argument}, folder);
}

void CMainFrame::OnAppAbout()
{
  CAboutDlg dlg(this);
  dlg.SetAppName(GetAppName());
  dlg.DoModal();
}

void CMainFrame::OnResponsibility()
{
  CString clauses;
  if (CTavrinApp* app = AfxGetTavrinApp()) clauses = app->m_SysConfig.m_StrDisclaimer;
  CDlgResponsibility dlg(GetAppName(), clauses, this);
  dlg.DoModal();
}

void CMainFrame::OnNetFlow()
{
  if (!m_pNetFlowDlg) {
    auto* dialog = new CDlgNetFlow(nullptr);
    dialog->SetSources(GetConnectionSources());
    dialog->SetOnClosed([this, dialog] {
      if (m_pNetFlowDlg == dialog) m_pNetFlowDlg = nullptr;
    });
    m_pNetFlowDlg = dialog;
    if (!dialog->CreateOver(this)) {
      m_pNetFlowDlg = nullptr;
      dialog->SetOnClosed(nullptr);
      dialog->SetAutoDelete(FALSE);
      delete dialog;
      return;
    }
  }
  m_pNetFlowDlg->ShowWindow(SW_SHOW);
}

void CMainFrame::OnAppExit() { ExitApplication(FALSE); }

// ---- bands, status line, trading window ----

void CMainFrame::OnToggleBandCommand(UINT id)
{
  switch (id) {
    case ID_BAND_MAIN: ToggleBand(KBandMain); break;
    case ID_BAND_IOVIEW: ToggleBand(KBandIoView); break;
    case ID_BAND_KLINE_CYCLE: ToggleBand(KBandKLineCycle); break;
    case ID_BAND_KLINE_TOOLS: ToggleBand(KBandKLineTools); break;
    case ID_BAND_SELF_DRAW: ToggleBand(KBandSelfDraw); break;
    default: break;
  }
}

void CMainFrame::OnToggleStatusBar() { ShowStatusBar(IsStatusBarVisible() ? FALSE : TRUE); RecalcLayout(); }

void CMainFrame::OnTradeWindow()
{
  if (IsTradeWindowShown()) {
    ShowTradeWindow(nullptr);
    return;
  }
  // Without a trading window the bar is hidden (the window comes with the first trading login).
  ShowTradeWindow(m_pTradeWnd);
  // The container's own show step: its trading page, or its login page when no account is logged in.
  if (auto* trade = dynamic_cast<CTradeContainerWnd*>(m_pTradeWnd)) trade->ShowTradePage();
}

// ---- language ----

void CMainFrame::OnLanguage(UINT id)
{
  CMenu* languages = nullptr;
  if (CMenu* settings = m_DefaultMenu.GetSubMenu(5)) languages = settings->GetSubMenu(6);
  if (languages) CLanguage::Instance()->OnLanguageMenu(languages->m_hMenu, id);
  CTavrinApp::ApplyQtTranslations();
  if (m_DefaultMenu.m_hMenu) {
    // Without a language file the program's own texts come back from menu 128 (the menu's own re-texting
    // keeps a text the language table does not know), and every level's records take them.
    if (!CLanguage::Instance()->IsLanguageLoaded()) {
      CLanguage::Instance()->TranslateMenu(m_DefaultMenu.m_hMenu, kFrameResourceId);
      SyncMenuRecords(&m_DefaultMenu);
    }
    m_DefaultMenu.TranslateMenu(nullptr, CString(), TRUE);
  }
  DrawMenuBar();
  CString prompt;
  GetMessageString(id, prompt);
  SetMessageText(prompt);
  CUiNotifyCenter::Instance()->NotifyLanguageChanged();
}

bool CMainFrame::OnUiNotify()
{
  // The named pages take the new language's names; the caption follows the application's name.
  RefreshNamedPageNames();
  if (m_pCaption && m_pCaption->GetSafeHwnd()) m_pCaption->Invalidate(FALSE);
  return true;
}

// ---- ranking result ----

void CMainFrame::OnOptimizeServerDone()
{
  CViewData* hub = Hub();
  if (!m_Env.HasDocument || !m_Env.HasDocument() || !hub) return;
  COptimizeServer* ranking = m_Env.GetRanking ? m_Env.GetRanking() : nullptr;
  // In manual choice the best-server dialog drives the ranking, and the hub authenticates the chosen server;
  // the reconnection is over either way, so time-outs and re-authentication count again (left set, the flag
  // would keep every reconnected server unauthenticated, without data, for the rest of the session). A
  // measurement the open dialog repeats is no choice yet.
  if (ranking && !ranking->IsAutoMode() && ranking->IsRetesting()) return;
  m_bManualReconnect = 0;
  if (!ranking) return;
  if (!ranking->IsAutoMode()) {
    // The user's choice: the hub orders the links and authenticates the chosen server. The quote watchdog
    // still watches for it, so that the connect command reports the quote link ("连接成功!"), not only the news
    // link.
    ranking->RemoveNotify(this);
    m_bRankingListener = 0;
    SetFrameTimer(KTimerIdQuoteWatchdog, 500);
    return;
  }
  CCommManager* comm = m_Env.GetCommManager ? m_Env.GetCommManager() : nullptr;
  if (!comm) return;

  CommunicationArray ranked;
  ranking->GetSortedServers(ranked);
  CommunicationArray first, rest;
  for (int i = 0; i < ranked.GetSize(); ++i) {
    CCommunication* c = ranked[i];
    if (!c) continue;
    CServerState state;
    c->GetServerState(state);
    (state.m_iPort == 8008 ? first : rest).Add(c);
  }
  CommunicationArray order;
  for (int i = 0; i < first.GetSize(); ++i) order.Add(first[i]);
  for (int i = 0; i < rest.GetSize(); ++i) order.Add(rest[i]);
  comm->ReSetCommunicationIndex(order);
  comm->StopServiceAfterSortServer();

  auth::_UserInfo user;
  std::memset(&user, 0, sizeof(user));
  const bool haveUser = hub->GetUserInfo(&user) != 0;
  for (int i = 0; i < order.GetSize(); ++i) {
    CServerState state;
    order[i]->GetServerState(state);
    if (state.m_iPort != 8008) continue;
    if (!comm->BeFirstCommunication(state.m_StrAddress, state.m_iPort)) continue;
    const long commId = comm->GetCommunicationID(state.m_StrAddress, (unsigned long)state.m_iPort);
    if (!comm->IsServerConneted(state.m_StrAddress, state.m_iPort)) continue;
    if (!haveUser) continue;
    CMmiReqAuth auth;
    auth.m_uiUserId = (uint32_t)user.ID;
    auth.m_uiSession = (uint32_t)user.Se;
    auth.m_StrUserName = m_Env.GetAccount ? m_Env.GetAccount() : CString();
    auth.m_StrUserPwd = m_Env.GetPassword ? m_Env.GetPassword() : CString();
    auth.m_uiAuthSvrId = (uint32_t)user.AuthID;
    auth.m_uiProductId = (uint32_t)user.Pro;
    auth.m_uiSubProductId = (uint32_t)user.SubPro;
    hub->RequestViewData(&auth, commId);
  }
  ranking->RemoveNotify(this);
  m_bRankingListener = 0;
  SetFrameTimer(KTimerIdQuoteWatchdog, 500);
}

// ---- update rules ----

void CMainFrame::RegisterUpdateHandlers()
{
  for (const T_IdRange& r : {T_IdRange{33566, 33570}, T_IdRange{34008, 34013}, T_IdRange{32773, 32776}, T_IdRange{32778, 32778}})
    AddUpdateHandler(r.first, r.last, &CMainFrame::OnUpdateSplitCommands);
  AddUpdateHandler(ID_LOCK_MODE, ID_LOCK_MODE, [this](CCmdUI* ui) { ui->SetCheck(m_bLockMode ? 1 : 0); });
  AddUpdateHandler(KQuoteCmdShowBrokerNames, KQuoteCmdShowBrokerNames, [this](CCmdUI* ui) {
    auto* page = dynamic_cast<IBrokerNameView*>(GetActiveIoView());
    ui->Enable(page != nullptr);
    ui->SetCheck(page && !page->IsShowBrokerNumbers() ? 1 : 0);
  });
  AddUpdateHandler(ID_MARK_FIRST, ID_MARK_LAST, [this](CCmdUI* ui) {                   // the active view's rule
    if (CIoViewBase* view = GetActiveIoView()) view->OnUpdateMerchCmdUI(ui);
  });
  AddUpdateHandler(46028, 46028, [this](CCmdUI* ui) {  // checked while the active report pages by itself
    auto* report = dynamic_cast<CIoViewReport*>(GetActiveIoView());
    ui->SetCheck(report && report->IsAutoPaging() ? 1 : 0);
  });
  AddUpdateHandler(46021, 46021, [](CCmdUI* ui) {  // checked while the radar runs
    ui->SetCheck(CMarketRadarCalc::Instance()->IsRunning() ? 1 : 0);
  });
  AddUpdateHandler(46024, 46024, [this](CCmdUI* ui) {  // checked while alarms are on
    CAlarmCenter* alarms = Hub() ? Hub()->GetAlarmCenter() : nullptr;
    ui->SetCheck(alarms && alarms->IsAlarmOn() ? 1 : 0);
  });
  // 热门板块, 多周期同列 and 多股同列 are checked while their page is the active one.
  struct T_PageCheck
  {
    UINT id;
    const wchar_t* key;
    const wchar_t* name;
  };
  for (const T_PageCheck& check : {T_PageCheck{46031, L"MainFrm_10600_0", L"热门板块"},
                                   T_PageCheck{46071, L"MainFrm_10617_0", L"多周期同列"},
                                   T_PageCheck{46072, L"MainFrm_10622_0", L"多股同列"}})
    AddUpdateHandler(check.id, check.id, [this, check](CCmdUI* ui) {
      CMPIChildFrame* page = GetActivePage();
      const CString name = CLanguage::Instance()->GetText(check.key, check.name);
      ui->SetCheck(page && page->GetCfmName().CompareNoCase(name) == 0 ? 1 : 0);
    });
  AddUpdateHandler(46023, 46050, [](CCmdUI*) {});
  AddUpdateHandler(KStarryCmdFirst, KStarryCmdLast, [this](CCmdUI* ui) {  // the scatter chart's own rules
    if (auto* starry = dynamic_cast<CIoViewStarry*>(GetActiveIoView())) starry->OnUpdateStarryCommand(ui);
  });
  AddUpdateHandler(35107, 35124, &CMainFrame::OnUpdateSpecialIndexTool);
  AddUpdateHandler(35125, 35140, &CMainFrame::OnUpdateSpecialSelectTool);
  AddUpdateHandler(ID_CONNECT, ID_CONNECT, &CMainFrame::OnUpdateConnect);
  AddUpdateHandler(ID_DISCONNECT, ID_DISCONNECT, &CMainFrame::OnUpdateDisconnect);
  for (UINT id : {34503u, 34504u, 35143u, 35144u}) AddUpdateHandler(id, id, &CMainFrame::OnUpdateConnect);
  AddUpdateHandler(46910, 46959, &CMainFrame::OnUpdateEnable);
  for (UINT id : {46974u, 47030u, 47050u}) AddUpdateHandler(id, id, &CMainFrame::OnUpdateEnable);
  for (UINT id : {ID_BAND_MAIN, ID_BAND_IOVIEW, ID_BAND_KLINE_CYCLE, ID_BAND_KLINE_TOOLS, ID_BAND_SELF_DRAW}) AddUpdateHandler(id, id, &CMainFrame::OnUpdateBand);
  AddUpdateHandler(ID_CUSTOM_BAR_FIRST, ID_CUSTOM_BAR_LAST, &CMainFrame::OnUpdateBand);
  AddUpdateHandler(ID_STATUSBAR_SHOW, ID_STATUSBAR_SHOW, &CMainFrame::OnUpdateStatusBar);
  AddUpdateHandler(ID_AUTO_LOGIN, ID_AUTO_LOGIN, &CMainFrame::OnUpdateAutoLogin);
  AddUpdateHandler(ID_TRADE_WINDOW, ID_TRADE_WINDOW, &CMainFrame::OnUpdateTradeWindow);
  // The axis menu's items follow the active K-line view.
  AddUpdateHandler(47043, 47049, [this](CCmdUI* pCmdUI) {
    if (auto* kline = dynamic_cast<CIoViewKLine*>(GetActiveIoView())) kline->OnUpdateAxisMenuCommand(pCmdUI);
  });
  for (UINT id : {32921u, 32797u, 32798u, 33491u, 33492u, 35101u, 33543u, 46010u, 34811u, 32781u})
    AddUpdateHandler(id, id, &CMainFrame::OnUpdateEnable);
  AddUpdateHandler(47012, 47012, &CMainFrame::OnUpdateDisable);
}

void CMainFrame::OnUpdateSplitCommands(CCmdUI* pCmdUI)
{
  // Enabled when a page is active and its split is not locked.
  CMPIChildFrame* page = GetActivePage();
  pCmdUI->Enable(page && !page->IsLockSplit());
}

void CMainFrame::OnUpdateConnect(CCmdUI* pCmdUI)
{
  if (pCmdUI->m_nID != ID_CONNECT) return;
  BOOL quote = FALSE, news = FALSE;
  AreServersConnected(quote, news);
  pCmdUI->Enable(!(quote && news));
}

void CMainFrame::OnUpdateDisconnect(CCmdUI* pCmdUI)
{
  BOOL quote = FALSE, news = FALSE;
  AreServersConnected(quote, news);
  pCmdUI->Enable(quote && news);
}

void CMainFrame::OnUpdateBand(CCmdUI* pCmdUI)
{
  int band = -1;
  switch (pCmdUI->m_nID) {
    case ID_BAND_MAIN: band = KBandMain; break;
    case ID_BAND_IOVIEW: band = KBandIoView; break;
    case ID_BAND_KLINE_CYCLE: band = KBandKLineCycle; break;
    case ID_BAND_KLINE_TOOLS: band = KBandKLineTools; break;
    case ID_BAND_SELF_DRAW: band = KBandSelfDraw; break;
    default: band = (int)pCmdUI->m_nID - 55594; break;
  }
  pCmdUI->SetCheck(IsBandShown(band) ? 1 : 0);
}

void CMainFrame::OnUpdateStatusBar(CCmdUI* pCmdUI) { pCmdUI->SetCheck(IsStatusBarVisible() ? 1 : 0); }

void CMainFrame::OnUpdateAutoLogin(CCmdUI* pCmdUI)
{
  pCmdUI->SetCheck(m_Env.GetAutoLogin && m_Env.GetAutoLogin() ? 1 : 0);
  pCmdUI->Enable(TRUE);
}

void CMainFrame::OnUpdateTradeWindow(CCmdUI* pCmdUI) { pCmdUI->SetCheck(IsTradeWindowShown() ? 1 : 0); }

void CMainFrame::OnUpdateEnable(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

void CMainFrame::OnUpdateDisable(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
