#include "common/TraceText.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <thread>
#include <vector>

#include "PrintCString.h"
#include "QtApp.h"
#include "TempWorkDir.h"
#include "platform/gui/Dialog.h"

namespace {

// The trace window of the program: texts made on a library thread arrive on the UI thread, in order.
TEST(TraceWindowTest, TextsFromALibraryThreadReachTheWindowInOrder)
{
  QtApp();
  TempWorkDir dir;
  trace_detail::ResetTraceFlagForTest();
  TempWorkDir::WriteFile("qlnxdebug", "");

  CDialog window;
  ASSERT_TRUE(window.Create(0u));
  std::vector<CString> received;
  window.AddMessageHandler(WM_TRACE_TEXT, [&](WPARAM w, LPARAM l) {
    CString* text = reinterpret_cast<CString*>(l);
    received.push_back(*text);
    return OnTraceTextMessage(w, l);  // writes the log line and deletes the string
  });
  SetTraceWindow(window.m_hWnd);

  std::thread library([] {
    for (int i = 0; i < 20; ++i)
      PostTraceText(L"###C packet %d 100%%d", i);
  });
  library.join();
  for (int spins = 0; received.size() < 20 && spins < 1000; ++spins)
    QCoreApplication::processEvents();
  ASSERT_EQ(received.size(), 20u);
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(received[(size_t)i], CString::Formatted(L"###C packet %d 100%%d", i));

  // The window goes (the login dialog closes): texts are dropped until the next window registers.
  SetTraceWindow(nullptr);
  PostTraceText(L"###C dropped");
  window.DestroyWindow();
  QCoreApplication::processEvents();
  EXPECT_EQ(received.size(), 20u);
  trace_detail::ResetTraceFlagForTest();
}

}  // namespace
