// The bull/bear state holder: made by the first state answer the hub meets, asking again on its timer through
// the document's hub, and silent without one.

#include <gtest/gtest.h>

#include "ioview/info/CowBearState.h"
#include "model/MmiCommPlugIn.h"
#include "platform/gui/TestHooks.h"
#include "tests/infoviews/InfoViewsTestSupport.h"

namespace {

TEST(CowBearState, MadeByTheFirstAnswerAndAskingOnItsTimer)
{
  CCowBearState::DeleteInstance();
  infotest::CInfoHub info;
  // The document's delivery of the answer.
  T_ViewDataHooks hooks;
  hooks.GetServiceId = [](int, int) { return 1; };
  hooks.SetMarketState = [](int state) { CCowBearState::Instance()->SetState(state); };
  info.hub.SetHooks(hooks);
  CIoViewBase::SetDocumentViewData(&info.hub);

  // Another plug-in answer makes no holder and nothing asks for the state.
  info.manager.Queue(new CMmiRespPlugInAck());
  info.hub.PumpDataResponses();
  EXPECT_EQ(CCowBearState::Peek(), nullptr);
  EXPECT_EQ(info.SentPlugIns(EPTReqDapanState), 0);

  auto answer = [&](int state) {
    auto* a = new CMmiRespDapanState();
    a->m_iState = state;
    info.manager.Queue(a);
    info.hub.PumpDataResponses();
  };
  answer(2);
  CCowBearState* holder = CCowBearState::Peek();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->GetState(), 2);
  ASSERT_NE(holder->GetSafeHwnd(), nullptr);
  EXPECT_FALSE(holder->IsWindowVisible());
  const auto timers = platform::GetWindowTimers(holder->GetSafeHwnd());
  ASSERT_EQ(timers.size(), 1u);
  EXPECT_EQ(timers[0].id, KTimerIdCowBear);
  EXPECT_EQ(timers[0].elapse, KTimerPeriodCowBear);
  EXPECT_EQ(info.SentPlugIns(EPTReqDapanState), 0);

  ASSERT_TRUE(platform::FireWindowTimer(holder->GetSafeHwnd(), KTimerIdCowBear));
  EXPECT_EQ(info.SentPlugIns(EPTReqDapanState), 1);
  answer(5);
  EXPECT_EQ(CCowBearState::Peek(), holder);
  EXPECT_EQ(holder->GetState(), 5);

  // Without the document's hub a tick sends nothing and the timer goes on.
  CIoViewBase::SetDocumentViewData(nullptr);
  ASSERT_TRUE(platform::FireWindowTimer(holder->GetSafeHwnd(), KTimerIdCowBear));
  EXPECT_EQ(info.SentPlugIns(EPTReqDapanState), 1);
  EXPECT_EQ(platform::GetWindowTimers(holder->GetSafeHwnd()).size(), 1u);
  CCowBearState::DeleteInstance();
}

}  // namespace
