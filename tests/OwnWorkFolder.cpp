// Every test program works in a folder of its own: before any other object of the program is made, a fresh
// folder is made under the system's temporary folder (mkdtemp, so two programs started from one folder, or two
// runs of one program, never share it) and becomes the current directory; at the program's end the directory
// it was started in is current again and the folder goes with everything the tests left in it. So the files a
// test writes by relative path (config/, private/, trace.ini) never land in the folder the program was started
// from, nor meet another program's.
//
// A death test's child keeps its parent's folder: a forked child does not remove it at its exit, and a child
// started again as a program of its own ("--gtest_internal_run_death_test") makes none.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

bool IsDeathTestChild()
{
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string arguments((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return arguments.find("--gtest_internal_run_death_test") != std::string::npos;
}

class COwnWorkFolder
{
public:
  COwnWorkFolder()
  {
    if (IsDeathTestChild()) return;
    std::error_code ec;
    m_previous = std::filesystem::current_path(ec);
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (ec || m_previous.empty()) return;
    std::string pattern = (temp / "qlnx_run-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return;
    // Readable as the build folder is: a helper a test starts under another user (the database server runs as
    // its own user) starts in it too.
    std::filesystem::permissions(pattern, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                              std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                              std::filesystem::perms::others_exec,
                                 ec);
    std::filesystem::current_path(pattern, ec);
    if (ec) {
      std::filesystem::remove(pattern, ec);
      return;
    }
    m_path = pattern;
    m_owner = ::getpid();
  }
  ~COwnWorkFolder()
  {
    if (m_path.empty() || ::getpid() != m_owner) return;
    std::error_code ec;
    std::filesystem::current_path(m_previous, ec);
    std::filesystem::remove_all(m_path, ec);
  }
  COwnWorkFolder(const COwnWorkFolder&) = delete;
  COwnWorkFolder& operator=(const COwnWorkFolder&) = delete;

private:
  std::filesystem::path m_previous;
  std::filesystem::path m_path;
  pid_t m_owner = 0;
};

// Made before, and so gone after, every other static object of the program.
__attribute__((init_priority(101))) COwnWorkFolder g_ownWorkFolder;

}  // namespace
