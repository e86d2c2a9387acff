// The time-sharing chart's answers to the engine's call-backs: the region menu 416 and its commands, the region
// title buttons, the hover tips, the data window under the cross cursor, moving indicators between regions and
// the default sub-chart.

#include "chart/ChartCurve.h"
#include "chart/ChartRegion.h"
#include "chart/NodeSequence.h"
#include "chart/SelfDrawTool.h"
#include "common/EtcConfig.h"
#include "common/Language.h"
#include "common/MenuResources.h"
#include "common/NumberFormat.h"
#include "controls/grid/GridCellSymbol.h"
#include "controls/menu/NewMenu.h"
#include "hub/ViewData.h"
#include "ioview/ComputeRegionIndex.h"
#include "ioview/IndexParam.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewShare.h"
#include "ioview/IoViewTrend.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/formula/library/FormularLib.h"
#include "ioview/formula/library/IndexParamData.h"
#include "ioview/report/ReportCellFill.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "platform/gui/Menu.h"
#include "platform/gui/WinApp.h"

namespace {

// Turns the user's actions on the chart into changes of the view's state. A right click records
// the picked region, curve and nodes, builds a menu fitted to the current state and sends the
// chosen id back as a command; OnTrendMenuCommand and the region buttons then work on that record.
// The cross cursor fills a small value grid whose rectangle is kept out of the chart's buffer
// flushes. RestoreRegionIndexes rebuilds the sub-charts, makes sure the first one has an
// indicator, or one pending, and ends by requesting data.
constexpr int KTrendGridRows = 14;

}  // namespace

// ---- menu 416 -----------------------------------------------------------------------------------------------

void CIoViewTrend::RegisterTrendMenu416()
{
  // BuildRegionMenu calls this before each load of the menu; the flag makes sure the builder is
  // registered once.
  static bool registered = false;
  if (registered) return;
  registered = true;
  RegisterMenuResource(L"416", [](CMenu& menu) {
    auto t = [](const wchar_t* key, const wchar_t* text) { return GetLanguageText(key, text); };
    // The bar holds a single popup with the real entries, because a context menu has to be a
    // popup. BuildRegionMenu and OnRegionRButtonDown fetch it as submenu 0.
    menu.CreateMenu();
    CMenu popup;
    popup.CreatePopupMenu();
    popup.AppendMenu(MF_STRING, 34014, t(L"IoViewTrend_menu_34014", L"返回"));
    popup.AppendMenu(MF_STRING, 46057, t(L"IoViewTrend_menu_46057", L"进入闪电图   F8"));
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    popup.AppendMenu(MF_STRING, 35150, t(L"IoViewTrend_menu_35150", L"半场分时     ALT+-"));
    CMenu days;
    days.CreatePopupMenu();
    days.AppendMenu(MF_STRING, 35151, t(L"IoViewTrend_menu_35151", L"今日分时  ALT+1"));
    days.AppendMenu(MF_SEPARATOR, 0, L"");
    // The id minus 35150 is the number of days, so 35153 means 3 days and 35160 means 10. The
    // check marks in BuildRegionMenu and the command handler both count on this numbering.
    for (int d = 2; d <= 9; d++) days.AppendMenu(MF_STRING, 35150 + d, CString::Formatted(L"%d日分时   ALT+%d", d, d));
    days.AppendMenu(MF_STRING, 35160, t(L"IoViewTrend_menu_35160", L"10日分时  ALT+0"));
    popup.AppendMenu(MF_POPUP, (UINT_PTR)days.m_hMenu, t(L"IoViewTrend_1537_0", L"多日分时"));
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    popup.AppendMenu(MF_STRING, 35141, t(L"IoViewTrend_menu_35141", L"所属板块     CTRL+R"));
    popup.AppendMenu(MF_STRING, 46074, t(L"IoViewTrend_menu_46074", L"重仓持股基金     36"));
    popup.AppendMenu(MF_STRING, 35146, t(L"IoViewTrend_menu_35146", L"加入到自选股  ALT+Z"));
    popup.AppendMenu(MF_STRING, 35148, t(L"IoViewTrend_menu_35148", L"加入自选板块 CTRL+Z"));
    popup.AppendMenu(MF_STRING, 35147, t(L"IoViewTrend_menu_35147", L"从板块中删除  ALT+D"));
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    CMenu marks;
    marks.CreatePopupMenu();
    marks.AppendMenu(MF_STRING, 46012, t(L"IoViewTrend_menu_46012", L"取消标记"));
    marks.AppendMenu(MF_SEPARATOR, 0, L"");
    marks.AppendMenu(MF_STRING, 46013, t(L"IoViewTrend_menu_46013", L"标记文字    CTRL+Q"));
    const wchar_t* circled[6] = {L"①", L"②", L"③", L"④", L"⑤", L"⑥"};
    // Takes the ids 46014 to 46019; the next one, 46020, belongs to the mark management entry
    // below.
    for (int i = 0; i < 6; i++) marks.AppendMenu(MF_STRING, 46014 + i, CString(L"标记") + circled[i]);
    marks.AppendMenu(MF_SEPARATOR, 0, L"");
    marks.AppendMenu(MF_STRING, 46020, t(L"IoViewTrend_menu_46020", L"标记管理"));
    popup.AppendMenu(MF_POPUP, (UINT_PTR)marks.m_hMenu, t(L"IoViewTrend_menu_marks", L"标记当前证券"));
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    popup.AppendMenu(MF_STRING, 46051, t(L"IoViewTrend_menu_46051", L"分时区间统计"));
    CMenu overlay;
    overlay.CreatePopupMenu();
    overlay.AppendMenu(MF_STRING, 46003, t(L"IoViewTrend_menu_46003", L"添加指定品种  SHIFT+O"));
    overlay.AppendMenu(MF_STRING, 46004, t(L"IoViewTrend_menu_46004", L"自动叠加大盘"));
    overlay.AppendMenu(MF_SEPARATOR, 0, L"");
    overlay.AppendMenu(MF_STRING, 46005, t(L"IoViewTrend_menu_46005", L"删除所有叠加  CTRL+G"));
    popup.AppendMenu(MF_POPUP, (UINT_PTR)overlay.m_hMenu, t(L"IoViewTrend_1591_0", L"叠加品种"));
    popup.AppendMenu(MF_STRING, 46006, t(L"IoViewTrend_menu_46006", L"显示涨跌停价"));
    popup.AppendMenu(MF_STRING, 46008, t(L"IoViewTrend_menu_46008", L"百分比坐标"));
    popup.AppendMenu(MF_STRING, 46007, t(L"IoViewTrend_menu_46007", L"涨跌停坐标    ;"));
    popup.AppendMenu(MF_STRING, 46075, t(L"IoViewTrend_menu_46075", L"颜色区分成交量显示"));
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    popup.AppendMenu(MF_STRING, 46033, t(L"IoViewTrend_menu_46033", L"信息地雷"));
    popup.AppendMenu(MF_STRING, 46009, t(L"IoViewTrend_menu_46009", L"投资日记"));
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    CMenu insert;
    insert.CreatePopupMenu();
    // This lone separator is how BuildRegionMenu recognises the popup that receives the view
    // types. Adding an entry here, or making another popup with nothing but a separator, would
    // break that search.
    insert.AppendMenu(MF_SEPARATOR, 0, L"");
    popup.AppendMenu(MF_POPUP, (UINT_PTR)insert.m_hMenu, t(L"IoViewTrend_1633_0", L"插入内容"));
    popup.AppendMenu(MF_STRING, 34013, t(L"IoViewTrend_menu_34013", L"关闭内容"));
    popup.AppendMenu(MF_STRING, 46053, t(L"IoViewTrend_menu_46053", L"内容切换    F5"));
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    popup.AppendMenu(MF_STRING, 34004, t(L"IoViewTrend_menu_34004", L"选择商品"));
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    popup.AppendMenu(MF_STRING, 34005, t(L"IoViewTrend_menu_34005", L"全屏/恢复    F7"));
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    CMenu split;
    split.CreatePopupMenu();
    split.AppendMenu(MF_STRING, 34008, t(L"IoViewTrend_menu_34008", L"添加上视图"));
    split.AppendMenu(MF_STRING, 34009, t(L"IoViewTrend_menu_34009", L"添加下视图"));
    split.AppendMenu(MF_STRING, 34010, t(L"IoViewTrend_menu_34010", L"添加左视图"));
    split.AppendMenu(MF_STRING, 34011, t(L"IoViewTrend_menu_34011", L"添加右视图"));
    popup.AppendMenu(MF_POPUP, (UINT_PTR)split.m_hMenu, t(L"IoViewTrend_menu_split", L"分割窗口"));
    popup.AppendMenu(MF_STRING, 34012, t(L"IoViewTrend_menu_34012", L"关闭窗口"));
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    popup.AppendMenu(MF_STRING, 32780, t(L"IoViewTrend_menu_32780", L"风格设置(&O)\tAlt+O     "));
    popup.AppendMenu(MF_STRING, 32779, t(L"IoViewTrend_menu_32779", L"版面布局"));
    popup.AppendMenu(MF_STRING, 32901, t(L"IoViewTrend_menu_32901", L"板块设置"));
    menu.AppendMenu(MF_POPUP, (UINT_PTR)popup.m_hMenu, L"");
  });
}

namespace {

// The popup that holds a command id, null when none does.
CMenu* TrendPopupHolding(CMenu* pMenu, UINT nID)
{
  if (!pMenu) return nullptr;
  for (int i = 0; i < pMenu->GetMenuItemCount(); i++) {
    // Entries are compared before their submenus are searched, depth first. The popup returned
    // belongs to the menu it was found in and must not be destroyed by the caller.
    if (pMenu->GetMenuItemID(i) == nID) return pMenu;
    if (CMenu* sub = pMenu->GetSubMenu(i))
      if (CMenu* found = TrendPopupHolding(sub, nID)) return found;
  }
  return nullptr;
}

}  // namespace

// Loads a fresh copy of the menu and fits it to the view: check marks from the current state, and
// entries that do not apply are removed. The caller shows submenu 0 and destroys the menu.
void CIoViewTrend::BuildRegionMenu(CNewMenu& menu)
{
  RegisterTrendMenu416();
  menu.LoadMenu(L"416");
  CMenu* popup = menu.GetSubMenuAt(0);
  if (!popup) return;
  // One day count carries the mark: with 5 days it is id 35155. In half-session mode the count is
  // 1 as well, so the one-day entry is left unmarked and the half-session entry gets the mark. A
  // count above 10 marks none.
  for (UINT id = KCmdDaysFirst; id <= KCmdDaysLast; id++) {
    bool check = (int)(id - 35150) == m_iTrendDayCount;
    if (id == KCmdDaysFirst && m_iTrendDayCount == 1 && m_bHalfSession) check = false;
    popup->CheckMenuItem(id, MF_BYCOMMAND | (check ? MF_CHECKED : MF_UNCHECKED));
  }
  popup->CheckMenuItem(KCmdHalfSession, MF_BYCOMMAND | (m_bHalfSession ? MF_CHECKED : MF_UNCHECKED));
  popup->CheckMenuItem(KCmdVolColor, MF_BYCOMMAND | (IsShowVolBuySellColor() ? MF_CHECKED : MF_UNCHECKED));
  popup->CheckMenuItem(KCmdCmpAuto, MF_BYCOMMAND | (m_bAutoCmpExp ? MF_CHECKED : MF_UNCHECKED));
  float up = 0.0f;
  float down = 0.0f;
  // Merchandise without price limits loses both limit entries, since there is nothing to show or
  // to scale the axis by.
  if (GetLimitPrices(up, down)) {
    popup->CheckMenuItem(KCmdShowLimit, MF_BYCOMMAND | (m_bShowRiseFallMax ? MF_CHECKED : MF_UNCHECKED));
    popup->CheckMenuItem(KCmdLimitAxis, MF_BYCOMMAND | (m_bLimitPriceAxis ? MF_CHECKED : MF_UNCHECKED));
  } else {
    popup->DeleteMenu(KCmdShowLimit, MF_BYCOMMAND);
    popup->DeleteMenu(KCmdLimitAxis, MF_BYCOMMAND);
  }
  popup->CheckMenuItem(KCmdPercentAxis, MF_BYCOMMAND | (m_bEnableRightY ? MF_CHECKED : MF_UNCHECKED));
  // Interval statistics work on one day. OnTrendMenuCommand tests the count again, because the
  // command can arrive without this menu.
  if (m_iTrendDayCount != 1) popup->DeleteMenu(KCmdInterval, MF_BYCOMMAND);
  m_aUserBlockNames.RemoveAll();
  // The view-type popup is the one whose only item is its separator; it gets the view types. On a page whose
  // split is locked the layout entries go.
  const CMPIChildFrame* page = dynamic_cast<const CMPIChildFrame*>(GetParentFrame());
  const BOOL locked = page && page->IsLockSplit();
  for (int i = 0; i < popup->GetMenuItemCount(); i++) {
    CMenu* sub = popup->GetSubMenu(i);
    // A separator has the id 0, so a submenu with one entry of id 0 is the placeholder. The next
    // test rules out the overlay and day-count popups by an id each of them holds.
    if (!sub || sub->GetMenuItemCount() != 1 || sub->GetMenuItemID(0) != 0) continue;
    if (TrendPopupHolding(sub, 46003) || TrendPopupHolding(sub, 35151)) continue;
    AppendIoViewTypeMenu(dynamic_cast<CNewMenu*>(sub), locked);
    break;
  }
  if (locked) CMPIChildFrame::RemoveLayoutMenuItems(popup);
}

void CIoViewTrend::BuildTrendIndexMenu(CNewMenu& menu)
{
  auto t = [](const wchar_t* key, const wchar_t* text) { return GetLanguageText(key, text); };
  menu.CreatePopupMenu();
  // The group popup has to be attached before it can be filled, so it is taken out again when no
  // group comes back.
  if (CNewMenu* groups = menu.AppendODPopupMenu(t(L"IoViewTrend_1502_0", L"所有分时指标"))) {
    if (!AppendTrendIndexGroupMenus(groups) || groups->GetMenuItemCount() == 0)
      menu.DeleteMenu(menu.GetMenuItemCount() - 1, MF_BYPOSITION);
  }
  menu.AppendMenu(MF_STRING, KCmdIndexHelp, t(L"IoViewTrend_1510_0", L"指标用法注释"));
  menu.AppendMenu(MF_STRING, KCmdIndexParams, t(L"IoViewTrend_1511_0", L"调整指标参数"));
  menu.AppendMenu(MF_STRING, KCmdEditFormula, t(L"IoViewTrend_1512_0", L"编辑指标公式"));
  menu.AppendMenu(MF_SEPARATOR, 0, L"");
  // The indicator names follow the separator; if none is appended, the separator is the last entry
  // and is removed so the menu does not end in one.
  if (AppendTrendIndexMenu(&menu) <= 0) menu.DeleteMenu(menu.GetMenuItemCount() - 1, MF_BYPOSITION);
}

void CIoViewTrend::OnRegionRButtonDown(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes,
                                       CNodeData* pNode, int x, int y)
{
  if (m_bHistoryTrend) return;
  m_aIndexMenuNames.RemoveAll();
  if (m_pRegionMain) m_pRegionMain->BroadcastMessage(5, 0);
  // A click does nothing until the layout is done and a main merchandise is set, since the menus
  // read both.
  if (!(m_iRegionFlags & KLayoutDone) || m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0] || !m_aMerchDatas[0]->m_pMerchNode)
    return;
  m_pRegionPick = pRegion;
  // Curve and nodes are cleared before the region is identified, so a click on an axis or a corner
  // does not leave those of an earlier click behind.
  m_pCurvePick = nullptr;
  m_pNodesPick = nullptr;
  // The main region is 0 and the sub-charts count from 1. Other regions stay at -1 and open no
  // menu.
  int number = -1;
  if (pRegion == m_pRegionMain) number = 0;
  for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++)
    if (m_aSubRegions[i].m_pSubRegionMain == pRegion) number = (int)i + 1;
  if (number < 0) return;
  m_pCurvePick = pCurve;
  m_pNodesPick = pNodes;
  if (pNode) m_NodeCross = *pNode;
  // The expanded view shows the view framework's default menu; it has no menu of its own.
  if (!HasOwnRegionMenu()) {
    ShowDefaultMenu();
    return;
  }
  // The click comes in client coordinates, while a popup menu is placed in screen coordinates.
  CPoint pt(x, y);
  ClientToScreen(&pt);
  BeforeMenu();
  CWnd* indexOwner = AfxGetMainWnd() ? AfxGetMainWnd() : this;
  if (IsIndexMenuRegion(number) && pRegion->GetCurveCount() > 0 && GetIndexOfCurve(pRegion->GetCurve(0))) {
    // The region's first curve replaces the one clicked, so the indicator commands have a target
    // even when the click hit empty space.
    m_pCurvePick = pRegion->GetCurve(0);
    CNewMenu indexMenu;
    BuildTrendIndexMenu(indexMenu);
    // TPM_RETURNCMD hands the chosen id back instead of sending it to the owner window. The view
    // then sends it to itself, so the command arrives here although the main frame owns the menu.
    // 0 means the menu was closed without a choice.
    const UINT chosen = indexMenu.TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_VERTICAL | TPM_RETURNCMD, pt.x, pt.y,
                                                 indexOwner);
    indexMenu.DestroyMenu();
    if (chosen) SendMessage(WM_COMMAND, chosen, 0);
    return;
  }
  CNewMenu menu;
  BuildRegionMenu(menu);
  CWnd* owner = AfxGetMainWnd() ? AfxGetMainWnd() : this;
  if (CMenu* popup = menu.GetSubMenuAt(0)) {
    const UINT chosen = popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_VERTICAL | TPM_RETURNCMD, pt.x, pt.y, owner);
    if (chosen) SendMessage(WM_COMMAND, chosen, 0);
  }
  menu.DestroyMenu();
}

// Handles commands from the menus and from the keys posted in PreTranslateMessage, so it cannot
// count on a menu having been opened just before. Ids outside the known values and ranges are
// ignored.
void CIoViewTrend::OnTrendMenuCommand(UINT nID)
{
  if (nID == KCmdExportExcel) {
    ExportNodesToExcel();
  } else if (nID == KCmdDeleteCurve) {
    // The delete needs a recorded curve and region; without a right click on a curve there may be
    // none.
    if (m_pCurvePick && m_pRegionPick) {
      DeleteCurve(m_pCurvePick);
      SetRedrawFlags(KRedrawAll);
      Invalidate(FALSE);
    }
  } else if (nID == KCmdEditFormula) {
    EditIndexFormula();
  } else if (nID == KCmdIndexHelp) {
    ShowIndexHelp();
  } else if (nID == KCmdIndexParams) {
    ModifyIndexParams();
  } else if (nID == KCmdTickChart) {
    // The tick chart is another view, so the request is passed on to the main frame. It is posted,
    // which lets this handler finish before the view changes.
    if (IIoViewMainFrame* frame = GetIoViewMainFrame())
      if (CWnd* wnd = frame->GetMainFrameWnd()) wnd->PostMessage(WM_COMMAND, 33352, 0);
  } else if (nID == KCmdVolColor) {
    SetShowVolBuySellColor(!IsShowVolBuySellColor());
  } else if (nID >= KCmdUserBlockFirst && nID <= KCmdUserBlockLast) {
    OnUserBlockCommand(nID);
  } else if (nID >= KCmdIndexMenuFirst && nID <= KCmdIndexMenuLast) {
    // The id's offset is a position in the name list filled for the menu. The list may have
    // changed or been emptied since, hence the bounds test, and the indicator is shown only while
    // the indicator button is the current one.
    const INT_PTR at = nID - KCmdIndexMenuFirst;
    if (at < m_aIndexMenuNames.GetSize() && GetCurTrendBtnType() == ETBIndex) ShowTrendIndex(m_aIndexMenuNames[at]);
  } else if (nID >= KCmdSelfDrawToolFirst && nID <= KCmdSelfDrawToolLast) {
    SelectSelfDrawTool((int)(nID - KCmdSelfDrawToolFirst), this);
  } else if (nID == KCmdSelfDrawDeleteAll) {
    RemoveSelfDrawCurves();
  } else if (nID == KCmdHalfSession) {
    SetHalfSession(!m_bHalfSession);
  } else if (nID >= KCmdDaysFirst && nID <= KCmdDaysLast) {
    // Half-session mode is left first, with its own title and series update. The day list is then
    // reset and requested anew, with the count taken from the id: 35153 gives 3.
    SetHalfSession(false);
    SetTrendDays((int)(nID - KCmdHalfSession), true, true);
  } else if (nID == KCmdCmpAdd) {
    ChooseAndAddCmpMerch();
  } else if (nID >= KCmdTrendIndexFirst && nID <= KCmdTrendIndexLast) {
    const INT_PTR at = nID - KCmdTrendIndexFirst;
    if (at < m_aTrendIndexMenuNames.GetSize() && GetCurTrendBtnType() == ETBIndex)
      ShowTrendIndex(m_aTrendIndexMenuNames[at]);
  } else if (nID == KCmdCmpAuto) {
    SetAutoCmpExp(!m_bAutoCmpExp, FALSE);
  } else if (nID == KCmdCmpClear) {
    SetAutoCmpExp(FALSE, FALSE);
    ClearCmpMerchs();
  } else if (nID == KCmdShowLimit) {
    m_bShowRiseFallMax = !m_bShowRiseFallMax;
    // This choice is written to the configuration under the view's type name; the limit axis below
    // is switched for the running view without being stored here.
    CEtcConfig::Instance()->SetValue(GetXmlTypeName(), L"ShowRiseFallMax", CString::Formatted(L"%d", m_bShowRiseFallMax));
    SetRedrawFlags(KRedrawAll);
    Invalidate(FALSE);
  } else if (nID == KCmdLimitAxis) {
    m_bLimitPriceAxis = !m_bLimitPriceAxis;
    SetRedrawFlags(KRedrawAll);
    Invalidate(FALSE);
  } else if (nID == KCmdPercentAxis) {
    SetEnableRightY(!m_bEnableRightY);
    SetRedrawFlags(KRedrawAll);
    Invalidate(FALSE);
  } else if (nID == KCmdInterval) {
    if (m_iTrendDayCount != 1 || m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0]) return;
    // Emptied before the range is checked, so an empty range does not leave the lines of an
    // earlier analysis behind.
    m_aIntervalKLines.RemoveAll();
    const CArray<CKLine>& lines = m_aMerchDatas[0]->m_aKLinesFull;
    int first = 0;
    int end = 0;
    GetShowRange(first, end);
    if (first < end && !lines.IsEmpty()) {
      for (int i = first; i < end && i < lines.GetSize(); i++) m_aIntervalKLines.Add(lines[i]);
      m_fIntervalPrevClose = first > 0 ? lines[first - 1].m_fPriceClose : lines[first].m_fPriceClose;
    }
    OpenIntervalAnalysis();
  }
}

LRESULT CIoViewTrend::OnRegionButton(WPARAM wParam)
{
  // The button ids are negative. Going through INT_PTR brings the sign back from the unsigned
  // wParam.
  const int id = (int)(INT_PTR)wParam;
  if (m_aMerchDatas.IsEmpty() || !m_pRegionPick) return 0;
  switch (id) {
    case -5: AddSubRegion(FALSE, TRUE); break;
    case -6: {
      // The local copy lets the pending indicator be compared with the region after the deletion.
      // From then on the pointer may be compared but not followed.
      CChartRegion* pick = m_pRegionPick;
      DeleteRegionCurves(pick);
      DelSubRegion(pick, TRUE);
      // An indicator still waiting for this region is cancelled with -1, so it is not added later
      // to a region that is gone.
      if (m_PendingIndex.m_pRegion == pick && m_PendingIndex.m_iRegionNumber >= 0) m_PendingIndex.m_iRegionNumber = -1;
      SetRedrawFlags(KRedrawAll);
      Invalidate(FALSE);
      break;
    }
    case -7:
    case -8: {
      m_aIndexMenuNames.RemoveAll();
      CFormularLib* lib = CFormularLib::Instance();
      if (!lib) break;
      const int interval = m_aMerchDatas[0] ? m_aMerchDatas[0]->m_eTimeIntervalFull : 0;
      // Lists the indicators that fit the series' time interval and the kind of merchandise; the
      // two buttons step through this list in its order.
      lib->GetIndexNames((uint32_t)GetTimeIntervalFlag(interval) | 0x200000u, m_aIndexMenuNames, GetMerchKind(m_pMerchXml));
      CStringArray shown;
      GetRegionIndexNames(m_pRegionPick, shown);
      // A region without an indicator, or with one missing from the list, starts at the first
      // name. Otherwise -7 takes the name before and -8 the one after: in A, B, C with B shown
      // these are A and C. At either end the button does nothing; there is no wrap.
      int target = 0;
      if (shown.GetSize() > 0) {
        for (INT_PTR i = 0; i < m_aIndexMenuNames.GetSize(); i++) {
          if (m_aIndexMenuNames[i] != shown[0]) continue;
          if (id == -7) {
            if (i == 0) return 0;
            target = (int)i - 1;
          } else {
            if (i == m_aIndexMenuNames.GetSize() - 1) return 0;
            target = (int)i + 1;
          }
        }
      }
      // An empty list ends here, before the current indicator is removed.
      if (target >= m_aIndexMenuNames.GetSize()) break;
      // Removing an indicator takes away all its curves, so the count can fall by more than one
      // per round. The loop runs backwards and checks the index again before using it.
      for (int c = m_pRegionPick->GetCurveCount() - 1; c >= 0; c--) {
        if (c >= m_pRegionPick->GetCurveCount()) continue;
        T_IndexParam* pIndex = GetIndexOfCurve(m_pRegionPick->GetCurve(c));
        if (!pIndex) continue;
        CArray<CChartCurve*, CChartCurve*> curves;
        GetIndexCurves(pIndex, curves);
        // The curves leave their regions before the indicator's parameters are deleted, so no
        // region keeps drawing a curve whose indicator is gone.
        for (INT_PTR k = 0; k < curves.GetSize(); k++)
          if (curves[k] && curves[k]->GetParentRegion()) curves[k]->GetParentRegion()->RemoveCurve(curves[k]);
        DeleteIndexParam(pIndex);
      }
      // The name is copied because the list it comes from is emptied on the next line.
      const CString name = m_aIndexMenuNames[target];
      m_aIndexMenuNames.RemoveAll();
      if (T_IndexParam* pIndex = AddIndexToRegion(m_pRegionPick, name)) {
        T_MerchNodeUserData* pData = m_aMerchDatas[0];
        // Computes over the whole minute series and only then refreshes the displayed data, so the
        // new curves have values when the repaint comes.
        ComputeRegionIndex(this, this, m_pRegionPick, pData, pIndex, 0, (int)pData->m_aKLinesFull.GetSize(), 1);
        pData->UpdateShowData(0, (int)pData->m_aKLinesFull.GetSize());
        SetRedrawFlags(KRedrawAll);
        Invalidate(FALSE);
      }
      break;
    }
    default: break;
  }
  return 0;
}

void CIoViewTrend::OnCurveDropped(CChartRegion* pSource, CChartCurve* pCurve, CChartRegion* pTarget)
{
  // A curve dropped on no region is deleted; dropped on a region, its indicator moves there.
  // Either way the series is run through again so the regions match the new arrangement.
  if (pTarget)
    MoveIndexToRegion(pCurve, pTarget);
  else
    DeleteCurve(pCurve);
  if (m_pMerchXml) OnVDataMerchKLineUpdate(m_pMerchXml);
}

// ---- tips ---------------------------------------------------------------------------------------------------

void CIoViewTrend::OnCurveHover(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes, CNodeData* pNode,
                                int x, int y, int nReserved)
{
  // Without a node under the pointer there is nothing to tell, so a tip still open is hidden.
  if (!pNode || !pCurve || !pNodes) {
    if (m_TipWnd.GetSafeHwnd()) m_TipWnd.HideTip();
    return;
  }
  const auto* pData = static_cast<T_MerchNodeUserData*>(pNodes->GetUserData());
  // Nodes without merchandise data fall back to 2 decimals and interval 0.
  const int decimals = pData && pData->m_pMerchNode ? pData->m_pMerchNode->m_iSaveDec : 2;
  const int interval = pData ? pData->m_eTimeIntervalFull : 0;
  const CString time = Time2AxisString(CGmtTime(pNode->m_iID), interval, true, true);
  auto number = [&](float v) { return FloatToString(v, decimals, TRUE, TRUE, FALSE); };
  CString title = pNodes->GetName();
  CString text;
  if (pCurve->m_iFlag & 0x400) {
    // Among the curves with this flag, the average line shows the node's average and the others
    // its volume. A title that is neither the price nor the volume name belongs to another curve
    // and becomes the tip's title.
    if (pCurve->m_StrTitle == AvgCurveTitle()) {
      text.Format(LanguageFormat(HasTrendExtras() ? L"IoViewTrend_2136_0" : L"IoViewExpTrend_1427_0", L"时: %s \n收: %s\n"), time.GetString(), number(pNode->m_fAvg).GetString());
    } else {
      text.Format(LanguageFormat(HasTrendExtras() ? L"IoViewTrend_2130_0" : L"IoViewExpTrend_1421_0", L"时: %s \n量: %s\n"), time.GetString(), number(pNode->m_fVolume).GetString());
      if (pCurve->m_StrTitle != PriceCurveTitle() && pCurve->m_StrTitle != VolumeCurveTitle()) title = pCurve->m_StrTitle;
    }
  } else if (pCurve->m_iFlag & 0x200) {
    text.Format(LanguageFormat(HasTrendExtras() ? L"IoViewTrend_2156_0" : L"IoViewExpTrend_1447_0", L"时: %s\n%s: %s\n"), time.GetString(), pNodes->GetName().GetString(),
                number(pNode->m_fClose).GetString());
  }
  if (!m_TipWnd.GetSafeHwnd()) return;
  // The tip window takes the pointer in the view's client coordinates and sets itself 15 pixels off it.
  const CPoint pt(x, y);
  // The structure holds bare pointers into text and title, so both strings must stay alive until
  // ShowTip returns.
  T_TipInfo info;
  info.pt = pt;
  info.pszText = text.GetString();
  info.pszTitle = title.IsEmpty() ? nullptr : title.GetString();
  info.iMode = 0;
  m_TipWnd.ShowTip(info);
}

// ---- data window --------------------------------------------------------------------------------------------

void CIoViewTrend::InitNodeInfoGrid(CGridCtrl* pGrid)
{
  // Runs once per view, guarded by the flag; the functions that write values call it first when
  // the labels are not there yet. Rows 0 and 1 are date and time, then label and value alternate:
  // labels on the even rows 2 to 12, values on the odd rows 3 to 13.
  if (!pGrid || m_bNodeInfoLabelsSet) return;
  m_bNodeInfoLabelsSet = 1;
  pGrid->SetColumnCount(1);
  pGrid->SetRowCount(KTrendGridRows);
  const struct
  {
    int row;
    const wchar_t* key;
    const wchar_t* text;
    const wchar_t* expKey;
  } labels[] = {{2, L"IoViewTrend_248_0", L" 价格", L"IoViewExpTrend_141_0"},
                {4, L"IoViewTrend_253_0", L" 均价", L"IoViewExpTrend_146_0"},
                {6, L"IoViewTrend_258_0", L" 涨跌", L"IoViewExpTrend_151_0"},
                {8, L"IoViewTrend_263_0", L" 涨幅", L"IoViewExpTrend_156_0"},
                {10, L"IoViewTrend_268_0", L"成交量", L"IoViewExpTrend_161_0"},
                {12, L"IoViewTrend_273_0", L" 金额", L"IoViewExpTrend_166_0"}};
  // These are the date, the time and the four price values. The symbol cell type is set before
  // formats and texts, which then go to the new cells.
  for (int row : {0, 1, 3, 5, 7, 9}) {
    pGrid->SetCellType(row, 0, RUNTIME_CLASS(CGridCellSymbol));
    if (auto* cell = dynamic_cast<CGridCellSymbol*>(pGrid->GetCell(row, 0))) cell->SetSignFlags(row == 7 || row == 9 ? 4 : 0);
  }
  for (int row = 0; row < KTrendGridRows; row++) pGrid->SetItemFormat(row, 0, (row % 2 == 0 && row >= 2) ? 0x824 : 0x826);
  for (const auto& l : labels) pGrid->SetItemText(l.row, 0, TrendText(l.key, l.expKey, l.text));
  pGrid->SetItemFgColour(11, 0, GetIoViewColor(ESCVolume));
  pGrid->SetItemFgColour(13, 0, GetIoViewColor(ESCAmount));
  m_pCellAmountLabel = pGrid->GetCell(12, 0);
  // Futures-like merchandise shows the holding in place of the amount in rows 12 and 13.
  // UpdateNodeInfoGridValues makes the same test to pick the value and its colour.
  if (m_pMerchXml && IsFuturesLikeReportType(GetMerchKind(m_pMerchXml)))
    pGrid->SetItemText(12, 0, TrendText(L"IoViewTrend_279_0", L"IoViewExpTrend_172_0", L" 持仓量"));
  pGrid->ShowWindow(SW_SHOW);
  ResizeNodeInfoGrid();
}

void CIoViewTrend::UpdateNodeInfoGridValues(const CKLine& kline, float fReference, const CString& StrDate,
                                            const CString& StrTime, int iDecimals)
{
  CGridCtrl* pGrid = &m_GridNodeInfo;
  if (!m_bNodeInfoLabelsSet) InitNodeInfoGrid(pGrid);
  // The value width follows the axis texts plus one character, which leaves room for a sign.
  const int width = GetAxisTextMaxChars(0) + 1;
  const float close = kline.m_fPriceClose;
  CString text;
  pGrid->SetItemText(0, 0, StrDate);
  pGrid->SetItemText(1, 0, StrTime);
  FloatToSignedStringFit(text, close, fReference, iDecimals, width, TRUE, FALSE, TRUE, FALSE, TRUE);
  pGrid->SetItemText(3, 0, text);
  FloatToSignedStringFit(text, kline.m_fPriceAvg, fReference, iDecimals, width, TRUE, FALSE, TRUE, FALSE, TRUE);
  pGrid->SetItemText(5, 0, text);
  // A close of 0 means the minute has no price, so a dash stands for the change instead of the
  // full reference price as a fall.
  if (close == 0.0f) {
    pGrid->SetItemText(7, 0, L" -");
  } else {
    FloatToSignedStringFit(text, close - fReference, 0.0f, iDecimals, width, TRUE, FALSE, FALSE, FALSE, FALSE);
    pGrid->SetItemText(7, 0, text);
  }
  // The reference is the divisor, so 0 gives a dash as well. A close of 10.50 against 10.00 gives
  // a change of 0.50 and 5.00 percent.
  if (close == 0.0f || fReference == 0.0f)
    pGrid->SetItemText(9, 0, L" -");
  else
    pGrid->SetItemText(9, 0, FloatToSignedString((close - fReference) / fReference * 100.0f, 0.0f, 2, FALSE, FALSE, TRUE, FALSE));
  FloatToStringFit(text, kline.m_fVolume, 0, GetAxisTextMaxChars(1), TRUE, TRUE, TRUE, FALSE);
  pGrid->SetItemText(11, 0, text);
  const bool hold = m_pMerchXml && IsFuturesLikeReportType(GetMerchKind(m_pMerchXml));
  FloatToStringFit(text, hold ? kline.m_fHold : kline.m_fAmount, 0, GetAxisTextMaxChars(1), TRUE, TRUE, TRUE, FALSE);
  pGrid->SetItemText(13, 0, text);
  pGrid->SetItemFgColour(13, 0, GetIoViewColor(hold ? ESCVolume : ESCAmount));
  // Sized to this minute's texts each time (placed by the base rule it had no size and never showed: no values under
  // the cross cursor at all), where the user left it (top-left at first); the chart's buffer flushes leave its
  // rectangle alone.
  const CRect placed = PlaceNodeInfoGridAt(m_ptGridOffset);
  if (!pGrid->IsWindowVisible()) pGrid->ShowWindow(SW_SHOW);
  // The rectangle comes from the placing just done, so this has to follow it; with an old
  // rectangle the chart would paint over part of the grid.
  SetFlushExcludeRect(TRUE, &placed);
  // RDW_UPDATENOW paints within this call, so the values keep up with the cursor instead of
  // waiting for the next paint message.
  pGrid->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CIoViewTrend::OnCrossNode(CChartRegion* pRegion, int nIndex, const CNodeData& node, float fPrevValue,
                               float fCursorValue, int bShow)
{
  if (m_aMerchDatas.IsEmpty()) return;
  if (!bShow) {
    m_GridNodeInfo.ShowWindow(SW_HIDE);
    // With the grid hidden the excluded rectangle is given up, or the chart would leave a stale
    // patch where the grid stood.
    SetFlushExcludeRect(FALSE, nullptr);
    return;
  }
  // Nodes of the sub-charts leave the grid as it is; its values come from the price series.
  if (pRegion != m_pRegionMain) return;
  CKLine kline;
  NodeData2KLine(node, kline);
  CString date;
  CString clock;
  Time2String(kline.m_TimeCurrent, ENTIMinute, date, clock, false);
  const CGmtTime t = kline.m_TimeCurrent;
  date = CString::Formatted(L"%02d/%02d/%s", t.GetMonth(), t.GetDay(), GetWeekDayString(t).GetString());
  clock = CString::Formatted(L"%02d:%02d", t.GetHour(), t.GetMinute());
  // Change and percentage are measured against the trend's base price, not against the previous
  // minute, so fPrevValue plays no part.
  UpdateNodeInfoGridValues(kline, GetTrendBasePrice(), date, clock, GetValueDecimals());
}

void CIoViewTrend::OnCrossNoData(CString strTimeText, int bShow)
{
  if (!m_GridNodeInfo.GetSafeHwnd()) return;
  if (!m_bNodeInfoLabelsSet) InitNodeInfoGrid(&m_GridNodeInfo);
  // The time goes to the time row; the values are blanked.
  m_GridNodeInfo.SetItemText(0, 0, L" ");
  m_GridNodeInfo.SetItemText(1, 0, strTimeText);
  // These are the value rows; the labels between them stay, so the grid keeps its shape over a
  // time without data.
  for (int row : {3, 5, 7, 9, 11, 13}) m_GridNodeInfo.SetItemText(row, 0, L" ");
  m_GridNodeInfo.ShowWindow(bShow ? SW_SHOW : SW_HIDE);
  if (bShow) m_GridNodeInfo.RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CIoViewTrend::SetNodeInfoGridPrice(CGridCtrl* pGrid, float fValue, int iDecimals)
{
  if (!pGrid) return;
  if (!m_bNodeInfoLabelsSet) InitNodeInfoGrid(pGrid);
  // The price is passed as its own reference, so it counts as unchanged and shows neither a rise
  // nor a fall.
  pGrid->SetItemText(3, 0, FloatToSignedString(fValue, fValue, iDecimals, FALSE, TRUE, FALSE, FALSE) + L" ");
  pGrid->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CIoViewTrend::SetChartRect(CRect* pRect) { SetFlushExcludeRect(TRUE, pRect); }

CString CIoViewTrend::GetNodeTimeText(const CNodeData& node)
{
  return Time2AxisString(CGmtTime(node.m_iID), ENTIMinute, false, true);
}

CString CIoViewTrend::GetCrossTimeText(const CNodeData& node) const
{
  // A node without a positive time has nothing to show and gives an empty text instead of a clock
  // time from the epoch.
  if (node.m_iID <= 0) return CString();
  const CGmtTime t(node.m_iID);
  return CString::Formatted(L"%02d:%02d", t.GetHour(), t.GetMinute());
}

CString CIoViewTrend::FormatValue(float fValue, int nAdjust, BOOL bUseViewDecimals)
{
  return ValueToText(fValue, false, true);
}

// ---- default sub-chart ----------------------------------------------------------------------------------------

void CIoViewTrend::RestoreRegionIndexes()
{
  // On the first layout the bands are restored from the saved height ratios. The rest runs each
  // time and sees to it that there is at least one sub-chart with an indicator.
  if (m_bFirstLayout) {
    // The page's sub-chart heights come back as parts of the view's height; their indicators are the buttons'.
    m_aSavedIndexNames.RemoveAll();
    m_aSavedIndexRegions.RemoveAll();
    m_aSavedRegionHeights.RemoveAll();
    m_aSavedRegionRatios.RemoveAll();
    m_aSavedIndexParams.clear();
    m_iSavedSubRegionCount = (int)m_aSubRegionHeightRatios.GetSize();
    CRect client;
    GetClientRect(&client);
    // Each ratio is entered under its sub-chart's number (from 1), which is how the restoring add finds the
    // height of the band it makes; without the numbers every band came back at the default height.
    for (INT_PTR i = 0; i < m_aSubRegionHeightRatios.GetSize(); i++) {
      // The ratio becomes pixels of the present client height: 0.25 of 600 gives 150.
      m_aSavedRegionHeights.Add((long)(client.Height() * m_aSubRegionHeightRatios[i]));
      m_aSavedRegionRatios.Add(m_aSubRegionHeightRatios[i]);
      m_aSavedIndexRegions.Add((long)(i + 1));
    }
    // The ratios are used up here, as they have been turned into saved heights. The saved count
    // has to stay set during the base call and goes back to 0 after it, so a later restore does
    // not add the same bands again.
    m_aSubRegionHeightRatios.RemoveAll();
    CIoViewChart::RestoreRegionIndexes();
    m_iSavedSubRegionCount = 0;
  }
  CMerch* merch = m_pMerchXml;
  if (m_aSubRegions.IsEmpty()) AddSubRegion(TRUE, TRUE);
  RecalcTree();
  if (!m_aSubRegions.IsEmpty()) {
    CChartRegion* first = m_aSubRegions[0].m_pSubRegionMain;
    // A first sub-chart that already got curves from the restore keeps them; the default indicator
    // fills an empty one.
    if (first->GetCurveCount() == 0) {
      if (merch && !m_aMerchDatas.IsEmpty()) {
        if (T_IndexParam* pIndex = AddIndexToRegion(first, L"VOLFS")) {
          T_MerchNodeUserData* pData = m_aMerchDatas[0];
          ComputeRegionIndex(this, this, first, pData, pIndex, 0, (int)pData->m_aKLinesFull.GetSize(), 1);
          pData->UpdateShowData(0, (int)pData->m_aKLinesFull.GetSize());
        }
      } else {
        // Without merchandise there is nothing to compute from, so region, number and name are
        // remembered as pending. Deleting the region through its button sets the number to -1 and
        // so cancels this.
        m_PendingIndex.m_iRegionNumber = 0;
        m_PendingIndex.m_pRegion = first;
        m_PendingIndex.m_StrIndexName = L"VOLFS";
      }
    }
  }
  // With merchandise the button's content is rebuilt at once. Without it, a view that has the
  // extra buttons tries again by timer after 20 milliseconds.
  if (merch && !m_aMerchDatas.IsEmpty())
    OnTrendBtnChanged(true);
  else if (HasTrendExtras())
    SetTimer(KTimerTrendButton, 20);
  // Comes last, so that the sub-charts and their indicators are in place when the data is
  // requested.
  ForceRequestViewData();
}
