// The shortcut-to-page dialog: its lists offer the pages that allow a key in reverse order with "不选择屏幕"
// last, select a stored page without regard to case, and OK stores every key (the none entry as an empty
// page with enabled "0"); Cancel stores nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "common/AppAccount.h"
#include "common/ShortCutMgr.h"
#include "ioview/CfmManager.h"
#include "tests/common/GuiTestApp.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempWorkDir.h"
#include "ui/DlgShortCutSetup.h"

namespace {

std::string ShortCutPageText(const std::string& extra = "")
{
  return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0.0.1\" app=\"tavrin\" "
         "data=\"ChildFrame\"" + extra + "><ChildFrame name=\"p\" GroupId=\"1\"><TavrinView bActive=\"1\">"
         "<IoViewManager/></TavrinView></ChildFrame></XMLDATA>";
}

class DlgShortCutSetupTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    EnsureGuiApplication();
    SetAccountNameSource([](CString& name) {
      name = L"li";
      return true;
    });
    std::filesystem::create_directories("private/li/config");
    TempWorkDir::WriteFile("workspace/X.cfm", ShortCutPageText());
    TempWorkDir::WriteFile("workspace/Y.cfm", ShortCutPageText());
    // The program's own quote page is a system page too; here it allows no key.
    TempWorkDir::WriteFile("workspace/报价列表.cfm", ShortCutPageText(" shortcutkey=\"0\""));
    TempWorkDir::WriteFile("private/li/workspace/A.cfu", ShortCutPageText());
    TempWorkDir::WriteFile("private/li/workspace/B.cfu", ShortCutPageText());
    TempWorkDir::WriteFile("private/li/workspace/NoKey.cfu", ShortCutPageText(" shortcutkey=\"0\""));
    CCfmManager::Instance().Initialize(L"li");
    CShortCutMgr::Instance()->Load();
  }
  void TearDown() override
  {
    CCfmManager::Instance().Reset();
    SetAccountNameSource(nullptr);
    CShortCutMgr::Instance()->Load();
  }
  static void Store(int key, const wchar_t* page, const wchar_t* enabled)
  {
    CShortCutMgr::Instance()->SetByKey(CMultiString(page, enabled, CString::Formatted(L"%d", key)));
    CShortCutMgr::Instance()->Save();
  }
  static CMultiString Stored(int key) { return CShortCutMgr::Instance()->GetByKey(CString::Formatted(L"%d", key)); }
  static std::vector<CString> Entries(CComboBox& list)
  {
    std::vector<CString> entries;
    for (int i = 0; i < list.GetCount(); ++i)
    {
      CString text;
      list.GetLBText(i, text);
      entries.push_back(text);
    }
    return entries;
  }
  static CString Selected(CComboBox& list)
  {
    CString text;
    if (list.GetCurSel() >= 0) list.GetLBText(list.GetCurSel(), text);
    return text;
  }

  TempWorkDir folder;
};

TEST_F(DlgShortCutSetupTest, ListsReadReversedWithNoneLastAndSelectStoredPagesIgnoringCase)
{
  Store(113, L"b", L"1");        // F2: another case
  Store(114, L"NoKey", L"1");    // F3: a page offered nowhere
  Store(115, L"", L"0");         // F4: none
  CDlgShortCutSetup dialog;
  ASSERT_TRUE(dialog.Create(CDlgShortCutSetup::IDD, nullptr));
  const std::vector<CString> expected{L"Y", L"X", L"B", L"A", L"不选择屏幕"};
  for (int i = 0; i < CDlgShortCutSetup::KKeyCount; ++i) EXPECT_EQ(Entries(dialog.GetList(i)), expected) << i;
  EXPECT_EQ(dialog.GetNoneIndex(), 4);
  EXPECT_EQ(Selected(dialog.GetList(0)), CString(L"B"));
  EXPECT_EQ(dialog.GetList(1).GetCurSel(), -1);
  EXPECT_EQ(Selected(dialog.GetList(2)), CString(L"不选择屏幕"));
  EXPECT_EQ(Selected(dialog.GetList(7)), CString(L"不选择屏幕"));  // F11 never stored

  // OK: the page by its listed name, the vanished page as an empty enabled one, none as an empty disabled one.
  dialog.GetList(7).SetCurSel(0);
  dialog.OnOK();
  struct Case
  {
    int key;
    const wchar_t* page;
    const wchar_t* enabled;
  };
  const Case cases[] = {{113, L"B", L"1"}, {114, L"", L"1"}, {115, L"", L"0"}, {122, L"Y", L"1"}, {116, L"", L"0"}};
  CShortCutMgr::Instance()->Load();
  for (const Case& c : cases)
  {
    const CMultiString item = Stored(c.key);
    EXPECT_EQ(item.m_aStr[0], CString(c.page)) << c.key;
    EXPECT_EQ(item.m_aStr[1], CString(c.enabled)) << c.key;
    EXPECT_EQ(item.m_Str3, CString::Formatted(L"%d", c.key));
  }
  // F7, F8 and F12 cannot be bound here.
  for (int key : {118, 119, 123}) EXPECT_TRUE(Stored(key).m_Str3.IsEmpty()) << key;
}

TEST_F(DlgShortCutSetupTest, CancelStoresNothing)
{
  Store(113, L"A", L"1");
  CDlgShortCutSetup dialog;
  ASSERT_TRUE(dialog.Create(CDlgShortCutSetup::IDD, nullptr));
  dialog.GetList(0).SetCurSel(dialog.GetNoneIndex());
  dialog.OnCancel();
  CShortCutMgr::Instance()->Load();
  EXPECT_EQ(Stored(113).m_aStr[0], CString(L"A"));
  EXPECT_TRUE(Stored(114).m_Str3.IsEmpty());
}

}  // namespace
