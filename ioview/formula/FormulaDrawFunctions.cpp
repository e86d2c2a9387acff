// The drawing functions: straight lines through two chart points (beeline, radial, wirebar), segments
// between signalled bars (drawline), polylines, sticks, icons, texts and candles. Each writes its result
// with a drawing kind, its points and, for some, a text, an attribute or a second value per bar; the
// engine's entry (ComputeFormula) turns them into drawing records. Numbers in texts are printed in the C
// locale, whatever locale the application runs in.

#include <algorithm>
#include <charconv>
#include <string>

#include "ioview/formula/ExtFuncFrame.h"
#include "ioview/formula/FormulaExtFunctions.h"
#include "ioview/formula/FormulaNumber.h"

namespace formula {

std::wstring FormatFixed(double value, int decimals)
{
  char buffer[512];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  if (ec != std::errc()) return L"0";
  return std::wstring(buffer, end);
}

namespace {

// The largest first valid bar of the call's arguments.
int Start(const T_ExtFuncFrame& f)
{
  int m = 0;
  for (int k = 0; k < T_ExtFuncFrame::kMaxArgs && f.args[k].line; ++k) m = std::max(m, f.args[k].b);
  return m;
}

inline float AtOwnFirst(const ARRAY_BE& a) { return a.line[a.b]; }

void AddPoint(ARRAY_BE& r, int bar, float value, const std::wstring& text = std::wstring())
{
  LooseValue p;
  p.bar = bar;
  p.value = value;
  if (!text.empty()) p.text = CString(text);
  r.points.Add(p);
}

// beeline, radial and wirebar: the line through P1 at the bar of the date and time and P2 NB bars later.
int StraightLine(const CFormularComputeParent& run, T_ExtFuncFrame& f, bool fromFirstPoint)
{
  const int64_t i1 = run.BarIndexFromDateTime(f, 0);
  const int64_t i2 = i1 + TruncToInt(AtOwnFirst(f.args[3]));
  const double p1 = AtOwnFirst(f.args[2]);
  const double p2 = AtOwnFirst(f.args[4]);
  int64_t start = std::max(f.args[2].b, f.args[4].b);
  if (fromFirstPoint) start = std::max(start, i1);
  for (int64_t i = start; i < f.count; ++i)
    f.result.line[i] = i2 != i1 ? (float)((p2 - p1) * (double)(i - i2) / (double)(i2 - i1) + p2) : (float)p2;
  f.result.b = (int)std::min<int64_t>(start, f.count);
  return 0;
}

// polyline, drawicon and drawtext: the line is P, a point wherever C signals.
void SignalPoints(T_ExtFuncFrame& f, int start)
{
  const float* c = f.args[0].line;
  const float* p = f.args[1].line;
  for (int i = start; i < f.count; ++i) {
    f.result.line[i] = p[i];
    if (c[i] > 0.0f) AddPoint(f.result, i, p[i]);
  }
  f.result.b = start;
}

// drawkline and drawkline2: a point per bar carrying the four prices as text.
void Candles(T_ExtFuncFrame& f, int decimals)
{
  const int start = Start(f);
  for (int i = start; i < f.count; ++i) {
    std::wstring text;
    for (int k = 0; k < 4; ++k) {
      if (k) text += L',';
      text += FormatFixed(f.args[k].line[i], decimals);
    }
    AddPoint(f.result, i, 0.0f, text);
  }
  f.result.kind = 6;
}

}  // namespace

int ExtBeeline(const CFormularComputeParent& run, T_ExtFuncFrame& f) { return StraightLine(run, f, false); }
int ExtRadial(const CFormularComputeParent& run, T_ExtFuncFrame& f) { return StraightLine(run, f, false); }
int ExtWirebar(const CFormularComputeParent& run, T_ExtFuncFrame& f) { return StraightLine(run, f, true); }

// Segments: a start point where C1 signals, an end point at the next C2 signal, and so on.
int ExtDrawLine(const CFormularComputeParent&, T_ExtFuncFrame& f)
{
  const int start = Start(f);
  const float* c1 = f.args[0].line;
  const float* p1 = f.args[1].line;
  const float* c2 = f.args[2].line;
  const float* p2 = f.args[3].line;
  f.result.text = CString(std::to_wstring(TruncToInt(f.args[4].line[start])));
  bool open = false;
  for (int i = start; i < f.count; ++i) {
    f.result.line[i] = p1[i] >= p2[i] ? p1[i] : p2[i];
    if (!open && c1[i] > 0.0f) {
      AddPoint(f.result, i, p1[i]);
      open = true;
    } else if (open && c2[i] > 0.0f) {
      AddPoint(f.result, i, p2[i]);
      open = false;
    }
  }
  f.result.kind = 1;
  f.result.b = start;
  return 0;
}

int ExtPolyline(const CFormularComputeParent&, T_ExtFuncFrame& f)
{
  SignalPoints(f, Start(f));
  f.result.kind = 2;
  return 0;
}

// Sticks from P1 (the points, where C signals) to P2 (the line), width W per bar; the text holds the
// width and the stick style E mod 10 ("0.80 1").
int ExtStickLine(const CFormularComputeParent&, T_ExtFuncFrame& f)
{
  const int start = Start(f);
  const float* c = f.args[0].line;
  const float* p1 = f.args[1].line;
  const float* p2 = f.args[2].line;
  const float* w = f.args[3].line;
  f.result.text = CString(FormatFixed(w[start], 2) + L" " + std::to_wstring(TruncToInt(f.args[4].line[start]) % 10));
  if (f.result.extra.empty()) f.result.extra.assign((size_t)f.count, 0.0f);
  for (int i = start; i < f.count; ++i) {
    f.result.line[i] = p2[i];
    f.result.extra[(size_t)i] = w[i];
    if (c[i] > 0.0f) AddPoint(f.result, i, p1[i]);
  }
  f.result.kind = 3;
  f.result.b = start;
  return 0;
}

int ExtDrawIcon(const CFormularComputeParent&, T_ExtFuncFrame& f)
{
  const int start = Start(f);
  f.result.text = CString(std::to_wstring(TruncToInt(f.args[2].line[start])));
  SignalPoints(f, start);
  f.result.kind = 4;
  return 0;
}

int ExtDrawText(const CFormularComputeParent&, T_ExtFuncFrame& f)
{
  const int start = Start(f);
  f.result.text = f.args[2].kind == 5 ? f.args[2].text : CString();
  f.result.text.MakeUpper();
  SignalPoints(f, start);
  f.result.kind = 5;
  return 0;
}

int ExtDrawKLine(const CFormularComputeParent&, T_ExtFuncFrame& f)
{
  Candles(f, 4);
  f.result.drawAttr = 65535;
  return 0;
}

int ExtDrawKLine2(const CFormularComputeParent&, T_ExtFuncFrame& f)
{
  Candles(f, 2);
  f.result.drawAttr = TruncToInt(f.args[4].line[Start(f)]);
  return 0;
}

}  // namespace formula
