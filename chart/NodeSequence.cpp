/*
 * Holds the nodes of one series and the list of curves attached to it. Lookups by id are binary
 * searches, so they depend on the nodes standing in ascending id order; nothing here sorts them or
 * checks the order. Index-based access checks its range and refuses a bad index without changing
 * anything. The curve list holds plain pointers and is independent of the nodes.
 */
#include "chart/NodeSequence.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {
constexpr INT_PTR kNodeGrowBy = 100;
}

CNodeSequence::CNodeSequence() { m_aNodes.SetSize(0, kNodeGrowBy); }

CNodeSequence::~CNodeSequence() { RemoveAll(); }

// Appends at the end whatever the id is, so callers must add nodes in ascending order or the
// searches will miss them.
int CNodeSequence::Add(const CNodeData& node)
{
  CNodeData copy = node;
  m_aNodes.Add(copy);
  return 1;
}

BOOL CNodeSequence::GetAt(int i, CNodeData& node) const
{
  if (i < 0 || i >= GetSize()) return FALSE;
  node = m_aNodes[i];
  return TRUE;
}

BOOL CNodeSequence::SetAt(int i, CNodeData& node)
{
  if (i < 0 || i >= GetSize()) return FALSE;
  // Keeping the stored id means a replacement can't disturb the order the searches rely on.
  node.m_iID = m_aNodes[i].m_iID;
  m_aNodes[i] = node;
  return TRUE;
}

void CNodeSequence::RemoveAt(int i)
{
  if (i < 0 || i >= GetSize()) return;
  m_aNodes.RemoveAt(i);
}

void CNodeSequence::Copy(const CNodeSequence& other)
{
  if (&other == this) return;
  const int count = other.GetSize();
  m_aNodes.SetSize(count + kNodeGrowBy);
  if (count > 0) std::copy(other.m_aNodes.GetData(), other.m_aNodes.GetData() + count, m_aNodes.GetData());
  m_aNodes.SetSize(count);
}

int CNodeSequence::AddCurve(CDrawingCurve* pCurve)
{
  m_aCurves.Add(pCurve);
  return GetCurveCount();
}

int CNodeSequence::RemoveCurve(CDrawingCurve* pCurve)
{
  for (int i = 0; i < GetCurveCount(); i++) {
    if (m_aCurves[i] == pCurve) {
      m_aCurves.RemoveAt(i);
      break;
    }
  }
  return GetCurveCount();
}

// Fills the caller's array with the pointers as they are now, so it can be walked while curves
// attach or detach.
void CNodeSequence::GetCurves(CArray<CDrawingCurve*, CDrawingCurve*>& curves) const
{
  curves.SetSize(GetCurveCount());
  for (int i = 0; i < GetCurveCount(); i++) curves[i] = m_aCurves[i];
}

int CNodeSequence::IndexOfId(int64_t id) const
{
  int lo = 0;
  int hi = GetSize() - 1;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    const int64_t midId = m_aNodes[mid].m_iID;
    if (midId == id) return mid;
    if (id > midId)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return -1;
}

int CNodeSequence::NearestIndexOfId(int64_t id) const
{
  const int count = GetSize();
  if (count == 0) return -1;
  if (count == 1) return 0;
  int lo = 0;
  int hi = count - 1;
  int best = -1;
  uint64_t bestDistance = std::numeric_limits<uint64_t>::max();
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    const int64_t midId = m_aNodes[mid].m_iID;
    if (midId == id) return mid;
    // The distance in unsigned arithmetic cannot overflow for any two 64-bit ids.
    const uint64_t distance = id > midId ? (uint64_t)id - (uint64_t)midId : (uint64_t)midId - (uint64_t)id;
    // With ids 10, 20, 30, 40 and id 24, the probes are 20 (distance 4) and 30 (distance 6), so
    // index 1 is returned. For id 25 both distances are 5, and the strict comparison keeps the
    // first probe, again index 1.
    if (distance < bestDistance) {
      best = mid;
      bestDistance = distance;
    }
    if (id > midId)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return best;
}

BOOL CNodeSequence::LookupId(int64_t id, int& index) const
{
  index = IndexOfId(id);
  return index != -1;
}

BOOL CNodeSequence::LookupNearestId(int64_t id, int& index) const
{
  index = NearestIndexOfId(id);
  return index != -1;
}
