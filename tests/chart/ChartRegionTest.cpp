// Chart regions in a view: axis call-backs and the first-axis message, linked and small regions, picking through
// the pick buffer, the stored element of user-drawn lines, the label font, and a K-line chart drawn whole.
#include <gtest/gtest.h>

#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <QImage>

#include <cmath>
#include <cstdlib>

#include "tests/common/TestPaths.h"
#include "chart/ChartDrawer.h"
#include "chart/IndexDrawer.h"
#include "chart/SelfDrawCurve.h"
#include "controls/XTipWnd.h"
#include "platform/gui/Resources.h"
#include "tests/chart/FakeChartView.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

class CCountingDrawer : public CNodeDrawer
{
public:
  CCountingDrawer() : CNodeDrawer(0) {}
  void Draw(CDC*, CDC*, CChartCurve*, CNodeDrawerDataArray&) override { m_draws++; }
  int m_draws = 0;
};

class CStoredLine : public CSelfDrawCurve
{
public:
  CStoredLine(CChartRegion* region, const wchar_t* xml) : CSelfDrawCurve(region), m_xml(xml) {}
  CString ToXml() override { return m_xml; }

private:
  CString m_xml;
};

void SaveSnapshot(const QImage& image, const char* name)
{
  // Under the build folder whatever the working folder, unless a folder is asked for.
  const char* dir = std::getenv("QLNX_UI_SNAPSHOT_DIR");
  const QString folder = QString::fromUtf8(dir ? dir : testpaths::RenderDir());
  QDir().mkpath(folder);
  image.save(folder + "/" + name);
}

TEST(ChartRegionTest, FirstYAxisMessageAndAxisCallbacks)
{
  CFakeChart chart({10, 11, 12});
  CChartRegion* sub = nullptr;
  new CChartRegion(&chart.view, sub, L"sub", 0x71);
  chart.region->AddRegion(sub, CRegion::KSideBottom, 0, 30);
  CChartRegion* linked = nullptr;
  new CChartRegion(&chart.view, linked, L"linked", 0);
  sub->AddRegion(linked, CRegion::KSideLeft, 20, 0);
  chart.region->AddLinkedRegion(linked);
  EXPECT_FALSE(chart.region->AddLinkedRegion(linked)) << "a region is linked once";
  chart.view.m_pRoot = chart.region->GetRoot();

  struct Step
  {
    int divisions;
    int posts;
  };
  // Posted when the main region's Y divisions go from none to some, and only then.
  int expected = 0;
  for (const Step& s : {Step{1, 1}, Step{2, 0}, Step{0, 0}, Step{3, 1}}) {
    chart.view.m_yDivisions = s.divisions;
    chart.view.m_pRoot->SetDrawFlag(CRegion::KDrawAll);
    chart.view.m_pRoot->Paint();
    guitest::Drain();
    expected += s.posts;
    EXPECT_EQ(chart.view.m_firstAxisPosts, expected) << s.divisions;
  }
  int linkedCalls = 0;
  int subCalls = 0;
  for (const auto& call : chart.view.m_calls) {
    linkedCalls += call.region == linked && (call.name == "calcx" || call.name == "calcy");
    subCalls += call.region == sub && call.name == "calcx";
  }
  EXPECT_EQ(linkedCalls, 0) << "a linked region never computes axes";
  EXPECT_EQ(subCalls, 4);
}

TEST(ChartRegionTest, SmallPlotsAndDrawNotifications)
{
  struct Case
  {
    int width;
    DWORD flags;
    int draws;
  };
  for (const Case& c : {Case{16, 0, 1}, Case{15, 0, 0}, Case{15, CChartRegion::KDrawWhenSmall, 1}}) {
    SCOPED_TRACE(c.width);
    CFakeChart chart({1, 2});
    chart.view.Resize(c.width, 100);
    guitest::Drain();
    chart.region->AddFlags(c.flags);
    chart.region->AddDrawNotify(&chart.view, CChartRegion::KPhaseBeforeCurves);
    chart.region->AddDrawNotify(&chart.view, CChartRegion::KPhaseAfterTitle);
    CChartCurve* curve = chart.region->CreateCurve(CChartCurve::KValueClose | CChartCurve::KMainCurve);
    curve->AttachNodes(chart.nodes);
    auto* drawer = new CCountingDrawer();
    curve->SetNodeDrawer(drawer);
    curve->SetAxisRange(0, 3, TRUE);
    chart.view.m_pRoot->SetDrawFlag(CRegion::KDrawAll);
    chart.view.m_pRoot->Paint();
    EXPECT_EQ(drawer->m_draws, c.draws);
    EXPECT_EQ(chart.view.CountCalls("notify"), c.draws ? 2 : 0);
    // Phase 1 before the curves, phase 2 after the title.
    if (c.draws) {
      EXPECT_EQ(chart.view.m_calls.back().value, 2);
    }
  }
}

TEST(ChartRegionTest, PickingACurvePixel)
{
  CFakeChart chart({10, 20, 30, 20, 10});
  CChartCurve* curve = chart.region->CreateCurve(CChartCurve::KValueClose | CChartCurve::KMainCurve);
  curve->AttachNodes(chart.nodes);
  curve->SetNodeDrawer(new CIndexDrawer(&chart.view, CIndexDrawer::KPlainLine, 0, 1, 0x00FFFF, 0));
  CChartCurve* hidden = chart.region->CreateCurve(CChartCurve::KValueClose | CChartCurve::KNeverPicked);
  hidden->AttachNodes(chart.nodes);
  hidden->SetNodeDrawer(new CIndexDrawer(&chart.view, CIndexDrawer::KPlainLine, 0, 1, 0x0000FF, 0));
  curve->SetAxisRange(0, 40, TRUE);
  hidden->SetAxisRange(0, 40, TRUE);
  chart.region->PrepareDraw(chart.view.GetChartBufferDC(), chart.view.GetPickBufferDC());
  curve->SetAxisRange(0, 40, TRUE);
  chart.view.m_pRoot->SetDrawFlag(0x60000000);
  chart.view.m_pRoot->Paint();
  // The third node (30) at x 100: y = 100 - 75 = 25.
  const auto& axis = chart.region->GetXAxisNodes();
  const int x = axis[2].m_iCenterPixel;
  EXPECT_EQ(chart.region->PickAt(x, 25), curve);
  EXPECT_EQ(chart.region->PickAt(x, 60), nullptr);
  EXPECT_EQ(chart.region->PickAt(-5, 25), nullptr);
  guitest::Drain();
  const QImage shown = chart.view.Snapshot();
  // The never-picked curve lies on top on the screen (red), but picking finds the other one.
  EXPECT_EQ(shown.pixel(x, 25) & 0xFFFFFF, 0xFF0000u) << "the line on the window";
}

TEST(ChartRegionTest, SelfDrawElementAndLabelFont)
{
  CFakeChart chart;
  chart.region->GetSelfDrawCurves().Add(new CStoredLine(chart.region, L"<curve a=\"1\"/>"));
  chart.region->GetSelfDrawCurves().Add(new CStoredLine(chart.region, L"<curve a=\"2\"/>"));
  EXPECT_EQ(chart.region->SelfDrawToXml(3),
            CString(L"<region id=\"3\" selfdrawcount=\"2\"><curve a=\"1\" /><curve a=\"2\" /></region>"));
  // Of a text holding two elements only the first is taken; a line without an element is left out.
  chart.region->GetSelfDrawCurves().Add(new CStoredLine(chart.region, L"<curve a=\"1\"/><injected/>"));
  chart.region->GetSelfDrawCurves().Add(new CStoredLine(chart.region, L""));
  EXPECT_EQ(chart.region->SelfDrawToXml(4),
            CString(L"<region id=\"4\" selfdrawcount=\"3\"><curve a=\"1\" /><curve a=\"2\" /><curve a=\"1\" /></region>"));

  struct Case
  {
    LONG height;
    LONG expected;
  };
  for (const Case& c : {Case{-20, -13}, Case{20, 13}, Case{-9, -9}}) {
    CFont font;
    LOGFONT lf;
    lf.lfHeight = c.height;
    font.CreateFontIndirect(&lf);
    chart.region->SetLabelFont(&font);
    ASSERT_NE(chart.region->GetLabelFont(), nullptr);
    EXPECT_EQ(chart.region->GetLabelFont()->Data().lfHeight, c.expected);
  }
  CFont* before = chart.region->GetLabelFont();
  chart.region->SetLabelFont(nullptr);
  EXPECT_EQ(chart.region->GetLabelFont(), before);

  // Every region of a view with a window has its tip window, owned by the view; the arrow icons of indicator
  // lines are among the program's pictures.
  ASSERT_NE(chart.region->GetTipWnd(), nullptr);
  EXPECT_NE(chart.region->GetTipWnd()->GetSafeHwnd(), nullptr);
  EXPECT_FALSE(chart.region->GetTipWnd()->IsWindowVisible());
  for (UINT id : {553u, 554u}) {
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(platform::FindResourceBytes(id, RT_PNG, &bytes)) << id;
    const QImage picture = QImage::fromData(bytes.data(), (int)bytes.size(), "PNG");
    EXPECT_EQ(picture.size(), QSize(16, 16));
    EXPECT_EQ(picture.pixel(8, 8) & 0xFFFFFF, id == 553u ? 0xFF0000u : 0x00C000u) << "red up, green down";
  }

  // The line colour reaches the linked regions; the other drawing colours land where the header says.
  CChartRegion* axis = nullptr;
  new CChartRegion(&chart.view, axis, L"axis", 0);
  chart.region->AddLinkedRegion(axis);
  chart.region->SetLineColor(0x123456);
  EXPECT_EQ(axis->GetBorderColor(), 0x123456u);
  chart.region->SetDrawColor(6, 0xC08080);
  chart.region->SetDrawColor(7, 0xC0FFFF);
  EXPECT_EQ(chart.region->GetMarkerFillColor(), 0xC08080u);
  EXPECT_EQ(chart.region->GetLabelTextColor(), 0xC0FFFFu);
  delete axis;
}

// A K-line view: main region with 25 candles, a volume region and Y-axis regions on the left.
TEST(ChartRegionTest, KLineViewPicture)
{
  CFakeChart chart;
  CFakeChartView& view = chart.view;
  view.Resize(400, 300);
  guitest::Drain();
  CChartRegion* main = chart.region;
  CChartRegion* volume = nullptr;
  CChartRegion* yMain = nullptr;
  CChartRegion* yVolume = nullptr;
  new CChartRegion(&view, volume, L"volume", 0x71);
  new CChartRegion(&view, yMain, L"ymain", 0x10004);
  new CChartRegion(&view, yVolume, L"yvolume", 0x10004);
  main->AddRegion(volume, CRegion::KSideBottom, 0, 90);
  main->AddRegion(yMain, CRegion::KSideLeft, 50, 0);
  volume->AddRegion(yVolume, CRegion::KSideLeft, 50, 0);
  view.m_pRoot = main->GetRoot();
  view.m_pRoot->RecalcLayout();
  for (CChartRegion* r : {main, volume, yMain, yVolume}) {
    r->SetBkColor(FakeFaceColor(ECC_Background));
    r->SetLineColor(FakeFaceColor(ECC_ChartAxisLine));
  }
  main->SetTopMargin(18);
  volume->SetTopMargin(4);

  // 25 days: a gentle rise with a peak on day 17; every third day falls.
  const float base = 100.0f;
  for (int i = 0; i < 25; i++) {
    CNodeData n;
    n.m_iID = 1700000000LL + i * 86400LL;
    const float mid = base + 8.0f * std::sin((float)i / 4.0f) + (float)i * 0.6f + (i == 17 ? 6.0f : 0.0f);
    const bool falling = i % 3 == 2;
    n.m_fOpen = falling ? mid + 1.5f : mid - 1.5f;
    n.m_fClose = falling ? mid - 1.5f : mid + 1.5f;
    n.m_fHigh = mid + 3.0f + (i == 17 ? 4.0f : 0.0f);
    n.m_fLow = mid - 3.0f;
    n.m_fVolume = 1000.0f + 120.0f * (float)((i * 7) % 11);
    chart.nodes->Add(n);
  }
  CChartCurve* candles = main->CreateCurve(CChartCurve::KMainCurve | CChartCurve::KValueOHLC);
  candles->AttachNodes(chart.nodes);
  candles->SetNodeDrawer(new CChartDrawer(&view, CChartDrawer::KCandleSolid));
  CChartCurve* sticks = volume->CreateCurve(CChartCurve::KMainCurve | CChartCurve::KValueVolume | CChartCurve::KDroppable);
  sticks->AttachNodes(chart.nodes);
  sticks->SetNodeDrawer(new CIndexDrawer(&view, CIndexDrawer::KVolumeBars, 0, 1, CIndexDrawer::KVolumeColor, 0));
  float lo = 0, hi = 0;
  ASSERT_TRUE(candles->GetValueRange(lo, hi));
  candles->SetAxisRange(lo - 1.0f, hi + 1.0f, TRUE);
  ASSERT_TRUE(sticks->GetValueRange(lo, hi));
  EXPECT_EQ(lo, 0.0f);
  sticks->SetAxisRange(lo, hi, TRUE);

  view.m_pRoot->SetDrawFlag(CRegion::KDrawAll);
  view.m_pRoot->Paint();
  guitest::Drain();
  const QImage image = view.Snapshot();
  ASSERT_EQ(image.size(), QSize(400, 300));
  const QImage picture = view.Picture();
  SaveSnapshot(picture, picture.devicePixelRatio() > 1.0 ? "ChartKLineView@2x.png" : "ChartKLineView.png");

  auto rgb = [](COLORREF c) { return (uint32_t)(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF)); };
  auto at = [&](int x, int y) { return image.pixel(x, y) & 0xFFFFFF; };
  const auto& records = candles->GetDrawData();
  ASSERT_EQ(records.GetSize(), 25);
  const CNodeDrawerData& rising = records[0];
  const CNodeDrawerData& falling = records[2];
  EXPECT_EQ(at(rising.m_iX, (rising.m_iYOpen + rising.m_iYClose) / 2), rgb(FakeFaceColor(ECC_KLineRise)));
  EXPECT_EQ(at(falling.m_iX, (falling.m_iYOpen + falling.m_iYClose) / 2), rgb(FakeFaceColor(ECC_KLineFall)));
  EXPECT_EQ(at(rising.m_iX, rising.m_iYHigh + 1), rgb(FakeFaceColor(ECC_KLineRise))) << "the upper wick";
  const CNodeDrawerData& stick = sticks->GetDrawData()[5];
  EXPECT_EQ(at(stick.m_iX, stick.m_iYVolume + 2), rgb(stick.m_bRise ? FakeFaceColor(ECC_KLineRise) : FakeFaceColor(ECC_KLineFall)));
  // The high label: its pointer runs from the highest bar's high towards the middle of the plot.
  const CNodeDrawerData& peak = records[17];
  const int towardsMiddle = peak.m_iX > main->GetPlotRect().CenterPoint().x ? -10 : 10;
  EXPECT_EQ(at(peak.m_iX + towardsMiddle, peak.m_iYHigh), rgb(FakeFaceColor(ECC_Text))) << "the high label's pointer";
  // Borders: the line at the top of the volume region and on the left of the main region, in the line colour.
  const uint32_t line = rgb(FakeFaceColor(ECC_ChartAxisLine));
  EXPECT_EQ(at(200, volume->GetRect().top), line);
  EXPECT_EQ(at(main->GetRect().left, 100), line);
  EXPECT_EQ(at(20, 100), 0u) << "the empty Y-axis region shows the background";

  // What the buffers flushed shows on the window itself, at its device ratio.
  const QImage shown = view.GetWidget()->grab().toImage();
  const int ratio = shown.width() / 400;
  ASSERT_GE(ratio, 1);
  const int cx = rising.m_iX * ratio + ratio / 2;
  const int cy = (rising.m_iYOpen + rising.m_iYClose) / 2 * ratio + ratio / 2;
  EXPECT_EQ(shown.pixel(cx, cy) & 0xFFFFFF, rgb(FakeFaceColor(ECC_KLineRise)));
}

}  // namespace
