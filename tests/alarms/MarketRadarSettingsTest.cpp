// The market radar's settings record, its keys in the settings store and "MerchRange.dat", and the thirteen
// conditions with their order, thresholds, roundings and texts.
#include "features/alarms/MarketRadarParameter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/EtcConfig.h"
#include "features/alarms/MarketRadarConditions.h"
#include "model/Market.h"
#include "tests/boards/BoardsTestSupport.h"
#include "tests/common/TempWorkDir.h"

namespace {

using boardstest::CBoardsHub;

// These tests check the radar's settings record, its storage as config values and as a binary
// range file, and the evaluator that turns one instrument's data into a hit. Int32 and RangeRecord
// build the expected file bytes by hand, so the writer and the reader are tested against a layout
// that does not come from either of them. For the conditions, Quiet supplies a record that fires
// nothing, a test changes a few fields, and Evaluate runs it under a chosen mask. The fixture ties
// a hub, a temporary folder and a config together for the tests that touch files.
std::string Int32(int32_t v)
{
  // The lowest byte goes first whatever the host's own order, so 36 becomes the bytes 24 00 00 00
  // in hex. The cast to unsigned keeps the sign bit of a negative value out of the shift.
  std::string s;
  for (int i = 0; i < 4; ++i) s.push_back((char)(((uint32_t)v >> (8 * i)) & 0xFF));
  return s;
}

// One range record: market id and the code in 16 UTF-16 units.
std::string RangeRecord(int market, const std::u16string& code)
{
  std::string s = Int32(market);
  for (int i = 0; i < 16; ++i)
  {
    // Units past the end of the code are zero, so a record has a fixed size of 4 + 16 * 2 = 36
    // bytes. The file's header holds the same number.
    const char16_t unit = i < (int)code.size() ? code[i] : 0;
    s.push_back((char)(unit & 0xFF));
    s.push_back((char)(unit >> 8));
  }
  return s;
}

struct CRadarSettingsFixture : CBoardsHub
{
  CRadarSettingsFixture()
  {
    // Members are constructed before this body runs, so the temporary folder object already exists
    // when the relative paths are opened.
    config.Load(L"./etcConfig.xml", L"./etcDefault.xml");
  }
  // SaveMerchRange and LoadMerchRange take no path, so this states where the tests expect the file
  // to be.
  std::filesystem::path RangeFile() const { return work.Path() / "config" / "MerchRange.dat"; }
  // Declared before the config so that it is destroyed after it.
  TempWorkDir work;
  CEtcConfig config;
};

TEST(MarketRadarParameter, DefaultsAndTheCalculationComparison)
{
  T_MarketRadarParameter a;
  // 2^11 - 2^2 = 2044, so nine conditions start switched on, while bits 0, 1, 11 and 12 of the
  // thirteen start off.
  EXPECT_EQ(a.m_iConditions, 2044);  // bits 2 to 10
  EXPECT_FLOAT_EQ(a.m_fWhatIsBigVol, 0.001f);
  EXPECT_EQ(a.m_iBigVolTimeRange, 5);
  EXPECT_EQ(a.m_iBigVolOverCount, 3);
  EXPECT_EQ(a.m_iVoiceType, 1);
  EXPECT_TRUE(a.m_bShowDlgListAlarm);
  EXPECT_EQ(a.m_iMerchRange, 0);

  T_MarketRadarParameter b = a;
  b.m_iVoiceType = 2;
  b.m_StrVoiceFilePath = L"a.wav";
  b.m_bShowDlgListAlarm = FALSE;
  EXPECT_TRUE(a.IsSameCalc(b)) << "sound and list options are not calculation settings";
  // One differing calculation field is enough to make the records unequal, even with everything
  // else copied from the first.
  b.m_fHugeAmountValue = 1500000.5f;
  EXPECT_FALSE(a.IsSameCalc(b));

  // The instruments count only for the custom scope, in their order.
  CMerch* x = reinterpret_cast<CMerch*>(0x10);
  // Both addresses are made up and serve as identities: the comparison has to work on the pointers
  // themselves, since reading through them would crash.
  CMerch* y = reinterpret_cast<CMerch*>(0x20);
  T_MarketRadarParameter c, d;
  c.m_aMerchs.Add(x);
  EXPECT_TRUE(c.IsSameCalc(d));
  // The lists still hold one entry against none. Moving both records to scope 2 is what makes that
  // difference count.
  c.m_iMerchRange = d.m_iMerchRange = 2;
  EXPECT_FALSE(c.IsSameCalc(d));
  c.m_aMerchs.Add(y);
  d.m_aMerchs.Add(y);
  d.m_aMerchs.Add(x);
  // Here the lists are x, y against y, x: the same instruments, but the other order already makes
  // them different.
  EXPECT_FALSE(c.IsSameCalc(d));
  d.m_aMerchs.RemoveAll();
  d.m_aMerchs.Add(x);
  d.m_aMerchs.Add(y);
  EXPECT_TRUE(c.IsSameCalc(d));
}

TEST(MarketRadarParameter, SettingsRoundTripAndBadValues)
{
  CRadarSettingsFixture f;
  T_MarketRadarParameter saved;
  // The twelve low bits, which differs from the default 2044, so a mask that was not stored would
  // show up in the comparison below.
  saved.m_iConditions = 4095;
  saved.m_fRiseOverValue = 0.07f;
  saved.m_fHugeAmountValue = 2000000;
  saved.m_iBigVolOverCount = 6;
  saved.m_iVoiceType = 2;
  saved.m_StrVoiceFilePath = L"./sound/雷达.wav";
  saved.m_bShowDlgListAlarm = FALSE;
  SaveMarketRadarSettings(f.config, saved, 1);

  CString text;
  f.config.GetValue(L"MarketRadar", L"RiseOverValue", L"", text);
  // The float is stored as text with six decimals, so 0.07f reads back as this exact string.
  EXPECT_EQ(text, CString(L"0.070000"));
  f.config.GetValue(L"MarketRadar", L"Start", L"", text);
  EXPECT_EQ(text, CString(L"1"));

  T_MarketRadarParameter read;
  // Starts at 0, so the 1 expected after the read can have come from nowhere but the stored flag.
  long run = 0;
  ReadMarketRadarSettings(f.config, &f.hub, read, run);
  EXPECT_EQ(run, 1);
  EXPECT_TRUE(read.IsSameCalc(saved));
  // IsSameCalc passes over the sound and list options, so they need checks of their own. The path
  // also takes non-ASCII characters through the store.
  EXPECT_EQ(read.m_StrVoiceFilePath, saved.m_StrVoiceFilePath);
  EXPECT_FALSE(read.m_bShowDlgListAlarm);
  EXPECT_EQ(read.m_iVoiceType, 2);

  // A float that does not parse keeps the field; an integer that does not parse gives 0; "Start" 0 never
  // clears a set run flag.
  f.config.SetValue(L"MarketRadar", L"WhatIsBigVol", L"abc");
  f.config.SetValue(L"MarketRadar", L"BigVolTimeRange", L"x7");
  f.config.SetValue(L"MarketRadar", L"FallBelowValue", L" 0.25junk");
  // This leaves the other stored values alone: the malformed texts set just before are still there
  // for the read that follows.
  SaveMarketRadarStartFlag(f.config, 0);
  T_MarketRadarParameter again;
  // Chosen to differ from the default 0.001, so a kept field can be told from one reset to its
  // default.
  again.m_fWhatIsBigVol = 0.5f;
  long stillRunning = 1;
  ReadMarketRadarSettings(f.config, &f.hub, again, stillRunning);
  EXPECT_FLOAT_EQ(again.m_fWhatIsBigVol, 0.5f);
  EXPECT_EQ(again.m_iBigVolTimeRange, 0);
  // The leading blank is skipped and parsing stops at the first letter, so " 0.25junk" still
  // counts as a number, unlike "abc".
  EXPECT_FLOAT_EQ(again.m_fFallBelowValue, 0.25f);
  EXPECT_EQ(stillRunning, 1);
}

TEST(MarketRadarParameter, TheRangeFileAsWrittenAndAsRead)
{
  CRadarSettingsFixture f;
  CMerch* first = f.Merch(boardstest::kAMarket, L"600001");
  CMerch* second = f.Merch(boardstest::kHKMarket, L"00105");
  ASSERT_TRUE(first && second);
  CArray<CMerch*, CMerch*> list;
  list.Add(first);
  list.Add(nullptr);  // passed over
  list.Add(second);
  ASSERT_TRUE(SaveMerchRange(list));
  const std::string bytes = TempWorkDir::ReadFile(f.RangeFile());
  // The null entry leaves no gap: the file is the header plus two records, 4 + 2 * 36 = 76 bytes.
  EXPECT_EQ(bytes, Int32(36) + RangeRecord(1, u"600001") + RangeRecord(2002, u"00105"));

  CArray<CMerch*, CMerch*> read;
  LoadMerchRange(read, &f.hub);
  ASSERT_EQ(read.GetSize(), 2);
  // The pointers match, not just the codes: loading looks each record up in the hub and does not
  // create a new instrument.
  EXPECT_EQ(read[0], first);
  EXPECT_EQ(read[1], second);
  // The list still holds two entries from the load before, so this also shows that it is emptied
  // first.
  LoadMerchRange(read, nullptr);
  EXPECT_EQ(read.GetSize(), 0) << "no hub, no list";

  // Unknown instruments are skipped and a trailing partial record is ignored.
  TempWorkDir::WriteFile(f.RangeFile(), Int32(36) + RangeRecord(1, u"999999") + RangeRecord(1, u"600002") +
                                            RangeRecord(1, u"600003").substr(0, 20));
  // The file has 4 + 36 + 36 + 20 bytes. The first whole record names a code the hub does not
  // know, and the last 20 bytes are too short for a record, so one instrument remains.
  LoadMerchRange(read, &f.hub);
  ASSERT_EQ(read.GetSize(), 1);
  EXPECT_EQ(read[0]->m_StrCode, CString(L"600002"));

  // A header other than 36 gives an empty list.
  TempWorkDir::WriteFile(f.RangeFile(), Int32(35) + RangeRecord(1, u"600002"));
  // The record itself is valid and was accepted above, so the header alone causes the rejection.
  LoadMerchRange(read, &f.hub);
  EXPECT_EQ(read.GetSize(), 0);

  // A code longer than 15 characters is cut; the 16th unit stays 0.
  first->m_StrCode = L"ABCDEFGHIJKLMNOPQ";
  // The code now has 17 letters, A to Q, and the expected record keeps the 15 from A to O.
  CArray<CMerch*, CMerch*> longCode;
  longCode.Add(first);
  ASSERT_TRUE(SaveMerchRange(longCode));
  EXPECT_EQ(TempWorkDir::ReadFile(f.RangeFile()), Int32(36) + RangeRecord(1, u"ABCDEFGHIJKLMNO"));
  // The pointer leads to the hub's own object, not a copy, so the real code is put back.
  first->m_StrCode = L"600001";

  // Saving the custom scope with an empty list deletes the file.
  T_MarketRadarParameter custom;
  custom.m_iMerchRange = 2;
  // The file is still there from the save above, so its absence afterwards proves a deletion and
  // not merely that nothing was written.
  SaveMarketRadarSettings(f.config, custom, 0);
  EXPECT_FALSE(std::filesystem::exists(f.RangeFile()));
}

// ---------------------------------------------------------------- the conditions

CTick Trade(int64_t second, float price, float volume, float amount = 0, int kind = 0)
{
  CTick t;
  t.m_TimeCurrent = CMsTime(CGmtTime(second));
  t.m_fPrice = price;
  t.m_fVolume = volume;
  t.m_fAmount = amount;
  // In the cases below, kind 1 leads to direction -1 and kind 2 to direction 1.
  t.m_iTradeKind = kind;
  return t;
}

// A quiet record: previous close 10, latest 10.1, a float of 1,000,000 shares (total 10,000 at 1 %), so a
// trade or an order of 2,000 is large.
T_CalcMerchData Quiet()
{
  T_CalcMerchData r;
  r.m_RealtimePrice.m_fPricePrevClose = 10;
  r.m_RealtimePrice.m_fPriceNew = 10.1f;
  r.m_RealtimePrice.m_fPriceOpen = 10.05f;
  r.m_RealtimePrice.m_fPriceHigh = 10.2f;
  r.m_RealtimePrice.m_fPriceLow = 9.9f;
  r.m_RealtimePrice.m_fVolumeTotal = 10000;
  // The float is derived from volume and turnover, 10000 / 0.01 = 1,000,000 shares, and the
  // default share of 0.001 makes 1,000 of it. A rate of 0 leaves no float to derive.
  r.m_RealtimePrice.m_fChangeRate = 1;
  // Five trades at 1000 to 1040 s, all at one price and of 100 shares, so there is no price step
  // and no large trade, yet enough trades for the new-high condition.
  for (int i = 0; i < 5; ++i) r.m_aTicks.Add(Trade(1000 + 10 * i, 10.1f, 100, 1010));
  return r;
}

struct T_Outcome
{
  E_RadarEvaluation eval;
  int condition;
  int direction;
  bool now;
};

// The record is taken by value because the evaluator edits its tick list. A caller can therefore
// evaluate the same record several times. The mask given here replaces the one in the settings.
T_Outcome Evaluate(T_CalcMerchData r, int conditions, T_MarketRadarParameter s = T_MarketRadarParameter())
{
  s.m_iConditions = conditions;
  // A fresh result has condition 0 and direction 0, which is what the table expects for skipped
  // and no-hit cases.
  T_MarketRadarResult hit;
  bool now = false;
  const E_RadarEvaluation e = EvaluateRadarConditions(r, s, CGmtTime(5000), 2500, hit, now);
  return {e, hit.m_iCondition, hit.m_iDirection, now};
}

TEST(MarketRadarConditions, EachConditionAtItsThreshold)
{
  struct Case
  {
    const char* name;
    int conditions;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*change)(T_CalcMerchData&);
    T_Outcome expected;
  };
  // The values sit on or close to the limits. A price of 10.5 over a close of 10 is exactly 5 %
  // and hits. A huge trade at 1020 s is 20 s before the last one and hits, while at 900 s it is
  // 140 s back and does not. A last price of 10.23 after 10.1 is a step of about 1.3 %. A latest
  // price equal to the high of 10.2 already counts as a new high.
  const Case cases[] = {
      {"no volume: skipped", 0x1FFF, [](T_CalcMerchData& r) { r.m_RealtimePrice.m_fVolumeTotal = 0; }, {EREvalSkipped, 0, 0, false}},
      {"no ticks: skipped", 0x1FFF, [](T_CalcMerchData& r) { r.m_aTicks.RemoveAll(); }, {EREvalSkipped, 0, 0, false}},
      {"quiet: no hit", 0x1FFF, [](T_CalcMerchData&) {}, {EREvalNoHit, 0, 0, false}},
      {"rise of exactly 5 %", ERCRiseOver, [](T_CalcMerchData& r) { r.m_RealtimePrice.m_fPriceNew = 10.5f; },
       {EREvalHit, ERCRiseOver, 1, true}},
      {"fall of exactly 5 %", ERCFallBelow, [](T_CalcMerchData& r) { r.m_RealtimePrice.m_fPriceNew = 9.5f; },
       {EREvalHit, ERCFallBelow, -1, true}},
      {"limit warning near 4.95 % of an ST name", ERCLimitWarning,
       [](T_CalcMerchData& r) { r.m_fLimitRatio = 0.05f; r.m_RealtimePrice.m_fPriceNew = 10.496f; },
       {EREvalHit, ERCLimitWarning, 1, true}},
      {"limit warning of a fall", ERCLimitWarning,
       [](T_CalcMerchData& r) { r.m_fLimitRatio = 0.1f; r.m_RealtimePrice.m_fPriceNew = 9.0f; },
       {EREvalHit, ERCLimitWarning, -1, true}},
      {"no limit ratio, no warning", ERCLimitWarning, [](T_CalcMerchData& r) { r.m_RealtimePrice.m_fPriceNew = 11; },
       {EREvalNoHit, 0, 0, false}},
      {"huge amount within a minute, sold", ERCHugeAmount,
       [](T_CalcMerchData& r) { r.m_aTicks[2] = Trade(1020, 10.1f, 100, 1600000, 1); },
       {EREvalHit, ERCHugeAmount, -1, false}},
      {"huge amount older than a minute", ERCHugeAmount,
       [](T_CalcMerchData& r) { r.m_aTicks[0] = Trade(900, 10.1f, 100, 1600000, 1); },
       {EREvalNoHit, 0, 0, false}},
      {"large trade bought", ERCBigVolume, [](T_CalcMerchData& r) { r.m_aTicks[4] = Trade(1040, 10.1f, 2000, 0, 2); },
       {EREvalHit, ERCBigVolume, 1, false}},
      {"single-trade step of 1.3 %", ERCSingleTradeStep, [](T_CalcMerchData& r) { r.m_aTicks[4].m_fPrice = 10.23f; },
       {EREvalHit, ERCSingleTradeStep, 1, true}},
      {"long rise from the open", ERCLowOpenLongRise,
       [](T_CalcMerchData& r) { r.m_RealtimePrice.m_fPriceOpen = 9.0f; r.m_RealtimePrice.m_fPriceNew = 12.0f; },
       {EREvalHit, ERCLowOpenLongRise, 1, true}},
      {"big bid at level 12", ERCBigBuyOrder, [](T_CalcMerchData& r) { r.m_RealtimePrice.m_astBuyPrices[11].m_fVolume = 2000; },
       {EREvalHit, ERCBigBuyOrder, 0, false}},
      {"new high of the day", ERCNewHigh, [](T_CalcMerchData& r) { r.m_RealtimePrice.m_fPriceNew = 10.2f; },
       {EREvalHit, ERCNewHigh, 1, true}},
      {"new high needs three trades", ERCNewHigh,
       [](T_CalcMerchData& r) { r.m_RealtimePrice.m_fPriceNew = 10.2f; r.m_aTicks.SetSize(2); },
       {EREvalNoHit, 0, 0, false}},
      {"no float, nothing is large", ERCBigVolume | ERCBigBuyOrder,
       [](T_CalcMerchData& r) { r.m_RealtimePrice.m_fChangeRate = 0; r.m_aTicks[4].m_fVolume = 100000; },
       {EREvalNoHit, 0, 0, false}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    // Built anew for each case, so no change carries over into the next one.
    T_CalcMerchData r = Quiet();
    c.change(r);
    const T_Outcome got = Evaluate(r, c.conditions);
    EXPECT_EQ(got.eval, c.expected.eval);
    EXPECT_EQ(got.condition, c.expected.condition);
    EXPECT_EQ(got.direction, c.expected.direction);
    EXPECT_EQ(got.now, c.expected.now);
  }
}

TEST(MarketRadarConditions, RunsOfLargeTradesOrderAndTheHitRecord)
{
  // With the defaults 连续大量 needs four large trades within five minutes of the last.
  T_CalcMerchData r = Quiet();
  r.m_aTicks.RemoveAll();
  r.m_aTicks.Add(Trade(1000, 10.1f, 2000));  // 5 min 1 s before the last: out of the window
  for (int i = 0; i < 3; ++i) r.m_aTicks.Add(Trade(1100 + i, 10.1f, 2000));
  r.m_aTicks.Add(Trade(1301, 10.1f, 2000));
  r.m_aTicks.Add(Trade(1302, 10.1f, 0));  // no volume: dropped
  // The window reaches back from 1301 to 1001 s and holds the trades at 1100, 1101, 1102 and 1301.
  // Four is more than the default count of 3.
  EXPECT_EQ(Evaluate(r, ERCBigVolumeRun).eval, EREvalHit);
  T_CalcMerchData three = r;
  // Index 0 is the trade outside the window, so index 1 is removed to leave three inside it, which
  // is not over 3.
  three.m_aTicks.RemoveAt(1);
  EXPECT_EQ(Evaluate(three, ERCBigVolumeRun).eval, EREvalNoHit);

  // The order decides: a rise of 6 % with large trades reads 价幅突破 before 大量成交.
  T_CalcMerchData both = Quiet();
  both.m_RealtimePrice.m_fPriceNew = 10.6f;
  both.m_aTicks[4].m_fVolume = 2000;
  EXPECT_EQ(Evaluate(both, ERCRiseOver | ERCBigVolume).condition, ERCRiseOver);
  // The same record with the rise masked out shows that the large trade was met as well and had
  // merely lost by order.
  EXPECT_EQ(Evaluate(both, ERCBigVolume).condition, ERCBigVolume);

  // The hit record: instrument, trading day, the hit time on the radar's clock and the trade that fired.
  T_CalcMerchData huge = Quiet();
  huge.m_pMerch = reinterpret_cast<CMerch*>(0x40);
  huge.m_TradeDay = CGmtTime(86400);
  huge.m_aTicks[3] = Trade(1030, 10.1f, 100, 2000000, 2);
  huge.m_aTicks.Add(Trade(1050, 10.1f, 0));
  T_MarketRadarParameter s;
  T_MarketRadarResult hit;
  // Starts as true, so the false expected below proves that the evaluator writes the flag.
  bool now = true;
  // Called directly and not through Evaluate, whose copy would hide the change to the tick list
  // checked at the end.
  ASSERT_EQ(EvaluateRadarConditions(huge, s, CGmtTime(5000), 2500, hit, now), EREvalHit);
  EXPECT_FALSE(now);
  EXPECT_EQ(hit.m_pMerch, huge.m_pMerch);
  EXPECT_EQ(hit.m_TradeDay, CGmtTime(86400));
  // The clock is 5000 s plus 2500 ms, and the result keeps whole seconds: 5002.
  EXPECT_EQ(hit.m_TimeHit, CGmtTime(5002));
  EXPECT_EQ(hit.m_Tick.m_TimeCurrent.m_Time, CGmtTime(1030));
  EXPECT_EQ(huge.m_aTicks.GetSize(), 5) << "the trade without volume after the last is dropped";
}

TEST(MarketRadarConditions, LimitRatiosAndTexts)
{
  CBoardsHub f;
  CMerch* stock = f.Merch(boardstest::kAMarket, L"600001");
  ASSERT_NE(stock, nullptr);
  struct Case
  {
    int reportType;
    const wchar_t* name;
    float ratio;
  };
  const Case cases[] = {{1, L"长青医药", 0.1f}, {3, L"*ST长青", 0.05f}, {1, L"N长青", 0}, {4, L"长青医药", 0}};
  for (const Case& c : cases)
  {
    // The kind belongs to the market the stock points to, while the name belongs to the stock.
    // Both feed the ratio, so every case sets both.
    stock->m_pMarket->m_iMarketKind = c.reportType;
    stock->m_StrName = c.name;
    EXPECT_FLOAT_EQ(RadarDailyLimitRatio(*stock), c.ratio) << c.reportType;
  }

  T_MarketRadarResult r;
  EXPECT_EQ(GetRadarConditionText(r), CString());
  r.m_iCondition = ERCBigVolumeRun;
  EXPECT_EQ(GetRadarConditionText(r), CString(L"连续大量"));
  r.m_iCondition = ERCSingleTradeStep;
  r.m_iDirection = 1;
  EXPECT_EQ(GetRadarConditionText(r), CString(L"单笔异涨"));
  r.m_iDirection = -1;
  EXPECT_EQ(GetRadarConditionText(r), CString(L"单笔异跌"));
  // The direction is still -1 from the check before, which selects the limit-down text.
  r.m_iCondition = ERCLimitWarning;
  EXPECT_EQ(GetRadarConditionText(r), CString(L"跌停预警"));
  // With two bits set the new high wins, even though the direction is still -1.
  r.m_iCondition = ERCNewHigh | ERCNewLow;
  EXPECT_EQ(GetRadarConditionText(r), CString(L"今日新高"));
}

}  // namespace
