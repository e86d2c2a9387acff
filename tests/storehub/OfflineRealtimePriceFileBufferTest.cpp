// The 384-byte price snapshot record and its file.

#include <cstring>

#include "libs/storehub/detail/OfflineRealtimePriceFileBuffer.h"
#include "tests/storehub/StoreTestSupport.h"

using namespace storetest;

namespace {

const fs::path kPriceFile = fs::path("offlinedata") / "1" / "600000" / "1_600000.rtp";

// A quote with a distinct value in every field.
CRealtimePrice FullQuote()
{
  CRealtimePrice p;
  p.m_iStatus = 3;
  p.m_iUpdateMode = 1;
  p.m_iMarketId = 1;
  p.m_StrCode = L"600000";
  p.m_TimeCurrent = CMsTime(CGmtTime(kBaseDay + 36000), 250, 7);
  float v = 1.25f;
  for (float* f : {&p.m_fPriceNew, &p.m_fPriceOpen, &p.m_fPriceHigh, &p.m_fPriceLow, &p.m_fPriceAvg, &p.m_fPriceSettle,
                   &p.m_fPricePrevClose, &p.m_fPricePrevBalance, &p.m_fVolumeCur, &p.m_fVolumeTotal, &p.m_fAmount,
                   &p.m_fHoldPrev, &p.m_fHoldCur, &p.m_fHold, &p.m_fVolumeRate, &p.m_fBuyVolumn, &p.m_fSellVolumn,
                   &p.m_fMarketWinRate, &p.m_fChangeRate, &p.m_fSpeedRiseFall, &p.m_fCapitalFlow, &p.m_fSellAmount,
                   &p.m_fServerValue1, &p.m_fServerValue2, &p.m_fServerValue3, &p.m_fServerValue4, &p.m_fGrossOI,
                   &p.m_fBuyPrice, &p.m_fSellPrice})
    *f = (v += 1.0f);
  for (float& f : p.m_afPreDone) f = (v += 1.0f);
  p.m_iStateCode = 2;
  for (int k = 0; k < CRealtimePrice::kLevels; ++k) {
    p.m_astBuyPrices[k] = {10.0f - k * 0.01f, 100.0f + k, k + 1};
    p.m_astSellPrices[k] = {10.01f + k * 0.01f, 200.0f + k, k + 50};
  }
  for (int k = 0; k < CRealtimePrice::kExtraWords; ++k) p.m_aiExtra[k] = 0x1000 + k;
  return p;
}

uint32_t U32At(const uint8_t* r, size_t offset)
{
  return (uint32_t)r[offset] | (uint32_t)r[offset + 1] << 8 | (uint32_t)r[offset + 2] << 16 | (uint32_t)r[offset + 3] << 24;
}
float F32At(const uint8_t* r, size_t offset)
{
  const uint32_t u = U32At(r, offset);
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}

TEST(OfflinePriceRecord, FieldsLieAtTheirOffsets)
{
  const CRealtimePrice p = FullQuote();
  uint8_t r[storehub::kOfflinePriceRecordSize];
  storehub::ToOfflinePriceRecord(p, r);
  struct { size_t offset; float value; } floats[] = {
      {16, p.m_fPricePrevClose}, {20, p.m_fPricePrevBalance}, {24, p.m_fPriceOpen}, {28, p.m_fPriceHigh},
      {32, p.m_fPriceLow}, {36, p.m_fPriceNew}, {40, p.m_fPriceAvg}, {44, p.m_fHoldPrev}, {48, p.m_fVolumeCur},
      {52, p.m_fVolumeTotal}, {56, p.m_fAmount}, {60, p.m_fHoldCur}, {64, p.m_fHold}, {68, p.m_fVolumeRate},
      {72, p.m_fBuyVolumn}, {76, p.m_fSellVolumn}, {80, p.m_astBuyPrices[0].m_fPrice},
      {84, p.m_astBuyPrices[0].m_fVolume}, {212, p.m_astBuyPrices[11].m_fPrice}, {224, p.m_astSellPrices[0].m_fPrice},
      {356, p.m_astSellPrices[11].m_fPrice}, {368, p.m_fMarketWinRate}, {372, p.m_fChangeRate},
      {376, p.m_fSpeedRiseFall}, {380, p.m_fCapitalFlow}};
  for (const auto& f : floats) EXPECT_EQ(F32At(r, f.offset), f.value) << "offset " << f.offset;
  EXPECT_EQ(U32At(r, 0), 3u);
  // The quote's stamp is not stored: bytes 4..15 are zero.
  EXPECT_EQ(U32At(r, 4), 0u);
  EXPECT_EQ(U32At(r, 8), 0u);
  EXPECT_EQ(U32At(r, 12), 0u);
  EXPECT_EQ(U32At(r, 88), 1u);      // bid level 1 count
  EXPECT_EQ(U32At(r, 364), 61u);    // ask level 12 count
}

TEST(OfflinePriceRecord, ShortRecordIsRefused)
{
  uint8_t r[storehub::kOfflinePriceRecordSize] = {};
  CRealtimePrice p;
  p.m_fPriceNew = 5.0f;
  EXPECT_FALSE(storehub::FromOfflinePriceRecord(r, sizeof r - 1, p));
  EXPECT_EQ(p.m_fPriceNew, 5.0f);
}

class PriceFileTest : public StoreFolderTest
{
};

TEST_F(PriceFileTest, SnapshotSurvivesARestartWithoutItsStamp)
{
  const CRealtimePrice written = FullQuote();
  {
    COfflineDataManager store;
    ASSERT_EQ(store.Construct(), 1u);
    store.WriteOfflineRealtimePrice(written);
    store.FlushRealtimePrices();
  }
  EXPECT_EQ(fs::file_size(kPriceFile), 384u);

  COfflineDataManager store;
  CRealtimePrice read;
  store.ReadOfflineRealtimePrice(1, L"600000", read);
  EXPECT_EQ(read.m_iMarketId, 1);
  EXPECT_EQ(read.m_StrCode, CString(L"600000"));
  EXPECT_EQ(read.m_TimeCurrent, CMsTime());  // the stamp is not part of the record
  EXPECT_EQ(std::memcmp(read.m_astBuyPrices, written.m_astBuyPrices, sizeof read.m_astBuyPrices), 0);
  EXPECT_EQ(std::memcmp(read.m_astSellPrices, written.m_astSellPrices, sizeof read.m_astSellPrices), 0);
  EXPECT_EQ(read.m_fPriceNew, written.m_fPriceNew);
  EXPECT_EQ(read.m_fPricePrevBalance, written.m_fPricePrevBalance);
  EXPECT_EQ(read.m_fCapitalFlow, written.m_fCapitalFlow);
  // Not part of the record: back to the defaults of a new quote.
  EXPECT_EQ(read.m_iUpdateMode, 0);
  EXPECT_EQ(read.m_fPriceSettle, 0.0f);
  EXPECT_EQ(read.m_afPreDone[0], 0.0f);
  EXPECT_EQ(read.m_fSellAmount, 0.0f);
  EXPECT_EQ(read.m_iStateCode, 0);
  EXPECT_EQ(read.m_fBuyPrice, 0.0f);
  EXPECT_EQ(read.m_aiExtra[0], 0);

  CGmtTime time(123);
  EXPECT_EQ(store.GetOffLineRealtimePriceSnapshot(1, L"600000", time), 1u);
  EXPECT_EQ(time.GetTime(), 0);
}

TEST_F(PriceFileTest, OnlyFilesOfOneWholeRecordAreLoaded)
{
  uint8_t record[storehub::kOfflinePriceRecordSize];
  storehub::ToOfflinePriceRecord(FullQuote(), record);
  const std::string image(reinterpret_cast<const char*>(record), sizeof record);
  struct { size_t length; bool loaded; } cases[] = {{0, false}, {383, false}, {384, true}, {767, true}, {768, false}, {1152, false}};
  for (const auto& c : cases) {
    std::string bytes = image;
    while (bytes.size() < c.length) bytes += image;
    bytes.resize(c.length);
    WriteBytes(kPriceFile, bytes);
    COfflineDataManager store;
    CRealtimePrice read;
    store.ReadOfflineRealtimePrice(1, L"600000", read);
    EXPECT_EQ(read.m_fPriceNew != 0.0f, c.loaded) << c.length << " bytes";
    EXPECT_EQ(read.m_iMarketId, c.loaded ? 1 : -1) << c.length << " bytes";
  }
}

TEST_F(PriceFileTest, BytesFourToFifteenAreNotRead)
{
  uint8_t record[storehub::kOfflinePriceRecordSize];
  storehub::ToOfflinePriceRecord(FullQuote(), record);
  for (size_t k = 4; k < 16; ++k) record[k] = 0x5A;  // a stamp some other writer left there
  WriteBytes(kPriceFile, std::string(reinterpret_cast<const char*>(record), sizeof record));
  COfflineDataManager store;
  CGmtTime time(123);
  EXPECT_EQ(store.GetOffLineRealtimePriceSnapshot(1, L"600000", time), 1u);
  EXPECT_EQ(time.GetTime(), 0);
}

// The same quote answered again (every round of a watch while the market rests) leaves its file as it is: no
// temporary file, flush and rename per answer. A changed quote, a file with more than its record, or a store
// started again over the file, writes it as before.
TEST_F(PriceFileTest, TheSameQuoteAgainIsNotWrittenAgain)
{
  // A second name for the file as it was: a save that writes the file anew leaves that name on the old one (which
  // it keeps alive, so the new file cannot take its place on the disk).
  const fs::path before = kPriceFile.string() + ".before";
  auto rewritten = [&] {
    const bool anew = !fs::exists(before) || !fs::equivalent(kPriceFile, before);
    fs::remove(before);
    fs::create_hard_link(kPriceFile, before);
    return anew;
  };
  const CRealtimePrice quote = FullQuote();
  CRealtimePrice moved = quote;
  moved.m_fPriceNew += 0.01f;
  COfflineDataManager store;
  ASSERT_EQ(store.Construct(), 1u);
  auto save = [&](COfflineDataManager& to, const CRealtimePrice& p) {
    to.WriteOfflineRealtimePrice(p);
    to.FlushRealtimePrices();
    return rewritten();
  };
  struct Step
  {
    const char* what;
    const CRealtimePrice* price;
    bool written;
  };
  const Step steps[] = {
      {"the first quote", &quote, true},
      {"the same again", &quote, false},
      {"and again", &quote, false},
      {"a new price", &moved, true},
      {"the new price again", &moved, false},
      {"back to the first", &quote, true},
  };
  for (const Step& step : steps) EXPECT_EQ(save(store, *step.price), step.written) << step.what;
  CRealtimePrice read;
  store.ReadOfflineRealtimePrice(1, L"600000", read);
  EXPECT_EQ(read.m_fPriceNew, quote.m_fPriceNew);

  // A file that holds more than its one record is written whole at the next save, the same quote or not.
  uint8_t record[storehub::kOfflinePriceRecordSize];
  storehub::ToOfflinePriceRecord(quote, record);
  fs::remove(before);
  WriteBytes(kPriceFile, std::string(reinterpret_cast<const char*>(record), sizeof record) + std::string(100, 'x'));
  COfflineDataManager again;
  ASSERT_EQ(again.Construct(), 1u);
  EXPECT_TRUE(save(again, quote));
  EXPECT_EQ(fs::file_size(kPriceFile), 384u);
  EXPECT_FALSE(save(again, quote));
  fs::remove(before);
}

}  // namespace
