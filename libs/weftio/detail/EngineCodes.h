#pragma once
// The engine codes that the socket operations return and their fixed texts, shared by the client socket
// and both listeners.

namespace weftio {

enum EngineCode
{
  kCodeOk = 0,
  kCodeUnknown = 1,
  kCodeSocket = 2,
  kCodeBind = 3,
  kCodeListen = 4,
  kCodePort = 5,
  kCodeAcceptEntry = 6,
  kCodeConnectEntry = 7,
  kCodeAccept = 8,
  kCodeResolve = 9,
  kCodeConnect = 10,
  kCodeSend = 11,
  kCodeAttachReceive = 12,
};

// The text of a code; "未定义的错误" for any other value.
const char* GetEngineErrorText(int code);

}  // namespace weftio
