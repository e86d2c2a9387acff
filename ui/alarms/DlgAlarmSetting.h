#pragma once
// CDlgAlarmSetting "条件预警设置": edits the alarm centre's lists and its prompt type on three pages chosen by
// radios: the alarm instruments (instrument rows first, then the arbitrage rows), the alarm formulas and the
// prompt. Every edit goes to the centre at once and "alarms.xml" is saved after it; there is no cancel.
// While open it listens to the hub's prices, to fill the previous close of a row still showing "-".
//
// Runs on the UI thread.

#include <map>
#include <memory>
#include <vector>

#include "controls/DialogEx.h"
#include "features/alarms/AlarmNotify.h"
#include "features/alarms/Arbitrage.h"
#include "hub/ViewDataListner.h"
#include "platform/gui/Button.h"
#include "platform/gui/ListCtrl.h"

class CAlarmCenter;
class CFormularContent;
class CMerch;
class CViewData;

class CDlgAlarmSetting : public CDialogEx, public CViewDataListner
{
public:
  enum
  {
    IDD = 535,
    IDC_PAGE_MERCH = 1260,
    IDC_PAGE_FORMULA = 1261,
    IDC_PAGE_PROMPT = 1262,
    IDC_PROMPT_NONE = 1263,
    IDC_PROMPT_BEEP = 1264,
    IDC_PROMPT_POPUP = 1266,
    IDC_PROMPT_STATUS = 1446,
    IDC_PROMPT_CUSTOM = 1265,
    IDC_MERCH_LIST = 1150,
    IDC_FORMULA_LIST = 1151,
    IDC_ADD = 1104,
    IDC_DELETE = 1029,
    IDC_MODIFY = 1135,
    IDC_CLEAR = 1132,
  };
  static constexpr int KPromptRadios = 5;
  // The commands of the menu of 添加项目 on the instrument page.
  static constexpr int KAddMerch = 1, KAddArbitrage = 2;
  // Radio index to prompt type, and back (a type outside 1 to 4 shows index 0).
  static int PromptTypeOfIndex(int index);
  static int IndexOfPromptType(int type);

  // hub: null takes the application document's.
  explicit CDlgAlarmSetting(CWnd* pParent = nullptr, CViewData* pViewData = nullptr);
  ~CDlgAlarmSetting() override;

  void SetAlarmCenter(CAlarmCenter* center);
  void OnRealtimePriceUpdate(const CRealtimePrice* price, int serial, int commId) override;

  void FillMerchList();
  void FillFormularList();
  // 0 the instrument list, 1 the formula list, any other value both.
  void RefreshLists(int page);
  void ShowPage(int page);

  void OnAdd();
  void OnDelete();
  void OnModify();
  void OnClear();
  void OnPromptRadio(int index);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnOK() override {}

  CListCtrl& GetMerchList() { return m_ListMerch; }
  CListCtrl& GetFormulaList() { return m_ListFormula; }
  CButton& GetPageRadio(int page) { return m_RadioPage[page]; }
  CButton& GetPromptRadio(int index) { return m_RadioPrompt[index]; }
  CButton& GetButton(int id);
  int GetPage() const { return m_iPage; }

private:
  // The list's selected item, or -1 after the warning box.
  int SelectedItem(CListCtrl& list, const wchar_t* key, const wchar_t* text);
  // The formula of the selected row of the formula list (its item in item), or null after the warning box.
  std::shared_ptr<CFormularContent> SelectedFormula(int& item);
  void SelectItem(CListCtrl& list, int item);
  void Save();
  // What 添加项目 adds on the instrument page: an instrument alarm or, when there are models, the choice of
  // an arbitrage model's (0: nothing chosen).
  int ChooseAddKind();
  void AddMerchAlarm();
  void AddArbitrageAlarm();

  CListCtrl m_ListMerch;
  CListCtrl m_ListFormula;
  int m_iPage = 0;
  int m_iPrompt = 3;
  CAlarmCenter* m_pAlarmCenter = nullptr;  // not owned
  CViewData* m_pViewData = nullptr;        // not owned
  // What the rows show: instrument rows, then arbitrage rows as copies of their models.
  std::vector<CMerch*> m_aMerchRows;
  std::vector<T_Arbitrage> m_aArbitrageRows;
  std::vector<std::shared_ptr<CFormularContent>> m_aFormulaRows;

  CButton m_RadioPage[3];
  CButton m_RadioPrompt[KPromptRadios];
  CButton m_BtnAdd;
  CButton m_BtnDelete;
  CButton m_BtnModify;
  CButton m_BtnClear;
};
