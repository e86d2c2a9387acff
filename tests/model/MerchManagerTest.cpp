/*
 * Checks the tree of breeds, markets and merchandise and the lookups across it. Each level is kept
 * in display order, which also decides the winner when a code exists in several markets. The
 * helpers build the tree from the top down and hand back plain pointers, while the tree owns the
 * objects.
 */
#include "model/MerchManager.h"

#include <gtest/gtest.h>

#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"

namespace {

std::unique_ptr<CBreed> MakeBreed(int id, int showId)
{
  auto b = std::make_unique<CBreed>();
  b->m_iBreedId = id;
  b->m_iShowId = showId;
  return b;
}

// The plain pointer is taken before ownership moves to the breed, and stays usable only while the
// breed keeps the market.
CMarket* AddMarket(CBreed& breed, int id, int showId, const wchar_t* shortName = L"")
{
  auto m = std::make_unique<CMarket>(&breed);
  m->m_iMarketId = id;
  m->m_iShowId = showId;
  m->m_StrShortName = shortName;
  CMarket* raw = m.get();
  breed.AddMarket(std::move(m));
  return raw;
}

CMerch* AddMerch(CMarket& market, const wchar_t* code)
{
  CMerchInfo info;
  info.m_iMarketId = market.m_iMarketId;
  info.m_StrCode = code;
  // Set to a non-zero state so that a test can see AddMerch start the new merchandise at 0.
  info.m_iInfoState = 1;
  return market.AddMerch(info);
}

}  // namespace

TEST(MerchManagerTest, BreedsKeepDisplayOrder)
{
  CMerchManager manager;
  // Breeds are sorted by display number, and equal numbers keep the order of adding: 100 and 102
  // both have 5, so 100 stays ahead of 102.
  const int orders[] = {5, 2, 5, 9};
  for (int i = 0; i < 4; ++i) {
    manager.AddBreed(MakeBreed(100 + i, orders[i]));
    // Every breed is looked up again after each insertion, because inserting in front shifts
    // positions: adding 101 moves 100 from index 0 to 1.
    for (int j = 0; j <= i; ++j) {
      int index;
      CBreed* breed;
      ASSERT_TRUE(manager.FindBreed(100 + j, index, breed)) << i << " " << j;
      EXPECT_EQ(breed->m_iBreedId, 100 + j);
      EXPECT_EQ(manager.m_aBreeds[(size_t)index].get(), breed);
    }
  }
  std::vector<int> ids;
  for (const auto& b : manager.m_aBreeds) ids.push_back(b->m_iBreedId);
  EXPECT_EQ(ids, (std::vector<int>{101, 100, 102, 103}));
  manager.AddBreed(nullptr);
  EXPECT_EQ(manager.m_aBreeds.size(), 4u);
  int index;
  CBreed* breed;
  // A failed lookup resets both outputs, so no earlier result is left in them.
  EXPECT_FALSE(manager.FindBreed(7, index, breed));
  EXPECT_EQ(index, -1);
  EXPECT_EQ(breed, nullptr);
}

TEST(MerchManagerTest, MerchandiseLookups)
{
  CMerchManager manager;
  manager.AddBreed(MakeBreed(1, 2));
  manager.AddBreed(MakeBreed(2, 1));  // shown first
  int index;
  CBreed *stocks, *futures;
  ASSERT_TRUE(manager.FindBreed(1, index, stocks));
  ASSERT_TRUE(manager.FindBreed(2, index, futures));
  // Display numbers are chosen against the order of adding: the second market of the stocks comes
  // first, and the futures breed comes before the stocks.
  CMarket* sh = AddMarket(*stocks, 1000, 1, L"上证");
  CMarket* sz = AddMarket(*stocks, 2000, 0, L"深证");
  CMarket* dce = AddMarket(*futures, 3000, 0, L"大商所");

  CMerch* ab12 = AddMerch(*sh, L"ab12");
  EXPECT_EQ(ab12->m_iInfoState, 0);
  EXPECT_EQ(ab12->m_pMarket, sh);
  CMerch* found;
  // Codes are matched without regard to case.
  for (const wchar_t* code : {L"ab12", L"AB12", L"Ab12"}) {
    EXPECT_TRUE(manager.FindMerch(code, 1000, found)) << code;
    EXPECT_EQ(found, ab12);
  }
  EXPECT_FALSE(manager.FindMerch(L"ab12", 2000, found));
  EXPECT_FALSE(manager.FindMerch(L"ab12", 9999, found));

  // The same code in several markets resolves to the first market in the model's order.
  CMerch* inSz = AddMerch(*sz, L"600000");
  AddMerch(*sh, L"600000");
  CMerch* inDce = AddMerch(*dce, L"600000");
  // The futures market wins although its merchandise was added last, since its breed is shown
  // first. Within the stocks alone, the market with display number 0 wins.
  ASSERT_TRUE(manager.FindMerchByCode(L"600000", found));
  EXPECT_EQ(found, inDce);
  ASSERT_TRUE(stocks->FindMerchByCode(L"600000", found));
  EXPECT_EQ(found, inSz);

  CMarket* market;
  ASSERT_TRUE(manager.FindMarketByName(L"大商所", market));
  EXPECT_EQ(market, dce);
  ASSERT_TRUE(manager.FindMarket(1000, market));
  EXPECT_EQ(market, sh);

  // A map entry whose merchandise has another code does not count.
  sh->m_mapCodeIndex[CString(L"ZZ")] = 0;
  // The planted entry points at position 0, which holds ab12, so the code stored there is compared
  // before the hit is accepted.
  EXPECT_FALSE(sh->FindMerch(L"zz", index, found));
  EXPECT_EQ(index, -1);

  // Clearing destroys the breeds, so the pointers gathered above must not be used afterwards.
  manager.Clear();
  EXPECT_TRUE(manager.m_aBreeds.empty());
  EXPECT_FALSE(manager.FindMarket(1000, market));
}

TEST(MerchManagerTest, NextAndPreviousWrapAround)
{
  CMerchManager manager;
  manager.AddBreed(MakeBreed(1, 0));
  CMarket* market = AddMarket(*manager.m_aBreeds[0], 1000, 0);
  CMerch* a = AddMerch(*market, L"A");
  CMerch* b = AddMerch(*market, L"B");
  CMerch* c = AddMerch(*market, L"C");
  CMerch* out;
  ASSERT_TRUE(manager.GetNextMerch(a, out));
  EXPECT_EQ(out, b);
  ASSERT_TRUE(manager.GetNextMerch(c, out));
  EXPECT_EQ(out, a);
  ASSERT_TRUE(manager.GetPrevMerch(a, out));
  EXPECT_EQ(out, c);
  // Same market and same code as a listed item, but a different object: the position is found by
  // identity, not by code.
  CMerch stranger(market);
  stranger.m_StrCode = L"B";
  EXPECT_FALSE(manager.GetNextMerch(&stranger, out));
  EXPECT_FALSE(manager.GetPrevMerch(nullptr, out));
}

TEST(MerchManagerTest, HoldsAFullMarket)
{
  CMerchManager manager;
  manager.AddBreed(MakeBreed(1, 0));
  CMarket* market = AddMarket(*manager.m_aBreeds[0], 1000, 0);
  // Lookups must still hit the right position among 20000 entries. Codes are added with a small c
  // and searched with a capital one, at every 997th position.
  for (int i = 0; i < 20000; ++i) {
    CMerch* m = AddMerch(*market, CString::Formatted(L"c%05d", i));
    m->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
  }
  CMerch* found;
  for (int i = 0; i < 20000; i += 997) {
    ASSERT_TRUE(manager.FindMerch(CString::Formatted(L"C%05d", i), 1000, found)) << i;
    EXPECT_EQ(found, market->m_aMerchs[(size_t)i].get());
  }
}
