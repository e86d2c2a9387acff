#pragma once
// The floating drawing-tool bar "自画线" (156): 27 buttons of 16 x 16 pictures (tool-bar resource 288, commands
// 33497 to 33523), three to a row. A button hands its tool to the chart views' tool selection
// (SelectSelfDrawTool) with the active chart view; "删除全部" (33523) removes the active chart view's drawn lines
// of its merchandise itself. The chosen button stays marked and unclickable until another one is chosen or the
// tool selection resets the bar; "设置颜色" (tool 25) is a one-shot action and leaves every button enabled.
// A tip names the button under the mouse and goes 500 ms after the mouse last moved over the bar.
//
// One bar at a time, made by ToggleSelfDrawBar and deleted with its window. UI thread.

#include <functional>

#include "controls/DialogEx.h"
#include "controls/XTipWnd.h"
#include "platform/gui/ToolBar.h"

class CIoViewBase;

// The tool bar inside the drawing bar: fixed size, buttons wrapped into rows of a given length.
class CToolbarMC : public CToolBar
{
public:
  // The base's CreateEx with the dynamic-size flag cleared and the fixed-size flag set.
  BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect rcBorders = CRect(0, 0, 0, 0),
                UINT nID = AFX_IDW_TOOLBAR) override;
  // The wrap flag on every button whose (index + 1) is a multiple of n, off on the others; repaints.
  void SetColumns(int n);
  // Told of every mouse move over the bar, in its client coordinates.
  std::function<void(CPoint)> m_onMouseMove;

protected:
  void OnMouseMove(UINT nFlags, CPoint point) override;
};

class CDlgSDBar : public CDialogEx
{
public:
  enum { IDD = 156, IDR_SELFDRAW_TOOLBAR = 288 };
  static constexpr UINT KFirstToolCommand = 33497;
  static constexpr UINT KDeleteAllCommand = 33523;
  static constexpr int KToolCount = 27;
  static constexpr UINT_PTR KTipTimer = 2465467;
  static constexpr UINT KTipMs = 500;

  explicit CDlgSDBar(CWnd* pParent = nullptr);
  ~CDlgSDBar() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // Every button enabled only; with bRelayout also wrapped three to a row again and the bar placed.
  void ResetButtons(bool bRelayout);
  // A tool's command (33497 .. 33523; 33524 is taken and does nothing).
  void OnToolCommand(UINT nID);
  // The tip for a mouse position over the tool bar (its client coordinates).
  void TrackTip(CPoint point);

  // The tip text of a tool (0 .. 26), empty for any other number.
  static CString GetToolTipText(int iTool);
  // The existing bar or null.
  static CDlgSDBar* Current();
  // Where the active view comes from (tests); empty: the main frame's.
  static void SetActiveViewSource(std::function<CIoViewBase*()> source);

  // Set for a bar made by ToggleSelfDrawBar: it deletes itself with its window.
  bool m_bOwnedByToggle = false;

  CToolbarMC& GetToolBar() { return m_ToolBar; }
  CXTipWnd& GetTipWnd() { return m_TipWnd; }
  int GetCurrentTool() const { return m_iCurrentTool; }

protected:
  void OnTimer(UINT_PTR nIDEvent) override;
  void OnDestroy() override;
  void PostNcDestroy() override;

private:
  void Relayout();
  static CIoViewBase* ActiveView();

  CToolbarMC m_ToolBar;
  CXTipWnd m_TipWnd;
  bool m_bHasBar = false;
  int m_iCurrentTool = -1;
};

// Hides a visible bar and shows a hidden one; makes and shows it when there is none.
void ToggleSelfDrawBar();
// Posts the existing bar 33520 ("最高价") for a non-zero argument, else 33521 ("最低价").
void PostSelfDrawTool(int bHigh);
// The existing bar's ResetButtons with re-layout (the tool selection calls it when drawing is cancelled).
void ResetSelfDrawBar();
