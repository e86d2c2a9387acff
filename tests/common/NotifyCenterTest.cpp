/*
 * Checks the two notification centres: who is listed, in which order listeners are called, and
 * which items the price listeners watch. Listeners join a centre when they are constructed and
 * leave it when they are destroyed, so their scope in a test decides who is called. The calls are
 * recorded in one global list, which has to be cleared before each count. Both centres are
 * singletons, so a listener left alive elsewhere would change the results.
 */
#include "common/RealtimePriceNotifyCenter.h"
#include "common/UiNotifyCenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_calls;

// Does not register itself here; the base class does that, which is why IsListener is true right
// after construction.
class UiListener : public IUiNotifyMsg
{
public:
  explicit UiListener(std::string name) : m_name(std::move(name)) {}
  bool OnLanguageChanged() override
  {
    g_calls.push_back(m_name);
    return true;
  }
  std::string m_name;
};

class PriceListener : public IRealtimePriceNotifyMsg
{
public:
  explicit PriceListener(std::string name) : m_name(std::move(name)) {}
  void OnRealtimePrice(CMerch*) override { g_calls.push_back(m_name); }
  std::string m_name;
};

// Makes distinct made-up addresses, 0x1010 for 1 and 0x1020 for 2. No object lies behind them, so
// they may be compared but not dereferenced.
CMerch* Merch(int n)
{
  return reinterpret_cast<CMerch*>(static_cast<uintptr_t>(0x1000 + n * 16));
}

TEST(NotifyCenterTest, ListenersRegisterThemselvesAndAreCalledInOrder)
{
  g_calls.clear();
  CUiNotifyCenter* center = CUiNotifyCenter::Instance();
  UiListener a("A");
  auto b = std::make_unique<UiListener>("B");
  UiListener c("C");
  EXPECT_TRUE(center->IsListener(&a));
  EXPECT_FALSE(center->AddListener(&a));  // already listed
  EXPECT_FALSE(center->AddListener(nullptr));
  EXPECT_FALSE(center->IsListener(nullptr));
  // Three listeners return true and the result is still 1, so it is not the number of calls.
  EXPECT_EQ(center->NotifyLanguageChanged(), 1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"A", "B", "C"}));

  b.reset();
  UiListener d("D");
  center->RemoveListener(&d);
  EXPECT_FALSE(center->IsListener(&d));
  center->RemoveListener(&d);  // not listed: nothing
  g_calls.clear();
  center->NotifyLanguageChanged();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"A", "C"}));
  center->AddListener(&d);  // its destructor removes it again
}

TEST(NotifyCenterTest, PriceCentreAndWatchLists)
{
  CRealtimePriceNotifyCenter* center = CRealtimePriceNotifyCenter::Instance();
  EXPECT_FALSE(center->IsMerchWatched(Merch(1)));  // no listener at all

  PriceListener a("A");
  PriceListener b("B");
  CArray<CMerch*, CMerch*> list;
  list.Add(Merch(1));
  list.Add(nullptr);
  list.Add(Merch(2));
  // The result counts the null entry, but the list read back below holds just the two real items.
  EXPECT_EQ(a.SetWatchMerchs(list), 3);
  CArray<CMerch*, CMerch*> out;
  // Filled beforehand to show that GetWatchMerchs replaces the array's content and does not append
  // to it.
  out.Add(Merch(9));
  EXPECT_EQ(a.GetWatchMerchs(out), 2);
  ASSERT_EQ(out.GetSize(), 2);
  EXPECT_EQ(out[0], Merch(1));
  EXPECT_EQ(out[1], Merch(2));
  EXPECT_TRUE(a.IsWatchMerch(Merch(2)));
  EXPECT_FALSE(a.IsWatchMerch(nullptr));

  EXPECT_TRUE(center->IsMerchWatched(Merch(2)));
  EXPECT_FALSE(center->IsMerchWatched(Merch(3)));

  // b has set no watch list, so the two items still in out must be cleared.
  center->GetWatchMerchs(&b, out);
  EXPECT_EQ(out.GetSize(), 0);
  center->GetWatchMerchs(&a, out);
  EXPECT_EQ(out.GetSize(), 2);

  g_calls.clear();
  center->NotifyRealtimePrice(nullptr);
  EXPECT_TRUE(g_calls.empty());
  center->NotifyRealtimePrice(Merch(3));  // every listener hears every price
  EXPECT_EQ(g_calls, (std::vector<std::string>{"A", "B"}));
}

}  // namespace
