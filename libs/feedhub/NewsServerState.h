#pragma once
// CNewsServerState: a snapshot of one news connection for display. Value type; the program constructs
// one and passes it to GetNewsServerState.

#include <cstdint>

#include "platform/core/String.h"

class CNewsServerState
{
public:
  CNewsServerState() = default;
  CNewsServerState(const CNewsServerState&) = default;
  CNewsServerState& operator=(const CNewsServerState&) = default;

  int32_t m_iConnected = 0;
  uint32_t m_uiConnectSeconds = 0;  // since the socket connected; 0 when not connected
  uint32_t m_uiSendBytes = 0;       // all bytes ever written to the socket's send stream
  uint32_t m_uiRecvBytes = 0;       // all bytes ever written to its receive stream
  uint32_t m_uiPingTime = 0;
  CString m_StrName;
  CString m_StrAddress;
  CString m_StrRemark;
  int32_t m_iCommunicationId = 0;
  int32_t m_iID = 0;
  int32_t m_iPort = 0;
  int32_t m_iHtPt = 0;
  int32_t m_iOL = 0;
  int32_t m_iMax = 0;
  int32_t m_iGP = 0;
  int32_t m_iNT = 0;
  int32_t m_iRank = 0;
  int32_t m_iScore = 0;
};
