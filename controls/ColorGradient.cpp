/*
 * Computes gradient colours directly from a step number, with no running sum, so rounding errors
 * do not build up. The setters store a start colour and a float increment per channel, and reset
 * the index. GetColor then takes one of two paths: a bounded one that repeats every steps + 1
 * colours, and an unbounded one, marked by INT_MAX in m_steps. Next and Current only apply the
 * stored index to it.
 */
#include "controls/ColorGradient.h"

#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

int Red(COLORREF c) { return (int)(c & 0xFF); }
int Green(COLORREF c) { return (int)((c >> 8) & 0xFF); }
int Blue(COLORREF c) { return (int)((c >> 16) & 0xFF); }

// Channel arithmetic wraps modulo 256 (negative values included).
COLORREF Compose(int r, int g, int b)
{
  return (COLORREF)((unsigned)(r & 0xFF) | ((unsigned)(g & 0xFF) << 8) | ((unsigned)(b & 0xFF) << 16));
}

int ScaleChannel(int channel, float factor)
{
  // The fraction is cut off and the sign of factor ignored. With factor 1.5, 100 gives 150 and 200
  // gives 300, capped to 255; uncapped, Compose would wrap 300 to 44.
  const int v = (int)((float)channel * std::fabs(factor));
  return v > 255 ? 255 : v;
}

COLORREF Scale(COLORREF c, float factor)
{
  return Compose(ScaleChannel(Red(c), factor), ScaleChannel(Green(c), factor), ScaleChannel(Blue(c), factor));
}

// An unbounded channel that runs up to 255 and folds back down (and back up at 0) when mirrored.
int FoldChannel(int v, bool mirror)
{
  if (!mirror) return v & 0xFF;
  v = std::abs(v);
  // Mirrored, 300 gives 255 - 44 = 211, while unmirrored it wraps to 44.
  return ((v / 256) % 2) ? 255 - (v % 256) : v % 256;
}

}  // namespace

CColorGradient::CColorGradient() { Set(0xFFFFFF, 0, 256, TRUE); }

CColorGradient::CColorGradient(COLORREF start, COLORREF end, int steps, BOOL mirror) { Set(start, end, steps, mirror); }

CColorGradient::CColorGradient(COLORREF start, float red, float green, float blue, BOOL mirror)
{
  SetIncrements(start, red, green, blue, mirror);
}

void CColorGradient::Set(COLORREF start, COLORREF end, int steps, BOOL mirror)
{
  m_start = start;
  m_end = end;
  m_mirror = mirror != FALSE;
  m_index = 0;
  // Handled apart because the increments below divide by steps.
  if (steps == 0) {
    // No step count: the gradient never reaches the end colour and stays at the start.
    m_steps = INT_MAX;
    m_red = m_green = m_blue = 0.0f;
    return;
  }
  m_steps = steps;
  m_red = (float)(Red(end) - Red(start)) / (float)steps;
  m_green = (float)(Green(end) - Green(start)) / (float)steps;
  m_blue = (float)(Blue(end) - Blue(start)) / (float)steps;
}

void CColorGradient::SetIncrements(COLORREF start, float red, float green, float blue, BOOL mirror)
{
  m_start = start;
  m_red = red;
  m_green = green;
  m_blue = blue;
  m_steps = INT_MAX;
  m_end = 0;
  m_index = 0;
  m_mirror = mirror != FALSE;
}

void CColorGradient::ScaleFrom(COLORREF start, float factor, int steps, BOOL mirror)
{
  Set(start, Scale(start, factor), steps, mirror);
}

void CColorGradient::ScaleTo(float factor, COLORREF end, int steps, BOOL mirror)
{
  Set(Scale(end, factor), end, steps, mirror);
}

COLORREF CColorGradient::GetColor(int i) const
{
  if (m_steps != INT_MAX) {
    // Both ends count as steps. White to black in 256 steps has period 257: step 256 is black, and
    // mirrored step 257 starts the way back with black again, whereas unmirrored it jumps to
    // white.
    const int period = m_steps + 1;
    const int j = i % period;
    const bool backward = m_mirror && ((i / period) % 2) != 0;
    const int dr = (int)((float)j * m_red);
    const int dg = (int)((float)j * m_green);
    const int db = (int)((float)j * m_blue);
    if (backward) return Compose(Red(m_end) - dr, Green(m_end) - dg, Blue(m_end) - db);
    return Compose(Red(m_start) + dr, Green(m_start) + dg, Blue(m_start) + db);
  }
  const int r = Red(m_start) + (int)((float)i * m_red);
  const int g = Green(m_start) + (int)((float)i * m_green);
  const int b = Blue(m_start) + (int)((float)i * m_blue);
  return Compose(FoldChannel(r, m_mirror), FoldChannel(g, m_mirror), FoldChannel(b, m_mirror));
}

// The index moves after the lookup, so the first call after a setter or Reset yields step 0.
COLORREF CColorGradient::Next() { return GetColor(m_index++); }

COLORREF CColorGradient::Current() const { return GetColor(m_index); }
