#pragma once
// What the single-merchandise quote pages share: the reference-price rule, the texts of order counts,
// changes, spreads and trade marks, and the choice of the latest trades of the trading day.
//
// Stateless; UI thread (they read the hub's model).

#include <vector>

#include "model/GmtTime.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CMerch;
class CRealtimePrice;
class CViewData;

namespace quotepage {

// Futures-like market kinds, whose reference price is the previous settlement: 0, 2, 5, 8, 10 and 11.
bool IsPrevBalanceMarketKind(int iMarketKind);
// The previous settlement for those kinds (CIoViewBase::GetMerchKind), else the previous close.
float ReferencePrice(CMerch* pMerch, const CRealtimePrice& Price);

// An order count for a field of width 2 or 3: a negative count is 0; 0 gives five (width 2) or seven
// (width 3) blanks; otherwise the digits after 2 × (width − digits) + 1 blanks.
CString FormatOrderCount(int iCount, int iWidth);
// The mark after a trade's time, by the tick's trade type: 1 "X", 2 "D", 3 "*", 4 "M", 6 "Y", 7 "P",
// 8 "U", any other a blank.
CString GetTradeTypeMark(int iTradeType);

// The change of the latest price against the reference, signed, with the price decimals; "-" while either
// price is 0 (without a reference there is no change to show).
CString ChangeText(float fLatest, float fReference, int iDecimals);
// The change in percent with "%": empty without a reference, "-" without a latest price.
CString ChangePercentText(float fLatest, float fReference, int iDecimals);
// The price steps at the best bid (buy side: a price on a band's upper bound takes that band's step) and the
// best ask (sell side: the next band's) as "%g/%g"; "-" unless both are known.
CString SpreadText(CViewData* pViewData, CMerch* pMerch, const CRealtimePrice& Price);

// Indices into the merchandise's tick array of the newest ticks (at most iMax) that lie inside the trading
// day the server time belongs to (from its initialisation to its end), oldest first. Empty without ticks,
// without a market or without trading days.
std::vector<int> LatestDayTicks(CMerch* pMerch, CGmtTime tServer, int iMax);

// The code as the compact page shows it: leading "0" characters removed.
CString CodeWithoutLeadingZeros(const CString& StrCode);

}  // namespace quotepage

class CTick;
// The mark after a latest trade's time on the grid quote page: by the trade type 1 "X", 2 "D", 3 "*", 4 "M",
// 6 "Y", 7 "P", 8 "U"; any other type by the direction, 1 (active sell) "B", 2 (active buy) "A", else a
// blank; empty without a tick.
CString TradeKindText(const CTick* pTick);

// The quote pages' command that switches the broker queues between names and numbers (the main frame
// handles it).
constexpr unsigned KQuoteCmdShowBrokerNames = 46963;
// A quote page whose broker queues show broker numbers (names as tips) or names (numbers as tips); the main
// frame's command 46963 switches the active one and is greyed while the active view is none.
class IBrokerNameView
{
public:
  virtual ~IBrokerNameView() = default;
  virtual BOOL IsShowBrokerNumbers() const = 0;
  virtual void ToggleBrokerNames() = 0;
};

// Menu 565, the quote pages' popup; registered once per process.
void RegisterMenuResource565();
class CMenu;
// The items menu 565 and the time-and-sales list's menu 563 begin with: the split sub-menu "切割(&S)", delete,
// copy and paste, zoom and find, with their separators.
void AppendQuoteMenuHead(CMenu& popup);
