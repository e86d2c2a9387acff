#pragma once
// Buttons with a drop-down arrow and buttons bound to a workspace or page.
//
// CTBMenuButton: an arrow part at its right end reports a click (NM_CLICK with data 1) the moment it is
// pressed, so the receiver can pop up a menu under it; the main part is a push button of its own when the
// button is split, otherwise it only highlights. CTBWspMenuButton: a menu button showing the current
// workspace. CTBIoViewButton: the view-type button of the view tool bars. CTBWspButton: keeps a copy of a
// workspace or page record and hands its target text (a pointer valid while the button exists) to the
// receiver of its notifications.
//
// UI thread only.

#include "controls/toolbar/TBWndButton.h"

// A page or workspace a button stands for.
struct T_TBWndWSP
{
  CString strTarget;  // the page or workspace, as its path or name (whichever the creating bar stores)
  CString strName;    // the text shown
  int nValue = 0;     // the creating bar's own value
  WORD wValue = 0;    // the creating bar's own value
};

class CTBMenuButton : public CTBWndButton
{
public:
  CTBMenuButton(CTBWndBase* pOwner, CWnd* pNotifyWnd, WORD nID, const CString& strCaption, const CString& strTip,
                BOOL bSplit);

  // The button rectangle from its right edge minus the arrow width (the whole rectangle when it is not
  // wider than the arrow part).
  CRect GetArrowRect() const;
  BOOL IsArrowClicked() const { return m_bArrowClicked; }
  BOOL IsSplit() const { return m_bSplit; }
  int GetArrowWidth() const { return m_nArrowWidth; }

  LRESULT OnClick(CPoint point) override;
  CSize GetSize(CDC* pDC) override;
  void Draw(CDC* pDC) override;
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;

protected:
  int m_nArrowWidth = 22;
  BOOL m_bSplit = FALSE;
  CPoint m_ptLast{-1, -1};
  BOOL m_bArrowClicked = FALSE;
};

class CTBWspMenuButton : public CTBMenuButton
{
public:
  // Notifies its owner bar.
  CTBWspMenuButton(CTBWndBase* pOwner, WORD nID, BOOL bSplit);
  // Caption: the record's name; tip "当前工作区: " and the name (no repaint).
  void SetWorkspace(const T_TBWndWSP& wsp);
};

class CTBIoViewButton : public CTBWndButton
{
public:
  CTBIoViewButton(CTBWndBase* pOwner, CWnd* pNotifyWnd, WORD nID, const CString& strCaption, const CString& strTip)
      : CTBWndButton(pOwner, pNotifyWnd, nID, strCaption, strTip)
  {
  }
};

class CTBWspButton : public CTBWndButton
{
public:
  CTBWspButton(CTBWndBase* pOwner, CWnd* pNotifyWnd, WORD nID, const T_TBWndWSP& wsp);
  const T_TBWndWSP& GetWspInfo() const { return m_wsp; }
  // Whatever the data, the notification carries a pointer to the characters of the record's target.
  LRESULT SendNotify(int nCode, DWORD_PTR dwData) override;

private:
  T_TBWndWSP m_wsp;
};
