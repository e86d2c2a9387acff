#pragma once
// CEdit: an edit control over QLineEdit, or QPlainTextEdit with ES_MULTILINE (ControlWnd.h).
//
// Positions count characters of the window text (a line break of a multi-line edit is "\r\n", two). Styles:
// ES_PASSWORD shows '*' (EM_SETPASSWORDCHAR changes it, 0 shows the text), ES_READONLY, ES_NUMBER takes
// digits only, ES_UPPERCASE / ES_LOWERCASE convert what is typed, ES_CENTER / ES_RIGHT align, ES_WANTRETURN
// keeps Enter in a multi-line edit (otherwise Enter goes to the dialog's default button).
// Notifications: EN_UPDATE and EN_CHANGE after every change of the text (also by WM_SETTEXT in a one-line
// edit, not in a multi-line one), EN_MAXTEXT when typing meets the limit, EN_SETFOCUS and EN_KILLFOCUS.
//
// Runs on the UI thread.

#include "platform/gui/ControlWnd.h"

class CEdit : public CControlWnd
{
public:
  CEdit() = default;
  ~CEdit() override;

  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  DWORD GetSel() const;
  void GetSel(int& nStartChar, int& nEndChar) const;
  // nStartChar -1 removes the selection; (0, -1) selects everything.
  void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
  void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE) { SetSel((short)LOWORD(dwSelection), (short)HIWORD(dwSelection), bNoScroll); }
  void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE);
  void Clear() { SendMessage(WM_CLEAR); }
  void Copy() { SendMessage(WM_COPY); }
  void Cut() { SendMessage(WM_CUT); }
  void Paste() { SendMessage(WM_PASTE); }
  BOOL Undo();
  BOOL CanUndo() const;
  void EmptyUndoBuffer();
  BOOL GetModify() const;
  void SetModify(BOOL bModified = TRUE);
  BOOL SetReadOnly(BOOL bReadOnly = TRUE);
  void LimitText(int nChars = 0);
  void SetLimitText(UINT nMax) { LimitText((int)nMax); }
  UINT GetLimitText() const;
  void SetPasswordChar(TCHAR ch);
  TCHAR GetPasswordChar() const;
  int GetLineCount() const;
  int LineIndex(int nLine = -1) const;
  int LineLength(int nLine = -1) const;
  int LineFromChar(int nIndex = -1) const;
  int GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const;
  // LOWORD the character index, HIWORD the line.
  int CharFromPos(CPoint pt) const;
  CPoint PosFromChar(UINT nChar) const;
  void LineScroll(int nLines, int nChars = 0);

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  UINT GetCtlColorType() const override;

protected:
  BOOL OnWidgetEvent(QEvent* e) override;

private:
  void OnTextChanged(bool byUser);

  bool m_bSettingText = false;
  bool m_bConverting = false;
  // A single-line edit keeps its selection while another control has the focus (a native edit does; the
  // widget drops it), so a button that replaces the selection still finds it. Widget positions, -1 for none.
  int m_iKeptSelStart = -1;
  int m_iKeptSelEnd = -1;
  int m_nLimit = 30000;
  wchar_t m_chPassword = L'*';
};
