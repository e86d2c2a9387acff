/*
 * Takes the data folder from the command line or the environment and makes it the current
 * directory, so that relative paths resolve inside it afterwards.
 */
#include "app/DataFolder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

bool ParseDataFolder(int argc, char** argv, std::string* folder)
{
  // Other arguments are passed over, the last of several --data options wins, and without one
  // *folder keeps its value.
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--data") == 0) {
      if (i + 1 >= argc) return false;
      *folder = argv[++i];
    } else if (std::strncmp(arg, "--data=", 7) == 0) {
      *folder = arg + 7;
    }
  }
  return true;
}

bool EnterDataFolder(const std::string& folder)
{
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    std::fprintf(stderr, "qlnx: cannot create data folder %s: %s\n", folder.c_str(), ec.message().c_str());
    return false;
  }
  std::filesystem::current_path(folder, ec);
  if (ec) {
    std::fprintf(stderr, "qlnx: cannot enter data folder %s: %s\n", folder.c_str(), ec.message().c_str());
    return false;
  }
  return true;
}

std::string DefaultDataFolder()
{
  const char* data = std::getenv("XDG_DATA_HOME");
  // A variable that is set but empty counts as unset.
  if (data && *data) return std::string(data) + "/qlnx";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.local/share/qlnx";
  return std::string();
}
