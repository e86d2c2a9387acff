#pragma once
// CServerState: a snapshot of one quote connection for display (CAbsCommunicationShow::GetServerState),
// and E_AuthState, a connection's authentication state. Value type; the program constructs one and
// passes it in.

#include <cstdint>

#include "platform/core/String.h"

enum E_AuthState
{
  EASAuthSuccessed = 0,  // authenticated
  EASAuthSending = 1,    // an authentication request was written, no answer yet
  EASNotAuth = 2         // not authenticated: constructed, stopped, broken or refused
};

class CServerState
{
public:
  // Empty texts; the numbers start at 0 (GetServerState fills every field).
  CServerState() = default;
  CServerState(const CServerState&) = default;
  CServerState& operator=(const CServerState&) = default;

  int32_t m_iConnected = 0;
  E_AuthState m_eAuthState = EASNotAuth;
  uint32_t m_uiConnectSeconds = 0;  // since the socket connected; 0 when not connected
  uint32_t m_uiSendBytes = 0;       // all bytes ever written to the socket's send stream
  uint32_t m_uiRecvBytes = 0;       // all bytes ever written to its receive stream
  uint32_t m_uiPingTime = 0;        // milliseconds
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
