#pragma once
// CColourPopup: a small colour picker that opens under a control. A grid of colour cells between a default
// button (top) and a custom button (bottom, which opens the colour dialog). It tells its parent:
//   2028 (UM_ColourPopup_SelEndOk, wParam the colour) when a colour is accepted; the default button gives
//        KColourPopupDefault (0xFF000000), which the receiver replaces by its own default colour;
//   2029 (UM_ColourPopup_SelEndCancel) on Esc, a click outside, or when the application is deactivated;
//   2025 (UM_ColourPopup_SelChange, wParam the colour) while the mouse moves over the cells.
// Made with new: it shows itself at once, takes the mouse and deletes itself when it closes (after its
// message to the parent).
//
// Runs on the UI thread.

#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/gui/Wnd.h"

constexpr UINT UM_ColourPopup_SelChange = 2025;
constexpr UINT UM_ColourPopup_SelEndOk = 2028;
constexpr UINT UM_ColourPopup_SelEndCancel = 2029;
constexpr COLORREF KColourPopupDefault = 0xFF000000;

class CColourPopup : public CWnd
{
public:
  // pt: the top-left corner in screen coordinates.
  CColourPopup(CPoint pt, COLORREF crColour, CWnd* pParentWnd, const CString& StrDefaultText,
               const CString& StrCustomText);

  static constexpr int KColumns = 8;
  static constexpr int KCellSize = 18;
  static constexpr int KMargin = 4;
  static constexpr int KButtonHeight = 22;
  static int GetColourCount();
  static COLORREF GetColour(int index);

  // Layout in client coordinates (tests and drawing).
  CRect GetDefaultButtonRect() const;
  CRect GetCustomButtonRect() const;
  CRect GetCellRect(int index) const;

protected:
  void OnPaint(CDC* pDC) override;
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnActivateApp(BOOL bActive, DWORD dwThreadID) override;
  void PostNcDestroy() override;

private:
  // -1 the default button, -2 the custom button, -3 nothing, else a cell.
  int HitTest(CPoint point) const;
  // Tells the parent once and closes.
  void EndSelection(UINT message, COLORREF colour);

  CWnd* m_pParent;  // not owned
  COLORREF m_crInitial;
  CString m_StrDefaultText;
  CString m_StrCustomText;
  int m_iHot = -3;
  bool m_bEnded = false;
};
