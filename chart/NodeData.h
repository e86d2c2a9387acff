#pragma once
// CNodeData and CNodeDrawerData: one node of a chart series and the drawing record a curve prepares for it.
//
// Both are plain records: trivially copyable, copied whole and moved between arrays with block copies, never
// owning anything. A node id is the bar time as 64-bit CGmtTime seconds (model/GmtTime.h) for time series, or a
// sequence number; ids ascend within a sequence and are compared as signed 64-bit values everywhere.
// CNodeData has no padding bytes (the reserved word fills the tail), so two node arrays can be compared with one
// block compare.
//
// Used on the UI thread only.

#include <cstdint>
#include <type_traits>

#include "platform/core/WinTypes.h"

class CNodeData
{
public:
  // Flag bits of m_iFlag.
  enum : int32_t
  {
    KEmpty = 0x1,        // no value: not drawn, left out of value ranges; a line breaks here unless KBridge
    KBridge = 0x2,       // on an empty node: a line runs on over the node as if it were the previous valid one
    KFiller = 0x4,       // not a real bar; leading fillers are not drawn by curves placed by id
    KBreakAfter = 0x10,  // a line ends after this node and starts anew at the next one
    KNoRange = 0x20,     // left out of value ranges (also set on a drawing record that could not be placed)
  };

  // No colour of its own, and the three colour classes the indicator drawer resolves.
  static constexpr COLORREF KNoColor = 0xFF000000;
  static constexpr COLORREF KColorClass1 = 0xFF000001;
  static constexpr COLORREF KColorClass2 = 0xFF000002;
  static constexpr COLORREF KColorClass3 = 0xFF000003;

  CNodeData() { Init(true, true); }

  // Clears the eight values and the colour; the id and the flags only when asked.
  void Init(bool bResetId, bool bResetFlag);
  void Copy(const CNodeData& node) { *this = node; }
  void Clear() { *this = CNodeData(); }

  // Largest and smallest of open, close, high and low (in that order; a later equal value does not replace).
  float GetMaxPrice() const;
  float GetMinPrice() const;

  bool operator==(const CNodeData& other) const = default;

  // The bar time in seconds (UTC) or a sequence number; 64 bits wide, since 32 would wrap bar times from 2038
  // negative and break the ascending order the id searches rely on (corrupted data).
  int64_t m_iID = 0;
  float m_fOpen = 0.0f;
  float m_fClose = 0.0f;  // also the value of single-value curves
  float m_fHigh = 0.0f;
  float m_fLow = 0.0f;
  float m_fAvg = 0.0f;
  float m_fVolume = 0.0f;
  float m_fAmount = 0.0f;
  float m_fHold = 0.0f;
  int32_t m_iFlag = 0;
  int32_t m_bNodeColor = 0;  // non-zero: m_clrNode is the node's own colour or colour class
  COLORREF m_clrNode = KNoColor;
  int32_t m_iReserved = 0;  // keeps the record free of padding
};

static_assert(std::is_trivially_copyable_v<CNodeData>);
static_assert(sizeof(CNodeData) == sizeof(int64_t) + 8 * sizeof(float) + 4 * sizeof(int32_t),
              "CNodeData must have no padding");

// The drawing record of one node: the node as it was when the record was made, its pixel positions (view-client
// coordinates) and a few words of the curve. A y of -1 in all eight y words marks a node that could not be placed.
class CNodeDrawerData : public CNodeData
{
public:
  CNodeDrawerData() = default;
  explicit CNodeDrawerData(const CNodeData& node) : CNodeData(node) {}

  // The x extent of the bar body: three quarters of the node's width, centred on m_iX; a node 2 or 3 pixels wide
  // gives left = m_iX and right = m_iX - 1 (an empty body), narrower nodes a single column.
  void GetBarRange(int& left, int& centre, int& right) const;

  int32_t m_iColorIndex = 0;  // ordinal of the curve among the auto-coloured curves drawn before it
  int32_t m_iCurveParam = 0;  // the curve's draw parameter
  int32_t m_iNodeIndex = 0;   // index of the node in its sequence
  int32_t m_iX = 0;           // centre x of the bar
  int32_t m_iXLeft = 0;
  int32_t m_iXRight = 0;
  int32_t m_iYOpen = 0;
  int32_t m_iYClose = 0;  // the point of single-value curves
  int32_t m_iYHigh = 0;
  int32_t m_iYLow = 0;
  int32_t m_iYAvg = 0;
  int32_t m_iYAmount = 0;
  int32_t m_iYVolume = 0;
  int32_t m_iYHold = 0;
  int32_t m_bRise = 0;  // 1 rising bar, 0 falling bar
};

static_assert(std::is_trivially_copyable_v<CNodeDrawerData>);
