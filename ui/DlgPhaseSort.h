#pragma once
// CDlgPhaseSort (dialog 521, "阶段排行"): the parameters of a period ranking: the first and the last day of the
// range, the ranking kind, exact ex-rights adjustment and the block, chosen from the common categories or the
// common sectors. The ranking reads the downloaded day bars, so hint 1509 asks for complete day data. OK
// refuses a start after the end with "开始时间必须小于等于结束时间！！".
//
// The dialog also keeps the process-wide defaults (CPhaseSortDefaults): read from section
// "DlgPhaseSortSetting" of the settings store once per run and written back when the user confirms them.
//
// Runs on the UI thread.

#include <vector>

#include "controls/DialogEx.h"
#include "ioview/PhaseSortParam.h"
#include "platform/gui/Button.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/DateTimeCtrl.h"
#include "platform/gui/Static.h"

class CBlockConfig;

// The process-wide default parameters of a period ranking and whether they were read from the settings.
class CPhaseSortDefaults
{
public:
  static CPhaseSortDefaults& Instance();

  // Reads the defaults (once: nothing when read before). "TimeStart" is taken when it is 0 or more and not
  // after the end, "TimeEnd" is read and not applied (the end stays at the program's start), "SortType" only
  // 0..3, "PreWeight" as a flag, "BlockId" as it is.
  void LoadSettings(bool bOnce);
  // Writes the five keys, each "%d".
  void SaveSettings() const;

  T_PhaseSortParam m_Param;
  bool m_bLoaded = false;

  // Tests: the defaults of a program started at now, not read yet.
  void Reset(CGmtTime now)
  {
    m_Param = T_PhaseSortParam(now);
    m_bLoaded = false;
  }
};

class CDlgPhaseSort : public CDialogEx
{
public:
  enum
  {
    IDD = 521,
    IDC_START = 1346,
    IDC_END = 1347,
    IDC_LABEL_START = 1577,
    IDC_LABEL_END = 1578,
    IDC_KIND_GROUP = 1579,
    IDC_KIND_CHANGE = 1426,
    IDC_KIND_TURNOVER = 1427,
    IDC_KIND_VOLUME = 1428,
    IDC_KIND_AMPLITUDE = 1265,
    IDC_RANGE_GROUP = 1580,
    IDC_RANGE_CATEGORIES = 1429,
    IDC_RANGE_SECTORS = 1430,
    IDC_BLOCK = 1432,
    IDC_HINT = 1509,
    IDC_EXACT_WEIGHT = 1431,
  };

  explicit CDlgPhaseSort(CWnd* pParent = nullptr);
  ~CDlgPhaseSort() override;

  // With a record: edits a copy of it (the defaults stay as they are); null: edits the process-wide defaults,
  // read first when needed, and saves them on OK.
  void SetParam(const T_PhaseSortParam* pParam);
  const T_PhaseSortParam& GetParam() const { return m_Param; }
  bool IsDefaultsMode() const { return m_bDefaultsMode; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // The block list of a range (true: the common categories, then the collection -200; false: the common
  // sectors), the parameters' block selected when it is there, else the first entry.
  void FillBlockList(bool bCategories);
  // The blocks of the list, in order.
  const std::vector<int>& GetListedBlockIds() const { return m_aBlockIds; }

  CComboBox m_ComboBlock;
  CDateTimeCtrl m_PickStart;
  CDateTimeCtrl m_PickEnd;
  CButton m_CheckWeight;
  CButton m_RadioKind[4];  // kinds 0..3
  CButton m_RadioCategories;
  CButton m_RadioSectors;

private:
  int m_bDefaultsMode = 0;
  T_PhaseSortParam m_Param;
  std::vector<int> m_aBlockIds;  // the block of each entry of the block list
  CStatic m_LabelStart;
  CStatic m_LabelEnd;
  CButton m_GroupKind;
  CButton m_GroupRange;
  CStatic m_Hint;
  CButton m_Ok;
  CButton m_Cancel;
};

// Runs the dialog without a parent, prefilled with *pIn (null: the defaults, which OK then saves); 1 and *pOut
// on OK, 0 on cancel with *pOut untouched.
int RunPhaseSortDialog(T_PhaseSortParam* pOut, const T_PhaseSortParam* pIn);
inline int ShowPhaseSortDialog(T_PhaseSortParam& out, const T_PhaseSortParam* pIn) { return RunPhaseSortDialog(&out, pIn); }
// The process-wide defaults, read from the settings first when that has not happened in this run.
T_PhaseSortParam* GetGlobalPhaseSortParam(T_PhaseSortParam* pOut);
inline void GetSavedPhaseSortParam(T_PhaseSortParam& out) { GetGlobalPhaseSortParam(&out); }
