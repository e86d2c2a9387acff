#pragma once
// Where a test writes the pictures it renders, so a developer can open them: a folder made for this run
// of the test executable under the build folder, "<build>/test-images/<executable>-<pid>-XXXXXX/". Two runs
// at once never write into one folder; the three newest folders of an executable are kept, older ones go
// once their runs have ended.
//
// The build folder comes from testpaths::ImageDir().

#include <errno.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <QString>
#include "tests/common/TestPaths.h"

namespace testimages {

inline std::string ExecutableName()
{
  const char* name = program_invocation_short_name;  // glibc: the program's name, not cut short
  return name && *name ? std::string(name) : std::string("tests");
}

// The process a run folder "<executable>-<pid>-XXXXXX" belongs to; 0 for a folder without one.
inline pid_t RunFolderOwner(const std::string& name, const std::string& prefix)
{
  const std::string rest = name.substr(prefix.size());
  char* end = nullptr;
  const long pid = std::strtol(rest.c_str(), &end, 10);
  return end && *end == '-' && pid > 0 ? (pid_t)pid : 0;
}

// Keeps the newest `keep` run folders of this executable besides the current one. A folder whose run is still
// going (its process is alive) is never removed, so runs at once do not take each other's folders.
inline void RemoveOldRuns(const std::filesystem::path& root, const std::string& prefix,
                          const std::filesystem::path& current, size_t keep)
{
  std::error_code ec;
  std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> runs;
  for (const auto& entry : std::filesystem::directory_iterator(root, ec)) {
    const std::string name = entry.path().filename().string();
    if (entry.path() == current || name.compare(0, prefix.size(), prefix) != 0) continue;
    runs.emplace_back(entry.last_write_time(ec), entry.path());
  }
  std::sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (size_t i = keep; i < runs.size(); ++i) {
    const pid_t owner = RunFolderOwner(runs[i].second.filename().string(), prefix);
    if (owner > 0 && (::kill(owner, 0) == 0 || errno == EPERM)) continue;
    std::filesystem::remove_all(runs[i].second, ec);
  }
}

// The run's folder, made at the first call.
inline const std::filesystem::path& RunFolder()
{
  static const std::filesystem::path folder = [] {
    const std::filesystem::path root(testpaths::ImageDir());
    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    const std::string prefix = ExecutableName() + "-";
    std::string pattern = (root / (prefix + std::to_string(::getpid()) + "-XXXXXX")).string();
    std::filesystem::path made = ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : root;
    RemoveOldRuns(root, prefix, made, 2);
    return made;
  }();
  return folder;
}

}  // namespace testimages

// The path of a picture of this run: TestImagePath("DlgManual.png").
inline QString TestImagePath(const char* name)
{
  return QString::fromStdString((testimages::RunFolder() / name).string());
}
