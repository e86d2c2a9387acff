#pragma once
// CFrameWnd: a window with a client area framed by control bars. Frames translate their accelerators,
// keep the command-update handlers of their menus and tool-bar buttons, and dock control bars on four
// sides or let them float in small frames of their own.
//
// Keys: PreTranslateMessage translates the frame's accelerator table (GetDefaultAccelerator) for key
// messages of the frame and every window inside it; a matched key sends WM_COMMAND with HIWORD 1 to the
// frame, unless the command's update handler disables it (the key is then eaten and nothing runs).
//
// Command updates: update handlers for single ids or ranges (AddUpdateHandler) answer OnUpdateCmdUI.
// Entries of a derived class match before those of its bases; within one class the first match wins. At
// idle time every control bar of the frame gets WM_IDLEUPDATECMDUI and updates its buttons with CCmdUI
// through the frame (CControlBar::OnUpdateCmdUI).
//
// Layout (RecalcLayout, on every WM_SIZE): the dock bars take their sides in the order top, bottom, left,
// right, each as thick as its visible bars need; the client window (control id AFX_IDW_PANE_FIRST) fills
// the rest. Each docked bar lies in a row (or column) of its own.
//
// UI thread.

#include <functional>
#include <memory>
#include <vector>

#include "platform/gui/Accelerator.h"
#include "platform/gui/CmdUI.h"
#include "platform/gui/Wnd.h"

class CControlBar;
class CDockBar;

// Standard window ids of a frame.
#define AFX_IDW_PANE_FIRST 0xE900
#define AFX_IDW_DOCKBAR_TOP 0xE81B
#define AFX_IDW_DOCKBAR_LEFT 0xE81C
#define AFX_IDW_DOCKBAR_RIGHT 0xE81D
#define AFX_IDW_DOCKBAR_BOTTOM 0xE81E
#define AFX_IDW_DOCKBAR_FLOAT 0xE81F
// The idle prompt of the status line.
#define AFX_IDS_IDLEMESSAGE 0xE001

// Control-bar styles (the bar's own style word, CControlBar::GetBarStyle).
#define CBRS_ALIGN_LEFT 0x1000L
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_RIGHT 0x4000L
#define CBRS_ALIGN_BOTTOM 0x8000L
#define CBRS_ALIGN_ANY 0xF000L
#define CBRS_ORIENT_HORZ (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)
#define CBRS_ORIENT_VERT (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)
#define CBRS_FLOAT_MULTI 0x0080L
#define CBRS_SIZE_DYNAMIC 0x0004L
#define CBRS_SIZE_FIXED 0x0002L
#define CBRS_FLOATING 0x0001L
#define CBRS_BORDER_ANY 0x0F00L
#define CBRS_TOOLTIPS 0x0010L
#define CBRS_FLYBY 0x0020L
#define CBRS_ALL 0x0040FFFFL

// Layout modes of CalcDynamicLayout.
#define LM_STRETCH 0x01
#define LM_HORZ 0x02
#define LM_MRUWIDTH 0x04
#define LM_HORZDOCK 0x08
#define LM_VERTDOCK 0x10
#define LM_LENGTHY 0x20
#define LM_COMMIT 0x40

class CFrameWnd : public CWnd
{
  DECLARE_DYNCREATE(CFrameWnd)

public:
  CFrameWnd();
  ~CFrameWnd() override;

  BOOL IsFrameWnd() const override { return TRUE; }

  // Accelerators -----------------------------------------------------------------------------------
  // The frame's table (nullptr: none). The frame does not own a table set here.
  HACCEL m_hAccelTable = nullptr;
  // Makes the frame's own table from a menu's "\tCtrl+N" texts and the extra entries (which come first);
  // the frame owns it and frees it with itself or the next call.
  void LoadAccelTable(const CMenu* pMenu, const std::vector<ACCEL>& extra = {});
  virtual HACCEL GetDefaultAccelerator() { return m_hAccelTable; }
  // Whether one of the frame's tables binds the key (an MDI frame asks its active page's table too); such
  // keys go to the accelerators before Qt's menu mnemonics.
  virtual BOOL IsAcceleratorKey(UINT vk, BOOL shift, BOOL ctrl, BOOL alt);
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // Command updates ---------------------------------------------------------------------------------
  typedef std::function<void(CCmdUI*)> UpdateHandler;
  void AddUpdateHandler(UINT firstId, UINT lastId, UpdateHandler handler);
  template <class T>
  void AddUpdateHandler(UINT firstId, UINT lastId, void (T::*handler)(CCmdUI*))
  {
    T* self = static_cast<T*>(this);
    AddUpdateHandler(firstId, lastId, [self, handler](CCmdUI* ui) { (self->*handler)(ui); });
  }
  // Runs the matching update handler; FALSE when none matches.
  virtual BOOL OnUpdateCmdUI(CCmdUI* pCmdUI);

  // Title and status line ---------------------------------------------------------------------------
  void SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle ? lpszTitle : L""; }
  CString GetTitle() const { return m_strTitle; }
  virtual void SetMessageText(LPCTSTR lpszText) {}
  virtual void GetMessageString(UINT nID, CString& rMessage) const { rMessage.Empty(); }

  // Control bars -----------------------------------------------------------------------------------
  // Creates the dock bars of the sides named by CBRS_ALIGN_ bits.
  void EnableDocking(DWORD dwDockStyle);
  // Docks the bar on the side of nDockBarID (an AFX_IDW_DOCKBAR_ id), or with 0 on the first side both the
  // bar (EnableDocking of the bar) and the frame allow, in the order top, bottom, left, right.
  void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);
  // Floats the bar in a small frame of its own (m_pFloatingFrameClass) at a screen point.
  void FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle = CBRS_ALIGN_TOP);
  void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
  // The frame's dock bar of an AFX_IDW_DOCKBAR_ id (nullptr when that side is not enabled).
  CDockBar* GetDockBar(UINT nDockBarID) const;
  // The class of the floating frames (a CMiniDockFrameWnd or a class derived from it, DYNCREATE).
  CRuntimeClass* m_pFloatingFrameClass;

  virtual void RecalcLayout(BOOL bNotify = TRUE);
  // Makes the dock bar of one side for EnableDocking; a frame with dock bars of its own class overrides it.
  virtual std::unique_ptr<CDockBar> CreateDockBar();
  // The rectangle the bars leave for the client, in the frame's client coordinates.
  CRect GetClientAreaRect() const { return m_rectClientArea; }

protected:
  void OnSize(UINT nType, int cx, int cy) override;
  // The widget in which the dock bars and the client lie (the frame's own widget here).
  virtual QWidget* DockAreaWidget() const;
  // Places the client in the rectangle the bars left (DockAreaWidget coordinates).
  virtual void RepositionClient(const CRect& rect);

private:
  friend class CControlBar;
  friend class CDockBar;
  struct UpdateEntry
  {
    UINT first;
    UINT last;
    UpdateHandler handler;
  };
  struct UpdateLevel
  {
    const void* level;
    std::vector<UpdateEntry> entries;
  };

  void ForgetBar(CControlBar* pBar);

  CString m_strTitle;
  bool m_ownsAccelTable = false;
  std::vector<UpdateLevel> m_updateLevels;  // base classes first
  std::unique_ptr<CDockBar> m_dockBars[4];  // top, bottom, left, right
  CRect m_rectClientArea;
  bool m_inLayout = false;
};
