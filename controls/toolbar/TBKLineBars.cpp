/*
 * Two button bars that act on the active view: one picks the K-line period or a continuous
 * contract, the other runs chart tools. Both build their buttons from a table and pass a click
 * through ClickedButton before they look at the view. The idle refresh gathers lists of enabled
 * and checked ids and hands them to UpdateKLineButtons. InitButtons registers each bar as a
 * listener, and the shared base destructor takes it out again.
 */
#include "common/CommandIds.h"
#include "controls/toolbar/TBKLineBars.h"

#include <algorithm>
#include <vector>

#include "controls/toolbar/ChartBarView.h"
#include "controls/toolbar/TBMenuButton.h"
#include "controls/toolbar/ViewBarButtons.h"
#include "controls/toolbar/ToolBarFrame.h"
#include "controls/toolbar/ToolBarView.h"
#include "platform/gui/WinApp.h"

namespace {


// The id of a period row is also the command posted to the view: a click on 32791 posts 32791. Ids
// 266 to 268 are not posted but translated in OnButtonClick. The row with id 0 is the separator.
const std::vector<T_ViewBarButton> kCycleButtons = {
    {32790, nullptr, L"1", L"TBWnd2_476_1", L"1分钟K线", 581, 608},
    {32792, nullptr, L"5", L"TBWnd2_483_1", L"5分钟K线", 583, 610},
    {32793, nullptr, L"10", L"TBWnd2_491_1", L"10分钟K线", 584, 611},
    {32794, nullptr, L"15", L"TBWnd2_499_1", L"15分钟K线", 585, 612},
    {32795, nullptr, L"30", L"TBWnd2_507_1", L"30分钟K线", 586, 613},
    {32796, nullptr, L"60", L"TBWnd2_514_1", L"60分钟K线", 582, 609},
    {32797, L"TBWnd2_522_0", L"多", L"TBWnd2_522_1", L"自定义分钟K线", 588, 614},
    {32791, L"TBWnd2_452_0", L"日", L"TBWnd2_452_1", L"日K线", 597, 619},
    {32799, L"TBWnd2_460_0", L"周", L"TBWnd2_460_1", L"周K线", 599, 622},
    {32800, L"TBWnd2_468_0", L"月", L"TBWnd2_468_1", L"月K线", 598, 620},
    {0, nullptr, L"", nullptr, L""},
    {266, nullptr, L"D", L"TBWnd2_698_0", L"DD", 628, 629},
    {267, nullptr, L"WK", L"TBWnd2_699_0", L"WK", 634, 635},
    {268, nullptr, L"MT", L"TBWnd2_700_0", L"MT", 630, 631},
};

// These ids are not commands; a new one needs a case in OnButtonClick and a place in the lists of
// OnUpdateCmdUI.
const std::vector<T_ViewBarButton> kToolButtons = {
    {269, L"TBWnd2_566_0", L"格", L"TBWnd2_566_1", L"网格线", 595, 618},
    {271, L"TBWnd2_582_0", L"标", L"TBWnd2_582_1", L"十字光标", 605, 621},
    {272, L"TBWnd2_590_0", L"大", L"TBWnd2_590_1", L"放大", 600, 624},
    {273, L"TBWnd2_598_0", L"小", L"TBWnd2_598_1", L"缩小", 601, 617},
    {274, L"TBWnd2_600_1", L"左移", L"TBWnd2_601_1", L"往左边移动", 673, 674},
    {275, L"TBWnd2_602_1", L"右移", L"TBWnd2_603_1", L"往右边移动", 675, 676},
    {276, L"TBWnd2_606_0", L"画", L"TBWnd2_606_1", L"自画线", 602, 615},
    {277, L"TBWnd2_277_0", L"高", L"TBWnd2_277_1", L"最高价标记"},
    {278, L"TBWnd2_278_0", L"低", L"TBWnd2_278_1", L"最低价标记"},
};

// The clicked button of a notification when it is on the bar and enabled.
CTBWndButton* ClickedButton(CTBWnd2* bar, NMHDR* pHeader, int& id)
{
  // The id is written before the lookup, so it can be set although the result is null; callers use
  // it only after a non-null result.
  auto* notify = reinterpret_cast<T_TBWndNotify*>(pHeader);
  if (!notify || !notify->pButton) return nullptr;
  id = notify->wButtonID;
  CTBWndButton* button = bar->FindButtonById(id);
  return button && button->IsEnabled() ? button : nullptr;
}

}  // namespace

// ---- common ----

CTBKLineBarBase::~CTBKLineBarBase() { CUiNotifyCenter::Instance()->RemoveListener(this); }

// ---- K-line period ----

void CTBKLineCycleTBar::InitButtons()
{
  g_TBarStautsKLineCycle.m_size = CSize(BuildViewBarButtons(this, m_pNotifyWnd, kCycleButtons, m_arrButtons), 0);
  CUiNotifyCenter::Instance()->AddListener(this);
  RecalcLayout(FALSE);
}

LRESULT CTBKLineCycleTBar::OnButtonClick(NMHDR* pHeader)
{
  int id = 0;
  if (!ClickedButton(this, pHeader, id)) return 0;
  IToolBarView* view = ActiveView();
  // True only with a non-null view, which the PostViewCommand call below relies on.
  const bool kline = view && ActiveViewCommand() == kKLineView;
  if (id >= 266 && id <= 268) {
    auto* chart = dynamic_cast<IChartBarView*>(view);
    if (!kline || !chart) return 0;
    // 266 passes 1, 267 passes 9 and 268 passes 10.
    chart->ShowContinuousContract(id == 266 ? 1 : id == 267 ? 9 : 10);
    return 1;
  }
  // The chart switches its period itself; the check follows at the next idle refresh.
  if (id >= 32790 && id <= 32802 && kline) view->PostViewCommand((UINT)id);
  return 0;
}

void CTBKLineCycleTBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL)
{
  if (!pTarget || GetCaptureButton() || !ViewFrame()) return;
  std::vector<UINT> enabled, checked;
  IToolBarView* view = ActiveView();
  const int command = ActiveViewCommand();
  // A false result while a K-line view is active leaves the buttons as they are. For another view,
  // or none, the update still runs with whatever the lists hold.
  if (!AddPeriodStates(view, command, 266, enabled, checked) && view && command == kKLineView) return;
  UpdateKLineButtons(enabled, checked);
}

bool CTBKLineCycleTBar::OnLanguageChanged()
{
  RetranslateViewBarTips(this, kCycleButtons);
  return true;
}

// ---- K-line tools ----

void CTBKLineToolsTBar::InitButtons()
{
  g_TBarStautsKLineTool.m_size = CSize(BuildViewBarButtons(this, m_pNotifyWnd, kToolButtons, m_arrButtons), 0);
  CUiNotifyCenter::Instance()->AddListener(this);
  RecalcLayout(FALSE);
}

LRESULT CTBKLineToolsTBar::OnButtonClick(NMHDR* pHeader)
{
  int id = 0;
  if (!ClickedButton(this, pHeader, id)) return 0;
  IToolBarView* view = ActiveView();
  const int command = ActiveViewCommand();
  // Null without a view or when the view is no chart, so the chart cases test it before use.
  auto* chart = dynamic_cast<IChartBarView*>(view);
  const bool kline = command == kKLineView;
  // A tick view can be zoomed but not moved: 274 and 275 ask for a K-line view.
  const bool zoomable = kline || command == kTickView;
  switch (id) {
    case 269:
      // A report view gets a posted command; another view is switched directly if it offers
      // IGridLineBarView, and otherwise the click changes nothing.
      if (view && command == kReportView)
        view->PostViewCommand(ID_REPORT_GRID_LINES);
      else if (auto* lines = dynamic_cast<IGridLineBarView*>(view))
        lines->SetGridLines(!lines->IsGridLines());
      return 1;
    case 271:
      if (chart) chart->SetActiveCross(!chart->IsActiveCross());
      return 1;
    case 272:
      if (chart && zoomable) chart->ZoomIn();
      return 1;
    case 273:
      if (chart && zoomable) chart->ZoomOut();
      return 1;
    case 274:
      if (chart && kline) chart->MoveLeft();
      return 0;
    case 275:
      if (chart && kline) chart->MoveRight();
      return 0;
    case 276:
      // The callback takes precedence; without it the command goes through the main window's
      // message queue and runs after this handler has returned.
      if (view) {
        if (PostFrameCommand)
          PostFrameCommand(ID_DRAW_TOOLBAR);
        else if (CWnd* main = AfxGetMainWnd())
          main->PostMessage(WM_COMMAND, ID_DRAW_TOOLBAR, 0);
      }
      return 1;
    case 277:
    case 278:
      // The floating drawing bar, then its highest- or lowest-price mark tool.
      if (!kline) return 0;
      // 277 passes 1 for the highest price, 278 passes 0 for the lowest.
      if (IToolBarFrame* frame = ViewFrame()) frame->ShowSelfDrawMarkTool(id == 277 ? 1 : 0);
      return 1;
    default:
      return 0;
  }
}

void CTBKLineToolsTBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL)
{
  if (!pTarget || GetCaptureButton() || !ViewFrame()) return;
  IToolBarView* view = ActiveView();
  const int command = ActiveViewCommand();
  if (!view || command == 0) return;  // the buttons keep their states
  // 276 is listed for any view with a command, 277 and 278 only for a K-line view. None of it is
  // applied when AddChartToolStates returns false; the buttons then keep their states.
  std::vector<UINT> enabled{276}, checked;
  if (IsDrawingBarShown && IsDrawingBarShown()) checked.push_back(276);
  if (command == kKLineView) enabled.insert(enabled.end(), {277, 278});
  if (!AddChartToolStates(view, command, 269, {269, 271, 272, 273, 274, 275}, enabled, checked)) return;
  UpdateKLineButtons(enabled, checked);
}

bool CTBKLineToolsTBar::OnLanguageChanged()
{
  RetranslateViewBarTips(this, kToolButtons);
  return true;
}
