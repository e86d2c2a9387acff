#include "controls/richtext/GraphTextElements.h"

#include <cstring>
#include <memory>

#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "platform/gui/Pen.h"

IMPLEMENT_SERIAL(CGraphTextChar, CObject, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CGraphTextCharLineFlag, CGraphTextChar, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CGraphTextLine, CObject, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CGraphTextFont, CObject, VERSIONABLE_SCHEMA | 1)

bool IsGraphTextBreak(const CString& text) { return text == L"\n" || text == L"\r"; }

namespace {

int TruncScaled(int v, float scale) { return (int)((float)v * scale); }

}  // namespace

// CGraphTextChar ---------------------------------------------------------------------------------------

CGraphTextChar::CGraphTextChar() = default;
CGraphTextChar::~CGraphTextChar() = default;

void CGraphTextChar::Serialize(CArchive& ar)
{
  if (ar.IsStoring()) {
    ar << m_iIndex << m_iX << m_iY << m_iWidth << m_iCellHeight << m_iTextTop << m_iTextLeft << m_iRow << m_iColumn
       << m_iFontIndex << m_iTextHeight << m_iTextWidth << m_iBottom << m_StrText;
  } else {
    ar >> m_iIndex >> m_iX >> m_iY >> m_iWidth >> m_iCellHeight >> m_iTextTop >> m_iTextLeft >> m_iRow >> m_iColumn >>
        m_iFontIndex >> m_iTextHeight >> m_iTextWidth >> m_iBottom >> m_StrText;
  }
}

CSize CGraphTextChar::GetCharSize(CDC* pDC) const
{
  if (!pDC) return CSize();
  const CString text = IsGraphTextBreak(m_StrText) ? CString(L"a") : m_StrText;
  return pDC->GetTextExtent(text.GetString(), text.GetLength());
}

BOOL CGraphTextChar::IsEqual(const CGraphTextChar* p) const
{
  return p && m_iIndex == p->m_iIndex && m_iX == p->m_iX && m_iY == p->m_iY && m_iWidth == p->m_iWidth &&
         m_iCellHeight == p->m_iCellHeight && m_iTextTop == p->m_iTextTop && m_iTextLeft == p->m_iTextLeft &&
         m_iRow == p->m_iRow && m_iColumn == p->m_iColumn && m_iFontIndex == p->m_iFontIndex &&
         m_iTextHeight == p->m_iTextHeight && m_iTextWidth == p->m_iTextWidth && m_StrText == p->m_StrText &&
         m_iBottom == p->m_iBottom;
}

void CGraphTextChar::CopyFrom(const CGraphTextChar* p)
{
  if (!p || p == this) return;
  m_iIndex = p->m_iIndex;
  m_iX = p->m_iX;
  m_iY = p->m_iY;
  m_iWidth = p->m_iWidth;
  m_iCellHeight = p->m_iCellHeight;
  m_iTextTop = p->m_iTextTop;
  m_iTextLeft = p->m_iTextLeft;
  m_iRow = p->m_iRow;
  m_iColumn = p->m_iColumn;
  m_iFontIndex = p->m_iFontIndex;
  m_iTextHeight = p->m_iTextHeight;
  m_iTextWidth = p->m_iTextWidth;
  m_StrText = p->m_StrText;
  m_iBottom = p->m_iBottom;
}

void CGraphTextChar::CopyTo(CGraphTextChar* pTarget) const
{
  if (pTarget) pTarget->CopyFrom(this);
}

void CGraphTextChar::Draw(CDC* pDC, int originX, int originY, float scaleX, float scaleY, BOOL)
{
  if (!pDC) return;
  const int saved = pDC->SaveDC();
  if (m_StrText != L"\n")
    pDC->TextOut(originX + TruncScaled(m_iTextLeft, scaleX), originY + TruncScaled(m_iTextTop, scaleY), m_StrText);
  pDC->RestoreDC(saved);
}

CRect CGraphTextChar::GetRect(int direction) const
{
  if (direction == 3) return CRect(m_iX, m_iY, m_iX - m_iWidth, m_iY + m_iCellHeight);
  return CRect(m_iX, m_iY, m_iX + m_iWidth, m_iY + m_iCellHeight);
}

CRect CGraphTextChar::GetScaledRect(float scaleX, float scaleY, int direction) const
{
  const int X = TruncScaled(m_iX, scaleX), Y = TruncScaled(m_iY, scaleY);
  const int W = (int)(scaleX * (float)m_iWidth), H = (int)(scaleY * (float)m_iCellHeight);
  if (direction == 3) return CRect(X, Y, X - W, Y + H);
  return CRect(X, Y, X + W, Y + H);
}

CRect CGraphTextChar::GetDrawRect(int originX, int originY, float scaleX, float scaleY, int direction) const
{
  CRect rc = GetScaledRect(scaleX, scaleY, direction);
  rc.OffsetRect(originX, originY);
  return rc;
}

BOOL CGraphTextChar::IntersectsRect(const CRect& clip, int originX, int originY, float scaleX, float scaleY,
                                    int direction) const
{
  CRect rc = GetDrawRect(originX, originY, scaleX, scaleY, direction);
  rc.NormalizeRect();
  CRect c = clip;
  c.NormalizeRect();
  CRect out;
  return out.IntersectRect(&rc, &c);
}

BOOL CGraphTextChar::HitTest(int x, int y, int originX, int originY, float scaleX, float scaleY, int direction) const
{
  CRect rc = GetDrawRect(originX, originY, scaleX, scaleY, direction);
  rc.NormalizeRect();
  return rc.PtInRect(CPoint(x, y));
}

// CGraphTextCharLineFlag -------------------------------------------------------------------------------

CGraphTextCharLineFlag::~CGraphTextCharLineFlag() = default;

// Only the rule position follows the character record: the rule end is not archived, so a loaded rule
// keeps its default end (100) until the label sets it again.
void CGraphTextCharLineFlag::Serialize(CArchive& ar)
{
  CGraphTextChar::Serialize(ar);
  if (ar.IsStoring())
    ar << m_iRulePos;
  else
    ar >> m_iRulePos;
}

void CGraphTextCharLineFlag::Draw(CDC* pDC, int originX, int originY, float scaleX, float scaleY, BOOL)
{
  if (!pDC) return;
  const int saved = pDC->SaveDC();
  const COLORREF clr = pDC->GetTextColor();
  if (IsGraphTextBreak(m_StrText)) {
    const int x = originX + TruncScaled(m_iTextLeft, scaleX);
    int y = originY + TruncScaled(m_iTextTop, scaleY);
    if (m_iRulePos == ELFPTop)
      y += 3;
    else if (m_iRulePos == ELFPMiddle)
      y += m_iCellHeight / 2;
    else
      y += m_iCellHeight - 3;
    CPen pen(PS_SOLID, 1, clr);
    CPen* old = pDC->SelectObject(&pen);
    pDC->MoveTo(x, y);
    pDC->LineTo(m_iRuleEnd, y);
    pDC->SelectObject(old);
  }
  pDC->RestoreDC(saved);
}

void CGraphTextCharLineFlag::DrawRule(CDC* pDC, int originX, int originY, int, int, float scaleX, float scaleY, int)
{
  if (!pDC || !IsGraphTextBreak(m_StrText)) return;
  const int x = originX + TruncScaled(m_iTextLeft, scaleX);
  const int y = originY + TruncScaled(m_iTextTop, scaleY);
  CPen pen(PS_SOLID, 1, pDC->GetTextColor());
  CPen* old = pDC->SelectObject(&pen);
  pDC->MoveTo(x, y);
  pDC->LineTo(x + 100, y);
  pDC->SelectObject(old);
}

// CGraphTextLine ---------------------------------------------------------------------------------------

CGraphTextLine::CGraphTextLine() = default;

CGraphTextLine::CGraphTextLine(int after, CGraphTextChar* pBreak)
{
  m_iFirstIndex = m_iLastIndex = m_iFirstRow = m_iLastRow = after + 1;
  CGraphTextChar* ch = pBreak ? pBreak : new CGraphTextChar;
  ch->SetIndex(after + 1);
  ch->SetText(L"\n");
  m_Chars.AddTail(ch);
}

CGraphTextLine::~CGraphTextLine() { DeleteChars(); }

void CGraphTextLine::DeleteChars()
{
  while (!m_Chars.IsEmpty()) delete m_Chars.RemoveHead();
}

void CGraphTextLine::Serialize(CArchive& ar)
{
  if (ar.IsStoring()) {
    // The alignment is one byte in the archive (its values are 1 to 3); the loader widens it again.
    ar << (BYTE)m_iAlign << m_iLineGap << m_iCharSpacing << m_iFirstIndex << m_iLastIndex << m_iReserved << m_iFirstRow
       << m_iLastRow << m_StrReserved << m_iStartY << m_iStartX << m_iEndY << m_iEndX;
    CObList list;
    for (POSITION pos = m_Chars.GetHeadPosition(); pos;) list.AddTail(m_Chars.GetNext(pos));
    ar.WriteObjectList(list);
  } else {
    BYTE align = 0;
    ar >> align >> m_iLineGap >> m_iCharSpacing >> m_iFirstIndex >> m_iLastIndex >> m_iReserved >> m_iFirstRow >>
        m_iLastRow >> m_StrReserved >> m_iStartY >> m_iStartX >> m_iEndY >> m_iEndX;
    m_iAlign = align;
    CObList list;
    ar.ReadObjectList(list, RUNTIME_CLASS(CGraphTextChar));
    DeleteChars();
    while (!list.IsEmpty()) m_Chars.AddTail(static_cast<CGraphTextChar*>(list.RemoveHead()));
  }
}

void CGraphTextLine::PrepareDraw(CDC* pDC)
{
  if (!pDC || m_Chars.IsEmpty()) return;
  LOGFONT lf;
  lf.lfHeight = -12;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  std::wcscpy(lf.lfFaceName, L"宋体");
  CFont font;
  font.CreateFontIndirect(&lf);
  CFont* old = pDC->SelectObject(&font);
  const int mode = pDC->SetBkMode(TRANSPARENT);
  pDC->SetBkMode(mode);
  pDC->SelectObject(old);
}

POSITION CGraphTextLine::InsertChar(int index, CGraphTextChar* pChar)
{
  if (!pChar) return nullptr;
  POSITION place = nullptr;
  for (POSITION pos = m_Chars.GetHeadPosition(); pos;) {
    const POSITION here = pos;
    CGraphTextChar* ch = m_Chars.GetNext(pos);
    if (ch->GetIndex() == index) place = here;
  }
  // Nothing holds the index: the paragraph stays as it was, its range included (a range grown without a
  // character would claim an index that none has).
  if (!place) return nullptr;
  CGraphTextChar* at = m_Chars.GetAt(place);
  if (IsGraphTextBreak(pChar->GetText())) {
    pChar->SetX(at->GetX());
    pChar->SetY(at->GetY());
    pChar->SetWidth(at->GetWidth());
    pChar->SetCellHeight(at->GetCellHeight());
    pChar->SetTextLeft(at->GetTextLeft());
    pChar->SetTextTop(at->GetTextTop());
    pChar->SetTextHeight(at->GetTextHeight());
    pChar->SetTextWidth(at->GetTextWidth());
    pChar->SetRow(at->GetRow());
    pChar->SetColumn(at->GetColumn());
  }
  ++m_iLastIndex;
  for (POSITION pos = m_Chars.GetHeadPosition(); pos;) {
    CGraphTextChar* ch = m_Chars.GetNext(pos);
    if (ch->GetIndex() >= index) ch->SetIndex(ch->GetIndex() + 1);
  }
  pChar->SetIndex(index);
  return m_Chars.InsertBefore(place, pChar);
}

void CGraphTextLine::ShiftIndex(int from, int delta)
{
  m_iFirstIndex += delta;
  m_iLastIndex += delta;
  for (POSITION pos = m_Chars.GetHeadPosition(); pos;) {
    CGraphTextChar* ch = m_Chars.GetNext(pos);
    if (ch->GetIndex() >= from) ch->SetIndex(ch->GetIndex() + delta);
  }
}

int CGraphTextLine::RemoveChar(int index)
{
  int result = 0;
  if (m_iFirstIndex == m_iLastIndex && m_iFirstIndex == index) {
    result = 2;
  } else {
    if (m_iLastIndex > m_iFirstIndex && index == m_iLastIndex) result = 1;
    --m_iLastIndex;
  }
  for (POSITION pos = m_Chars.GetHeadPosition(); pos;) {
    const POSITION here = pos;
    CGraphTextChar* ch = m_Chars.GetNext(pos);
    if (ch->GetIndex() == index) {
      m_Chars.RemoveAt(here);
      delete ch;
    } else if (ch->GetIndex() > index) {
      ch->SetIndex(ch->GetIndex() - 1);
    }
  }
  return result;
}

void CGraphTextLine::CopyFrom(const CGraphTextLine* p)
{
  if (!p || p == this) return;
  m_iAlign = p->m_iAlign;
  m_iLineGap = p->m_iLineGap;
  m_iCharSpacing = p->m_iCharSpacing;
  m_iFirstIndex = p->m_iFirstIndex;
  m_iLastIndex = p->m_iLastIndex;
  m_iReserved = p->m_iReserved;
  m_StrReserved = p->m_StrReserved;
  m_iFirstRow = p->m_iFirstRow;
  m_iLastRow = p->m_iLastRow;
  m_iStartX = p->m_iStartX;
  m_iStartY = p->m_iStartY;
  m_iEndX = p->m_iEndX;
  m_iEndY = p->m_iEndY;
}

// CGraphTextFont ---------------------------------------------------------------------------------------

CGraphTextFont::CGraphTextFont()
{
  m_LogFont.lfHeight = 16;
  m_LogFont.lfWeight = FW_NORMAL;
  m_LogFont.lfCharSet = DEFAULT_CHARSET;
  std::wcscpy(m_LogFont.lfFaceName, L"宋体");
}

CGraphTextFont::~CGraphTextFont() = default;

void CGraphTextFont::Serialize(CArchive& ar)
{
  if (ar.IsStoring()) {
    ar << (DWORD)m_clr << m_iReserved;
    ar.WriteLogFont(m_LogFont);
  } else {
    DWORD clr = 0;
    ar >> clr >> m_iReserved;
    m_clr = clr;
    ar.ReadLogFont(m_LogFont);
  }
}

BOOL CGraphTextFont::IsEqual(const CGraphTextFont* p) const
{
  if (!p) return FALSE;
  const LOGFONT& a = m_LogFont;
  const LOGFONT& b = p->m_LogFont;
  return m_clr == p->m_clr && m_iReserved == p->m_iReserved && a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth &&
         a.lfEscapement == b.lfEscapement && a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight &&
         a.lfItalic == b.lfItalic && a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut &&
         a.lfCharSet == b.lfCharSet && a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
         a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
         std::wcsncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

void CGraphTextFont::CopyFrom(const CGraphTextFont* p)
{
  if (!p || p == this) return;
  m_clr = p->m_clr;
  m_iReserved = p->m_iReserved;
  m_LogFont = p->m_LogFont;
}

void CGraphTextFont::CopyTo(CGraphTextFont* pTarget) const
{
  if (pTarget) pTarget->CopyFrom(this);
}
