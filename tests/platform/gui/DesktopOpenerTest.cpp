// Only web addresses reach the desktop: files, program paths and other schemes are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/CodePage.h"
#include "platform/gui/DesktopOpener.h"
#include "tests/common/TempFolder.h"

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
