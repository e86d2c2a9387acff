#include "platform/gui/DesktopOpener.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include <cctype>
#include <filesystem>

#include "platform/core/CodePage.h"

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

LocalFileOpener g_localFileOpener;  // UI thread only
WebAddressOpener g_webAddressOpener;  // UI thread only

// A checked, resolved path to the test's opener or the desktop.
bool HandToDesktop(const std::filesystem::path& checked)
{
  if (g_localFileOpener) return g_localFileOpener(CString(Utf8ToWide(checked.string())));
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(checked.string())));
}

}  // namespace

void SetLocalFileOpener(LocalFileOpener opener) { g_localFileOpener = std::move(opener); }

bool OpenLocalFile(const CString& path, const CString& folder)
{
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path file = fs::canonical(fs::path(WideToUtf8(path.GetString())), ec);
  if (ec || !fs::is_regular_file(file, ec)) return false;
  const fs::path root = fs::canonical(fs::path(WideToUtf8(folder.GetString())), ec);
  if (ec || !fs::is_directory(root, ec)) return false;
  const fs::path relative = file.lexically_relative(root);
  if (relative.empty() || *relative.begin() == "..") return false;
  return HandToDesktop(file);
}

bool OpenTextFile(const CString& path)
{
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path file = fs::canonical(fs::path(WideToUtf8(path.GetString())), ec);
  if (ec || !fs::is_regular_file(file, ec)) return false;
  std::string extension = file.extension().string();
  for (char& c : extension) c = (char)std::tolower((unsigned char)c);
  if (extension != ".txt") return false;
  return HandToDesktop(file);
}

bool OpenFileFolder(const CString& path)
{
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path folder = fs::canonical(fs::path(WideToUtf8(path.GetString())).parent_path(), ec);
  if (ec || !fs::is_directory(folder, ec)) return false;
  return HandToDesktop(folder);
}

bool IsWebAddress(const CString& address) { return ParseWebAddress(address).isValid(); }

void SetWebAddressOpener(WebAddressOpener opener) { g_webAddressOpener = std::move(opener); }

bool OpenWebAddress(const CString& address)
{
  const QUrl url = ParseWebAddress(address);
  if (!url.isValid()) return false;
  if (g_webAddressOpener) return g_webAddressOpener(address);
  return QDesktopServices::openUrl(url);
}

}  // namespace platform
