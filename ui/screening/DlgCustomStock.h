#pragma once
// CDlgCustomStock "定制选股": field conditions (quote fields of the stored price snapshot, finance figures, the
// last values of KDJ, RSI and DMI), each edited in CDlgCustomCondition, over a set of merchandise; the field run
// of CSelectStockCenter screens them and the hits replace a user block, which then comes up in a quote report.
// Nothing is kept between uses. No command opens it; the tests make it.
//
// Runs on the UI thread; the centre's workers only post 0x538 to it.

#include <memory>
#include <vector>

#include "controls/DialogEx.h"
#include "controls/TextProgressCtrl.h"
#include "features/screening/SelectStockCenter.h"
#include "features/userdata/UserBlockManager.h"
#include "platform/gui/Button.h"
#include "platform/gui/Edit.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/ListCtrl.h"
#include "platform/gui/Static.h"

class CFormularLib;

class CDlgCustomStock : public CDialogEx
{
public:
  enum
  {
    IDD = 523,
    IDC_FIELDS = 1372,
    IDC_GROUP_FINANCE = 1375,
    IDC_GROUP_QUOTE = 1261,
    IDC_GROUP_OTHER = 1262,
    IDC_ADD = 1104,
    IDC_MODIFY = 1135,
    IDC_DELETE = 1029,
    IDC_CONDITIONS = 1220,
    IDC_MERCHS = 1371,
    IDC_CHOOSE_MERCHS = 1312,
    IDC_CLEAR_MERCHS = 1313,
    IDC_AND = 1232,
    IDC_OR = 1233,
    IDC_MERCH_COUNT = 1373,
    IDC_SELECTED_COUNT = 1374,
    IDC_PROGRESS = 1366,
    IDC_BLOCK = 1314,
    IDC_RUN = 1240,
  };

  // store null: the process's user blocks; lib null: the process's formula library (the indicators).
  explicit CDlgCustomStock(CWnd* pParent = nullptr, CBlockManager* store = nullptr, CFormularLib* lib = nullptr);
  ~CDlgCustomStock() override;

  void SetViewData(CViewData* pHub) { m_pHub = pHub; }

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnOK() override {}
  void OnCancel() override;

  void FillFieldList();
  void OnAddCondition();
  void OnModifyCondition();
  void OnDeleteCondition();
  void RebuildConditionList();
  void OnChooseMerchs();
  void OnClearMerchs();
  void OnChooseBlock();
  CString CheckInput();
  void StartSelect();
  void OnRunButton();
  // While running: asks "是否停止选股?" with the run held; on 是 stops it (true), on 否 lets it go on (false).
  // True when not running.
  bool ConfirmStop();
  void OnSelectFinished();

  int IsRunning() const { return m_bRunning; }
  int GetFieldGroup() const { return m_iFieldGroup; }
  void SetFieldGroup(int iGroup);
  void SetJoin(int iJoin);
  const std::vector<T_CustomCdtCell>& GetConditions() const { return m_aConditions; }
  const CMerchSet& GetMerchs() const { return m_aMerchs; }
  void SetTargetBlock(const T_Block& block) { m_TargetBlock = block; }
  const T_Block& GetTargetBlock() const { return m_TargetBlock; }
  CListCtrl& GetFieldList() { return m_ListFields; }
  CListBox& GetConditionList() { return m_ListConditions; }
  CButton& GetGroupRadio(int iGroup) { return m_RadioGroup[iGroup]; }
  CTextProgressCtrl& GetProgress() { return m_Progress; }
  CSelectStockCenter* GetCentre() const { return m_pCentre.get(); }
  int GetSelectedCount() const { return m_iSelectedCount; }

private:
  LRESULT OnSelectStockMsg(WPARAM wParam, LPARAM lParam);
  void FillMerchList();
  CBlockManager* Store() const;
  int Ask(const CString& StrText);
  void Warn(const CString& StrText);

  CBlockManager* m_pStore = nullptr;
  CFormularLib* m_pLib = nullptr;
  CViewData* m_pHub = nullptr;
  int m_bRunning = 0;
  std::unique_ptr<CSelectStockCenter> m_pCentre;
  T_Block m_TargetBlock;
  CMerchSet m_aMerchs;
  std::vector<T_CustomCdtCell> m_aConditions;
  int m_iMerchCount = 0;
  int m_iSelectedCount = 0;
  int m_iJoin = 0;        // 0 AND, 1 OR
  int m_iFieldGroup = 1;  // 0 finance, 1 quote, 2 other

  CImageList m_Images;
  CListCtrl m_ListFields;
  CButton m_RadioGroup[3];
  CButton m_BtnAdd, m_BtnModify, m_BtnDelete;
  CStatic m_LabelConditions, m_Note, m_LabelMerchCount, m_LabelSelected;
  CListBox m_ListConditions;
  CButton m_GroupRange;
  CListBox m_ListMerchs;
  CButton m_BtnChooseMerchs, m_BtnClearMerchs;
  CButton m_RadioAnd, m_RadioOr;
  CEdit m_EditMerchCount, m_EditSelectedCount;
  CTextProgressCtrl m_Progress;
  CButton m_BtnBlock, m_BtnRun;
};
