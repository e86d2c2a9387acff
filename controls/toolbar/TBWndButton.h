#pragma once
// CTBWndButton: the windowless button that every tool bar (CTBWndBase) hosts. It keeps its rectangle in
// the bar, a caption or one glyph, a tip, up to four state images, a state and a style; the bar routes the
// mouse to it, it paints itself in a flat or a raised look and reports clicks to its notify window as a
// synchronous WM_NOTIFY (NM_CLICK, NM_RCLICK) carrying a T_TBWndNotify. The receiver's answer decides
// whether a check or radio button changes. Its colours live in its own colour map (per-state defaults,
// replaced by the user's colours through CTBWndColorSetting).
//
// CTBWndButtonCmdUI runs the frame's command-update routing over a button.
//
// UI thread only.

#include <map>

#include "controls/custom/ButtonPaint.h"
#include "platform/core/Geometry.h"
#include "platform/core/Map.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"
#include "platform/gui/CmdUI.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/Font.h"

class CDC;
class CWnd;
class CTBWndBase;
class CTBWndButton;
namespace Gdiplus {
class Image;
}

struct T_TBColorItem
{
  CTBWndButton* pOwner = nullptr;  // the button that created the item, or none
  CString strDesc;                 // shown in the colour dialog
  COLORREF clrColor = 0;
};
// Ordered by key: the colour dialog lists the items in key order.
using CTBColorMap = std::map<int, T_TBColorItem>;

// The lParam of every notification a button sends.
struct T_TBWndNotify
{
  NMHDR hdr;                       // hwndFrom and idFrom: the owner bar; code NM_CLICK or NM_RCLICK
  WORD wButtonID = 0;
  CTBWndButton* pButton = nullptr;
  DWORD_PTR dwData = 0;            // 0 for plain clicks; 1 or a text pointer from the menu and page buttons
};

enum E_TBButtonState
{
  ETBS_Normal = 0,
  ETBS_Focus = 1,
  ETBS_Press = 2,
  ETBS_Disable = 3,
};

enum E_TBButtonStyle
{
  ETBT_Push = 0,
  ETBT_Radio = 1,
  ETBT_Check = 2,
  ETBT_Separator = 3,
};

enum E_TBColorRole
{
  ETBCR_Background = 0,
  ETBCR_Border = 1,
  ETBCR_Text = 2,
};

class CTBWndButton
{
public:
  explicit CTBWndButton(CTBWndBase* pOwner);
  CTBWndButton(CTBWndBase* pOwner, CWnd* pNotifyWnd, WORD nID, const CString& strCaption, const CString& strTip);
  CTBWndButton(CTBWndBase* pOwner, CWnd* pNotifyWnd, WORD nID, Gdiplus::Image* pNormal, Gdiplus::Image* pPressed,
               Gdiplus::Image* pHover, Gdiplus::Image* pDisabled, const CString& strTip);
  CTBWndButton(CTBWndBase* pOwner, CWnd* pNotifyWnd, WORD nID, const CString& strCaption, Gdiplus::Image* pNormal,
               Gdiplus::Image* pPressed, Gdiplus::Image* pHover, Gdiplus::Image* pDisabled, const CString& strTip);
  // A glyph button: the caption is the one character, drawn in the symbol font. Its colours are neither
  // registered with the colour settings nor replaced by the user's.
  CTBWndButton(CTBWndBase* pOwner, CWnd* pNotifyWnd, WORD nID, wchar_t chGlyph, const CString& strTip);
  CTBWndButton(const CTBWndButton&) = delete;
  CTBWndButton& operator=(const CTBWndButton&) = delete;

  // Removes the button from its radio group and deletes the images it owns: the disabled image when it is
  // none of the other three, and the one image shared by the normal, pressed and hover slots. The bar is
  // not told (it calls OnButtonDestroyed before deleting).
  virtual ~CTBWndButton();
  // The click proper, run on release: the notification's answer, 0 when the point is outside.
  virtual LRESULT OnClick(CPoint point);
  // The natural size: the caption's extent (or a test text's) with 4 more in height; width 4 for an empty
  // caption, 2 for a separator; (0, 0) without a DC.
  virtual CSize GetSize(CDC* pDC);
  virtual void Draw(CDC* pDC);
  virtual void OnMouseMove(UINT nFlags, CPoint point);
  virtual void OnLButtonDown(UINT nFlags, CPoint point);
  virtual void OnLButtonUp(UINT nFlags, CPoint point);
  virtual LRESULT OnRButtonUp(UINT nFlags, CPoint point);
  // Sends WM_NOTIFY to the notify window and returns its answer; 0 when there is no window or the button
  // is not enabled.
  virtual LRESULT SendNotify(int nCode, DWORD_PTR dwData);

  void SetState(int nState, BOOL bForce = FALSE);
  int GetState() const { return m_nState; }
  void SetStyle(int nStyle, CMapPtrToWord* pGroup = nullptr);
  int GetStyle() const { return m_nStyle; }
  void SetCheck(BOOL bCheck);
  BOOL GetCheck() const { return m_bChecked; }
  void EnableButton(BOOL bEnable);
  BOOL IsEnabled() const { return m_nState != ETBS_Disable && m_nStyle != ETBT_Separator; }
  BOOL IsSeparator() const { return m_nStyle == ETBT_Separator; }

  void SetRect(const CRect& rect, BOOL bRedraw = TRUE);
  void GetRect(CRect& rect) const { rect = m_rect; }
  const CRect& GetRect() const { return m_rect; }
  void Redraw();

  void SetImages(Gdiplus::Image* pNormal, Gdiplus::Image* pPressed, Gdiplus::Image* pHover, Gdiplus::Image* pDisabled);
  void GetImages(Gdiplus::Image** ppNormal, Gdiplus::Image** ppPressed, Gdiplus::Image** ppHover,
                 Gdiplus::Image** ppDisabled) const;
  void SetCaption(const CString& strCaption);
  void SetCaptionText(const CString& strCaption) { m_strCaption = strCaption; }
  CString GetCaption() const { return m_strCaption; }
  CString GetTip() const { return m_strTip; }
  void SetTip(const CString& strTip) { m_strTip = strTip; }
  WORD GetID() const { return m_nID; }
  void SetID(WORD nID) { m_nID = nID; }
  CTBWndBase* GetOwner() const { return m_pOwner; }
  CWnd* GetNotifyWnd() const { return m_pNotifyWnd; }

  void SetGroupId(int nGroupId) { m_nGroupId = nGroupId; }
  int GetGroupId() const { return m_nGroupId; }
  void SetDrawStyle(int nDrawStyle) { m_nDrawStyle = nDrawStyle; }
  int GetDrawStyle() const { return m_nDrawStyle; }
  void SetClickBeforeReset(BOOL b) { m_bClickBeforeReset = b; }
  void SetGlyph(BOOL b) { m_bGlyph = b; }
  BOOL IsGlyph() const { return m_bGlyph; }
  void CopyFont(CFont* pFont);
  CFont* GetFont() { return &m_font; }

  CSize CalcFitSize(CDC* pDC, BOOL* pbImage);

  CTBColorMap GetColorMap() const { return m_mapColor; }
  CTBColorMap* GetColorMapPtr() { return &m_mapColor; }
  // The colour of (role, state, index), else of (role, normal, index), else of (role, normal, 0); black
  // when none exists (FALSE).
  BOOL GetColor(int nRole, int nState, int nIndex, COLORREF& clr) const;
  COLORREF GetColor(int nRole, int nState, int nIndex) const;
  void SetColor(int nRole, int nState, int nIndex, COLORREF clr, const CString& strDesc, BOOL bRedraw = FALSE);
  void SetColorAllStates(int nRole, int nIndex, COLORREF clr, const CString& strDesc, BOOL bRedraw = FALSE);
  // Keys the button has take the given map's items; other keys are ignored.
  void ApplyColors(const CTBColorMap& map, BOOL bRedraw);
  static int MakeColorKey(int nRole, int nState, int nIndex)
  {
    return (nRole << 16) | ((nState << 8) & 0xFFFF) | (nIndex & 0xFF);
  }

  static void AddToGroup(CMapPtrToWord* pGroup, CTBWndButton* pButton);
  static void RemoveFromGroup(CMapPtrToWord* pGroup, CTBWndButton* pButton);
  static void UncheckGroupExcept(CMapPtrToWord* pGroup, CTBWndButton* pButton);
  static void UncheckGroup(CMapPtrToWord* pGroup);

protected:
  void Init(CWnd* pNotifyWnd, WORD nID, const CString& strCaption, Gdiplus::Image* pNormal, Gdiplus::Image* pPressed,
            Gdiplus::Image* pHover, Gdiplus::Image* pDisabled, const CString& strTip);
  // Painted as pressed: pressed, or an enabled checked radio or check button.
  BOOL IsDrawnPressed() const;
  Gdiplus::Image* ImageForState() const;
  // Repaints the button now and lets the bar erase and repaint the rectangle grown by 2.
  void RedrawWithFrame();
  // What the button shows now, for the shared button painting.
  T_ButtonFace MakeFace();

  CTBWndBase* m_pOwner = nullptr;
  CWnd* m_pNotifyWnd = nullptr;
  WORD m_nID = 0;
  CString m_strCaption;
  CString m_strTip;
  Gdiplus::Image* m_pImgNormal = nullptr;
  Gdiplus::Image* m_pImgPressed = nullptr;
  Gdiplus::Image* m_pImgHover = nullptr;
  Gdiplus::Image* m_pImgDisabled = nullptr;
  CRect m_rect;
  int m_nState = ETBS_Normal;
  int m_nStyle = ETBT_Push;
  CMapPtrToWord* m_pGroup = nullptr;
  BOOL m_bChecked = FALSE;
  CFont m_font;
  BOOL m_bGlyph = FALSE;
  int m_nGroupId = -1;
  int m_nDrawStyle = 0;
  BOOL m_bClickBeforeReset = FALSE;
  BOOL m_bInButtonUp = FALSE;
  CTBColorMap m_mapColor;
};

class CTBWndButtonCmdUI : public CCmdUI
{
public:
  explicit CTBWndButtonCmdUI(CTBWndButton* pButton = nullptr) : m_pButton(pButton) {}
  void Enable(BOOL bOn = TRUE) override;
  void SetCheck(int nCheck = 1) override;
  void SetRadio(BOOL bOn = TRUE) override;
  void SetText(LPCTSTR lpszText) override;

  CTBWndButton* m_pButton;
};
