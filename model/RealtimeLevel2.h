#pragma once
// CRealtimeLevel2: the broker queues of one merchandise's order book (level 2), as the level-2 answer
// and push carry them and as the merchandise keeps them. Runs on the UI thread; the link library builds
// received records on its own threads.
//
// Each side is laid out level by level: the broker entries of a level, then that level's marker.

#include "model/MsTime.h"
#include "platform/core/Array.h"
#include "platform/core/String.h"

// One entry of a broker queue: a level marker (type 1, value = level number) or a broker (value
// identifies the broker).
struct T_BrokerNode
{
  int m_iValue = 0;
  int m_iType = -1;

  bool IsLevelMarker() const { return m_iType == 1; }
  friend bool operator==(const T_BrokerNode&, const T_BrokerNode&) = default;
};

typedef CArray<T_BrokerNode, const T_BrokerNode&> CBrokerNodeArray;

class CRealtimeLevel2
{
public:
  CRealtimeLevel2() = default;
  CRealtimeLevel2(const CRealtimeLevel2&) = default;
  // Copies market, code and both sides; the stamp and the state stay.
  CRealtimeLevel2& operator=(const CRealtimeLevel2& other);

  // Time 0, market -1, empty code, state 3, both sides empty.
  void Clear();
  // Takes the received market, code, stamp and state, then merges both sides (kind 0), the buy side
  // (kind 1) or the sell side (kind 2) level by level; another kind merges nothing.
  void Update(const CRealtimeLevel2& received, int kind);

  // Replaces, level by level, the groups of held that incoming names; see the .cpp for the grouping.
  static void MergeSide(CBrokerNodeArray& held, const CBrokerNodeArray& incoming);

  CMsTime m_TimeCurrent;
  int m_iMarketId = -1;
  CString m_StrCode;
  int m_iState = 0;                  // 0 both sides, 1 buy side only, 2 sell side only; 3 after Clear
  CBrokerNodeArray m_aBrokerQueue1;  // buy side
  CBrokerNodeArray m_aBrokerQueue2;  // sell side
};
