/*
 * Keeps a centre point beside a linear gradient and turns a pixel's offset from that centre into a
 * gradient step; the constructors with parameters go through the matching setter.
 */
#include "controls/RadialGradient.h"

#include <cmath>

CRadialGradient::CRadialGradient() = default;
CRadialGradient::CRadialGradient(COLORREF start, COLORREF end, int steps, int x, int y, BOOL mirror)
{
  Set(start, end, steps, x, y, mirror);
}
CRadialGradient::CRadialGradient(COLORREF start, float red, float green, float blue, int x, int y, BOOL mirror)
{
  SetIncrements(start, red, green, blue, x, y, mirror);
}
void CRadialGradient::Set(COLORREF start, COLORREF end, int steps, int x, int y, BOOL mirror)
{
  m_gradient.Set(start, end, steps, mirror);
  m_x = x;
  m_y = y;
}
void CRadialGradient::SetIncrements(COLORREF start, float red, float green, float blue, int x, int y, BOOL mirror)
{
  m_gradient.SetIncrements(start, red, green, blue, mirror);
  m_x = x;
  m_y = y;
}
COLORREF CRadialGradient::GetColor(int x, int y) const
{
  const float dx = (float)(x - m_x);
  const float dy = (float)(y - m_y);
  // With centre (10, 10), pixel (13, 14) has offsets 3 and 4, so distance and step are 5.
  return m_gradient.GetColor((int)std::sqrt(dx * dx + dy * dy));
}
