#pragma once
// CResizingDialog: a dialog whose registered controls follow changes of its client size (move right, move
// down, grow in width, grow in height by the change) and that cannot be made smaller than the size it was
// created with. Controls may be registered before the window exists.
//
// The first size message only records the size, and so does the one after a minimise (0 x 0): the
// controls stay where they were. A registered id without a control is skipped; an id registered twice
// acts twice.
//
// Runs on the UI thread.

#include "platform/core/Array.h"
#include "platform/gui/Dialog.h"

class CResizingDialog : public CDialog
{
public:
  // The high 16 bits of a control entry.
  enum
  {
    RESIZE_MOVE_RIGHT = 1,
    RESIZE_MOVE_DOWN = 2,
    RESIZE_GROW_WIDTH = 4,
    RESIZE_GROW_HEIGHT = 8,
  };

  CResizingDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  ~CResizingDialog() override;

  // Flags 0 register nothing.
  void AddControl(UINT nID, UINT nFlags);

  BOOL OnInitDialog() override;
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnDestroy() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  CSize GetMinimumSize() const { return CSize(m_iMinWidth, m_iMinHeight); }
  CSize GetLastSize() const { return CSize(m_iLastWidth, m_iLastHeight); }
  BOOL IsResized() const { return m_bResized; }
  const CDWordArray& GetControlList() const { return m_aControls; }

private:
  int m_iValue = 1;
  int m_iMinWidth = 0;
  int m_iMinHeight = 0;
  int m_iLastWidth = 0;
  int m_iLastHeight = 0;
  BOOL m_bResized = FALSE;
  CDWordArray m_aControls;
  UINT m_nTemplateId;
};
