/*
 * Ties each live curve to its id: construction registers it, destruction removes the entry its
 * current id names, and a lookup of any other id answers null.
 */
#include "chart/DrawingCurve.h"

#include <map>

namespace {

// The process's live curves by id, and the next id to hand out.
class CCurveRegistry
{
public:
  int Register(CDrawingCurve* curve)
  {
    const int id = m_nextId++;
    m_curves[id] = curve;
    return id;
  }
  void Unregister(int id) { m_curves.erase(id); }
  bool Reassign(int from, int to, CDrawingCurve* curve)
  {
    // An id still held by a live curve is refused, and the asking curve keeps its own.
    if (m_curves.count(to)) return false;
    m_curves.erase(from);
    m_curves[to] = curve;
    return true;
  }
  CDrawingCurve* Find(int id) const
  {
    const auto it = m_curves.find(id);
    return it == m_curves.end() ? nullptr : it->second;
  }

private:
  int m_nextId = 0x999999;
  std::map<int, CDrawingCurve*> m_curves;
};

CCurveRegistry& Registry()
{
  static CCurveRegistry registry;
  return registry;
}

}  // namespace

const int CDrawingCurve::KSelected = 0x40;

CDrawingCurve::CDrawingCurve() : m_iID(Registry().Register(this)) {}

CDrawingCurve::~CDrawingCurve() { Registry().Unregister(m_iID); }

CDrawingCurve* CDrawingCurve::FindCurve(int id) { return Registry().Find(id); }

void CDrawingCurve::TakeOverID(int id)
{
  // m_iID must change together with the map: the destructor erases the entry m_iID names.
  if (id != m_iID && Registry().Reassign(m_iID, id, this)) m_iID = id;
}
