// The boards' cell caches: the value cache over a merchandise key and over a line key, and the flash cache
// with its ticks.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ioview/report/CellValueCache.h"
#include "model/Merch.h"
#include "tests/common/PrintCString.h"

namespace {

template <class TKey>
struct CacheKeys;
template <>
struct CacheKeys<CMerch*>
{
  CMerch a{nullptr}, b{nullptr};
  CMerch* First() { return &a; }
  CMerch* Second() { return &b; }
};
template <>
struct CacheKeys<int>
{
  int First() { return 0; }
  int Second() { return 7; }
};

template <class TKey>
class ValueCacheTest : public ::testing::Test
{
protected:
  CCellValueCacheT<TKey> cache;
  CacheKeys<TKey> keys;
};
using ValueCacheKeys = ::testing::Types<CMerch*, int>;
TYPED_TEST_SUITE(ValueCacheTest, ValueCacheKeys);

TYPED_TEST(ValueCacheTest, ChangesAreTextFormatAndColoursErasedCellsComeAgain)
{
  auto& cache = this->cache;
  const auto k = this->keys.First();
  T_CellValue v;
  v.strText = L"10.50";
  v.fValue = 10.5f;
  v.bValue = TRUE;
  ASSERT_TRUE(cache.Update(k, 6, v));
  struct Step
  {
    const char* what;
    std::function<void(T_CellValue&)> change;
    bool changed;
  };
  const Step steps[] = {
      {"nothing", [](T_CellValue&) {}, false},
      {"numeric value only", [](T_CellValue& x) { x.fValue = 11; }, false},
      {"value flag only", [](T_CellValue& x) { x.bValue = FALSE; }, false},
      {"background", [](T_CellValue& x) { x.crBkClr = RGB(1, 2, 3); }, true},
      {"text colour", [](T_CellValue& x) { x.crFgClr = RGB(4, 5, 6); }, true},
      {"format", [](T_CellValue& x) { x.nFormat = 0x826; }, true},
      {"text case", [](T_CellValue& x) { x.strText = L"10.50A"; }, true},
      {"text case again", [](T_CellValue& x) { x.strText = L"10.50a"; }, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change(v);
    EXPECT_EQ(cache.Update(k, 6, v), s.changed);
    ASSERT_NE(cache.Find(k, 6), nullptr);
    EXPECT_FLOAT_EQ(cache.Find(k, 6)->fValue, v.fValue);  // every field is taken
  }
  // Erased: the next update is a first one again; other keys and columns are untouched.
  const auto other = this->keys.Second();
  cache.Update(other, 6, v);
  EXPECT_FALSE(cache.Erase(k, 99));
  EXPECT_TRUE(cache.Erase(k, 6));
  EXPECT_FALSE(cache.Erase(k, 6));
  EXPECT_EQ(cache.Find(k, 6), nullptr);
  EXPECT_NE(cache.Find(other, 6), nullptr);
  EXPECT_TRUE(cache.Update(k, 6, v));
}

TYPED_TEST(ValueCacheTest, MarkedCellsStayMarkedUntilClear)
{
  auto& cache = this->cache;
  const auto k = this->keys.First();
  T_CellValue v;
  cache.Update(k, 3, v);
  EXPECT_FALSE(cache.IsMarked(k, 3));
  cache.Update(k, 3, v, true);
  cache.Update(k, 3, v);  // a later update without mark keeps it
  EXPECT_TRUE(cache.IsMarked(k, 3));
  EXPECT_FALSE(cache.IsMarked(k, 4));
  cache.Erase(k, 3);
  EXPECT_TRUE(cache.IsMarked(k, 3));
  cache.Clear();
  EXPECT_FALSE(cache.IsMarked(k, 3));
  EXPECT_TRUE(cache.IsEmpty());
}

struct TickLog
{
  std::vector<std::pair<CMerch*, T_FlashCell>> calls;
  static void Record(CMerch* m, const T_FlashCell& cell, void* user)
  {
    static_cast<TickLog*>(user)->calls.emplace_back(m, cell);
  }
};

TEST(FlashCacheTest, AChangedTextFlashesForItsTicksAndAFurtherChangeRestarts)
{
  CMerch a(nullptr), b(nullptr);
  CFlashCache flash;
  flash.SetFlashColumn(6, 5);
  T_FlashCell cell;
  // Unregistered column: never, and nothing kept.
  EXPECT_FALSE(flash.Update(&a, 7, L"1", 3));
  // First sighting: no flash.
  EXPECT_FALSE(flash.Update(&a, 6, L"10.00", 3, &cell));
  EXPECT_EQ(cell.iLimit, 5);
  EXPECT_EQ(cell.iCount, 5);
  EXPECT_EQ(flash.FlashingCount(), 0u);
  // The same text: no flash.
  EXPECT_FALSE(flash.Update(&a, 6, L"10.00", 3));
  // A change: flashes, the row is the latest.
  EXPECT_TRUE(flash.Update(&a, 6, L"10.10", 4, &cell));
  EXPECT_EQ(cell.iCount, 0);
  EXPECT_EQ(cell.iRow, 4);
  EXPECT_TRUE(flash.IsFlashing(&a, 6));

  // Each tick tells the flashing cell with its count; the tick that reaches the limit redraws it once more (in
  // its normal colour) and the next one drops it. A change in the middle of the flash starts it again.
  struct Tick
  {
    const wchar_t* changeBefore;  // a new text shown before the tick, or null
    int count;                    // the count told, -1 when nothing is told
  };
  const Tick ticks[] = {{nullptr, 1}, {nullptr, 2}, {L"10.20", 1}, {nullptr, 2}, {nullptr, 3},
                        {nullptr, 4}, {nullptr, 5}, {nullptr, -1}, {nullptr, -1}};
  TickLog log;
  for (size_t i = 0; i < std::size(ticks); ++i) {
    SCOPED_TRACE(i);
    if (ticks[i].changeBefore) {
      EXPECT_TRUE(flash.Update(&a, 6, ticks[i].changeBefore, 4));
    }
    log.calls.clear();
    flash.Tick(&TickLog::Record, &log);
    if (ticks[i].count < 0) {
      EXPECT_TRUE(log.calls.empty());
      continue;
    }
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(log.calls[0].first, &a);
    EXPECT_EQ(log.calls[0].second.iCount, ticks[i].count);
    EXPECT_EQ(log.calls[0].second.iRow, 4);
  }
  EXPECT_EQ(flash.FlashingCount(), 0u);
  EXPECT_FALSE(flash.Update(&a, 6, L"10.20", 4));
  // Another merchandise's cell is its own.
  EXPECT_FALSE(flash.Update(&b, 6, L"10.20", 4));
}

TEST(FlashCacheTest, ColumnRegistrationAndClear)
{
  CMerch a(nullptr), b(nullptr);
  CFlashCache flash;
  flash.SetFlashColumn(6, 5);
  flash.SetFlashColumn(14, 5);
  for (CMerch* m : {&a, &b}) {
    flash.Update(m, 6, L"1", 1);
    flash.Update(m, 14, L"1", 1);
    EXPECT_TRUE(flash.Update(m, 6, L"2", 1));
    EXPECT_TRUE(flash.Update(m, 14, L"2", 1));
  }
  ASSERT_EQ(flash.FlashingCount(), 4u);
  // New ticks for a column end its flashes.
  flash.SetFlashColumn(14, 3);
  EXPECT_FALSE(flash.Update(&a, 14, L"2", 1));
  T_FlashCell cell;
  EXPECT_TRUE(flash.Update(&a, 14, L"3", 1, &cell));
  EXPECT_EQ(cell.iLimit, 3);
  // 0 forgets the column: no flashes, no cells (a later registration sees first sightings again).
  flash.SetFlashColumn(6, 0);
  EXPECT_FALSE(flash.IsFlashing(&a, 6));
  EXPECT_FALSE(flash.IsFlashing(&b, 6));
  EXPECT_FALSE(flash.Update(&a, 6, L"9", 1));
  flash.SetFlashColumn(6, 5);
  EXPECT_FALSE(flash.Update(&a, 6, L"10", 1));
  // Clear forgets cells and flashes, keeps columns.
  flash.Clear();
  EXPECT_EQ(flash.FlashingCount(), 0u);
  EXPECT_FALSE(flash.Update(&a, 14, L"4", 1));  // a first sighting again
  EXPECT_TRUE(flash.Update(&a, 14, L"5", 1));
  // A tick without callback still counts on.
  flash.Tick(nullptr, nullptr);
  EXPECT_TRUE(flash.Update(&a, 14, L"5", 1, &cell));
  EXPECT_EQ(cell.iCount, 1);
}

}  // namespace
