#include "common/DebugLog.h"

#include <atomic>

#include "common/CommonUtil.h"
#include "platform/core/CodePage.h"
#include "platform/core/Time.h"

namespace {

const wchar_t kLogFolder[] = L"LogTest//";
const wchar_t kLogPrefix[] = L"Login";

}  // namespace

CDebugLog* CDebugLog::Instance()
{
  static std::atomic<CDebugLog*> s_log{nullptr};
  static CCriticalLock* s_creationLock = new CCriticalLock();
  CDebugLog* log = s_log.load(std::memory_order_acquire);
  if (log)
    return log;
  CCriticalLockGuard guard(*s_creationLock);
  log = s_log.load(std::memory_order_relaxed);
  if (!log) {
    log = new CDebugLog();  // lives until the process ends; every line is flushed
    s_log.store(log, std::memory_order_release);
  }
  return log;
}

CDebugLog::CDebugLog()
{
  if (!trace_detail::IsTraceOn(true))
    return;
  CreateDirectoryPath(kLogFolder);
  CString name = MakeFileName(CTime::GetCurrentTime());
  m_pFile = std::fopen(platform::WideToUtf8(name.Str()).c_str(), "wb");
}

CDebugLog::~CDebugLog()
{
  if (m_pFile)
    std::fclose(m_pFile);
}

CString CDebugLog::GetTimeText()
{
  CTime now = CTime::GetCurrentTime();
  return CString::Formatted(L"%02d:%02d:%02d", now.GetHour(), now.GetMinute(), now.GetSecond());
}

CString CDebugLog::MakeFileName(const CTime& created)
{
  return CString::Formatted(L"%s%s_%02d%02d_%02d_%02d_%02d%s", kLogFolder, kLogPrefix, created.GetMonth(),
                            created.GetDay(), created.GetHour(), created.GetMinute(), created.GetSecond(), L".txt");
}

void CDebugLog::WriteText(CString text)
{
  CCriticalLockGuard guard(m_lock);
  if (text.GetLength() > TRACE_TEXT_MAX)
    text = text.Left(TRACE_TEXT_MAX);
  std::string utf8 = platform::WideToUtf8(text.Str());
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fputc('\n', stdout);
  CString line = CString::Formatted(L"%s: %s\r\n", GetTimeText(), text);
  std::string bytes = platform::WideToGbk(line.Str());
  std::fwrite(bytes.data(), 1, bytes.size(), m_pFile);
  std::fflush(m_pFile);
}
