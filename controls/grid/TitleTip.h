#pragma once
// CTitleTip: the small borderless popup that shows a cell's tip text over the cell while the mouse hovers
// it. It is shown without taking the activation, captures the mouse while visible and gets out of the way
// of everything: leaving the hover rectangle hides it and hands the move to the window under the mouse; a
// click hides it and reaches the window under it at the same screen point (two clicks within the
// double-click time as a double click); a key hides it and goes to the grid.
//
// Runs on the UI thread, owned by its grid.

#include <functional>

#include "platform/core/Geometry.h"
#include "platform/gui/Wnd.h"

class CTitleTip : public CWnd
{
public:
  CTitleTip();
  ~CTitleTip() override;

  using CWnd::Create;
  // Creates the hidden popup (once); TRUE when it exists.
  virtual BOOL Create(CWnd* pParentWnd);
  BOOL DestroyWindow() override;

  // Rectangles in the parent's client coordinates. Shows " text " from rectTitle's left moved by xoffset,
  // as wide as the text (each "\r" after the first character starts a line); pHoverRect (rectTitle when
  // null) is where the mouse may move without hiding the tip. Shows nothing over an empty rectTitle, while
  // the tip is visible, or while the application is not active.
  void Show(CRect rectTitle, LPCTSTR lpszTitleText, int xoffset = 0, const RECT* pHoverRect = nullptr,
            const LOGFONT* pFont = nullptr, COLORREF crTextClr = 0xFF000000, COLORREF crBackClr = 0xFF000000);
  void Hide();
  void SetParentWnd(CWnd* pParentWnd) { m_pParentWnd = pParentWnd; }
  CWnd* GetParentWnd() const { return m_pParentWnd; }

  BOOL PreTranslateMessage(MSG* pMsg) override;

  // Whether some window of the program has the keyboard focus (the application is active). Tests answer
  // for the desktop; null goes back to asking it.
  static void SetActiveQuery(std::function<bool()> query);
  static bool IsApplicationActive();

  const CRect& GetHoverRect() const { return m_rectHover; }
  const CString& GetShownText() const { return m_strText; }

protected:
  QWidget* CreateHostWidget(QWidget* parent, DWORD dwStyle, DWORD dwExStyle) override;
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }

private:
  CWnd* m_pParentWnd = nullptr;  // the grid; not owned
  CRect m_rectHover;
  DWORD m_dwLastLButtonDown = 0xFFFFFFFF;
  DWORD m_dwDblClickMsecs;
  BOOL m_bCreated = FALSE;
  // What the paint draws: the text, its font and colours.
  CString m_strText;
  LOGFONT m_lfFont{};
  bool m_bOwnFont = false;
  COLORREF m_crText = 0xFF000000;
  COLORREF m_crBack = 0xFF000000;
};
