#pragma once
// CMarket: one market: its description (CMarketInfo), its merchandise, its snapshot and the state of its
// day initialisation. Owned by its CBreed; created by the data hub. Runs on the UI thread.

#include <map>
#include <memory>
#include <vector>

#include "model/MarketIOCTimeInfo.h"
#include "model/MarketInfo.h"
#include "model/MarketSnapshotInfo.h"
#include "model/MerchInfo.h"

class CBreed;
class CMerch;

// A request the data hub sent for a market and still waits for: {pending flag, request id}.
struct T_MarketRequestMark
{
  int m_iPending = 0;
  int m_iReqId = -1;
};

// Merchandise codes are mapped upper-cased; lookups compare upper-cased characters without building
// an upper-case copy of the code.
struct UpperCodeLess
{
  using is_transparent = void;
  bool operator()(const CString& a, const CString& b) const;
};

class CMarket : public CMarketInfo
{
public:
  explicit CMarket(CBreed* breed);
  ~CMarket();
  CMarket(const CMarket&) = delete;
  CMarket& operator=(const CMarket&) = delete;

  // Copies the market record except the order (m_iShowId) and the short name.
  void SetMarketInfo(const CMarketInfo& info);
  // The initialisation minute, the first open and the last close (both 0 without sessions).
  void GetInitOpenCloseTime(int& timeInit, int& open, int& close) const;
  // The merchandise of the code, ignoring case; index -1 and null when there is none.
  bool FindMerch(const CString& code, int& index, CMerch*& merch) const;
  bool FindMerch(const CString& code, CMerch*& merch) const;
  // Creates a merchandise of this market from the description (m_iInfoState 0), appends and maps it.
  CMerch* AddMerch(const CMerchInfo& info);

  // The time layout of the trading date of date (always true).
  bool GetTradeDayTimes(CGmtTime date, CMarketIOCTimeInfo& out) const;
  // The trading days around t from m_aRecentTradingDays. False when no trading date is at or before
  // t's date.
  bool GetTradeDays(CGmtTime t, bool& prevFound, CMarketIOCTimeInfo& prev, bool& currentFound,
                    CMarketIOCTimeInfo& current, bool& nextFound, CMarketIOCTimeInfo& next) const;
  // The two trading days before the trading day of t's date.
  bool GetPrevTradeDays(CGmtTime t, bool& prevFound, CMarketIOCTimeInfo& prev, bool& beforeFound,
                        CMarketIOCTimeInfo& before) const;
  // The trading day t counts for (a night session counts for the next trading date).
  bool GetRecentTradeDay(CGmtTime t, CMarketIOCTimeInfo& out) const;
  // Whether the data hub must run the day initialisation of the market now.
  bool NeedInitialize(CGmtTime now) const;

  CMarketSnapshotInfo m_SnapshotInfo;
  CGmtTime m_TimeLastInit;
  std::vector<std::unique_ptr<CMerch>> m_aMerchs;     // in order of arrival
  std::map<CString, int, UpperCodeLess> m_mapCodeIndex;  // upper-cased code -> index in m_aMerchs
  T_MarketRequestMark m_ReqMarketInfo;
  T_MarketRequestMark m_ReqMerchInfo;
  CBreed* m_pBreed = nullptr;  // the owner
  int m_bInfoReady = 0;        // 1 while the market's description and list are current
};
