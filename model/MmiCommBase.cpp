#include "model/MmiCommBase.h"

#include <algorithm>
#include <iterator>

#include "model/MmiCommBasePlugIn.h"
#include "model/MmiCommExtend.h"
#include "model/MmiCommQuote.h"
#include "model/MmiCommSession.h"
#include "model/MmiCommUserData.h"

CMmiCommBase::~CMmiCommBase()
{
  // A volatile store: the compiler must not drop it as a write to an object whose life is ending, since
  // reading the end value through a stale pointer is the point of it.
  *static_cast<volatile E_CommType*>(&m_eCommType) = ECTCount;
}

bool CMmiCommBase::Compare(const CMmiCommBase* pOther, int& iRelation) const
{
  iRelation = ECRSame;
  return IsSameCommBase(this, pOther);
}

namespace {

// Default-constructs the request class and assigns the source to it; the class's assignment copies every
// member, deeply.
template <class T>
CMmiCommBase* CloneAs(const CMmiCommBase* src)
{
  const T* typed = dynamic_cast<const T*>(src);
  if (!typed) return nullptr;
  T* copy = new T;
  *copy = *typed;
  return copy;
}

template <class T>
bool SameAs(const CMmiCommBase* a, const CMmiCommBase* b)
{
  const T* x = dynamic_cast<const T*>(a);
  const T* y = dynamic_cast<const T*>(b);
  return x && y && x->IsSameAs(*y);
}

struct RequestType
{
  E_CommType id;
  CMmiCommBase* (*clone)(const CMmiCommBase*);
  bool (*same)(const CMmiCommBase*, const CMmiCommBase*);  // null: never the same, not even as itself
};

#define QLNX_REQUEST(id, T) {id, CloneAs<T>, SameAs<T>}
#define QLNX_REQUEST_NEVER_SAME(id, T) {id, CloneAs<T>, nullptr}

// Every request type of the registry, sorted by id. Answers, pushes and notices are not here: they are
// never copied and never compared. Plug-in requests (68) go to their own table by sub-type.
constexpr RequestType kRequests[] = {
  QLNX_REQUEST(ECTReqAuth, CMmiReqAuth),
  QLNX_REQUEST(ECTReqMarketInfo, CMmiReqMarketInfo),
  QLNX_REQUEST(ECTReqBroker, CMmiReqBroker),
  QLNX_REQUEST(ECTReqMerchInfo, CMmiReqMerchInfo),
  QLNX_REQUEST(ECTReqPublicFile, CMmiReqPublicFile),
  QLNX_REQUEST(ECTReqLogicBlockFile, CMmiReqLogicBlockFile),
  QLNX_REQUEST(ECTReqMerchExtendData, CMmiReqMerchExtendData),
  QLNX_REQUEST(ECTReqMerchF10, CMmiReqMerchF10),
  QLNX_REQUEST(ECTReqRealtimePrice, CMmiReqRealtimePrice),
  QLNX_REQUEST(ECTReqRealtimeTick, CMmiReqRealtimeTick),
  QLNX_REQUEST(ECTReqRealtimeLevel2, CMmiReqRealtimeLevel2),
  QLNX_REQUEST(ECTReqMerchKLine, CMmiReqMerchKLine),
  QLNX_REQUEST(ECTReqMerchTimeSales, CMmiReqMerchTimeSales),
  QLNX_REQUEST(ECTReqReport, CMmiReqReport),
  QLNX_REQUEST(ECTReqBlockReport, CMmiReqBlockReport),
  QLNX_REQUEST(ECTReqMarketSnapshot, CMmiReqMarketSnapshot),
  QLNX_REQUEST(ECTRegisterPushTick, CMmiRegisterPushTick),
  QLNX_REQUEST(ECTRegisterPushPrice, CMmiRegisterPushPrice),
  QLNX_REQUEST(ECTRegisterPushLevel2, CMmiRegisterPushLevel2),
  QLNX_REQUEST(ECTCancelAttendMerch, CMmiCancelAttendMerch),
  QLNX_REQUEST(ECTHeartPing, CMmiHeartPing),
  QLNX_REQUEST(ECTReqUploadData, CMmiReqUploadData),
  QLNX_REQUEST_NEVER_SAME(ECTReqNetTest, CMmiReqNetTest),
  QLNX_REQUEST(ECTReqOddLot, CMmiReqOddLot),
  QLNX_REQUEST(ECTReqLinkMerch, CMmiReqLinkMerch),
  QLNX_REQUEST(ECTReqFreeText, CMmiReqFreeText),
  QLNX_REQUEST_NEVER_SAME(ECTReqMerchSummary, CMmiReqMerchSummary),
  QLNX_REQUEST(ECTReqSpreatTable, CMmiReqSpreatTable),
  QLNX_REQUEST_NEVER_SAME(ECTReqAHsym, CMmiReqAHsym),
  QLNX_REQUEST(ECTReqBrokerInOut, CMmiReqBrokerInOut),
  QLNX_REQUEST(ECTReqBrokerBuySell, CMmiReqBrokerBuySell),
  QLNX_REQUEST(ECTReqUploadOrgExData, CMmiReqUploadOrgExData),
  QLNX_REQUEST(ECTReqUserData, CMmiReqUserData),
  QLNX_REQUEST(ECTReqOrgExData, CMmiReqOrgExData),
  QLNX_REQUEST_NEVER_SAME(ECTReqGeneralNormal, CMmiReqGeneralNormal),
  QLNX_REQUEST_NEVER_SAME(ECTReqGeneralFinance, CMmiReqGeneralFinance),
  QLNX_REQUEST_NEVER_SAME(ECTReqMerchTrendIndex, CMmiReqMerchTrendIndex),
  QLNX_REQUEST_NEVER_SAME(ECTReqMerchAution, CMmiReqMerchAution),
  QLNX_REQUEST_NEVER_SAME(ECTReqAddPushGeneralNormal, CMmiReqAddPushGeneralNormal),
  QLNX_REQUEST_NEVER_SAME(ECTReqUpdatePushGeneralNormal, CMmiReqUpdatePushGeneralNormal),
  QLNX_REQUEST_NEVER_SAME(ECTReqDelPushGeneralNormal, CMmiReqDelPushGeneralNormal),
  QLNX_REQUEST_NEVER_SAME(ECTReqAddPushMerchTrendIndex, CMmiReqAddPushMerchTrendIndex),
  QLNX_REQUEST_NEVER_SAME(ECTReqUpdatePushMerchTrendIndex, CMmiReqUpdatePushMerchTrendIndex),
  QLNX_REQUEST_NEVER_SAME(ECTReqDelPushMerchTrendIndex, CMmiReqDelPushMerchTrendIndex),
  QLNX_REQUEST(ECTReqFundHold, CMmiReqFundHold),
  QLNX_REQUEST(ECTReqMinuteBS, CMmiReqMinuteBS),
  QLNX_REQUEST_NEVER_SAME(ECTReqAddPushMinuteBS, CMmiReqAddPushMinuteBS),
  QLNX_REQUEST_NEVER_SAME(ECTReqUpdatePushMinuteBS, CMmiReqUpdatePushMinuteBS),
  QLNX_REQUEST_NEVER_SAME(ECTReqDelPushMinuteBS, CMmiReqDelPushMinuteBS),
  QLNX_REQUEST(ECTReqMonitor, CMmiReqMonitor),
};

#undef QLNX_REQUEST
#undef QLNX_REQUEST_NEVER_SAME

static_assert(std::is_sorted(std::begin(kRequests), std::end(kRequests),
                             [](const RequestType& a, const RequestType& b) { return a.id < b.id; }));

const RequestType* FindRequestType(int id)
{
  const auto* end = std::end(kRequests);
  const auto* it = std::lower_bound(std::begin(kRequests), end, id,
                                    [](const RequestType& t, int key) { return t.id < key; });
  return it != end && it->id == id ? it : nullptr;
}

}  // namespace

CMmiCommBase* CopyCommBase(const CMmiCommBase* pSrc)
{
  if (!pSrc) return nullptr;
  if (pSrc->m_eCommType == ECTReqPlugIn) return ClonePlugIn(pSrc);
  const RequestType* type = FindRequestType(pSrc->m_eCommType);
  return type ? type->clone(pSrc) : nullptr;
}

bool IsSameCommBase(const CMmiCommBase* pA, const CMmiCommBase* pB)
{
  if (!pA || !pB || pA->m_eCommType != pB->m_eCommType) return false;
  if (pA->m_eCommType == ECTReqPlugIn) return IsSamePlugIn(pA, pB);
  const RequestType* type = FindRequestType(pA->m_eCommType);
  return type && type->same && type->same(pA, pB);
}
