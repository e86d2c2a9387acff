#pragma once
// CGridCellLevel2: a cell of the level-2 queue tables. It holds a code and a name, shows one of them
// (mode 0 the code, 1 the name, other modes leave the text alone) and offers both in its title tip
// ("号: <code>\n 名: <name>\n"). Its tips are its own; the report cell's stored tips are not used.
//
// Runs on the UI thread, with its grid.

#include "controls/grid/GridCellSys.h"

class CGridCellLevel2 : public CGridCellSys
{
  DECLARE_DYNCREATE(CGridCellLevel2)

public:
  CGridCellLevel2();
  ~CGridCellLevel2() override;

  void SetCodeName(const CString& strCode, const CString& strName, int nMode);
  void SetLevel2Tip(CString strTip) { m_strLevel2Tip = strTip; }
  void SetLevel2Tip2(CString strTip) { m_strLevel2Tip2 = strTip; }
  const CString& GetCode() const { return m_strCode; }
  const CString& GetName() const { return m_strName; }
  int GetMode() const { return m_nMode; }

  LPCTSTR GetTipText() override { return m_strLevel2Tip.GetString(); }
  LPCTSTR GetTipText2() override { return m_strLevel2Tip2.GetString(); }

private:
  CString m_strCode;
  CString m_strName;
  int m_nMode = 0;
  CString m_strLevel2Tip;
  CString m_strLevel2Tip2 = L"Level2详情";
};
