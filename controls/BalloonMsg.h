#pragma once
// Balloon messages: short notices (title, text, icon) drawn as a balloon that points at a screen position
// and closes by itself. The status bar shows network warnings and alarm hits this way, the price panel
// and the K-line view their signal notices; each caller first closes the open balloons
// (CloseAllBalloonMsg) and then shows its own (ShowBalloonMsg).
//
// Each balloon is a frameless window of the UI thread, shown without activation and transparent to the
// mouse: a rounded body with the title (its icon before it: 0 none, 1 information, 2 warning, 3 error)
// and the text wrapped at 250 pixels, and a tail whose tip is the point. It closes
//   - 3000 ms after it became visible (its timer BALLOON_LIFE_TIMER),
//   - when the application's active window, focus window, mouse capture or open pop-up changes (checked
//     on every such change and whenever the application is about to wait for input),
//   - on RequestClose, and when CloseAllBalloonMsg is called after it was started (a balloon started
//     after the call stays).
//
// With the setting "EnableBalloonTips" of the settings store at 0 a message box shows the notice instead
// (absent or any other value: balloons).
//
// UI thread only.

#include <vector>

#include "platform/core/String.h"
#include "platform/gui/Wnd.h"

// Icon kinds.
#define BALLOON_ICON_NONE 0
#define BALLOON_ICON_INFO 1
#define BALLOON_ICON_WARNING 2
#define BALLOON_ICON_ERROR 3

// Without a point the cursor's position is used; a negative coordinate shows nothing at all.
void ShowBalloonMsg(const CString& StrTitle, const CString& StrText, int iIconKind, POINT* pPoint);
// The texts from the string table.
void ShowBalloonMsgById(UINT uTitleId, UINT uTextId, POINT* pPoint, int iIconKind);
// At the centre of the window's rectangle (the cursor without a window); with balloons off the window gets
// the focus first.
void ShowBalloonMsgAtWnd(LPCTSTR lpszTitle, LPCTSTR lpszText, CWnd* pWnd, int iIconKind);
void ShowBalloonMsgAtWndById(UINT uTitleId, UINT uTextId, CWnd* pWnd, int iIconKind);
// A balloon at the point, or the message box when balloons are off.
void StartBalloonMsg(LPCTSTR lpszTitle, LPCTSTR lpszText, POINT* pPoint, int iIconKind);
BOOL IsBalloonTipsEnabled();
// Every balloon shown before the call closes.
void CloseAllBalloonMsg();
// The name the status bar knows it by.
inline void CloseBalloons() { CloseAllBalloonMsg(); }

class CBalloonMsgWnd : public CWnd
{
public:
  static const UINT_PTR BALLOON_LIFE_TIMER = 1;
  static const UINT BALLOON_LIFE_MS = 3000;
  static const int MAX_TEXT_WIDTH = 250;

  // The balloons open now, oldest first.
  static std::vector<CBalloonMsgWnd*> GetOpenBalloons();

  const CString& GetTitle() const { return m_StrTitle; }
  const CString& GetText() const { return m_StrText; }
  int GetIconKind() const { return m_iIconKind; }
  CPoint GetPoint() const { return m_ptTarget; }
  // Where the tail's tip is in the window (client coordinates): the point, also when the body moved to stay
  // on the screen.
  CPoint GetTailTip() const;

  // Asks the balloon to close; it does at the next check.
  void RequestClose();
  // Closes the balloon when it was asked to or when the application's input state changed since it
  // showed.
  void CheckClose();

  void OnPaint(CDC* pDC) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
  void OnDestroy() override;
  void PostNcDestroy() override;

private:
  friend void StartBalloonMsg(LPCTSTR, LPCTSTR, POINT*, int);
  struct InputState;

  CBalloonMsgWnd(const CString& StrTitle, const CString& StrText, int iIconKind, CPoint ptTarget);
  ~CBalloonMsgWnd() override;
  BOOL CreateBalloon();
  void Layout();
  LRESULT OnCheckClose(WPARAM, LPARAM);

  CString m_StrTitle;
  CString m_StrText;
  int m_iIconKind;
  CPoint m_ptTarget;
  int m_iGeneration;           // the close-all count when it started
  bool m_bCloseRequest = false;
  bool m_bTailDown = true;     // the body above the point
  int m_iTailTipX = 20;        // the tail's tip, from the body's left edge (client coordinates)
  int m_iTailBaseX = 20;       // the middle of the tail where it meets the body
  CRect m_rectBody;            // in client coordinates
  CRect m_rectTitle;
  CRect m_rectText;
  InputState* m_pSnapshot = nullptr;  // owned; taken when the balloon shows
};
