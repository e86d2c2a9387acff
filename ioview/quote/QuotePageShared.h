#pragma once
// What the single-merchandise quote pages share: the reference-price rule, the texts of order counts,
// changes, spreads and trade marks, and the choice of the latest trades of the trading day.
//
// Stateless; UI thread (they read the hub's model).

#include <functional>
#include <vector>

#include "model/GmtTime.h"
#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CGridCtrl;
class CMerch;
class CMmiCommBase;
struct T_BrokerNode;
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
// How many characters of a free text go into its first cell (the rest goes into the second): all of a text
// shorter than 20 characters, else its first 19.
int FreeTextFirstPart(const CString& StrText);

// The mark after a trade's time, by the tick's trade type: 1 "X", 2 "D", 3 "*", 4 "M", 6 "Y", 7 "P",
// 8 "U", any other a blank.
CString GetTradeTypeMark(int iTradeType);

// The change of the latest price against the reference, signed, with the price decimals; "-" while either
// price is 0 (the latest price shown as its own change, or a fall to 0, would be plainly wrong figures).
CString ChangeText(float fLatest, float fReference, int iDecimals);
// The change in percent with "%": empty without a reference or without a latest price (no fall of 100 %
// before the first trade).
CString ChangePercentText(float fLatest, float fReference, int iDecimals);
// The price steps at the best bid (buy side: a price on a band's upper bound takes that band's step) and the
// best ask (sell side: the next band's) as "%g/%g"; "-" unless both are known.
CString SpreadText(CViewData* pViewData, CMerch* pMerch, const CRealtimePrice& Price);
// The same two steps, 0 where a step is not known (no hub, no table, a price outside it).
void SpreadSteps(CViewData* pViewData, CMerch* pMerch, const CRealtimePrice& Price, float& fBuy, float& fSell);

// The latest trades of a quote page, as indices into the merchandise's tick array, oldest first. A tick's day is
// its day of the month on the market's clock, compared with that of the market's recent trading day for the
// server time. Empty without ticks, without a market or without trading days.
//
// LatestTicksOfDay: from the newest tick back while the ticks are of the trading day's day, at most iMax; the
// day is that of the trading day's last close (bDayOfClose) or of its initialisation. Without bTestFirst the
// list's first tick is taken without the test when the walk reaches it (a list of iMax ticks or fewer).
std::vector<int> LatestTicksOfDay(CMerch* pMerch, CGmtTime tServer, int iMax, bool bDayOfClose, bool bTestFirst);
// LatestTicksFromDay: newer ticks of another day than the trading day's initialisation are passed over; the first
// one of that day and the ticks before it, at most iMax, are taken whatever their day.
std::vector<int> LatestTicksFromDay(CMerch* pMerch, CGmtTime tServer, int iMax);

// The code as the compact page shows it: leading "0" characters removed.
CString CodeWithoutLeadingZeros(const CString& StrCode);

// The text and tip of a broker-queue entry: a level marker "-Ns" (buy side) or "+Ns"; a broker its "%04d" number
// or its name from the hub's broker records (empty when unknown), the other one as the tip. True for a broker.
bool BrokerQueueTexts(CViewData* pViewData, const T_BrokerNode& Node, bool bBuySide, bool bShowNumbers, CString& StrText,
                      CString& StrTip);

// The requests a quote page sends for its merchandise, each through send: the price, the ten trades before the
// server time, the market's spread table, then (bFull) level 2, the finance file, the linked merchandise, the
// odd lots, the free text and the summary, and last the market's brokers. The compact page leaves out the
// level 2, link, odd-lot, free-text and summary requests and asks for the finance file alone.
void SendQuotePageRequests(CMerch* pMerch, CGmtTime tServer, bool bFull,
                           const std::function<void(CMmiCommBase&)>& send);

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
class CWnd;
// Menu 565 tracked at a screen point for pOwner (the main frame, which handles its commands; nothing without
// one), after adjust has had the popup.
void TrackQuoteMenu(CWnd* pOwner, CPoint ptScreen, const std::function<void(CMenu&)>& adjust);
// Checks "显示经纪名称(&K)" (46963) while the broker queues show names.
void CheckBrokerNamesItem(CMenu& popup, BOOL bShowBrokerNumbers);
