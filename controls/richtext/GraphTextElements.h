#pragma once
// The elements of the rich text label (CNewTextLable): one object per character (CGraphTextChar), the
// break character that also draws a horizontal rule (CGraphTextCharLineFlag), one object per paragraph
// owning its characters (CGraphTextLine) and one per distinct font (CGraphTextFont). Positions and sizes
// are layout pixels at scale 1; scaling happens only when drawing.
//
// All four are serialisable (platform/core/Archive.h). A character writes its fourteen values (the bottom
// before the text); a rule character adds its rule position (not its end); a paragraph writes its
// numbers (the alignment as one byte), its reserved text and its bounds, then its characters as an object
// list that holds only characters and rule characters; a font writes its colour, reserved number and its
// LOGFONT (92 bytes).
//
// UI thread.

#include "platform/core/Archive.h"
#include "platform/core/Geometry.h"
#include "platform/core/List.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CDC;

// Paragraph alignment.
enum E_GraphTextAlign
{
  EGTALeft = 1,
  EGTARight = 2,
  EGTACenter = 3,
};

// The vertical place of a rule in its character cell (any other value: bottom).
enum E_LineFlagPos
{
  ELFPTop = 0,
  ELFPMiddle = 1,
  ELFPBottom = 2,
};

// TRUE for "\n" and "\r".
bool IsGraphTextBreak(const CString& text);

class CGraphTextChar : public CObject
{
  DECLARE_SERIAL(CGraphTextChar)

public:
  CGraphTextChar();
  CGraphTextChar(const CGraphTextChar& other) : CObject() { CopyFrom(&other); }
  CGraphTextChar& operator=(const CGraphTextChar& other)
  {
    if (this != &other) CopyFrom(&other);
    return *this;
  }
  ~CGraphTextChar() override;

  virtual void Serialize(CArchive& ar);
  // The text's extent with the DC's current font; a break is measured as "a".
  virtual CSize GetCharSize(CDC* pDC) const;
  virtual BOOL IsEqual(const CGraphTextChar* pOther) const;
  virtual void CopyFrom(const CGraphTextChar* pSource);
  virtual void CopyTo(CGraphTextChar* pTarget) const;
  // The caller has selected the font and text colour.
  virtual void Draw(CDC* pDC, int originX, int originY, float scaleX, float scaleY, BOOL bSelected);
  virtual BOOL HitTest(int x, int y, int originX, int originY, float scaleX, float scaleY, int direction) const;
  virtual BOOL IntersectsRect(const CRect& clip, int originX, int originY, float scaleX, float scaleY, int direction) const;
  virtual CRect GetDrawRect(int originX, int originY, float scaleX, float scaleY, int direction) const;
  virtual CRect GetScaledRect(float scaleX, float scaleY, int direction) const;
  // Direction 3 extends the rectangle to the left of x.
  virtual CRect GetRect(int direction) const;
  virtual int GetWidth() const { return m_iWidth; }
  virtual int GetCellHeight() const { return m_iCellHeight; }
  virtual int GetTextHeight() const { return m_iTextHeight; }
  virtual int GetFontIndex() const { return m_iFontIndex; }

  int GetIndex() const { return m_iIndex; }
  void SetIndex(int i) { m_iIndex = i; }
  int GetX() const { return m_iX; }
  void SetX(int v) { m_iX = v; }
  int GetY() const { return m_iY; }
  void SetY(int v) { m_iY = v; }
  void SetWidth(int v) { m_iWidth = v; }
  void SetCellHeight(int v) { m_iCellHeight = v; }
  int GetTextTop() const { return m_iTextTop; }
  void SetTextTop(int v) { m_iTextTop = v; }
  int GetTextLeft() const { return m_iTextLeft; }
  void SetTextLeft(int v) { m_iTextLeft = v; }
  int GetRow() const { return m_iRow; }
  void SetRow(int v) { m_iRow = v; }
  int GetColumn() const { return m_iColumn; }
  void SetColumn(int v) { m_iColumn = v; }
  void SetFontIndex(int v) { m_iFontIndex = v; }
  void SetTextHeight(int v) { m_iTextHeight = v; }
  int GetTextWidth() const { return m_iTextWidth; }
  void SetTextWidth(int v) { m_iTextWidth = v; }
  CString GetText() const { return m_StrText; }
  void SetText(const CString& text) { m_StrText = text; }
  int GetBottom() const { return m_iBottom; }
  void SetBottom(int v) { m_iBottom = v; }

protected:
  int m_iIndex = 0;
  int m_iX = 0;
  int m_iY = 0;
  int m_iWidth = 0;
  int m_iCellHeight = 0;
  int m_iTextTop = 0;
  int m_iTextLeft = 0;
  int m_iRow = 0;
  int m_iColumn = 0;
  int m_iFontIndex = 0;
  int m_iTextHeight = 0;
  int m_iTextWidth = 0;
  CString m_StrText;
  int m_iBottom = 0;
};

class CGraphTextCharLineFlag : public CGraphTextChar
{
  DECLARE_SERIAL(CGraphTextCharLineFlag)

public:
  CGraphTextCharLineFlag() = default;
  ~CGraphTextCharLineFlag() override;

  void Serialize(CArchive& ar) override;
  // A rule in the text colour across the cell, at its top, middle or bottom; no glyph.
  void Draw(CDC* pDC, int originX, int originY, float scaleX, float scaleY, BOOL bSelected) override;
  // A 100-pixel rule from the scaled text origin (not used by the label).
  virtual void DrawRule(CDC* pDC, int originX, int originY, int, int, float scaleX, float scaleY, int);

  void SetRulePos(int pos) { m_iRulePos = pos; }
  int GetRulePos() const { return m_iRulePos; }
  void SetRuleEnd(int end) { m_iRuleEnd = end; }
  int GetRuleEnd() const { return m_iRuleEnd; }

private:
  int m_iRulePos = ELFPTop;
  int m_iRuleEnd = 100;
};

typedef CTypedPtrList<CObList, CGraphTextChar*> CGraphTextCharList;

class CGraphTextLine : public CObject
{
  DECLARE_SERIAL(CGraphTextLine)

public:
  CGraphTextLine();
  // The paragraph that follows index after: its one character, the break (a new one when none is given),
  // gets index after + 1 and the text "\n". The paragraph owns it.
  CGraphTextLine(int after, CGraphTextChar* pBreak);
  CGraphTextLine(const CGraphTextLine&) = delete;
  CGraphTextLine& operator=(const CGraphTextLine&) = delete;
  ~CGraphTextLine() override;

  virtual void Serialize(CArchive& ar);
  virtual void PrepareDraw(CDC* pDC);
  // Inserts the character before the one holding the index (a break takes that one's geometry); every
  // character from the index on moves up by one. Null (nothing inserted, nothing renumbered) when no
  // character holds the index.
  virtual POSITION InsertChar(int index, CGraphTextChar* pChar);
  virtual void ShiftIndex(int from, int delta);
  // 2: the paragraph held only that index; 1: the index was its last of several; 0 otherwise.
  virtual int RemoveChar(int index);
  // The numbers and bounds; not the characters.
  virtual void CopyFrom(const CGraphTextLine* pSource);

  int GetAlign() const { return m_iAlign; }
  void SetAlign(int v) { m_iAlign = v; }
  int GetLineGap() const { return m_iLineGap; }
  void SetLineGap(int v) { m_iLineGap = v; }
  int GetCharSpacing() const { return m_iCharSpacing; }
  void SetCharSpacing(int v) { m_iCharSpacing = v; }
  int GetFirstIndex() const { return m_iFirstIndex; }
  void SetFirstIndex(int v) { m_iFirstIndex = v; }
  int GetLastIndex() const { return m_iLastIndex; }
  void SetLastIndex(int v) { m_iLastIndex = v; }
  int GetFirstRow() const { return m_iFirstRow; }
  void SetFirstRow(int v) { m_iFirstRow = v; }
  int GetLastRow() const { return m_iLastRow; }
  void SetLastRow(int v) { m_iLastRow = v; }
  void SetStartPoint(const CPoint& pt)
  {
    m_iStartX = pt.x;
    m_iStartY = pt.y;
  }
  void SetEndPoint(const CPoint& pt)
  {
    m_iEndX = pt.x;
    m_iEndY = pt.y;
  }
  CRect GetBounds() const { return CRect(m_iStartX, m_iStartY, m_iEndX, m_iEndY); }
  CGraphTextCharList& GetChars() { return m_Chars; }
  const CGraphTextCharList& GetChars() const { return m_Chars; }
  int GetReserved() const { return m_iReserved; }
  void SetReserved(int v) { m_iReserved = v; }
  CString GetReservedText() const { return m_StrReserved; }
  void SetReservedText(const CString& s) { m_StrReserved = s; }

private:
  void DeleteChars();

  int m_iAlign = EGTALeft;
  int m_iLineGap = 2;
  int m_iCharSpacing = 0;
  int m_iFirstIndex = 0;
  int m_iLastIndex = 0;
  int m_iStartY = 0;
  int m_iStartX = 0;
  int m_iEndY = 0;
  int m_iEndX = 0;
  int m_iReserved = 0;
  CString m_StrReserved;
  int m_iFirstRow = 0;
  int m_iLastRow = 0;
  CGraphTextCharList m_Chars;
};

class CGraphTextFont : public CObject
{
  DECLARE_SERIAL(CGraphTextFont)

public:
  CGraphTextFont();
  CGraphTextFont(const CGraphTextFont& other) : CObject() { CopyFrom(&other); }
  CGraphTextFont& operator=(const CGraphTextFont& other)
  {
    if (this != &other) CopyFrom(&other);
    return *this;
  }
  ~CGraphTextFont() override;

  virtual void Serialize(CArchive& ar);
  // Colour, reserved number, every LOGFONT number and the face (case-sensitive).
  virtual BOOL IsEqual(const CGraphTextFont* pOther) const;
  virtual void CopyFrom(const CGraphTextFont* pSource);
  virtual void CopyTo(CGraphTextFont* pTarget) const;

  LOGFONT* GetLogFont() { return &m_LogFont; }
  const LOGFONT* GetLogFont() const { return &m_LogFont; }
  COLORREF GetColor() const { return m_clr; }
  void SetColor(COLORREF clr) { m_clr = clr; }
  int GetReserved() const { return m_iReserved; }
  void SetReserved(int v) { m_iReserved = v; }

private:
  LOGFONT m_LogFont;
  COLORREF m_clr = 0;
  int m_iReserved = 0;
};
