#pragma once
// T_ExtFuncFrame: the call frame of one extended-function call. CFormularComputeParent::CallExtFunction
// builds it: every argument of the call in its own buffer of `count` floats (args[0] the first argument
// of the formula text), the entry after the last argument with a null line, and a result whose line is a
// zeroed buffer of `count` floats. The function writes result.line from a first bar to the last bar and
// sets result.b (drawings also kind, text, points, extra, drawAttr); the dispatcher sets result.e.
//
// Lives for one call, on the run's thread.

#include "ioview/formula/ArrayBe.h"
#include "ioview/formula/FormulaTokens.h"

struct T_ExtFuncFrame
{
  static constexpr int kMaxArgs = 10;

  int count = 0;                       // bars of the run
  const T_FormulaBar* bars = nullptr;  // the run's input records, oldest first
  ARRAY_BE args[kMaxArgs];
  ARRAY_BE result;
  int periodCode = -1;                 // the compute object's period code
};
