#include "hub/HttpClientSocket.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

#include "hub/ViewData.h"
#include "platform/core/CodePage.h"

class CHttpClientSocket::Impl
{
public:
  QNetworkAccessManager m_Manager;
  QPointer<QNetworkReply> m_pReply;
};

CHttpClientSocket::CHttpClientSocket(CViewData& hub, int kind, int serial)
    : m_Hub(hub), m_iKind(kind), m_iSerial(serial), m_pImpl(std::make_unique<Impl>())
{
}

CHttpClientSocket::~CHttpClientSocket()
{
  if (m_pImpl->m_pReply)
  {
    // The reply may be emitting its finished signal right now: it leaves the manager (which is deleted with
    // this call) and goes later.
    QNetworkReply* reply = m_pImpl->m_pReply;
    QObject::disconnect(reply, nullptr, nullptr, nullptr);
    reply->setParent(nullptr);
    reply->abort();
    reply->deleteLater();
  }
}

bool CHttpClientSocket::Start(const CString& url, const std::string& body)
{
  const QUrl target(QString::fromStdWString(std::wstring(url.GetString())), QUrl::StrictMode);
  const QString scheme = target.scheme().toLower();
  if (!target.isValid() || target.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
    return false;
  QNetworkRequest request(target);
  request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
  request.setTransferTimeout(kTransferTimeoutMs);
  QNetworkReply* reply = m_pImpl->m_Manager.post(request, QByteArray(body.data(), (qsizetype)body.size()));
  m_pImpl->m_pReply = reply;
  CViewData* hub = &m_Hub;
  const int serial = m_iSerial;
  // The hub deletes this call from inside the report; the reply object outlives it through deleteLater.
  QObject::connect(reply, &QNetworkReply::finished, reply, [hub, serial, reply] {
    reply->deleteLater();
    const QNetworkReply::NetworkError error = reply->error();
    if (error == QNetworkReply::NoError || error >= QNetworkReply::ContentAccessDenied)
    {
      // A reply came (an HTTP error status included): its body is the reply.
      const QByteArray bytes = reply->readAll();
      hub->OnWebServiceReply(serial, std::string(bytes.constData(), (size_t)bytes.size()));
    }
    else
      hub->OnWebServiceConnectFailed(serial, CString(reply->errorString().toStdWString().c_str()));
  });
  return true;
}
