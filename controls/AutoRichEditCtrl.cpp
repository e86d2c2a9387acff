/*
 * Extends the rich edit control with clickable links, selection formatting and RTF exchange, and
 * adds a formula variant that shows help for the word under the mouse. SetTextWithLinks fills
 * m_links and shows the text; DrawLinks then finds each link in that text, colours it and stores
 * its rectangle, which the mouse handlers test. Links can therefore be hit only after they have
 * been placed. Character indexes of the shown text and positions of the control differ for
 * characters of code 0x80 or above, and PositionOf and CharIndexFromPoint convert between them.
 * Formatting goes through CHARFORMAT and PARAFORMAT, whose masks limit what is written.
 */
#include "controls/AutoRichEditCtrl.h"

#include "controls/OleRichEditCtrl.h"

#include <QFontDatabase>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <memory>
#include <cmath>
#include <cwchar>
#include <cwctype>

#include "controls/FormulaHelpTable.h"
#include "controls/RtfText.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/DC.h"
#include "platform/gui/QtBridge.h"

namespace {

// Control positions of one character of the window text: two for a character of code 0x80 or above.
long Width(wchar_t c) { return (unsigned)c >= 0x80 ? 2 : 1; }

// Characters of code 0x80 or above are never word characters, so a link directly beside one still
// counts as a whole word.
bool IsWordChar(wchar_t c) { return c == L'_' || ((unsigned)c < 0x80 && std::iswalnum((wint_t)c)); }

// The first whole-word, case-sensitive occurrence of word in text at or after from; -1 when none.
int FindWholeWord(const CString& text, const CString& word, int from)
{
  const int n = word.GetLength();
  // The edge tests below read word[0] and word[n - 1], so an empty word must not get there.
  if (n == 0) return -1;
  for (int at = text.Find(word.GetString(), from); at >= 0; at = text.Find(word.GetString(), at + 1)) {
    // A side fails only when both the neighbour and the word's own edge are word characters.
    // Searching "AB" in "CAB AB" rejects index 1 because of the C before it and returns 4.
    const bool startOk = at == 0 || !(IsWordChar(text[at - 1]) && IsWordChar(word[0]));
    const bool endOk = at + n >= text.GetLength() || !(IsWordChar(text[at + n]) && IsWordChar(word[n - 1]));
    if (startOk && endOk) return at;
  }
  return -1;
}

// Null when the window has no widget or one of another kind; callers test for it.
QTextEdit* EditOf(const CWnd* wnd) { return qobject_cast<QTextEdit*>(wnd->GetWidget()); }

}  // namespace

CAutoRichEditCtrl::CAutoRichEditCtrl()
{
  m_hLinkCursor = ::LoadCursor(nullptr, IDC_HAND);
  m_cfLink.dwMask = 0xE800000F;  // bold, italic, underline, strike-out, character set, face, colour, size
  m_cfLink.dwEffects = 0;
  m_cfLink.yHeight = 240;  // 12 points
  m_cfLink.crTextColor = 0x00FF0000;
  m_cfLink.bCharSet = 0;
  wcscpy(m_cfLink.szFaceName, L"Arial");
}

CAutoRichEditCtrl::~CAutoRichEditCtrl()
{
  // The window goes while this class's members and overrides still exist, since messages sent
  // during its destruction may use them.
  if (m_hWnd) DestroyWindow();
}

BOOL CAutoRichEditCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
  if (!CRichEditCtrl::Create(dwStyle, rect, pParentWnd, nID)) return FALSE;
  // Link rectangles follow the text when it scrolls, whichever way it is scrolled.
  if (QTextEdit* edit = EditOf(this)) {
    // The edit is the context object of the connections, so they end with the widget.
    for (QScrollBar* bar : {edit->verticalScrollBar(), edit->horizontalScrollBar()})
      QObject::connect(bar, &QScrollBar::valueChanged, edit, [this] { DrawLinks(); });
  }
  return TRUE;
}

CString CAutoRichEditCtrl::GetShownText() const
{
  if (!m_hWnd) return CString();
  auto* self = const_cast<CAutoRichEditCtrl*>(this);
  const int length = (int)self->SendMessage(WM_GETTEXTLENGTH);
  // One more place than the length, for the terminator WM_GETTEXT writes; the resize below cuts
  // the buffer to the characters really copied.
  std::wstring buffer((size_t)length + 1, L'\0');
  const int n = (int)self->SendMessage(WM_GETTEXT, (WPARAM)(length + 1), reinterpret_cast<LPARAM>(buffer.data()));
  buffer.resize((size_t)std::max(n, 0));
  return CString(buffer);
}

// Links ----------------------------------------------------------------------------------------------

void CAutoRichEditCtrl::SetTextWithLinks(const CString& text)
{
  // Kept even when the text is empty, so the raw text can be empty while the control still shows
  // its former content.
  m_strRawText = text;
  if (text.IsEmpty()) return;  // the control keeps its content and its links
  CString shown;
  std::vector<_HYPERLINKINFO> found;
  richedit::ExpandLinkTokens(text, &shown, &found);
  m_links.clear();
  for (const _HYPERLINKINFO& link : found) AddLink(link.text, link.rect, link.id);
  // The text has to be in the control before DrawLinks, which searches the shown text for the
  // links.
  SetWindowText(shown);
  DrawLinks();
}

BOOL CAutoRichEditCtrl::AddLink(const CString& text, const CRect& rect, int id)
{
  // A link without text could not be found in the control, and an id of 0 is refused; callers can
  // tell from FALSE that nothing was added.
  if (text.IsEmpty() || id == 0) return FALSE;
  m_links.push_back(_HYPERLINKINFO{rect, text, id});
  return TRUE;
}

void CAutoRichEditCtrl::DrawLinks()
{
  if (m_links.empty() || !m_hWnd || m_bPlacingLinks) return;
  // Selecting a link scrolls it into view, and every scroll places the links again (Create). While the links
  // are placed the scroll bars tell nobody of the scrolls the selections make and go back to where the user
  // has them after each link: the view never moves, and each rectangle is one of the view the user clicks in.
  m_bPlacingLinks = true;
  QTextEdit* edit = EditOf(this);
  QScrollBar* bars[2] = {edit ? edit->horizontalScrollBar() : nullptr, edit ? edit->verticalScrollBar() : nullptr};
  int kept[2] = {0, 0};
  // The blockers live until the function returns, so signals come back after the last keepView.
  std::vector<std::unique_ptr<QSignalBlocker>> quiet;
  for (int i = 0; i < 2; ++i) {
    if (!bars[i]) continue;
    kept[i] = bars[i]->value();
    quiet.push_back(std::make_unique<QSignalBlocker>(bars[i]));
  }
  auto keepView = [&] {
    for (int i = 0; i < 2; ++i)
      if (bars[i]) bars[i]->setValue(kept[i]);
  };
  CClientDC dc(this);
  const CString text = GetShownText();
  // Each search begins behind the link found before, so m_links must be in text order. Two links
  // "Help" in "Help Help" are found at 0 and, searching from 4, at 5.
  int from = 0;
  for (_HYPERLINKINFO& link : m_links) {
    const CSize size = dc.GetTextExtent(link.text);
    const int at = FindWholeWord(text, link.text, from);
    if (at < 0) continue;  // keeps its former rectangle
    const long start = PositionOf(at);
    const long end = PositionOf(at + link.text.GetLength());
    // Read before the selection below can scroll, and with the scroll bars at the user's values,
    // so the point belongs to the view the user sees.
    const CPoint pt = GetCharPos(start);
    link.rect = CRect(pt, size);
    from = at + link.text.GetLength();
    SetSel(start, end);
    CHARFORMAT cf = m_cfLink;
    SetSelectionCharFormat(cf);
    // Leaves no link highlighted. Moving the caret to the start can scroll as well, so keepView
    // comes after it.
    SetSel(0, 0);
    keepView();
  }
  m_bPlacingLinks = false;
}

void CAutoRichEditCtrl::SetLinkFormat(CHARFORMAT cf)
{
  // Effects and character set stay as the constructor set them. Links already shown change their
  // look at the next DrawLinks.
  m_cfLink.dwMask = cf.dwMask;
  m_cfLink.yHeight = cf.yHeight;
  m_cfLink.crTextColor = cf.crTextColor;
  // wcsncpy writes no terminator when the name fills the space, hence the explicit zero behind it.
  wcsncpy(m_cfLink.szFaceName, cf.szFaceName, LF_FACESIZE - 1);
  m_cfLink.szFaceName[LF_FACESIZE - 1] = 0;
}

// Forgets the links for hit tests and placing; the text and its colouring stay in the control.
void CAutoRichEditCtrl::ClearLinks() { m_links.clear(); }

// The rectangles are those of the last DrawLinks, in the control's client coordinates. The first
// match in list order wins, and link is written only on a hit.
BOOL CAutoRichEditCtrl::HitTestLink(CPoint pt, _HYPERLINKINFO& link) const
{
  for (const _HYPERLINKINFO& l : m_links) {
    if (l.rect.IsRectEmpty()) return FALSE;  // a link never placed ends the walk: the links after it are not hit
    if (l.rect.PtInRect(pt)) {
      link = l;
      return TRUE;
    }
  }
  return FALSE;
}

// Positions ------------------------------------------------------------------------------------------

long CAutoRichEditCtrl::PositionOf(long index) const
{
  const CString text = GetShownText();
  // For characters 0x61, 0xE9, 0x62 the widths are 1, 2, 1, so index 2 gives position 3.
  long pos = 0;
  for (long i = 0; i < index && i < text.GetLength(); ++i) pos += Width(text[(int)i]);
  // An index past the end goes on by one position per step: index 5 in that three-character text
  // gives 4 + 2 = 6.
  return pos + std::max(0L, index - (long)text.GetLength());
}

void CAutoRichEditCtrl::SetSelection(long nStart, long nEnd)
{
  // Negative values have a meaning of their own in a rich edit, such as 0 to -1 for the whole
  // text, and must not be converted.
  if (nStart < 0 || nEnd < 0) {
    SetSel(nStart, nEnd);
    return;
  }
  SetSel(PositionOf(nStart), PositionOf(nEnd));
}

int CAutoRichEditCtrl::CharIndexFromPoint(CPoint pt) const
{
  if (!m_hWnd) return -1;
  const int pos = CharFromPos(pt);
  if (pos < 0) return -1;
  const CString text = GetShownText();
  // Adds up widths until the position is reached, the reverse of PositionOf.
  long p = 0;
  int i = 0;
  while (i < text.GetLength() && p < pos) p += Width(text[i++]);
  if (i == text.GetLength() && p < pos) return pos;  // beyond the text: as it came
  // A position inside a two-wide character belongs to that character. With widths 1, 2, 1 position
  // 2 overshoots to 3 with i at 2, so the result is 1; position 3 is met exactly and gives 2.
  return p > pos ? i - 1 : i;
}

void CAutoRichEditCtrl::GetCharPosition(int nPos, CPoint& pt) const
{
  // nPos goes to GetCharPos as it is, without the conversion SetSelection makes. When it is out of
  // range or there is no window, pt keeps the caller's value.
  if (!m_hWnd || nPos < 0 || nPos > GetTextLength()) return;
  pt = GetCharPos(nPos);
}

// Selection formatting -------------------------------------------------------------------------------

void CAutoRichEditCtrl::FlipEffect(DWORD mask, DWORD effect)
{
  CHARFORMAT cf;
  GetSelectionCharFormat(cf);
  // A selection that is all of one kind flips; a mixed one becomes all on.
  if (cf.dwMask & mask)
    cf.dwEffects ^= effect;
  else
    cf.dwEffects |= effect;
  // Narrowed to the one attribute: writing back the others that were read would spread them over a
  // selection in which they differ.
  cf.dwMask = mask;
  SetSelectionCharFormat(cf);
}

BOOL CAutoRichEditCtrl::HasEffect(DWORD effect) const
{
  CHARFORMAT cf;
  GetSelectionCharFormat(cf);
  // The mask is not consulted, so for a mixed selection the answer is the effect bit just as the
  // control reports it.
  return (cf.dwEffects & effect) ? TRUE : FALSE;
}

void CAutoRichEditCtrl::SetSelectionBold() { FlipEffect(CFM_BOLD, CFE_BOLD); }
void CAutoRichEditCtrl::SetSelectionItalic() { FlipEffect(CFM_ITALIC, CFE_ITALIC); }
void CAutoRichEditCtrl::SetSelectionUnderline() { FlipEffect(CFM_UNDERLINE, CFE_UNDERLINE); }
BOOL CAutoRichEditCtrl::IsSelectionBold() const { return HasEffect(CFE_BOLD); }
BOOL CAutoRichEditCtrl::IsSelectionItalic() const { return HasEffect(CFE_ITALIC); }
BOOL CAutoRichEditCtrl::IsSelectionUnderline() const { return HasEffect(CFE_UNDERLINE); }

void CAutoRichEditCtrl::SetAlignment(WORD alignment)
{
  PARAFORMAT pf;
  // The mask keeps indents and bullets of the paragraphs out of the change.
  pf.dwMask = PFM_ALIGNMENT;
  pf.wAlignment = alignment;
  SetParaFormat(pf);
}

BOOL CAutoRichEditCtrl::HasAlignment(WORD alignment) const
{
  PARAFORMAT pf;
  GetParaFormat(pf);
  return pf.wAlignment == alignment ? TRUE : FALSE;
}

void CAutoRichEditCtrl::SetParagraphLeft() { SetAlignment(PFA_LEFT); }
void CAutoRichEditCtrl::SetParagraphCenter() { SetAlignment(PFA_CENTER); }
void CAutoRichEditCtrl::SetParagraphRight() { SetAlignment(PFA_RIGHT); }
BOOL CAutoRichEditCtrl::IsParagraphLeft() const { return HasAlignment(PFA_LEFT); }
BOOL CAutoRichEditCtrl::IsParagraphCenter() const { return HasAlignment(PFA_CENTER); }
BOOL CAutoRichEditCtrl::IsParagraphRight() const { return HasAlignment(PFA_RIGHT); }

void CAutoRichEditCtrl::SetParagraphBulleted()
{
  PARAFORMAT pf;
  GetParaFormat(pf);
  // Works as a switch: a bulleted paragraph loses its bullet and both indents, any other gets a
  // bullet.
  if (pf.wNumbering == PFN_BULLET) {
    pf.wNumbering = 0;
    pf.dxStartIndent = 0;
    pf.dxOffset = 0;
  } else {
    pf.wNumbering = PFN_BULLET;
    // An offset the paragraph already has is kept.
    if (pf.dxOffset == 0) pf.dxOffset = 4;
  }
  // The alignment that was read along is left out, so paragraphs of different alignment keep
  // theirs.
  pf.dwMask = PFM_NUMBERING | PFM_STARTINDENT | PFM_OFFSET;
  SetParaFormat(pf);
}

BOOL CAutoRichEditCtrl::IsParagraphBulleted() const
{
  PARAFORMAT pf;
  GetParaFormat(pf);
  return pf.wNumbering == PFN_BULLET ? TRUE : FALSE;
}

BOOL CAutoRichEditCtrl::SelectSelectionColor()
{
  CHARFORMAT cf;
  GetSelectionCharFormat(cf);
  // The dialog opens with the selection's present colour; cancelling leaves the selection
  // untouched.
  CColorDialog dialog(cf.crTextColor, 0, this);
  if (dialog.DoModal() != IDOK) return FALSE;
  SetSelectionColor(dialog.GetColor());
  return TRUE;
}

void CAutoRichEditCtrl::SetSelectionColor(const COLORREF& color)
{
  CHARFORMAT cf;
  cf.dwMask = CFM_COLOR;
  cf.dwEffects = 0;  // not the automatic colour
  cf.crTextColor = color;
  SetSelectionCharFormat(cf);
}

void CAutoRichEditCtrl::SetDefaultTextColor(COLORREF color)
{
  CHARFORMAT cf;
  // The selection's format is the base, so the attributes its mask reports become part of the
  // default along with the new colour.
  GetSelectionCharFormat(cf);
  cf.dwMask |= CFM_COLOR;
  // With the automatic colour still set, crTextColor would be ignored.
  cf.dwEffects &= ~CFE_AUTOCOLOR;
  cf.crTextColor = color;
  SetDefaultCharFormat(cf);
}

void CAutoRichEditCtrl::SetSelectionFontName(const CString& face)
{
  CHARFORMAT cf;
  cf.dwMask = CFM_FACE;
  // Longer names are cut to fit the fixed array, terminator included.
  wcsncpy(cf.szFaceName, face.GetString(), LF_FACESIZE - 1);
  cf.szFaceName[LF_FACESIZE - 1] = 0;
  SetSelectionCharFormat(cf);
}

CString CAutoRichEditCtrl::GetSelectionFontName() const
{
  CHARFORMAT cf;
  GetSelectionCharFormat(cf);
  return CString(cf.szFaceName);
}

void CAutoRichEditCtrl::SetSelectionFontSize(int points)
{
  CHARFORMAT cf;
  cf.dwMask = CFM_SIZE;
  // Heights are in twips, 20 to a point: 12 points are 240.
  cf.yHeight = points * 20;
  SetSelectionCharFormat(cf);
}

int CAutoRichEditCtrl::GetSelectionFontSize() const
{
  CHARFORMAT cf;
  GetSelectionCharFormat(cf);
  // Fractions are dropped: 10.5 points, 210 twips, read as 10.
  return (int)(cf.yHeight / 20);
}

void CAutoRichEditCtrl::GetSystemFonts(std::vector<CString>& fonts)
{
  fonts = platform::InstalledFontFamilies(true);
}

// RTF --------------------------------------------------------------------------------------------------

CString CAutoRichEditCtrl::GetRtfText() const
{
  QTextEdit* edit = EditOf(this);
  if (!edit) return CString();
  rtf::Document doc;
  // Each text block becomes a paragraph and each fragment, a stretch of one format, a run of it.
  for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next()) {
    rtf::Paragraph paragraph;
    const Qt::Alignment a = block.blockFormat().alignment();
    paragraph.align = (a & Qt::AlignHCenter) ? rtf::Align::Center
                      : (a & Qt::AlignRight) ? rtf::Align::Right
                      : (a & Qt::AlignJustify) ? rtf::Align::Justify
                                               : rtf::Align::Left;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      const QTextCharFormat f = fragment.charFormat();
      rtf::Run run;
      run.text = platform::FromQString(fragment.text());
      run.format.bold = f.fontWeight() >= QFont::Bold;
      run.format.italic = f.fontItalic();
      run.format.underline = f.fontUnderline();
      // Without a brush the text has no colour of its own, and the run keeps the default of its
      // format.
      if (f.foreground().style() != Qt::NoBrush)
        run.format.color = platform::FromQRgb(f.foreground().color().rgb());
      const QStringList families = f.fontFamilies().toStringList();
      if (!families.isEmpty()) run.format.face = platform::FromQString(families.front());
      // Half points keep sizes such as 10.5, stored as 21. A size of 0 or less means none is set
      // in points, and the run's default stays.
      if (f.fontPointSize() > 0) run.format.halfPoints = (int)std::lround(f.fontPointSize() * 2);
      paragraph.runs.push_back(run);
    }
    // A block without fragments is added too, with no runs, so blank lines survive.
    doc.paragraphs.push_back(paragraph);
  }
  return CString(rtf::Write(doc).c_str());
}

BOOL CAutoRichEditCtrl::SetRtfText(const CString& rtfText)
{
  QTextEdit* edit = EditOf(this);
  if (!edit) return FALSE;
  std::string bytes;
  // RTF is 7-bit text that writes other characters as escapes, so a raw one of code 0x80 or above
  // becomes '?'.
  for (int i = 0; i < rtfText.GetLength(); ++i) bytes += (char)(rtfText[i] < 0x80 ? rtfText[i] : '?');
  rtf::Document doc;
  // The text is read completely before the edit is touched, so a failure leaves the shown content
  // alone.
  if (!rtf::Read(bytes, &doc)) return FALSE;
  // Just the edit is handed over; m_links and m_strRawText are not updated here.
  richedit::ShowRtfDocument(edit, doc);
  return TRUE;
}

// Messages -------------------------------------------------------------------------------------------

BOOL CAutoRichEditCtrl::OnCommand(WPARAM wParam, LPARAM lParam)
{
  switch (LOWORD(wParam)) {
    case ID_TEXT_COPY: SendMessage(WM_COPY); return TRUE;
    case ID_TEXT_CUT: SendMessage(WM_CUT); return TRUE;
    case ID_TEXT_PASTE:
      // The command counts as handled even when there is nothing to paste, so it does not go on to
      // the base.
      if (CanPaste()) SendMessage(WM_PASTE);
      return TRUE;
    default: return CRichEditCtrl::OnCommand(wParam, lParam);
  }
}

LRESULT CAutoRichEditCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  if (message == WM_VSCROLL || message == WM_HSCROLL) DrawLinks();
  return CRichEditCtrl::WindowProc(message, wParam, lParam);
}

void CAutoRichEditCtrl::OnMouseMove(UINT, CPoint point)
{
  _HYPERLINKINFO link;
  if (m_hLinkCursor && HitTestLink(point, link)) ::SetCursor(m_hLinkCursor);
  Default();
}

void CAutoRichEditCtrl::OnLButtonDown(UINT, CPoint point)
{
  // Default can run code that destroys this window, so the handle is copied beforehand and tested
  // before any member is used again.
  const HWND self = m_hWnd;
  Default();  // the caret moves first
  if (!::IsWindow(self)) return;
  _HYPERLINKINFO link;
  if (!HitTestLink(point, link)) return;
  NMHDR header;
  // The parent tells the links apart by this id. link is a copy, so a handler that changes m_links
  // does not disturb it.
  NotifyParent(&header, (UINT)link.id);
}

// The formula rich edit ----------------------------------------------------------------------------------

CRichEditFormular::~CRichEditFormular()
{
  // Done here as well as in the base, because m_tip and this class's overrides are gone by the
  // time the base destructor runs.
  if (m_hWnd) DestroyWindow();
}

CString CRichEditFormular::GetFormulaWordAt(int index) const
{
  const CString text = GetShownText();
  return richedit::GetFormulaWordAt(text, index);
}

int CRichEditFormular::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  // The tip takes this window as its parent, so the base must have succeeded first; -1 makes the
  // creation fail.
  if (CAutoRichEditCtrl::OnCreate(lpCreateStruct) == -1) return -1;
  m_tip.Create(this);
  return 0;
}

void CRichEditFormular::OnMouseMove(UINT nFlags, CPoint point)
{
  CAutoRichEditCtrl::OnMouseMove(nFlags, point);
  // A control taken over from a dialog never saw WM_CREATE: its tip is made now.
  if (!m_tip.GetSafeHwnd()) {
    // This first move only makes the tip; help appears from the next move on.
    m_tip.Create(this);
    return;
  }
  const CString text = GetShownText();
  const int index = CharIndexFromPoint(point);
  // Covers -1 for no window or no character, and the unconverted position CharIndexFromPoint
  // returns for a point beyond the text.
  if (index < 0 || index >= text.GetLength()) {
    m_tip.HideTip();
    return;
  }
  CString word = richedit::GetFormulaWordAt(text, index);
  word.TrimRight();
  if (word.IsEmpty()) {
    m_tip.HideTip();
    return;
  }
  // The lookup uses upper case, so help is found however the formula was typed.
  word.MakeUpper();
  const CFormulaHelpTable::Entry* entry = CFormulaHelpTable::Instance().Find(word);
  if (!entry) {
    m_tip.HideTip();
    return;
  }
  const CString& help = (*entry)[0];
  CString title = word, description = help;
  // "MA(X,N)---Average" gives the title "MA(X,N)" and the description "Average". Without the
  // separator the title is the upper-case word and the description the whole help text.
  const int split = help.Find(L"---");
  if (split >= 0) {
    title = help.Left(split);
    description = help.Mid(split + 3);
  }
  // Must stay a named local: info.pszText points into it until ShowTip returns.
  const CString tipText = title + L"\n" + description + L"\n";
  T_TipInfo info;
  info.pt = point;
  info.pszText = tipText.GetString();
  // Empty because the title is already the first line of the text.
  info.pszTitle = L"";
  info.iMode = 0;
  m_tip.ShowTip(info);
}
