// Where the store's files lie, and which codes may name one.

#include <gtest/gtest.h>

#include "libs/storehub/detail/OfflineFilePaths.h"

namespace {

TEST(OfflineFilePaths, KLineTickAndPricePaths)
{
  struct Case
  {
    CString path;
    const wchar_t* expected;
  } cases[] = {
      {storehub::MakeKLineFilePath(1, L"600000", 1, 0), L"./vipdata/1/600000/1_600000.day"},
      {storehub::MakeKLineFilePath(1, L"600000", 0, 1), L"./indexdata/1/600000/1_600000.min"},
      {storehub::MakeKLineFilePath(1, L"600000", 2, 2), L"./offlinedata/1/600000/1_600000.5min"},
      {storehub::MakeKLineFilePath(0, L"00700", 3, 0), L"./vipdata/0/00700/0_00700.Hour"},
      {storehub::MakeKLineFilePath(1000, L"IF1506", 4, 1), L"./indexdata/1000/IF1506/1000_IF1506.mon"},
      {storehub::MakeKLineFilePath(1, L"600000", 1, 3), L".//1/600000/1_600000.day"},
      {storehub::MakeKLineFilePath(1, L"600000", 5, 0), L""},
      {storehub::MakeKLineFilePath(1, L"600000", -1, 0), L""},
      {storehub::MakeKLineFilePath(-1, L"600000", 1, 0), L""},
      {storehub::MakeKLineFilePath(1, L"", 1, 0), L""},
      {storehub::MakeKLineFilePath(1, L"../x", 1, 0), L""},
      {storehub::MakeTickFilePath(1, L"600000"), L"./vipdata/1/600000/1_600000.tik"},
      {storehub::MakeTickFilePath(-2, L"600000"), L""},
      {storehub::MakeTickFilePath(1, L"a\\b"), L""},
      {storehub::MakePriceFilePath(1, L"600000"), L"./offlinedata/1/600000/1_600000.rtp"},
      {storehub::MakePriceFilePath(1, L""), L""},
      {storehub::MakePriceFilePath(1, L".."), L""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.path, CString(c.expected));
}

TEST(OfflineFilePaths, CodesThatMayNameAFile)
{
  struct Case
  {
    CString code;
    bool storable;
  } cases[] = {
      {L"600000", true},  {L"IF1506", true}, {L"BRK.A", true},  {L"HK.00700", true}, {L".", true},
      {L"..", false},     {L"a..b", false},  {L"../a", false},  {L"a/b", false},     {L"/a", false},
      {L"a\\b", false},   {L"\\", false},    {CString(std::wstring(L"60\0" L"0", 4)), false},
  };
  for (const Case& c : cases) EXPECT_EQ(storehub::IsStorableCode(c.code), c.storable) << c.code.GetLength();
}

}  // namespace
