#pragma once
// CControlBase: the window base of every business view and of the tabbed view container. A child
// window of the static-control kind that remembers its parent and its client rectangle, is created at
// a rectangle in screen coordinates or in the place of a placeholder control of a dialog, and offers
// the keys that pass through the message loop to its three OnTest... operations before anything else
// sees them: a TRUE answer consumes the key. Keys typed into its child windows reach it as well (the
// loop offers a key to the target window and then to each parent in turn).
//
// Runs on the UI thread.

#include "platform/core/Geometry.h"
#include "platform/gui/Wnd.h"

#ifndef SS_NOTIFY
#define SS_NOTIFY 0x00000100L
#endif

class CControlBase : public CWnd
{
public:
  CControlBase();
  ~CControlBase() override;

  using CWnd::Create;
  // Creates the window at rect, given in SCREEN coordinates (converted to the parent's client area).
  // Callers pass WS_CHILD | WS_VISIBLE | SS_NOTIFY with an empty rectangle and move the window later.
  BOOL Create(DWORD dwStyle, CWnd* pParent, const RECT& rect, UINT nID);
  // Creates the window over the parent's child window nPlaceholderID, which is hidden (whatever the
  // result of the creation).
  BOOL CreateFromDlgItem(DWORD dwStyle, CWnd* pParent, UINT nPlaceholderID, UINT nID);

  // WM_SYSKEYDOWN and WM_KEYDOWN go to OnTestKeyDown, WM_KEYUP to OnTestKeyUp, WM_CHAR to OnTestChar;
  // TRUE when the operation took the key. Other messages (WM_SYSKEYUP, WM_SYSCHAR, WM_DEADCHAR among
  // them) go on.
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // Key code (or character), repeat count and flags word (scan code, extended, context, previous state,
  // transition). TRUE consumes the key. The base takes none.
  virtual BOOL OnTestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  virtual BOOL OnTestChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  virtual BOOL OnTestKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);

  // The parent given at creation (nullptr before).
  CWnd* GetParentWnd() const { return m_pParent; }
  // The client rectangle read right after creation; (-1, -1, -1, -1) before.
  const CRect& GetCreatedClientRect() const { return m_rectClient; }

  // A window that paints nothing of its own shows pure green.
  void OnPaint(CDC* pDC) override;

protected:
  CWnd* m_pParent = nullptr;  // not owned
  CRect m_rectClient{-1, -1, -1, -1};

private:
  BOOL CreateAt(DWORD dwStyle, CWnd* pParent, const CRect& rectInParent, UINT nID);
};
