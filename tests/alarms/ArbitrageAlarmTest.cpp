// Arbitrage alarms in the alarm centre: the spread against the bounds at every evaluated price, the
// manager's models following the centre's alarms, and the alarms following the models as the manager
// adds, edits and removes them (the list moving under them).
#include <gtest/gtest.h>

#include "features/alarms/AlarmCenter.h"
#include "platform/gui/Beep.h"
#include "platform/gui/MessageBox.h"
#include "tests/arbitrage/ArbitrageTestSupport.h"

using namespace arbtest;

namespace {

struct CArbitrageRecorder : CAlarmNotify
{
  void OnAlarmChanged(void* object, int type) override
  {
    const bool model = type == EACArbitrageAdd || type == EACArbitrageModify || type == EACArbitrageDel;
    changes.push_back({type, object && model ? U8(static_cast<const T_Arbitrage*>(object)->GetName()) : std::string()});
  }
  void OnMerchAlarm(CMerch*, const CString&) override {}
  void OnArbitrageAlarm(const T_Arbitrage* arbitrage, const CString& text) override
  {
    hits.push_back(U8(arbitrage->GetName()) + " " + U8(text));
  }
  std::vector<std::pair<int, std::string>> changes;
  std::vector<std::string> hits;
};

class ArbitrageAlarmTest : public ArbitrageFixture
{
protected:
  void SetUp() override
  {
    ArbitrageFixture::SetUp();
    platform::SetBeepHook([this](UINT kind) { beeps.push_back(kind); });
    center = std::make_unique<CAlarmCenter>(hub.get());
    center->SetFilePath(CString((work.Path() / "alarms.xml").wstring()));
    manage->SetAlarmCenter(center.get());
    center->AddAlarmNotify(&notify);
    f1 = Find(2007, L"IF2501");
    f2 = Find(2007, L"IF2502");
    ih = Find(2007, L"IH2501");
  }
  void TearDown() override
  {
    manage->SetAlarmCenter(nullptr);
    center.reset();
    platform::SetBeepHook(nullptr);
    ArbitrageFixture::TearDown();
  }
  // Both legs priced, then the centre told of the price of a (as the hub hands a price on).
  void Spread(CMerch* a, float latestA, CMerch* b, float latestB, int serial = -1)
  {
    if (b) Quote(b, {latestB, 0, latestB});
    Quote(a, {latestA, 0, latestA});
    center->OnRealtimePriceUpdate(a->m_pRealtimePrice.get(), serial, 0);
    center->OnRealtimePricesApplied();
  }
  T_AlarmCondition Bounds(float up, float down) const
  {
    T_AlarmCondition alarm;
    alarm.m_fUp = up;
    alarm.m_fDown = down;
    return alarm;
  }
  const T_Arbitrage& Listed(int i) { return manage->GetArbitrageList()[i]; }

  std::unique_ptr<CAlarmCenter> center;
  CArbitrageRecorder notify;
  std::vector<UINT> beeps;
  CMerch* f1 = nullptr;
  CMerch* f2 = nullptr;
  CMerch* ih = nullptr;
};

TEST_F(ArbitrageAlarmTest, TheSpreadAgainstTheBoundsAtEveryPrice)
{
  const struct
  {
    const char* what;
    float up, down;
    std::vector<std::pair<float, float>> prices;  // legs A and B; 0 for B leaves it unpriced
    std::vector<std::string> hits;
  } cases[] = {
      {"at the upper bound", 10, 0, {{3010, 3000}}, {"(IF2501)-(IF2502) 价位上破"}},
      {"beyond it, at every price", 10, 0, {{3012, 3000}, {3015, 3000}},
       {"(IF2501)-(IF2502) 价位上破", "(IF2501)-(IF2502) 价位上破"}},
      {"below it", 10, 0, {{3009.5f, 3000}}, {}},
      {"at the lower bound", 0, -5, {{2995, 3000}}, {"(IF2501)-(IF2502) 价位下破"}},
      {"both set, above both: the upper only", -8, -5, {{2998, 3000}}, {"(IF2501)-(IF2502) 价位上破"}},
      {"a spread of 0 is passed over", 0, 1, {{3000, 3000}}, {}},
      {"a leg without a price gives no value: passed over", 10, 0, {{3010, 0}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    manage->GetArbitrageList().RemoveAll();
    manage->AddArbitrage(Model(0, 1, f1, f2));
    center->LoadArbitrageAlarms();
    center->AddArbitrageAlarm(&Listed(0), Bounds(c.up, c.down));
    center->SetAlarmOn(1);
    f2->m_pRealtimePrice.reset();
    notify.hits.clear();
    for (const auto& [a, b] : c.prices) Spread(f1, a, b ? f2 : nullptr, b);
    EXPECT_EQ(notify.hits, c.hits);
    center->RemoveArbitrageAlarm(&Listed(0));
  }
}

TEST_F(ArbitrageAlarmTest, OffNothingFiresAndTheChosenPromptSounds)
{
  manage->AddArbitrage(Model(0, 1, f1, f2));
  center->LoadArbitrageAlarms();
  center->AddArbitrageAlarm(&Listed(0), Bounds(10, 0));
  Spread(f1, 3020, f2, 3000);
  EXPECT_TRUE(notify.hits.empty());
  center->SetAlarmOn(1);
  center->SetPromptType(CAlarmCenter::KPromptBeep);
  Spread(f1, 3020, f2, 3000);
  // A price of the other leg evaluates the model too.
  center->OnRealtimePriceUpdate(f2->m_pRealtimePrice.get(), -1, 0);
  center->OnRealtimePricesApplied();
  EXPECT_EQ(notify.hits.size(), 2u);
  EXPECT_EQ(beeps, (std::vector<UINT>{MB_ICONWARNING, MB_ICONWARNING}));
  center->SetNoPrompt(1);
  Spread(f1, 3020, f2, 3000);
  EXPECT_EQ(notify.hits.size(), 3u);
  EXPECT_EQ(beeps.size(), 2u);
}

// The hub applies a message's prices one by one and tells each; a model is evaluated once at the end of the
// message, over all its legs' new prices, not once per leg against the others' old ones.
TEST_F(ArbitrageAlarmTest, OneMessageWithBothLegsGivesOneSpreadOfTheirNewPrices)
{
  manage->AddArbitrage(Model(0, 1, f1, f2));
  center->LoadArbitrageAlarms();
  center->AddArbitrageAlarm(&Listed(0), Bounds(10, 0));
  center->SetAlarmOn(1);
  Spread(f1, 3000, f2, 3000);
  ASSERT_TRUE(notify.hits.empty());
  // As the hub applies one message: leg A's price, then leg B's, then the end of the message.
  auto message = [&](float a, float b) {
    Quote(f1, {a, 0, a});
    center->OnRealtimePriceUpdate(f1->m_pRealtimePrice.get(), -1, 0);
    EXPECT_TRUE(notify.hits.empty()) << "evaluated before the message's other leg";
    Quote(f2, {b, 0, b});
    center->OnRealtimePriceUpdate(f2->m_pRealtimePrice.get(), -1, 0);
    center->OnRealtimePricesApplied();
  };
  // Leg A alone would make 15; with leg B's new price the spread is 5.
  message(3015, 3010);
  EXPECT_TRUE(notify.hits.empty());
  // Both across: one hit for the message.
  message(3030, 3018);
  EXPECT_EQ(notify.hits, (std::vector<std::string>{"(IF2501)-(IF2502) 价位上破"}));
  // The end of a message without the model's instruments evaluates nothing.
  center->OnRealtimePricesApplied();
  EXPECT_EQ(notify.hits.size(), 1u);
}

TEST_F(ArbitrageAlarmTest, TheManagersModelsFollowTheAlarms)
{
  manage->AddArbitrage(Model(0, 1, f1, f2));
  center->LoadArbitrageAlarms();
  center->AddArbitrageAlarm(&Listed(0), Bounds(12, 3));
  EXPECT_EQ(Listed(0).m_iAlarm, 1);
  EXPECT_EQ(Listed(0).m_fUp, 12);
  EXPECT_EQ(Listed(0).m_fDown, 3);
  T_AlarmCondition held;
  ASSERT_TRUE(center->GetArbitrageAlarm(&Listed(0), held));
  EXPECT_EQ(held.m_fUp, 12);
  center->ModifyArbitrageAlarm(&Listed(0), Bounds(15, 0));
  EXPECT_EQ(Listed(0).m_fUp, 15);
  EXPECT_EQ(Listed(0).m_fDown, 0);
  center->RemoveArbitrageAlarm(&Listed(0));
  EXPECT_EQ(Listed(0).m_iAlarm, 0);
  EXPECT_FALSE(center->GetArbitrageAlarm(&Listed(0), held));
  EXPECT_EQ(notify.changes, (std::vector<std::pair<int, std::string>>{{EACArbitrageAdd, "(IF2501)-(IF2502)"},
                                                                      {EACArbitrageModify, "(IF2501)-(IF2502)"},
                                                                      {EACArbitrageDel, "(IF2501)-(IF2502)"}}));
}

TEST_F(ArbitrageAlarmTest, AlarmsFollowTheirModelsAsTheListChanges)
{
  manage->AddArbitrage(Model(0, 1, f1, f2));
  center->LoadArbitrageAlarms();
  center->AddArbitrageAlarm(&Listed(0), Bounds(10, 0));
  center->SetAlarmOn(1);
  // More models: the list moves, the alarm is still its model's.
  for (CMerch* other : {ih, Find(2007, L"IF")}) manage->AddArbitrage(Model(0, 1, f1, other));
  Spread(f1, 3010, f2, 3000);
  EXPECT_EQ(notify.hits, (std::vector<std::string>{"(IF2501)-(IF2502) 价位上破"}));

  // An edit of the model (a formula on leg B) keeps the alarm under the new form.
  const T_Arbitrage before = Listed(0);
  manage->ModifyArbitrage(before, Model(0, 1, f1, f2, nullptr, CString(), L"IF2502+5"));
  EXPECT_EQ(notify.changes.back(), (std::pair<int, std::string>{EACArbitrageModify, "(IF2501)-(IF2502+5)"}));
  EXPECT_EQ(Listed(0).m_iAlarm, 1);
  EXPECT_EQ(Listed(0).m_fUp, 10);
  notify.hits.clear();
  Spread(f1, 3016, f2, 3000);
  EXPECT_EQ(notify.hits, (std::vector<std::string>{"(IF2501)-(IF2502+5) 价位上破"}));

  // A model without an alarm removed: type 6 without an object; the alarm's model removed: its alarm goes.
  manage->DelArbitrage(T_Arbitrage(Listed(1)));
  EXPECT_EQ(notify.changes.back(), (std::pair<int, std::string>{EACArbitrageDel, ""}));
  manage->DelArbitrage(T_Arbitrage(Listed(0)));
  EXPECT_EQ(notify.changes.back(), (std::pair<int, std::string>{EACArbitrageDel, "(IF2501)-(IF2502+5)"}));
  CArbitrageAlarmMap alarms;
  center->GetArbitrageAlarms(alarms);
  EXPECT_TRUE(alarms.empty());
  notify.hits.clear();
  Spread(f1, 3100, f2, 3000);
  EXPECT_TRUE(notify.hits.empty());
}

TEST_F(ArbitrageAlarmTest, AMissingAlarmFileStillLoadsTheModelsAlarms)
{
  T_Arbitrage fly = Model(1, 1, f1, f2, ih);
  fly.m_iAlarm = 1;
  fly.m_fUp = 2;
  manage->AddArbitrage(Model(0, 1, f1, f2));
  manage->AddArbitrage(fly);
  EXPECT_EQ(center->LoadAlarms(), 0);
  CArbitrageAlarmMap alarms;
  center->GetArbitrageAlarms(alarms);
  ASSERT_EQ(alarms.size(), 1u);
  EXPECT_EQ(U8(alarms.begin()->first.GetName()), "(IF2501 + IH2501)-(IF2502)");
  EXPECT_EQ(alarms.begin()->second.m_fUp, 2);
  // Kind 2 and kind 0: the legs once each, after the instrument alarms.
  T_AlarmCondition stock;
  stock.m_fUp = 20;
  center->AddMerchAlarm(f1, stock);
  CArray<CMerch*, CMerch*> merchs;
  center->GetAlarmMerchs(2, merchs);
  EXPECT_EQ(merchs.GetSize(), 3);
  center->GetAlarmMerchs(0, merchs);
  ASSERT_EQ(merchs.GetSize(), 3);
  EXPECT_EQ(merchs[0], f1);
}

}  // namespace
