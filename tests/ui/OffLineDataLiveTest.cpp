// The after-hours download's K-line phase against marketsim over loopback: with its requests in flight side by
// side and the answers written in the order they come, the offline store ends up with the same files, byte for
// byte, as when the same K-lines are fetched one request at a time, in the opposite order, and written as each
// comes; and a marketsim started again over its data folder, which serves the long series it kept there, gives a
// fresh terminal the same files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "tests/ui/OffLineLiveSession.h"

namespace {

namespace fs = std::filesystem;

// The files of the offline K-line class under a session's folder, by their path below it, with their bytes.
std::map<std::string, std::string> OffLineFiles(const fs::path& folder)
{
  std::map<std::string, std::string> files;
  const fs::path root = folder / "offlinedata";
  if (!fs::exists(root)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[fs::relative(entry.path(), folder).string()] =
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return files;
}

// A folder of this run under the temporary folder.
fs::path RunFolder(const char* name)
{
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  return fs::temp_directory_path() / (std::string(name) + "_" + std::to_string(::getpid()) + "_" + std::to_string(stamp));
}

struct T_LiveCase
{
  const char* name;
  int period;       // the driver's period: 0 minute, 1 day
  int daysBack;     // the range begins so many days before its end; 0: at 1970 (the whole history)
};

TEST(OffLineDataLiveTest, TheDownLoadStoresTheSameFilesAsOneRequestAtATime)
{
  CSimHarness::Options options;
  options.quoteServers = 1;
  CSimHarness sim(options);
  const fs::path folder = RunFolder("offline_live");
  // The ranges end three weeks back, so that the bar of the day under way (which moves between the two
  // fetches) is not among them.
  const int64_t end = (int64_t)std::time(nullptr) / 86400 * 86400 - 21 * 86400;
  const T_LiveCase kCases[] = {
      {"day bars over the whole history", 1, 0},
      {"minute bars over a week", 0, 7},
  };
  for (const T_LiveCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const CGmtTime begin(c.daysBack == 0 ? 0 : end - (int64_t)c.daysBack * 86400);
    const fs::path both = folder / std::to_string(c.period);
    std::vector<CString> codes;
    {
      COffLineLiveSession session(sim, both / "download");
      std::string error;
      ASSERT_TRUE(session.Start(error)) << error;
      const std::vector<CMerch*> merchs = session.Stocks(12);
      ASSERT_EQ(merchs.size(), 12u);
      EXPECT_EQ(session.DownLoad(merchs, c.period, begin, CGmtTime(end), 120000), 12);
    }
    {
      COffLineLiveSession session(sim, both / "one-at-a-time");
      std::string error;
      ASSERT_TRUE(session.Start(error)) << error;
      std::vector<CMerch*> merchs = session.Stocks(12);
      std::reverse(merchs.begin(), merchs.end());
      ASSERT_TRUE(session.FetchOneAtATime(merchs, c.period, begin, CGmtTime(end), 60000));
    }
    const auto downloaded = OffLineFiles(both / "download");
    const auto single = OffLineFiles(both / "one-at-a-time");
    EXPECT_EQ(downloaded.size(), 12u);
    ASSERT_EQ(downloaded.size(), single.size());
    for (const auto& [path, bytes] : downloaded) {
      SCOPED_TRACE(path);
      const auto other = single.find(path);
      ASSERT_NE(other, single.end());
      EXPECT_GT(bytes.size(), 0u);
      EXPECT_TRUE(bytes == other->second) << bytes.size() << " bytes against " << other->second.size();
    }
  }
  std::error_code ec;
  fs::remove_all(folder, ec);
}

// Two downloads of the whole history of day bars by fresh terminals, the second from marketsim started again over
// the data folder of the first: the first leaves every stock's series in marketsim's store, the second is served
// from it, and both terminals write the same files.
TEST(OffLineDataLiveTest, ARestartedMarketsimServesTheSameFilesFromItsStore)
{
  const fs::path folder = RunFolder("offline_restart");
  const int64_t end = (int64_t)std::time(nullptr) / 86400 * 86400 - 21 * 86400;
  CSimHarness::Options options;
  options.quoteServers = 1;
  options.folder = (folder / "marketsim").string();
  const char* runs[] = {"first", "after-restart"};
  for (const char* run : runs) {
    SCOPED_TRACE(run);
    CSimHarness sim(options);
    COffLineLiveSession session(sim, folder / run);
    std::string error;
    ASSERT_TRUE(session.Start(error)) << error;
    const std::vector<CMerch*> merchs = session.Stocks(12);
    ASSERT_EQ(merchs.size(), 12u);
    EXPECT_EQ(session.DownLoad(merchs, 1, CGmtTime(0), CGmtTime(end), 120000), 12);
    size_t stored = 0;
    for (const auto& entry : fs::directory_iterator(folder / "marketsim" / "daybars"))
      stored += entry.path().extension() == ".bin" ? 1 : 0;
    EXPECT_EQ(stored, 12u);
  }
  const auto first = OffLineFiles(folder / runs[0]);
  const auto again = OffLineFiles(folder / runs[1]);
  EXPECT_EQ(first.size(), 12u);
  EXPECT_TRUE(first == again);
  std::error_code ec;
  fs::remove_all(folder, ec);
}

}  // namespace
