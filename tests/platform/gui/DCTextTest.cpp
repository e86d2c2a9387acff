// CDC's text: per-character counts with characters outside the basic plane, the "&" prefix, the three
// ellipsis styles, the cached single-line path against the general one, and text outside the clip.
#include "platform/gui/DC.h"

#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <vector>

#include "tests/platform/gui/Canvas.h"

using guitest::Canvas;
using guitest::kWhite;

namespace {

// A name with a character of the supplementary plane (U+20BB7, two UTF-16 units, one wchar_t).
const wchar_t kHkName[] = L"\U00020BB7記茶餐廳";

CFont* Font16()
{
  static CFont* font = [] {
    auto* f = new CFont;
    LOGFONT lf;
    lf.lfHeight = -16;
    f->CreateFontIndirect(&lf);
    return f;
  }();
  return font;
}

// The 16-pixel font and a transparent background, for comparing the ink of texts.
void ForText(Canvas& c)
{
  c.dc.SelectObject(Font16());
  c.dc.SetBkMode(TRANSPARENT);
}

// The ink of a column range, as the first and last dark rows (-1 when none).
std::pair<int, int> InkRows(const Canvas& c, int x0, int x1)
{
  int first = -1, last = -1;
  for (int y = 0; y < c.Height(); ++y)
    for (int x = x0; x < x1; ++x)
      if (qGray(c.At(x, y)) < 160) {
        if (first < 0) first = y;
        last = y;
      }
  return {first, last};
}

}  // namespace

TEST(DCTextTest, CountsAndArraysArePerCharacterOutsideTheBasicPlaneToo)
{
  const int count = (int)wcslen(kHkName);
  ASSERT_EQ(count, 5);  // one wchar_t per character
  Canvas c(200, 40);
  c.dc.SelectObject(Font16());

  // GetTextExtentExPoint writes exactly count entries, growing, the last the whole extent.
  std::vector<int> dx((size_t)count + 1, -7);
  int fit = -1;
  SIZE size;
  ASSERT_TRUE(c.dc.GetTextExtentExPoint(kHkName, count, 1000, &fit, dx.data(), &size));
  EXPECT_EQ(fit, count);
  EXPECT_EQ(dx[(size_t)count], -7);  // untouched past the characters
  for (int i = 1; i < count; ++i) EXPECT_GT(dx[(size_t)i], dx[(size_t)i - 1]) << i;
  EXPECT_EQ(dx[(size_t)count - 1], size.cx);
  EXPECT_EQ(size.cx, c.dc.GetTextExtent(kHkName, count).cx);

  // The fit counts characters: room for the first two only.
  ASSERT_TRUE(c.dc.GetTextExtentExPoint(kHkName, count, dx[1], &fit, nullptr, nullptr));
  EXPECT_EQ(fit, 2);
  ASSERT_TRUE(c.dc.GetTextExtentExPoint(kHkName, count, dx[0] - 1, &fit, nullptr, nullptr));
  EXPECT_EQ(fit, 0);

  // ExtTextOut reads one width per character: 20 pixels each place every character in its own cell.
  const std::vector<INT> widths((size_t)count, 20);
  c.dc.SetBkMode(TRANSPARENT);
  ASSERT_TRUE(c.dc.ExtTextOut(0, 0, 0, nullptr, kHkName, (UINT)count, widths.data()));
  for (int i = 0; i < count; ++i)
    EXPECT_TRUE(c.AnyDark(CRect(i * 20, 0, i * 20 + 20, 30))) << "character " << i;
  EXPECT_FALSE(c.AnyDark(CRect(count * 20 + 2, 0, 200, 40)));
  // The opaque background covers the sum of the widths.
  Canvas o(200, 40);
  o.dc.SelectObject(Font16());
  o.dc.SetBkColor(RGB(0, 0, 255));
  o.dc.ExtTextOut(0, 0, 0, nullptr, kHkName, (UINT)count, widths.data());
  EXPECT_EQ(o.At(count * 20 - 1, 2), 0x0000FFu);
  EXPECT_EQ(o.At(count * 20, 2), kWhite);
}

TEST(DCTextTest, PrefixUnderlinesTheMarkedCharacterUnlessHiddenOrOff)
{
  struct Case
  {
    const wchar_t* text;
    UINT extra;
    bool underline;  // a line below the baseline under the first character
    bool glyphs;
  };
  const std::vector<Case> cases = {
      {L"&File", 0, true, true},
      {L"&File", DT_HIDEPREFIX, false, true},
      {L"&File", DT_NOPREFIX, false, true},
      {L"File", 0, false, true},
      {L"&&File", 0, false, true},  // "&&" is a plain "&"
      {L"&File", DT_PREFIXONLY, true, false},
  };
  for (const Case& k : cases) {
    Canvas c(120, 40);
    c.dc.SelectObject(Font16());
    c.dc.SetBkMode(TRANSPARENT);
    CRect r(0, 0, 120, 40);
    c.dc.DrawText(k.text, -1, &r, DT_SINGLELINE | k.extra);
    TEXTMETRIC tm;
    c.dc.GetTextMetrics(&tm);
    // The underline lies below the baseline, where "F" has no ink of its own.
    const CSize f = c.dc.GetTextExtent(CString(L"F"));
    const bool line = c.AnyDark(CRect(0, tm.tmAscent + 1, f.cx, tm.tmHeight + 1));
    EXPECT_EQ(line, k.underline) << CString(k.text).GetString() << " " << k.extra;
    EXPECT_EQ(c.AnyDark(CRect(0, 0, 120, tm.tmAscent - 2)), k.glyphs) << k.extra;
  }
  // With "&&" the ampersand itself is drawn: the text is wider than "File".
  Canvas c(120, 40);
  CRect a(0, 0, 0, 0), b(0, 0, 0, 0);
  c.dc.DrawText(CString(L"&&File"), &a, DT_CALCRECT | DT_SINGLELINE);
  c.dc.DrawText(CString(L"File"), &b, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_GT(a.Width(), b.Width());
}

TEST(DCTextTest, EllipsisStylesCutWhereTheyShould)
{
  Canvas c(400, 40);
  c.dc.SelectObject(Font16());
  auto shown = [&](const CString& text, int width, UINT style) {
    // The drawn ink must stay in the box and the text must have been cut, not dropped.
    Canvas d(400, 40);
    ForText(d);
    CRect box(0, 0, width, 30);
    d.dc.DrawText(text, &box, DT_SINGLELINE | DT_NOPREFIX | style);
    return d.InkBounds();
  };
  const CString path(L"C:\\data\\vipdata\\kline\\600000.day");
  const CSize full = c.dc.GetTextExtent(path);
  const int width = full.cx * 2 / 3;
  for (UINT style : {DT_END_ELLIPSIS, DT_PATH_ELLIPSIS, DT_WORD_ELLIPSIS}) {
    const CRect ink = shown(path, width, style);
    EXPECT_LE(ink.right, width) << style;
    EXPECT_GT(ink.Width(), width / 2) << style;
  }

  // Path ellipsis keeps the file name at the right; end ellipsis loses it.
  Canvas pathCut(400, 40), endCut(400, 40), tail(400, 40);
  for (auto* k : {&pathCut, &endCut, &tail}) ForText(*k);
  CRect box(0, 0, width, 30);
  pathCut.dc.DrawText(path, &box, DT_SINGLELINE | DT_PATH_ELLIPSIS);
  endCut.dc.DrawText(path, &box, DT_SINGLELINE | DT_END_ELLIPSIS);
  const CString name(L"\\600000.day");
  const int nameWidth = c.dc.GetTextExtent(name).cx;
  CRect right(width - nameWidth, 0, width, 30);
  tail.dc.DrawText(name, &right, DT_SINGLELINE);
  // The last part of the path-cut line is exactly the file name drawn alone at the right.
  const QImage a = pathCut.image.copy(width - nameWidth, 0, nameWidth, 30);
  const QImage b = tail.image.copy(width - nameWidth, 0, nameWidth, 30);
  EXPECT_EQ(a, b);
  EXPECT_NE(endCut.image.copy(width - nameWidth, 0, nameWidth, 30), b);

  // Word ellipsis ends after a whole word: "alpha beta..." rather than "alpha beta gam...".
  const CString words(L"alpha beta gamma delta");
  const int upToGamma = c.dc.GetTextExtent(CString(L"alpha beta gam...")).cx;
  Canvas w(400, 40), e(400, 40);
  ForText(w);
  ForText(e);
  CRect wbox(0, 0, upToGamma, 30);
  w.dc.DrawText(words, &wbox, DT_SINGLELINE | DT_WORD_ELLIPSIS);
  e.dc.DrawText(words, &wbox, DT_SINGLELINE | DT_END_ELLIPSIS);
  const int wordWidth = c.dc.GetTextExtent(CString(L"alpha beta...")).cx;
  EXPECT_LE(w.InkBounds().right, wordWidth);
  EXPECT_GT(e.InkBounds().right, wordWidth);
}

TEST(DCTextTest, CachedSingleLinesDrawLikeTheGeneralPath)
{
  // The same line through the cached path and through the general one (a trailing "&" marks nothing
  // but sends the text through prefix handling): the same pixels and the same height.
  const std::vector<CString> texts = {CString(L"600000"), CString(L"浦发银行"), CString(L"-1.25%"),
                                      CString(kHkName)};
  const std::vector<UINT> formats = {DT_SINGLELINE | DT_VCENTER | DT_RIGHT, DT_SINGLELINE | DT_CENTER | DT_BOTTOM,
                                     DT_LEFT};
  for (const CString& text : texts)
    for (UINT format : formats) {
      Canvas fast(160, 30), general(160, 30);
      int heights[2];
      int i = 0;
      for (auto* k : {&fast, &general}) {
        k->dc.SelectObject(Font16());
        k->dc.SetTextColor(RGB(200, 0, 0));
        k->dc.SetBkColor(RGB(230, 230, 250));
        CRect r(3, 2, 150, 28);
        heights[i] = k->dc.DrawText(i == 0 ? text : text + L"&", &r, format);
        ++i;
      }
      EXPECT_EQ(heights[0], heights[1]) << format;
      EXPECT_EQ(fast.image, general.image) << text.GetString() << " " << format;
    }
}

TEST(DCTextTest, TextOutsideTheClipDrawsNothingButStillMeasures)
{
  Canvas c(100, 60);
  c.dc.SelectObject(Font16());
  c.dc.IntersectClipRect(0, 0, 100, 20);
  CRect below(0, 30, 100, 50);
  const int height = c.dc.DrawText(CString(L"恒生指数"), &below, DT_SINGLELINE);
  EXPECT_GT(height, 0);
  c.dc.TextOut(0, 40, CString(L"恒生指数"));
  EXPECT_TRUE(c.InkBounds().IsRectEmpty());
  // Partly inside: drawn, and only inside.
  CRect across(0, 12, 100, 40);
  c.dc.DrawText(CString(L"恒生指数"), &across, DT_SINGLELINE);
  EXPECT_FALSE(c.InkBounds().IsRectEmpty());
  EXPECT_LE(c.InkBounds().bottom, 20);

  // A text wider than its rectangle is clipped to it unless DT_NOCLIP.
  for (UINT noClip : {0u, (UINT)DT_NOCLIP}) {
    Canvas n(200, 30);
    n.dc.SelectObject(Font16());
    CRect narrow(10, 0, 30, 30);
    n.dc.DrawText(CString(L"600000 浦发银行"), &narrow, DT_SINGLELINE | noClip);
    EXPECT_EQ(n.InkBounds().right > 30, noClip != 0) << noClip;
  }
}

TEST(DCTextTest, UnderlineSitsBelowTheBaselineAtTheFontsPosition)
{
  // The rows of "g" reach below the baseline; the underline of "&A" sits in that band.
  Canvas c(80, 30);
  c.dc.SelectObject(Font16());
  c.dc.SetBkMode(TRANSPARENT);
  CRect r(0, 0, 80, 30);
  c.dc.DrawText(CString(L"&A"), &r, DT_SINGLELINE);
  TEXTMETRIC tm;
  c.dc.GetTextMetrics(&tm);
  const auto rows = InkRows(c, 0, c.dc.GetTextExtent(CString(L"A")).cx);
  EXPECT_GT(rows.second, tm.tmAscent);
  EXPECT_LT(rows.second, tm.tmHeight + 1);
}
