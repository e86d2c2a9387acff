/*
 * Works through the integer arithmetic of points, sizes and rectangles. A rectangle runs up to its
 * right and bottom edges without including them, and the rules for width, hit tests and overlap
 * follow from that. Where one rectangle is changed step by step, each expected value depends on
 * the step before.
 */
#include <gtest/gtest.h>

#include "platform/core/Geometry.h"

namespace {

TEST(GeometryTest, RightAndBottomAreExclusive)
{
  CRect r(10, 20, 30, 60);
  EXPECT_EQ(20, r.Width());
  EXPECT_EQ(40, r.Height());
  EXPECT_EQ(CSize(20, 40), r.Size());
  // The centre is halfway between opposite edges: (10 + 30) / 2 = 20 and (20 + 60) / 2 = 40.
  EXPECT_EQ(CPoint(20, 40), r.CenterPoint());
  struct Case
  {
    CPoint p;
    BOOL inside;
  };
  const Case cases[] = {{{10, 20}, TRUE}, {{29, 59}, TRUE}, {{30, 20}, FALSE}, {{10, 60}, FALSE},
                        {{9, 30}, FALSE}, {{15, 19}, FALSE}};
  for (const auto& c : cases) EXPECT_EQ(c.inside, r.PtInRect(c.p)) << c.p.x << "," << c.p.y;

  EXPECT_TRUE(CRect(5, 5, 5, 10).IsRectEmpty());
  // A right edge left of the left edge counts as empty too, not just equal edges.
  EXPECT_TRUE(CRect(5, 5, 4, 10).IsRectEmpty());
  EXPECT_FALSE(CRect(5, 5, 6, 6).IsRectEmpty());
  EXPECT_TRUE(CRect().IsRectNull());
  // Null asks for four zeros. This one has no width and is empty, but its bottom is 1.
  EXPECT_FALSE(CRect(0, 0, 0, 1).IsRectNull());
}

TEST(GeometryTest, NormalizeInflateOffsetMove)
{
  // The corners are swapped, which reads as empty until NormalizeRect exchanges the edges.
  CRect r(30, 60, 10, 20);
  EXPECT_TRUE(r.IsRectEmpty());
  r.NormalizeRect();
  EXPECT_EQ(CRect(10, 20, 30, 60), r);
  r.InflateRect(2, 3);
  EXPECT_EQ(CRect(8, 17, 32, 63), r);
  // Each side has its own amount here, in the order left, top, right, bottom: 8 + 1, 17 + 2, 32 -
  // 3 and 63 - 4.
  r.DeflateRect(1, 2, 3, 4);
  EXPECT_EQ(CRect(9, 19, 29, 59), r);
  r.OffsetRect(-9, 1);
  EXPECT_EQ(CRect(0, 20, 20, 60), r);
  r.MoveToXY(100, 200);
  EXPECT_EQ(CRect(100, 200, 120, 240), r);
  r.MoveToY(0);
  EXPECT_EQ(CRect(100, 0, 120, 40), r);
  EXPECT_EQ(CPoint(100, 0), r.TopLeft());
  // BottomRight gives access to the rectangle's own corner, so the assignment moves right and
  // bottom and leaves left and top.
  r.BottomRight() = CPoint(150, 50);
  EXPECT_EQ(CRect(100, 0, 150, 50), r);
  EXPECT_EQ(CRect(110, 5, 160, 55), r + CPoint(10, 5));
  EXPECT_EQ(CSize(3, -4), CPoint(5, 1) - CPoint(2, 5));
}

TEST(GeometryTest, IntersectAndUnion)
{
  struct Case
  {
    CRect a, b, intersection, unionRect;
    BOOL intersects;
  };
  const Case cases[] = {
      {{0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}, {0, 0, 15, 15}, TRUE},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}, {0, 0, 20, 10}, FALSE},  // edges only touch
      {{0, 0, 10, 10}, {20, 20, 30, 30}, {0, 0, 0, 0}, {0, 0, 30, 30}, FALSE},
      {{0, 0, 10, 10}, {3, 3, 3, 8}, {0, 0, 0, 0}, {0, 0, 10, 10}, FALSE},    // empty b is ignored by union
      {{2, 2, 4, 4}, {0, 0, 10, 10}, {2, 2, 4, 4}, {0, 0, 10, 10}, TRUE},
  };
  for (const auto& c : cases) {
    CRect i;
    EXPECT_EQ(c.intersects, i.IntersectRect(&c.a, &c.b));
    EXPECT_EQ(c.intersection, i);
    EXPECT_EQ(c.intersection, c.a & c.b);
    CRect u;
    u.UnionRect(&c.a, &c.b);
    EXPECT_EQ(c.unionRect, u);
  }
  CRect self(0, 0, 10, 10);
  self &= CRect(5, 5, 20, 20);
  EXPECT_EQ(CRect(5, 5, 10, 10), self);
  RECT plain{0, 0, 4, 4};
  // The target is also a source, so no edge may be overwritten while it is still needed. The
  // result runs from the larger start, 2, to the smaller end, 4.
  EXPECT_TRUE(::IntersectRect(&plain, &plain, CRect(2, 2, 8, 8)));
  EXPECT_EQ(CRect(2, 2, 4, 4), CRect(plain));
}

}  // namespace
