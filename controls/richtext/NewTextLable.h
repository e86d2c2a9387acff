#pragma once
// CNewTextLable: a small rich text engine without a window: a text of per-character objects with a font per
// character, an alignment, line gap and character spacing per paragraph, and horizontal rules. It breaks
// the text into rows inside the usable width (rectangle width less the left and right margins) by the
// Chinese rules (a closing punctuation mark never starts a row, an opening one never ends a row) with word
// wrap for Latin words, aligns rows left, right or centred, and draws at any scale with an optional
// highlighted range (black box, each channel of the text colour inverted).
//
// Indices: every character has one; a paragraph ends with its "\n"; a paragraph appended after index i
// starts at i + 1, so a caller appending paragraph by paragraph continues at i + n + 1 after a text of
// length n at i, and at i + 1 after a lone "\n".
//
// Layout measures with one font per font entry and caches the widths of the characters of each entry for
// the layout; drawing makes one font per entry and scale.
//
// UI thread.

#include <map>
#include <memory>
#include <utility>

#include "controls/richtext/GraphTextElements.h"
#include "platform/core/Geometry.h"

class CDC;
class CFont;

typedef CTypedPtrList<CObList, CGraphTextLine*> CGraphTextLineList;
typedef CTypedPtrList<CObList, CGraphTextFont*> CGraphTextFontList;

// What PlaceText draws: the DC, the view's rectangle (moved by the scroll position), the scroll position,
// the highlighted range [start, end) and the scales.
struct T_PlaceTextParam
{
  CDC* pDC = nullptr;
  int iLeft = 0;
  int iTop = 0;
  int iRight = 0;
  int iBottom = 0;
  int iScrollX = 0;
  int iScrollY = 0;
  int iSelStart = -1;
  int iSelEnd = -1;
  float fScaleX = 1.0f;
  float fScaleY = 1.0f;
  int iReserved = 0;
};

class CNewTextLable : public CObject
{
  DECLARE_SERIAL(CNewTextLable)

public:
  CNewTextLable();
  CNewTextLable(const CNewTextLable&) = delete;
  CNewTextLable& operator=(const CNewTextLable&) = delete;
  ~CNewTextLable() override;

  // Writes nothing of its own (the text goes with SerializeContent).
  virtual void Serialize(CArchive& ar);
  // The paragraphs and the font table as two object lists; loading replaces them, or leaves the label as it
  // was when the archive is damaged (CArchiveException passes on).
  void SerializeContent(CArchive& ar);

  void SetLayoutRect(const CRect& rc, const CSize& leftTop, const CSize& rightBottom);
  void AddText(const CString& text, int index, const CGraphTextFont* pFont, int align);
  void InsertRule(int index, const CGraphTextFont* pFont, int rulePos);
  // Lays the whole text out on a screen DC.
  void Recalc();
  void PlaceText(const T_PlaceTextParam& param);
  CSize GetExtent() const;

  void Relayout(CDC* pDC, int index, BOOL bForce);
  void RelayoutFromLine(CDC* pDC, POSITION linePos);
  void InsertCharWithFont(const CGraphTextFont* pFont, CGraphTextChar* pChar, int index);
  int GetFontIndex(const CGraphTextFont* pFont);
  int FindFont(const CGraphTextFont* pFont) const;
  void GetFont(int position, CGraphTextFont* pOut) const;
  CGraphTextLine* FindLine(int index, POSITION* pPos) const;
  // Takes the character; the new paragraph when a "\n" split one, else null.
  CGraphTextLine* InsertChar(int index, CGraphTextChar* pChar, BOOL bBreakFont);
  void LayoutFrom(CDC* pDC, int index, BOOL bForce);

  // 0 no wrap, 1 wrap to a new row (the pen moved there), 2 a break stays one pixel right of the pen.
  int CheckLineBreak(const CRect& a, CRect b, CPoint& pen, const CString& text, int w, int spacing, BOOL bForce, int H) const;
  static bool IsNoLineStartChar(const CString& text);
  static bool IsNoLineEndChar(const CString& text);
  // The character takes two bytes in the program's ANSI code page (GBK).
  static bool IsWideChar(const CString& text);

  CGraphTextLineList& GetLines() { return m_Lines; }
  const CGraphTextLineList& GetLines() const { return m_Lines; }
  const CGraphTextFontList& GetFonts() const { return m_Fonts; }
  int GetUsableWidth() const { return m_rect.Width() - m_szLeftTop.cx - m_szRightBottom.cx; }
  int GetLeft() const { return m_szLeftTop.cx; }
  int GetTop() const { return m_szLeftTop.cy; }
  CSize GetSpare() const { return m_szSpare; }
  void SetSpare(const CSize& size) { m_szSpare = size; }
  // The character of that index, or null.
  CGraphTextChar* FindChar(int index) const;

private:
  void DeleteAll();
  void SetBreakCharFont(CGraphTextChar* pChar);
  CGraphTextLine* SplitLine(POSITION linePos, CGraphTextChar* pBreak);
  void LayoutLine(CDC* pDC, CGraphTextLine* pLine, CPoint& pen);
  void AlignRun(CGraphTextLine* pLine, POSITION runStart, POSITION runEnd, int align);
  void DrawLine(CDC* pDC, CGraphTextLine* pLine, CPoint origin, int selStart, int selEnd, float scaleX, float scaleY);
  // The layout font of an entry position (made once per layout) and a character's measured size.
  CFont* LayoutFont(int position);
  CSize MeasureChar(CDC* pDC, int position, const CGraphTextChar* pChar);
  CFont* DrawFont(int position, float scaleY, COLORREF* pColor);

  CGraphTextLineList m_Lines;
  CGraphTextFontList m_Fonts;
  int m_iRow = 0;
  int m_iColumn = 0;
  CPoint m_ptOrigin;
  CRect m_rect{0, 0, 100, 100};
  CSize m_szLeftTop{10, 10};
  CSize m_szRightBottom{10, 10};
  CSize m_szSpare;

  std::map<int, std::unique_ptr<CFont>> m_layoutFonts;
  std::map<std::pair<int, unsigned>, CSize> m_charSizes;
  std::map<std::pair<int, int>, std::unique_ptr<CFont>> m_drawFonts;
};
