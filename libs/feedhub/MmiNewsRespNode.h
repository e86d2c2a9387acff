#pragma once
// CMmiNewsRespNode: one queued news answer with its serial, connection and time of arrival. The node
// owns its message and deletes it; the program deletes the nodes it takes from the queue. Assignment
// copies the four fields, the message pointer itself included (the caller settles who owns it).

#include "model/MmiNewsBase.h"

class CMmiNewsRespNode
{
public:
  CMmiNewsRespNode() = default;
  CMmiNewsRespNode(CMmiNewsBase* msg, long serial, long commId, unsigned long recvTime);
  ~CMmiNewsRespNode();
  CMmiNewsRespNode(const CMmiNewsRespNode&) = delete;
  CMmiNewsRespNode& operator=(const CMmiNewsRespNode& other);

  CMmiNewsBase* m_pMsg = nullptr;
  long m_iSerialNo = -1;
  long m_iCommunicationId = -1;
  unsigned long m_uiRecvTime = 0;  // timeGetTime milliseconds
};
