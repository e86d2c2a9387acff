/*
 * Gives a frame window its command updates, accelerators and docked or floating control bars.
 * Update handlers kept by the frame decide the state of commands: UpdateDialogControls asks them
 * for each child control, and OnCommand asks them before an accelerator's command runs. Docking
 * and floating move a bar between the frame's four dock bars and a small frame of its own, and
 * both end in RecalcLayout. That gives each side its strip and leaves the rest to the client
 * window. EnableDocking must come first, since a bar can only dock on a side that has a dock bar.
 */
#include "platform/gui/FrameWnd.h"

#include <QWidget>

#include <deque>
#include <typeinfo>
#include <vector>

#include "platform/gui/Button.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/ControlBar.h"
#include "platform/gui/Menu.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

namespace {

// Index of a dock side in the frame's table (top, bottom, left, right), -1 for another id.
int SideIndex(UINT nDockBarID)
{
  switch (nDockBarID) {
    case AFX_IDW_DOCKBAR_TOP: return 0;
    case AFX_IDW_DOCKBAR_BOTTOM: return 1;
    case AFX_IDW_DOCKBAR_LEFT: return 2;
    case AFX_IDW_DOCKBAR_RIGHT: return 3;
    default: return -1;
  }
}

// Both tables follow the order of SideIndex, which is also the order of m_dockBars and of the
// cases in RecalcLayout; a change to one must be made in all.
const UINT kSideIds[4] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT};
const DWORD kSideAligns[4] = {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT};

}  // namespace

// The search starts at the parent, so a frame never finds itself. For a bar in a floating frame it
// finds that small frame, which ShowControlBar and DockControlBar rely on.
CFrameWnd* CWnd::GetParentFrame() const
{
  for (CWnd* w = GetParent(); w; w = w->GetParent())
    if (w->IsFrameWnd()) return static_cast<CFrameWnd*>(w);
  return nullptr;
}

// Collects handles first and looks each up again when its turn comes, because a handler run for
// one control may have destroyed a later one.
void CWnd::UpdateDialogControls(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
  if (!m_pWidget || !pTarget) return;
  // The nearest windows below this one, also those that lie in a plain widget of the window; taken first,
  // since a handler may create or destroy windows.
  std::vector<HWND> children;
  std::deque<QWidget*> queue;
  for (QWidget* c : m_pWidget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) queue.push_back(c);
  while (!queue.empty()) {
    QWidget* w = queue.front();
    queue.pop_front();
    // A window ends the descent: the controls inside it are its own to update. Only plain widgets
    // are searched further.
    if (CWnd* wnd = FromWidget(w); wnd && wnd->m_hWnd) {
      children.push_back(wnd->m_hWnd);
      continue;
    }
    for (QWidget* c : w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) queue.push_back(c);
  }
  for (HWND h : children) {
    CWnd* child = FromHandle(h);
    if (!child) continue;
    auto* button = dynamic_cast<CButton*>(child);
    // Set anew for each child, so an exemption made for one control does not carry over to the
    // next.
    BOOL disable = bDisableIfNoHndler;
    if (disable) {
      // Only push buttons stand for commands; the others hold a state of their own.
      const UINT kind = button ? (button->GetButtonStyle() & 0x0F) : 0;
      if (!button || kind == BS_AUTOCHECKBOX || kind == BS_AUTO3STATE || kind == BS_GROUPBOX ||
          kind == BS_AUTORADIOBUTTON)
        disable = FALSE;
    }
    CCmdUI state((UINT)child->GetDlgCtrlID(), child->IsWindowEnabled(), FALSE, CString());
    state.m_pOther = child;
    state.DoUpdate(pTarget, disable);
    // The handler may have destroyed this very control, and child must not be used after that.
    if (!IsWindow(h)) continue;
    if (state.m_bEnableChanged) {
      // A control that loses its input does not keep the focus.
      if (!state.m_bEnabled && CWnd::GetFocus() == child) SetFocus();
      child->EnableWindow(state.m_bEnabled);
    }
    if (state.m_bCheckChanged && button) button->SetCheck(state.m_nCheck);
    if (state.m_bTextChanged) child->SetWindowText(state.m_strText);
  }
}

// Returns TRUE only when an update handler took the command. Without one, the item is disabled if
// asked for and the target has no command handler either, and the result is still FALSE.
BOOL CCmdUI::DoUpdate(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
  if (!pTarget) return FALSE;
  if (pTarget->OnUpdateCmdUI(this)) return TRUE;
  if (bDisableIfNoHndler && !pTarget->HasCommandHandler(m_nID)) Enable(FALSE);
  return FALSE;
}

CFrameWnd::CFrameWnd() : m_pFloatingFrameClass(RUNTIME_CLASS(CMiniDockFrameWnd)) {}

CFrameWnd::~CFrameWnd()
{
  // Destroyed while the object is still a frame: its bars leave their dock bars first.
  if (m_hWnd) DestroyWindow();
  // Only a table made by LoadAccelTable is destroyed here; one set by other means is not the
  // frame's to free.
  if (m_ownsAccelTable) DestroyAcceleratorTable(m_hAccelTable);
}

// Builds one table with the extra entries ahead of those from the menu and replaces the current
// one. A null menu adds nothing.
void CFrameWnd::LoadAccelTable(const CMenu* pMenu, const std::vector<ACCEL>& extra)
{
  std::vector<ACCEL> entries = extra;
  if (pMenu) {
    const std::vector<ACCEL> fromMenu = platform::AcceleratorsFromMenu(*pMenu);
    entries.insert(entries.end(), fromMenu.begin(), fromMenu.end());
  }
  if (m_ownsAccelTable) DestroyAcceleratorTable(m_hAccelTable);
  m_hAccelTable = CreateAcceleratorTable(entries.data(), (int)entries.size());
  m_ownsAccelTable = m_hAccelTable != nullptr;
}

// Only tests whether the key matches; no command is sent.
BOOL CFrameWnd::IsAcceleratorKey(UINT vk, BOOL shift, BOOL ctrl, BOOL alt)
{
  const HACCEL accel = GetDefaultAccelerator();
  return accel && platform::AcceleratorMatches(accel, vk, shift, ctrl, alt) ? TRUE : FALSE;
}

// The base class sees the message first. A matching key then comes back to this frame as
// WM_COMMAND with a high word of 1, which OnCommand looks for.
BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return FALSE;
  const HACCEL accel = GetDefaultAccelerator();
  return accel && ::TranslateAccelerator(m_hWnd, accel, pMsg) ? TRUE : FALSE;
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
  if (HIWORD(wParam) == 1 && lParam == 0) {
    // An accelerator: a command its update handler disables does not run.
    CCmdUI state(LOWORD(wParam), TRUE, FALSE, CString());
    // TRUE marks the command as handled, so nothing runs. The state starts enabled, so a handler
    // that leaves the enabling alone lets the command through.
    if (OnUpdateCmdUI(&state) && state.m_bEnableChanged && !state.m_bEnabled) return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

void CFrameWnd::AddUpdateHandler(UINT firstId, UINT lastId, UpdateHandler handler)
{
  // In a constructor, typeid(*this) names the class whose constructor is running, not the final
  // one. Handlers added in the constructors of a base and a derived frame therefore land in
  // separate levels, base first. Handlers added after construction go to the final class's level.
  const std::type_info* level = &typeid(*this);
  UpdateLevel* target = nullptr;
  for (UpdateLevel& l : m_updateLevels)
    if (*static_cast<const std::type_info*>(l.level) == *level) target = &l;
  if (!target) {
    m_updateLevels.push_back(UpdateLevel{level, {}});
    target = &m_updateLevels.back();
  }
  target->entries.push_back(UpdateEntry{firstId, lastId, std::move(handler)});
}

BOOL CFrameWnd::OnUpdateCmdUI(CCmdUI* pCmdUI)
{
  // Levels are searched from the newest, so a derived class overrides its base. If the base covers
  // 100 to 199 and the derived class 150, id 150 goes to the derived handler and 151 to the base.
  // Within a level the entry added first wins.
  for (auto level = m_updateLevels.rbegin(); level != m_updateLevels.rend(); ++level)
    for (const UpdateEntry& entry : level->entries) {
      if (pCmdUI->m_nID < entry.first || pCmdUI->m_nID > entry.last) continue;
      const UpdateHandler handler = entry.handler;  // the handler may change the table
      handler(pCmdUI);
      return TRUE;
    }
  return FALSE;
}

// Control bars ---------------------------------------------------------------------------------------

void CFrameWnd::EnableDocking(DWORD dwDockStyle)
{
  if (!m_hWnd) return;
  for (int i = 0; i < 4; ++i) {
    // Sides that already have a dock bar are kept, so later calls can add more sides. A side whose
    // creation fails stays empty.
    if (!(dwDockStyle & kSideAligns[i]) || m_dockBars[i]) continue;
    std::unique_ptr<CDockBar> bar = CreateDockBar();
    if (bar && bar->Create(this, kSideIds[i])) m_dockBars[i] = std::move(bar);
  }
  RecalcLayout();
}

std::unique_ptr<CDockBar> CFrameWnd::CreateDockBar() { return std::make_unique<CDockBar>(); }

CDockBar* CFrameWnd::GetDockBar(UINT nDockBarID) const
{
  const int i = SideIndex(nDockBarID);
  return i >= 0 ? m_dockBars[i].get() : nullptr;
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT /*lpRect*/)
{
  if (!pBar || !pBar->m_hWnd || !m_hWnd) return;
  CDockBar* target = GetDockBar(nDockBarID);
  // Id 0 takes the first side that exists and that the bar allows, in the order top, bottom, left,
  // right: a bar for left or right goes left when both exist. A named side is used without asking
  // the bar's docking style.
  if (!nDockBarID)
    for (int i = 0; i < 4 && !target; ++i)
      if (m_dockBars[i] && (pBar->m_dwDockStyle & kSideAligns[i])) target = m_dockBars[i].get();
  if (!target || !target->m_hWnd) return;
  // Looked up now, because the steps below change the bar's floating style and its parent.
  CMiniDockFrameWnd* floatingFrame = pBar->IsFloating() ? DYNAMIC_DOWNCAST(CMiniDockFrameWnd, pBar->GetParentFrame()) : nullptr;
  if (pBar->m_pDockBar) pBar->m_pDockBar->RemoveBar(pBar);
  if (floatingFrame) floatingFrame->RemoveBar();
  pBar->m_dwStyle = (pBar->m_dwStyle & ~(CBRS_ALIGN_ANY | CBRS_FLOATING)) | target->AlignStyle();
  pBar->m_pDockSite = this;
  pBar->SetOwner(this);
  pBar->SetParent(target);
  target->AddBar(pBar);
  if (!pBar->m_pDockContext) {
    pBar->m_ownedContext = std::make_unique<CDockContext>(pBar);
    pBar->m_pDockContext = pBar->m_ownedContext.get();
  }
  pBar->m_pDockContext->m_pDockSite = this;
  pBar->m_pDockContext->m_uMRUDockID = target->GetDlgCtrlID();
  // Destroyed only after the bar has its new parent, since destroying a window also destroys its
  // children.
  if (floatingFrame) floatingFrame->DestroyWindow();
  RecalcLayout();
}

void CFrameWnd::FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle)
{
  if (!pBar || !pBar->m_hWnd || !m_hWnd) return;
  CMiniDockFrameWnd* floatingFrame = pBar->IsFloating() ? DYNAMIC_DOWNCAST(CMiniDockFrameWnd, pBar->GetParentFrame()) : nullptr;
  if (!floatingFrame) {
    CRuntimeClass* frameClass = m_pFloatingFrameClass ? m_pFloatingFrameClass : RUNTIME_CLASS(CMiniDockFrameWnd);
    // The class is set at run time, so the object made is checked to be a small dock frame before
    // use.
    CObject* made = frameClass->CreateObject();
    floatingFrame = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, made);
    if (!floatingFrame) {
      delete made;
      return;
    }
    // The small frame deletes itself when its window ends (PostNcDestroy).
    if (!floatingFrame->Create(this, dwStyle)) {
      if (floatingFrame->m_hWnd) floatingFrame->DestroyWindow();
      else delete floatingFrame;
      return;
    }
  }
  // Made before the dock bar is left, since the next step records that side in it.
  if (!pBar->m_pDockContext) {
    pBar->m_ownedContext = std::make_unique<CDockContext>(pBar);
    pBar->m_pDockContext = pBar->m_ownedContext.get();
  }
  if (pBar->m_pDockBar) {
    pBar->m_pDockContext->m_uMRUDockID = pBar->m_pDockBar->GetDlgCtrlID();
    pBar->m_pDockBar->RemoveBar(pBar);
  }
  // From dwStyle only the alignment bits are taken.
  pBar->m_dwStyle = (pBar->m_dwStyle & ~CBRS_ALIGN_ANY) | CBRS_FLOATING | (dwStyle & CBRS_ALIGN_ANY);
  pBar->m_pDockSite = this;
  pBar->m_pDockContext->m_pDockSite = this;
  pBar->m_pDockContext->m_ptMRUFloatPos = point;
  pBar->SetOwner(this);
  floatingFrame->AddBar(pBar);
  floatingFrame->SetWindowPos(nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // isHidden tells the bar's own state, whereas isVisible would also be false because of a parent
  // not yet shown.
  if (pBar->GetWidget() && !pBar->GetWidget()->isHidden()) floatingFrame->ShowWindow(SW_SHOWNA);
  RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL /*bDelay*/)
{
  if (!pBar || !pBar->m_hWnd) return;
  pBar->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
  if (pBar->IsFloating())
    if (CFrameWnd* floatingFrame = pBar->GetParentFrame()) floatingFrame->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
  RecalcLayout();
}

void CFrameWnd::ForgetBar(CControlBar* pBar)
{
  // Every side is asked, whatever the bar's own m_pDockBar says.
  for (auto& dock : m_dockBars)
    if (dock) dock->RemoveBar(pBar);
}

// Each side takes its strip from what the sides before it left. In an 800 x 600 area, a top side
// 30 high gets the full width, a left side 50 wide then runs from 30 to 600, and the client gets
// (50, 30, 800, 600).
void CFrameWnd::RecalcLayout(BOOL /*bNotify*/)
{
  QWidget* area = DockAreaWidget();
  // Moving the bars or the client can bring a size message and so a call back into here; the flag
  // stops that.
  if (m_inLayout || !area) return;
  m_inLayout = true;
  CRect r(0, 0, area->width(), area->height());
  for (int i = 0; i < 4; ++i) {
    CDockBar* dock = m_dockBars[i].get();
    if (!dock || !dock->m_hWnd) continue;
    if (dock->VisibleBarCount() == 0) {
      dock->ShowWindow(SW_HIDE);
      continue;
    }
    const CSize s = dock->CalcFixedLayout(TRUE, dock->IsHorizontal());
    CRect place;
    switch (i) {
      // The limits keep the remaining area from turning inside out: with 20 pixels of height left,
      // a 30-pixel side gets 20 and the rest is empty.
      case 0: place = CRect(r.left, r.top, r.right, std::min(r.bottom, r.top + s.cy)); r.top = place.bottom; break;
      case 1: place = CRect(r.left, std::max(r.top, r.bottom - s.cy), r.right, r.bottom); r.bottom = place.top; break;
      case 2: place = CRect(r.left, r.top, std::min(r.right, r.left + s.cx), r.bottom); r.left = place.right; break;
      default: place = CRect(std::max(r.left, r.right - s.cx), r.top, r.right, r.bottom); r.right = place.left; break;
    }
    dock->MoveWindow(&place, TRUE);
    dock->ShowWindow(SW_SHOWNA);
    dock->LayoutBars();
  }
  m_rectClientArea = r;
  RepositionClient(r);
  m_inLayout = false;
}

QWidget* CFrameWnd::DockAreaWidget() const { return GetWidget(); }

void CFrameWnd::RepositionClient(const CRect& rect)
{
  CWnd* client = GetDlgItem(AFX_IDW_PANE_FIRST);
  // Only a direct child is moved, since the rectangle is in this frame's coordinates.
  if (client && client->GetParent() == this) client->MoveWindow(&rect, TRUE);
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy)
{
  CWnd::OnSize(nType, cx, cy);
  // A minimized frame keeps its last layout.
  if (nType != SIZE_MINIMIZED) RecalcLayout();
}
