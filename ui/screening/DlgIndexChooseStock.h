#pragma once
// CDlgIndexChooseStock "智能选股器" (dialog 443): the front end of the index-screening core. The user picks an
// interval, ticks blocks and up to three trend-signal conditions; the dialog asks how to treat the offline data,
// runs the core with three progress bars (ex-rights, K-lines, calculation) and lists the hits with the accuracy
// and yield of the indicator's trades. The hits can go to a user block; a double click opens one in a K-line view.
//
// The block tree is filled from the block configuration: a heading per collection with its blocks in their order,
// leaving out the twelve index, fund and bond blocks of the two exchanges.
//
// Modeless, one per process: the main frame's 34811 makes it and keeps a pointer; the release callback clears
// that pointer when the window goes, and the object deletes itself after its window is gone. UI thread.

#include <functional>
#include <map>
#include <vector>

#include "controls/DialogEx.h"
#include "controls/MutiTreeCtrl.h"
#include "controls/TextProgressCtrl.h"
#include "controls/XScrollBar.h"
#include "controls/grid/GridCtrlSys.h"
#include "features/screening/IndexChsStkMideCore.h"
#include "platform/gui/Button.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/Edit.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/Static.h"

class CBlockConfig;
class CBlockManager;

class CDlgIndexChooseStock : public CDialogEx, public IIndexChsStkOwner
{
public:
  enum
  {
    IDD = 443,
    IDC_CYCLE_LABEL = 1545,
    IDC_BLOCK_LABEL = 1546,
    IDC_CYCLE = 1242,
    IDC_USER_LABEL = 1299,
    IDC_USER_COUNT = 1301,
    IDC_USER_UNIT = 1300,
    IDC_CLEAR = 1129,
    IDC_TREE = 1133,
    IDC_GRID_FRAME = 1213,
    IDC_CONDITION_LABEL = 1547,
    IDC_CHECK_A = 1114,
    IDC_CHECK_B = 1115,
    IDC_CHECK_C = 1116,
    IDC_LABEL_A = 1304,
    IDC_LABEL_B = 1305,
    IDC_LABEL_C = 1306,
    IDC_EDIT_A = 1297,
    IDC_EDIT_B = 1254,
    IDC_EDIT_C = 1259,
    IDC_WINDOW_PREFIX = 1509,
    IDC_WINDOW = 1311,
    IDC_WINDOW_SUFFIX = 1548,
    IDC_WEIGHT_LABEL = 1308,
    IDC_WEIGHT_PROGRESS = 1307,
    IDC_KLINE_LABEL = 1309,
    IDC_KLINE_PROGRESS = 1310,
    IDC_CALC_LABEL = 1303,
    IDC_CALC_PROGRESS = 1302,
    IDC_START = 1296,
    IDC_EXPORT = 1032,
    IDC_STOP = 1298,
    IDC_GRID = 966,
    IDC_VERT_BAR = 10203,
    IDC_HORZ_BAR = 10204,
  };
  static constexpr UINT_PTR KTimerWatchdog = 5;
  static constexpr int KWatchdogSeconds = 120;
  static constexpr COLORREF KWeightText = 0xFF0000;
  static constexpr COLORREF KKLineText = 0x0000FF;
  static constexpr COLORREF KCalcText = 0x00FF00;
  static constexpr COLORREF KAccuracyHigh = 0x0000FF;
  static constexpr COLORREF KAccuracyLow = 0xE080E0;

  // release: called once when the window goes, so the frame lets go of its pointer.
  explicit CDlgIndexChooseStock(std::function<void(const CDlgIndexChooseStock*)> release = {});
  ~CDlgIndexChooseStock() override;

  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}
  void OnClose() override;
  void OnDestroy() override;
  void PostNcDestroy() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // What the core calls.
  void StartWatchdog() override;
  void StopWatchdog() override;
  void SetResults(const std::vector<T_IndexChsStkResult>& results) override;
  void OnScreeningStopped() override;
  void FillResultGrid();
  void ResetProgress();
  void EnableInputs(BOOL bEnable);

  // The buttons and the steps behind them.
  void OnStart();
  void OnStop();
  void OnExport();
  void OnClearTicks();
  void OnCycleChange();
  void UpdateWindowLabel();
  // The checks of 开始选股, each failure with its box; true when the run may start.
  bool Validate();
  void OnResultDblClk(int row);

  // Seams (tests): the block configuration of the tree (default: the process's), the user blocks the export
  // writes (default: the process's) and the core's hub (default: the document's).
  void SetBlockConfig(CBlockConfig* config) { m_pBlockConfig = config; }
  void SetUserBlocks(CBlockManager* store) { m_pUserBlocks = store; }
  CIndexChsStkMideCore& GetCore() { return m_Core; }

  // The names the tree leaves out.
  static const std::vector<CString>& ExcludedBlockNames();

  bool IsRunning() const { return m_bRunning != 0; }
  int GetIntervalKind() const { return m_iIntervalKind; }
  const std::vector<CString>& GetBlockNames() const { return m_aBlockNames; }
  const std::vector<T_IndexChsStkResult>& GetResults() const { return m_aResults; }
  int GetWatchdogCount() const { return m_iWatchdogCount; }
  CComboBox& GetCycleBox() { return m_ComboCycle; }
  CMutiTreeCtrl& GetTree() { return m_Tree; }
  CGridCtrlSys& GetGrid() { return m_Grid; }
  CTextProgressCtrl& GetProgress(int i) { return i == 0 ? m_ProgressWeight : i == 1 ? m_ProgressKLine : m_ProgressCalc; }
  CButton& GetCheck(int i) { return m_Checks[i]; }
  CEdit& GetBarEdit(int i) { return m_Edits[i]; }
  CEdit& GetUserCountEdit() { return m_EditUser; }
  CString GetWindowLabel() const;
  CButton& GetStopButton() { return m_BtnStop; }
  CButton& GetStartButton() { return m_BtnStart; }

private:
  void FillTree();
  void FillCycleBox();
  CBlockConfig* BlockConfig() const;
  CBlockManager* UserBlocks() const;
  void OnProgress(const CString& text, LPARAM phase);
  bool AskQuit(const wchar_t* key, const wchar_t* keyCaption);
  void Warn(const CString& text, const CString& caption);
  int ReadNumber(CEdit& edit) const;

  std::function<void(const CDlgIndexChooseStock*)> m_Release;
  CIndexChsStkMideCore m_Core;
  int m_bRunning = 0;
  int m_iWatchdogCount = 0;
  int m_iIntervalKind = 13;
  std::vector<CString> m_aBlockNames;
  std::map<CString, int> m_mapCycles;
  std::vector<T_IndexChsStkResult> m_aResults;
  CBlockConfig* m_pBlockConfig = nullptr;
  CBlockManager* m_pUserBlocks = nullptr;

  CGridCtrlSys m_Grid;
  CXScrollBar m_XSBVert;
  CXScrollBar m_XSBHorz;
  CTextProgressCtrl m_ProgressWeight, m_ProgressKLine, m_ProgressCalc;
  CMutiTreeCtrl m_Tree;
  CImageList m_TreeStates;
  CComboBox m_ComboCycle;
  CEdit m_EditUser;
  CEdit m_Edits[3];
  CButton m_Checks[3];
  CButton m_BtnClear, m_BtnStart, m_BtnExport, m_BtnStop;
  CStatic m_Labels[16];
  CStatic m_LabelUser, m_LabelUnit, m_LabelWindow, m_GridFrame;
};
