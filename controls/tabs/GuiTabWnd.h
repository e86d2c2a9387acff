#pragma once
// CGuiTabWnd: the program's own tab strip. A child window that paints a row (top or bottom edge) or a
// column (left or right edge, one character per line) of tabs, tells its owner synchronously when the
// current tab changes (WM_NOTIFY TCN_SELCHANGE, sent before SetCurtab returns) and asks its callback
// (CGuiTabWndCB) before it reacts to a click. It holds no pages: the owner shows the content of the
// current tab when it is told of the change.
//
// Layout: the strip has the font's height (or the sample character's width on a vertical strip), or the
// image size when larger, plus the strip margin. All tabs share the strip's length equally; the current
// tab keeps at least the font's height + 2 and the others share what is left; the last tab ends at the
// strip's end. The strip never scrolls. A caption that does not fit is cut to the longest prefix that
// fits (horizontal) or replaced by the short caption (vertical).
//
// Tips: a mouse that rests 400 ms (timer 1) over a tab with a tip shows the tip in a CXTipWnd.
//
// Runs on the UI thread.

#include <memory>
#include <vector>

#include "controls/XTipWnd.h"
#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/Font.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/Wnd.h"

class CMenu;

// Styles: the edge the strip lies along.
#define GUITAB_STYLE_BOTTOM 0
#define GUITAB_STYLE_TOP 1
#define GUITAB_STYLE_RIGHT 2
#define GUITAB_STYLE_LEFT 3

// The tab icons: a strip of 16 x 16 images on pure red (0x0000FF), the mask colour.
#define IDB_GUITAB_ICONS 139

// Light tab backgrounds for a strip with a bitmap background: normal and current tab.
#define IDB_GUITAB_BACK_NORMAL 387
#define IDB_GUITAB_BACK_CURRENT 388

// The timer that shows a tab's tip after the mouse rested on it.
#define GUITAB_TIP_TIMER 1
#define GUITAB_TIP_DELAY 400

// A "no change" colour for SetTabBkColors and SetTabTextColors: the default is taken.
#define GUITAB_DEFAULT_COLOR 0xFF000000

// One tab.
struct T_GuiTabItem
{
  CString m_strCaption;
  CString m_strShortCaption;  // shown on a vertical strip when the caption is too tall
  CString m_strTip;           // empty: no tip
  int m_iImage = -1;          // index into the image list, -1 none
  CRect m_rect;               // client coordinates, set by the layout
};

// What the owners of a tab strip answer. x and y are client coordinates of the tab window; tab is the tab
// under the point or -1.
class CGuiTabWndCB
{
public:
  CGuiTabWndCB() = default;
  virtual ~CGuiTabWndCB() = default;
  // After a right-button press was handled (or vetoed): owners open their tab menus here.
  virtual void OnRightClickTab(int x, int y, int iTab) = 0;
  // Before a left-button press changes the tab: TRUE vetoes the change.
  virtual BOOL BeforeLeftClickTab(int x, int y, int iTab) { return FALSE; }
  // Before a right-button press is handled: TRUE vetoes the selection (OnRightClickTab still follows).
  virtual BOOL BeforeRightClickTab(int iTab) { return FALSE; }
};

class CGuiTabWnd : public CWnd
{
public:
  CGuiTabWnd();
  ~CGuiTabWnd() override;

  using CWnd::Create;
  // Creates the child window; the parent becomes the window told of tab changes.
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  void SetCallback(CGuiTabWndCB* pCallback) { m_pCallback = pCallback; }
  CGuiTabWndCB* GetCallback() const { return m_pCallback; }
  // Background: a colour, or (bBitmap) two bitmap resources that fill the normal and the current tabs in
  // place of the fill colours (the text is then black, and dark blue on the current tab); the colour is
  // then left alone.
  void SetBackground(BOOL bBitmap, COLORREF crBack, UINT nBitmap1 = 0, UINT nBitmap2 = 0);
  BOOL IsBitmapBackground() const { return m_bBitmapBack; }
  COLORREF GetBackgroundColor() const { return m_crBack; }
  void SetStyle(int nStyle);
  int GetStyle() const { return m_nStyle; }
  // The owners' colour scheme number (kept, written to page files; the drawing ignores it).
  virtual void SetColorScheme(int nScheme);
  int GetColorScheme() const { return m_nColorScheme; }
  // Images cut from a bitmap resource, nImageWidth wide and as high as the bitmap.
  void SetImageList(UINT nBitmapID, int nImageWidth, int nGrow, COLORREF crMask);
  CSize GetImageSize() const { return m_sizeImage; }

  void AddTab(const CString& caption, const CString& shortCaption, const CString& tip);
  void DeleteTab(int nIndex);
  void DeleteAllTabs();
  // Makes the tab current and, unless silent, sends TCN_SELCHANGE to the notify window before it
  // returns. Nothing for an index outside the tabs or the current one.
  void SetCurtab(int nIndex, BOOL bSilent = FALSE);
  // The current index; after DeleteAllTabs the old index until AddTab sets a new one.
  int GetCurtab() const { return m_nCurtab; }
  int GetTabCount() const { return m_nTabCount; }
  // Caption := text, tip := text, short caption := its first four characters.
  void SetTabText(int nIndex, const CString& text);
  // The caption; empty for an index outside the tabs.
  CString GetTabText(int nIndex) const;
  void SetTabImage(int nIndex, int nImage);
  void SetTitle(const CString& title) { m_strTitle = title; }
  BOOL GetTabRect(CRect* pRect, int nIndex) const;
  const T_GuiTabItem* GetTabItem(int nIndex) const;

  // Extents for the owners' size handlers, measured with the tab font.
  int GetStripThickness();
  CSize GetTabExtent(int nIndex);
  CSize CalcTabsExtent();
  CPoint GetTabScreenPoint(int nIndex);

  BOOL SetTabFont(const LOGFONT* pLogFont);
  BOOL SetTabFontHeight(int nHeight);
  BOOL SetTabFontFace(const CString& face, BYTE nCharSet);
  CFont* GetTabFont() { return &m_font; }
  int SetStripMargin(int nMargin);
  void SetSolidFill(BOOL bSolid) { m_bSolidFill = bSolid; }
  void SetTabBkColors(COLORREF crNormal, COLORREF crCurrent);
  void GetTabBkColors(COLORREF* pNormal, COLORREF* pCurrent) const;
  void SetTabTextColors(COLORREF crNormal, COLORREF crCurrent);
  void GetTabTextColors(COLORREF* pNormal, COLORREF* pCurrent) const;

  void RecalcLayout();
  virtual void LayoutTabs(CRect rcStrip);
  virtual void DrawTabs(CDC* pDC);
  // The longest prefix of the caption (at least one character) whose width fits the box; no ellipsis.
  static CString FitCaption(CDC* pDC, const CRect& box, const CString& caption);
  // Where a tab's icon and caption go and which text shows, with the tab font selected into the DC.
  struct T_TabCaptionLayout
  {
    CString text;
    CRect iconBox;
    CRect textBox;
    UINT align = 0;
    bool showIcon = false;
  };
  T_TabCaptionLayout LayoutCaption(CDC* pDC, int nIndex) const;
  // The tab whose rectangle holds the client point, or -1.
  int TabFromPoint(CPoint pt) const;

  const CRect& GetStripRect() const { return m_rcStrip; }
  CXTipWnd& GetTipWnd() { return m_tip; }

  static const COLORREF kBorderColor = 0x76554C;
  static const COLORREF kNormalFill = 0x303030;
  static const COLORREF kCurrentFill = 0x400000;
  static const COLORREF kNormalText = 0xBCBCBC;
  static const COLORREF kCurrentText = 0xE0E000;

  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnDestroy() override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnRButtonDown(UINT nFlags, CPoint point) override;
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) override;
  LRESULT OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu) override;
  void OnMeasureItem(int nIDCtl, MEASUREITEMSTRUCT* lpMeasureItemStruct) override;

  void DrawTab(CDC* pDC, int nIndex);
  BOOL IsVertical() const { return m_nStyle == GUITAB_STYLE_RIGHT || m_nStyle == GUITAB_STYLE_LEFT; }
  void HideTip();

  int m_nColorScheme = 32769;
  std::vector<std::unique_ptr<T_GuiTabItem>> m_tabs;
  CSize m_sizeImage{1, 1};
  int m_nTabCount = 0;
  int m_nCurtab = 0;
  CRect m_rcClient;
  CRect m_rcStrip;
  CImageList m_imageList;
  BOOL m_bSolidFill = TRUE;
  int m_nStyle = GUITAB_STYLE_LEFT;
  CWnd* m_pNotifyWnd = nullptr;  // not owned
  CXTipWnd m_tip;
  CString m_strTitle;
  CPoint m_ptLastMouse{-1, -1};
  CFont m_font;
  BOOL m_bBitmapBack = FALSE;
  COLORREF m_crBack = 0;
  UINT m_nBitmap1 = 0;
  UINT m_nBitmap2 = 0;
  CBitmap m_bmpNormal;   // of m_nBitmap1
  CBitmap m_bmpCurrent;  // of m_nBitmap2
  COLORREF m_crNormalFill = kNormalFill;
  COLORREF m_crCurrentFill = kCurrentFill;
  COLORREF m_crNormalText = kNormalText;
  COLORREF m_crCurrentText = kCurrentText;
  int m_nStripMargin = 0;
  CGuiTabWndCB* m_pCallback = nullptr;  // not owned
};
