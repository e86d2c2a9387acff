#pragma once
// CNodeSequence: one series a chart shows (K-lines, minutes, one indicator output line): nodes sorted by
// ascending id, the three texts of the curve title and the list of curves that draw it.
//
// Created by the chart view parameter (CChartRegionViewParam::CreateNodes), filled by the view, drawn by the
// curves attached to it; the curve that detaches last reports it to the view parameter and deletes it. The
// sequence owns its nodes and texts, not its curves or its user record. Runs on the UI thread only.

#include <cstdint>

#include "chart/NodeData.h"
#include "platform/core/Array.h"
#include "platform/core/String.h"

class CDrawingCurve;

class CNodeSequence
{
public:
  CNodeSequence();
  ~CNodeSequence();
  CNodeSequence(const CNodeSequence&) = delete;
  CNodeSequence& operator=(const CNodeSequence&) = delete;

  int GetSize() const { return (int)m_aNodes.GetSize(); }
  CArray<CNodeData, CNodeData&>& GetNodeArray() { return m_aNodes; }
  const CArray<CNodeData, CNodeData&>& GetNodeArray() const { return m_aNodes; }
  void RemoveAll() { m_aNodes.SetSize(0); }

  CString GetName() const { return m_StrName; }
  CString GetPrefix() const { return m_StrPrefix; }
  CString GetSuffix() const { return m_StrSuffix; }

  void SetUserData(void* p) { m_pUserData = p; }
  void* GetUserData() const { return m_pUserData; }

  int Add(const CNodeData& node);
  // Copies node i into node; false (node untouched) outside 0..count-1.
  BOOL GetAt(int i, CNodeData& node) const;
  // Copies node over node i but keeps node i's id, which is first written into the caller's record.
  BOOL SetAt(int i, CNodeData& node);
  void RemoveAt(int i);
  // Replaces the nodes with a copy of the other sequence's nodes; texts, user data and curves stay.
  void Copy(const CNodeSequence& other);

  int AddCurve(CDrawingCurve* pCurve);
  // Removes the first entry of the curve; returns the remaining count (unchanged when it was not listed).
  int RemoveCurve(CDrawingCurve* pCurve);
  void GetCurves(CArray<CDrawingCurve*, CDrawingCurve*>& curves) const;
  int GetCurveCount() const { return (int)m_aCurves.GetSize(); }

  // Binary searches over the ascending ids: the index of an equal node, or -1.
  int IndexOfId(int64_t id) const;
  // The index of an equal node, else of the node nearest to id among those the search probed (the first probed
  // wins a tie); 0 for a one-node sequence whatever its id, -1 for an empty one.
  int NearestIndexOfId(int64_t id) const;
  BOOL LookupId(int64_t id, int& index) const;
  BOOL LookupNearestId(int64_t id, int& index) const;

  CString m_StrName;
  CString m_StrPrefix;
  CString m_StrSuffix;  // the region's title code rewrites it with the value under the cursor
  CArray<CNodeData, CNodeData&> m_aNodes;
  void* m_pUserData = nullptr;  // the view's record of the merchandise shown (not owned)
  CArray<CDrawingCurve*, CDrawingCurve*> m_aCurves;
};
