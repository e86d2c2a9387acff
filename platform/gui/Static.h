#pragma once
// CStatic: a label, picture, frame or owner-drawn static control over a QLabel (ControlWnd.h).
//
// Text is top-aligned and word-wrapped as the style says (SS_LEFT, SS_CENTER, SS_RIGHT wrap;
// SS_LEFTNOWORDWRAP and SS_SIMPLE do not; SS_CENTERIMAGE centres one line vertically; SS_ENDELLIPSIS cuts
// with "..."). Unless SS_NOPREFIX, "&" marks the next character as the mnemonic and is not shown ("&&"
// shows one "&"); the window text keeps it. With SS_NOTIFY a click sends STN_CLICKED and a double click
// STN_DBLCLK. SS_BITMAP shows the bitmap given with SetBitmap; the rectangle and frame kinds draw
// themselves in the system colours; SS_OWNERDRAW draws through WM_DRAWITEM / DrawItem.
//
// Runs on the UI thread.

#include "platform/gui/Bitmap.h"
#include "platform/gui/ControlWnd.h"

class CStatic : public CControlWnd
{
public:
  CStatic() = default;
  ~CStatic() override;

  virtual BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF);

  // The bitmap shown with SS_BITMAP (the control does not own it; it keeps a copy of the picture). Returns
  // the previous one.
  HBITMAP SetBitmap(HBITMAP hBitmap);
  HBITMAP GetBitmap() const { return m_hBitmap; }

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool IsOwnerDrawn() const override;

protected:
  void FillDrawItem(DRAWITEMSTRUCT& dis) const override;
  BOOL OnWidgetEvent(QEvent* e) override;

private:
  void ApplyStyle();
  void ApplyText();

  HBITMAP m_hBitmap = nullptr;
  CString m_strText;  // with its "&" marks
};
