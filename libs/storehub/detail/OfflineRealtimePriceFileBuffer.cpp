/*
 * Keeps one price snapshot in memory and in step with its fixed-size file. Two free functions
 * translate between the snapshot and its record; Load and Save move that record from and to disk.
 * Both also maintain a byte copy of what the file holds, with a flag telling whether that copy can
 * be relied on, and Save uses the pair to skip a write that would change nothing.
 */
#include "libs/storehub/detail/OfflineRealtimePriceFileBuffer.h"

#include <cstring>

#include "libs/storehub/detail/OfflineFileIo.h"
#include "libs/storehub/detail/OfflineFilePaths.h"
#include "platform/core/ByteIO.h"
#include "platform/core/Clock.h"

namespace storehub {

namespace {

// Each level takes 12 bytes, so the 12 bid levels that start at byte 80 end where the ask levels
// begin, at 224. GetLevels must read in the same order.
void PutLevels(platform::ByteWriter& w, const T_PriceLevel* levels)
{
  for (int k = 0; k < CRealtimePrice::kLevels; ++k) w.F32(levels[k].m_fPrice).F32(levels[k].m_fVolume).I32(levels[k].m_iCount);
}

void GetLevels(platform::ByteReader& r, T_PriceLevel* levels)
{
  for (int k = 0; k < CRealtimePrice::kLevels; ++k) {
    levels[k].m_fPrice = r.ReadF32();
    levels[k].m_fVolume = r.ReadF32();
    levels[k].m_iCount = r.ReadI32();
  }
}

}  // namespace

void ToOfflinePriceRecord(const CRealtimePrice& p, uint8_t* record)
{
  std::string bytes;
  platform::ByteWriter w(bytes);
  // The order of this chain is the file format: status and padding fill bytes 0 to 15, then
  // sixteen floats fill 16 to 79. A field moved here must move in FromOfflinePriceRecord as well.
  w.I32(p.m_iStatus)
      .U32(0)  // bytes 4..15: zero
      .U32(0)
      .U32(0)
      .F32(p.m_fPricePrevClose)
      .F32(p.m_fPricePrevBalance)
      .F32(p.m_fPriceOpen)
      .F32(p.m_fPriceHigh)
      .F32(p.m_fPriceLow)
      .F32(p.m_fPriceNew)
      .F32(p.m_fPriceAvg)
      .F32(p.m_fHoldPrev)
      .F32(p.m_fVolumeCur)
      .F32(p.m_fVolumeTotal)
      .F32(p.m_fAmount)
      .F32(p.m_fHoldCur)
      .F32(p.m_fHold)
      .F32(p.m_fVolumeRate)
      .F32(p.m_fBuyVolumn)
      .F32(p.m_fSellVolumn);
  PutLevels(w, p.m_astBuyPrices);
  PutLevels(w, p.m_astSellPrices);
  w.F32(p.m_fMarketWinRate).F32(p.m_fChangeRate).F32(p.m_fSpeedRiseFall).F32(p.m_fCapitalFlow);
  bytes.resize(kOfflinePriceRecordSize);  // exactly the record, whatever was written
  std::copy(bytes.begin(), bytes.end(), record);
}

bool FromOfflinePriceRecord(const uint8_t* record, size_t size, CRealtimePrice& price)
{
  if (!record || size < kOfflinePriceRecordSize) return false;
  platform::ByteReader r(record, kOfflinePriceRecordSize);
  // Decoding goes into a copy, so a failed read leaves price whole, and fields outside the record,
  // such as the market id and code set by Load, carry over.
  CRealtimePrice p = price;
  p.m_iStatus = r.ReadI32();
  r.Skip(12);  // bytes 4..15 are not part of the snapshot
  p.m_fPricePrevClose = r.ReadF32();
  p.m_fPricePrevBalance = r.ReadF32();
  p.m_fPriceOpen = r.ReadF32();
  p.m_fPriceHigh = r.ReadF32();
  p.m_fPriceLow = r.ReadF32();
  p.m_fPriceNew = r.ReadF32();
  p.m_fPriceAvg = r.ReadF32();
  p.m_fHoldPrev = r.ReadF32();
  p.m_fVolumeCur = r.ReadF32();
  p.m_fVolumeTotal = r.ReadF32();
  p.m_fAmount = r.ReadF32();
  p.m_fHoldCur = r.ReadF32();
  p.m_fHold = r.ReadF32();
  p.m_fVolumeRate = r.ReadF32();
  p.m_fBuyVolumn = r.ReadF32();
  p.m_fSellVolumn = r.ReadF32();
  GetLevels(r, p.m_astBuyPrices);
  GetLevels(r, p.m_astSellPrices);
  p.m_fMarketWinRate = r.ReadF32();
  p.m_fChangeRate = r.ReadF32();
  p.m_fSpeedRiseFall = r.ReadF32();
  p.m_fCapitalFlow = r.ReadF32();
  if (!r.Ok()) return false;
  price = p;
  return true;
}

COfflineRealtimePriceFileBuffer::COfflineRealtimePriceFileBuffer(long marketId, const CString& code,
                                                                 T_OfflineStoreContext& context)
    : m_iMarketId(marketId),
      m_StrCode(code),
      m_StrPath(MakePriceFilePath(marketId, code)),
      m_uStamp(GetTickCount64()),
      m_context(context)
{
}

bool COfflineRealtimePriceFileBuffer::Matches(long marketId, const CString& code) const
{
  return m_iMarketId == marketId && m_StrCode.CompareNoCase(code) == 0;
}

void COfflineRealtimePriceFileBuffer::Load()
{
  m_uStamp = GetTickCount64();
  if (m_StrPath.IsEmpty()) return;
  // Filled apart from m_RealtimePrice, which is replaced only once the whole read has been
  // accepted.
  CRealtimePrice loaded;
  loaded.m_iMarketId = (int)m_iMarketId;
  loaded.m_StrCode = m_StrCode;
  bool decoded = false;
  uint64_t length = 0;
  // Unit and limit are both one record, so the taker runs at most once. A file shorter than that
  // still gives Read but never calls it, which is why decoded is checked as well.
  const EFileRead result = ReadStoredFile(
      m_StrPath, kOfflinePriceRecordSize, kOfflinePriceRecordSize,
      [&](const uint8_t* data, size_t size, uint64_t, uint64_t) {
        decoded = FromOfflinePriceRecord(data, size, loaded);
        if (decoded && size >= kOfflinePriceRecordSize) std::memcpy(m_aOnFile.data(), data, kOfflinePriceRecordSize);
      },
      length);
  // The integer division accepts 384 to 767 bytes: 767 / 384 is 1, while 768 / 384 is 2 and is
  // refused.
  if (result == EFileRead::Read && decoded && length / kOfflinePriceRecordSize == 1) m_RealtimePrice = loaded;
  // Only a file of exactly one record is known to hold nothing else.
  m_bOnFile = result == EFileRead::Read && decoded && length == kOfflinePriceRecordSize;
}

void COfflineRealtimePriceFileBuffer::Save()
{
  m_uStamp = GetTickCount64();
  if (m_StrPath.IsEmpty()) return;
  uint8_t record[kOfflinePriceRecordSize];
  ToOfflinePriceRecord(m_RealtimePrice, record);
  // The comparison is made on encoded bytes, so a change in a field the record does not hold
  // causes no write.
  if (m_bOnFile && std::memcmp(record, m_aOnFile.data(), sizeof record) == 0) return;
  // After a failed write the flag is false, so the next Save writes even an identical record
  // instead of relying on the old copy.
  m_bOnFile = m_context.m_pWriter->ReplaceFile(m_StrPath, record, sizeof record);
  if (m_bOnFile) std::memcpy(m_aOnFile.data(), record, sizeof record);
}

}  // namespace storehub
