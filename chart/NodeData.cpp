/*
 * Resets a series node, finds the extremes of its four prices, and turns a drawing record's pixel
 * span into the columns of its bar body.
 */
#include "chart/NodeData.h"

#include <initializer_list>

void CNodeData::Init(bool bResetId, bool bResetFlag)
{
  if (bResetId) m_iID = 0;
  m_fOpen = m_fClose = m_fHigh = m_fLow = m_fAvg = m_fVolume = m_fAmount = m_fHold = 0.0f;
  if (bResetFlag) m_iFlag = 0;
  m_bNodeColor = 0;
  m_clrNode = KNoColor;
  m_iReserved = 0;
}

float CNodeData::GetMaxPrice() const
{
  float value = m_fOpen;
  for (float v : {m_fClose, m_fHigh, m_fLow})
    if (v > value) value = v;
  return value;
}

float CNodeData::GetMinPrice() const
{
  float value = m_fOpen;
  for (float v : {m_fClose, m_fHigh, m_fLow})
    if (v < value) value = v;
  return value;
}

void CNodeDrawerData::GetBarRange(int& left, int& centre, int& right) const
{
  centre = left = right = m_iX;
  const int width = m_iXRight - m_iXLeft + 1;
  if (width > 3) {
    // The body is cut to an even split around the centre: a width of 9 gives 6.75, cut to 6, so
    // half is 3 and the bar runs from m_iX - 3 to m_iX + 3.
    const int body = (int)((float)width * 3.0f / 4.0f);
    const int half = body / 2;
    left = m_iX - half;
    right = m_iX + half;
  } else if (width >= 2) {
    left = m_iX;
    right = m_iX - 1;
  }
}
