#include "model/KLineSearch.h"

namespace {

const CGmtTime& KeyOf(const CKLine& k) { return k.m_TimeCurrent; }
const CMsTime& KeyOf(const CTick& t) { return t.m_TimeCurrent; }

template <class T, class K>
int Search(const T* items, int count, const K& key, bool nearest)
{
  if (!items || count <= 0) return -1;
  int lo = 0, hi = count - 1, probe = -1;
  while (lo <= hi) {
    probe = (lo + hi) / 2;
    const K& at = KeyOf(items[probe]);
    if (at == key) return probe;
    if (at > key) hi = probe - 1;
    else lo = probe + 1;
  }
  return nearest ? probe : -1;
}

template <class T, class K>
int AtOrAfter(const T* items, int count, const K& key, bool walkBackOverEqual)
{
  int r = Search(items, count, key, true);
  if (walkBackOverEqual)
    while (r > 0 && KeyOf(items[r - 1]) == key) --r;
  if (r >= 0 && r < count && KeyOf(items[r]) < key) ++r;
  return r >= 0 && r < count ? r : -1;
}

template <class T, class K>
int AtOrBefore(const T* items, int count, const K& key)
{
  int r = Search(items, count, key, true);
  if (r >= 0 && r < count && KeyOf(items[r]) > key) --r;
  return r >= 0 && r < count ? r : -1;
}

}  // namespace

int FindKLineIndex(const CKLine* bars, int count, CGmtTime time, bool nearest) { return Search(bars, count, time, nearest); }
int FindKLineIndex(const CKLineArray& bars, CGmtTime time, bool nearest)
{
  return Search(bars.GetData(), (int)bars.GetSize(), time, nearest);
}
int FindKLineAtOrAfter(const CKLine* bars, int count, CGmtTime time) { return AtOrAfter(bars, count, time, false); }
int FindKLineAtOrAfter(const CKLineArray& bars, CGmtTime time)
{
  return AtOrAfter(bars.GetData(), (int)bars.GetSize(), time, false);
}
int FindKLineAtOrBefore(const CKLine* bars, int count, CGmtTime time) { return AtOrBefore(bars, count, time); }
int FindKLineAtOrBefore(const CKLineArray& bars, CGmtTime time)
{
  return AtOrBefore(bars.GetData(), (int)bars.GetSize(), time);
}

int FindTickIndex(const CTick* ticks, int count, const CMsTime& stamp, bool nearest)
{
  return Search(ticks, count, stamp, nearest);
}
int FindTickIndex(const CTickArray& ticks, const CMsTime& stamp, bool nearest)
{
  return Search(ticks.GetData(), (int)ticks.GetSize(), stamp, nearest);
}
int FindFirstTickAtOrAfter(const CTick* ticks, int count, const CMsTime& stamp)
{
  return AtOrAfter(ticks, count, stamp, true);
}
int FindFirstTickAtOrAfter(const CTickArray& ticks, const CMsTime& stamp)
{
  return AtOrAfter(ticks.GetData(), (int)ticks.GetSize(), stamp, true);
}
int FindLastTickAtOrBefore(const CTick* ticks, int count, const CMsTime& stamp) { return AtOrBefore(ticks, count, stamp); }
int FindLastTickAtOrBefore(const CTickArray& ticks, const CMsTime& stamp)
{
  return AtOrBefore(ticks.GetData(), (int)ticks.GetSize(), stamp);
}
