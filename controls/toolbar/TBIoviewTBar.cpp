/*
 * Builds one check button per table row and turns a click into a view command for the frame. The
 * button table and the command array run in parallel, so a button's index in one finds its command
 * in the other. The idle refresh goes the opposite way, from the active view's command to the one
 * button it checks. InitButtons stores the bar's width in a shared global, which GetPaintedWidth
 * later reads.
 */
#include "controls/toolbar/TBIoviewTBar.h"

#include <algorithm>

#include "common/Language.h"
#include "controls/toolbar/TBMenuButton.h"
#include "controls/toolbar/ViewBarButtons.h"
#include "controls/toolbar/ToolBarFrame.h"
#include "controls/toolbar/ToolBarView.h"
#include "platform/gui/DC.h"
#include "platform/gui/WinApp.h"

namespace {

// The ids must run without a gap from kFirstButton to kLastButton, since the idle refresh walks
// that range. A new row also needs its command at the same position in kViewCommands.
const std::vector<T_ViewBarButton> kButtons = {
    {257, L"TBWnd2_383_0", L"个", L"TBWnd2_383_1", L"个股报价", 590},
    {258, L"TBWnd2_390_0", L"券", L"TBWnd2_390_1", L"券商进出", 593},
    {259, L"TBWnd2_397_0", L"基", L"TBWnd2_397_1", L"基本数据", 591},
    {260, L"TBWnd2_404_0", L"报", L"TBWnd2_404_1", L"商品报价", 603},
    {261, nullptr, L"K", L"TBWnd2_411_1", L"K 线图", 587},
    {262, L"TBWnd2_418_0", L"闪", L"TBWnd2_418_1", L"闪电图", 604},
    {263, L"TBWnd2_425_0", L"价", L"TBWnd2_425_1", L"分时查价图", 589},
    {264, L"TBWnd2_432_0", L"量", L"TBWnd2_432_1", L"量价图", 592},
    {265, L"TBWnd2_439_0", L"新", L"TBWnd2_439_1", L"新闻", 596},
};
// The view command of each button, in the order of the table.
const int kViewCommands[] = {33374, 33376, 33384, 33357, 33351, 33352, 33354, 33367, 33355};

}  // namespace

CTBIoviewTBar::CTBIoviewTBar(CWnd* pNotifyWnd, int nBarId) : CTBWnd2(pNotifyWnd, nBarId) {}

CTBIoviewTBar::~CTBIoviewTBar() { CUiNotifyCenter::Instance()->RemoveListener(this); }

// Searches by id, then indexes the commands: 261 stands at index 4 and gives 33351.
int CTBIoviewTBar::ButtonToViewCommand(int nButtonId)
{
  for (size_t i = 0; i < kButtons.size(); ++i)
    if (kButtons[i].id == nButtonId) return kViewCommands[i];
  return 0;
}

void CTBIoviewTBar::InitButtons()
{
  g_TBarStautsIoView.m_size = CSize(BuildViewBarButtons(this, m_pNotifyWnd, kButtons, m_arrButtons), 0);
  CUiNotifyCenter::Instance()->AddListener(this);
  RecalcLayout(FALSE);
}

LRESULT CTBIoviewTBar::OnButtonClick(NMHDR* pHeader)
{
  auto* notify = reinterpret_cast<T_TBWndNotify*>(pHeader);
  if (!notify || !notify->pButton) return 0;
  CTBWndButton* button = FindButtonById(notify->wButtonID);
  if (!button || !button->IsEnabled()) return 0;
  const int command = ButtonToViewCommand(notify->wButtonID);
  IToolBarFrame* frame = ViewFrame();
  if (command == 0 || !frame) return 0;
  frame->CreateIoView(command, TRUE, nullptr);
  return 1;
}

void CTBIoviewTBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL)
{
  if (!pTarget || GetCaptureButton()) return;
  IToolBarFrame* frame = ViewFrame();
  if (!frame) return;
  // No button has the id -1, so without an active view, or with a view command of 0, the loop
  // below clears every check.
  int checked = -1;
  if (IToolBarView* view = frame->GetActiveToolBarView())
    if (const int command = view->GetViewCommand()) checked = GetViewButtonId((UINT)command);
  for (int id = kFirstButton; id <= kLastButton; ++id)
    if (CTBWndButton* button = FindButtonById(id)) button->SetCheck(id == checked);
}

bool CTBIoviewTBar::OnLanguageChanged()
{
  RetranslateViewBarTips(this, kButtons);
  return true;
}

int CTBIoviewTBar::GetPaintedWidth() const
{
  CRect rc;
  GetClientRect(&rc);
  // With a client width of 800 and a bar width of 265 this gives 265; in a window only 200 wide it
  // gives 200.
  if (g_TBarStautsKLineCycle.m_bShow || g_TBarStautsKLineTool.m_bShow)
    return std::min<int>(rc.Width(), g_TBarStautsIoView.m_size.cx);
  return rc.Width();
}

BOOL CTBIoviewTBar::OnEraseBkgnd(CDC* pDC)
{
  CRect rc;
  GetClientRect(&rc);
  rc.right = rc.left + GetPaintedWidth();
  FillBackground(pDC, rc);
  return TRUE;
}
