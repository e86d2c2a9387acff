#pragma once
// CDlgCheckBtn: the check box of the login and trading dialogs. The box is painted with colour gradients
// (a warm ring while the pointer is over it) and a green check mark, or taken from two PNG pictures: the
// check picture then gives the box its size and replaces the drawn mark. It takes over a check box of a
// dialog (SubclassDlgItem) and becomes owner-drawn. It is created with new and deletes itself after its
// window is destroyed.
//
// The check state is 0 or 1; other values (BM_SETCHECK 2) are kept and drawn unchecked, and a click leaves
// them (BN_CLICKED is still sent). A click released on the box toggles 0 and 1 and sends BN_CLICKED, and so
// does BM_CLICK; the space bar is the owner-drawn button's own: BN_CLICKED alone, the state unchanged. A
// changed state is painted at once, pressed-looking with the focus when it became 1, with the focus alone
// otherwise; a press paints the pressed look and a click the focus look. The paints after that show the
// control as it is.
//
// Runs on the UI thread.

#include <memory>

#include "platform/gui/Button.h"
#include "platform/gui/Font.h"

namespace Gdiplus {
class Image;
}

class CDlgCheckBtn : public CButton
{
public:
  static const int BOX_SIZE = 13;
  static const COLORREF CHECK_MARK_COLOR = 0x0021A121;

  CDlgCheckBtn();
  ~CDlgCheckBtn() override;

  // The check picture and the box picture by PNG resource id (0: none).
  void SetImages(UINT uCheckImageId, UINT uBoxImageId);
  using CWnd::SetFont;
  void SetFont(int iHeight, LPCTSTR lpszFaceName, BOOL bRedraw = TRUE);
  void SetTextColor(COLORREF clr) { m_clrText = clr; }
  void SetCheck(int nCheck);
  int GetCheck() const { return m_iCheck; }
  void SetTransparent(BOOL bParentBackground) { m_bParentBackground = bParentBackground; }

  // The box in client coordinates, as the last paint placed it.
  CRect GetBoxRect() const;

  void PreSubclassWindow() override;
  void PostNcDestroy() override;
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  HBRUSH CtlColor(CDC* pDC, UINT nCtlColor) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnMouseLeave() override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnLButtonDblClk(UINT nFlags, CPoint point) override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;
  void OnSetFocus(CWnd* pOldWnd) override;
  void OnKillFocus(CWnd* pNewWnd) override;

  // The font the caption is drawn with.
  CFont* GetTextFont() { return &m_font; }

protected:
  void FillDrawItem(DRAWITEMSTRUCT& dis) const override;

private:
  CSize BoxSize() const;
  // Paints the control at once; with a state, that one picture shows the given selected and focus looks
  // (the next paint shows the control's own state again).
  void PaintNow();
  void PaintNow(UINT uItemState);
  // A click on the control: toggles 0 and 1 and tells the parent.
  void Click();

  BOOL m_bHover = FALSE;
  int m_iCheck = 0;
  COLORREF m_clrText = 0x00FFFFFF;
  std::unique_ptr<Gdiplus::Image> m_pBoxImage;
  std::unique_ptr<Gdiplus::Image> m_pCheckImage;
  CFont m_font;
  LOGFONT m_logFont;
  BOOL m_bParentBackground = FALSE;
  BOOL m_bPressed = FALSE;  // the left button went down on it and is still down
  bool m_bPaintState = false;  // the paint under way takes m_uPaintState for its selected and focus looks
  UINT m_uPaintState = 0;
};
