#pragma once
// The public face of the socket engine Weftio: the connection manager iWeftio that the export
// GetWeftioObj (version 2) hands out, and iClientRequestProcess, the callbacks its user implements.
//
// Threads: every iWeftio operation runs on the caller's thread and never blocks on the network.
// OnData and OnConnect run on the engine's worker threads, OnAccept on the listener's accept thread,
// OnClose on a worker, the checker thread or the caller's thread (a connect that could not start),
// OnLog on any of these. OnData calls of one connection never overlap. Log texts are UTF-8.

#include <cstdint>

// What the user of the engine implements. Every pointer is valid only during the call.
class iClientRequestProcess
{
public:
  // data is everything received and not yet consumed on the connection; the result is the number of
  // bytes consumed from the front. Bytes left are offered again behind the next received ones; a negative
  // result closes the connection (OnClose follows).
  virtual int OnData(int connId, const char* data, int length, const char* peerText) = 0;
  // An incoming connection was registered; comes before its first OnData.
  virtual void OnAccept(int connId, const char* peerText) = 0;
  // Result of an outgoing connection. With ok false the connection is already gone and nothing follows.
  virtual void OnConnect(int connId, const char* peerText, bool ok) = 0;
  // The connection closed and was unregistered; reported once per connection.
  virtual void OnClose(int connId, const char* peerText) = 0;
  virtual void OnLog(const char* text) = 0;

protected:
  ~iClientRequestProcess() = default;
};

// The connection manager. Created by GetWeftioObj(2), ended by Release after Stop.
class iWeftio
{
public:
  // listenPort 0: no listener; maxConnections 0: no limit (incoming only); workerThreads 0: processor count.
  virtual bool Start(uint16_t listenPort, int maxConnections, int workerThreads, iClientRequestProcess* process) = 0;
  // Checker times in seconds (defaults 30, 120, 120, 36000); 0 keeps the current value.
  virtual void SetCheck(int interval, int idleTime, int releaseDelay, int forceRelease) = 0;
  // For connections created afterwards; 0 keeps a size, slots outside 1..50 keep the slot count.
  virtual void SetBuffers(int recvSize, int sendSize, int sendSlots) = 0;
  // Queues the bytes whole or fails: true means every byte will go out in order unless the connection
  // closes (which OnClose reports). toAll sends to every registered connection.
  virtual bool Send(int connId, const char* data, int length, bool toAll) = 0;
  virtual void Stop() = 0;
  virtual void Release() = 0;
  virtual bool GetPeerText(int connId, char* buffer, int size) = 0;
  virtual void Close(int connId) = 0;
  virtual void CloseAll() = 0;
  // While set, every accepted socket is closed at once.
  virtual void SetFlag(bool refuse) = 0;
  virtual int GetConnectionCount() = 0;
  // Starts an outgoing connection; its id and outcome come through OnConnect (or OnClose).
  virtual bool Connect(const char* host, int port) = 0;
  // Address lists for incoming connections, compared with the peer text "a.b.c.d:port". An allowed entry
  // matches that exact text only (so "a.b.c.d" alone admits nobody); a denied entry "a.b.c.d" denies every
  // port of that address, "a.b.c.d:port" that remote port only.
  virtual void AddAllowedAddress(const char* text) = 0;
  virtual bool RemoveAllowedAddress(const char* text) = 0;
  virtual void ClearAllowedAddresses() = 0;
  virtual void AddDeniedAddress(const char* text) = 0;
  virtual bool RemoveDeniedAddress(const char* text) = 0;
  virtual void ClearDeniedAddresses() = 0;

protected:
  ~iWeftio() = default;
};

typedef iWeftio* (*GetWeftioObjProc)(int version);
