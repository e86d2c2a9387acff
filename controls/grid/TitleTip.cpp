#include "controls/grid/TitleTip.h"

#include <QWidget>

#include <algorithm>

#include "platform/core/Clock.h"
#include "platform/gui/Brush.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/Desktop.h"
#include "platform/gui/NonClient.h"
#include "platform/gui/SystemInfo.h"

namespace {

// The answer to "is the application active" (tests inject theirs).
std::function<bool()> g_activeQuery;

CPoint MessagePoint(LPARAM lParam) { return CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); }
LPARAM PointParam(const CPoint& pt) { return MAKELPARAM((WORD)(short)pt.x, (WORD)(short)pt.y); }

}  // namespace

void CTitleTip::SetActiveQuery(std::function<bool()> query) { g_activeQuery = std::move(query); }

bool CTitleTip::IsApplicationActive() { return g_activeQuery ? g_activeQuery() : ::GetFocus() != nullptr; }

CTitleTip::CTitleTip() : m_dwDblClickMsecs(GetDoubleClickTime()) {}

CTitleTip::~CTitleTip()
{
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CTitleTip::Create(CWnd* pParentWnd)
{
  if (m_bCreated) return TRUE;
  m_pParentWnd = pParentWnd;
  static LPCTSTR s_className = nullptr;
  if (!s_className)
    s_className = AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursor(nullptr, IDC_ARROW), (void*)(INT_PTR)(COLOR_INFOBK + 1));
  m_bCreated = CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, s_className, nullptr, WS_POPUP | WS_BORDER,
                        CRect(0, 0, 0, 0), nullptr, 0);
  return m_bCreated;
}

BOOL CTitleTip::DestroyWindow()
{
  m_bCreated = FALSE;
  return CWnd::DestroyWindow();
}

QWidget* CTitleTip::CreateHostWidget(QWidget* parent, DWORD dwStyle, DWORD dwExStyle)
{
  QWidget* widget = CWnd::CreateHostWidget(parent, dwStyle, dwExStyle);
  // Above the others and never given the focus: the tip is shown without activation.
  widget->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
  widget->setFocusPolicy(Qt::NoFocus);
  return widget;
}

void CTitleTip::Show(CRect rectTitle, LPCTSTR lpszTitleText, int xoffset, const RECT* pHoverRect,
                     const LOGFONT* pFont, COLORREF crTextClr, COLORREF crBackClr)
{
  if (!GetSafeHwnd()) Create(m_pParentWnd);
  if (!GetSafeHwnd() || !m_pParentWnd || rectTitle.IsRectEmpty() || IsWindowVisible()) return;

  m_rectHover = pHoverRect ? CRect(*pHoverRect) : rectTitle;
  m_rectHover.right++;
  m_rectHover.bottom++;
  m_pParentWnd->ClientToScreen(&m_rectHover);
  ScreenToClient(&m_rectHover);

  if (!IsApplicationActive()) return;

  m_pParentWnd->ClientToScreen(&rectTitle);
  m_strText = CString(L" ") + (lpszTitleText ? lpszTitleText : L"") + L" ";
  m_bOwnFont = pFont != nullptr;
  if (pFont) m_lfFont = *pFont;
  m_crText = crTextClr;
  m_crBack = crBackClr;

  CClientDC dc(this);
  CFont font;
  CFont* old = nullptr;
  if (pFont) {
    font.CreateFontIndirect(pFont);
    old = dc.SelectObject(&font);
  } else if (CFont* parentFont = m_pParentWnd->GetFont()) {
    old = dc.SelectObject(parentFont);
  }
  TEXTMETRIC tm{};
  dc.GetTextMetrics(&tm);
  const int width = dc.GetTextExtent(m_strText).cx + tm.tmOverhang;

  CRect rect = rectTitle;
  rect.left += xoffset;
  rect.right = rect.left + width + xoffset;

  // Each "\r" after the first character ends a line: the tip grows one line per break and fits the widest.
  int widest = 0, lines = 0, start = 0;
  for (int i = 1; i < m_strText.GetLength(); ++i) {
    if (m_strText[i] != L'\r') continue;
    widest = std::max(widest, (int)dc.GetTextExtent(m_strText.Mid(start, i - start)).cx);
    start = i;
    ++lines;
  }
  if (lines > 0) {
    widest = std::max(widest, (int)dc.GetTextExtent(m_strText.Mid(start)).cx);
    if (widest > 0) rect.right = rect.left + widest + tm.tmOverhang + xoffset + 10;
    rect.bottom += rectTitle.Height() * lines;
  }
  if (old) dc.SelectObject(old);

  SetWindowPos(&wndTop, rect.left, rect.top, rect.Width(), rect.Height(), SWP_SHOWWINDOW | SWP_NOACTIVATE);
  Invalidate();
  SetCapture();
}

void CTitleTip::Hide()
{
  if (!GetSafeHwnd()) return;
  if (CWnd::GetCapture() == this) ReleaseCapture();
  ShowWindow(SW_HIDE);
}

void CTitleTip::OnPaint(CDC* pDC)
{
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, m_crBack != 0xFF000000 ? m_crBack : ::GetSysColor(COLOR_INFOBK));
  pDC->SetTextColor(m_crText != 0xFF000000 ? m_crText : ::GetSysColor(COLOR_INFOTEXT));
  pDC->SetBkMode(TRANSPARENT);
  CFont font;
  CFont* old = nullptr;
  if (m_bOwnFont) {
    font.CreateFontIndirect(&m_lfFont);
    old = pDC->SelectObject(&font);
  } else if (CFont* parentFont = m_pParentWnd ? m_pParentWnd->GetFont() : nullptr) {
    old = pDC->SelectObject(parentFont);
  }
  // The text over the whole client area with DT_BOTTOM alone: as a text of several lines it starts at the top,
  // one line under the other.
  CRect rc = client;
  pDC->DrawText(m_strText, &rc, DT_BOTTOM);
  if (old) pDC->SelectObject(old);
}

void CTitleTip::OnMouseMove(UINT nFlags, CPoint point)
{
  if (m_rectHover.PtInRect(point)) return;
  Hide();
  ClientToScreen(&point);
  CWnd* under = WindowFromPoint(point, this);
  if (!under) under = m_pParentWnd;
  if (!under) return;
  const LRESULT hit = under->SendMessage(WM_NCHITTEST, 0, PointParam(point));
  if (hit == HTCLIENT || hit == 0) {
    under->ScreenToClient(&point);
    under->PostMessage(WM_MOUSEMOVE, nFlags, PointParam(point));
  } else {
    under->PostMessage(WM_NCMOUSEMOVE, (WPARAM)hit, PointParam(point));
  }
}

BOOL CTitleTip::PreTranslateMessage(MSG* pMsg)
{
  if (!pMsg || !GetSafeHwnd()) return FALSE;
  switch (pMsg->message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      bool dblClick = false;
      if (pMsg->message == WM_LBUTTONDOWN) {
        const DWORD now = GetTickCount();
        dblClick = m_dwLastLButtonDown != 0xFFFFFFFF && now - m_dwLastLButtonDown <= m_dwDblClickMsecs;
        m_dwLastLButtonDown = now;
      }
      CPoint pt = MessagePoint(pMsg->lParam);
      if (CWnd* from = CWnd::FromHandle(pMsg->hwnd)) from->ClientToScreen(&pt);
      Hide();
      CWnd* under = WindowFromPoint(pt, this);
      if (!under) under = m_pParentWnd;
      if (!under) return FALSE;
      const LRESULT hit = under->SendMessage(WM_NCHITTEST, 0, PointParam(pt));
      UINT message = pMsg->message;
      WPARAM wParam = pMsg->wParam;
      if (hit == HTCLIENT || hit == 0) {
        under->ScreenToClient(&pt);
        if (dblClick) message = WM_LBUTTONDBLCLK;
      } else {
        message = message == WM_LBUTTONDOWN ? WM_NCLBUTTONDOWN
                  : message == WM_RBUTTONDOWN ? WM_NCRBUTTONDOWN
                                              : WM_NCMBUTTONDOWN;
        wParam = (WPARAM)hit;
      }
      under->PostMessage(message, wParam, PointParam(pt));
      return TRUE;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      Hide();
      if (m_pParentWnd) m_pParentWnd->PostMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
      return TRUE;
    default:
      if (IsApplicationActive()) return CWnd::PreTranslateMessage(pMsg);
      Hide();
      return TRUE;
  }
}
