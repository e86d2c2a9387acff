/*
 * Checks an address or path and only then hands it to the desktop or to an opener set by a test.
 * Web addresses pass through ParseWebAddress, and paths are resolved with canonical and then go
 * through HandToDesktop. OpenWebAddressReported also watches the opener process and calls done
 * once with the outcome, either before it returns or later from a socket notifier. The two opener
 * variables are shared by these functions, and an empty function restores the desktop.
 */
#include "platform/gui/DesktopOpener.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QSocketNotifier>
#include <QString>
#include <QUrl>

#include <cctype>
#include <filesystem>

#include "platform/core/CodePage.h"
#include "platform/core/ProcessStart.h"

namespace platform {

namespace {

QUrl ParseWebAddress(const CString& address)
{
  const QString text = QString::fromWCharArray(address.GetString(), address.GetLength()).trimmed();
  const QUrl url(text, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  // A failed check yields an empty QUrl, which is not valid, so callers need only test isValid().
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
  // canonical follows links and sets ec when the path does not exist, so the checks below see the
  // real file.
  const fs::path file = fs::canonical(fs::path(WideToUtf8(path.GetString())), ec);
  if (ec || !fs::is_regular_file(file, ec)) return false;
  const fs::path root = fs::canonical(fs::path(WideToUtf8(folder.GetString())), ec);
  if (ec || !fs::is_directory(root, ec)) return false;
  const fs::path relative = file.lexically_relative(root);
  // Compared by path element, not by text: with folder /a/b, the file /a/b/c gives "c" and passes,
  // while /a/bc/x gives "../bc/x" and is refused although its text begins with /a/b.
  if (relative.empty() || *relative.begin() == "..") return false;
  return HandToDesktop(file);
}

bool OpenTextFile(const CString& path)
{
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path file = fs::canonical(fs::path(WideToUtf8(path.GetString())), ec);
  if (ec || !fs::is_regular_file(file, ec)) return false;
  // The ending is taken from the resolved path, so a link named .txt that leads to another type of
  // file is refused.
  std::string extension = file.extension().string();
  // tolower needs a value in the unsigned char range; a plain char may be negative for bytes
  // outside ASCII.
  for (char& c : extension) c = (char)std::tolower((unsigned char)c);
  if (extension != ".txt") return false;
  return HandToDesktop(file);
}

bool OpenFileFolder(const CString& path)
{
  namespace fs = std::filesystem;
  std::error_code ec;
  // The parent is taken before links are resolved, so this is the folder of the path as given, and
  // the file itself need not exist.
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
  // The opener receives the address as passed in, not the trimmed and parsed form.
  if (g_webAddressOpener) return g_webAddressOpener(address);
  return QDesktopServices::openUrl(url);
}

void OpenWebAddressReported(const CString& address, WebOpenDone done, int iWatchMs)
{
  T_WebOpenOutcome outcome;
  const QUrl url = ParseWebAddress(address);
  if (!url.isValid()) {
    outcome.m_eResult = T_WebOpenOutcome::ENotWebAddress;
    done(outcome);
    return;
  }
  if (g_webAddressOpener) {
    if (!g_webAddressOpener(address)) {
      outcome.m_eResult = T_WebOpenOutcome::EOpenerFailed;
      outcome.m_iExitCode = 4;
    }
    done(outcome);
    return;
  }
  outcome.m_StrOpener = FindProgramOnPath(L"xdg-open");
  if (outcome.m_StrOpener.IsEmpty()) {
    // Without the desktop's opener Qt tries the browsers it knows ($BROWSER, firefox and others), which tells
    // at once whether it found one.
    if (!QDesktopServices::openUrl(url)) outcome.m_eResult = T_WebOpenOutcome::ENoOpener;
    done(outcome);
    return;
  }
  // The opener's own exit code says whether a browser took the address; it is watched off the UI thread by
  // a process of its own, whose answer arrives on a pipe.
  const QString text = url.toString(QUrl::FullyEncoded);
  const T_WatchedProcess watched =
      StartWatchedProcess(outcome.m_StrOpener, {CString(text.toStdWString().c_str())}, iWatchMs);
  if (watched.m_iAnswerFd < 0) {
    outcome.m_eResult = T_WebOpenOutcome::EOpenerNotRun;
    done(outcome);
    return;
  }
  auto* notifier = new QSocketNotifier((qintptr)watched.m_iAnswerFd, QSocketNotifier::Read, QCoreApplication::instance());
  // done may run long after this function has returned, so whatever it captures must still be
  // alive then.
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, watched, outcome, done]() mutable {
    // The notifier would fire again for as long as the pipe is readable, so it is switched off
    // before the answer is read.
    notifier->setEnabled(false);
    const int code = ReadWatchedProcessAnswer(watched);
    // Deleted later because this code runs inside the notifier's own signal.
    notifier->deleteLater();
    // 127 and -2 mean the opener did not run, and other positive codes are its own failure. Zero
    // and the remaining negative codes leave the outcome at EOpened.
    if (code == 127 || code == -2) {
      outcome.m_eResult = T_WebOpenOutcome::EOpenerNotRun;
    } else if (code > 0) {
      outcome.m_eResult = T_WebOpenOutcome::EOpenerFailed;
      outcome.m_iExitCode = code;
    }
    done(outcome);
  });
}

}  // namespace platform
