#pragma once
// CDlgChooseStock "条件选股" (功能 → 选股器 → 条件选股器, 33543): the user picks condition formulas (kind 2) and
// their parameters, an interval, the merchandise to screen and a user block for the hits; the formula run of
// CSelectStockCenter screens the K-lines kept on the local disk on every core while the text progress bar
// counts through the set, and at the end the hits replace the block's members and the block is shown in a
// quote report. The settings come back from "sel_stock.xml" (SelStockFile.h) the next time.
//
// A parameter edit goes into the library's formula through the library's change path (a new definition under
// its exclusive lock), so a run that is going on keeps computing the copies it took at its start; as before,
// the edit stays when the dialog is cancelled.
//
// Runs on the UI thread; the centre's workers only post 0x538 to it.

#include <memory>
#include <vector>

#include "controls/DialogEx.h"
#include "controls/FloatEdit.h"
#include "controls/TextProgressCtrl.h"
#include "features/screening/SelectStockCenter.h"
#include "features/userdata/UserBlockManager.h"
#include "platform/gui/Button.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/DateTimeCtrl.h"
#include "platform/gui/Edit.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/Static.h"

class CFormularContent;
class CFormularLib;
class CMerchManager;
class CBlockConfig;
class CViewData;

class CDlgChooseStock : public CDialogEx
{
public:
  enum
  {
    IDD = 331,
    IDC_FORMULA = 1230,
    IDC_USAGE = 1129,
    IDC_PAGE_1 = 1362,  // .. 1365
    IDC_PARAM_NAME_1 = 1358,  // .. 1361
    IDC_PARAM_RANGE_1 = 1367,  // .. 1370
    IDC_PARAM_EDIT_1 = 1223,
    IDC_PARAM_EDIT_2 = 1254,
    IDC_PARAM_EDIT_3 = 1259,
    IDC_PARAM_EDIT_4 = 1260,
    IDC_INTERVAL = 1242,
    IDC_ADD = 1104,
    IDC_DELETE = 1029,
    IDC_AND = 1232,
    IDC_OR = 1233,
    IDC_CONDITIONS = 1220,
    IDC_MERCHS = 1244,
    IDC_CHOOSE_MERCHS = 1312,
    IDC_CLEAR_MERCHS = 1143,
    IDC_HISTORY = 1114,
    IDC_BEGIN = 1346,
    IDC_END = 1347,
    IDC_MERCH_COUNT = 1237,
    IDC_SELECTED_COUNT = 1238,
    IDC_PROGRESS = 1366,
    IDC_BLOCK = 1239,
    IDC_RUN = 1240,
  };
  static constexpr int KIntervalCount = 10;
  // The interval box's kinds, by index.
  static const int KIntervalKinds[KIntervalCount];
  static constexpr COLORREF KProgressTextColor = RGB(0, 255, 0);

  // lib, model, config, store null: the process's library, the document's model, the process's block
  // configuration and user blocks.
  explicit CDlgChooseStock(CWnd* pParent = nullptr, CFormularLib* lib = nullptr, CBlockManager* store = nullptr);
  ~CDlgChooseStock() override;

  // Seams: the hub (default the document's), the block configuration (the process's), the settings file
  // (default GetSelStockFilePath), and the centre's worker count.
  void SetViewData(CViewData* pHub) { m_pHub = pHub; }
  void SetBlockConfig(CBlockConfig* pConfig) { m_pConfig = pConfig; }
  void SetStateFile(const CString& StrPath) { m_StrStateFile = StrPath; m_bStateFileSet = true; }
  void SetWorkerCount(int iCount) { m_iWorkers = iCount; }

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnOK() override {}
  void OnCancel() override;

  // The steps the handlers take (public for the tests, which drive them as the user would).
  void ShowParamPage(int iPage);
  void OnParamChanged(int iSlot);
  void OnAddCondition();
  void OnDeleteCondition();
  void OnChooseMerchs();
  void OnClearMerchs();
  void OnChooseBlock();
  void OnHistoryToggled();
  void OnRun();
  // The first failing rule's text; empty when the input is complete.
  CString CheckInput();
  void StartSelect();
  // 1 when the dialog may close: no run, or the user agreed to stop it (then it is stopped).
  int ConfirmStop();
  void OnSelectFinished();

  int IsRunning() const { return m_bRunning; }
  const CMerchSet& GetMerchs() const { return m_aMerchs; }
  const CFormulaSet& GetConditions() const { return m_aConditions; }
  const T_Block& GetTargetBlock() const { return m_TargetBlock; }
  void SetTargetBlock(const T_Block& block) { m_TargetBlock = block; }
  CSelectStockCenter* GetCentre() const { return m_pCentre.get(); }
  CComboBox& GetFormulaBox() { return m_ComboFormula; }
  CComboBox& GetIntervalBox() { return m_ComboInterval; }
  CListBox& GetConditionList() { return m_ListConditions; }
  CListBox& GetMerchList() { return m_ListMerchs; }
  CFloatEdit& GetParamEdit(int i) { return m_EditParam[i]; }
  CStatic& GetParamName(int i) { return m_LabelParam[i]; }
  CStatic& GetParamRange(int i) { return m_LabelRange[i]; }
  CButton& GetRunButton() { return m_BtnRun; }
  CButton& GetHistoryCheck() { return m_CheckHistory; }
  CDateTimeCtrl& GetBeginPicker() { return m_PickerBegin; }
  CDateTimeCtrl& GetEndPicker() { return m_PickerEnd; }
  CTextProgressCtrl& GetProgress() { return m_Progress; }
  CFormularContent* GetCurrentFormula() const { return m_pCurrent.get(); }
  int GetParamPage() const { return m_iParamPage; }
  int GetSelectedCount() const { return m_iSelectedCount; }
  int GetAnd() const { return m_bAnd; }

protected:
  void OnDestroy() override;

private:
  LRESULT OnSelectStockMsg(WPARAM wParam, LPARAM lParam);
  void LoadState();
  void SaveState();
  void OnFormulaChanged();
  void FillMerchList();
  void ResetProgress();
  void Warn(const CString& StrText);
  int Ask(const CString& StrText);
  // The library's current definition of a name (the box's copy when the library has none).
  std::shared_ptr<CFormularContent> Current(const std::shared_ptr<CFormularContent>& def) const;
  CRect DialogRect(int x, int y, int cx, int cy) const;
  CBlockManager* Store() const;

  CFormularLib* m_pLib = nullptr;
  CBlockManager* m_pStore = nullptr;
  CBlockConfig* m_pConfig = nullptr;
  CViewData* m_pHub = nullptr;
  CString m_StrStateFile;
  bool m_bStateFileSet = false;
  int m_iWorkers = 0;
  std::unique_ptr<CSelectStockCenter> m_pCentre;
  int m_bRunning = 0;
  std::shared_ptr<CFormularContent> m_pCurrent;
  std::vector<std::shared_ptr<CFormularContent>> m_aBoxFormulas;  // the formula box's items
  int m_iSavedFormula = 0;
  int m_iSavedInterval = 0;
  int m_bAnd = 1;
  T_Block m_TargetBlock;
  CMerchSet m_aMerchs;
  CFormulaSet m_aConditions;
  int m_iMerchCount = 0;
  int m_iSelectedCount = 0;
  int m_bHistory = 0;
  CString m_StrParamName[4];
  CString m_StrParamRange[4];
  CGmtTime m_TimeBegin = 0, m_TimeEnd = 0;  // midnights on the bars' scale
  float m_fParam[4] = {};
  int m_iParamPage = 0;
  bool m_bWritingControls = false;

  CStatic m_LabelFormula, m_LabelInterval, m_LabelFrom, m_LabelTo, m_LabelMerchCount, m_LabelSelected, m_Note;
  CComboBox m_ComboFormula;
  CButton m_BtnUsage;
  CButton m_GroupParams;
  CButton m_RadioPage[4];
  CStatic m_LabelParam[4];
  CFloatEdit m_EditParam[4];
  CStatic m_LabelRange[4];
  CComboBox m_ComboInterval;
  CButton m_BtnAdd, m_BtnDelete;
  CButton m_RadioAnd, m_RadioOr;
  CButton m_GroupConditions;
  CListBox m_ListConditions;
  CButton m_GroupMerchs;
  CListBox m_ListMerchs;
  CButton m_BtnChooseMerchs, m_BtnClearMerchs;
  CButton m_CheckHistory;
  CDateTimeCtrl m_PickerBegin, m_PickerEnd;
  CEdit m_EditMerchCount, m_EditSelectedCount;
  CTextProgressCtrl m_Progress;
  CButton m_BtnBlock, m_BtnRun;
};
