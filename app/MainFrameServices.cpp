// The main frame's services for other parts (history trend, the user-block hot keys) and its function and
// analysis commands: the block commands on the active merchandise, automatic page switching, the hot-block,
// multi-period and multi-stock pages, and "000001" in the time-sharing view.
#include "app/MainFrame.h"

#include <vector>

#include "common/Language.h"
#include "controls/toolbar/TBWnd.h"
#include "features/mainforce/DlgMainTimeSale.h"
#include "features/blocks/BlockConfig.h"
#include "features/statistics/DlgHistoryTrend.h"
#include "features/statistics/DlgReportRank.h"
#include "features/userdata/UserBlockManager.h"
#include "hub/ViewData.h"
#include "ioview/CfmManager.h"
#include "ui/DlgNotePad.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewDuoGuTongLie.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/TavrinView.h"
#include "ioview/boards/IoViewBlockReport.h"
#include "ioview/report/IoViewReport.h"
#include "model/GmtTime.h"
#include "platform/gui/MessageBox.h"

namespace {

constexpr int KCmdTrendView = 33350;
constexpr int KCmdKLineView = 33351;
constexpr UINT KCmdFunctionFirst = 46023;
constexpr UINT KCmdFunctionLast = 46050;
constexpr UINT KCmdMultiPeriodPage = 46071;
constexpr UINT KCmdMultiStockPage = 46072;
constexpr UINT KCmdTradeProgramSetup = 46076;
constexpr UINT KCmdViewAddToBlock = 35148;
constexpr UINT KCmdViewRemoveFromBlock = 35147;
constexpr int KViewTrend = 33350;
constexpr int KViewMultiStock = 33370;

}  // namespace

// The frame's registration with the user-block store: code 2 (a block added, deleted or renamed) rebuilds the
// hub's block entries of the keyboard wizard.
class CMainFrameUserBlockObserver : public CObserverUserBlock
{
public:
  explicit CMainFrameUserBlockObserver(CMainFrame* frame) : m_frame(frame) {}
  void OnUserBlockUpdate(int iCode) override { m_frame->OnUserBlockChanged(iCode); }

private:
  CMainFrame* m_frame;
};

void CMainFrame::RegisterUserBlockObserver()
{
  if (!m_pUserBlockObserver) m_pUserBlockObserver = std::make_unique<CMainFrameUserBlockObserver>(this);
  // The wizard's group entries from the start, not only after the first change of the groups.
  OnUserBlockChanged(2);
}

void CMainFrame::OnUserBlockChanged(int iCode)
{
  if (iCode != 2) return;
  CViewData* hub = Hub();
  if (!hub) return;
  CArray<T_Block> blocks;
  CUserBlockManager::Instance()->GetAllBlocks(blocks);
  std::vector<CHotKeyList::T_Block> entries;
  for (int i = 0; i < blocks.GetSize(); ++i) entries.push_back({blocks[i].m_StrHotKey, blocks[i].m_StrName});
  hub->m_HotKeyList.BuildBlockHotKeys(entries);
}

int CMainFrame::ShowHistoryTrend(CIoViewBase* pView, const CGmtTime& Time)
{
  // The day's trend and trades in the modal history dialog; 2 (a cancel) when there is nothing to show.
  if (!pView || !::IsWindow(pView->GetSafeHwnd())) return 2;
  return ShowHistoryTrendDialog(pView, Time);
}

int CMainFrame::ShowNotePadDialog(CIoViewBase* pView, int iMode, const CGmtTime& Time)
{
  // A chart's diary or mine mark: the diary window at the mark's time, on the active view.
  return ::ShowNotePadDialog(iMode, &Time, nullptr);
}

void CMainFrame::ShowBlockRanking()
{
  // The block report (view command 33360) in the active page.
  if (!CreateIoView(33360, TRUE, nullptr)) OnCommandNotAvailable(33360);
}

void CMainFrame::RegisterFunctionCommandHandlers()
{
  AddCommandHandler(KCmdFunctionFirst, KCmdFunctionLast, [this](UINT id) { OnFunctionCommand(id); });
  // The investment diary (46009) and the information mines (46033) of the active view's merchandise (the page's
  // active view, chart or list).
  AddCommandHandler(46009, 46009, [this](UINT) { ::ShowNotePadDialog(1, nullptr, GetActiveIoView()); });
  for (UINT id : {KCmdMultiPeriodPage, KCmdMultiStockPage, KCmdTradeProgramSetup})
    AddCommandHandler(id, id, [this](UINT command) { OnFunctionCommand(command); });
}

void CMainFrame::OnFunctionCommand(UINT id)
{
  CLanguage* language = CLanguage::Instance();
  switch (id)
  {
    case 46026:
    case 46027: OnUserBlockCommand(id == 46026); return;
    case 46028:
      if (auto* report = dynamic_cast<CIoViewReport*>(GetActiveIoView()))
      {
        if (report->IsAutoPaging())
          report->StopAutoPage();
        else
          report->StartAutoPage(false);
      }
      return;
    case 46031: OpenHotBlockPage(); return;
    case 46032:
      if (CreateIoView(KViewTrend, TRUE, nullptr)) ChangeViewMerchByCode(0, L"000001");
      return;
    case KCmdMultiPeriodPage:
    {
      // The page toggles: open it, or close it (saved first) when it is the active one.
      const CString name = language->GetText(L"MainFrm_10746_0", L"多周期同列");
      CMPIChildFrame* page = GetActivePage();
      if (page && page->GetCfmName().CompareNoCase(name) == 0)
        CCfmManager::Instance().CloseCfmFrames(name, true);
      else
        OpenPageWithMerch(name);
      return;
    }
    case KCmdMultiStockPage: OpenMultiStockPage(); return;
    // The floating main-force window, opened without a source view.
    case 46025: ShowMainTimeSaleFloat(nullptr); return;
    // The composite ranking of the default block.
    case 46029: ShowReportRank(CBlockConfig::GetDefaultBlockId()); return;
    case 46024: ShowAlarmWindow(TRUE); return;
    case 46033: ::ShowNotePadDialog(0, nullptr, nullptr); return;
    case KCmdTradeProgramSetup:
    {
      // Always asks, even with a program stored; only the choice is kept.
      CString path;
      if (m_pMainToolBar) m_pMainToolBar->GetTradeProgram(path, TRUE, TRUE);
      return;
    }
    default: return;  // 46023, 46030, 46034..46050: nothing of the frame's own
  }
}

void CMainFrame::OpenMultiStockPage()
{
  const CString name = CLanguage::Instance()->GetText(L"MainFrm_10759_0", L"多股同列");
  CMPIChildFrame* page = GetActivePage();
  if (page && page->GetCfmName().CompareNoCase(name) == 0)
  {
    if (auto* view = dynamic_cast<CIoViewDuoGuTongLie*>(FindIoViewInPage(KViewMultiStock, page, FALSE, FALSE, -1)))
      view->OpenActiveChild();
    return;
  }
  CIoViewBase* before = GetActiveIoView();
  page = OpenPageWithMerch(name);
  if (!page) return;
  // The view that was active may have gone with its page (a system page of the same kind closes).
  if (before && !::IsWindow(before->GetSafeHwnd())) before = nullptr;
  if (auto* view = dynamic_cast<CIoViewDuoGuTongLie*>(FindIoViewInPage(KViewMultiStock, page, FALSE, FALSE, -1)))
    if (before && before != view) view->SyncFromView(before);
}

BOOL CMainFrame::ChangeActiveViewMerch(int iMarketId, const CString& StrCode, int iViewCmd)
{
  CViewData* hub = Hub();
  CMerch* merch = nullptr;
  if (!hub || !hub->m_MerchManager.FindMerch(StrCode, iMarketId, merch) || !merch) return FALSE;
  CIoViewBase* active = GetActiveIoView();
  if (!active) return TRUE;
  // From the nine cells the merchandise goes to the chart page of the cells' kind.
  if (active->IsMultiIoView() && (iViewCmd == KCmdTrendView || iViewCmd == KCmdKLineView))
  {
    CMPIChildFrame* page = ShowViewInPage(iViewCmd, merch, FALSE);
    CIoViewBase* view = page ? FindIoViewInPage(iViewCmd, page, FALSE, TRUE, -1) : nullptr;
    if (view && view->GetMerch() != merch) hub->OnViewMerchChanged(view, merch);
    return TRUE;
  }
  hub->OnViewMerchChanged(active, merch);
  return TRUE;
}

void CMainFrame::RegisterActiveMultiView(CIoViewBase* pView, BOOL bOn)
{
  if (bOn)
    m_pActiveMultiView = pView;
  else if (m_pActiveMultiView == pView)
    m_pActiveMultiView = nullptr;
}

CWnd* CMainFrame::GetKeyboardWizardOwner()
{
  if (m_pKeyboardWizardOwner) return m_pKeyboardWizardOwner;
  if (m_pActiveMultiView && ::IsWindow(m_pActiveMultiView->GetSafeHwnd()) && GetActiveIoView() == m_pActiveMultiView)
    return m_pActiveMultiView;
  return this;
}

void CMainFrame::OnUserBlockCommand(BOOL bAdd)
{
  CLanguage* language = CLanguage::Instance();
  CIoViewBase* view = GetActiveIoView();
  CMerch* merch = view ? view->GetMerch() : nullptr;
  if (!merch)
  {
    const wchar_t* key = bAdd ? L"MainFrm_10672_0" : L"MainFrm_10693_0";
    const wchar_t* captionKey = bAdd ? L"MainFrm_10672_1" : L"MainFrm_10693_1";
    MessageBox(language->GetText(key, L"没有选定的商品"), language->GetText(captionKey, L"提示"), MB_OK);
    return;
  }
  if (bAdd)
  {
    view->PostMessage(WM_COMMAND, MAKEWPARAM((WORD)KCmdViewAddToBlock, 0), 0);
    return;
  }
  if (!CUserBlockManager::Instance()->FindBlockOfMerch(merch))
  {
    MessageBox(language->GetText(L"MainFrm_10688_0", L"该商品不属于任何自选板块"),
               language->GetText(L"MainFrm_10688_1", L"提示"), MB_OK);
    return;
  }
  view->PostMessage(WM_COMMAND, MAKEWPARAM((WORD)KCmdViewRemoveFromBlock, 0), 0);
}

void CMainFrame::OpenHotBlockPage()
{
  // The page with the active view's merchandise, then its block report shows its third block list.
  OpenPageWithMerch(CLanguage::Instance()->GetText(L"MainFrm_10854_0", L"热门板块"));
  CMPIChildFrame* page = GetActivePage();
  if (auto* board = dynamic_cast<CIoViewBlockReport*>(page ? FindIoViewInPage(33360, page, FALSE, TRUE, -1) : nullptr))
    board->ShowBlockList(2);
}

BOOL CMainFrame::ShowChartView(int iViewCmdId, int iPageCmdId)
{
  CIoViewBase* active = GetActiveIoView();
  CMerch* merch = active ? active->GetMerch() : nullptr;
  CMPIChildFrame* startPage = nullptr;
  CIoViewBase* view = nullptr;
  if (iPageCmdId == 0)
  {
    startPage = GetActivePage();
    if (startPage) view = FindIoViewInPage(iViewCmdId, startPage, FALSE, TRUE, -1);
  }
  if (!view)
  {
    // The chart page (the time-sharing page opened when none is), or the page of the page command.
    CMPIChildFrame* page = iPageCmdId == 0 ? FindChartPage(TRUE) : OpenSystemPage(iPageCmdId, TRUE);
    if (page) view = FindIoViewInPage(iViewCmdId, page, FALSE, TRUE, -1);
    if (!view && page && iPageCmdId == 0)
    {
      // Then the other chart page: the K-line page after the time-sharing page, else the time-sharing page.
      const int other = CCfmManager::GetDefaultCfmIndex(page->GetCfmName()) == 2 ? KCmdKLineView : KCmdTrendView;
      if (CMPIChildFrame* second = OpenSystemPage(other, TRUE))
        view = FindIoViewInPage(iViewCmdId, second, FALSE, TRUE, -1);
    }
  }
  if (!view) view = FindIoView(iViewCmdId, nullptr, FALSE, FALSE, FALSE, FALSE, TRUE);
  if (view)
  {
    if (merch)
      if (CViewData* hub = Hub()) hub->OnViewMerchChanged(view, merch);
    view->BringToTop(CString());
    // The main view that holds the chart ends filling its page.
    if (view->GetIoViewManager())
    {
      auto* main = dynamic_cast<CTavrinView*>(view->GetIoViewManager()->GetParent());
      CMPIChildFrame* page = CMPIChildFrame::FindPageOf(view);
      if (page && page->IsViewMaximized() && page->GetMaximizedView() != main) ToggleMaximizeActivePage(page);
      if (main && !(page && page->IsViewMaximized() && page->GetMaximizedView() == main)) ToggleMaximizeView(main);
    }
  }
  if (startPage && MDIGetActive() != startPage) PushPageHistory(startPage);
  return view ? TRUE : FALSE;
}
