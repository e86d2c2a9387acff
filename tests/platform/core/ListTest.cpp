/*
 * Builds lists and checks that a position stays with its element while others are inserted or
 * removed around it. Contents are read both forwards and backwards, because a wrong link in one
 * direction would not show in the other. Searches, the empty list, copies and a list added to
 * itself follow.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/List.h"

namespace {

std::vector<int> Forward(const CList<int, int>& l)
{
  std::vector<int> out;
  // GetNext returns the element at p and moves p on; p is null after the last one, which ends the
  // loop.
  for (POSITION p = l.GetHeadPosition(); p;) out.push_back(l.GetNext(p));
  return out;
}

std::vector<int> Backward(const CList<int, int>& l)
{
  std::vector<int> out;
  for (POSITION p = l.GetTailPosition(); p;) out.push_back(l.GetPrev(p));
  return out;
}

TEST(ListTest, PositionsStayOnTheirElements)
{
  CList<int, int> l;
  POSITION two = l.AddTail(2);
  l.AddHead(1);
  POSITION four = l.AddTail(4);
  l.InsertAfter(two, 3);
  l.InsertBefore(l.GetHeadPosition(), 0);
  l.InsertAfter(four, 5);
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5}), Forward(l));
  EXPECT_EQ((std::vector<int>{5, 4, 3, 2, 1, 0}), Backward(l));
  EXPECT_EQ(6, l.GetCount());

  // The position two must not be used after this, while four still finds its element.
  l.RemoveAt(two);
  EXPECT_EQ(4, l.GetAt(four));
  l.SetAt(four, 40);
  EXPECT_EQ((std::vector<int>{0, 1, 3, 40, 5}), Forward(l));
  EXPECT_EQ((std::vector<int>{5, 40, 3, 1, 0}), Backward(l));

  EXPECT_EQ(0, l.RemoveHead());
  EXPECT_EQ(5, l.RemoveTail());
  EXPECT_EQ(1, l.GetHead());
  EXPECT_EQ(40, l.GetTail());
  l.InsertBefore(nullptr, -1);  // null position: at the head
  l.InsertAfter(nullptr, 99);   // null position: at the tail
  EXPECT_EQ((std::vector<int>{-1, 1, 3, 40, 99}), Forward(l));
}

TEST(ListTest, FindAndFindIndex)
{
  CList<int, int> l;
  for (int v : {7, 8, 7, 9}) l.AddTail(v);
  POSITION first = l.Find(7);
  ASSERT_NE(nullptr, first);
  // The search starts after the given position, so passing the last hit finds the next one and not
  // the same again.
  POSITION second = l.Find(7, first);
  ASSERT_NE(nullptr, second);
  EXPECT_NE(first, second);
  EXPECT_EQ(second, l.FindIndex(2));
  EXPECT_EQ(nullptr, l.Find(7, second));
  EXPECT_EQ(nullptr, l.Find(42));
  // With four elements the valid indexes are 0 to 3; others give null.
  EXPECT_EQ(nullptr, l.FindIndex(4));
  EXPECT_EQ(nullptr, l.FindIndex(-1));
  EXPECT_EQ(9, l.GetAt(l.FindIndex(3)));
}

TEST(ListTest, EmptyListAndCopies)
{
  CList<int, int> l;
  EXPECT_TRUE(l.IsEmpty());
  EXPECT_EQ(nullptr, l.GetHeadPosition());
  // With nothing to remove the result is a zero value.
  EXPECT_EQ(0, l.RemoveHead());  // no crash on an empty list
  l.AddTail(1);
  l.RemoveAt(l.GetHeadPosition());
  EXPECT_TRUE(l.IsEmpty());
  EXPECT_EQ(nullptr, l.GetTailPosition());

  l.AddTail(1);
  l.AddTail(2);
  // The source grows while it is being appended, so the copying has to stop at the old end. Two
  // elements become four here and eight after AddHead.
  l.AddTail(&l);
  l.AddHead(&l);
  EXPECT_EQ((std::vector<int>{1, 2, 1, 2, 1, 2, 1, 2}), Forward(l));
  CList<int, int> copy(l);
  // The copy has its own elements and keeps all eight.
  l.RemoveAll();
  EXPECT_EQ(8, copy.GetCount());
  EXPECT_EQ((std::vector<int>{2, 1, 2, 1, 2, 1, 2, 1}), Backward(copy));

  CStringList names;
  names.AddTail(CString(L"上证"));
  names.AddTail(L"深证");
  EXPECT_NE(nullptr, names.Find(L"深证"));
}

}  // namespace
