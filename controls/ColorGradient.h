#pragma once
// CColorGradient: a sequence of colours from a start colour towards an end colour in a number of steps
// (or by fixed increments per channel), one colour per call, optionally running back and forth
// (mirrored). Gradient backgrounds are painted with it one pixel row at a time.
//
// A plain value; used on the UI thread by whoever declares it.

#include "platform/core/WinTypes.h"

class CColorGradient
{
public:
  // White to black in 256 steps, mirrored.
  CColorGradient();
  CColorGradient(COLORREF start, COLORREF end, int steps, BOOL mirror);
  CColorGradient(COLORREF start, float redIncrement, float greenIncrement, float blueIncrement, BOOL mirror);

  // Steps 0 .. steps run from start to end; a step count of 0 means unbounded (the increments are then
  // 0: the gradient stays at the start colour).
  void Set(COLORREF start, COLORREF end, int steps, BOOL mirror);
  // Unbounded: every step changes each channel by its increment.
  void SetIncrements(COLORREF start, float red, float green, float blue, BOOL mirror);
  // End colour = start colour with each channel times |factor| (capped at 255); then as Set.
  void ScaleFrom(COLORREF start, float factor, int steps, BOOL mirror);
  // Start colour = end colour with each channel times |factor| (capped at 255); then as Set.
  void ScaleTo(float factor, COLORREF end, int steps, BOOL mirror);

  // The colour of step i (any i, negative ones included).
  COLORREF GetColor(int i) const;
  // The colour of the current step; the index then moves on by one.
  COLORREF Next();
  // The colour of the current step, without moving on.
  COLORREF Current() const;
  void Reset() { m_index = 0; }
  void SetMirror(BOOL mirror) { m_mirror = mirror != FALSE; }

  COLORREF GetStart() const { return m_start; }
  COLORREF GetEnd() const { return m_end; }
  int GetSteps() const { return m_steps; }
  int GetIndex() const { return m_index; }

private:
  COLORREF m_start = 0;
  COLORREF m_end = 0;
  int m_steps = 0;  // INT_MAX: unbounded
  float m_red = 0;
  float m_green = 0;
  float m_blue = 0;
  int m_index = 0;
  bool m_mirror = false;
};
