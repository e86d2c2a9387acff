#pragma once
// CXTipWnd: the program's tip window, a small popup with a few lines of text, optionally under a
// coloured title band, shown beside the mouse pointer without taking the activation. It hides itself on
// the next click, key, when the pointer leaves its parent, when the program loses the focus, or after
// two seconds (timer 11).
//
// Owners keep one as a member, create it with themselves as parent, call ShowTip from their mouse
// handling, and hand their own window messages to its PreTranslateMessage while it is visible. A click
// on the tip itself reaches the window under it as if the tip were not there.
//
// Runs on the UI thread.

#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/gui/Font.h"
#include "platform/gui/Wnd.h"

// What ShowTip shows. mode: 1 shows the title band, 2 hides it, any other value shows it when the title
// is not empty. The point is in the parent's client coordinates unless the tip was told otherwise.
struct T_TipInfo
{
  CPoint pt;
  const wchar_t* pszText = nullptr;
  const wchar_t* pszTitle = nullptr;
  int iMode = 0;
};

class CXTipWnd : public CWnd
{
public:
  CXTipWnd();
  ~CXTipWnd() override;

  using CWnd::Create;
  // Creates the hidden popup (window class "XTipWnd") owned by the parent.
  virtual BOOL Create(CWnd* pParent);

  void ShowTip(T_TipInfo info);
  // FALSE when there is no window; else releases a capture the tip holds and hides it.
  BOOL HideTip();

  // The owners' message filter (see the class comment).
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // Points given to ShowTip are in screen coordinates from now on (else the parent's client ones).
  void SetPointInScreen(bool inScreen) { m_bPointInScreen = inScreen; }

  // Cuts the text at every "\n" (empty pieces kept); past the eleventh line a further break ends the
  // text with a "... ..." line; a remainder after the last break is kept without its leading "\r" and
  // "\n" when not empty. A non-empty text that yields no line is the single line.
  static void SplitLines(const CString& text, std::vector<CString>* lines);

  const std::vector<CString>& GetLines() const { return m_lines; }
  BOOL IsTitleShown() const { return m_bShowTitle; }
  const CString& GetTitle() const { return m_strTitle; }
  // The tip's top-left corner in screen coordinates and its size, as last computed by ShowTip.
  CPoint GetTipPosition() const { return m_ptPos; }
  CSize GetTipSize() const { return CSize(m_nWidth, m_nHeight); }
  int GetLineHeight() const { return m_nLineHeight; }

  // Colours, as COLORREF.
  static const COLORREF kTitleBandColor = RGB(0, 64, 128);
  static const COLORREF kBackColor = RGB(226, 223, 222);
  static const COLORREF kTitleTextColor = RGB(255, 255, 255);
  static const COLORREF kTextColor = RGB(0, 0, 0);

protected:
  QWidget* CreateHostWidget(QWidget* parent, DWORD dwStyle, DWORD dwExStyle) override;
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC* pDC) override;
  void OnTimer(UINT_PTR nIDEvent) override;

private:
  void ComputeSize(CDC* pDC);

  CWnd* m_pParent = nullptr;  // not owned
  CFont m_font;
  int m_nLineHeight = 0;
  CPoint m_ptPos;
  int m_nWidth = 0;
  int m_nHeight = 0;
  BOOL m_bShowTitle = FALSE;
  CString m_strTitle;
  std::vector<CString> m_lines;
  bool m_bPointInScreen = false;
};
