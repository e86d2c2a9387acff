#include "controls/ColorGradient.h"

#include <climits>

CColorGradient::CColorGradient() { Set(0xFFFFFF, 0, 256, TRUE); }
CColorGradient::CColorGradient(COLORREF start, COLORREF end, int steps, BOOL mirror) { Set(start, end, steps, mirror); }
CColorGradient::CColorGradient(COLORREF start, float r, float g, float b, BOOL mirror) { SetIncrements(start, r, g, b, mirror); }
void CColorGradient::Set(COLORREF start, COLORREF end, int steps, BOOL mirror)
{
  m_start = start;
  m_end = end;
  m_steps = steps ? steps : INT_MAX;
  m_mirror = mirror != FALSE;
  m_index = 0;
}
void CColorGradient::SetIncrements(COLORREF start, float r, float g, float b, BOOL mirror)
{
  m_start = start;
  m_red = r;
  m_green = g;
  m_blue = b;
  m_steps = INT_MAX;
  m_end = 0;
  m_index = 0;
  m_mirror = mirror != FALSE;
}
void CColorGradient::ScaleFrom(COLORREF start, float, int steps, BOOL mirror) { Set(start, start, steps, mirror); }
void CColorGradient::ScaleTo(float, COLORREF end, int steps, BOOL mirror) { Set(end, end, steps, mirror); }
COLORREF CColorGradient::GetColor(int) const { return m_start; }
COLORREF CColorGradient::Next() { return GetColor(m_index++); }
COLORREF CColorGradient::Current() const { return GetColor(m_index); }
