/*
 * Draws the hub's time as one line of text as large as the view allows. A one-second timer
 * recomputes m_StrText and invalidates the window; the erase step then paints that stored text
 * through a memory bitmap, so drawing reads no clock. The context menu returns its choice instead
 * of sending it, and the choice is posted either back to this view, where OnCommand switches mode
 * or format, or to the main frame. Merchandise has no effect on the time: it is handed on to the
 * linked quote view and named in the page title.
 */
#include "ioview/IoViewRealTimeClock.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>
#include <ctime>

#include "common/MenuResources.h"
#include "common/UtilTool.h"
#include "controls/menu/MenuIconTable.h"
#include "controls/menu/NewMenu.h"
#include "hub/ViewData.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewManager.h"
#include "ioview/IoViewPageFrame.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/TavrinView.h"
#include "ioview/ViewFaceCheme.h"
#include "model/MarketTime.h"
#include "model/Merch.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "platform/gui/Keys.h"
#include "platform/gui/Menu.h"

IMPLEMENT_DYNCREATE(CIoViewRealTimeClock, CIoViewBase)

namespace {

// Yields 19 characters with the date and 8 without it, the count ClockFontHeight later divides the
// width by. Any format other than EFormatDateTime falls through to the short form. struct tm
// counts years from 1900 and months from 0, so tm_year 124 with tm_mon 0 prints as 2024-01.
CString ClockFieldsText(const struct tm& t, int iFormat)
{
  if (iFormat == CIoViewRealTimeClock::EFormatDateTime)
    return CString::Formatted(L"%4d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                              t.tm_min, t.tm_sec);
  return CString::Formatted(L"%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
}

}  // namespace

void RegisterMenuResource689()
{
  // Loading the menu is the test for an earlier registration: if it succeeds, the probe copy is
  // destroyed and nothing is registered twice.
  CMenu probe;
  if (LoadMenuResource(L"689", probe)) {
    probe.DestroyMenu();
    return;
  }
  RegisterMenuResource(L"689", [](CMenu& menu) {
    menu.CreateMenu();
    CMenu popup;
    popup.CreatePopupMenu();
    popup.AppendMenu(MF_STRING, KClockCmdStandard, L"标准时间");
    popup.AppendMenu(MF_STRING, KClockCmdLocal, L"本地时间");
    CMenu format;
    format.CreatePopupMenu();
    format.AppendMenu(MF_STRING, KClockCmdTime, L"简单时间");
    format.AppendMenu(MF_STRING, KClockCmdDateTime, L"日期时间");
    // This submenu must stay the third entry of the popup, because ShowClockMenu fetches it by
    // position with GetSubMenu(2). An entry inserted before it would leave the format check marks
    // unset.
    popup.AppendMenu(MF_POPUP, (UINT_PTR)format.m_hMenu, L"时间格式");
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    CMenu split;
    split.CreatePopupMenu();
    // The layout and editing ids, here and below, are all under 47031. ShowClockMenu tells them
    // from the clock's own commands by that limit alone, so a new entry's id decides which window
    // receives it.
    split.AppendMenu(MF_STRING, 34008, L"水平(上)");
    split.AppendMenu(MF_STRING, 34009, L"水平(下)");
    split.AppendMenu(MF_STRING, 34010, L"垂直(左)");
    split.AppendMenu(MF_STRING, 34011, L"垂直(右)");
    popup.AppendMenu(MF_POPUP, (UINT_PTR)split.m_hMenu, L"切割(&S)");
    popup.AppendMenu(MF_STRING, 34013, L"删除(&D)");
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    popup.AppendMenu(MF_STRING, 46969, L"复制(&C)\tCtrl+C");
    popup.AppendMenu(MF_STRING, 46988, L"贴上(&P)\tCtrl+V");
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    popup.AppendMenu(MF_STRING, 34005, L"放大(&Z)\tF7");
    popup.AppendMenu(MF_STRING, 32780, L"风格设置(&O)\tAlt+O");
    popup.AppendMenu(MF_STRING, 46962, L"打印(&P)\tCtrl+P");
    menu.AppendMenu(MF_POPUP, (UINT_PTR)popup.m_hMenu, L"个股报价");
  });
}

CIoViewRealTimeClock::CIoViewRealTimeClock() = default;

CString CIoViewRealTimeClock::FormatServerTime(CGmtTime tServer, int iMode, int iFormat)
{
  // Local time is the market's clock (the server time's own reading), standard time its Greenwich reading;
  // the machine's zone plays no part.
  const CGmtTime market = MarketTimeOr(tServer);
  // Both modes are read with GetGmtTm below, so the whole difference between them is this shift of
  // the instant; no zone rule is applied afterwards.
  const CGmtTime shown = iMode == EModeStandard ? CGmtTime(UtcOfMarketTime(market)) : market;
  struct tm fields = {};
  shown.GetGmtTm(&fields);
  return ClockFieldsText(fields, iFormat);
}

int CIoViewRealTimeClock::ClockFontHeight(const CString& StrText, int iWidth, int iHeight)
{
  const int count = StrText.GetLength();
  if (count <= 0) return 0;
  // The integer division comes first and rounds down. A view 800 wide and 120 high gives 800 / 8 *
  // 4 / 3 = 133 for a bare time, cut to 120 by the height; with the date it gives 800 / 19 = 42,
  // then 56.
  const int h = std::min(iWidth / count * 4 / 3, iHeight);
  return std::min(h, 150);
}

void CIoViewRealTimeClock::UpdateClockText()
{
  CGmtTime server;
  // Without a hub, server keeps its constructed value, and MarketTimeOr in FormatServerTime
  // settles which time is used instead.
  if (m_pViewData) m_pViewData->GetServerTime(server);
  m_StrText = FormatServerTime(server, m_iTimeMode, m_iFormat);
}

int CIoViewRealTimeClock::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (CIoViewBase::OnCreate(lpCreateStruct) == -1) return -1;
  InitialIoViewFace(this);
  SetTimer(KTimerIdRealTimeClock, KTimerPeriodRealTimeClock);
  // The first tick comes a second after SetTimer, so the text is computed here to give the first
  // drawing something to show.
  UpdateClockText();
  return 0;
}

void CIoViewRealTimeClock::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == KTimerIdRealTimeClock) {
    UpdateClockText();
    Invalidate();
  }
  CIoViewBase::OnTimer(nIDEvent);
}

void CIoViewRealTimeClock::OnPaint(CDC* pDC)
{
  // The picture is drawn with the background; painting only decides whether redrawing is locked.
  if (IsParentInSplitDrag() || IsHideInCollapsedPane())
    LockRedraw();
  else
    UnLockRedraw();
  (void)pDC;
}

BOOL CIoViewRealTimeClock::OnEraseBkgnd(CDC* pDC)
{
  // The whole client area is covered by the copied bitmap, background included, so no separate
  // clearing step is needed that could flicker on each tick.
  DrawClock(pDC);
  return FALSE;
}

void CIoViewRealTimeClock::DrawClock(CDC* pDC)
{
  CRect rc;
  GetClientRect(&rc);
  if (rc.IsRectEmpty()) return;
  CDC memory;
  if (!memory.CreateCompatibleDC(pDC)) return;
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(pDC, rc.Width(), rc.Height());
  CBitmap* oldBitmap = memory.SelectObject(&bitmap);
  memory.FillSolidRect(&rc, GetIoViewColor(ESCBackground));

  const int height = ClockFontHeight(m_StrText, rc.Width(), rc.Height());
  CFont font;
  // A negative height asks for the character height itself; a positive one would be taken as the
  // cell height, internal leading included, and give smaller digits.
  font.CreateFont(-height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
  CFont* oldFont = memory.SelectObject(&font);
  memory.SetBkMode(TRANSPARENT);
  memory.SetTextColor(GetIoViewColor(ESCText));
  CRect text = rc;
  memory.DrawText(m_StrText, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // Where the centred line lies, for tests and tracing.
  const CSize extent = memory.GetTextExtent(m_StrText);
  // The extra 1 on the right and bottom keeps odd extents whole: a text 101 wide reaches 50 left
  // of the centre and 51 right of it.
  m_rectText = CRect(rc.CenterPoint().x - extent.cx / 2, rc.CenterPoint().y - extent.cy / 2,
                     rc.CenterPoint().x + (extent.cx + 1) / 2, rc.CenterPoint().y + (extent.cy + 1) / 2);

  pDC->BitBlt(0, 0, rc.Width(), rc.Height(), &memory, 0, 0, SRCCOPY);
  // The old font and bitmap go back before the locals are destroyed, since GDI objects must not be
  // deleted while selected into a device context.
  memory.SelectObject(oldFont);
  memory.SelectObject(oldBitmap);
}

void CIoViewRealTimeClock::LockRedraw()
{
  // OnPaint calls this or UnLockRedraw each time it runs; the flag ensures that WM_SETREDRAW is
  // sent only when the state really changes.
  if (m_bLockRedraw) return;
  m_bLockRedraw = TRUE;
  if (GetSafeHwnd()) SendMessage(WM_SETREDRAW, FALSE, 0);
}

void CIoViewRealTimeClock::UnLockRedraw()
{
  if (!m_bLockRedraw) return;
  m_bLockRedraw = FALSE;
  if (GetSafeHwnd()) SendMessage(WM_SETREDRAW, TRUE, 0);
}

// ---- keys, menu, commands ----

BOOL CIoViewRealTimeClock::OnTestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
  // A key-down reaches this handler once: a toggle acting on every second call would drop every second
  // press (a plainly wrong result), so each one acts.
  (void)nRepCnt;
  (void)nFlags;
  if (nChar == VK_F1) {
    IIoViewMainFrame* frame = GetIoViewMainFrame();
    CWnd* page = nullptr;
    for (CWnd* parent = GetParent(); parent && !page; parent = parent->GetParent())
      page = dynamic_cast<CTavrinView*>(parent);
    // F1 reports FALSE while the view is hidden or no main frame or enclosing CTavrinView is
    // found, leaving the key unhandled.
    if (!IsWindowVisible() || !frame || !page) return FALSE;
    frame->ToggleMaximizeView(page);
    return TRUE;
  }
  // Home and End return the same TRUE as a handled F1, though nothing is done for them here.
  return nChar == VK_HOME || nChar == VK_END;
}

BOOL CIoViewRealTimeClock::PreTranslateMessage(MSG* pMsg)
{
  if (pMsg->message == WM_RBUTTONDOWN) {
    // The cursor position is already in screen coordinates, which ShowClockMenu expects; the
    // message's own point would be relative to the window.
    CPoint pt;
    GetCursorPos(&pt);
    ShowClockMenu(pt);
    return TRUE;
  }
  return CControlBase::PreTranslateMessage(pMsg);
}

void CIoViewRealTimeClock::ShowClockMenu(CPoint ptScreen)
{
  RegisterMenuResource689();
  CNewMenu menu;
  if (!menu.LoadMenu(L"689")) return;
  menu.LoadToolBar(kMenuIconTable);
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) {
    menu.DestroyMenu();
    return;
  }
  popup->CheckMenuItem(KClockCmdStandard, MF_BYCOMMAND | (m_iTimeMode == EModeStandard ? MF_CHECKED : MF_UNCHECKED));
  popup->CheckMenuItem(KClockCmdLocal, MF_BYCOMMAND | (m_iTimeMode == EModeLocal ? MF_CHECKED : MF_UNCHECKED));
  if (CMenu* format = popup->GetSubMenu(2)) {
    format->CheckMenuItem(KClockCmdTime, MF_BYCOMMAND | (m_iFormat == EFormatTime ? MF_CHECKED : MF_UNCHECKED));
    format->CheckMenuItem(KClockCmdDateTime, MF_BYCOMMAND | (m_iFormat == EFormatDateTime ? MF_CHECKED : MF_UNCHECKED));
  }
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  CWnd* owner = frame ? frame->GetMainFrameWnd() : nullptr;
  // TPM_RETURNCMD with TPM_NONOTIFY returns the chosen id and sends no WM_COMMAND, so the routing
  // below is the only delivery. Dismissing the menu returns 0. For example, 47032 is posted to
  // this view, while 34013 goes to the main frame and is dropped if there is none.
  const UINT chosen = popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY, ptScreen.x,
                                            ptScreen.y, owner ? owner : this);
  menu.DestroyMenu();
  if (chosen == 0) return;
  // The clock's own commands come back to it; the layout and editing ones belong to the main frame.
  if (chosen > 47030)
    PostMessage(WM_COMMAND, chosen, 0);
  else if (owner && owner->GetSafeHwnd())
    owner->PostMessage(WM_COMMAND, chosen, 0);
}

BOOL CIoViewRealTimeClock::OnCommand(WPARAM wParam, LPARAM lParam)
{
  switch (LOWORD(wParam)) {
    case KClockCmdStandard: m_iTimeMode = EModeStandard; break;
    case KClockCmdLocal: m_iTimeMode = EModeLocal; break;
    case KClockCmdTime: m_iFormat = EFormatTime; break;
    case KClockCmdDateTime: m_iFormat = EFormatDateTime; break;
    default: return CIoViewBase::OnCommand(wParam, lParam);
  }
  // The text is rebuilt at once so that a new mode or format shows without waiting for the next
  // tick.
  UpdateClockText();
  Invalidate();
  return TRUE;
}

// ---- the view contract ----

void CIoViewRealTimeClock::SetChildFrameTitle()
{
  const T_IoViewObject* record = CIoViewManager::GetIoViewObject(this);
  if (!record) return;
  CString title = record->m_StrLongName;
  if (m_pMerchXml) title += L" " + CUtilTool::GetMerchName(m_pMerchXml, 0);
  for (CWnd* parent = GetParent(); parent; parent = parent->GetParent())
    if (auto* page = dynamic_cast<CMPIChildFrame*>(parent)) {
      page->SetChildFrameTitle(title, FALSE);
      return;
    }
}

void CIoViewRealTimeClock::OnIoViewActive()
{
  CIoViewBase::OnIoViewActive();
  SetChildFrameTitle();
}

void CIoViewRealTimeClock::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
  // A repeated notice for the merchandise already held ends here, so it is not passed to the
  // linked view again.
  if (!pMerch || pMerch == m_pMerchXml) return;
  SetMerchXml(iMarketId, StrMerchCode, pMerch);
  LinkSingleReportMerch(pMerch);
}

BOOL CIoViewRealTimeClock::FromXml(TiXmlElement* pElement)
{
  if (!IsOwnIoViewElement(pElement)) return FALSE;
  SetFontsFromXml(pElement);
  SetColorsFromXml(pElement);
  return TRUE;
}

CString CIoViewRealTimeClock::ToXml()
{
  // Fonts and colours are what this view adds to the element, matching what FromXml reads. Time
  // mode and format are not written, so a new view starts from their defaults.
  return BeginXmlElement() + L" " + SaveColorsToXml() + SaveFontsToXml() + L">\n</IoView>\n";
}

CString CIoViewRealTimeClock::GetDefaultXML() { return MakeDefaultXml(CIoViewManager::GetIoViewString(this)); }
