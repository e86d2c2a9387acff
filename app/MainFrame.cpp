#include "app/MainFrame.h"
#include "libs/passgate/Passgate.h"
#include "ui/screening/DlgIndexChooseStock.h"

#include "ui/DlgF10.h"
#include "ioview/excel/IoViewSyncExcel.h"
#include "ui/DlgNetFlow.h"
#include "ui/DlgBelongBlock.h"
#include "features/statistics/DlgBrokerWatch.h"
#include "ui/DlgRecentMerch.h"

#include "controls/toolbar/TBCustomToolsBar.h"
#include "features/alarms/ArbitrageManage.h"
#include "features/blocks/BlockConfig.h"
#include "common/CommandIds.h"

#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <vector>

#include "app/CpuLoadPeriod.h"
#include "app/FeatureBarServices.h"
#include "app/MainFrameCaption.h"
#include "app/MainFrameMenu.h"
#include "app/TavrinApp.h"
#include "features/recorder/RecordDataCenter.h"
#include "ioview/MDIClientEx.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/TavrinView.h"
#include "app/KeyBoardDlg.h"
#include "common/DebugLog.h"
#include "common/EtcConfig.h"
#include "common/Language.h"
#include "common/TraceText.h"
#include "controls/BalloonMsg.h"
#include "controls/menu/MenuIconTable.h"
#include "ui/DlgIE.h"
#include "ui/screening/DlgChooseStockVar.h"
#include "controls/statusbar/StatusBarEx.h"
#include "controls/toolbar/DragHeadToolBar.h"
#include "controls/toolbar/TBIoviewTBar.h"
#include "controls/toolbar/TBKLineBars.h"
#include "controls/toolbar/TBSelfDrawTBar.h"
#include "controls/toolbar/TBWnd.h"
#include "controls/toolbar/TBWndSpecial.h"
#include "libs/feedhub/NewsManager.h"
#include "libs/linkhub/CommManager.h"
#include "features/alarms/AlarmCenter.h"
#include "ui/alarms/DlgAlarm.h"
#include "app/FormulaHubLink.h"
#include "hub/ViewData.h"
#include "ioview/FaceScheme.h"
#include "ioview/report/ReportScheme.h"
#include "ioview/IoViewBase.h"
#include "ioview/ObserverMorvexLock.h"
#include "ioview/formula/library/FormularLib.h"
#include "model/MmiCommSession.h"
#include "platform/core/Ini.h"
#include "platform/gui/Brush.h"
#include "platform/gui/DC.h"
#include "platform/gui/MessageBox.h"
#include "features/userdata/UserBlockManager.h"
#include "platform/gui/Pen.h"
#include "platform/gui/SystemInfo.h"
#include "controls/docking/MyContainerBar.h"
#include "controls/docking/MyDockBar.h"
#include "trade/TradeContainerWnd.h"
#include "ui/DlgKick.h"
#include "ui/OptimizeServer.h"

BOOL CMainFrame::s_bCommonToolBarShown[3] = {TRUE, TRUE, TRUE};

namespace {

// The fixed bands in creation order: window name, control id, new row.
struct T_BandLayout
{
  const wchar_t* windowName;
  UINT controlId;
  BOOL newRow;
};

const T_BandLayout kBands[] = {
    {L"tb", 4660, FALSE},
    {L"tb2", 4662, TRUE},
    {L"tb2", 4662, FALSE},
    {L"tb3", 4693, FALSE},
    {L"tb4", 4665, FALSE},
    {L"tbspecial", 4661, TRUE},
    {L"tb5", 4663, TRUE},
};

const wchar_t kToolBarSection[] = L"MainToolBar";
constexpr UINT kStartUpSpecialBarCmd = 35106;  // 特色工具栏: shows or hides the feature tool bar
const wchar_t kWndSizeSection[] = L"MainWndSize";

int ReadInt(LPCTSTR section, const CString& key, LPCTSTR defaultValue)
{
  CString value;
  if (!CEtcConfig::Instance()->GetValue(section, key, defaultValue, value)) value = defaultValue;
  return (int)std::wcstol(value.GetString(), nullptr, 10);
}

void WriteInt(LPCTSTR section, const CString& key, int value)
{
  CEtcConfig::Instance()->SetValue(section, key, CString::Formatted(L"%d", value));
}

}  // namespace

CMainFrame::CMainFrame() : m_Env(MakeAppMainFrameEnv()) { Construct(); }

CMainFrame::CMainFrame(T_MainFrameEnv env) : m_Env(std::move(env)) { Construct(); }

void CMainFrame::Construct()
{
  m_pThemedToolBar = std::make_unique<CNewToolBar>();
  m_pFastPeriod = std::make_unique<CCpuLoadPeriod>(65, 22, 195);
  m_pSlowPeriod = std::make_unique<CCpuLoadPeriod>(1500, 101, 4500);
  RegisterMainFrameMenu();
  RegisterHandlers();
  RegisterUserBlockObserver();
  RefreshNamedPageNames();
}

CMainFrame::~CMainFrame()
{
  // The owning-blocks window reaches the frame from its timer: it goes first.
  if (m_pDlgBelongBlock) m_pDlgBelongBlock->OnClose();
  // The recent window listens to the hub: it goes before the frame and the hub.
  if (m_pDlgRecentMerch) m_pDlgRecentMerch->OnClose();
  if (m_pDlgBrokerWatch) m_pDlgBrokerWatch->OnClose();
  // The screener's run ends with its window, without the question.
  if (m_pDlgIndexChooseStock) m_pDlgIndexChooseStock->DestroyWindow();
  // Destroyed here, while the object is still the main frame (OnDestroy saves the placement).
  if (m_hWnd) DestroyWindow();
  StopRecorder();
  // The ranking must not call a frame that is gone.
  if (m_bRankingListener && m_Env.GetRanking)
    if (COptimizeServer* ranking = m_Env.GetRanking()) ranking->RemoveNotify(this);
  // The formula library outlives the frame: it must not reach a hub link that is gone.
  if (m_pFormulaHubLink)
    if (CFormularLib* lib = CFormularLib::Existing()) lib->SetHub(nullptr);
  // The block configuration ends with the frame; its listeners find none afterwards.
  CBlockConfig::DeleteInstance();
}

void CMainFrame::StopRecorder()
{
  if (!m_pRecorder) return;
  m_pRecorder->Stop();
  m_pRecorder.reset();
}

CString CMainFrame::GetAppName() const
{
  CString name = m_Env.GetAppName ? m_Env.GetAppName() : CString();
  return name.IsEmpty() ? CString(L"qlnx") : name;
}

CViewData* CMainFrame::Hub() const { return m_Env.GetViewData ? m_Env.GetViewData() : nullptr; }

BOOL CMainFrame::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, LPCTSTR lpszTitle)
{
  SetTitle(lpszTitle ? CString(lpszTitle) : GetAppName());
  // The caption and the sizing frame are the program's own.
  return CNewMDIFrameWnd::LoadFrame(nIDResource, dwDefaultStyle & ~(WS_CAPTION | WS_THICKFRAME), pParentWnd,
                                 GetTitle());
}

// ---- creation ----

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (CNewMDIFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
  SetIoViewMainFrame(this);
  RegisterShortCutFrame(TRUE);
  m_wndMDIClient = std::make_unique<CMDIClientEx>();
  SubclassMDIClient(m_wndMDIClient.get());

  // Menu 128 (loaded by LoadFrame in the current language): the icons of the icon table, and the program's
  // mark drawn in the place of its first item.
  m_DefaultMenu.LoadToolBar(kMenuIconTable);
  m_DefaultMenu.SetPictureItemId(ID_MENU_LOGO);
  m_DefaultMenu.LoadPictureImage(IDP_MENU_PICTURE);
  m_DefaultMenu.ModifyMenu(ID_MENU_LOGO, MF_BYCOMMAND | MF_OWNERDRAW, ID_MENU_LOGO, nullptr);

  if (!m_wndReBar.Create(this, RBS_VARHEIGHT, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, AFX_IDW_REBAR))
    return -1;
  SetTopBar(&m_wndReBar);

  // The trading-window bar: docked at the bottom only, hidden until the trading command shows it with its
  // window. It floats 2.618 times as wide as high.
  m_pFloatingFrameClass = RUNTIME_CLASS(CMyMiniDockFrameWnd);
  m_pTradeBar = std::make_unique<CMyContainerBar>();
  if (m_pTradeBar->Create(L"交易窗口", TRADE_CONTAINER_BAR_STYLE, this, ID_TRADE_CONTAINER_BAR)) {
    m_pTradeBar->EnableDocking(CBRS_ALIGN_BOTTOM);
    constexpr int kTradeBarHeight = 240;
    m_pTradeBar->SetDefaultSize((int)(kTradeBarHeight * 2.618), kTradeBarHeight);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(m_pTradeBar.get(), AFX_IDW_DOCKBAR_BOTTOM);
    ShowControlBar(m_pTradeBar.get(), FALSE, FALSE);
  }

  // Status line: the frame keeps its message text; the status bar paints over its indicator panes.
  if (!CreateStatusBar()) return -1;
  CString idle;
  GetMessageString(AFX_IDS_IDLEMESSAGE, idle);
  SetMessageText(idle);

  // The trace lines of every thread come to this window (WM_TRACE_TEXT); the registry names it for the link
  // libraries' traces from now on (the login dialog left "0" there when it closed).
  WritePrivateProfileString(L"TRACE2", L"HWND", CString::Formatted(L"%d", (int)(intptr_t)m_hWnd), L"./trace.ini");
  SetTraceWindow(m_hWnd);
  CDebugLog::Instance()->Write(L"MainFrame::m_hWnd: %d", (int)(intptr_t)m_hWnd);

  // The special tools' names, before the tool bars and the views copy them.
  LoadSpecialTools();
  CreateToolBarBands();
  RestoreToolBars();

  // Trading window: into the bottom bar, which the trading command then shows.
  if (m_Env.GetTradeContainer)
    if (CTradeContainerWnd* trade = m_Env.GetTradeContainer()) {
      AttachTradeWindow(trade);
      OnTradeWindow();
    }

  // The frame cannot be made smaller than 710 x 400.
  SetMinTrackSize(710, 400);

  // Caption strip in the menu bar's right corner.
  m_pCaption = std::make_unique<CMainFrameCaption>(this);
  m_pCaption->CreateCaption(this);
  SetMenu(&m_DefaultMenu);
  // The accelerators: the menu texts' keys, and the entries that menu texts show without a tab or that only
  // the views' menus show.
  const std::vector<ACCEL> extraKeys = {
      {FVIRTKEY | FSHIFT, 'O', 46003},           // add an overlay merchandise
      {FVIRTKEY | FSHIFT, 'A', ID_AUTO_LOGIN},   // 自动连线(&A)\tShift+A: a Shift+letter the menu text alone does not bind
      {FVIRTKEY | FCONTROL, 'G', 46005},         // remove all overlays
      {FVIRTKEY | FCONTROL, VK_ADD, 32782},      // add a sub-chart region
      {FVIRTKEY | FCONTROL, VK_SUBTRACT, 32783}, // delete the current region
      {FVIRTKEY | FCONTROL, 'Q', 46013},         // 标记文字    CTRL+Q
      {FVIRTKEY, VK_F5, 46053},                  // 内容切换    F5, unless the user bound F5 to a page
      {FVIRTKEY | FALT, VK_RETURN, 32881},       // 选项 ALT+ENTER of the report's menu: the column setup
  };
  LoadAccelTable(&m_DefaultMenu, extraKeys);
  SetMenuBarCornerWnd(m_pCaption.get());
  RecalcLayout();

  if (m_Env.GetCfMenu && m_Env.GetCfMenu() == 0 && !GetMenu()) return 0;

  // Language sub-menu: item 6 ("语言设置") of popup 5 ("设置(&O)").
  if (CMenu* settings = m_DefaultMenu.GetSubMenu(5))
    if (CMenu* languages = settings->GetSubMenu(6)) {
      CLanguage::Instance()->BuildLanguageMenu(languages->m_hMenu);
      DrawMenuBar();
    }

  SetDrainPeriod(KTimerIdFastDrain, 65);
  SetDrainPeriod(KTimerIdSlowDrain, 1500);
  SetFrameTimer(KTimerIdInitialPassword, 1000);
  return 0;
}

void CMainFrame::CreateToolBarBands()
{
  int n = 1;
  for (int i = 0; i < (int)(sizeof(kBands) / sizeof(kBands[0])); ++i) {
    const T_BandLayout& band = kBands[i];
    if (i == KBandDragHead || i == KBandIoView || i == KBandKLineCycle || i == KBandKLineTools ||
        i == KBandSelfDraw) {
      // The drag head, the view bars and the drawing bar: made with new, each deletes itself with its window.
      CTBWnd2* view = nullptr;
      if (i == KBandSelfDraw) {
        view = new CTBSelfDrawTBar(this, 1343 + i);
      } else if (i == KBandDragHead) {
        view = new CDragHeadToolBar(this, 1354);
      } else if (i == KBandIoView) {
        view = new CTBIoviewTBar(this, 1343 + i);
      } else if (i == KBandKLineCycle) {
        view = new CTBKLineCycleTBar(this, 1343 + i);
      } else {
        auto* tools = new CTBKLineToolsTBar(this, 1343 + i);
        tools->IsDrawingBarShown = [this] { return m_bSelfDrawBarShown ? TRUE : FALSE; };
        view = tools;
      }
      if (!view->CreateEx(0, nullptr, band.windowName, WS_CHILD | WS_VISIBLE, CRect(0, 0, 24, 24), &m_wndReBar,
                          band.controlId))
        continue;  // a failed window ends the object itself (PostNcDestroy)
      m_wndReBar.InsertBand(n++, view, RBBS_NOGRIPPER | (band.newRow ? RBBS_BREAK : 0), 24);
      continue;
    }
    if (i == KBandMain) {
      CreateMainToolBar(band.windowName, band.controlId);
      continue;
    }
    if (i == KBandSpecial) {
      // The feature buttons: made with new, the bar deletes itself with its window; the frame's services
      // answer its page, view and screening questions.
      if (!m_pFeatureBarServices) m_pFeatureBarServices = std::make_unique<CFeatureBarServices>(this);
      auto* special = new CTBWndSpecial(this, 1343 + i);
      special->SetHost(m_pFeatureBarServices.get(), m_pFeatureBarServices.get(), GetStockSelectManager());
      if (!special->CreateEx(0, nullptr, band.windowName, WS_CHILD | WS_VISIBLE, CRect(0, 0, 24, 24), &m_wndReBar,
                             band.controlId))
        continue;
      m_iSpecialBarBand = m_wndReBar.InsertBand(n++, special, RBBS_NOGRIPPER | (band.newRow ? RBBS_BREAK : 0), 24);
      continue;
    }
  }
  // The view, K-line period and K-line tools bars share a row at their own widths.
  m_wndReBar.SetBandPreferredWidth(KBandDragHead, 12);
  m_wndReBar.SetBandPreferredWidth(KBandIoView, g_TBarStautsIoView.m_size.cx);
  m_wndReBar.SetBandPreferredWidth(KBandKLineCycle, g_TBarStautsKLineCycle.m_size.cx);
  m_wndReBar.SetBandPreferredWidth(KBandKLineTools, g_TBarStautsKLineTool.m_size.cx);
  CreateCustomBars();
}

void CMainFrame::RecalcLayout(BOOL bNotify)
{
  UpdateCustomBandHeights();
  CNewMDIFrameWnd::RecalcLayout(bNotify);
  // The caption strip runs from the last menu item to the window's right edge.
  if (m_pCaption && m_pCaption->GetSafeHwnd() && GetMenu()) {
    FitMenuBarCornerWnd();
    m_pCaption->Invalidate(FALSE);
  }
}

void CMainFrame::OnSize(UINT nType, int cx, int cy)
{
  CNewMDIFrameWnd::OnSize(nType, cx, cy);
  if (nType == SIZE_MINIMIZED) return;
  MDIIconArrange();
  if (m_pCaption && m_pCaption->GetSafeHwnd()) m_pCaption->Invalidate(FALSE);
  FitF10Window();
}

void CMainFrame::OnMove(int x, int y)
{
  CNewMDIFrameWnd::OnMove(x, y);
  FitF10Window();
}

BOOL CMainFrame::GetPageAreaScreenRect(CRect& rc)
{
  if (!m_wndMDIClient || !m_wndMDIClient->GetSafeHwnd()) return FALSE;
  m_wndMDIClient->GetWindowRect(&rc);
  return TRUE;
}

void CMainFrame::FitF10Window()
{
  CViewData* hub = Hub();
  if (auto* f10 = hub ? dynamic_cast<CDlgF10*>(hub->GetF10Window()) : nullptr) f10->FitToMainFrame();
}

void CMainFrame::OpenF10Window()
{
  CViewData* hub = Hub();
  CIoViewBase* view = GetActiveIoView();
  CMerch* merch = view ? view->GetMerch() : nullptr;
  if (auto* open = hub ? dynamic_cast<CDlgF10*>(hub->GetF10Window()) : nullptr)
  {
    // One window at a time: it takes the active view's merchandise.
    if (merch) open->SelectMerch(merch, 0);
    open->ShowWindow(SW_SHOW);
    open->BringWindowToTop();
    return;
  }
  if (!view) return;
  // It opens centred; a double click on its caption fits it over the pages from then on.
  CDlgF10::Open(view, merch, this, FALSE);
}

// ---- start ----

LRESULT CMainFrame::OnStartUp(WPARAM, LPARAM)
{
  CViewData* hub = Hub();
  if (!hub) return 0;
  m_aStartUpSteps.clear();
  m_bStarted = 1;

  T_ViewDataHooks hooks = hub->GetHooks();
  AddHubHooks(hooks);
  hub->SetHooks(std::move(hooks));
  // The network pane follows every quote link the program keeps, whichever port its server has: after a
  // failover the data may well come from a server of another port than the login's.
  hub->m_bAllQuoteServers = 1;

  // The hot-key list's group entries come from the user's groups (RegisterUserBlockObserver, kept up to date
  // on every change of the groups).
  m_aStartUpSteps.push_back(L"hotkeys");

  // The formula library: made and loaded here (the user's formula files), told the hub, and its formulas
  // registered as hot keys of the keyboard wizard.
  if (!m_pFormulaHubLink) m_pFormulaHubLink = std::make_unique<CFormulaHubLink>(*hub);
  CFormularLib* formulas = CFormularLib::Instance();
  formulas->SetHub(m_pFormulaHubLink.get());
  formulas->RebuildHotKeys();
  m_aStartUpSteps.push_back(L"formula");

  // Server ranking pass, when the ranking has servers and is enabled.
  if (m_Env.GetRanking)
    if (COptimizeServer* ranking = m_Env.GetRanking()) {
      ranking->SetOwnerWnd(m_hWnd);
      if (ranking->GetCurrentList().GetSize() > 0 && ranking->IsAutoMode()) ranking->Start();
      m_aStartUpSteps.push_back(L"ranking");
    }

  // The "about" item carries the application's name.
  if (m_DefaultMenu.m_hMenu) {
    CString text;
    text.Format(GetLanguageText(L"MainFrm_3544_0", L"关于 %s(&A)...").GetString(), GetAppName().GetString());
    m_DefaultMenu.SetMenuText(ID_APP_ABOUT, text, MF_BYCOMMAND);
    DrawMenuBar();
    m_aStartUpSteps.push_back(L"about");
  }

  StartMarketRadar();
  m_aStartUpSteps.push_back(L"radar");
  // The alarm window, hidden, so that it lists the hits from the start.
  if (m_pStatusBar) m_pStatusBar->ShowAlarmWindow(FALSE);
  m_aStartUpSteps.push_back(L"statusbar");
  // The arbitrage models: a first use before the login found neither the hub nor the user's folder.
  if (!CArbitrageManage::Instance().IsLoaded()) CArbitrageManage::Instance().LoadArbitrages();
  m_aStartUpSteps.push_back(L"arbitrage");
  // The alarms of the user's "alarms.xml", after the formula library so that their formulas are found.
  if (CAlarmCenter* alarms = hub->GetAlarmCenter()) {
    alarms->LoadAlarms();
    if (m_pDlgAlarm) m_pDlgAlarm->SyncSwitches();
  }
  m_aStartUpSteps.push_back(L"alarms");

  // The data recorder exists only when the data folder holds its configuration. A failed start leaves it
  // idle until the frame goes (the reason is in its log, or in its box).
  {
    std::error_code error;
    if (!m_pRecorder && std::filesystem::exists(kRecorderConfigFile, error)) {
      m_pRecorder = std::make_unique<CRecordDataCenter>(hub, m_hWnd, kRecorderConfigFile);
      m_pRecorder->SetAppName(GetAppName());
      m_pRecorder->SetConnectionNoticeHandler([this](const CString& text, bool resumed) {
        if (m_pStatusBar && m_pStatusBar->GetSafeHwnd())
          m_pStatusBar->ShowConnectionNotice(L"数据记录", text, resumed ? FALSE : TRUE);
      });
      m_pRecorder->Start();
    }
    m_aStartUpSteps.push_back(L"recorder");
  }

  // One broker-list request.
  CMmiReqBroker broker;
  broker.m_iBreedId = 2;
  broker.m_iMarketId = 2002;
  broker.m_uiReserved = 0;
  hub->RequestViewData(&broker, -1);
  m_aStartUpSteps.push_back(L"broker");

  // Display kinds 5 and 6 of the status bar's configuration go with the feature tool bar switched over.
  if (m_pStatusBar)
    if (const int kind = m_pStatusBar->GetDisplayKind(); kind == 5 || kind == 6) {
      SendMessage(WM_COMMAND, MAKEWPARAM(kStartUpSpecialBarCmd, 0), 0);
      m_aStartUpSteps.push_back(L"specialbar");
    }

  SetFrameTimer(KTimerIdRetune, 15000);
  m_pFastPeriod->Start();
  m_pSlowPeriod->Start();
  SetFrameTimer(KTimerIdUpdater, 5000);
  m_aStartUpSteps.push_back(L"timers");

  if (!IsWindowVisible()) RestoreWindowSize();
  return 0;
}

// ---- close and destroy ----

BOOL CMainFrame::CreateStatusBar()
{
  T_StatusBarEnv env;
  env.GetViewData = [this] { return Hub(); };
  env.IsMainFrame = [this] { return m_hWnd ? TRUE : FALSE; };
  env.GetQuoteConnections = [this](std::vector<T_StatusConnection>& out) {
    CCommManager* comm = m_Env.GetCommManager ? m_Env.GetCommManager() : nullptr;
    if (!comm) return;
    CArray<CAbsCommunicationShow*, CAbsCommunicationShow*> list;
    comm->GetCommnunicaionList(list);
    for (int i = 0; i < list.GetSize(); ++i) {
      if (!list[i]) continue;
      CServerState state;
      list[i]->GetServerState(state);
      T_StatusConnection c;
      c.m_bConnected = state.m_iConnected ? TRUE : FALSE;
      c.m_iAuthState = (int)state.m_eAuthState;
      c.m_ulSeconds = state.m_uiConnectSeconds;
      c.m_StrAddress = state.m_StrAddress;
      c.m_iPort = state.m_iPort;
      out.push_back(c);
    }
  };
  env.GetNewsConnections = [this](std::vector<T_StatusConnection>& out) {
    CAbsNewsManager* manager = m_Env.GetNewsManager ? m_Env.GetNewsManager() : nullptr;
    if (!manager) return;
    CArray<CAbsNewsCommnunicationShow*, CAbsNewsCommnunicationShow*> list;
    manager->GetCommnunicaionList(list);
    for (int i = 0; i < list.GetSize(); ++i) {
      if (!list[i]) continue;
      unsigned long connected = 0, port = 0, seconds = 0;
      T_StatusConnection c;
      list[i]->GetNewsServerSummary(connected, c.m_StrAddress, port, seconds);
      c.m_bConnected = connected ? TRUE : FALSE;
      c.m_iPort = (int)port;
      c.m_ulSeconds = seconds;
      out.push_back(c);
    }
  };
  env.IsFrameMinimized = [this] { return IsIconic(); };
  env.GetConnectSwitches = [this] { return m_iConnectSwitches; };
  env.GetPromptNet = [this] { return m_Env.GetPromptNet ? m_Env.GetPromptNet() : 1; };
  env.GetWelcomeWord = [this] { return m_Env.GetWelcomeWord ? m_Env.GetWelcomeWord() : CString(); };
  env.GetAppName = [this] { return GetAppName(); };
  env.GetPassgate = [this]() -> auth::iPassgate* { return m_Env.GetPassgate ? m_Env.GetPassgate() : nullptr; };
  env.OpenMerchInActiveView = [this](CMerch* merch) {
    CIoViewBase* view = GetActiveIoView();
    CViewData* hub = Hub();
    if (!view || !hub) return FALSE;
    hub->OnViewMerchChanged(view, merch);
    return TRUE;
  };
  env.GetFaceSysColor = [](int index) {
    return CFaceScheme::Instance() ? CFaceScheme::Instance()->GetSysColor(index) : RGB(0, 0, 0);
  };
  env.ShowRecentMerchWindow = [this] { ShowRecentMerchWindow(); };
  env.ReleaseKeyboardWizard = [this] { SetKeyboardWizardOwner(nullptr, 6); };
  env.ShowAlarmWindow = [this](BOOL show) { ShowAlarmWindow(show); };
  env.GetAlarms = [this]() -> IStatusBarAlarms* {
    CViewData* hub = Hub();
    return hub ? hub->GetAlarmCenter() : nullptr;
  };
  env.ChooseMerch = &CDlgChooseStockVar::ChooseOneMerch;
  env.ShowBrowser = [](const CString& title, const CString& url, const CString& text) {
    ShowIEDialog(title, url, text);
  };
  m_pStatusBar = std::make_unique<CStatusBarEx>(std::move(env));
  static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
  if (!m_pStatusBar->Create(this) || !m_pStatusBar->SetIndicators(indicators, 4)) return FALSE;
  SetStatusBarWnd(m_pStatusBar.get());
  m_pStatusBar->StartTimers();
  return TRUE;
}

void CMainFrame::AddHubHooks(T_ViewDataHooks& hooks)
{
  // The hub reads the frame's manual-reconnect flag (no re-authentication, no time-outs while it is set).
  hooks.IsManualReconnect = [this] { return m_bManualReconnect != 0; };
  hooks.GetMainWnd = [this] { return m_hWnd; };
  // The first half of a merchandise change, a view's, a group's or a page's: the history of Backspace, the
  // recent list and the active view's title.
  hooks.OnMerchChangeBeing = [this](IHubView*, CMerch* merch) {
    CIoViewBase::PushMerchHistory(merch);
    AddRecentMerch(merch);
    if (CIoViewBase* active = GetActiveIoView()) active->SetChildFrameTitle();
  };
  hooks.ConfirmKickedOff = [this](const CString&) { return ConfirmKickedOff(); };
  hooks.ReconnectAfterKick = [this] { OnConnect(); };
  // Posted: the hub is still inside its answer handling, which must not see the frame and the engines go.
  hooks.QuitAfterKick = [this] { PostMessage(UM_MainFrame_QuitAfterKick, 0, 0); };
  // The status bar's notices: 0 the link is not smooth, 1 reconnecting after a long time without data.
  hooks.ShowStatusBarNotice = [this](int notice) {
    if (!m_pStatusBar) return;
    if (notice == 0)
      m_pStatusBar->OnConnectionNotSmooth(TRUE);
    else if (notice == 1)
      m_pStatusBar->OnLongTimeNoData(TRUE);
    else
      m_pStatusBar->OnLinkReplaced(notice == 2 ? CStatusBarEx::ELRQuoteSessionEnded : CStatusBarEx::ELRNewsStalled);
  };
  hooks.OnGeneralNormalStored = [this] {
    if (m_pStatusBar) m_pStatusBar->OnGeneralNormalUpdate();
  };
}

void CMainFrame::RemoveHubHooks(T_ViewDataHooks& hooks)
{
  hooks.IsManualReconnect = nullptr;
  hooks.GetMainWnd = nullptr;
  hooks.OnMerchChangeBeing = nullptr;
  hooks.ConfirmKickedOff = nullptr;
  hooks.ReconnectAfterKick = nullptr;
  hooks.QuitAfterKick = nullptr;
  hooks.ShowStatusBarNotice = nullptr;
  hooks.OnGeneralNormalStored = nullptr;
}

bool CMainFrame::ConfirmKickedOff()
{
  OnDisconnect();
  CDlgKick dialog(this);
  return dialog.DoModal() == IDOK;
}

LRESULT CMainFrame::OnQuitAfterKick(WPARAM, LPARAM)
{
  ExitApplication(TRUE);
  return 0;
}

void CMainFrame::OnClose() { ExitApplication(FALSE); }

void CMainFrame::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
  if (nState == WA_INACTIVE)
    if (CMPIChildFrame* page = GetActivePage())
      if (CTavrinView* main = page->GetActiveMainViewPtr()) main->EndSplitDrag();
  CNewMDIFrameWnd::OnActivate(nState, pWndOther, bMinimized);
}

BOOL CMainFrame::ExitApplication(BOOL bForce)
{
  // A close that restarts the program (the trading session that has to log in again) is not asked about:
  // the new instance comes up at once.
  CTavrinApp* app = AfxGetTavrinApp();
  int answer = IDYES;
  if (!bForce && !(app && app->m_bRestartAtExit))
    answer = MessageBox(GetLanguageText(L"MainFrm_5106_0", L"是否退出应用程序 ?"), GetAppName(), MB_YESNO);
  if (answer != IDYES) return FALSE;
  if (!m_Env.HasDocument || !m_Env.HasDocument()) return FALSE;
  // From here the frame closes: its caption stays as it is while the pages and settings are saved.
  m_bExiting = 1;
  // Named pages live in their files.
  SaveNamedPages();
  // The view-type faces, styles and effect range outlive the session. A file that cannot be written (a full
  // disk) keeps its earlier contents; the trader is told which, as for the pages.
  CString unsaved;
  if (CFaceScheme* store = CFaceScheme::Instance())
  {
    CString text;
    store->SaveIoViewFace(text);
    if (!store->GetLastWriteFailure().IsEmpty()) unsaved += store->GetLastWriteFailure() + L"\r\n";
  }
  if (CReportScheme* scheme = CReportScheme::Instance(); scheme && scheme->IsLoaded() && !scheme->SaveGridHead())
    unsaved += CReportScheme::GetGridHeadPath() + L"\r\n";
  if (!unsaved.IsEmpty())
  {
    CString text = GetLanguageText(L"MainFrm_settings_write", L"设置文件无法写入:\r\n%s");
    text.Replace(L"%s", unsaved.GetString());
    MessageBox(text, GetAppName(), MB_OK | MB_ICONERROR);
  }
  // The authentication client's login ends with the program.
  if (auth::iPassgate* client = m_Env.GetPassgate ? m_Env.GetPassgate() : nullptr) client->StopLogin();
  EnableWindow(FALSE);
  ShowWindow(SW_HIDE);
  DestroyWindow();
  PostQuitMessage(0);
  return TRUE;
}

void CMainFrame::EndLayoutLoading()
{
  m_bLoadingLayout = 0;
  if (m_pCaption) m_pCaption->PaintHeldBack();
}

void CMainFrame::OnDestroy()
{
  // The recorder kills its timer on this window and leaves the hub: it goes first.
  StopRecorder();
  StopMarketRadar();
  // The layout dialog and the keyboard wizard go with the frame.
  if (ILayoutDialog* dialog = m_pAdjustViewLayoutDlg) dialog->SetCurrentView(nullptr);
  if (CDlgNetFlow* traffic = m_pNetFlowDlg) traffic->CloseWindow();
  if (CKeyBoardDlg* wizard = m_pKeyBoardDlg)
  {
    m_pKeyBoardDlg = nullptr;
    wizard->m_fnGone = nullptr;
    wizard->DestroyWindow();
  }
  SaveToolBars();
  // The custom tool bars go with the re-bar; nothing may call back into a frame that is going.
  CTBCustomToolsBar::SetFrameLink({});
  CTBWnd2::SetCustomBarListProvider(nullptr);
  m_mapCustomBars.clear();
  if (m_pMainToolBar) m_pMainToolBar->SetHost(nullptr);
  m_pMainToolBar = nullptr;
  SaveWindowSize();
  for (auto it = m_mapTimers.begin(); it != m_mapTimers.end();) {
    KillTimer(it->first);
    it = m_mapTimers.erase(it);
  }
  // Trace lines and hub messages must not go to a window that is gone.
  SetTraceWindow(nullptr);
  if (CViewData* hub = Hub()) {
    if (hub->GetOwnerWindow() == m_hWnd) hub->SetOwnerWindow(nullptr);
    if (m_bStarted) {
      T_ViewDataHooks hooks = hub->GetHooks();
      RemoveHubHooks(hooks);
      hub->SetHooks(std::move(hooks));
    }
  }
  // The trade container belongs to the document: it leaves the bar before the bar goes.
  if (m_pTradeBar && m_pTradeWnd) {
    m_pTradeBar->RemoveWindow(m_pTradeWnd);
    if (m_pTradeWnd->GetSafeHwnd() && m_pTradeWnd->GetParent() == m_pTradeBar.get()) {
      m_pTradeWnd->ShowWindow(SW_HIDE);
      m_pTradeWnd->SetParent(nullptr);
    }
  }
  m_pTradeWnd = nullptr;
  SetMenuBarCornerWnd(nullptr);
  SetMenu(nullptr);
  if (GetIoViewMainFrame() == this) SetIoViewMainFrame(nullptr);
  RegisterShortCutFrame(FALSE);
  // The synchronised workbook's view and worker go with the frame (a dirty workbook is written a last time).
  CIoViewSyncExcel::Shutdown();
  CNewMDIFrameWnd::OnDestroy();
}

// ---- window placement ----

void CMainFrame::RestoreWindowSize()
{
  const int on = m_Env.GetWndSizeOn ? m_Env.GetWndSizeOn() : 0;
  if (on == 0) {
    ShowWindow(SW_SHOWMAXIMIZED);
    return;
  }
  const int left = ReadInt(kWndSizeSection, L"left", L"0");
  const int top = ReadInt(kWndSizeSection, L"top", L"0");
  const int width = ReadInt(kWndSizeSection, L"width", L"0");
  const int height = ReadInt(kWndSizeSection, L"height", L"0");
  const int maximized = ReadInt(kWndSizeSection, L"IsMaxWinodw", L"1");
  if (maximized == 1) {
    ShowWindow(SW_SHOWMAXIMIZED);
    return;
  }
  ShowWindow(SW_SHOWNORMAL);
  MoveWindow(left, top, width, height, TRUE);
}

void CMainFrame::SaveWindowSize()
{
  if (!GetSafeHwnd() || IsIconic()) return;
  CRect rc;
  GetWindowRect(&rc);
  WriteInt(kWndSizeSection, L"left", rc.left);
  WriteInt(kWndSizeSection, L"top", rc.top);
  WriteInt(kWndSizeSection, L"width", rc.Width());
  WriteInt(kWndSizeSection, L"height", rc.Height());
  WriteInt(kWndSizeSection, L"IsMaxWinodw", IsZoomed() ? 1 : 0);
}

// ---- tool-bar bands ----

BOOL CMainFrame::IsBandShown(int band) const { return m_wndReBar.IsBandVisible(band); }

BOOL CMainFrame::ToggleBand(int band)
{
  UINT style = 0;
  if (!m_wndReBar.GetBandStyle(band, style)) return FALSE;
  const BOOL shown = (style & RBBS_HIDDEN) ? TRUE : FALSE;  // the new state
  m_wndReBar.ShowBand(band, shown);
  if (band >= KBandIoView && band <= KBandKLineTools) {
    s_bCommonToolBarShown[band - KBandIoView] = shown;
    UpdateCommonHead(shown);
  } else if (band == KBandSelfDraw) {
    m_bSelfDrawBarShown = shown ? 1 : 0;
  }
  RecalcLayout();
  return TRUE;
}

void CMainFrame::UpdateCommonHead(BOOL shown)
{
  UINT style = 0;
  if (!m_wndReBar.GetBandStyle(KBandDragHead, style)) return;
  const BOOL headShown = (style & RBBS_HIDDEN) ? FALSE : TRUE;
  if (shown && !headShown) m_wndReBar.ShowBand(KBandDragHead, TRUE);
  if (!shown && headShown && !s_bCommonToolBarShown[0] && !s_bCommonToolBarShown[1] && !s_bCommonToolBarShown[2])
    m_wndReBar.ShowBand(KBandDragHead, FALSE);
}

void CMainFrame::SaveToolBars()
{
  for (int i = 0; i < m_wndReBar.GetBandCount(); ++i) {
    UINT style = 0;
    if (!m_wndReBar.GetBandStyle(i, style)) continue;
    CEtcConfig::Instance()->SetValue(kToolBarSection, CString::Formatted(L"Toolbar_%d", i),
                                     (style & RBBS_HIDDEN) ? L"0" : L"1");
  }
}

void CMainFrame::RestoreToolBars()
{
  for (int i = 0; i < m_wndReBar.GetBandCount(); ++i) {
    const int value = ReadInt(kToolBarSection, CString::Formatted(L"Toolbar_%d", i), L"1");
    // Bands 1 (drag head) and 5 (special) follow other controls; their saved values are not used.
    if (i != KBandMain && i != KBandIoView && i != KBandKLineCycle && i != KBandKLineTools && i != KBandSelfDraw)
      continue;
    m_wndReBar.ShowBand(i, value != 0);
    if (i >= KBandIoView && i <= KBandKLineTools) {
      s_bCommonToolBarShown[i - KBandIoView] = value != 0;
      UpdateCommonHead(value != 0);
    }
    if (i == KBandSelfDraw) m_bSelfDrawBarShown = value != 0 ? 1 : 0;
    RecalcLayout();
  }
}

void CMainFrame::BuildToolBarMenu(CNewMenu& menu) const
{
  // Menu 736, then one item per custom tool bar.
  menu.LoadMenu(kToolBarMenuId);
  menu.LoadToolBar(kMenuIconTable);
  for (const auto& [name, id] : m_mapCustomBarIds) menu.AppendODMenu(name, MF_STRING, id);
}

void CMainFrame::ShowToolBarMenu(CPoint screenPoint)
{
  CNewMenu menu;
  BuildToolBarMenu(menu);
  UpdateMenuItems(&menu);
  menu.TrackPopupMenu(TPM_VERTICAL, screenPoint.x, screenPoint.y, this);
}

// ---- trading window ----

void CMainFrame::AttachTradeWindow(CWnd* pWnd)
{
  if (!pWnd || !pWnd->GetSafeHwnd() || !m_pTradeBar || !m_pTradeBar->GetSafeHwnd()) return;
  m_pTradeWnd = pWnd;
  m_pTradeBar->AddWindow(pWnd);
}

BOOL CMainFrame::IsTradeWindowShown() const
{
  if (!m_pTradeWnd || !m_pTradeWnd->GetSafeHwnd() || !m_pTradeBar) return FALSE;
  return m_pTradeWnd->IsWindowVisible() && m_pTradeWnd->GetParent() == m_pTradeBar.get() &&
         m_pTradeBar->IsWindowVisible() && !m_pTradeBar->IsBarHidden();
}

std::unique_ptr<CDockBar> CMainFrame::CreateDockBar() { return std::make_unique<CMyDockBar>(); }

void CMainFrame::ShowTradeWindow(CWnd* pWnd)
{
  if (!m_pTradeBar || !m_pTradeBar->GetSafeHwnd()) return;
  // The bar shows only with the trading window in it: an empty bar stays hidden.
  const auto& held = m_pTradeBar->GetWindows();
  if (pWnd && std::find(held.begin(), held.end(), pWnd) != held.end()) {
    m_pTradeBar->ShowWindowInBar(pWnd);
    ShowControlBar(m_pTradeBar.get(), TRUE, FALSE);
    m_pTradeBar->RedrawWindow();
  } else {
    ShowControlBar(m_pTradeBar.get(), FALSE, TRUE);
    if (CWnd* page = MDIGetActive()) page->SetFocus();
  }
  RecalcLayout();
}

void CMainFrame::GetMessageString(UINT nID, CString& rMessage) const
{
  // The language commands have no prompts of their own: the idle prompt.
  if (nID >= 46911 && nID <= 46959) nID = AFX_IDS_IDLEMESSAGE;
  rMessage = CLanguage::Instance()->LoadString(nID);
  if (rMessage.IsEmpty() && nID == AFX_IDS_IDLEMESSAGE) rMessage = L"就绪";
}

// ---- lock mode ----

void CMainFrame::SetLockMode(BOOL bLock)
{
  // Observers hear of a toggle only: a container told "off" while it is off already would take its group 0
  // in force for the group it belongs to and lose its group (every page read tells its lock state).
  if ((bLock ? TRUE : FALSE) == m_bLockMode) return;
  m_bLockMode = bLock ? TRUE : FALSE;
  // A copy: an observer may remove itself while it is told.
  const std::vector<CObserverMorvexLock*> observers = m_aMorvexLockObservers;
  for (CObserverMorvexLock* observer : observers) observer->OnMorvexLockChanged(m_bLockMode);
}

int CMainFrame::GetMaxIoViewCount()
{
  CTavrinApp* app = AfxGetTavrinApp();
  return app ? app->m_SysConfig.m_iDefaultViewNum : 3;
}

void CMainFrame::WriteUtf8File(const char* pszPath, const CString& StrText) { WriteUtf8TextFile(pszPath, StrText); }

void CMainFrame::AddMorvexLockObserver(CObserverMorvexLock* pObserver)
{
  if (pObserver) m_aMorvexLockObservers.push_back(pObserver);
}

void CMainFrame::RemoveMorvexLockObserver(CObserverMorvexLock* pObserver)
{
  std::erase(m_aMorvexLockObservers, pObserver);
}
