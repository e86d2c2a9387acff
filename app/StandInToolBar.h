#pragma once
// CStandInToolBar: the window of a tool-bar band whose tool bar this program does not have yet. It keeps the
// band's place, id and visibility (so the band commands, their check marks and the saved band states work)
// and shows the bar's name faintly at its left. UI thread.
//
// The main bar's stand-in also holds the merchandise code box the frame's typing goes to (CreateCodeBox): an
// edit at the right of the name that reports every change of its text. The real main tool bar replaces it.

#include <functional>
#include <memory>

#include "platform/gui/Edit.h"
#include "platform/gui/Wnd.h"

class CStandInToolBar : public CWnd
{
public:
  // Creates the bar as a visible child (rectangle 0, 0, 24, 24).
  BOOL CreateBar(CWnd* pParent, LPCTSTR lpszWindowName, UINT nID, const CString& label);
  const CString& GetLabel() const { return m_strLabel; }

  // The code box: control id 34412, 152 pixels wide (the width of every merchandise code box).
  static const UINT CODE_BOX_ID = 34412;
  static const int CODE_BOX_WIDTH = 152;
  BOOL CreateCodeBox();
  // The code box, or null for a bar without one.
  CEdit* GetCodeBox() const { return m_pCodeBox.get(); }
  // Called with the box's text after every change of it, and when the box loses the focus.
  std::function<void(const CString&)> m_fnCodeChanged;
  std::function<void()> m_fnCodeFocusLost;

protected:
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnSize(UINT nType, int cx, int cy) override;

private:
  CRect CodeBoxRect() const;

  CString m_strLabel;
  std::unique_ptr<CEdit> m_pCodeBox;
};
