/*
 * Implements the tip window as a message-driven control: the public member functions mostly pack
 * their arguments into a TTM_ message, and DefWindowProc does the work on the tool list. Relayed
 * mouse messages select the hovered tool and start the show timer; OnTimer then calls Show, which
 * fetches the text, measures it, places the window and notifies the tool's window. Hide undoes
 * this and cancels both timers. The hovered and shown tools are kept as indices into the tool
 * list, with -1 for none. Show and OnPaint share Layout, so the window's size and the drawn
 * rectangles come from the same arithmetic.
 */
#include "platform/gui/ToolTipCtrl.h"

#include <QWidget>

#include <algorithm>
#include <utility>

#include "platform/gui/DC.h"
#include "platform/gui/Desktop.h"
#include "platform/gui/Font.h"
#include "platform/gui/SystemInfo.h"

namespace {

constexpr int kMargin = 4;
constexpr int kBelowCursor = 20;  // the tip shows this far below the mouse

// Where a tip of this size shows for the mouse (or a tracking tool's point) at `anchor`: below the mouse,
// or at the tracking point. The tip lies wholly in the work area of the screen that holds the anchor: past
// the right edge it moves left; past the bottom a mouse tip goes above the mouse instead of over it; then
// whatever still sticks out is moved in.
CRect PlaceTip(POINT anchor, CSize size, bool belowMouse)
{
  // With a work area ending at y = 1080, a mouse at y = 1070 and a tip 21 high, the first try
  // spans 1090 to 1111. That passes the bottom, so the tip moves to 1049 to 1070, just above the
  // mouse. A tracking tip skips this flip and is only pushed inside the area.
  const CRect area = platform::WorkAreaAt(anchor);
  CRect tip(CPoint(anchor.x, anchor.y + (belowMouse ? kBelowCursor : 0)), size);
  if (belowMouse && tip.bottom > area.bottom) tip.MoveToY(anchor.y - size.cy);
  return platform::KeepRectInArea(tip, area);
}

// A tool's identity is the pair of window and id; the same id may be used again under another
// window.
bool SameTool(const TOOLINFO& a, HWND hwnd, UINT_PTR id) { return a.hwnd == hwnd && a.uId == id; }

CFont* GuiFont() { return static_cast<CFont*>(CGdiObject::FromHandle(GetStockObject(DEFAULT_GUI_FONT))); }

}  // namespace

CToolTipCtrl::CToolTipCtrl() : m_clrBk(GetSysColor(COLOR_INFOBK)), m_clrText(GetSysColor(COLOR_INFOTEXT))
{
  SetBackgroundColor(m_clrBk);
}

CToolTipCtrl::~CToolTipCtrl()
{
  // Destroying the window here, while the members still exist, lets messages sent during
  // destruction find a valid tool list.
  if (m_hWnd) DestroyWindow();
}

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle)
{
  // Only the low 16 bits of dwStyle, the control's own style bits, are taken; window styles from
  // the caller are dropped. The 8 x 8 size is provisional, since Show sizes the window to its text
  // each time.
  if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, nullptr, nullptr, WS_POPUP | (dwStyle & 0xFFFF), CRect(0, 0, 8, 8),
                pParentWnd, 0))
    return FALSE;
  // A tip never takes the focus or activation from the window under the mouse.
  QWidget* widget = GetWidget();
  widget->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
  widget->setAttribute(Qt::WA_ShowWithoutActivating);
  widget->hide();
  return TRUE;
}

// Member functions: the TTM_ messages -------------------------------------------------------------------

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
  if (!pWnd) return FALSE;
  TOOLINFO ti;
  ti.hwnd = pWnd->m_hWnd;
  // A whole-window tool is keyed by its own handle as the id and by its parent as the window, so
  // the notifications go to the parent. A window without a parent stays its own notification
  // target. DelTool and UpdateTipText build the same key for id 0, or they would not find the
  // tool.
  if (!lpRectTool && nIDTool == 0) {
    ti.uFlags = TTF_IDISHWND;
    ti.uId = reinterpret_cast<UINT_PTR>(pWnd->m_hWnd);
    if (CWnd* parent = pWnd->GetParent()) ti.hwnd = parent->m_hWnd;
  } else {
    ti.uId = nIDTool;
    if (lpRectTool) ti.rect = *lpRectTool;
  }
  ti.lpszText = const_cast<LPTSTR>(lpszText);
  return (BOOL)SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool)
{
  if (!pWnd) return;
  TOOLINFO ti;
  ti.hwnd = pWnd->m_hWnd;
  ti.uId = nIDTool;
  if (nIDTool == 0) {
    ti.uFlags = TTF_IDISHWND;
    ti.uId = reinterpret_cast<UINT_PTR>(pWnd->m_hWnd);
    if (CWnd* parent = pWnd->GetParent()) ti.hwnd = parent->m_hWnd;
  }
  SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool)
{
  if (!pWnd) return;
  TOOLINFO ti;
  ti.hwnd = pWnd->m_hWnd;
  ti.uId = nIDTool;
  if (nIDTool == 0) {
    ti.uId = reinterpret_cast<UINT_PTR>(pWnd->m_hWnd);
    if (CWnd* parent = pWnd->GetParent()) ti.hwnd = parent->m_hWnd;
  }
  ti.lpszText = const_cast<LPTSTR>(lpszText);
  SendMessage(TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect)
{
  if (!pWnd || !lpRect) return;
  TOOLINFO ti;
  ti.hwnd = pWnd->m_hWnd;
  ti.uId = nIDTool;
  ti.rect = *lpRect;
  SendMessage(TTM_NEWTOOLRECT, 0, reinterpret_cast<LPARAM>(&ti));
}

int CToolTipCtrl::GetToolCount() const { return (int)m_tools.size(); }
void CToolTipCtrl::Activate(BOOL bActivate) { SendMessage(TTM_ACTIVATE, (WPARAM)bActivate); }
void CToolTipCtrl::RelayEvent(LPMSG lpMsg) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(lpMsg)); }
void CToolTipCtrl::Pop() { SendMessage(TTM_POP); }
void CToolTipCtrl::Popup() { SendMessage(TTM_POPUP); }
void CToolTipCtrl::SetDelayTime(UINT nDelay) { SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, (LPARAM)nDelay); }
void CToolTipCtrl::SetDelayTime(DWORD dwDuration, int iTime) { SendMessage(TTM_SETDELAYTIME, dwDuration, (LPARAM)iTime); }
int CToolTipCtrl::GetDelayTime(DWORD dwDuration) const
{
  // The cast is needed because SendMessage is not const; the handler for this message only reads
  // the delays.
  return (int)const_cast<CToolTipCtrl*>(this)->SendMessage(TTM_GETDELAYTIME, dwDuration);
}
int CToolTipCtrl::SetMaxTipWidth(int iWidth) { return (int)SendMessage(TTM_SETMAXTIPWIDTH, 0, (LPARAM)iWidth); }
int CToolTipCtrl::GetMaxTipWidth() const { return m_maxWidth; }
BOOL CToolTipCtrl::SetTitle(UINT uIcon, LPCTSTR lpstrTitle)
{
  return (BOOL)SendMessage(TTM_SETTITLE, uIcon, reinterpret_cast<LPARAM>(lpstrTitle));
}
void CToolTipCtrl::SetTipBkColor(COLORREF clr) { SendMessage(TTM_SETTIPBKCOLOR, clr); }
void CToolTipCtrl::SetTipTextColor(COLORREF clr) { SendMessage(TTM_SETTIPTEXTCOLOR, clr); }
BOOL CToolTipCtrl::IsShowing() const { return m_shown >= 0 && IsWindowVisible(); }

// The tip --------------------------------------------------------------------------------------------

CToolTipCtrl::Tool* CToolTipCtrl::FindTool(HWND hwnd, UINT_PTR id)
{
  for (Tool& t : m_tools)
    if (SameTool(t.info, hwnd, id)) return &t;
  return nullptr;
}

// Takes pt in the client coordinates of hwnd and returns the first match in the order the tools
// were added, so of two overlapping rectangles the earlier tool wins. Tracking tools never react
// to the mouse. PtInRect leaves out the right and bottom edges: a rectangle from 0 to 23 is hit at
// 22 but not at 23.
int CToolTipCtrl::HitTool(HWND hwnd, POINT pt) const
{
  for (int i = 0; i < (int)m_tools.size(); ++i) {
    const TOOLINFO& ti = m_tools[(size_t)i].info;
    if (ti.uFlags & TTF_TRACK) continue;
    if (ti.uFlags & TTF_IDISHWND) {
      if (reinterpret_cast<HWND>(ti.uId) == hwnd) return i;
    } else if (ti.hwnd == hwnd && CRect(ti.rect).PtInRect(pt)) {
      return i;
    }
  }
  return -1;
}

CString CToolTipCtrl::TextOf(const Tool& tool)
{
  if (!tool.callback) return tool.text;
  NMTTDISPINFO di;
  di.hdr.hwndFrom = m_hWnd;
  di.hdr.idFrom = tool.info.uId;
  di.hdr.code = TTN_NEEDTEXTW;
  di.uFlags = tool.info.uFlags;
  di.lParam = tool.info.lParam;
  ::SendMessage(tool.info.hwnd, WM_NOTIFY, (WPARAM)tool.info.uId, reinterpret_cast<LPARAM>(&di));
  // The answering window may point lpszText at its own string or fill the szText buffer; the
  // pointer has precedence. Either way the text is copied before di goes out of scope.
  if (di.lpszText && di.lpszText != LPSTR_TEXTCALLBACK) return CString(di.lpszText);
  // Ends the 80-character buffer by force, in case the answer filled it completely.
  di.szText[79] = 0;
  return CString(di.szText);
}

CSize CToolTipCtrl::Layout(CDC* pDC, CRect* titleRect, CRect* textRect) const
{
  // Without a maximum width wrap is 0 and the text is measured as a single line; the starting
  // width of 1 is then widened by DT_CALCRECT.
  const int wrap = m_maxWidth > 0 ? m_maxWidth : 0;
  CRect title(0, 0, 0, 0);
  if (!m_strTitle.IsEmpty()) {
    LOGFONT lf = GuiFont()->Data();
    lf.lfWeight = FW_BOLD;
    CFont bold;
    bold.CreateFontIndirect(&lf);
    CFont* old = pDC->SelectObject(&bold);
    title = CRect(0, 0, std::max(wrap, 1), 0);
    pDC->DrawText(m_strTitle, &title, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    // The old font goes back before bold is destroyed at the end of the block, as a font must not
    // be deleted while selected into a DC.
    pDC->SelectObject(old);
  }
  CFont* old = pDC->SelectObject(GuiFont());
  CRect text(0, 0, std::max(wrap, 1), 0);
  pDC->DrawText(m_strShown, &text, DT_CALCRECT | DT_NOPREFIX | (wrap ? DT_WORDBREAK : DT_SINGLELINE));
  pDC->SelectObject(old);
  title.OffsetRect(kMargin, kMargin);
  // For a text of 100 x 13 without a title, the text rectangle becomes (4, 4, 104, 17) and the tip
  // 108 x 21. With a title the text starts 2 pixels below it.
  text.OffsetRect(kMargin, title.bottom + (m_strTitle.IsEmpty() ? 0 : 2));
  if (m_strTitle.IsEmpty()) text.OffsetRect(0, kMargin - text.top);
  if (titleRect) *titleRect = title;
  if (textRect) *textRect = text;
  return CSize(std::max(title.right, text.right) + kMargin, text.bottom + kMargin);
}

void CToolTipCtrl::Show(int index, POINT screen)
{
  if (index < 0 || index >= (int)m_tools.size() || !m_hWnd) return;
  // A copy, because TextOf may send a message to the tool's window, whose handler can change the
  // tool list and invalidate a reference into it.
  const Tool tool = m_tools[(size_t)index];
  const CString text = TextOf(tool);
  // The callback may also have destroyed the tip, hence the second look at m_hWnd. An empty text
  // shows nothing.
  if (!m_hWnd || text.IsEmpty()) return;
  m_strShown = text;
  m_shown = index;
  CDC measure;
  measure.CreateCompatibleDC(nullptr);
  const CSize size = Layout(&measure, nullptr, nullptr);
  const CRect place = PlaceTip(screen, size, !(tool.info.uFlags & TTF_TRACK));
  MoveWindow(place.left, place.top, size.cx, size.cy, TRUE);
  ShowWindow(SW_SHOWNA);
  Invalidate();
  NMHDR shown;
  shown.hwndFrom = m_hWnd;
  shown.idFrom = tool.info.uId;
  shown.code = TTN_SHOW;
  ::SendMessage(tool.info.hwnd, WM_NOTIFY, (WPARAM)tool.info.uId, reinterpret_cast<LPARAM>(&shown));
  // A tracking tip gets no hide timer; it stays until it is hidden explicitly.
  if (m_hWnd && !(tool.info.uFlags & TTF_TRACK)) SetTimer(kTimerHide, m_autoPop);
}

void CToolTipCtrl::Hide()
{
  // The timers stop even when no tip shows, which cancels a tip still waiting for its delay.
  KillTimer(kTimerShow);
  KillTimer(kTimerHide);
  if (m_shown < 0) return;
  // The tool data is copied and m_shown reset before the notification, so a handler that calls
  // back into Hide returns early.
  const TOOLINFO info = m_tools[(size_t)m_shown].info;
  m_shown = -1;
  m_strShown.Empty();
  ShowWindow(SW_HIDE);
  NMHDR popped;
  popped.hwndFrom = m_hWnd;
  popped.idFrom = info.uId;
  popped.code = TTN_POP;
  ::SendMessage(info.hwnd, WM_NOTIFY, (WPARAM)info.uId, reinterpret_cast<LPARAM>(&popped));
}

void CToolTipCtrl::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == kTimerShow) {
    // Timers repeat until killed, and the tip must be shown only once per hover.
    KillTimer(kTimerShow);
    if (m_hover >= 0 && !m_suppressed && m_bActive) {
      POINT pos;
      GetCursorPos(&pos);
      Show(m_hover, pos);
    }
  } else if (nIDEvent == kTimerHide) {
    // Shown long enough: stays away until the mouse comes to another tool.
    Hide();
    m_suppressed = true;
  }
}

void CToolTipCtrl::OnPaint(CDC* pDC)
{
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, m_clrBk);
  pDC->Draw3dRect(&client, m_clrText, m_clrText);
  CRect title, text;
  Layout(pDC, &title, &text);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(m_clrText);
  if (!m_strTitle.IsEmpty()) {
    LOGFONT lf = GuiFont()->Data();
    lf.lfWeight = FW_BOLD;
    CFont bold;
    bold.CreateFontIndirect(&lf);
    CFont* old = pDC->SelectObject(&bold);
    pDC->DrawText(m_strTitle, &title, DT_SINGLELINE | DT_NOPREFIX);
    pDC->SelectObject(old);
  }
  CFont* old = pDC->SelectObject(GuiFont());
  // The wrapping flag must agree with the one in Layout, or the text would not fit the measured
  // rectangle.
  pDC->DrawText(m_strShown, &text, DT_NOPREFIX | (m_maxWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE));
  pDC->SelectObject(old);
}

LRESULT CToolTipCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  // Meaningful only for the messages that carry a TOOLINFO; other cases read lParam in their own
  // way.
  const auto* ti = reinterpret_cast<const TOOLINFO*>(lParam);
  switch (message) {
    case TTM_ADDTOOL: {
      if (!ti || FindTool(ti->hwnd, ti->uId)) return FALSE;
      Tool tool;
      tool.info = *ti;
      tool.callback = ti->lpszText == LPSTR_TEXTCALLBACK;
      if (!tool.callback && ti->lpszText) tool.text = ti->lpszText;
      // The text has been copied or marked as a callback, so the caller's pointer is not kept
      // beyond the call.
      tool.info.lpszText = nullptr;
      m_tools.push_back(tool);
      return TRUE;
    }
    case TTM_DELTOOL: {
      if (!ti) return 0;
      for (size_t i = 0; i < m_tools.size(); ++i) {
        if (!SameTool(m_tools[i].info, ti->hwnd, ti->uId)) continue;
        if (m_shown == (int)i) Hide();
        m_tools.erase(m_tools.begin() + (long)i);
        m_hover = m_shown = -1;
        break;
      }
      return 0;
    }
    case TTM_UPDATETIPTEXT: {
      Tool* tool = ti ? FindTool(ti->hwnd, ti->uId) : nullptr;
      if (!tool) return 0;
      tool->callback = ti->lpszText == LPSTR_TEXTCALLBACK;
      tool->text = tool->callback || !ti->lpszText ? CString() : CString(ti->lpszText);
      if (m_shown >= 0 && &m_tools[(size_t)m_shown] == tool) {
        m_strShown = TextOf(*tool);
        Invalidate();
      }
      return 0;
    }
    case TTM_NEWTOOLRECT:
      if (Tool* tool = ti ? FindTool(ti->hwnd, ti->uId) : nullptr) tool->info.rect = ti->rect;
      return 0;
    case TTM_GETTOOLCOUNT: return (LRESULT)m_tools.size();
    case TTM_ACTIVATE:
      m_bActive = wParam != 0;
      if (!m_bActive) Hide();
      return 0;
    case TTM_RELAYEVENT: {
      const auto* msg = reinterpret_cast<const MSG*>(lParam);
      if (!msg || !m_bActive) return 0;
      switch (msg->message) {
        case WM_MOUSEMOVE: {
          POINT pt;
          pt.x = GET_X_LPARAM(msg->lParam);
          pt.y = GET_Y_LPARAM(msg->lParam);
          const int hit = HitTool(msg->hwnd, pt);
          // Moves within one tool do not restart the timer, so the delay counts from entering the
          // tool.
          if (hit == m_hover) return 0;
          // Read before Hide clears it: passing from a showing tip to another tool uses the
          // shorter reshow delay.
          const bool wasShowing = m_shown >= 0;
          Hide();
          m_hover = hit;
          m_suppressed = false;
          if (hit >= 0) SetTimer(kTimerShow, wasShowing ? m_reshow : m_initial);
          return 0;
        }
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
          Hide();
          // The hovered tool is kept, so further moves over it do not bring the tip back; reaching
          // a different tool clears the flag.
          m_suppressed = true;
          return 0;
        case WM_MOUSELEAVE:
          Hide();
          // Forgetting the tool makes a return to it count as a fresh entry with a new delay.
          m_hover = -1;
          return 0;
        default:
          return 0;
      }
    }
    case TTM_POP:
      Hide();
      m_suppressed = true;
      return 0;
    case TTM_POPUP: {
      // An explicit popup skips the delay and the suppression, but still needs a hovered tool.
      if (m_hover < 0) return 0;
      POINT pos;
      GetCursorPos(&pos);
      Show(m_hover, pos);
      return 0;
    }
    case TTM_SETDELAYTIME: {
      // The low word is read as signed, and a negative value restores the default.
      const int ms = (int)(short)LOWORD((DWORD)lParam);
      switch (wParam) {
        case TTDT_INITIAL: m_initial = ms < 0 ? 500u : (UINT)ms; break;
        case TTDT_AUTOPOP: m_autoPop = ms < 0 ? 5000u : (UINT)ms; break;
        case TTDT_RESHOW: m_reshow = ms < 0 ? 100u : (UINT)ms; break;
        default:
          // The automatic setting derives the other two delays: 500 gives 5000 for auto-pop and
          // 100 for reshow.
          m_initial = ms < 0 ? 500u : (UINT)ms;
          m_autoPop = m_initial * 10;
          m_reshow = m_initial / 5;
          break;
      }
      return 0;
    }
    case TTM_GETDELAYTIME:
      return wParam == TTDT_AUTOPOP ? m_autoPop : wParam == TTDT_RESHOW ? m_reshow : m_initial;
    case TTM_SETMAXTIPWIDTH: return std::exchange(m_maxWidth, (int)lParam);
    case TTM_GETMAXTIPWIDTH: return m_maxWidth;
    case TTM_SETTITLE:
      m_titleIcon = (UINT)wParam;
      m_strTitle = lParam ? CString(reinterpret_cast<LPCTSTR>(lParam)) : CString();
      return TRUE;
    case TTM_SETTIPBKCOLOR:
      m_clrBk = (COLORREF)wParam;
      SetBackgroundColor(m_clrBk);
      Invalidate();
      return 0;
    case TTM_SETTIPTEXTCOLOR:
      m_clrText = (COLORREF)wParam;
      Invalidate();
      return 0;
    case TTM_GETTIPBKCOLOR: return m_clrBk;
    case TTM_GETTIPTEXTCOLOR: return m_clrText;
    case TTM_TRACKPOSITION:
      // Sign extension keeps coordinates left of or above the primary screen: a low word of 0xFFF6
      // becomes -10.
      m_trackPos.x = (short)LOWORD((DWORD)lParam);
      m_trackPos.y = (short)HIWORD((DWORD)lParam);
      if (m_tracking && m_shown >= 0) Show(m_shown, m_trackPos);
      return 0;
    case TTM_TRACKACTIVATE: {
      Tool* tool = ti ? FindTool(ti->hwnd, ti->uId) : nullptr;
      if (!tool) return 0;
      m_tracking = wParam != 0;
      if (m_tracking)
        Show((int)(tool - m_tools.data()), m_trackPos);
      else
        Hide();
      return 0;
    }
    default:
      return CWnd::DefWindowProc(message, wParam, lParam);
  }
}

int GetDlgCtrlID(HWND hWnd)
{
  CWnd* wnd = CWnd::FromHandle(hWnd);
  return wnd ? wnd->GetDlgCtrlID() : 0;
}
