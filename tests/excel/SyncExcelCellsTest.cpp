// The cell rules of a synchronised row, as one table over the cases that matter.
#include "ioview/excel/SyncExcelCells.h"

#include <gtest/gtest.h>

#include <functional>

#include "model/Merch.h"
#include "platform/core/CodePage.h"
#include "tests/common/TimeZoneScope.h"

namespace {

std::string SyncCellU8(const CString& s) { return platform::WideToUtf8(s.GetString()); }

}  // namespace

// Each case starts from the same quote, previous close 10.00 and previous settlement 11.00,
// changes only the fields it names, and checks three results of MakeSyncExcelCellText: the text,
// whether a colour is set, and which one. The two base prices differ on purpose. A latest price of
// 10.00 is flat for kind 1, but for kind 0 it is 10.00 - 11.00 = -1.00 and takes the fall colour,
// so a rule using the wrong base fails.
TEST(SyncExcelCells, RulesTable)
{
  // One stock serves all cases, since a setup gets only the row and cannot reach it. Its two
  // decimals are why 10.5 is expected as "10.50".
  CMerch merch(nullptr);
  merch.m_StrCode = L"600000";
  merch.m_StrName = L"浦发银行";
  merch.m_iSaveDec = 2;

  using Setup = std::function<void(T_SyncRowInput&)>;
  // With no change the latest price stays 0, so the cases using this show what a column gives for
  // a stock without a quote today.
  const Setup none = [](T_SyncRowInput&) {};
  // Against the previous close of 10.00 this is +0.50, or 0.50 / 10.00 = 5.00 percent.
  const Setup rise = [](T_SyncRowInput& r) { r.m_Price.m_fPriceNew = 10.5f; };
  const Setup fall = [](T_SyncRowInput& r) { r.m_Price.m_fPriceNew = 9.5f; };
  const Setup flat = [](T_SyncRowInput& r) { r.m_Price.m_fPriceNew = 10.0f; };
  struct Case
  {
    const char* what;
    int kind;
    int column;
    Setup setup;
    const char* text;
    // When this is false the colour is still compared, so such a case must list 0 as its colour.
    bool colored;
    COLORREF clr;
  };
  // Some expected texts come from a sum. Book ratio: 300.7 bid and 100 asked give (300 - 100) /
  // (300 + 100) = 50.00, with the bid volume cut to 300 first, as 300.7 would give 50.09. Futures
  // open: (300 + (1100 - 1000)) / 2 = 200. Swing: (10.6 - 10.1) / 10.0 = 5.00 percent. Market
  // value: 20000 * 10 / 10000 = 20.00. A missing value has no single form: "-", " -" with its
  // leading space, "0", "0.00" or an empty text, depending on the column.
  const Case cases[] = {
      {"row number", 1, 0, [](T_SyncRowInput& r) { r.m_iIndexInBlock = 4; }, "5", false, 0},
      {"code", 1, 1, none, "600000", false, 0},
      {"name", 1, 2, none, "浦发银行", false, 0},
      // A stock against its previous close, market kind 0 against its previous settlement.
      {"rise", 1, 6, rise, "10.50", true, KSyncRiseColor},
      {"fall without sign", 1, 6, fall, "9.50", true, KSyncFallColor},
      {"flat", 1, 6, flat, "10.00", true, KSyncFlatColor},
      {"kind 0 against settlement", 0, 6, flat, "10.00", true, KSyncFallColor},
      {"kind 0 change", 0, 14, flat, "-1.00", true, KSyncFallColor},
      {"change keeps minus", 1, 14, fall, "-0.50", true, KSyncFallColor},
      {"change of a rise", 1, 14, rise, "0.50", true, KSyncRiseColor},
      {"zero change", 1, 14, flat, " -", true, KSyncFlatColor},
      {"previous close stripped", 1, 3, none, "10.00", true, KSyncFlatColor},
      {"previous settlement of futures", 0, 4, none, " 11.00", false, 0},
      {"previous settlement of a stock", 1, 4, none, "-", false, 0},
      {"volume ratio keeps plus", 1, 17, [](T_SyncRowInput& r) { r.m_Price.m_fVolumeRate = 1.25f; }, "+1.25", false, 0},
      {"rise speed keeps sign", 1, 25, [](T_SyncRowInput& r) { r.m_Price.m_fSpeedRiseFall = -0.3f; }, "-0.30", false, 0},
      {"zero volume", 1, 11, none, "-", true, KSyncVolumeColor},
      {"volume", 1, 11, [](T_SyncRowInput& r) { r.m_Price.m_fVolumeTotal = 12345; }, "12345", true, KSyncVolumeColor},
      {"zero current volume", 1, 10, none, "0", true, KSyncVolumeColor},
      {"current volume", 1, 10, [](T_SyncRowInput& r) { r.m_Price.m_fVolumeCur = 300; }, "300", true, KSyncVolumeColor},
      {"stock open interest", 1, 13, none, "-", false, 0},
      {"stock hold change", 1, 32, none, "-", false, 0},
      {"stock open", 1, 66, none, "-", false, 0},
      {"stock single add", 1, 70, none, "-", false, 0},
      {"futures hold change", 0, 32, [](T_SyncRowInput& r) { r.m_Price.m_fHold = 900; r.m_Price.m_fHoldPrev = 1000; },
       "-100", true, KSyncFallColor},
      {"futures open", 0, 66,
       [](T_SyncRowInput& r) { r.m_Price.m_fVolumeTotal = 300; r.m_Price.m_fHold = 1100; r.m_Price.m_fHoldPrev = 1000; },
       "200", false, 0},
      {"percent with latest 0", 1, 15, none, "", false, 0},
      {"percent", 1, 15, rise, "5.00", true, KSyncRiseColor},
      {"swing", 1, 16, [](T_SyncRowInput& r) { r.m_Price.m_fPriceHigh = 10.6f; r.m_Price.m_fPriceLow = 10.1f; }, "5.00",
       true, KSyncFlatColor},
      {"book ratio without a book", 1, 24, none, " -", true, KSyncFlatColor},
      {"book ratio", 1, 24,
       [](T_SyncRowInput& r) { r.m_Price.m_astBuyPrices[0].m_fVolume = 300.7f; r.m_Price.m_astSellPrices[4].m_fVolume = 100; },
       "50.00", true, KSyncRiseColor},
      {"bid price", 1, 28, [](T_SyncRowInput& r) { r.m_Price.m_astBuyPrices[0].m_fPrice = 9.9f; }, "9.90", true,
       KSyncFallColor},
      {"ask 5 price", 1, 91, [](T_SyncRowInput& r) { r.m_Price.m_astSellPrices[4].m_fPrice = 10.2f; }, "10.20", true,
       KSyncRiseColor},
      {"bid 1 volume", 1, 110, [](T_SyncRowInput& r) { r.m_Price.m_astBuyPrices[0].m_fVolume = 77; }, "77", true,
       KSyncVolumeColor},
      {"short signal not answered", 1, 74, none, "", false, 0},
      {"short signal 2", 1, 74, [](T_SyncRowInput& r) { r.m_bHasIndex = true; r.m_iShortSignal = 2; }, "●", true, 0x00FFFF},
      {"mid signal 3", 1, 75, [](T_SyncRowInput& r) { r.m_bHasIndex = true; r.m_iMidSignal = 3; }, "■", true, 0xFF0000},
      {"signal out of range", 1, 75, [](T_SyncRowInput& r) { r.m_bHasIndex = true; r.m_iMidSignal = 4; }, "", false, 0},
      {"earnings with period", 1, 84, [](T_SyncRowInput& r) { r.m_afFinance[7] = 0.25f; r.m_Price.m_iStateCode = 2; },
       "0.25㈢", false, 0},
      {"total capital", 1, 77, [](T_SyncRowInput& r) { r.m_afFinance[0] = 123456789.0f; }, "12345.68", false, 0},
      {"adjusted assets zero", 1, 86, none, "0.00", false, 0},
      {"market value", 1, 89, [](T_SyncRowInput& r) { r.m_afFinance[0] = 20000.0f; r.m_Price.m_fPriceNew = 10.0f; },
       "20.00", false, 0},
      {"inner over outer without outer", 1, 90, [](T_SyncRowInput& r) { r.m_Price.m_fBuyVolumn = 5; }, "-", false, 0},
      {"strength", 1, 18, [](T_SyncRowInput& r) { r.m_bHasStrength = true; r.m_fStrength = 0.0125f; }, "1.25", false, 0},
      {"strength unknown", 1, 18, none, "", false, 0},
      {"column 37 has no rule", 1, 37, none, " -", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new row for every case, so that nothing a setup wrote reaches the next one.
    T_SyncRowInput row;
    row.m_pMerch = &merch;
    row.m_iMerchKind = c.kind;
    row.m_Price.m_fPricePrevClose = 10.0f;
    row.m_Price.m_fPricePrevBalance = 11.0f;
    row.m_Price.m_iStateCode = -1;
    // The setup runs after the common values, so a case may replace them, as the earnings case
    // does with the state code.
    c.setup(row);
    const T_SyncCellText cell = MakeSyncExcelCellText(row, c.column);
    EXPECT_EQ(SyncCellU8(cell.m_StrText), c.text);
    EXPECT_EQ(cell.m_bColor, c.colored);
    EXPECT_EQ(cell.m_clr, c.clr);
  }
}

// The stamp is made once, before any zone is set, and only the zone changes between the checks. If
// the cell converted it to local time, 09:02:03 would come out as 17:02:03 in Shanghai and
// 04:02:03 in New York.
TEST(SyncExcelCells, TimeIsTheMarketsClockWhateverTheMachinesZone)
{
  // Quote stamps read the market's clock: 09:02:03 there is what the sheet shows, on any machine.
  T_SyncRowInput row;
  row.m_Price.m_TimeCurrent.m_Time = CGmtTime(2026, 12, 18, 9, 2, 3);
  for (const char* name : {"Asia/Shanghai", "UTC", "America/New_York"}) {
    CTimeZoneScope zone(name);
    EXPECT_EQ(SyncCellU8(MakeSyncExcelCellText(row, 33).m_StrText), "09:02:03") << name;
  }
}
