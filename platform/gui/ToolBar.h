#pragma once
// CToolBar: a control bar of picture buttons, in the least form the program's bars need. A bar is made with
// CreateEx and filled from a tool-bar resource (LoadToolBar): a picture strip of equal images (a PNG resource
// of the resource's id) and the command id of each button, registered with RegisterToolBarResource; a command
// id of 0 is a separator, which takes no picture. Buttons lie in rows, a row ending at a button
// with TBSTATE_WRAP; the bar takes the size of its rows (fixed size). A button's cell is its picture with 7
// pixels across and 6 down around it, never smaller than 23 x 22; a separator is 8 pixels wide.
// A click on an enabled button sends WM_COMMAND with its id to the bar's owner (else its parent).
//
// Bar styles: CBRS_GRIPPER draws a grip strip of 8 pixels at the left before the buttons; CBRS_TOOLTIPS gives
// the bar a tool tip (CToolTipCtrl) with one tool per button (the tool id is the button's command id, the text
// a callback): the tip's TTN_NEEDTEXT is passed on to the bar's owner (else its parent), which writes the
// text, as a frame or a dialog answers for its tool bar.
//
// A disabled button (no TBSTATE_ENABLED) shows its picture greyed and takes no click.
//
// Enabling: UpdateButtons asks an update function with a CCmdUI for each button (separators skipped) whose
// Enable and SetCheck set the button's state.
//
// Button states: TBSTATE_ENABLED (clickable), TBSTATE_INDETERMINATE (drawn pushed in and not clickable: the
// marked button), TBSTATE_WRAP (the row ends after it). SetButtonInfo / GetButtonInfo carry the id, the
// style (TBBS_ bits; the state in the high word, as the class library packs it) and the image.
//
// UI thread.

#include <functional>
#include <memory>
#include <vector>

#include "platform/gui/ControlBar.h"

#define TBSTATE_CHECKED 0x01
#define TBSTATE_PRESSED 0x02
#define TBSTATE_ENABLED 0x04
#define TBSTATE_HIDDEN 0x08
#define TBSTATE_INDETERMINATE 0x10
#define TBSTATE_WRAP 0x20
#define TBSTYLE_FLAT 0x0800
#define TBBS_BUTTON 0x0000
#define TBBS_SEPARATOR 0x0001
#define AFX_IDW_TOOLBAR 0xE800
#define AFX_IDW_CONTROLBAR_FIRST 0xE800
#define AFX_IDW_CONTROLBAR_LAST 0xE8FF
#define CBRS_GRIPPER 0x00400000L
#define CBRS_TOP (CBRS_ALIGN_TOP | 0x0200L)

class CCmdUI;
class CToolTipCtrl;
class QImage;

namespace platform {
// A tool-bar resource: the command id of each image of the PNG strip of the same id, images cx x cy; a command
// id of 0 is a separator between them (no image).
void RegisterToolBarResource(UINT nID, const std::vector<UINT>& commands, int cx, int cy);
}  // namespace platform

class CToolBar : public CControlBar
{
  DECLARE_DYNAMIC(CToolBar)

public:
  // A button's cell around its image (the class library's default for 16 x 15 images).
  static constexpr int KButtonWidth = 23;
  static constexpr int KButtonHeight = 22;
  static constexpr int KSeparatorWidth = 8;
  static constexpr int KGripperWidth = 8;

  CToolBar();
  ~CToolBar() override;

  // A child of pParentWnd: dwCtrlStyle the button style (TBSTYLE_ bits), dwStyle window and bar styles,
  // rcBorders the margins around the buttons.
  virtual BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                        DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                        CRect rcBorders = CRect(0, 0, 0, 0), UINT nID = AFX_IDW_TOOLBAR);
  // Takes the resource's pictures and commands; every button enabled. FALSE when the resource is missing.
  BOOL LoadToolBar(UINT nIDResource);

  int GetCount() const { return (int)m_aButtons.size(); }
  UINT GetItemID(int nIndex) const;
  int CommandToIndex(UINT nIDFind) const;
  void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
  void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);
  UINT GetButtonState(int nIndex) const;
  void SetButtonState(int nIndex, UINT nState);
  // The button's cell in client coordinates (empty for a bad index).
  void GetItemRect(int nIndex, LPRECT lpRect) const;
  // The index of the button under a client point, -1 when none (separators are never hit).
  int HitTest(CPoint point) const;
  // The size of a button's cell (from the resource's pictures).
  CSize GetButtonSize() const { return m_sizeButton; }

  // Asks update(ui) for every button but the separators; ui.m_nID is the button's id, ui.m_nIndex its index,
  // and what the function sets with Enable and SetCheck goes into the button's state. With
  // bDisableIfNoHndler, a button for which the function returns FALSE is disabled.
  void UpdateButtons(const std::function<BOOL(CCmdUI*)>& update, BOOL bDisableIfNoHndler);
  // The bar's tool tip (CBRS_TOOLTIPS), null without one.
  CToolTipCtrl* GetToolTips() const { return m_pToolTip.get(); }

  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;

protected:
  void OnPaint(CDC* pDC) override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;
  // Mouse messages go to the tool tip first; its TTN_NEEDTEXT goes on to the owner.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Lays the buttons out in rows and sizes the window to them.
  void Relayout();

private:
  struct T_Button
  {
    UINT nID = 0;
    UINT nStyle = TBBS_BUTTON;
    UINT nState = TBSTATE_ENABLED;
    int iImage = -1;
    CRect rc;
  };
  friend class CToolBarCmdUI;
  // One tool of the tip per button, over its cell.
  void RegisterTips();

  std::vector<T_Button> m_aButtons;
  std::vector<std::shared_ptr<QImage>> m_aImages;
  std::vector<std::shared_ptr<QImage>> m_aDisabledImages;  // the same pictures greyed
  CRect m_rcBorders;
  CSize m_sizeButton{KButtonWidth, KButtonHeight};
  int m_iPressed = -1;
  std::unique_ptr<CToolTipCtrl> m_pToolTip;
  std::vector<UINT> m_aTipIds;  // the tools the tip has, by button id
};

// Places the bars among the window's children whose ids lie in [nIDFirst, nIDLast], as wide as the client area:
// a bar aligned to the bottom (CBRS_ALIGN_BOTTOM) along the bottom edge, one above the other, every other bar
// at the top, one under the other (the class library's RepositionBars in its simplest use).
void RepositionBars(CWnd* pWnd, UINT nIDFirst, UINT nIDLast);
