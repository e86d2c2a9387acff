/*
 * Passes nodes between threads through a mutex-guarded deque that owns them from Push until Pop or
 * Clear.
 */
#include "libs/quotehub/RespQueue.h"

void CRespQueue::Push(CMmiRespNode* pNode)
{
  if (pNode == nullptr)
    return;
  std::lock_guard<std::mutex> lock(m_mutex);
  m_aNodes.push_back(pNode);
}

CMmiRespNode* CRespQueue::Pop()
{
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_aNodes.empty())
    return nullptr;
  CMmiRespNode* pNode = m_aNodes.front();
  m_aNodes.pop_front();
  return pNode;
}

int CRespQueue::Count() const
{
  std::lock_guard<std::mutex> lock(m_mutex);
  return (int)m_aNodes.size();
}

void CRespQueue::Clear()
{
  std::deque<CMmiRespNode*> aNodes;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The nodes are moved out first, so deleting them does not hold up a Push.
    aNodes.swap(m_aNodes);
  }
  for (CMmiRespNode* pNode : aNodes)
    delete pNode;
}
