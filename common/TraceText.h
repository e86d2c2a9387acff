#pragma once
// Trace texts of the link libraries. They are made on the libraries' socket, unpack and timer threads and must
// reach the one debug log of the process, which the UI thread writes. The program registers a trace sink (while
// the login dialog runs, the dialog's; afterwards the main frame's) that hands each text to its window as the
// posted message WM_TRACE_TEXT; the window writes it with WriteTraceTextToLog. Without a sink texts are dropped.
//
// Everything is silent unless the marker file "qlnxdebug" exists in the working directory: the poster tests for
// it at every call until it has been seen once (the debug log tests at its creation); from then on tracing stays
// on for the life of the process.
//
// Threads: PostTraceText from any thread, takes no lock but the sink's; SetTraceSink from the UI thread.
// Modules begin their texts with a tag of their own ("###C " quote links, "@@@N " news links, "+++V " the data
// hub); nothing is added here.

#include <functional>

#include "platform/core/String.h"

// wParam 0, lParam a heap CString* that the receiving window deletes.
#define WM_TRACE_TEXT 0x999

// Longest trace text in characters; longer texts are cut.
#define TRACE_TEXT_MAX 1023

// Receives every trace text (already cut to TRACE_TEXT_MAX) on the poster's thread; it must only hand the text
// on (post it), never wait for the UI thread.
using TraceSink = std::function<void(const CString& text)>;

// Registers the sink (an empty function removes it). Once this returns, the previous sink is not called again.
void SetTraceSink(TraceSink sink);

// The usual sink: posts each text as WM_TRACE_TEXT (a heap CString in lParam) to the window; a null handle
// removes the sink (the login dialog going away). A text whose window is gone is freed, never leaked.
void SetTraceWindow(HWND hWnd);
// The trace window's handler of WM_TRACE_TEXT: writes the text as one debug-log line, deletes the posted
// string and returns 0.
LRESULT OnTraceTextMessage(WPARAM wParam, LPARAM lParam);

namespace trace_detail {
// The module's trace flag: on once the marker file has been seen. Tests for the marker while it is off.
bool IsTraceOn(bool testMarker);
void PostTraceLine(CString text);
// Clears the trace flag, for tests that start from a working folder without the marker.
void ResetTraceFlagForTest();
}  // namespace trace_detail

// Formats a trace text (wide printf conventions, type-safe) and hands it to the registered sink. Silent while
// the marker file is missing.
template <class... Args>
void PostTraceText(const wchar_t* format, const Args&... args)
{
  if (!trace_detail::IsTraceOn(true))
    return;
  trace_detail::PostTraceLine(CString::Formatted(format, args...));
}

// What a trace window does with a received text: writes it unchanged as one debug-log line (a "%" in the text
// is written, not interpreted).
void WriteTraceTextToLog(const CString& text);
