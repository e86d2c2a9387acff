#pragma once
// What the chart-view benchmarks share: the process's GUI application and the shipped formula library loaded from a
// copy of the program's system file in a folder of this run.

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ioview/formula/library/FormularLib.h"
#include "platform/gui/GuiApplication.h"
#include "tests/common/TestPaths.h"

namespace chartbench {

inline platform::GuiApplication& App()
{
  static int argc = 1;
  static char name[] = "chartview_bench";
  static char* argv[] = {name, nullptr};
  static auto* app = new platform::GuiApplication(argc, argv);
  return *app;
}

struct T_BenchFormulas
{
  T_BenchFormulas()
  {
    root = std::filesystem::temp_directory_path() / ("qlnx_chart_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "config");
    T_FormularPaths paths;
    paths.m_strSys = (root / "config/sys_index.xml").string();
    paths.m_strModify = (root / "modify_index.xml").string();
    paths.m_strUser = (root / "user_index.xml").string();
    paths.m_strUserCloud = (root / "user_index_online.xml").string();
    paths.m_strOrgCloud = (root / "org_index_online.xml").string();
    std::filesystem::copy_file(std::filesystem::path(testpaths::SourceDir()) / "app/data/sys_index.xml", paths.m_strSys,
                               std::filesystem::copy_options::overwrite_existing);
    lib = std::make_unique<CFormularLib>(paths);
    lib->LoadAll();
    CFormularLib::SetInstance(lib.get());
  }
  ~T_BenchFormulas()
  {
    CFormularLib::SetInstance(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  std::filesystem::path root;
  std::unique_ptr<CFormularLib> lib;
};

// The library of the run, made once after the application.
inline T_BenchFormulas& Formulas()
{
  static auto* formulas = (App(), new T_BenchFormulas());
  return *formulas;
}

// Keeps each run's mean real time (microseconds) by name, for the table of ratios a benchmark prints at the end.
class CRatioReporter : public benchmark::ConsoleReporter
{
public:
  void ReportRuns(const std::vector<Run>& runs) override
  {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && !run.error_occurred)
        times[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  // The time of a benchmark with one argument; 0 when it did not run.
  double Time(const char* name, int arg) const
  {
    const auto it = times.find(std::string(name) + "/" + std::to_string(arg));
    return it == times.end() ? 0.0 : it->second;
  }
  std::map<std::string, double> times;
};

}  // namespace chartbench
