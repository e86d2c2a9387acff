// The market radar's settings dialog: the units its fields show and store, a value that does not read
// keeping it open, the defaults keeping the sound, the sound test, the custom list (an instrument added
// twice listed once, 清空 deleting the file at once, which a Cancel does not bring back) and the pages' place in the tab control.
#include "ui/alarms/DlgMarketRadarSetting.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <filesystem>

#include "common/CommonUtil.h"
#include "common/PathTable.h"
#include "features/alarms/MarketRadarCalc.h"
#include "platform/gui/Button.h"
#include "platform/gui/MessageBox.h"
#include "tests/boards/BoardsTestSupport.h"
#include "tests/common/TempWorkDir.h"
#include "tests/common/TestImages.h"
#include "ui/screening/DlgChooseStockVar.h"

namespace {

using boardstest::CBoardsHub;

// Drives the settings dialog without a user: text is set in the controls, clicks and buttons go in
// as WM_COMMAND messages, and the outcome is read from the controls, from GetParameter after OK,
// or from the disk. The dialog leans on state shared by the whole process: the custom list, the
// calculation instance bound to a hub, and the hooks for message boxes, the stock chooser and
// sound. The constructor therefore sets up what the dialog needs before creating it, and the
// destructor puts the shared state back for the next test.
struct CRadarSettingDialogFixture : CBoardsHub
{
  CRadarSettingDialogFixture()
  {
    CMarketRadarCalc::Instance()->BindHub(&hub);
    CDlgMarketRadarEtc::CustomList().RemoveAll();
    // Message boxes are answered with OK at once and their text is kept in boxes, so a test can
    // count them and none waits for a user.
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& r) {
      boxes.push_back(r.text);
      return IDOK;
    });
    // The record goes in before the window is created, so the controls can start from its values.
    dialog.SetParameter(param);
    dialog.Create(CDlgMarketRadarSetting::IDD, nullptr);
  }
  ~CRadarSettingDialogFixture()
  {
    // The window goes first, while the hub and the hooks are still in place. The message box hook
    // holds this fixture's pointer, so it must be off before the fixture is gone.
    dialog.DestroyWindow();
    CDlgMarketRadarEtc::CustomList().RemoveAll();
    CMarketRadarCalc::Instance()->BindHub(nullptr);
    platform::SetMessageBoxHook(nullptr);
    CDlgChooseStockVar::SetChooseHook(nullptr);
    SetSoundPlayer(nullptr);
  }
  CString Text(CWnd& page, int id)
  {
    CString text;
    // A control that is not on the page reads as an empty text instead of crashing the test.
    if (CWnd* wnd = page.GetDlgItem(id)) wnd->GetWindowText(text);
    return text;
  }
  void SetText(CWnd& page, int id, const wchar_t* text)
  {
    if (CWnd* wnd = page.GetDlgItem(id)) wnd->SetWindowText(text);
  }
  // A click on a check box or a radio of the group 1260-1262 (the others of the group go out).
  void Click(CWnd& page, int id)
  {
    // SetCheck alters one button only, so the group's exclusiveness is played by hand: choosing
    // 1262 first clears 1260 to 1262.
    if (id >= 1260 && id <= 1262)
      for (int other = 1260; other <= 1262; ++other)
        if (auto* radio = dynamic_cast<CButton*>(page.GetDlgItem(other))) radio->SetCheck(BST_UNCHECKED);
    if (auto* button = dynamic_cast<CButton*>(page.GetDlgItem(id))) {
      // The state is set before the notification, so the page's handler finds the new one. A click
      // here only ever checks: a second click on a check box leaves it on.
      button->SetCheck(BST_CHECKED);
      page.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    }
  }
  TempWorkDir work;
  T_MarketRadarParameter param;
  std::vector<CString> boxes;
  CDlgMarketRadarSetting dialog;
};

TEST(MarketRadarSettingDialog, FieldsShowDisplayUnitsAndStoreThemBack)
{
  CRadarSettingDialogFixture f;
  CDlgMarketRadarOption& page = f.dialog.GetOptionPage();
  struct T_Shown
  {
    int id;
    const wchar_t* text;
  };
  // The texts are in display units: 5 in 1209 is a ratio of 0.05, 150 in 1212 is 1,500,000, and
  // 0.1 in 1213 is 0.001.
  for (const T_Shown& s : {T_Shown{1213, L"0.1"}, T_Shown{1209, L"5"}, T_Shown{1210, L"5"}, T_Shown{1211, L"1.2"},
                           T_Shown{1212, L"150"}, T_Shown{1435, L"5"}, T_Shown{1436, L"3"}})
    EXPECT_EQ(f.Text(page, s.id), s.text) << s.id;
  // Conditions 2044: 大买挂单 on, 创今日新高 off; the threshold edits follow their check boxes.
  EXPECT_EQ(dynamic_cast<CButton*>(page.GetDlgItem(1116))->GetCheck(), BST_CHECKED);
  EXPECT_EQ(dynamic_cast<CButton*>(page.GetDlgItem(1114))->GetCheck(), BST_UNCHECKED);
  EXPECT_TRUE(page.GetDlgItem(1209)->IsWindowEnabled());
  EXPECT_FALSE(page.GetDlgItem(1435)->IsWindowEnabled());
  EXPECT_FALSE(page.GetDlgItem(1437)->IsWindowEnabled());

  // Stored back, 7 is divided by 100 to 0.07 and 200 is multiplied by 10,000 to 2,000,000. Field
  // 1213 is left alone, to show that an untouched value survives the round trip.
  f.SetText(page, 1209, L"7");
  f.SetText(page, 1212, L"200");
  f.Click(page, 1114);
  f.Click(page, 1262);
  // Choosing the sound file radio opens the path edit, which was disabled above.
  EXPECT_TRUE(page.GetDlgItem(1437)->IsWindowEnabled());
  f.dialog.SendMessage(WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(f.dialog.HasEnded());
  const T_MarketRadarParameter& out = f.dialog.GetParameter();
  EXPECT_FLOAT_EQ(out.m_fRiseOverValue, 0.07f);
  EXPECT_FLOAT_EQ(out.m_fHugeAmountValue, 2000000.f);
  EXPECT_FLOAT_EQ(out.m_fWhatIsBigVol, 0.001f);
  // 2044 has bit 0 clear; the click on 1114 adds it, giving 2045, and the other conditions stay as
  // they were.
  EXPECT_EQ(out.m_iConditions, 2044 | 1);
  EXPECT_EQ(out.m_iVoiceType, T_MarketRadarParameter::KVoiceFile);
}

TEST(MarketRadarSettingDialog, ANonNumericEntryKeepsItOpenAndTheDefaultsKeepTheSound)
{
  CRadarSettingDialogFixture f;
  CDlgMarketRadarOption& page = f.dialog.GetOptionPage();
  f.SetText(page, 1211, L"abc");
  f.dialog.SendMessage(WM_COMMAND, IDOK, 0);
  EXPECT_FALSE(f.dialog.HasEnded());
  EXPECT_EQ(f.boxes.size(), 1u);

  // A value that reads but differs from the default, so 1.2 further down can only come from the
  // defaults button.
  f.SetText(page, 1211, L"3");
  // A path in the run's own folder: the dialog only keeps the text.
  const std::wstring sound = (f.work.Path() / "alert.wav").wstring();
  f.SetText(page, 1437, sound.c_str());
  f.Click(page, 1260);  // 无声音
  f.Click(page, 1114);  // 创今日新高, not among the defaults
  page.SendMessage(WM_COMMAND, CDlgMarketRadarOption::IDC_DEFAULTS, 0);
  EXPECT_EQ(f.Text(page, 1211), L"1.2");
  EXPECT_EQ(f.Text(page, 1437), CString(sound.c_str()));
  EXPECT_EQ(dynamic_cast<CButton*>(page.GetDlgItem(1260))->GetCheck(), BST_CHECKED);
  EXPECT_EQ(dynamic_cast<CButton*>(page.GetDlgItem(1114))->GetCheck(), BST_UNCHECKED);
  f.dialog.SendMessage(WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(f.dialog.HasEnded());
  EXPECT_EQ(f.dialog.GetParameter().m_iVoiceType, T_MarketRadarParameter::KVoiceNone);
  EXPECT_EQ(f.dialog.GetParameter().m_StrVoiceFilePath, CString(sound.c_str()));
  // The bit that the click on 1114 added is gone again, so the defaults reach the stored record
  // and not just the check box.
  EXPECT_EQ(f.dialog.GetParameter().m_iConditions, 2044);
}

TEST(MarketRadarSettingDialog, TheSoundTestPlaysTheChosenFileOrAsksForOne)
{
  CRadarSettingDialogFixture f;
  std::vector<CString> played;
  // Records the path instead of playing it.
  SetSoundPlayer([&](const CString& file) { played.push_back(file); });
  CDlgMarketRadarOption& page = f.dialog.GetOptionPage();
  // The file option is chosen with no path entered: the test button must ask for one and play
  // nothing.
  f.Click(page, 1262);
  page.SendMessage(WM_COMMAND, CDlgMarketRadarOption::IDC_SOUND_TEST, 0);
  EXPECT_TRUE(played.empty());
  ASSERT_EQ(f.boxes.size(), 1u);
  EXPECT_EQ(f.boxes[0], L"请选择声音文件！");
  const std::wstring ding = (f.work.Path() / "ding.wav").wstring();
  f.SetText(page, 1437, ding.c_str());
  f.Click(page, 1262);  // the exchange takes the path into the record
  page.SendMessage(WM_COMMAND, CDlgMarketRadarOption::IDC_SOUND_TEST, 0);
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0], CString(ding.c_str()));
}

TEST(MarketRadarSettingDialog, TheCustomListTakesAnInstrumentOnceAndClearDeletesTheFileAtOnce)
{
  CRadarSettingDialogFixture f;
  CArray<CMerch*, CMerch*> saved;
  saved.Add(f.Merch(boardstest::kAMarket, L"600001"));
  // Saved before the second dialog is set up, which then starts with this one instrument in the
  // shared list; the fixture's own dialog was created before the file existed.
  ASSERT_TRUE(SaveMerchRange(saved));
  const std::filesystem::path file(platform::WideToUtf8(GetConfigFilePath(KMerchRangeFile).GetString()));
  ASSERT_TRUE(std::filesystem::exists(file));

  CDlgMarketRadarSetting dialog;
  dialog.SetParameter(f.param);
  ASSERT_TRUE(dialog.Create(CDlgMarketRadarSetting::IDD, nullptr));
  CDlgMarketRadarEtc& page = dialog.GetEtcPage();
  EXPECT_EQ(CDlgMarketRadarEtc::CustomList().GetSize(), 1);
  // Stands in for the chooser window. It offers 600001, already listed, and 600002 twice: one
  // entry plus three offered must end as two.
  CDlgChooseStockVar::SetChooseHook([&](CArray<CMerch*, CMerch*>& out, int multi, CMerch*, CWnd*) {
    EXPECT_TRUE(multi);
    out.Add(f.Merch(boardstest::kAMarket, L"600001"));
    out.Add(f.Merch(boardstest::kAMarket, L"600002"));
    out.Add(f.Merch(boardstest::kAMarket, L"600002"));
    return (int)out.GetSize();
  });
  f.Click(page, CDlgMarketRadarEtc::IDC_RANGE_CUSTOM);
  // Checked on its own, because the command below goes straight to the page and not through the
  // button.
  EXPECT_TRUE(page.GetDlgItem(CDlgMarketRadarEtc::IDC_ADD)->IsWindowEnabled());
  page.SendMessage(WM_COMMAND, CDlgMarketRadarEtc::IDC_ADD, 0);
  EXPECT_EQ(CDlgMarketRadarEtc::CustomList().GetSize(), 2);
  EXPECT_EQ(page.GetList().GetItemCount(), 2);

  page.SendMessage(WM_COMMAND, CDlgMarketRadarEtc::IDC_CLEAR, 0);
  EXPECT_EQ(page.GetList().GetItemCount(), 0);
  // Looked at before the dialog closes, since the deletion must not wait for OK; the same check
  // after the Cancel shows that nothing writes the file back.
  EXPECT_FALSE(std::filesystem::exists(file));
  dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
  EXPECT_FALSE(std::filesystem::exists(file));
  // Read into a fresh array, so the result does not depend on the shared list. With the file gone,
  // loading yields no instruments.
  CArray<CMerch*, CMerch*> reread;
  LoadMerchRange(reread, &f.hub);
  EXPECT_EQ(reread.GetSize(), 0);
  dialog.DestroyWindow();
}

TEST(MarketRadarSettingDialog, PagesLieInsideTheTabAreaWithTheirMarginsAndRender)
{
  CRadarSettingDialogFixture f;
  // A child window counts as visible only if its parent is, so the dialog is shown before the
  // pages are asked.
  f.dialog.ShowWindow(SW_SHOW);
  CTabWndCtrl& tabs = f.dialog.GetTabs();
  CRect client, tab, page;
  tabs.GetClientRect(&client);
  tabs.GetItemRect(0, &tab);
  // The page starts 1 right of the client's left edge and 1 below the tab strip, and ends 3 short
  // of the right and bottom. A client area of 400 by 300 with tabs down to 22 gives (1, 23, 397,
  // 297).
  CRect expected(client.left + 1, tab.bottom + 1, client.right - 3, client.bottom - 3);
  // GetWindowRect answers in screen coordinates, so the expected rectangle is moved there too.
  tabs.ClientToScreen(&expected);
  f.dialog.GetOptionPage().GetWindowRect(&page);
  EXPECT_EQ(page, expected);
  EXPECT_TRUE(f.dialog.GetOptionPage().IsWindowVisible());
  EXPECT_FALSE(f.dialog.GetEtcPage().IsWindowVisible());
  // The picture is for looking at; nothing compares it.
  f.dialog.GetWidget()->grab().toImage().save(TestImagePath("market_radar_setting_options.png"));
  tabs.SetCurSel(1);
  // SetCurSel moves the selection without a change notification, so the page switch is called for
  // explicitly.
  tabs.ShowSelectedPage();
  EXPECT_TRUE(f.dialog.GetEtcPage().IsWindowVisible());
  // An instrument of the custom list shows with the merchandise picture.
  CDlgMarketRadarEtc& etc = f.dialog.GetEtcPage();
  CDlgChooseStockVar::SetChooseHook([&](CArray<CMerch*, CMerch*>& out, int, CMerch*, CWnd*) {
    out.Add(f.Merch(boardstest::kAMarket, L"600001"));
    return (int)out.GetSize();
  });
  f.Click(etc, CDlgMarketRadarEtc::IDC_RANGE_CUSTOM);
  etc.SendMessage(WM_COMMAND, CDlgMarketRadarEtc::IDC_ADD, 0);
  CDlgChooseStockVar::SetChooseHook(nullptr);
  ASSERT_EQ(etc.GetList().GetItemCount(), 1);
  // Only the image is asked for. The field starts at 0, so the 4 below must come from the list.
  LVITEM item{};
  item.mask = LVIF_IMAGE;
  item.iItem = 0;
  ASSERT_TRUE(etc.GetList().GetItem(&item));
  EXPECT_EQ(item.iImage, 4);
  // An image index draws nothing without an image list attached.
  EXPECT_NE(etc.GetList().GetImageList(LVSIL_SMALL), nullptr);
  f.dialog.GetWidget()->grab().toImage().save(TestImagePath("market_radar_setting_scope.png"));
}

}  // namespace
