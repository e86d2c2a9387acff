#pragma once
// CDibRadioButton: a radio button drawn from a strip of state pictures (PNG 656, seven 18 x 18 pictures:
// checked, unchecked, their hover looks, pressed, disabled, and the dot of a disabled checked button drawn
// over the disabled one) with its caption beside the picture. It takes over a radio button of a dialog
// (SubclassDlgItem) and becomes owner-drawn, keeping the caption and the check state.
//
// Checking it (a click released on it, the space bar, BM_SETCHECK) posts message 0x500 (without a
// payload) to the other controls of its dialog group (from one WS_GROUP control to the next), and each
// checked skinned radio button there unchecks itself. Pointer resting on it shows the hover look.
//
// A caption set later (SetWindowText) replaces the one taken at subclassing.
//
// DrawParentBackground paints, under a control, what its parent shows there.
//
// Runs on the UI thread.

#include <memory>

#include "platform/gui/Button.h"
#include "platform/gui/Font.h"

namespace Gdiplus {
class Image;
}

// The message a checked radio button posts to the other controls of its group.
const UINT UM_DIBRADIO_UNCHECK = 0x500;

// The part of the parent's background under the control, into the control's DC at (0, 0). A control's
// picture here starts as what its parent shows under it, so there is nothing left to paint.
void DrawParentBackground(CWnd* pControl, CDC* pDC);

class CDibRadioButton : public CButton
{
public:
  // Indexes of the state strip.
  enum
  {
    STATE_CHECKED = 0,
    STATE_UNCHECKED = 1,
    STATE_CHECKED_HOVER = 2,
    STATE_UNCHECKED_HOVER = 3,
    STATE_PRESSED = 4,
    STATE_DISABLED = 5,
    STATE_DISABLED_CHECKED = 6,
  };
  static const int PICTURE_SIZE = 18;

  CDibRadioButton();
  ~CDibRadioButton() override;

  // Creates the button as an automatic radio button whatever type the style names.
  BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
  using CWnd::SetFont;
  // The caption font: height in pixels and face; repaints when asked.
  void SetFont(int iHeight, LPCTSTR lpszFaceName, BOOL bRedraw = TRUE);
  void SetTextColor(COLORREF clr);
  void SetNormalTextColor(COLORREF clr);
  void SetFocusTextColor(COLORREF clr);
  void SetTransparent(BOOL bParentBackground) { m_bParentBackground = bParentBackground; }

  int GetStateIndex() const { return m_iState; }
  BOOL IsChecked() const { return m_bChecked; }
  // The font the caption is drawn with.
  CFont* GetTextFont() { return &m_font; }

  void PreSubclassWindow() override;
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  HBRUSH CtlColor(CDC* pDC, UINT nCtlColor) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnMouseLeave() override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnLButtonDblClk(UINT nFlags, CPoint point) override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnSetFocus(CWnd* pOldWnd) override;
  void OnKillFocus(CWnd* pNewWnd) override;

private:
  LRESULT OnMouseHover(WPARAM, LPARAM);
  LRESULT OnUncheck(WPARAM, LPARAM);
  void Repaint();
  // Posts the uncheck message to the other controls of the dialog group.
  void UncheckGroup();

  int m_iType = 0;  // 4: a radio button
  BOOL m_bChecked = FALSE;
  int m_iRestingState = STATE_UNCHECKED;
  BOOL m_bDisabledLook = FALSE;
  BOOL m_bTracking = FALSE;
  BOOL m_bPressed = FALSE;
  UINT m_uPictureId;
  int m_iState = STATE_UNCHECKED;
  int m_iPictureRow = 0;
  int m_iPicturesPerRow = 6;
  int m_iGap = 4;
  COLORREF m_clrNormalText = 0;
  COLORREF m_clrFocusText = 0;
  COLORREF m_clrText = 0;
  CString m_strCaption;
  BOOL m_bParentBackground = FALSE;
  CFont m_font;
  LOGFONT m_logFont;
  std::unique_ptr<Gdiplus::Image> m_pPicture;
};
