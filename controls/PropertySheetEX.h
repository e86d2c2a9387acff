#pragma once
// CPropertySheetEX: a property sheet with the skinned caption bar and frame of the skinned dialogs
// (controls/SkinFrame.h) and a close button only. Its caption is the window text, drawn yellow while
// the sheet is active; a release of the mouse over the close button closes the sheet (SC_CLOSE), wherever
// the press began. Static texts of its pages are blue.
//
// Runs on the UI thread.

#include "platform/core/Geometry.h"
#include "platform/gui/NonClient.h"
#include "platform/gui/PropertySheet.h"

class CDC;

class CPropertySheetEX : public CPropertySheet
{
public:
  CPropertySheetEX(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  CPropertySheetEX(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  ~CPropertySheetEX() override;

  enum ButtonState
  {
    ButtonNone = 0,
    ButtonCloseHot = 1,
    ButtonClosePressed = 2,
  };
  const CRect& GetCloseButtonRect() const { return m_rcCloseButton; }
  const CRect& GetCaptionRect() const { return m_rcCaption; }
  int GetButtonState() const { return m_nButtonState; }
  BOOL IsActiveFrame() const { return m_bActive; }
  // Window-level geometry (caption and frame included), as for the skinned dialogs.
  void GetWindowRect(LPRECT lpRect) const;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Active caption text colour: yellow (COLORREF 0x00FFFF).
  static const COLORREF kActiveTextColor = 0x00FFFF;

protected:
  QWidget* CreateHostWidget(QWidget* parent, DWORD dwStyle, DWORD dwExStyle) override;
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  void OnNcPaint();
  BOOL OnInitDialog() override;
  void OnPageCreated(CPropertyPage* pPage) override;

private:
  void LayoutFrame();
  CPoint ScreenToWindow(CPoint ptScreen) const;
  LRESULT OnNcHitTest(CPoint point);
  void OnNcMouseMove(CPoint point);
  void OnNcMouseLeave();
  void OnNcLButtonDown(UINT nHitTest, CPoint point);
  void OnNcLButtonUp(CPoint point);
  void ColourStaticTexts(CWnd* pWnd);

  CRect m_rcCloseButton;
  CRect m_rcCaption;
  CRect m_rcLeftBorder;
  CRect m_rcRightBorder;
  CRect m_rcBottomBorder;
  BOOL m_bHot = FALSE;
  BOOL m_bActive = FALSE;
  int m_nButtonState = ButtonNone;
  // Set while the client's move after the opening is only to be put back in its frame (WM_INITDIALOG).
  bool m_bSkipNextMove = false;
};
