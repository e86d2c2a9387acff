/*
 * Shows short notices as self-closing pointing windows, or as a message box when the setting
 * switches balloons off. The show functions reduce string ids, a window or a missing point to two
 * texts and one screen point and end in StartBalloonMsg, which creates a window that then owns
 * itself. That window measures and shapes itself, joins a process-wide list, becomes visible and
 * takes a snapshot of the input state. Its timer, a changed snapshot, a request or a raised
 * close-all count posts WM_CLOSE, and destruction takes it off the list before the object is
 * deleted.
 */
#include "controls/BalloonMsg.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QPointer>
#include <QPolygon>
#include <QRegion>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cwchar>

#include "common/EtcConfig.h"
#include "common/Language.h"
#include "platform/gui/Brush.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/DC.h"
#include "platform/gui/Desktop.h"
#include "platform/gui/Font.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/Pen.h"
#include "platform/gui/SystemInfo.h"

namespace {

// Geometry of the balloon, in pixels.
constexpr int kPadding = 8;
constexpr int kIconSize = 16;
constexpr int kTailHeight = 14;
constexpr int kTailTipX = 20;   // the tail's tip, from the body's left edge, where the screen leaves room
constexpr int kTailBase = 16;   // the width of the tail where it meets the body
constexpr int kCorner = 10;

// Posted to a balloon to look whether it should close.
constexpr UINT UM_BALLOON_CHECK = WM_USER + 0x3F1;

// The balloons of the process and the close-all count (read on any thread, raised on the UI thread).
struct BalloonRegistry
{
  std::vector<CBalloonMsgWnd*> open;
  std::atomic<int> closeAllGeneration{0};
};

// The registry is allocated once and never deleted, so it can still be used while other static
// objects are being destroyed at exit.
BalloonRegistry& Registry()
{
  static auto* registry = new BalloonRegistry;
  return *registry;
}

LOGFONT BalloonFont(bool bold)
{
  LOGFONT lf = platform::DefaultGuiLogFont();
  if (bold) lf.lfWeight = FW_BOLD;
  return lf;
}

// Draws nothing for a kind outside 1 to 3. The shape and the letter are both drawn with GDI calls,
// so no image resource is needed.
void DrawIcon(CDC* pDC, int kind, const CRect& box)
{
  if (kind < BALLOON_ICON_INFO || kind > BALLOON_ICON_ERROR) return;
  const COLORREF fill = kind == BALLOON_ICON_INFO ? RGB(0x1E, 0x6E, 0xD2) : kind == BALLOON_ICON_WARNING ? RGB(0xF2, 0xC0, 0x1E) : RGB(0xD8, 0x2A, 0x2A);
  CBrush brush(fill);
  CPen pen(PS_SOLID, 1, fill);
  CBrush* oldBrush = pDC->SelectObject(&brush);
  CPen* oldPen = pDC->SelectObject(&pen);
  if (kind == BALLOON_ICON_WARNING) {
    // The right and bottom of a rectangle lie one past its last pixel, hence the -1: a 16 pixel
    // box at 0 has its lower corners at x 15 and x 0, both at y 15.
    const POINT triangle[3] = {{box.left + box.Width() / 2, box.top}, {box.right - 1, box.bottom - 1}, {box.left, box.bottom - 1}};
    pDC->Polygon(triangle, 3);
  } else {
    pDC->Ellipse(&box);
  }
  // The brush, the pen and later the font are locals, so the old objects go back into the device
  // context before these are destroyed.
  pDC->SelectObject(oldBrush);
  pDC->SelectObject(oldPen);
  CFont font;
  const LOGFONT lf = BalloonFont(true);
  font.CreateFontIndirect(&lf);
  CFont* oldFont = pDC->SelectObject(&font);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(kind == BALLOON_ICON_WARNING ? RGB(0, 0, 0) : RGB(255, 255, 255));
  CRect glyph = box;
  if (kind == BALLOON_ICON_WARNING) glyph.top += 3;
  pDC->DrawText(kind == BALLOON_ICON_INFO ? L"i" : kind == BALLOON_ICON_WARNING ? L"!" : L"x", &glyph,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  pDC->SelectObject(oldFont);
}

}  // namespace

// What the application's input looked like when the balloon showed.
struct CBalloonMsgWnd::InputState
{
  // A QPointer turns null when its widget is deleted, so a snapshot can be compared at any later
  // time without holding a dangling pointer.
  QPointer<QWidget> active;
  QPointer<QWidget> focus;
  QPointer<QWidget> popup;
  QPointer<QWidget> grabber;
  HWND capture = nullptr;

  static InputState Now()
  {
    InputState s;
    s.active = QApplication::activeWindow();
    s.focus = QApplication::focusWidget();
    s.popup = QApplication::activePopupWidget();
    s.grabber = QWidget::mouseGrabber();
    CWnd* capture = CWnd::GetCapture();
    s.capture = capture ? capture->m_hWnd : nullptr;
    return s;
  }
  bool operator==(const InputState& o) const
  {
    return active == o.active && focus == o.focus && popup == o.popup && grabber == o.grabber && capture == o.capture;
  }
};

// Module functions ---------------------------------------------------------------------------------------

BOOL IsBalloonTipsEnabled()
{
  CEtcConfig* store = CEtcConfig::Instance();
  CString value;
  if (!store || !store->GetValue(L"", L"EnableBalloonTips", nullptr, value)) return TRUE;
  value.Trim();
  // Only a value that reads as 0 switches them off.
  wchar_t* end = nullptr;
  // The whole trimmed value must be a number: "0" and "00" give FALSE, while "0x", "off" and an
  // empty value leave a rest or no digits and give TRUE.
  const long number = std::wcstol(value.GetString(), &end, 10);
  return end != value.GetString() && *end == 0 && number == 0 ? FALSE : TRUE;
}

// Each balloon copies the count when it is constructed and closes once the count is higher. With
// the count at 4, a balloon started now holds 4; this call makes it 5, so that one closes, while a
// balloon started afterwards holds 5 and stays. The loop only posts, so no balloon leaves the list
// while it is being walked.
void CloseAllBalloonMsg()
{
  BalloonRegistry& registry = Registry();
  ++registry.closeAllGeneration;
  for (CBalloonMsgWnd* balloon : registry.open) balloon->PostMessage(UM_BALLOON_CHECK);
}

// Null texts count as empty. With balloons off the call returns only after the user has dismissed
// the message box, otherwise it returns at once. A kind outside 0 to 3 gets the warning icon in
// the box. If the window can't be created, the object is deleted here, because no window exists
// that would do it later.
void StartBalloonMsg(LPCTSTR lpszTitle, LPCTSTR lpszText, POINT* pPoint, int iIconKind)
{
  const CString title = lpszTitle ? lpszTitle : L"";
  const CString text = lpszText ? lpszText : L"";
  if (!IsBalloonTipsEnabled()) {
    const CString message = title.IsEmpty() ? text : title + L"\n\n" + text;
    const UINT style = iIconKind == BALLOON_ICON_NONE ? 0
                       : iIconKind == BALLOON_ICON_INFO ? MB_ICONINFORMATION
                       : iIconKind == BALLOON_ICON_ERROR ? MB_ICONERROR
                                                         : MB_ICONWARNING;
    AfxMessageBox(message, style);
    return;
  }
  CPoint point;
  if (pPoint) point = *pPoint; else GetCursorPos(&point);
  // The window belongs to itself from here on and deletes itself when it closes.
  auto* balloon = new CBalloonMsgWnd(title, text, iIconKind, point);
  if (!balloon->CreateBalloon()) delete balloon;
}

void ShowBalloonMsg(const CString& StrTitle, const CString& StrText, int iIconKind, POINT* pPoint)
{
  CPoint point;
  if (pPoint) point = *pPoint; else GetCursorPos(&point);
  // This test comes before the choice between balloon and message box, so a point with a negative
  // coordinate suppresses both. A direct call of StartBalloonMsg doesn't pass through it.
  if (point.x < 0 || point.y < 0) return;
  StartBalloonMsg(StrTitle, StrText, &point, iIconKind);
}

void ShowBalloonMsgById(UINT uTitleId, UINT uTextId, POINT* pPoint, int iIconKind)
{
  CLanguage* language = CLanguage::Instance();
  ShowBalloonMsg(language->LoadString(uTitleId), language->LoadString(uTextId), iIconKind, pPoint);
}

void ShowBalloonMsgAtWnd(LPCTSTR lpszTitle, LPCTSTR lpszText, CWnd* pWnd, int iIconKind)
{
  const CString title = lpszTitle ? lpszTitle : L"";
  const CString text = lpszText ? lpszText : L"";
  if (!pWnd || !pWnd->m_hWnd) {
    ShowBalloonMsg(title, text, iIconKind, nullptr);
    return;
  }
  CRect rc;
  pWnd->GetWindowRect(&rc);
  CPoint centre((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
  if (!IsBalloonTipsEnabled()) pWnd->SetFocus();
  ShowBalloonMsg(title, text, iIconKind, &centre);
}

void ShowBalloonMsgAtWndById(UINT uTitleId, UINT uTextId, CWnd* pWnd, int iIconKind)
{
  CLanguage* language = CLanguage::Instance();
  ShowBalloonMsgAtWnd(language->LoadString(uTitleId), language->LoadString(uTextId), pWnd, iIconKind);
}

// The balloon window ---------------------------------------------------------------------------------------

std::vector<CBalloonMsgWnd*> CBalloonMsgWnd::GetOpenBalloons() { return Registry().open; }

CBalloonMsgWnd::CBalloonMsgWnd(const CString& StrTitle, const CString& StrText, int iIconKind, CPoint ptTarget)
    : m_StrTitle(StrTitle), m_StrText(StrText), m_iIconKind(iIconKind), m_ptTarget(ptTarget),
      m_iGeneration(Registry().closeAllGeneration)
{
  AddMessageHandler(UM_BALLOON_CHECK, &CBalloonMsgWnd::OnCheckClose);
}

CBalloonMsgWnd::~CBalloonMsgWnd()
{
  delete m_pSnapshot;
  if (m_hWnd) DestroyWindow();
}

// The order matters: the window flags are set before the window shows, because changing them hides
// a Qt widget, and Layout gives it size and mask before its first paint. It joins the list before
// it shows, so a close-all from then on reaches it.
BOOL CBalloonMsgWnd::CreateBalloon()
{
  if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT | WS_EX_TOPMOST, nullptr, L"ZQBalloonParent", WS_POPUP,
                CRect(m_ptTarget.x - 10, m_ptTarget.y - 10, m_ptTarget.x + 10, m_ptTarget.y + 10), nullptr, 0))
    return FALSE;
  QWidget* widget = GetWidget();
  widget->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                         Qt::WindowTransparentForInput);
  widget->setAttribute(Qt::WA_ShowWithoutActivating);
  Layout();
  Registry().open.push_back(this);
  ShowWindow(SW_SHOWNOACTIVATE);
  // Taken after ShowWindow, so that whatever showing the balloon does to the input state belongs
  // to the reference and doesn't count as a change that closes it.
  m_pSnapshot = new InputState(InputState::Now());
  SetTimer(BALLOON_LIFE_TIMER, BALLOON_LIFE_MS);
  // Any change of the input state, and every time the application is about to wait, the balloon looks.
  const HWND self = m_hWnd;
  // The handler holds the window handle and looks the balloon up again on each call instead of
  // keeping a pointer to an object that deletes itself. With the widget as context object, Qt
  // drops the connections when the widget goes.
  auto check = [self] {
    if (auto* balloon = dynamic_cast<CBalloonMsgWnd*>(CWnd::FromHandle(self))) balloon->CheckClose();
  };
  QObject::connect(qApp, &QApplication::focusChanged, widget, check);
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, widget, check);
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, widget, check);
  return TRUE;
}

CPoint CBalloonMsgWnd::GetTailTip() const
{
  CRect client;
  GetClientRect(&client);
  return CPoint(m_iTailTipX, m_bTailDown ? client.bottom - 1 : client.top);
}

// Measures both texts, chooses the side of the point, then sets the rectangles that OnPaint uses,
// the window position and the mask. The fonts must be the ones OnPaint selects, or the text won't
// fit the measured body.
void CBalloonMsgWnd::Layout()
{
  CClientDC dc(this);
  CFont bold, normal;
  const LOGFONT lfBold = BalloonFont(true), lfNormal = BalloonFont(false);
  bold.CreateFontIndirect(&lfBold);
  normal.CreateFontIndirect(&lfNormal);
  CFont* old = dc.SelectObject(&bold);
  CSize title(0, 0);
  if (!m_StrTitle.IsEmpty() || m_iIconKind != BALLOON_ICON_NONE) {
    title = dc.GetTextExtent(m_StrTitle);
    if (m_iIconKind != BALLOON_ICON_NONE) title.cx += kIconSize + 6;
    title.cy = std::max((int)title.cy, kIconSize);
  }
  dc.SelectObject(&normal);
  CRect text(0, 0, MAX_TEXT_WIDTH, 0);
  if (!m_StrText.IsEmpty()) dc.DrawText(m_StrText, &text, DT_WORDBREAK | DT_CALCRECT);
  dc.SelectObject(old);

  // The title isn't wrapped, so a long one widens the body beyond the text's limit. The last term
  // keeps room for the tail: the narrowest body is 20 + 16 + 2 * 8 = 52 pixels.
  const int width = std::max({(int)title.cx, (int)text.Width(), kTailTipX + kTailBase}) + 2 * kPadding;
  const int gap = title.cy && text.Height() ? 6 : 0;
  const int bodyHeight = kPadding + title.cy + gap + text.Height() + kPadding;
  const int height = bodyHeight + kTailHeight;
  // On the screen of the point: above the point when there is room, else below it; the body moves left from
  // a right edge (and right from a left one) and the tail keeps pointing at the point.
  const CRect screen = platform::WorkAreaAt(m_ptTarget);
  // The tip occupies the window's last row, height - 1. With a height of 60 and the point at y 500
  // the window starts at 441, and row 59 lands on 500. The balloon goes below the point only if
  // that start lies above the work area.
  m_bTailDown = m_ptTarget.y - (height - 1) >= screen.top;
  const int top = m_bTailDown ? m_ptTarget.y - (height - 1) : m_ptTarget.y;
  const CRect placed = platform::KeepRectInArea(CRect(m_ptTarget.x - kTailTipX, top, m_ptTarget.x - kTailTipX + width,
                                                      top + height), screen);
  // Only the horizontal result is taken over; a vertical shift would move the tip off the point.
  const int left = placed.left;
  // The tail leaves the body clear of its rounded corners and leans over to the point.
  m_iTailTipX = std::clamp((int)(m_ptTarget.x - left), 0, width - 1);
  // The base stays 18 pixels (10 for the corner, 8 for half the tail) from either side. If a body
  // 200 wide was moved so that the point is at 195, the tip is at 195, the base at 182, and the
  // tail leans right.
  m_iTailBaseX = std::clamp(m_iTailTipX, kCorner + kTailBase / 2, width - kCorner - kTailBase / 2);
  const int bodyTop = m_bTailDown ? 0 : kTailHeight;
  m_rectBody.SetRect(0, bodyTop, width, bodyTop + bodyHeight);
  m_rectTitle.SetRect(kPadding, bodyTop + kPadding, width - kPadding, bodyTop + kPadding + title.cy);
  // The text is painted at the wrapping width it was measured with, not at the body's width, so
  // the lines break in the same places.
  m_rectText.SetRect(kPadding, m_rectTitle.bottom + gap, kPadding + MAX_TEXT_WIDTH, m_rectTitle.bottom + gap + text.Height());
  MoveWindow(left, top, width, height, FALSE);

  // The window's shape: the rounded body and the tail.
  QRegion shape(QRect(m_rectBody.left, m_rectBody.top, m_rectBody.Width(), m_rectBody.Height()));
  // The polygon's tip lies one pixel outside the window (height, or -1), so that the region still
  // covers the row holding the tip.
  QPolygon tail;
  const int tip = m_iTailTipX, base = m_iTailBaseX;
  if (m_bTailDown)
    tail << QPoint(base - kTailBase / 2, bodyHeight - 1) << QPoint(base + kTailBase / 2, bodyHeight - 1)
         << QPoint(tip, height);
  else
    tail << QPoint(base - kTailBase / 2, kTailHeight + 1) << QPoint(base + kTailBase / 2, kTailHeight + 1)
         << QPoint(tip, -1);
  GetWidget()->setMask(shape.united(QRegion(tail)));
}

void CBalloonMsgWnd::OnPaint(CDC* pDC)
{
  CRect client;
  GetClientRect(&client);
  const COLORREF back = GetSysColor(COLOR_INFOBK), border = RGB(0x76, 0x76, 0x76);
  pDC->FillSolidRect(&client, back);
  CBrush brush(back);
  CPen pen(PS_SOLID, 1, border);
  CBrush* oldBrush = pDC->SelectObject(&brush);
  CPen* oldPen = pDC->SelectObject(&pen);
  pDC->RoundRect(&m_rectBody, CPoint(kCorner, kCorner));
  const int baseY = m_bTailDown ? m_rectBody.bottom - 1 : m_rectBody.top;
  const int tipY = m_bTailDown ? client.bottom - 1 : client.top;
  const int tip = m_iTailTipX, base = m_iTailBaseX;
  const POINT tail[3] = {{base - kTailBase / 2, baseY}, {tip, tipY}, {base + kTailBase / 2, baseY}};
  pDC->Polyline(tail, 3);
  // The tail's inside, without the body's edge between them; its middle moves from the base towards the tip.
  for (int row = 1; row < kTailHeight; ++row) {
    const int y = m_bTailDown ? baseY + row - 1 : baseY - row + 1;
    // The tail narrows from row to row: row 1 has half = 8 * 13 / 14 = 7 and fills 13 pixels, row
    // 7 has 4 and fills 7, row 13 has 0 and is left to the outline. Row 1 lies on the body's edge
    // and wipes out the border line there.
    const int half = (kTailBase / 2) * (kTailHeight - row) / kTailHeight;
    const int middle = base + (tip - base) * row / kTailHeight;
    if (half > 0) pDC->FillSolidRect(middle - half + 1, y, 2 * half - 1, 1, back);
  }
  pDC->SelectObject(oldBrush);
  pDC->SelectObject(oldPen);

  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(GetSysColor(COLOR_INFOTEXT));
  CRect title = m_rectTitle;
  if (m_iIconKind != BALLOON_ICON_NONE) {
    DrawIcon(pDC, m_iIconKind, CRect(title.left, title.top, title.left + kIconSize, title.top + kIconSize));
    title.left += kIconSize + 6;
  }
  CFont bold, normal;
  const LOGFONT lfBold = BalloonFont(true), lfNormal = BalloonFont(false);
  bold.CreateFontIndirect(&lfBold);
  normal.CreateFontIndirect(&lfNormal);
  CFont* old = pDC->SelectObject(&bold);
  pDC->SetTextColor(GetSysColor(COLOR_INFOTEXT));
  pDC->DrawText(m_StrTitle, &title, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  pDC->SelectObject(&normal);
  CRect text = m_rectText;
  pDC->DrawText(m_StrText, &text, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  pDC->SelectObject(old);
}

void CBalloonMsgWnd::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == BALLOON_LIFE_TIMER && IsWindowVisible()) {
    KillTimer(BALLOON_LIFE_TIMER);
    PostMessage(WM_CLOSE);
    return;
  }
  CWnd::OnTimer(nIDEvent);
}

BOOL CBalloonMsgWnd::OnSetCursor(CWnd*, UINT, UINT)
{
  ::SetCursor(LoadCursor(nullptr, IDC_ARROW));
  return TRUE;
}

// The close happens through two posted messages, so the balloon still exists when this returns.
void CBalloonMsgWnd::RequestClose()
{
  m_bCloseRequest = true;
  PostMessage(UM_BALLOON_CHECK);
}

LRESULT CBalloonMsgWnd::OnCheckClose(WPARAM, LPARAM)
{
  CheckClose();
  return 0;
}

// Posts WM_CLOSE rather than destroying the window, since it also runs inside Qt signal handlers.
// Before the snapshot exists, only a request or a raised count can close the balloon.
void CBalloonMsgWnd::CheckClose()
{
  if (!m_hWnd) return;
  const bool closeAll = Registry().closeAllGeneration > m_iGeneration;
  const bool changed = m_pSnapshot && IsWindowVisible() && !(*m_pSnapshot == InputState::Now());
  if (m_bCloseRequest || closeAll || changed) PostMessage(WM_CLOSE);
}

void CBalloonMsgWnd::OnDestroy()
{
  // Has to happen before PostNcDestroy deletes the object; otherwise CloseAllBalloonMsg would post
  // through a dangling pointer.
  auto& open = Registry().open;
  open.erase(std::remove(open.begin(), open.end(), this), open.end());
  CWnd::OnDestroy();
}

void CBalloonMsgWnd::PostNcDestroy() { delete this; }
