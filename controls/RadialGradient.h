#pragma once
// CRadialGradient: the colour of a pixel by its distance from a centre point, taken from a
// CColorGradient (the distance, truncated, is the step).
//
// A plain value; used on the UI thread by whoever declares it.

#include "controls/ColorGradient.h"

class CRadialGradient
{
public:
  // White to black in 256 steps, mirrored, centre (0, 0).
  CRadialGradient();
  CRadialGradient(COLORREF start, COLORREF end, int steps, int x, int y, BOOL mirror);
  CRadialGradient(COLORREF start, float red, float green, float blue, int x, int y, BOOL mirror);

  void Set(COLORREF start, COLORREF end, int steps, int x, int y, BOOL mirror);
  void SetIncrements(COLORREF start, float red, float green, float blue, int x, int y, BOOL mirror);

  COLORREF GetColor(int x, int y) const;

private:
  int m_x = 0;
  int m_y = 0;
  CColorGradient m_gradient;
};
