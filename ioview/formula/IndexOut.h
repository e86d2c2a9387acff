#pragma once
// T_IndexOut and T_IndexOutArray: the result of one formula run as the chart views, screening and alarms
// read it. One record per output line, `count` values per buffer (the run's bar count). A bar without a
// value holds FLT_MAX; a line whose run gave no valid bar holds 0.0 on every bar; the value FLT_EPSILON
// ("drawnull") marks a bar not to be drawn. Colours are 0x00BBGGRR, -1 for none.
//
// The array owns every buffer of every record; a deleted buffer goes to the formula engine's cache of the
// deleting thread, for the next run there. Made by ComputeFormula on the caller's thread and handed to the
// caller.

#include <cstdint>
#include <memory>
#include <vector>

#include "ioview/formula/FormulaBufferPool.h"
#include "platform/core/Map.h"
#include "platform/core/String.h"

struct T_IndexOut
{
  int count = 0;
  using Values = CFormulaBufferPool::Buffer;
  Values values;                     // count floats
  CString name;                      // as the formula wrote it (lower case), or " " for an unnamed line
  // Plain line: 0 line, 1 volstick, 2 stick, 3 circledot, 4 linestick, 5 crossdot, 6 colorstick,
  // 107 buycase, 108 sellcase. Drawing: 9 line, 10 polyline, 11 stick line, 12 icon, 13 text, 14 candle.
  int style = 0;
  int hide = 0;                      // 0, 15 "nodraw", 16 "notitle"
  int width = 1;                     // 0..7, plus 100 for "linedot"
  int colour = -1;
  int drawAttr = 65535;              // a candle drawing's attribute
  CString text;                      // the text a drawing carries
  Values values2;                    // stick lines and candles
  Values values3;                    // candles
  Values values4;                    // candles
};

struct T_IndexOutArray
{
  int lineCount = 0;
  std::vector<T_IndexOut> lines;  // lineCount records
  // Line name to record index; a later line of the same name replaces the earlier entry, so " " names the
  // last unnamed line.
  CMap<CString, const wchar_t*, int, int> m_aMapNameToIndex;  // 17 buckets
  // A copy of a kept run's records (CFormulaRunState): the serial of the run it holds, 0 for any other result.
  uint64_t m_keptRunSerial = 0;
};
