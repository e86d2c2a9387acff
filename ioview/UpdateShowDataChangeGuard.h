#pragma once
// CUpdateShowDataChangeGuard: wraps an update of a merchandise's K-lines in a chart view and tells the
// view's listener when the time of the first node, or of the last node that is not a filler, changed.
// The record is reached through an accessor of its main nodes, so the guard does not depend on the
// chart view's record type; the guard must not outlive the record or the listener.
//
// UI thread.

#include <functional>

#include "chart/NodeData.h"
#include "platform/core/Array.h"

struct T_MerchNodeUserData;

typedef CArray<CNodeData, CNodeData&> CNodeDataArray;

// The listener of the chart views: told that the first or last bar on screen of a record changed.
class CUpdateShowDataChangeListener
{
public:
  virtual ~CUpdateShowDataChangeListener() = default;
  virtual void OnShowDataTimeRangeChanged(T_MerchNodeUserData* pData) = 0;
};

class CUpdateShowDataChangeGuard
{
public:
  // The main nodes of a record, null when it has none.
  typedef std::function<const CNodeDataArray*(const T_MerchNodeUserData*)> MainNodesAccessor;

  CUpdateShowDataChangeGuard(CUpdateShowDataChangeListener* pListener, T_MerchNodeUserData* pData,
                             MainNodesAccessor mainNodes);
  ~CUpdateShowDataChangeGuard();
  CUpdateShowDataChangeGuard(const CUpdateShowDataChangeGuard&) = delete;
  CUpdateShowDataChangeGuard& operator=(const CUpdateShowDataChangeGuard&) = delete;

private:
  // First node's id and last non-filler node's id; 0 when there are none.
  void ReadTimes(int64_t& first, int64_t& last) const;

  CUpdateShowDataChangeListener* m_pListener;  // not owned
  T_MerchNodeUserData* m_pData;               // not owned
  MainNodesAccessor m_fnMainNodes;
  int64_t m_TimeFirst = 0;
  int64_t m_TimeLast = 0;
};
