#pragma once
// CToolBar: a control bar of picture buttons, in the least form the program's bars need. A bar is made with
// CreateEx and filled from a tool-bar resource (LoadToolBar): a picture strip of equal images (a PNG resource
// of the resource's id) and the command id of each button, registered with RegisterToolBarResource. Buttons
// lie in rows, a row ending at a button with TBSTATE_WRAP; the bar takes the size of its rows (fixed size).
// A click on an enabled button sends WM_COMMAND with its id to the bar's owner (else its parent).
//
// Button states: TBSTATE_ENABLED (clickable), TBSTATE_INDETERMINATE (drawn pushed in and not clickable: the
// marked button), TBSTATE_WRAP (the row ends after it). SetButtonInfo / GetButtonInfo carry the id, the
// style (TBBS_ bits; the state in the high word, as the class library packs it) and the image.
//
// UI thread.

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
#define AFX_IDW_TOOLBAR 0xE800
#define AFX_IDW_CONTROLBAR_FIRST 0xE800
#define AFX_IDW_CONTROLBAR_LAST 0xE8FF
#define CBRS_GRIPPER 0x00400000L
#define CBRS_TOP (CBRS_ALIGN_TOP | 0x0200L)

class QImage;

namespace platform {
// A tool-bar resource: the command id of each image of the PNG strip of the same id, images cx x cy.
void RegisterToolBarResource(UINT nID, const std::vector<UINT>& commands, int cx, int cy);
}  // namespace platform

class CToolBar : public CControlBar
{
  DECLARE_DYNAMIC(CToolBar)

public:
  // A button's cell around its image (the class library's default for 16 x 15 images).
  static constexpr int KButtonWidth = 23;
  static constexpr int KButtonHeight = 22;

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
  // The index of the button under a client point, -1 when none.
  int HitTest(CPoint point) const;

  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;

protected:
  void OnPaint(CDC* pDC) override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;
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
  std::vector<T_Button> m_aButtons;
  std::vector<std::shared_ptr<QImage>> m_aImages;
  CRect m_rcBorders;
  int m_iPressed = -1;
};

// Places the bars among the window's children whose ids lie in [nIDFirst, nIDLast]: each at the top, one under
// the other, as wide as the client area (the class library's RepositionBars in its simplest use).
void RepositionBars(CWnd* pWnd, UINT nIDFirst, UINT nIDLast);
