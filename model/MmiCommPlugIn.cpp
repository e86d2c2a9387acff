/*
 * Copies plug-in requests and compares them for equality through a base-class pointer, and holds
 * the few message methods that need a body. ClonePlugIn and IsSamePlugIn both find the request's
 * row in a constant table sorted by sub-type, then call the typed functions that the row names.
 * Those typed functions cast to the concrete class and use its assignment or its SameAs overload.
 * A request class therefore needs a row here to be copied, and a SameAs overload as well to be
 * comparable.
 */
#include "model/MmiCommPlugIn.h"

#include <algorithm>
#include <bit>
#include <iterator>

#include "model/MmiCommText.h"

using model::mmi::SameElements;
using model::mmi::SameMerch;
using model::mmi::SameMerchKeys;

CString CMmiReqMerchIndex::GetSummary() const
{
  // The printed count covers just the further merchandise: a request for one merchandise with two
  // more listed prints MerchCounts = 2.
  return CString::Formatted(L"Type = %d, MarketID = %d, Code = %s, MerchCounts = %d", m_ePlugInType, m_iMarketId,
                            m_StrCode, (int)m_aMerchMore.GetSize());
}

// Counts on each call, so the result follows later changes of the list; a list of two objects with
// a null between them gives 2, an empty list 0.
int CMmiReqMerchBss::GetValidMerchCount() const
{
  int count = 0;
  for (const CMerch* merch : m_aMerchList)
    if (merch) ++count;
  return count;
}

// Reinterprets the stored word as a float without numeric conversion: the word 0x3F800000 reads as
// 1.0. An index outside the table gives 0. The trade count is an integer, so it has to be read
// through GetTradeCount; an integer 1 read here would come out as about 1.4e-45.
float T_TickEx::GetValue(int index) const
{
  if (index < 0 || index >= kValueCount) return 0;
  return std::bit_cast<float>(m_aValues[index]);
}

// Stores the bit pattern that GetValue turns back into the same float; an index outside the table
// is ignored.
void T_TickEx::SetValue(int index, float value)
{
  if (index >= 0 && index < kValueCount) m_aValues[index] = std::bit_cast<uint32_t>(value);
}

// ---- The plug-in branch of the type-wise copy and comparison ----

namespace {

// Codes compare exactly in every plug-in rule.
bool SameAs(const CMmiReqMerchIndex& a, const CMmiReqMerchIndex& b)
{
  // The merchandise in the own members is compared apart from the list, so a request for A with B
  // listed differs from one for B with A listed.
  return SameMerch(a.m_iMarketId, a.m_StrCode, b.m_iMarketId, b.m_StrCode, false) &&
         SameMerchKeys(a.m_aMerchMore, b.m_aMerchMore, false);
}
bool SameAs(const CMmiReqTickEx& a, const CMmiReqTickEx& b)
{
  return SameMerch(a.m_iMarketId, a.m_StrCode, b.m_iMarketId, b.m_StrCode, false) &&
         SameMerchKeys(a.m_aMerchMore, b.m_aMerchMore, false);
}
bool SameAs(const CMmiReqLogicBlock& a, const CMmiReqLogicBlock& b)
{
  return SameElements(a.m_aBlockIds, b.m_aBlockIds);  // m_iBlockParam is not compared
}
// Works on any class with these five members, because the two sort requests share no base that
// declares them. The descending flag is compared as a number: 1 and 2 both mean descending but
// count as different.
template <class Sort>
bool SameSortPage(const Sort& a, const Sort& b)
{
  return a.m_iMarketId == b.m_iMarketId && a.m_bDescSort == b.m_bDescSort && a.m_iStart == b.m_iStart &&
         a.m_iCount == b.m_iCount && a.m_eSortType == b.m_eSortType;
}
bool SameAs(const CMmiReqMerchSort& a, const CMmiReqMerchSort& b) { return SameSortPage(a, b); }
bool SameAs(const CMmiReqBlockSort& a, const CMmiReqBlockSort& b) { return SameSortPage(a, b); }
bool SameAs(const CMmiReqMainMonitor& a, const CMmiReqMainMonitor& b)
{
  return a.m_iCount == b.m_iCount && SameMerch(a.m_iMarketId, a.m_StrCode, b.m_iMarketId, b.m_StrCode, false) &&
         SameElements(a.m_aMonitorMerchs, b.m_aMonitorMerchs, [](const T_ReqMainMonitor& x, const T_ReqMainMonitor& y) {
           // Each further merchandise has its own record count, so two lists naming the same
           // merchandise with different counts differ.
           return x.m_iCount == y.m_iCount && SameMerch(x.m_iMarketId, x.m_StrCode, y.m_iMarketId, y.m_StrCode, false);
         });
}
bool SameAs(const CMmiReqHistoryTickEx& a, const CMmiReqHistoryTickEx& b)
{
  return SameMerch(a.m_iMarketId, a.m_StrCode, b.m_iMarketId, b.m_StrCode, false);
}
bool SameAs(const CMmiReqChooseStock& a, const CMmiReqChooseStock& b)
{
  // For example, 0x10001 and 1 are the same scheme here.
  return (a.m_iChooseType & 0xFFFF) == (b.m_iChooseType & 0xFFFF);  // only the low 16 bits travel
}
// The request adds no members of its own, so two of them cannot differ.
bool SameAs(const CMmiReqDapanState&, const CMmiReqDapanState&) { return true; }
bool SameAs(const CMmiReqMerchBss& a, const CMmiReqMerchBss& b)
{
  return a.m_uiBssFlags == b.m_uiBssFlags && a.m_iBssKind == b.m_iBssKind &&
         SameElements(a.m_aMerchList, b.m_aMerchList);  // the same merchandise objects in the same order
}
bool SameAs(const CMmiReqBlockOverView& a, const CMmiReqBlockOverView& b) { return a.m_iMarketId == b.m_iMarketId; }
bool SameAs(const CMmiReqBlockHLMerchs& a, const CMmiReqBlockHLMerchs& b)
{
  return a.m_iBlockId == b.m_iBlockId && a.m_iHLKind == b.m_iHLKind;
}

// Makes a new T that the caller owns, or returns null if the message is not a T.
template <class T>
CMmiCommBase* CloneAs(const CMmiCommBase* msg)
{
  const T* src = dynamic_cast<const T*>(msg);
  if (!src) return nullptr;
  // The constructor supplies the type id and a default sub-type, since the assignment may leave
  // both alone. A copy of a 1026 registration thus starts as 1018 and gets 1026 two lines further
  // down.
  T* copy = new T;
  *copy = *src;
  copy->m_ePlugInType = src->m_ePlugInType;  // classes that serve several sub-types keep the source's
  return copy;
}

// False if either message is null or not a T, so the SameAs overload is reached with two valid
// objects of one class.
template <class T>
bool SameAsBy(const CMmiCommBase* a, const CMmiCommBase* b)
{
  const T* x = dynamic_cast<const T*>(a);
  const T* y = dynamic_cast<const T*>(b);
  return x && y && SameAs(*x, *y);
}

// One table row: a sub-type with the template instances for its class, held as plain function
// pointers so that the table can be constexpr.
struct PlugInRequestType
{
  int subType;
  CMmiCommBase* (*clone)(const CMmiCommBase*);
  bool (*same)(const CMmiCommBase*, const CMmiCommBase*);  // null: never the same
};

// Sorted by sub-type. Push registrations, updates and removals never compare as the same.
constexpr PlugInRequestType kPlugInRequests[] = {
  {EPTReqMerchIndex, CloneAs<CMmiReqMerchIndex>, SameAsBy<CMmiReqMerchIndex>},
  {EPTReqLogicBlock, CloneAs<CMmiReqLogicBlock>, SameAsBy<CMmiReqLogicBlock>},
  {EPTReqMerchSort, CloneAs<CMmiReqMerchSort>, SameAsBy<CMmiReqMerchSort>},
  {EPTReqBlockSort, CloneAs<CMmiReqBlockSort>, SameAsBy<CMmiReqBlockSort>},
  {EPTReqMainMonitor, CloneAs<CMmiReqMainMonitor>, SameAsBy<CMmiReqMainMonitor>},
  {EPTReqTickEx, CloneAs<CMmiReqTickEx>, SameAsBy<CMmiReqTickEx>},
  {EPTReqHistoryTickEx, CloneAs<CMmiReqHistoryTickEx>, SameAsBy<CMmiReqHistoryTickEx>},
  {EPTReqChooseStock, CloneAs<CMmiReqChooseStock>, SameAsBy<CMmiReqChooseStock>},
  {EPTReqDapanState, CloneAs<CMmiReqDapanState>, SameAsBy<CMmiReqDapanState>},
  {EPTReqPushPlugInMerchData, CloneAs<CMmiReqPushPlugInMerchData>, nullptr},
  {EPTReqUpdatePushPlugInMerchData, CloneAs<CMmiReqUpdatePushPlugInMerchData>, nullptr},
  {EPTReqPushPlugInBlockData, CloneAs<CMmiReqPushPlugInBlockData>, nullptr},
  {EPTReqUpdatePushPlugInBlockData, CloneAs<CMmiReqUpdatePushPlugInBlockData>, nullptr},
  {EPTReqPushPlugInMerchData1026, CloneAs<CMmiReqPushPlugInMerchData>, nullptr},
  {EPTReqUpdatePushPlugInMerchData1028, CloneAs<CMmiReqUpdatePushPlugInMerchData>, nullptr},
  {EPTReqPushPlugInMerchData1030, CloneAs<CMmiReqPushPlugInMerchData>, nullptr},
  {EPTReqUpdatePushPlugInMerchData1032, CloneAs<CMmiReqUpdatePushPlugInMerchData>, nullptr},
  {EPTReqPushPlugInChooseStock, CloneAs<CMmiReqPushPlugInChooseStock>, nullptr},
  {EPTReqRemovePushPlugInMerchData, CloneAs<CMmiReqRemovePushPlugInMerchData>, nullptr},
  {EPTReqRemovePushPlugInBlockData, CloneAs<CMmiReqRemovePushPlugInBlockData>, nullptr},
  {EPTReqRemovePushPlugInChooseStock, CloneAs<CMmiReqRemovePushPlugInChooseStock>, nullptr},
  {EPTReqMerchBss, CloneAs<CMmiReqMerchBss>, SameAsBy<CMmiReqMerchBss>},
  {EPTReqBlockOverView, CloneAs<CMmiReqBlockOverView>, SameAsBy<CMmiReqBlockOverView>},
  {EPTReqBlockHLMerchs, CloneAs<CMmiReqBlockHLMerchs>, SameAsBy<CMmiReqBlockHLMerchs>},
};

// The binary search in FindPlugInRequest relies on this order; a row added in the wrong place
// stops the build.
static_assert(std::is_sorted(std::begin(kPlugInRequests), std::end(kPlugInRequests),
                             [](const PlugInRequestType& a, const PlugInRequestType& b) { return a.subType < b.subType; }));

// Returns null for a null message, for one that is not a plug-in message, for an answer (type 69)
// and for a sub-type without a row.
const PlugInRequestType* FindPlugInRequest(const CMmiCommBase* msg)
{
  const auto* plugIn = dynamic_cast<const CMmiCommBasePlugIn*>(msg);
  if (!plugIn || plugIn->m_eCommType != ECTReqPlugIn) return nullptr;
  const auto* end = std::end(kPlugInRequests);
  const auto* it = std::lower_bound(std::begin(kPlugInRequests), end, plugIn->m_ePlugInType,
                                    [](const PlugInRequestType& t, int subType) { return t.subType < subType; });
  // The search stops at the first row that is not smaller, which need not be a match: 1036 has no
  // row and lands on 1038, so the sub-type is checked again.
  return it != end && it->subType == plugIn->m_ePlugInType ? it : nullptr;
}

}  // namespace

// The caller owns the returned copy; null means that the message is no plug-in request with a row
// in the table.
CMmiCommBase* ClonePlugIn(const CMmiCommBase* msg)
{
  const PlugInRequestType* type = FindPlugInRequest(msg);
  return type ? type->clone(msg) : nullptr;
}

// Push registrations give false even when a message is compared with itself, as their rows hold no
// comparison function.
bool IsSamePlugIn(const CMmiCommBase* a, const CMmiCommBase* b)
{
  if (!a || !b) return false;
  const auto* x = dynamic_cast<const CMmiCommBasePlugIn*>(a);
  const auto* y = dynamic_cast<const CMmiCommBasePlugIn*>(b);
  if (!x || !y || x->m_ePlugInType != y->m_ePlugInType) return false;
  // Looking up one message is enough, as the sub-types are equal by now; the casts in SameAsBy
  // still reject a second message of another class.
  const PlugInRequestType* type = FindPlugInRequest(a);
  return type && type->same && type->same(a, b);
}
