#pragma once
// CFormulaRunState: what the runs of one formula over one merchandise keep between them, so that a run over
// bars that extend the previous run's bars (one bar more, or the last bar changed) computes only from the
// previous run's last bar on. It holds, per step of the compiled program, the step's values over every bar
// and the running state its function needs to go on (the previous smoothed value, a running sum, a counter),
// the data and constant columns, and the result records handed to the caller.
//
// Which path a run takes is decided by ComputeFormulaKept (ComputeFormula.h): a different formula text,
// other parameters, another merchandise, fewer bars or earlier bars that differ make a full run. A step
// whose function looks at later bars or at the whole range (zig, peak, backset, a period that is a series,
// the extended functions, the bars-to-the-end count) is computed over all bars, and so is every step that
// reads it; the results are bit for bit those of a full run.
//
// One state per chart indicator (or alarm, or screening condition); used by one thread at a time.

#include <cstdint>
#include <memory>
#include <vector>

#include "ioview/formula/FormulaTokens.h"
#include "ioview/formula/IndexOut.h"
#include "model/KLine.h"
#include "platform/core/String.h"

class CFormularCompute;

class CFormulaRunState
{
public:
  CFormulaRunState() = default;
  CFormulaRunState(const CFormulaRunState&) = delete;
  CFormulaRunState& operator=(const CFormulaRunState&) = delete;

  // Forgets everything: the next run is a full run. A caller whose bars were replaced other than by
  // appending or changing the last bar (a new history, another weighting) calls it.
  void Reset();

  // What the last run did: whether it went on from the previous run, the first bar it computed, and the
  // bars computed by all its steps together (a full run of s steps over n bars computes about s * n).
  bool LastRunWentOn() const { return m_lastWentOn; }
  int LastRunFirstBar() const { return m_lastFirstBar; }
  int64_t LastBarsComputed() const { return m_lastBarsComputed; }
  // The result records of the last run (null after a failed run or before the first).
  const T_IndexOutArray* GetResult() const { return m_result.get(); }
  // A number no other successful run in the process had (0 before the first and after a reset): a caller that
  // keeps a copy of the result notes it, and the next run that went on from this one changed the result only
  // from each line's first written bar on (T_Line::written).
  uint64_t LastRunSerial() const { return m_lastRunSerial; }

  // ---- For the engine and the door ----
  // A value column kept over runs: capacity floats, the first `filled` of them computed.
  struct T_Column
  {
    std::unique_ptr<float[]> values;
    int capacity = 0;
    int filled = 0;
    // Makes room for count floats, keeping the values (new room zeroed); capacity grows with headroom.
    float* Reserve(int count);
  };
  // One step of the program: its result column, its range, and the running state after bar savedBar.
  struct T_Step
  {
    T_Column column;
    int b = 0;
    int e = -1;
    bool valid = false;
    int savedBar = -1;
    double saved[4] = {0, 0, 0, 0};
  };
  // One result line as the door last converted it.
  struct T_Line
  {
    int b = 0;
    int e = -1;
    int capacity = 0;
    bool plain = false;
    // The first bar the last run wrote into the line's values: those before it are the previous run's, untouched
    // (0 when the line was written whole or converted anew).
    int written = 0;
  };

  std::vector<T_Step> steps;
  std::vector<T_Column> dataColumns;
  std::vector<std::pair<uint32_t, T_Column>> constColumns;
  std::vector<T_Line> lines;
  // The bar records made from the K-lines (for sar and the extended functions), the first barsFilled made.
  std::vector<T_FormulaBar> bars;
  int barsFilled = 0;

  // The key of the kept values.
  bool ready = false;
  std::wstring text;
  std::vector<CString> paramNames;
  std::vector<float> paramValues;
  const void* merch = nullptr;
  int barCount = 0;
  // Bars of the previous run compared with the new bars before a run goes on: a spread of earlier bars
  // (the first among them) and the last one but one; the last bar itself may change.
  std::vector<std::pair<int, CKLine>> samples;

  std::unique_ptr<T_IndexOutArray> m_result;
  // The compute object of the previous run: a run that goes on runs it again (no set-up, no compile).
  std::shared_ptr<CFormularCompute> m_compute;
  bool m_lastWentOn = false;
  int m_lastFirstBar = 0;
  int64_t m_lastBarsComputed = 0;
  uint64_t m_lastRunSerial = 0;
  // The next serial for a successful run.
  static uint64_t NextRunSerial();
};
