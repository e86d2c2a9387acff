#pragma once
// CImageButton: an owner-drawn push button made of up to three PNG pictures (normal, focused, hover) with a
// centred caption. Transparent parts of the pictures show the parent: the control's picture starts as what
// the parent shows under it. The login dialog's buttons are made of it.
//
// The normal picture is drawn first, then the focused picture when the button has the focus, else the hover
// picture while the pointer rests on it. The caption takes the focused colour with the focus, else the hover
// colour while hovering, else the normal colour. It stays owner-drawn whatever BM_SETSTYLE asks; the default
// push button flag is recorded and keeps the button the one Enter presses.
//
// Runs on the UI thread.

#include <memory>

#include "platform/gui/Button.h"

// The WM_GETDLGCODE answer of the default push button.
#ifndef DLGC_DEFPUSHBUTTON
#define DLGC_DEFPUSHBUTTON 0x0010
#endif

namespace Gdiplus {
class Image;
}

struct T_ImageButtonText
{
  int iFontHeight = 15;
  int iFontWidth = 9;
  COLORREF clrNormal = 0x00828282;  // RGB(130, 130, 130)
  COLORREF clrFocus = 0x00FFFFFF;
  COLORREF clrHover = 0x00FFFFFF;
  CString StrFaceName = L"微软雅黑";
};

class CImageButton : public CButton
{
public:
  CImageButton();
  ~CImageButton() override;

  // Caption and pictures by PNG resource id; an id of 0 keeps the picture there was. The button rectangle
  // becomes the screen rectangle of the parent's item with that id.
  void SetButtonInfo(HWND hParent, UINT nID, const CString& caption, UINT uNormalId, UINT uFocusId, UINT uHoverId);
  void SetTextInfo(const T_ImageButtonText& info) { m_TextInfo = info; }
  const T_ImageButtonText& GetTextInfo() const { return m_TextInfo; }
  // SW_HIDE (0) stops the drawing; the parent's item with the id is shown or hidden.
  void ShowButton(int nCmdShow);

  Gdiplus::Image* GetNormalImage() const { return m_pNormal.get(); }
  Gdiplus::Image* GetFocusImage() const { return m_pFocus.get(); }
  Gdiplus::Image* GetHoverImage() const { return m_pHover.get(); }
  BOOL IsHover() const { return m_bHover; }
  BOOL IsDefault() const { return m_bDefault; }
  CRect GetButtonRect() const { return m_rcButton; }

  void PreSubclassWindow() override;
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  virtual void DrawFace(CDC* pDC, UINT itemState);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnMouseLeave() override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;
  BOOL OnEraseBkgnd(CDC* pDC) override;

private:
  std::unique_ptr<Gdiplus::Image> m_pNormal;
  std::unique_ptr<Gdiplus::Image> m_pFocus;
  std::unique_ptr<Gdiplus::Image> m_pHover;
  HWND m_hParent = nullptr;
  UINT m_nID = 0;
  CRect m_rcButton;
  int m_nShow = 5;  // SW_SHOW
  T_ImageButtonText m_TextInfo;
  CString m_StrCaption;
  BOOL m_bHover = FALSE;
  BOOL m_bTracking = FALSE;
  BOOL m_bDefault = FALSE;
};
