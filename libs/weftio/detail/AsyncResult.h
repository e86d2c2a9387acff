#pragma once
// Completion records and the handler interface of every completion key.
//
// Each socket object owns its records (one per kind of operation it can have outstanding, one per send
// slot) and starts every asynchronous operation with one of them; when the operation ends, the loop's
// worker lets the record call the handler of its key that fits the record's kind. A record carries at
// most one outstanding operation at a time. Records are never allocated per operation.

#include <cstdint>

#include "platform/core/WinTypes.h"

namespace weftio {

class IAsyncOverlappedResult;

// The handlers a completion key may override; each default does nothing.
class ICommX
{
public:
  virtual void handle_accept(IAsyncOverlappedResult* record) {}
  virtual void handle_accept_error(IAsyncOverlappedResult* record, DWORD error) {}
  virtual void handle_connect(IAsyncOverlappedResult* record) {}
  virtual void handle_connect_error(IAsyncOverlappedResult* record, DWORD error) {}
  virtual void handle_recv_error(IAsyncOverlappedResult* record, DWORD error) {}
  virtual void handle_recv(IAsyncOverlappedResult* record, DWORD bytes) {}
  virtual void handle_send(IAsyncOverlappedResult* record, DWORD bytes) {}
  virtual void handle_send_error(IAsyncOverlappedResult* record, DWORD error) {}

protected:
  ~ICommX() = default;
};

class IAsyncOverlappedResult
{
public:
  IAsyncOverlappedResult() = default;
  IAsyncOverlappedResult(const IAsyncOverlappedResult&) = delete;
  IAsyncOverlappedResult& operator=(const IAsyncOverlappedResult&) = delete;
  virtual ~IAsyncOverlappedResult() = default;

  virtual void OnError(ICommX* key, DWORD error) = 0;
  virtual void OnComplete(ICommX* key, DWORD bytes) = 0;

  // Send records only: the number of the send slot that owns the record.
  int index = 0;
};

class CAsyncAcceptResult : public IAsyncOverlappedResult
{
public:
  void OnError(ICommX* key, DWORD error) override { key->handle_accept_error(this, error); }
  void OnComplete(ICommX* key, DWORD bytes) override { key->handle_accept(this); }
};

class CAsyncConnectResult : public IAsyncOverlappedResult
{
public:
  void OnError(ICommX* key, DWORD error) override { key->handle_connect_error(this, error); }
  void OnComplete(ICommX* key, DWORD bytes) override { key->handle_connect(this); }
};

class CAsyncRecvResult : public IAsyncOverlappedResult
{
public:
  void OnError(ICommX* key, DWORD error) override { key->handle_recv_error(this, error); }
  // 0 bytes: the peer shut the connection down; the key decides.
  void OnComplete(ICommX* key, DWORD bytes) override { key->handle_recv(this, bytes); }
};

class CAsyncSendResult : public IAsyncOverlappedResult
{
public:
  void OnError(ICommX* key, DWORD error) override { key->handle_send_error(this, error); }
  // A send that moved no byte is a failed send.
  void OnComplete(ICommX* key, DWORD bytes) override
  {
    if (bytes != 0)
      key->handle_send(this, bytes);
    else
      key->handle_send_error(this, 0);
  }
};

}  // namespace weftio
