#pragma once
// Three small pieces of the order entry form (CDlgTradeBid):
//
//   CDlgTradeLimit       the modal "提示" that asks whether a price far from the market is to be submitted
//                        (dialog 773; IDOK submits, IDCANCEL does not)
//   CReplaceableEdit     an edit that shows a grey stand-by text while it is empty and has no focus (painted
//                        by itself: the text must vanish as soon as the box takes the focus)
//   CTradeBuySellButton  the owner-drawn two-line buy and sell button: a title line (the order price), an
//                        etched rule, and the window text under it
//
// Runs on the UI thread.

#include "controls/DialogEx.h"
#include "platform/gui/Button.h"
#include "platform/gui/Brush.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Static.h"

class CDlgTradeLimit : public CDialogEx
{
public:
  enum
  {
    IDD = 773,
    IDC_STATIC_TEXT = 1859,
  };
  explicit CDlgTradeLimit(CWnd* pParent = nullptr);
  ~CDlgTradeLimit() override;

  BOOL OnInitDialog() override;
  HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) override;

private:
  CStatic m_Text;
  CButton m_Submit;
  CButton m_Cancel;
};

class CReplaceableEdit : public CEdit
{
public:
  CReplaceableEdit() = default;
  ~CReplaceableEdit() override;

  // Stores a text that differs from the current one; repaints when the stand-by text is showing.
  void SetReplaceText(const CString& text);
  const CString& GetReplaceText() const { return m_strReplaceText; }
  // The content is empty, the stand-by text is not, and the box has no focus.
  bool IsShowingReplaceText() const;
  const CString& GetContent() const { return m_strContent; }

  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  HBRUSH CtlColor(CDC* pDC, UINT nCtlColor) override;
  void OnSetFocus(CWnd* pOldWnd) override;
  void OnKillFocus(CWnd* pNewWnd) override;
  void OnPaint(CDC* pDC) override;

private:
  CString m_strReplaceText;
  CString m_strContent;
  CBrush m_brWindow;
};

class CTradeBuySellButton : public CButton
{
public:
  // Colour value meaning "the system's colour".
  static constexpr COLORREF KSystemColor = 0xFF000000;

  CTradeBuySellButton() = default;
  ~CTradeBuySellButton() override;

  BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  // The height of the sample text in the button's font (the title line's height).
  int GetLineHeight(CDC* pDC) const;

  // Written by the owner, which then repaints the button.
  CString m_strTitle;
  COLORREF m_clrText = KSystemColor;
  COLORREF m_clrFace = KSystemColor;
};
