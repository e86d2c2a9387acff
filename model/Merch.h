#pragma once
// CMerch: one merchandise: its static description (CMerchInfo) and all live data that has arrived for it
// (quote, K-line and tick caches, ex-rights events, finance record and the smaller data sets of the
// extension answers). Owned by its CMarket; pointers to it stay valid until CMerchManager::Clear.
// Runs on the UI thread and takes no lock.

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "model/FinanceData.h"
#include "model/MerchExtendData.h"
#include "model/MerchF10Node.h"
#include "model/MerchInfo.h"
#include "model/MerchKLineNode.h"
#include "model/MerchSeries.h"
#include "model/MerchTimeSales.h"
#include "model/RealtimeLevel2.h"
#include "model/RealtimePrice.h"
#include "model/Tick.h"
#include "model/WeightData.h"
#include "platform/core/Array.h"

class CMarket;
struct T_BrokerIOItem;  // model/MmiCommExtend.h

// A record the merchandise creates, copies and frees without reading it.
struct T_MerchAuxRecord
{
  int32_t m_aiWords[4] = {};
};

class CMerch : public CMerchInfo
{
public:
  // Public files (weights, finance data) received this many seconds ago or earlier are fetched again:
  // 7,200,000 s (about 83 days), so a run does not fetch them again every two hours.
  static constexpr int64_t kPublicFileMaxAge = 7200000;

  explicit CMerch(CMarket* market);
  ~CMerch();
  CMerch(const CMerch&) = delete;
  CMerch& operator=(const CMerch&) = delete;

  // Deletes every K-line node and the tick cache (the data hub frees merchandise no view attends).
  void FreeCaches();
  // Deletes the quote, the latest tick and the level-2 record.
  void FreeQuoteData();
  bool HasCaches() const;
  // The first K-line node of the kind; index -1 and null when there is none.
  bool FindMerchKLineNode(E_KLineTypeBase kind, int& index, CMerchKLineNode*& node) const;

  // Replaces the linked merchandise unless the list is empty (then the old list stays).
  void SetLinkMerchs(const CArray<CMerch*, CMerch*>& merchs);
  void SetFreeText(const CString& text) { m_StrFreeText = text; }
  void SetSummary(const CString& text) { m_StrSummary = text; }
  void SetAuctions(const CArray<T_MerchAuction, const T_MerchAuction&>& auctions) { m_aAuctions.Copy(auctions); }

  // True when the data was never received, was received in the future, or is two hours old or older.
  bool IsWeightDataStale(CGmtTime now) const { return IsStale(m_TimeWeightData, now); }
  bool IsFinanceDataStale(CGmtTime now) const { return IsStale(m_TimeFinanceData, now); }

  // Whether the merchandise's trading day is still open for data at t: false from 4 minutes after the
  // close of the trading day t counts for; true when no trading day is found.
  bool IsDayOpen(CGmtTime t) const;
  // True at once while there is no quote; otherwise IsDayOpen.
  bool IsDayOpenForQuote(CGmtTime t) const;
  // The market's volume unit (shares per trading unit); 1 without a market or a unit. Servers send volumes in
  // shares; the model keeps them divided by this unit, as the terminal shows them.
  int GetVolumeUnit() const;

  // Applies a trend-index answer (several points) or push (one point) to m_aTrendIndexs.
  bool UpdateTrendIndex(const CArray<T_MerchTrendIndex, const T_MerchTrendIndex&>& points);
  // The same for m_aMinuteBS; a batch replaces the series as it is.
  bool UpdateMinuteBS(const CArray<T_MinuteBS, const T_MinuteBS&>& points);
  // Spreads values over the index bits set in mask (kind 1: one value per bit into value 2; kind 2: two
  // values per bit). False when the kind or the arguments are unusable or the values run out.
  bool SetIndexValues(int kind, uint32_t mask, const CArray<float, float>& values);

  // The previous day's reference price and settlement for the trading day of t.
  bool GetPrevReferPrice(CGmtTime t, float& prevReferPrice, float& prevSettle) const;
  // The previous day's open interest for the trading day of t.
  bool GetPrevHold(CGmtTime t, float& prevHold) const;

  std::unique_ptr<CMerchExtendData> m_pMerchExtend;  // non-null once the extension-data answer arrived
  std::unique_ptr<CArray<CMerchF10Node, const CMerchF10Node&>> m_pF10Nodes;
  std::unique_ptr<CRealtimePrice> m_pRealtimePrice;  // created with the first quote
  std::unique_ptr<CTick> m_pLatestTick;              // newest tick of the tick answers
  std::unique_ptr<CRealtimeLevel2> m_pBrokerQueue;   // created with the first level-2 answer or push
  std::vector<std::unique_ptr<CMerchKLineNode>> m_aKLineNodes;  // at most one per kind
  std::unique_ptr<CMerchTimeSales> m_pTimeSales;     // created with the first tick answer
  CWeightDataArray m_aWeightDatas;                   // ascending by date
  uint32_t m_uiWeightCrc = 0;                        // CRC-32 of the weight file last received or loaded
  CGmtTime m_TimeWeightData;                         // receipt of the weight data; 0 before
  int m_bWeightFromFile = 0;                         // 1 once loaded from the local weight file
  CGmtTime m_TimeFinanceData;                        // receipt of the finance data; 0 before
  std::unique_ptr<T_MerchAuxRecord> m_pAuxRecord;
  std::unique_ptr<CFinanceData> m_pFinanceData;
  std::map<int, CString> m_mapInfo;                  // information items of the news link, by info index
  CArray<T_MerchAuction, const T_MerchAuction&> m_aAuctions;
  CArray<T_MerchTrendIndex, const T_MerchTrendIndex&> m_aTrendIndexs;  // ascending by time
  CArray<T_MinuteBS, const T_MinuteBS&> m_aMinuteBS;                   // ascending by time
  std::map<uint32_t, std::pair<float, float>> m_mapIndexValues;        // index bit -> (value 1, value 2)
  CArray<CMerch*, CMerch*> m_aLinkMerchs;            // not owned
  CString m_StrFreeText;
  CString m_StrSummary;
  CArray<T_BrokerIOItem, const T_BrokerIOItem&> m_aBrokerInOut;  // replaced whole by the data hub
  CMarket* m_pMarket = nullptr;                      // the owner

private:
  static bool IsStale(CGmtTime received, CGmtTime now);
  // The day bar dated 00:00 of t's date in the day cache, or -1; the cache through node.
  int FindDayBar(CGmtTime t, const CMerchKLineNode*& node) const;
  // Step 1 of the previous-day look-ups: whether the held quote belongs to the trading day of t.
  bool QuoteIsOfTheDay(CGmtTime t) const;
  // Where the previous day's values for t come from: the quote, the day bar before t's date (or the
  // first bar when t's bar opens the cache), or the bar of the previous trading day.
  enum class PrevDaySource { None, Quote, PreviousBar, FirstBar, PreviousTradingDayBar };
  PrevDaySource LocatePrevDay(CGmtTime t, const CKLine*& bar) const;
};
