// The arbitrage K-line view's menus, commands and keys: menu 150 ("KLine套利菜单"), the region menu with the axis
// pop-up of the left y-axis, the command table, message 1339, F5 and Esc; its indicators (MACD in the first
// sub-chart, waiting for a complete model) and the node number saved with the page.

#include <tinyxml.h>

#include "chart/ChartCurve.h"
#include "chart/ChartRegion.h"
#include "chart/ChartViewHost.h"
#include "chart/NodeSequence.h"
#include "common/Language.h"
#include "common/MenuResources.h"
#include "common/NumberFormat.h"
#include "controls/grid/GridCtrl.h"
#include "controls/ProgramPictures.h"
#include "controls/menu/NewMenu.h"
#include "ioview/ChartFormulaEngine.h"
#include "ioview/IndexParam.h"
#include "ioview/IoViewKLineArbitrage.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewShare.h"
#include "ioview/MPIChildFrame.h"
#include "chart/SelfDrawData.h"
#include "model/Merch.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/WinApp.h"
#include "ui/DlgUserCycleSet.h"
#include "platform/gui/Keys.h"

namespace {

// Menus are searched by title, so the code that appends a pop-up and the code that later looks it
// up must pass the same key and text. A changed pair on one side makes the search miss and the
// step for that pop-up is skipped.
CString ArbMenuText(const wchar_t* key, const wchar_t* text) { return CLanguage::Instance()->GetText(key, text); }

// Ids local to the pop-up of the left y-axis. The choice comes back from TrackPopupMenu and is
// turned into the axis type by subtraction (101 gives type 1), so it does not pass through
// OnCommand.
constexpr UINT KArbAxisPopupFirst = 100;
constexpr UINT KArbCmdBack = 34014;
constexpr UINT KArbCmdSetting = 46078;
constexpr UINT KArbCmdSwitch = 46803;
// The last id of the range that ArbCommand takes at its end without acting, so a placeholder that
// is chosen does nothing.
constexpr UINT KArbCmdPlaceholder = 32880;
// Interval 3 has an id in the period range but no entry in menu 150; OnArbIntervalCommand drops it
// before anything changes.
constexpr UINT KArbCmdTenMinute = CIoViewKLine::KCmdIntervalFirst + 3;
// The add command leaves the menu when there are more sub-charts than this: with five it is still
// offered, with six it is gone.
constexpr int KArbMaxSubRegionsForAdd = 5;

// The position of the pop-up whose title is the text, or -1.
int FindArbSubMenu(CMenu* pPopup, const CString& title)
{
  if (!pPopup) return -1;
  for (int i = 0; i < pPopup->GetMenuItemCount(); i++) {
    // Plain commands are passed over, so an item that happens to carry the same text is not taken
    // for the pop-up.
    if (!pPopup->GetSubMenu(i)) continue;
    CString text;
    pPopup->GetMenuString(i, text, MF_BYPOSITION);
    if (text == title) return i;
  }
  return -1;
}

CMenu* ArbSubMenu(CMenu* pPopup, const wchar_t* key, const wchar_t* text)
{
  const int pos = FindArbSubMenu(pPopup, ArbMenuText(key, text));
  return pos >= 0 ? pPopup->GetSubMenu(pos) : nullptr;
}

void RemoveArbSubMenu(CMenu* pPopup, const wchar_t* key, const wchar_t* text)
{
  // The position is looked up afresh at the time of removal, because taking out an earlier item
  // shifts the ones behind it. A title that is not found leaves the menu as it is.
  const int pos = FindArbSubMenu(pPopup, ArbMenuText(key, text));
  if (pos >= 0) pPopup->RemoveMenu(pos, MF_BYPOSITION);
}

void AppendArbPopup(CMenu& parent, CMenu& child, const wchar_t* key, const wchar_t* text)
{
  parent.AppendMenu(MF_POPUP, (UINT_PTR)child.m_hMenu, ArbMenuText(key, text));
}

}  // namespace

// ---- menu 150 ----

void CIoViewKLineArbitrage::RegisterArbMenu150()
{
  // Called before each load of menu 150, both by the region menu and by message 1339; the flag
  // makes the second and later calls return at once.
  static bool registered = false;
  if (registered) return;
  registered = true;
  RegisterMenuResource(L"150", [](CMenu& menu) {
    auto item = [](CMenu& m, UINT id, const wchar_t* text) {
      CString key;
      // The text key follows from the command id: 34014 looks up
      // "IoViewKLineArbitrage_menu_34014". Renumbering a command therefore changes its translation
      // key too.
      key.Format(L"IoViewKLineArbitrage_menu_%u", id);
      m.AppendMenu(MF_STRING, id, ArbMenuText(key, text));
    };
    // The loaded menu is a bar with one pop-up, appended at the very end. That is why the callers
    // take GetSubMenu(0) before they search for anything.
    menu.CreateMenu();
    CMenu popup;
    popup.CreatePopupMenu();
    item(popup, KArbCmdBack, L"返回");
    item(popup, KArbCmdSetting, L"套利设置");
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    CMenu types;
    types.CreatePopupMenu();
    // The order must follow E_ArbShowType, since the index is both the show type and the offset of
    // the command: index 2 gives 46791, which ArbCommand turns back into EASTKLine.
    static const wchar_t* const kTypes[] = {L"收盘价价差", L"均价价差", L"套利K线", L"两腿叠加"};
    for (UINT i = 0; i < EASTCount; i++) item(types, KCmdShowTypeFirst + i, kTypes[i]);
    AppendArbPopup(popup, types, L"IoViewKLineArbitrage_1609_0", L"套利价差类型");
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    item(popup, KCmdClearIndexes, L"清除指标");
    // The indicator pop-ups are filled when the menu opens; their first item holds the place.
    CMenu all;
    all.CreatePopupMenu();
    all.AppendMenu(MF_STRING, KArbCmdPlaceholder, L"");
    AppendArbPopup(popup, all, L"IoViewKLineArbitrage_1617_0", L"所有指标");
    CMenu common;
    common.CreatePopupMenu();
    common.AppendMenu(MF_STRING, KArbCmdPlaceholder, L"");
    AppendArbPopup(popup, common, L"IoViewKLineArbitrage_1624_0", L"常用指标");
    CMenu current;
    current.CreatePopupMenu();
    for (UINT id : {KCmdEditFormula, KCmdIndexHelp, KCmdIndexParams, KCmdDeleteCurrentIndex}) {
      static const wchar_t* const kCurrent[] = {L"编辑指标公式", L"指标用法注释", L"调整指标参数", L"删除当前指标"};
      const int n = id == KCmdEditFormula ? 0 : id == KCmdIndexHelp ? 1 : id == KCmdIndexParams ? 2 : 3;
      item(current, id, kCurrent[n]);
      // Greyed here and enabled in ShowArbRegionMenu when the picked curve carries an indicator;
      // without one that method removes the whole pop-up.
      current.EnableMenuItem(id, MF_BYCOMMAND | MF_GRAYED);
    }
    AppendArbPopup(popup, current, L"IoViewKLineArbitrage_1711_0", L"当前指标");
    CMenu axis;
    axis.CreatePopupMenu();
    item(axis, KCmdAxisTypeFirst, L"普通坐标");
    item(axis, KCmdAxisTypeFirst + 1, L"百分比坐标");
    AppendArbPopup(popup, axis, L"IoViewKLineArbitrage_1644_0", L"主图坐标");
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    CMenu insert;
    insert.CreatePopupMenu();
    insert.AppendMenu(MF_STRING, KArbCmdPlaceholder, L"");
    AppendArbPopup(popup, insert, L"IoViewKLineArbitrage_1665_0", L"插入内容");
    item(popup, 34013, L"关闭内容");
    item(popup, KArbCmdSwitch, L"内容切换    F5");
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    CMenu cycles;
    cycles.CreatePopupMenu();
    // The interval is the offset of the command id, so 15 minutes is KCmdIntervalFirst + 4, and
    // OnArbIntervalCommand subtracts the base again. The check mark of the current period relies
    // on the same sum.
    static const struct
    {
      int interval;
      const wchar_t* text;
    } kCycles[] = {{ENTIMinute, L"1分钟"}, {2, L"5分钟"},          {4, L"15分钟"},     {5, L"30分钟"},
                   {6, L"60分钟"},          {ENTIMinuteUser, L"多分钟"}, {ENTIDay, L"日线"}, {ENTIDayUser, L"多日线"},
                   {ENTIWeek, L"周线"},     {ENTIMonth, L"月线"},   {ENTIQuarter, L"季度线"}, {ENTIYear, L"年线"}};
    for (const auto& c : kCycles) item(cycles, KCmdIntervalFirst + (UINT)c.interval, c.text);
    AppendArbPopup(popup, cycles, L"IoViewKLineArbitrage_1671_0", L"选择周期");
    item(popup, 34005, L"全屏/恢复    F7");
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    item(popup, KCmdAddSubRegion, L"增加副图");
    item(popup, KCmdDeleteSubRegion, L"删除副图");
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    CMenu split;
    split.CreatePopupMenu();
    item(split, 34008, L"添加上视图");
    item(split, 34009, L"添加下视图");
    item(split, 34010, L"添加左视图");
    item(split, 34011, L"添加右视图");
    AppendArbPopup(popup, split, L"IoViewKLineArbitrage_menu_split", L"分割窗口");
    item(popup, 34012, L"关闭窗口");
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    CMenu draw;
    draw.CreatePopupMenu();
    for (int tool = 0; tool <= SDT_TextNote; ++tool)
      draw.AppendMenu(MF_STRING, KCmdSelfDrawFirst + (UINT)tool, GetSelfDrawToolLabel(tool));
    draw.AppendMenu(MF_SEPARATOR, 0, L"");
    item(draw, KCmdSelfDrawAll, L"删除全部");
    AppendArbPopup(popup, draw, L"IoViewKLineArbitrage_1721_0", L"自画线");
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    item(popup, 32780, L"风格设置(&O)\tAlt+O");
    item(popup, 32779, L"版面布局");
    menu.AppendMenu(MF_POPUP, (UINT_PTR)popup.m_hMenu, L"KLine套利菜单");
  });
}

// ---- the region menu ----

void CIoViewKLineArbitrage::OnRegionRButtonDown(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence*,
                                                CNodeData* pNode, int x, int y)
{
  ShowArbRegionMenu(pRegion, pCurve, pNode, x, y);
}

// Remembers what was clicked (region, curve, node) in members, because a command arrives later
// with nothing but its id and ArbCommand works on these picks. Then it fits menu 150 to the
// region, tracks it and hands the chosen id to this view first.
bool CIoViewKLineArbitrage::ShowArbRegionMenu(CChartRegion* pRegion, CChartCurve* pCurve, CNodeData* pNode, int x,
                                              int y)
{
  // Commands of the all-indicators range are indices into this list. Emptied first, it makes an id
  // that arrives after an early return find nothing, and PutListedIndex then does nothing.
  m_aAllIndexNames.RemoveAll();
  if (m_pRegionMain) m_pRegionMain->BroadcastMessage(5, 0);
  if (!GetSafeHwnd() || !MainData()) return false;
  m_pRegionPick = pRegion;
  m_pCurvePick = nullptr;
  // 0 is the main region, i + 1 the sub-chart with index i, -1 any other place. Beyond this point
  // what counts is whether it is negative.
  int position = -1;
  if (pRegion && pRegion == m_pRegionMain) {
    position = 0;
  } else {
    for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++) {
      if (m_aSubRegions[i].m_pSubRegionMain != pRegion) continue;
      position = (int)i + 1;
      // The clicked sub-chart becomes the current one before the menu opens, so that commands on
      // the current sub-chart apply to the one under the pointer. A redraw is asked for when the
      // current one really changes.
      if (m_iCurSubRegionIndex != (int)i) {
        m_iCurSubRegionIndex = (int)i;
        SetRedrawFlags(KRedrawAll);
        Invalidate(FALSE);
      }
    }
  }
  // Menus are tracked in screen coordinates, while x stays in client coordinates for the node
  // search below.
  CPoint pt(x, y);
  ClientToScreen(&pt);
  // Must come before the test of position, which is still -1 for the axis region and would end the
  // method without a menu.
  if (pRegion && pRegion == m_pRegionLeftY) {
    CMenu axis;
    axis.CreatePopupMenu();
    axis.AppendMenu(MF_STRING, KArbAxisPopupFirst, ArbMenuText(L"IoViewKLineArbitrage_1543_0", L"普通坐标"));
    axis.AppendMenu(MF_STRING, KArbAxisPopupFirst + 1, ArbMenuText(L"IoViewKLineArbitrage_1544_0", L"百分比坐标"));
    axis.CheckMenuItem(KArbAxisPopupFirst + (UINT)GetAxisYType(), MF_BYCOMMAND | MF_CHECKED);
    BeforeMenu();
    const UINT chosen = axis.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD | TPM_NONOTIFY, pt.x, pt.y, this);
    axis.DestroyMenu();
    // A dismissed menu returns 0, which lies below the first id and leaves the axis type alone.
    // The result is still true, as a menu was shown.
    if (chosen >= KArbAxisPopupFirst) SetAxisYType((int)(chosen - KArbAxisPopupFirst));
    return true;
  }
  if (position < 0) return false;
  m_pCurvePick = pCurve;
  // A click beside the curves takes the region's first curve with an indicator, so the commands
  // for the current indicator have a target there as well. If no curve has one, the pick stays
  // null.
  if (!m_pCurvePick && pRegion) {
    for (int i = 0; i < pRegion->GetCurveCount(); i++)
      if (GetCurveIndex(pRegion->GetCurve(i))) {
        m_pCurvePick = pRegion->GetCurve(i);
        break;
      }
  }
  // The node the menu's commands work on: the one hit, and on the main region the bar under the click.
  if (pNode) m_NodeCross = *pNode;
  // On the main region the bar under the click replaces the node that was hit. The search wants x
  // from the region's left edge: a click at 100 in a region starting at 60 looks up 40. If no bar
  // is found, m_NodeCross keeps what it held.
  if (pRegion == m_pRegionMain) {
    CChartCurve* main = m_pRegionMain->GetMainCurve();
    int index = -1;
    if (main && main->GetNodes() && main->XToNodeIndex(x - m_pRegionMain->GetRect().left, index))
      main->GetNodes()->GetAt(index, m_NodeCross);
  }

  RegisterArbMenu150();
  CNewMenu menu;
  if (!menu.LoadMenu(L"150")) return false;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) {
    menu.DestroyMenu();
    return false;
  }
  if (CMenu* types = ArbSubMenu(popup, L"IoViewKLineArbitrage_1609_0", L"套利价差类型"))
    types->CheckMenuItem(KCmdShowTypeFirst + (UINT)m_iArbShowType, MF_BYCOMMAND | MF_CHECKED);
  if (CMenu* all = ArbSubMenu(popup, L"IoViewKLineArbitrage_1617_0", L"所有指标")) {
    BuildAllIndexMenu(all);
    all->RemoveMenu(KCmdTrendSignals, MF_BYCOMMAND);
  }
  if (CMenu* common = ArbSubMenu(popup, L"IoViewKLineArbitrage_1624_0", L"常用指标")) {
    // The placeholder goes before the real entries are added; otherwise the item count below could
    // not reach 0 and an empty pop-up would stay in the menu.
    common->RemoveMenu(0, MF_BYPOSITION);
    const int n = BuildCommonIndexMenu(common);
    common->RemoveMenu(KCmdTrendSignals, MF_BYCOMMAND);
    // Both tests are needed: the builder may add nothing, and taking out the trend signals entry
    // may remove the last item it did add.
    if (n < 1 || common->GetMenuItemCount() == 0) RemoveArbSubMenu(popup, L"IoViewKLineArbitrage_1624_0", L"常用指标");
  }
  const bool isMain = pRegion == m_pRegionMain;
  if (isMain) {
    if (CMenu* axis = ArbSubMenu(popup, L"IoViewKLineArbitrage_1644_0", L"主图坐标"))
      axis->CheckMenuItem(KCmdAxisTypeFirst + (UINT)GetAxisYType(), MF_BYCOMMAND | MF_CHECKED);
  } else {
    RemoveArbSubMenu(popup, L"IoViewKLineArbitrage_1644_0", L"主图坐标");
  }
  if (CMenu* insert = ArbSubMenu(popup, L"IoViewKLineArbitrage_1665_0", L"插入内容")) {
    insert->RemoveMenu(0, MF_BYPOSITION);
    if (auto* own = dynamic_cast<CNewMenu*>(insert)) AppendIoViewTypeMenu(own, IsLockSplit());
  }
  // Not null here, since the method has already returned when there was no main record.
  const T_MerchNodeUserData* pData = MainData();
  if (CMenu* cycles = ArbSubMenu(popup, L"IoViewKLineArbitrage_1671_0", L"选择周期"))
    cycles->CheckMenuItem(KCmdIntervalFirst + (UINT)pData->m_eTimeIntervalFull, MF_BYCOMMAND | MF_CHECKED);
  const int subs = (int)m_aSubRegions.GetSize();
  if (subs > KArbMaxSubRegionsForAdd) popup->RemoveMenu(KCmdAddSubRegion, MF_BYCOMMAND);
  // From the main region the delete command needs a valid current sub-chart. After a click in a
  // sub-chart the index was set above, so the item can stay.
  if (isMain && (m_iCurSubRegionIndex < 0 || m_iCurSubRegionIndex >= subs))
    popup->RemoveMenu(KCmdDeleteSubRegion, MF_BYCOMMAND);
  if (!(m_pCurvePick && GetCurveIndex(m_pCurvePick))) RemoveArbSubMenu(popup, L"IoViewKLineArbitrage_1711_0", L"当前指标");
  else if (CMenu* current = ArbSubMenu(popup, L"IoViewKLineArbitrage_1711_0", L"当前指标"))
    for (UINT id : {KCmdEditFormula, KCmdIndexHelp, KCmdIndexParams, KCmdDeleteCurrentIndex})
      current->EnableMenuItem(id, MF_BYCOMMAND | MF_ENABLED);
  menu.ModifyODMenu(ArbMenuText(L"IoViewKLineArbitrage_1671_0", L"选择周期"),
                    ArbMenuText(L"IoViewKLineArbitrage_1671_0", L"选择周期"), IDB_KLINE_MENU_PERIODS);
  menu.ModifyODMenu(ArbMenuText(L"IoViewKLineArbitrage_1721_0", L"自画线"),
                    ArbMenuText(L"IoViewKLineArbitrage_1721_0", L"自画线"), IDB_KLINE_MENU_SELFDRAW);
  if (IsLockSplit()) CMPIChildFrame::RemoveLayoutMenuItems(popup);

  BeforeMenu();
  CWnd* owner = AfxGetMainWnd() ? AfxGetMainWnd() : this;
  const UINT chosen =
      popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_VERTICAL | TPM_RETURNCMD, pt.x, pt.y, owner);
  // With TPM_RETURNCMD the choice is just a number, so the menu can go before the command runs.
  // The command may open a dialog or switch the view, and nothing of the menu is used any more.
  menu.DestroyMenu();
  // The view's commands here, the rest (frame, page, layout) to the frame, which routes them to the active view.
  if (!chosen) return true;
  // Posted, not sent, so the frame handles it after this method has returned. When the view itself
  // is the owner, an id it did not take is dropped instead of coming back to it.
  if (!OnCommand(chosen, 0) && owner != this) owner->PostMessage(WM_COMMAND, chosen, 0);
  return true;
}

// ---- commands ----

BOOL CIoViewKLineArbitrage::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD(wParam);
  if (ArbCommand(id)) return TRUE;
  return CIoViewKLine::OnCommand(wParam, lParam);
}

// True means the id is used up, which includes ids that are meant to do nothing here; false passes
// it on to CIoViewKLine. The order of the tests matters, because the last line takes a whole range
// of ids that were not handled before it.
bool CIoViewKLineArbitrage::ArbCommand(UINT id)
{
  if (id >= KCmdIntervalFirst && id <= KCmdIntervalLast) {
    OnArbIntervalCommand(id);
    return true;
  }
  // The range takes six ids, 46789 to 46794, for four show types; the last two and the type
  // already shown are used up without effect. A new type needs the spread rebuilt, so
  // UpdateArbitrageKLine follows SetArbShowType.
  if (id >= KCmdShowTypeFirst && id <= KCmdShowTypeFirst + 5) {
    const int type = (int)(id - KCmdShowTypeFirst);
    if (type != m_iArbShowType && type < EASTCount) {
      SetArbShowType(type);
      UpdateArbitrageKLine();
      Invalidate(FALSE);
    }
    return true;
  }
  if (id >= KCmdAllIndexFirst && id <= KCmdAllIndexLast) {
    PutListedIndex(m_aAllIndexNames, (INT_PTR)(id - KCmdAllIndexFirst), m_pRegionPick);
    return true;
  }
  if (id >= KCmdCommonIndexFirst && id < KCmdCommonIndexFirst + KMaxCommonIndexItems) {
    // Without a picked region the indicator goes to the main chart. The all-indicators range above
    // has no such fallback and does nothing in that case.
    PutListedIndex(m_aCommonIndexNames, (INT_PTR)(id - KCmdCommonIndexFirst),
                   m_pRegionPick ? m_pRegionPick : m_pRegionMain);
    return true;
  }
  if (id >= KCmdTrendFirst && id <= KCmdTrendLast) {
    if (m_pRegionPick) ClearRegionIndexes(m_pRegionPick, false, true);
    return true;
  }
  switch (id) {
    case KCmdAddSubRegion: AddSubChart(); return true;
    case KCmdDeleteSubRegion: DeleteSubRegion(); return true;
    case KCmdDeleteCurrentIndex: DeleteCurrentIndex(); return true;
    case KCmdClearIndexes:
      if (m_pRegionPick) ClearRegionIndexes(m_pRegionPick, false, true);
      return true;
    case KCmdEditFormula: EditIndexFormula(); return true;
    case KCmdIndexHelp: ShowIndexHelp(); return true;
    case KCmdIndexParams: ModifyIndexParams(); return true;
    case KArbCmdBack:
      EscBack(FALSE);
      return true;
    case KArbCmdSwitch:
      if (IIoViewMainFrame* frame = GetIoViewMainFrame()) {
        // The frame gets a pointer to a local copy, which stays valid and unchanged for the whole
        // call whatever the switch does to this view's own model.
        const T_Arbitrage model = m_Arbitrage;
        frame->SwitchArbitrageView(&model, this);
      }
      return true;
    // Used up on purpose: without these cases the ids would go on to CIoViewKLine::OnCommand.
    case 33560:
    case KCmdIntervalStatistics:
    case KCmdHistoryRecall:
    case 46787:
    case 46801:
    case 33524: return true;
    default: break;
  }
  if (id >= KCmdAxisTypeFirst && id <= KCmdAxisTypeLast) {
    SetAxisYType((int)(id - KCmdAxisTypeFirst));
    return true;
  }
  // The self-drawn tools and their removal are the chart base's; the K-line view's other menu ids do nothing here.
  if (id >= KCmdSelfDrawFirst && id <= KCmdSelfDrawAll) return false;
  // Has to stay last. Any id from 32781 to 32880 handled above has already returned, and the rest
  // stop here instead of reaching the K-line view.
  return id >= 32781 && id <= 32880;
}

void CIoViewKLineArbitrage::PutListedIndex(const CStringArray& names, INT_PTR iIndex, CChartRegion* pRegion)
{
  // The region's indicators give way to the chosen one; nothing without a region or outside the list.
  if (!pRegion || iIndex < 0 || iIndex >= names.GetSize()) return;
  // Cleared before the new indicator is put in; the other way round the clearing would take the
  // new one as well.
  ClearRegionIndexes(pRegion, false, true);
  PutIndexInRegion(names[iIndex], pRegion);
  SetRedrawFlags(KRedrawAll);
  Invalidate(FALSE);
}

// Changes the period in a fixed order: a user-defined period is first confirmed in its dialog,
// then the spread and the legs switch, then the legs' bars are requested. SetArbInterval empties
// the legs, so without the request the chart would have nothing to build the spread from.
void CIoViewKLineArbitrage::OnArbIntervalCommand(UINT nID)
{
  if (nID == KArbCmdTenMinute) return;
  const int interval = (int)(nID - KCmdIntervalFirst);
  T_MerchNodeUserData* pData = MainData();
  // The dialog starts from the multiple in the main record, or from the view's own when there is
  // no record yet. Cancel returns before the period, the title or the legs are touched.
  if (interval == ENTIMinuteUser || interval == ENTIDayUser) {
    const int start = !pData                     ? (interval == ENTIDayUser ? m_iUserDays : m_iUserMinutes)
                      : interval == ENTIDayUser ? pData->m_iTimeUserMultipleDays
                                                : pData->m_iTimeUserMultipleMinutes;
    if (RunUserCycleDialog(this, interval, start) != IDOK) return;
  }
  // The title changes when the period was accepted and a record exists; the request below goes out
  // in either case.
  if (SetArbInterval(interval) && MainData()) SetMerchTitle(MainData());
  RequestLegsData(FALSE);
  Invalidate(FALSE);
}

// ---- message 1339 and the keys ----

void CIoViewKLineArbitrage::TrackArbPopup(CMenu* pPopup, bool bToView)
{
  // Opens at the mouse pointer, because message 1339 brings no position. The choice is sent as
  // WM_COMMAND and so handled through OnCommand before this call returns, while the caller's menu
  // still exists.
  if (!pPopup) return;
  CPoint pt;
  GetCursorPos(&pt);
  BeforeMenu();
  const UINT chosen = pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, pt.x, pt.y, this);
  if (chosen && bToView) SendMessage(WM_COMMAND, chosen, 0);
}

LRESULT CIoViewKLineArbitrage::OnArbViewCommand(WPARAM wParam)
{
  // WPARAM is unsigned, so -5 arrives as a very large number; the cast through INT_PTR restores
  // the sign before the comparisons.
  const int request = (int)(INT_PTR)wParam;
  if (request == 0 || request == 1) {
    // There was no click to pick a region, and an indicator chosen from this pop-up goes to the
    // picked one. Setting the main region keeps it from landing in a region left over from an
    // earlier menu.
    m_pRegionPick = m_pRegionMain;
    RegisterArbMenu150();
    CNewMenu menu;
    if (!menu.LoadMenu(L"150")) return 0;
    CMenu* popup = menu.GetSubMenu(0);
    if (request == 0) {
      CMenu* cycles = ArbSubMenu(popup, L"IoViewKLineArbitrage_1671_0", L"选择周期");
      if (cycles && MainData())
        cycles->CheckMenuItem(KCmdIntervalFirst + (UINT)MainData()->m_eTimeIntervalFull, MF_BYCOMMAND | MF_CHECKED);
      TrackArbPopup(cycles, true);
    } else {
      m_aCommonIndexNames.RemoveAll();
      CMenu* common = ArbSubMenu(popup, L"IoViewKLineArbitrage_1624_0", L"常用指标");
      int n = 0;
      if (common) {
        common->RemoveMenu(0, MF_BYPOSITION);
        n = BuildCommonIndexMenu(common);
        common->RemoveMenu(KCmdTrendSignals, MF_BYCOMMAND);
      }
      if (n < 1 || !common || common->GetMenuItemCount() == 0) {
        IIoViewMainFrame* frame = GetIoViewMainFrame();
        ::MessageBox(GetSafeHwnd(), ArbMenuText(L"IoViewKLineArbitrage_2405_0", L"当前无可用指标,请在指标公式中设置!"),
                     frame ? frame->GetAppName() : CString(), MB_OK | MB_ICONWARNING);
      } else {
        TrackArbPopup(common, true);
      }
    }
    menu.DestroyMenu();
    return 0;
  }
  if (request == -5) AddSubChart();
  // Needs a region picked by an earlier menu; without one the request is ignored.
  if (request == -6 && m_pRegionPick) DeleteSubRegion();
  return 0;
}

// F5 is taken before the message is dispatched and is used up even when there is no frame to
// switch the view. Other messages go the K-line view's way.
BOOL CIoViewKLineArbitrage::PreTranslateMessage(MSG* pMsg)
{
  if (pMsg && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F5) {
    if (IIoViewMainFrame* frame = GetIoViewMainFrame()) {
      const T_Arbitrage model = m_Arbitrage;
      frame->SwitchArbitrageView(&model, this);
    }
    return TRUE;
  }
  return CIoViewKLine::PreTranslateMessage(pMsg);
}

BOOL CIoViewKLineArbitrage::CanEscBack()
{
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  if (!frame) return TRUE;
  const T_Arbitrage model = m_Arbitrage;
  // Shown: Esc is done; else the default route.
  return frame->ShowArbitrageReport(&model, this) ? FALSE : TRUE;
}

BOOL CIoViewKLineArbitrage::OnTestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
  // The bare F8: Shift+F8 and Ctrl+F8 are the frame's split accelerators.
  if (nChar == VK_F8 && !platform::IsAnyModifierDown()) {
    // FALSE leaves F8 unhandled while the view sits in a container without being the active one,
    // so an inactive view does not change its period.
    if (IsInContainerButNotActive()) return FALSE;
    SwitchToNextInterval();
    return TRUE;
  }
  // No colour K-line, trading system or tip keys in this view.
  if ((GetKeyState(VK_CONTROL) & 0x8000) && (nChar == 'K' || nChar == 'E' || nChar == 'H')) return FALSE;
  // Goes straight to the chart base and so passes over any key handling of CIoViewKLine.
  return CIoViewChart::OnTestKeyDown(nChar, nRepCnt, nFlags);
}

// ---- indicators ----

int CIoViewKLineArbitrage::AddSubChart()
{
  // The K-line view's new sub-chart with its default (MACD, KDJ, the first free one), over every formula kind.
  return AddSubRegionWithDefault();
}

// Prepares the saved lists before the base method runs. A new view gets empty lists and one
// sub-chart; a view without a main record has its lists moved to the waiting ones, and
// PlaceWaitingIndexes puts them in once a record exists. The default indicator comes last, when it
// can be seen whether the first sub-chart is still free.
void CIoViewKLineArbitrage::RestoreRegionIndexes()
{
  if (!m_bRestored) {
    // A new view: one sub-chart, MACD in it.
    m_aSavedIndexNames.RemoveAll();
    m_aSavedIndexRegions.RemoveAll();
    m_iSavedSubRegionCount = 1;
  }
  if (!MainData()) {
    // The saved indicators wait for the first model.
    m_aWaitingIndexNames.Copy(m_aSavedIndexNames);
    m_aWaitingIndexRegions.Copy(m_aSavedIndexRegions);
    // Emptied after the copy, so the base call finds no saved indicators to place; left in, they
    // could be placed there and again from the waiting lists.
    m_aSavedIndexNames.RemoveAll();
    m_aSavedIndexRegions.RemoveAll();
  }
  CIoViewChart::RestoreRegionIndexes();
  if (m_bRestored) {
    if (T_MerchNodeUserData* pData = MainData()) {
      pData->m_iTimeUserMultipleMinutes = m_iUserMinutes;
      pData->m_iTimeUserMultipleDays = m_iUserDays;
    }
  }
  PlaceDefaultIndex();
}

// Puts MACD into the first sub-chart unless an indicator is there or one is waiting for it. With a
// complete model it is added at once, otherwise it is noted in m_PendingIndex for
// PlaceWaitingIndexes.
void CIoViewKLineArbitrage::PlaceDefaultIndex()
{
  if (m_aSubRegions.IsEmpty()) return;
  CChartRegion* first = m_aSubRegions[0].m_pSubRegionMain;
  T_MerchNodeUserData* pData = MainData();
  if (pData)
    for (INT_PTR i = 0; i < pData->aIndexs.GetSize(); i++)
      if (pData->aIndexs[i]->pRegion == first) return;
  // Region numbers count the main region as 0, so 1 is the first sub-chart. A saved indicator on
  // its way there keeps the default out.
  for (INT_PTR i = 0; i < m_aWaitingIndexRegions.GetSize(); i++)
    if (m_aWaitingIndexRegions[i] == 1) return;
  CArray<CMerch*, CMerch*> merchs;
  if (pData && GetArbMerchs(m_Arbitrage, merchs)) {
    // A default noted earlier is dropped first; otherwise PlaceWaitingIndexes would add MACD a
    // second time.
    m_PendingIndex = T_PendingIndex();
    AddIndexToRegion(first, L"MACD");
    SetRedrawFlags(KRedrawAll);
    return;
  }
  m_PendingIndex.m_StrIndexName = L"MACD";
  m_PendingIndex.m_pRegion = first;
  // Marks the entry as waiting: PlaceWaitingIndexes takes a negative number to mean that nothing
  // is pending. The region itself is found by its pointer, not by this number.
  m_PendingIndex.m_iRegionNumber = 0;
}

void CIoViewKLineArbitrage::PlaceWaitingIndexes()
{
  if (!MainData()) return;
  for (INT_PTR k = 0; k < m_aWaitingIndexNames.GetSize(); k++) {
    // A name without a region number goes to region 0. A number that no longer has a region drops
    // its indicator, since both lists are emptied after the loop.
    const long number = k < m_aWaitingIndexRegions.GetSize() ? m_aWaitingIndexRegions[k] : 0;
    if (CChartRegion* region = GetRegionByNumber(number)) AddIndexToRegion(region, m_aWaitingIndexNames[k]);
  }
  m_aWaitingIndexNames.RemoveAll();
  m_aWaitingIndexRegions.RemoveAll();
  // The default still waiting for a complete model.
  if (m_PendingIndex.m_iRegionNumber < 0) return;
  CArray<CMerch*, CMerch*> merchs;
  // With an incomplete model the pending entry is left untouched, so a later call can still place
  // it.
  if (!GetArbMerchs(m_Arbitrage, merchs)) return;
  CChartRegion* region = m_PendingIndex.m_pRegion;
  const CString name = m_PendingIndex.m_StrIndexName;
  m_PendingIndex = T_PendingIndex();
  bool alive = false;
  // The sub-chart may have been deleted while the entry waited. The stored pointer is just
  // compared with those of the present sub-charts, not followed, and without a match the default
  // is given up.
  for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++) alive = alive || m_aSubRegions[i].m_pSubRegionMain == region;
  if (alive) AddIndexToRegion(region, name);
  SetRedrawFlags(KRedrawAll);
}

// ---- the value strip ----

void CIoViewKLineArbitrage::InitNodeInfoGrid(CGridCtrl* pGrid)
{
  // The flag is set once the grid has a window, so a call that comes too early changes nothing and
  // a later one can still do the setup.
  if (m_bStripSetUp || !pGrid || !pGrid->GetSafeHwnd()) return;
  m_bStripSetUp = 1;
  pGrid->SetRowCount(1);
  pGrid->SetColumnCount(10);
  static const struct
  {
    int column;
    const wchar_t* key;
    const wchar_t* text;
  } kLabels[] = {{2, L"IoViewKLineArbitrage_253_0", L" 数值"},
                 {4, L"IoViewKLineArbitrage_258_0", L" 开盘"},
                 {6, L"IoViewKLineArbitrage_263_0", L" 收盘"},
                 {8, L"IoViewKLineArbitrage_268_0", L" 均价"}};
  for (const auto& label : kLabels) pGrid->SetItemText(0, label.column, ArbMenuText(label.key, label.text));
  for (int c = 0; c < 10; c++) pGrid->SetItemFormat(0, c, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void CIoViewKLineArbitrage::ValueStripCellTexts(const T_StripData& d, CString* texts) const
{
  // The spread's decimals are the model's. A spread is often below 0: its numbers keep their own sign (a
  // direction mark in front would read as one), the colour tells the direction.
  const int decimals = m_Arbitrage.m_iSaveDec;
  texts[0] = d.StrDate;
  texts[1] = d.StrTime;
  texts[2] = ArbMenuText(L"IoViewKLineArbitrage_253_0", L" 数值");
  texts[4] = ArbMenuText(L"IoViewKLineArbitrage_258_0", L" 开盘");
  texts[6] = ArbMenuText(L"IoViewKLineArbitrage_263_0", L" 收盘");
  texts[8] = ArbMenuText(L"IoViewKLineArbitrage_268_0", L" 均价");
  const float values[4] = {d.fCursorValue, d.kline.m_fPriceOpen, d.kline.m_fPriceClose, d.kline.m_fPriceAvg};
  // Labels sit in the even columns and values in the odd ones behind them: i = 2, the close, goes
  // to column 7. The order of values must match the labels set above and the array in
  // ValueStripCellColour.
  for (int i = 0; i < 4; i++) texts[3 + 2 * i] = FloatToString(values[i], decimals, FALSE, FALSE, FALSE);
}

COLORREF CIoViewKLineArbitrage::ValueStripCellColour(int iColumn, const CString&, const T_StripData& d) const
{
  const float values[4] = {d.fCursorValue, d.kline.m_fPriceOpen, d.kline.m_fPriceClose, d.kline.m_fPriceAvg};
  // Date, time and labels keep the text colour. The columns left are 3, 5, 7 and 9, which the
  // formula below maps to values 0 to 3: column 7 gives (7 - 3) / 2 = 2, the close.
  if (iColumn < 3 || iColumn % 2 == 0 || iColumn > 9) return GetIoViewColor(ESCText);
  // All four values, the open and the average included, are compared with the close of the bar
  // before, using the decimals the strip shows.
  const int c = CompareAtPrecision(values[(iColumn - 3) / 2], d.fPrevClose, m_Arbitrage.m_iSaveDec);
  return c > 0 ? GetIoViewColor(ESCRise) : c < 0 ? GetIoViewColor(ESCFall) : GetIoViewColor(ESCText);
}

// ---- tips ----

CString CIoViewKLineArbitrage::ArbNodeTipText(const CChartCurve* pCurve, const CNodeSequence* pNodes,
                                              const CNodeData& node) const
{
  const T_MerchNodeUserData* pData = MainData();
  if (!pCurve || !pNodes || !pData) return CString();
  const int decimals = m_Arbitrage.m_iSaveDec;
  const CString time = Time2AxisString(CGmtTime(node.m_iID), pData->m_eTimeIntervalFull, true, true);
  auto number = [decimals](float v) { return FloatToString(v, decimals, FALSE, FALSE, FALSE); };
  CString text;
  // The spread curve gets the full text and an indicator curve its name and value. Any other
  // curve, such as leg B without an indicator, leaves the text empty, which makes OnCurveHover
  // hide the tip.
  if (pCurve == m_pCurveKLine) {
    // The strings returned by number are temporaries that live until the end of this statement, so
    // their pointers are valid during Format. Storing such a pointer for later use would break
    // this.
    text.Format(ArbMenuText(L"IoViewKLineArbitrage_2449_0", L"时: %s \n开: %s\n收: %s\n均: %s\n"), time.GetString(),
                number(node.m_fOpen).GetString(), number(node.m_fClose).GetString(), number(node.m_fAvg).GetString());
  } else if (GetCurveIndex(pCurve)) {
    text.Format(ArbMenuText(L"IoViewKLineArbitrage_2458_0", L"时: %s\n%s: %s\n"), time.GetString(),
                pNodes->GetName().GetString(), number(node.m_fClose).GetString());
  }
  return text;
}

void CIoViewKLineArbitrage::OnCurveHover(CChartRegion*, CChartCurve* pCurve, CNodeSequence* pNodes, CNodeData* pNode,
                                         int x, int y, int)
{
  m_StrNodeTipText = pNode ? ArbNodeTipText(pCurve, pNodes, *pNode) : CString();
  m_StrNodeTipTitle = pNode && pNodes ? pNodes->GetName() : CString();
  if (!m_TipWnd.GetSafeHwnd()) return;
  if (m_StrNodeTipText.IsEmpty()) {
    m_TipWnd.HideTip();
    return;
  }
  // In client coordinates; the tip window sets itself off the pointer.
  m_TipWnd.ShowTip(T_TipInfo{CPoint(x, y), m_StrNodeTipText.GetString(),
                             m_StrNodeTipTitle.IsEmpty() ? nullptr : m_StrNodeTipTitle.GetString(), 0});
}

// ---- saved state ----

void CIoViewKLineArbitrage::OnBeforeToXml()
{
  // The base runs first and the values of the spread record are written over its results; -1
  // stands for no record or no main curve.
  CIoViewKLine::OnBeforeToXml();
  const T_MerchNodeUserData* pData = MainData();
  if (!pData) {
    m_iKLineInterval = -1;
    m_iKLineDrawType = -1;
    return;
  }
  m_iKLineInterval = pData->m_eTimeIntervalFull;
  // The main curve's drawer: bars in the spread-bar show type, a line otherwise.
  m_iKLineDrawType = m_pCurveKLine ? (m_iArbShowType == EASTKLine ? 8 : 0) : -1;
}

// Swaps the number of bars shown into m_iNodeNumber for the base's writing and puts N back
// afterwards. With N = 200 at the newest bar 196 bars are shown and saved, and NodeNumberFromSaved
// makes 200 of them again.
CString CIoViewKLineArbitrage::ToXml()
{
  // The element keeps the number of main nodes shown (0 without a record); the view keeps its N.
  const int live = m_iNodeNumber;
  const T_MerchNodeUserData* pData = MainData();
  m_iNodeNumber = pData && pData->m_pKLinesShow ? (int)pData->m_pKLinesShow->GetSize() : 0;
  CString xml = CIoViewKLine::ToXml();
  m_iNodeNumber = live;
  return xml;
}

// A saved 0, from a view without a record, gives 4, which is below the minimum and becomes 200. A
// sum above 5000 is not cut to the limit but also becomes 200: 4998 gives 5002 and so the default.
int CIoViewKLineArbitrage::NodeNumberFromSaved(int iSaved)
{
  // The element holds the bars shown; at the newest bar the right gap's four slots make them up to N.
  const int n = iSaved + KArbGapBars;
  return n < KMinNodeNumber || n > KMaxArbNodeNumber ? KArbDefaultNodeNumber : n;
}

CString CIoViewKLineArbitrage::NextCycledIndex(const CStringArray& names, const CString& current, bool bPrevious)
{
  const int n = (int)names.GetSize();
  if (n == 0) return CString();
  for (int i = 0; i < n; i++)
    if (names[i] == current) return names[bPrevious ? (i - 1 + n) % n : (i + 1) % n];
  return names[0];
}

void CIoViewKLineArbitrage::CycleRegionIndex(BOOL bPrevious)
{
  // An index that no longer fits, for instance after a sub-chart was removed, falls back to the
  // first. The test for no sub-charts must follow, before the index is used.
  if (m_iCurSubRegionIndex < 0 || m_iCurSubRegionIndex >= (int)m_aSubRegions.GetSize()) m_iCurSubRegionIndex = 0;
  if (m_aSubRegions.IsEmpty()) return;
  CChartRegion* pRegion = m_aSubRegions[m_iCurSubRegionIndex].m_pSubRegionMain;
  T_MerchNodeUserData* pData = MainData();
  if (!pRegion || !pData) return;
  CStringArray names;
  int split = -1;
  GetRegionIndexNames(pRegion, names, split, false);
  CString current;
  // Stops at the first indicator found in this region, so with several in it the cycle goes on
  // from that one, and PutListedIndex then replaces them all.
  for (INT_PTR i = 0; i < pData->aIndexs.GetSize() && current.IsEmpty(); i++)
    if (pData->aIndexs[i] && pData->aIndexs[i]->pRegion == pRegion) current = pData->aIndexs[i]->m_strIndexName;
  const CString next = NextCycledIndex(names, current, bPrevious != FALSE);
  if (next.IsEmpty()) return;
  // PutListedIndex takes a list and a position, so the one name is wrapped in a list and chosen at
  // 0.
  CStringArray chosen;
  chosen.Add(next);
  PutListedIndex(chosen, 0, pRegion);
  // Paints at once instead of waiting for the next paint message, so a held key shows the
  // indicators it passes through.
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}
