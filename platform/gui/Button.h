#pragma once
// CButton: push buttons, check boxes, radio buttons and group boxes over QPushButton, QCheckBox,
// QRadioButton and QGroupBox (ControlWnd.h); the style's type picks one.
//
// A click (mouse, space bar, BM_CLICK) sends BN_CLICKED to the parent. Automatic check boxes toggle
// (BS_AUTO3STATE runs unchecked, checked, indeterminate) and automatic radio buttons check themselves and
// uncheck the other radio buttons of their dialog group (from the nearest sibling with WS_GROUP to the next
// one) before BN_CLICKED; the plain BS_CHECKBOX, BS_3STATE and BS_RADIOBUTTON leave the state to the
// program. BM_SETCHECK changes the state without a notification. BS_DEFPUSHBUTTON is the button Enter
// presses in a dialog; BS_PUSHLIKE shows a check box or radio button as a push button. BS_OWNERDRAW
// buttons paint through WM_DRAWITEM / DrawItem with ODS_SELECTED while pressed, ODS_FOCUS, ODS_DISABLED.
//
// Runs on the UI thread.

#include "platform/gui/Bitmap.h"
#include "platform/gui/ControlWnd.h"

class CButton : public CControlWnd
{
public:
  CButton() = default;
  ~CButton() override;

  virtual BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE (always BST_UNCHECKED for push buttons).
  int GetCheck() const;
  void SetCheck(int nCheck);
  // The check state with BST_PUSHED and BST_FOCUS.
  UINT GetState() const;
  // Shows the button pressed (TRUE) or released.
  void SetState(BOOL bHighlight);
  UINT GetButtonStyle() const { return GetStyle() & 0xFFFF; }
  void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE);
  // The picture of a BS_BITMAP button (not owned). Returns the previous one.
  HBITMAP SetBitmap(HBITMAP hBitmap);
  HBITMAP GetBitmap() const { return m_hBitmap; }

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool IsOwnerDrawn() const override;
  UINT GetCtlColorType() const override;

  // Layer internals: the next check state of a click on an automatic button; -1 leaves it.
  int NextCheckOnClick() const;
  // A click happened (the Qt button's clicked signal): radio group, then BN_CLICKED.
  void OnClicked();

protected:
  void FillDrawItem(DRAWITEMSTRUCT& dis) const override;

private:
  HBITMAP m_hBitmap = nullptr;
};
