#pragma once
// CNodeData: one node of a chart's node sequence: an id (for time series the bar time in seconds as the
// model holds it, a 64-bit CGmtTime count), eight values (open, close, high, low, average, volume, amount,
// open interest), flag bits, a node-colour switch and a colour. Plain data: copied word for word, never
// owning anything. The chart engine builds on this record.

#include <cstdint>

#include "platform/core/WinTypes.h"

class CNodeData
{
public:
  enum
  {
    KEmpty = 0x1,       // no value: not drawn, out of value ranges
    KBridge = 0x2,      // an empty node a line continues over
    KFiller = 0x4,      // not a real bar; left out when the first and last real bar are looked for
    KBreakAfter = 0x10, // a line ends after this node
    KNoRange = 0x20,    // left out of value ranges
  };
  static constexpr COLORREF KNoColor = 0xFF000000;

  void Clear() { *this = CNodeData(); }

  int64_t m_iID = 0;
  float m_fOpen = 0;
  float m_fClose = 0;
  float m_fHigh = 0;
  float m_fLow = 0;
  float m_fAvg = 0;
  float m_fVolume = 0;
  float m_fAmount = 0;
  float m_fHold = 0;
  int32_t m_iFlag = 0;
  int32_t m_bNodeColor = 0;
  COLORREF m_clrNode = KNoColor;
};
