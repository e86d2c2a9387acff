#pragma once
// CDrawButton: a button that is not a window. Its host window places it, passes its mouse events on and
// calls Draw from its own painting (the 52-week board keeps several). States: 0 normal, 2 pressed, 4 under
// the pointer. A hidden button draws nothing and ignores the pointer, but still takes presses.
//
// The three bitmap copies draw a bitmap at a point or stretched into a rectangle, opaque or with the
// pixels of a key colour left out.
//
// Runs on the UI thread.

#include "platform/core/Geometry.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/Icon.h"

class CDC;

class CDrawButton : public CObject
{
public:
  enum
  {
    STATE_NORMAL = 0,
    STATE_PRESSED = 2,
    STATE_HOVER = 4,
  };

  CDrawButton();
  ~CDrawButton() override;
  // The icon has one owner.
  CDrawButton(const CDrawButton&) = delete;
  CDrawButton& operator=(const CDrawButton&) = delete;

  void SetRect(const CRect& rc);
  void GetRect(CRect* pRect) const;
  void SetText(const CString& text) { m_StrText = text; }
  CString GetText() const { return m_StrText; }

  void SetHighlightColor(COLORREF clr) { m_clrHighlight = clr; }
  COLORREF GetHighlightColor() const { return m_clrHighlight; }
  void SetFaceColor(COLORREF clr) { m_clrFace = clr; }
  COLORREF GetFaceColor() const { return m_clrFace; }
  void SetShadowColor(COLORREF clr) { m_clrShadow = clr; }
  COLORREF GetShadowColor() const { return m_clrShadow; }
  void SetPressedFaceColor(COLORREF clr) { m_clrPressedFace = clr; }
  COLORREF GetPressedFaceColor() const { return m_clrPressedFace; }
  void SetColor1(COLORREF clr) { m_clrOther1 = clr; }
  COLORREF GetColor1() const { return m_clrOther1; }
  void SetColor2(COLORREF clr) { m_clrOther2 = clr; }
  COLORREF GetColor2() const { return m_clrOther2; }
  void SetTextColor(COLORREF clr) { m_clrText = clr; }
  COLORREF GetTextColor() const { return m_clrText; }
  void SetValue(int iValue) { m_iValue = iValue; }
  int GetValue() const { return m_iValue; }
  void SetState(int iState) { m_iState = iState; }
  int GetState() const { return m_iState; }
  void SetFrameWidth(int iWidth) { m_iFrameWidth = iWidth; }
  int GetFrameWidth() const { return m_iFrameWidth; }
  void SetDrawFrame(BOOL bDraw) { m_bDrawFrame = bDraw; }
  BOOL GetDrawFrame() const { return m_bDrawFrame; }
  void SetFill(BOOL bFill) { m_bFill = bFill; }
  BOOL GetFill() const { return m_bFill; }
  void SetTextFormat(UINT uFormat) { m_uTextFormat = uFormat; }
  UINT GetTextFormat() const { return m_uTextFormat; }
  void SetVisible(BOOL bVisible) { m_bVisible = bVisible; }
  BOOL GetVisible() const { return m_bVisible; }
  void SetData(int iFirst, int iSecond)
  {
    m_iData1 = iFirst;
    m_iData2 = iSecond;
  }
  int GetData1() const { return m_iData1; }
  int GetData2() const { return m_iData2; }
  // The icon resource shown at the top-left; the button frees it (and the one before).
  void SetIcon(UINT nID);
  HICON GetIcon() const { return m_hIcon; }

  BOOL HitTest(int x, int y) const;
  BOOL OnMouseMove(UINT nFlags, int x, int y);
  void OnLButtonDown(UINT nFlags, int x, int y);
  void ResetState(UINT nFlags, int x, int y);
  void Draw(CDC* pDC);

  // Opaque copies at a point and stretched into a rectangle.
  static BOOL DrawBitmap(CDC* pDC, CBitmap* pBitmap, int x, int y);
  static BOOL DrawBitmap(CDC* pDC, CBitmap* pBitmap, const CRect& rc);
  // Copies without the pixels of the key colour, at a point and stretched into a rectangle.
  static BOOL DrawTransparentBitmap(CDC* pDC, CBitmap* pBitmap, int x, int y, COLORREF clrKey);
  static BOOL DrawTransparentBitmap(CDC* pDC, CBitmap* pBitmap, const CRect& rc, COLORREF clrKey);

private:
  int m_iLeft = 0;
  int m_iTop = 0;
  int m_iWidth = 0;
  int m_iHeight = 0;
  COLORREF m_clrHighlight;
  COLORREF m_clrFace;
  COLORREF m_clrShadow;
  COLORREF m_clrPressedFace;
  COLORREF m_clrOther1;
  COLORREF m_clrOther2;
  COLORREF m_clrText = 0;
  CString m_StrText;
  int m_iValue = 1;
  int m_iState = STATE_NORMAL;
  int m_iFrameWidth = 1;
  BOOL m_bDrawFrame = TRUE;
  BOOL m_bFill = TRUE;
  UINT m_uTextFormat = 1;  // DT_CENTER
  BOOL m_bVisible = TRUE;
  int m_iData1 = -1;
  int m_iData2 = 0;
  HICON m_hIcon = nullptr;
};
