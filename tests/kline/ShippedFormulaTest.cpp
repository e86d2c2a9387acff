// The shipped technical formulas (app/data/sys_index.xml) computed on a bar fixture: each runs, and the last value
// of each line equals the figure worked out independently from the indicator's definition
// (tests/kline/data/shipped_formula_values.py prints the table).

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "ioview/ChartFormulaEngine.h"
#include "ioview/MerchNodeUserData.h"
#include "ioview/formula/IndexOut.h"
#include "model/KLine.h"
#include "platform/core/CodePage.h"
#include "tests/chartview/ChartViewTestSupport.h"
#include "tests/kline/KLineTestSupport.h"

namespace {

// The same 240 day bars as the script's.
CArray<CKLine> ShippedFormulaBars()
{
  CArray<CKLine> bars;
  for (int i = 0; i < 240; i++) {
    const double c = 10 + 3 * std::sin(i * 0.17) + 0.02 * i + ((i * 37) % 11) * 0.05;
    const double o = c - 0.3 * std::cos(i * 0.29);
    CKLine bar;
    bar.m_TimeCurrent = CGmtTime(2025, 1, 1, 0, 0, 0) + CGmtTimeSpan(i, 0, 0, 0);
    bar.m_fPriceClose = (float)c;
    bar.m_fPriceOpen = (float)o;
    bar.m_fPriceHigh = (float)(std::max(o, c) + 0.2 + ((i * 13) % 7) * 0.03);
    bar.m_fPriceLow = (float)(std::min(o, c) - 0.2 - ((i * 17) % 5) * 0.04);
    bar.m_fPriceAvg = bar.m_fPriceClose;
    bar.m_fVolume = (float)(1000 + (i * 73) % 500);
    bar.m_fAmount = bar.m_fVolume * bar.m_fPriceClose;
    bars.Add(bar);
  }
  return bars;
}

struct T_ShippedValue
{
  const wchar_t* formula;
  const wchar_t* line;
  double value;
};

const T_ShippedValue kShippedValues[] = {
    {L"ASI", L"asi", 56.7867},
    {L"ASI", L"asit", 37.5146},
    {L"BIAS", L"bias1", -4.81462},
    {L"BIAS", L"bias2", -7.65838},
    {L"BIAS", L"bias3", 0.0460437},
    {L"BRAR", L"br", 173.331},
    {L"BRAR", L"ar", 113.859},
    {L"CCI", L"cci", -158.94},
    {L"CR", L"cr", 194.071},
    {L"DMA", L"dif", 2.0084},
    {L"DMA", L"difma", 2.20778},
    {L"DMI", L"pdi", 13.583},
    {L"DMI", L"mdi", 23.4501},
    {L"DMI", L"adx", 32.5688},
    {L"DMI", L"adxr", 60.3223},
    {L"DPO", L"dpo", 2.20938},
    {L"DPO", L"madpo", 3.54077},
    {L"EMV", L"emv", -0.364933},
    {L"EMV", L"maemv", 1.2339},
    {L"EXPMA", L"exp1", 16.6337},
    {L"EXPMA", L"exp2", 15.2325},
    {L"KD", L"k", 29.2111},
    {L"KD", L"d", 42.1153},
    {L"KDJ", L"k", 29.2111},
    {L"KDJ", L"d", 42.1153},
    {L"KDJ", L"j", 3.40282},
    {L"MA", L"ma1", 16.5849},
    {L"MA", L"ma2", 17.1484},
    {L"MA", L"ma3", 16.5355},
    {L"MA", L"ma4", 14.9208},
    {L"MACD", L"dif", 0.653545},
    {L"MACD", L"dea", 0.863024},
    {L"MACD", L"macd", -0.418957},
    {L"MFI", L"mfi", 43.2956},
    {L"MTM", L"mtm", -1.26544},
    {L"MTM", L"mtmma", 0.672198},
    {L"OBV", L"obv", 8430},
    {L"OBV", L"maobv", 7578.23},
    {L"PSY", L"psy", 33.3333},
    {L"PSY", L"psyma", 54.1667},
    {L"ROC", L"roc", -7.36885},
    {L"ROC", L"maroc", 4.62367},
    {L"RSI", L"rsi1", 26.2718},
    {L"RSI", L"rsi2", 47.1992},
    {L"RSI", L"rsi3", 53.7184},
    {L"TRIX", L"trix", 1.00686},
    {L"TRIX", L"matrix", 1.23373},
    {L"VOL", L"vvol", 1447},
    {L"VOL", L"mavol1", 1301},
    {L"VOL", L"mavol2", 1268.5},
    {L"VR", L"vr", 189.535},
    {L"VR", L"mavr", 243.152},
    {L"WR", L"wr1", 79.9761},
    {L"WR", L"wr2", 74.1337},
    {L"WVAD", L"wvad", 0.101326},
    {L"WVAD", L"mawvad", 0.0606299},
    {L"个股操盘", L"qsx", 77.9866},
    {L"个股操盘", L"qsma", 81.517},
    {L"中线操盘", L"kx", 16.5984},
    {L"中线操盘", L"mx", 15.6737},
    {L"牛熊分界", L"fjx", 15.1214},
    {L"短线操盘", L"kx", 16.4712},
    {L"短线操盘", L"mx", 16.5984},
};

// The bars where the feature indicators put their arrows (icon 1 up under the bar, 2 down over it), from bar 30
// on: before it the averages and windows are still filling, where the engine and the script differ at the start.
struct T_ShippedSignals
{
  const wchar_t* formula;
  const wchar_t* icon;
  std::vector<int> bars;
};

const T_ShippedSignals kShippedSignals[] = {
    {L"大盘抄底", L"1", {61, 97, 129, 171, 209}},
    {L"大盘逃顶", L"2", {43, 75, 115, 154, 185, 190, 225}},
    {L"短线操盘", L"1", {35, 71, 109, 145, 183, 219}},
    {L"短线操盘", L"2", {54, 91, 128, 165, 202, 239}},
    {L"中线操盘", L"1", {39, 76, 113, 150, 187, 224}},
    {L"中线操盘", L"2", {59, 97, 133, 170, 207}},
};

std::unique_ptr<T_IndexOutArray> RunShipped(const wchar_t* name, const CArray<CKLine>& bars)
{
  std::shared_ptr<CFormularContent> formula = GetChartFormulaEngine()->FindFormular(name);
  if (!formula) return nullptr;
  T_MerchNodeUserData data;
  return GetChartFormulaEngine()->Run(formula.get(), &bars, &data);
}

float LastOf(const T_IndexOutArray& out, const CString& line)
{
  for (const T_IndexOut& record : out.lines)
    if (record.name == line && record.count > 0) return record.values[record.count - 1];
  return FLT_MAX;
}

// The bars from 30 on where the run's icons of the given number stand; {-1} when the formula did not run.
std::vector<int> IconBars(const T_IndexOutArray* out, const CString& icon)
{
  if (!out) return {-1};
  std::vector<int> bars;
  for (const T_IndexOut& record : out->lines)
    for (int i = 30; record.style == 12 && record.text == icon && i < record.count; i++)
      if (record.values[i] != FLT_MAX) bars.push_back(i);
  return bars;
}

}  // namespace

TEST(ShippedFormulaTest, TechnicalFormulasGiveTheirDefinitionsLastValues)
{
  charttest::CShippedFormulas formulas;
  const CArray<CKLine> bars = ShippedFormulaBars();
  for (const T_ShippedValue& row : kShippedValues) {
    SCOPED_TRACE(platform::WideToUtf8(row.formula) + "." + platform::WideToUtf8(row.line));
    std::unique_ptr<T_IndexOutArray> out = RunShipped(row.formula, bars);
    ASSERT_NE(out, nullptr);
    const float got = LastOf(*out, row.line);
    ASSERT_NE(got, FLT_MAX);
    EXPECT_NEAR(got, row.value, 1e-3 * std::max(1.0, std::fabs(row.value)));
  }
}

TEST(ShippedFormulaTest, FeatureIndicatorsSignalAtTheirDefinitionsBars)
{
  charttest::CShippedFormulas formulas;
  const CArray<CKLine> bars = ShippedFormulaBars();
  for (const T_ShippedSignals& row : kShippedSignals)
    EXPECT_EQ(IconBars(RunShipped(row.formula, bars).get(), row.icon), row.bars)
        << platform::WideToUtf8(row.formula) << " icon " << platform::WideToUtf8(row.icon);
}

TEST(ShippedFormulaTest, TheStopAndReverseLineStaysWithinTheRecentRange)
{
  charttest::CShippedFormulas formulas;
  const CArray<CKLine> bars = ShippedFormulaBars();
  std::unique_ptr<T_IndexOutArray> out = RunShipped(L"SAR", bars);
  ASSERT_NE(out, nullptr);
  const float sar = LastOf(*out, L"stop");
  float low = FLT_MAX, high = -FLT_MAX;
  for (int i = 200; i < 240; i++) {
    low = std::min(low, bars[i].m_fPriceLow);
    high = std::max(high, bars[i].m_fPriceHigh);
  }
  EXPECT_GE(sar, low);
  EXPECT_LE(sar, high);
}

// The shipped colour-K-line, trading-system and feature formulas on a day chart, rendered to be looked at: each is
// taken by the chart, and the arrows of the feature indicator and the trading system's marks are drawn.
TEST(ShippedFormulaTest, RenderedColourKLineTradingSystemAndFeatureIndicator)
{
  klinetest::CKLineFixture f(300, 1000, 700);
  f.view.SetNodeNumber(80);
  f.Show(f.stock);
  const QImage plain = f.Picture();
  EXPECT_EQ(f.view.ShowIndexByName(L"光头阳线", false, false), 1);
  EXPECT_TRUE(f.view.HasColorFormula());
  EXPECT_EQ(f.view.ShowIndexByName(L"MA_SYS", false, false), 1);
  EXPECT_EQ(f.view.ShowIndexByName(L"短线操盘", false, false), 1);
  const QImage picture = f.Picture();
  charttest::SavePng(picture, "kline_shipped_colour_trading_feature.png");
  EXPECT_NE(f.view.FindIndexByName(L"短线操盘"), nullptr);
  // The main region's picture changed beyond the candles' colours: arrows and marks were added.
  const CRect plot = f.view.GetMainRegion()->GetPlotRect();
  int changed = 0;
  for (int y = plot.top; y < plot.bottom; y++)
    for (int x = plot.left; x < plot.right; x++)
      if (picture.pixel(x, y) != plain.pixel(x, y)) changed++;
  EXPECT_GT(changed, 200);
}
