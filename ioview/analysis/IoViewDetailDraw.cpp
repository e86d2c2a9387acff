// The back-test view's header, event list, mouse and menus.
#include <algorithm>

#include "common/Language.h"
#include "common/MenuResources.h"
#include "common/NumberFormat.h"
#include "controls/ProgramPictures.h"
#include "controls/grid/GridCellSys.h"
#include "controls/menu/MenuIconTable.h"
#include "controls/menu/NewMenu.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewShare.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/SysFace.h"
#include "ioview/analysis/IoViewDetail.h"
#include "model/Merch.h"
#include "platform/gui/Brush.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/Menu.h"
#include "platform/gui/Pen.h"
#include "platform/gui/SystemInfo.h"

namespace {

// The trend indicator's largest moving-average length (its parameter "max"): the first bars have no state.
constexpr int KDetailSaneMaxParam = 8;

CString DetailText(const wchar_t* key, const wchar_t* def) { return CLanguage::Instance()->GetText(key, def); }

// Makes menu "418" loadable by both menu paths of the view. It must run before LoadMenu(L"418"),
// and repeated calls are harmless because the probe finds an existing resource first and returns
// without registering again.
void RegisterMenuResource418()
{
  CMenu probe;
  if (LoadMenuResource(L"418", probe))
  {
    // The probe was loaded just to learn whether the resource exists, so its menu is destroyed at
    // once.
    probe.DestroyMenu();
    return;
  }
  // The builder captures nothing, so it does not depend on any local of this function being alive
  // when it runs.
  RegisterMenuResource(L"418", [](CMenu& menu) {
    // The outer menu is a bar with a single popup at position 0; callers reach the real content
    // with GetSubMenu(0).
    menu.CreateMenu();
    CMenu popup;
    popup.CreatePopupMenu();
    popup.AppendMenu(MF_STRING, 34014, L"返回");
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    popup.AppendMenu(MF_STRING, 35141, L"所属板块     CTRL+R");
    popup.AppendMenu(MF_STRING, 46074, L"重仓持股基金     36");
    popup.AppendMenu(MF_STRING, 35146, L"加入到自选股  ALT+Z");
    popup.AppendMenu(MF_STRING, 35148, L"加入自选板块 CTRL+Z");
    popup.AppendMenu(MF_STRING, 35147, L"从板块中删除  ALT+D");
    CMenu mark;
    mark.CreatePopupMenu();
    mark.AppendMenu(MF_STRING, 46012, L"取消标记");
    mark.AppendMenu(MF_STRING, 46013, L"标记文字    CTRL+Q");
    const wchar_t* marks[6] = {L"标记①", L"标记②", L"标记③", L"标记④", L"标记⑤", L"标记⑥"};
    // The six marks take ids 46014 to 46019, and 46020 belongs to the next item. A seventh mark in
    // this loop would collide with it.
    for (int i = 0; i < 6; ++i) mark.AppendMenu(MF_STRING, 46014 + i, marks[i]);
    mark.AppendMenu(MF_STRING, 46020, L"标记管理");
    popup.AppendMenu(MF_POPUP, (UINT_PTR)mark.m_hMenu, L"标记当前商品");
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    // Left empty here on purpose of the caller: ShowDetailMenu finds this popup by its text and
    // fills it with the view types on each opening.
    CMenu insert;
    insert.CreatePopupMenu();
    popup.AppendMenu(MF_POPUP, (UINT_PTR)insert.m_hMenu, L"插入内容");
    popup.AppendMenu(MF_STRING, 34013, L"关闭内容");
    popup.AppendMenu(MF_STRING, 34003, L"内容切换   TAB");
    popup.AppendMenu(MF_STRING, 34004, L"选择商品");
    CMenu cycle;
    cycle.CreatePopupMenu();
    // These ids are tied to the interval values: the menu code checks the item KCmdCycleFirst +
    // m_iInterval. The default interval 2 gives 32790 + 2 = 32792, the 5-minute item. The ids and
    // texts are parallel arrays, so reorder them together.
    const UINT minutes[6] = {32790, 32792, 32794, 32795, 32796, 32797};
    const wchar_t* minuteTexts[6] = {L"1分钟图", L"5分钟图", L"15分钟图", L"30分钟图", L"60分钟图", L"多分钟图"};
    for (int i = 0; i < 6; ++i) cycle.AppendMenu(MF_STRING, minutes[i], minuteTexts[i]);
    cycle.AppendMenu(MF_SEPARATOR, 0, L"");
    const UINT days[6] = {32791, 32798, 32799, 32800, 32801, 32802};
    const wchar_t* dayTexts[6] = {L"日线图", L"多日线图", L"周线图", L"月线图", L"季度线图", L"年线图"};
    for (int i = 0; i < 6; ++i) cycle.AppendMenu(MF_STRING, days[i], dayTexts[i]);
    popup.AppendMenu(MF_POPUP, (UINT_PTR)cycle.m_hMenu, L"选择周期");
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    popup.AppendMenu(MF_STRING, 34005, L"全屏/恢复   F7");
    popup.AppendMenu(MF_STRING, 34006, L"字体放大");
    popup.AppendMenu(MF_STRING, 34007, L"字体缩小");
    CMenu split;
    split.CreatePopupMenu();
    split.AppendMenu(MF_STRING, 34008, L"添加上视图");
    split.AppendMenu(MF_STRING, 34009, L"添加下视图");
    split.AppendMenu(MF_STRING, 34010, L"添加左视图");
    split.AppendMenu(MF_STRING, 34011, L"添加右视图");
    popup.AppendMenu(MF_POPUP, (UINT_PTR)split.m_hMenu, L"分割窗口");
    popup.AppendMenu(MF_STRING, 34012, L"关闭窗口");
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    popup.AppendMenu(MF_STRING, 32780, L"风格设置(&O)\tAlt+O");
    popup.AppendMenu(MF_STRING, 32779, L"版面布局");
    menu.AppendMenu(MF_POPUP, (UINT_PTR)popup.m_hMenu, L"指标详情");
  });
}

// The sub-menu of a menu whose item text is the given one; null when none.
CMenu* FindSubMenuByText(CMenu* menu, const CString& text)
{
  // Accepting null lets callers pass GetSubMenu(0) straight in without testing it first.
  if (!menu) return nullptr;
  for (int i = 0; i < menu->GetMenuItemCount(); ++i)
  {
    CString item;
    menu->GetMenuString((UINT)i, item, MF_BYPOSITION);
    // The comparison is exact, spaces included, so the searched text must equal the item text
    // character for character. A matching item that is a plain command has no sub-menu, and the
    // result is null then too.
    if (item == text) return menu->GetSubMenu(i);
  }
  return nullptr;
}

// Tracks a menu at a screen point with the main window as command target; commands of the view come back
// to it, the others go to the main frame.
void TrackDetailMenu(CIoViewDetail* view, CMenu* popup, CPoint pt)
{
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  CWnd* owner = frame ? frame->GetMainFrameWnd() : nullptr;
  // TPM_RETURNCMD makes the call return the chosen id instead of sending a WM_COMMAND, which lets
  // the code below pick the receiver. An id of 0 means that nothing was chosen.
  const UINT chosen = popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY, pt.x, pt.y,
                                            owner ? owner : view);
  if (chosen == 0) return;
  // View commands are sent, so they finish before this function returns and while the caller's
  // menu still exists. Frame commands are posted and run later from the message loop, after the
  // caller has destroyed its menu. Without a usable main window, everything goes to the view.
  if ((chosen >= CIoViewDetail::KCmdCycleFirst && chosen <= CIoViewDetail::KCmdCycleLast) ||
      chosen == CIoViewDetail::KCmdTrend || chosen == CIoViewDetail::KCmdIndicator || !owner || !owner->GetSafeHwnd())
    view->SendMessage(WM_COMMAND, chosen, 0);
  else
    owner->PostMessage(WM_COMMAND, chosen, 0);
}

}  // namespace

COLORREF CIoViewDetail::AccuracyColor(float fAccuracy, COLORREF rise)
{
  // The accuracy is a fraction, not a percentage: 0.50 becomes 50 and takes the rise colour, 0.49
  // becomes 49 and takes the highlight colour.
  return fAccuracy * 100.0f >= 50.0f ? rise : KHighlight;
}

COLORREF CIoViewDetail::ReturnColor(float fReturn, COLORREF rise, COLORREF fall)
{
  // A return of exactly zero counts as a gain, so a cycle without any result is shown in the rise
  // colour.
  return fReturn * 100.0f >= 0.0f ? rise : fall;
}

// ---- paint ------------------------------------------------------------------------------------------------------

void CIoViewDetail::OnPaint(CDC* pDC)
{
  if (!IsWindowVisible() || !pDC) return;
  // While the pane is collapsed or a splitter is being dragged, painting is replaced by a redraw
  // lock. The next paint that gets past this test releases it.
  if (IsHideInCollapsedPane() || IsParentInSplitDrag())
  {
    LockRedraw();
    return;
  }
  UnLockRedraw();
  CRect client;
  GetClientRect(&client);
  const COLORREF back = GetIoViewColor(ESCBackground);
  // OnEraseBkgnd reports the background as done without drawing it, so the whole client area has
  // to be filled here.
  pDC->FillSolidRect(&client, back);
  // The frame is drawn on a copy widened by one pixel to the left; m_rectList itself keeps its
  // size.
  CRect frame = m_rectList;
  frame.left -= 1;
  CBrush axis(GetIoViewColor(ESCChartAxisLine));
  pDC->FrameRect(&frame, &axis);
  DrawHeader(pDC);
  if (m_GridList.GetSafeHwnd()) m_GridList.Invalidate(FALSE);
}

// Draws at once on a client DC, without waiting for a paint message. This works because DrawHeader
// fills its own background and does not rely on OnPaint having run before.
void CIoViewDetail::RedrawHeader()
{
  if (!GetSafeHwnd()) return;
  CClientDC dc(this);
  DrawHeader(&dc);
}

// Lays the header out as six equal rows and four columns: the name, one row per cycle, then two
// rows of back-test figures for the selected cycle. It also stores the selection boxes that
// OnLButtonDown tests, so a cycle can be clicked only after the header has been drawn.
void CIoViewDetail::DrawHeader(CDC* pDC)
{
  if (!m_pMerchXml) return;
  const COLORREF back = GetIoViewColor(ESCBackground), text = GetIoViewColor(ESCText);
  pDC->FillSolidRect(&m_rectHeader, back);
  const CRect H = m_rectHeader;
  // This exit comes before anything is selected into the DC, so nothing has to be restored here.
  if (H.Height() <= 10 || H.Width() <= 10) return;
  CFont* oldFont = pDC->SelectObject(GetIoViewFontObject(ESFBig));
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(text);
  // Integer division: a height of 125 gives rows of 20, and the 5 pixels left over stay below the
  // last row.
  const int b = H.Height() / 6;
  const float f0 = (float)H.Width() * 0.31578946f, f1 = (float)H.Width() * 0.21052632f,
              f2 = (float)H.Width() * 0.2631579f;
  // The shares add up to the full width, but each is cut to whole pixels. A width of 400 gives
  // 126, 84, 105 and 84, together 399, so the last column can end slightly before the right edge.
  const int w[4] = {(int)f0, (int)f1, (int)f2, (int)f1};
  LONG x[5] = {H.left, 0, 0, 0, 0};
  for (int j = 0; j < 4; ++j) x[j + 1] = x[j] + w[j];
  auto cell = [&](int row, int col) { return CRect(x[col], H.top + row * b, x[col + 1], H.top + (row + 1) * b); };
  const UINT right = DT_RIGHT | DT_VCENTER | DT_SINGLELINE, left = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
  CPen axis(PS_SOLID, 1, GetIoViewColor(ESCChartAxisLine));
  CPen* oldPen = pDC->SelectObject(&axis);

  // Row 0: the name.
  DrawMerchNameWithMark(pDC, m_pMerchXml, CRect(H.left, H.top, H.right, H.top + b), FALSE, nullptr);
  pDC->MoveTo(H.left, H.top + b + 1);
  pDC->LineTo(H.right, H.top + b + 1);

  // Rows 1 to 3: the cycles.
  const int futures = IsFuturesKind(m_pMerchXml) ? 1 : 0;
  (void)futures;
  for (int i = 0; i < KCycles; ++i)
  {
    T_DetailCycle& c = m_aCycles[i];
    const int top = H.top + (i + 1) * b, bottom = top + b;
    pDC->SelectObject(GetIoViewFontObject(i == m_iCurIndex ? ESFSmall : ESFBig));
    COLORREF state = GetIoViewColor(ESCKeep);
    // The newest bar's state gives the row its colour and texts. While the cycle has no states,
    // the pointer is null, the three texts are empty and the colour stays neutral.
    const T_SaneIndexNode* last = c.m_aStates.IsEmpty() ? nullptr : &c.m_aStates[c.m_aStates.GetSize() - 1];
    if (last && last->m_iMarketPhase == ESMP_Bull) state = GetIoViewColor(ESCRise);
    else if (last && last->m_iMarketPhase == ESMP_Bear) state = GetIoViewColor(ESCFall);
    // The stored square is one row high and wide, while the visible box is drawn 5 pixels inside
    // it. The clickable area is therefore larger than the drawn box.
    c.m_rectBox = CRect(H.left, top, H.left + b, bottom);
    CPen box(PS_SOLID, 1, text);
    pDC->SelectObject(&box);
    pDC->SelectStockObject(NULL_BRUSH);
    pDC->Rectangle(c.m_rectBox.left + 5, c.m_rectBox.top + 5, c.m_rectBox.right - 5, c.m_rectBox.bottom - 5);
    if (i == m_iCurIndex)
    {
      CPen tick(PS_SOLID, 2, KHighlight);
      pDC->SelectObject(&tick);
      pDC->MoveTo(c.m_rectBox.left + 8, (c.m_rectBox.top + c.m_rectBox.bottom) / 2);
      pDC->LineTo((c.m_rectBox.left + 8 + c.m_rectBox.right - 8) / 2, c.m_rectBox.bottom - 8);
      pDC->LineTo(c.m_rectBox.right - 8, c.m_rectBox.top + 8);
    }
    // The box pen lives for one iteration, so it must not stay selected past the end of it. The
    // lines below the loop also need the axis pen.
    pDC->SelectObject(&axis);
    const int sample = pDC->GetTextExtent(DetailText(L"IoViewDetail_1003_0", L"200分钟")).cx;
    // The name is right-aligned within the width of a sample text, which lines the three names up
    // close to their boxes. The right end is capped at the first column's edge, so the name cannot
    // run into the strength column.
    CRect name(c.m_rectBox.right + 1, top, std::min(H.left + w[0], c.m_rectBox.right + 1 + sample), bottom);
    pDC->SetTextColor(i == m_iCurIndex ? GetIoViewColor(ESCVolume) : text);
    pDC->DrawText(TimeInterval2String(c.m_iInterval, c.m_iUserMinutes, c.m_iUserDays), &name, right);
    pDC->SetTextColor(state);
    CRect r1 = cell(i + 1, 1), r2 = cell(i + 1, 2), r3 = cell(i + 1, 3);
    pDC->DrawText(last ? GetSaneStrengthText(*last) : CString(), &r1, right);
    pDC->DrawText(last ? GetSaneStabilityText(*last) : CString(), &r2, right);
    pDC->DrawText(last ? GetSaneDirectionText(*last) : CString(), &r3, right);
  }
  pDC->SelectObject(GetIoViewFontObject(ESFBig));
  pDC->MoveTo(H.left, H.top + 4 * b);
  pDC->LineTo(H.right, H.top + 4 * b);
  pDC->MoveTo(H.left, H.bottom - 1);
  pDC->LineTo(H.right, H.bottom - 1);

  // The index is used as an array subscript from here on, so an out-of-range value falls back to
  // the first cycle.
  if (m_iCurIndex < 0 || m_iCurIndex >= KCycles) m_iCurIndex = 0;
  const T_DetailCycle& cur = m_aCycles[m_iCurIndex];
  CRect label = cell(4, 0);
  label.left += 5;
  pDC->SetTextColor(text);
  pDC->DrawText(DetailText(L"IoViewDetail_1099_0", L" K 线数"), &label, left);
  CRect v = cell(4, 1);
  pDC->SetTextColor(KHighlight);
  pDC->DrawText(CString::Formatted(L"%d", cur.m_iBarsTested), &v, right);
  v = cell(4, 2);
  pDC->SetTextColor(text);
  pDC->DrawText(DetailText(L"IoViewDetail_1115_0", L"交易数"), &v, right);
  v = cell(4, 3);
  pDC->SetTextColor(KHighlight);
  pDC->DrawText(CString::Formatted(L"%d", cur.m_iTrades), &v, right);

  label = cell(5, 0);
  label.left += 5;
  pDC->SetTextColor(text);
  pDC->DrawText(DetailText(L"IoViewDetail_1136_0", L"准确率"), &label, left);
  v = cell(5, 1);
  pDC->SetTextColor(AccuracyColor(cur.m_fAccuracy, GetIoViewColor(ESCRise)));
  pDC->DrawText(CString::Formatted(L"%.2f%%", cur.m_fAccuracy * 100.0f), &v, right);
  v = cell(5, 2);
  pDC->SetTextColor(text);
  pDC->DrawText(DetailText(L"IoViewDetail_1161_0", L"收益率"), &v, right);
  v = cell(5, 3);
  pDC->SetTextColor(ReturnColor(cur.m_fReturn, GetIoViewColor(ESCRise), GetIoViewColor(ESCFall)));
  pDC->DrawText(CString::Formatted(L"%.2f%%", cur.m_fReturn * 100.0f), &v, right);

  // The DC belongs to the caller, so its pen, text mode and font are put back before the local
  // axis pen is destroyed.
  pDC->SelectObject(oldPen);
  pDC->SetBkMode(oldMode);
  pDC->SelectObject(oldFont);
}

// ---- event list -------------------------------------------------------------------------------------------------

CString CIoViewDetail::EventTimeText(int k) const
{
  // Formats the time of bar k of the selected cycle. For intraday cycles the result depends on
  // m_TimeLastEvent, which SetSignalRow updates, so texts come out right only when events are
  // formatted from oldest to newest.
  if (m_iCurIndex < 0 || m_iCurIndex >= KCycles) return CString();
  const T_DetailCycle& c = m_aCycles[m_iCurIndex];
  if (k < 0 || k >= c.m_aKLines.GetSize()) return CString();
  const CGmtTime t = c.m_aKLines[k].m_TimeCurrent;
  // Cycles of a day or longer have no useful clock time, so they show month and day.
  switch (c.m_iInterval)
  {
    case ENTIDay: case ENTIDayUser: case ENTIWeek: case ENTIMonth: case ENTIQuarter: case ENTIYear:
      return CString::Formatted(L"%02d-%02d", t.GetMonth(), t.GetDay());
    default: break;
  }
  if (c.m_aKLines.GetSize() < 2) return CString::Formatted(L"%02d:%02d", t.GetHour(), t.GetMinute());
  // The date is left out when the previous event fell on the same day. Events on 3 March at 10:05
  // and 14:30 and on 4 March at 09:35 read "10:05 03/03", "14:30" and "09:35 04/03".
  if (m_TimeLastEvent.GetTime() > 0 && m_TimeLastEvent.GetYear() == t.GetYear() &&
      m_TimeLastEvent.GetMonth() == t.GetMonth() && m_TimeLastEvent.GetDay() == t.GetDay())
    return CString::Formatted(L"%02d:%02d", t.GetHour(), t.GetMinute());
  return CString::Formatted(L"%02d:%02d %02d/%02d", t.GetHour(), t.GetMinute(), t.GetDay(), t.GetMonth());
}

// Writes the event of bar k into an existing row of the list. iMode is that of RebuildSignalList
// and matters here only for a bar without an event: mode 1 leaves the row as it is, the other
// modes delete it.
void CIoViewDetail::SetSignalRow(int iMode, int iRow, int k)
{
  if (!m_GridList.GetSafeHwnd() || iRow < 0 || iRow >= m_GridList.GetRowCount()) return;
  if (m_iCurIndex < 0 || m_iCurIndex >= KCycles || k < 0) return;
  const T_DetailCycle& c = m_aCycles[m_iCurIndex];
  // States and bars are parallel arrays; unless their sizes agree, index k could pair a state with
  // the wrong bar's time and price.
  if (c.m_aKLines.IsEmpty() || c.m_aStates.IsEmpty() || c.m_aStates.GetSize() != c.m_aKLines.GetSize() ||
      k >= c.m_aStates.GetSize())
    return;
  const int state = c.m_aStates[k].m_iState;
  // These states produce no row. RebuildSignalList(3) counts its rows from the complementary list
  // 2, 4, 5, 6, 8 and 9, so the two lists have to be changed together.
  if (state == 0 || state == 1 || state == 3 || state == 7)
  {
    if (iMode != 1) m_GridList.DeleteRow(iRow);
    return;
  }
  // m_iRowHeight starts at -1, so a height of at least 1 is enforced.
  m_GridList.SetRowHeight(iRow, std::max(m_iRowHeight, 1));
  const CString time = EventTimeText(k);
  const CString price = FloatToString(c.m_aKLines[k].m_fPriceClose, m_pMerchXml ? m_pMerchXml->m_iSaveDec : 2, FALSE,
                                      FALSE, FALSE);
  // States 5 and 9 close one position and open the opposite one on the same bar, which takes two
  // rows.
  if (state == 5 || state == 9)
    SetReverseSignalRows(iRow, state, time, price);
  else
  {
    const int color = state == 2 ? ESCRise : (state == 6 ? ESCFall : ESCKeep);
    const int futures = IsFuturesKind(m_pMerchXml) ? 1 : 0;
    const CString texts[3] = {time, GetSaneSignalText(futures, c.m_aStates[k]), price};
    const UINT formats[3] = {DT_LEFT, DT_CENTER, DT_RIGHT};
    for (int col = 0; col < 3; ++col)
    {
      m_GridList.SetItemText(iRow, col, texts[col]);
      m_GridList.SetItemFormat(iRow, col, formats[col] | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      if (auto* cell = dynamic_cast<CGridCellSys*>(m_GridList.GetCell(iRow, col))) cell->SetTextClrIndex(color);
    }
  }
  // Set after the text was made, because EventTimeText compares with the event before this one.
  // Bars without an event return earlier and leave it unchanged.
  m_TimeLastEvent = c.m_aKLines[k].m_TimeCurrent;
}

// Shows a reversal as an exit row with the entry row above it, both with the same time and price.
// For state 5 and iRow 0, the long exit is written to row 0, then a row is inserted there for the
// short entry, which moves the exit to row 1.
void CIoViewDetail::SetReverseSignalRows(int iRow, int iState, const CString& StrTime, const CString& StrPrice)
{
  const int futures = IsFuturesKind(m_pMerchXml) ? 1 : 0;
  // The signal text is made from a node, so the reversal is split into two temporary nodes that
  // carry just the exit and the entry state.
  T_SaneIndexNode exitNode, entryNode;
  exitNode.m_iState = iState == 5 ? ESS_LongClose : ESS_ShortClose;
  entryNode.m_iState = iState == 5 ? ESS_ShortOpen : ESS_LongOpen;
  const int entryColor = iState == 5 ? ESCFall : ESCRise;
  auto fill = [&](int row, const T_SaneIndexNode& node, int color) {
    const CString texts[3] = {StrTime, GetSaneSignalText(futures, node), StrPrice};
    const UINT formats[3] = {DT_LEFT, DT_CENTER, DT_RIGHT};
    for (int col = 0; col < 3; ++col)
    {
      // A missing cell stops the filling; for the exit row this also means that no entry row is
      // inserted.
      if (!m_GridList.GetCell(row, col)) return false;
      m_GridList.SetItemText(row, col, texts[col]);
      m_GridList.SetItemFormat(row, col, formats[col] | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      if (auto* cell = dynamic_cast<CGridCellSys*>(m_GridList.GetCell(row, col))) cell->SetTextClrIndex(color);
    }
    return true;
  };
  if (!fill(iRow, exitNode, ESCKeep)) return;
  const int top = m_GridList.InsertRow(L"", iRow);
  if (top < 0) return;
  m_GridList.SetRowHeight(top, std::max(m_iRowHeight, 1));
  fill(top, entryNode, entryColor);
}

// Brings the event list in line with the selected cycle. Mode 1 rewrites the top row from the last
// bar, mode 2 adds a row for the last bar, and mode 3 builds the whole list anew. With any other
// value the list is just redrawn.
void CIoViewDetail::RebuildSignalList(int iMode)
{
  if (IsParentInSplitDrag()) LockRedraw();
  else UnLockRedraw();
  if (m_iCurIndex < 0 || m_iCurIndex >= KCycles) m_iCurIndex = 0;
  const T_DetailCycle& c = m_aCycles[m_iCurIndex];
  // Without bars there is nothing to list, so the data is requested and the present rows stay as
  // they are.
  if (c.m_aKLines.IsEmpty())
  {
    RequestViewData();
    return;
  }
  if (!m_GridList.GetSafeHwnd()) return;
  const int last = (int)c.m_aKLines.GetSize() - 1;
  if (iMode == 1)
    SetSignalRow(1, 0, last);
  else if (iMode == 2)
  {
    // The new row goes on top, or is appended with -1 when the list is empty. SetSignalRow removes
    // it again if the last bar turns out to have no event.
    m_GridList.InsertRow(L"", m_GridList.GetRowCount() > 0 ? 0 : -1);
    SetSignalRow(2, 0, last);
  }
  else if (iMode == 3)
  {
    // One pass, newest first, under one redraw lock of the list: the rows of the events only.
    m_GridList.SendMessage(WM_SETREDRAW, FALSE, 0);
    m_GridList.DeleteNonFixedRows();
    // Clearing the last event time makes the oldest intraday event show its date.
    m_TimeLastEvent = CGmtTime(0);
    // Times are formatted oldest first (a row shows the day when it differs from the event before it), then
    // the rows are laid out newest first.
    std::vector<int> events;
    // Starts at bar 9 (8 + 1), and the second bound keeps k valid when there are fewer states than
    // bars.
    for (int k = KDetailSaneMaxParam + 1; k <= last && k < c.m_aStates.GetSize(); ++k)
    {
      const int s = c.m_aStates[k].m_iState;
      if (s == 2 || s == 4 || s == 5 || s == 6 || s == 8 || s == 9) events.push_back(k);
    }
    int rows = 0;
    for (int k : events) rows += (c.m_aStates[k].m_iState == 5 || c.m_aStates[k].m_iState == 9) ? 2 : 1;
    m_GridList.SetRowCount(rows);
    // Rows are filled from the bottom up while the events run from oldest to newest. States 2, 5
    // and 6 need 4 rows: the first goes to row 3, the reversal to rows 1 and 2, the last to row 0.
    int row = rows;
    for (int k : events)
    {
      const int s = c.m_aStates[k].m_iState;
      const int rowsOfEvent = (s == 5 || s == 9) ? 2 : 1;
      row -= rowsOfEvent;
      if (rowsOfEvent == 2)
      {
        // The pair: the exit below, the entry above it.
        m_GridList.DeleteRow(row);
        SetSignalRow(3, row, k);
      }
      else
        SetSignalRow(3, row, k);
    }
    m_GridList.SendMessage(WM_SETREDRAW, TRUE, 0);
    for (int r = 0; r < std::min(m_GridList.GetRowCount(), 500); ++r) m_GridList.SetRowHeight(r, std::max(m_iRowHeight, 1));
    if (m_GridList.GetRowCount() > 0) m_GridList.SetFocusCell(0, 0);
  }
  m_GridList.Invalidate(FALSE);
  m_GridList.Refresh();
  // The view is repainted along with the list, because the header shows figures of the selected
  // cycle too.
  Invalidate(FALSE);
}

// ---- mouse and menus -----------------------------------------------------------------------------------------

void CIoViewDetail::OnLButtonDown(UINT nFlags, CPoint point)
{
  for (int i = 0; i < KCycles; ++i)
    if (m_aCycles[i].m_rectBox.PtInRect(point))
    {
      // The index has to change before the rebuild, which reads the cycle from it. The loop ends
      // at the first hit, and the base class still receives the click afterwards.
      m_iCurIndex = i;
      RebuildSignalList(3);
      RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      break;
    }
  CIoViewBase::OnLButtonDown(nFlags, point);
}

BOOL CIoViewDetail::PreTranslateMessage(MSG* pMsg)
{
  if (pMsg && pMsg->message == WM_RBUTTONDOWN)
  {
    // TrackPopupMenu needs screen coordinates, which GetCursorPos delivers, whereas the message
    // carries a point relative to its window.
    CPoint pt;
    ::GetCursorPos(&pt);
    ShowDetailMenu(pt);
    // TRUE marks the message as handled, so the right press is not dispatched any further.
    return TRUE;
  }
  return CIoViewBase::PreTranslateMessage(pMsg);
}

void CIoViewDetail::ShowDetailMenu(CPoint ptScreen)
{
  // Registration has to come before LoadMenu, which looks the menu up by its name.
  RegisterMenuResource418();
  CNewMenu menu;
  if (!menu.LoadMenu(L"418")) return;
  menu.LoadToolBar(kMenuIconTable);
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup)
  {
    menu.DestroyMenu();
    return;
  }
  if (CMenu* insert = FindSubMenuByText(popup, DetailText(L"IoViewDetail_105_0", L"插入内容")))
    AppendIoViewTypeMenu(static_cast<CNewMenu*>(insert), IsLockSplit());
  if (m_iCurIndex < 0 || m_iCurIndex >= KCycles) m_iCurIndex = 0;
  const CString cycles = DetailText(L"IoViewDetail_113_0", L"选择周期");
  if (CMenu* cycle = FindSubMenuByText(popup, cycles))
    cycle->CheckMenuItem(KCmdCycleFirst + m_aCycles[m_iCurIndex].m_iInterval, MF_BYCOMMAND | MF_CHECKED);
  menu.ModifyODMenu(cycles, cycles, IDB_KLINE_MENU_PERIODS);
  // With the split locked, the layout items are taken out before the menu is shown.
  if (IsLockSplit()) CMPIChildFrame::RemoveLayoutMenuItems(popup);
  TrackDetailMenu(this, popup, ptScreen);
  menu.DestroyMenu();
}

// Opens a small menu at the cursor: wParam 0 chooses the cycle, 1 switches between trend and
// indicator, and other values do nothing. The choice is carried out by TrackDetailMenu, so the
// result is 0 in each case.
LRESULT CIoViewDetail::OnChooseMenu(WPARAM wParam, LPARAM)
{
  if (m_iCurIndex < 0 || m_iCurIndex >= KCycles) return 0;
  CPoint pt;
  ::GetCursorPos(&pt);
  if (wParam == 0)
  {
    // The K-line menu's cycle sub-menu; while that menu is not there, the same sub-menu of menu 418.
    CNewMenu menu;
    CMenu* cycle = nullptr;
    if (menu.LoadMenu(L"149")) cycle = FindSubMenuByText(menu.GetSubMenu(0), DetailText(L"IoViewDetail_113_0", L"选择周期"));
    if (!cycle)
    {
      // The same menu object is loaded a second time below, so a menu it already holds is
      // destroyed first.
      if (menu.GetSafeHmenu()) menu.DestroyMenu();
      RegisterMenuResource418();
      if (!menu.LoadMenu(L"418")) return 0;
      cycle = FindSubMenuByText(menu.GetSubMenu(0), DetailText(L"IoViewDetail_113_0", L"选择周期"));
    }
    if (cycle)
    {
      cycle->CheckMenuItem(KCmdCycleFirst + m_aCycles[m_iCurIndex].m_iInterval, MF_BYCOMMAND | MF_CHECKED);
      TrackDetailMenu(this, cycle, pt);
    }
    // The cycle sub-menu belongs to this menu, so it is destroyed only after tracking has ended.
    menu.DestroyMenu();
  }
  else if (wParam == 1)
  {
    CMenu popup;
    popup.CreatePopupMenu();
    popup.AppendMenu(MF_STRING, KCmdTrend, DetailText(L"IoViewDetail_2552_0", L"砚汀趋势"));
    popup.AppendMenu(MF_STRING | MF_CHECKED, KCmdIndicator, DetailText(L"IoViewDetail_2553_0", L"砚汀指标"));
    TrackDetailMenu(this, &popup, pt);
    popup.DestroyMenu();
  }
  return 0;
}
