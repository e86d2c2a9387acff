// Only web addresses reach the desktop: files, program paths and other schemes are refused.
#include <gtest/gtest.h>

#include "platform/gui/DesktopOpener.h"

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

}  // namespace
