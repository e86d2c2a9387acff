#pragma once
// CDlgRestoreWkSpace (resource 691, "恢复系统屏幕"): one checked row per system page (secret pages too); "恢复"
// asks once and then deletes the user's copy of every checked page, so that the system page shows again.
// When the active page was among them, its record is the result: the caller opens it anew.
//
// Runs on the UI thread.

#include <vector>

#include "controls/DialogEx.h"
#include "ioview/CfmManager.h"
#include "platform/gui/Button.h"
#include "platform/gui/ListCtrl.h"

class CDlgRestoreWkSpace : public CDialogEx
{
public:
  enum
  {
    IDD = 691,
    IDC_LIST = 1779,
  };

  // pManager null: the program's page manager.
  explicit CDlgRestoreWkSpace(CCfmManager* pManager = nullptr, CWnd* pParent = nullptr);
  ~CDlgRestoreWkSpace() override;

  // The records shown, in row order.
  const std::vector<T_CfmFileInfo>& GetPages() const { return m_aPages; }
  // The active page when it was restored (empty name otherwise).
  const T_CfmFileInfo& GetRestoredActivePage() const { return m_RestoredActive; }
  CListCtrl& GetList() { return m_List; }

  BOOL OnInitDialog() override;
  void OnOK() override;

private:
  CCfmManager& m_Manager;
  CListCtrl m_List;
  CButton m_Ok;
  CButton m_Cancel;
  std::vector<T_CfmFileInfo> m_aPages;
  T_CfmFileInfo m_RestoredActive;
};
