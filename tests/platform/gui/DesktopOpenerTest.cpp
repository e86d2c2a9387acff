// Only web addresses reach the desktop: files, program paths and other schemes are refused; a web address handed
// to the desktop tells how that ended.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <stdlib.h>

#include "platform/core/CodePage.h"
#include "platform/gui/DesktopOpener.h"
#include "tests/common/TempFolder.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

TEST(DesktopOpenerTest, OnlyHttpAndHttpsAddressesWithAHostAreWebAddresses)
{
  struct Case
  {
    const wchar_t* address;
    bool web;
  };
  const Case cases[] = {
      {L"http://news.example.test/a?b=1", true},
      {L"HTTPS://example.test", true},
      {L"  https://example.test/x  ", true},
      {L"", false},
      {L"file:///etc/passwd", false},
      {L"/usr/bin/xcalc", false},
      {L"calc.exe", false},
      {L"javascript:alert(1)", false},
      {L"ftp://example.test/", false},
      {L"http://", false},
      {L"mailto:a@example.test", false},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::IsWebAddress(c.address), c.web) << c.address;
  // A refused value opens nothing (no desktop call is made for it).
  EXPECT_FALSE(platform::OpenWebAddress(L"file:///tmp"));
}

TEST(DesktopOpenerTest, OnlyRegularFilesInsideTheFolderAreOpened)
{
  CTempFolder temp("opener");
  const auto data = temp / "data";
  std::filesystem::create_directories(data / "excel");
  std::ofstream(data / "excel" / "book.xlsx") << "x";
  std::ofstream(temp / "outside.xlsx") << "x";
  std::filesystem::create_symlink(temp / "outside.xlsx", data / "excel" / "link.xlsx");
  std::vector<CString> opened;
  platform::SetLocalFileOpener([&](const CString& path) {
    opened.push_back(path);
    return true;
  });
  auto w = [](const std::filesystem::path& p) { return CString(platform::Utf8ToWide(p.string())); };
  struct Case
  {
    std::filesystem::path path;
    bool opens;
  };
  const Case cases[] = {
      {data / "excel" / "book.xlsx", true},
      {data / "excel" / ".." / "excel" / "book.xlsx", true},
      {data / "excel" / ".." / ".." / "outside.xlsx", false},
      {data / "excel" / "link.xlsx", false},  // a link leading out of the folder
      {data / "excel", false},                // a folder
      {data / "excel" / "missing.xlsx", false},
      {"/bin/sh", false},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::OpenLocalFile(w(c.path), w(data)), c.opens) << c.path;
  platform::SetLocalFileOpener({});
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], w(std::filesystem::canonical(data / "excel" / "book.xlsx")));
}

}  // namespace

namespace {

// A web address handed to the desktop tells how that ended: through a stand-in for the desktop's opener
// (xdg-open) on the PATH that ends with a chosen code, or runs on past the watch as a browser in the
// foreground does, and without any opener on the PATH.
TEST(DesktopOpenerTest, AWebAddressSaysHowTheDesktopTookIt)
{
  CTempFolder temp("opener-reported");
  const std::string savedPath = getenv("PATH") ? getenv("PATH") : "";
  const std::filesystem::path got = temp / "got";
  struct Case
  {
    const char* name;
    const char* script;  // the body of the opener; null: no opener on the PATH
    platform::T_WebOpenOutcome::E_Result result;
    int exitCode;
    int watchMs;  // long for the openers that end at once, so a busy machine cannot outlast the watch
  };
  const Case cases[] = {
      {"opened", "exit 0", platform::T_WebOpenOutcome::EOpened, 0, 20000},
      {"no browser", "exit 3", platform::T_WebOpenOutcome::EOpenerFailed, 3, 20000},
      {"failed", "exit 4", platform::T_WebOpenOutcome::EOpenerFailed, 4, 20000},
      {"browser in the foreground", "/bin/sleep 2", platform::T_WebOpenOutcome::EOpened, 0, 300},
      {"no opener", nullptr, platform::T_WebOpenOutcome::ENoOpener, 0, 300},
  };
  int n = 0;
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    const std::filesystem::path bin = temp / ("bin" + std::to_string(n++));
    std::filesystem::create_directories(bin);
    std::filesystem::remove(got);
    if (c.script)
    {
      std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '%s' \"$1\" > '" << got.string() << "'\n" << c.script << "\n";
      std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    }
    // The shell the stand-in runs in is found by its full path; nothing else of the PATH is reachable.
    setenv("PATH", bin.string().c_str(), 1);
    bool told = false;
    platform::T_WebOpenOutcome outcome;
    platform::OpenWebAddressReported(
        L"http://help.example.test/manual?a=1&b=2",
        [&](const platform::T_WebOpenOutcome& o) {
          EXPECT_FALSE(told);
          told = true;
          outcome = o;
        },
        c.watchMs);
    EXPECT_TRUE(guitest::ProcessUntil([&] { return told; }, 30000));
    EXPECT_EQ(outcome.m_eResult, c.result);
    EXPECT_EQ(outcome.m_iExitCode, c.exitCode);
    if (c.script)
    {
      EXPECT_EQ(outcome.m_StrOpener, CString(platform::Utf8ToWide((bin / "xdg-open").string())));
      // The address reaches the opener as one argument, as it stands.
      std::string argument;
      ASSERT_TRUE(guitest::ProcessUntil([&] {
        std::ifstream in(got);
        std::getline(in, argument);
        return !argument.empty();
      }));
      EXPECT_EQ(argument, "http://help.example.test/manual?a=1&b=2");
    }
  }
  setenv("PATH", savedPath.c_str(), 1);

  // What is no web address is told at once and reaches no opener.
  bool told = false;
  platform::OpenWebAddressReported(L"file:///etc/passwd", [&](const platform::T_WebOpenOutcome& o) {
    told = true;
    EXPECT_EQ(o.m_eResult, platform::T_WebOpenOutcome::ENotWebAddress);
  });
  EXPECT_TRUE(told);
}

}  // namespace
