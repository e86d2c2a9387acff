#pragma once
// CRichEditCtrl: a rich edit control over QTextEdit (ControlWnd.h): plain text with coloured, bold,
// italic, underlined and sized runs, paragraph alignment and bullets.
//
// Positions are those of the double-byte rich edit the program was written for: a character of code 0x80
// or above counts two positions, a line break ("\r\n" in the window text) two, every other character one.
// The window text has "\r\n" between lines. SetSel(0, -1) selects everything; a start of -1 removes the
// selection. Character formats (CHARFORMAT) name what they carry in dwMask; GetSelectionCharFormat leaves
// in the mask only what is the same over the whole selection. The default character format is what text
// without formats of its own shows (the default colour is the control's text colour).
//
// Notifications follow the event mask (SetEventMask): EN_CHANGE with ENM_CHANGE, EN_SELCHANGE (WM_NOTIFY,
// SELCHANGE record) with ENM_SELCHANGE, EN_LINK (WM_NOTIFY, ENLINK) for mouse messages over CFE_LINK text
// with ENM_LINK; EN_SETFOCUS and EN_KILLFOCUS always. EM_AUTOURLDETECT (wParam non-zero) turns on the detection
// of web addresses: every "http://", "https://" and "www." text becomes a link run (CFE_LINK, blue, underlined),
// found again whenever the text changes. Streams (EM_STREAMIN, EM_STREAMOUT) carry text
// (SF_TEXT) in the ANSI code page, or UTF-16LE with SF_UNICODE; RTF is not read or written.
//
// Runs on the UI thread.

#include "platform/gui/ControlWnd.h"

#define SF_UNICODE 0x0010

struct SELCHANGE
{
  NMHDR nmhdr;
  CHARRANGE chrg;
  WORD seltyp = 0;
};

class CRichEditCtrl : public CControlWnd
{
public:
  CRichEditCtrl() = default;
  ~CRichEditCtrl() override;

  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // Text and selection (positions as above).
  long GetTextLength() const;
  void SetSel(long nStartChar, long nEndChar);
  void SetSel(CHARRANGE& cr) { SetSel(cr.cpMin, cr.cpMax); }
  void GetSel(long& nStartChar, long& nEndChar) const;
  void GetSel(CHARRANGE& cr) const { GetSel(cr.cpMin, cr.cpMax); }
  CString GetSelText() const;
  void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE);
  CString GetTextRange(long nFirst, long nLast) const;
  void HideSelection(BOOL bHide, BOOL bPerm);

  // Lines.
  int GetLineCount() const;
  int LineIndex(int nLine = -1) const;
  int LineFromChar(long nIndex) const;
  int LineLength(int nLine = -1) const;
  int GetFirstVisibleLine() const;
  void LineScroll(int nLines, int nChars = 0);

  // Positions and points (client coordinates). CharFromPos gives the nearest position; PosFromChar the
  // top-left of the character.
  int CharFromPos(CPoint pt) const;
  CPoint GetCharPos(long lChar) const;

  // Formats.
  DWORD GetDefaultCharFormat(CHARFORMAT& cf) const;
  BOOL SetDefaultCharFormat(CHARFORMAT& cf);
  DWORD GetSelectionCharFormat(CHARFORMAT& cf) const;
  BOOL SetSelectionCharFormat(CHARFORMAT& cf);
  DWORD GetParaFormat(PARAFORMAT& pf) const;
  BOOL SetParaFormat(PARAFORMAT& pf);
  // Returns the previous colour; bSysColor returns to the desktop's window colour.
  COLORREF SetBackgroundColor(BOOL bSysColor, COLORREF cr);

  // State.
  BOOL SetReadOnly(BOOL bReadOnly = TRUE);
  DWORD GetEventMask() const;
  DWORD SetEventMask(DWORD dwEventMask);
  BOOL GetModify() const;
  void SetModify(BOOL bModified = TRUE);
  void LimitText(long nChars = 0);
  BOOL CanUndo() const;
  BOOL Undo();
  void EmptyUndoBuffer();
  void Copy() { SendMessage(WM_COPY); }
  void Cut() { SendMessage(WM_CUT); }
  void Paste() { SendMessage(WM_PASTE); }
  void Clear() { SendMessage(WM_CLEAR); }
  // TRUE when the clipboard holds text (the only format pasted).
  BOOL CanPaste(UINT nFormat = 0) const;

  long StreamIn(int nFormat, EDITSTREAM& es);
  long StreamOut(int nFormat, EDITSTREAM& es);

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  UINT GetCtlColorType() const override { return CTLCOLOR_EDIT; }

protected:
  BOOL OnWidgetEvent(QEvent* e) override;
  BOOL OnViewportEvent(QEvent* e) override;

private:
  void Connect();
  void DetectUrls();

  DWORD m_dwEventMask = 0;
  long m_nLimit = 0;
  COLORREF m_clrBack = 0xFF000000u;  // none: the desktop's window colour
  CHARFORMAT m_defaultFormat;
  CString m_strLastText;            // for EN_CHANGE: only changes of the text count, not of formats
  CHARRANGE m_lastSel;              // for EN_SELCHANGE
  BOOL m_bAutoUrl = FALSE;
  BOOL m_bDetecting = FALSE;
};
