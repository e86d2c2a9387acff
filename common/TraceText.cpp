#include "common/TraceText.h"

#include <atomic>
#include <cstdio>
#include <filesystem>

#include "common/CriticalLock.h"
#include "common/DebugLog.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Messages.h"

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

namespace {

void DeleteTraceText(UINT, WPARAM, LPARAM lParam)
{
  delete reinterpret_cast<CString*>(lParam);
}

}  // namespace

// The trace window is the one registered in this process, not a handle read back from "./trace.ini" at every
// post: the file keeps the number an earlier run left there until this run's login dialog writes its own, and
// that number can name another window of this run, which would be handed a heap string it never frees (input
// handled unsafely). The registered windows write the file as well.
void SetTraceWindow(HWND hWnd)
{
  if (!hWnd) {
    SetTraceSink(nullptr);
    return;
  }
  platform::SetPostedPayloadDeleter(WM_TRACE_TEXT, &DeleteTraceText);
  SetTraceSink([hWnd](const CString& text) {
    // The string's ownership passes with the message to the window.
    CString* posted = new CString(CString::Formatted(L"%s", text));
    if (!PostMessage(hWnd, WM_TRACE_TEXT, 0, reinterpret_cast<LPARAM>(posted)))
      delete posted;
  });
}

LRESULT OnTraceTextMessage(WPARAM wParam, LPARAM lParam)
{
  (void)wParam;
  CString* posted = reinterpret_cast<CString*>(lParam);
  if (!posted)
    return 0;
  CString text = *posted;
  delete posted;
  WriteTraceTextToLog(text);
  return 0;
}
