// The window of the status bar: construction, creation, layout, painting, the tick and the mouse.
#include "controls/statusbar/StatusBarEx.h"

#include <algorithm>
#include <cwchar>

#include "common/EtcConfig.h"
#include "common/Language.h"
#include "controls/BalloonMsg.h"
#include "common/HotKey.h"
#include "controls/XTipWnd.h"
#include "controls/statusbar/DlgStatusSetting.h"
#include "hub/ViewData.h"
#include "platform/gui/Brush.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/DC.h"
#include "platform/gui/Pen.h"
#include "platform/gui/TrackMouseEvent.h"

// Builds, lays out and paints a status bar whose state is advanced by a timer and drawn later by
// the paint handler. OnCreate loads the ticker records, joins the alarm centre and, when the data
// hub is ready, starts the user-data requests and subscriptions; StartTimers then has to be called
// for the bar to move. OnSize computes the pane rectangles that painting, invalidation and the
// mouse handlers share. OnTick changes the texts and the strip's position and invalidates
// rectangles, and OnPaint draws just what those reach. Application services are reached through
// the callbacks in m_Env, which are tested before use because they may be empty.
CStatusBarEx::T_StatusMerch::T_StatusMerch()
    : m_StrName(GetLanguageText(L"StatusBarEx_2728_0", L"上证")), m_iMarketId(0), m_StrCode(L"000001")
{
}

// The record holds only the identity of the merchandise; m_pMerch stays null until the record is
// resolved in the hub's model.
CStatusBarEx::T_StatusMerch::T_StatusMerch(const CString& name, int market, const CString& code, int hide)
    : m_StrName(name), m_iMarketId(market), m_StrCode(code), m_iHide(hide)
{
}

CStatusBarEx::CStatusBarEx() { Construct(); }

// OnCreate reads the callbacks for the hub and the authentication client, so the environment has
// to be filled, here or through GetEnv, before the window is created.
CStatusBarEx::CStatusBarEx(T_StatusBarEnv env) : m_Env(std::move(env)) { Construct(); }

void CStatusBarEx::Construct()
{
  // The tip object exists from here on, its window only from OnCreate. The handlers therefore use
  // the pointer without a null test but check GetSafeHwnd before hiding or destroying the tip.
  m_pTipWnd = std::make_unique<CXTipWnd>();
  m_aRecords = GetDefaultRecords();
  for (int i = 0; i < kTickerCount; ++i) m_aTickerPanes[i].m_StrName = m_aRecords[i].m_StrName;
  m_aTickerPanes[0].m_StrName = GetLanguageText(L"StatusBarEx_84_0", L"上证");
  m_aTickerPanes[1].m_StrName = GetLanguageText(L"StatusBarEx_85_0", L"深证");
  m_aTickerPanes[2].m_StrName = GetLanguageText(L"StatusBarEx_86_0", L"沪深300");
  for (int i = 0; i < 2; ++i) m_aTickerPanes[i].m_aValues = {L"-", L"-", L"-"};
  m_aTickerPanes[2].m_aValues = {L"_", L"_", L"_"};
  m_paneRecent.m_StrName = GetLanguageText(L"StatusBarEx_163_0", L"最近");
  m_paneNetwork.m_StrName = L"N";
  m_paneClockHolder.m_StrName = L"00:00:00";
  m_fontPane.CreateFont(-12, 0, 0, 0, 400, FALSE, FALSE, 0, 0, 3, 0, 0, 0, L"Arial");
  m_fontClock.CreateFont(-12, 0, 0, 0, 700, FALSE, FALSE, 0, 0, 3, 0, 0, 0, L"Arial");
  // When the font cannot be created, the object is left empty instead of the constructor failing.
  if (!m_fontValue.CreateFont(-12, 0, 0, 0, 700, FALSE, FALSE, 0, 0, 3, 0, 0, 0,
                              GetLanguageText(L"StatusBarEx_1712_0", L"宋体")))
    m_fontValue.DeleteObject();
}

// Covers a bar that is destroyed without OnDestroy having run. After OnDestroy the flag is FALSE,
// so the client is not asked a second time.
CStatusBarEx::~CStatusBarEx()
{
  LeaveAlarmCenter();
  if (m_bUserDataRegistered && m_Env.GetPassgate)
    if (auth::iPassgate* client = m_Env.GetPassgate()) client->SetUserDataNotify(nullptr);
}

// Null both when no callback is set and when the callback has no hub to give; callers have to test
// the result.
CViewData* CStatusBarEx::Hub() const { return m_Env.GetViewData ? m_Env.GetViewData() : nullptr; }

CFont* CStatusBarEx::GetPaneFont() { return &m_fontPane; }

BOOL CStatusBarEx::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
  return CStatusBar::Create(pParentWnd, dwStyle, nID);
}

// Needs an existing window. The rotation interval is kept in seconds and converted here, so the
// default 5 becomes 5000 ms. The user-data timer is separate and is set in OnCreate.
void CStatusBarEx::StartTimers()
{
  SetTimer(kTimerTick, kTickMs);
  SetTimer(kTimerRotate, (UINT)m_iRotationSeconds * 1000);
}

// Returning -1 makes the window creation fail, which happens only for the base class or the tip
// window. A hub that is absent or not ready still gives a working bar, but one without user-data
// requests and ticker subscriptions.
int CStatusBarEx::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (CStatusBar::OnCreate(lpCreateStruct) == -1) return -1;
  if (!m_pTipWnd->Create(this)) return -1;
  SendMessage(SB_SETMINHEIGHT, kBarHeight);
  // DrawIconPane skips a pane without an owner, so the owners have to be set before the first
  // paint.
  for (auto& pane : m_aTickerPanes) pane.m_pOwner = this;
  for (T_StatusPane* pane : {&m_paneAd, &m_paneRecent, &m_paneAlarm, &m_paneNetwork, &m_paneClockHolder, &m_paneClock})
    pane->m_pOwner = this;

  LoadTickerFile();
  // Starts with the first group whose leading record is shown; the other two records of a group
  // are not looked at. With records 0 and 3 hidden and 6 shown the result is 2. The search stops
  // at group 3 without testing it, so the index stays valid.
  m_iCurrentGroup = 0;
  while (m_iCurrentGroup < 3 && m_aRecords[3 * m_iCurrentGroup].m_iHide) ++m_iCurrentGroup;

  JoinAlarmCenter();
  CViewData* hub = Hub();
  if (!hub || !hub->GetServiceDispose()) return 0;
  // Called directly once, so that the announcements are handled without waiting for the first
  // user-data timer, which fires only after 540000 ms, nine minutes.
  OnUserData();
  if (m_Env.GetPassgate)
    if (auth::iPassgate* client = m_Env.GetPassgate()) {
      // The client is given a plain pointer to this bar, so it has to be withdrawn before the bar
      // goes away. The flag remembers that this is due.
      client->SetUserDataNotify(this);
      m_bUserDataRegistered = TRUE;
      SetTimer(kTimerUserData, kUserDataMs);
    }
  SubscribeTickers();
  return 0;
}

void CStatusBarEx::OnDestroy()
{
  // The notifications stop before the window is taken down, because they arrive on a worker thread
  // and post to this window. Clearing the flag afterwards keeps the destructor from repeating the
  // call.
  if (m_bUserDataRegistered && m_Env.GetPassgate)
    if (auth::iPassgate* client = m_Env.GetPassgate()) client->SetUserDataNotify(nullptr);
  m_bUserDataRegistered = FALSE;
  LeaveAlarmCenter();
  KillTimer(kTimerTick);
  SaveTickerFile();
  if (m_pTipWnd->GetSafeHwnd()) m_pTipWnd->DestroyWindow();
  CStatusBar::OnDestroy();
}

// ---- layout ----

void CStatusBarEx::LayoutPanes(const CRect& client)
{
  CRect r = client;
  r.bottom = r.top + kBarHeight;
  auto place = [&](T_StatusPane& pane, int left, int right) { pane.m_rect = CRect(left, r.top, right, r.bottom); };

  // Panes are placed from right to left, each starting from the left edge of its neighbour, so the
  // order of these calls matters.
  place(m_paneClockHolder, r.right, r.right);
  place(m_paneNetwork, r.right - kIconPaneWidth, r.right);
  place(m_paneAlarm, m_paneNetwork.m_rect.left - kIconPaneWidth, m_paneNetwork.m_rect.left);
  place(m_paneRecent, m_paneAlarm.m_rect.left - kIconPaneWidth, m_paneAlarm.m_rect.left);

  const int recentLeft = m_paneRecent.m_rect.left;
  // The 160 pixels held back are the 60 of the clock and at least 100 for the strip. For a client
  // 1000 wide, recentLeft is 925 and w is (925 - 160) / 3 = 255; the strip gets 925 - 765 - 60 =
  // 100 pixels, from 822 to 922. At 1400, w is capped at 260 and the strip grows to 485.
  const int w = std::min<int>((recentLeft - r.left - 160) / 3, kMaxTickerWidth);
  const int adRight = recentLeft - 3;
  place(m_paneAd, adRight - (recentLeft - r.left - 3 * w - 60), adRight);

  const int adWidth = m_paneAd.m_rect.Width();
  m_rectAdScroll = m_paneAd.m_rect;
  // The scrolling content begins 10 pixels inside the pane's right edge, so the titles come in
  // from the right. As this runs with every layout, a resize starts the scroll again.
  m_rectAdScroll.OffsetRect(adWidth - 10, 0);
  m_rectAdScroll.right = m_rectAdScroll.left + MeasureAdStrip();

  place(m_paneClock, m_paneAd.m_rect.left - kClockPaneWidth, m_paneAd.m_rect.left);
  place(m_aTickerPanes[2], m_paneClock.m_rect.left - w, m_paneClock.m_rect.left);
  place(m_aTickerPanes[1], m_aTickerPanes[2].m_rect.left - w, m_aTickerPanes[2].m_rect.left);
  // The first ticker runs from the bar's left edge and absorbs the 3-pixel gap kept beside the
  // recent pane: at width 1000 it is 252 wide and the other two are 255.
  place(m_aTickerPanes[0], r.left, m_aTickerPanes[1].m_rect.left);
  // All four groups share the same three rectangles since one group is shown at a time.
  // Invalidation and hit tests can therefore use panes 0 to 2 whichever group is current.
  for (int g = 1; g < 4; ++g)
    for (int i = 0; i < 3; ++i) m_aTickerPanes[3 * g + i].m_rect = m_aTickerPanes[i].m_rect;
}

void CStatusBarEx::OnSize(UINT nType, int cx, int cy)
{
  // An empty size, as when the frame is minimised, keeps the last layout instead of collapsing the
  // panes.
  if (cx > 0 && cy > 0) {
    CRect client;
    GetClientRect(&client);
    LayoutPanes(client);
    MeasureWelcomeText();
  }
  CStatusBar::OnSize(nType, cx, cy);
  Invalidate(FALSE);
}

// ---- painting ----

void CStatusBarEx::DrawPaneBackground(CDC* pDC, const CRect& rect) const
{
  // The pane face: a light vertical gradient with a white top line.
  if (rect.Width() <= 0 || rect.Height() <= 0) return;
  const int h = rect.Height();
  for (int y = 0; y < h; ++y) {
    // For the 20-pixel bar the grey falls from 248 at the top to 222 in the last row, though row 0
    // itself is painted white. The max keeps a one-pixel pane from dividing by zero.
    const int v = 248 - (y * 26) / std::max(1, h - 1);
    pDC->FillSolidRect(rect.left, rect.top + y, rect.Width(), 1, y == 0 ? RGB(255, 255, 255) : RGB(v, v, v + 2 > 255 ? 255 : v + 2));
  }
}

void CStatusBarEx::DrawIconPane(CDC* pDC, const T_StatusPane& pane, int icon)
{
  if (!pane.m_pOwner) return;
  DrawPaneBackground(pDC, pane.m_rect);
  CRect box(pane.m_rect.left, pane.m_rect.top, pane.m_rect.left + 16, pane.m_rect.top + 16);
  // Centres the 16-pixel box; in a 25 by 20 pane it moves by 4 and 2 pixels. A smaller pane keeps
  // the box at its top left corner.
  if (pane.m_rect.Height() > 16) box.OffsetRect(0, (pane.m_rect.Height() - 16) / 2);
  if (pane.m_rect.Width() > 16) box.OffsetRect((pane.m_rect.Width() - 16) / 2, 0);
  // The icons are drawn here: 0 recent (a list), 1 alarm on, 2 alarm off (a bell), 3 network up, 4 down.
  switch (icon) {
    case 0:
      pDC->FillSolidRect(box.left + 2, box.top + 2, 12, 12, RGB(255, 255, 255));
      pDC->Draw3dRect(box.left + 2, box.top + 2, 12, 12, RGB(90, 110, 160), RGB(90, 110, 160));
      for (int y = 5; y <= 11; y += 3) pDC->FillSolidRect(box.left + 5, box.top + y, 7, 1, RGB(60, 90, 170));
      break;
    case 1:
    case 2: {
      const COLORREF c = icon == 1 ? RGB(230, 160, 0) : RGB(140, 140, 140);
      pDC->FillSolidRect(box.left + 5, box.top + 3, 6, 8, c);
      pDC->FillSolidRect(box.left + 3, box.top + 10, 10, 2, c);
      pDC->FillSolidRect(box.left + 7, box.top + 12, 2, 2, c);
      break;
    }
    // Any icon number other than 0 to 3 is drawn as network down.
    default: {
      const COLORREF c = icon == 3 ? RGB(0, 150, 60) : RGB(200, 40, 40);
      pDC->Draw3dRect(box.left + 2, box.top + 2, 12, 9, RGB(60, 60, 60), RGB(60, 60, 60));
      pDC->FillSolidRect(box.left + 3, box.top + 3, 10, 7, c);
      pDC->FillSolidRect(box.left + 6, box.top + 11, 4, 2, RGB(60, 60, 60));
      pDC->FillSolidRect(box.left + 4, box.top + 13, 8, 1, RGB(60, 60, 60));
      break;
    }
  }
}

void CStatusBarEx::OnPaint(CDC* pDC)
{
  CRect bar;
  GetClientRect(&bar);
  bar.bottom = bar.top + kBarHeight;
  // The face only where the repaint reaches (the rest is clipped away anyway, and filling all of it was a good
  // part of the tick's paint).
  CRect face;
  pDC->GetClipBox(&face);
  face.IntersectRect(&face, &bar);
  if (!face.IsRectEmpty()) pDC->FillSolidRect(&face, RGB(236, 236, 236));
  pDC->SetBkMode(TRANSPARENT);
  CPen grey(PS_SOLID, 1, kSeparatorColor);
  // The previous pen and font are selected back at the end, because the local pen must not be
  // destroyed while the device context still holds it.
  CPen* oldPen = pDC->SelectObject(&grey);
  pDC->SetTextColor(RGB(0, 0, 0));
  CFont* oldFont = pDC->SelectObject(&m_fontPane);
  // Only the panes the repaint reaches are drawn: the tick repaints the scrolling strip about thirteen times
  // a second, and drawing the texts of every other pane there again, all clipped away, was most of an idle
  // terminal's painting. A pane counts with what it draws beside its rectangle: a ticker its separator on the
  // left and its text up to the next pane, the clock its separator, the strip its face on the right; the icon
  // panes draw inside their own rectangles only (so the strip's tick, beside the recent pane, leaves them).
  auto reached = [pDC](const CRect& pane, int left, int right) {
    const CRect r(pane.left - left, pane.top, pane.right + right, pane.bottom);
    return pDC->RectVisible(&r) != FALSE;
  };
  // Group 4 means that every group is hidden; no ticker is drawn then.
  if (m_iCurrentGroup >= 0 && m_iCurrentGroup < 4)
    for (int i = 0; i < 3; ++i) {
      const T_StatusPane& pane = m_aTickerPanes[3 * m_iCurrentGroup + i];
      if (reached(pane.m_rect, 4, 10)) DrawTickerPane(pDC, pane);
    }
  if (reached(m_paneClock.m_rect, 4, 0)) DrawClockPane(pDC);
  if (reached(m_paneAd.m_rect, 4, 10)) DrawAdPane(pDC);
  if (reached(m_paneNetwork.m_rect, 0, 0)) {
    // Recorded only when the pane is really drawn, so that OnTick can compare it with the current
    // state and repaint the pane only on a change.
    m_iNetworkIconDrawn = NetworkIcon();
    DrawIconPane(pDC, m_paneNetwork, m_iNetworkIconDrawn);
  }
  // Without an alarm centre the alarm pane stays empty.
  if (GetAlarmIcon() > 0 && reached(m_paneAlarm.m_rect, 0, 0)) DrawIconPane(pDC, m_paneAlarm, GetAlarmIcon());
  if (reached(m_paneRecent.m_rect, 0, 0)) DrawIconPane(pDC, m_paneRecent, 0);
  pDC->SelectObject(oldFont);
  pDC->SelectObject(oldPen);
  m_bTickersDirty = FALSE;
}

void CStatusBarEx::InvalidatePane(const CRect& rect)
{
  if (!rect.IsRectEmpty()) InvalidateRect(&rect, FALSE);
}

void CStatusBarEx::OnTick()
{
  // The countdown fires when it drops below zero, so a reset to 1 gives every second tick, 150 ms.
  // The tip's reset to 30 gives every 31st tick, about 2.3 seconds. Both start at 0 and so fire on
  // the first tick.
  if (--m_iClockCountdown < 0) {
    UpdateClockText();
    m_iClockCountdown = 1;
  }
  if (--m_iTipCountdown < 0) {
    BuildConnectionTip();
    m_iTipCountdown = 30;
  }
  // The strip stands still while the mouse rests on a title. OnMouseLeave moves the remembered
  // point to (-1, -1), without which the strip could stay stopped after the mouse has left.
  if (HitTestAd(m_ptLastMouse) < 0) ScrollAdStrip();
  RebuildAdRects();
  // The state above advances even in a hidden bar. The dirty flag is left set here, so the tickers
  // are repainted on the first tick after the bar is visible again.
  if (!GetSafeHwnd() || !IsWindowVisible()) return;
  const bool tickers = m_bTickersDirty && m_iCurrentGroup >= 0 && m_iCurrentGroup < 4;
  if (tickers) {
    for (int i = 0; i < 3; ++i) InvalidatePane(m_aTickerPanes[i].m_rect);
    m_bTickersDirty = FALSE;
  }
  if (tickers || m_paneClockHolder.m_StrName != m_paneClockHolder.m_aValues[0]) {
    CRect r = m_paneClock.m_rect;
    // Takes in the separator, which lies up to 4 pixels left of the clock's rectangle; OnPaint
    // allows for the same margin.
    r.left -= 4;
    InvalidatePane(r);
  }
  InvalidatePane(m_paneAd.m_rect);
  // The network pane again only when its icon is not the one it shows.
  if (NetworkIcon() != m_iNetworkIconDrawn) InvalidatePane(m_paneNetwork.m_rect);
}

void CStatusBarEx::OnTimer(UINT_PTR nIDEvent)
{
  switch (nIDEvent) {
    case kTimerTick:
      OnTick();
      return;
    case kTimerRotate:
      RotateGroup();
      return;
    case kTimerUserData:
      if (m_Env.GetPassgate)
        if (auth::iPassgate* client = m_Env.GetPassgate()) client->RequestUserData(kAdvertOrgDataId);
      return;
    default:
      CStatusBar::OnTimer(nIDEvent);
  }
}

// ---- mouse ----

void CStatusBarEx::OnMouseMove(UINT nFlags, CPoint point)
{
  // Windows ends a hover request once it has reported, so OnMouseHover and OnMouseLeave clear the
  // flag and the next move asks again. If the request fails, the flag stays FALSE and the next
  // move retries.
  if (!m_bHoverTracking) {
    TRACKMOUSEEVENT tme{};
    tme.cbSize = sizeof(tme);
    tme.dwFlags = TME_HOVER | TME_LEAVE;
    tme.hwndTrack = GetSafeHwnd();
    tme.dwHoverTime = 400;
    m_bHoverTracking = ::TrackMouseEvent(&tme) ? TRUE : FALSE;
  }
  m_ptLastMouse = point;
  ::SetCursor(::LoadCursor(nullptr, HitTestAd(point) >= 0 ? IDC_HAND : IDC_ARROW));
  CStatusBar::OnMouseMove(nFlags, point);
  m_bMouseOverTickers = FALSE;
  for (int i = 0; i < 3; ++i)
    if (m_aTickerPanes[i].m_rect.PtInRect(point)) m_bMouseOverTickers = TRUE;
}

BOOL CStatusBarEx::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
  // OnMouseMove has already chosen the hand or the arrow; passing the message on would let the
  // default handling set the cursor again.
  if (message == WM_MOUSEMOVE) return TRUE;
  return CStatusBar::OnSetCursor(pWnd, nHitTest, message);
}

void CStatusBarEx::OnMouseHover(CPoint point)
{
  m_bHoverTracking = FALSE;
  if (m_paneNetwork.m_rect.PtInRect(point)) {
    if (m_Env.IsFrameMinimized && m_Env.IsFrameMinimized()) return;
    ShowBalloonAt(GetLanguageText(L"StatusBarEx_1379_0", L"网络连接"), m_StrNetworkTip, BALLOON_ICON_INFO,
                  NetworkPaneCorner());
  } else if (m_paneClock.m_rect.PtInRect(point) && Hub()) {
    // The hover point is in client coordinates, while the balloon is placed in screen coordinates.
    CPoint screen = point;
    ClientToScreen(&screen);
    ShowBalloonAt(GetLanguageText(L"StatusBarEx_1408_0", L"时间"), TimeBalloonText(Hub()->GetServerTime()),
                  BALLOON_ICON_INFO, screen);
  }
}

void CStatusBarEx::OnMouseLeave()
{
  m_bHoverTracking = FALSE;
  m_bMouseOverTickers = FALSE;
  if (m_pTipWnd->GetSafeHwnd()) m_pTipWnd->HideTip();
  m_ptLastMouse = CPoint(-1, -1);
  CStatusBar::OnMouseLeave();
}

void CStatusBarEx::OnLButtonDown(UINT nFlags, CPoint point)
{
  if (m_pTipWnd->GetSafeHwnd()) m_pTipWnd->HideTip();
  if (m_paneNetwork.m_rect.PtInRect(point)) {
    // nothing
  } else if (m_paneRecent.m_rect.PtInRect(point)) {
    if (m_Env.ShowRecentMerchWindow) m_Env.ShowRecentMerchWindow();
  } else if (m_paneAlarm.m_rect.PtInRect(point)) {
    ShowAlarmWindow(TRUE);
  } else {
    const int hit = HitTestAd(point);
    // The hit index is checked against the list before use, and the browser callback too, as
    // calling an empty std::function throws.
    if (hit >= 0 && hit < (int)m_aAds.size() && m_Env.ShowBrowser) {
      const T_OrgAdvertisement& ad = m_aAds[hit];
      m_Env.ShowBrowser(ad.m_StrTitle, ad.m_StrUrl, ad.m_StrText);
    }
  }
  CStatusBar::OnLButtonDown(nFlags, point);
}

void CStatusBarEx::OnLButtonDblClk(UINT nFlags, CPoint point)
{
  if (m_pTipWnd->GetSafeHwnd()) m_pTipWnd->HideTip();
  CStatusBar::OnLButtonDblClk(nFlags, point);
  // The pane number is turned into a record number with the current group: the second pane of
  // group 1 is record 3 * 1 + 1 = 4.
  for (int i = 0; i < 3; ++i)
    if (m_aTickerPanes[i].m_rect.PtInRect(point)) OpenTickerMerch(3 * m_iCurrentGroup + i);
}

void CStatusBarEx::OnRButtonDown(UINT nFlags, CPoint point)
{
  ShowSettingDialog();
  CStatusBar::OnRButtonDown(nFlags, point);
}

LRESULT CStatusBarEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  switch (message) {
    case WM_MOUSEHOVER:
      // The macros keep the sign of the coordinates, which LOWORD and HIWORD would lose. The
      // message then still goes to the base class, unlike the bar's own messages, which return
      // here.
      OnMouseHover(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
      break;
    case kMsgHotKey:
      // The keyboard wizard's result: a heap record the receiver frees.
      delete reinterpret_cast<CHotKey*>(wParam);
      return 1;
    case kMsgWizardClosed:
      if (m_Env.ReleaseKeyboardWizard) m_Env.ReleaseKeyboardWizard();
      return 1;
    case kMsgAdvertData:
      return OnAdvertData(wParam, lParam);
    default:
      break;
  }
  return CStatusBar::WindowProc(message, wParam, lParam);
}

void CStatusBarEx::ShowBalloonAt(const CString& title, const CString& text, int kind, CPoint screen)
{
  // A callback replaces the whole default, including the closing of earlier balloons.
  if (m_Env.ShowBalloon) {
    m_Env.ShowBalloon(title, text, kind, screen);
    return;
  }
  CloseAllBalloonMsg();
  POINT pt{screen.x, screen.y};
  ShowBalloonMsg(title, text, kind, &pt);
}

void CStatusBarEx::CloseBalloonsNow()
{
  if (m_Env.CloseBalloons)
    m_Env.CloseBalloons();
  else
    CloseAllBalloonMsg();
}

CPoint CStatusBarEx::NetworkPaneCorner() const
{
  CPoint pt = m_paneNetwork.m_rect.TopLeft();
  // Without a window the corner stays in client coordinates.
  if (GetSafeHwnd()) ClientToScreen(&pt);
  return pt;
}

// ---- settings ----

int CStatusBarEx::GetDisplayKind() const
{
  CString value;
  if (!CEtcConfig::Instance()->GetValue(L"StatusBarEx", L"DisplayKind", L"0", value)) return 0;
  // Text that does not start with a number gives 0, the same as a missing entry.
  return (int)std::wcstol(value.GetString(), nullptr, 10);
}

void CStatusBarEx::ShowSettingDialog()
{
  if (m_pTipWnd->GetSafeHwnd()) m_pTipWnd->HideTip();
  CDlgStatusSetting dlg(this);
  dlg.ChooseMerch = m_Env.ChooseMerch;
  std::array<T_StatusMerch, kTickerCount> defaults = GetDefaultRecords();
  dlg.SetData(m_aRecords, defaults, m_iRotationSeconds);
  const INT_PTR result = m_Env.RunSettingDialog ? m_Env.RunSettingDialog(dlg) : dlg.DoModal();
  // Cancelling leaves the records, the interval and the timer as they were.
  if (result != IDOK) return;
  std::array<T_StatusMerch, kTickerCount> records;
  // The interval is written straight into the member, while the records go to a local array and
  // are then applied one at a time through SetTickerRecord.
  dlg.GetData(records, m_iRotationSeconds);
  for (int i = 0; i < kTickerCount; ++i) SetTickerRecord(i, records[i]);
  if (GetSafeHwnd()) {
    // The rotation timer keeps its old interval until it is set again, so a new choice of 10
    // seconds takes effect here as 10000 ms, counted from now.
    KillTimer(kTimerRotate);
    SetTimer(kTimerRotate, (UINT)m_iRotationSeconds * 1000);
  }
}

void CStatusBarEx::ShowAlarmWindow(BOOL show)
{
  if (m_Env.ShowAlarmWindow) m_Env.ShowAlarmWindow(show);
}
