/*
 * Common base of the tool bars that show one row of picture buttons: it owns the buttons in
 * m_arrButtons, lays them out, paints the gradient behind them and shows the context menu. Derived
 * bars fill the array in InitButtons and answer clicks in OnButtonClick. A click comes back
 * reflected through OnChildNotify, and a non-zero answer posts a refresh that runs OnUpdateCmdUI.
 * State updates work with lists of command ids: the Add... helpers collect them, and
 * ApplyButtonRange turns them into enabled and checked marks.
 */
#include "controls/toolbar/TBWnd2.h"

#include <algorithm>

#include "common/Language.h"
#include "controls/ColorGradient.h"
#include "controls/menu/MenuIconTable.h"
#include "controls/menu/NewMenu.h"
#include "controls/toolbar/ChartBarView.h"
#include "controls/toolbar/TBWndColorSetting.h"
#include "controls/toolbar/ToolBarFrame.h"
#include "controls/toolbar/ToolBarView.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "platform/gui/DC.h"
#include "platform/gui/FrameWnd.h"
#include "platform/gui/WinApp.h"

CTBarStauts g_TBarStautsIoView;
CTBarStauts g_TBarStautsKLineCycle;
CTBarStauts g_TBarStautsKLineTool;

namespace {

// Posted to the bar after a handled click: the button has applied the answer by the time it arrives, so
// the command states the frame reports win over the button's own toggle.
constexpr UINT WM_TBWND2_REFRESH = WM_USER + 0x2B1;

constexpr UINT kToolBarMenuId = 736;

// A function-local static is built on first use, so a provider can be set even while other global
// objects are still being constructed.
CTBWnd2::CustomBarListProvider& Provider()
{
  static CTBWnd2::CustomBarListProvider provider;
  return provider;
}

}  // namespace

void CTBWnd2::SetCustomBarListProvider(CustomBarListProvider provider) { Provider() = std::move(provider); }

// The built-in colours are set and registered as defaults first; the stored ones are read over
// them last. Virtual calls made here, such as GetColorSetId, do not reach a derived bar's
// override.
CTBWnd2::CTBWnd2(CWnd* pNotifyWnd, int nBarId) : m_pNotifyWnd(pNotifyWnd), m_nBarId(nBarId)
{
  SetBarColor(0, 0, RGB(255, 255, 255), GetLanguageText(L"TBWnd2_46_0", L"背景边缘"), FALSE);
  SetBarColor(0, 1, RGB(200, 200, 200), GetLanguageText(L"TBWnd2_47_0", L"背景中心"), FALSE);
  RegisterDefaultColors(ETBCL_Bar, 0, &m_mapBarColor);
  g_TBWndColorSetting.Load(GetColorSetId());
  GetStoredColors(ETBCL_Bar, 0, &m_mapBarColor, FALSE);
}

// OnButtonDestroyed gets each button while it is still a valid object; the delete has to come
// after it.
CTBWnd2::~CTBWnd2()
{
  for (INT_PTR i = 0; i < m_arrButtons.GetSize(); ++i) {
    OnButtonDestroyed(m_arrButtons[i]);
    delete m_arrButtons[i];
  }
  m_arrButtons.RemoveAll();
}

// InitButtons waits for a created window, and by then the object is complete, so the call reaches
// the derived bar's version.
int CTBWnd2::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  const int result = CTBWndBase::OnCreate(lpCreateStruct);
  if (result == -1) return -1;
  InitButtons();
  return result;
}

// Clearing the rectangles first leaves each button that no longer fits with an empty one. With a
// client 300 wide and 30 high the row runs from x 4 to 304 and y 3 to 27; buttons start every 29
// pixels, the tenth at 265, and an eleventh at 294 would have only 10 pixels left, so the loop
// stops there.
void CTBWnd2::RecalcLayout(BOOL bRedraw)
{
  for (INT_PTR i = m_arrButtons.GetSize() - 1; i >= 0; --i) m_arrButtons[i]->SetRect(CRect(0, 0, 0, 0), FALSE);
  if (!m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  CRect row = client;
  row.top = client.Height() > 24 ? client.top + (client.Height() - 24) / 2 : client.top;
  row.bottom = row.top + 24;
  row.OffsetRect(4, 0);
  if (row.Width() <= 0 || row.Height() <= 0) return;
  int x = row.left;
  for (INT_PTR i = 0; i < m_arrButtons.GetSize(); ++i) {
    const int width = ButtonWidth(m_arrButtons[i]);
    // A separator is 1 pixel wide but still needs 24 free.
    if (row.right - x < std::max(width, 24)) break;
    m_arrButtons[i]->SetRect(CRect(x, row.top, x + width, row.bottom), FALSE);
    x += width + 5;
  }
  if (bRedraw) Invalidate(TRUE);
}

int CTBWnd2::ButtonWidth(CTBWndButton* pButton)
{
  return pButton->IsSeparator() ? 1 : 24;
}

BOOL CTBWnd2::OnEraseBkgnd(CDC* pDC)
{
  CRect rc;
  GetClientRect(&rc);
  FillBackground(pDC, rc);
  return TRUE;
}

void CTBWnd2::FillBackground(CDC* pDC, const CRect& rc) const
{
  COLORREF edge = 0;
  COLORREF centre = 0;
  GetBackgroundColors(edge, centre);
  PaintGradient(pDC, rc, edge, centre);
}

// The upper half runs from edge to centre and the lower half back. For a height of 24 the loops
// fill rows 0 to 11 and 12 to 23, so no row is painted twice; an odd height gives the extra row to
// the lower half.
void CTBWnd2::PaintGradient(CDC* pDC, const CRect& rc, COLORREF edge, COLORREF centre)
{
  const int h = rc.Height();
  const int middle = rc.top + h / 2;
  CColorGradient down(edge, centre, h / 2 + 1, TRUE);
  for (int y = rc.top; y < middle; ++y) pDC->FillSolidRect(rc.left, y, rc.Width(), 1, down.Next());
  CColorGradient up(centre, edge, h / 2 + 1, TRUE);
  for (int y = middle; y < rc.bottom; ++y) pDC->FillSolidRect(rc.left, y, rc.Width(), 1, up.Next());
}

void CTBWnd2::BuildContextMenu(CNewMenu& menu)
{
  menu.LoadMenu(kToolBarMenuId);
  menu.LoadToolBar(kMenuIconTable);
  // The provider is asked at each opening, so the custom bars listed are the current ones; without
  // a provider the menu has just its resource entries.
  if (Provider())
    for (const auto& [name, id] : Provider()()) menu.AppendODMenu(name, MF_STRING, id);
}

void CTBWnd2::OnContextMenu(CWnd*, CPoint pos)
{
  CNewMenu menu;
  BuildContextMenu(menu);
  CWnd* owner = AfxGetMainWnd();
  // The main window owns the popup and so receives the WM_COMMAND of the chosen entry; the bar
  // stands in when there is no main window.
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_VERTICAL, pos.x, pos.y, owner ? owner : this);
  menu.DestroyMenu();
}

BOOL CTBWnd2::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  // The message test has to stay first: lParam is a header pointer only for WM_NOTIFY, and the
  // later tests read through it.
  if (message != WM_NOTIFY || !header || header->hwndFrom != m_hWnd || header->code != (UINT)NM_CLICK)
    return CTBWndBase::OnChildNotify(message, wParam, lParam, pResult);
  const LRESULT answer = OnButtonClick(header);
  if (pResult) *pResult = answer;
  if (answer != 0) PostMessage(WM_TBWND2_REFRESH, 0, 0);
  return TRUE;
}

LRESULT CTBWnd2::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  if (message == WM_TBWND2_REFRESH) {
    if (CFrameWnd* frame = GetParentFrame()) OnUpdateCmdUI(frame, FALSE);
    return 0;
  }
  return CTBWndBase::WindowProc(message, wParam, lParam);
}

void CTBWnd2::UpdateKLineButtons(const std::vector<UINT>& enabled, const std::vector<UINT>& checked)
{
  ApplyButtonRange(32790, 32802, enabled, checked);
  ApplyButtonRange(266, 279, enabled, checked);
}

// Both bounds are included and ids without a button are skipped. An id absent from a list is
// switched off, so callers pass the full state and not just the changes.
void CTBWnd2::ApplyButtonRange(UINT first, UINT last, const std::vector<UINT>& enabled,
                               const std::vector<UINT>& checked)
{
  for (UINT id = first; id <= last; ++id) {
    CTBWndButton* button = FindButtonById((int)id);
    if (!button) continue;
    button->EnableButton(std::find(enabled.begin(), enabled.end(), id) != enabled.end());
    button->SetCheck(std::find(checked.begin(), checked.end(), id) != checked.end());
  }
}

CTBWndButton* CTBWnd2::FindButtonById(int nId)
{
  for (INT_PTR i = 0; i < m_arrButtons.GetSize(); ++i)
    if (m_arrButtons[i]->GetID() == nId) return m_arrButtons[i];
  return nullptr;
}

int CTBWnd2::GetViewButtonId(UINT nCommandId)
{
  static const std::pair<UINT, int> kTable[] = {
      {33374, 257}, {33376, 258}, {33384, 259}, {33357, 260}, {33351, 261},
      {33352, 262}, {33354, 263}, {33367, 264}, {33355, 265},
  };
  for (const auto& [command, button] : kTable)
    if (command == nCommandId) return button;
  return -1;
}

// A frame set in m_pViewFrame wins over the main window. The result is null when there is no main
// window or it does not implement IToolBarFrame.
IToolBarFrame* CTBWnd2::ViewFrame() const
{
  if (m_pViewFrame) return m_pViewFrame;
  return dynamic_cast<IToolBarFrame*>(AfxGetMainWnd());
}

IToolBarView* CTBWnd2::ActiveView() const
{
  IToolBarFrame* frame = ViewFrame();
  return frame ? frame->GetActiveToolBarView() : nullptr;
}

int CTBWnd2::ActiveViewCommand() const
{
  IToolBarView* view = ActiveView();
  return view ? view->GetViewCommand() : 0;
}

// Appends to the caller's lists. FALSE means a K-line or tick chart without a merchandise, with
// nothing added; for these two commands view must not be null. A tick chart enables nothing here
// but can still check the grid button, and commands outside the cases add nothing at all.
BOOL CTBWnd2::AddChartToolStates(IToolBarView* view, int command, UINT gridId, const std::vector<UINT>& klineTools,
                                 std::vector<UINT>& enabled, std::vector<UINT>& checked) const
{
  auto* lines = dynamic_cast<IGridLineBarView*>(view);
  const bool grid = lines && lines->IsGridLines();
  switch (command) {
    case kReportView:
    case kMerchListView:
    case kSort20View:
      enabled.push_back(gridId);
      break;
    case kKLineView:
      if (!view->GetMerch()) return FALSE;
      enabled.insert(enabled.end(), klineTools.begin(), klineTools.end());
      break;
    case kTickView:
      if (!view->GetMerch()) return FALSE;
      break;
    default:
      return TRUE;
  }
  if (grid) checked.push_back(gridId);
  return TRUE;
}

BOOL CTBWnd2::AddPeriodStates(IToolBarView* view, int command, UINT firstContinuous, std::vector<UINT>& enabled,
                              std::vector<UINT>& checked) const
{
  if (!view || command != kKLineView) return FALSE;
  CMerch* merch = view->GetMerch();
  if (!merch) return FALSE;
  for (UINT id = 32790; id <= 32802; ++id) enabled.push_back(id);
  auto* chart = dynamic_cast<IChartBarView*>(view);
  // Period index 2 checks 32792. A view without the chart interface gives 32803, just past the ids
  // UpdateKLineButtons covers, so no period button is checked.
  checked.push_back(32790 + (chart ? chart->GetPeriodIndex() : 13));
  // A merchandise without a market gets kind -1, which matches none of the kinds below and leaves
  // the three ids from firstContinuous disabled.
  const int kind = merch->m_pMarket ? merch->m_pMarket->m_iMarketKind : -1;
  if (kind == 0 || kind == 2 || kind == 5 || kind == 8 || kind == 10 || kind == 11)
    for (UINT id = firstContinuous; id < firstContinuous + 3; ++id) enabled.push_back(id);
  return TRUE;
}
