#include "ui/DlgSDBar.h"

#include "chart/SelfDrawTool.h"
#include "common/Language.h"
#include "controls/toolbar/SelfDrawToolPictures.h"
#include "ioview/IoViewChart.h"
#include "ioview/IoViewKLine.h"
#include "ioview/IoViewMainFrame.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/WinApp.h"

namespace {

CDlgSDBar* g_pSelfDrawBar = nullptr;                // the one bar while its window exists
std::function<CIoViewBase*()> g_sdBarActiveView;    // tests

const wchar_t* const kSelfDrawBarTips[CDlgSDBar::KToolCount] = {
    L"线段",     L"直线",     L"价格通道线", L"平行直线", L"圆弧线",   L"黄金分割线", L"百分比线",
    L"波段线",   L"矩形",     L"矩形回归带", L"延长线型回归带", L"线型回归带", L"周期线", L"费波拉契线",
    L"阻速线",   L"江恩角度线", L"45°向上",  L"45°向下",  L"竖线",     L"水平线",   L"涨标记",
    L"跌标记",   L"文字注释", L"最高价",   L"最低价",   L"设置颜色", L"删除全部"};

}  // namespace

// ---- CToolbarMC -------------------------------------------------------------------------------------------

BOOL CToolbarMC::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect rcBorders, UINT nID)
{
  return CToolBar::CreateEx(pParentWnd, dwCtrlStyle, (dwStyle & ~CBRS_SIZE_DYNAMIC) | CBRS_SIZE_FIXED, rcBorders,
                            nID);
}

void CToolbarMC::SetColumns(int n)
{
  if (n <= 0) return;
  for (int i = 0; i < GetCount(); i++) {
    UINT state = GetButtonState(i);
    state = (i + 1) % n == 0 ? (state | TBSTATE_WRAP) : (state & ~TBSTATE_WRAP);
    SetButtonState(i, state);
  }
  if (GetSafeHwnd()) Invalidate();
}

void CToolbarMC::OnMouseMove(UINT nFlags, CPoint point)
{
  if (m_onMouseMove) m_onMouseMove(point);
  CToolBar::OnMouseMove(nFlags, point);
}

// ---- CDlgSDBar ----------------------------------------------------------------------------------------------

// 50 x 127 dialog units.
CDlgSDBar::CDlgSDBar(CWnd* pParent) : CDialogEx(IDD, pParent)
{
  CRect rc(0, 0, 50, 127);
  MapDialogRect(&rc);
  SetInitialSize(rc.Width(), rc.Height());
}

CDlgSDBar::~CDlgSDBar()
{
  if (g_pSelfDrawBar == this) g_pSelfDrawBar = nullptr;
  if (m_hWnd) DestroyWindow();
}

CDlgSDBar* CDlgSDBar::Current() { return g_pSelfDrawBar; }

void CDlgSDBar::SetActiveViewSource(std::function<CIoViewBase*()> source) { g_sdBarActiveView = std::move(source); }

CIoViewBase* CDlgSDBar::ActiveView()
{
  if (g_sdBarActiveView) return g_sdBarActiveView();
  auto* frame = dynamic_cast<IIoViewMainFrame*>(AfxGetMainWnd());
  return frame ? frame->GetActiveIoView() : nullptr;
}

CString CDlgSDBar::GetToolTipText(int iTool)
{
  if (iTool < 0 || iTool >= KToolCount) return CString();
  CString key;
  key.Format(L"UserBlockManager_156_%d", iTool);
  return CLanguage::Instance()->GetText(key, kSelfDrawBarTips[iTool]);
}

BOOL CDlgSDBar::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(CLanguage::Instance()->GetText(L"UserBlockManager_156_caption", L"自画线"));
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  controls::RegisterSelfDrawToolStrip(IDR_SELFDRAW_TOOLBAR, KFirstToolCommand);
  if (!m_ToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY,
                          CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR) ||
      !m_ToolBar.LoadToolBar(IDR_SELFDRAW_TOOLBAR))
    return FALSE;  // an empty bar: no buttons, no layout, no tip
  m_bHasBar = true;
  m_ToolBar.SetOwner(this);
  m_ToolBar.m_onMouseMove = [this](CPoint point) { TrackTip(point); };
  Relayout();
  m_TipWnd.Create(this);
  return FALSE;
}

void CDlgSDBar::Relayout()
{
  m_ToolBar.SetColumns(3);
  RepositionBars(this, AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST);
}

void CDlgSDBar::OnOK()
{
  CDialogEx::OnOK();
  DestroyWindow();
}

void CDlgSDBar::OnCancel()
{
  CDialogEx::OnCancel();
  DestroyWindow();
}

void CDlgSDBar::OnDestroy()
{
  KillTimer(KTipTimer);
  if (m_TipWnd.GetSafeHwnd()) m_TipWnd.DestroyWindow();
  CDialogEx::OnDestroy();
  if (g_pSelfDrawBar == this) g_pSelfDrawBar = nullptr;
}

void CDlgSDBar::PostNcDestroy()
{
  // A bar made by ToggleSelfDrawBar goes with its window.
  if (m_bOwnedByToggle) delete this;
}

BOOL CDlgSDBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD(wParam);
  if (id >= KFirstToolCommand && id <= KFirstToolCommand + KToolCount) {
    OnToolCommand(id);
    return TRUE;
  }
  return CDialogEx::OnCommand(wParam, lParam);
}

void CDlgSDBar::ResetButtons(bool bRelayout)
{
  for (int i = 0; i < m_ToolBar.GetCount(); i++)
    m_ToolBar.SetButtonState(i, TBSTATE_ENABLED | (m_ToolBar.GetButtonState(i) & TBSTATE_WRAP));
  if (bRelayout) Relayout();
}

void CDlgSDBar::OnToolCommand(UINT nID)
{
  if (nID < KFirstToolCommand || nID > KDeleteAllCommand) return;
  CIoViewBase* active = ActiveView();
  if (dynamic_cast<CIoViewKLine*>(active)) ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  ResetButtons(false);
  const int index = m_ToolBar.CommandToIndex(nID);
  if (index >= 0) m_ToolBar.SetButtonState(index, TBSTATE_INDETERMINATE | (m_ToolBar.GetButtonState(index) & TBSTATE_WRAP));
  Relayout();
  auto* chart = dynamic_cast<CIoViewChart*>(active);
  if (nID == KDeleteAllCommand) {
    if (chart) chart->RemoveSelfDrawCurves();
    return;
  }
  m_iCurrentTool = (int)(nID - KFirstToolCommand);
  SelectSelfDrawTool(m_iCurrentTool, chart);
  if (m_iCurrentTool == 25 && index >= 0) {
    m_ToolBar.SetButtonState(index, TBSTATE_ENABLED | (m_ToolBar.GetButtonState(index) & TBSTATE_WRAP));
    Relayout();
  }
  ::SetCursor((HCURSOR)LoadChartCursor(IDC_CHART_MOVE_ANCHOR));
}

void CDlgSDBar::TrackTip(CPoint point)
{
  if (!m_TipWnd.GetSafeHwnd()) return;
  const CString text = GetToolTipText(m_ToolBar.HitTest(point));
  if (text.IsEmpty()) return;
  const bool shown = m_TipWnd.IsWindowVisible() && !m_TipWnd.GetLines().empty() && m_TipWnd.GetLines()[0] == text;
  if (!shown) {
    CPoint at = point;
    m_ToolBar.ClientToScreen(&at);
    ScreenToClient(&at);
    T_TipInfo info;
    info.pt = at;
    info.pszText = text.GetString();
    info.iMode = 2;
    m_TipWnd.ShowTip(info);
  }
  SetTimer(KTipTimer, KTipMs);
}

void CDlgSDBar::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == KTipTimer) {
    KillTimer(KTipTimer);
    m_TipWnd.HideTip();
    return;
  }
  CDialogEx::OnTimer(nIDEvent);
}

// ---- the free functions -------------------------------------------------------------------------------------

void ToggleSelfDrawBar()
{
  if (CDlgSDBar* bar = CDlgSDBar::Current()) {
    bar->ShowWindow(bar->IsWindowVisible() ? SW_HIDE : SW_SHOW);
    return;
  }
  auto* bar = new CDlgSDBar(AfxGetMainWnd());
  bar->m_bOwnedByToggle = true;
  if (!bar->Create(CDlgSDBar::IDD, AfxGetMainWnd())) {
    delete bar;
    return;
  }
  g_pSelfDrawBar = bar;
  CSelfDrawState::Instance().m_releaseBarButtons = [] { ResetSelfDrawBar(); };
  bar->ShowWindow(SW_SHOW);
}

void PostSelfDrawTool(int bHigh)
{
  if (CDlgSDBar* bar = CDlgSDBar::Current())
    bar->PostMessage(WM_COMMAND, MAKEWPARAM(bHigh ? 33520 : 33521, BN_CLICKED), 0);
}

void ResetSelfDrawBar()
{
  if (CDlgSDBar* bar = CDlgSDBar::Current()) bar->ResetButtons(true);
}
