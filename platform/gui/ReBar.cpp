/*
 * Stacks child windows in rows across a parent and sizes itself to fit them. A vector of bands
 * keeps each child's style, minimum height and preferred width; every change to it ends in a
 * layout pass that moves the children and then fixes the bar's own height. A resize runs the same
 * pass, and a flag stops the nested pass that fixing the height can set off. Children are only
 * pointed to: nothing here deletes them.
 */
#include "platform/gui/ReBar.h"

#include <QWidget>

#include <algorithm>

#include "platform/gui/DC.h"
#include "platform/gui/SystemInfo.h"

BOOL CReBar::Create(CWnd* pParentWnd, DWORD /*dwCtrlStyle*/, DWORD dwStyle, UINT nID)
{
  if (!CWnd::CreateEx(0, nullptr, L"", dwStyle | WS_CHILD, CRect(0, 0, 100, 0), pParentWnd, nID)) return FALSE;
  SetBackgroundColor(GetSysColor(COLOR_3DFACE));
  LayoutBands();
  return TRUE;
}

int CReBar::InsertBand(int index, CWnd* child, UINT style, int minChildHeight, int preferredWidth)
{
  if (!child || !child->GetSafeHwnd()) return -1;
  if (child->GetParent() != this) child->SetParent(this);
  Band band;
  band.child = child;
  // The hidden bit is held back and applied through ShowBand below, so that the child window is
  // hidden along with its band.
  band.style = style & ~RBBS_HIDDEN;
  band.minHeight = std::max(0, minChildHeight);
  band.preferredWidth = preferredWidth;
  // An index out of range appends, so the returned index can differ from the one asked for.
  if (index < 0 || index > (int)m_bands.size()) index = (int)m_bands.size();
  m_bands.insert(m_bands.begin() + index, band);
  if (style & RBBS_HIDDEN) ShowBand(index, FALSE);
  LayoutBands();
  return index;
}

BOOL CReBar::DeleteBand(int index)
{
  if (index < 0 || index >= (int)m_bands.size()) return FALSE;
  CWnd* child = m_bands[index].child;
  m_bands.erase(m_bands.begin() + index);
  // The removed child is hidden but remains a child window of the bar.
  if (child && child->GetSafeHwnd()) child->ShowWindow(SW_HIDE);
  LayoutBands();
  return TRUE;
}

BOOL CReBar::GetBandStyle(int index, UINT& style) const
{
  if (index < 0 || index >= (int)m_bands.size()) return FALSE;
  style = m_bands[index].style;
  return TRUE;
}

BOOL CReBar::ShowBand(int index, BOOL show)
{
  if (index < 0 || index >= (int)m_bands.size()) return FALSE;
  Band& band = m_bands[index];
  if (show)
    band.style &= ~RBBS_HIDDEN;
  else
    band.style |= RBBS_HIDDEN;
  if (band.child && band.child->GetSafeHwnd()) band.child->ShowWindow(show ? SW_SHOW : SW_HIDE);
  LayoutBands();
  return TRUE;
}

BOOL CReBar::IsBandVisible(int index) const
{
  if (index < 0 || index >= (int)m_bands.size()) return FALSE;
  return (m_bands[index].style & RBBS_HIDDEN) ? FALSE : TRUE;
}

BOOL CReBar::SetBandMinHeight(int index, int minChildHeight)
{
  if (index < 0 || index >= (int)m_bands.size()) return FALSE;
  m_bands[index].minHeight = std::max(0, minChildHeight);
  LayoutBands();
  return TRUE;
}

BOOL CReBar::SetBandPreferredWidth(int index, int width)
{
  if (index < 0 || index >= (int)m_bands.size()) return FALSE;
  m_bands[index].preferredWidth = std::max(0, width);
  LayoutBands();
  return TRUE;
}

CWnd* CReBar::GetBandChild(int index) const
{
  if (index < 0 || index >= (int)m_bands.size()) return nullptr;
  return m_bands[index].child;
}

int CReBar::LayoutBands()
{
  QWidget* widget = GetWidget();
  // setFixedHeight below can resize the widget and come back here through OnSize; the nested call
  // just reports the current height.
  if (!widget || m_inLayout) return widget ? widget->height() : 0;
  m_inLayout = true;
  const int width = std::max(0, widget->width());
  // Rows: a band with RBBS_BREAK (and the first band) starts one.
  std::vector<std::vector<int>> rows;
  for (int i = 0; i < (int)m_bands.size(); ++i) {
    // The break is looked at before the hidden bit, so a hidden band with RBBS_BREAK still starts
    // a row for the visible bands after it.
    if (rows.empty() || (m_bands[i].style & RBBS_BREAK)) rows.emplace_back();
    if (!(m_bands[i].style & RBBS_HIDDEN)) rows.back().push_back(i);
  }
  int top = 0;
  for (const std::vector<int>& row : rows) {
    if (row.empty()) continue;
    int height = 0;
    for (int i : row) height = std::max(height, m_bands[i].minHeight);
    int left = 0;
    for (size_t k = 0; k < row.size(); ++k) {
      const Band& band = m_bands[row[k]];
      const bool last = k + 1 == row.size();
      // In a bar 600 wide, three bands with preferred widths 250, 0 and 0 get 250, 600 / 3 = 200
      // and the remaining 150. The clamp below keeps a band inside the bar, down to a width of 0.
      int cx = last ? width - left : (band.preferredWidth > 0 ? band.preferredWidth : width / (int)row.size());
      cx = std::max(0, std::min(cx, width - left));
      if (band.child && band.child->GetSafeHwnd()) band.child->MoveWindow(left, top, cx, height);
      left += cx;
    }
    top += height + 1;  // one line between rows
  }
  // Rows of 24 and 30 give 24 + 1 + 30 + 1 = 56.
  if (widget->height() != top || widget->minimumHeight() != top) widget->setFixedHeight(top);
  m_inLayout = false;
  Invalidate();
  return top;
}

void CReBar::OnSize(UINT nType, int cx, int cy)
{
  CWnd::OnSize(nType, cx, cy);
  LayoutBands();
}

void CReBar::OnPaint(CDC* pDC)
{
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(&rc, GetSysColor(COLOR_3DFACE));
  // The shadow line falls on the extra line that the last row adds to the height.
  pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, GetSysColor(COLOR_3DSHADOW));
}
