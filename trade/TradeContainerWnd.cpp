/*
 * Runs one trading session against a library loaded at run time and shows either the login page or
 * the bid page for it. Login loads the library and connects; the library answers on its own
 * threads, where each callback is copied into m_Events under m_EventsLock and a message is posted.
 * On the UI thread OnSpiEvents takes the events out and DispatchEvent updates the cached rows and
 * calls the registered sinks. Connecting, the login request and five first queries follow one
 * another by way of these events until OnLoginComplete. ResetSession is the common way back to the
 * idle state.
 */
#include "trade/TradeContainerWnd.h"

#include <algorithm>
#include <cstring>

#include "common/Language.h"
#include "controls/docking/MyControlBar.h"
#include "platform/core/CodePage.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/DC.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/SystemInfo.h"
#include "trade/DlgTradeLogin.h"
#include "trade/TradeHostHooks.h"
#include "trade/TradeSettings.h"
#include "trade/DlgTradeBidHosts.h"
#include "trade/TradeStructHelper.h"

namespace {

CString ContainerText(const wchar_t* key, const wchar_t* defaultText)
{
  return GetLanguageText(key, defaultText);
}

// The trading library's own messages, shown over the container (it has no window to own a box).
void ShowTradeLibraryMessage(void* context, const char* text)
{
  // The context is the pointer Login hands to SetMessageProc together with this function, so both
  // must name the same class. A null text shows an empty box.
  auto* wnd = static_cast<CTradeContainerWnd*>(context);
  ::MessageBox(wnd ? wnd->GetSafeHwnd() : nullptr, platform::Utf8ToWide(text ? text : "").c_str(), nullptr, MB_OK);
}

// A status record as the container makes its own: status -1, numbers 0, empty text.
T_OrdrixRspStatus FreshStatus()
{
  T_OrdrixRspStatus status{};
  // Readers of a status take 0 for success, so a record without a reply must not keep the zero
  // from the braces. errorNo stays 0, which keeps it apart from the -1 and -1 pair that ends a
  // session in OnSpiEvents.
  status.status = -1;
  return status;
}

// Clears the old rows first, so a failed or empty reply leaves an empty list and not the rows of
// an earlier query. Row must be a plain record, since its bytes are copied as they are.
template <class Row>
void ReplaceRows(std::vector<Row>& rows, const T_SpiEvent& event)
{
  rows.clear();
  if (event.m_Status.status != 0 || event.m_Status.rowCount <= 0)
    return;
  // The smaller of the claimed count and the whole rows present wins: a status that claims 5 rows
  // with bytes for 3 gives 3, and a partial row at the end is dropped.
  const size_t count = std::min<size_t>((size_t)event.m_Status.rowCount, event.m_aData.size() / sizeof(Row));
  rows.resize(count);
  if (count)
    std::memcpy(rows.data(), event.m_aData.data(), count * sizeof(Row));
}

// Null when the data holds less than one whole row. The pointer leads into the event's own buffer,
// which lives only as long as the dispatch, so a sink that needs the rows later has to copy them.
template <class Row>
const Row* RowsOf(const T_SpiEvent& event)
{
  return event.m_aData.size() >= sizeof(Row) ? reinterpret_cast<const Row*>(event.m_aData.data()) : nullptr;
}

constexpr int kButtonStrip = 24;   // width of the button strip on the right
// 26 less the 24 of the button strip leaves two pixels between page and buttons, where OnPaint
// draws the dividing edge.
constexpr int kFrameStrip = 26;    // the pages stop this far from the right edge
constexpr int kButtonHeight = 20;

}  // namespace

// Only the login dialog object is made here; its window and the whole bid container follow in
// OnCreate. Code that can run earlier therefore tests m_pBidContainer for null, but not
// m_pDlgLogin.
CTradeContainerWnd::CTradeContainerWnd() : m_pDlgLogin(std::make_unique<CDlgTradeLogin>(this))
{
  std::memset(m_szLogoutAccount, 0, sizeof(m_szLogoutAccount));
  std::memset(m_szEntrustsPositionStr, 0, sizeof(m_szEntrustsPositionStr));
  std::memset(m_szDealsPositionStr, 0, sizeof(m_szDealsPositionStr));
  std::memset(m_szHistoryDealsPositionStr, 0, sizeof(m_szHistoryDealsPositionStr));
  std::memset(m_szPositionsPositionStr, 0, sizeof(m_szPositionsPositionStr));
  // The buttons must exist before the window does, because OnLanguageChanged and RecalcLayout use
  // them without a test.
  MakeButtons();
  AddMessageHandler(KMsgSpiEvents, &CTradeContainerWnd::OnSpiEvents);
  AddMessageHandler(WM_SETTINGCHANGE, &CTradeContainerWnd::OnSettingChange);
}

CTradeContainerWnd::~CTradeContainerWnd()
{
  // The library goes first, so no worker thread calls into a half-destroyed object.
  m_hWndEvents.store(nullptr);
  // With the window handle already cleared, a callback that still arrives during the unload is
  // queued but posts no message, and the queue goes away with the object.
  m_Loader.Unload();
  if (m_pDlgLogin && m_pDlgLogin->GetSafeHwnd())
    m_pDlgLogin->DestroyWindow();
  if (m_pBidContainer && m_pBidContainer->GetSafeHwnd())
    m_pBidContainer->DestroyWindow();
  // The trade dialogs unregister from this container's sink list, which must still be there.
  m_pBidContainer.reset();
  // Destroyed here, while the members that OnDestroy touches still exist.
  if (GetSafeHwnd())
    DestroyWindow();
}

void CTradeContainerWnd::LeaveViewData()
{
  if (CDlgTradeBid* bid = GetBidDialog()) bid->LeaveViewData();
}

BOOL CTradeContainerWnd::Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
  // The static keeps the class to one registration however many containers are created. CS_DBLCLKS
  // is what makes Windows deliver double clicks, which OnLButtonDblClk depends on, and the + 1 is
  // the Win32 way of naming a system colour as the background brush.
  static LPCTSTR className = AfxRegisterWndClass(CS_DBLCLKS, nullptr, (void*)(COLOR_WINDOW + 1), nullptr);
  return CWnd::Create(className, lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

int CTradeContainerWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (CRectButtonWndSimpleImpl::OnCreate(lpCreateStruct) == -1)
    return -1;
  // From here Enqueue can post to this window. Events that were queued before stay in m_Events
  // until a later message fetches them.
  m_hWndEvents.store(m_hWnd);
  OnLanguageChanged();
  m_pDlgLogin->Create(CDlgTradeLogin::IDD, this);
  m_pDlgLogin->ShowWindow(SW_HIDE);
  m_pBidContainer = std::make_unique<CDlgTradeBidContainer>(nullptr);
  // The trading interface is handed over before Create, so whatever the bid container builds while
  // its window is made can already reach it.
  m_pBidContainer->SetTradeBid(this);
  m_pBidContainer->Create(CDlgTradeBidContainer::IDD, this);
  m_pBidContainer->ShowWindow(SW_HIDE);
  return 0;
}

void CTradeContainerWnd::OnDestroy()
{
  // Cleared before anything else, so the worker threads stop posting to a window that is going
  // away. They read the same variable in Enqueue.
  m_hWndEvents.store(nullptr);
  KillTimer(KTimerHeartbeat);
  KillTimer(KTimerLoginTimeout);
  CWnd::OnDestroy();
}

// ---------------------------------------------------------------------------------------------------
// Layout and painting

CRect CTradeContainerWnd::ButtonRect(int index) const
{
  CRect client;
  GetClientRect(&client);
  // A window no wider than the strip has no room for buttons. The empty rectangle contains no
  // point, so the hit test in OnLButtonDblClk then finds no button.
  if (client.Width() <= kButtonStrip)
    return CRect();
  // A margin of 2, then 20 pixels for each button and a gap of 2: index 0 spans 2 to 22 and index
  // 1 spans 24 to 44.
  const int top = 2 + index * (kButtonHeight + 2);
  return CRect(client.right - kButtonStrip, top, client.right, top + kButtonHeight);
}

void CTradeContainerWnd::MakeButtons()
{
  // The tips given here serve until OnCreate, where OnLanguageChanged replaces them with the texts
  // of the current language.
  m_pBtnMaximize = std::make_unique<CWndRectButton>(this, this, KIdMaximizeButton, L'1', L"最大化");
  m_pBtnMinimize = std::make_unique<CWndRectButton>(this, this, KIdMinimizeButton, L'0', L"最小化");
  m_pBtnMaximize->SetDrawStyle(1);
  m_pBtnMinimize->SetDrawStyle(1);
  ApplyButtonFaceColour();
}

void CTradeContainerWnd::ApplyButtonFaceColour()
{
  // The same system colour that OnPaint fills the window with, so the buttons blend into their
  // strip in both states. It is read once per call, which is why OnSettingChange has to come back
  // here.
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  for (CWndRectButton* button : {m_pBtnMaximize.get(), m_pBtnMinimize.get()}) {
    button->ApplyStateColorKeys(ERBC_Background, 0, face, CString());
    button->ApplyStateColorKeys(ERBC_Background, 1, face, CString());
  }
}

// The desktop's settings changed: the buttons take the button-face colour again.
LRESULT CTradeContainerWnd::OnSettingChange(WPARAM, LPARAM)
{
  ApplyButtonFaceColour();
  Invalidate();
  return 0;
}

void CTradeContainerWnd::GetButtons(CRectButtonArray& arr)
{
  // The array only borrows the pointers; the unique_ptr members keep the ownership, so nobody may
  // delete a button through it.
  arr.RemoveAll();
  arr.Add(m_pBtnMaximize.get());
  arr.Add(m_pBtnMinimize.get());
}

void CTradeContainerWnd::RecalcLayout(BOOL bRedraw)
{
  CRect client;
  GetClientRect(&client);
  m_pBtnMaximize->SetRect(ButtonRect(0), FALSE);
  m_pBtnMinimize->SetRect(ButtonRect(1), FALSE);
  if (client.Width() > kButtonStrip)
  {
    // Both pages get the same rectangle, shown or hidden. In a client area 800 wide they end at
    // 774 and the buttons begin at 776. At 24 or less this is skipped and the pages keep the size
    // they had.
    CRect page = client;
    page.right -= kFrameStrip;
    if (m_pDlgLogin->GetSafeHwnd())
      m_pDlgLogin->MoveWindow(&page);
    if (m_pBidContainer && m_pBidContainer->GetSafeHwnd())
      m_pBidContainer->MoveWindow(&page);
  }
  if (bRedraw)
    Invalidate();
}

void CTradeContainerWnd::OnSize(UINT nType, int cx, int cy)
{
  CRectButtonWndSimpleImpl::OnSize(nType, cx, cy);
  Invalidate();
}

void CTradeContainerWnd::OnPaint(CDC* pDC)
{
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
  if (client.Width() <= kButtonStrip)
    return;
  // Only two pixels wide, so the rectangle amounts to two upright lines, a darker one on the left
  // and a lighter one on the right. In a client area 800 wide it covers 774 to 776, just between
  // page and buttons.
  pDC->Draw3dRect(client.right - kFrameStrip, 0, kFrameStrip - kButtonStrip, client.Height(), 0xAAAAAA, 0xFAFAFA);
  DrawButtons(pDC);
}

BOOL CTradeContainerWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  auto* nm = reinterpret_cast<T_RectButtonNotify*>(lParam);
  // Other senders put other structures behind the same header, so pButton may be read only after
  // the window and the code have matched. The order of these tests matters.
  if (nm && nm->hdr.hwndFrom == m_hWnd && nm->hdr.code == NM_CLICK &&
      (nm->pButton == m_pBtnMaximize.get() || nm->pButton == m_pBtnMinimize.get()))
  {
    if (nm->wButtonID == KIdMaximizeButton)
      OnMaximizeButton();
    else if (nm->wButtonID == KIdMinimizeButton)
      OnMinimizeButton();
    else if (nm->wButtonID == KIdCloseButton)
      OnClosePage();
    if (pResult)
      *pResult = 1;
    return TRUE;
  }
  return CRectButtonWndSimpleImpl::OnNotify(wParam, lParam, pResult);
}

bool CTradeContainerWnd::OnLanguageChanged()
{
  m_pBtnMaximize->SetTipText(ContainerText(L"TradeContainerWnd_176_0", L"最大化"));
  m_pBtnMinimize->SetTipText(ContainerText(L"TradeContainerWnd_177_0", L"最小化"));
  // OnCreate calls this before the bid container exists; at that point only the tips are set.
  if (m_pBidContainer && m_pBidContainer->GetSafeHwnd())
    m_pBidContainer->ReloadTexts();
  return true;
}

void CTradeContainerWnd::OnMaximizeButton()
{
  if (IsMaximized())
  {
    Restore();
    m_pBtnMaximize->SetText(L"1");
  }
  else
  {
    Maximize();
    m_pBtnMaximize->SetText(L"2");
  }
  Invalidate();
}

void CTradeContainerWnd::OnMinimizeButton()
{
  if (IsMinimized())
    Restore();
  else
    Minimize();
}

void CTradeContainerWnd::OnClosePage()
{
  // The question is asked only while logged in. During a login attempt, or with no session, the
  // page closes at once.
  if (IsLoggedIn() &&
      MessageBox(ContainerText(L"TradeContainerWnd_381_0", L"是否退出交易？"), ContainerText(L"TradeContainerWnd_382_0", L"提示"),
                 MB_YESNO) != IDYES)
    return;
  ResetSession();
  // Runs over a copy, because a sink may register or unregister inside the call and that would
  // invalidate iterators into m_aNotifies. A sink removed on the way is still called in this
  // round, so it has to live until the round ends. The other notification loops work the same way.
  for (iTradeBidNotify* notify : std::vector<iTradeBidNotify*>(m_aNotifies))
    notify->OnTradeWindowClosing();
  Minimize();
}

// The docking bar of the main frame hosts the container once the login dialog has closed: the window
// operations are the bar's (maximised over the pages, restored, hidden). Until then it is a plain child
// window.
CMyControlBar* CTradeContainerWnd::GetBar() const { return DYNAMIC_DOWNCAST(CMyControlBar, GetParent()); }

void CTradeContainerWnd::Maximize()
{
  if (CMyControlBar* bar = GetBar())
    bar->MaximizeBar();
  else
    ShowWindow(SW_MAXIMIZE);
}

void CTradeContainerWnd::Restore()
{
  if (CMyControlBar* bar = GetBar())
    bar->RestoreBar();
  else
    ShowWindow(SW_RESTORE);
}

void CTradeContainerWnd::Minimize()
{
  if (CMyControlBar* bar = GetBar())
    bar->HideBar();
  else
    ShowWindow(SW_MINIMIZE);
}

bool CTradeContainerWnd::IsMaximized() const
{
  if (CMyControlBar* bar = GetBar()) return bar->IsBarMaximized() != FALSE;
  return GetSafeHwnd() && IsZoomed();
}

bool CTradeContainerWnd::IsMinimized() const
{
  if (CMyControlBar* bar = GetBar()) return bar->IsBarHidden() != FALSE;
  return GetSafeHwnd() && IsIconic();
}

void CTradeContainerWnd::OnLButtonDblClk(UINT nFlags, CPoint point)
{
  // A double click beside the buttons floats the bar, or docks it again.
  const bool onButton = ButtonRect(0).PtInRect(point) || ButtonRect(1).PtInRect(point);
  if (CMyControlBar* bar = GetBar(); bar && !onButton) {
    bar->ToggleBarDocking();
    return;
  }
  CRectButtonWndSimpleImpl::OnLButtonDblClk(nFlags, point);
}

// ---------------------------------------------------------------------------------------------------
// Pages

void CTradeContainerWnd::ShowTradePage()
{
  if (!IsLoggedIn())
  {
    m_pDlgLogin->AttachTradeLogin(this);
    // A session that ended without a logout (a lost connection) leaves the page as it was when it logged in:
    // it starts idle again, unless a login is on its way.
    if (m_iTradeState == ETSNone)
      m_pDlgLogin->SetLoginState(CDlgTradeLogin::KStateIdle);
  }
  SwitchPage();
}

// The page that is shown takes the keyboard focus, so the trader types into it at once; not while the
// container is hidden (inside the quote login dialog, or in the frame before it shows), where the focus
// would be taken from the window the user works in.
void CTradeContainerWnd::SwitchPage()
{
  const bool hasLoginWindow = m_pDlgLogin->GetSafeHwnd() != nullptr;
  if (IsLoggedIn())
  {
    if (hasLoginWindow)
      m_pDlgLogin->ShowWindow(SW_HIDE);
    if (m_pBidContainer && m_pBidContainer->GetSafeHwnd())
    {
      // Laid out while still hidden, so the page appears at its final size at once.
      RecalcLayout(FALSE);
      m_pBidContainer->ShowWindow(SW_SHOW);
      if (IsWindowVisible())
        if (CDlgTradeBid* bid = GetBidDialog(); bid && bid->GetSafeHwnd())
          bid->PriceEdit().SetFocus();
    }
    return;
  }
  if (m_pBidContainer && m_pBidContainer->GetSafeHwnd())
    m_pBidContainer->ShowWindow(SW_HIDE);
  // The login page has a place only while the quote login dialog drives it; a session that ends in the
  // running program starts the program again at the login dialog.
  if (m_pDlgLogin->IsEmbedded())
  {
    if (hasLoginWindow)
    {
      RecalcLayout(FALSE);
      m_pDlgLogin->ShowWindow(SW_SHOW);
      if (IsWindowVisible())
        m_pDlgLogin->FocusInput();
    }
    return;
  }
  PostRestart();
}

// The trading session is over inside the running program: it closes and starts again at the login dialog.
void CTradeContainerWnd::PostRestart()
{
  const T_TradeHostHooks& hooks = GetTradeHostHooks();
  // With no hook set the main window counts as visible and nothing happens. Only a hook that
  // answers false makes the container hide itself.
  const bool mainVisible = hooks.RequestRestart ? hooks.RequestRestart() : true;
  if (!mainVisible && GetSafeHwnd())
    Minimize();
}

// False in one case only: a session is logged in but the bid container has no window.
bool CTradeContainerWnd::HasPage() const
{
  return !IsLoggedIn() || (m_pBidContainer && m_pBidContainer->GetSafeHwnd());
}

// Null before OnCreate has made the bid container, so callers test the result.
CDlgTradeBid* CTradeContainerWnd::GetBidDialog()
{
  return m_pBidContainer ? m_pBidContainer->GetBidDialog() : nullptr;
}

bool CTradeContainerWnd::IsLoggedIn() const
{
  // m_bLoggedIn is set in OnLoginComplete, not when the login reply arrives. While the five first
  // queries are still running this is false, although the server has accepted the login.
  return Api() != nullptr && m_bLoggedIn;
}

void CTradeContainerWnd::WarnInitialPassword()
{
  MessageBox(ContainerText(L"TradeContainerWnd_1613_0", L"为保证正常交易，请修改初始密码!"), L"提示", MB_ICONWARNING);
  for (iTradeBidNotify* notify : std::vector<iTradeBidNotify*>(m_aNotifies))
    notify->OnInitialPasswordWarning();
}

// ---------------------------------------------------------------------------------------------------
// iTradeLogin

bool CTradeContainerWnd::Login(const T_TradeLoginRecord* record, iTradeLoginNotify* sink)
{
  // The logout of the previous session tells no sink.
  m_pLoginSink = nullptr;
  Logout();
  // Tested after the logout, so a call with a null sink or record still ends the running session
  // and leaves no login sink behind.
  if (!sink || !record)
    return false;
  m_pLoginSink = sink;
  // A copy is needed because Login returns before the connection stands; OnConnectResult reads
  // account and password from it later.
  m_LoginRecord = *record;

  if (!Api() && !m_Loader.Load())
  {
    NotifyLoginFailed(CString::Formatted(ContainerText(L"TradeContainerWnd_487_0", L"加载交易dll失败: %s").GetString(),
                                         m_Loader.GetErrorText()));
    return false;
  }
  Api()->SetMessageProc(&ShowTradeLibraryMessage, this);
  // The gateway's key is a setting of the data folder; without it nothing could be sent.
  const std::string key = m_strTradeKey.empty() ? T_TradeSettings::Load().TradeKey : m_strTradeKey;
  // A nonzero result ends the attempt before anything is sent. As on the other failure paths in
  // this method, the sink is told first; ResetSession, where it is needed, then takes the library
  // down again.
  if (Api()->SetTradeKey(key.c_str()) != 0)
  {
    NotifyLoginFailed(ContainerText(L"TradeContainerWnd_TradeKey", L"交易密钥设置无效, 请检查交易配置."));
    ResetSession();
    return false;
  }
  // Registered before Connect, so that the connection result finds a receiver. From here on the
  // library may call the On... methods below from its own threads.
  Api()->RegisterSpi(this);

  T_OrdrixServer server{};
  TextToField(server.host, m_LoginRecord.m_strHost);
  server.port = m_LoginRecord.m_iPort;

  // One timer covers the whole attempt: connecting, the login request and the first queries.
  // OnLoginComplete stops it on success and ResetSession on failure.
  SetTimer(KTimerLoginTimeout, KTimerPeriodLoginTimeout);
  const int result = Connect(&server);
  // A negative result means the attempt could not even be started. Whether the connection came
  // about is known only later, through the KEventConnected event.
  if (result < 0)
  {
    KillTimer(KTimerLoginTimeout);
    NotifyLoginFailed(
        CString::Formatted(ContainerText(L"TradeContainerWnd_507_0", L"交易连接: OpenServer Error(%d)").GetString(), result));
    ResetSession();
    return false;
  }
  NotifyStatusText(ContainerText(L"TradeContainerWnd_514_0", L"开始连接..."));
  // The connection result may be queued already, but it is replayed by a posted message on this
  // same thread. The state is therefore set before DispatchEvent looks at it.
  SetTradeState(ETSLoggingIn);
  return true;
}

void CTradeContainerWnd::Logout()
{
  if (m_szLogoutAccount[0])
  {
    T_OrdrixLogoutReq req{};
    CopyField(req.fund_account, m_szLogoutAccount);
    CopyField(req.language_type, GetLanguageType());
    ReqLogout(&req);
  }
  // The sink hears of the reset before the session data go and is dropped last. Login clears the
  // pointer before it calls Logout, which is how a new login avoids this call.
  if (m_pLoginSink)
    m_pLoginSink->OnLoginReset();
  ResetSession();
  m_pLoginSink = nullptr;
}

// The quiet way out: unlike Logout it sends no logout request and does not call OnLoginReset.
void CTradeContainerWnd::CloseSession()
{
  ResetSession();
  m_pLoginSink = nullptr;
  Minimize();
}

// Brings the container back to the state before a login and may be called with no session at all:
// Disconnect then returns -1 and SetTradeState finds nothing changed. The login sink is left in
// place, so a caller that is done with it clears m_pLoginSink itself.
void CTradeContainerWnd::ResetSession()
{
  if (GetSafeHwnd())
  {
    KillTimer(KTimerLoginTimeout);
    KillTimer(KTimerHeartbeat);
  }
  // Has to come before Unload, because it still calls into the library.
  Disconnect();
  // Every login loads the library afresh; its Release stops its threads before it returns.
  m_Loader.Unload();
  InitLoginInfo(m_LoginInfo);
  m_bLoggedIn = false;
  m_aFundInfoRows.clear();
  m_aFundRows.clear();
  m_aEntrustRows.clear();
  m_aDealRows.clear();
  m_aHistoryDealRows.clear();
  m_aPositionRows.clear();
  {
    // Emptied only after Unload, when the worker threads have stopped; cleared earlier, a late
    // reply of the old session could slip in and be replayed into the next one. Messages already
    // posted then find an empty queue and do nothing.
    CSingleLock lock(&m_EventsLock, TRUE);
    m_Events.clear();
  }
  // Comes last, so a sink that reacts to the change finds the rows and the login data already
  // cleared.
  SetTradeState(ETSNone);
}

void CTradeContainerWnd::SetTradeState(int state)
{
  // The new state is stored before the sinks are told, and setting the same state again tells
  // nobody. When a lost connection sets ETSNone and ResetSession sets it once more, the sinks hear
  // of it once.
  const int old = m_iTradeState;
  m_iTradeState = state;
  if (old != state)
    for (iTradeBidNotify* notify : std::vector<iTradeBidNotify*>(m_aNotifies))
      notify->OnTradeStateChanged(state, old);
}

void CTradeContainerWnd::NotifyLoginFailed(const CString& text)
{
  if (m_pLoginSink)
  {
    // The sink gets a local copy, so nothing it does to its parameter reaches the caller's text.
    // Without a sink the message goes nowhere.
    CString copy = text;
    m_pLoginSink->OnLoginFailed(copy);
  }
}

void CTradeContainerWnd::NotifyStatusText(const CString& text)
{
  if (m_pLoginSink)
  {
    CString copy = text;
    m_pLoginSink->OnStatusText(copy);
  }
}

// ---------------------------------------------------------------------------------------------------
// iTradeBid

int CTradeContainerWnd::RegisterSpi(iOrdrixSpi*)
{
  // The argument is ignored. The container is itself the receiver that Login registers with the
  // library, and it passes the replies on to the sinks added through RegisterNotify.
  return 0;
}

// This and the request methods below return -1 while no library is loaded, which callers read like
// any other negative result: not sent. A result of 0 or more says nothing about the answer, which
// comes later as an event.
int CTradeContainerWnd::Connect(const T_OrdrixServer* server) { return Api() ? Api()->Connect(server) : -1; }

int CTradeContainerWnd::Disconnect()
{
  // Falls even when no library is loaded. A disconnected event that is replayed after this is then
  // handled as a plain close and not as a lost session.
  m_bLoggedIn = false;
  if (!Api())
    return -1;
  std::memset(m_szLogoutAccount, 0, sizeof(m_szLogoutAccount));
  return Api()->Disconnect();
}

int CTradeContainerWnd::ReqHeartbeat() { return Api() ? Api()->ReqHeartbeat() : -1; }
int CTradeContainerWnd::ReqLogin(const T_OrdrixLoginReq* req) { return Api() ? Api()->ReqLogin(req) : -1; }
int CTradeContainerWnd::ReqChangePassword(const T_OrdrixChangePasswordReq* req)
{
  return Api() ? Api()->ReqChangePassword(req) : -1;
}
int CTradeContainerWnd::ReqQueryFund(const T_OrdrixQueryFundReq* req) { return Api() ? Api()->ReqQueryFund(req) : -1; }
int CTradeContainerWnd::ReqQueryFundInfo(const T_OrdrixQueryFundInfoReq* req)
{
  return Api() ? Api()->ReqQueryFundInfo(req) : -1;
}
int CTradeContainerWnd::ReqEntrust(const T_OrdrixEntrustReq* req) { return Api() ? Api()->ReqEntrust(req) : -1; }
int CTradeContainerWnd::ReqCancelEntrust(const T_OrdrixCancelEntrustReq* req)
{
  return Api() ? Api()->ReqCancelEntrust(req) : -1;
}
int CTradeContainerWnd::ReqQueryEntrusts(const T_OrdrixQueryEntrustsReq* req)
{
  return Api() ? Api()->ReqQueryEntrusts(req) : -1;
}
int CTradeContainerWnd::ReqQueryDeals(const T_OrdrixQueryDealsReq* req) { return Api() ? Api()->ReqQueryDeals(req) : -1; }
int CTradeContainerWnd::ReqQueryHistoryDeals(const T_OrdrixQueryHistoryDealsReq* req)
{
  return Api() ? Api()->ReqQueryHistoryDeals(req) : -1;
}
int CTradeContainerWnd::ReqQueryPositions(const T_OrdrixQueryPositionsReq* req)
{
  return Api() ? Api()->ReqQueryPositions(req) : -1;
}
int CTradeContainerWnd::ReqQueryOrderPasswordFlag(const T_OrdrixOrderPasswordFlagReq* req)
{
  return Api() ? Api()->ReqQueryOrderPasswordFlag(req) : -1;
}
int CTradeContainerWnd::ReqLogout(const T_OrdrixLogoutReq* req) { return Api() ? Api()->ReqLogout(req) : -1; }
int CTradeContainerWnd::SetTradeKey(const char* keyHex) { return Api() ? Api()->SetTradeKey(keyHex) : -1; }
void CTradeContainerWnd::SetTimeouts(int replySeconds, int bodySeconds)
{
  if (Api())
    Api()->SetTimeouts(replySeconds, bodySeconds);
}
int CTradeContainerWnd::CheckTimeouts() { return Api() ? Api()->CheckTimeouts() : 0; }
void CTradeContainerWnd::SetClock(OrdrixClockProc clock, void* context)
{
  if (Api())
    Api()->SetClock(clock, context);
}

void CTradeContainerWnd::SetMessageProc(OrdrixMessageProc proc, void* context)
{
  if (Api())
    Api()->SetMessageProc(proc, context);
}

// Null and repeated registrations are ignored, so a sink is called once per event, in the order of
// registration, and a single UnregisterNotify removes it. The list does not own its sinks; they
// have to unregister before they are destroyed.
void CTradeContainerWnd::RegisterNotify(iTradeBidNotify* notify)
{
  if (notify && std::find(m_aNotifies.begin(), m_aNotifies.end(), notify) == m_aNotifies.end())
    m_aNotifies.push_back(notify);
}

void CTradeContainerWnd::UnregisterNotify(iTradeBidNotify* notify)
{
  auto it = std::find(m_aNotifies.begin(), m_aNotifies.end(), notify);
  if (it != m_aNotifies.end())
    m_aNotifies.erase(it);
}

CMerch* CTradeContainerWnd::FindMerchByStockCode(const wchar_t* code)
{
  const T_TradeHostHooks& hooks = GetTradeHostHooks();
  // A null result can therefore also mean that the host has set no lookup hook.
  if (!code || !hooks.FindMerchByCode)
    return nullptr;
  CString stripped;
  StripMarketSuffix(CString(code), stripped);
  return hooks.FindMerchByCode(stripped);
}

void CTradeContainerWnd::GetLoginInfo(T_OrdrixLoginInfo* out)
{
  if (out)
    *out = m_LoginInfo;
}

// Returns string literals, so the pointer stays valid. Languages other than the two Chinese ones
// are all sent as "0".
const char* CTradeContainerWnd::GetLanguageType()
{
  switch (CLanguage::Instance()->GetLanguageId())
  {
  case CLanguage::LANGUAGE_TRADITIONAL_CHINESE:
    return "2";
  case CLanguage::LANGUAGE_SIMPLIFIED_CHINESE:
    return "1";
  default:
    return "0";
  }
}

// Only stored here; SendQueryEntrusts sends it as position_str with its next request.
void CTradeContainerWnd::SetEntrustsPositionStr(const char* text) { CopyField(m_szEntrustsPositionStr, text); }
void CTradeContainerWnd::SetDealsPositionStr(const char* text) { CopyField(m_szDealsPositionStr, text); }
void CTradeContainerWnd::SetHistoryDealsPositionStr(const char* text) { CopyField(m_szHistoryDealsPositionStr, text); }
void CTradeContainerWnd::SetPositionsPositionStr(const char* text) { CopyField(m_szPositionsPositionStr, text); }

// ---------------------------------------------------------------------------------------------------
// iOrdrixSpi: library worker threads. Copy, queue, post; nothing else is touched here.

void CTradeContainerWnd::Enqueue(int kind, const T_OrdrixRspStatus* status, const void* data, size_t size)
{
  // The event owns copies of the status and the bytes, so the replay needs none of the library's
  // memory. That matters because the library may have been unloaded between the callback and a
  // later use.
  T_SpiEvent event;
  event.m_iKind = kind;
  event.m_Status = status ? *status : FreshStatus();
  if (data && size)
    event.m_aData.assign(static_cast<const char*>(data), static_cast<const char*>(data) + size);
  {
    // Held just for the push. The post below happens outside the lock, so the UI thread never
    // wakes up to a lock that is still taken by this call.
    CSingleLock lock(&m_EventsLock, TRUE);
    m_Events.push_back(std::move(event));
  }
  // Posted after the push; the other way round the message could be handled while the queue is
  // still empty, and the event would lie there until the next one. The handle is loaded once, so
  // the test and the post see the same value.
  if (HWND hWnd = m_hWndEvents.load())
    ::PostMessage(hWnd, KMsgSpiEvents, 0, 0);
}

// Only the rows the record type describes are copied, whatever row size the status claims.
template <class Row>
void CTradeContainerWnd::EnqueueRows(int kind, const T_OrdrixRspStatus* status, const Row* rows)
{
  // Null rows, a null status or a count of 0 or less gives no data, but the event is queued all
  // the same: the sinks and the login sequence need the status too.
  const size_t count = (rows && status && status->rowCount > 0) ? (size_t)status->rowCount : 0;
  Enqueue(kind, status, rows, count * sizeof(Row));
}

void CTradeContainerWnd::OnConnected(bool ok)
{
  // The connection result has no status record of its own, so it travels as a single data byte
  // that DispatchEvent turns back into a bool.
  const char result = ok ? 1 : 0;
  Enqueue(KEventConnected, nullptr, &result, 1);
}
void CTradeContainerWnd::OnDisconnected() { Enqueue(KEventDisconnected, nullptr, nullptr, 0); }
void CTradeContainerWnd::OnRspHeartbeat(const T_OrdrixRspStatus* status) { Enqueue(KEventHeartbeat, status, nullptr, 0); }
void CTradeContainerWnd::OnRspLogin(const T_OrdrixRspStatus* status, const T_OrdrixLoginInfo* info)
{
  // The login data are a single record whatever rowCount says, so this goes to Enqueue directly
  // and not through EnqueueRows.
  Enqueue(KEventLogin, status, info, info ? sizeof(*info) : 0);
}
void CTradeContainerWnd::OnRspChangePassword(const T_OrdrixRspStatus* status, const T_OrdrixResultText* result)
{
  EnqueueRows(KEventChangePassword, status, result);
}
void CTradeContainerWnd::OnRspQueryFund(const T_OrdrixRspStatus* status, const T_OrdrixFundRow* rows)
{
  EnqueueRows(KEventQueryFund, status, rows);
}
void CTradeContainerWnd::OnRspQueryFundInfo(const T_OrdrixRspStatus* status, const T_OrdrixFundInfoRow* rows)
{
  EnqueueRows(KEventQueryFundInfo, status, rows);
}
void CTradeContainerWnd::OnRspEntrust(const T_OrdrixRspStatus* status, const T_OrdrixEntrustNo* entrust)
{
  EnqueueRows(KEventEntrust, status, entrust);
}
void CTradeContainerWnd::OnRspCancelEntrust(const T_OrdrixRspStatus* status, const T_OrdrixResultText* result)
{
  EnqueueRows(KEventCancelEntrust, status, result);
}
void CTradeContainerWnd::OnRspQueryEntrusts(const T_OrdrixRspStatus* status, const T_OrdrixEntrustRow* rows)
{
  EnqueueRows(KEventQueryEntrusts, status, rows);
}
void CTradeContainerWnd::OnRspQueryDeals(const T_OrdrixRspStatus* status, const T_OrdrixDealRow* rows)
{
  EnqueueRows(KEventQueryDeals, status, rows);
}
void CTradeContainerWnd::OnRspQueryHistoryDeals(const T_OrdrixRspStatus* status, const T_OrdrixHistoryDealRow* rows)
{
  EnqueueRows(KEventQueryHistoryDeals, status, rows);
}
void CTradeContainerWnd::OnRspQueryPositions(const T_OrdrixRspStatus* status, const T_OrdrixPositionRow* rows)
{
  EnqueueRows(KEventQueryPositions, status, rows);
}
void CTradeContainerWnd::OnRspQueryOrderPasswordFlag(const T_OrdrixRspStatus* status, const T_OrdrixOrderPasswordFlag* flag)
{
  EnqueueRows(KEventOrderPasswordFlag, status, flag);
}
void CTradeContainerWnd::OnRspLogout(const T_OrdrixRspStatus* status, const T_OrdrixResultText* result)
{
  EnqueueRows(KEventLogout, status, result);
}

// ---------------------------------------------------------------------------------------------------
// Replay on the UI thread

int CTradeContainerWnd::GetQueuedEventCount()
{
  CSingleLock lock(&m_EventsLock, TRUE);
  return (int)m_Events.size();
}

// Handles at most KEventsPerMessage events per message, so a burst of replies leaves the message
// loop room for input and painting. Enqueue posts one message per event, so events left over have
// messages of their own on the way.
LRESULT CTradeContainerWnd::OnSpiEvents(WPARAM, LPARAM)
{
  for (int i = 0; i < KEventsPerMessage; ++i)
  {
    T_SpiEvent event;
    {
      // Released before the dispatch, which may open a message box or reach ResetSession. That
      // takes this lock itself and waits for the library's threads to stop, and one of those might
      // be waiting for the lock in Enqueue.
      CSingleLock lock(&m_EventsLock, TRUE);
      if (m_Events.empty())
        break;
      event = std::move(m_Events.front());
      m_Events.pop_front();
    }
    DispatchEvent(event);
    // The test is essential. When the connected event of a login arrives the set may still be
    // empty, and OnReplyDone would take that for a finished login before the server had answered.
    if (!m_setPendingReplies.empty())
      OnReplyDone(event.m_iKind);
    // A reply with status -1 and error number -1 ends the session.
    if (event.m_iKind != KEventConnected && event.m_iKind != KEventDisconnected && event.m_Status.status == -1 &&
        event.m_Status.errorNo == -1)
    {
      // OnConnectionError resets the session and empties the queue, so the loop stops here. The
      // connected and disconnected events are left out of the test above because DispatchEvent
      // deals with their failures itself.
      SetTradeState(ETSNone);
      OnConnectionError(event.m_Status);
      break;
    }
  }
  return 0;
}

void CTradeContainerWnd::DispatchEvent(const T_SpiEvent& event)
{
  const T_OrdrixRspStatus* status = &event.m_Status;
  const std::vector<iTradeBidNotify*> notifies = m_aNotifies;
  // Decided once, before any handler runs, so progress texts go out only for replies that belong
  // to a login attempt and only when someone listens.
  const bool loggingIn = m_iTradeState == ETSLoggingIn && m_pLoginSink;
  switch (event.m_iKind)
  {
  case KEventConnected:
    OnConnectResult(!event.m_aData.empty() && event.m_aData[0] != 0);
    break;
  case KEventDisconnected:
    // While logged in, a lost connection is an error the user has to see. Before that, or after
    // Disconnect has cleared the flag, it is only reported as closed.
    if (m_bLoggedIn)
    {
      SetTradeState(ETSNone);
      OnConnectionError(event.m_Status);
    }
    else
      OnConnectionClosed();
    break;
  case KEventHeartbeat:
    for (iTradeBidNotify* n : notifies)
      n->OnRspHeartbeat(status);
    break;
  case KEventLogin:
    OnLoginReply(event.m_Status, event.m_aData);
    break;
  case KEventChangePassword:
    OnChangePasswordReply(event.m_Status, event.m_aData);
    break;
  case KEventQueryFund:
    // In this and the other query cases the cached rows are replaced before the sinks are called,
    // so a sink that reads the container's list sees the new rows. A failed reply empties the
    // list, yet the sinks still receive its status.
    ReplaceRows(m_aFundRows, event);
    if (loggingIn)
      NotifyStatusText(ContainerText(L"TradeContainerWnd_1365_0", L"返回用户信息."));
    for (iTradeBidNotify* n : notifies)
      n->OnRspQueryFund(status, RowsOf<T_OrdrixFundRow>(event));
    break;
  case KEventQueryFundInfo:
    ReplaceRows(m_aFundInfoRows, event);
    if (loggingIn)
      NotifyStatusText(ContainerText(L"TradeContainerWnd_1391_0", L"返回资金信息."));
    for (iTradeBidNotify* n : notifies)
      n->OnRspQueryFundInfo(status, RowsOf<T_OrdrixFundInfoRow>(event));
    break;
  case KEventQueryEntrusts:
    ReplaceRows(m_aEntrustRows, event);
    if (loggingIn)
      NotifyStatusText(ContainerText(L"TradeContainerWnd_1494_0", L"返回买卖信息."));
    for (iTradeBidNotify* n : notifies)
      n->OnRspQueryEntrusts(status, RowsOf<T_OrdrixEntrustRow>(event));
    break;
  case KEventQueryDeals:
    ReplaceRows(m_aDealRows, event);
    if (loggingIn)
      NotifyStatusText(ContainerText(L"TradeContainerWnd_1521_0", L"返回成交信息."));
    for (iTradeBidNotify* n : notifies)
      n->OnRspQueryDeals(status, RowsOf<T_OrdrixDealRow>(event));
    break;
  case KEventQueryPositions:
    ReplaceRows(m_aPositionRows, event);
    if (loggingIn)
      NotifyStatusText(ContainerText(L"TradeContainerWnd_1547_0", L"返回持仓信息."));
    for (iTradeBidNotify* n : notifies)
      n->OnRspQueryPositions(status, RowsOf<T_OrdrixPositionRow>(event));
    break;
  case KEventQueryHistoryDeals:
    ReplaceRows(m_aHistoryDealRows, event);
    for (iTradeBidNotify* n : notifies)
      n->OnRspQueryHistoryDeals(status, RowsOf<T_OrdrixHistoryDealRow>(event));
    break;
  case KEventEntrust:
    for (iTradeBidNotify* n : notifies)
      n->OnRspEntrust(status, RowsOf<T_OrdrixEntrustNo>(event));
    // A successful reply that carries a record triggers a refresh of orders, deals, positions and
    // funds. A rejected order sends no queries. The sinks have seen the reply before the requests
    // go out.
    if (status->status == 0 && status->rowCount > 0 && !event.m_aData.empty())
      SendFollowUpQueries(true);
    break;
  case KEventCancelEntrust:
    for (iTradeBidNotify* n : notifies)
      n->OnRspCancelEntrust(status, RowsOf<T_OrdrixResultText>(event));
    if (status->status == 0 && status->rowCount > 0 && !event.m_aData.empty())
      SendFollowUpQueries(false);
    break;
  case KEventOrderPasswordFlag:
    if (loggingIn)
      NotifyStatusText(L"返回是否开启下单密码校验.");
    for (iTradeBidNotify* n : notifies)
      n->OnRspQueryOrderPasswordFlag(status, RowsOf<T_OrdrixOrderPasswordFlag>(event));
    break;
  case KEventLogout:
    for (iTradeBidNotify* n : notifies)
      n->OnRspLogout(status, RowsOf<T_OrdrixResultText>(event));
    std::memset(m_szLogoutAccount, 0, sizeof(m_szLogoutAccount));
    break;
  default:
    break;
  }
}

void CTradeContainerWnd::OnConnectResult(bool ok)
{
  if (ok)
  {
    // Runs from the connection on, not from the login, so the heartbeat also covers the time in
    // which the first queries are answered.
    SetTimer(KTimerHeartbeat, KTimerPeriodHeartbeat);
    NotifyStatusText(ContainerText(L"TradeContainerWnd_1187_0", L"服务器已连接."));
    // With an empty account the connection is made but no login request follows.
    if (!m_LoginRecord.m_strAccount.IsEmpty())
    {
      T_OrdrixLoginReq req{};
      TextToField(req.account, m_LoginRecord.m_strAccount);
      TextToField(req.password, m_LoginRecord.m_strPassword);
      TextToField(req.account_type, m_LoginRecord.m_strAccountType);
      CopyField(req.language_type, GetLanguageType());
      const int sent = ReqLogin(&req);
      std::memset(req.password, 0, sizeof(req.password));
      if (sent >= 0)
        NotifyStatusText(ContainerText(L"TradeContainerWnd_1199_0", L"发送登录包...成功."));
      else
      {
        NotifyLoginFailed(ContainerText(L"TradeContainerWnd_1206_0", L"发送登录包...失败!"));
        ResetSession();
      }
    }
  }
  else
  {
    KillTimer(KTimerHeartbeat);
    if (m_pLoginSink)
    {
      NotifyLoginFailed(ContainerText(L"TradeContainerWnd_1217_0", L"服务器连接失败."));
      ResetSession();
    }
  }
  // Told last, when the login request has gone out or the failed session has been reset.
  for (iTradeBidNotify* n : std::vector<iTradeBidNotify*>(m_aNotifies))
    n->OnConnected(ok);
}

void CTradeContainerWnd::OnLoginReply(const T_OrdrixRspStatus& status, const std::vector<char>& data)
{
  // Null when the reply is too short for a whole record; the sinks then get the status without
  // login data, and m_LoginInfo keeps what it had.
  const T_OrdrixLoginInfo* info =
      data.size() >= sizeof(T_OrdrixLoginInfo) ? reinterpret_cast<const T_OrdrixLoginInfo*>(data.data()) : nullptr;
  if (status.status == 0 && info)
  {
    // Stored before the queries below, which take their branch and account numbers from it.
    m_LoginInfo = *info;
    m_iMustChangePassword = info->modify_password;
  }
  // Sinks hear of a refused login as well, and do so before OnConnectionError resets the session.
  for (iTradeBidNotify* n : std::vector<iTradeBidNotify*>(m_aNotifies))
    n->OnRspLogin(&status, info);
  if (status.status != 0)
  {
    OnConnectionError(status);
    return;
  }
  // The login is complete once each of these five kinds has been answered, in whatever order. The
  // set is filled before the first request goes out. If a request cannot be sent, its reply never
  // comes and the login timer ends the attempt.
  m_setPendingReplies = {KEventQueryFundInfo, KEventQueryFund, KEventQueryEntrusts, KEventQueryDeals,
                         KEventQueryPositions};
  SendQueryFundInfo();
  SendQueryFund(true);
  SendQueryEntrusts(true);
  SendQueryDeals();
  SendQueryPositions();
  OnReplyDone(0);
}

void CTradeContainerWnd::SendQueryFundInfo()
{
  T_OrdrixQueryFundInfoReq req;
  // The record is declared without an initialiser, so this call has to come before the fields are
  // set. The other Send methods follow the same order.
  InitQueryFundInfoRequest(req);
  CopyField(req.branch_no, m_LoginInfo.branch_no);
  CopyField(req.fund_account, m_LoginInfo.fund_account);
  CopyField(req.language_type, GetLanguageType());
  ReqQueryFundInfo(&req);
}

void CTradeContainerWnd::SendQueryFund(bool withExchangeType)
{
  T_OrdrixQueryFundReq req;
  InitQueryFundRequest(req);
  CopyField(req.branch_no, m_LoginInfo.branch_no);
  CopyField(req.fund_account, m_LoginInfo.fund_account);
  CopyField(req.money_type, "2");
  // Sent with the login's query only; the refresh after an order or a cancellation leaves the
  // field as InitQueryFundRequest set it.
  if (withExchangeType)
    CopyField(req.exchange_type, GetExchangeType());
  ReqQueryFund(&req);
}

void CTradeContainerWnd::SendQueryEntrusts(bool withLanguage)
{
  T_OrdrixQueryEntrustsReq req;
  InitQueryEntrustsRequest(req);
  CopyField(req.branch_no, m_LoginInfo.branch_no);
  CopyField(req.fund_account, m_LoginInfo.fund_account);
  CopyField(req.query_direction, "0");
  req.request_num = 0;
  CopyField(req.position_str, m_szEntrustsPositionStr);
  if (withLanguage)
    CopyField(req.language_type, GetLanguageType());
  ReqQueryEntrusts(&req);
}

void CTradeContainerWnd::SendQueryDeals()
{
  T_OrdrixQueryDealsReq req;
  InitQueryDealsRequest(req);
  CopyField(req.branch_no, m_LoginInfo.branch_no);
  CopyField(req.fund_account, m_LoginInfo.fund_account);
  CopyField(req.client_id, m_LoginInfo.client_id);
  CopyField(req.query_direction, "0");
  CopyField(req.query_mode, "0");
  req.request_num = 0;
  CopyField(req.position_str, m_szDealsPositionStr);
  CopyField(req.language_type, GetLanguageType());
  ReqQueryDeals(&req);
}

void CTradeContainerWnd::SendQueryPositions()
{
  T_OrdrixQueryPositionsReq req;
  InitQueryPositionsRequest(req);
  CopyField(req.branch_no, m_LoginInfo.branch_no);
  CopyField(req.fund_account, m_LoginInfo.fund_account);
  CopyField(req.query_direction, "0");
  CopyField(req.query_mode, "0");
  req.request_num = 0;
  CopyField(req.position_str, m_szPositionsPositionStr);
  CopyField(req.language_type, GetLanguageType());
  ReqQueryPositions(&req);
}

// After an order (301) the order query goes without language_type; after a cancellation (302) with it.
void CTradeContainerWnd::SendFollowUpQueries(bool afterEntrust)
{
  // These are the same five queries as at login, but OnReplyDone ignores their replies once the
  // state has left ETSLoggingIn, so they only refresh the rows and the sinks.
  SendQueryEntrusts(!afterEntrust);
  SendQueryDeals();
  SendQueryPositions();
  SendQueryFundInfo();
  SendQueryFund(false);
}

// Counts a reply by its kind alone, so a query that failed counts as answered too, and a second
// reply of the same kind changes nothing. With fund info, funds, orders and deals answered, only
// the positions are left, and their reply completes the login.
void CTradeContainerWnd::OnReplyDone(int kind)
{
  if (m_iTradeState != ETSLoggingIn)
    return;
  m_setPendingReplies.erase(kind);
  if (m_setPendingReplies.empty())
    OnLoginComplete();
}

void CTradeContainerWnd::OnLoginComplete()
{
  // Stopped first, since a timeout that fired after this would reset a working session.
  KillTimer(KTimerLoginTimeout);
  // Set before the sink and SwitchPage are called, because IsLoggedIn decides which page is shown.
  m_bLoggedIn = true;
  if (m_pLoginSink)
    m_pLoginSink->OnLoginDone();
  SetTradeState(ETSLoggedIn);
  SwitchPage();
  if (CDlgTradeBid* bid = GetBidDialog())
    bid->OnTradeLoggedIn();
  if (m_pDlgLogin->IsEmbedded())
  {
    const T_TradeHostHooks& hooks = GetTradeHostHooks();
    if (hooks.ShowLoginStatus)
      hooks.ShowLoginStatus(ContainerText(L"TradeLogin_2", L"正在进行webservice认证..."));
    // The login page gives up its place here. If the session ends later, SwitchPage asks for a
    // restart instead of showing the page, and OnConnectionError uses a message box instead of the
    // sink.
    m_pDlgLogin->SetEmbedded(0);
    if (hooks.StartWebServiceLogin)
      hooks.StartWebServiceLogin();
  }
}

void CTradeContainerWnd::OnChangePasswordReply(const T_OrdrixRspStatus& status, const std::vector<char>& data)
{
  if (status.errorNo != 0)
    MessageBox(FieldToText(status.text), ContainerText(L"TradeContainerWnd_1610_0", L"错误"), MB_ICONERROR);
  else
  {
    MessageBox(ContainerText(L"TradeContainerWnd_1612_0", L"修改密码成功，请重新登录!"), ContainerText(L"TradeContainerWnd_1611_0", L"提示"),
               MB_ICONWARNING);
    // The old session is dropped because the user has to log in again with the new password.
    ResetSession();
    PostRestart();
  }
  // The bytes belong to the event that OnSpiEvents has moved out of the queue, so they are still
  // there although ResetSession may just have cleared m_Events.
  const T_OrdrixResultText* rows =
      data.size() >= sizeof(T_OrdrixResultText) ? reinterpret_cast<const T_OrdrixResultText*>(data.data()) : nullptr;
  for (iTradeBidNotify* n : std::vector<iTradeBidNotify*>(m_aNotifies))
    n->OnRspChangePassword(&status, rows);
}

// Ends the session for a refused login, a lost connection and a timeout alike. The text comes from
// the status, or is a general one when that is empty. It goes to the login sink while the login
// page is embedded and to a message box otherwise.
void CTradeContainerWnd::OnConnectionError(const T_OrdrixRspStatus& status)
{
  CString text = FieldToText(status.text);
  if (text.IsEmpty())
    text = ContainerText(L"TradeContainerWnd_1602_0", L"交易连接发生错误，请重新登录！");
  if (m_pDlgLogin->IsEmbedded() && m_pLoginSink)
    NotifyLoginFailed(text);
  else
    MessageBox(text, ContainerText(L"TradeContainerWnd_1610_0", L"错误"), MB_ICONERROR);
  ResetSession();
  // A login page already in view is left alone, since ShowTradePage would put it back to its idle
  // state.
  if (!m_pDlgLogin->GetSafeHwnd() || !m_pDlgLogin->IsWindowVisible())
    ShowTradePage();
}

void CTradeContainerWnd::OnConnectionClosed()
{
  KillTimer(KTimerHeartbeat);
  for (iTradeBidNotify* n : std::vector<iTradeBidNotify*>(m_aNotifies))
    n->OnDisconnected();
  if (m_pLoginSink)
  {
    NotifyLoginFailed(ContainerText(L"TradeContainerWnd_1246_0", L"服务器连接已关闭."));
    ResetSession();
  }
  // Without a login sink ResetSession has not run, so the flag and the account are cleared here as
  // well.
  m_bLoggedIn = false;
  std::memset(m_szLogoutAccount, 0, sizeof(m_szLogoutAccount));
}

void CTradeContainerWnd::OnTimer(UINT_PTR nIDEvent)
{
  switch (nIDEvent)
  {
  case KTimerHeartbeat:
    ReqHeartbeat();
    break;
  case KTimerLoginTimeout:
  {
    // A window timer repeats until it is killed, and this one should report the timeout once.
    KillTimer(KTimerLoginTimeout);
    T_OrdrixRspStatus status = FreshStatus();
    // Together with the status of -1 this gives the same pair by which OnSpiEvents recognises the
    // end of a session, so a timeout looks like one the server reported.
    status.errorNo = -1;
    TextToField(status.text, ContainerText(L"TradeContainerWnd_607_0", L"登录超时，请重新尝试."));
    OnConnectionError(status);
    break;
  }
  case 101: case 102: case 103: case 104: case 105:
    KillTimer(nIDEvent);
    break;
  default:
    CWnd::OnTimer(nIDEvent);
    break;
  }
}
