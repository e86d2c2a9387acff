#pragma once
// CDialogEx: the skinned base of the program's dialogs. The dialog has no system caption: it draws its
// own caption bar (a grey gradient with the caption text), its frame and its close, minimize and
// maximize glyphs over the non-client area, handles those buttons itself, lets the caption drag the
// window, and keeps the caption text in a string of its own (the system's window text keeps the
// caption the dialog was created with). Its looks are fixed.
//
// Derived dialogs use it as a CDialog: construct it with their id and parent, override OnInitDialog,
// OnOK, OnCancel, and place their controls in client coordinates (the caption and frame lie outside the
// client area). SetInitialSize and MoveWindow sizes are CLIENT sizes; the window is larger by the frame.
// Window-level geometry (GetWindowRect, IsIconic, IsZoomed, CenterWindow) and the caption text
// (GetWindowText, GetWindowTextLength) must be called on the CDialogEx (or a derived type): the CWnd
// versions see the client area and the system's copy of the text. The frame itself is the layer's
// (platform/gui/WindowFrame.h); this class paints it and handles its buttons.
//
// Runs on the UI thread.

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/GdiObject.h"
#include "platform/gui/NonClient.h"

class CDC;

// Timer id reserved by the skinned dialogs: when it fires it is killed.
#define DIALOGEX_RESERVED_TIMER 123454

class CDialogEx : public CDialog
{
public:
  CDialogEx();
  explicit CDialogEx(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  ~CDialogEx() override;

  // Sets the caption text (through WM_SETTEXT) and repaints the caption at once.
  void SetTitle(CString strTitle);

  // Static controls draw their text in blue unless this is cleared (in the derived constructor).
  void SetBlueStaticText(bool blue) { m_bBlueStaticText = blue; }
  bool GetBlueStaticText() const { return m_bBlueStaticText; }

  // The caption text (answered by WM_GETTEXT: the text kept by the last SetWindowText or SetTitle).
  int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const;
  void GetWindowText(CString& rString) const;
  int GetWindowTextLength() const;

  // Whole-window geometry (screen coordinates, caption and frame included) and state.
  void GetWindowRect(LPRECT lpRect) const;
  BOOL IsIconic() const;
  BOOL IsZoomed() const;
  void CenterWindow(CWnd* pAlternateOwner = nullptr);

  // The frame layout, in window coordinates (origin at the window's top-left corner).
  enum ButtonState
  {
    ButtonNone = 0,
    ButtonMaxHot = 1,
    ButtonMinHot = 2,
    ButtonCloseHot = 3,
    ButtonMaxPressed = 4,
    ButtonMinPressed = 5,
    ButtonClosePressed = 6,
  };
  const CRect& GetMinButtonRect() const { return m_rcMinButton; }
  const CRect& GetMaxButtonRect() const { return m_rcMaxButton; }
  const CRect& GetCloseButtonRect() const { return m_rcCloseButton; }
  const CRect& GetCaptionRect() const { return m_rcCaption; }
  const CRect& GetLeftBorderRect() const { return m_rcLeftBorder; }
  const CRect& GetRightBorderRect() const { return m_rcRightBorder; }
  const CRect& GetBottomBorderRect() const { return m_rcBottomBorder; }
  int GetButtonState() const { return m_nButtonState; }
  BOOL IsHot() const { return m_bHot; }
  BOOL IsActiveFrame() const { return m_bActive; }
  bool IsCloseOnly() const { return m_bCloseOnly; }
  bool IsToolWindow() const { return m_bToolWindow; }

  // Converts a screen point to window coordinates (the space of the frame rectangles).
  CPoint ScreenToWindow(CPoint ptScreen) const;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Control colours: WM_CTLCOLOR for the dialog's controls. Returns the background brush (nullptr for
  // the default); static controls get blue text while the blue-static-text flag is set.
  virtual HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  // Asks OnCtlColor again for every static control of the dialog (done when the dialog is shown).
  void ApplyControlColors();

protected:
  QWidget* CreateHostWidget(QWidget* parent, DWORD dwStyle, DWORD dwExStyle) override;

  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  // Paints caption, frame, buttons and text. Called for WM_NCPAINT and directly by the handlers.
  virtual void OnNcPaint();
  virtual BOOL OnNcActivate(BOOL bActive);
  virtual LRESULT OnNcHitTest(CPoint point);
  virtual void OnNcMouseMove(UINT nHitTest, CPoint point);
  virtual void OnNcMouseLeave();
  virtual void OnNcLButtonDown(UINT nHitTest, CPoint point);
  virtual void OnNcLButtonUp(UINT nHitTest, CPoint point);

  // The layout of the seven frame rectangles from the current window and client rectangles.
  void LayoutFrame();
  // Redraws the frame (or the part of it in window coordinates) at once.
  void RedrawFrame(const CRect* pPart = nullptr);

  CString m_strCaption;
  BOOL m_bTextKept = FALSE;
  CRect m_rcMinButton;
  CRect m_rcMaxButton;
  CRect m_rcCloseButton;
  CRect m_rcCaption;
  CRect m_rcLeftBorder;
  CRect m_rcRightBorder;
  CRect m_rcBottomBorder;
  BOOL m_bActive = FALSE;
  bool m_bToolWindow = false;
  bool m_bBlueStaticText = true;
  BOOL m_bHot = FALSE;
  bool m_bCloseOnly = true;
  int m_nButtonState = ButtonNone;

private:
  LRESULT OnSetText(LPCTSTR text);
  LRESULT OnGetText(int cchMax, LPTSTR buffer);
  LRESULT OnInitDialogMessage(WPARAM wParam, LPARAM lParam);
  void OnMoveMessage();
  CRect WantedMargins() const;

  // Re-lays out the frame when the caption-button or tool-window styles changed since the last layout.
  void LayoutIfStyleChanged();

  DWORD m_dwLayoutStyle = 0;
  bool m_bInitDone = false;
  bool m_bPlacedDuringInit = false;
  bool m_bSkipNextMove = false;

  void PaintFrame(CDC* pDC, bool allFrame);
  void PaintButtons(CDC* pDC);
  void PaintCaptionText(CDC* pDC);
};
