#pragma once
// CToolTipCtrl: a tool-tip window. Tools are rectangles of windows or whole windows (TOOLINFO); the
// program relays the mouse messages of those windows to it (RelayEvent, TTM_RELAYEVENT). When the mouse
// rests on a tool for the initial delay (500 ms, timer 1) the tip shows its text below the mouse: a fixed
// text, or the one the tool's window gives for TTN_NEEDTEXT (WM_NOTIFY, NMTTDISPINFO) when the text is
// LPSTR_TEXTCALLBACK. It hides after the auto-pop delay (5000 ms, timer 2), when the mouse leaves the tool
// or a button is pressed, with TTN_POP to the tool's window; TTN_SHOW is sent as it shows. Tracking tools
// (TTF_TRACK) show at TTM_TRACKPOSITION while TTM_TRACKACTIVATE is on. Without a maximum width
// (SetMaxTipWidth) the text is one line; with one it wraps there and "\n" breaks lines. A title
// (SetTitle) is a bold first line.
//
// A tip is placed wholly on the screen that holds the mouse: at the screen's right edge it moves left, at its
// bottom it shows above the mouse; a tracking tip is moved inside the screen the same way.
//
// The tip is a top-level window of the program, drawn in COLOR_INFOBK and COLOR_INFOTEXT unless
// SetTipBkColor / SetTipTextColor say otherwise. Tests drive the delays by sending WM_TIMER 1 and 2.
//
// Runs on the UI thread.

#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/Wnd.h"

class CToolTipCtrl : public CWnd
{
public:
  enum
  {
    kTimerShow = 1,
    kTimerHide = 2,
  };

  CToolTipCtrl();
  ~CToolTipCtrl() override;

  virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);

  // A tool over a rectangle of pWnd (nIDTool != 0), or over the whole of pWnd (lpRectTool and nIDTool 0).
  BOOL AddTool(CWnd* pWnd, LPCTSTR lpszText = LPSTR_TEXTCALLBACK, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
  void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
  void UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
  void SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect);
  int GetToolCount() const;
  void Activate(BOOL bActivate);
  void RelayEvent(LPMSG lpMsg);
  void Pop();
  void Popup();
  void SetDelayTime(UINT nDelay);
  void SetDelayTime(DWORD dwDuration, int iTime);
  int GetDelayTime(DWORD dwDuration) const;
  int SetMaxTipWidth(int iWidth);
  int GetMaxTipWidth() const;
  BOOL SetTitle(UINT uIcon, LPCTSTR lpstrTitle);
  void SetTipBkColor(COLORREF clr);
  void SetTipTextColor(COLORREF clr);

  // The text now shown (empty while hidden).
  CString GetShownText() const { return m_strShown; }
  BOOL IsShowing() const;

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnPaint(CDC* pDC) override;
  void OnTimer(UINT_PTR nIDEvent) override;

private:
  struct Tool
  {
    TOOLINFO info;
    CString text;  // the tool's own text (unused with LPSTR_TEXTCALLBACK)
    bool callback = false;
  };

  Tool* FindTool(HWND hwnd, UINT_PTR id);
  int HitTool(HWND hwnd, POINT pt) const;
  void Show(int index, POINT screen);
  void Hide();
  CString TextOf(const Tool& tool);
  CSize Layout(CDC* pDC, CRect* titleRect, CRect* textRect) const;

  std::vector<Tool> m_tools;
  bool m_bActive = true;
  int m_hover = -1;       // tool under the mouse
  int m_shown = -1;       // tool whose tip shows
  bool m_suppressed = false;  // a button was pressed on the hovered tool: no tip until it changes
  bool m_tracking = false;
  POINT m_trackPos;
  UINT m_initial = 500;
  UINT m_autoPop = 5000;
  UINT m_reshow = 100;
  int m_maxWidth = -1;
  CString m_strTitle;
  UINT m_titleIcon = TTI_NONE;
  CString m_strShown;
  COLORREF m_clrBk;
  COLORREF m_clrText;
};

// The control id of a window handle (0 when it is not a window).
int GetDlgCtrlID(HWND hWnd);
