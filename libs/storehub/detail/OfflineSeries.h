#pragma once
// The merge of a batch into a stored series and the reads that cut pieces out of one, shared by the K-line
// and tick files. A series is ascending by its key (a bar's time, a tick's stamp); Traits says how to get
// and search the key and how to compare two records byte for byte:
//
//   using Record, Key;  static Key KeyOf(const Record&);
//   static INT_PTR AtOrAfter(const Series&, Key);  static INT_PTR AtOrBefore(const Series&, Key);
//   static bool SameStored(const Record&, const Record&);   // identical stored images
//
// Runs on the caller's thread with the store's lock of that series held.

#include <algorithm>
#include <cstdint>

#include "platform/core/Array.h"

namespace storehub {

template <class Record>
using Series = CArray<Record, Record>;

// Arrays the store fills grow in steps of 100 records.
constexpr INT_PTR kSeriesGrowBy = 100;

template <class Traits>
bool IsAscendingBatch(const Series<typename Traits::Record>& batch)
{
  for (INT_PTR k = 1; k < batch.GetSize(); ++k)
    if (Traits::KeyOf(batch[k]) < Traits::KeyOf(batch[k - 1])) return false;
  return true;
}

// True when the count records of batch equal the stored records from index first on.
template <class Traits>
bool IsSameRun(const Series<typename Traits::Record>& s, INT_PTR first, const Series<typename Traits::Record>& batch)
{
  for (INT_PTR k = 0; k < batch.GetSize(); ++k)
    if (!Traits::SameStored(s[first + k], batch[k])) return false;
  return true;
}

enum class EMergeStart
{
  Dropped,  // an empty batch, or one out of order: nothing changes
  Taken,    // the series was empty and is now the batch
  MergeOn,  // both hold records
};

// The first steps of every merge. A batch is checked in order throughout, not only at its ends: merged, one out of
// order inside would leave the stored series unsorted.
template <class Traits>
EMergeStart StartMerge(Series<typename Traits::Record>& s, const Series<typename Traits::Record>& batch)
{
  if (batch.IsEmpty() || !IsAscendingBatch<Traits>(batch)) return EMergeStart::Dropped;
  if (!s.IsEmpty()) return EMergeStart::MergeOn;
  s.Copy(batch);
  return EMergeStart::Taken;
}

// s becomes s[0, keepHead) + batch + s[tailFrom, size). The head and tail bounds are clamped to the series.
template <class Record>
void SpliceSeries(Series<Record>& s, INT_PTR keepHead, const Series<Record>& batch, INT_PTR tailFrom)
{
  const INT_PTR size = s.GetSize();
  keepHead = std::clamp<INT_PTR>(keepHead, 0, size);
  tailFrom = std::clamp<INT_PTR>(tailFrom, keepHead, size);
  Series<Record> merged;
  merged.SetSize(keepHead + batch.GetSize() + (size - tailFrom), kSeriesGrowBy);
  Record* out = merged.GetData();
  if (out) {
    out = std::copy(s.begin(), s.begin() + keepHead, out);
    out = std::copy(batch.begin(), batch.end(), out);
    std::copy(s.begin() + tailFrom, s.end(), out);
  }
  s = std::move(merged);
}

// Merge of a series that keeps one unbroken run (K-line classes 0 and 1, ticks). tooFar(earlier, later)
// says whether two neighbouring keys are further apart than the series' gap limit. Returns true when the
// series changed (it must then be saved).
//  - A batch out of order, or ending too far before the stored run, is dropped.
//  - A batch starting too far after the stored run replaces it.
//  - A batch that overlaps replaces the stored records within its own first-to-last span; one that
//    repeats them byte for byte changes nothing. A batch that falls between two neighbours is inserted.
template <class Traits, class TooFar>
bool MergeUnbrokenRun(Series<typename Traits::Record>& s, const Series<typename Traits::Record>& batch, TooFar tooFar)
{
  if (const EMergeStart start = StartMerge<Traits>(s, batch); start != EMergeStart::MergeOn)
    return start == EMergeStart::Taken;
  const auto d = Traits::KeyOf(batch[0]);
  const auto e = Traits::KeyOf(batch[batch.GetSize() - 1]);
  const auto t = Traits::KeyOf(s[0]);
  const auto l = Traits::KeyOf(s[s.GetSize() - 1]);
  if (e < t) {
    if (tooFar(e, t)) return false;
    SpliceSeries(s, 0, batch, 0);
    return true;
  }
  if (d > l) {
    if (tooFar(l, d))
      s.Copy(batch);
    else
      SpliceSeries(s, s.GetSize(), batch, s.GetSize());
    return true;
  }
  const INT_PTR i = Traits::AtOrAfter(s, d);
  const INT_PTR j = Traits::AtOrBefore(s, e);
  if (i < 0 || j < 0) return false;
  if (j < i) {
    // No stored record lies within the batch's span: it goes between its neighbours.
    SpliceSeries(s, i, batch, i);
    return true;
  }
  if (batch.GetSize() == j - i + 1 && IsSameRun<Traits>(s, i, batch)) return false;
  SpliceSeries(s, i, batch, j + 1);
  return true;
}

// Merge of an "offlinedata" series: the batch replaces exactly the stored records within its own
// first-to-last span, wherever it falls; no gap limit. Returns true when the series changed.
template <class Traits>
bool MergeSpan(Series<typename Traits::Record>& s, const Series<typename Traits::Record>& batch)
{
  if (const EMergeStart start = StartMerge<Traits>(s, batch); start != EMergeStart::MergeOn)
    return start == EMergeStart::Taken;
  const auto d = Traits::KeyOf(batch[0]);
  const auto e = Traits::KeyOf(batch[batch.GetSize() - 1]);
  // Stored records before d stay in front, those after e stay behind.
  INT_PTR head = Traits::AtOrAfter(s, d);
  if (head < 0) head = s.GetSize();
  const INT_PTR tail = Traits::AtOrBefore(s, e) + 1;  // 0 when every stored record is later than e
  const INT_PTR removed = std::max<INT_PTR>(0, tail - head);
  if (removed == batch.GetSize() && IsSameRun<Traits>(s, head, batch)) return false;
  SpliceSeries(s, head, batch, std::max(tail, head));
  return true;
}

// All records.
template <class Record>
void ReadAll(const Series<Record>& s, Series<Record>& out)
{
  out.Copy(s);
}

// Records first..last (inclusive, both valid indexes, first <= last) into out.
template <class Record>
void CopyRun(const Series<Record>& s, INT_PTR first, INT_PTR last, Series<Record>& out)
{
  out.SetSize(last - first + 1, kSeriesGrowBy);
  std::copy(s.begin() + first, s.begin() + last + 1, out.GetData());
}

// count > 0: count records from the first at or after from; count < 0: the -count records ending with
// the last at or before from; 0: none. out has been emptied by the caller.
template <class Traits>
void ReadCount(const Series<typename Traits::Record>& s, typename Traits::Key from, long count,
               Series<typename Traits::Record>& out)
{
  if (count > 0) {
    const INT_PTR start = Traits::AtOrAfter(s, from);
    if (start < 0) return;
    const INT_PTR available = s.GetSize() - start;
    const INT_PTR taken = (int64_t)count < (int64_t)available ? (INT_PTR)count : available;
    CopyRun(s, start, start + taken - 1, out);
  } else if (count < 0) {
    const INT_PTR end = Traits::AtOrBefore(s, from);
    if (end < 0) return;
    // -count records ending at end, or all of them up to end; written so that no sum can overflow.
    const INT_PTR start = (int64_t)count < -(int64_t)end ? 0 : end + (INT_PTR)count + 1;
    CopyRun(s, start, end, out);
  }
}

// The records from from to to, both inclusive. out has been emptied by the caller.
template <class Traits>
void ReadRange(const Series<typename Traits::Record>& s, typename Traits::Key from, typename Traits::Key to,
               Series<typename Traits::Record>& out)
{
  const INT_PTR start = Traits::AtOrAfter(s, from);
  const INT_PTR end = Traits::AtOrBefore(s, to);
  if (start < 0 || end < 0 || end < start) return;
  CopyRun(s, start, end, out);
}

}  // namespace storehub
