// The scatter chart's steering: the block tabs with their menus, the axis tabs with the custom menus, the
// right-button menu and the commands, the export into a user block, the block-configuration notices and the
// view's element in page files.
#include "ioview/starry/IoViewStarry.h"

#include <tinyxml.h>

#include <algorithm>
#include <string>

#include "common/Language.h"
#include "controls/menu/MenuIconTable.h"
#include "controls/menu/NewMenu.h"
#include "features/blocks/BlockDescs.h"
#include "features/userdata/UserBlockManager.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/report/ReportScheme.h"
#include "model/Merch.h"
#include "platform/core/CodePage.h"
#include "platform/gui/CmdUI.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MessageBox.h"
#include "ui/screening/DlgChooseStockBlock.h"

// Turns tab presses, menu commands, block-configuration notices and saved page elements into calls
// on the chart's setters, chiefly SetBlock, SetAxes and SetCoordinate. A press on a block tab
// opens that collection's menu before the tab changes, and no block chosen means no change; axis
// tabs act after the change, in OnTabSelChange. Tabs and lists run in parallel: a block tab's
// index is an index into m_aCollectionIds, an axis tab's index one into m_aAxisTypes with the
// custom pair last, so a list and its tabs must change together. The block's id lives in
// m_iBlockId beside its record m_Block, because SetBlock is given the record without the id.
void RegisterMenuResource285();

namespace {

constexpr int kStarryMenuColumn = 15;     // items per column of the block and measure menus
// Both measure menus share one pop-up and so one range of ids. The offset keeps them apart as long
// as the x menu has fewer than 1000 items.
constexpr UINT kStarryYMenuBase = 1000;   // the y measures' commands follow 1000
constexpr int kStarryMaxBlockName = 1000;  // "BLOCKNAME" is read at most this long

// The measures of the custom pair, in menu order.
const int kStarryMeasures[KStarryCustomMeasureCount] = {6,  11, 12, 15, 16, 24, 17, 90, 26, 27, 77, 78,
                                                        79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89};

CString StarryBlockText(const wchar_t* key, const wchar_t* text) { return CLanguage::Instance()->GetText(key, text); }

// A menu text of the right-button menu: key "IoViewStarry_<number>_0".
CString StarryMenuText(int number, const wchar_t* text)
{
  return StarryBlockText(CString::Formatted(L"IoViewStarry_%d_0", number), text);
}

std::string StarryUtf8(const CString& text) { return platform::WideToUtf8(text.GetString()); }

// A null pointer, which TinyXML returns for a missing attribute, becomes an empty string, so
// callers can pass Attribute() results straight in.
CString StarryWide(const char* utf8) { return utf8 ? CString(platform::Utf8ToWide(utf8).c_str()) : CString(); }

// The main frame's window is preferred, so that commands of a menu tracked without TPM_RETURNCMD
// arrive at the frame, which forwards the chart's range to the active view. The fallback serves
// when there is no frame or it has no window.
CWnd* StarryMenuOwner(CWnd* fallback)
{
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  CWnd* wnd = frame ? frame->GetMainFrameWnd() : nullptr;
  return wnd ? wnd : fallback;
}

// Tracks a pop-up for its command: upward from the point (the cursor for a negative point).
UINT StarryTrackForCommand(CMenu& popup, CPoint pt, CWnd* owner)
{
  if (pt.x < 0 || pt.y < 0) GetCursorPos(&pt);
  // With TPM_RETURNCMD the chosen id comes back as the result and no WM_COMMAND is sent. 0 means
  // the menu was closed without a choice, so callers must number their items from 1.
  return (UINT)popup.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY | TPM_BOTTOMALIGN, pt.x, pt.y, owner);
}

}  // namespace

// The array has no end mark; a caller walks it with KStarryCustomMeasureCount.
const int* CIoViewStarry::GetCustomMeasures() { return kStarryMeasures; }

// ---- block tabs ----

void CIoViewStarry::ReadCollectionIds()
{
  // Emptied first, so without a configuration the list ends up empty instead of keeping old ids.
  m_aCollectionIds.RemoveAll();
  if (CBlockConfig* config = Config()) config->GetCollectionIds(m_aCollectionIds);
}

void CIoViewStarry::FilterCollectionIds(CArray<long>& aIds) const
{
  // Runs from the end because RemoveAt shifts the later entries down; a forward loop would skip
  // the id after a removed one. Without a configuration no collection is found and the list is
  // emptied.
  CBlockConfig* config = Config();
  for (int i = (int)aIds.GetSize() - 1; i >= 0; --i) {
    CBlockCollection* collection = config ? config->FindCollection((int)aIds[i]) : nullptr;
    bool keep = collection && !collection->m_aBlocks.empty() && collection->m_aBlocks.front();
    if (keep) {
      // The type of the first block decides for the whole collection; the other blocks are not
      // looked at.
      const int type = collection->m_aBlocks.front()->GetType();
      keep = type == 0 || type == 1 || type == 10000;
    }
    if (!keep) aIds.RemoveAt(i);
  }
}

// The result is a position in m_aCollectionIds, which is also the tab index because
// RebuildBlockTabs adds one tab per id in the same order. It is -1 for an unknown block, a block
// without a collection, or a collection that is not in the list.
int CIoViewStarry::FindCollectionTab(int iBlockId) const
{
  CBlockConfig* config = Config();
  CBlockLikeMarket* block = config ? config->FindBlock(iBlockId) : nullptr;
  if (!block || !block->m_pCollection) return -1;
  for (int i = 0; i < m_aCollectionIds.GetSize(); ++i)
    if (m_aCollectionIds[i] == block->m_pCollection->m_iId) return i;
  return -1;
}

void CIoViewStarry::RebuildBlockTabs(const wchar_t* pszSuffixKey)
{
  // The view counts as not ready while its tabs are torn down and added again. The former value is
  // put back at the end instead of TRUE, so a rebuild during creation does not make the view ready
  // too early.
  const BOOL ready = m_bReady;
  m_bReady = FALSE;
  if (m_TabBlocks.GetSafeHwnd()) {
    m_TabBlocks.DeleteAllTabs();
    const CString suffix = StarryBlockText(pszSuffixKey, L"板块");
    CBlockConfig* config = Config();
    for (int i = 0; i < m_aCollectionIds.GetSize(); ++i) {
      CString name;
      if (config) config->GetCollectionName((int)m_aCollectionIds[i], name);
      if (name.GetLength() > 2 && name.Right(suffix.GetLength()) == suffix) name = name.Left(name.GetLength() - 2);
      // A tab is added even when the name came back empty; skipping one would shift the following
      // tabs against m_aCollectionIds.
      m_TabBlocks.AddTab(name + L"▲", name, name);
    }
    // When the current block's collection has no tab, nothing is selected here and the block
    // itself stays as it is.
    const int tab = FindCollectionTab(m_iBlockId);
    if (tab >= 0) m_TabBlocks.SetCurtab(tab, TRUE);
  }
  RecalcLayout();
  if (GetSafeHwnd()) Invalidate();
  m_bReady = ready;
}

bool CIoViewStarry::ShowBlockMenu(int iCollection, CPoint pt, int& iBlockId, T_BlockDesc& block)
{
  CBlockConfig* config = Config();
  if (!config || iCollection < 0 || iCollection >= m_aCollectionIds.GetSize()) return false;
  CBlockCollection* collection = config->FindCollection((int)m_aCollectionIds[iCollection]);
  CArray<CBlockLikeMarket*> blocks;
  if (collection) collection->GetBlocks(blocks);
  if (blocks.GetSize() == 0) return false;
  CMenu popup;
  popup.CreatePopupMenu();
  for (int k = 0; k < blocks.GetSize(); ++k) {
    // Command ids are the list position plus 1, because 0 is the result for a closed menu. The
    // third block gets id 3 and is read back below as blocks[2].
    const UINT flags = MF_STRING | (blocks[k]->m_blockInfo.m_iBlockId == m_iBlockId ? MF_CHECKED : 0);
    popup.AppendMenu(flags, (UINT_PTR)(k + 1), blocks[k]->m_blockInfo.m_StrBlockName);
  }
  BreakMenuColumns(&popup);
  const UINT chosen = StarryTrackForCommand(popup, pt, StarryMenuOwner(this));
  popup.DestroyMenu();
  if (chosen < 1 || (int)chosen > blocks.GetSize()) return false;
  // The id is written before the record is read, so it may have changed although the result is
  // false. Callers should pass a local variable and take the id over after success, as
  // OnTabBeforeLeftClick does.
  iBlockId = blocks[(int)chosen - 1]->m_blockInfo.m_iBlockId;
  return ReadConfigBlock(iBlockId, block);
}

void CIoViewStarry::BreakMenuColumns(CMenu* pMenu)
{
  if (!pMenu) return;
  // With 40 items the breaks fall at positions 15 and 30, giving columns of 15, 15 and 10; a menu
  // of 15 items or fewer stays in one column. It has to run after the items are appended, since it
  // changes existing ones.
  for (int pos = kStarryMenuColumn; pos < pMenu->GetMenuItemCount(); pos += kStarryMenuColumn) {
    MENUITEMINFO info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    if (!pMenu->GetMenuItemInfo((UINT)pos, &info, TRUE)) continue;
    // The type is read first and the flag added to it, so the item keeps whatever type bits it
    // already had. MFT_MENUBARBREAK also draws a line between the columns.
    info.fType |= MFT_MENUBARBREAK;
    pMenu->SetMenuItemInfo((UINT)pos, &info, TRUE);
  }
}

// ---- axis tabs ----

int CIoViewStarry::ShowCustomAxisMenu(CPoint pt, T_XYAxisType& custom)
{
  // The two arrays stay parallel and leave out measures without a header name, so a menu position
  // is an index into measures and not into kStarryMeasures.
  CArray<int> measures;
  CStringArray names;
  for (int id : kStarryMeasures) {
    const CString name = CReportScheme::GetHeaderName(id);
    if (name.IsEmpty()) continue;
    measures.Add(id);
    names.Add(name);
  }
  if (measures.GetSize() == 0) return 0;
  CMenu popup, xMenu, yMenu;
  popup.CreatePopupMenu();
  xMenu.CreatePopupMenu();
  yMenu.CreatePopupMenu();
  for (int i = 0; i < measures.GetSize(); ++i) {
    xMenu.AppendMenu(MF_STRING | (measures[i] == custom.m_iXAxis ? MF_CHECKED : 0), (UINT_PTR)(i + 1), names[i]);
    yMenu.AppendMenu(MF_STRING | (measures[i] == custom.m_iYAxis ? MF_CHECKED : 0),
                     (UINT_PTR)(kStarryYMenuBase + 1 + i), names[i]);
  }
  BreakMenuColumns(&xMenu);
  BreakMenuColumns(&yMenu);
  popup.AppendMenu(MF_POPUP, (UINT_PTR)xMenu.m_hMenu, StarryBlockText(L"IoViewStarry_4452_0", L"设定X轴"));
  popup.AppendMenu(MF_POPUP, (UINT_PTR)yMenu.m_hMenu, StarryBlockText(L"IoViewStarry_4453_0", L"设定Y轴"));
  const UINT chosen = StarryTrackForCommand(popup, pt, StarryMenuOwner(this));
  popup.DestroyMenu();
  if (chosen == 0) return 0;
  // The x items have ids from 1, the y items from 1001. A result of 1003 passes this test (1002 >=
  // 1000) and gives index 2, the third measure for y; a result of 3 fails it and gives index 2 for
  // x.
  if (chosen - 1 >= kStarryYMenuBase) {
    const int index = (int)(chosen - kStarryYMenuBase - 1);
    if (index >= measures.GetSize()) return 0;
    // The choice is written straight into the caller's pair. Both callers pass m_CustomAxisType
    // and call SetAxes afterwards to bring it onto the chart.
    custom.m_iYAxis = measures[index];
    return 2;
  }
  if ((int)chosen - 1 >= measures.GetSize()) return 0;
  custom.m_iXAxis = measures[(int)chosen - 1];
  return 1;
}

int CIoViewStarry::FindAxisTab() const
{
  // The loop stops before the last entry, which stands for the custom pair and is the answer when
  // no preset matches. A custom pair with the same columns as a preset therefore selects the
  // preset's tab. An empty list gives -1.
  for (int i = 0; i + 1 < m_aAxisTypes.GetSize(); ++i)
    if (m_aAxisTypes[i] == m_AxisType) return i;
  return (int)m_aAxisTypes.GetSize() - 1;
}

BOOL CStarryTabRelay::BeforeLeftClickTab(int x, int y, int iTab) { return m_pView->OnTabBeforeLeftClick(m_pBar, iTab); }

// Returning TRUE vetoes the tab change. For a block tab that happens unless a block was chosen and
// read, so the selected tab goes on matching the block shown.
BOOL CIoViewStarry::OnTabBeforeLeftClick(CGuiTabWnd* bar, int iTab)
{
  // The tab strip asks only for a mouse press: a change from the keyboard or from code never gets here and
  // so never opens a menu.
  if (!m_pViewData) return FALSE;
  if (bar == &m_TabBlocks) {
    CRect rc;
    if (iTab < 0 || !m_TabBlocks.GetTabRect(&rc, iTab)) return TRUE;
    m_TabBlocks.ClientToScreen(&rc);
    // Id and record are collected in locals, so a closed menu or a failed read leaves the view's
    // block untouched.
    int id = 0;
    T_BlockDesc block;
    if (!ShowBlockMenu(iTab, rc.TopLeft(), id, block)) return TRUE;
    // The id is set before SetBlock, which takes no id, so that anything looking at m_iBlockId
    // during the call finds the new one.
    m_iBlockId = id;
    SetBlock(block, TRUE);
    return FALSE;
  }
  if (bar == &m_TabAxes) {
    const int custom = m_TabAxes.GetTabCount() - 1;
    // This handles a press on the custom tab while it is already current: no selection change
    // follows such a press, so the menu has to open here. A first press on it passes through and
    // gets its menu from OnTabSelChange.
    if (iTab != custom || iTab != m_TabAxes.GetCurtab()) return FALSE;
    CRect rc;
    if (!m_TabAxes.GetTabRect(&rc, iTab)) return FALSE;
    m_TabAxes.ClientToScreen(&rc);
    ShowCustomAxisMenu(rc.TopLeft(), m_CustomAxisType);
    SetAxes(m_CustomAxisType.m_iXAxis, m_CustomAxisType.m_iYAxis);
    return FALSE;
  }
  return TRUE;
}

void CIoViewStarry::OnTabSelChange(UINT nCtrlId)
{
  // Changes of the block bar are ignored, as its work is done before the change. The ready flag
  // also keeps selections made before the view is ready from setting axes.
  if (!m_bReady || nCtrlId != KStarryAxisTabId) return;
  const int i = m_TabAxes.GetCurtab();
  if (i < 0 || i >= m_aAxisTypes.GetSize()) return;
  if (i + 1 < m_aAxisTypes.GetSize()) {
    // The name is copied separately because SetAxes is given the two column ids and no name.
    m_AxisType.m_StrName = m_aAxisTypes[i].m_StrName;
    RefreshInfoPanel();
    SetAxes(m_aAxisTypes[i].m_iXAxis, m_aAxisTypes[i].m_iYAxis);
    return;
  }
  m_AxisType.m_StrName = m_CustomAxisType.m_StrName;
  RefreshInfoPanel();
  // The remembered custom pair is applied before the menu opens, so the chart already shows it
  // while the user chooses. The second call after the menu brings in a new choice, or the same
  // pair again when the menu was closed.
  SetAxes(m_CustomAxisType.m_iXAxis, m_CustomAxisType.m_iYAxis);
  CRect rc;
  if (m_TabAxes.GetTabRect(&rc, i)) {
    m_TabAxes.ClientToScreen(&rc);
    ShowCustomAxisMenu(rc.TopLeft(), m_CustomAxisType);
  }
  SetAxes(m_CustomAxisType.m_iXAxis, m_CustomAxisType.m_iYAxis);
}

// ---- the right-button menu and the commands ----

void CIoViewStarry::AppendContextItems(CMenu& popup)
{
  // The pop-up may be a plain CMenu. It then gets ordinary items and goes without the insert and
  // split submenus, which need CNewMenu's calls.
  auto* od = dynamic_cast<CNewMenu*>(&popup);
  auto item = [&](int number, const wchar_t* text, UINT id, UINT state) {
    if (od)
      od->AppendODMenu(StarryMenuText(number, text), MF_STRING | state, id);
    else
      popup.AppendMenu(MF_STRING | state, id, StarryMenuText(number, text));
  };
  auto separator = [&] { popup.AppendMenu(MF_SEPARATOR); };
  item(4502, L"返回", 34014, 0);
  separator();
  // Check marks and greying are fixed from the view's state at this moment, so the menu must be
  // filled anew each time it is shown.
  item(4506, L"取消缩放 SPACE", KStarryCmdCancelZoom, m_bZoomed ? 0 : MF_GRAYED);
  item(4511, L"闪烁自选股", KStarryCmdBlink, m_bBlinking ? MF_CHECKED : 0);
  separator();
  item(4518, L"导出板块", KStarryCmdExport, 0);
  separator();
  item(4521, L"普通坐标", KStarryCmdNormal, m_iCoordinate == 0 ? MF_CHECKED : 0);
  item(4526, L"对数坐标", KStarryCmdLog, m_iCoordinate == 1 ? MF_CHECKED : 0);
  separator();
  // Star radii run from 2 to 5, the range FromXml clamps to and OnUpdateStarryCommand tests as
  // well; a new limit has to go into all three places.
  item(4533, L"增大星星 CTRL NUM+", KStarryCmdGrow, m_iStarRadius >= 5 ? MF_GRAYED : 0);
  item(4538, L"减小星星 CTRL NUM-", KStarryCmdShrink, m_iStarRadius <= 2 ? MF_GRAYED : 0);
  separator();
  CMenu* insert = nullptr;
  if (od) {
    insert = od->AppendODPopupMenu(StarryMenuText(4553, L"插入内容"));
    if (auto* odInsert = dynamic_cast<CNewMenu*>(insert)) AppendIoViewTypeMenu(odInsert, IsLockSplit());
  }
  item(4558, L"关闭内容", 34013, 0);
  item(4561, L"内容切换 TAB", 34003, 0);
  separator();
  item(4565, L"选择商品", 34004, 0);
  separator();
  item(4570, L"全屏/恢复 F7", 34005, 0);
  separator();
  item(4574, L"字体放大 CTRL+↑", 34006, 0);
  item(4577, L"字体缩小 CTRL+↓", 34007, 0);
  separator();
  if (od) {
    if (CNewMenu* split = od->AppendODPopupMenu(StarryMenuText(4582, L"分割窗口"))) {
      split->AppendODMenu(StarryMenuText(4583, L"添加上视图"), MF_STRING, 34008);
      split->AppendODMenu(StarryMenuText(4584, L"添加下视图"), MF_STRING, 34009);
      split->AppendODMenu(StarryMenuText(4585, L"添加左视图"), MF_STRING, 34010);
      split->AppendODMenu(StarryMenuText(4586, L"添加右视图"), MF_STRING, 34011);
      split->AppendODMenu(StarryMenuText(4589, L"关闭窗口"), MF_STRING, 34012);
    }
  }
  separator();
  item(4593, L"风格设置", 32780, 0);
  item(4596, L"版面布局", 32779, 0);
}

void CIoViewStarry::BuildContextMenu(CMenu& popup)
{
  // Takes up to four leading items out of the loaded pop-up. The position stays 0 because the rest
  // move up after each removal; a template with more than four items would keep the others above
  // the appended ones.
  for (int i = 0; i < 4 && popup.GetMenuItemCount() > 0; ++i) popup.RemoveMenu(0, MF_BYPOSITION);
  AppendContextItems(popup);
  // Must follow the appending, since the layout items to be removed from a locked page are among
  // those just added.
  if (IsLockSplit()) CMPIChildFrame::RemoveLayoutMenuItems(&popup);
}

void CIoViewStarry::OnContextMenu(CWnd* pWnd, CPoint pos)
{
  CRect window;
  GetWindowRect(&window);
  // A menu opened from the keyboard comes with the position (-1, -1). Such a point, or another
  // outside the view, is replaced by the view's top left corner before it is compared with the tab
  // bars.
  if (!window.PtInRect(pos)) pos = window.TopLeft();
  for (CGuiTabWnd* bar : {&m_TabBlocks, &m_TabAxes}) {
    CRect rc;
    if (bar->GetSafeHwnd() && bar->IsWindowVisible()) {
      bar->GetWindowRect(&rc);
      if (rc.PtInRect(pos)) return;
    }
  }
  // The menu resource has to be registered before LoadMenu asks for it by name.
  RegisterMenuResource285();
  CNewMenu menu;
  menu.LoadMenu(L"285");
  CMenu* popup = menu.GetSubMenuAt(0);
  if (!popup) return;
  menu.LoadToolBar(kMenuIconTable);
  BuildContextMenu(*popup);
  // Without TPM_RETURNCMD the choice is sent to the owner window as WM_COMMAND and reaches
  // OnStarryCommand from there. The pop-up belongs to the loaded menu, so that menu is destroyed
  // after the tracking, which takes the pop-up with it.
  popup->TrackPopupMenu(TPM_VERTICAL, pos.x, pos.y, StarryMenuOwner(this));
  menu.DestroyMenu();
}

BOOL CIoViewStarry::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD(wParam);
  // The whole range is consumed: an id inside it without a case in OnStarryCommand, such as 33650,
  // does nothing and does not reach the base class.
  if (id >= KStarryCmdFirst && id <= KStarryCmdLast) {
    OnStarryCommand(id);
    return TRUE;
  }
  return CIoViewBase::OnCommand(wParam, lParam);
}

void CIoViewStarry::OnStarryCommand(UINT nID)
{
  switch (nID) {
    case KStarryCmdCancelZoom: CancelZoom(); break;
    case KStarryCmdBlink: ToggleBlink(); break;
    case KStarryCmdExport: ExportToUserBlock(); break;
    case KStarryCmdNormal: SetCoordinate(0, TRUE); break;
    case KStarryCmdLog: SetCoordinate(1, TRUE); break;
    case KStarryCmdGrow: ChangeStarSize(TRUE); break;
    case KStarryCmdShrink: ChangeStarSize(FALSE); break;
    default: break;
  }
}

// Ids not listed here keep the state the caller gave them. The zoom and radius conditions are the
// same as in AppendContextItems and must be kept in step with it.
void CIoViewStarry::OnUpdateStarryCommand(CCmdUI* pCmdUI)
{
  if (!pCmdUI) return;
  switch (pCmdUI->m_nID) {
    case KStarryCmdCancelZoom: pCmdUI->Enable(m_bZoomed ? TRUE : FALSE); break;
    case KStarryCmdExport: pCmdUI->Enable(m_mapStars.empty() ? FALSE : TRUE); break;
    case KStarryCmdGrow: pCmdUI->Enable(m_iStarRadius >= 5 ? FALSE : TRUE); break;
    case KStarryCmdShrink: pCmdUI->Enable(m_iStarRadius <= 2 ? FALSE : TRUE); break;
    default: break;
  }
}

// Exports the merchandises that have a star, not the members of the block: one whose values could
// not be placed on the chart is left out. Each early return leaves the user block as it was.
void CIoViewStarry::ExportToUserBlock()
{
  const CString caption = StarryBlockText(L"IoViewStarry_4629_1", L"导出板块");
  if (m_mapStars.empty()) {
    MessageBox(StarryBlockText(L"IoViewStarry_4629_0", L"没有可导出的商品"), caption, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  CDlgChooseStockBlock dialog(this);
  if (dialog.DoModal() != IDOK) return;
  CUserBlockManager* store = CUserBlockManager::Instance();
  T_Block* target = store ? store->FindBlockByName(dialog.GetChosenName()) : nullptr;
  // A missing manager also ends here, as it gives a null target, so store can be used without a
  // test below.
  if (!target) return;
  // The name is copied because it is needed after the question box and is the key for both the
  // replacement and the block record.
  const CString name = target->m_StrName;
  if (target->m_aMerchs.GetSize() > 0) {
    const CString question = CString::Formatted(
        StarryBlockText(L"IoViewStarry_4646_0", L"板块[%s]中的数据将被清空，是否继续？"), name.GetString());
    // No is the default button, so pressing Enter by habit does not clear a filled block. An empty
    // block is filled without asking.
    if (MessageBox(question, StarryBlockText(L"IoViewStarry_4647_0", L"请选择"),
                   MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES)
      return;
  }
  // The stars are gathered after the dialogs, so those on the chart at the moment of confirmation
  // count. The separate array keeps the store's work independent of m_mapStars; its order is that
  // of the map's pointers and carries no meaning.
  CArray<CMerch*> stars;
  for (const auto& [merch, rc] : m_mapStars) stars.Add(merch);
  store->ReplaceBlockMerchs(stars, name, 0);
  T_BlockDesc shown;
  if (!MakeUserBlockDesc(name, shown)) return;
  if (IIoViewMainFrame* frame = GetIoViewMainFrame()) frame->ShowBlockInReport(shown);
}

// ---- block configuration notices ----

void CIoViewStarry::OnBlockChanged(int iBlockId, int iKind)
{
  // For the block on show, kind 1 reads the members again and requests their data. Kind 2 empties
  // the chart but keeps id and name, and requests nothing.
  if (iBlockId == m_iBlockId) {
    if (iKind == 1) {
      T_BlockDesc block;
      if (ReadConfigBlock(iBlockId, block)) SetBlock(block, TRUE);
    } else if (iKind == 2) {
      // A copy is emptied rather than m_Block itself, so SetBlock can still compare or clean up
      // against the old members.
      T_BlockDesc emptied = m_Block;
      emptied.m_aMerchs.RemoveAll();
      SetBlock(emptied, FALSE);
    }
  }
  CBlockConfig* config = Config();
  // Applies to any user block, shown or not, because membership in one of them makes an own stock.
  // It comes after SetBlock since RebuildOwnStocks goes through the members of m_Block.
  if (config && config->IsUserBlock(iBlockId)) {
    RebuildOwnStocks();
    if (m_bBlinking) RedrawOwnStocks();
  }
}

void CIoViewStarry::OnBlockConfigReload(int iStage)
{
  if (iStage != 1) return;
  // Every collection of the reloaded configuration (the filter of the creation is not applied again).
  ReadCollectionIds();
  // If the reloaded configuration no longer has the block, the chart keeps its present record. The
  // tabs are rebuilt last, from the collection ids read above.
  T_BlockDesc block;
  if (ReadConfigBlock(m_iBlockId, block)) SetBlock(block, TRUE);
  RebuildBlockTabs();
}

void CIoViewStarry::RebuildOwnStocks()
{
  m_aOwnStocks.RemoveAll();
  CUserBlockManager* store = CUserBlockManager::Instance();
  CArray<T_Block> blocks;
  if (store) store->GetAllBlocks(blocks);
  // The set joins the members of all user blocks, and the walk over m_Block then keeps the chart's
  // order. With A, B, C on the chart and user blocks {B, D} and {C, B}, the result is B, C: B
  // appears once and D not at all.
  std::unordered_set<CMerch*> own;
  for (int b = 0; b < blocks.GetSize(); ++b)
    for (int i = 0; i < blocks[b].m_aMerchs.GetSize(); ++i) own.insert(blocks[b].m_aMerchs[i]);
  for (int i = 0; i < m_Block.m_aMerchs.GetSize(); ++i)
    if (own.count(m_Block.m_aMerchs[i])) m_aOwnStocks.Add(m_Block.m_aMerchs[i]);
}

// ---- the view's element ----

BOOL CIoViewStarry::FromXml(TiXmlElement* pElement)
{
  // Element name and view type are checked before anything is changed, so a FALSE result leaves
  // the view as it was.
  if (!pElement || !pElement->Value() || std::string(pElement->Value()) != GetXmlElmValue()) return FALSE;
  const char* type = pElement->Attribute(GetXmlAttrIoViewType());
  if (!type || StarryWide(type) != CIoViewManager::GetIoViewString(this)) return FALSE;
  SetFontsFromXml(pElement);
  SetColorsFromXml(pElement);

  int id = 0;
  pElement->QueryIntAttribute("BLOCKID", &id);
  CString name = StarryWide(pElement->Attribute("BLOCKNAME"));
  if (name.GetLength() > kStarryMaxBlockName) name = name.Left(kStarryMaxBlockName);
  T_BlockDesc block;
  bool found = ReadConfigBlock(id, block);
  // The name is the second way to the block, for a page whose stored id can no longer be read. Of
  // several blocks with that name the first is taken, and its id replaces the stored one.
  if (!found && !name.IsEmpty())
    if (CBlockConfig* config = Config()) {
      CArray<CBlockLikeMarket*> named;
      config->FindBlocksByName(name, named);
      if (named.GetSize() > 0 && named[0]) {
        id = named[0]->m_blockInfo.m_iBlockId;
        found = ReadConfigBlock(id, block);
      }
    }
  if (found) m_iBlockId = id;

  auto readInt = [pElement](const char* attribute, int& value) {
    int read = 0;
    // A missing or non-numeric attribute leaves the present value, so a shorter element changes
    // just what it names.
    if (pElement->QueryIntAttribute(attribute, &read) == TIXML_SUCCESS) value = read;
  };
  readInt("XAXIS", m_AxisType.m_iXAxis);
  readInt("YAXIS", m_AxisType.m_iYAxis);
  readInt("XAXIS_USER", m_CustomAxisType.m_iXAxis);
  readInt("YAXIS_USER", m_CustomAxisType.m_iYAxis);
  readInt("RADIUS", m_iStarRadius);
  // A stored radius of 9 becomes 5 and one of 0 becomes 2, the limits at which the size commands
  // are greyed.
  m_iStarRadius = std::clamp(m_iStarRadius, 2, 5);
  // Read into a local because SetCoordinate is to make the change; writing m_iCoordinate here
  // would hide from it that the scale differs.
  int coordinate = m_iCoordinate;
  readInt("COORDINATE", coordinate);

  if (found) {
    const int tab = FindCollectionTab(m_iBlockId);
    if (tab >= 0 && m_TabBlocks.GetSafeHwnd()) m_TabBlocks.SetCurtab(tab, TRUE);
  }
  // Needs the axis columns read above, since it finds the tab by comparing them with the presets.
  const int axisTab = FindAxisTab();
  if (m_TabAxes.GetSafeHwnd()) m_TabAxes.SetCurtab(axisTab, TRUE);
  m_AxisType.m_StrName =
      axisTab + 1 < m_aAxisTypes.GetSize() ? m_aAxisTypes[axisTab].m_StrName : m_CustomAxisType.m_StrName;

  SetCoordinate(coordinate, TRUE);
  // Without a block of that id or name the view keeps the block it has (a new view: none).
  if (!found) block = m_Block;
  // Comes last, when axes, radius and scale already hold the values of the page.
  SetBlock(block, TRUE);
  for (CGuiTabWnd* bar : {&m_TabBlocks, &m_TabAxes})
    if (bar->GetSafeHwnd()) bar->SetBackground(0, 0);
  return TRUE;
}

namespace {

// The element as the page files hold it: the start tag with its attributes, closed on its own line.
CString StarryPrintElement(const TiXmlElement& element)
{
  // Stream printing puts no line breaks or indents into the tag. The element must have no
  // children, because the text is cut at its last "/>": <IoView RADIUS="5" /> is trimmed to
  // <IoView RADIUS="5" and then gets ">", a line break and the closing tag. That closing tag is
  // literal and fits an element named IoView.
  TiXmlPrinter printer;
  printer.SetStreamPrinting();
  element.Accept(&printer);
  std::string text = printer.CStr();
  const size_t close = text.rfind("/>");
  if (close != std::string::npos) text.erase(close);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return CString(platform::Utf8ToWide(text.c_str()).c_str()) + L">\n</IoView>\n";
}

// Copies attributes written by hand ("name=\"value\" ...") into the element, through the parser.
void StarryCopyAttributes(TiXmlElement& element, const CString& StrAttributes)
{
  if (StrAttributes.IsEmpty()) return;
  TiXmlDocument doc;
  // The attribute text is wrapped in a throwaway element so the parser splits it and resolves its
  // entities; printing escapes the values again. If no root element results, nothing is copied.
  const std::string text = "<a " + StarryUtf8(StrAttributes) + "/>";
  doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
  const TiXmlElement* parsed = doc.RootElement();
  if (!parsed) return;
  // SetAttribute replaces a value of the same name, so a copied attribute wins over one set
  // earlier.
  for (const TiXmlAttribute* a = parsed->FirstAttribute(); a; a = a->Next()) element.SetAttribute(a->Name(), a->Value());
}

}  // namespace

CString CIoViewStarry::ToXml()
{
  // Written through the XML library: a block name from the server or the user may hold any character.
  TiXmlElement element(GetXmlElmValue());
  element.SetAttribute(GetXmlAttrIoViewType(), StarryUtf8(CIoViewManager::GetIoViewString(this)).c_str());
  element.SetAttribute(GetXmlAttrMerchCode(), "");
  element.SetAttribute(GetXmlAttrMarketId(), "-1");
  element.SetAttribute("BLOCKID", m_iBlockId);
  // Saved beside the id so that FromXml can still find the block by name when the id is no longer
  // known.
  element.SetAttribute("BLOCKNAME", StarryUtf8(m_Block.m_StrBlockName).c_str());
  element.SetAttribute("XAXIS", m_AxisType.m_iXAxis);
  element.SetAttribute("YAXIS", m_AxisType.m_iYAxis);
  element.SetAttribute("XAXIS_USER", m_CustomAxisType.m_iXAxis);
  element.SetAttribute("YAXIS_USER", m_CustomAxisType.m_iYAxis);
  element.SetAttribute("RADIUS", m_iStarRadius);
  element.SetAttribute("COORDINATE", m_iCoordinate);
  StarryCopyAttributes(element, SaveColorsToXml() + SaveFontsToXml());
  return StarryPrintElement(element);
}

CString CIoViewStarry::GetDefaultXML()
{
  // Axes, radius and scale repeat the initial values of the members, so a new view loaded from
  // this text looks like one that was just constructed. Changing a default means changing both
  // places.
  return L"<IoView IoViewType=\"IoViewStarry\" MerchCode=\"\" MakretId=\"-1\" BLOCKID=\"0\" BLOCKNAME=\"\" XAXIS=\"78\" "
         L"YAXIS=\"6\" XAXIS_USER=\"78\" YAXIS_USER=\"6\" RADIUS=\"5\" COORDINATE=\"0\" >\n</IoView>\n";
}
