#include "chart/ChartRegionViewParam.h"

#include "chart/NodeSequence.h"

CChartRegionViewParam::CChartRegionViewParam(CWnd* pView) : CRegionViewParam(pView) {}

CChartRegionViewParam::~CChartRegionViewParam()
{
  // A sequence is freed by the last curve that lets go of it (freeing it here too would free it twice when the
  // regions' curves go after the view: a crash); one that no curve holds is ours to free.
  for (INT_PTR i = 0; i < m_aNodes.GetSize(); i++)
    if (m_aNodes[i]->GetCurveCount() == 0) delete m_aNodes[i];
  m_aNodes.RemoveAll();
}

CNodeSequence* CChartRegionViewParam::CreateNodes()
{
  auto* nodes = new CNodeSequence();
  m_aNodes.Add(nodes);
  return nodes;
}

void CChartRegionViewParam::RemoveNodes(CNodeSequence* pNodes)
{
  for (INT_PTR i = 0; i < m_aNodes.GetSize(); i++) {
    if (m_aNodes[i] == pNodes) {
      m_aNodes.RemoveAt(i);
      return;
    }
  }
}

CNodeSequence* CChartRegionViewParam::GetNodesAt(int index) const
{
  return index >= 0 && index < GetNodesCount() ? m_aNodes[index] : nullptr;
}
