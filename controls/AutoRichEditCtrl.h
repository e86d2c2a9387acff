#pragma once
// CAutoRichEditCtrl: a rich edit (CRichEditCtrl) that shows the link tokens of its text as clickable
// links (controls/RichEditText.h): each link text is painted in the link format, the hand cursor shows
// over it, and a click sends WM_NOTIFY to the parent with the control id as wParam and the link's id as
// the notification code. It also offers selection formatting, copy, cut and paste commands, and its
// content as RTF text (controls/RtfText.h).
//
// Positions given to and returned by SetSelection and CharIndexFromPoint are character indexes of the
// window text; the control converts them to and from its own positions (a character of code 0x80 or
// above takes two there).
//
// CRichEditFormular adds the formula editor's tip: the help of the formula function under the mouse.
//
// Runs on the UI thread.

#include <vector>

#include "common/CommandIds.h"
#include "controls/RichEditText.h"
#include "controls/XTipWnd.h"
#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/RichEditCtrl.h"

class CAutoRichEditCtrl : public CRichEditCtrl
{
public:
  typedef richedit::LinkInfo _HYPERLINKINFO;

  CAutoRichEditCtrl();
  ~CAutoRichEditCtrl() override;

  // Links.
  // Stores the text and, unless it is empty, shows it with its tokens turned into links.
  void SetTextWithLinks(const CString& text);
  // Appends a link; FALSE (nothing added) for an empty text or the id 0.
  BOOL AddLink(const CString& text, const CRect& rect, int id);
  // Finds every link in the shown text (whole word, matching case, each after the one before), records
  // its rectangle and gives it the link format. A link not found keeps its rectangle.
  void DrawLinks();
  // Takes the mask, height, colour and face name of the format (effects, offset, character set and
  // pitch stay).
  void SetLinkFormat(CHARFORMAT cf);
  const CHARFORMAT& GetLinkFormat() const { return m_cfLink; }
  void ClearLinks();
  // The first link whose rectangle holds the point (client coordinates), walking the list in order; the first
  // link not placed (an empty rectangle) ends the walk, so the links after it are never hit.
  BOOL HitTestLink(CPoint pt, _HYPERLINKINFO& link) const;
  const std::vector<_HYPERLINKINFO>& GetLinks() const { return m_links; }
  // The window text as the control holds it now (lines end with "\r\n").
  CString GetShownText() const;
  const CString& GetRawText() const { return m_strRawText; }

  // Positions.
  void SetSelection(long nStart, long nEnd);
  // The window-text index of the character at the point; -1 when there is none.
  int CharIndexFromPoint(CPoint pt) const;
  // The client point of the character at a control position; pt stays as it is when there is none.
  void GetCharPosition(int nPos, CPoint& pt) const;

  // Selection formatting.
  void SetSelectionBold();
  void SetSelectionItalic();
  void SetSelectionUnderline();
  BOOL IsSelectionBold() const;
  BOOL IsSelectionItalic() const;
  BOOL IsSelectionUnderline() const;
  void SetParagraphLeft();
  void SetParagraphCenter();
  void SetParagraphRight();
  BOOL IsParagraphLeft() const;
  BOOL IsParagraphCenter() const;
  BOOL IsParagraphRight() const;
  void SetParagraphBulleted();
  BOOL IsParagraphBulleted() const;
  // Asks for a colour (the colour dialog) and gives it to the selection; FALSE when cancelled.
  BOOL SelectSelectionColor();
  void SetSelectionColor(const COLORREF& color);
  void SetDefaultTextColor(COLORREF color);
  void SetSelectionFontName(const CString& face);
  CString GetSelectionFontName() const;
  void SetSelectionFontSize(int points);
  int GetSelectionFontSize() const;
  // Appends the names of the installed scalable fonts.
  static void GetSystemFonts(std::vector<CString>& fonts);

  // The whole content as RTF text, and the content replaced from RTF text (FALSE when it is not RTF).
  CString GetRtfText() const;
  BOOL SetRtfText(const CString& rtf);

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;

protected:
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;

private:
  // Window-text index <-> control position.
  long PositionOf(long index) const;
  void FlipEffect(DWORD mask, DWORD effect);
  BOOL HasEffect(DWORD effect) const;
  void SetAlignment(WORD alignment);
  BOOL HasAlignment(WORD alignment) const;

  HCURSOR m_hLinkCursor = nullptr;
  std::vector<_HYPERLINKINFO> m_links;
  CHARFORMAT m_cfLink;
  CString m_strRawText;
  // DrawLinks is running: the scrolls its selections make do not place the links again.
  bool m_bPlacingLinks = false;
};

class CRichEditFormular : public CAutoRichEditCtrl
{
public:
  CRichEditFormular() = default;
  ~CRichEditFormular() override;

  // The formula word around a window-text index (see richedit::GetFormulaWordAt).
  CString GetFormulaWordAt(int index) const;
  CXTipWnd& GetTip() { return m_tip; }

protected:
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnMouseMove(UINT nFlags, CPoint point) override;

private:
  CXTipWnd m_tip;
};
