/*
 * Stretches one picture over the whole control and a second one over its filled part. The position
 * and picture setters store their values and invalidate an existing window; the next paint turns
 * the drawn position into pixels through BarWidth.
 */
#include "controls/custom/ProgressCtrlEx.h"

#include <cmath>

#include "platform/gui/DC.h"
#include "platform/gui/GdiPlus.h"

namespace {

std::unique_ptr<Gdiplus::Image> LoadProgressPicture(UINT id)
{
  Gdiplus::Image* image = nullptr;
  if (!id || !LoadImageFromResource(id, L"PNG", &image)) return nullptr;
  return std::unique_ptr<Gdiplus::Image>(image);
}

}  // namespace

CProgressCtrlEx::CProgressCtrlEx() = default;

CProgressCtrlEx::~CProgressCtrlEx()
{
  if (m_hWnd) DestroyWindow();
}

void CProgressCtrlEx::SetRange(int nLower, int nUpper)
{
  m_nLower = nLower;
  m_nUpper = nUpper;
}

void CProgressCtrlEx::SetPos(int nPos)
{
  if (nPos == m_nLastPos) return;
  // Moves by the difference only: after SetPos(30) and SetPosDirect(50), SetPos(40) draws 60.
  m_nDrawnPos += nPos - m_nLastPos;
  m_nLastPos = nPos;
  if (m_hWnd) Invalidate(TRUE);
}

void CProgressCtrlEx::SetPosDirect(int nPos)
{
  m_nDrawnPos = nPos;
  if (m_hWnd) Invalidate(TRUE);
}

void CProgressCtrlEx::SetImages(UINT uBackgroundId, UINT uBarId)
{
  m_pBackground = LoadProgressPicture(uBackgroundId);
  m_pBar = LoadProgressPicture(uBarId);
  if (m_hWnd) Invalidate(TRUE);
}

// Equal bounds have no fraction: no bar. A position outside the range gives an empty or a full bar.
int CProgressCtrlEx::BarWidth(int iClientWidth) const
{
  if (m_nUpper == m_nLower || iClientWidth <= 0) return 0;
  // A range of 0 to 200 with position 50 and a width of 90 gives 22.5, floored to 22. Working in
  // double also keeps far-apart bounds from overflowing an int.
  double f = ((double)m_nDrawnPos - m_nLower) / ((double)m_nUpper - m_nLower);
  if (!(f > 0)) return 0;
  if (f > 1) f = 1;
  return (int)std::floor(iClientWidth * f);
}

// TRUE reports the background as done, so nothing is filled before OnPaint and the bar does not
// flicker.
BOOL CProgressCtrlEx::OnEraseBkgnd(CDC*) { return TRUE; }

void CProgressCtrlEx::OnPaint(CDC* pDC)
{
  CRect rc;
  GetClientRect(&rc);
  Gdiplus::Graphics graphics(pDC);
  if (m_pBackground) graphics.DrawImage(m_pBackground.get(), rc.left, rc.top, rc.Width(), rc.Height());
  const int bar = BarWidth(rc.Width());
  if (m_pBar && bar > 0) graphics.DrawImage(m_pBar.get(), 0, 0, bar, rc.Height());
}
