// The K-line view's axis menu 740 ("坐标线菜单") and its commands: the price axis's high and low points, its fixed
// increment and the right-hand gap, each kept in the view's K-line parameters for its merchandise.

#include <algorithm>
#include <cmath>

#include "chart/ChartCurve.h"
#include "chart/ChartRegion.h"
#include "common/Language.h"
#include "common/MenuResources.h"
#include "chart/SelfDrawData.h"
#include "controls/ProgramPictures.h"
#include "controls/menu/NewMenu.h"
#include "features/userdata/UserBlockManager.h"
#include "ioview/IoViewKLine.h"
#include "ioview/IoViewShare.h"
#include "ioview/MPIChildFrame.h"
#include "model/Merch.h"
#include "platform/gui/CmdUI.h"
#include "platform/gui/Menu.h"
#include "platform/gui/WinApp.h"
#include "ui/DlgSetValue.h"

namespace {

// Looks the text up in the language table under the key, with the Chinese wording passed along as
// the second argument.
CString AxisMenuText(const wchar_t* key, const wchar_t* text) { return CLanguage::Instance()->GetText(key, text); }

}  // namespace

void CIoViewKLine::RegisterAxisMenu740()
{
  // The static flag makes the registration happen once per process, however many views open the
  // menu.
  static bool registered = false;
  if (registered) return;
  registered = true;
  RegisterMenuResource(L"740", [](CMenu& menu) {
    menu.CreateMenu();
    CMenu popup;
    popup.CreatePopupMenu();
    // The numbers written here must equal the KCmdAxis constants, because ShowAxisMenu ticks items
    // and OnAxisMenuCommand chooses its case by those constants.
    popup.AppendMenu(MF_STRING, 47043, AxisMenuText(L"IoViewKLine_menu_47043", L"恢复默认Y轴坐标"));
    popup.AppendMenu(MF_STRING, 47044, AxisMenuText(L"IoViewKLine_menu_47044", L"调整Y轴高点"));
    popup.AppendMenu(MF_STRING, 47045, AxisMenuText(L"IoViewKLine_menu_47045", L"调整Y轴低点"));
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    popup.AppendMenu(MF_STRING, 47046, AxisMenuText(L"IoViewKLine_menu_47046", L"设置坐标增量"));
    popup.AppendMenu(MF_STRING, 47047, AxisMenuText(L"IoViewKLine_menu_47047", L"恢复默认坐标增量"));
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    popup.AppendMenu(MF_STRING, 47048, AxisMenuText(L"IoViewKLine_menu_47048", L"恢复默认右侧空隙"));
    popup.AppendMenu(MF_STRING, 47049, AxisMenuText(L"IoViewKLine_menu_47049", L"调整右侧空隙"));
    // The items sit in a pop-up inside an outer menu, which is why ShowAxisMenu loads the resource
    // and then takes its sub-menu 0 for tracking.
    menu.AppendMenu(MF_POPUP, (UINT_PTR)popup.m_hMenu, L"坐标线菜单");
  });
}

bool CIoViewKLine::ShowAxisMenu(int x, int y)
{
  // Not while overlays share the axis.
  if (HasOverlays()) return false;
  RegisterAxisMenu740();
  CNewMenu menu;
  if (!menu.LoadMenu(L"740")) return false;
  CMenu* popup = menu.GetSubMenuAt(0);
  if (!popup) return false;
  // The default item is ticked when neither the high nor the low point is overridden; fixing one
  // of the two is enough to clear the tick.
  const bool defaultY = !m_KLineBParam.m_bUseMaxTop && !m_KLineBParam.m_bUseMinLow;
  popup->CheckMenuItem(KCmdAxisDefaultY, MF_BYCOMMAND | (defaultY ? MF_CHECKED : MF_UNCHECKED));
  popup->CheckMenuItem(KCmdAxisDefaultGap,
                       MF_BYCOMMAND | (!m_KLineBParam.m_bUseRightSpace ? MF_CHECKED : MF_UNCHECKED));
  CPoint pt(x, y);
  ClientToScreen(&pt);
  CWnd* owner = AfxGetMainWnd() ? AfxGetMainWnd() : this;
  BeforeMenu();
  // With TPM_RETURNCMD the call gives back the chosen id, or 0 when the menu was dismissed. The
  // menu can therefore be destroyed before the command runs, and the command is sent to this view
  // although the main window owns the menu.
  const UINT chosen =
      popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_VERTICAL | TPM_RETURNCMD, pt.x, pt.y, owner);
  menu.DestroyMenu();
  if (chosen) SendMessage(WM_COMMAND, chosen, 0);
  return true;
}

void CIoViewKLine::OnUpdateAxisMenuCommand(CCmdUI* pCmdUI)
{
  if (pCmdUI) pCmdUI->Enable(TRUE);
}

bool CIoViewKLine::AskAxisValue(const wchar_t* titleKey, const wchar_t* title, const wchar_t* descKey,
                                const wchar_t* desc, const wchar_t* rangeKey, const wchar_t* range, float fBound,
                                int bBoundIsMin, int& bUse, float& fValue)
{
  // Runs the value dialog with the current settings filled in. On cancel it returns false and
  // leaves bUse and fValue untouched, so callers can hand in working copies and store them after a
  // true result. bBoundIsMin tells whether fBound is the lower or the upper limit.
  CDlgSetValue dialog(AfxGetMainWnd());
  dialog.m_StrTitle = AxisMenuText(titleKey, title);
  dialog.m_StrDescription = AxisMenuText(descKey, desc);
  dialog.m_StrRange = AxisMenuText(rangeKey, range);
  dialog.m_fBound = fBound;
  dialog.m_bBoundIsMin = bBoundIsMin;
  dialog.m_bUse = bUse;
  dialog.m_fValue = fValue;
  if (dialog.DoModal() != IDOK) return false;
  bUse = dialog.m_bUse;
  fValue = dialog.m_fValue;
  return true;
}

void CIoViewKLine::OnAxisMenuCommand(UINT nID)
{
  T_KLineBParam& p = m_KLineBParam;
  // The axis range in force serves as the suggested value for a point that is not fixed yet.
  // Without a curve the suggestion stays 0.
  float lo = 0.0f;
  float hi = 0.0f;
  if (m_pCurveKLine) m_pCurveKLine->GetAxisRange(lo, hi);
  switch (nID) {
    case KCmdAxisDefaultY:
      // Just the two flags are cleared. The stored points remain and still act as bounds when the
      // high or the low dialog is opened later.
      p.m_bUseMaxTop = 0;
      p.m_bUseMinLow = 0;
      break;
    case KCmdAxisHigh: {
      // At least the stored low point, whether or not that point is in use (by default the smallest float).
      int use = p.m_bUseMaxTop;
      // The dialog opens with the stored high point if it is in use, otherwise with the top of the
      // axis as drawn.
      float value = p.m_bUseMaxTop ? p.m_fUseDefYMaxTop : hi;
      if (!AskAxisValue(L"IoViewKLine_15410_0", L"调整Y轴高点", L"IoViewKLine_15411_0", L"请输入Y轴高点",
                        L"IoViewKLine_15412_0", L"(大于0的数)", p.m_fUseDefYMinLow, 1, use, value))
        return;
      // Unticking the box switches the point off but keeps the number stored earlier, since the
      // value is written only when the box is ticked.
      p.m_bUseMaxTop = use;
      if (use) p.m_fUseDefYMaxTop = value;
      break;
    }
    case KCmdAxisLow: {
      // At most the stored high point, whether or not that point is in use (by default the largest float).
      int use = p.m_bUseMinLow;
      // The mirror of the high point: the stored low point if it is in use, otherwise the bottom
      // of the axis as drawn.
      float value = p.m_bUseMinLow ? p.m_fUseDefYMinLow : lo;
      if (!AskAxisValue(L"IoViewKLine_15444_0", L"调整Y轴低点", L"IoViewKLine_15445_0", L"请输入Y轴低点",
                        L"IoViewKLine_15446_0", L"(大于0的数)", p.m_fUseDefYMaxTop, 0, use, value))
        return;
      p.m_bUseMinLow = use;
      if (use) p.m_fUseDefYMinLow = value;
      break;
    }
    case KCmdAxisStep: {
      int use = p.m_bUseYClip;
      float value = p.m_fUseDefYClip;
      if (!AskAxisValue(L"IoViewKLine_15485_0", L"调整坐标增量", L"IoViewKLine_15486_0", L"请输入坐标增量值",
                        L"IoViewKLine_15446_0", L"(大于0的数)", 0.0f, 1, use, value))
        return;
      // An entered increment is used whatever the box shows.
      p.m_bUseYClip = 1;
      p.m_fUseDefYClip = value;
      // m_fTopValue is set to 0 whenever the increment changes, here and when the default
      // increment comes back.
      p.m_fTopValue = 0.0f;
      break;
    }
    case KCmdAxisDefaultStep:
      p.m_bUseYClip = 0;
      p.m_fUseDefYClip = 0.0f;
      p.m_fTopValue = 0.0f;
      break;
    case KCmdAxisDefaultGap:
      p.m_bUseRightSpace = 0;
      // SetRightSpace updates the parameters and schedules its own redraw where one is needed, so
      // the two gap commands store the parameters and return without the common redraw at the end.
      SetRightSpace(FALSE, 0.0f);
      StoreKLineBParam();
      return;
    case KCmdAxisGap: {
      int use = p.m_bUseRightSpace;
      float value = p.m_fUseDefXRightSpace;
      if (!AskAxisValue(L"IoViewKLine_15482_0", L"调整右侧空隙", L"IoViewKLine_15483_0", L"请输入右侧空隙值",
                        L"IoViewKLine_15484_0", L"(默认5根k线宽度)", 0.0f, 1, use, value))
        return;
      SetRightSpace(use, value);
      StoreKLineBParam();
      return;
    }
    // An unknown command leaves before the parameters are stored or a redraw is asked for, as does
    // a cancelled dialog.
    default:
      return;
  }
  StoreKLineBParam();
  SetRedrawFlags(KRedrawAll);
  ScheduleRedraw();
}

void CIoViewKLine::SetRightSpace(BOOL bUse, float fBars)
{
  T_KLineBParam& p = m_KLineBParam;
  p.m_bUseRightSpace = bUse ? 1 : 0;
  const float old = p.m_fUseDefXRightSpace;
  // Switching the gap off puts the default width back, so the field holds the width in effect
  // whether or not the user set one.
  const float now = bUse ? fBars : T_KLineBParam::KDefaultRightSpace;
  p.m_fUseDefXRightSpace = now;
  // Switching off a gap that already has the default width changes nothing visible, so the layout
  // and the redraw are skipped. The flag has been cleared by then.
  if (!bUse && old == T_KLineBParam::KDefaultRightSpace) return;
  UpdateAxisLayout(FALSE);
  // The change in bars is turned into pixels with KGapBarWidth. A narrower gap leaves room for
  // more bars (direction 0), a wider one for fewer (direction 1). Equal widths shift nothing but
  // are still laid out and redrawn.
  if (old > now)
    ShiftRightSpace((int)(KGapBarWidth * (old - now)), 0);
  else if (old < now)
    ShiftRightSpace((int)(KGapBarWidth * (now - old)), 1);
  SetRedrawFlags(KRedrawAll);
  ScheduleRedraw();
}

int CIoViewKLine::ShiftRightSpace(int iPixels, int iDirection)
{
  // The call is recorded before the checks, so requests that end up changing nothing are in the
  // list too.
  m_aShiftRightSpaceCalls.emplace_back(iPixels, iDirection);
  T_MerchNodeUserData* pMain = MainData();
  if (!pMain || !m_pRegionMain) return 0;
  const int total = (int)pMain->m_aKLinesFull.GetSize();
  const int n = pMain->m_iShowCountInFullList;
  // When no bar or the whole list is shown there is no window to resize, and 0 is returned.
  if (n <= 0 || n >= total) return 0;
  CRect plot = m_pRegionMain->GetPlotRect();
  plot.DeflateRect(2, 1, 1, 1);
  const int w = plot.Width() - 2;
  if (w <= 0) return 0;
  // The pixels per bar at the present count, rounded down to whole pixels from 3 upwards. A plot
  // 855 wide loses 3 to the deflation and 2 more, which leaves 850; with 100 bars that is 8.5,
  // taken as 8.
  float unit = (float)w / (float)n;
  if (unit >= 3.0f) unit = std::floor(unit);
  // Example for direction 0: with 100 bars of 8 pixels, 24 freed pixels make 100 + 3 + 0.5, cut to
  // 103 bars.
  int next = iDirection == 0 ? (int)(n + iPixels / unit + 0.5f) : (int)(n - (iPixels / unit + 0.5f));
  // One call adds at most 500 bars and stays within KMaxNodeNumber; the line after it keeps at
  // least one bar.
  next = std::min({next, n + 500, (int)KMaxNodeNumber});
  if (next < 1) next = 1;
  if (next == n) return 0;
  // A window that already reaches the newest bar stays attached to it: keep remains -1 and the
  // start is worked out from the end of the list.
  const bool atNewest = pMain->m_iShowPosInFullList + n >= total;
  // The window keeps its left edge: the first bar at or after the old first bar's time.
  int keep = -1;
  if (!atNewest && pMain->m_iShowPosInFullList >= 0 && pMain->m_iShowPosInFullList < total) {
    const int64_t oldFirst = pMain->m_aKLinesFull[pMain->m_iShowPosInFullList].m_TimeCurrent.GetTime();
    for (int i = 0; i < total && keep < 0; i++)
      if (pMain->m_aKLinesFull[i].m_TimeCurrent.GetTime() >= oldFirst) keep = i;
  }
  int first = 0;
  int count = next;
  // The left edge is kept while the new count still fits behind it. Otherwise the window is set
  // against the newest bar, or takes the whole list. With 1000 bars, a left edge at 850 and 200
  // wanted, only 150 fit, so the window starts at 800.
  if (keep >= 0 && next < total - keep) {
    first = keep;
  } else if (count < total) {
    first = total - count;
  } else {
    first = 0;
    count = total;
  }
  // The wanted count is remembered as it is, even where the list is shorter and fewer bars are
  // shown.
  m_iNodeNumber = next;
  return SetShowRange(first, count) ? 1 : 0;
}

// ---- the K-line menu 149 ------------------------------------------------------------------------------------------

namespace {

// Builds the language key from the command number, so 32782 is looked up as
// IoViewKLine_menu_32782, with the given wording as the second argument.
CString KLineMenuText(UINT id, const wchar_t* text)
{
  CString key;
  key.Format(L"IoViewKLine_menu_%u", id);
  return CLanguage::Instance()->GetText(key, text);
}

// Shared by the registration and by ShowKLineMenu, which finds the sub-menu by comparing titles;
// two different wordings would make the search fail.
CString KLineWeightMenuTitle() { return CLanguage::Instance()->GetText(L"IoViewKLine_menu_weights", L"复权处理"); }

// The K-line view's own command ranges in menu 149; the other items are the page's and the frame's.
bool IsKLineMenuOwnCommand(UINT id)
{
  // Membership here decides who answers for an item: an id in these ranges is greyed if the view
  // does not carry it out, and an id outside them is left as its provider set it.
  return (id >= 32781 && id <= 32880) || (id >= 46003 && id <= 46005) || (id >= 46051 && id <= 46056) ||
         (id >= 33497 && id <= 33524) || id == CIoViewKLine::KCmdStartDate ||
         (id >= CIoViewKLine::KCmdWeightForward && id <= CIoViewKLine::KCmdWeightNone);
}

// The commands of menu 149 that the K-line view carries out; every other command item is shown greyed.
bool KLineMenuCommandBuilt(UINT id)
{
  if (id >= CIoViewKLine::KCmdIntervalFirst && id <= CIoViewKLine::KCmdIntervalLast) return true;
  if (id >= KCmdUserBlockFirst && id <= KCmdUserBlockLast) return true;
  if (id >= CIoViewKLine::KCmdSelfDrawFirst && id <= CIoViewKLine::KCmdSelfDrawAll) return true;
  if (id >= CIoViewKLine::KCmdAxisTypeFirst && id <= CIoViewKLine::KCmdAxisTypeLast) return true;
  if (id >= CIoViewKLine::KCmdWeightForward && id <= CIoViewKLine::KCmdWeightNone) return true;
  if (CIoViewKLine::IsIndexChoiceCommand(id)) return true;
  switch (id) {
    case CIoViewKLine::KCmdIntervalStatistics:
    case CIoViewKLine::KCmdStartDate:
    case CIoViewKLine::KCmdAddSubRegion:
    case CIoViewKLine::KCmdDeleteSubRegion:
    case CIoViewKLine::KCmdDeleteCurrentIndex:
    case CIoViewKLine::KCmdClearIndexes:
    case CIoViewKLine::KCmdExport:
    case CIoViewKLine::KCmdEditFormula:
    case CIoViewKLine::KCmdIndexHelp:
    case CIoViewKLine::KCmdIndexParams:
    case CIoViewKLine::KCmdZoomOut:
    case CIoViewKLine::KCmdZoomIn:
    case CIoViewKLine::KCmdAddOverlay:
    case CIoViewKLine::KCmdRemoveOverlays:
    case CIoViewKLine::KCmdHistoryRecall:
    case CIoViewKLine::KCmdSelfDrawAll: return true;
    default:
      return id >= CIoViewKLine::KCmdDrawTypeFirst && id <= CIoViewKLine::KCmdDrawTypeLast;
  }
}

// Meaningful for the view's own ids only; GreyUnbuiltKLineItems asks IsKLineMenuOwnCommand first,
// as otherwise the page's and the frame's items would be greyed as well.
bool KLineMenuItemGreyed(UINT id) { return !KLineMenuCommandBuilt(id); }

void GreyUnbuiltKLineItems(CMenu* popup)
{
  if (!popup) return;
  for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
    // Sub-menus are entered and not greyed themselves, so one stays open to the user even when
    // everything in it is grey.
    if (CMenu* sub = popup->GetSubMenu(i)) {
      GreyUnbuiltKLineItems(sub);
      continue;
    }
    const UINT id = popup->GetMenuItemID(i);
    // Separators give id 0 and items without a command id give -1, so neither is tested as a
    // command.
    if (id == 0 || id == (UINT)-1) continue;
    if (IsKLineMenuOwnCommand(id) && KLineMenuItemGreyed(id)) popup->EnableMenuItem(i, MF_BYPOSITION | MF_GRAYED);
  }
}

// The position of the sub-menu titled `title`, or -1.
int FindKLineSubMenu(CMenu* popup, const CString& title)
{
  // Sub-menus have no command id to search by, hence the comparison of titles. The position holds
  // only until an item before it is added or removed, so callers look it up just before using it.
  if (!popup) return -1;
  for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
    if (!popup->GetSubMenu(i)) continue;
    CString text;
    popup->GetMenuString(i, text, MF_BYPOSITION);
    if (text == title) return i;
  }
  return -1;
}

}  // namespace

void CIoViewKLine::RegisterKLineMenu149()
{
  static bool registered = false;
  if (registered) return;
  registered = true;
  RegisterMenuResource(L"149", [](CMenu& menu) {
    menu.CreateMenu();
    CMenu popup;
    popup.CreatePopupMenu();
    popup.AppendMenu(MF_STRING, 32781, KLineMenuText(32781, L"输出数据"));
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    CMenu cycles;
    cycles.CreatePopupMenu();
    // The order is that of the interval numbers: ShowKLineMenu ticks KCmdIntervalFirst plus the
    // interval of the main data, so a name moved in this list would be ticked for the wrong
    // period.
    static const wchar_t* const kCycleNames[] = {L"1分钟", L"日线",   L"5分钟", L"10分钟", L"15分钟",
                                                 L"30分钟", L"60分钟", L"多分钟", L"多日线", L"周线",
                                                 L"月线",  L"季度线", L"年线"};
    // The limits come from the command constants, not from the array, so the name list must have
    // an entry for each command in the range. The same holds for the three lists further down.
    for (UINT i = 0; i <= KCmdIntervalLast - KCmdIntervalFirst; ++i)
      cycles.AppendMenu(MF_STRING, KCmdIntervalFirst + i, KLineMenuText(KCmdIntervalFirst + i, kCycleNames[i]));
    popup.AppendMenu(MF_POPUP, (UINT_PTR)cycles.m_hMenu,
                     CLanguage::Instance()->GetText(L"IoViewKLine_3651_0", L"绘图档案"));
    popup.AppendMenu(MF_STRING, 46051, KLineMenuText(46051, L"区间统计"));
    popup.AppendMenu(MF_STRING, 46052, KLineMenuText(46052, L"历史同步回忆"));
    popup.AppendMenu(MF_STRING, KCmdStartDate, KLineMenuText(KCmdStartDate, L"设定初始K线"));
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    popup.AppendMenu(MF_STRING, 32782, KLineMenuText(32782, L"增加副图"));
    popup.AppendMenu(MF_STRING, 32783, KLineMenuText(32783, L"删除副图"));
    popup.AppendMenu(MF_STRING, 32784, KLineMenuText(32784, L"删除当前指标"));
    popup.AppendMenu(MF_STRING, 32813, KLineMenuText(32813, L"清除指标"));
    popup.AppendMenu(MF_STRING, 32816, KLineMenuText(32816, L"叠加指标"));
    CMenu current;
    current.CreatePopupMenu();
    current.AppendMenu(MF_STRING, 32786, KLineMenuText(32786, L"编辑指标公式"));
    current.AppendMenu(MF_STRING, 32811, KLineMenuText(32811, L"指标用法注释"));
    current.AppendMenu(MF_STRING, 32812, KLineMenuText(32812, L"调整指标参数"));
    popup.AppendMenu(MF_POPUP, (UINT_PTR)current.m_hMenu,
                     CLanguage::Instance()->GetText(L"IoViewKLine_3723_0", L"当前指标"));
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    CMenu drawTypes;
    drawTypes.CreatePopupMenu();
    static const wchar_t* const kDrawTypeNames[] = {L"K线(空心阳线)", L"K线(实心阳线)", L"竹线图", L"收盘线", L"宝塔线"};
    for (UINT i = 0; i <= KCmdDrawTypeLast - KCmdDrawTypeFirst; ++i)
      drawTypes.AppendMenu(MF_STRING, KCmdDrawTypeFirst + i, KLineMenuText(KCmdDrawTypeFirst + i, kDrawTypeNames[i]));
    popup.AppendMenu(MF_POPUP, (UINT_PTR)drawTypes.m_hMenu,
                     CLanguage::Instance()->GetText(L"IoViewKLine_3624_0", L"主图类型"));
    CMenu axisTypes;
    axisTypes.CreatePopupMenu();
    static const wchar_t* const kAxisTypeNames[] = {L"普通坐标", L"百分比坐标", L"对数坐标"};
    for (UINT i = 0; i <= KCmdAxisTypeLast - KCmdAxisTypeFirst; ++i)
      axisTypes.AppendMenu(MF_STRING, KCmdAxisTypeFirst + i, KLineMenuText(KCmdAxisTypeFirst + i, kAxisTypeNames[i]));
    popup.AppendMenu(MF_POPUP, (UINT_PTR)axisTypes.m_hMenu,
                     CLanguage::Instance()->GetText(L"IoViewKLine_3600_0", L"主图坐标"));
    CMenu weights;
    weights.CreatePopupMenu();
    // The position of a name is its offset from KCmdWeightForward, and GetWeightType is used as
    // the same offset when the mode in force is ticked.
    static const wchar_t* const kWeightNames[] = {L"前复权", L"后复权", L"不复权"};
    for (UINT i = 0; i <= KCmdWeightNone - KCmdWeightForward; ++i)
      weights.AppendMenu(MF_STRING, KCmdWeightForward + i, KLineMenuText(KCmdWeightForward + i, kWeightNames[i]));
    popup.AppendMenu(MF_POPUP, (UINT_PTR)weights.m_hMenu, KLineWeightMenuTitle());
    popup.AppendMenu(MF_STRING, 32814, KLineMenuText(32814, L"加大\t↓"));
    popup.AppendMenu(MF_STRING, 32815, KLineMenuText(32815, L"缩少\t↑"));
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    // The label names the key that adds an overlay: Ctrl+O is the frame's 开启屏幕, so a label naming it would
    // send the user to another command (a plainly wrong result).
    popup.AppendMenu(MF_STRING, 46003, KLineMenuText(46003, L"添加指定品种(&O)\tShift+O"));
    popup.AppendMenu(MF_STRING, 46005, KLineMenuText(46005, L"删除所有叠加(&G)\tCtrl+G"));
    CMenu draw;
    draw.CreatePopupMenu();
    // The tools from "线段" to "文字注释", then the removal of every line.
    for (int tool = 0; tool <= SDT_TextNote; ++tool)
      draw.AppendMenu(MF_STRING, KCmdSelfDrawFirst + (UINT)tool, GetSelfDrawToolLabel(tool));
    draw.AppendMenu(MF_SEPARATOR, 0, L"");
    draw.AppendMenu(MF_STRING, 33523, KLineMenuText(33523, L"删除全部"));
    popup.AppendMenu(MF_POPUP, (UINT_PTR)draw.m_hMenu,
                     CLanguage::Instance()->GetText(L"IoViewKLine_3733_0", L"自画线"));
    // As with menu 740, the items hang under one outer entry, and ShowKLineMenu tracks sub-menu 0.
    menu.AppendMenu(MF_POPUP, (UINT_PTR)popup.m_hMenu, L"KLine菜单");
  });
}

bool CIoViewKLine::ShowCurveMenu(CChartRegion* pRegion, CChartCurve* pCurve, int x, int y)
{
  if (!pRegion || !pCurve) return false;
  // The picked region and curve are kept in the view because the command sent later carries
  // nothing but its id.
  m_pRegionPick = pRegion;
  m_pCurvePick = pCurve;
  // A click in a sub-region that was not current makes it current and repaints before the menu
  // opens. A curve of the main region matches none and leaves the current sub-region as it is.
  for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); ++i)
    if (m_aSubRegions[i].m_pSubRegionMain == pRegion && m_iCurSubRegionIndex != (int)i) {
      m_iCurSubRegionIndex = (int)i;
      SetRedrawFlags(KRedrawAll);
      Invalidate(FALSE);
    }
  CMenu menu;
  menu.CreatePopupMenu();
  static const struct
  {
    UINT id;
    const wchar_t* text;
  } kItems[] = {{KCmdEditFormula, L"编辑指标公式"}, {KCmdIndexHelp, L"指标用法注释"},
                {KCmdIndexParams, L"调整指标参数"}, {KCmdDeleteCurrentIndex, L"删除当前指标"}};
  for (const auto& item : kItems) {
    // The language table's string for the id comes first; the wording used in menu 149 steps in
    // when that string is empty.
    CString text = CLanguage::Instance()->LoadString(item.id);
    if (text.IsEmpty()) text = KLineMenuText(item.id, item.text);
    menu.AppendMenu(MF_STRING, item.id, text);
  }
  CPoint pt(x, y);
  ClientToScreen(&pt);
  CWnd* owner = AfxGetMainWnd() ? AfxGetMainWnd() : this;
  BeforeMenu();
  const UINT chosen = menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, pt.x, pt.y, owner);
  menu.DestroyMenu();
  // Zero means the menu was dismissed. The function still returns true, which tells the caller
  // that a menu was shown, not that something was chosen.
  if (chosen) SendMessage(WM_COMMAND, chosen, 0);
  return true;
}

void CIoViewKLine::OnRegionLButtonDown(CChartRegion* pRegion, int, int, int)
{
  if (!pRegion) return;
  // A press on a sub-region's plot or on its left axis selects it, and the region actually pressed
  // becomes the picked one. The main region is not in this list, so a press there changes nothing
  // here.
  for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); ++i) {
    if (m_aSubRegions[i].m_pSubRegionMain != pRegion && m_aSubRegions[i].m_pSubRegionYLeft != pRegion) continue;
    m_pRegionPick = pRegion;
    // The redraw is limited to a real change of sub-region, so repeated clicks in the same one
    // cost nothing.
    if (m_iCurSubRegionIndex != (int)i) {
      m_iCurSubRegionIndex = (int)i;
      SetRedrawFlags(KRedrawAll);
      Invalidate(FALSE);
    }
    return;
  }
}

bool CIoViewKLine::ShowKLineMenu(CChartRegion* pRegion, CChartCurve* pCurve, int x, int y)
{
  // Main region or a sub-region only.
  int sub = -1;
  for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); ++i)
    if (m_aSubRegions[i].m_pSubRegionMain == pRegion) sub = (int)i;
  const bool isMain = pRegion && pRegion == m_pRegionMain;
  if (!isMain && sub < 0) return false;
  // A right click also selects the sub-region under it, so the menu acts on the one the user
  // points at. A click in the main region keeps the current one.
  if (sub >= 0 && sub != m_iCurSubRegionIndex) {
    m_iCurSubRegionIndex = sub;
    SetRedrawFlags(KRedrawAll);
    ScheduleRedraw();
  }
  m_pRegionPick = pRegion;
  m_pCurvePick = pCurve;

  RegisterKLineMenu149();
  CNewMenu menu;
  if (!menu.LoadMenu(L"149")) return false;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) {
    menu.DestroyMenu();
    return false;
  }
  const T_MerchNodeUserData* pMain = MainData();
  // Without main data 13 stands in as the interval, and the range test below guards the tick.
  const int interval = pMain ? pMain->m_eTimeIntervalFull : 13;
  // The historical recall is offered for day bars only.
  if (interval != ENTIDay) popup->RemoveMenu(46052, MF_BYCOMMAND);
  const int cycles = FindKLineSubMenu(popup, CLanguage::Instance()->GetText(L"IoViewKLine_3651_0", L"绘图档案"));
  if (cycles >= 0 && interval >= 0 && interval <= (int)(KCmdIntervalLast - KCmdIntervalFirst))
    popup->GetSubMenu(cycles)->CheckMenuItem(KCmdIntervalFirst + interval, MF_BYCOMMAND | MF_CHECKED);
  // With six or more sub-regions the item for adding another is taken out.
  if (m_aSubRegions.GetSize() > 5) popup->RemoveMenu(32782, MF_BYCOMMAND);
  // From the main region a sub-region can be deleted only if a current one exists. A click inside
  // a sub-region has just made it current, so the item stays.
  if (isMain && (m_iCurSubRegionIndex < 0 || m_iCurSubRegionIndex >= (int)m_aSubRegions.GetSize()))
    popup->RemoveMenu(32783, MF_BYCOMMAND);
  // The current indicator's items only over an indicator curve.
  const int current = FindKLineSubMenu(popup, CLanguage::Instance()->GetText(L"IoViewKLine_3723_0", L"当前指标"));
  if (current >= 0 && !(pCurve && GetCurveIndex(pCurve))) popup->RemoveMenu(current, MF_BYPOSITION);
  // The draw types for the main region, the current one checked.
  const int drawTypes = FindKLineSubMenu(popup, CLanguage::Instance()->GetText(L"IoViewKLine_3624_0", L"主图类型"));
  if (drawTypes >= 0) {
    if (isMain)
      popup->GetSubMenu(drawTypes)->CheckMenuItem(KCmdDrawTypeFirst + (UINT)m_iDrawType, MF_BYCOMMAND | MF_CHECKED);
    else
      popup->RemoveMenu(drawTypes, MF_BYPOSITION);
  }
  // The axis types likewise, the current one checked.
  const int axisTypes = FindKLineSubMenu(popup, CLanguage::Instance()->GetText(L"IoViewKLine_3600_0", L"主图坐标"));
  if (axisTypes >= 0) {
    if (isMain)
      popup->GetSubMenu(axisTypes)->CheckMenuItem(KCmdAxisTypeFirst + (UINT)GetAxisYType(), MF_BYCOMMAND | MF_CHECKED);
    else
      popup->RemoveMenu(axisTypes, MF_BYPOSITION);
  }
  // The ex-rights modes, the one in force checked; not for futures and foreign exchange, which have none.
  const int weights = FindKLineSubMenu(popup, KLineWeightMenuTitle());
  if (weights >= 0) {
    if (pMain && pMain->m_pMerchNode && IsFuturesLike(pMain->m_pMerchNode))
      popup->RemoveMenu(weights, MF_BYPOSITION);
    else
      popup->GetSubMenu(weights)->CheckMenuItem(KCmdWeightForward + (UINT)GetWeightType(), MF_BYCOMMAND | MF_CHECKED);
  }
  // The user blocks the merchandise can go to (32870 onwards, in the block list's order).
  m_aUserBlockNames.RemoveAll();
  // The names are kept in the view because the index is also the command offset: the third block
  // gets KCmdUserBlockFirst + 2, and the same index finds its name again. Blocks beyond the
  // command range are left out.
  if (CUserBlockManager* store = CUserBlockManager::Instance()) {
    CArray<T_Block> blocks;
    store->GetAllBlocks(blocks);
    for (INT_PTR i = 0; i < blocks.GetSize() && i <= (INT_PTR)(KCmdUserBlockLast - KCmdUserBlockFirst); ++i)
      m_aUserBlockNames.Add(blocks[i].m_StrName);
  }
  if (m_aUserBlockNames.GetSize() > 0) {
    CMenu blocks;
    blocks.CreatePopupMenu();
    for (INT_PTR i = 0; i < m_aUserBlockNames.GetSize(); ++i)
      blocks.AppendMenu(MF_STRING, KCmdUserBlockFirst + (UINT)i, m_aUserBlockNames[i]);
    // The pop-up goes directly after the item that removes the overlays, or to the end if that
    // item is not there. If 46005 stands at position 20, the blocks are inserted at 21.
    int at = popup->GetMenuItemCount();
    for (int i = 0; i < popup->GetMenuItemCount(); ++i)
      if (popup->GetMenuItemID(i) == 46005) at = i + 1;
    popup->InsertMenu(at, MF_BYPOSITION | MF_POPUP, (UINT_PTR)blocks.m_hMenu,
                      CLanguage::Instance()->GetText(L"IoViewKLine_menu_blocks", L"添加到自选板块"));
  }
  // The export names the merchandise of the picked bars (an overlay's) or the main one.
  {
    // An overlay's bars are recognised by their node sequence: the curve under the click belongs
    // to the merchandise whose shown bars it draws. An indicator curve matches none, so the main
    // merchandise is named.
    CString name;
    const T_MerchNodeUserData* pOwner = pMain;
    if (pCurve && pCurve != m_pCurveKLine)
      for (INT_PTR i = 1; i < m_aMerchDatas.GetSize(); i++)
        if (m_aMerchDatas[i]->m_pKLinesShow && pCurve->GetNodes() == m_aMerchDatas[i]->m_pKLinesShow) pOwner = m_aMerchDatas[i];
    if (pOwner && pOwner->m_pMerchNode) name = pOwner->m_pMerchNode->m_StrName;
    // Picked bars (the main ones or an overlay's) and no picked bars read through keys of their own.
    const bool overlay = pCurve && (pCurve == m_pCurveKLine || pOwner != pMain);
    const CString text =
        CLanguage::Instance()->GetText(overlay ? L"IoViewKLine_3673_0" : L"IoViewKLine_3685_0", L"导出[") + name +
        CLanguage::Instance()->GetText(overlay ? L"IoViewKLine_3673_1" : L"IoViewKLine_3685_1", L"]到Excel");
    popup->ModifyMenu(KCmdExport, MF_BYCOMMAND | MF_STRING, KCmdExport, text);
  }
  // The bar under the click in the main region (the history recall's day).
  m_iMenuBarIndex = -1;
  if (isMain && pMain) {
    // The slot under the click gives an index in the full list: with the window starting at 200, a
    // click on slot 15 stores 215. A click outside the slots leaves -1.
    const CArray<CAxisNode, CAxisNode&>& nodes = m_pRegionMain->GetXAxisNodes();
    // The nodes are in client coordinates, as the click is.
    for (INT_PTR i = 0; i < ShownAxisNodes(); i++)
      if (x >= nodes[i].m_iStartPixel && x <= nodes[i].m_iEndPixel) m_iMenuBarIndex = pMain->m_iShowPosInFullList + (int)i;
  }
  FillKLineIndexPopups(popup);
  // The page's and the frame's items (blocks, marks, contents, splitting, style); a page whose split is locked
  // keeps none of its layout items.
  if (auto* own = dynamic_cast<CNewMenu*>(popup)) AppendIoViewMenu(own);
  // The layout items are removed after AppendIoViewMenu, which is the call that brings them in;
  // done earlier, there would be nothing to remove.
  if (IsLockSplit()) CMPIChildFrame::RemoveLayoutMenuItems(popup);
  // Greying comes after the items have been added and removed, so it covers the indicator pop-ups
  // filled just before. It goes through the menu by position and therefore needs the final order.
  GreyUnbuiltKLineItems(popup);
  // The periods' and the self-drawn lines' pop-ups with their icons.
  menu.ModifyODMenu(CLanguage::Instance()->GetText(L"IoViewKLine_3732_0", L"绘图档案"),
                    CLanguage::Instance()->GetText(L"IoViewKLine_3732_1", L"绘图档案"), IDB_KLINE_MENU_PERIODS);
  menu.ModifyODMenu(CLanguage::Instance()->GetText(L"IoViewKLine_3733_0", L"自画线"),
                    CLanguage::Instance()->GetText(L"IoViewKLine_3733_1", L"自画线"), IDB_KLINE_MENU_SELFDRAW);

  // The click is turned into screen coordinates only now, because the search for the bar above
  // compares it with client coordinates.
  CPoint pt(x, y);
  ClientToScreen(&pt);
  CWnd* owner = AfxGetMainWnd() ? AfxGetMainWnd() : this;
  BeforeMenu();
  const UINT chosen =
      popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_VERTICAL | TPM_RETURNCMD, pt.x, pt.y, owner);
  menu.DestroyMenu();
  // A dismissed menu, or one of the view's own commands that it does not carry out, ends here. The
  // second test keeps such an id from being passed on to the frame, where it could mean something
  // else.
  if (!chosen || (IsKLineMenuOwnCommand(chosen) && !KLineMenuCommandBuilt(chosen))) return true;
  // The view's own commands and the base's (blocks, marks, contents) here; the rest goes to the frame.
  if (KLineMenuCommandBuilt(chosen))
    SendMessage(WM_COMMAND, chosen, 0);
  else if (!OnCommand(chosen, 0) && owner != this)
    owner->PostMessage(WM_COMMAND, chosen, 0);
  // True means the menu was shown, whatever was chosen. In the last branch the command is posted,
  // not sent, so the frame handles it after this function has returned.
  return true;
}
