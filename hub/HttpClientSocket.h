#pragma once
// CHttpClientSocket: one web-service call of the data hub: an HTTP POST of a form body to the web
// service's URL whose reply is read whole. The call reports back to the hub by its serial: the reply's
// bytes (OnWebServiceReply) or a failed connection (OnWebServiceConnectFailed). A call that is deleted
// before it completed is aborted and reports nothing.
//
// Runs on the UI thread: the network work is asynchronous on the UI thread's event loop and the reports
// come from it. A report is never made from inside Start.

#include <memory>
#include <string>

#include "platform/core/String.h"

class CViewData;

class CHttpClientSocket
{
public:
  // Longest wait for a whole reply (ms); a call that takes longer counts as a failed connection.
  static constexpr int kTransferTimeoutMs = 30000;

  CHttpClientSocket(CViewData& hub, int kind, int serial);
  ~CHttpClientSocket();
  CHttpClientSocket(const CHttpClientSocket&) = delete;
  CHttpClientSocket& operator=(const CHttpClientSocket&) = delete;

  int GetKind() const { return m_iKind; }
  int GetSerial() const { return m_iSerial; }

  // Posts the body (application/x-www-form-urlencoded) to the URL. False when the URL is not a usable
  // http or https address (nothing is sent and nothing will be reported).
  bool Start(const CString& url, const std::string& body);

private:
  class Impl;

  CViewData& m_Hub;
  int m_iKind;
  int m_iSerial;
  std::unique_ptr<Impl> m_pImpl;
};
