/*
 * Stamps, masks and appends log lines, opening and closing the file for each one. Write formats
 * its line before taking the lock, then masks, encodes and appends it under the lock, so lines
 * from different threads do not mix. Until Create has set the path, Write returns without counting
 * a failure.
 */
#include "features/recorder/RecordLog.h"

#include <cstdio>

#include "platform/core/Clock.h"
#include "platform/core/CodePage.h"

bool CRecordLog::Create()
{
  SYSTEMTIME t{};
  GetLocalTime(&t);
  char name[64];
  std::snprintf(name, sizeof(name), "%s_%04d%02d%02d%02d%02d%02d%s", "DbLog", t.wYear, t.wMonth, t.wDay, t.wHour,
                t.wMinute, t.wSecond, ".txt");
  std::lock_guard<std::mutex> lock(m_Lock);
  // The path stays set even if the open below fails, so later Write calls still try the file and
  // count their failures.
  m_Path = std::filesystem::current_path() / name;
  FILE* f = std::fopen(m_Path.c_str(), "ab");
  if (!f) return false;
  std::fclose(f);
  return true;
}

void CRecordLog::SetSecret(const CString& secret)
{
  std::lock_guard<std::mutex> lock(m_Lock);
  m_StrSecret = secret.GetString();
}

void CRecordLog::SetFailureHandler(std::function<void(const CString&)> handler)
{
  std::lock_guard<std::mutex> lock(m_Lock);
  m_fnFailure = std::move(handler);
}

int CRecordLog::GetFailedLines() const
{
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_iFailedLines;
}

void CRecordLog::Write(const CString& text)
{
  SYSTEMTIME t{};
  GetLocalTime(&t);
  CString line;
  line.Format(L"%04d-%02d-%02d %02d:%02d:%02d %s\n", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, text);
  std::function<void(const CString&)> report;
  CString name;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Path.empty()) return;
    std::wstring wide = line.GetString();
    if (!m_StrSecret.empty())
      for (size_t at = wide.find(m_StrSecret); at != std::wstring::npos; at = wide.find(m_StrSecret, at))
        wide.replace(at, m_StrSecret.size(), L"***");
    const std::string bytes = platform::WideToUtf8(wide);
    FILE* f = std::fopen(m_Path.c_str(), "ab");
    bool ok = f != nullptr;
    if (f) {
      ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
      // Buffered bytes may reach the disk only at the close, so its result counts too; fclose
      // stands first so that it runs even after a short write.
      ok = std::fclose(f) == 0 && ok;
    }
    if (ok) return;
    ++m_iFailedLines;
    // Without a handler the flag stays false, so one set later still hears of the next failure.
    if (m_bFailureReported || !m_fnFailure) return;
    m_bFailureReported = true;
    // Copied here and called after the lock is released: m_Lock is not recursive, and a handler
    // that calls Write would otherwise deadlock.
    report = m_fnFailure;
    name = platform::Utf8ToWide(m_Path.filename().string()).c_str();
  }
  report(name);
}
