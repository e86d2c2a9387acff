// The cycling dialog: 8 seconds and an unchecked box without a setting, the range 5..600 (the message and
// nothing stored outside it), nothing written on Cancel or without a change.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/EtcConfig.h"
#include "ioview/report/IoViewReport.h"
#include "platform/gui/MessageBox.h"
#include "tests/common/GuiTestApp.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempWorkDir.h"
#include "ui/DlgSetMerchCycle.h"

namespace {

class DlgSetMerchCycleTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    EnsureGuiApplication();
    CEtcConfig::Instance()->Load(L"etcConfig.xml", L"etcDefault.xml");
    CIoViewReport::ResetAutoPageSettings();
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& r) {
      messages.push_back(r.text);
      return IDOK;
    });
  }
  void TearDown() override
  {
    platform::SetMessageBoxHook(nullptr);
    CIoViewReport::ResetAutoPageSettings();
    CEtcConfig::Instance()->Load();
  }
  // A dialog opened on the stored setting, with the interval typed and the box set, then OK.
  INT_PTR Run(const wchar_t* period, int check, bool ok = true)
  {
    CDialog::SetModalTestHook([&](CDialog& d) {
      auto& dialog = static_cast<CDlgSetMerchCycle&>(d);
      shownPeriod.Empty();
      dialog.GetPeriodEdit().GetWindowText(shownPeriod);
      shownCheck = dialog.GetEnableCheck().GetCheck();
      if (period) dialog.GetPeriodEdit().SetWindowText(period);
      if (check >= 0) dialog.GetEnableCheck().SetCheck(check);
      if (!ok) return (INT_PTR)IDCANCEL;
      dialog.OnOK();
      return (INT_PTR)IDOK;
    });
    CDlgSetMerchCycle dialog;
    const INT_PTR result = dialog.DoModal();
    CDialog::SetModalTestHook(nullptr);
    return result;
  }
  static bool SettingsFileWritten() { return std::filesystem::exists("etcConfig.xml"); }

  TempWorkDir folder;
  std::vector<CString> messages;
  CString shownPeriod;
  int shownCheck = -1;
};

TEST_F(DlgSetMerchCycleTest, ShowsTheDefaultAndStoresNothingWithoutAChangeOrOnCancel)
{
  Run(nullptr, -1);
  EXPECT_EQ(shownPeriod, CString(L"8"));
  EXPECT_EQ(shownCheck, 0);
  EXPECT_TRUE(messages.empty());
  EXPECT_FALSE(SettingsFileWritten());
  Run(L"30", 1, false);
  EXPECT_FALSE(SettingsFileWritten());
  int period = 0;
  EXPECT_EQ(CIoViewReport::GetAutoPageSettings(period), 0);
  EXPECT_EQ(period, 8);
}

TEST_F(DlgSetMerchCycleTest, AcceptsFiveToSixHundredSeconds)
{
  struct Case
  {
    const wchar_t* typed;
    bool accepted;
    int stored;  // the period kept afterwards
  };
  const Case cases[] = {{L"5", true, 5}, {L"600", true, 600}, {L"4", false, 600}, {L"601", false, 600}};
  for (const Case& c : cases)
  {
    messages.clear();
    Run(c.typed, 1);
    int period = 0;
    EXPECT_EQ(CIoViewReport::GetAutoPageSettings(period), 1) << c.typed;
    EXPECT_EQ(period, c.stored) << c.typed;
    if (c.accepted)
      EXPECT_TRUE(messages.empty()) << c.typed;
    else
      EXPECT_EQ(messages, std::vector<CString>{L"请输入5...600范围内的整数！"}) << c.typed;
  }
  // The stored values are in the settings file; the next run reads them.
  CIoViewReport::ResetAutoPageSettings();
  Run(nullptr, -1);
  EXPECT_EQ(shownPeriod, CString(L"600"));
  EXPECT_EQ(shownCheck, 1);
}

}  // namespace
