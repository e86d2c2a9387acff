/*
 * Carries out edit-control messages on a Qt widget, a QLineEdit for one line or a QPlainTextEdit
 * for several. The public methods are mostly thin wrappers that pack their arguments and call
 * SendMessage; DefWindowProc does the work on the widget and packs the answer. Positions cross a
 * border there: callers count characters of the window text, Qt counts UTF-16 units with one-unit
 * breaks, and ToQtPos and FromQtPos convert between them. Changes of text come back through the
 * textChanged signal to OnTextChanged, which uses the m_bSettingText and m_bConverting flags to
 * tell typed text from text set by code. OnWidgetEvent sees focus and key events first and keeps a
 * one-line edit's selection across a loss of focus.
 */
#include "platform/gui/Edit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <utility>

#include "platform/gui/ControlHost.h"
#include "platform/gui/QtBridge.h"

namespace {

// Character positions (wchar_t units) <-> Qt's UTF-16 positions, and "\r\n" <-> "\n" for multi-line text.
int ToQtPos(const QString& s, int pos, bool multi)
{
  // A negative position means the end of the text. In multi-line "a\nb", position 3 (before b)
  // gives Qt position 2; position 2, between "\r" and "\n", gives 2 as well, since a break cannot
  // be split. Positions past the end stop at the size.
  if (pos < 0) return (int)s.size();
  int chars = 0, i = 0;
  for (; i < s.size() && chars < pos; ++i) {
    // A surrogate pair is one character, counted at its high half. The loop after this one steps
    // over a low half left at the stop, so the result never falls inside a pair.
    if (s[i].isLowSurrogate()) continue;
    chars += multi && s[i] == QLatin1Char('\n') ? 2 : 1;
  }
  while (i < s.size() && s[i].isLowSurrogate()) ++i;
  return i;
}

// The inverse of ToQtPos. Called with the size of the text it gives the whole length in
// characters, which is how the length and limit checks below use it.
int FromQtPos(const QString& s, int qtPos, bool multi)
{
  int chars = 0;
  for (int i = 0; i < qtPos && i < s.size(); ++i) {
    if (s[i].isLowSurrogate()) continue;
    chars += multi && s[i] == QLatin1Char('\n') ? 2 : 1;
  }
  return chars;
}

QString ToPlain(const QString& text)
{
  QString s = text;
  // Pairs go first: replacing the lone "\r" before them would turn each "\r\n" into two line
  // breaks.
  s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

// Expects text whose breaks are plain "\n", as the widget returns it; a "\r\n" already present
// would gain a second "\r".
QString ToWindowText(QString s, bool multi)
{
  if (multi) s.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  return s;
}

}  // namespace

CEdit::~CEdit()
{
  // The window goes while the object is still a CEdit. Once the base destructor runs, virtual
  // calls no longer reach the overrides of this class.
  if (m_hWnd) DestroyWindow();
}

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
  if (!pParentWnd || !pParentWnd->GetWidget()) return FALSE;
  QWidget* parent = pParentWnd->GetWidget();
  // Limit and password character return to their defaults, so an object created again does not
  // inherit old settings. The limit must be set before setMaxLength reads it below.
  m_nLimit = 30000;
  m_chPassword = L'*';
  if (dwStyle & ES_MULTILINE) {
    auto* edit = new platform::ControlHost<QPlainTextEdit>(this, parent);
    edit->setTabChangesFocus(true);
    // Either style turns wrapping off, but only WS_HSCROLL brings a scroll bar: with
    // ES_AUTOHSCROLL alone long lines run on without one.
    edit->setLineWrapMode((dwStyle & (WS_HSCROLL | ES_AUTOHSCROLL)) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    edit->setVerticalScrollBarPolicy((dwStyle & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    edit->setHorizontalScrollBarPolicy((dwStyle & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    edit->setReadOnly((dwStyle & ES_READONLY) != 0);
    edit->setFrameShape((dwStyle & WS_BORDER) ? QFrame::Box : QFrame::NoFrame);
    if (!CreateControl(edit, nullptr, dwStyle, 0, rect, pParentWnd, nID)) return FALSE;
    platform::ForwardViewportEvents(edit);
    // Connected after CreateControl, so creation itself causes no notifications. The lambda reads
    // m_bSettingText when the signal fires, so a change counts as the user's unless this class is
    // setting the text at that moment; EM_REPLACESEL therefore counts as typing.
    platform::ConnectControl(this, edit, &QPlainTextEdit::textChanged, [this] { OnTextChanged(!m_bSettingText); });
    return TRUE;
  }
  auto* edit = new platform::ControlHost<QLineEdit>(this, parent);
  edit->setFrame((dwStyle & WS_BORDER) != 0);
  edit->setReadOnly((dwStyle & ES_READONLY) != 0);
  edit->setMaxLength(m_nLimit);
  if (dwStyle & ES_PASSWORD) edit->setEchoMode(QLineEdit::Password);
  const DWORD align = dwStyle & (ES_CENTER | ES_RIGHT);
  // With both alignment bits set neither comparison holds, and the text is aligned left.
  edit->setAlignment(align == ES_CENTER ? Qt::AlignHCenter : align == ES_RIGHT ? Qt::AlignRight : Qt::AlignLeft);
  // The validator is a child of the edit, which deletes it. It filters typed and pasted text;
  // setText is not checked against it, so WM_SETTEXT can still put in other characters.
  if (dwStyle & ES_NUMBER)
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
  if (!CreateControl(edit, nullptr, dwStyle, 0, rect, pParentWnd, nID)) return FALSE;
  platform::ConnectControl(this, edit, &QLineEdit::textChanged, [this](const QString&) { OnTextChanged(!m_bSettingText); });
  return TRUE;
}

UINT CEdit::GetCtlColorType() const
{
  // A read-only or disabled edit asks as a static does.
  return (GetStyle() & ES_READONLY) || !IsWindowEnabled() ? CTLCOLOR_STATIC : CTLCOLOR_EDIT;
}

void CEdit::OnTextChanged(bool byUser)
{
  // Kept positions refer to the old text, so each change drops them, before any early return.
  m_iKeptSelStart = m_iKeptSelEnd = -1;
  if (m_bConverting) return;
  const DWORD style = GetStyle();
  if (byUser && (style & (ES_UPPERCASE | ES_LOWERCASE))) {
    // What was typed takes the style's case; the caret stays where it was.
    if (auto* line = qobject_cast<QLineEdit*>(GetWidget())) {
      const QString text = line->text();
      const QString converted = (style & ES_UPPERCASE) ? text.toUpper() : text.toLower();
      if (converted != text) {
        const int cursor = line->cursorPosition();
        // setText emits textChanged again and re-enters this method. The flag ends that inner call
        // early, so one keystroke gives one EN_UPDATE and one EN_CHANGE.
        m_bConverting = true;
        line->setText(converted);
        line->setCursorPosition(cursor);
        m_bConverting = false;
      }
    }
  }
  if (!byUser && (style & ES_MULTILINE)) return;  // WM_SETTEXT of a multi-line edit does not notify
  // The parent may destroy the window while handling EN_UPDATE. The handle is therefore copied
  // first and tested before members are used again.
  const HWND self = m_hWnd;
  NotifyCommand(EN_UPDATE);
  if (IsWindow(self)) NotifyCommand(EN_CHANGE);
}

// Start and end come packed in 16 bits each, so positions above 65535 do not fit; the overload
// with two references gets full values.
DWORD CEdit::GetSel() const { return (DWORD)const_cast<CEdit*>(this)->SendMessage(EM_GETSEL); }

void CEdit::GetSel(int& nStartChar, int& nEndChar) const
{
  DWORD start = 0, end = 0;
  const_cast<CEdit*>(this)->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  nStartChar = (int)start;
  nEndChar = (int)end;
}

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL bNoScroll)
{
  SendMessage(EM_SETSEL, (WPARAM)nStartChar, (LPARAM)nEndChar);
  if (!bNoScroll) SendMessage(EM_SCROLLCARET);
}

void CEdit::ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo)
{
  // A null text becomes an empty one, which deletes the selection.
  SendMessage(EM_REPLACESEL, (WPARAM)bCanUndo, reinterpret_cast<LPARAM>(lpszNewText ? lpszNewText : L""));
}

BOOL CEdit::Undo() { return (BOOL)SendMessage(EM_UNDO); }
BOOL CEdit::CanUndo() const { return (BOOL)const_cast<CEdit*>(this)->SendMessage(EM_CANUNDO); }
void CEdit::EmptyUndoBuffer() { SendMessage(EM_EMPTYUNDOBUFFER); }
BOOL CEdit::GetModify() const { return (BOOL)const_cast<CEdit*>(this)->SendMessage(EM_GETMODIFY); }
void CEdit::SetModify(BOOL bModified) { SendMessage(EM_SETMODIFY, (WPARAM)bModified); }
BOOL CEdit::SetReadOnly(BOOL bReadOnly) { return (BOOL)SendMessage(EM_SETREADONLY, (WPARAM)bReadOnly); }
void CEdit::LimitText(int nChars) { SendMessage(EM_LIMITTEXT, (WPARAM)nChars); }
UINT CEdit::GetLimitText() const { return (UINT)const_cast<CEdit*>(this)->SendMessage(EM_GETLIMITTEXT); }
void CEdit::SetPasswordChar(TCHAR ch) { SendMessage(EM_SETPASSWORDCHAR, (WPARAM)ch); }
TCHAR CEdit::GetPasswordChar() const { return (TCHAR)const_cast<CEdit*>(this)->SendMessage(EM_GETPASSWORDCHAR); }
int CEdit::GetLineCount() const { return (int)const_cast<CEdit*>(this)->SendMessage(EM_GETLINECOUNT); }
int CEdit::LineIndex(int nLine) const { return (int)const_cast<CEdit*>(this)->SendMessage(EM_LINEINDEX, (WPARAM)nLine); }
// The argument is a character position, whatever its name: EM_LINELENGTH finds the line that
// contains it. For the length of line n, pass LineIndex(n); -1 takes the caret's line.
int CEdit::LineLength(int nLine) const { return (int)const_cast<CEdit*>(this)->SendMessage(EM_LINELENGTH, (WPARAM)nLine); }
int CEdit::LineFromChar(int nIndex) const { return (int)const_cast<CEdit*>(this)->SendMessage(EM_LINEFROMCHAR, (WPARAM)nIndex); }
int CEdit::GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const
{
  if (!lpszBuffer || nMaxLength <= 0) return 0;
  // EM_GETLINE has no parameter for the buffer size, so the first character carries it, cut to the
  // 16 bits the handler reads. The line comes back without a terminator: callers must use the
  // returned count.
  lpszBuffer[0] = (TCHAR)std::min(nMaxLength, 0xFFFF);
  return (int)const_cast<CEdit*>(this)->SendMessage(EM_GETLINE, (WPARAM)nIndex, reinterpret_cast<LPARAM>(lpszBuffer));
}
int CEdit::CharFromPos(CPoint pt) const
{
  return (int)const_cast<CEdit*>(this)->SendMessage(EM_CHARFROMPOS, 0, MAKELPARAM((WORD)(short)pt.x, (WORD)(short)pt.y));
}
CPoint CEdit::PosFromChar(UINT nChar) const
{
  const DWORD p = (DWORD)const_cast<CEdit*>(this)->SendMessage(EM_POSFROMCHAR, nChar);
  // The casts to short restore the sign: a character scrolled 5 pixels off the left edge arrives
  // as 0xFFFB and becomes -5 again.
  return CPoint((short)LOWORD(p), (short)HIWORD(p));
}
// The message takes the columns first and the lines second, the reverse of this method.
void CEdit::LineScroll(int nLines, int nChars) { SendMessage(EM_LINESCROLL, (WPARAM)nChars, (LPARAM)nLines); }

LRESULT CEdit::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  auto* line = qobject_cast<QLineEdit*>(GetWidget());
  auto* multi = qobject_cast<QPlainTextEdit*>(GetWidget());
  if (!line && !multi) return CControlWnd::DefWindowProc(message, wParam, lParam);
  const bool isMulti = multi != nullptr;
  // A snapshot from before the message acts. Conversions of positions below rely on it, so a case
  // that changes the text must not use it afterwards.
  const QString plain = line ? line->text() : multi->toPlainText();
  // The selection in Qt positions (anchor and caret), and its setter.
  auto selection = [&]() -> std::pair<int, int> {
    if (line) {
      // Without focus the widget reports no selection, so the kept one answers instead. The size
      // check guards against positions beyond the present text.
      if (!line->hasSelectedText() && !line->hasFocus() && m_iKeptSelStart >= 0 && m_iKeptSelEnd <= (int)plain.size())
        return {m_iKeptSelStart, m_iKeptSelEnd};
      if (!line->hasSelectedText()) return {line->cursorPosition(), line->cursorPosition()};
      return {line->selectionStart(), line->selectionEnd()};
    }
    const QTextCursor c = multi->textCursor();
    // These are ordered, lower position first, whichever way the selection was dragged; the second
    // is not necessarily the caret.
    return {c.selectionStart(), c.selectionEnd()};
  };
  auto select = [&](int a, int b) {
    // A new selection replaces the kept one; otherwise an unfocused edit given an empty selection
    // would go on reporting the old range.
    m_iKeptSelStart = m_iKeptSelEnd = -1;
    if (line) {
      line->setSelection(a, b - a);
      if (a == b) line->setCursorPosition(a);
    } else {
      QTextCursor c = multi->textCursor();
      c.setPosition(a);
      c.setPosition(b, QTextCursor::KeepAnchor);
      multi->setTextCursor(c);
    }
  };
  switch (message) {
    case WM_SETTEXT: {
      CControlWnd::DefWindowProc(message, wParam, lParam);
      const auto* text = reinterpret_cast<LPCTSTR>(lParam);
      const QString value = platform::ToQString(text ? text : L"");
      // While set, OnTextChanged treats the change as made by code: the case styles do not apply,
      // and a multi-line edit sends no notification.
      m_bSettingText = true;
      if (line) {
        line->setText(value);
        line->setModified(false);
      } else {
        multi->setPlainText(ToPlain(value));
        multi->document()->setModified(false);
      }
      m_bSettingText = false;
      return TRUE;
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
      // Both messages build the same text with "\r\n" breaks, so the length agrees with what is
      // copied and with the positions of EM_GETSEL.
      const CString text = platform::FromQString(ToWindowText(plain, isMulti));
      if (message == WM_GETTEXTLENGTH) return text.GetLength();
      auto* buffer = reinterpret_cast<LPTSTR>(lParam);
      if (!buffer || wParam == 0) return 0;
      // wParam includes the terminator: "hello" with 4 copies "hel" and a null, and returns 3.
      const int n = std::min(text.GetLength(), (int)wParam - 1);
      wmemcpy(buffer, text.GetString(), (size_t)n);
      buffer[n] = 0;
      return n;
    }
    case EM_GETSEL: {
      const auto [a, b] = selection();
      // With the c of "ab\ncd" selected, Qt's 3 and 4 become 4 and 5. The pointers are optional
      // and get the full values; the return value holds only the low 16 bits of each.
      const int start = FromQtPos(plain, a, isMulti), end = FromQtPos(plain, b, isMulti);
      if (auto* p = reinterpret_cast<DWORD*>(wParam)) *p = (DWORD)start;
      if (auto* p = reinterpret_cast<DWORD*>(lParam)) *p = (DWORD)end;
      return (LRESULT)MAKELONG((WORD)start, (WORD)end);
    }
    case EM_SETSEL: {
      const int start = (int)(LONG)wParam, end = (int)(LONG)lParam;
      if (start == -1) {
        // Removing the selection leaves the caret at its upper end: 2 to 5 collapses to 5.
        const int caret = selection().second;
        select(caret, caret);
      } else if (start == 0 && end == -1) {
        select(0, (int)plain.size());
      } else {
        // The ends may come in either order, so (5, 2) selects 2 to 5. A negative end becomes the
        // largest int, which ToQtPos stops at the end of the text.
        const int a = ToQtPos(plain, std::min(start, end < 0 ? INT32_MAX : end), isMulti);
        const int b = ToQtPos(plain, std::max(start, end < 0 ? INT32_MAX : end), isMulti);
        select(a, b);
      }
      return 0;
    }
    case EM_SCROLLCARET:
      if (multi) multi->ensureCursorVisible();
      return TRUE;
    case EM_REPLACESEL: {
      const auto* text = reinterpret_cast<LPCTSTR>(lParam);
      const QString value = platform::ToQString(text ? text : L"");
      if (line) {
        const auto [a, b] = selection();
        if (a != b && !line->hasSelectedText()) select(a, b);  // the selection kept while unfocused
        m_iKeptSelStart = m_iKeptSelEnd = -1;
        line->insert(value);
      } else {
        multi->textCursor().insertText(ToPlain(value));
      }
      return 0;
    }
    case EM_UNDO:
    case WM_UNDO: {
      // Asked before undoing, because the undo may use up the last step and the answer would then
      // be wrong.
      const bool could = line ? line->isUndoAvailable() : multi->document()->isUndoAvailable();
      if (line) line->undo(); else multi->undo();
      return could ? TRUE : FALSE;
    }
    case EM_CANUNDO: return (line ? line->isUndoAvailable() : multi->document()->isUndoAvailable()) ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER:
      if (line) {
        const QString keep = line->text();
        m_bSettingText = true;
        line->setText(keep);  // a new text has no undo history
        m_bSettingText = false;
      } else {
        multi->document()->clearUndoRedoStacks();
      }
      return 0;
    case EM_GETMODIFY: return (line ? line->isModified() : multi->document()->isModified()) ? TRUE : FALSE;
    case EM_SETMODIFY:
      if (line) line->setModified(wParam != 0); else multi->document()->setModified(wParam != 0);
      return 0;
    case EM_SETREADONLY:
      if (line) line->setReadOnly(wParam != 0); else multi->setReadOnly(wParam != 0);
      // The style bit follows the widget, since GetCtlColorType decides by the style.
      ModifyStyle(wParam ? 0 : ES_READONLY, wParam ? ES_READONLY : 0);
      return TRUE;
    case EM_LIMITTEXT:
      // Zero lifts the limit to 0x7FFFFFFE. The widget gets at most 33553408, while m_nLimit keeps
      // the requested value for EM_GETLIMITTEXT and the check on typing.
      m_nLimit = wParam ? (int)wParam : 0x7FFFFFFE;
      if (line) line->setMaxLength(std::min(m_nLimit, 32767 * 1024));
      return 0;
    case EM_GETLIMITTEXT: return m_nLimit;
    case EM_SETPASSWORDCHAR:
      m_chPassword = (wchar_t)wParam;
      if (line) line->setEchoMode(wParam ? QLineEdit::Password : QLineEdit::Normal);
      ModifyStyle(wParam ? 0 : ES_PASSWORD, wParam ? ES_PASSWORD : 0);
      return 0;
    // The style decides, so a plain edit answers 0 although m_chPassword holds a character.
    case EM_GETPASSWORDCHAR: return (GetStyle() & ES_PASSWORD) ? m_chPassword : 0;
    // A line is a text block here, the text between two breaks; wrapping adds none, and an empty
    // document has one.
    case EM_GETLINECOUNT: return line ? 1 : multi->document()->blockCount();
    case EM_LINEINDEX: {
      if (line) return (LONG)wParam > 0 ? -1 : 0;
      const int number = (int)(LONG)wParam < 0 ? multi->textCursor().blockNumber() : (int)wParam;
      const QTextBlock block = multi->document()->findBlockByNumber(number);
      return block.isValid() ? FromQtPos(plain, block.position(), true) : -1;
    }
    case EM_LINEFROMCHAR: {
      if (line) return 0;
      const int pos = (int)(LONG)wParam < 0 ? multi->textCursor().position() : ToQtPos(plain, (int)wParam, true);
      return multi->document()->findBlock(pos).blockNumber();
    }
    case EM_LINELENGTH: {
      if (line) return FromQtPos(plain, (int)plain.size(), false);
      const int pos = (int)(LONG)wParam < 0 ? multi->textCursor().position() : ToQtPos(plain, (int)wParam, true);
      const QString text = multi->document()->findBlock(pos).text();
      // A block's text excludes its break, so nothing needs counting double.
      return FromQtPos(text, (int)text.size(), false);
    }
    case EM_GETLINE: {
      auto* buffer = reinterpret_cast<LPTSTR>(lParam);
      if (!buffer) return 0;
      // Must be read before the copy below overwrites it.
      const int max = (int)(WORD)buffer[0];
      QString text;
      if (line) {
        text = plain;
      } else {
        const QTextBlock block = multi->document()->findBlockByNumber((int)wParam);
        if (!block.isValid()) return 0;
        text = block.text();
      }
      const CString value = platform::FromQString(text);
      const int n = std::min(value.GetLength(), max);
      wmemcpy(buffer, value.GetString(), (size_t)n);  // not terminated, as the native control does
      return n;
    }
    case EM_CHARFROMPOS: {
      const QPoint p((short)LOWORD((DWORD)lParam), (short)HIWORD((DWORD)lParam));
      if (line) {
        const int index = FromQtPos(plain, line->cursorPositionAt(p), false);
        return MAKELONG((WORD)index, 0);
      }
      const QTextCursor c = multi->cursorForPosition(p);
      return MAKELONG((WORD)FromQtPos(plain, c.position(), true), (WORD)c.blockNumber());
    }
    case EM_POSFROMCHAR: {
      QRect r;
      if (line) {
        // The left edge of the character: the caret rectangle there.
        const int keep = line->cursorPosition();
        // The caret is moved only to measure and then put back; listeners must not hear of either
        // move.
        const QSignalBlocker quiet(line);
        line->setCursorPosition(ToQtPos(plain, (int)wParam, false));
        r = line->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        line->setCursorPosition(keep);
      } else {
        // A separate cursor on the document leaves the user's caret and selection alone.
        QTextCursor c(multi->document());
        c.setPosition(ToQtPos(plain, (int)wParam, true));
        r = multi->cursorRect(c);
      }
      return (LRESULT)MAKELONG((WORD)(short)r.left(), (WORD)(short)r.top());
    }
    case EM_LINESCROLL:
      if (multi) {
        // The vertical bar of a QPlainTextEdit counts lines, the horizontal one pixels, hence the
        // factor: 3 characters of average width 7 scroll by 21. Both bars clamp to their range.
        multi->verticalScrollBar()->setValue(multi->verticalScrollBar()->value() + (int)(LONG)lParam);
        multi->horizontalScrollBar()->setValue(multi->horizontalScrollBar()->value() +
                                               (int)(LONG)wParam * std::max(1, multi->fontMetrics().averageCharWidth()));
      }
      return TRUE;
    case WM_COPY: if (line) line->copy(); else multi->copy(); return 0;
    case WM_CUT:
      if (line && !line->isReadOnly()) line->cut();
      if (multi && !multi->isReadOnly()) multi->cut();
      return 0;
    case WM_PASTE:
      if (line && !line->isReadOnly()) line->paste();
      if (multi && !multi->isReadOnly()) multi->paste();
      return 0;
    case WM_CLEAR:
      if (line && !line->isReadOnly()) line->del();
      // A text cursor edits the document even when the widget is read-only, so the check has to
      // stand here.
      if (multi && !multi->isReadOnly()) multi->textCursor().removeSelectedText();
      return 0;
    default:
      return CControlWnd::DefWindowProc(message, wParam, lParam);
  }
}

BOOL CEdit::OnWidgetEvent(QEvent* e)
{
  // TRUE keeps the event from the widget; FALSE lets the widget handle it too.
  switch (e->type()) {
    case QEvent::FocusIn: {
      // Back from another control (not by Tab, which selects everything): the kept selection returns.
      auto* line = qobject_cast<QLineEdit*>(GetWidget());
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
      if (line && m_iKeptSelStart >= 0 && !line->hasSelectedText() && reason != Qt::TabFocusReason &&
          reason != Qt::BacktabFocusReason && m_iKeptSelEnd <= (int)line->text().size())
        line->setSelection(m_iKeptSelStart, m_iKeptSelEnd - m_iKeptSelStart);
      m_iKeptSelStart = m_iKeptSelEnd = -1;
      NotifyCommand(EN_SETFOCUS);
      return FALSE;
    }
    case QEvent::FocusOut: {
      auto* line = qobject_cast<QLineEdit*>(GetWidget());
      // Cleared first, so that leaving without a selection keeps none from before. The range is
      // recorded before EN_KILLFOCUS, so a handler of that notification can already ask for it.
      m_iKeptSelStart = m_iKeptSelEnd = -1;
      if (line && line->hasSelectedText()) {
        m_iKeptSelStart = line->selectionStart();
        m_iKeptSelEnd = line->selectionEnd();
      }
      NotifyCommand(EN_KILLFOCUS);
      return FALSE;
    }
    case QEvent::KeyPress: {
      auto* ke = static_cast<QKeyEvent*>(e);
      const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
      const DWORD style = GetStyle();
      // Enter belongs to the dialog unless a multi-line edit wants it.
      if (enter && (!(style & ES_MULTILINE) || !(style & ES_WANTRETURN))) {
        // An ignored key event goes on to the parent widget; in a dialog DialogHost then presses
        // the default button or sends OK.
        ke->ignore();
        return TRUE;
      }
      // Typing into a full edit: the text stays and the parent hears of it.
      auto* line = qobject_cast<QLineEdit*>(GetWidget());
      // Only printable keys are stopped, so Backspace and the arrows still work in a full edit,
      // and with a selection typing passes because it replaces text. With limit 5 and "hello",
      // typing x sends EN_MAXTEXT and changes nothing.
      if (line && !ke->text().isEmpty() && ke->text()[0].isPrint() && !line->hasSelectedText() &&
          FromQtPos(line->text(), (int)line->text().size(), false) >= m_nLimit) {
        NotifyCommand(EN_MAXTEXT);
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}
