/*
 * Runs the built-in shortcut table and the user's key list against a frame that only records the
 * calls it receives. The fixture supplies an account name, that account's config folder and the
 * frame. Actions looked up by code or by virtual key then end in the frame's call list, which the
 * tests compare in order. The manager comes from Instance() and keeps its list between tests, so
 * the fixture reloads it before and after each one.
 */
#include "common/ShortCutMgr.h"

#include <gtest/gtest.h>

#include <vector>

#include "PrintCString.h"
#include "TempWorkDir.h"
#include "common/AppAccount.h"

namespace {

// One list takes all three kinds of call, so a comparison also checks their order. The reload flag
// is not recorded.
class RecordingFrame : public IShortCutFrame
{
public:
  void OpenPage(const CString& pageName, BOOL reload) override { m_calls.push_back(L"open " + pageName); }
  void ToggleMaximizeView() override { m_calls.push_back(L"maximize"); }
  void SwitchKLinePeriod(int period) override { m_calls.push_back(CString::Formatted(L"period %d", period)); }
  std::vector<CString> m_calls;
};

class ShortCutMgrTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The name has to be in place before Load, because the path of the shortcut file depends on
    // the account.
    SetAccountNameSource([](CString& name) {
      name = L"li";
      return true;
    });
    std::filesystem::create_directories("private/li/config");
    SetShortCutFrame(&m_frame);
    CShortCutMgr::Instance()->Load();  // starts from the (empty) folder of this test
  }
  void TearDown() override
  {
    // m_frame dies after TearDown, so the pointer to it is withdrawn first. The name source goes
    // before Load; otherwise Load would find the file a test has saved, as m_dir still exists
    // here.
    SetShortCutFrame(nullptr);
    SetAccountNameSource(nullptr);
    CShortCutMgr::Instance()->Load();  // no path: empty list
  }

  TempWorkDir m_dir;
  RecordingFrame m_frame;
};

TEST_F(ShortCutMgrTest, BuiltInTable)
{
  ASSERT_EQ(GetShortCutEntryCount(), 10);
  EXPECT_EQ(GetShortCutEntry(0)->m_StrCode, CString(L"02"));
  EXPECT_EQ(GetShortCutEntry(9)->m_nVirtualKey, 122);
  EXPECT_EQ(GetShortCutEntry(10), nullptr);
  EXPECT_EQ(GetShortCutEntry(-1), nullptr);
  const T_ShortCutEntry* f7 = FindShortCutByCode(L"07");
  ASSERT_TRUE(f7);
  EXPECT_EQ(f7->m_StrName, CString(L"子视图最大化"));
  EXPECT_EQ(FindShortCutByCode(L"08")->m_StrName, CString(L"切换周期"));
  // Codes match as whole texts: "07" is found, "7" is not.
  EXPECT_EQ(FindShortCutByCode(L"7"), nullptr);

  // Typing 07 in the wizard does exactly what F7 does.
  f7->m_pfnAction();
  // 118 is F7 and repeats "maximize"; 119 is F8 and steps the period by -1.
  FindShortCutByVirtualKey(118)->m_pfnAction();
  FindShortCutByVirtualKey(119)->m_pfnAction();
  EXPECT_EQ(m_frame.m_calls, (std::vector<CString>{L"maximize", L"maximize", L"period -1"}));
}

TEST_F(ShortCutMgrTest, UnassignedKeysAreNotHandled)
{
  EXPECT_EQ(FindShortCutByVirtualKey(113), nullptr);  // no file at all
  CShortCutMgr* mgr = CShortCutMgr::Instance();
  mgr->SetByKey(CMultiString(L"", L"0", L"113"));  // "不选择屏幕"
  EXPECT_EQ(FindShortCutByVirtualKey(113), nullptr);
  // The fields are page, flag and key, the key as decimal text: 114 is F3.
  mgr->SetByKey(CMultiString(L"行情报价", L"1", L"114"));
  const T_ShortCutEntry* f3 = FindShortCutByVirtualKey(114);
  ASSERT_TRUE(f3);
  f3->m_pfnAction();
  EXPECT_EQ(m_frame.m_calls, (std::vector<CString>{L"open 行情报价"}));
  EXPECT_EQ(FindShortCutByVirtualKey(200), nullptr);
}

TEST_F(ShortCutMgrTest, SaveAndLoadKeepOrderAndTexts)
{
  CShortCutMgr* mgr = CShortCutMgr::Instance();
  EXPECT_FALSE(mgr->Save());  // nothing to save: no file is written
  EXPECT_FALSE(std::filesystem::exists("private/li/config/ShortcutInfo.xml"));

  EXPECT_EQ(mgr->SetByKey(CMultiString(L"分时", L"1", L"113")), 0);
  EXPECT_EQ(mgr->SetByKey(CMultiString(L"K线", L"1", L"120")), 1);
  // SetByKey returns the record's index. Key 113 is already at 0, so this call overwrites that
  // record and the count stays 2.
  EXPECT_EQ(mgr->SetByKey(CMultiString(L"报价", L"1", L"113")), 0);  // replaces
  ASSERT_TRUE(mgr->Save());
  std::string file = TempWorkDir::ReadFile("private/li/config/ShortcutInfo.xml");
  EXPECT_EQ(file.find("<?xml"), std::string::npos);
  EXPECT_NE(file.find("<ShortCurRoot Description=\"用户快捷键的定义文件\""), std::string::npos);
  EXPECT_NE(file.find("<ShortCutItem ShortCutKey=\"113\" ShortCutWsp=\"报价\" ShortCutVa=\"1\" />"),
            std::string::npos);

  ASSERT_TRUE(mgr->Load());
  // Load replaces the list instead of appending to it, or the count would be 4.
  ASSERT_EQ(mgr->GetCount(), 2);
  EXPECT_EQ(mgr->GetAt(1).m_aStr[0], CString(L"K线"));
  EXPECT_EQ(mgr->GetAt(5).m_Str3, CString());
  mgr->SetAt(1, CMultiString(L"新", L"1", L"120"));
  mgr->SetAt(7, CMultiString(L"x", L"1", L"999"));  // ignored
  EXPECT_EQ(mgr->GetByVirtualKey(120).m_aStr[0], CString(L"新"));
  EXPECT_EQ(mgr->GetByKey(L"121").m_Str3, CString());
}

TEST_F(ShortCutMgrTest, ReaderSkipsForeignElementsAndFirstMatchWins)
{
  // Only the first root is read, so the count is 2, not 3. Both spellings of the key are kept, and
  // the lookup ignores case.
  TempWorkDir::WriteFile("private/li/config/ShortcutInfo.xml",
                         "<ShortCurRoot><Other/><ShortCutItem ShortCutKey=\"Ab\" ShortCutWsp=\"one\"/>"
                         "<ShortCutItem ShortCutKey=\"aB\" ShortCutWsp=\"two\" ShortCutVa=\"1\"/></ShortCurRoot>"
                         "<ShortCurRoot><ShortCutItem ShortCutKey=\"x\"/></ShortCurRoot>");
  CShortCutMgr* mgr = CShortCutMgr::Instance();
  ASSERT_TRUE(mgr->Load());
  EXPECT_EQ(mgr->GetCount(), 2);
  CMultiString def = mgr->GetByKey(L"AB");
  EXPECT_EQ(def.m_aStr[0], CString(L"one"));
  EXPECT_EQ(def.m_aStr[1], CString());  // a missing attribute reads as empty

  TempWorkDir::WriteFile("private/li/config/ShortcutInfo.xml", "<Other/>");
  EXPECT_FALSE(mgr->Load());
  TempWorkDir::WriteFile("private/li/config/ShortcutInfo.xml", "<broken");
  EXPECT_FALSE(mgr->Load());
  // The two records loaded earlier are gone: a failed Load leaves an empty list.
  EXPECT_EQ(mgr->GetCount(), 0);

  SetAccountNameSource(nullptr);  // no document: no path
  EXPECT_FALSE(mgr->Load());
}

}  // namespace
