#pragma once
// CDlgStatic: the label of the login and trading dialogs: its text drawn in its own font (15-pixel
// "微软雅黑" at first) and colour on the parent's background, aligned as the label was (right, centre or
// left; vertically centred with SS_CENTERIMAGE). It takes over a static of a dialog (SubclassDlgItem) and
// becomes owner-drawn. It is created with new and deletes itself after its window is destroyed.
//
// Runs on the UI thread.

#include "platform/gui/Font.h"
#include "platform/gui/Static.h"

class CDlgStatic : public CStatic
{
public:
  CDlgStatic();
  ~CDlgStatic() override;

  using CWnd::SetFont;
  void SetFont(int iHeight, LPCTSTR lpszFaceName, BOOL bRedraw = TRUE);
  void SetTextColor(COLORREF clr) { m_clrText = clr; }
  COLORREF GetTextColor() const { return m_clrText; }
  // The font the text is drawn with.
  CFont* GetTextFont() { return &m_font; }
  void SetTransparent(BOOL bParentBackground) { m_bParentBackground = bParentBackground; }

  // DrawText's alignment of the label's style before it became owner-drawn.
  UINT GetTextFormat() const;

  void PreSubclassWindow() override;
  void PostNcDestroy() override;
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  HBRUSH CtlColor(CDC* pDC, UINT nCtlColor) override;

private:
  BOOL m_bParentBackground = FALSE;
  COLORREF m_clrText = 0x001B4DE5;
  LOGFONT m_logFont;
  CFont m_font;
  DWORD m_dwInitialStyle = 0;
};
