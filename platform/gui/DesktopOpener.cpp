#include "platform/gui/DesktopOpener.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace platform {

namespace {

QUrl ParseWebAddress(const CString& address)
{
  const QString text = QString::fromWCharArray(address.GetString(), address.GetLength()).trimmed();
  const QUrl url(text, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
    return QUrl();
  return url;
}

}  // namespace

bool IsWebAddress(const CString& address) { return ParseWebAddress(address).isValid(); }

bool OpenWebAddress(const CString& address)
{
  const QUrl url = ParseWebAddress(address);
  return url.isValid() && QDesktopServices::openUrl(url);
}

}  // namespace platform
