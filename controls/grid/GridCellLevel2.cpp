/*
 * Stores a code and name pair in a report cell, shows the one the mode selects, and rebuilds the
 * title tip from both on each call.
 */
#include "controls/grid/GridCellLevel2.h"


IMPLEMENT_DYNCREATE(CGridCellLevel2, CGridCellSys)

CGridCellLevel2::CGridCellLevel2() = default;
CGridCellLevel2::~CGridCellLevel2() = default;

void CGridCellLevel2::SetCodeName(const CString& strCode, const CString& strName, int nMode)
{
  m_strCode = strCode;
  m_strName = strName;
  m_nMode = nMode;
  if (nMode == 0 || nMode == 1) {
    SetText(nMode == 0 ? strCode : strName);
    SetTextClrIndex(ESCText);
  }
  m_strLevel2Tip.Format(L"号: %s\n 名: %s\n", strCode.GetString(), strName.GetString());
}
