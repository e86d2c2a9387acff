/*
 * Edits, lays out and draws a text kept as a list of paragraphs that own their characters. Editing
 * goes through InsertChar, which places the character, splits a paragraph at a "\n" and renumbers
 * what follows; it computes no positions. LayoutFrom then walks the paragraphs with a pen, and
 * LayoutLine stores position, row and size in each character, which PlaceText and DrawLine later
 * read and scale. Characters refer to fonts by 1-based position in the shared font table. The
 * usual order is therefore SetLayoutRect, then the text and rules, then Recalc, then PlaceText or
 * GetExtent.
 */
#include "controls/richtext/NewTextLable.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/core/CodePage.h"
#include "platform/gui/Brush.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"

// The schema number goes with the stored form of the class, which is empty here because Serialize
// writes nothing.
IMPLEMENT_SERIAL(CNewTextLable, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

// The start font of a layout or a drawing: "宋体" of that height.
LOGFONT LableStartFont(int height)
{
  // A negative height asks GDI for a character height and a positive one for a cell height; layout
  // passes -16 and drawing passes 16. The first character of a paragraph selects its own font, so
  // neither measures nor draws a character.
  LOGFONT lf;
  lf.lfHeight = height;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  std::wcscpy(lf.lfFaceName, L"宋体");
  return lf;
}

// Empty text yields 0, which is in neither line-break list and is not wide.
unsigned FirstCodePoint(const CString& text) { return text.IsEmpty() ? 0u : (unsigned)text[0]; }

// Text that is empty or longer than one character never matches, so such an element follows the
// plain wrap rule.
bool IsSingle(const CString& text, const unsigned* set, size_t n)
{
  if (text.GetLength() != 1) return false;
  const unsigned c = FirstCodePoint(text);
  return std::find(set, set + n, c) != set + n;
}

const unsigned kNoLineStart[] = {0xFF0C, 0x3002, 0xFF1B, 0xFF1F, 0xFF01, 0x3001, 0x201C, 0x0022, 0x300B, 0xFF09, 0xFF1A,
                                 0x3009, 0x0027, 0xFF3D, 0xFF5D, ',',    '.',    ';',    '?',    ']',    '}',    '>'};
// 0x201C, 0x0022 and 0x0027 stand in both lists. For them the line-end test in CheckLineBreak
// decides, so they wrap one cell before the edge instead of hanging over it.
const unsigned kNoLineEnd[] = {0xFF08, 0x0022, 0x0027, 0x300A, 0x3008, 0xFF3B, 0x201C, '(', '<', '[', '{'};

// Rounds toward zero, also for negative font heights: -16 at scale 1.3 gives -20.8 and becomes
// -20.
int Trunc(float v) { return (int)v; }

}  // namespace

CNewTextLable::CNewTextLable() = default;

CNewTextLable::~CNewTextLable() { DeleteAll(); }

// The lists hold plain pointers and do not delete what they point to, so the label must free each
// paragraph and font itself. A paragraph frees its own characters.
void CNewTextLable::DeleteAll()
{
  while (!m_Lines.IsEmpty()) delete m_Lines.RemoveHead();
  while (!m_Fonts.IsEmpty()) delete m_Fonts.RemoveHead();
}

void CNewTextLable::Serialize(CArchive&) {}

void CNewTextLable::SerializeContent(CArchive& ar)
{
  if (ar.IsStoring()) {
    // The archive works on CObList, so the pointers are copied into temporary lists; the objects
    // stay owned by the label.
    CObList lines, fonts;
    for (POSITION pos = m_Lines.GetHeadPosition(); pos;) lines.AddTail(m_Lines.GetNext(pos));
    for (POSITION pos = m_Fonts.GetHeadPosition(); pos;) fonts.AddTail(m_Fonts.GetNext(pos));
    ar.WriteObjectList(lines);
    ar.WriteObjectList(fonts);
    return;
  }
  // Both lists are read completely before DeleteAll touches the label, which is what keeps the old
  // text when loading throws.
  CObList lines, fonts;
  ar.ReadObjectList(lines, RUNTIME_CLASS(CGraphTextLine));
  try {
    ar.ReadObjectList(fonts, RUNTIME_CLASS(CGraphTextFont));
  } catch (...) {
    while (!lines.IsEmpty()) delete lines.RemoveHead();
    // Paragraphs already read belong to nobody at this point, so they are deleted before the
    // exception passes on.
    throw;
  }
  DeleteAll();
  while (!lines.IsEmpty()) m_Lines.AddTail(static_cast<CGraphTextLine*>(lines.RemoveHead()));
  while (!fonts.IsEmpty()) m_Fonts.AddTail(static_cast<CGraphTextFont*>(fonts.RemoveHead()));
  // The caches are keyed by font table position, and the positions now name the loaded fonts.
  // Entries kept from the old table would measure and draw with the wrong font.
  m_layoutFonts.clear();
  m_charSizes.clear();
  m_drawFonts.clear();
}

// Editing ----------------------------------------------------------------------------------------------

void CNewTextLable::SetLayoutRect(const CRect& rc, const CSize& leftTop, const CSize& rightBottom)
{
  m_rect = rc;
  m_szLeftTop = leftTop;
  m_szRightBottom = rightBottom;
  // Guarantees one font and one paragraph with its closing "\n" at index 0. InsertChar places a
  // character in front of an existing one, so without this break ordinary text would find no place
  // and be dropped. Existing text is not laid out again here; Recalc does that.
  if (m_Fonts.IsEmpty()) m_Fonts.AddTail(new CGraphTextFont);
  if (m_Lines.IsEmpty()) {
    auto* line = new CGraphTextLine;
    auto* ch = new CGraphTextChar;
    ch->SetIndex(0);
    ch->SetRow(1);
    ch->SetColumn(1);
    ch->SetText(L"\n");
    const CGraphTextFont defaults;
    ch->SetFontIndex(GetFontIndex(&defaults));
    line->GetChars().AddTail(ch);
    line->SetFirstIndex(0);
    line->SetLastIndex(0);
    m_Lines.AddTail(line);
  }
}

// Positions count from 1 and -1 means not found. A character whose font index is still 0 therefore
// names no entry.
int CNewTextLable::FindFont(const CGraphTextFont* pFont) const
{
  int i = 1;
  for (POSITION pos = m_Fonts.GetHeadPosition(); pos; ++i)
    if (m_Fonts.GetNext(pos)->IsEqual(pFont)) return i;
  return -1;
}

// Fonts are only appended, never moved or removed one by one, because characters store the
// position. A missing font is copied into the table, so the caller keeps its own object; null
// stands for the default font.
int CNewTextLable::GetFontIndex(const CGraphTextFont* pFont)
{
  const CGraphTextFont defaults;
  if (!pFont) pFont = &defaults;
  const int found = FindFont(pFont);
  if (found > 0) return found;
  m_Fonts.AddTail(new CGraphTextFont(*pFont));
  return (int)m_Fonts.GetCount();
}

void CNewTextLable::GetFont(int position, CGraphTextFont* pOut) const
{
  // An invalid position leaves the target unchanged. LayoutFont and DrawFont rely on this: they
  // pass a default font, which then remains in use.
  if (!pOut || position < 1 || position > (int)m_Fonts.GetCount()) return;
  int i = 1;
  for (POSITION pos = m_Fonts.GetHeadPosition(); pos; ++i) {
    CGraphTextFont* font = m_Fonts.GetNext(pos);
    if (i == position) {
      pOut->CopyFrom(font);
      return;
    }
  }
}

// Finds the paragraph by its index range, both ends included, with -1 read as 0. pPos is written
// only on success.
CGraphTextLine* CNewTextLable::FindLine(int index, POSITION* pPos) const
{
  if (index == -1) index = 0;
  for (POSITION pos = m_Lines.GetHeadPosition(); pos;) {
    const POSITION here = pos;
    CGraphTextLine* line = m_Lines.GetNext(pos);
    if (line->GetFirstIndex() <= index && index <= line->GetLastIndex()) {
      if (pPos) *pPos = here;
      return line;
    }
  }
  return nullptr;
}

CGraphTextChar* CNewTextLable::FindChar(int index) const
{
  CGraphTextLine* line = FindLine(index, nullptr);
  if (!line) return nullptr;
  for (POSITION pos = line->GetChars().GetHeadPosition(); pos;) {
    CGraphTextChar* ch = line->GetChars().GetNext(pos);
    if (ch->GetIndex() == index) return ch;
  }
  return nullptr;
}

// Breaks get the default font because their height counts in the row: a break in a large font
// would otherwise raise the row it ends.
void CNewTextLable::SetBreakCharFont(CGraphTextChar* pChar)
{
  if (!pChar || !IsGraphTextBreak(pChar->GetText())) return;
  const CGraphTextFont defaults;
  pChar->SetFontIndex(GetFontIndex(&defaults));
}

// Expects the break to be in the paragraph already, with the indices behind it moved up. For
// "abc\n" (0 to 3) with a break inserted at 1, the paragraph holds 0 to 4; b, c and the old break
// move, so the first part keeps 0 to 1 and the new one gets 2 to 4. Gap and spacing are carried
// over, the alignment is not.
CGraphTextLine* CNewTextLable::SplitLine(POSITION linePos, CGraphTextChar* pBreak)
{
  CGraphTextLine* line = m_Lines.GetAt(linePos);
  const int index = pBreak->GetIndex();
  auto* next = new CGraphTextLine;
  next->SetLineGap(line->GetLineGap());
  next->SetCharSpacing(line->GetCharSpacing());
  CGraphTextCharList& chars = line->GetChars();
  // The characters after the new break move, in order.
  POSITION pos = chars.GetHeadPosition();
  while (pos && chars.GetAt(pos) != pBreak) chars.GetNext(pos);
  int moved = 0;
  if (pos) {
    chars.GetNext(pos);
    while (pos) {
      const POSITION here = pos;
      CGraphTextChar* ch = chars.GetNext(pos);
      chars.RemoveAt(here);
      next->GetChars().AddTail(ch);
      ++moved;
    }
  }
  next->SetFirstIndex(index + 1);
  next->SetLastIndex(index + moved);
  line->SetLastIndex(index);
  // These rows are provisional and LayoutLine overwrites them. The last row is one past the row of
  // the closing break, the same convention LayoutLine uses.
  next->SetFirstRow(pBreak->GetRow() + 1);
  next->SetLastRow(line->GetLastRow());
  line->SetLastRow(pBreak->GetRow() + 1);
  m_Lines.InsertAfter(linePos, next);
  return next;
}

// Owns pChar from the call on: it is either linked into a paragraph or deleted, so a caller must
// not use it after a null result without looking it up again.
CGraphTextLine* CNewTextLable::InsertChar(int index, CGraphTextChar* pChar, BOOL bBreakFont)
{
  if (!pChar) return nullptr;
  if (index < 0) index = 0;
  POSITION linePos = nullptr;
  CGraphTextLine* line = FindLine(index, &linePos);
  const bool isNewLine = pChar->GetText() == L"\n";
  CGraphTextLine* result = nullptr;
  POSITION after = nullptr;  // the paragraphs after this one are renumbered
  // Past the end only a "\n" can be stored, as a new last paragraph whose break gets index + 1.
  // Other characters are deleted.
  if (!line) {
    if (!isNewLine) {
      delete pChar;
      return nullptr;
    }
    if (bBreakFont) SetBreakCharFont(pChar);
    result = new CGraphTextLine(index, pChar);
    after = m_Lines.AddTail(result);
  } else if (isNewLine) {
    if (bBreakFont) SetBreakCharFont(pChar);
    if (!line->InsertChar(index, pChar)) {
      delete pChar;
      return nullptr;
    }
    result = SplitLine(linePos, pChar);
    after = linePos;
    // The new paragraph already has its final indices from the insertion and SplitLine. Stepping
    // past it keeps the loop below from shifting it a second time.
    m_Lines.GetNext(after);  // the new paragraph, right after the split one
  } else {
    if (!line->InsertChar(index, pChar)) {
      delete pChar;
      return nullptr;
    }
    after = linePos;
  }
  // Skips the paragraph that was just edited; only those behind it still need their indices moved
  // by one.
  POSITION pos = after;
  m_Lines.GetNext(pos);
  while (pos) m_Lines.GetNext(pos)->ShiftIndex(index, 1);
  return result;
}

void CNewTextLable::AddText(const CString& text, int index, const CGraphTextFont* pFont, int align)
{
  const CGraphTextFont font = pFont ? *pFont : CGraphTextFont();
  if (text.IsEmpty()) return;
  if (index < 0) index = 0;
  // A lone "\n" past the end opens a paragraph. With "ab" added at 0 the first paragraph holds 0
  // to 2; a "\n" added at 3 creates a break with index 4, and the next text goes in at 4. No
  // character then holds index 3.
  if (!FindLine(index, nullptr) && text == L"\n") {
    auto* ch = new CGraphTextChar;
    ch->SetText(L"\n");
    if (CGraphTextLine* line = InsertChar(index, ch, TRUE)) line->SetAlign(align);
    return;
  }
  // The alignment goes to the paragraph holding the index before insertion. Paragraphs that a "\n"
  // inside the text splits off do not take it.
  if (CGraphTextLine* line = FindLine(index, nullptr)) line->SetAlign(align);
  const int fontIndex = GetFontIndex(&font);
  // Each character goes in at the next index, in front of the closing break, so the text keeps its
  // order. A "\n" on the way splits the paragraph, and the following index already lies in the new
  // one.
  for (int i = 0; i < text.GetLength(); ++i) {
    auto* ch = new CGraphTextChar;
    ch->SetText(CString(text.GetString() + i, 1));
    ch->SetFontIndex(fontIndex);
    InsertChar(index + i, ch, TRUE);
  }
}

void CNewTextLable::InsertRule(int index, const CGraphTextFont* pFont, int rulePos)
{
  const CGraphTextFont font = pFont ? *pFont : CGraphTextFont();
  if (index < 0) index = 0;
  if (CGraphTextLine* line = FindLine(index, nullptr)) line->SetAlign(EGTALeft);
  auto* rule = new CGraphTextCharLineFlag;
  rule->SetRulePos(rulePos);
  // The width is taken once, so SetLayoutRect has to come before; a later change of the rectangle
  // does not reach this value.
  rule->SetRuleEnd(GetUsableWidth());
  rule->SetFontIndex(GetFontIndex(&font));
  // The "\n" makes the rule act as a break: it ends its paragraph, and what followed moves to a
  // new one. FALSE below keeps the font chosen here instead of the default break font.
  rule->SetText(L"\n");
  InsertChar(index, rule, FALSE);
}

void CNewTextLable::InsertCharWithFont(const CGraphTextFont* pFont, CGraphTextChar* pChar, int index)
{
  if (!pChar) return;
  if (index < 0) index = 0;
  // For a "\n" this font does not last, since InsertChar replaces it with the default one.
  pChar->SetFontIndex(GetFontIndex(pFont));
  pChar->SetIndex(index);
  InsertChar(index, pChar, TRUE);
}

// Line breaking ----------------------------------------------------------------------------------------

bool CNewTextLable::IsNoLineStartChar(const CString& text)
{
  return IsSingle(text, kNoLineStart, sizeof(kNoLineStart) / sizeof(kNoLineStart[0]));
}

bool CNewTextLable::IsNoLineEndChar(const CString& text)
{
  return IsSingle(text, kNoLineEnd, sizeof(kNoLineEnd) / sizeof(kNoLineEnd[0]));
}

bool CNewTextLable::IsWideChar(const CString& text)
{
  // Whether each character of the basic plane takes a lead byte in GBK, worked out once.
  static const std::vector<bool> table = [] {
    std::vector<bool> wide(0x10000, false);
    for (unsigned c = 0x80; c < 0x10000; ++c) {
      // Surrogate halves are not characters on their own, so they are not converted and count as
      // narrow.
      if (c >= 0xD800 && c <= 0xDFFF) continue;
      const wchar_t w = (wchar_t)c;
      const std::string bytes = platform::WideToGbk(std::wstring_view(&w, 1));
      wide[c] = bytes.size() == 2 && ((unsigned char)bytes[0] & 0x80) != 0;
    }
    return wide;
  }();
  const unsigned c = FirstCodePoint(text);
  // Empty text reads entry 0, which is false; code points above the table count as narrow too.
  return c < 0x10000 && table[c];
}

// a is the cell the character would take at the pen. With a left margin of 10 and a usable width
// of 80, R is 90: a 16-pixel character at 74 ends at 90 and fits, at 75 it wraps. On a wrap the
// pen is changed for the caller.
int CNewTextLable::CheckLineBreak(const CRect& a, CRect b, CPoint& pen, const CString& text, int w, int, BOOL bForce,
                                  int H) const
{
  const int R = GetLeft() + GetUsableWidth();
  bool wrap = false;
  // A character that may not start a row stays and hangs over the right edge.
  if (a.right > R && !IsNoLineStartChar(text)) wrap = true;
  // A character that may not end a row wraps when another cell of its own width would not fit
  // behind it: at 60 with width 16, 76 + 16 exceeds 90.
  if (a.right + w > R && IsNoLineEndChar(text)) {
    b.right += w;
    wrap = true;
  }
  if (bForce) {
    b.OffsetRect(R + 1 - b.right, 0);
    wrap = true;
  }
  if (!wrap) return 0;
  if (IsGraphTextBreak(text)) {
    // A break never opens a row of its own. At pen 88 with width 8 it is placed at 96 + 1 - 8 =
    // 89.
    pen = CPoint(a.right + 1 - w, pen.y);
    return 2;
  }
  pen = CPoint(GetLeft(), pen.y + H);
  return 1;
}

// Layout -----------------------------------------------------------------------------------------------

CFont* CNewTextLable::LayoutFont(int position)
{
  auto it = m_layoutFonts.find(position);
  if (it != m_layoutFonts.end()) return it->second.get();
  CGraphTextFont entry;
  GetFont(position, &entry);
  auto font = std::make_unique<CFont>();
  font->CreateFontIndirect(entry.GetLogFont());
  return (m_layoutFonts[position] = std::move(font)).get();
}

// The font of that position must already be selected in the DC, as a cache miss measures with it.
// The key holds just one code point, so longer texts bypass the cache; both kinds of break share
// one entry.
CSize CNewTextLable::MeasureChar(CDC* pDC, int position, const CGraphTextChar* pChar)
{
  const CString text = pChar->GetText();
  const unsigned key = IsGraphTextBreak(text) ? (unsigned)'\n' : FirstCodePoint(text);
  if (text.GetLength() <= 1) {
    auto it = m_charSizes.find({position, key});
    if (it != m_charSizes.end()) return it->second;
  }
  const CSize size = pChar->GetCharSize(pDC);
  if (text.GetLength() <= 1) m_charSizes[{position, key}] = size;
  return size;
}

void CNewTextLable::Recalc()
{
  CClientDC dc(nullptr);
  Relayout(&dc, 0, FALSE);
}

// An empty label is left alone, so Recalc may be called before any text exists.
void CNewTextLable::Relayout(CDC* pDC, int index, BOOL bForce)
{
  if (!m_Lines.IsEmpty()) LayoutFrom(pDC, index, bForce);
}

void CNewTextLable::RelayoutFromLine(CDC* pDC, POSITION linePos)
{
  if (!pDC || !linePos || m_Lines.IsEmpty()) return;
  LayoutFrom(pDC, m_Lines.GetAt(linePos)->GetFirstIndex(), FALSE);
}

// Starts at the paragraph holding the index and takes the pen and row from the last character of
// the one before, so that one must already be laid out.
void CNewTextLable::LayoutFrom(CDC* pDC, int index, BOOL bForce)
{
  if (!pDC || m_Lines.IsEmpty()) return;
  if (index < 0) index = 0;
  m_layoutFonts.clear();
  m_charSizes.clear();
  m_ptOrigin = CPoint(GetLeft(), GetTop());
  m_iRow = 0;
  m_iColumn = 0;
  POSITION pos = nullptr;
  CGraphTextLine* line = FindLine(index, &pos);
  if (!line) return;
  CPoint pen(0, 0);
  POSITION prevPos = pos;
  m_Lines.GetPrev(prevPos);
  if (prevPos) {
    CGraphTextLine* prev = m_Lines.GetAt(prevPos);
    if (!prev->GetChars().IsEmpty()) {
      CGraphTextChar* last = prev->GetChars().GetTail();
      pen = CPoint(GetLeft(), last->GetY() + last->GetCellHeight());
      m_iRow = last->GetRow() + 1;
    }
  } else {
    m_iRow = 1;
  }
  // (0, 0) stands for "no previous character gave a position", and the pen starts at the margins.
  if (pen == CPoint(0, 0)) pen = CPoint(GetLeft(), GetTop());
  m_Lines.GetNext(pos);
  LayoutLine(pDC, line, pen);
  while (pos) {
    CGraphTextLine* next = m_Lines.GetNext(pos);
    if (!next->GetChars().IsEmpty()) {
      CGraphTextChar* first = next->GetChars().GetHead();
      // Once a following paragraph already starts at the pen, it and the rest keep their
      // positions, unless bForce is set. One whose first character was moved off the left margin
      // by alignment does not match and is laid out again.
      if (first->GetX() == pen.x && first->GetY() == pen.y && !bForce) break;
    }
    LayoutLine(pDC, next, pen);
  }
}

// Moves the finished row, both ends included, sideways. Left-aligned rows need nothing because
// LayoutLine has already placed them from the left margin.
void CNewTextLable::AlignRun(CGraphTextLine* pLine, POSITION runStart, POSITION runEnd, int align)
{
  if (!pLine || !runStart || !runEnd) return;
  CGraphTextCharList& chars = pLine->GetChars();
  const int spacing = pLine->GetCharSpacing();
  if (align == EGTARight) {
    // Works backwards from the right edge, with the spacing kept to the right of each character:
    // for an edge of 90, widths of 16 and no spacing, the last lands at 74 and the one before at
    // 58.
    int x = GetLeft() + GetUsableWidth();
    for (POSITION p = runEnd; p;) {
      const POSITION here = p;
      CGraphTextChar* ch = chars.GetPrev(p);
      x -= ch->GetWidth() + spacing;
      ch->SetX(x);
      ch->SetTextLeft(x);
      if (here == runStart) break;
    }
  } else if (align == EGTACenter) {
    int total = 0;
    for (POSITION p = runStart; p;) {
      const POSITION here = p;
      CGraphTextChar* ch = chars.GetNext(p);
      total += ch->GetWidth() + spacing;
      if (here == runEnd) break;
    }
    // The total includes the spacing behind the last character. With margin 10, usable width 80
    // and a total of 32, the row starts at 10 + 24 = 34.
    int x = GetLeft() + (GetUsableWidth() - total) / 2;
    for (POSITION p = runStart; p;) {
      const POSITION here = p;
      CGraphTextChar* ch = chars.GetNext(p);
      ch->SetX(x);
      ch->SetTextLeft(x);
      x += ch->GetWidth() + spacing;
      if (here == runEnd) break;
    }
  }
}

// Places characters one by one and aligns a row when it ends, by a wrap or by the "\n". On return
// the pen stands at the left margin below the closing break, ready for the next paragraph.
void CNewTextLable::LayoutLine(CDC* pDC, CGraphTextLine* pLine, CPoint& pen)
{
  const LOGFONT startLf = LableStartFont(-16);
  CFont startFont;
  startFont.CreateFontIndirect(&startLf);
  CFont* oldFont = pDC->SelectObject(&startFont);
  const int align = pLine->GetAlign();
  const int gap = pLine->GetLineGap();
  const int spacing = pLine->GetCharSpacing();
  pLine->SetFirstRow(m_iRow);
  pLine->SetStartPoint(CPoint(GetLeft(), pen.y));

  CGraphTextCharList& chars = pLine->GetChars();
  int fontPos = -1;
  bool fontChosen = false;
  int rowHeight = 0;
  POSITION runStart = nullptr, runEnd = nullptr;
  BOOL force = FALSE;
  // A word moves at most once per character, so a text that cannot be placed still ends.
  int wordMovesLeft = (int)chars.GetCount();

  POSITION cur = chars.GetHeadPosition();
  while (cur) {
    CGraphTextChar* ch = chars.GetAt(cur);
    const CString text = ch->GetText();
    if (!runStart) runStart = runEnd = cur;
    if (!fontChosen || ch->GetFontIndex() != fontPos) {
      fontPos = ch->GetFontIndex();
      fontChosen = true;
      pDC->SelectObject(LayoutFont(fontPos));
    }
    const CSize size = MeasureChar(pDC, fontPos, ch);
    const int w = size.cx, h = size.cy;
    // The candidate height includes this character, so a wrap moves the pen down by the taller of
    // the row and the character, plus the gap.
    int H = std::max(rowHeight, h) + gap;
    const CRect a(pen.x, pen.y, pen.x + w, pen.y + H);
    const CRect b(a.right + spacing, pen.y, a.right + spacing + w, pen.y + H);
    const int result = CheckLineBreak(a, b, pen, text, w, spacing, force, H);
    force = FALSE;

    // A narrow character that overflows may be in the middle of a word. The walk back finds the
    // word's first character; if the word starts on this row, layout resumes there with a forced
    // wrap, and the whole word is placed again on the next row.
    if (result == 1 && !IsWideChar(text) && wordMovesLeft > 0) {
      // The word before this character: back to a space, a double-byte character or another row.
      POSITION wordStart = nullptr;
      const CGraphTextChar* lastNoted = nullptr;
      int rowY = 0;
      POSITION p = cur;
      chars.GetPrev(p);
      while (p) {
        const POSITION here = p;
        CGraphTextChar* c = chars.GetPrev(p);
        if (c->GetText() == L" ") break;
        if (!lastNoted) rowY = c->GetY();
        lastNoted = c;
        if (IsWideChar(c->GetText())) break;
        wordStart = here;
        if (c->GetY() != rowY) break;
      }
      // A word that fills the row from near its start is split instead, since moving it would gain
      // little. With margin 10, width 8 and no spacing, its noted start must lie beyond 18.
      if (wordStart && lastNoted->GetY() == rowY && lastNoted->GetX() > GetLeft() + lastNoted->GetWidth() + spacing) {
        --wordMovesLeft;
        pen = CPoint(lastNoted->GetX(), lastNoted->GetY());
        POSITION before = wordStart;
        chars.GetPrev(before);
        // The row now ends before the word, so the following wrap aligns only the characters that
        // stay.
        runEnd = before;
        cur = wordStart;
        force = TRUE;
        continue;
      }
    }
    if (result == 1) {
      AlignRun(pLine, runStart, runEnd, align);
      // The wrapped character begins the next row, whose height counts from this character alone.
      runEnd = nullptr;
      runStart = cur;
      ++m_iRow;
      m_iColumn = 0;
      rowHeight = h;
      H = h + gap;
    }
    // A taller character raises the row, and the characters already on it are shifted so that all
    // text bottoms agree. At y 10 with gap 2, a 24-pixel character after 16-pixel text gives the
    // earlier ones text top 18, bottom 34 and cell height 26.
    if (h > rowHeight) {
      if (rowHeight > 0) {
        POSITION p = cur;
        chars.GetPrev(p);
        while (p) {
          CGraphTextChar* c = chars.GetPrev(p);
          if (c->GetY() != pen.y) break;
          c->SetY(pen.y);
          c->SetTextTop(pen.y + h - c->GetTextHeight());
          c->SetBottom(pen.y + h);
          c->SetCellHeight(H);
        }
      }
      rowHeight = h;
    }
    ++m_iColumn;
    ch->SetBottom(pen.y + rowHeight);
    ch->SetX(pen.x);
    ch->SetY(pen.y);
    ch->SetTextTop(pen.y + rowHeight - h);
    ch->SetTextLeft(pen.x);
    ch->SetRow(m_iRow);
    ch->SetColumn(m_iColumn);
    ch->SetTextHeight(h);
    ch->SetCellHeight(H);
    ch->SetWidth(w);
    ch->SetTextWidth(w);
    pen.x += spacing + w;
    if (text == L"\n") {
      runEnd = cur;
      AlignRun(pLine, runStart, runEnd, align);
      runStart = runEnd = nullptr;
      ++m_iRow;
      m_iColumn = 0;
      pen.y += H;
      rowHeight = h;
      pen.x = GetLeft();
    }
    runEnd = cur;
    chars.GetNext(cur);
  }
  // The pen is already below the last row here, so the bounds cover the paragraph's full height,
  // which PlaceText uses for clipping.
  pLine->SetEndPoint(CPoint(GetUsableWidth(), pen.y));
  pLine->SetLastRow(m_iRow);
  // The local start font must not be selected in the DC when it is destroyed.
  pDC->SelectObject(oldFont);
}

// Valid after layout. The height is the text bottom of the last character, so it includes the top
// margin but neither the last line gap nor the bottom margin.
CSize CNewTextLable::GetExtent() const
{
  if (m_Lines.IsEmpty()) return CSize(GetUsableWidth(), 0);
  const CGraphTextLine* last = m_Lines.GetTail();
  if (last->GetChars().IsEmpty()) return CSize(GetUsableWidth(), 0);
  const CGraphTextChar* ch = last->GetChars().GetTail();
  return CSize(GetUsableWidth(), ch->GetTextTop() + ch->GetTextHeight());
}

// Drawing ----------------------------------------------------------------------------------------------

CFont* CNewTextLable::DrawFont(int position, float scaleY, COLORREF* pColor)
{
  CGraphTextFont entry;
  GetFont(position, &entry);
  // The colour is read on every call because the cache holds fonts only.
  if (pColor) *pColor = entry.GetColor();
  LOGFONT lf = *entry.GetLogFont();
  lf.lfHeight = Trunc((float)lf.lfHeight * scaleY);
  // Scales that truncate to the same height share one font.
  const std::pair<int, int> key(position, (int)lf.lfHeight);
  auto it = m_drawFonts.find(key);
  if (it != m_drawFonts.end()) return it->second.get();
  auto font = std::make_unique<CFont>();
  font->CreateFontIndirect(&lf);
  return (m_drawFonts[key] = std::move(font)).get();
}

void CNewTextLable::PlaceText(const T_PlaceTextParam& param)
{
  CDC* pDC = param.pDC;
  if (!pDC) return;
  const float sx = param.fScaleX, sy = param.fScaleY;
  const CPoint origin(param.iLeft + Trunc((float)GetLeft() * sx), param.iTop);
  CRect clip(param.iLeft, param.iTop, param.iRight, param.iBottom);
  // Clipping compares in unscrolled coordinates: a view from 0 to 200 scrolled by 500 tests 500 to
  // 700, and a paragraph at 600 is then drawn at 100 through drawOrigin.
  clip.OffsetRect(param.iScrollX, param.iScrollY);
  const CPoint drawOrigin(origin.x - param.iScrollX, origin.y - param.iScrollY);
  for (POSITION pos = m_Lines.GetHeadPosition(); pos;) {
    CGraphTextLine* line = m_Lines.GetNext(pos);
    CRect bounds = line->GetBounds();
    bounds.NormalizeRect();
    CRect rc;
    if (!bounds.IsRectEmpty()) {
      rc = CRect(Trunc((float)bounds.left * sx), Trunc((float)bounds.top * sy), Trunc((float)bounds.right * sx),
                 Trunc((float)bounds.bottom * sy));
      rc.OffsetRect(origin.x, origin.y);
    } else if (!line->GetChars().IsEmpty()) {
      const CRect first = line->GetChars().GetHead()->GetDrawRect(origin.x, origin.y, sx, sy, -1);
      const CRect last = line->GetChars().GetTail()->GetDrawRect(origin.x, origin.y, sx, sy, -1);
      rc = CRect(first.left, first.top, last.right, last.bottom);
      if (rc.right == rc.left) ++rc.right;
      if (rc.bottom == rc.top) ++rc.bottom;
    } else {
      continue;
    }
    rc.NormalizeRect();
    CRect both;
    if (both.IntersectRect(&rc, &clip)) DrawLine(pDC, line, drawOrigin, param.iSelStart, param.iSelEnd, sx, sy);
  }
}

void CNewTextLable::DrawLine(CDC* pDC, CGraphTextLine* pLine, CPoint origin, int selStart, int selEnd, float scaleX,
                             float scaleY)
{
  if (pLine->GetChars().IsEmpty()) return;
  const LOGFONT startLf = LableStartFont(16);
  CFont startFont;
  startFont.CreateFontIndirect(&startLf);
  CFont* oldFont = pDC->SelectObject(&startFont);
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  const int spacing = pLine->GetCharSpacing();
  int fontPos = -1;
  bool fontChosen = false;
  for (POSITION pos = pLine->GetChars().GetHeadPosition(); pos;) {
    CGraphTextChar* ch = pLine->GetChars().GetNext(pos);
    if (!fontChosen || ch->GetFontIndex() != fontPos) {
      fontPos = ch->GetFontIndex();
      fontChosen = true;
      COLORREF clr = 0;
      pDC->SelectObject(DrawFont(fontPos, scaleY, &clr));
      pDC->SetTextColor(clr);
    }
    const int index = ch->GetIndex();
    // The end is excluded, and the default range of -1 to -1 selects nothing.
    if (selStart < selEnd && selStart <= index && index < selEnd) {
      if (IsGraphTextBreak(ch->GetText())) continue;
      const COLORREF text = pDC->GetTextColor();
      const COLORREF back = pDC->GetBkColor();
      pDC->SetBkColor(RGB(0, 0, 0));
      const int X = (int)((float)ch->GetX() * scaleX + 0.5f), W = (int)((float)ch->GetWidth() * scaleX + 0.5f);
      const int Y = (int)((float)ch->GetY() * scaleY + 0.5f), T = (int)((float)ch->GetTextTop() * scaleY + 0.5f);
      const int Th = (int)((float)ch->GetTextHeight() * scaleY + 0.5f);
      const int s = Trunc((float)spacing * scaleX);
      // The box runs from the cell top to the text bottom and reaches over the spacing plus one
      // pixel on both sides, so neighbouring boxes leave no gaps. For x 20, width 16 and spacing 2
      // at scale 1 it spans 17 to 39.
      CRect box(X - s - 1, Y, X + W + s + 1, T + Th);
      box.OffsetRect(origin.x, origin.y);
      CBrush black(RGB(0, 0, 0));
      pDC->FillRect(&box, &black);
      // Every channel inverted: black text comes out white on the black box.
      pDC->SetTextColor(RGB(255 - GetRValue(text), 255 - GetGValue(text), 255 - GetBValue(text)));
      ch->Draw(pDC, origin.x, origin.y, scaleX, scaleY, TRUE);
      pDC->SetBkMode(TRANSPARENT);
      pDC->SetBkColor(back);
      // The colour must be put back here because it is set again only when the font position
      // changes; the next character would otherwise inherit the inverted one.
      pDC->SetTextColor(text);
    } else {
      ch->Draw(pDC, origin.x, origin.y, scaleX, scaleY, FALSE);
    }
  }
  pDC->SelectObject(&startFont);
  pDC->SetBkMode(oldMode);
  pDC->SelectObject(oldFont);
}
