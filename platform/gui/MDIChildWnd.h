#pragma once
// CMDIChildWnd: a page of a CMDIFrameWnd: a frame inside the main frame's page area, with its own menu
// and accelerator table. While a page is active the main frame shows the page's menu (when it has one)
// in its menu bar, translates the page's accelerators before its own, and routes commands to the page
// before handling them itself. Activation between pages arrives as WM_MDIACTIVATE (OnMDIActivate) on the
// page that loses and on the page that gains it, each after WM_NCACTIVATE.
//
// UI thread.

#include "platform/gui/FrameWnd.h"

class CMDIFrameWnd;
class CMenu;

class CMDIChildWnd : public CFrameWnd
{
  DECLARE_DYNCREATE(CMDIChildWnd)

public:
  CMDIChildWnd() = default;
  ~CMDIChildWnd() override;

  // Creates the page in the frame's page area (hidden unless the style has WS_VISIBLE).
  virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                      CMDIFrameWnd* pParentWnd);
  using CFrameWnd::Create;

  CMDIFrameWnd* GetMDIFrame() const { return m_pMDIFrame; }
  void MDIActivate();
  void MDIDestroy() { DestroyWindow(); }
  void MDIMaximize();
  void MDIRestore();

  // The page's own menu (nullptr: the frame's menu shows while the page is active) and accelerator table
  // (m_hAccelTable, see CFrameWnd). The page does not own them.
  void SetHandles(CMenu* pMenu, HACCEL hAccel);
  CMenu* GetPageMenu() const { return m_pMenuShared; }

  // The page's accelerators, for the main frame (commands go to the main frame, which routes them here).
  BOOL PreTranslateMessage(MSG* pMsg) override;

  virtual void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd);

protected:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnDestroy() override;

private:
  CMDIFrameWnd* m_pMDIFrame = nullptr;
  CMenu* m_pMenuShared = nullptr;
  QWidget* m_pSubWindow = nullptr;  // the page area's frame around the page's widget
};
