#pragma once
// The components Weftio builds itself from, each created through an export of the library with version 1:
// the completion loop (GetIocpLoop), the client socket (GetSocketClient), the accept-thread listener
// (GetSocketServer) and the loop-driven listener (GetIocpServer). The connection manager loads them
// through those exports; other callers may drive them directly.
//
// A HANDLE of a loop stands for its completion port: the client sockets and the loop-driven listener run
// their operations on it, and every completion is handled on one of the loop's worker threads.

#include "platform/core/WinTypes.h"

// A native socket descriptor handed from a listener to its owner.
typedef int SOCKET;
constexpr SOCKET INVALID_SOCKET = -1;

// The completion loop: one port and a fixed set of worker threads.
class iCommxIocp
{
public:
  // The port; null before Start and after Stop.
  virtual HANDLE GetHandle() = 0;
  // true when the port and all threads exist; threads of 0 or less fail.
  virtual bool Start(int threads) = 0;
  // Lets the completions already queued run, then ends the workers; later completions are abandoned.
  virtual void Stop() = 0;
  // Deletes the loop; Stop comes first.
  virtual void Release() = 0;

protected:
  ~iCommxIocp() = default;
};

// What a client socket reports to its owner, on the loop's worker threads.
class CClientNotify
{
public:
  virtual void OnConnect(bool ok) = 0;
  virtual int OnData(const char* data, int length) = 0;
  virtual void OnClose() = 0;
  virtual void OnLog(const char* text) = 0;

protected:
  ~CClientNotify() = default;
};

class iSocketClient
{
public:
  virtual void SetBuffers(int recvSize, int streamSize, int sendSize, int reserved) = 0;
  virtual void SetSendSlots(int count) = 0;
  // 0 when the connect is under way, else an engine code (GetErrorText).
  virtual int Connect(const char* host, int port, HANDLE iocp, CClientNotify* notify) = 0;
  // Takes over an accepted socket; 0 or an engine code.
  virtual int Attach(SOCKET socket, const char* peerText, HANDLE iocp, CClientNotify* notify) = 0;
  // Hands every byte to the socket in order (posted now or queued) or fails and closes the connection.
  virtual bool Send(const char* data, int length) = 0;
  virtual void CloseSocket() = 0;
  virtual const char* GetPeerText() = 0;
  // No operation is outstanding: no completion can arrive for this object any more.
  virtual bool IsIdle() = 0;
  virtual const char* GetErrorText(int code) = 0;
  virtual void Release() = 0;
  virtual SOCKET GetSocket() = 0;

protected:
  ~iSocketClient() = default;
};

// What a listener calls on its owner. The receiver of OnAccept owns the socket (it attaches or closes it).
class CSocketServerNotify
{
public:
  virtual void OnListenStopped() = 0;
  virtual void OnAccept(SOCKET socket, const char* peerText) = 0;
  virtual void OnLog(const char* text) = 0;

protected:
  ~CSocketServerNotify() = default;
};

class iSocketServer
{
public:
  virtual int Start(int port, CSocketServerNotify* notify) = 0;
  virtual void Stop() = 0;
  virtual void Release() = 0;
  virtual const char* GetErrorText(int code) = 0;

protected:
  ~iSocketServer() = default;
};

class iIocpSocketServer
{
public:
  virtual int Start(int port, HANDLE iocp, CSocketServerNotify* notify) = 0;
  virtual void Stop() = 0;
  virtual void Release() = 0;
  virtual const char* GetErrorText(int code) = 0;

protected:
  ~iIocpSocketServer() = default;
};

typedef iCommxIocp* (*GetIocpLoopProc)(int version);
typedef iSocketClient* (*GetSocketClientProc)(int version);
typedef iSocketServer* (*GetSocketServerProc)(int version);
typedef iIocpSocketServer* (*GetIocpServerProc)(int version);
