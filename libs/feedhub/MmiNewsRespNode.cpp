#include "libs/feedhub/MmiNewsRespNode.h"

CMmiNewsRespNode::CMmiNewsRespNode(CMmiNewsBase* msg, long serial, long commId, unsigned long recvTime)
    : m_pMsg(msg), m_iSerialNo(serial), m_iCommunicationId(commId), m_uiRecvTime(recvTime)
{
}

CMmiNewsRespNode::~CMmiNewsRespNode()
{
  delete m_pMsg;
}

CMmiNewsRespNode& CMmiNewsRespNode::operator=(const CMmiNewsRespNode& other)
{
  m_pMsg = other.m_pMsg;
  m_iSerialNo = other.m_iSerialNo;
  m_iCommunicationId = other.m_iCommunicationId;
  m_uiRecvTime = other.m_uiRecvTime;
  return *this;
}
