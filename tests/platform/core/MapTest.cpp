/*
 * Fills hash maps and checks lookup, removal, iteration order and rehashing. Iteration hands out
 * one key and value at a time and moves a position on, which the tests use both to compare the
 * content and to remove entries on the way. Results are held against standard containers or fixed
 * lists.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "platform/core/Map.h"

namespace {

// Collects the pairs in iteration order. GetNextAssoc fills k and v and moves p on, to null after
// the last entry.
template <class M, class K, class V>
std::vector<std::pair<K, V>> Walk(const M& m)
{
  std::vector<std::pair<K, V>> out;
  for (POSITION p = m.GetStartPosition(); p;) {
    K k{};
    V v{};
    m.GetNextAssoc(p, k, v);
    out.emplace_back(k, v);
  }
  return out;
}

TEST(MapTest, IterationVisitsEveryKeyOnceAfterRemovals)
{
  CMap<long, long, long, long> m;
  std::map<long, long> expected;
  for (long k = 0; k < 500; ++k) {
    m[k * 7] = k;
    expected[k * 7] = k;
  }
  // Remove every third key, some while iterating (the entry just returned).
  for (POSITION p = m.GetStartPosition(); p;) {
    long k = 0, v = 0;
    // After this call p already stands on the next entry, so removing the key just returned does
    // not break the walk.
    m.GetNextAssoc(p, k, v);
    if (v % 3 == 0) {
      EXPECT_TRUE(m.RemoveKey(k));
      expected.erase(k);
    }
  }
  // Key 0 holds the value 0, which is divisible by three, so the loop has already removed it.
  EXPECT_FALSE(m.RemoveKey(0));
  EXPECT_EQ((INT_PTR)expected.size(), m.GetCount());
  auto walked = Walk<decltype(m), long, long>(m);
  std::map<long, long> seen;
  for (auto& kv : walked) EXPECT_TRUE(seen.insert(kv).second) << "visited twice: " << kv.first;
  EXPECT_EQ(expected, seen);
  long v = -1;
  // Key 14 holds 2 and stays; key 21 holds 3 and was removed.
  EXPECT_TRUE(m.Lookup(14, v));
  EXPECT_EQ(2, v);
  EXPECT_FALSE(m.Lookup(21, v));
}

TEST(MapTest, MapOrderIsBucketsThenNewestFirst)
{
  // Integers hash to value >> 4 over 17 buckets: 0..15 share bucket 0 (newest first), 16 is in
  // bucket 1, 17 * 16 = 272 is in bucket 0 again.
  CMap<int, int, int, int> m;
  for (int k : {1, 16, 2, 272, 3}) m.SetAt(k, k * 10);
  auto walked = Walk<decltype(m), int, int>(m);
  std::vector<int> keys;
  for (auto& kv : walked) keys.push_back(kv.first);
  EXPECT_EQ((std::vector<int>{3, 272, 2, 1, 16}), keys);

  // Adding the entries again in walk order would reverse each bucket and give 1, 2, 272, 3, so a
  // copy has to take care of the order.
  CMap<int, int, int, int> copy(m);  // copies keep the order
  std::vector<int> copyKeys;
  for (auto& kv : Walk<decltype(copy), int, int>(copy)) copyKeys.push_back(kv.first);
  EXPECT_EQ(keys, copyKeys);
}

TEST(MapTest, StringKeys)
{
  CMap<CString, LPCTSTR, int, int> m;
  m[L"恒生指数"] = 1;
  m.SetAt(L"HSI", 2);
  m[CString(L"HSI")] = 3;  // same key
  EXPECT_EQ(2, m.GetCount());
  int v = 0;
  EXPECT_TRUE(m.Lookup(L"HSI", v));
  EXPECT_EQ(3, v);
  EXPECT_FALSE(m.Lookup(L"hsi", v));  // case-sensitive
  // Keys are stored as CString but looked up as LPCTSTR. Both must hash alike, or a lookup would
  // search the wrong bucket.
  EXPECT_EQ(platform::HashKey(CString(L"abc")), platform::HashKey((LPCTSTR)L"abc"));
  // Each step multiplies by 33 and adds the next character: 97, then 3299, then 108966.
  EXPECT_EQ((UINT)((97 * 33 + 98) * 33 + 99), platform::HashKey((LPCTSTR)L"abc"));

  CMapStringToString names;
  names[L"600000"] = L"浦发银行";
  CString name;
  EXPECT_TRUE(names.Lookup(L"600000", name));
  EXPECT_EQ(CString(L"浦发银行"), name);

  CMapStringToPtr ptrs;
  int x = 0;
  ptrs.SetAt(L"x", &x);
  void* p = nullptr;
  EXPECT_TRUE(ptrs.Lookup(L"x", p));
  EXPECT_EQ(&x, p);
}

TEST(MapTest, InitHashTableRehashesAndRemoveAllEmpties)
{
  CMap<int, int, int, int> m;
  for (int k = 0; k < 100; ++k) m[k] = k;
  // The map is already filled, so its entries have to move to the buckets of the new size; the
  // lookups below would otherwise miss them.
  m.InitHashTable(101);
  EXPECT_EQ(101u, m.GetHashTableSize());
  EXPECT_EQ(100, m.GetCount());
  std::set<int> keys;
  for (auto& kv : Walk<decltype(m), int, int>(m)) keys.insert(kv.first);
  EXPECT_EQ(100u, keys.size());
  for (int k = 0; k < 100; ++k) {
    int v = -1;
    ASSERT_TRUE(m.Lookup(k, v));
    EXPECT_EQ(k, v);
  }
  m.RemoveAll();
  EXPECT_TRUE(m.IsEmpty());
  EXPECT_EQ(nullptr, m.GetStartPosition());
  m[5] = 6;  // usable again
  EXPECT_EQ(1, m.GetSize());
}

}  // namespace
