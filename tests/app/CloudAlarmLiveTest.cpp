// Cloud alarms over a live login against marketsim: each alarm added with its cloud flag goes to the
// server in a monitor request; the server keeps twenty of the session's user and refuses the next, and the
// centre shows each answer of its own requests once.
#include <gtest/gtest.h>

#include <vector>

#include "features/alarms/AlarmCenter.h"
#include "hub/ViewData.h"
#include "libs/passgate/ServiceDispose.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "platform/core/CodePage.h"
#include "platform/gui/MessageBox.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LiveHubOwner.h"
#include "tests/app/LiveLoginSession.h"
#include "tests/common/PrintCString.h"

namespace {

TEST(CloudAlarmLiveTest, TwentyAlarmsOfTheSessionsUserAreTakenAndTheNextRefused)
{
  EnsureGuiApplication();
  CLiveLoginSession session("cloud_alarm_live", 29);
  ASSERT_EQ(session.Start(), "");
  CViewData* hub = session.Hub();
  ASSERT_NE(hub, nullptr);
  CLiveHubOwner owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, L"owner", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  owner.m_pHub = hub;
  hub->SetOwnerWindow(owner.m_hWnd);
  CAlarmCenter* center = hub->GetAlarmCenter();
  ASSERT_NE(center, nullptr);
  std::vector<platform::MessageBoxRequest> boxes;
  platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& r) {
    boxes.push_back(r);
    return IDOK;
  });
  std::vector<CMerch*> merchs;
  ASSERT_TRUE(ProcessUntil([&] {
    // The first 21 of the first market that lists as many.
    merchs.clear();
    for (const auto& breed : hub->m_MerchManager.m_aBreeds)
      for (const auto& market : breed->m_aMarkets)
        if (merchs.empty() && market->m_aMerchs.size() >= 21)
          for (size_t i = 0; i < 21; ++i) merchs.push_back(market->m_aMerchs[i].get());
    return merchs.size() == 21;
  }, 30000)) << "the merchandise lists did not arrive";

  for (size_t i = 0; i < merchs.size(); ++i) {
    T_AlarmCondition alarm;
    alarm.m_fUp = 10.5f + (float)i;
    alarm.m_iOnline = 1;
    center->AddMerchAlarm(merchs[i], alarm);
    ASSERT_TRUE(ProcessUntil([&] { return boxes.size() == i + 1; }, 20000)) << "no answer to alarm " << i;
    SCOPED_TRACE(i);
    if (i < 20) {
      EXPECT_EQ(boxes.back().text, CString(L"云预警添加成功."));
      EXPECT_EQ(boxes.back().type & MB_ICONINFORMATION, (UINT)MB_ICONINFORMATION);
    } else {
      EXPECT_EQ(boxes.back().text, CString(L"云预警添加失败！"));
      EXPECT_EQ(boxes.back().caption, CString(L"错误"));
    }
  }
  EXPECT_TRUE(center->GetPendingCloudSerials().empty());
  // Kept under the session's user, with the values the text carried.
  auth::_UserInfo user{};
  ASSERT_EQ(hub->GetUserInfo(&user), 1);
  ASSERT_NE(session.Marketsim().Market().CloudAlarms(), nullptr);
  const auto kept = session.Marketsim().Market().CloudAlarms()->OfUser((uint32_t)user.ID);
  ASSERT_EQ(kept.size(), 20u);
  EXPECT_EQ(kept[0].Code, platform::WideToUtf8(merchs[0]->m_StrCode.GetString()));
  EXPECT_EQ(kept[0].Market, merchs[0]->m_iMarketId);
  EXPECT_EQ(kept[0].ValidFlag, 1u);
  EXPECT_DOUBLE_EQ(kept[0].MaxP, 10.5);
  // A local alarm without the cloud flag sends nothing.
  T_AlarmCondition local;
  local.m_fUp = 99;
  center->AddMerchAlarm(merchs[0], local);
  EXPECT_TRUE(center->GetPendingCloudSerials().empty());

  hub->SetOwnerWindow(nullptr);
  owner.m_pHub = nullptr;
  owner.DestroyWindow();
  platform::SetMessageBoxHook(nullptr);
}

}  // namespace
