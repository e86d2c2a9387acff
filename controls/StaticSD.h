#pragma once
// CStaticSD: the caption bar of the single-merchandise panels: a title centred on the view's colours
// (background, volume colour for the text, an axis-coloured line along the bottom) in the small font,
// with an optional small mark text (kind 2 bottom-aligned, other kinds at the top) just right of the
// title. Colours and fonts come from the parent window's face when it offers one (a view), else from the
// face-scheme store.
//
// Runs on the UI thread.

#include "controls/grid/GridTypes.h"
#include "platform/gui/Static.h"

class CFont;

class CStaticSD : public CStatic
{
public:
  CStaticSD() = default;
  ~CStaticSD() override;

  // The title; repainted at once.
  void SetText(const CString& StrTitle);
  const CString& GetText() const { return m_StrTitle; }
  // Whether the panel that holds the bar is the active view; the owner repaints afterwards.
  void SetActive(BOOL bActive) { m_bActive = bActive; }
  BOOL IsActive() const { return m_bActive; }
  // The owner invalidates afterwards.
  void SetMark(const T_CellMark& mark) { m_mark = mark; }
  // The mark's rectangle as last drawn (empty when none was).
  CRect GetMarkRect() const { return m_rectMark; }
  const T_CellMark& GetMark() const { return m_mark; }

  // The mark font's height for a DC font of height h: -max(2 |h| / 3, 12).
  static int MarkFontHeight(int h);

  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC* pDC) override { return FALSE; }

private:
  COLORREF FaceColor(int iKey) const;
  void FaceFont(int iIndex, CFont& font) const;

  CString m_StrTitle;
  BOOL m_bActive = FALSE;
  T_CellMark m_mark;
  CRect m_rectMark;
};
