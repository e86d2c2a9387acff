#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Array.h"

namespace {

std::vector<int> Items(const CArray<int, int>& a)
{
  return std::vector<int>(a.begin(), a.end());
}

TEST(ArrayTest, GrowthFollowsTheDefaultRule)
{
  // Capacity after each Add on an empty array: first exactly 1, then steps of max(4, size/8)
  // (at most 1024), new capacity = max(needed, old capacity + step).
  CArray<int, int> a;
  std::vector<INT_PTR> capacities;
  INT_PTR last = -1;
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(i, a.Add(i));
    if (a.GetAllocSize() != last) capacities.push_back(last = a.GetAllocSize());
  }
  const std::vector<INT_PTR> expected = {1, 5, 9, 13, 17, 21, 25, 29, 33, 37, 41, 46, 51, 57, 64, 72,
                                         81, 91, 102, 114, 128, 144, 162, 182, 204};
  EXPECT_EQ(expected, capacities);
  EXPECT_EQ(200, a.GetSize());
  EXPECT_EQ(199, a.GetUpperBound());
  EXPECT_EQ(150, a[150]);
}

TEST(ArrayTest, SetSizeGrowByAndLargeSteps)
{
  struct Case
  {
    INT_PTR initial, growBy, next, expectedCapacity;
  };
  const Case cases[] = {
      {10, -1, 11, 14},          // step max(4, 10/8) = 4
      {100, -1, 101, 112},       // step 100/8 = 12
      {20000, -1, 20001, 21024}, // step capped at 1024
      {10, 50, 60, 100},         // explicit grow-by (the first buffer already holds 50)
      {10, 50, 200, 200},        // needed size beats capacity + step
      {3, 8, 4, 8},              // first allocation holds max(size, growBy)
  };
  for (const auto& c : cases) {
    CArray<int, int> a;
    a.SetSize(c.initial, c.growBy);
    a.SetSize(c.next);
    EXPECT_EQ(c.expectedCapacity, a.GetAllocSize()) << c.initial << "/" << c.growBy;
    EXPECT_EQ(c.next, a.GetSize());
    EXPECT_EQ(0, a[c.next - 1]);  // new elements are zero
  }
  CArray<int, int> a;
  a.SetSize(40);
  a.SetSize(5);
  EXPECT_EQ(40, a.GetAllocSize());  // shrinking keeps the buffer
  a.FreeExtra();
  EXPECT_EQ(5, a.GetAllocSize());
  a.RemoveAll();
  EXPECT_EQ(0, a.GetAllocSize());
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_EQ(nullptr, a.GetData());
}

TEST(ArrayTest, InsertAndRemove)
{
  CArray<int, int> a;
  for (int i = 0; i < 5; ++i) a.Add(i);
  a.InsertAt(2, 9, 3);
  EXPECT_EQ((std::vector<int>{0, 1, 9, 9, 9, 2, 3, 4}), Items(a));
  a.InsertAt(10, 7);  // past the end: default elements in between
  EXPECT_EQ((std::vector<int>{0, 1, 9, 9, 9, 2, 3, 4, 0, 0, 7}), Items(a));
  a.RemoveAt(2, 3);
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 0, 0, 7}), Items(a));
  a.RemoveAt(6, 50);  // count cut to what exists
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 0}), Items(a));
  a.RemoveAt(-1);
  a.RemoveAt(6);
  EXPECT_EQ(6, a.GetSize());
  a.RemoveAt(0);
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 0}), Items(a));

  CArray<int, int> b;
  b.Add(100);
  b.Add(200);
  a.InsertAt(1, &b);
  EXPECT_EQ((std::vector<int>{1, 100, 200, 2, 3, 4, 0}), Items(a));
  a.InsertAt(0, &a);  // inserting itself
  EXPECT_EQ(14, a.GetSize());
  EXPECT_EQ(0, a[6]);
  EXPECT_EQ(1, a[7]);
}

TEST(ArrayTest, ElementsOfTheArrayItselfSurviveGrowth)
{
  CStringArray a;
  a.Add(CString(L"恒生指数"));
  for (int i = 0; i < 50; ++i) a.Add(a[0]);  // the buffer moves several times
  for (int i = 0; i < a.GetSize(); ++i) ASSERT_EQ(CString(L"恒生指数"), a[i]);
  a.InsertAt(0, a[a.GetUpperBound()], 40);
  EXPECT_EQ(91, a.GetSize());
  EXPECT_EQ(CString(L"恒生指数"), a[0]);
  EXPECT_EQ(91, a.Append(a));
  EXPECT_EQ(182, a.GetSize());
}

TEST(ArrayTest, SetAtGrowCopyAndMove)
{
  CDWordArray a;
  a.SetAtGrow(3, 7);
  EXPECT_EQ(4, a.GetSize());
  EXPECT_EQ(0u, a[0]);
  EXPECT_EQ(7u, a.GetAt(3));
  a.SetAt(0, 5);
  a.ElementAt(1) = 6;
  EXPECT_EQ(6u, a.GetData()[1]);

  CDWordArray copy(a);
  copy[0] = 99;
  EXPECT_EQ(5u, a[0]);
  CDWordArray assigned;
  assigned.Add(1);
  assigned = a;
  EXPECT_EQ(4, assigned.GetSize());
  CDWordArray moved(std::move(copy));
  EXPECT_EQ(99u, moved[0]);
  EXPECT_TRUE(copy.IsEmpty());
  CDWordArray other;
  other.Copy(moved);
  EXPECT_EQ(4, other.GetCount());
}

// The elements pass between the two argument types without a copy; the taker grows afterwards by its own
// step from the capacity it took, and the giver is empty and usable.
TEST(ArrayTest, TakeElementsAcrossArgumentTypes)
{
  CArray<int, int> from;
  from.SetSize(0, 16);
  for (int i = 0; i < 5; ++i) from.Add(i * 3);
  const int* storage = from.GetData();
  CArray<int, const int&> to;
  to.Add(42);
  to.TakeElements(from);
  EXPECT_EQ(storage, to.GetData());
  ASSERT_EQ(5, to.GetSize());
  EXPECT_EQ(12, to[4]);
  EXPECT_EQ(16, to.GetAllocSize());
  EXPECT_TRUE(from.IsEmpty());
  EXPECT_EQ(0, from.GetAllocSize());
  for (int i = 0; i < 12; ++i) to.Add(i);
  EXPECT_EQ(17, to.GetSize());
  EXPECT_EQ(20, to.GetAllocSize());  // 16 + the default step, max(4, 16 / 8)
  from.Add(1);
  EXPECT_EQ(16, from.GetAllocSize());  // the giver kept its growth step
  EXPECT_EQ(std::vector<int>{1}, Items(from));
}

TEST(ArrayTest, TypedPointerArray)
{
  int x = 1, y = 2;
  CTypedPtrArray<CPtrArray, int*> a;
  a.Add(&x);
  a.Add(&y);
  EXPECT_EQ(&y, a[1]);
  EXPECT_EQ(2, *a.GetAt(1));
}

}  // namespace
