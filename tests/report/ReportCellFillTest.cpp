// The quote report's cells over small price fixtures: one table of (merchandise kind, prices, column) ->
// text, colour, sort value and sign flags, covering the change rules, the bid-and-ask tail, the side marks,
// the futures-only and finance columns and the empty defaults.

#include "ioview/report/ReportCellFill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "controls/FaceInterface.h"
#include "ioview/SysFace.h"
#include "model/Breed.h"
#include "model/FinanceData.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/RealtimePrice.h"
#include "platform/core/CodePage.h"

namespace {

// A face whose colour of key k is k, so a cell's colour names its key.
class CKeyFace : public IControlFace
{
public:
  COLORREF GetFaceColor(int key) const override { return (COLORREF)key; }
  LOGFONT GetFaceFont(int) const override { return LOGFONT{}; }
};

// One merchandise in a market of the report type, with a price record the case fills.
struct CFixture
{
  CFixture(int marketId, int reportType, int decimals)
  {
    auto owned = std::make_unique<CMarket>(&breed);
    owned->m_iMarketId = marketId;
    owned->m_iMarketKind = reportType;
    market = owned.get();
    breed.AddMarket(std::move(owned));
    CMerchInfo info;
    info.m_iMarketId = marketId;
    info.m_StrCode = L"600000";
    info.m_StrName = L"浦发";
    info.m_iSaveDec = decimals;
    merch = market->AddMerch(info);
    merch->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
  }
  CRealtimePrice& P() { return *merch->m_pRealtimePrice; }
  CBreed breed;
  CMarket* market = nullptr;
  CMerch* merch = nullptr;
};

constexpr float kNone = NAN;  // the cell sets no sort value

struct Case
{
  const char* what;
  int market;
  int type;
  int decimals;
  std::function<void(CFixture&, T_ReportFillContext&)> setup;
  int column;
  const wchar_t* text;
  int colour;   // face key of the text colour
  float value;  // kNone: no value
  UINT signFlags = 0;  // 7 for plain cells
  BOOL fixed = FALSE;
  const wchar_t* sideMark = L"";
  int sideColour = -1;
};

std::string Narrow(const CString& s) { return platform::WideToUtf8(s.GetString()); }

TEST(ReportCellFill, ColumnsOverPriceFixtures)
{
  auto pc = [](float prev, float latest) {
    return [=](CFixture& f, T_ReportFillContext&) {
      f.P().m_fPricePrevClose = prev;
      f.P().m_fPriceNew = latest;
    };
  };
  auto none = [](CFixture&, T_ReportFillContext&) {};
  const Case cases[] = {
      // Rule R: a rise carries one more "+", a zero reference leaves the percent and the amplitude empty.
      {"rise", 0, 1, 2, pc(10, 10.12f), 14, L"++0.12", ESCRise, 0.12f, 4},
      {"fall", 0, 1, 2, pc(10, 9.88f), 14, L"-0.12", ESCFall, -0.12f, 4},
      {"unchanged", 0, 1, 2, pc(10, 10), 15, L" 0.00", ESCKeep, 0, 4},
      {"zero reference change", 0, 1, 2, pc(0, 10.5f), 14, L"++10.50", ESCRise, 10.5f, 4},
      {"zero reference percent", 0, 1, 2, pc(0, 10.5f), 15, L" -", ESCKeep, 0, 4},
      {"zero reference amplitude", 0, 1, 2,
       [](CFixture& f, T_ReportFillContext&) {
         f.P().m_fPriceHigh = 11;
         f.P().m_fPriceLow = 10;
       },
       16, L" -", ESCKeep, 0, 4},
      {"amplitude", 0, 1, 2,
       [](CFixture& f, T_ReportFillContext&) {
         f.P().m_fPricePrevClose = 10;
         f.P().m_fPriceHigh = 10.5f;
         f.P().m_fPriceLow = 10;
       },
       16, L" 5.00", ESCKeep, 5, 4},
      // Before the first deal a mainland stock follows its bid, without the extra "+"; elsewhere nothing shows.
      // The change still sorts by latest - reference, the percentage by what it shows.
      {"mainland before first deal", 0, 1, 2,
       [](CFixture& f, T_ReportFillContext&) {
         f.P().m_fPricePrevClose = 10;
         f.P().m_astBuyPrices[0].m_fPrice = 10.1f;
       },
       14, L"+0.10", ESCRise, -10.0f, 4},
      {"mainland before first deal percent", 1000, 1, 2,
       [](CFixture& f, T_ReportFillContext&) {
         f.P().m_fPricePrevClose = 10;
         f.P().m_astBuyPrices[0].m_fPrice = 10.1f;
       },
       15, L"+1.00", ESCRise, 1.0f, 4},
      {"hong kong before first deal", 2000, 4, 3,
       [](CFixture& f, T_ReportFillContext&) {
         f.P().m_fPricePrevClose = 10;
         f.P().m_astBuyPrices[0].m_fPrice = 10.1f;
       },
       14, L" -", ESCKeep, -10.0f, 4},
      // Rule B: the tail of the ask, three digits for a Hong Kong price below 10.
      {"hong kong ask tail", 2000, 4, 3,
       [](CFixture& f, T_ReportFillContext&) {
         f.P().m_fPricePrevClose = 9.8f;
         f.P().m_astBuyPrices[0].m_fPrice = 9.87f;
         f.P().m_astSellPrices[0].m_fPrice = 9.88f;
       },
       34, L"+9.870 / 880", ESCRise, kNone},
      {"two digit tail", 0, 1, 2,
       [](CFixture& f, T_ReportFillContext&) {
         f.P().m_fPricePrevClose = 12.34f;
         f.P().m_astBuyPrices[0].m_fPrice = 12.34f;
         f.P().m_astSellPrices[0].m_fPrice = 12.36f;
       },
       124, L"12.34 / 36", ESCKeep, kNone},
      {"index without bid and ask", 0, 3, 2, pc(3000, 3000.5f), 34, L"+3000.50 / 50", ESCRise, kNone},
      {"no bid", 0, 1, 2,
       [](CFixture& f, T_ReportFillContext&) {
         f.P().m_fPricePrevClose = 10;
         f.P().m_astSellPrices[0].m_fPrice = 10.05f;
       },
       34, L"-- / 05", ESCFall, kNone},
      // Futures measure against the previous settlement.
      {"futures latest against settlement", 100, 0, 2,
       [](CFixture& f, T_ReportFillContext&) {
         f.P().m_fPricePrevClose = 90;
         f.P().m_fPricePrevBalance = 100;
         f.P().m_fPriceNew = 95;
       },
       6, L"-95.00", ESCLatestPrice, 95, 0, TRUE},
      {"futures change", 100, 0, 2,
       [](CFixture& f, T_ReportFillContext&) {
         f.P().m_fPricePrevClose = 90;
         f.P().m_fPricePrevBalance = 100;
         f.P().m_fPriceNew = 95;
       },
       14, L"-5.00", ESCFall, -5, 4},
      {"futures previous settlement", 100, 0, 2,
       [](CFixture& f, T_ReportFillContext&) { f.P().m_fPricePrevBalance = 100; }, 4, L" 100.00", ESCKeep, 100},
      {"stock previous settlement is a falling dash", 0, 1, 2,
       [](CFixture& f, T_ReportFillContext&) { f.P().m_fPricePrevBalance = 100; }, 4, L"--", ESCFall, kNone},
      {"previous close fixed colour", 0, 1, 2, pc(10, 11), 3, L" 10.00", ESCYesterdayClose, 10, 0, TRUE},
      {"futures hold", 100, 0, 0, [](CFixture& f, T_ReportFillContext&) { f.P().m_fHold = 1234; }, 13, L"1234",
       ESCVolumn2, 1234, 7},
      {"stock hold", 0, 1, 2, [](CFixture& f, T_ReportFillContext&) { f.P().m_fHold = 1234; }, 13, L"-", ESCVolumn2,
       kNone, 7},
      // The current volume: 0 shows "0" for futures, "-" for the others; from 1e7 in millions.
      {"futures current volume zero", 100, 0, 0, none, 10, L"0", ESCSingleVolume, 0, 7},
      {"stock current volume zero", 0, 1, 2, none, 10, L"-", ESCSingleVolume, 0, 7},
      {"current volume millions", 100, 0, 0, [](CFixture& f, T_ReportFillContext&) { f.P().m_fVolumeCur = 1.2e7f; },
       10, L"12.00M", ESCSingleVolume, 1.2e7f, 7},
      // Order-book volumes: K units except for futures.
      {"stock bid volume", 0, 1, 2,
       [](CFixture& f, T_ReportFillContext&) { f.P().m_astBuyPrices[0].m_fVolume = 12340; }, 30, L"12.34K",
       ESCBuyVolume, 12340, 7},
      {"futures bid volume level 1", 100, 0, 0,
       [](CFixture& f, T_ReportFillContext&) { f.P().m_astBuyPrices[0].m_fVolume = 12340; }, 110, L"12340",
       ESCVolumn2, 12340, 7},
      {"empty ask volume", 0, 1, 2, none, 96, L"-", ESCVolumn2, 0, 7},
      {"ask price level 5", 0, 1, 2,
       [](CFixture& f, T_ReportFillContext&) {
         f.P().m_fPricePrevClose = 10;
         f.P().m_astSellPrices[4].m_fPrice = 10.2f;
       },
       91, L"+10.20", ESCRise, 10.2f},
      // Sort values follow the texts: the bid column shows level 1 and sorts by it.
      {"bid sorts by level 1", 0, 1, 2,
       [](CFixture& f, T_ReportFillContext&) {
         f.P().m_fPricePrevClose = 10;
         f.P().m_fBuyPrice = 9;
         f.P().m_astBuyPrices[0].m_fPrice = 10.1f;
       },
       28, L"+10.10", ESCRise, 10.1f},
      {"bid falls back to the buy price", 0, 1, 2,
       [](CFixture& f, T_ReportFillContext&) {
         f.P().m_fPricePrevClose = 10;
         f.P().m_fBuyPrice = 9.9f;
       },
       28, L"-9.90", ESCFall, 9.9f},
      {"open interest", 100, 0, 0, [](CFixture& f, T_ReportFillContext&) { f.P().m_fGrossOI = 5000; }, 119, L"5000",
       ESCText, 5000, 7},
      {"no open interest", 100, 0, 0, none, 119, L" -", ESCText, 0, 7},
      {"order ratio", 0, 1, 2,
       [](CFixture& f, T_ReportFillContext&) {
         f.P().m_astBuyPrices[0].m_fVolume = 200.7f;
         f.P().m_astBuyPrices[1].m_fVolume = 100;
         f.P().m_astSellPrices[0].m_fVolume = 100;
       },
       24, L"+50.00", ESCRise, 50},
      // Strength against the index from the hub.
      {"strength", 0, 1, 2, [](CFixture&, T_ReportFillContext& c) { c.bStrength = true, c.fStrength = 0.0123f; },
       18, L"1.23", ESCText, 0.0123f, 7},
      {"no strength", 0, 1, 2, none, 18, L" -", ESCText, 0, 7},
      // Finance columns: the price-earnings ratio of the finance record, dashes and 0.00 without one.
      {"finance price earnings", 0, 1, 2,
       [](CFixture& f, T_ReportFillContext&) {
         f.P().m_fMarketWinRate = 99;
         f.merch->m_pFinanceData = std::make_unique<CFinanceData>();
         f.merch->m_pFinanceData->m_afFigures[EFFPriceEarnings] = 12.5f;
       },
       27, L"12.50", ESCText, 12.5f, 7},
      {"total shares in ten thousands", 0, 1, 2,
       [](CFixture& f, T_ReportFillContext&) {
         f.merch->m_pFinanceData = std::make_unique<CFinanceData>();
         f.merch->m_pFinanceData->m_afFigures[EFFAllCapital] = 2500000;
       },
       77, L"250.00", ESCText, 250, 7},
      {"market value at the reference before a deal", 0, 1, 2,
       [](CFixture& f, T_ReportFillContext&) {
         f.P().m_fPricePrevClose = 10;
         f.merch->m_pFinanceData = std::make_unique<CFinanceData>();
         f.merch->m_pFinanceData->m_afFigures[EFFAllCapital] = 20000;
       },
       89, L"20.00", ESCText, 20, 7},
      {"no finance total shares", 0, 1, 2, none, 77, L"-", ESCText, 0, 7},
      {"no finance circulating shares", 0, 1, 2, none, 78, L"0.00", ESCText, 0, 7},
      {"no finance adjusted net assets", 0, 1, 2, none, 86, L"0.00", ESCText, 0, 7},
      {"no finance exchange rate", 0, 1, 2, none, 118, L"-", ESCText, 0, 7},
      {"previous day volume", 0, 1, 2, [](CFixture&, T_ReportFillContext& c) { c.fPrevDayVolume = 4321; }, 36,
       L"4321", ESCTotal, 4321, 7},
      {"time zero", 0, 1, 2, none, 33, L"-", ESCTime, kNone, 7},
      // The stamp reads the market's clock (10:47 of a Hong Kong session), not the machine's zone.
      {"time", 0, 1, 2,
       [](CFixture& f, T_ReportFillContext&) { f.P().m_TimeCurrent.m_Time = CGmtTime(2026, 12, 30, 10, 47, 0); }, 33,
       L"12/30 10:47", ESCTime, kNone, 7},
      // Futures-only opened and closed volumes.
      {"opened", 100, 0, 0,
       [](CFixture& f, T_ReportFillContext&) {
         f.P().m_fHold = 1100;
         f.P().m_fHoldPrev = 1000;
         f.P().m_fVolumeTotal = 300;
       },
       66, L"200", ESCVolumn2, 200, 7},
      {"closed", 100, 0, 0,
       [](CFixture& f, T_ReportFillContext&) {
         f.P().m_fHold = 1100;
         f.P().m_fHoldPrev = 1000;
         f.P().m_fVolumeTotal = 300;
       },
       67, L"100", ESCVolumn2, 100, 7},
      {"stock opened", 0, 1, 2, none, 66, L"-", ESCVolumn2, kNone, 7},
      // Rule P: the premium of "HSIC0" over the merchandise of its related code.
      {"no premium elsewhere", 0, 1, 2, pc(10, 11), 122, L" -", ESCKeep, 0, 4},
      // Columns without values of their own.
      {"not computed", 0, 1, 2, pc(10, 11), 19, L" -", ESCKeep, kNone},
      {"outside the catalogue", 0, 1, 2, pc(10, 11), 130, L" -", ESCKeep, kNone},
      {"short-line select", 0, 1, 2, none, 74, L"", ESCKeep, kNone, 7},
      {"name", 0, 1, 2, none, 2, L"  浦发", ESCProductName, kNone, 7},
      {"row number", 0, 1, 2, [](CFixture&, T_ReportFillContext& c) { c.iRow = 7; }, 0, L"7", ESCText, 7, 7},
      // The side mark of the latest price: the arrow against the deal before, "S" after the trading day.
      {"arrow up", 0, 1, 2,
       [](CFixture& f, T_ReportFillContext&) {
         f.P().m_fPricePrevClose = 10;
         f.P().m_fPriceNew = 9.9f;
         f.P().m_afPreDone[1] = 9.8f;
       },
       6, L"-9.90", ESCLatestPrice, 9.9f, 0, TRUE, L"1", ESCFall},
      {"arrow down", 0, 1, 2,
       [](CFixture& f, T_ReportFillContext&) {
         f.P().m_fPricePrevClose = 10;
         f.P().m_fPriceNew = 10.2f;
         f.P().m_afPreDone[1] = 10.3f;
       },
       6, L"+10.20", ESCLatestPrice, 10.2f, 0, TRUE, L"-1", ESCRise},
      {"no deal before", 0, 1, 2, pc(10, 10.2f), 6, L"+10.20", ESCLatestPrice, 10.2f, 0, TRUE, L"", -1},
      {"closed day", 0, 1, 2,
       [](CFixture& f, T_ReportFillContext& c) {
         f.P().m_fPricePrevClose = 10;
         f.P().m_fPriceNew = 10.2f;
         f.P().m_afPreDone[1] = 10.1f;
         c.bTradeDayOver = true;
       },
       6, L"+10.20", ESCLatestPrice, 10.2f, 0, TRUE, L"S", ESCLatestPrice},
  };
  CKeyFace face;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CFixture f(c.market, c.type, c.decimals);
    T_ReportFillContext context;
    context.pFace = &face;
    c.setup(f, context);
    T_CellValue cell;
    FillQuoteReportCell(f.merch, c.column, context, cell);
    EXPECT_EQ(Narrow(cell.strText), Narrow(c.text));
    EXPECT_EQ(cell.iClrKey, c.colour);
    EXPECT_EQ(cell.crFgClr, (COLORREF)c.colour);
    if (std::isnan(c.value)) {
      EXPECT_FALSE(cell.bValue);
    } else {
      EXPECT_TRUE(cell.bValue);
      EXPECT_NEAR(cell.fValue, c.value, 1e-4f * std::max(1.0f, std::fabs(c.value)));
    }
    EXPECT_EQ(cell.nSignFlags, c.signFlags);
    EXPECT_EQ(cell.bFixedClr, c.fixed);
    EXPECT_EQ(Narrow(cell.strSideMark), Narrow(c.sideMark));
    EXPECT_EQ(cell.iSideClrKey, c.sideColour);
    EXPECT_EQ(cell.nFormat, c.column == 2 ? kReportCellFormatLeft : kReportCellFormat);
  }
}

TEST(ReportCellFill, PremiumOfTheFuturesOverItsRelatedCode)
{
  CFixture f(100, 0, 0);
  f.merch->m_StrCode = L"HSIC0";
  f.P().m_StrCode = L"hsic0";
  f.P().m_fPriceNew = 105;
  CMerchInfo info;
  info.m_iMarketId = 100;
  info.m_StrCode = L"HSI";
  CMerch* index = f.market->AddMerch(info);
  index->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
  struct Row
  {
    float latest;
    const wchar_t* text;
    int colour;
  };
  const Row rows[] = {{100, L"++5", ESCRise}, {110, L"-5", ESCFall}, {105, L" -", ESCKeep}, {0, L" -", ESCKeep}};
  CKeyFace face;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.latest);
    index->m_pRealtimePrice->m_fPriceNew = r.latest;
    T_ReportFillContext context;
    context.pFace = &face;
    context.pRelated = index;
    T_CellValue cell;
    FillQuoteReportCell(f.merch, 122, context, cell);
    EXPECT_EQ(Narrow(cell.strText), Narrow(r.text));
    EXPECT_EQ(cell.iClrKey, r.colour);
    EXPECT_EQ(cell.nSignFlags, 4u);
  }
}

TEST(ReportCellFill, NameCarriesTheUsersTextMark)
{
  CFixture f(0, 1, 2);
  T_ReportNameMark mark;
  mark.iType = 0;
  mark.StrTip = L"观察";
  mark.cellMark.iKind = 1;
  T_ReportFillContext context;
  context.pMark = &mark;
  T_CellValue cell;
  FillQuoteReportCell(f.merch, 2, context, cell);
  EXPECT_EQ(cell.nState & kReportStateMarkText, kReportStateMarkText);
  EXPECT_EQ(cell.mark.iKind, 1);
  EXPECT_EQ(Narrow(cell.mark.strText), Narrow(L"观察"));
  EXPECT_EQ(Narrow(cell.strTip), Narrow(L"浦发(600000) CTRL+Q修改标记文字"));

  // Another kind of mark carries no text; without a mark the cell has none.
  mark.iType = 2;
  T_CellValue other;
  other.nState = kReportStateMarkText;
  FillQuoteReportCell(f.merch, 2, context, other);
  EXPECT_EQ(other.nState & kReportStateMarkText, 0u);
  EXPECT_EQ(other.mark.iKind, 1);
  T_CellValue plain;
  context.pMark = nullptr;
  FillQuoteReportCell(f.merch, 2, context, plain);
  EXPECT_EQ(plain.mark.iKind, 0);
  EXPECT_EQ(plain.nState & kReportStateMarkText, 0u);
}

}  // namespace
