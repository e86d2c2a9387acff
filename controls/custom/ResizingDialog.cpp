/*
 * Moves or stretches registered controls by the change in the dialog's client size, and holds the
 * window at or above its creation size. OnCreate records the minimum, each OnSize compares with
 * the size recorded by the one before, and OnDestroy clears both.
 */
#include "controls/custom/ResizingDialog.h"

CResizingDialog::CResizingDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : CDialog(nIDTemplate, pParentWnd), m_nTemplateId(nIDTemplate)
{
}

CResizingDialog::~CResizingDialog()
{
  if (m_hWnd) DestroyWindow();
}

void CResizingDialog::AddControl(UINT nID, UINT nFlags)
{
  if ((nFlags & 0xFFFF) == 0) return;
  // Flags go in the high word and the id in the low one: id 1001 (0x3E9) with flags 5 is stored as
  // 0x000503E9.
  m_aControls.Add(((DWORD)nFlags << 16) | (nID & 0xFFFF));
}

BOOL CResizingDialog::OnInitDialog()
{
  CDialog::OnInitDialog();
  // FALSE keeps the dialog manager from setting the default focus.
  return FALSE;
}

int CResizingDialog::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (CDialog::OnCreate(lpCreateStruct) == -1) return -1;
  // This is the outer window size, the same measure that ptMinTrackSize uses.
  m_iMinWidth = lpCreateStruct->cx;
  m_iMinHeight = lpCreateStruct->cy;
  return 0;
}

void CResizingDialog::OnSize(UINT nType, int cx, int cy)
{
  CDialog::OnSize(nType, cx, cy);
  const int dx = cx - m_iLastWidth;
  const int dy = cy - m_iLastHeight;
  // Minimising (0 x 0) moves nothing: it only records, and the restore after it records again, so the
  // controls stay where they were (applied, the minimise would move them by the whole size and the restore
  // would never move them back).
  if (m_iLastWidth != 0 && nType != SIZE_MINIMIZED && (cx != 0 || cy != 0)) {
    m_bResized = TRUE;
    for (INT_PTR i = 0; i < m_aControls.GetSize(); ++i) {
      const DWORD entry = m_aControls[i];
      const UINT flags = entry >> 16;
      CWnd* control = GetDlgItem((int)(entry & 0xFFFF));
      if (!control) continue;
      CRect rc;
      control->GetWindowRect(&rc);
      ScreenToClient(&rc);
      // On each axis growing wins over moving. A client width going from 400 to 460 adds 60 to the
      // right edge, or shifts the control by 60.
      if (flags & RESIZE_GROW_WIDTH)
        rc.right += dx;
      else if (flags & RESIZE_MOVE_RIGHT)
        rc.OffsetRect(dx, 0);
      if (flags & RESIZE_GROW_HEIGHT)
        rc.bottom += dy;
      else if (flags & RESIZE_MOVE_DOWN)
        rc.OffsetRect(0, dy);
      control->MoveWindow(&rc, TRUE);
    }
  }
  m_iLastWidth = cx;
  m_iLastHeight = cy;
}

LRESULT CResizingDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  // This message can arrive before OnCreate has recorded a size; the base class answers it then.
  if (message == WM_GETMINMAXINFO && m_iMinWidth != 0 && lParam) {
    auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
    info->ptMinTrackSize.x = m_iMinWidth;
    info->ptMinTrackSize.y = m_iMinHeight;
    return 0;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

void CResizingDialog::OnDestroy()
{
  // A window created again from this object starts with a plain recording of its size; the
  // registered controls stay.
  m_iMinWidth = m_iMinHeight = 0;
  m_iLastWidth = m_iLastHeight = 0;
  m_bResized = FALSE;
  CDialog::OnDestroy();
}
