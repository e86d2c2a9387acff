#include "libs/linkhub/RequestRoute.h"

#include "model/MmiCommExtend.h"
#include "model/MmiCommQuote.h"
#include "model/MmiCommSession.h"

namespace {

template <class T>
int MarketOf(const CMmiCommBase* msg)
{
  return static_cast<const T*>(msg)->m_iMarketId;
}

// The market id of a routed request of a type that carries its own market; false for other types.
bool OwnMarket(const CMmiCommBase* msg, int& market)
{
  switch (msg->m_eCommType) {
    case ECTReqMarketInfo: market = MarketOf<CMmiReqMarketInfo>(msg); return true;
    case ECTReqBroker: market = MarketOf<CMmiReqBroker>(msg); return true;
    case ECTReqMerchInfo: market = MarketOf<CMmiReqMerchInfo>(msg); return true;
    case ECTReqPublicFile: market = MarketOf<CMmiReqPublicFile>(msg); return true;
    case ECTReqMerchExtendData: market = MarketOf<CMmiReqMerchExtendData>(msg); return true;
    case ECTReqMerchF10: market = MarketOf<CMmiReqMerchF10>(msg); return true;
    case ECTReqRealtimePrice: market = MarketOf<CMmiReqRealtimePrice>(msg); return true;
    case ECTReqRealtimeTick: market = MarketOf<CMmiReqRealtimeTick>(msg); return true;
    case ECTReqRealtimeLevel2: market = MarketOf<CMmiReqRealtimeLevel2>(msg); return true;
    case ECTReqMerchKLine: market = MarketOf<CMmiReqMerchKLine>(msg); return true;
    case ECTReqMerchTimeSales: market = MarketOf<CMmiReqMerchTimeSales>(msg); return true;
    case ECTReqReport: market = MarketOf<CMmiReqReport>(msg); return true;
    case ECTReqMarketSnapshot: market = MarketOf<CMmiReqMarketSnapshot>(msg); return true;
    case ECTRegisterPushTick: market = MarketOf<CMmiRegisterPushTick>(msg); return true;
    case ECTRegisterPushPrice: market = MarketOf<CMmiRegisterPushPrice>(msg); return true;
    case ECTRegisterPushLevel2: market = MarketOf<CMmiRegisterPushLevel2>(msg); return true;
    case ECTReqOddLot: market = MarketOf<CMmiReqOddLot>(msg); return true;
    case ECTReqLinkMerch: market = MarketOf<CMmiReqLinkMerch>(msg); return true;
    case ECTReqFreeText: market = MarketOf<CMmiReqFreeText>(msg); return true;
    case ECTReqMerchSummary: market = MarketOf<CMmiReqMerchSummary>(msg); return true;
    case ECTReqSpreatTable: market = MarketOf<CMmiReqSpreatTable>(msg); return true;
    case ECTReqBrokerInOut: market = MarketOf<CMmiReqBrokerInOut>(msg); return true;
    case ECTReqAddPushGeneralNormal: market = MarketOf<CMmiReqAddPushGeneralNormal>(msg); return true;
    case ECTReqAddPushMerchTrendIndex: market = MarketOf<CMmiReqAddPushMerchTrendIndex>(msg); return true;
    case ECTReqMinuteBS: market = MarketOf<CMmiReqMinuteBS>(msg); return true;
    case ECTReqAddPushMinuteBS: market = MarketOf<CMmiReqAddPushMinuteBS>(msg); return true;
    case ECTReqUpdatePushMinuteBS: market = MarketOf<CMmiReqUpdatePushMinuteBS>(msg); return true;
    case ECTReqDelPushMinuteBS: market = MarketOf<CMmiReqDelPushMinuteBS>(msg); return true;
    default: return false;
  }
}

int BitOf(int commType)
{
  switch (commType) {
    case ECTReqMarketInfo:
    case ECTReqBroker:
    case ECTReqMerchInfo:
    case ECTReqPublicFile:
    case ECTReqMerchExtendData:
    case ECTReqMerchF10:
      return 1;
    case ECTReqMerchKLine:
      return 2;
    case ECTReqMerchTimeSales:
      return 4;
    case ECTReqRealtimeLevel2:
    case ECTRegisterPushLevel2:
      return 16;
    case ECTReqRealtimeTick:
    case ECTRegisterPushTick:
      return 32;
    default:
      return 8;
  }
}

}  // namespace

bool GetRequestRoute(const CMmiCommBase* msg, T_RequestRoute& route)
{
  if (!msg) return false;
  int market = 0;
  if (OwnMarket(msg, market)) {
    route.source = T_RequestRoute::kOwnMarket;
    route.market = market;
    route.dataServiceBit = BitOf(msg->m_eCommType);
    return true;
  }
  switch (msg->m_eCommType) {
    case ECTReqBrokerBuySell: {
      const auto* req = static_cast<const CMmiReqBrokerBuySell*>(msg);
      route.source = T_RequestRoute::kOwnMarket;
      route.market = req->m_aMarketIds.GetSize() > 0 ? req->m_aMarketIds[0] : 1;
      route.dataServiceBit = 8;
      return true;
    }
    case ECTReqLogicBlockFile:
    case ECTReqBlockReport:
    case ECTReqUploadData:
    case ECTReqAHsym:
    case ECTReqPlugIn:
    case ECTReqUploadOrgExData:
    case ECTReqUserData:
    case ECTReqOrgExData:
    case ECTReqGeneralNormal:
    case ECTReqGeneralFinance:
    case ECTReqMerchTrendIndex:
    case ECTReqMerchAution:
    case ECTReqFundHold:
    case ECTReqMonitor:
      route.source = T_RequestRoute::kUserFirstMarket;
      route.market = 1;
      route.dataServiceBit = 8;
      return true;
    default:
      // Not routed by data service (returns 0 to the caller): the authentication request, the heartbeat
      // and the speed test go to an explicit connection, and neither the cancellation of pushes nor the
      // renewals and removals of the general-index and trend-index pushes are sent on a service's link.
      return false;
  }
}
