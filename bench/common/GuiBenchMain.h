#pragma once
// The main of a benchmark program whose benchmarks draw: the GUI application lives in main, made before the
// first benchmark and gone when the last one is done. An application left to static destruction would end
// after Qt's data of the main thread is gone (the thread's storage goes before the statics), and the web
// engine's exit routine then crashes destroying its shared drawing context.
//
//   int main(int argc, char** argv) { return benchgui::Main(argc, argv); }
//
// UI thread: main's.

#include <benchmark/benchmark.h>

#include "platform/gui/GuiApplication.h"

namespace benchgui {

// The application while the benchmarks run; null before and after.
inline platform::GuiApplication*& CurrentApplication()
{
  static platform::GuiApplication* app = nullptr;
  return app;
}

inline platform::GuiApplication& App() { return *CurrentApplication(); }

inline int Main(int argc, char** argv)
{
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  platform::GuiApplication app(qtArgc, qtArgv);
  CurrentApplication() = &app;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  CurrentApplication() = nullptr;
  return 0;
}

}  // namespace benchgui
