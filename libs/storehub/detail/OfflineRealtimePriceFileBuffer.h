#pragma once
// COfflineRealtimePriceFileBuffer: the cached price snapshot of one merchandise and its 384-byte file.
// Owned by the store's price cache (COfflineBufferCache): a cached buffer is only read; a save works on a
// copy of it, on the store's price writer thread; loads and reads run on whichever thread asks.

#include <array>
#include <cstddef>
#include <cstdint>

#include "libs/storehub/detail/OfflineStoreContext.h"
#include "model/RealtimePrice.h"
#include "platform/core/String.h"

namespace storehub {

// The stored snapshot ("rtp" file): one record of exactly this size, no header.
constexpr size_t kOfflinePriceRecordSize = 384;

// Stored snapshot image, little-endian, 32-bit values copied bit for bit (floats unless marked):
//   0 status (int32)                 4 12 bytes written 0 and not read
//  16 previous close                20 previous settlement       24 open          28 high        32 low
//  36 latest                        40 average                   44 previous open interest
//  48 current volume                52 total volume              56 amount        60 open-interest change
//  64 open interest                 68 volume ratio              72 内盘 volume   76 外盘 volume
//  80 12 bid levels (price, volume, count int32; best first)    224 12 ask levels, same form
// 368 P/E, turnover rate, rise speed, capital flow
// Market id, code and the stamp are not stored: market and code come from the file's place, and a
// snapshot read back has no stamp (time 0).
void ToOfflinePriceRecord(const CRealtimePrice& price, uint8_t* record);
// False, and price unchanged, when fewer than kOfflinePriceRecordSize bytes are given. Fields the record
// does not hold are left as they are.
bool FromOfflinePriceRecord(const uint8_t* record, size_t size, CRealtimePrice& price);

class COfflineRealtimePriceFileBuffer
{
public:
  COfflineRealtimePriceFileBuffer(long marketId, const CString& code, T_OfflineStoreContext& context);
  // Copied only by a save, which works on its own version.
  COfflineRealtimePriceFileBuffer(const COfflineRealtimePriceFileBuffer&) = default;
  COfflineRealtimePriceFileBuffer& operator=(const COfflineRealtimePriceFileBuffer&) = delete;

  bool Matches(long marketId, const CString& code) const;

  // Reads the snapshot; a missing file, or one that is not 384 to 767 bytes long, leaves the default
  // record.
  void Load();
  // Writes the snapshot over the file; a failure leaves the file as it was. A snapshot whose record is the one
  // the file already holds (the same quote answered again, as while the market rests) is not written again.
  void Save();

  long m_iMarketId;
  CString m_StrCode;
  CRealtimePrice m_RealtimePrice;
  CString m_StrPath;
  uint64_t m_uStamp;

private:
  T_OfflineStoreContext& m_context;
  // The record the file holds, as last read or written whole; m_bOnFile false while that is not known.
  std::array<uint8_t, kOfflinePriceRecordSize> m_aOnFile{};
  bool m_bOnFile = false;
};

}  // namespace storehub
