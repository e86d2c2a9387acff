#include "model/RealtimeLevel2.h"

#include <map>
#include <vector>

CRealtimeLevel2& CRealtimeLevel2::operator=(const CRealtimeLevel2& other)
{
  if (this != &other) {
    m_iMarketId = other.m_iMarketId;
    m_StrCode = other.m_StrCode;
    m_aBrokerQueue1.Copy(other.m_aBrokerQueue1);
    m_aBrokerQueue2.Copy(other.m_aBrokerQueue2);
  }
  return *this;
}

void CRealtimeLevel2::Clear()
{
  m_TimeCurrent = CMsTime();
  m_iMarketId = -1;
  m_StrCode.Empty();
  m_iState = 3;
  m_aBrokerQueue1.RemoveAll();
  m_aBrokerQueue2.RemoveAll();
}

void CRealtimeLevel2::Update(const CRealtimeLevel2& received, int kind)
{
  m_iMarketId = received.m_iMarketId;
  m_StrCode = received.m_StrCode;
  m_TimeCurrent = received.m_TimeCurrent;
  m_iState = received.m_iState;
  if (kind == 0 || kind == 1) MergeSide(m_aBrokerQueue1, received.m_aBrokerQueue1);
  if (kind == 0 || kind == 2) MergeSide(m_aBrokerQueue2, received.m_aBrokerQueue2);
}

namespace {

typedef std::map<int, std::vector<T_BrokerNode>> LevelGroups;

// Cuts a side into its levels: a marker closes the brokers collected before it as the group of its
// level (a later group of the same level wins). Brokers after the last marker form the next level when
// the side ends with a broker of type 0; otherwise they are dropped.
LevelGroups GroupByLevel(const CBrokerNodeArray& side)
{
  LevelGroups groups;
  std::vector<T_BrokerNode> collected;
  int lastLevel = 0;
  for (const T_BrokerNode& node : side) {
    if (node.IsLevelMarker()) {
      groups[node.m_iValue] = std::move(collected);
      collected.clear();
      lastLevel = node.m_iValue;
    } else {
      collected.push_back(node);
    }
  }
  if (side.GetSize() > 0 && side[side.GetSize() - 1].m_iType == 0) groups[lastLevel + 1] = std::move(collected);
  return groups;
}

}  // namespace

void CRealtimeLevel2::MergeSide(CBrokerNodeArray& held, const CBrokerNodeArray& incoming)
{
  LevelGroups groups = GroupByLevel(held);
  for (auto& [level, brokers] : GroupByLevel(incoming)) groups[level] = std::move(brokers);
  held.RemoveAll();
  for (const auto& [level, brokers] : groups) {
    for (const T_BrokerNode& b : brokers) held.Add(b);
    T_BrokerNode marker;
    marker.m_iValue = level;
    marker.m_iType = 1;
    held.Add(marker);
  }
}
