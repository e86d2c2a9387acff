#pragma once
// CTBWndBase: the window under every tool bar. A bar is one plain child window hosting windowless buttons
// (CTBWndButton): it routes the mouse to the button under the cursor, tracks the hovered button and the
// one holding the capture, paints the buttons, serves tool tips from their tips, runs the idle command
// update, and edits the colours of its buttons at three levels (all buttons, a group, one button) over the
// program-wide colour settings (CTBWndColorSetting). Which buttons exist and where is the derived bar's
// business: GetButtons is asked again on every event, and the hover and capture pointers are checked
// against it before every use, so a removed button is never addressed.
//
// UI thread only.

#include "controls/toolbar/TBWndButton.h"
#include "platform/core/Array.h"
#include "platform/gui/Wnd.h"

class CFrameWnd;

enum E_TBColorLevel
{
  ETBCL_Bar = 0,       // the bar's own colours, id 0
  ETBCL_AllButtons = 1,  // id 0
  ETBCL_Group = 2,     // id: the group id
  ETBCL_Button = 3,    // id: the button id AND 0xFFFF
};

using CTBButtonArray = CArray<CTBWndButton*, CTBWndButton*>;

class CTBWndBase : public CWnd
{
public:
  CTBWndBase() = default;
  ~CTBWndBase() override = default;

  virtual void RecalcLayout(BOOL bRedraw) = 0;
  virtual void OnDraw(CDC* pDC);
  // All buttons in hit-test order.
  virtual void GetButtons(CTBButtonArray& arr) = 0;
  // The same list lent without a copy, for bars that keep their buttons in one array; none (the default)
  // makes the base ask GetButtons. The base walks a lent list only where no button code runs in between,
  // so a bar may change its array from a click.
  virtual const CTBButtonArray* GetButtonList() { return nullptr; }
  // The button when it is in GetButtons' list, else none.
  virtual CTBWndButton* FindButton(CTBWndButton* pButton);
  virtual void CaptureButton(CTBWndButton* pButton);
  virtual void ReleaseButtonCapture(CTBWndButton* pButton);
  virtual void GetGroupButtons(int nGroupId, CTBButtonArray& arr);
  virtual void GetGroupIds(CArray<int, int>& arr) = 0;
  virtual CString GetGroupName(int nGroupId) = 0;
  virtual int GetButtonGroup(CTBWndButton* pButton) = 0;
  // Called by the button constructors and after a bar changed a button's id or group: registers the
  // button's defaults and loads its stored colours.
  virtual void OnButtonCreated(CTBWndButton* pButton);
  // A bar calls this before deleting a button.
  virtual void OnButtonDestroyed(CTBWndButton* pButton);
  // The four-bit colour set id: all bars of one id share their stored colours.
  virtual int GetColorSetId() = 0;
  // A right button release over no enabled button while the user colour configuration is enabled.
  virtual void OnColorMenu() {}
  virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {}

  INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;

  CTBWndButton* GetHoverButton();
  void SetHoverButton(CTBWndButton* pButton) { m_pHoverButton = pButton; }
  CTBWndButton* GetCaptureButton();
  void SetCaptureButton(CTBWndButton* pButton) { m_pCaptureButton = pButton; }

  // (nPart, nIndex), falling back to (nPart, 0) when nIndex is not 0; FALSE with clr untouched otherwise.
  BOOL GetBarColor(int nPart, int nIndex, COLORREF& clr) const;
  // The background's edge (0, 0) and centre (0, 1) colours: white and 0xC8C8C8 when not set.
  void GetBackgroundColors(COLORREF& edge, COLORREF& centre) const;
  void SetBarColor(int nPart, int nIndex, COLORREF clr, const CString& strDesc, BOOL bRedraw);
  const CTBColorMap& GetBarColorMap() const { return m_mapBarColor; }
  static int MakeBarColorKey(int nPart, int nIndex) { return (nPart << 16) | (nIndex & 0xFF); }
  int MakeColorSetKey(int nLevel, int nId);

  void RegisterDefaultColors(int nLevel, int nId, const CTBColorMap* pMap);
  void SetUserColors(int nLevel, int nId, const CTBColorMap* pMap);
  void SetUserColors(int nKey, const CTBColorMap* pMap);
  BOOL GetStoredColors(int nLevel, int nId, CTBColorMap* pMap, BOOL bUseDefault);
  BOOL GetStoredColors(int nKey, CTBColorMap* pMap, BOOL bUseDefault);
  void RegisterButtonColors(CTBWndButton* pButton);
  // The first stored map of: level 3 with the button id (the default too when bUseDefault), level 2 with
  // its group (user map only), level 1 (user map only). FALSE and the map unchanged when none exists.
  BOOL LoadButtonColors(CTBWndButton* pButton, BOOL bUseDefault);
  void SaveButtonColors(CTBWndButton* pButton);

  // The colour dialogs; none writes the file (the calling bar saves the settings after an OK).
  int EditAllButtonsColor();
  int EditGroupColor(CTBButtonArray& arr, int nGroupId, const CString& strTitle);
  int EditGroupColor(int nGroupId, const CString& strTitle);
  BOOL EditButtonColor(CTBWndButton* pButton);
  BOOL RunColorDialog(CTBColorMap& map, const CString& strTitle);

protected:
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;
  void OnRButtonUp(UINT nFlags, CPoint point) override;
  void OnCaptureChanged(CWnd* pWnd) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Runs f over the bar's buttons: the lent list, else a copy from GetButtons.
  template <class F>
  auto WithButtons(F f)
  {
    if (const CTBButtonArray* lent = GetButtonList()) return f(*lent);
    CTBButtonArray arr;
    GetButtons(arr);
    return f(static_cast<const CTBButtonArray&>(arr));
  }
  // The first enabled button containing the point.
  CTBWndButton* HitEnabledButton(CPoint point);
  // The union of the buttons' colour maps (a key taken from the first button that has it).
  static CTBColorMap UnionColorMap(CTBButtonArray& arr);
  void RouteLButtonUp(UINT nFlags, CPoint point);

  CTBColorMap m_mapBarColor;
  CTBWndButton* m_pHoverButton = nullptr;
  CTBWndButton* m_pCaptureButton = nullptr;
};
