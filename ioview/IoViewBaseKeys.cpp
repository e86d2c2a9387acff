// CIoViewBase: the keys, menus and commands every view shares, and the merchandise history.
//
// A merchandise switch by key is split: the key-down shows the new merchandise at once (the hub's
// OnViewMerchChangeBeing) and the key-up issues the requests once (OnViewMerchChangeEnd). The key-repeat
// limiter lets a held PageUp/PageDown step at most once per 100 ms.
//
// Blocks: 32870-32879 add the view's merchandise to the user group of that index, 35146 (Alt+Z) to the server
// group, 35148 (Ctrl+Z) to the group the user picks; each with one save and one notice. 35147 (Alt+D) takes the
// merchandise out of every group that holds it. Marks: 46012-46020 act on the merchandise the view shows and
// do nothing without one.

#include "common/Language.h"
#include "common/MenuResources.h"
#include "controls/menu/MenuIconTable.h"
#include "controls/menu/NewMenu.h"
#include "controls/toolbar/ChartBarView.h"
#include "hub/ViewData.h"
#include "features/statistics/DlgZhongCangChiGu.h"
#include "features/userdata/MerchMarkManager.h"
#include "features/userdata/UserBlockManager.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewManager.h"
#include "ioview/KeyRepeatLimiter.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/TavrinView.h"
#include "platform/gui/CmdUI.h"
#include "ui/DlgAddToBlock.h"
#include "ui/DlgMarkManager.h"
#include "ui/DlgMarkText.h"
#include "platform/gui/Keys.h"
#include "platform/gui/Menu.h"
#include "platform/gui/SystemInfo.h"

#ifndef TPM_VERTICAL
#define TPM_VERTICAL 0x0040u
#endif

namespace {

constexpr UINT KMsgFontChanged = 0x504;  // to the frame: spread this view's fonts (wParam the view)

bool InRange(UINT id, UINT first, UINT last) { return id >= first && id <= last; }

bool IsKeyDown(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

CString Text(const wchar_t* key, const wchar_t* text) { return GetLanguageText(key, text); }

}  // namespace

// ---- merchandise history ----

CMerch* CIoViewBase::PopMerchHistory(BOOL bRemove)
{
  const int count = s_aMerchHistory.GetSize();
  if (count < 2) return nullptr;
  CMerch* previous = s_aMerchHistory[count - 2];
  if (bRemove) s_aMerchHistory.RemoveAt(count - 2, 2);
  return previous;
}

// ---- keys ----

BOOL CIoViewBase::StepMerchByKey(UINT nKey, BOOL& bDropped)
{
  bDropped = FALSE;
  if (m_pKeyRepeatLimiter && m_pKeyRepeatLimiter->IsTooSoon((long)nKey))
  {
    bDropped = TRUE;
    return FALSE;
  }
  CMerch* merch = GetPageStepMerch();
  if (!merch || !m_pViewData) return FALSE;
  CIoViewBase* stepper = s_pIoViewActive ? s_pIoViewActive : this;
  CMerch* next = stepper->GetNextMerch(merch, nKey == VK_PRIOR);
  if (!next) return FALSE;
  m_pViewData->OnViewMerchChangeBeing(this, next);
  return TRUE;
}

bool CIoViewBase::StepsMerchByPageKeys()
{
  if (IsOwnPageKeys()) return false;
  for (CWnd* parent = GetParent(); parent; parent = parent->GetParent())
    if (auto* view = dynamic_cast<CIoViewBase*>(parent); view && view->IsOwnPageKeys()) return false;
  return true;
}

BOOL CIoViewBase::PreTranslateMessage(MSG* pMsg)
{
  if (pMsg->message == WM_RBUTTONDOWN && IsEnableRightMenu(pMsg))
  {
    ShowDefaultMenu();
    return TRUE;
  }
  const UINT key = (UINT)pMsg->wParam;
  if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN)
  {
    const bool ctrl = IsKeyDown(VK_CONTROL);
    const bool shift = IsKeyDown(VK_SHIFT);
    const bool alt = (((DWORD)pMsg->lParam) & (1u << 29)) != 0;
    switch (key)
    {
      case VK_UP:
      case VK_DOWN:
        if (ctrl)
        {
          ZoomFont(key == VK_UP);
          return TRUE;
        }
        break;
      case VK_PRIOR:
      case VK_NEXT:
        // Ctrl+PgUp and Ctrl+PgDn are the frame's 前一页 and 下一页: only the bare keys step the merchandise.
        if (!ctrl && StepsMerchByPageKeys())
        {
          BOOL dropped = FALSE;
          if (StepMerchByKey(key, dropped)) return TRUE;
          if (dropped) return FALSE;  // neither stepped nor routed
        }
        break;
      case VK_ESCAPE:
      {
        CWnd* main = GetParentTavrinView();
        if (!main) break;
        // A pane that fills its page goes back to its place first.
        IIoViewMainFrame* frame = GetIoViewMainFrame();
        CMPIChildFrame* page = CMPIChildFrame::FindPageOf(this);
        if (frame && page && main->IsWindowVisible() && page->IsViewMaximized() && page->GetMaximizedView() == main &&
            frame->ToggleMaximizeView(nullptr))
          return TRUE;
        if (EscBack(TRUE)) return TRUE;
        // A chart's cross cursor takes this Esc (the chart's key entry hides it) before the frame would go back.
        if (IsChartCrossShown())
        {
          CControlBase::PreTranslateMessage(pMsg);
          return TRUE;
        }
        return FALSE;
      }
      case 'Z':
        if (GetMerch() && (ctrl || alt))
        {
          PostMessage(WM_COMMAND, ctrl && shift ? 35147 : ctrl ? 35148 : 35146, 0);
          return TRUE;
        }
        break;
      case 'D':
        if (alt && GetMerch())
        {
          PostMessage(WM_COMMAND, 35147, 0);
          return TRUE;
        }
        break;
      case 'R':
        if (ctrl)
        {
          PostToMainFrame(WM_COMMAND, 35141, 0);
          return TRUE;
        }
        break;
      case 'Q':
        if (ctrl)
        {
          // Opened at once: a key typed right after Ctrl+Q must find the dialog's edit, not reach this view
          // (and the keyboard wizard) while a posted command still waits behind the input; the first
          // characters of the mark's text would be lost.
          SendMessage(WM_COMMAND, 46013, 0);
          return TRUE;
        }
        break;
      case VK_BACK:
        if (!IsOwnPageKeys() && m_pViewData)
          if (CMerch* previous = PopMerchHistory(TRUE))
          {
            s_bBackspace = TRUE;
            m_pViewData->OnViewMerchChangeBeing(this, previous);
            return TRUE;
          }
        break;
      default:
        break;
    }
  }
  else if ((pMsg->message == WM_KEYUP || pMsg->message == WM_SYSKEYUP) && !IsOwnPageKeys())
  {
    if ((key == VK_PRIOR || key == VK_NEXT) && m_pViewData && !IsKeyDown(VK_CONTROL) && StepsMerchByPageKeys())
      m_pViewData->OnViewMerchChangeEnd(this, m_pMerchXml);
    else if (key == VK_BACK && s_bBackspace)
    {
      s_bBackspace = FALSE;
      if (m_pViewData) m_pViewData->OnViewMerchChangeEnd(this, m_pMerchXml);
      return TRUE;
    }
  }
  return CControlBase::PreTranslateMessage(pMsg);
}

bool CIoViewBase::IsChartCrossShown() const
{
  const auto* chart = dynamic_cast<const IChartBarView*>(this);
  return chart && chart->IsActiveCross();
}

BOOL CIoViewBase::EscBack(BOOL bFromKey)
{
  // The Esc key on a chart with its cross cursor shown is the chart's: it hides the cursor.
  if (bFromKey && IsChartCrossShown()) return FALSE;
  // A view that cannot go back now consumes Esc and nothing happens.
  if (!CanEscBack()) return TRUE;
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  return frame && frame->GoBackPage();
}

// ---- fonts ----

void CIoViewBase::PostToMainFrame(UINT message, WPARAM wParam, LPARAM lParam)
{
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  CWnd* wnd = frame ? frame->GetMainFrameWnd() : nullptr;
  if (wnd && wnd->GetSafeHwnd()) wnd->PostMessage(message, wParam, lParam);
}

void CIoViewBase::SpreadFonts()
{
  if (CFaceScheme* store = CFaceScheme::Instance()) store->SetCurFonts(m_aIoViewFont);
  PostToMainFrame(KMsgFontChanged, (WPARAM)this, 0);
}

void CIoViewBase::ZoomFont(BOOL bBigger)
{
  if (bBigger ? !CanZoomInFont() : !CanZoomOutFont()) return;
  CFaceScheme* store = CFaceScheme::Instance();
  if (!store) return;
  for (int i = 0; i < ESFCount; ++i)
  {
    m_aIoViewFont[i].lfHeight = store->GetZoomedFontHeight(bBigger != FALSE, m_aIoViewFont[i].lfHeight);
    SetIoViewFont(i, m_aIoViewFont[i]);
  }
  SpreadFonts();
}

void CIoViewBase::SetIoViewFontBold(BOOL bBold)
{
  for (int i = 0; i < ESFCount; ++i)
  {
    m_aIoViewFont[i].lfWeight = bBold ? FW_BOLD : FW_NORMAL;
    SetIoViewFont(i, m_aIoViewFont[i]);
  }
  SpreadFonts();
}

// ---- menus ----

void CIoViewBase::AppendPageEditItems(CMenu& popup)
{
  CMenu split;
  split.CreatePopupMenu();
  split.AppendMenu(MF_STRING, 34008, L"水平(上)");
  split.AppendMenu(MF_STRING, 34009, L"水平(下)");
  split.AppendMenu(MF_STRING, 34010, L"垂直(左)");
  split.AppendMenu(MF_STRING, 34011, L"垂直(右)");
  popup.AppendMenu(MF_POPUP, (UINT_PTR)split.m_hMenu, L"切割");
  popup.AppendMenu(MF_STRING, 34013, L"删除");
  popup.AppendMenu(MF_SEPARATOR);
  popup.AppendMenu(MF_STRING, 46969, L"复制(&C)\tCtrl+C");
  popup.AppendMenu(MF_STRING, 46988, L"贴上(&P)\tCtrl+V");
  popup.AppendMenu(MF_SEPARATOR);
  // The entry names F7, the key that zooms in every view: Ctrl+Z in a view that shows a merchandise adds it to a
  // group (the keys above), so a label naming it would send the user to another command.
  popup.AppendMenu(MF_STRING, 34005, L"放大 F7");
  popup.AppendMenu(MF_SEPARATOR);
}

void CIoViewBase::AppendMarkSubMenu(CMenu& popup)
{
  CMenu mark;
  mark.CreatePopupMenu();
  mark.AppendMenu(MF_STRING, 46012, L"取消标记");
  mark.AppendMenu(MF_SEPARATOR);
  mark.AppendMenu(MF_STRING, 46013, L"标记文字    CTRL+Q");
  const wchar_t* circled[] = {L"①", L"②", L"③", L"④", L"⑤", L"⑥"};
  for (int i = 0; i < 6; ++i) mark.AppendMenu(MF_STRING, 46014 + i, CString(L"标记") + circled[i]);
  mark.AppendMenu(MF_SEPARATOR);
  mark.AppendMenu(MF_STRING, 46020, L"标记管理");
  popup.AppendMenu(MF_POPUP, (UINT_PTR)mark.m_hMenu, L"标记当前商品");
}

void CIoViewBase::RegisterDefaultMenu()
{
  static bool registered = false;  // one registration per process
  if (registered) return;
  registered = true;
  RegisterMenuResource(L"417", [](CMenu& menu) {
    menu.CreateMenu();
    CMenu popup;
    popup.CreatePopupMenu();
    CIoViewBase::AppendPageEditItems(popup);
    popup.AppendMenu(MF_STRING, 32780, L"风格设置(&O)\tAlt+O");
    menu.AppendMenu(MF_POPUP, (UINT_PTR)popup.m_hMenu, L"");
  });
}

void CIoViewBase::ShowDefaultMenu()
{
  RegisterDefaultMenu();
  CNewMenu menu;
  if (!menu.LoadMenu(417)) return;
  menu.LoadToolBar(kMenuIconTable);
  CMenu* popup = menu.GetSubMenu(0);
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  CWnd* owner = frame ? frame->GetMainFrameWnd() : nullptr;
  if (!popup || !owner) return;
  RemoveLockedLayoutItems(popup);
  CPoint pt;
  GetCursorPos(&pt);
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_VERTICAL, pt.x, pt.y, owner);
  menu.DestroyMenu();
}

void AppendIoViewTypeMenu(CNewMenu* pMenu, BOOL /*bLockSplit: no effect*/)
{
  if (!pMenu) return;
  for (int i = 0; i < CIoViewManager::GetIoViewObjectCount(); ++i)
  {
    const T_IoViewObject* record = CIoViewManager::GetIoViewObjectByIndex(i);
    if (record->m_iCmdId < 33358) pMenu->AppendODMenu(record->m_StrLongName, MF_STRING, record->m_iCmdId);
  }
  if (pMenu->GetMenuItemCount() > 0 && pMenu->GetMenuItemID(0) == 0 &&
      (pMenu->GetMenuState(0, MF_BYPOSITION) & MF_SEPARATOR))
    pMenu->RemoveMenu(0, MF_BYPOSITION);
  pMenu->LoadToolBar(kMenuIconTable);
}

void CIoViewBase::AppendIoViewMenu(CNewMenu* pMenu)
{
  if (!pMenu) return;
  if (pMenu->GetMenuItemCount() > 0) pMenu->AppendODMenu(L"", MF_SEPARATOR);
  if (GetMerch())
  {
    pMenu->AppendODMenu(Text(L"IoViewBase_1874_0", L"所属板块     CTRL+R"), MF_STRING, 35141);
    pMenu->AppendODMenu(Text(L"IoViewBase_1876_0", L"重仓持股基金     36"), MF_STRING, 46074);
    const CString serverBlock = ServerBlockDisplayName();
    if (!serverBlock.IsEmpty())
    {
      CString item;
      item.Format(Text(L"IoViewBase_1882_0", L"加入[%s] ALT+Z").GetString(), serverBlock.GetString());
      pMenu->AppendODMenu(item, MF_STRING, 35146);
    }
    pMenu->AppendODMenu(Text(L"IoViewBase_1885_0", L"加入自选板块 CTRL+Z"), MF_STRING, 35148);
    pMenu->AppendODMenu(Text(L"IoViewBase_1886_0", L"从板块删除    ALT+D"), MF_STRING, 35147);
    pMenu->AppendODMenu(L"", MF_SEPARATOR);
    if (CNewMenu* marks = pMenu->AppendODPopupMenu(Text(L"IoViewBase_1891_0", L"标记当前商品")))
    {
      marks->AppendODMenu(Text(L"IoViewBase_1893_0", L"取消标记"), MF_STRING, 46012);
      marks->AppendODMenu(L"", MF_SEPARATOR);
      marks->AppendODMenu(Text(L"IoViewBase_1895_0", L"标记文字  CTRL+Q"), MF_STRING, 46013);
      static const wchar_t* const kMarkKeys[6] = {L"IoViewBase_1896_0", L"IoViewBase_1897_0",
                                                  L"IoViewBase_1898_0", L"IoViewBase_1899_0",
                                                  L"IoViewBase_1900_0", L"IoViewBase_11901_0"};
      static const wchar_t* const kMarkTexts[6] = {L"标记①", L"标记②", L"标记③", L"标记④", L"标记⑤", L"标记⑥"};
      for (int i = 0; i < 6; ++i) marks->AppendODMenu(Text(kMarkKeys[i], kMarkTexts[i]), MF_STRING, 46014 + i);
      marks->AppendODMenu(L"", MF_SEPARATOR);
      marks->AppendODMenu(Text(L"IoViewBase_1903_0", L"标记管理"), MF_STRING, 46020);
    }
    pMenu->AppendODMenu(L"", MF_SEPARATOR);
  }
  if (CNewMenu* types = pMenu->AppendODPopupMenu(Text(L"IoViewBase_1907_0", L"插入内容")))
    AppendIoViewTypeMenu(types, IsLockSplit());
  pMenu->AppendODMenu(Text(L"IoViewBase_1912_0", L"关闭内容"), MF_STRING, 34013);
  if (m_pIoViewManager && m_pIoViewManager->GetIoViewCount() > 1)
    pMenu->AppendODMenu(Text(L"IoViewBase_1918_0", L"内容切换 TAB"), MF_STRING, 34003);
  pMenu->AppendODMenu(L"", MF_SEPARATOR);
  pMenu->AppendODMenu(Text(L"IoViewBase_1923_0", L"全屏/恢复 F7"), MF_STRING, 34005);
  pMenu->AppendODMenu(L"", MF_SEPARATOR);
  if (CNewMenu* split = pMenu->AppendODPopupMenu(Text(L"IoViewBase_1928_0", L"分割窗口")))
  {
    split->AppendODMenu(Text(L"IoViewBase_1930_0", L"添加上视图"), MF_STRING, 34008);
    split->AppendODMenu(Text(L"IoViewBase_1931_0", L"添加下视图"), MF_STRING, 34009);
    split->AppendODMenu(Text(L"IoViewBase_1932_0", L"添加左视图"), MF_STRING, 34010);
    split->AppendODMenu(Text(L"IoViewBase_1933_0", L"添加右视图"), MF_STRING, 34011);
  }
  pMenu->AppendODMenu(Text(L"IoViewBase_1937_0", L"关闭窗口"), MF_STRING, 34012);
  pMenu->AppendODMenu(L"", MF_SEPARATOR);
  pMenu->AppendODMenu(Text(L"IoViewBase_1942_0", L"风格设置"), MF_STRING, 32780);
  pMenu->AppendODMenu(Text(L"IoViewBase_1945_0", L"版面布局"), MF_STRING, 32779);
  RemoveLockedLayoutItems(pMenu);
  pMenu->LoadToolBar(kMenuIconTable);
}

void CIoViewBase::RemoveLockedLayoutItems(CMenu* pMenu)
{
  // Only a page whose split is locked takes its layout entries away; outside a page the menu stays whole.
  CMPIChildFrame* page = CMPIChildFrame::FindPageOf(this);
  if (pMenu && page && page->IsLockSplit()) CMPIChildFrame::RemoveLayoutMenuItems(pMenu);
}

// ---- commands ----

bool CIoViewBase::AddMerchToUserBlock(CMerch* pMerch, const CString& StrBlockName)
{
  CUserBlockManager* store = CUserBlockManager::Instance();
  if (!pMerch || !store || StrBlockName.IsEmpty()) return false;
  return store->AddMerchToBlock(pMerch, CBlockManager::GetStoredName(StrBlockName), 1) != 0;
}

bool CIoViewBase::GetBlockCommandMerchs(CArray<CMerch*, CMerch*>& aMerchs)
{
  // A report hands its selected rows; a view with none, or whose last row is gone, acts on nothing.
  GetShowingMerchs(aMerchs);
  return aMerchs.GetSize() > 0 && aMerchs[aMerchs.GetSize() - 1] != nullptr;
}

bool CIoViewBase::AddMerchsToUserBlock(const CArray<CMerch*, CMerch*>& aMerchs, const CString& StrBlockName)
{
  CUserBlockManager* store = CUserBlockManager::Instance();
  if (!store || StrBlockName.IsEmpty()) return false;
  CArray<CMerch*> merchs;
  for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i)
    if (aMerchs[i]) merchs.Add(aMerchs[i]);
  // One save and one notice for all of them.
  return store->ReplaceBlockMerchs(merchs, CBlockManager::GetStoredName(StrBlockName), 1, 1) != 0;
}

CString CIoViewBase::ServerBlockDisplayName()
{
  CUserBlockManager* store = CUserBlockManager::Instance();
  const T_Block* block = store ? store->GetServerBlockName() : nullptr;
  return block ? CBlockManager::GetDisplayName(block->m_StrName) : CString();
}

void CIoViewBase::OnMerchCommand(UINT nID)
{
  // 32870..32879: the user group of that index in the store's order; 32880 does nothing.
  if (InRange(nID, 32870, 32880))
  {
    if (nID == 32880) return;
    CUserBlockManager* store = CUserBlockManager::Instance();
    CArray<T_Block> blocks;
    if (store) store->GetAllBlocks(blocks);
    const INT_PTR index = (INT_PTR)(nID - 32870);
    CMerch* merch = GetMerch() ? GetMerch() : m_pMerchXml;
    if (index < blocks.GetSize()) AddMerchToUserBlock(merch, blocks[index].m_StrName);
    return;
  }
  if (InRange(nID, 46012, 46020))
  {
    OnMarkCommand(nID);
    return;
  }
  if (nID == 46074)
  {
    if (CMerch* merch = GetMerch()) ShowFundHoldingsDialog(this, merch);
    return;
  }
}

void CIoViewBase::OnMarkCommand(UINT nID)
{
  // 标记管理 lists every mark: it needs no merchandise of the view.
  if (nID == 46020)
  {
    CDlgMarkManager dialog(this);
    dialog.DoModal();
    return;
  }
  CMerch* merch = GetMerch();
  if (!merch) return;
  CMerchMarkManager* marks = CMerchMarkManager::Instance();
  if (nID == 46012)
  {
    if (marks) marks->RemoveMark(merch);
  }
  else if (nID == 46013)
  {
    CDlgMarkText dialog(this);
    dialog.SetMerch(merch);
    dialog.DoModal();
  }
  else if (InRange(nID, 46014, 46019))
  {
    if (marks) marks->SetMark(merch, (int)(nID - 46013));
  }
}

void CIoViewBase::OnBlockCommand(UINT nID)
{
  CArray<CMerch*, CMerch*> merchs;
  if (!GetBlockCommandMerchs(merchs)) return;
  CMerch* merch = merchs[merchs.GetSize() - 1];
  switch (nID)
  {
    case 35146:
    {
      CUserBlockManager* store = CUserBlockManager::Instance();
      const T_Block* block = store ? store->GetServerBlockName() : nullptr;
      if (block) AddMerchsToUserBlock(merchs, block->m_StrName);
      return;
    }
    case 35148:
    {
      T_Block chosen;
      if (CDlgAddToBlock::ChooseBlock(chosen)) AddMerchsToUserBlock(merchs, chosen.m_StrName);
      return;
    }
    case 35147:
    {
      // Out of every group that holds it; each removal saves and tells.
      CUserBlockManager* store = CUserBlockManager::Instance();
      if (!store) return;
      CArray<T_Block> blocks;
      store->GetAllBlocks(blocks);
      for (INT_PTR i = 0; i < blocks.GetSize(); ++i)
        if (store->IsMerchInBlock(merch, blocks[i].m_StrName)) store->RemoveMerchFromBlock(merch, blocks[i].m_StrName, 1);
      return;
    }
    default:
      return;
  }
}

void CIoViewBase::OnUpdateMerchCmdUI(CCmdUI* pCmdUI)
{
  if (!pCmdUI) return;
  const UINT id = pCmdUI->m_nID;
  if (InRange(id, 32870, 32880) || id == 35146 || id == 35147 || id == 35148)
  {
    pCmdUI->Enable(GetMerch() != nullptr);
    return;
  }
  // The mark commands: a check mark on the merchandise's own mark (the text mark checks 46013).
  if (InRange(id, 46013, 46019))
  {
    CMerch* merch = GetMerch();
    pCmdUI->Enable(merch != nullptr);
    T_MarkData mark;
    CMerchMarkManager* marks = merch ? CMerchMarkManager::Instance() : nullptr;
    pCmdUI->SetCheck(marks && marks->GetMark(merch, mark) && 46013 + mark.m_iMarkType == (int)id ? 1 : 0);
    return;
  }
}

BOOL CIoViewBase::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD((DWORD)wParam);
  // View commands, page and layout commands, and 内容切换 (46053) of the charts' menus are the main frame's.
  if (InRange(id, 33350, 33468) || InRange(id, 32923, 33020) || InRange(id, 34000, 34018) || id == 46053)
  {
    PostToMainFrame(WM_COMMAND, wParam, lParam);
    return TRUE;
  }
  if (InRange(id, 32870, 32880) || InRange(id, 46012, 46020) || id == 46074)
  {
    OnMerchCommand(id);
    return TRUE;
  }
  if (InRange(id, 35146, 35148))
  {
    OnBlockCommand(id);
    return TRUE;
  }
  return CControlBase::OnCommand(wParam, lParam);
}
