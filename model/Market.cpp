#include "model/Market.h"

#include <algorithm>
#include <cwctype>
#include <utility>

#include "model/Merch.h"

bool UpperCodeLess::operator()(const CString& a, const CString& b) const
{
  const wchar_t* p = a.GetString();
  const wchar_t* q = b.GetString();
  const int n = std::min(a.GetLength(), b.GetLength());
  for (int i = 0; i < n; ++i) {
    const wchar_t x = (wchar_t)std::towupper((wint_t)p[i]);
    const wchar_t y = (wchar_t)std::towupper((wint_t)q[i]);
    if (x != y) return x < y;
  }
  return a.GetLength() < b.GetLength();
}

CMarket::CMarket(CBreed* breed) : m_pBreed(breed) { m_aMerchs.reserve(100); }

CMarket::~CMarket() = default;

void CMarket::SetMarketInfo(const CMarketInfo& info)
{
  m_iMarketId = info.m_iMarketId;
  m_iTimeZone = info.m_iTimeZone;
  m_StrName = info.m_StrName;
  m_StrEnName = info.m_StrEnName;
  m_iTimeInit = info.m_iTimeInit;
  m_iTimeInitExtra = info.m_iTimeInitExtra;
  m_aOpenCloseTimes.Copy(info.m_aOpenCloseTimes);
  m_aRecentTradingDays.Copy(info.m_aRecentTradingDays);
  m_iMarketKind = info.m_iMarketKind;
  m_iVolScale = info.m_iVolScale;
}

void CMarket::GetInitOpenCloseTime(int& timeInit, int& open, int& close) const
{
  timeInit = m_iTimeInit;
  open = close = 0;
  if (m_aOpenCloseTimes.GetSize() == 0) return;
  open = m_aOpenCloseTimes[0].m_iOpen;
  close = m_aOpenCloseTimes[m_aOpenCloseTimes.GetSize() - 1].m_iClose;
}

bool CMarket::FindMerch(const CString& code, int& index, CMerch*& merch) const
{
  index = -1;
  merch = nullptr;
  auto it = m_mapCodeIndex.find(code);
  if (it == m_mapCodeIndex.end() || it->second < 0 || it->second >= (int)m_aMerchs.size()) return false;
  CMerch* held = m_aMerchs[(size_t)it->second].get();
  if (!held || held->m_StrCode.CompareNoCase(code) != 0) return false;
  index = it->second;
  merch = held;
  return true;
}

bool CMarket::FindMerch(const CString& code, CMerch*& merch) const
{
  int index;
  return FindMerch(code, index, merch);
}

CMerch* CMarket::AddMerch(const CMerchInfo& info)
{
  auto merch = std::make_unique<CMerch>(this);
  static_cast<CMerchInfo&>(*merch) = info;
  merch->m_iInfoState = 0;
  CString key = info.m_StrCode;
  key.MakeUpper();
  m_mapCodeIndex[key] = (int)m_aMerchs.size();
  m_aMerchs.push_back(std::move(merch));
  return m_aMerchs.back().get();
}

bool CMarket::GetTradeDayTimes(CGmtTime date, CMarketIOCTimeInfo& out) const
{
  CGmtTime d = date;
  TruncateToDay(d);
  int timeInit, open, close;
  GetInitOpenCloseTime(timeInit, open, close);
  const CGmtTime init = d + CGmtTimeSpan((int64_t)timeInit * 60);
  out.m_TimeInit = CMsTime(init, 0);
  out.m_TimeOpen = CMsTime(d + CGmtTimeSpan((int64_t)open * 60), 0);
  out.m_TimeClose = CMsTime(d + CGmtTimeSpan((int64_t)close * 60), 999);
  out.m_TimeEnd = CMsTime(init + CGmtTimeSpan(0, 23, 59, 59), 999);
  out.m_aOCTimes.RemoveAll();
  for (const T_OpenCloseTime& s : m_aOpenCloseTimes) {
    out.m_aOCTimes.Add(d + CGmtTimeSpan((int64_t)s.m_iOpen * 60));
    out.m_aOCTimes.Add(d + CGmtTimeSpan((int64_t)s.m_iClose * 60));
  }
  return true;
}

bool CMarket::GetTradeDays(CGmtTime t, bool& prevFound, CMarketIOCTimeInfo& prev, bool& currentFound,
                           CMarketIOCTimeInfo& current, bool& nextFound, CMarketIOCTimeInfo& next) const
{
  prevFound = currentFound = nextFound = false;
  const int count = (int)m_aRecentTradingDays.GetSize();
  if (count == 0) return false;
  CGmtTime d = t;
  TruncateToDay(d);
  for (int i = count - 1; i >= 0; --i) {
    const CGmtTime date = m_aRecentTradingDays[i];
    if (date > d) continue;
    int prevAt = i, nextAt = i + 1;
    if (date == d) {
      currentFound = GetTradeDayTimes(date, current);
      prevAt = i - 1;
    }
    if (prevAt >= 0) prevFound = GetTradeDayTimes(m_aRecentTradingDays[prevAt], prev);
    if (nextAt < count) nextFound = GetTradeDayTimes(m_aRecentTradingDays[nextAt], next);
    return true;
  }
  return false;
}

bool CMarket::GetPrevTradeDays(CGmtTime t, bool& prevFound, CMarketIOCTimeInfo& prev, bool& beforeFound,
                               CMarketIOCTimeInfo& before) const
{
  prevFound = beforeFound = false;
  const int count = (int)m_aRecentTradingDays.GetSize();
  CGmtTime d = t;
  TruncateToDay(d);
  for (int i = count - 1; i >= 0; --i) {
    const CGmtTime date = m_aRecentTradingDays[i];
    if (date > d) continue;
    const int first = date == d ? i - 1 : i;
    if (first >= 0) prevFound = GetTradeDayTimes(m_aRecentTradingDays[first], prev);
    if (first - 1 >= 0) beforeFound = GetTradeDayTimes(m_aRecentTradingDays[first - 1], before);
    return true;
  }
  return false;
}

bool CMarket::GetRecentTradeDay(CGmtTime t, CMarketIOCTimeInfo& out) const
{
  bool prevFound, currentFound, nextFound;
  CMarketIOCTimeInfo prev, current, next;
  if (!GetTradeDays(t, prevFound, prev, currentFound, current, nextFound, next)) return false;
  for (auto [found, day] : {std::pair{nextFound, &next}, std::pair{currentFound, &current}, std::pair{prevFound, &prev}})
    if (found && t >= day->m_TimeInit.m_Time) {
      out = *day;
      return true;
    }
  return false;
}

bool CMarket::NeedInitialize(CGmtTime now) const
{
  if (!m_bInfoReady) return true;
  CMarketIOCTimeInfo day;
  if (!GetRecentTradeDay(now, day)) return false;
  const CGmtTime init = day.m_TimeInit.m_Time;
  return now > init && m_TimeLastInit < init;
}
