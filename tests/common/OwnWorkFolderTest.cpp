// A test program works in a folder of its own (tests/OwnWorkFolder.cpp): the program is started here
// from a folder of the test, runs a test that writes by relative path as the stores do, and leaves the folder
// it was started from as it was; its own folder is gone when it ends.
#include <gtest/gtest.h>

#include <stdio.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/common/TempFolder.h"

namespace {

// Run by the test below in a program of its own: writes what the stores write into the current folder and
// prints that folder.
TEST(OwnWorkFolderProbe, WritesIntoTheCurrentFolder)
{
  if (!std::getenv("QLNX_OWN_WORK_FOLDER_PROBE")) GTEST_SKIP() << "run by OwnWorkFolderTest only";
  std::filesystem::create_directories("config");
  std::filesystem::create_directories("private/demo/config");
  std::ofstream("config/StatusBarMerch.xml") << "<XMLDATA/>";
  std::ofstream("private/demo/config/user_blocks.xml") << "<XMLDATA/>";
  std::ofstream("trace.ini") << "[trace]\n";
  std::printf("work folder: %s\n", std::filesystem::current_path().string().c_str());
}

TEST(OwnWorkFolderTest, AProgramLeavesTheFolderItStartedInAsItWasAndRemovesItsOwn)
{
  CTempFolder started("qlnx_started_here");
  std::ofstream(started / "mine.txt") << "kept";
  const std::string command = "cd '" + started.Path().string() +
                              "' && QLNX_OWN_WORK_FOLDER_PROBE=1 exec /proc/" + std::to_string(::getpid()) +
                              "/exe --gtest_filter=OwnWorkFolderProbe.* 2>&1";
  FILE* child = ::popen(command.c_str(), "r");
  ASSERT_NE(child, nullptr);
  std::string output;
  char chunk[512];
  while (size_t n = std::fread(chunk, 1, sizeof(chunk), child)) output.append(chunk, n);
  ASSERT_EQ(::pclose(child), 0) << output;

  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(started.Path()))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"mine.txt"}) << output;

  const size_t at = output.find("work folder: ");
  ASSERT_NE(at, std::string::npos) << output;
  const std::string own = output.substr(at + 13, output.find('\n', at) - at - 13);
  EXPECT_NE(own, started.Path().string());
  EXPECT_FALSE(std::filesystem::exists(own)) << own;
}

}  // namespace
