// A K-line view whose fonts change while it is shown lays out and paints as a view given those fonts from the start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QTest>

#include "chart/ChartRegion.h"
#include "model/Merch.h"
#include "tests/common/PictureDifference.h"
#include "tests/kline/KLineTestSupport.h"

namespace {

// Heights (negative: character height in pixels) and a family for every font of the view; 0 or empty keeps it.
struct T_Face
{
  LONG height;
  const wchar_t* family;
};

void Apply(CIoViewKLine& view, const T_Face& face)
{
  for (int i = 0; i < ESFCount; i++) {
    LOGFONT lf = *view.GetIoViewFont(i);
    if (face.height) lf.lfHeight = face.height + (i == ESFBig ? -4 : i == ESFSmall ? 2 : 0);
    if (face.family && *face.family) wcsncpy(lf.lfFaceName, face.family, LF_FACESIZE - 1);
    view.SetIoViewFont(i, lf);
  }
}

// Where the regions lie: the main chart, its axes and each sub-chart with its axes, with their top margins.
std::vector<int> Layout(CIoViewKLine& view)
{
  std::vector<int> at;
  auto add = [&](CChartRegion* r) {
    if (!r) return;
    const CRect rc = r->GetRect();
    for (int v : {(int)rc.left, (int)rc.top, (int)rc.right, (int)rc.bottom, r->GetTopMargin()}) at.push_back(v);
  };
  for (CChartRegion* r : {view.GetMainRegion(), view.GetRegionLeftY(), view.GetRegionRightY(), view.GetRegionXAxis()})
    add(r);
  for (INT_PTR i = 0; i < view.GetSubRegions().GetSize(); i++) {
    add(view.GetSubRegions()[i].m_pSubRegionMain);
    add(view.GetSubRegions()[i].m_pSubRegionYLeft);
    add(view.GetSubRegions()[i].m_pSubRegionYRight);
  }
  return at;
}

// A pushed close of the last day bar, its repaint waited for.
void PushClose(klinetest::CKLineFixture& f, float delta)
{
  int index = -1;
  CMerchKLineNode* node = nullptr;
  ASSERT_TRUE(f.stock->FindMerchKLineNode(EKTBDay, index, node));
  node->m_aKLines[node->m_aKLines.GetSize() - 1].m_fPriceClose += delta;
  f.view.OnVDataMerchKLineUpdate(f.stock);
  ASSERT_TRUE(QTest::qWaitFor([&] { return f.view.GetMainRegion()->GetDrawFlag() == 0; }, 5000));
}

// Each case changes the fonts of a shown view in turn (as the font keys and the face dialogs do, the view told
// afterwards) and compares the view, laid out and painted, with one shown in the last fonts from the start (as a
// page restored with saved fonts is): the title line, the strip under it, the plot, the sub-charts and both axes.
TEST(KLineFontChangeTest, ViewPaintsAsOneGivenTheNewFontsFromTheStart)
{
  const struct
  {
    const char* what;
    std::vector<T_Face> faces;  // the changes in turn (height 0 and no family: the fonts the view started with)
    bool push;                  // a pushed price after the changes, on both views
  } kCases[] = {
      {"larger", {{-20, nullptr}}, false},
      {"smaller", {{-9, nullptr}}, false},
      {"another family", {{0, L"DejaVu Serif"}}, false},
      {"larger, then back", {{-20, nullptr}, {0, nullptr}}, false},
      {"smaller, then larger", {{-9, nullptr}, {-24, nullptr}}, false},
      {"larger, then a push", {{-20, nullptr}}, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    klinetest::CKLineFixture changed(300, 1200, 800);
    std::vector<LOGFONT> start;
    for (int i = 0; i < ESFCount; i++) start.push_back(*changed.view.GetIoViewFont(i));
    changed.Show(changed.stock);
    const QImage before = changed.Picture();
    for (const T_Face& face : c.faces) {
      if (face.height == 0 && !face.family)
        for (int i = 0; i < ESFCount; i++) changed.view.SetIoViewFont(i, start[(size_t)i]);
      else
        Apply(changed.view, face);
      changed.view.OnIoViewFontChanged();
      charttest::Drain();
      changed.Picture();
    }
    if (c.push) PushClose(changed, 0.5f);
    const QImage after = changed.Picture();

    klinetest::CKLineFixture fresh(300, 1200, 800);
    for (int i = 0; i < ESFCount; i++) fresh.view.SetIoViewFont(i, *changed.view.GetIoViewFont(i));
    fresh.Show(fresh.stock);
    fresh.Picture();
    if (c.push) PushClose(fresh, 0.5f);
    const QImage expected = fresh.Picture();

    // The fonts did show (or, back at the start, the view is as it was).
    const bool back = c.faces.back().height == 0 && !c.faces.back().family;
    if (!c.push) {
      EXPECT_EQ(testimages::FirstPixelDifference(before, after).empty(), back);
    }
    EXPECT_EQ(Layout(changed.view), Layout(fresh.view));
    const std::string diff = testimages::FirstPixelDifference(after, expected);
    EXPECT_EQ(diff, "");
    if (!diff.empty()) {
      charttest::SavePng(after, (std::string("KLineFontChanged-") + c.what + ".png").c_str());
      charttest::SavePng(expected, (std::string("KLineFontFresh-") + c.what + ".png").c_str());
    }
  }
}

}  // namespace
