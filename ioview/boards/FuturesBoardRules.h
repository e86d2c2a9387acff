#pragma once
// The Hong Kong futures board's rules that need no window: which merchandise a typed class code lists and in
// what order, which codes count for the totals, what the spot text under the code box reads, and which bits of
// a detailed price notice can move the totals.
//
// Pure functions over the merchandise model; the UI thread calls them.

#include <vector>

#include "platform/core/String.h"

class CMerch;
class CMerchManager;
class CRealtimePrice;

// The twelve futures month letters, January to December.
constexpr const wchar_t* KFuturesMonthLetters = L"FGHJKMNQUVXZ";

// The code ends in a month letter ("HSIF"); continuous or index-like codes ("HSIC0") do not.
bool IsContractMonthCode(const CString& StrCode);

// The kind number that marks a futures contract.
constexpr int KFuturesKindNumber = 4;
// The report type (market kind) of the markets searched.
constexpr int KFuturesReportType = 5;

struct T_FuturesSearch
{
  CMerch* pSpot = nullptr;
  std::vector<CMerch*> aFutures;  // ascending expiry; equal dates by code
};

// Every merchandise of the markets of kind 5 (breed order, then market order, then the market's own order)
// whose class code equals the input ignoring case and whose kind number reads 4, sorted by expiry and then
// by code; the spot is the merchandise of any market with the first match's spot code. An empty input finds
// nothing.
T_FuturesSearch SearchFuturesContracts(const CMerchManager& model, const CString& StrInput);

// The spot text of the board's header: the message, else the spot's display name, with the second names of
// the spot or the first contracts appended as the board's display rules say. bAppended: a blank and a name
// were appended (the text then starts further left).
CString BuildFuturesSpotText(const CString& StrMessage, const CMerch* pSpot, const std::vector<CMerch*>& aFutures,
                             bool& bAppended);

// Totals over the contracts that have a price and a month code: total volume and open interest.
float SumFuturesVolume(const std::vector<CMerch*>& aFutures);
float SumFuturesHold(const std::vector<CMerch*>& aFutures);

// Whether a detailed price notice carries a value the totals read: the total volume (bit 10), the open
// interest (bit 14, where the price source marks it) or the gross open interest (bit 33). A notice without
// its mask (null) can move anything.
bool PriceMaskTouchesTotals(const CRealtimePrice* pDetail);
