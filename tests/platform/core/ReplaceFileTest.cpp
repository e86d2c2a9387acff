#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/ReplaceFile.h"
#include "tests/platform/core/TestFolder.h"

namespace {

namespace fs = std::filesystem;

// Caps the size of any file this process writes, as a full disk would: writes beyond it fail (EFBIG) instead
// of raising the signal that would end the test. The earlier limit and signal handling come back at the end.
class FileSizeCap
{
public:
  explicit FileSizeCap(rlim_t bytes)
  {
    getrlimit(RLIMIT_FSIZE, &m_saved);
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit capped = m_saved;
    capped.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &capped);
  }
  ~FileSizeCap()
  {
    setrlimit(RLIMIT_FSIZE, &m_saved);
    std::signal(SIGXFSZ, m_oldHandler);
  }
  FileSizeCap(const FileSizeCap&) = delete;
  FileSizeCap& operator=(const FileSizeCap&) = delete;

private:
  rlimit m_saved{};
  void (*m_oldHandler)(int) = SIG_DFL;
};

// What lies in the folder before the save, and what the save must leave.
struct T_ReplaceCase
{
  const char* name;
  const char* before;       // the target's earlier contents; null: no target yet
  const char* staleTemp;    // a temporary file left by a save that was stopped half way; null: none
  bool ownerOnly;
  rlim_t sizeCap;           // 0: no cap; else writes beyond this many bytes fail as on a full disk
  bool ok;                  // the result expected
  const char* after;        // the target's contents expected afterwards; null: still no target
};

TEST(ReplaceFileTest, TargetIsEitherTheOldOrTheNewFileWholeAndNoTemporaryStays)
{
  const std::string fresh(4096, 'n');
  const std::vector<T_ReplaceCase> cases = {
      {"new file", nullptr, nullptr, false, 0, true, "new"},
      {"replaces", "old contents", nullptr, false, 0, true, "new"},
      {"replaces, owner only", "old contents", nullptr, true, 0, true, "new"},
      {"stopped save's temporary is overwritten", "old contents", "<XMLDATA><half", false, 0, true, "new"},
      {"stopped save's temporary, owner only", "old contents", "<XMLDATA><half", true, 0, true, "new"},
      {"disk full keeps the old file", "old contents", nullptr, false, 1024, false, "old contents"},
      {"disk full, owner only", "old contents", nullptr, true, 1024, false, "old contents"},
      {"disk full, no earlier file", nullptr, nullptr, false, 1024, false, nullptr},
      {"disk full over a stopped save's temporary", "old contents", "<XMLDATA><half", false, 1024, false,
       "old contents"},
  };
  for (const T_ReplaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestFolder dir;
    const fs::path target = dir.Native("设置.xml");
    const fs::path temp = dir.Native("设置.xml.tmp");
    if (c.before) dir.WriteFile("设置.xml", c.before);
    if (c.staleTemp) dir.WriteFile("设置.xml.tmp", c.staleTemp);
    // The new bytes outgrow the cap, so a capped save fails part way as on a disk that fills up.
    const std::string bytes = c.sizeCap ? fresh : std::string("new");
    bool ok = false;
    if (c.sizeCap) {
      FileSizeCap cap(c.sizeCap);
      ok = platform::ReplaceFileContents(target, bytes, c.ownerOnly);
    } else {
      ok = platform::ReplaceFileContents(target, bytes, c.ownerOnly);
    }
    EXPECT_EQ(ok, c.ok);
    if (c.after)
      EXPECT_EQ(dir.ReadFile("设置.xml"), c.after);
    else
      EXPECT_FALSE(fs::exists(target));
    EXPECT_FALSE(fs::exists(temp));
    if (c.ownerOnly && ok) {
      struct stat st{};
      ASSERT_EQ(stat(target.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
  }
}

TEST(ReplaceFileTest, MissingFolderFailsAndCreatesNothing)
{
  TestFolder dir;
  EXPECT_FALSE(platform::ReplaceFileContents(dir.Native("missing/设置.xml"), "x"));
  EXPECT_FALSE(platform::ReplaceFileContents(dir.Native("missing/设置.xml"), "x", true));
  EXPECT_FALSE(fs::exists(dir.Native("missing")));
}

}  // namespace
