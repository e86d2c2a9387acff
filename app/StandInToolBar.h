#pragma once
// CStandInToolBar: the window of a tool-bar band whose tool bar this program does not have yet. It keeps the
// band's place, id and visibility (so the band commands, their check marks and the saved band states work)
// and shows the bar's name faintly at its left. UI thread.

#include "platform/gui/Wnd.h"

class CStandInToolBar : public CWnd
{
public:
  // Creates the bar as a visible child (rectangle 0, 0, 24, 24).
  BOOL CreateBar(CWnd* pParent, LPCTSTR lpszWindowName, UINT nID, const CString& label);
  const CString& GetLabel() const { return m_strLabel; }

protected:
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

private:
  CString m_strLabel;
};
