#pragma once
// CDlgFormularManager: "公式管理", every formula of the library in five views (all, groups, system, user,
// organisation) with the commands that create, change, delete, restore, mark and share them.
//
// Rows and tree nodes carry the identity of the library's formula object (groups: 1 first level, 2 second
// level); a command resolves it by name through m_mapItemName and the library, so an entry whose formula has
// gone yields nothing. After every change the views are rebuilt (RefreshAll) and select again the name each
// view remembered. In selection mode (the K-line view adding an indicator) only the views and 确定 show,
// and OK or a double click chooses the selected formula (GetSelectedFormular).
//
// Cloud formulas: 云指标 moves a user formula into the organisation cloud file and back; 上传到云 hands the
// organisation cloud file to the upload hook, whose answer arrives through OnOrgDataUploaded or
// OnUserDataUploaded (the time-out is window timer 1001); 下载到本地 asks the download hook for both cloud
// files, whose arrival (OnOrgDataReceived, OnUserDataReceived) rebuilds the views once through timer 1000.
// Leaving while changed cloud formulas are not uploaded, or an upload is outstanding, asks first.
//
// Runs on the UI thread.

#include <functional>
#include <map>
#include <memory>

#include "controls/DialogEx.h"
#include "features/userdata/UploadOrgDataCenter.h"
#include "features/userdata/UploadUserDataCenter.h"
#include "platform/gui/Button.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/ListCtrl.h"
#include "platform/gui/TreeCtrl.h"

class CFormularContent;
class CFormularLib;
class CFormularFile;

class CDlgFormularManager : public CDialogEx, public CUploadOrgDataListener, public CUploadUserDataListener
{
public:
  enum
  {
    IDD = 471,
    IDC_VIEW_ALL = 1316,
    IDC_VIEW_GROUP = 1317,
    IDC_VIEW_SYSTEM = 1318,
    IDC_VIEW_USER = 1319,
    IDC_VIEW_ORG = 1322,
    IDC_LIST_ALL = 1051,
    IDC_LIST_USER = 1052,
    IDC_LIST_ORG = 1053,
    IDC_TREE_GROUP = 1320,
    IDC_TREE_SYSTEM = 1321,
    IDC_NEW = 1129,
    IDC_MODIFY = 1135,
    IDC_DELETE = 1029,
    IDC_FAVOURITE = 1030,
    IDC_CLOUD = 1031,
    IDC_UPLOAD = 1032,
    IDC_DOWNLOAD = 1034,
    ID_NEW_INDEX = 123,
    ID_NEW_CONDITION = 124,
    ID_NEW_TRADING = 125,
    ID_NEW_CLRKLINE = 126,
    TIMER_REBUILD = 1000,
    TIMER_UPLOAD_TIMEOUT = 1001,
  };
  enum { ViewAll = 0, ViewGroup = 1, ViewSystem = 2, ViewUser = 3, ViewOrg = 4 };

  explicit CDlgFormularManager(CWnd* pParent = nullptr, CFormularLib* pLib = nullptr);
  ~CDlgFormularManager() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  // Runs the manager for management over the process's library (the main frame's command).
  static void RunModal(CWnd* pParent);

  void SetSelectMode(bool select) { m_bSelectMode = select; }
  // After OK in selection mode: the chosen formula (the library's object), or null.
  std::shared_ptr<CFormularContent> GetSelectedFormular() const { return m_pSelectedFormular; }

  // ---- what the commands reach outside the dialog
  struct T_Hooks
  {
    // Tells the views of a changed formula (change code 1..9, name); default: the document's hub.
    std::function<void(int, const CString&)> Broadcast;
    // Sends the organisation cloud file; false when nothing was sent. Default: the upload centres.
    std::function<bool()> UploadOrgFormulas;
    // Asks the server for both cloud files.
    std::function<void()> RequestCloudFormulas;
  };
  void SetHooks(T_Hooks hooks) { m_Hooks = std::move(hooks); }

  // The upload centres' answers (the manager does not look into them).
  void OnOrgDataUploaded(const CMmiRespUploadOrgExData&) override { OnOrgDataUploaded(); }
  void OnOrgDataReceived(const CMmiRespOrgExData&) override { OnOrgDataReceived(); }
  void OnUserDataUploaded(const CMmiRespUploadData&) override { OnUserDataUploaded(); }
  void OnUserDataReceived(const CMmiRespUserData&) override { OnUserDataReceived(); }
  void OnOrgDataUploaded();
  void OnUserDataUploaded();
  void OnOrgDataReceived();
  void OnUserDataReceived();

  void ShowView(int view);
  void RefreshAll();
  // The selection of the current view: a formula, or null; *pGroup is set for a group node.
  std::shared_ptr<CFormularContent> GetCurSelection(bool* pGroup = nullptr) const;
  void RememberName(const CString& name, int view = -1);
  static bool IsSameFormularName(CString a, CString b);

  // Commands.
  void OnNew();
  void NewFormular(int kind);
  void OnModify();
  void OnDelete();
  void OnFavourite();
  void OnCloud();
  void OnUpload();
  void OnDownload();

  // For tests and the commands.
  int GetViewMode() const { return m_nViewMode; }
  CListCtrl& GetList(int view);
  CTreeCtrl& GetTree(int view) { return view == ViewGroup ? m_treeGroup : m_treeSystem; }
  bool IsCloudDirty() const { return m_bCloudDirty; }
  bool IsCloudUploading() const { return m_bCloudUploading; }
  // Sorts a list by a column as a click on its header does.
  void SortByColumn(int view, int column);

protected:
  void OnTimer(UINT_PTR nIDEvent) override;

private:
  struct T_SortState
  {
    int column = 0;
    int direction = 0;
  };
  struct T_Found
  {
    int row = -1;
    HTREEITEM node = nullptr;
  };

  void CreateControls();
  void CreateImages();
  void FillList(CListCtrl& list, int view, int kind, int& found);
  void FillTree(CTreeCtrl& tree, int view, int kind, HTREEITEM& found);
  void RebuildList(CListCtrl& list, int view, bool fallBackToFirst);
  void RebuildTree(CTreeCtrl& tree, int view);
  std::shared_ptr<CFormularContent> FindFormularOfItem(DWORD_PTR data) const;
  void UpdateButtonsForListItem(CListCtrl& list, int row);
  void UpdateButtonsForTreeItem(CTreeCtrl& tree, HTREEITEM node);
  void UpdateButtonsFor(const std::shared_ptr<CFormularContent>& formula, bool group, bool listEntry);
  int FirstSelectedRow(const CListCtrl& list) const;
  void Broadcast(int code, const CString& name);
  bool ConfirmLeave(bool onOK);
  CString MarkedLabel(const CFormularContent& f, bool modified, bool lookUp) const;
  int ViewOfControl(UINT id) const;

  int m_nViewMode = ViewAll;
  CImageList m_imageList;
  CFormularLib* m_pFormularLib;
  int m_nSortColumn = 0;
  int m_nSortDirection = 0;
  CString m_strLastName[5];
  std::map<DWORD_PTR, CString> m_mapItemName;
  bool m_bCloudDirty = false;
  bool m_bCloudUploading = false;
  bool m_bAwaitingUploadAnswer = false;
  CString m_strCloudButtonText;
  bool m_bSelectMode = false;
  std::shared_ptr<CFormularContent> m_pSelectedFormular;
  CTreeCtrl m_treeSystem, m_treeGroup;
  CListCtrl m_listUser, m_listAll, m_listOrg;
  std::map<const CListCtrl*, T_SortState> m_sortStates;  // each list's "SORT_COLUMN" and "SORT_DIRECTION"
  CButton m_btnViews[5];
  CButton m_btnNew, m_btnModify, m_btnDelete, m_btnFavourite, m_btnCloud, m_btnUpload, m_btnDownload, m_btnOK;
  T_Hooks m_Hooks;
  bool m_bRefreshing = false;
};
