#pragma once
// The control sets of the page and workspace dialogs, shared by the dialogs that use one resource:
// resource 175 (a name field over the list of existing names, with a delete button) and resource 174
// (a list to choose from, with a restore button). Each set creates its controls with their resource ids
// and texts inside a dialog; the dialogs handle the notifications.
//
// Runs on the UI thread.

#include "controls/ListBoxEx.h"
#include "platform/gui/Button.h"
#include "platform/gui/RichEditCtrl.h"
#include "platform/gui/Static.h"

class CWnd;

// The rows of both lists: blue text on grey, with the owner's marker.
constexpr COLORREF KPageRowText = RGB(0, 0, 255);
constexpr COLORREF KPageRowBk = RGB(200, 200, 200);
// Markers: a system page or the user's copy of one, an own page, a workspace row from the layout dialog.
constexpr int KPageRowSystem = 10;
constexpr int KPageRowOwn = 11;
constexpr int KPageRowLayoutDialog = 12;

// Resource 175: "名称:" and the name field, "已定义的文件名:" and the list, delete, OK, Cancel.
struct T_NameListControls
{
  enum
  {
    IDD = 175,
    IDC_NAME = 1097,
    IDC_NAME_LABEL = 1632,
    IDC_LIST_LABEL = 1631,
    IDC_LIST = 1100,
    IDC_DELETE = 1029,
  };
  // The name field's colours.
  static constexpr COLORREF KNameBk = RGB(200, 200, 200);
  static constexpr COLORREF KNameText = RGB(0, 0, 200);
  static constexpr int KWidth = 300;
  static constexpr int KHeight = 250;

  CStatic m_NameLabel;
  CRichEditCtrl m_Name;
  CStatic m_ListLabel;
  CListBoxEx m_List;
  CButton m_Delete;
  CButton m_Ok;
  CButton m_Cancel;

  BOOL Create(CWnd* pDialog);
  // The name field's text.
  CString GetName() const;
  // Gives the name field the focus with its whole text selected.
  void FocusName();
  // Appends a row with its marker; its index.
  int AddRow(const CString& StrText, int iMarker);
};

// Resource 174: the list, OK, Cancel and "恢复默认" (disabled at first).
struct T_OpenListControls
{
  enum
  {
    IDD = 174,
    IDC_LIST = 1151,
    IDC_RESTORE = 1129,
  };
  static constexpr int KWidth = 280;
  static constexpr int KHeight = 260;

  CListBoxEx m_List;
  CButton m_Ok;
  CButton m_Cancel;
  CButton m_Restore;

  BOOL Create(CWnd* pDialog);
  int AddRow(const CString& StrText, int iMarker);
};
