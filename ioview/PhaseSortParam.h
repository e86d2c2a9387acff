#pragma once
// T_PhaseSortParam: the parameters of a period ranking (the block, the date range, forward ex-rights
// adjustment and the ranking kind), and IPhaseSortView: what the main frame asks of the period ranking view
// (view command 33369) when it starts a ranking in it. The view and the parameter dialog come with the quote
// report views; the frame only carries the parameters between them.
//
// Times are on the bars' scale (model/GmtTime.h: the exchanges' clock read as UTC), so a range's days are the
// days of the day bars it covers.
//
// Runs on the UI thread.

#include "model/GmtTime.h"
#include "platform/core/WinTypes.h"

// Now on the bars' scale: the document hub's server time, and before there is one (or before its first
// clock) the machine's clock read at UTC+8.
CGmtTime PhaseSortNow();

struct T_PhaseSortParam
{
  int m_iBlockId = -1;  // the default block of the block configuration
  CGmtTime m_TimeStart;
  CGmtTime m_TimeEnd;
  int m_iPreWeight = 1;  // 1: forward ex-rights adjusted day bars
  int m_iSortType = 0;   // 0 change, 1 turnover rate, 2 volume change, 3 amplitude

  // The range ends now and starts 30 days earlier at the start of that day.
  T_PhaseSortParam() : T_PhaseSortParam(PhaseSortNow()) {}
  explicit T_PhaseSortParam(CGmtTime now) : m_TimeEnd(now)
  {
    const int64_t start = now.GetTime() - 30 * 86400;
    const int64_t intoDay = ((start % 86400) + 86400) % 86400;
    m_TimeStart = CGmtTime(start - intoDay);
  }

  // Every field alike.
  friend bool operator==(const T_PhaseSortParam& a, const T_PhaseSortParam& b)
  {
    return a.m_iBlockId == b.m_iBlockId && a.m_TimeStart == b.m_TimeStart && a.m_TimeEnd == b.m_TimeEnd &&
           a.m_iPreWeight == b.m_iPreWeight && a.m_iSortType == b.m_iSortType;
  }
  // The same ranking to compute: block and range alike and the adjustment flags both zero or both non-zero;
  // the kind is not compared (a new kind only sorts the computed figures again).
  bool IsSameRun(const T_PhaseSortParam& o) const
  {
    return m_iBlockId == o.m_iBlockId && m_TimeStart == o.m_TimeStart && m_TimeEnd == o.m_TimeEnd &&
           (m_iPreWeight == 0) == (o.m_iPreWeight == 0);
  }
};

class IPhaseSortView
{
public:
  virtual ~IPhaseSortView() = default;
  // The parameters of the ranking the view shows.
  virtual const T_PhaseSortParam& GetPhaseSortParam() const = 0;
  // Takes the parameters and ranks (force: even when they are unchanged; askOnInvalid: the dialog for
  // parameters it refuses). 1 when taken.
  virtual BOOL StartPhaseSort(const T_PhaseSortParam& param, BOOL bForce, BOOL bAskOnInvalid) = 0;
  // Shows the market tab of the ranked block.
  virtual void SelectBlockTab() = 0;
};
