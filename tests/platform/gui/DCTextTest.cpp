// CDC's text: per-character counts with characters outside the basic plane, the "&" prefix, the three
// ellipsis styles, the cached single-line path against the general one, text outside the clip, and texts copied
// from the pixels they left over the same background.
#include "platform/gui/DC.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/gui/Font.h"
#include "platform/gui/Pen.h"
#include "platform/gui/Rgn.h"
#include "platform/gui/TestHooks.h"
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

// Texts drawn over one solid colour are copied from the pixels they left there before instead of being blended again:
// the pictures must be the painter's own, whatever the font, text, colours, alignment, origin, clip and whatever lies
// under the text.
namespace textcopy {

constexpr int kW = 150, kH = 64;

struct T_Fonts
{
  std::vector<std::unique_ptr<CFont>> fonts;
  T_Fonts()
  {
    const struct
    {
      int height, weight;
      BYTE italic;
    } kinds[] = {{-9, FW_NORMAL, 0}, {-12, FW_NORMAL, 0}, {-13, FW_BOLD, 0}, {-16, FW_NORMAL, 1}, {-21, FW_BOLD, 1}};
    for (const auto& k : kinds) {
      LOGFONT lf{};
      lf.lfHeight = k.height;
      lf.lfWeight = k.weight;
      lf.lfItalic = k.italic;
      auto font = std::make_unique<CFont>();
      font->CreateFontIndirect(&lf);
      fonts.push_back(std::move(font));
    }
  }
};

const wchar_t* const kTexts[] = {L"12.34",  L"-0.05",       L"MA5: 20.13", L"成交量 123456", L"KDJ(9,3,3) K:45.21",
                                 L"jgpqy|", L"W",           L" ",          L"VOL 1.2万",     L"fij ffl ÅÉ",
                                 L"1",      L"2026-12-31"};
const COLORREF kColours[] = {RGB(255, 255, 255), RGB(255, 60, 60), RGB(192, 192, 192), RGB(60, 255, 60),
                             RGB(0, 0, 128),     RGB(0, 0, 0)};

// One round's drawing: random choices made up front, so that the same round draws the same with copies on and off.
struct T_Round
{
  QImage::Format format;
  COLORREF background, ink, stray, opaqueBk;
  bool strayLine, opaque;
  int font, text, align;
  int x[4], y[4];
  CRect clipA, clipB, drawRect;
  CPoint origin;
  UINT drawFormat;

  explicit T_Round(std::mt19937& r)
  {
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(r); };
    format = pick(3) == 0 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    background = kColours[pick(6)];
    ink = kColours[pick(6)];
    stray = kColours[pick(6)];
    opaqueBk = kColours[pick(6)];
    strayLine = pick(3) == 0;
    opaque = pick(5) == 0;
    font = pick(5);
    text = pick((int)(sizeof kTexts / sizeof kTexts[0]));
    align = pick(4);
    for (int i = 0; i < 4; i++) {
      x[i] = pick(kW + 20) - 10;
      y[i] = pick(kH + 10) - 5;
    }
    const int cx = pick(kW), cy = pick(kH);
    clipA = CRect(0, 0, cx, cy / 2 + 4);
    clipB = CRect(cx / 3, cy / 3, cx / 3 + 5 + pick(60), kH - pick(10));
    origin = CPoint(pick(11) - 5, pick(7) - 3);
    drawRect = CRect(x[3], y[3], x[3] + 8 + pick(90), y[3] + 6 + pick(30));
    const UINT kFormats[] = {DT_SINGLELINE | DT_VCENTER | DT_RIGHT, DT_SINGLELINE | DT_LEFT | DT_NOPREFIX,
                             DT_SINGLELINE | DT_CENTER | DT_BOTTOM, DT_SINGLELINE | DT_NOCLIP | DT_RIGHT};
    drawFormat = kFormats[pick(4)];
  }

  void Draw(CDC& dc, const T_Fonts& fonts) const
  {
    dc.FillSolidRect(0, 0, kW, kH, background);
    CPen pen(PS_SOLID, 1, stray);
    if (strayLine) {
      // Something else under some of the texts: a line across and one down.
      CPen* was = dc.SelectObject(&pen);
      dc.MoveTo(0, y[0] + 4);
      dc.LineTo(kW, y[0] + 4);
      dc.MoveTo(x[1] + 3, 0);
      dc.LineTo(x[1] + 3, kH);
      dc.SelectObject(was);
    }
    CFont* was = dc.SelectObject(fonts.fonts[(size_t)font].get());
    dc.SetTextColor(ink);
    dc.SetBkColor(opaqueBk);
    dc.SetBkMode(opaque ? OPAQUE : TRANSPARENT);
    const UINT kAligns[] = {TA_LEFT | TA_TOP, TA_RIGHT | TA_BASELINE, TA_CENTER | TA_BOTTOM, TA_LEFT | TA_BASELINE};
    dc.SetTextAlign(kAligns[align]);
    const CString str(kTexts[text]);
    // Whole, where it shows in full (kept), then again elsewhere (copied where the background is the same).
    dc.TextOut(x[0], y[0], str);
    dc.FillSolidRect(0, kH / 2, kW, kH / 2, background);
    dc.TextOut(x[1], y[1], str);
    // Under a clip of two rectangles and a shifted origin.
    CRgn clip, other;
    clip.CreateRectRgnIndirect(&clipA);
    other.CreateRectRgnIndirect(&clipB);
    clip.CombineRgn(&clip, &other, RGN_OR);
    const int saved = dc.SaveDC();
    dc.SelectClipRgn(&clip);
    dc.SetViewportOrg(origin.x, origin.y);
    dc.TextOut(x[2], y[2], str);
    dc.ExtTextOut(x[2], y[2] + 20, ETO_CLIPPED, &drawRect, str, nullptr);
    CRect r = drawRect;
    dc.DrawText(str, &r, drawFormat);
    dc.RestoreDC(saved);
    // At the same place again over a fresh background, and in a rectangle that may cut it.
    dc.FillSolidRect(0, 0, kW, kH, background);
    dc.TextOut(x[0], y[0], str);
    r = drawRect;
    dc.DrawText(str, &r, drawFormat);
    dc.SelectObject(was);
  }
};

struct T_Picture
{
  QImage image;
  CDC dc;
  explicit T_Picture(QImage::Format format) : image(kW, kH, format)
  {
    image.fill(Qt::white);
    dc.AttachImage(&image);
  }
};

}  // namespace textcopy

TEST(DCTextCopyTest, CopiedTextsLeaveThePictureAsThePainterDoes)
{
  using namespace textcopy;
  const T_Fonts fonts;
  std::mt19937 random(20261231);
  std::vector<T_Round> rounds;
  for (int i = 0; i < 400; i++) rounds.emplace_back(random);

  // The painter's pictures first, then the same rounds with copies (kept texts carry over from round to round).
  platform::SetBlendedTextCopies(false);
  std::vector<QImage> painted;
  for (const T_Round& round : rounds) {
    T_Picture p(round.format);
    round.Draw(p.dc, fonts);
    painted.push_back(p.image);
  }
  platform::SetBlendedTextCopies(true);
  const unsigned copiesBefore = platform::CountBlendedTextCopies();
  for (size_t i = 0; i < rounds.size(); i++) {
    SCOPED_TRACE(testing::Message() << "round " << i << " text " << kTexts[rounds[i].text] << " font "
                                    << rounds[i].font);
    T_Picture p(rounds[i].format);
    rounds[i].Draw(p.dc, fonts);
    for (int y = 0; y < kH; y++)
      ASSERT_EQ(std::memcmp(p.image.constScanLine(y), painted[i].constScanLine(y), (size_t)kW * 4), 0) << "row " << y;
  }
  // Most rounds copy some of their texts: the comparison above is of copies, not of the painter with itself.
  EXPECT_GT(platform::CountBlendedTextCopies() - copiesBefore, rounds.size());
}
