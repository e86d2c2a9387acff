#include "common/TraceText.h"

#include <atomic>
#include <cstdio>
#include <filesystem>

#include "common/CriticalLock.h"
#include "common/DebugLog.h"
#include "platform/core/CodePage.h"

namespace {

std::atomic<bool> g_traceOn{false};

CCriticalLock& SinkLock()
{
  static CCriticalLock* lock = new CCriticalLock();  // used until the process ends
  return *lock;
}

TraceSink& Sink()
{
  static TraceSink* sink = new TraceSink();
  return *sink;
}

}  // namespace

namespace trace_detail {

bool IsTraceOn(bool testMarker)
{
  if (g_traceOn.load(std::memory_order_relaxed))
    return true;
  if (!testMarker)
    return false;
  std::error_code ec;
  if (!std::filesystem::exists("qlnxdebug", ec))
    return false;
  g_traceOn.store(true);
  return true;
}

void PostTraceLine(CString text)
{
  if (text.GetLength() > TRACE_TEXT_MAX)
    text = text.Left(TRACE_TEXT_MAX);
  std::string utf8 = platform::WideToUtf8(text.Str());
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fputc('\n', stdout);
  CCriticalLockGuard guard(SinkLock());
  if (Sink())
    Sink()(text);
}

void ResetTraceFlagForTest()
{
  g_traceOn.store(false);
}

}  // namespace trace_detail

void SetTraceSink(TraceSink sink)
{
  CCriticalLockGuard guard(SinkLock());
  Sink() = std::move(sink);
}

void WriteTraceTextToLog(const CString& text)
{
  CDebugLog::Instance()->Write(L"%s", text);
}
