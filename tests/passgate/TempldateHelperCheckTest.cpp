#include "common/TempldateHelperCheck.h"

#include "common/TraceText.h"
#include "libs/passgate/Passgate.h"
#include "tests/passgate/PassgateTestSupport.h"
#include "tests/passgate/loader_libs/LoaderTestInterface.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

typedef CTempldateHelperCheck<auth::iPassgate> CPassgateHelper;
typedef CTempldateHelperCheck<ILoaderTestObject> CTestLoader;

void CountRelease(void* context)
{
  ++*static_cast<int*>(context);
}

}  // namespace

TEST(TempldateHelperCheck, PassgateVersion6LoadsAndOtherVersionsGiveNoObject)
{
  CPassgateHelper helper(L"Passgate.dll", "GetPassgateObj", 6);
  EXPECT_EQ(helper.GetObject(), nullptr);
  ASSERT_TRUE(helper.Load()) << helper.GetErrorText().GetString();
  ASSERT_NE(helper.GetObject(), nullptr);
  EXPECT_EQ(helper.GetErrorText(), L"");
  EXPECT_NE(helper.GetObject()->GetParser(), nullptr);
  EXPECT_TRUE(helper.Unload());
  EXPECT_EQ(helper.GetObject(), nullptr);

  for (int version : {5, 7, 0})
  {
    CPassgateHelper other(L"Passgate.dll", "GetPassgateObj", version);
    EXPECT_FALSE(other.Load());
    EXPECT_EQ(other.GetObject(), nullptr);
    EXPECT_EQ(other.GetErrorText(), L"Passgate.dll 组件创建函数 GetPassgateObj 创建组件失败!");
  }
}

TEST(TempldateHelperCheck, FailureTexts)
{
  const struct
  {
    const char* library;
    const char* factory;
    const wchar_t* text;
  } cases[] = {
    {"NoSuchLibrary.dll", "GetPassgateObj", L"NoSuchLibrary.dll 加载失败, 错误代码:126!"},
    {"LoaderNoFactory.dll", "GetNoneObj", L"LoaderNoFactory.dll 组件创建函数 GetNoneObj 不存在, 错误代码:127!"},
    {"LoaderCounter.dll", "GetThrowingObj", L"LoaderCounter.dll 组件创建函数 GetThrowingObj 发生了异常错误!"},
    {"LoaderCounter.dll", "GetCounterObj", nullptr},
  };
  for (const auto& c : cases)
  {
    // The trading libraries give the library name as 8-bit text.
    CTestLoader loader(c.library, c.factory, 1);
    EXPECT_EQ(loader.Load(), c.text == nullptr) << c.library << " " << c.factory;
    EXPECT_EQ(loader.GetErrorText(), c.text ? c.text : L"") << c.library << " " << c.factory;
    EXPECT_TRUE(loader.Unload());
    EXPECT_TRUE(loader.Unload());
  }
}

TEST(TempldateHelperCheck, LoadTwiceReleasesTheFirstObject)
{
  int releases = 0;
  CTestLoader loader(L"LoaderCounter.dll", "GetCounterObj", 1);
  ASSERT_TRUE(loader.Load());
  loader.GetObject()->SetOnRelease(CountRelease, &releases);
  ASSERT_TRUE(loader.Load());
  EXPECT_EQ(releases, 1);
  loader.GetObject()->SetOnRelease(CountRelease, &releases);
  EXPECT_TRUE(loader.Unload());
  EXPECT_EQ(releases, 2);
  {
    CTestLoader scoped(L"LoaderCounter.dll", "GetCounterObj", 1);
    ASSERT_TRUE(scoped.Load());
    scoped.GetObject()->SetOnRelease(CountRelease, &releases);
  }
  EXPECT_EQ(releases, 3);
}

TEST(TempldateHelperCheck, LongNamesGiveAShortTerminatedText)
{
  const std::wstring name = std::wstring(300, L'x') + L".dll";
  CTestLoader loader(name.c_str(), "GetCounterObj", 1);
  EXPECT_FALSE(loader.Load());
  const CString text = loader.GetErrorText();
  EXPECT_EQ(text.GetLength(), 255);
  EXPECT_EQ(std::wcslen(text.GetString()), 255u);
}

TEST(TempldateHelperCheck, LibrariesComeOnlyFromTheProgramFolder)
{
  const CString resolved = CPassgateHelper::ResolvePath(L"Passgate.dll");
  EXPECT_EQ(resolved, platform::GetExecutableFolder() + L"\\libPassgate.so");
  EXPECT_EQ(CPassgateHelper::ResolvePath(L"sub/Weftio.DLL", L"/opt/x"), L"/opt/x\\libWeftio.so");
  EXPECT_EQ(CPassgateHelper::ResolvePath(L"/abs/libA.so"), L"/abs/libA.so");

  // A copy of a working library in the working folder (on the search path of a loader that looked
  // there) is not taken.
  CTempWorkFolder work;
  std::filesystem::copy_file(platform::NativePath(platform::GetExecutableFolder() + L"\\libLoaderCounter.so"),
                             work.Path() / "libPlanted.so");
  CTestLoader planted(L"Planted.dll", "GetCounterObj", 1);
  EXPECT_FALSE(planted.Load());
  EXPECT_EQ(planted.GetErrorText(), L"Planted.dll 加载失败, 错误代码:126!");
}

TEST(TempldateHelperCheck, VersionMismatchIsTraced)
{
  CTempWorkFolder work;
  std::ofstream(work.Path() / "qlnxdebug") << "";
  std::vector<CString> lines;
  SetTraceSink([&lines](const CString& text) { lines.push_back(text); });
  CPassgateHelper helper(L"Passgate.dll", "GetPassgateObj", 5);
  EXPECT_FALSE(helper.Load());
  SetTraceSink(nullptr);
  trace_detail::ResetTraceFlagForTest();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], L"GetPassgateObj: request version not match: 5!=6\r\n");
}
