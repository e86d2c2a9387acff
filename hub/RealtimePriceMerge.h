#pragma once
// CRealtimePriceMerge: merges one received price record (an answer's full snapshot or a push's
// incremental update) into the quote that the merchandise owns. The data hub calls it for every record of
// a price answer (type 17) and of a pushed price (type 43). UI thread.
//
// Sentinels of a record: incremental updates leave unsent numeric fields at 0; the two middle server
// values and level prices and volumes use -1, level order counts 65535 and the state code 4.

class CMerch;
class CRealtimePrice;

class CRealtimePriceMerge
{
public:
  static constexpr int kOrderCountNotSent = 65535;
  static constexpr int kStateNotSent = 4;

  // 0 when pMerch is null, else 1 (also when the record was older than the held quote and dropped). The
  // record stays the caller's. The quote is created on the first record. Volumes of the record are
  // divided by the market's volume scale (when above 1) before they are merged, so a value kept from an
  // earlier record is never divided again.
  static int MergeRealtimePrice(CMerch* pMerch, const CRealtimePrice& Record, int iIsPush);

  // The merge on a bare quote with a given volume scale (what MergeRealtimePrice does once it holds the
  // merchandise's quote).
  static void Merge(CRealtimePrice& Stored, const CRealtimePrice& Record, int iIsPush, int iVolScale);
};
