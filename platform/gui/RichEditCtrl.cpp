/*
 * Gives a QTextEdit the message interface of a Windows rich edit control. Most public methods only
 * pack their arguments into a message, and DefWindowProc does the work on the Qt document, so a
 * call and a sent message behave alike. Positions are converted at that border, because the
 * control's callers count wide characters and line breaks as two while Qt counts UTF-16 units.
 * Qt's signals come back as notifications to the parent, filtered by the event mask and by the
 * last text and selection seen. Address marking runs after text changes, and mouse events over a
 * link are reported with the range of the link.
 */
#include "platform/gui/RichEditCtrl.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextList>

#include <algorithm>
#include <string>

#include "platform/core/CodePage.h"
#include "platform/gui/ControlHost.h"
#include "platform/gui/Font.h"
#include "platform/gui/QtBridge.h"
#include "platform/gui/SystemInfo.h"

namespace {

// Positions: a character of code 0x80 and above counts two, a line break two (CR LF), others one. Qt
// positions count UTF-16 units and one per paragraph break ("\n" in the plain text).
int Width(const QString& plain, int i)
{
  const QChar c = plain[i];
  if (c == QLatin1Char('\n')) return 2;
  // The high half of a surrogate pair has already counted two, so the pair as a whole counts two.
  if (c.isLowSurrogate()) return 0;
  return c.unicode() >= 0x80 ? 2 : 1;
}

// In "a", a Chinese character, a line break and "b", Qt position 3 (before "b") becomes 1 + 2 + 2
// = 5. A qtPos past the end gives the length of the whole text, which GetTextLength uses.
long ToRich(const QString& plain, int qtPos)
{
  long pos = 0;
  for (int i = 0; i < qtPos && i < plain.size(); ++i) pos += Width(plain, i);
  return pos;
}

// The inverse of ToRich. A negative position means the end of the text, and one past the end stops
// there.
int ToQt(const QString& plain, long richPos)
{
  if (richPos < 0) return (int)plain.size();
  long pos = 0;
  int i = 0;
  for (; i < plain.size(); ++i) {
    const int w = Width(plain, i);
    // A position inside a two-wide character falls back to its start: in "a", a Chinese character
    // and "b", position 2 gives index 1. Low surrogates have width 0 and are stepped over, so the
    // result does not split a pair.
    if (w && pos + w > richPos) break;
    pos += w;
  }
  return i;
}

// Null while the control has no text widget; callers that can run then must check.
QTextEdit* Edit(const CRichEditCtrl* ctrl) { return qobject_cast<QTextEdit*>(ctrl->GetWidget()); }

// toPlainText turns paragraph separators into "\n" one for one, so an index into this string is
// also a position in the document.
QString Plain(const QTextEdit* edit) { return edit ? edit->document()->toPlainText() : QString(); }

// CHARFORMAT fields <-> Qt character formats. yHeight is in twips (1/20 point).
void ToQtFormat(const CHARFORMAT& cf, QTextCharFormat* f, bool clearAutoColor)
{
  // Only fields named in the mask are written. The result is meant for merging, where a property
  // left unset keeps the value the text already has.
  if (cf.dwMask & CFM_BOLD) f->setFontWeight((cf.dwEffects & CFE_BOLD) ? QFont::Bold : QFont::Normal);
  if (cf.dwMask & CFM_ITALIC) f->setFontItalic((cf.dwEffects & CFE_ITALIC) != 0);
  if (cf.dwMask & CFM_UNDERLINE) f->setFontUnderline((cf.dwEffects & CFE_UNDERLINE) != 0);
  if (cf.dwMask & CFM_STRIKEOUT) f->setFontStrikeOut((cf.dwEffects & CFE_STRIKEOUT) != 0);
  if (cf.dwMask & CFM_LINK) f->setAnchor((cf.dwEffects & CFE_LINK) != 0);
  // A yHeight of 210 gives 10.5 points.
  if ((cf.dwMask & CFM_SIZE) && cf.yHeight > 0) f->setFontPointSize(cf.yHeight / 20.0);
  if ((cf.dwMask & CFM_FACE) && cf.szFaceName[0]) {
    // A fixed-pitch face that is not installed ("Courier New") falls back to the desktop's monospace family,
    // so columns of fixed-width text stay aligned.
    QStringList families{platform::ToQString(cf.szFaceName)};
    // The low two bits hold the pitch; the family bits above them are ignored.
    if ((cf.bPitchAndFamily & 0x03) == FIXED_PITCH) {
      families << QStringLiteral("monospace");
      f->setFontFixedPitch(true);
      f->setFontStyleHint(QFont::TypeWriter);
    }
    f->setFontFamilies(families);
  }
  if (cf.dwMask & CFM_COLOR) {
    // Merging a format that lacks a foreground cannot take a colour away from text. Both callers
    // therefore pass false for clearAutoColor and deal with the automatic colour themselves.
    if (cf.dwEffects & CFE_AUTOCOLOR) {
      if (clearAutoColor) f->clearForeground();
    } else {
      f->setForeground(platform::ToQColor(cf.crTextColor));
    }
  }
}

void FromQtFormat(const QTextCharFormat& f, const QFont& base, CHARFORMAT* cf)
{
  cf->dwEffects = 0;
  // Font attributes the run does not set itself are taken from base.
  const QFont font = f.font().resolve(base);
  if (font.bold()) cf->dwEffects |= CFE_BOLD;
  if (font.italic()) cf->dwEffects |= CFE_ITALIC;
  if (font.underline()) cf->dwEffects |= CFE_UNDERLINE;
  if (font.strikeOut()) cf->dwEffects |= CFE_STRIKEOUT;
  if (f.isAnchor()) cf->dwEffects |= CFE_LINK;
  // A run without a foreground of its own is in the automatic colour, and crTextColor is then left
  // unwritten.
  if (f.hasProperty(QTextFormat::ForegroundBrush))
    cf->crTextColor = platform::FromQRgb(f.foreground().color().rgb());
  else
    cf->dwEffects |= CFE_AUTOCOLOR;
  // Points to twips, rounded to the nearest: 10.5 points give 210.
  cf->yHeight = (LONG)(font.pointSizeF() * 20 + 0.5);
  const std::wstring face = font.family().toStdWString();
  // Clearing the whole array and copying at most LF_FACESIZE - 1 characters keeps the name
  // terminated.
  std::fill(std::begin(cf->szFaceName), std::end(cf->szFaceName), L'\0');
  std::copy_n(face.begin(), std::min<size_t>(face.size(), LF_FACESIZE - 1), cf->szFaceName);
  cf->dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_LINK | CFM_COLOR | CFM_SIZE | CFM_FACE;
}

// The mask bits whose values differ between two read formats.
DWORD Differences(const CHARFORMAT& a, const CHARFORMAT& b)
{
  DWORD diff = 0;
  const DWORD effects = a.dwEffects ^ b.dwEffects;
  if (effects & CFE_BOLD) diff |= CFM_BOLD;
  if (effects & CFE_ITALIC) diff |= CFM_ITALIC;
  if (effects & CFE_UNDERLINE) diff |= CFM_UNDERLINE;
  if (effects & CFE_STRIKEOUT) diff |= CFM_STRIKEOUT;
  if (effects & CFE_LINK) diff |= CFM_LINK;
  // Colours are compared only when a has an explicit one, because crTextColor means nothing with
  // CFE_AUTOCOLOR. If just one side is automatic, the effects already differ.
  if ((effects & CFE_AUTOCOLOR) || (!(a.dwEffects & CFE_AUTOCOLOR) && a.crTextColor != b.crTextColor)) diff |= CFM_COLOR;
  if (a.yHeight != b.yHeight) diff |= CFM_SIZE;
  if (std::wstring(a.szFaceName) != std::wstring(b.szFaceName)) diff |= CFM_FACE;
  return diff;
}

QString WindowTextToPlain(const QString& text)
{
  QString s = text;
  // CR LF pairs must go first; otherwise the next replacement would turn each pair into two line
  // breaks. "a\r\nb\rc" becomes "a\nb\nc".
  s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

}  // namespace

CRichEditCtrl::~CRichEditCtrl()
{
  // Destroying the window here, before the base destructors run, keeps this class's overrides in
  // force for messages sent during the teardown.
  if (m_hWnd) DestroyWindow();
}

BOOL CRichEditCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
  // The parent's widget becomes the Qt parent of the new edit, so it must exist first.
  if (!pParentWnd || !pParentWnd->GetWidget()) return FALSE;
  auto* edit = new platform::ControlHost<QTextEdit>(this, pParentWnd->GetWidget());
  // Pasted or dropped text loses its formatting; formats come in through the format messages.
  edit->setAcceptRichText(false);
  // Tab moves to the next control instead of inserting a tab character.
  edit->setTabChangesFocus(true);
  edit->setUndoRedoEnabled(true);
  edit->setFrameShape((dwStyle & WS_BORDER) ? QFrame::Box : QFrame::NoFrame);
  const bool multi = (dwStyle & ES_MULTILINE) != 0;
  // Text wraps at the control's edge only in a multi-line control without WS_HSCROLL; in other
  // cases a paragraph stays on one line.
  edit->setLineWrapMode(multi && !(dwStyle & WS_HSCROLL) ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
  edit->setVerticalScrollBarPolicy((dwStyle & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  edit->setHorizontalScrollBarPolicy((dwStyle & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  edit->setReadOnly((dwStyle & ES_READONLY) != 0);
  edit->document()->setDocumentMargin(1);
  if (!CreateControl(edit, nullptr, dwStyle, 0, rect, pParentWnd, nID)) return FALSE;
  // State of an earlier window is dropped before the signals are connected, so the first change is
  // compared with an empty text and a fresh selection.
  m_dwEventMask = 0;
  m_strLastText.Empty();
  m_lastSel = CHARRANGE();
  // A QTextEdit receives its mouse input on its viewport, a widget of its own; OnViewportEvent
  // depends on it for links.
  platform::ForwardViewportEvents(edit);
  Connect();
  return TRUE;
}

// Must run after the edit exists. Both handlers compare with the last state seen, because Qt also
// signals changes that the parent should not hear about.
void CRichEditCtrl::Connect()
{
  QTextEdit* edit = Edit(this);
  platform::ConnectControl(this, edit, &QTextEdit::textChanged, [this] {
    const CString text = platform::FromQString(Plain(Edit(this)));
    if (text == m_strLastText) return;  // a change of formats only
    // Stored before DetectUrls runs: marking links changes formats, which raises textChanged
    // again, and that nested signal then stops at the comparison above.
    m_strLastText = text;
    if (m_bAutoUrl) DetectUrls();
    if (m_dwEventMask & ENM_CHANGE) NotifyCommand(EN_CHANGE);
  });
  platform::ConnectControl(this, edit, &QTextEdit::cursorPositionChanged, [this] {
    CHARRANGE sel;
    GetSel(sel);
    if (sel.cpMin == m_lastSel.cpMin && sel.cpMax == m_lastSel.cpMax) return;
    // Updated even when the parent has not asked for selection changes, so switching ENM_SELCHANGE
    // on later does not report an old move.
    m_lastSel = sel;
    if (!(m_dwEventMask & ENM_SELCHANGE)) return;
    SELCHANGE change;
    change.chrg = sel;
    // 0 stands for a bare caret, 1 for selected text.
    change.seltyp = sel.cpMin == sel.cpMax ? 0 : 1;
    NotifyParent(&change.nmhdr, EN_SELCHANGE);
  });
}

// Marks the web addresses of the text as link runs (and takes the mark from text that is no longer one).
void CRichEditCtrl::DetectUrls()
{
  QTextEdit* edit = Edit(this);
  // The format changes below raise signals that can lead back here; the flag ends such a nested
  // call.
  if (!edit || m_bDetecting) return;
  m_bDetecting = TRUE;
  QTextDocument* doc = edit->document();
  // A private property tells links marked here from those set with CFM_LINK, which the clean-up
  // below must leave alone.
  const int kAutoLink = QTextFormat::UserProperty + 17;
  QTextCursor cursor(doc);
  // The edit block joins all format changes of one pass into a single undo step.
  cursor.beginEditBlock();
  // Earlier marks first.
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.charFormat().property(kAutoLink).toBool()) continue;
      QTextCursor c(doc);
      c.setPosition(fragment.position());
      c.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
      // A merge sets properties but cannot remove them, so the look of a link is undone with
      // explicit values.
      QTextCharFormat plain;
      plain.setAnchor(false);
      plain.setAnchorHref(QString());
      plain.setProperty(kAutoLink, false);
      plain.setFontUnderline(false);
      plain.setForeground(edit->palette().text());
      c.mergeCharFormat(plain);
    }
  // With detection switched off the method only takes old marks away.
  if (m_bAutoUrl) {
    static const QRegularExpression address(
        QStringLiteral("(?<![A-Za-z0-9])(?:https?://|www\\.)[A-Za-z0-9\\-._~:/?#\\[\\]@!$&*+,;=%()]+"),
        QRegularExpression::CaseInsensitiveOption);
    const QString plain = doc->toPlainText();
    // Matches are offsets into the plain text, which serve directly as document positions.
    for (auto it = address.globalMatch(plain); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      QString link = m.captured(0);
      // Punctuation that ends a sentence is not part of the address.
      while (!link.isEmpty() && QStringLiteral(".,;:!?)").contains(link.back())) link.chop(1);
      if (link.isEmpty() || link.endsWith(QStringLiteral("//")) || link.compare(QStringLiteral("www."), Qt::CaseInsensitive) == 0)
        continue;
      QTextCursor c(doc);
      c.setPosition((int)m.capturedStart(0));
      // The end comes from the trimmed link, not from the match, so the punctuation cut off above
      // stays unmarked.
      c.setPosition((int)(m.capturedStart(0) + link.size()), QTextCursor::KeepAnchor);
      QTextCharFormat format;
      // The anchor flag is what OnViewportEvent looks for and what CFE_LINK reports when the
      // format is read.
      format.setAnchor(true);
      format.setAnchorHref(link);
      format.setProperty(kAutoLink, true);
      format.setFontUnderline(true);
      format.setForeground(QColor(0, 0, 255));
      c.mergeCharFormat(format);
    }
  }
  cursor.endEditBlock();
  m_bDetecting = FALSE;
}

// Text and selection ----------------------------------------------------------------------------------

long CRichEditCtrl::GetTextLength() const { return ToRich(Plain(Edit(this)), INT32_MAX); }

// Like most wrappers below, this only packs the arguments; the special values (0 with -1, a
// negative start) are handled under EM_SETSEL.
void CRichEditCtrl::SetSel(long nStartChar, long nEndChar) { SendMessage(EM_SETSEL, (WPARAM)nStartChar, (LPARAM)nEndChar); }

void CRichEditCtrl::GetSel(long& nStartChar, long& nEndChar) const
{
  CHARRANGE cr;
  // SendMessage is not const, hence the cast; reading the selection changes nothing in the
  // control.
  const_cast<CRichEditCtrl*>(this)->SendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&cr));
  nStartChar = cr.cpMin;
  nEndChar = cr.cpMax;
}

CString CRichEditCtrl::GetSelText() const
{
  QTextEdit* edit = Edit(this);
  if (!edit) return CString();
  // The fragment's plain text has "\n" between paragraphs, whereas QTextCursor::selectedText would
  // give Unicode paragraph separators that the next replacement would miss.
  QString s = edit->textCursor().selection().toPlainText();
  s.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  return platform::FromQString(s);
}

void CRichEditCtrl::ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo)
{
  // A null text is sent as an empty one, which deletes the selection.
  SendMessage(EM_REPLACESEL, (WPARAM)bCanUndo, reinterpret_cast<LPARAM>(lpszNewText ? lpszNewText : L""));
}

// Both ends are control positions, and an nLast of -1 reaches to the end of the text. A reversed
// range gives an empty string. For "a", a line break and "b", the range 0 to 3 gives "a\r\n".
CString CRichEditCtrl::GetTextRange(long nFirst, long nLast) const
{
  const QString plain = Plain(Edit(this));
  const int a = ToQt(plain, nFirst);
  const int b = ToQt(plain, nLast);
  QString s = plain.mid(a, std::max(0, b - a));
  s.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  return platform::FromQString(s);
}

void CRichEditCtrl::HideSelection(BOOL bHide, BOOL) { SendMessage(EM_HIDESELECTION, (WPARAM)bHide); }

// Lines ----------------------------------------------------------------------------------------------

int CRichEditCtrl::GetLineCount() const { return (int)const_cast<CRichEditCtrl*>(this)->SendMessage(EM_GETLINECOUNT); }
// A negative nLine asks for the line of the caret.
int CRichEditCtrl::LineIndex(int nLine) const { return (int)const_cast<CRichEditCtrl*>(this)->SendMessage(EM_LINEINDEX, (WPARAM)nLine); }
int CRichEditCtrl::LineFromChar(long nIndex) const
{
  return (int)const_cast<CRichEditCtrl*>(this)->SendMessage(EM_LINEFROMCHAR, (WPARAM)nIndex);
}
int CRichEditCtrl::LineLength(int nLine) const { return (int)const_cast<CRichEditCtrl*>(this)->SendMessage(EM_LINELENGTH, (WPARAM)nLine); }
int CRichEditCtrl::GetFirstVisibleLine() const { return (int)const_cast<CRichEditCtrl*>(this)->SendMessage(EM_GETFIRSTVISIBLELINE); }
// The message takes the characters first and the lines second, the reverse of this method's
// parameters.
void CRichEditCtrl::LineScroll(int nLines, int nChars) { SendMessage(EM_LINESCROLL, (WPARAM)nChars, (LPARAM)nLines); }

int CRichEditCtrl::CharFromPos(CPoint pt) const
{
  POINT p = pt;
  return (int)const_cast<CRichEditCtrl*>(this)->SendMessage(EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&p));
}

CPoint CRichEditCtrl::GetCharPos(long lChar) const
{
  const DWORD packed = (DWORD)const_cast<CRichEditCtrl*>(this)->SendMessage(EM_POSFROMCHAR, (WPARAM)lChar);
  // Going through short restores the sign, since a character scrolled out above or to the left has
  // negative coordinates.
  return CPoint((short)LOWORD(packed), (short)HIWORD(packed));
}

// Formats --------------------------------------------------------------------------------------------

DWORD CRichEditCtrl::GetDefaultCharFormat(CHARFORMAT& cf) const
{
  return (DWORD)const_cast<CRichEditCtrl*>(this)->SendMessage(EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf));
}
BOOL CRichEditCtrl::SetDefaultCharFormat(CHARFORMAT& cf)
{
  return (BOOL)SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf));
}
DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMAT& cf) const
{
  return (DWORD)const_cast<CRichEditCtrl*>(this)->SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
}
BOOL CRichEditCtrl::SetSelectionCharFormat(CHARFORMAT& cf)
{
  return (BOOL)SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
}
DWORD CRichEditCtrl::GetParaFormat(PARAFORMAT& pf) const
{
  return (DWORD)const_cast<CRichEditCtrl*>(this)->SendMessage(EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf));
}
BOOL CRichEditCtrl::SetParaFormat(PARAFORMAT& pf) { return (BOOL)SendMessage(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf)); }
// Returns the background colour in use before the call.
COLORREF CRichEditCtrl::SetBackgroundColor(BOOL bSysColor, COLORREF cr)
{
  return (COLORREF)SendMessage(EM_SETBKGNDCOLOR, (WPARAM)bSysColor, (LPARAM)cr);
}

// State ----------------------------------------------------------------------------------------------

BOOL CRichEditCtrl::SetReadOnly(BOOL bReadOnly) { return (BOOL)SendMessage(EM_SETREADONLY, (WPARAM)bReadOnly); }
DWORD CRichEditCtrl::GetEventMask() const { return (DWORD)const_cast<CRichEditCtrl*>(this)->SendMessage(EM_GETEVENTMASK); }
DWORD CRichEditCtrl::SetEventMask(DWORD dwEventMask) { return (DWORD)SendMessage(EM_SETEVENTMASK, 0, (LPARAM)dwEventMask); }
BOOL CRichEditCtrl::GetModify() const { return (BOOL)const_cast<CRichEditCtrl*>(this)->SendMessage(EM_GETMODIFY); }
void CRichEditCtrl::SetModify(BOOL bModified) { SendMessage(EM_SETMODIFY, (WPARAM)bModified); }
void CRichEditCtrl::LimitText(long nChars) { SendMessage(EM_LIMITTEXT, (WPARAM)nChars); }
BOOL CRichEditCtrl::CanUndo() const { return (BOOL)const_cast<CRichEditCtrl*>(this)->SendMessage(EM_CANUNDO); }
BOOL CRichEditCtrl::Undo() { return (BOOL)SendMessage(EM_UNDO); }
void CRichEditCtrl::EmptyUndoBuffer() { SendMessage(EM_EMPTYUNDOBUFFER); }

BOOL CRichEditCtrl::CanPaste(UINT) const
{
  const QMimeData* data = QApplication::clipboard()->mimeData();
  // Only text can be pasted, so the format asked for plays no part.
  return data && data->hasText();
}

long CRichEditCtrl::StreamIn(int nFormat, EDITSTREAM& es)
{
  return (long)SendMessage(EM_STREAMIN, (WPARAM)nFormat, reinterpret_cast<LPARAM>(&es));
}
long CRichEditCtrl::StreamOut(int nFormat, EDITSTREAM& es)
{
  return (long)SendMessage(EM_STREAMOUT, (WPARAM)nFormat, reinterpret_cast<LPARAM>(&es));
}

// Messages -------------------------------------------------------------------------------------------

LRESULT CRichEditCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  QTextEdit* edit = Edit(this);
  // Messages can arrive before the text widget exists or after it is gone; the base class answers
  // those.
  if (!edit) return CControlWnd::DefWindowProc(message, wParam, lParam);
  QTextDocument* doc = edit->document();
  switch (message) {
    case WM_SETTEXT: {
      // The base class sees the message first; the document then gets the text with its line
      // breaks reduced to "\n".
      CControlWnd::DefWindowProc(message, wParam, lParam);
      const auto* text = reinterpret_cast<LPCTSTR>(lParam);
      edit->setPlainText(WindowTextToPlain(platform::ToQString(text ? text : L"")));
      // Text set by the program counts as unmodified.
      doc->setModified(false);
      return TRUE;
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
      QString s = Plain(edit);
      s.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
      const CString text = platform::FromQString(s);
      // This length counts the characters of the returned string, with CR LF as two, and so sizes
      // a WM_GETTEXT buffer. It is not a control position: a Chinese character counts one here but
      // two in GetTextLength.
      if (message == WM_GETTEXTLENGTH) return text.GetLength();
      auto* buffer = reinterpret_cast<LPTSTR>(lParam);
      if (!buffer || wParam == 0) return 0;
      // wParam includes room for the terminator: a buffer of 5 receives at most 4 characters.
      const int n = std::min(text.GetLength(), (int)wParam - 1);
      wmemcpy(buffer, text.GetString(), (size_t)n);
      buffer[n] = 0;
      return n;
    }
    case EM_SETSEL:
    case EM_EXSETSEL: {
      // The cast to a 32-bit LONG brings back the sign of -1 sent through a wider, unsigned
      // parameter.
      long start = (long)(LONG)wParam;
      long end = (long)(LONG)lParam;
      if (message == EM_EXSETSEL) {
        const auto* cr = reinterpret_cast<const CHARRANGE*>(lParam);
        if (!cr) return 0;
        start = cr->cpMin;
        end = cr->cpMax;
      }
      const QString plain = Plain(edit);
      QTextCursor cursor(doc);
      // 0 with -1 selects everything. Any other negative start drops the selection and leaves the
      // caret where it is.
      if (start == 0 && end == -1) {
        cursor.setPosition(0);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
      } else if (start < 0) {
        cursor = edit->textCursor();
        cursor.clearSelection();
      } else {
        // The first call sets the anchor and the second the caret, so a start greater than the end
        // selects backwards. An end of -1 reaches the end of the text through ToQt.
        cursor.setPosition(ToQt(plain, start));
        cursor.setPosition(ToQt(plain, end), QTextCursor::KeepAnchor);
      }
      edit->setTextCursor(cursor);
      return ToRich(plain, cursor.position());
    }
    case EM_GETSEL:
    case EM_EXGETSEL: {
      const QString plain = Plain(edit);
      const QTextCursor cursor = edit->textCursor();
      // Start is not greater than end here, whichever way the selection was made.
      const long start = ToRich(plain, cursor.selectionStart());
      const long end = ToRich(plain, cursor.selectionEnd());
      if (message == EM_EXGETSEL) {
        if (auto* cr = reinterpret_cast<CHARRANGE*>(lParam)) {
          cr->cpMin = start;
          cr->cpMax = end;
        }
        return 0;
      }
      if (auto* p = reinterpret_cast<DWORD*>(wParam)) *p = (DWORD)start;
      if (auto* p = reinterpret_cast<DWORD*>(lParam)) *p = (DWORD)end;
      // The packed result keeps only 16 bits of each position; in texts beyond 65535 the pointers
      // or EM_EXGETSEL give the full values.
      return (LRESULT)MAKELONG((WORD)start, (WORD)end);
    }
    case EM_REPLACESEL: {
      const auto* text = reinterpret_cast<LPCTSTR>(lParam);
      QTextCursor cursor = edit->textCursor();
      // insertText replaces the selection, if there is one.
      cursor.insertText(WindowTextToPlain(platform::ToQString(text ? text : L"")));
      edit->setTextCursor(cursor);
      // Without undo the whole history goes, not just this step.
      if (!wParam) doc->clearUndoRedoStacks();
      return 0;
    }
    case EM_HIDESELECTION: {
      // A hidden selection keeps its range but shows no highlight.
      QPalette palette = edit->palette();
      // QPalette() is the application's palette, so showing the selection again restores the usual
      // highlight colours.
      palette.setColor(QPalette::Highlight, wParam ? palette.color(QPalette::Base) : QPalette().color(QPalette::Highlight));
      palette.setColor(QPalette::HighlightedText, wParam ? palette.color(QPalette::Text) : QPalette().color(QPalette::HighlightedText));
      edit->setPalette(palette);
      return 0;
    }
    // Lines here and in the line messages below are paragraphs: a paragraph wrapped over three
    // rows counts as one line. An empty document has one.
    case EM_GETLINECOUNT: return doc->blockCount();
    case EM_LINEINDEX: {
      const int line = (int)(LONG)wParam < 0 ? edit->textCursor().blockNumber() : (int)(LONG)wParam;
      const QTextBlock block = doc->findBlockByNumber(line);
      return block.isValid() ? ToRich(Plain(edit), block.position()) : -1;
    }
    case EM_LINEFROMCHAR: {
      const long pos = (long)(LONG)wParam;
      // A negative position asks for the line on which the selection starts.
      const int qt = pos < 0 ? edit->textCursor().selectionStart() : ToQt(Plain(edit), pos);
      return doc->findBlock(qt).blockNumber();
    }
    case EM_LINELENGTH: {
      const long pos = (long)(LONG)wParam;
      const QString plain = Plain(edit);
      const QTextBlock block = doc->findBlock(pos < 0 ? edit->textCursor().position() : ToQt(plain, pos));
      // The length is in control positions and leaves out the line break.
      return block.isValid() ? ToRich(block.text(), block.text().size()) : 0;
    }
    case EM_GETFIRSTVISIBLELINE:
      return edit->cursorForPosition(QPoint(0, 0)).blockNumber();
    case EM_LINESCROLL: {
      const int lineHeight = std::max(1, edit->fontMetrics().lineSpacing());
      // The scroll bar works in pixels, so lines are turned into pixels with the font's line
      // spacing; the bar itself keeps the value within its range.
      edit->verticalScrollBar()->setValue(edit->verticalScrollBar()->value() + (int)(LONG)lParam * lineHeight);
      edit->horizontalScrollBar()->setValue(edit->horizontalScrollBar()->value() +
                                            (int)(LONG)wParam * std::max(1, edit->fontMetrics().averageCharWidth()));
      return TRUE;
    }
    case EM_CHARFROMPOS: {
      const auto* p = reinterpret_cast<const POINT*>(lParam);
      if (!p) return -1;
      return ToRich(Plain(edit), edit->cursorForPosition(QPoint(p->x, p->y)).position());
    }
    case EM_POSFROMCHAR: {
      QTextCursor cursor(doc);
      cursor.setPosition(ToQt(Plain(edit), (long)(LONG)wParam));
      const QRect r = edit->cursorRect(cursor);
      // The coordinates are relative to the viewport and can be negative; GetCharPos unpacks them
      // as signed shorts.
      return (LRESULT)MAKELONG((WORD)(short)r.left(), (WORD)(short)r.top());
    }
    case EM_SETCHARFORMAT: {
      auto* cf = reinterpret_cast<CHARFORMAT*>(lParam);
      if (!cf) return FALSE;
      if (wParam == SCF_DEFAULT) {
        // Text without formats of its own: the document's font and the control's text colour.
        QTextCharFormat f;
        // Starting from the present default font keeps the attributes that the mask leaves out.
        f.setFont(doc->defaultFont());
        ToQtFormat(*cf, &f, false);
        doc->setDefaultFont(f.font());
        if (cf->dwMask & CFM_COLOR) {
          QPalette palette = edit->palette();
          const QColor color = (cf->dwEffects & CFE_AUTOCOLOR) ? QPalette().color(QPalette::Text) : platform::ToQColor(cf->crTextColor);
          // Only the active and inactive groups change, so a disabled control keeps its own text
          // colour.
          palette.setColor(QPalette::Active, QPalette::Text, color);
          palette.setColor(QPalette::Inactive, QPalette::Text, color);
          edit->setPalette(palette);
        }
        return TRUE;
      }
      QTextCursor cursor = edit->textCursor();
      // The selection is extended on a copy of the cursor; the one the user sees does not move.
      if ((wParam & SCF_ALL) != 0) cursor.select(QTextCursor::Document);
      QTextCharFormat f;
      ToQtFormat(*cf, &f, false);
      if ((cf->dwMask & CFM_COLOR) && (cf->dwEffects & CFE_AUTOCOLOR)) {
        // Back to the default colour: the runs lose their own.
        cursor.mergeCharFormat(f);
        QTextCursor each = cursor;
        const int a = cursor.selectionStart(), b = cursor.selectionEnd();
        for (QTextBlock block = doc->findBlock(a); block.isValid() && block.position() <= b; block = block.next()) {
          for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            // Only the part of a run inside the selection is touched: with 5 to 12 selected, a run
            // from 8 to 20 is changed from 8 to 12.
            const int fa = std::max(a, frag.position()), fb = std::min(b, frag.position() + frag.length());
            if (fa >= fb) continue;
            // Each run keeps its own format apart from the colour, which is why the runs are
            // handled one by one and replaced with setCharFormat instead of merged.
            QTextCharFormat own = frag.charFormat();
            own.clearForeground();
            each.setPosition(fa);
            each.setPosition(fb, QTextCursor::KeepAnchor);
            each.setCharFormat(own);
          }
        }
        if (!cursor.hasSelection()) {
          QTextCharFormat current = edit->currentCharFormat();
          current.clearForeground();
          edit->setCurrentCharFormat(current);
        }
      } else if (cursor.hasSelection()) {
        cursor.mergeCharFormat(f);
      } else {
        // Without a selection the format applies to the text typed next.
        edit->mergeCurrentCharFormat(f);
      }
      return TRUE;
    }
    case EM_GETCHARFORMAT: {
      auto* cf = reinterpret_cast<CHARFORMAT*>(lParam);
      if (!cf) return 0;
      if (wParam == SCF_DEFAULT) {
        QTextCharFormat f;
        f.setFont(doc->defaultFont());
        FromQtFormat(f, doc->defaultFont(), cf);
        // The default format reports an explicit colour, the palette's text colour, in place of
        // the automatic one.
        cf->dwEffects &= ~CFE_AUTOCOLOR;
        cf->crTextColor = platform::FromQRgb(edit->palette().color(QPalette::Text).rgb());
        return cf->dwMask;
      }
      const QTextCursor cursor = edit->textCursor();
      const int a = cursor.selectionStart(), b = cursor.selectionEnd();
      QTextCursor probe(doc);
      probe.setPosition(a);
      // A cursor's format is that of the character before it, so the probe steps over the
      // character it is to read.
      if (a < b) probe.movePosition(QTextCursor::NextCharacter);
      FromQtFormat(a < b ? probe.charFormat() : edit->currentCharFormat(), doc->defaultFont(), cf);
      // The values returned are those of the first selected character, and the mask keeps only the
      // fields that the whole selection shares. If "ab" is bold and "c" is not, selecting all
      // three clears CFM_BOLD from the mask. The cost grows with the length of the selection.
      DWORD uniform = cf->dwMask;
      for (int pos = a + 1; pos < b; ++pos) {
        probe.setPosition(pos);
        probe.movePosition(QTextCursor::NextCharacter);
        CHARFORMAT other;
        FromQtFormat(probe.charFormat(), doc->defaultFont(), &other);
        uniform &= ~Differences(*cf, other);
      }
      cf->dwMask = uniform;
      return uniform;
    }
    case EM_SETPARAFORMAT: {
      const auto* pf = reinterpret_cast<const PARAFORMAT*>(lParam);
      if (!pf) return FALSE;
      QTextCursor cursor = edit->textCursor();
      QTextBlockFormat bf = cursor.blockFormat();
      if (pf->dwMask & PFM_ALIGNMENT)
        bf.setAlignment(pf->wAlignment == PFA_CENTER ? Qt::AlignHCenter : pf->wAlignment == PFA_RIGHT ? Qt::AlignRight : Qt::AlignLeft);
      // Indents in twips; 15 twips make a pixel at 96 pixels per inch.
      if (pf->dwMask & PFM_STARTINDENT) bf.setLeftMargin(pf->dxStartIndent / 15.0);
      if (pf->dwMask & PFM_RIGHTINDENT) bf.setRightMargin(pf->dxRightIndent / 15.0);
      // dxOffset shifts the later lines against the first, while Qt's text indent shifts the first
      // line, hence the minus sign: 300 twips become an indent of -20 pixels.
      if (pf->dwMask & PFM_OFFSET) bf.setTextIndent(-pf->dxOffset / 15.0);
      cursor.mergeBlockFormat(bf);
      if (pf->dwMask & PFM_NUMBERING) {
        QTextList* list = cursor.currentList();
        // An existing list is left as it is, so asking for bullets twice does not create a second
        // list.
        if (pf->wNumbering == PFN_BULLET && !list) {
          cursor.createList(QTextListFormat::ListDisc);
        } else if (pf->wNumbering != PFN_BULLET && list) {
          // Going backwards keeps the remaining indexes valid while items are removed.
          for (int i = list->count() - 1; i >= 0; --i) list->remove(list->item(i));
          QTextBlockFormat plain = cursor.blockFormat();
          plain.setIndent(0);
          cursor.setBlockFormat(plain);
        }
      }
      return TRUE;
    }
    case EM_GETPARAFORMAT: {
      auto* pf = reinterpret_cast<PARAFORMAT*>(lParam);
      if (!pf) return 0;
      const QTextCursor cursor = edit->textCursor();
      const QTextBlockFormat bf = cursor.blockFormat();
      // The vertical flags are masked off; an alignment that is neither centred nor right is
      // reported as left.
      const Qt::Alignment align = bf.alignment() & Qt::AlignHorizontal_Mask;
      pf->wAlignment = (align & Qt::AlignHCenter) ? PFA_CENTER : (align & Qt::AlignRight) ? PFA_RIGHT : PFA_LEFT;
      // The reverse of the division by 15 in EM_SETPARAFORMAT: 20 pixels give 300 twips.
      pf->dxStartIndent = (LONG)(bf.leftMargin() * 15);
      pf->dxRightIndent = (LONG)(bf.rightMargin() * 15);
      pf->dxOffset = (LONG)(-bf.textIndent() * 15);
      pf->wNumbering = cursor.currentList() ? PFN_BULLET : 0;
      pf->dwMask = PFM_ALIGNMENT | PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET | PFM_NUMBERING;
      return pf->dwMask;
    }
    case EM_SETBKGNDCOLOR: {
      // 0xFF000000 in m_clrBack marks the system colour as being in use; a colour made by RGB has
      // a zero top byte and cannot be mistaken for it.
      const COLORREF old = m_clrBack == 0xFF000000u ? GetSysColor(COLOR_WINDOW) : m_clrBack;
      m_clrBack = wParam ? 0xFF000000u : (COLORREF)lParam;
      QPalette palette = edit->palette();
      const QColor back = wParam ? QPalette().color(QPalette::Base) : platform::ToQColor(m_clrBack);
      // Unlike the text colour, the background is also set for the disabled state.
      for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) palette.setColor(group, QPalette::Base, back);
      edit->setPalette(palette);
      return (LRESULT)old;
    }
    case EM_SETREADONLY:
      edit->setReadOnly(wParam != 0);
      // Keeps ES_READONLY in the window style in step with the widget, so that GetStyle tells the
      // truth.
      ModifyStyle(wParam ? 0 : ES_READONLY, wParam ? ES_READONLY : 0);
      return TRUE;
    case EM_GETEVENTMASK: return (LRESULT)m_dwEventMask;
    case EM_SETEVENTMASK: return (LRESULT)std::exchange(m_dwEventMask, (DWORD)lParam);
    case EM_AUTOURLDETECT:
      m_bAutoUrl = wParam != 0;
      // Called for both settings, since switching detection off has to remove the existing marks.
      DetectUrls();
      return 0;
    case EM_GETMODIFY: return doc->isModified() ? TRUE : FALSE;
    case EM_SETMODIFY: doc->setModified(wParam != 0); return 0;
    case EM_LIMITTEXT: m_nLimit = (long)wParam; return 0;
    case EM_GETLIMITTEXT: return m_nLimit > 0 ? m_nLimit : 32767;
    case EM_CANUNDO: return doc->isUndoAvailable() ? TRUE : FALSE;
    case EM_UNDO:
    case WM_UNDO: {
      if (!doc->isUndoAvailable()) return FALSE;
      edit->undo();
      return TRUE;
    }
    case EM_EMPTYUNDOBUFFER: doc->clearUndoRedoStacks(); return 0;
    case WM_COPY: edit->copy(); return 0;
    case WM_CUT: if (!edit->isReadOnly()) edit->cut(); return 0;
    case WM_PASTE: if (!edit->isReadOnly()) edit->paste(); return 0;
    // Edits through a cursor ignore the widget's read-only state, so it has to be tested here.
    case WM_CLEAR: if (!edit->isReadOnly()) edit->textCursor().removeSelectedText(); return 0;
    case EM_STREAMIN: {
      auto* es = reinterpret_cast<EDITSTREAM*>(lParam);
      // RTF is not supported in either direction: the call sets dwError to -1 and returns 0
      // without using the callback.
      if (!es || !es->pfnCallback || (wParam & SF_RTF)) {
        if (es) es->dwError = (DWORD)-1;
        return 0;
      }
      // All chunks are collected before decoding; a multi-byte character cut in two by a chunk's
      // end would otherwise be decoded wrongly.
      std::string bytes;
      BYTE chunk[4096];
      for (;;) {
        LONG got = 0;
        es->dwError = es->pfnCallback(es->dwCookie, chunk, sizeof chunk, &got);
        // Zero bytes end the stream normally. After an error the text read so far is still put
        // into the control, and dwError tells the caller.
        if (es->dwError || got <= 0) break;
        bytes.append(reinterpret_cast<const char*>(chunk), (size_t)got);
      }
      const std::wstring text = platform::BytesToWide(bytes, (wParam & SF_UNICODE) ? CP_UTF16LE : CP_ACP);
      const QString plain = WindowTextToPlain(QString::fromStdWString(text));
      if (wParam & SFF_SELECTION) {
        edit->textCursor().insertText(plain);
      } else {
        edit->setPlainText(plain);
      }
      // Counted in control positions, so a line break adds two.
      return (LRESULT)ToRich(plain, (int)plain.size());
    }
    case EM_STREAMOUT: {
      auto* es = reinterpret_cast<EDITSTREAM*>(lParam);
      if (!es || !es->pfnCallback || (wParam & SF_RTF)) {
        if (es) es->dwError = (DWORD)-1;
        return 0;
      }
      QString s = (wParam & SFF_SELECTION) ? edit->textCursor().selection().toPlainText() : Plain(edit);
      s.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
      std::string bytes = platform::WideToBytes(s.toStdWString(), (wParam & SF_UNICODE) ? CP_UTF16LE : CP_ACP);
      size_t done = 0;
      es->dwError = 0;
      while (done < bytes.size()) {
        LONG written = 0;
        // The callback is offered at most 4096 bytes at a time: 10000 bytes go out as 4096, 4096
        // and 1808 if each call takes all it is given.
        const LONG n = (LONG)std::min<size_t>(4096, bytes.size() - done);
        es->dwError = es->pfnCallback(es->dwCookie, reinterpret_cast<LPBYTE>(&bytes[done]), n, &written);
        // A callback that takes nothing ends the loop, which would otherwise offer the same bytes
        // for ever.
        if (es->dwError || written <= 0) break;
        // Moves on by what was really taken, so the rest of a partly written chunk is offered
        // again.
        done += (size_t)written;
      }
      // The result counts the bytes written, unlike EM_STREAMIN, which returns control positions.
      return (LRESULT)done;
    }
    default:
      return CControlWnd::DefWindowProc(message, wParam, lParam);
  }
}

BOOL CRichEditCtrl::OnWidgetEvent(QEvent* e)
{
  switch (e->type()) {
    case QEvent::FocusIn: NotifyCommand(EN_SETFOCUS); return FALSE;
    case QEvent::FocusOut: NotifyCommand(EN_KILLFOCUS); return FALSE;
    case QEvent::KeyPress: {
      // Enter without ES_WANTRETURN (or in a one-line control) belongs to the dialog's default button.
      auto* ke = static_cast<QKeyEvent*>(e);
      // Key_Enter is the key of the numeric pad, Key_Return the main one.
      const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
      const DWORD style = GetStyle();
      if (enter && (!(style & ES_MULTILINE) || !(style & ES_WANTRETURN))) {
        // Qt offers an ignored key event to the parent widget.
        ke->ignore();
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}

BOOL CRichEditCtrl::OnViewportEvent(QEvent* e)
{
  // Without ENM_LINK the hit test below, which would run on every mouse move, is skipped.
  if (!(m_dwEventMask & ENM_LINK)) return FALSE;
  UINT msg = 0;
  switch (e->type()) {
    case QEvent::MouseMove: msg = WM_MOUSEMOVE; break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
      const auto* me = static_cast<QMouseEvent*>(e);
      // The codes for button down, up and double click follow one another, so 0, 1 or 2 added to
      // the down message gives the right one for either button.
      const int kind = e->type() == QEvent::MouseButtonPress ? 0 : e->type() == QEvent::MouseButtonRelease ? 1 : 2;
      if (me->button() == Qt::LeftButton) msg = WM_LBUTTONDOWN + kind;
      else if (me->button() == Qt::RightButton) msg = WM_RBUTTONDOWN + kind;
      break;
    }
    default: return FALSE;
  }
  // Other buttons, such as the middle one, have no message here.
  if (!msg) return FALSE;
  QTextEdit* edit = Edit(this);
  const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
  QTextDocument* doc = edit->document();
  const int at = edit->cursorForPosition(p).position();
  // The character under the point: the hit position may lie just before or after it.
  auto isLink = [doc](int pos) {
    // characterCount includes the final paragraph separator: "abc" counts 4, and its characters
    // are 0 to 2.
    if (pos < 0 || pos >= doc->characterCount() - 1) return false;
    QTextCursor probe(doc);
    probe.setPosition(pos);
    probe.movePosition(QTextCursor::NextCharacter);
    return probe.charFormat().isAnchor();
  };
  const QRect caret = edit->cursorRect(edit->cursorForPosition(p));
  // The cursor found is the gap nearest to the point. If that gap is 5 and the point lies to its
  // left, the character hit is 4, otherwise 5.
  int hit = p.x() < caret.left() ? at - 1 : at;
  if (!isLink(hit)) return FALSE;
  // The range grows both ways from the character hit, with last one past the end. Only the anchor
  // flag is tested, so two links that touch are reported as one.
  int first = hit, last = hit + 1;
  while (isLink(first - 1)) --first;
  while (isLink(last)) ++last;
  const QString plain = Plain(edit);
  ENLINK link;
  link.msg = msg;
  link.wParam = 0;
  // The point is packed as in a mouse message, in viewport coordinates.
  link.lParam = MAKELPARAM((WORD)(short)p.x(), (WORD)(short)p.y());
  link.chrg.cpMin = ToRich(plain, first);
  link.chrg.cpMax = ToRich(plain, last);
  // A non-zero answer from the parent is passed on as TRUE.
  return NotifyParent(&link.nmhdr, EN_LINK) != 0;
}
