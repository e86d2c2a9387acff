/*
 * Builds a hot-key list from commands, a two-stock model and a block, then checks the entries and
 * what typed text finds. The fixture fills the list in a fixed order, and the tests index into it
 * by position. Later tests rebuild one kind of entry at a time and check that the other kinds,
 * their order and the upper-cased keys still agree.
 */
#include "hub/HotKeyList.h"

#include <gtest/gtest.h>

#include "tests/common/PrintCString.h"
#include "tests/hub/HubTestModel.h"

namespace {

struct HotKeyFixture : ::testing::Test
{
  CMerchManager Model;
  CHotKeyList List;
  void SetUp() override
  {
    CBreed* pBreed = hubtest::AddBreed(Model, 1, L"沪深", L"CN");
    CMarket* pMarket = hubtest::AddMarket(*pBreed, 0, L"上海", L"SH");
    hubtest::AddMerch(*pMarket, L"601398", L"工商银行");
    hubtest::AddMerch(*pMarket, L"600000", L"浦发银行");
    // Without a code this merchandise gets no entry, so the list holds four: one command, two
    // merchandises and one block.
    hubtest::AddMerch(*pMarket, L"", L"无代码");
    // The order of these three builds puts 601398 at index 1, which several tests read directly.
    List.BuildCommandHotKeys({{L"99122", L"系统设置"}});
    List.BuildMerchHotKeys(Model);
    List.BuildBlockHotKeys({{L"ZXG", L"自选股"}});
  }
  // Returns the keys in the order Find gives them, so expectations check ranking as well as
  // membership.
  std::vector<CString> Keys(const wchar_t* pszTyped)
  {
    std::vector<const CHotKey*> aFound;
    List.Find(pszTyped, aFound);
    std::vector<CString> aKeys;
    for (const CHotKey* p : aFound)
      aKeys.push_back(p->m_StrKey);
    return aKeys;
  }
};

TEST_F(HotKeyFixture, MerchEntryFields)
{
  ASSERT_EQ(List.GetHotKeys().GetSize(), 4);
  const CHotKey& HotKey = List.GetHotKeys()[1];
  EXPECT_EQ(HotKey.m_eHotKeyType, CHotKey::EHKTMerch);
  EXPECT_EQ(HotKey.m_StrKey, CString(L"601398"));
  EXPECT_EQ(HotKey.m_StrParam1, CString(L"601398"));
  EXPECT_EQ(HotKey.m_StrSummary, CString(L"工商银行"));
  EXPECT_EQ(HotKey.m_StrParam3, CString(L"GSYX"));
  EXPECT_EQ(HotKey.m_iParam1, 0);
}

TEST_F(HotKeyFixture, WizardMatchingByCodeInitialsAndName)
{
  // A match may start inside the initials: "yx" is the tail of both GSYX and PFYX, so both stocks
  // are found. "600" finds only 600000, because 601398 has a 1 in third place.
  const struct
  {
    const wchar_t* pszTyped;
    std::vector<CString> aExpected;
  } kCases[] = {
      {L"6013", {L"601398"}},
      {L"600", {L"600000"}},
      {L"gsyx", {L"601398"}},  // initials typed in lower case find the merchandise
      {L"GS", {L"601398"}},
      {L"pf", {L"600000"}},
      {L"yx", {L"601398", L"600000"}},
      {L"浦发", {L"600000"}},
      {L"zxg", {L"ZXG"}},
      {L"99122", {L"99122"}},
      {L"qqq", {}},
  };
  for (const auto& Case : kCases)
    EXPECT_EQ(Keys(Case.pszTyped), Case.aExpected) << CString(Case.pszTyped).Str().size();
}

TEST_F(HotKeyFixture, InitialsFoundThroughHotKeyMatch)
{
  const CHotKey& HotKey = List.GetHotKeys()[1];
  // Both flags are set: the text matched the initials and not the code, and it covered all four
  // letters of them.
  int bExact = 0, bBySecond = 0;
  EXPECT_TRUE(HotKey.Match(L"gsyx", bExact, bBySecond));
  EXPECT_EQ(bBySecond, 1);
  EXPECT_EQ(bExact, 1);
}

TEST_F(HotKeyFixture, RebuildsKeepOneEntryPerMerchAndMoveBlocksToTheEnd)
{
  List.BuildMerchHotKeys(Model);
  List.BuildBlockHotKeys({{L"ZXG", L"自选股"}});
  const auto& a = List.GetHotKeys();
  ASSERT_EQ(a.GetSize(), 4);
  EXPECT_EQ(a[0].m_eHotKeyType, CHotKey::EHKTShortCut);
  EXPECT_EQ(a[1].m_eHotKeyType, CHotKey::EHKTMerch);
  EXPECT_EQ(a[2].m_eHotKeyType, CHotKey::EHKTMerch);
  EXPECT_EQ(a[3].m_eHotKeyType, CHotKey::EHKTBlock);
  EXPECT_EQ(a[3].m_iParam1, 1);

  // An empty model removes both merchandise entries and leaves the command and the block.
  CMerchManager Empty;
  List.BuildMerchHotKeys(Empty);
  EXPECT_EQ(List.GetHotKeys().GetSize(), 2);
}

}  // namespace

namespace {

// The upper-cased keys the wizard matches on stay beside their entries when a kind is rebuilt in the middle
// of the list.
TEST_F(HotKeyFixture, WizardMatchingKeepsItsUpperKeysInStepWhenAKindIsRebuilt)
{
  // This replaces the fixture's 99122 command, which is why typing 99122 finds nothing below.
  List.BuildCommandHotKeys({{L"fx01", L"代码索引"}, {L"zxG2", L"命令"}});
  List.BuildBlockHotKeys({{L"zxg", L"自选股"}});
  ASSERT_EQ(List.GetCount(), (int)List.GetHotKeys().GetSize());
  for (int i = 0; i < List.GetCount(); ++i)
  {
    CString upper = List.GetHotKeys()[i].m_StrKey;
    upper.MakeUpper();
    EXPECT_EQ(List.GetUpperKey(i), upper) << i;
  }
  const struct
  {
    const wchar_t* input;
    std::vector<CString> keys;
  } cases[] = {{L"ZXG", {L"zxg", L"zxG2"}}, {L"Fx0", {L"fx01"}}, {L"pfyx", {L"600000"}}, {L"99122", {}}};
  // MatchWizard returns indices into GetHotKeys. For "ZXG" the full match zxg comes before the
  // longer zxG2, and both keep their own spelling.
  for (const auto& c : cases)
  {
    std::vector<int> found;
    List.MatchWizard(c.input, found);
    std::vector<CString> keys;
    for (int i : found) keys.push_back(List.GetHotKeys()[i].m_StrKey);
    EXPECT_EQ(keys, c.keys) << ::testing::PrintToString(CString(c.input));
  }
}

}  // namespace
