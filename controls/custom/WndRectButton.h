#pragma once
// Rectangle buttons: buttons without a window of their own, drawn inside a host window that routes the
// mouse to them (CRectButtonWndSimpleImpl is the ready host). A button keeps its rectangle in the host's
// client area, a caption or one caption symbol (glyph mode), a tip, up to four state images, a state, a kind
// (push, radio, check, separator) and a drawing style (0 rounded, 1 edged); its colours live in a named
// colour table keyed by part, state and index. Clicks go to the target window as a synchronous WM_NOTIFY
// (NM_CLICK, NM_RCLICK) carrying a T_RectButtonNotify; the target's answer decides whether a check or radio
// button changes. CWndRectMenuButton adds a drop-down arrow part at its right.
//
// A button does not own its host, its target or its radio group; it owns its font, its colour table and
// its images (each distinct image deleted once).
//
// UI thread only.

#include <map>

#include "controls/custom/ButtonPaint.h"
#include "platform/core/Geometry.h"
#include "platform/core/Map.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"
#include "platform/gui/Font.h"
#include "platform/gui/Messages.h"

class CDC;
class CWnd;
class CWndRectButton;
namespace Gdiplus {
class Image;
}

enum E_RectButtonState
{
  ERBS_Normal = 0,
  ERBS_Focus = 1,        // the mouse is over the button
  ERBS_PressSelected = 2,  // held down, or shown pressed
  ERBS_Disable = 3,
};

enum E_RectButtonKind
{
  ERBK_Push = 0,
  ERBK_Radio = 1,
  ERBK_Check = 2,
  ERBK_Separator = 3,  // never enabled, drawn as a two-tone bar
};

// Colour parts; index 0 and 1 of the background are its edge and middle colours, index 1 of the text the
// drop-down arrow.
enum E_RectButtonColorPart
{
  ERBC_Background = 0,
  ERBC_Border = 1,
  ERBC_Text = 2,
};

struct T_RectButtonColor
{
  CWndRectButton* pOwner = nullptr;  // the button that made the entry
  CString strDesc;                    // its name
  COLORREF clrColor = 0;
};
using CRectButtonColorMap = std::map<DWORD, T_RectButtonColor>;

// The lParam of every notification a button sends.
struct T_RectButtonNotify
{
  NMHDR hdr;  // the host window, its control id, NM_CLICK or NM_RCLICK
  WORD wButtonID = 0;
  CWndRectButton* pButton = nullptr;
  int iParam = 0;  // 0: a click on the button; 1: on the arrow part of a menu button
};

// What a host window offers its buttons: its window and its mouse capture, held for one button at a time.
class CRectButtonWndInterface
{
public:
  virtual ~CRectButtonWndInterface() = default;
  virtual CWnd* GetHostWnd() = 0;
  // A button built for this host announces itself.
  virtual void OnButtonCreated(CWndRectButton* pButton) = 0;
  virtual BOOL SetCapturedButton(CWndRectButton* pButton) = 0;
  virtual CWndRectButton* GetCapturedButton() = 0;
  virtual BOOL ReleaseCapturedButton(CWndRectButton* pButton) = 0;
};

class CWndRectButton
{
public:
  explicit CWndRectButton(CRectButtonWndInterface* pHost);
  CWndRectButton(CRectButtonWndInterface* pHost, CWnd* pTarget, WORD nID, const CString& strText,
                 const CString& strTip);
  CWndRectButton(CRectButtonWndInterface* pHost, CWnd* pTarget, WORD nID, Gdiplus::Image* pNormal,
                 Gdiplus::Image* pPressed, Gdiplus::Image* pFocus, Gdiplus::Image* pDisabled, const CString& strTip);
  CWndRectButton(CRectButtonWndInterface* pHost, CWnd* pTarget, WORD nID, const CString& strText,
                 Gdiplus::Image* pNormal, Gdiplus::Image* pPressed, Gdiplus::Image* pFocus,
                 Gdiplus::Image* pDisabled, const CString& strTip);
  // A glyph button: the text is the one caption symbol. Not announced to the host.
  CWndRectButton(CRectButtonWndInterface* pHost, CWnd* pTarget, WORD nID, wchar_t chGlyph, const CString& strTip);
  CWndRectButton(const CWndRectButton&) = delete;
  CWndRectButton& operator=(const CWndRectButton&) = delete;
  virtual ~CWndRectButton();

  // The click proper, run on release inside: the target's answer, 0 outside the rectangle.
  virtual LRESULT OnClick(int x, int y);
  virtual CSize GetPreferredSize(CDC* pDC);
  virtual void Draw(CDC* pDC);
  virtual void OnMouseMove(UINT nFlags, int x, int y);
  virtual void OnLButtonDown(UINT nFlags, int x, int y);
  virtual void OnLButtonUp(UINT nFlags, int x, int y);
  virtual LRESULT OnRButtonUp(UINT nFlags, int x, int y);
  // WM_NOTIFY to the target with its answer; 0 without a live target or while the button is disabled.
  virtual LRESULT SendNotify(int nCode, int iParam);

  // A rectangle over 2000 pixels in either dimension becomes empty.
  void SetRect(const CRect& rect, BOOL bRedraw = TRUE);
  CRect GetRect() const { return m_rect; }
  void SetDrawStyle(int nStyle) { m_nDrawStyle = nStyle; }
  int GetDrawStyle() const { return m_nDrawStyle; }
  BOOL SetText(const CString& strText);
  CString GetText() const { return m_strText; }
  CString GetTipText() const { return m_strTip; }
  void SetTipText(const CString& strTip) { m_strTip = strTip; }
  void SetFont(CFont* pFont);
  CFont* GetFont() { return &m_font; }
  void SetGlyph(BOOL bGlyph) { m_bGlyph = bGlyph; }
  BOOL IsGlyph() const { return m_bGlyph; }
  void SetClickFirst(BOOL bClickFirst) { m_bClickFirst = bClickFirst; }
  void SetImages(Gdiplus::Image* pNormal, Gdiplus::Image* pPressed, Gdiplus::Image* pFocus, Gdiplus::Image* pDisabled);
  void GetImages(Gdiplus::Image** ppNormal, Gdiplus::Image** ppPressed, Gdiplus::Image** ppFocus,
                 Gdiplus::Image** ppDisabled) const;
  WORD GetID() const { return m_nID; }
  CWnd* GetTarget() const { return m_pTarget; }
  CRectButtonWndInterface* GetHost() const { return m_pHost; }

  void SetKind(int nKind, CMapPtrToWord* pGroup = nullptr);
  int GetKind() const { return m_nKind; }
  void SetCheck(BOOL bCheck);
  BOOL GetCheck() const { return m_bChecked; }
  BOOL IsEnabled() const { return m_nState != ERBS_Disable && m_nKind != ERBK_Separator; }
  void EnableButton(BOOL bEnable);
  void SetState(int nState, BOOL bForce = FALSE);
  int GetState() const { return m_nState; }
  // Draws the button now on a client DC of the host.
  void Redraw();

  // (part, state, index), else (part, Normal, index), else (part, Normal, 0); when none exists an entry
  // (part, Normal, 0) in black is made. Always TRUE.
  BOOL GetColor(int nPart, int nState, int nIndex, COLORREF& clr);
  COLORREF GetColor(int nPart, int nState, int nIndex);
  void SetColor(int nPart, int nState, int nIndex, COLORREF clr, const CString& strName, BOOL bRedraw = FALSE);
  void ApplyStateColorKeys(int nPart, int nIndex, COLORREF clr, const CString& strBaseName, BOOL bRedraw = FALSE);
  // Entries whose keys this button has are replaced by the other table's.
  void CopyColors(const CRectButtonColorMap& colors, BOOL bRedraw);
  CRectButtonColorMap GetColors() const { return m_colors; }
  static DWORD MakeColorKey(int nPart, int nState, int nIndex)
  {
    return ((DWORD)nPart << 16) + ((DWORD)(nState * 256) & 0xFFFF) + ((DWORD)nIndex & 0xFF);
  }

  // The content size: an image's size + 2 (height at least 20), a separator (2, text height + 6), else the
  // text's extent + (14, 6).
  CSize GetContentSize(CDC* pDC, BOOL* pbHasImage);

  static void AddToGroup(CMapPtrToWord* pGroup, CWndRectButton* pButton);
  static void RemoveFromGroup(CMapPtrToWord* pGroup, CWndRectButton* pButton);
  static void UncheckOthers(CMapPtrToWord* pGroup, CWndRectButton* pButton);
  static void UncheckAll(CMapPtrToWord* pGroup);

protected:
  void Init(CWnd* pTarget, WORD nID, const CString& strText, Gdiplus::Image* pNormal, Gdiplus::Image* pPressed,
            Gdiplus::Image* pFocus, Gdiplus::Image* pDisabled, const CString& strTip);
  BOOL HoldsCapture() const;
  // Shown pressed: a checked radio or check button that is not disabled.
  BOOL IsCheckedLook() const;
  // Redraws now and lets the host repaint the rectangle grown by 2.
  void RedrawWithFrame();
  // The font's text extent on pDC, or on a client DC of the host when pDC is null; (0, 0) without either.
  CSize MeasureText(CDC* pDC, const CString& strText);
  T_ButtonFace MakeFace();
  // The image of the current state: the disabled, pressed or focus image when there is one, else the normal.
  Gdiplus::Image* ImageForState() const;

  CRectButtonWndInterface* m_pHost = nullptr;
  CWnd* m_pTarget = nullptr;
  WORD m_nID = 0;
  CString m_strText;
  CString m_strTip;
  Gdiplus::Image* m_pImgNormal = nullptr;
  Gdiplus::Image* m_pImgPressed = nullptr;
  Gdiplus::Image* m_pImgFocus = nullptr;
  Gdiplus::Image* m_pImgDisabled = nullptr;
  CRect m_rect;
  int m_nState = ERBS_Normal;
  int m_nKind = ERBK_Push;
  CMapPtrToWord* m_pGroup = nullptr;
  BOOL m_bChecked = FALSE;
  CFont m_font;
  BOOL m_bGlyph = FALSE;
  int m_nSpare = -1;
  int m_nDrawStyle = 0;
  BOOL m_bClickFirst = FALSE;
  BOOL m_bInButtonUp = FALSE;
  CRectButtonColorMap m_colors;
};

class CWndRectMenuButton : public CWndRectButton
{
public:
  // bSplit: the part left of the arrow also behaves as a button.
  CWndRectMenuButton(CRectButtonWndInterface* pHost, CWnd* pTarget, WORD nID, const CString& strText,
                     const CString& strTip, BOOL bSplit);
  ~CWndRectMenuButton() override;

  LRESULT OnClick(int x, int y) override;
  CSize GetPreferredSize(CDC* pDC) override;
  void Draw(CDC* pDC) override;
  void OnMouseMove(UINT nFlags, int x, int y) override;
  void OnLButtonDown(UINT nFlags, int x, int y) override;
  void OnLButtonUp(UINT nFlags, int x, int y) override;

  // The right arrow-width pixels of the rectangle; all of it when it is not wider.
  CRect GetArrowRect() const;
  BOOL IsArrowClicked() const { return m_bArrowClicked; }

protected:
  int m_nArrowWidth = 22;
  BOOL m_bSplit = FALSE;
  CPoint m_ptLastClick{-1, -1};
  BOOL m_bArrowClicked = FALSE;
};
