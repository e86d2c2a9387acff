#pragma once
// CDlgCustomSockPt "条件选股" (定制选股器, the frame's 46010): the user builds a list of conditions on quote,
// indicator and financial fields, picks the scope and the user block that receives the hits, saves and loads
// the list as ".cus" schemes (features/screening/CustomScheme.h) and runs its own CBarSelectStock over the
// scope. The hits replace the target block's members and the block comes up in a quote report.
//
// New conditions go on top of the list; a row's link says how it joins the rows below it, so the engine is
// given the bottom row first.
//
// Runs on the UI thread. The engine's notices (on the same thread) only post 0x550 to 0x553 to the window.

#include <memory>
#include <vector>

#include "controls/DialogEx.h"
#include "controls/NumberEditEx.h"
#include "controls/TreeComboBox.h"
#include "features/screening/BarSelectStock.h"
#include "features/userdata/UserBlockManager.h"
#include "platform/gui/Button.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/Edit.h"
#include "platform/gui/ListCtrl.h"
#include "platform/gui/ProgressCtrl.h"
#include "platform/gui/Static.h"

class CDlgCustomSockPt : public CDialogEx, public ISelectStockNotify
{
public:
  enum
  {
    IDD = 737,
    IDC_LEFT_FIELD = 1786,
    IDC_COMPARE = 1791,
    IDC_MODE_VALUE = 1375,
    IDC_MODE_ITEM = 1798,
    IDC_VALUE = 1228,
    IDC_RIGHT_FIELD = 1788,
    IDC_RIGHT_PLACEHOLDER = 1824,
    IDC_UNIT = 1377,
    IDC_LINK = 1792,
    IDC_LINK_LABEL = 1790,
    IDC_CONDITIONS = 1220,
    IDC_ADD = 1104,
    IDC_DELETE = 1029,
    IDC_MODIFY = 1135,
    IDC_SAVE = 1016,
    IDC_LOAD = 1794,
    IDC_SCOPE = 1805,
    IDC_CHOOSE_SCOPE = 1804,
    IDC_TARGET = 1806,
    IDC_CHOOSE_TARGET = 1314,
    IDC_PROGRESS = 1366,
    IDC_PROGRESS_TEXT = 1795,
    IDC_TOTAL = 1373,
    IDC_SELECTED = 1374,
    IDC_RUN = 1240,
  };
  // The engine's notices as window messages.
  static constexpr UINT KMsgFinished = 0x550;
  static constexpr UINT KMsgStarted = 0x551;
  static constexpr UINT KMsgText = 0x552;      // wParam: a heap CString, freed once handled or with the dialog
  static constexpr UINT KMsgProgress = 0x553;  // wParam: selected * 65536 + (processed & 0xFFFF), lParam: total

  // store null: the process's user blocks; hub null: the document's.
  explicit CDlgCustomSockPt(CWnd* pParent = nullptr, CBlockManager* store = nullptr, CViewData* hub = nullptr);
  ~CDlgCustomSockPt() override;

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnOK() override {}
  void OnCancel() override;

  // ISelectStockNotify
  void OnSelectStockFinished() override;
  void OnSelectStockStarted() override;
  void OnSelectStockMessage(CString text) override;
  void OnSelectStockProgress(int processed, int total, int selected) override;

  void OnLeftFieldChanged();
  void OnAdd();
  void OnModify();
  void OnDelete();
  void OnRowClick(int row);
  void OnChooseScope();
  void OnChooseTarget();
  void OnSave();
  void OnLoad();
  void OnRun();
  void UpdateControls();

  // The scheme file of the list (top row first); false when nothing was written.
  bool SaveScheme(const CString& StrPath);
  // Replaces the conditions with the file's; a file that cannot be read or is not XML leaves none.
  bool LoadScheme(const CString& StrPath);
  void RebuildList();

  bool IsRunning() const { return m_bRunning; }
  const std::vector<T_BSSCell>& GetConditions() const { return m_aConditions; }
  void SetScope(const CArray<CMerch*, CMerch*>& merchs, const CString& StrName);
  const CArray<CMerch*, CMerch*>& GetScope() const { return m_aScope; }
  void SetTargetBlock(const CString& StrName);
  const T_Block& GetTargetBlock() const { return m_TargetBlock; }
  CBarSelectStock& GetEngine() { return m_Engine; }
  CTreeComboBox& GetLeftTree() { return m_TreeLeft; }
  CTreeComboBox& GetRightTree() { return m_TreeRight; }
  CComboBox& GetCompareCombo() { return m_ComboCompare; }
  CComboBox& GetLinkCombo() { return m_ComboLink; }
  CButton& GetValueRadio() { return m_RadioValue; }
  CButton& GetItemRadio() { return m_RadioItem; }
  CNumberEditEx& GetValueEdit() { return m_EditValue; }
  CListCtrl& GetList() { return m_List; }
  CButton& GetButton(UINT id);
  CStatic& GetProgressText() { return m_LabelProgress; }
  CProgressCtrl& GetProgress() { return m_Progress; }
  CEdit& GetTotalEdit() { return m_EditTotal; }
  CEdit& GetSelectedEdit() { return m_EditSelected; }

private:
  LRESULT OnFinishedMsg(WPARAM, LPARAM);
  LRESULT OnStartedMsg(WPARAM, LPARAM);
  LRESULT OnTextMsg(WPARAM wParam, LPARAM);
  LRESULT OnProgressMsg(WPARAM wParam, LPARAM lParam);
  CBlockManager* Store() const;
  void FillTree(CTreeComboBox& tree);
  void FillOperators(bool withCrossing);
  const T_BssItem* FieldOf(int id) const;
  const T_BssItem* ChosenField(const CTreeComboBox& tree) const;
  // Builds the condition of the controls (link 0) and its row text; false when a selection is missing.
  bool BuildCondition(T_BSSCell& cell, CString& StrText);
  CString RowText(const T_BSSCell& cell) const;
  CString LinkText(int link) const;
  int ChosenLink() const;
  int SelectedRow() const;
  bool Exists(const T_BSSCell& cell) const;
  void SetMode(int mode);
  void SetRunText(bool running);

  CBarSelectStock m_Engine;
  CBlockManager* m_pStore = nullptr;  // not owned
  std::vector<T_BssItem> m_aFields;
  std::vector<T_BssItem> m_aOperators;
  std::vector<T_BSSCell> m_aConditions;  // list order, top row first
  CArray<CMerch*, CMerch*> m_aScope;
  T_Block m_TargetBlock;
  int m_iScopeKind = 1;
  int m_iScopeId = -1;
  CString m_StrScopeName;
  bool m_bRunning = false;
  int m_iSelectedRow = -1;
  int m_iMode = 0;  // 0 value, 1 item
  std::vector<std::unique_ptr<CString>> m_aPendingTexts;  // texts of posted 0x552 messages not yet handled

  CTreeComboBox m_TreeLeft, m_TreeRight;
  CComboBox m_ComboCompare, m_ComboPlaceholder, m_ComboLink;
  CButton m_RadioValue, m_RadioItem;
  CNumberEditEx m_EditValue;
  CStatic m_LabelUnit, m_LabelLink, m_LabelProgress, m_LabelScope, m_LabelTarget, m_LabelTotal, m_LabelSelected;
  CListCtrl m_List;
  CButton m_BtnAdd, m_BtnDelete, m_BtnModify, m_BtnSave, m_BtnLoad, m_BtnScope, m_BtnTarget, m_BtnRun, m_BtnClose;
  CEdit m_EditScope, m_EditTarget, m_EditTotal, m_EditSelected;
  CProgressCtrl m_Progress;
};
