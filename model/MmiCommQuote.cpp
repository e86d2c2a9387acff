/*
 * Builds the one-line summaries of the quote messages and decides when two requests ask for the
 * same thing or for related ranges. The summaries share a few local helpers that print a head with
 * a count and then the first and last element, so a long list still gives a short line. IsSameAs
 * compares what a request is about, such as merchandise, period or sort column, while Compare goes
 * on to relate the time ranges, bar counts or rows asked for. The messages that own their records
 * through raw pointers delete them here in their destructors.
 */
#include "model/MmiCommQuote.h"

#include <cstdint>

#include "model/MmiCommText.h"

using model::mmi::AppendFirstAndLast;
using model::mmi::GmtTimeText;
using model::mmi::SameMerch;
using model::mmi::SameMerchKeys;

namespace {

// "[market & "code"]" of a merchandise of a request's list.
CString MerchPart(int marketId, const CString& code)
{
  return CString::Formatted(L"[%d & \"%s\"]", marketId, code);
}

// Head "<prefix> count [first]" of a request that holds its first merchandise apart from its list, then
// "...[last]" when the list is not empty.
CString MerchListSummary(const wchar_t* prefix, int marketId, const CString& code, const CArray<CMerchKey>& more)
{
  // The first merchandise is not part of the list, hence the + 1: with two further ones the text
  // reads prefix, 3, the first part, "..." and the last part. An empty list gives a count of 1 and
  // the first part alone.
  CString text = CString::Formatted(L"%s %d ", prefix, (int)more.GetSize() + 1);
  text += MerchPart(marketId, code);
  // The guard also keeps the index valid, since GetSize() - 1 would be -1 for an empty list.
  if (!more.IsEmpty()) {
    const CMerchKey& last = more[more.GetSize() - 1];
    text += L"...";
    text += MerchPart(last.m_iMarketId, last.m_StrCode);
  }
  return text;
}

bool SameMerchList(int marketA, const CString& codeA, const CArray<CMerchKey>& moreA, int marketB,
                   const CString& codeB, const CArray<CMerchKey>& moreB)
{
  // The final true makes the comparison of codes ignore case. The further merchandise are looked
  // at only when the first one matches.
  return SameMerch(marketA, codeA, marketB, codeB, true) && SameMerchKeys(moreA, moreB, true);
}

// "[time.ms]" part of a quote, with the first and last of a quote list.
CString QuotePart(const CRealtimePrice* quote)
{
  // A null entry in a quote list prints as an empty pair of brackets instead of being
  // dereferenced.
  if (!quote) return CString(L"[]");
  return CString::Formatted(L"[%d, \"%s\", %s.%d]", quote->m_iMarketId, quote->m_StrCode,
                            GmtTimeText(quote->m_TimeCurrent.m_Time), quote->m_TimeCurrent.m_uiMs);
}

CString QuoteListSummary(const wchar_t* head, const CArray<CRealtimePrice*>& quotes)
{
  // QuotePart is handed over as the formatter of a single element, so the null check there covers
  // the elements printed here. The answer and the push differ in the head they pass.
  CString text = CString::Formatted(L"%s %d   ", head, (int)quotes.GetSize());
  AppendFirstAndLast(text, quotes, QuotePart);
  return text;
}

// Frees the records of an array of owning raw pointers. Each record must have been allocated with
// new and belong to this array alone.
template <class Record>
void DeleteRecords(CArray<Record*>& records)
{
  // Deleting a null entry has no effect. The array is emptied afterwards so that it keeps no
  // pointers to freed records.
  for (Record* record : records) delete record;
  records.RemoveAll();
}

// The relation of this range [a, c] to the other's [b, d]: 1 equal, 0 inside, 2 covering, 3 overlapping.
// False when they do not meet; iRelation is then left alone.
bool RelateRanges(int64_t a, int64_t c, int64_t b, int64_t d, int& iRelation)
{
  // Both ends are inclusive and the order of the tests matters: equal ranges also pass the inside
  // and covering tests, so equality comes first. For [10, 20] against [15, 30] the first three
  // tests fail, and the end 20 lies within [15, 30], so they overlap. [10, 20] and [20, 30] share
  // the point 20 and overlap too, while [10, 20] and [21, 30] do not meet. Covering is ruled out
  // before the last test, so checking this range's own two ends is enough there.
  if (a == b && c == d) iRelation = ECRSame;
  else if (a >= b && c <= d) iRelation = ECRInside;
  else if (a <= b && c >= d) iRelation = ECRCover;
  else if ((a >= b && a <= d) || (c >= b && c <= d)) iRelation = ECROverlap;
  else return false;
  return true;
}

// The relation of two K-line or time-and-sales requests that already ask for the same series.
template <class Request>
bool RelateSeriesRequests(const Request& self, const Request& other, int& iRelation)
{
  // Requests of different kinds are not related: a time range and a number of bars cannot be
  // weighed against each other from the request alone, and neither can counts that run in opposite
  // directions from the anchor.
  if (self.m_eReqType != other.m_eReqType) return false;
  switch (self.m_eReqType) {
  // Only this kind reads m_TimeEnd; the count kinds use m_TimeStart as their anchor and ignore the
  // end.
  case ERTTimeRange:
    return RelateRanges(self.m_TimeStart.GetTime(), self.m_TimeEnd.GetTime(), other.m_TimeStart.GetTime(),
                        other.m_TimeEnd.GetTime(), iRelation);
  case ERTCountBefore:
  case ERTCountAfter:
    // Counts are comparable only from the same anchor time. With different anchors the requests
    // count as unrelated, even if their bars might partly coincide.
    if (self.m_TimeStart != other.m_TimeStart) return false;
    // With the same anchor and direction the smaller count is a part of the larger one, so 100
    // against 300 is inside, 300 against 100 covers, and a mere overlap cannot occur.
    iRelation = self.m_iCount == other.m_iCount ? ECRSame : self.m_iCount < other.m_iCount ? ECRInside : ECRCover;
    return true;
  default:
    return false;
  }
}

// The range text of a K-line or time-and-sales request.
CString RangeText(E_ReqType reqType, const CGmtTime& start, const CGmtTime& end, int count)
{
  // The arrow shows the direction from the anchor: "-> 200" and a time means 200 entries from that
  // time on, "<- 200" means 200 entries up to it. An unknown kind prints an error text, so a
  // summary can still be made of a malformed request.
  switch (reqType) {
  case ERTTimeRange:
    return GmtTimeText(start) + L" -> " + GmtTimeText(end);
  case ERTCountAfter:
    return CString::Formatted(L"-> %d   %s", count, GmtTimeText(start));
  case ERTCountBefore:
    return CString::Formatted(L"<- %d   %s", count, GmtTimeText(start));
  default:
    return CString(L"！错误的请求类型！");
  }
}

CString SortOrderName(int descSort)
{
  // Only 0 means ascending; any other value prints as descending.
  return CString(descSort == 0 ? L"升序" : L"降序");
}

// "[time:ms:seq" of a tick; the callers close the bracket.
CString TickTimeText(const CTick& tick)
{
  // Milliseconds are padded to three digits, so 7 ms and sequence 2 print as ":007:2". The bracket
  // stays open for callers that add further fields, and each caller has to close it.
  return CString::Formatted(L"[%s:%03d:%d", GmtTimeText(tick.m_TimeCurrent.m_Time), tick.m_TimeCurrent.m_uiMs,
                            tick.m_TimeCurrent.m_uiSeq);
}

}  // namespace

CString GetReportSortName(int sortType)
{
  // The parameter is a plain int, so a value without an enumerator, such as 5, can be passed and
  // ends in the default text.
  switch (sortType) {
  case ERSRisePercent: return CString(L"涨跌幅");
  case ERSRise: return CString(L"涨跌");
  case ERSRiseSpeed: return CString(L"涨速（5分钟）");
  case ERSPriceNew: return CString(L"最新价");
  case ERSPriceAvg: return CString(L"均价");
  case ERSVolumeCur: return CString(L"现手");
  case ERSBuyPrice: return CString(L"买价");
  case ERSSellPrice: return CString(L"卖价");
  case ERSVolumeTotal: return CString(L"总手");
  case ERSPriceOpen: return CString(L"今开");
  case ERSPricePrevClose: return CString(L"昨收价");
  case ERSPriceHigh: return CString(L"最高价");
  case ERSPriceLow: return CString(L"最低价");
  case ERSAmount: return CString(L"总金额");
  case ERSAmplitude: return CString(L"振幅");
  case ERSVolumeRate: return CString(L"量比");
  case ERSBidRatio: return CString(L"委比");
  case ERSBidDiff: return CString(L"委差");
  case ERSInnerVolume: return CString(L"内盘");
  case ERSOuterVolume: return CString(L"外盘");
  case ERSInnerOuterRatio: return CString(L"内外盘比");
  default: return CString(L"！错误的排序类型！");
  }
}

CString GetKLineTypeName(int kLineType)
{
  switch (kLineType) {
  case EKTBMinute: return CString(L"分钟");
  case EKTBDay: return CString(L"日线");
  case EKTBMinute5: return CString(L"5分钟");
  case EKTBHour: return CString(L"60分钟");
  case EKTBMonth: return CString(L"月线");
  default: return CString(L"！错误的K线类型！");
  }
}

// ---- Requests for a list of merchandise ----

CString CMmiReqRealtimePrice::GetSummary() const
{
  return MerchListSummary(L"ASK 实时Price", m_iMarketId, m_StrCode, m_aMerchMore);
}
bool CMmiReqRealtimePrice::IsSameAs(const CMmiReqRealtimePrice& o) const
{
  return SameMerchList(m_iMarketId, m_StrCode, m_aMerchMore, o.m_iMarketId, o.m_StrCode, o.m_aMerchMore);
}

CString CMmiReqRealtimeTick::GetSummary() const
{
  return CString(L"Ask Tick推送");
}
bool CMmiReqRealtimeTick::IsSameAs(const CMmiReqRealtimeTick& o) const
{
  return SameMerchList(m_iMarketId, m_StrCode, m_aMerchMore, o.m_iMarketId, o.m_StrCode, o.m_aMerchMore);
}

CString CMmiRegisterPushTick::GetSummary() const
{
  return CString(L"注册Tick推送");
}
bool CMmiRegisterPushTick::IsSameAs(const CMmiRegisterPushTick& o) const
{
  return SameMerchList(m_iMarketId, m_StrCode, m_aMerchMore, o.m_iMarketId, o.m_StrCode, o.m_aMerchMore);
}

CString CMmiRegisterPushPrice::GetSummary() const
{
  return MerchListSummary(L"!!!!!!注册Price推送", m_iMarketId, m_StrCode, m_aMerchMore);
}
bool CMmiRegisterPushPrice::IsSameAs(const CMmiRegisterPushPrice& o) const
{
  return SameMerchList(m_iMarketId, m_StrCode, m_aMerchMore, o.m_iMarketId, o.m_StrCode, o.m_aMerchMore);
}

CString CMmiRegisterPushLevel2::GetSummary() const
{
  return CString(L"注册Level2推送");
}
bool CMmiRegisterPushLevel2::IsSameAs(const CMmiRegisterPushLevel2& o) const
{
  return SameMerchList(m_iMarketId, m_StrCode, m_aMerchMore, o.m_iMarketId, o.m_StrCode, o.m_aMerchMore);
}

// ---- Real-time prices and ticks ----

CMmiRespRealtimePrice::~CMmiRespRealtimePrice()
{
  // CArray destroys only the pointers it holds, not the quotes they point to, so they are freed
  // here. The class forbids copying, which keeps two messages from deleting the same quotes.
  DeleteRecords(m_aRealtimePrices);
}

CString CMmiRespRealtimePrice::GetSummary() const
{
  return QuoteListSummary(L"ANS 实时Price", m_aRealtimePrices);
}

CMmiPushPrice::~CMmiPushPrice()
{
  DeleteRecords(m_aRealtimePrices);
}

CString CMmiPushPrice::GetSummary() const
{
  return QuoteListSummary(L"推送 实时Price", m_aRealtimePrices);
}

CString CMmiRespRealtimeTick::GetSummary() const
{
  return CString(L"ANS 实时推送Tick");
}

CString CMmiPushTick::GetSummary() const
{
  CString text = CString::Formatted(L"推送 实时Tick %d   {%d & \"%s\"}", (int)m_aTicks.GetSize(), m_iMarketId, m_StrCode);
  // Continues the bracket opened by TickTimeText with price and volume and closes it. A price of
  // 12.5 and a volume of 300 add " ** 12.50 ** 300]".
  AppendFirstAndLast(text, m_aTicks, [](const CTick& tick) {
    return TickTimeText(tick) + CString::Formatted(L" ** %.2f ** %.f]", tick.m_fPrice, tick.m_fVolume);
  });
  return text;
}

// ---- Level 2 ----

CString CMmiReqRealtimeLevel2::GetSummary() const
{
  return CString::Formatted(L"ASK 实时Level2 %d & \"%s\"", m_iMarketId, m_StrCode);
}
bool CMmiReqRealtimeLevel2::IsSameAs(const CMmiReqRealtimeLevel2& o) const
{
  return SameMerch(m_iMarketId, m_StrCode, o.m_iMarketId, o.m_StrCode, true);
}

// ---- History ----

CString CMmiReqMerchKLine::GetSummary() const
{
  return CString::Formatted(L"ASK 历史K线 %d & \"%s\" & %s & %s", m_iMarketId, m_StrCode,
                            GetKLineTypeName(m_eKLineTypeBase), RangeText(m_eReqType, m_TimeStart, m_TimeEnd, m_iCount));
}

bool CMmiReqMerchKLine::IsSameAs(const CMmiReqMerchKLine& o) const
{
  // The kind of request, the times and the count are left out on purpose of this test; Compare
  // weighs them. A new member that selects a different series belongs here.
  return SameMerch(m_iMarketId, m_StrCode, o.m_iMarketId, o.m_StrCode, true) && m_eKLineTypeBase == o.m_eKLineTypeBase;
}

bool CMmiReqMerchKLine::Compare(const CMmiCommBase* pOther, int& iRelation) const
{
  // The relation is preset, so it reads ECRSame even when the result is false. Callers must check
  // the return value before they use iRelation.
  iRelation = ECRSame;
  if (!IsSameCommBase(this, pOther)) return false;
  // static_cast makes no check at run time, so it relies on IsSameCommBase having accepted pOther
  // first.
  return RelateSeriesRequests(*this, *static_cast<const CMmiReqMerchKLine*>(pOther), iRelation);
}

CString CMmiRespMerchKLine::GetSummary() const
{
  const CMerchKLineNode& node = m_MerchKLineNode;
  const CKLineArray& bars = node.m_aKLines;
  CString text = CString::Formatted(L"ANS 历史K线 %s %d   {%d & \"%s\"}", GetKLineTypeName(node.m_eKLineTypeBase),
                                    (int)bars.GetSize(), node.m_iMarketId, node.m_StrCode);
  // No bars leave only the head, and a single bar prints once, since it is first and last at the
  // same time.
  if (bars.GetSize() >= 1) text += L"[" + GmtTimeText(bars[0].m_TimeCurrent) + L"]";
  if (bars.GetSize() >= 2) {
    const CGmtTime last = bars[bars.GetSize() - 1].m_TimeCurrent;
    // A last bar whose time is zero or negative prints as an error text instead of a date. Only
    // the last bar is tested this way, not the first.
    if (last.GetTime() > 0)
      text += L"...[" + GmtTimeText(last) + L"]";
    else
      text += L"错误数据";
  }
  return text;
}

CString CMmiReqMerchTimeSales::GetSummary() const
{
  return CString::Formatted(L"ASK 历史分笔 %d & \"%s\" & %s", m_iMarketId, m_StrCode,
                            RangeText(m_eReqType, m_TimeStart, m_TimeEnd, m_iCount));
}

bool CMmiReqMerchTimeSales::IsSameAs(const CMmiReqMerchTimeSales& o) const
{
  return SameMerch(m_iMarketId, m_StrCode, o.m_iMarketId, o.m_StrCode, true);
}

bool CMmiReqMerchTimeSales::Compare(const CMmiCommBase* pOther, int& iRelation) const
{
  iRelation = ECRSame;
  if (!IsSameCommBase(this, pOther)) return false;
  // Uses the same rules as the K-line request, which works because both classes name their kind,
  // time and count members alike.
  return RelateSeriesRequests(*this, *static_cast<const CMmiReqMerchTimeSales*>(pOther), iRelation);
}

CString CMmiRespMerchTimeSales::GetSummary() const
{
  const CMerchTimeSales& sales = m_MerchTimeSales;
  CString text = CString::Formatted(L"ANS 历史分笔 %d   {%d & \"%s\"}", (int)sales.m_aTicks.GetSize(),
                                    sales.m_iMarketId, sales.m_StrCode);
  // Only the time part is wanted here, so the formatter just closes the bracket that TickTimeText
  // leaves open.
  AppendFirstAndLast(text, sales.m_aTicks, [](const CTick& tick) { return TickTimeText(tick) + L"]"; });
  return text;
}

// ---- Report pages ----

CString CMmiReqReport::GetSummary() const
{
  return CString::Formatted(L"ASK 报价表 %d & %s & %s & %d[%d]", m_iMarketId, GetReportSortName(m_eSortType),
                            SortOrderName(m_bDescSort), m_iStart, m_iCount);
}

bool CMmiReqReport::IsSameAs(const CMmiReqReport& o) const
{
  return m_iMarketId == o.m_iMarketId && m_eSortType == o.m_eSortType && m_bDescSort == o.m_bDescSort;
}

bool CMmiReqReport::Compare(const CMmiCommBase* pOther, int& iRelation) const
{
  // Rows are related as inclusive index ranges. Start 0 and count 20 give [0, 19]; against start
  // 10 and count 20, which is [10, 29], they overlap, and against start 20 they do not meet, so
  // the result is false while iRelation keeps this preset value.
  iRelation = ECRSame;
  if (!IsSameCommBase(this, pOther)) return false;
  const auto& other = *static_cast<const CMmiReqReport*>(pOther);
  // The last row asked is start + count - 1; 64 bits keep the sum from overflowing.
  return RelateRanges(m_iStart, (int64_t)m_iStart + m_iCount - 1, other.m_iStart,
                      (int64_t)other.m_iStart + other.m_iCount - 1, iRelation);
}

CString CMmiRespReport::GetSummary() const
{
  // The number in brackets is the count of merchandise received, whereas the request's summary
  // prints the count asked for in the same place.
  CString text = CString::Formatted(L"ANS 报价表 %d & %s & %s & %d[%d]   ", m_iMarketId, GetReportSortName(m_eSortType),
                                    SortOrderName(m_bDescSort), m_iStart, (int)m_aMerchs.GetSize());
  AppendFirstAndLast(text, m_aMerchs, [](const CMerchKey& key) {
    return CString::Formatted(L"[%d, \"%s\"]", key.m_iMarketId, key.m_StrCode);
  });
  return text;
}

CString CMmiReqBlockReport::GetSummary() const
{
  return CString(L"123");
}

bool CMmiReqBlockReport::IsSameAs(const CMmiReqBlockReport& o) const
{
  return m_iBlockId == o.m_iBlockId && m_eSortType == o.m_eSortType && m_bDescSort == o.m_bDescSort;
}

// ---- Market snapshot ----

CString CMmiReqMarketSnapshot::GetSummary() const
{
  return CString::Formatted(L"ASK 市场快照 %d", m_iMarketId);
}

CMmiRespMarketSnapshot::~CMmiRespMarketSnapshot()
{
  DeleteRecords(m_aMarketSnapshotInfos);
}

CString CMmiRespMarketSnapshot::GetSummary() const
{
  CString text = CString::Formatted(L"ANS 市场快照 %d   ", (int)m_aMarketSnapshotInfos.GetSize());
  AppendFirstAndLast(text, m_aMarketSnapshotInfos, [](const CMarketSnapshotInfo* info) {
    // Both branches yield a CString, which the conditional expression needs for a common type. A
    // null record prints as empty brackets.
    return info ? CString::Formatted(L"[%d, %d, %d]", info->m_iMarketId, info->m_iRiseCount, info->m_iFallCount)
                : CString(L"[]");
  });
  return text;
}

// ---- Push registrations ----

CString CMmiAnsRegisterPushTick::GetSummary() const
{
  return CString(L"ANS 注册实时推送Tick");
}

CString CMmiAnsRegisterPushPrice::GetSummary() const
{
  return CString(L"ANS 注册实时推送Price");
}

CString CMmiAnsRegisterPushLevel2::GetSummary() const
{
  return CString(L"ANS 注册实时推送Level2");
}

CString CMmiCancelAttendMerch::GetSummary() const
{
  // Same layout as MerchListSummary, written out because this list holds CPushMerchKey and not
  // CMerchKey. The kinds of push are not printed.
  CString text = CString::Formatted(L"ASK 取消实时 %d ", (int)m_aPushMerchKeys.GetSize() + 1);
  text += MerchPart(m_iMarketId, m_StrCode);
  if (!m_aPushMerchKeys.IsEmpty()) {
    const CPushMerchKey& last = m_aPushMerchKeys[m_aPushMerchKeys.GetSize() - 1];
    text += L"...";
    text += MerchPart(last.m_iMarketId, last.m_StrCode);
  }
  return text;
}

bool CMmiCancelAttendMerch::IsSameAs(const CMmiCancelAttendMerch& o) const
{
  if (!SameMerch(m_iMarketId, m_StrCode, o.m_iMarketId, o.m_StrCode, true)) return false;
  // Equal sizes are required before the loop, which uses one index for both lists.
  if (m_aPushMerchKeys.GetSize() != o.m_aPushMerchKeys.GetSize()) return false;
  for (INT_PTR i = 0; i < m_aPushMerchKeys.GetSize(); ++i) {
    const CPushMerchKey& a = m_aPushMerchKeys[i];
    const CPushMerchKey& b = o.m_aPushMerchKeys[i];
    // Entries are compared position by position, so the same merchandise in another order make a
    // different request. The kinds must be equal as a whole: 3 (bits 1 and 2) does not match 1,
    // even though it includes that bit.
    if (!SameMerch(a.m_iMarketId, a.m_StrCode, b.m_iMarketId, b.m_StrCode, true) || a.m_uiDataKinds != b.m_uiDataKinds)
      return false;
  }
  return true;
}

CString CMmiRespCancelAttendMerch::GetSummary() const
{
  return CString(L"ANS 取消实时");
}
