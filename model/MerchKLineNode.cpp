#include "model/MerchKLineNode.h"

#include "model/KLineSearch.h"
#include "model/TradeTime.h"
#include "model/detail/SortedMerge.h"

namespace {

struct KLineMergeOps
{
  const CGmtTime& Key(const CKLine& k) const { return k.m_TimeCurrent; }
  void CoveredRange(const CKLine* bars, int count, CGmtTime first, CGmtTime last, int& c, int& d) const
  {
    c = FindKLineAtOrAfter(bars, count, first);
    d = FindKLineAtOrBefore(bars, count, last);
  }
  bool Same(const CKLine& a, const CKLine& b) const { return a.IsEqual(b); }
};

// Highest and lowest price consistent with each other and with the open and the latest price.
bool IsConsistent(const CRealtimePrice& q)
{
  return q.m_fPriceHigh >= q.m_fPriceNew && q.m_fPriceHigh >= q.m_fPriceOpen && q.m_fPriceHigh >= q.m_fPriceLow &&
         q.m_fPriceLow <= q.m_fPriceOpen && q.m_fPriceLow <= q.m_fPriceNew;
}

int MinutesOf(E_KLineTypeBase kind)
{
  switch (kind) {
    case EKTBMinute: return 1;
    case EKTBMinute5: return 5;
    case EKTBHour: return 60;
    default: return 0;
  }
}

// The average a bar of the current day takes from a quote: the settlement where the quote carries one (the
// futures' bars hold it there), else the day's average price so far, which is what the servers' minute and
// day bars hold for merchandise without a settlement. Zero only when the quote has neither (taking the
// settlement alone, every live bar of a share would show an average of 0: a plainly wrong figure).
float QuoteBarAverage(const CRealtimePrice& q) { return q.m_fPriceSettle != 0 ? q.m_fPriceSettle : q.m_fPriceAvg; }

// Adds one trade's volume and amount to the current bar and follows the close. A bar longer than the day (a
// month) keeps its own average unless the quote brings a settlement: the day's average is not the month's (and the
// settlement of a share is 0, which would leave the month bar an average of 0: a plainly wrong figure).
void ExtendBar(CKLine& bar, const CRealtimePrice& q, float tradeVolume, bool longerThanDay)
{
  bar.m_fPriceClose = q.m_fPriceNew;
  if (!longerThanDay || q.m_fPriceSettle != 0) bar.m_fPriceAvg = QuoteBarAverage(q);
  if (bar.m_fPriceClose > bar.m_fPriceHigh) bar.m_fPriceHigh = bar.m_fPriceClose;
  if (bar.m_fPriceClose < bar.m_fPriceLow) bar.m_fPriceLow = bar.m_fPriceClose;
  bar.m_fVolume += tradeVolume;
  bar.m_fAmount += tradeVolume * q.m_fPriceNew;
}

// A day-long bar taken whole from the quote.
CKLine DayBarFromQuote(CGmtTime date, const CRealtimePrice& q)
{
  CKLine bar;
  bar.m_TimeCurrent = date;
  bar.m_fPriceOpen = q.m_fPriceOpen;
  bar.m_fPriceClose = q.m_fPriceNew;
  bar.m_fPriceHigh = q.m_fPriceHigh;
  bar.m_fPriceLow = q.m_fPriceLow;
  bar.m_fPriceAvg = QuoteBarAverage(q);
  bar.m_fHold = q.m_fHold;
  bar.m_fVolume = q.m_fVolumeTotal;
  bar.m_fAmount = q.m_fAmount;
  return bar;
}

CGmtTime DateOf(CGmtTime t)
{
  TruncateToDay(t);
  return t;
}

}  // namespace

bool CMerchKLineNode::MergeKLines(const CMerchKLineNode& answer)
{
  if (answer.m_eKLineTypeBase != m_eKLineTypeBase) return false;
  m_iRespFlag = answer.m_iRespFlag;
  return model::detail::MergeSorted(m_aKLines, answer.m_aKLines.GetData(), (int)answer.m_aKLines.GetSize(),
                                    KLineMergeOps());
}

float CMerchKLineNode::TakeTradeVolume(const CRealtimePrice& q)
{
  // The quote repeats the latest trade's volume until the next trade; only a rise of the day's total
  // volume shows that a new trade happened. A total that fell belongs to a new day; a total of 0 means
  // the market sends none, and then every quote counts. (Adding the current volume of every quote would count
  // a trade once per quote that repeats it: a plainly wrong volume.)
  const float total = q.m_fVolumeTotal;
  const bool newTrade = m_fLastVolumeTotal < 0 || total == 0 || total != m_fLastVolumeTotal;
  m_fLastVolumeTotal = total;
  return newTrade ? q.m_fVolumeCur : 0.0f;
}

bool CMerchKLineNode::UpdateByRealtimePrice(int timeInit, const COpenCloseTimeArray& sessions, const CRealtimePrice& q)
{
  if (!IsConsistent(q)) return false;
  const CGmtTime t = q.m_TimeCurrent.m_Time;
  const int count = (int)m_aKLines.GetSize();

  switch (m_eKLineTypeBase) {
    case EKTBMinute:
    case EKTBMinute5:
    case EKTBHour: {
      if (q.m_iStatus == 0) return false;
      CGmtTime barStart, barEnd;
      if (!GetMinuteBarBounds(timeInit, sessions, t, MinutesOf(m_eKLineTypeBase), barStart, barEnd)) return false;
      if (count > 0) {
        const CGmtTime lastTime = m_aKLines[count - 1].m_TimeCurrent;
        if (lastTime >= barStart && lastTime <= barEnd) {
          ExtendBar(m_aKLines[count - 1], q, TakeTradeVolume(q), false);
          break;
        }
        if (!(lastTime < t)) return false;
      }
      CKLine bar;
      bar.m_TimeCurrent = barStart;
      TruncateToMinute(bar.m_TimeCurrent);
      bar.m_fPriceOpen = bar.m_fPriceClose = bar.m_fPriceHigh = bar.m_fPriceLow = q.m_fPriceNew;
      bar.m_fPriceAvg = QuoteBarAverage(q);
      bar.m_fHold = q.m_fHold;
      bar.m_fVolume = TakeTradeVolume(q);
      bar.m_fAmount = bar.m_fVolume * q.m_fPriceNew;
      m_aKLines.Add(bar);
      break;
    }
    case EKTBDay: {
      CGmtTime dayStart, dayEnd, open, close;
      if (!GetTradeDayWindow(timeInit, sessions, t, dayStart, dayEnd, open, close)) return false;
      const CGmtTime date = DateOf(close);
      if (count > 0 && IsSameDay(m_aKLines[count - 1].m_TimeCurrent, close)) {
        m_aKLines[count - 1] = DayBarFromQuote(date, q);
      } else if (count == 0 || m_aKLines[count - 1].m_TimeCurrent < t) {
        m_aKLines.Add(DayBarFromQuote(date, q));
      } else {
        return false;
      }
      break;
    }
    case EKTBMonth: {
      if (q.m_iStatus == 0) return true;  // nothing traded: the month bar stands as it is
      CGmtTime dayStart, dayEnd, open, close;
      if (!GetTradeDayWindow(timeInit, sessions, t, dayStart, dayEnd, open, close)) return false;
      if (count > 0 && IsSameMonth(m_aKLines[count - 1].m_TimeCurrent, close)) {
        ExtendBar(m_aKLines[count - 1], q, TakeTradeVolume(q), true);
      } else if (count == 0 || m_aKLines[count - 1].m_TimeCurrent < t) {
        TakeTradeVolume(q);  // the bar takes the day's totals; later quotes add their trades
        m_aKLines.Add(DayBarFromQuote(DateOf(close), q));
      } else {
        return false;
      }
      break;
    }
    default:
      return false;
  }
  model::detail::KeepNewest(m_aKLines, kMaxKLines);
  return true;
}
