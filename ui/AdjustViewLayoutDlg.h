#pragma once
// CAdjustViewLayoutDlg: the modeless layout dialog. It edits the current main view of a page and the view
// container inside it: a check list of the view types (a checked row means the container holds a view of
// that type; checking adds one, clearing removes every view of the type), four buttons that split the main
// view, one that deletes the current view, and the container's group drop-down (enabled while the frame's
// lock mode is on).
//
// At most one exists; the frame holds it (IIoViewMainFrame::GetLayoutDialog). It follows the user: every
// main view that becomes active is shown, and any main view destroyed closes it. It deletes itself after its
// window is gone; Enter, Esc and the close button close it.
//
// Runs on the UI thread.

#include "controls/DialogEx.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/ObserverMorvexLock.h"
#include "platform/gui/Button.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/ListCtrl.h"
#include "platform/gui/Static.h"

class CTavrinView;
struct T_IoViewObject;

class CAdjustViewLayoutDlg : public CDialogEx, public CObserverMorvexLock, public ILayoutDialog
{
public:
  enum
  {
    IDD = 145,
    IDC_VIEW_TYPES = 1003,
    IDC_UNUSED_LABEL = 1007,
    IDC_ADD_TOP = 1012,
    IDC_ADD_BOTTOM = 1014,
    IDC_DELETE_VIEW = 1029,
    IDC_ADD_TAB = 1031,
    IDC_ADD_LEFT = 1132,
    IDC_ADD_RIGHT = 1154,
    IDC_GROUP = 1155,
    IDC_GROUP_LABEL = 1636,
  };
  // The command of the one type the list leaves out (the merchandise list).
  static constexpr int KExcludedCmdId = 33385;
  static bool IsExcludedCmdId(int iCmdId) { return iCmdId == KExcludedCmdId; }
  static constexpr int KMaxRows = 100;

  explicit CAdjustViewLayoutDlg(CWnd* pParent = nullptr);
  ~CAdjustViewLayoutDlg() override;

  // Creates the (hidden) window over the owner.
  BOOL CreateOver(CWnd* pOwner);

  // Null closes the dialog (and deletes it); a main view (CTavrinView) is shown, its marks rebuilt.
  void SetCurrentView(CWnd* pMainView) override;
  CTavrinView* GetCurrentView() const { return m_pMainView; }

  void OnMorvexLockChanged(BOOL bOn) override;

  // Creates a view of the record's type in the main view's container (or shows the one there).
  void AddViewOfType(const T_IoViewObject* pObject);
  // Removes every view of the type; the last remaining view becomes current.
  void RemoveViewsOfType(const CString& StrXmlName);
  // Group types 0..5: adds (from the last record to the first) or removes the views of every record of it.
  void AddGroupViews(int iGroup);
  void RemoveGroupViews(int iGroup);
  void RemoveAllViews();
  void EnableViewList(BOOL bEnable);
  // Lays the page of the main view out again by moving it one pixel and back.
  void RelayoutPage();

  CListCtrl& GetViewList() { return m_ListViewTypes; }
  CComboBox& GetGroupCombo() { return m_ComboGroup; }
  // The view command of a row, 0 outside the rows.
  int GetRowCmdId(int iRow) const { return iRow >= 0 && iRow < KMaxRows ? m_aRowCmdIds[iRow] : 0; }

  // Lets a test own the object (the window's end does not delete it).
  void SetAutoDelete(BOOL bAutoDelete) { m_bAutoDelete = bAutoDelete; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void PostNcDestroy() override;

private:
  void OnItemChanged(const NMLISTVIEW* pInfo);
  void OnSplitButton(int iType);
  void OnAddTab();
  void CloseDialog();
  CRect DialogRect(int x, int y, int cx, int cy) const;

  CComboBox m_ComboGroup;
  CListCtrl m_ListViewTypes;
  CButton m_aButtons[6];
  CStatic m_Unused;
  CStatic m_GroupLabel;
  CTavrinView* m_pMainView = nullptr;  // not owned
  BOOL m_bListArmed = TRUE;
  int m_aRowCmdIds[KMaxRows] = {};
  BOOL m_bAutoDelete = TRUE;
  BOOL m_bObserving = FALSE;
};
