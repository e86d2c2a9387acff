// The chip view beside a K-line view: the link, the bars it uses, the cursor, the hidden view, the K-line
// view going away, a settings change, the layout, the XML and the picture's pixels.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <tinyxml.h>

#include <algorithm>
#include <memory>

#include "chart/ChartRegion.h"
#include "hub/ViewData.h"
#include "ioview/IoViewKLine.h"
#include "ioview/IoViewManager.h"
#include "ioview/analysis/ChouMaSetting.h"
#include "ioview/analysis/IoViewChouMa.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MerchKLineNode.h"
#include "tests/analysis/AnalysisFixtures.h"
#include "tests/chartview/ChartViewTestSupport.h"
#include "tests/common/PrintCString.h"
#include "platform/gui/Dialog.h"
#include "tests/common/TempWorkDir.h"
#include "tests/hub/ViewDataTestSupport.h"

namespace {

void PutDayCache(CMerch* merch, const CArray<CKLine>& bars)
{
  int index = -1;
  CMerchKLineNode* node = nullptr;
  if (!merch->FindMerchKLineNode(EKTBDay, index, node))
  {
    merch->m_aKLineNodes.push_back(std::make_unique<CMerchKLineNode>());
    node = merch->m_aKLineNodes.back().get();
    node->m_eKLineTypeBase = EKTBDay;
    node->m_iMarketId = merch->m_iMarketId;
    node->m_StrCode = merch->m_StrCode;
  }
  node->m_aKLines.Copy(bars);
}

constexpr COLORREF KLoss = RGB(0, 0, 255), KProfit = RGB(255, 0, 0), KAverage = RGB(0, 255, 0);

struct CChouMaFixture
{
  explicit CChouMaFixture(int bars = 1000) : hub(&manager, nullptr, nullptr, nullptr)
  {
    hubtest::BuildModel(hub.m_MerchManager, {{1, {L"600000", L"600001"}}});
    hub.m_MerchManager.FindMerch(L"600000", 1, stock);
    stock->m_iSaveDec = 2;
    stock->m_pMarket->m_iMarketKind = 1;
    hub.SetServerTimeForTest(CGmtTime(2028, 3, 2, 2, 0, 0));
    analysistest::MakeDayBars(bars, dayBars);
    PutDayCache(stock, dayBars);
    CIoViewBase::SetDocumentViewData(&hub);
    kline = std::make_unique<CIoViewKLine>();
    kline->SetViewData(&hub);
    EXPECT_TRUE(host.Create(*kline, 600, 500));
    chip = std::make_unique<CIoViewChouMa>();
    chip->SetViewData(&hub);
    CRect rc(600, 0, 900, 500);
    host.Host().ClientToScreen(&rc);
    EXPECT_TRUE(chip->Create(WS_CHILD | WS_VISIBLE, &host.Host(), rc, 10301));
    chip->SetIoViewColor(ESCBackground, RGB(0, 0, 0));
    chip->SetIoViewColor(ESCText, RGB(200, 200, 200));
    chip->SetIoViewColor(ESCVolume, RGB(255, 255, 0));
    chip->SetIoViewColor(ESCChartAxisLine, RGB(100, 100, 100));
    chip->SetIoViewColor(ESCGuideLine1, KLoss);
    chip->SetIoViewColor(ESCGuideLine2, KProfit);
    chip->SetIoViewColor(ESCGuideLine3, KAverage);
    kline->SetNodeNumber(200);
    kline->OnVDataMerchChanged(1, L"600000", stock);
    chip->OnVDataMerchChanged(1, L"600000", stock);
    kline->SetRedrawFlags(CIoViewChart::KRedrawAll);
    kline->DrawChart();
    charttest::Drain();
  }
  ~CChouMaFixture()
  {
    chip.reset();
    kline.reset();
    CIoViewBase::SetDocumentViewData(nullptr);
  }
  QImage Picture()
  {
    chip->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return charttest::Snapshot(chip.get());
  }
  CGmtTime TimeOf(int index) const { return dayBars[index].m_TimeCurrent; }

  TempWorkDir work;
  charttest::CShippedFormulas formulas;
  hubtest::FakeDataManager manager;
  CViewData hub;
  charttest::CChartHost host;
  CArray<CKLine> dayBars;
  CMerch* stock = nullptr;
  std::unique_ptr<CIoViewKLine> kline;
  std::unique_ptr<CIoViewChouMa> chip;
};

int CountColor(const QImage& image, const QRect& area, COLORREF clr)
{
  const QRgb want = qRgb(GetRValue(clr), GetGValue(clr), GetBValue(clr));
  int n = 0;
  for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y)
    for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (want & 0xFFFFFF)) ++n;
  return n;
}

TEST(ChouMaView, LinksToTheKLineViewAndUsesTheSixHundredBarsEndingAtTheCursor)
{
  CChouMaFixture f;
  EXPECT_EQ(f.chip->GetKLineView(), nullptr);
  f.chip->AttachKLineView(f.kline.get());
  ASSERT_EQ(f.chip->GetKLineView(), f.kline.get());
  EXPECT_EQ(f.chip->GetKLines().GetSize(), 1000);
  EXPECT_GT(f.chip->GetHighestPrice(), f.chip->GetLowestPrice());
  EXPECT_GT(f.chip->GetChartRect().Height(), 0);

  // The cursor on bar 800: bars 201 to 800 (counted from 1).
  f.chip->OnKLineCursorMoved(f.kline.get(), 10.0f, (int32_t)f.TimeOf(799).GetTime());
  EXPECT_EQ(f.chip->GetUsedFirstBar(), 200);
  EXPECT_EQ(f.chip->GetUsedBarCount(), 600);
  EXPECT_EQ(f.chip->GetChouMa().at(0).size(), 600u);

  // A cursor before every bar: the last bar's time, the 600 bars ending at the last.
  f.chip->OnKLineCursorMoved(f.kline.get(), 10.0f, (int32_t)(f.TimeOf(0).GetTime() - 86400 * 5));
  EXPECT_EQ(f.chip->GetCursorTime(), f.TimeOf(999));
  EXPECT_EQ(f.chip->GetUsedFirstBar(), 400);
  EXPECT_EQ(f.chip->GetUsedBarCount(), 600);
}

// The chips are those of the bars the view copies: a chart showing another merchandise hands it to the chip view
// with its bars, so the code above the profile and the share count belong to them.
TEST(ChouMaView, TakesTheMerchandiseOfTheKLineChartWithItsBars)
{
  CChouMaFixture f;
  CMerch* other = nullptr;
  ASSERT_TRUE(f.hub.m_MerchManager.FindMerch(L"600001", 1, other));
  f.chip->OnVDataMerchChanged(1, L"600001", other);
  ASSERT_EQ(f.chip->GetMerch(), other);
  f.chip->AttachKLineView(f.kline.get());
  EXPECT_EQ(f.chip->GetMerch(), f.stock);
  EXPECT_EQ(f.chip->GetKLines().GetSize(), 1000);
}

TEST(ChouMaView, ACursorMoveWithoutANewBarRepaintsOnlyTheProfitLine)
{
  CChouMaFixture f;
  f.chip->AttachKLineView(f.kline.get());
  f.chip->OnKLineCursorMoved(f.kline.get(), 10.0f, (int32_t)f.TimeOf(500).GetTime());
  charttest::Drain();
  const int paints = f.chip->GetFullPaints(), lines = f.chip->GetProfitLineDraws();
  f.chip->OnKLineCursorMoved(f.kline.get(), 10.5f, 0);
  f.chip->OnKLineCursorMoved(f.kline.get(), 10.7f, (int32_t)f.TimeOf(500).GetTime());
  charttest::Drain();
  EXPECT_EQ(f.chip->GetFullPaints(), paints);
  EXPECT_EQ(f.chip->GetProfitLineDraws(), lines + 2);
  EXPECT_FLOAT_EQ(f.chip->GetCursorPrice(), 10.7f);
}

TEST(ChouMaView, AHiddenViewComputesAtItsNextPaint)
{
  CChouMaFixture f;
  f.chip->AttachKLineView(f.kline.get());
  f.chip->ShowWindow(SW_HIDE);
  f.chip->OnKLineDataChanged(f.kline.get());
  f.chip->RecalcChouMa();
  EXPECT_TRUE(f.chip->IsRecalcPending());
  f.chip->ShowWindow(SW_SHOW);
  f.Picture();
  EXPECT_FALSE(f.chip->IsRecalcPending());
  EXPECT_FALSE(f.chip->GetChouMa().at(0).empty());
}

TEST(ChouMaView, TheLinkClearsWhenTheKLineViewGoesAndAnotherAttaches)
{
  CChouMaFixture f;
  f.chip->AttachKLineView(f.kline.get());
  f.kline->DestroyWindow();
  EXPECT_EQ(f.chip->GetKLineView(), nullptr);
  f.kline.reset();
  auto other = std::make_unique<CIoViewKLine>();
  other->SetViewData(&f.hub);
  ASSERT_TRUE(f.host.Create(*other, 600, 500));
  other->OnVDataMerchChanged(1, L"600000", f.stock);
  f.chip->AttachKLineView(other.get());
  EXPECT_EQ(f.chip->GetKLineView(), other.get());
  // Notices of a view that is not linked change nothing.
  f.chip->OnKLineDataChanged(nullptr);
  EXPECT_EQ(f.chip->GetKLineView(), other.get());
}

TEST(ChouMaView, ASettingsChangeRecomputesEveryChipView)
{
  CChouMaFixture f;
  ResetChouMaSettingForTest();
  f.chip->AttachKLineView(f.kline.get());
  EXPECT_EQ(f.chip->GetChouMa().at(0).size(), 600u);
  T_ChouMaSetting s;
  s.m_iDivide = 400;
  SetChouMaSetting(s);
  EXPECT_EQ(f.chip->GetChouMa().at(0).size(), 400u);
  ResetChouMaSettingForTest();
}

TEST(ChouMaView, ButtonsSwitchModesAndLayout)
{
  CChouMaFixture f;
  f.chip->AttachKLineView(f.kline.get());
  EXPECT_EQ(f.chip->GetMode(), 1);
  EXPECT_EQ(f.chip->GetChouMa().size(), 7u);
  f.chip->OnButton(0);
  EXPECT_EQ(f.chip->GetMode(), 0);
  f.chip->OnButton(2);
  EXPECT_EQ(f.chip->GetMode(), 2);
  // The fourth button opens the settings dialog; the mode stays.
  static UINT s_dialogId = 0;
  CDialog::SetModalTestHook([](CDialog& d) -> INT_PTR {
    s_dialogId = d.GetTemplateID();
    d.EndDialog(IDCANCEL);
    return IDCANCEL;
  });
  f.chip->OnButton(3);
  CDialog::SetModalTestHook(nullptr);
  EXPECT_EQ(s_dialogId, 516u);
  EXPECT_EQ(f.chip->GetMode(), 2);
  // Four 16 x 16 buttons, the last 16 pixels from the right edge, 17 apart.
  CRect client;
  f.chip->GetClientRect(&client);
  EXPECT_EQ(f.chip->GetButtonRect(3).right, client.right - 16);
  for (int i = 0; i < 4; ++i)
  {
    EXPECT_EQ(f.chip->GetButtonRect(i).Width(), 16);
    EXPECT_EQ(f.chip->GetButtonRect(i).Height(), 16);
    if (i)
    {
      EXPECT_EQ(f.chip->GetButtonRect(i).left - f.chip->GetButtonRect(i - 1).left, 17);
    }
  }
  EXPECT_GE(f.chip->GetTitleRect().Height(), 18);
}

TEST(ChouMaView, XmlCarriesTheTypeNameAndTheMerchandise)
{
  CChouMaFixture f;
  const CString xml = f.chip->ToXml();
  EXPECT_NE(xml.Find(L"IoViewType=\"IoViewChouMa\""), -1);
  EXPECT_NE(xml.Find(L"MerchCode=\"600000\""), -1);
  EXPECT_NE(xml.Find(L"MakretId=\"1\""), -1);
  EXPECT_EQ(f.chip->GetDefaultXML(), CString(L"<IoView IoViewType=\"IoViewChouMa\" MerchCode=\"\" MakretId=\"-1\" >\n</IoView>\n"));
  TiXmlElement other("IoView");
  other.SetAttribute("IoViewType", "IoViewDetail");
  EXPECT_FALSE(f.chip->FromXml(&other));
  TiXmlElement good("IoView");
  good.SetAttribute("IoViewType", "IoViewChouMa");
  good.SetAttribute("MakretId", "1");
  good.SetAttribute("MerchCode", "600000");
  EXPECT_TRUE(f.chip->FromXml(&good));
}

TEST(ChouMaView, PicturesOfTheThreeModes)
{
  CChouMaFixture f;
  f.chip->AttachKLineView(f.kline.get());
  f.chip->OnKLineCursorMoved(f.kline.get(), 10.0f, (int32_t)f.TimeOf(799).GetTime());
  const CRect chart = f.chip->GetChartRect();
  const auto fig = f.chip->CalcFigures();
  const int yP = f.chip->PriceToY(fig.fCurrent);
  for (int mode : {0, 1, 2})
  {
    f.chip->SetMode(mode);
    const QImage image = f.Picture();
    charttest::SavePng(image, (std::string("chouma-mode") + std::to_string(mode) + ".png").c_str());
    if (mode == 0)
    {
      // Profit chips below the current price in the GuideLine2 hatch, the rest above it in GuideLine1.
      EXPECT_GT(CountColor(image, QRect(chart.left, yP + 2, chart.Width(), chart.bottom - yP - 2), KProfit), 0);
      EXPECT_GT(CountColor(image, QRect(chart.left, chart.top, chart.Width(), yP - chart.top - 2), KLoss), 0);
      EXPECT_EQ(CountColor(image, QRect(chart.left, chart.top, chart.Width(), yP - chart.top - 2), KProfit), 0);
      // The average-cost line.
      EXPECT_GT(CountColor(image, QRect(chart.left, fig.yAverage, chart.Width(), 1), KAverage), 0);
    }
    else
    {
      // The legend boxes in the colours of their profiles.
      const COLORREF first = mode == 1 ? RGB(255, 255, 0) : CIoViewChouMa::KNearStart;
      CRect client;
      f.chip->GetClientRect(&client);
      EXPECT_GT(CountColor(image, QRect(client.right - 40, 0, 30, client.bottom), first), 0);
    }
  }
}

// Where the K-line chart's region reaches down beside the statistics lines, the profiles go on down to the
// region's bottom, beside and under the lines' texts, on the chart's price scale.
TEST(ChouMaView, TheProfilesReachDownBesideTheStatisticsLines)
{
  for (int mode : {0, 1})
  {
    CChouMaFixture f;
    f.chip->AttachKLineView(f.kline.get());
    f.chip->SetMode(mode);
    f.chip->OnKLineCursorMoved(f.kline.get(), 10.0f, (int32_t)f.TimeOf(799).GetTime());
    CRect client;
    f.chip->GetClientRect(&client);
    // A chart region down to the client's bottom, the levels spread over the whole height.
    const auto& levels = f.chip->GetChouMa().at(0);
    ASSERT_FALSE(levels.empty());
    f.chip->SetPriceRange(levels.front().m_fPrice, levels.back().m_fPrice,
                          CRect(client.left, f.chip->GetTitleRect().bottom, client.right, client.bottom));
    const QImage image = f.Picture();
    charttest::SavePng(image, (std::string("chouma-rows-mode") + std::to_string(mode) + ".png").c_str());
    const int top = f.chip->GetStatisticsTop();
    ASSERT_GT(top, f.chip->GetTitleRect().bottom);
    EXPECT_GT(CountColor(image, QRect(0, f.chip->GetTitleRect().bottom, client.Width(), top - f.chip->GetTitleRect().bottom),
                         KLoss),
              0);
    // The rows from the bottom: two cost ranges, the average and the profit at the cursor, with the chips beside
    // them (the profit bar above them is framed in the chip colours itself): the hatches of mode 0, the filled
    // period profiles of mode 1, all of them colours where the texts are grey.
    const int K = (client.bottom - top) / (mode == 0 ? 6 : (int)f.chip->GetChouMa().size() + 5);
    int chips = 0;
    for (int y = client.bottom - 4 * K; y < client.bottom; ++y)
      for (int x = 0; x < client.Width(); ++x)
      {
        const QColor c = image.pixelColor(x, y);
        if (std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 100) ++chips;
      }
    EXPECT_GT(chips, 0) << "mode " << mode;
  }
}

TEST(ChouMaView, ProfitRatioAtTheEdges)
{
  CChouMaFixture f;
  f.chip->AttachKLineView(f.kline.get());
  const auto fig = f.chip->CalcFigures();
  EXPECT_FLOAT_EQ(f.chip->CalcProfitRatio(1000.0f, fig.dDivisor), 1.0f);
  EXPECT_FLOAT_EQ(f.chip->CalcProfitRatio(0.0f, fig.dDivisor), 0.0f);
  EXPECT_NE(f.chip->ProfitText(1000.0f, 1.0f).Find(L"100.00%"), -1);
}

}  // namespace
