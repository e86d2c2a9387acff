/*
 * Converts interval kinds, times, bars and ticks into the captions, request parameters and records
 * that charts work with, and adds search, axis, redraw and arrow helpers. One table indexed by
 * interval kind drives the captions and the request parameters, while the time texts pick their
 * format by whether the kind is a minute or a day kind. Bars and ticks are identified by their
 * time in whole seconds: the record converters carry it as the node's id and the binary searches
 * compare it, so searched arrays must be in ascending time order. Between calls only the debug
 * counter and the two arrow pictures are kept here.
 */
#include "ioview/IoViewShare.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <atomic>
#include <cmath>
#include <cstdlib>

#include "common/Language.h"
#include "model/MmiCommQuote.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Wnd.h"

namespace {

// One interval kind: its caption and how its bars are made from a requested base. Multiple counts
// bars of the base, so the 30 minute row asks for 5 minute bars and joins 6 of them, and the
// quarter row joins 3 month bars.
struct T_IntervalRow
{
  const wchar_t* Key;
  const wchar_t* Default;
  // A bit value handed out by GetTimeIntervalFlag, which answers 0x1 for a kind outside the table.
  int Flag;
  // Itself an interval kind, that is, a row index of this same table: moving a row means
  // correcting the numbers that point at it.
  int BuiltFrom;
  E_KLineTypeBase Base;
  int Multiple;
};
// Looked up by kind without any search, so the rows must stay in the order of the enum. The two
// captions with %d belong to the user-defined kinds and are used as format strings, so a
// translation has to keep exactly one %d.
const T_IntervalRow kIntervals[ENTICount] = {
    {L"IoViewShare_420_0", L"1分钟", 0x1, 0, EKTBMinute, 1},
    {L"IoViewShare_423_0", L"日线", 0x2, 1, EKTBDay, 1},
    {L"IoViewShare_426_0", L"5分钟", 0x4, 2, EKTBMinute5, 1},
    {L"IoViewShare_429_0", L"10分钟", 0x8, 2, EKTBMinute5, 2},
    {L"IoViewShare_432_0", L"15分钟", 0x8, 2, EKTBMinute5, 3},
    {L"IoViewShare_435_0", L"30分钟", 0x10, 2, EKTBMinute5, 6},
    {L"IoViewShare_438_0", L"60分钟", 0x20, 6, EKTBHour, 1},
    {L"IoViewShare_441_0", L"%d分钟", 0x40, 0, EKTBMinute, 1},
    {L"IoViewShare_444_0", L"%d日", 0x80, 1, EKTBDay, 1},
    {L"IoViewShare_447_0", L"周线", 0x100, 1, EKTBDay, 6},
    {L"IoViewShare_450_0", L"月线", 0x200, 10, EKTBMonth, 1},
    {L"IoViewShare_453_0", L"季线", 0x400, 10, EKTBMonth, 3},
    {L"IoViewShare_456_0", L"年线", 0x1000, 10, EKTBMonth, 12},
};

struct T_WeekDayText
{
  const wchar_t* Key;
  const wchar_t* Default;
};
// Sunday comes first, to match a day of week that counts from 1 for Sunday.
const T_WeekDayText kWeekDays[7] = {
    {L"IoViewShare_479_0", L"日"}, {L"IoViewShare_481_0", L"一"}, {L"IoViewShare_483_0", L"二"},
    {L"IoViewShare_485_0", L"三"}, {L"IoViewShare_487_0", L"四"}, {L"IoViewShare_489_0", L"五"},
    {L"IoViewShare_491_0", L"六"},
};

// Both tests rely on the enum's order: a kind inserted between the range ends joins that group and
// takes over its time format.
bool IsDayKind(int kind) { return kind == ENTIDay || (kind >= ENTIDayUser && kind <= ENTIYear); }
bool IsMinuteKind(int kind) { return kind == ENTIMinute || (kind >= ENTIMinute5 && kind <= ENTIMinuteUser); }

// Milliseconds are dropped, so ticks within one second compare as equal in the searches.
int64_t TickSeconds(const CTick& tick) { return tick.m_TimeCurrent.m_Time.GetTime(); }
int64_t KLineSeconds(const CKLine& kline) { return kline.m_TimeCurrent.GetTime(); }

// Binary search over times in ascending order; an empty array gives hi = -1 and so the result -1.
// Where several records share the second, the index returned is the one the halving meets first,
// not necessarily the first of them.
template <class Array, class Seconds>
int FindExact(const Array& a, int64_t seconds, Seconds secondsOf)
{
  int lo = 0, hi = a.GetSize() - 1;
  while (lo <= hi)
  {
    const int mid = lo + (hi - lo) / 2;
    const int64_t t = secondsOf(a[mid]);
    if (t == seconds) return mid;
    if (t < seconds)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return -1;
}

// The same halving, but remembering the closest record probed. The neighbours on both sides of the
// wanted time are always among the probes, so the best of them is the nearest overall. With times
// 10, 20, 40 and a wanted 28, it probes 20 (difference 8), then 40 (difference 12), and returns
// index 1. Only an empty array gives -1.
template <class Array, class Seconds>
int FindNearest(const Array& a, int64_t seconds, Seconds secondsOf)
{
  const int n = a.GetSize();
  if (n <= 0) return -1;
  if (n == 1) return 0;
  int lo = 0, hi = n - 1, best = -1;
  int64_t bestDiff = 0;
  while (lo <= hi)
  {
    const int mid = lo + (hi - lo) / 2;
    const int64_t t = secondsOf(a[mid]);
    if (t == seconds) return mid;
    const int64_t diff = t > seconds ? t - seconds : seconds - t;
    // The strict comparison keeps the earlier probe on a tie, so of two equally near records
    // either side can win, depending on the array's length.
    if (best < 0 || diff < bestDiff)
    {
      best = mid;
      bestDiff = diff;
    }
    if (t < seconds)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return best;
}

// The two arrows: a picture and its mask (white outside the arrow), drawn once.
struct T_Arrow
{
  CBitmap image;
  CBitmap mask;
};

// Draws the same outline for the picture and the mask, so that they cover the same pixels; only
// the colours differ.
void DrawArrowShape(QImage& image, bool down, const QColor& fill, const QColor& background)
{
  image.fill(background);
  QPainter p(&image);
  // Smoothed edges would hold mixed colours, which the AND and OR steps of DrawUpDownArrow would
  // turn into a fringe around the arrow.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  const double w = KArrowWidth, h = KArrowHeight;
  // A head of half the height and a shaft of a third of the width.
  QPolygonF shape;
  // y grows downwards, so the tip at y = 0 points up; the other branch mirrors the points top to
  // bottom.
  if (!down)
    shape << QPointF(w / 2, 0) << QPointF(w, h / 2) << QPointF(w * 2 / 3, h / 2) << QPointF(w * 2 / 3, h)
          << QPointF(w / 3, h) << QPointF(w / 3, h / 2) << QPointF(0, h / 2);
  else
    shape << QPointF(w / 2, h) << QPointF(w, h / 2) << QPointF(w * 2 / 3, h / 2) << QPointF(w * 2 / 3, 0)
          << QPointF(w / 3, 0) << QPointF(w / 3, h / 2) << QPointF(0, h / 2);
  p.drawPolygon(shape);
}

T_Arrow* MakeArrow(bool down)
{
  auto* arrow = new T_Arrow;
  QImage picture(KArrowWidth, KArrowHeight, QImage::Format_RGB32);
  // The background must be black: OR-ing black leaves the target's pixels as they are.
  DrawArrowShape(picture, down, down ? QColor(0, 160, 0) : QColor(230, 0, 0), Qt::black);
  QImage mask(KArrowWidth, KArrowHeight, QImage::Format_RGB32);
  DrawArrowShape(mask, down, Qt::black, Qt::white);
  arrow->image.CreateFromImage(picture);
  arrow->mask.CreateFromImage(mask);
  return arrow;
}

// Kept for the life of the program (like pictures loaded from resources).
T_Arrow* Arrow(int kind)
{
  // Built on the first call rather than at program start, and both arrows at once, whichever kind
  // is asked for.
  static T_Arrow* const up = MakeArrow(false);
  static T_Arrow* const down = MakeArrow(true);
  // Kind 1 is the down arrow; any other value gives the up arrow.
  return kind == 1 ? down : up;
}

}  // namespace

// ---- interval kinds ----

int GetTimeIntervalFlag(int iKind) { return iKind >= 0 && iKind < ENTICount ? kIntervals[iKind].Flag : 0x1; }

CString TimeInterval2String(int iKind, int iUserMinutes, int iUserDays)
{
  if (iKind < 0 || iKind >= ENTICount) return CString();
  const CString text = CLanguage::Instance()->GetText(kIntervals[iKind].Key, kIntervals[iKind].Default);
  if (iKind == ENTIMinuteUser) return CString::Formatted(text.GetString(), iUserMinutes);
  if (iKind == ENTIDayUser) return CString::Formatted(text.GetString(), iUserDays);
  return text;
}

// Finds which bars to request and how many of them make one bar of the kind. On false the three
// outputs are left untouched, so the caller must check the result first.
bool GetTimeIntervalInfo(int iUserMinutes, int iUserDays, int iKind, int& iBuiltFromKind,
                         E_KLineTypeBase& eRequestBase, int& iMultiple)
{
  if (iKind < 0 || iKind >= ENTICount) return false;
  if (iKind == ENTIMinuteUser)
  {
    if (iUserMinutes <= 0) return false;
    // User minutes take the coarsest base that divides them, to need the fewest bars: 120 becomes
    // 2 hour bars, 45 becomes 9 five minute bars, 7 stays 7 minute bars. The test for 60 must come
    // first, since its multiples also divide by 5.
    if (iUserMinutes % 60 == 0)
    {
      iBuiltFromKind = ENTIMinute60;
      eRequestBase = EKTBHour;
      iMultiple = iUserMinutes / 60;
    }
    else if (iUserMinutes % 5 == 0)
    {
      iBuiltFromKind = ENTIMinute5;
      eRequestBase = EKTBMinute5;
      iMultiple = iUserMinutes / 5;
    }
    else
    {
      iBuiltFromKind = ENTIMinute;
      eRequestBase = EKTBMinute;
      iMultiple = iUserMinutes;
    }
    return true;
  }
  if (iKind == ENTIDayUser && iUserDays <= 0) return false;
  iBuiltFromKind = kIntervals[iKind].BuiltFrom;
  eRequestBase = kIntervals[iKind].Base;
  iMultiple = iKind == ENTIDayUser ? iUserDays : kIntervals[iKind].Multiple;
  return true;
}

CString GetKLineTypeBaseName(int iRequestBase)
{
  // Indexed by the numeric value of the base; the bound 5 below is the length of this list and
  // must change with it.
  static const wchar_t* const names[] = {L"EKTBMinute", L"EKTBDay", L"EKTB5Min", L"EKTBHour", L"EKTBMonth"};
  return iRequestBase >= 0 && iRequestBase < 5 ? CString(names[iRequestBase]) : CString();
}

// ---- time texts ----

CString GetWeekDayString(CGmtTime time)
{
  if (time.GetTime() < 0) return CString();
  const T_WeekDayText& day = kWeekDays[time.GetDayOfWeek() - 1];
  return CLanguage::Instance()->GetText(day.Key, day.Default);
}

// The texts read the model's clock (CGmtTime's fields): read through the machine's zone, every date and clock
// of a bar would be shifted by the zone's offset.
void Time2String(CGmtTime time, int iKind, CString& StrDate, CString& StrClock, bool bSeconds)
{
  // The dashes remain when the time is zero or negative, or when the kind is neither a day nor a
  // minute kind.
  StrDate = L"-";
  StrClock = L"-";
  if (time.GetTime() <= 0) return;
  const CString week = GetWeekDayString(time);
  if (IsDayKind(iKind))
  {
    // For day kinds the two outputs shift: StrDate holds only the year, and StrClock holds month,
    // day and weekday instead of a clock.
    StrDate.Format(L"%04d", time.GetYear());
    StrClock.Format(L"%02d/%02d/%s", time.GetMonth(), time.GetDay(), week);
  }
  else if (IsMinuteKind(iKind))
  {
    StrDate.Format(L"%02d/%02d/%s", time.GetMonth(), time.GetDay(), week);
    if (bSeconds)
      StrClock.Format(L"%02d:%02d:%02d", time.GetHour(), time.GetMinute(), time.GetSecond());
    else
      StrClock.Format(L"%02d:%02d", time.GetHour(), time.GetMinute());
  }
}

CString Time2AxisString(CGmtTime time, int iKind, bool bDetailed, bool bSundayFirst)
{
  if (time.GetTime() <= 0) return CString();
  const int y = time.GetYear(), m = time.GetMonth(), d = time.GetDay();
  if (IsMinuteKind(iKind))
    return bDetailed ? CString::Formatted(L"%d/%d %d:%02d", m, d, time.GetHour(), time.GetMinute())
                     : CString::Formatted(L"%d:%02d", time.GetHour(), time.GetMinute());
  switch (iKind)
  {
    case ENTIDay:
    {
      if (!bDetailed) return CString::Formatted(L"%d/%d", m, d);
      const int sundayFirst = time.GetDayOfWeek();  // 1 Sunday .. 7 Saturday
      // With Monday first, Sunday moves from 1 to 7 and the other days drop by one, so Monday goes
      // from 2 to 1.
      const int weekday = bSundayFirst ? sundayFirst : (sundayFirst == 1 ? 7 : sundayFirst - 1);
      return CString::Formatted(L"%d/%d/%d/%d", y, m, d, weekday);
    }
    case ENTIDayUser:
    case ENTIWeek: return bDetailed ? CString::Formatted(L"%d/%d/%d", y, m, d) : CString::Formatted(L"%d/%d", m, d);
    case ENTIMonth:
    case ENTIQuarter: return bDetailed ? CString::Formatted(L"%d/%d/%d", y, m, d) : CString::Formatted(L"%d/%d", y, m);
    case ENTIYear: return bDetailed ? CString::Formatted(L"%d/%d/%d", y, m, d) : CString::Formatted(L"%d", y);
    default: return CString();
  }
}

CString Time2AxisLabel(CGmtTime time, CGmtTime previous, int iKind)
{
  // A previous time of 0 stands for no earlier label, as at the first one on the axis.
  const bool hasPrevious = previous.GetTime() != 0;
  if (IsMinuteKind(iKind))
  {
    if (!hasPrevious || time.GetDay() == previous.GetDay())
      return CString::Formatted(L"%02d:%02d", time.GetHour(), time.GetMinute());
    return CString::Formatted(L"%04d/%02d", time.GetMonth(), time.GetDay());
  }
  switch (iKind)
  {
    case ENTIDay:
    case ENTIDayUser:
    case ENTIWeek:
      if (!hasPrevious) return CString::Formatted(L"%02d", time.GetMonth());
      // The year is compared before the month, because a new year usually brings a new month too
      // and would otherwise get only the month's number.
      if (time.GetYear() != previous.GetYear())
        return CString::Formatted(L"%02d/%d/%d", time.GetYear(), time.GetMonth(), time.GetDay());
      if (time.GetMonth() != previous.GetMonth()) return CString::Formatted(L"%02d", time.GetMonth());
      // Within the same month the label is empty, so the axis shows text only where the month
      // changes.
      return CString();
    case ENTIMonth:
    case ENTIQuarter:
      if (hasPrevious && time.GetYear() == previous.GetYear()) return CString();
      return CString::Formatted(L"%04d", time.GetYear());
    case ENTIYear: return CString::Formatted(L"%04d", time.GetYear());
    default: return CString();
  }
}

void SetToDayEnd(CGmtTime& time)
{
  time = CGmtTime(time.GetYear(), time.GetMonth(), time.GetDay(), 23, 59, 59);
}

// ---- records ----

void KLine2NodeData(const CKLine& kline, CNodeData& node)
{
  node.m_iID = kline.m_TimeCurrent.GetTime();
  node.m_fOpen = kline.m_fPriceOpen;
  node.m_fClose = kline.m_fPriceClose;
  node.m_fHigh = kline.m_fPriceHigh;
  node.m_fLow = kline.m_fPriceLow;
  node.m_fAvg = kline.m_fPriceAvg;
  node.m_fVolume = kline.m_fVolume;
  node.m_fAmount = kline.m_fAmount;
  node.m_fHold = kline.m_fHold;
}

// The bar's m_sExtra1 and m_sExtra2 are not written, so a reused bar keeps its old values there.
void NodeData2KLine(const CNodeData& node, CKLine& kline)
{
  kline.m_TimeCurrent = CGmtTime(node.m_iID);
  kline.m_fPriceOpen = node.m_fOpen;
  kline.m_fPriceClose = node.m_fClose;
  kline.m_fPriceAvg = node.m_fAvg;
  kline.m_fPriceHigh = node.m_fHigh;
  kline.m_fPriceLow = node.m_fLow;
  kline.m_fVolume = node.m_fVolume;
  kline.m_fAmount = node.m_fAmount;
  kline.m_fHold = node.m_fHold;
}

void Tick2NodeData(const CTick& tick, CNodeData& node)
{
  node.m_iID = TickSeconds(tick);
  // A single trade has one price, which serves as open, close, high, low and average; the amount
  // is price times volume, so 12.5 at 200 gives 2500.
  node.m_fOpen = node.m_fClose = node.m_fHigh = node.m_fLow = node.m_fAvg = tick.m_fPrice;
  node.m_fVolume = tick.m_fVolume;
  node.m_fAmount = tick.m_fPrice * tick.m_fVolume;
  node.m_fHold = tick.m_fHold;
}

// The close stands for the whole bar; the flag is cleared and the trade kind is left as it was in
// the tick.
void KLine2Tick(const CKLine& kline, CTick& tick)
{
  tick.m_iFlag = 0;
  tick.m_TimeCurrent = CMsTime(kline.m_TimeCurrent);
  tick.m_fPrice = kline.m_fPriceClose;
  tick.m_fVolume = kline.m_fVolume;
  tick.m_fHold = kline.m_fHold;
}

void Tick2KLine(const CTick& tick, CKLine& kline)
{
  kline.m_TimeCurrent = tick.m_TimeCurrent.m_Time;
  kline.m_fPriceOpen = kline.m_fPriceClose = kline.m_fPriceAvg = kline.m_fPriceHigh = kline.m_fPriceLow =
      tick.m_fPrice;
  kline.m_fVolume = tick.m_fVolume;
  kline.m_fAmount = tick.m_fPrice * tick.m_fVolume;
  kline.m_fHold = tick.m_fHold;
  // Only the low 16 bits survive, stored as a signed number: 0x8001 reads back as -32767, so a
  // reader has to cast to uint16_t to get the bits again. KLine2Tick does not restore them.
  kline.m_sExtra1 = (int16_t)(uint16_t)(tick.m_iFlag & 0xFFFF);
  kline.m_sExtra2 = (int16_t)(uint16_t)(tick.m_iTradeKind & 0xFFFF);
}

void NodeData2Tick(const CNodeData& node, CTick& tick)
{
  tick.m_iFlag = 0;
  tick.m_TimeCurrent = CMsTime(CGmtTime(node.m_iID));
  tick.m_fPrice = node.m_fClose;
  tick.m_fVolume = node.m_fVolume;
  tick.m_fHold = node.m_fHold;
}

int FindKLineByTime(const CArray<CKLine, const CKLine&>& aKLines, int64_t lSeconds)
{
  return FindExact(aKLines, lSeconds, KLineSeconds);
}

int FindTickByTime(const CArray<CTick, const CTick&>& aTicks, int64_t lSeconds)
{
  return FindExact(aTicks, lSeconds, TickSeconds);
}

int FindNearestKLine(const CArray<CKLine, const CKLine&>& aKLines, int64_t lSeconds)
{
  return FindNearest(aKLines, lSeconds, KLineSeconds);
}

int FindNearestTick(const CArray<CTick, const CTick&>& aTicks, int64_t lSeconds)
{
  return FindNearest(aTicks, lSeconds, TickSeconds);
}

// ---- tracing and axes ----

CString DescribeKLineRequest(const CMmiReqMerchKLine& req)
{
  // A start time of zero or less gives an empty text here, so the description then shows nothing
  // after the equals sign.
  const CString start = Time2AxisString(req.m_TimeStart, ENTIMinute, true, true);
  switch (req.m_eReqType)
  {
    case ERTTimeRange:
      return CString::Formatted(L" RequestKLine MerchCode=%s MarketId=%d TypeBase=%d TimeStart=%s TimeEnd=%s",
                                req.m_StrCode, req.m_iMarketId, (int)req.m_eKLineTypeBase, start,
                                Time2AxisString(req.m_TimeEnd, ENTIMinute, true, true));
    case ERTCountBefore:
      return CString::Formatted(L" RequestKLine MerchCode=%s MarketId=%d TypeBase=%d TimeSpecify=%s FrontCount=%d",
                                req.m_StrCode, req.m_iMarketId, (int)req.m_eKLineTypeBase, start, req.m_iCount);
    case ERTCountAfter:
      return CString::Formatted(L" RequestKLine MerchCode=%s MarketId=%d TypeBase=%d TimeSpecify=%s Count=%d",
                                req.m_StrCode, req.m_iMarketId, (int)req.m_eKLineTypeBase, start, req.m_iCount);
    default: return CString();
  }
}

CString DescribeTimeSalesRequest(const CMmiReqMerchTimeSales& req)
{
  const CString start = Time2AxisString(req.m_TimeStart, ENTIMinute, true, true);
  switch (req.m_eReqType)
  {
    case ERTTimeRange:
      return CString::Formatted(L"RequestTimeSales MerchCode=%s MarketId=%d TimeStart=%s TimeEnd=%s", req.m_StrCode,
                                req.m_iMarketId, start, Time2AxisString(req.m_TimeEnd, ENTIMinute, true, true));
    case ERTCountBefore:
      return CString::Formatted(L"RequestTimeSales MerchCode=%s MarketId=%d TimeSpecify=%s FrontCount=%d",
                                req.m_StrCode, req.m_iMarketId, start, req.m_iCount);
    case ERTCountAfter:
      return CString::Formatted(L"RequestTimeSales MerchCode=%s MarketId=%d TimeSpecify=%s Count=%d", req.m_StrCode,
                                req.m_iMarketId, start, req.m_iCount);
    default: return CString();
  }
}

int ShowDebugCounter(const CString& StrName, CWnd* pTitleWnd)
{
  // One counter for all names and windows, raised even without a window. The title uses the local
  // copy, so it shows this call's number even if another thread counts on meanwhile.
  static std::atomic<int> counter{0};
  const int count = ++counter;
  if (pTitleWnd && pTitleWnd->GetSafeHwnd())
    pTitleWnd->SetWindowText(CString::Formatted(L"%s=%d", StrName, count).GetString());
  return count;
}

// Picks round axis values strictly below fMax. The raw step is scaled to between 1 and 10, rounded
// up to a whole digit and scaled back: 470 becomes 500, 0.24 becomes 0.3. For 12 to 57 with at
// most 5 values the step is 9.4, rounded to 10, which gives 20, 30, 40, 50 from the minimum.
std::vector<float> CalcAxisSteps(float fMin, float fMax, int iMaxCount, bool bFromMin)
{
  std::vector<float> values;
  // Written as a negated comparison so that a NaN bound is refused together with an empty or
  // reversed range.
  if (!(fMin < fMax) || iMaxCount < 1) return values;
  double step = ((double)fMax - (double)fMin) / iMaxCount;
  if (step > 1)
  {
    int n = 0;
    while (step > 10)
    {
      step /= 10;
      ++n;
    }
    step = std::ceil(step);
    while (n-- > 0) step *= 10;
  }
  else
  {
    int n = 0;
    while (step < 1)
    {
      step *= 10;
      ++n;
    }
    step = std::ceil(step);
    while (n-- > 0) step /= 10;
  }
  // The bound reduced by whole steps until it is not above one step.
  auto reduced = [step](double bound) { return bound > step ? bound - std::ceil((bound - step) / step) * step : bound; };
  if (bFromMin)
  {
    // Subtracting the reduced bound lands on a multiple of the step: 12 reduces to 2, and 12 - 2 +
    // 10 starts at 20. A minimum of 20 reduces to 10 and is itself the first value.
    for (double v = (double)fMin - reduced(fMin) + step; v < fMax && (int)values.size() < iMaxCount; v += step)
      values.push_back((float)v);
  }
  else
  {
    for (double v = (double)fMax - reduced(fMax); v > fMin && (int)values.size() < iMaxCount; v -= step)
      values.push_back((float)v);
  }
  if (fMin < 0)
  {
    // Counted from a negative minimum, the values begin at one step above zero, and the mirror
    // adds zero and the negative side: -50 to 50 with 5 gives 20, 40 and then -40, -20, 0, 20, 40.
    // The limit iMaxCount applies before mirroring, so the result can be longer.
    std::vector<float> mirrored;
    mirrored.reserve(values.size() * 2 + 1);
    for (auto it = values.rbegin(); it != values.rend(); ++it) mirrored.push_back(-*it);
    mirrored.push_back(0.0f);
    mirrored.insert(mirrored.end(), values.begin(), values.end());
    values.swap(mirrored);
  }
  return values;
}

// ---- redraw ----

CRedrawLock::CRedrawLock(CWnd* pWnd)
{
  if (!pWnd || !::IsWindow(pWnd->GetSafeHwnd())) return;
  m_hWnd = pWnd->GetSafeHwnd();
  ::SendMessage(m_hWnd, WM_SETREDRAW, FALSE, 0);
}

// The window may have been destroyed while the lock was held, hence the second check on the stored
// handle. Nested locks are not counted: the inner one switches drawing on again while the outer
// one still lives.
CRedrawLock::~CRedrawLock()
{
  if (m_hWnd && ::IsWindow(m_hWnd)) ::SendMessage(m_hWnd, WM_SETREDRAW, TRUE, 0);
}

// ---- arrows ----

void DrawUpDownArrow(CDC* pDC, int iKind, const CRect& rect, bool bFit)
{
  if (!pDC) return;
  T_Arrow* arrow = Arrow(iKind);
  CDC memory;
  if (!memory.CreateCompatibleDC(pDC)) return;
  // Without bFit the arrow keeps its own size, and only the left and top of rect matter.
  const int w = bFit ? rect.Width() : KArrowWidth;
  const int h = bFit ? rect.Height() : KArrowHeight;
  CBitmap* old = memory.SelectObject(&arrow->mask);
  // The AND step blackens the arrow's area and leaves the rest, where the mask is white; the OR
  // step then adds the colours. In the opposite order the mask would wipe out the arrow just
  // drawn.
  pDC->StretchBlt(rect.left, rect.top, w, h, &memory, 0, 0, KArrowWidth, KArrowHeight, SRCAND);
  memory.SelectObject(&arrow->image);
  pDC->StretchBlt(rect.left, rect.top, w, h, &memory, 0, 0, KArrowWidth, KArrowHeight, SRCPAINT);
  // The shared arrow bitmaps outlive this DC, so the DC's own bitmap is put back before it is
  // destroyed.
  memory.SelectObject(old);
}
