/*
 * Puts a check box on a static frame and switches dialog controls with it. Init must run first: it
 * measures the frame, creates the box and records candidate control ids. Clicks arrive in
 * OnCommand and code calls in SetCheck; both end in EnableControls, which looks ids up afresh each
 * time.
 */
#include "controls/CheckStatic.h"

#include <algorithm>

#include "platform/gui/ClientDC.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/EnumChildWindows.h"

CCheckStatic::~CCheckStatic()
{
  if (m_hWnd) DestroyWindow();
}

void CCheckStatic::Init()
{
  if (!m_hWnd) return;
  GetWindowRect(&m_rectFrame);
  ScreenToClient(&m_rectFrame);
  CString caption;
  GetWindowText(caption);
  // The box now shows the caption, so the frame must not draw it as well.
  SetWindowText(L"");
  CSize extent;
  {
    CClientDC dc(this);
    // Measured in the frame's own font, since the box is given that font too.
    CFont* old = dc.SelectObject(GetFont());
    extent = dc.GetTextExtent(caption);
    dc.SelectObject(old);
  }
  const int height = std::max((int)extent.cy, 20);
  // A text 60 wide and 16 high gives a box 80 wide and 20 high.
  const CRect box(m_rectFrame.left + 10, m_rectFrame.top, m_rectFrame.left + extent.cx + 30, m_rectFrame.top + height);
  if (!m_checkBox.m_hWnd && m_checkBox.Create(caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_CHECKBOX, box, this, CHECK_BOX_ID)) {
    m_checkBox.SetFont(GetFont(), FALSE);
    m_checkBox.SetCheck(BST_CHECKED);
  }
  // The dialog's tab order walked backwards from the frame comes round to every tab stop of the dialog.
  m_aCollected.clear();
  CWnd* dialog = GetParent();
  if (!dialog) return;
  platform::ForEachChildWindow(dialog->m_hWnd, [&](HWND h) {
    CWnd* w = CWnd::FromHandle(h);
    // Controls hidden or disabled at this moment are not collected. The check box is a child of
    // the frame, not of the dialog, so it cannot disable itself.
    const bool tabStop = w && w->GetParent() == dialog && (w->GetStyle() & WS_TABSTOP) && (w->GetStyle() & WS_VISIBLE) &&
                         w->IsWindowEnabled();
    const int id = tabStop ? w->GetDlgCtrlID() : 0;
    if (tabStop && std::find(m_aCollected.begin(), m_aCollected.end(), id) == m_aCollected.end()) m_aCollected.push_back(id);
    return true;
  });
}

int CCheckStatic::AddControl(int iCtrlId)
{
  m_aListed.push_back(iCtrlId);
  return (int)m_aListed.size();
}

void CCheckStatic::SetCheck(int iState)
{
  if (m_checkBox.m_hWnd) m_checkBox.SetCheck(iState);
  EnableControls(iState);
}

void CCheckStatic::EnableControls(int iState)
{
  CWnd* dialog = GetParent();
  if (!dialog) return;
  const BOOL enable = iState != 0;
  // A single listed id switches off the test by position.
  if (!m_aListed.empty()) {
    for (int id : m_aListed)
      if (CWnd* control = dialog->GetDlgItem(id)) control->EnableWindow(enable);
    return;
  }
  for (int id : m_aCollected) {
    CWnd* control = dialog->GetDlgItem(id);
    if (!control) continue;
    CRect rc;
    control->GetWindowRect(&rc);
    ScreenToClient(&rc);
    if (m_rectFrame.PtInRect(rc.TopLeft()) && m_rectFrame.PtInRect(rc.BottomRight())) control->EnableWindow(enable);
  }
}

BOOL CCheckStatic::OnCommand(WPARAM wParam, LPARAM lParam)
{
  if (wParam != CHECK_BOX_ID) return CStatic::OnCommand(wParam, lParam);
  // BS_CHECKBOX does not toggle itself on a click, so the new state is set here.
  const int state = m_checkBox.GetCheck() == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
  m_checkBox.SetCheck(state);
  EnableControls(state);
  return TRUE;
}
