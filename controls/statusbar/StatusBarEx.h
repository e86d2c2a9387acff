#pragma once
// CStatusBarEx: the status bar at the bottom of the main frame. It paints over its indicator panes a row of
// its own panes, left to right: three index tickers that rotate through four groups of three merchandise,
// the server clock, a scrolling strip of the organisation's announcements, and three 25-pixel icons
// (recent merchandise, alarms, network state) on the right.
//
// Data: the tickers' merchandise are resolved in the data hub's model and subscribed there; the frame calls
// RefreshTickers for every merged price of them (its message 0x501) and the hub calls OnGeneralNormalUpdate,
// OnLongTimeNoData and OnConnectionNotSmooth. The ticker records live in "StatusBarMerch.xml" of the
// user's configuration folder. Everything else the bar reads or opens goes through T_StatusBarEnv, whose
// members may be empty (that part is then missing); the main frame fills it.
//
// Painting: OnPaint draws the panes its repaint reaches from the state; the 75 ms tick advances the state
// (clock text, connection tip, announcement scroll) and invalidates only the panes that changed, so the
// backing store keeps the others.
//
// Runs on the UI thread. OnUserData is called on the authentication client's worker thread and only posts
// message 1622 to the bar.

#include <array>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

#include "controls/statusbar/StatusBarAlarms.h"
#include "libs/passgate/Passgate.h"
#include "model/GmtTime.h"
#include "model/MmiCommExtend.h"
#include "platform/core/String.h"
#include "platform/gui/Font.h"
#include "platform/gui/StatusBar.h"

class CViewData;
class CMerch;
class CMerchManager;
class CDC;
class CXTipWnd;

// One quote or news connection as the network tip lists it.
struct T_StatusConnection
{
  BOOL m_bConnected = FALSE;
  int m_iAuthState = 2;  // quote: 0 authenticated, 1 authenticating, 2 not authenticated
  unsigned long m_ulSeconds = 0;
  CString m_StrAddress;
  int m_iPort = 0;
};

// What the bar needs of the frame, the document and the application.
struct T_StatusBarEnv
{
  std::function<CViewData*()> GetViewData;
  // FALSE while the main window is not the main frame (the tip is then not rebuilt).
  std::function<BOOL()> IsMainFrame;
  std::function<void(std::vector<T_StatusConnection>& out)> GetQuoteConnections;
  std::function<void(std::vector<T_StatusConnection>& out)> GetNewsConnections;
  std::function<BOOL()> IsFrameMinimized;
  // Bit 1: quote servers wanted, bit 2: news servers wanted (the frame's connect and disconnect commands).
  std::function<int()> GetConnectSwitches;
  // The system configuration's "promptnet" switch (empty: on).
  std::function<int()> GetPromptNet;
  std::function<CString()> GetWelcomeWord;
  std::function<CString()> GetAppName;
  // The authentication client (user-data requests), null without one.
  std::function<auth::iPassgate*()> GetPassgate;
  // Switches the active view to the merchandise; FALSE when there is no active view.
  std::function<BOOL(CMerch* merch)> OpenMerchInActiveView;
  // A colour of the face scheme by its index (an unchanged ticker is drawn in colour 6); empty: black.
  std::function<COLORREF(int index)> GetFaceSysColor;
  std::function<void()> ShowRecentMerchWindow;
  // The keyboard wizard closed: the frame's wizard has no owner any more (mode 6).
  std::function<void()> ReleaseKeyboardWizard;
  std::function<void(BOOL show)> ShowAlarmWindow;
  // The alarm centre of the data hub, null without one (the alarm pane then stays empty).
  std::function<IStatusBarAlarms*()> GetAlarms;
  // The settings dialog's choice of one merchandise (null when cancelled). Empty: "修改当前" does nothing.
  std::function<CMerch*(CWnd* parent)> ChooseMerch;
  // The browser dialog: caption, address, text.
  std::function<void(const CString& title, const CString& url, const CString& text)> ShowBrowser;
  // Balloons (default: CloseAllBalloonMsg, then ShowBalloonMsg) and the closing request alone.
  std::function<void(const CString& title, const CString& text, int kind, CPoint screen)> ShowBalloon;
  std::function<void()> CloseBalloons;
  // The settings dialog (default: CDlgStatusSetting modal); IDOK or IDCANCEL.
  std::function<INT_PTR(class CDlgStatusSetting& dlg)> RunSettingDialog;
};

class CStatusBarEx : public CStatusBar, public iAuthUserDataNotify, public IStatusBarAlarmSink
{
public:
  static constexpr int kTickerCount = 12;
  static constexpr int kBarHeight = 20;
  static constexpr int kIconPaneWidth = 25;
  static constexpr int kClockPaneWidth = 60;
  static constexpr int kMaxTickerWidth = 260;
  static constexpr int kDefaultRotationSeconds = 5;
  // Timers.
  static constexpr UINT_PTR kTimerTick = 452136;
  static constexpr UINT kTickMs = 75;
  static constexpr UINT_PTR kTimerRotate = 45215;
  static constexpr UINT_PTR kTimerUserData = 452137;
  static constexpr UINT kUserDataMs = 540000;
  // Messages.
  static constexpr UINT kMsgHotKey = 0x500;
  static constexpr UINT kMsgWizardClosed = 0x537;
  static constexpr UINT kMsgAdvertData = 1622;
  // The organisation data id of the announcements: the one the login asks the authentication service for.
  static constexpr const char* kAdvertOrgDataId = "2002";
  // Colours.
  static constexpr COLORREF kRiseColor = RGB(236, 27, 35);
  static constexpr COLORREF kFallColor = RGB(0, 128, 0);
  static constexpr COLORREF kAmountColor = RGB(0, 160, 160);
  static constexpr COLORREF kSeparatorColor = RGB(170, 170, 170);
  static constexpr COLORREF kAdTextColor = RGB(100, 0, 200);

  struct T_StatusPane
  {
    CRect m_rect;
    CStatusBarEx* m_pOwner = nullptr;
    CString m_StrName;
    std::array<CString, 3> m_aValues;  // tickers: price, change, amount
  };

  struct T_StatusMerch
  {
    T_StatusMerch();
    T_StatusMerch(const CString& name, int market, const CString& code, int hide = 0);
    CString m_StrName;
    int m_iMarketId = 0;
    CString m_StrCode;
    int m_iHide = 0;
    CMerch* m_pMerch = nullptr;  // resolved in the hub's model, never stored
  };

  struct T_OrgAdvertisement
  {
    CString m_StrTitle;
    CString m_StrUrl;
    CString m_StrText;
    int m_iIndex = 0;
  };

  struct T_OrgAdvRect
  {
    CRect m_rect;
    int m_iIndex = -1;
  };

  CStatusBarEx();
  explicit CStatusBarEx(T_StatusBarEnv env);
  ~CStatusBarEx() override;

  T_StatusBarEnv& GetEnv() { return m_Env; }

  // Creates the window (indicators 0xE701-0xE703 are the caller's SetIndicators).
  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT nID = AFX_IDW_STATUS_BAR) override;
  void StartTimers();

  // ---- tickers ----
  // The process-wide defaults (names from the language table).
  static const std::array<T_StatusMerch, kTickerCount>& GetDefaultRecords();
  virtual BOOL ReloadDefaultNames();
  void RefreshTickers();
  void SetTickerRecord(int index, const T_StatusMerch& record);
  void OpenTickerMerch(int index);
  // The file in the configuration folder (nothing without a data hub), and the same for a given path.
  void LoadTickerFile();
  void SaveTickerFile();
  BOOL LoadTickerFileFrom(const CString& path);
  BOOL SaveTickerFileTo(const CString& path) const;
  void OnGeneralNormalUpdate();
  // One rotation step (timer 45215).
  void RotateGroup();
  // The group after `group` whose first record is shown; 4 when every group is hidden.
  static int NextShownGroup(int group, const std::array<T_StatusMerch, kTickerCount>& records);
  // The three value texts of a merchandise (price, change, amount); old texts are kept where the rules say.
  static void ComputeTickerTexts(CMerch* merch, const CMerchManager* model, std::array<CString, 3>& texts);
  // The direction a change text draws: 1 up, 0 flat, -1 down.
  static int ChangeDirection(const CString& change);
  const std::array<T_StatusMerch, kTickerCount>& GetRecords() const { return m_aRecords; }
  std::array<T_StatusMerch, kTickerCount>& Records() { return m_aRecords; }
  const T_StatusPane& GetTickerPane(int i) const { return m_aTickerPanes[i]; }
  int GetCurrentGroup() const { return m_iCurrentGroup; }
  void SetCurrentGroup(int group) { m_iCurrentGroup = group; }
  int GetRotationSeconds() const { return m_iRotationSeconds; }
  void SetRotationSeconds(int seconds) { m_iRotationSeconds = seconds; }
  BOOL AreTickersDirty() const { return m_bTickersDirty; }
  void ClearTickersDirty() { m_bTickersDirty = FALSE; }
  // Subscribes the resolved merchandise at the hub and asks for their prices.
  void SubscribeTickers();

  // ---- connection, clock and alarm ----
  void BuildConnectionTip();
  static CString FormatDuration(unsigned long seconds);
  void OnLongTimeNoData(BOOL on);
  void OnConnectionNotSmooth(BOOL on);
  // A link the program replaced on its own: a quote link whose session the server ended goes to the next
  // server, a news link that stalled connects again. A balloon at the network pane says so; the tip keeps
  // the text until the next connection summary.
  enum E_LinkReplaced
  {
    ELRQuoteSessionEnded = 0,
    ELRNewsStalled = 1
  };
  void OnLinkReplaced(E_LinkReplaced why);
  // A notice of another of the program's connections (the data recorder's database): a balloon at the network
  // pane, with a warning icon while the connection is lost; the tip keeps the text until the next summary.
  void ShowConnectionNotice(const CString& title, const CString& text, BOOL bWarning);
  void UpdateClockText();
  // The hub's server time as the fields of the market's clock ("本地时间") or of Greenwich time, whatever the
  // machine's zone (the machine's clock on the market's scale while no server time is known); and the text of
  // the clock pane's balloon, both of them.
  static void ServerTimeFields(CGmtTime server, BOOL bLocal, struct tm& fields);
  static CString TimeBalloonText(CGmtTime server);
  void ShowAlarmWindow(BOOL show);
  // The alarm centre's notices: the pane follows the on switch; a hit gives a balloon at the pane when the
  // centre prompts in the status bar.
  void OnAlarmSwitched() override;
  void OnAlarmHit(const CString& name, const CString& text) override;
  // 1 alarms on, 2 off; -1 without an alarm centre (the pane stays empty).
  int GetAlarmIcon() const;
  // The network pane's icon: 3 while a quote link is up, 4 while none is.
  int NetworkIcon() const { return m_bQuoteConnected ? 3 : 4; }
  void OnFrameTimer() {}
  const CString& GetNetworkTip() const { return m_StrNetworkTip; }
  BOOL IsQuoteConnected() const { return m_bQuoteConnected; }
  BOOL IsNewsConnected() const { return m_bNewsConnected; }
  int GetOutageCounter(int key) const { return key == 1 ? m_aOutage[0] : m_aOutage[1]; }
  const CString& GetClockText() const { return m_StrClock; }

  // ---- announcements ----
  void OnUserData() override;
  void OnPasswordChanged() override {}
  LRESULT OnAdvertData(WPARAM, LPARAM);
  // Parses the organisation data (Base64 of UTF-8 XML; elements "N"); FALSE when the text does not decode
  // or parse (the list is then empty).
  static BOOL ParseAdvertisements(const char* base64, std::vector<T_OrgAdvertisement>& out);
  // The strip's width for the titles' widths: titles 50 pixels apart; the pane's width without titles.
  static int MeasureAdStrip(const std::vector<int>& titleWidths, int paneWidth);
  int MeasureAdStrip() const;
  int HitTestAd(CPoint point) const;
  void SetAdvertisements(std::vector<T_OrgAdvertisement> ads);
  const std::vector<T_OrgAdvertisement>& GetAdvertisements() const { return m_aAds; }
  const std::vector<T_OrgAdvRect>& GetAdRects() const { return m_aAdRects; }
  const CRect& GetAdScrollRect() const { return m_rectAdScroll; }
  // One scroll step of the strip (every tick unless the mouse rests on a title).
  void ScrollAdStrip();
  CString GetWelcomeText() const;

  // ---- settings ----
  void ShowSettingDialog();
  // The bar's display kind: a value of its configuration in the settings store (section "StatusBarEx", key
  // "DisplayKind"; decimal, 0 when absent). Kinds 5 and 6 go with the feature tool bar switched the
  // other way at start-up.
  int GetDisplayKind() const;

  // ---- layout ----
  void LayoutPanes(const CRect& client);
  const T_StatusPane& GetAdPane() const { return m_paneAd; }
  const T_StatusPane& GetClockPane() const { return m_paneClock; }
  const T_StatusPane& GetRecentPane() const { return m_paneRecent; }
  const T_StatusPane& GetAlarmPane() const { return m_paneAlarm; }
  const T_StatusPane& GetNetworkPane() const { return m_paneNetwork; }
  // One 75 ms tick.
  void OnTick();
  CFont* GetPaneFont();

protected:
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnDestroy() override;
  void OnSize(UINT nType, int cx, int cy) override;
  BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
  void OnPaint(CDC* pDC) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnMouseLeave() override;
  BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnLButtonDblClk(UINT nFlags, CPoint point) override;
  void OnRButtonDown(UINT nFlags, CPoint point) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  void Construct();
  IStatusBarAlarms* AlarmCenter() const;
  void JoinAlarmCenter();
  void LeaveAlarmCenter();
  CViewData* Hub() const;
  void ResolveRecords();
  void ShowBalloonAt(const CString& title, const CString& text, int kind, CPoint screen);
  void CloseBalloonsNow();
  CPoint NetworkPaneCorner() const;
  void OnMouseHover(CPoint point);
  void InvalidatePane(const CRect& rect);
  void RebuildAdRects();
  void MeasureWelcomeText();

  // Drawing.
  void DrawPaneBackground(CDC* pDC, const CRect& rect) const;
  void DrawTickerPane(CDC* pDC, const T_StatusPane& pane);
  void DrawClockPane(CDC* pDC);
  void DrawAdPane(CDC* pDC);
  void DrawIconPane(CDC* pDC, const T_StatusPane& pane, int icon);

  T_StatusBarEnv m_Env;
  IStatusBarAlarms* m_pAlarmCenter = nullptr;  // the centre the bar listens to; not owned
  BOOL m_bQuoteConnected = FALSE;
  BOOL m_bNewsConnected = FALSE;
  int m_iNetworkIconDrawn = -1;  // the network pane's icon at its last paint, -1 before the first
  int m_iClockCountdown = 0;
  int m_iTipCountdown = 0;
  std::array<int, 2> m_aOutage{0, 0};  // balloons shown per outage: quote, news
  std::vector<T_OrgAdvertisement> m_aAds;
  std::vector<int> m_aAdTitleWidths;   // in the bar font, measured when the list changes
  std::vector<T_OrgAdvRect> m_aAdRects;
  int m_iWelcomeWidth = 100;
  BOOL m_bTickersDirty = FALSE;
  int m_iCurrentGroup = 0;
  std::array<T_StatusPane, kTickerCount> m_aTickerPanes;
  std::array<T_StatusMerch, kTickerCount> m_aRecords;
  T_StatusPane m_paneAd;
  CRect m_rectAdScroll;
  T_StatusPane m_paneRecent;
  T_StatusPane m_paneAlarm;
  T_StatusPane m_paneNetwork;
  T_StatusPane m_paneClockHolder;  // name: the current clock text, first value: the previous one
  T_StatusPane m_paneClock;
  std::array<T_GeneralNormal, 2> m_aGeneralNormals{};
  CString m_StrClock = L"00:00:00";
  std::unique_ptr<CXTipWnd> m_pTipWnd;  // hidden on every click and when the mouse leaves
  CString m_StrNetworkTip;
  int m_iRotationSeconds = kDefaultRotationSeconds;
  BOOL m_bHoverTracking = FALSE;
  CPoint m_ptLastMouse{-1, -1};
  BOOL m_bMouseOverTickers = FALSE;
  CFont m_fontPane;
  CFont m_fontClock;  // the bar font in bold, the clock's
  CFont m_fontValue;
  BOOL m_bUserDataRegistered = FALSE;
};
