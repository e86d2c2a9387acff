// CMainFrame: the view actions of the views' menus and the tool bars that no other part of the frame carries
// (choosing a merchandise, going back, the bold switches, the block lists of the views, the ids of the range
// that do nothing), the items of the block menus, and the view group of a new tab. Registered before the
// frame's catch-all ranges: the first entry of the command table that holds an id handles it.

#include "app/MainFrame.h"
#include "app/KeyBoardDlg.h"
#include "app/TavrinApp.h"
#include "controls/menu/NewMenu.h"
#include "controls/toolbar/TBCustomToolsBar.h"
#include "controls/toolbar/TBWnd.h"
#include "features/blocks/BlockConfig.h"
#include "features/blocks/BlockDescs.h"
#include "hub/ViewData.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewChart.h"
#include "ioview/IoViewManager.h"
#include "ioview/TavrinView.h"

namespace {

constexpr UINT KCmdChooseMerch = 34004;     // "选择商品"
constexpr UINT KCmdGoBack = 34014;          // "返回"
constexpr UINT KCmdMainBarBold = 34016;     // the main tool bar's "粗体"
constexpr UINT KCmdCustomBarBold = 34017;   // the custom bars' "粗体"
constexpr UINT KCmdViewBlockFirst = 35146;  // "加入到自选股", "从板块中删除", "加入自选板块"
constexpr UINT KCmdViewBlockLast = 35148;
// The block sub-menu's items (a T_BlockDesc as item data) and the system-block menus' items (a block id).
constexpr UINT KCmdBlockMenuFirst = 32923;
constexpr UINT KCmdBlockMenuLast = 33020;
constexpr UINT KCmdSysBlockMenuFirst = 46086;
constexpr UINT KCmdSysBlockMenuLast = 46786;

}  // namespace

void CMainFrame::RegisterViewActionHandlers()
{
  AddCommandHandler(KCmdChooseMerch, KCmdChooseMerch, [this](UINT) { OnChooseMerch(); });
  AddCommandHandler(KCmdGoBack, KCmdGoBack, [this](UINT) { OnGoBack(); });
  // "粗体" of the main tool bar: the bar has flipped its bold state; the active view's container takes it.
  AddCommandHandler(KCmdMainBarBold, KCmdMainBarBold, [this](UINT) {
    if (m_pMainToolBar) SetActiveContainerBold(m_pMainToolBar->GetBold());
  });
  AddCommandHandler(KCmdCustomBarBold, KCmdCustomBarBold, [this](UINT) { OnCustomBarBold(); });
  // The views' own block commands (also their keys Alt+Z, Alt+D and Ctrl+Z) reach the frame from the menus
  // the views show with the frame as owner: they go back to the active view.
  AddCommandHandler(KCmdViewBlockFirst, KCmdViewBlockLast, [this](UINT id) {
    if (CIoViewBase* view = GetActiveIoView(); view && view->GetSafeHwnd())
      view->PostMessage(WM_COMMAND, MAKEWPARAM((WORD)id, 0), 0);
  });
  AddCommandHandler(KCmdBlockMenuFirst, KCmdBlockMenuLast, [this](UINT id) { OnBlockMenuCommand(id); });
  AddCommandHandler(KCmdSysBlockMenuFirst, KCmdSysBlockMenuLast, [this](UINT id) { OnBlockMenuCommand(id); });
}

void CMainFrame::RegisterViewActionRest()
{
  // What is left of the view-action ranges does nothing: no view offers those ids for an action of the frame.
  // Registered after every handler of its own, just before the catch-all.
  AddCommandHandler(33302, 33349, [](UINT) {});
  AddCommandHandler(34000, 34018, [](UINT) {});
}

void CMainFrame::OnChooseMerch()
{
  // The full list (merchandise, shortcuts, blocks, indicators) for whichever window owns the wizard now, in
  // whatever mode it owns it; an open wizard stays as it is.
  if (m_pKeyBoardDlg) return;
  CViewData* hub = Hub();
  // The wizard opens at its default place; with the code box on the tool bar the box takes the focus, so what
  // the user types there is the wizard's input (the focus left in the view, the typing would reach neither
  // the wizard nor the box: the command would choose nothing).
  CWnd* box = GetCodeBox();
  const bool boxShown = box && box->GetSafeHwnd() && box->IsWindowVisible();
  OpenKeyboardWizard(new CKeyBoardDlg(hub ? &hub->m_HotKeyList : nullptr, GetKeyboardWizardOwner(), hub), CRect());
  if (!boxShown || !m_pKeyBoardDlg) return;
  m_pKeyBoardDlg->SetClosing(FALSE);
  m_pKeyBoardDlg->SetEditBound(TRUE);
  if (m_pMainToolBar) m_pMainToolBar->SetCodeText(L"");
  box->SetFocus();
}

void CMainFrame::OpenKeyboardWizard(CKeyBoardDlg* pWizard, const RECT& rcPlacement)
{
  m_pKeyBoardDlg = pWizard;
  pWizard->m_fnGone = [this](CKeyBoardDlg* gone) {
    if (m_pKeyBoardDlg == gone) m_pKeyBoardDlg = nullptr;
  };
  pWizard->SetPlacement(rcPlacement);
  if (!pWizard->CreateWizard())
  {
    m_pKeyBoardDlg = nullptr;
    pWizard->m_fnGone = nullptr;
    delete pWizard;
    return;
  }
  // Shown without activation: the focus stays where the user types.
  pWizard->ShowWindow(SW_SHOWNOACTIVATE);
}

void CMainFrame::OnGoBack()
{
  CIoViewBase* view = GetActiveIoView();
  if (!view && !GetActiveMainView()) return;
  // A chart goes back through its own step (an arbitrage chart may refuse); any other view, or none, goes back
  // to the previous page.
  if (auto* chart = dynamic_cast<CIoViewChart*>(view))
    chart->EscBack(FALSE);
  else
    GoBackPage();
}

void CMainFrame::OnCustomBarBold()
{
  CIoViewBase* view = GetActiveIoView();
  CIoViewManager* container = view ? view->GetIoViewManager() : nullptr;
  if (!container) return;
  // The bar that was pressed is the one whose state no longer matches the container's.
  for (const auto& [name, bar] : m_mapCustomBars)
    if (bar && (bar->GetBold() != 0) != (container->GetBoldFont() != 0))
    {
      SetActiveContainerBold(bar->GetBold() ? TRUE : FALSE);
      return;
    }
}

void CMainFrame::OnBlockMenuCommand(UINT id)
{
  if (!m_DefaultMenu.m_hMenu) return;
  CMenu* holder = CNewMenu::FindMenuOfCommand(m_DefaultMenu.m_hMenu, id);
  CNewMenu* menu = holder ? NewMenuOf(holder->m_hMenu) : nullptr;
  CNewMenuItemData* item = menu ? menu->FindItemData(id) : nullptr;
  if (!item || !item->m_UserData) return;
  T_BlockDesc block;
  if (id >= KCmdSysBlockMenuFirst)
  {
    // A system-block item carries the block's id.
    if (!MakeLogicBlockDesc((int)item->m_UserData, block)) return;
  }
  else
  {
    // A block sub-menu item carries its descriptor; the configuration's members of that name are current.
    block = *reinterpret_cast<const T_BlockDesc*>(item->m_UserData);
    CBlockConfig* config = CBlockConfig::Peek();
    if (CBlockLikeMarket* known = config ? config->FindBlockByName(block.m_StrBlockName) : nullptr)
      if (known->m_blockInfo.m_aSubMerchs.GetSize() > 0) block.m_aMerchs.Copy(known->m_blockInfo.m_aSubMerchs);
  }
  ShowBlockInReport(block);
}

int CMainFrame::GetNextFreeViewGroup()
{
  CTavrinApp* app = AfxGetTavrinApp();
  return app ? app->GetNextFreeViewGroup(Hub()) : 0;
}
