// The stock-select manager: the bit rules, the defaults, the notices and the listeners.

#include "features/screening/StockSelectManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Counts its notices; runs the test's action at each.
class CountingSelectListener : public CStockSelectTypeChanged
{
public:
  explicit CountingSelectListener(CStockSelectManager* manager) : CStockSelectTypeChanged(manager) {}
  void OnSelectTypeChanged() override
  {
    ++notices;
    if (onNotice) onNotice();
  }
  int notices = 0;
  std::function<void()> onNotice;
};

}  // namespace

TEST(StockSelectManager, SetterRulesAsATable)
{
  struct Case
  {
    const char* what;
    std::function<void(CStockSelectManager&)> act;
    UINT select, sort;
    int mode;
    int notices;
  };
  // Each case starts from select 1, sort 1, mode 0.
  const std::vector<Case> cases = {
      {"512 and above keep the low byte and gain 0x100", [](auto& m) { m.SetSelectType(0x300u, FALSE); }, 0x100, 1, 0, 1},
      {"below 512 as given", [](auto& m) { m.SetSelectType(0x1FFu, FALSE); }, 0x1FF, 1, 0, 1},
      {"0x2005", [](auto& m) { m.SetSelectType(0x2005u, FALSE); }, 0x105, 1, 0, 1},
      {"the same value tells nobody", [](auto& m) { m.SetSelectType(1u, FALSE); }, 1, 1, 0, 0},
      {"unless forced", [](auto& m) { m.SetSelectType(1u, TRUE); }, 1, 1, 0, 1},
      {"sort types as given, no 512 rule", [](auto& m) { m.SetSortType(0x300, FALSE); }, 1, 0x300, 0, 1},
      {"mode 7 is mode 0: no change", [](auto& m) { m.SetSelectMode(7, FALSE); }, 1, 1, 0, 0},
      {"mode 1", [](auto& m) { m.SetSelectMode(1, FALSE); }, 1, 1, 1, 1},
      {"the bar's kind 2 is mode 0, forced", [](auto& m) { m.SetCurrentKind(2, FALSE, TRUE); }, 1, 1, 0, 1},
      {"the bar's kind-1 bits are the sort types", [](auto& m) { m.SetSelectType2(6, TRUE, FALSE); }, 1, 6, 0, 1},
      {"the bar's kind-0 bits keep the 512 rule", [](auto& m) { m.SetSelectType(0x3F3, FALSE, FALSE); }, 0x1F3, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CStockSelectManager manager;
    manager.ApplyDefaultsOnce();
    CountingSelectListener listener(&manager);
    c.act(manager);
    EXPECT_EQ(manager.GetSelectTypeBits(), c.select);
    EXPECT_EQ(manager.GetSortType(), c.sort);
    EXPECT_EQ(manager.GetSelectMode(), c.mode);
    EXPECT_EQ(manager.GetSelectType(), (int)c.select);
    EXPECT_EQ(manager.GetSelectType2(), (int)c.sort);
    EXPECT_EQ(listener.notices, c.notices);
  }
}

TEST(StockSelectManager, DefaultsOnceAndTheProcessManager)
{
  CStockSelectManager manager;
  EXPECT_EQ(manager.GetSelectTypeBits(), 0u);
  EXPECT_EQ(manager.GetSortType(), 0u);
  CountingSelectListener early(&manager);
  manager.ApplyDefaultsOnce();
  EXPECT_EQ(manager.GetSelectTypeBits(), 1u);
  EXPECT_EQ(manager.GetSortType(), 1u);
  EXPECT_EQ(manager.GetSelectMode(), 0);
  EXPECT_EQ(early.notices, 2) << "sort types, then select types, each a change";
  // Cleared later, a set stays cleared.
  manager.SetSelectType(0u, FALSE);
  manager.SetSortType(0, FALSE);
  manager.ApplyDefaultsOnce();
  EXPECT_EQ(manager.GetSelectTypeBits(), 0u);
  EXPECT_EQ(manager.GetSortType(), 0u);

  // A listener registering with the process's manager is its first use at the latest: it hears nothing of
  // the defaults.
  CStockSelectManager& process = CStockSelectManager::Instance();
  EXPECT_EQ(&process, &CStockSelectManager::Instance());
  EXPECT_NE(process.GetSortType(), 0u);
  CountingSelectListener joined(nullptr);
  process.AddListener(&joined);
  EXPECT_EQ(joined.notices, 0);
  process.RemoveListener(&joined);
}

TEST(StockSelectManager, CommandBits)
{
  struct Case
  {
    UINT command;
    BOOL known;
    UINT bit;
  };
  for (const Case& c : {Case{35125, TRUE, 8}, Case{35126, TRUE, 16}, Case{35127, TRUE, 32}, Case{35128, TRUE, 64},
                        Case{35129, TRUE, 128}, Case{35130, FALSE, 99}, Case{35124, FALSE, 99}}) {
    SCOPED_TRACE(c.command);
    UINT bit = 99;
    EXPECT_EQ(CStockSelectManager::GetSelectTypeOfCommand(c.command, bit), c.known);
    EXPECT_EQ(bit, c.bit);
  }
}

TEST(StockSelectManager, ListenersOnceInOrderAndLeavingDuringANotice)
{
  auto manager = std::make_unique<CStockSelectManager>();
  std::vector<int> order;
  CountingSelectListener first(manager.get()), second(manager.get());
  auto third = std::make_unique<CountingSelectListener>(manager.get());
  manager->AddListener(&first);  // present already: kept once
  manager->AddListener(nullptr);
  EXPECT_EQ(manager->GetListenerCount(), 3);
  first.onNotice = [&] { order.push_back(1); };
  second.onNotice = [&] { order.push_back(2); };
  third->onNotice = [&] { order.push_back(3); };
  manager->SetSelectMode(1, FALSE);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));

  // The first removes the second during its notice: the walk goes on by index with the count read anew,
  // so the third, now where the second was, is still told.
  order.clear();
  first.onNotice = [&] {
    order.push_back(1);
    manager->RemoveListener(&second);
  };
  manager->SetSelectMode(0, FALSE);
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
  EXPECT_EQ(manager->GetListenerCount(), 2);
  EXPECT_EQ(second.GetStockSelectManager(), nullptr);
  manager->RemoveListener(&second);  // absent: nothing
  third.reset();                     // leaves in its destructor
  EXPECT_EQ(manager->GetListenerCount(), 1);

  // A manager gone before its listeners leaves them unregistered, not dangling.
  manager.reset();
  EXPECT_EQ(first.GetStockSelectManager(), nullptr);
}
