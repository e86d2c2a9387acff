#pragma once
// "市场雷达设置" (CDlgMarketRadarSetting): the modal dialog that edits a copy of the market radar's settings on
// two tab pages, "雷达选项" (CDlgMarketRadarOption: conditions, thresholds, sound, list option) and "其它选项"
// (CDlgMarketRadarEtc: the scope and the custom instrument list). OK assembles the record from both pages.
//
// The options page shows the ratio thresholds × 100 and the huge amount ÷ 10,000 while the record holds
// them so (a flag tells which units the record holds). The custom list is one list of the process, shared by
// every opening; 清空 empties it like 删除, and the file follows when the settings are applied.
//
// Runs on the UI thread.

#include <memory>
#include <set>
#include <vector>

#include "controls/DialogEx.h"
#include "controls/TabWndCtrl.h"
#include "features/alarms/MarketRadarParameter.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/ListCtrl.h"
#include "platform/gui/PropertySheet.h"

class CButton;

class CDlgMarketRadarOption : public CPropertyPage
{
public:
  enum
  {
    IDD = 531,
    IDC_SOUND_BROWSE = 1129,
    IDC_SOUND_TEST = 1130,
    IDC_VOICE_NONE = 1260,
    IDC_VOICE_BEEP = 1261,
    IDC_VOICE_FILE = 1262,
    IDC_VOICE_PATH = 1437,
    IDC_SHOW_LIST = 1439,
    IDC_DEFAULTS = 1312,
    IDC_RISE_OVER = 1209,
    IDC_FALL_BELOW = 1210,
    IDC_SINGLE_STEP = 1211,
    IDC_HUGE_AMOUNT = 1212,
    IDC_BIG_VOL = 1213,
    IDC_RUN_MINUTES = 1435,
    IDC_RUN_COUNT = 1436,
  };
  CDlgMarketRadarOption();

  // The record as the page holds it: in storage units after a successful save.
  void SetParameter(const T_MarketRadarParameter& param);
  const T_MarketRadarParameter& GetParameter() const { return m_Param; }
  bool IsInDisplayUnits() const { return m_bDisplayUnits; }

  // The data exchange in the direction asked, then the condition bits and the sound kind from or to the
  // check boxes and radios, then the enabling. FALSE when a value did not read.
  BOOL ExchangeControls(BOOL save);
  void UpdateEnabling();
  void OnTestSound();
  void OnBrowseSound();
  void OnDefaults();

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
  T_MarketRadarParameter m_Param;
  bool m_bDisplayUnits = false;
  std::vector<std::unique_ptr<CWnd>> m_aControls;
};

class CDlgMarketRadarEtc : public CPropertyPage
{
public:
  enum
  {
    IDD = 532,
    IDC_RANGE_ALL = 1260,
    IDC_RANGE_MINE = 1261,
    IDC_RANGE_CUSTOM = 1262,
    IDC_LIST = 1048,
    IDC_ADD = 1129,
    IDC_DELETE = 1130,
    IDC_CLEAR = 1131,
  };
  // Fills the process's custom list from "MerchRange.dat" when it is empty (the last of repeated entries kept).
  CDlgMarketRadarEtc();

  void SetParameter(const T_MarketRadarParameter& param) { m_Param = param; }
  const T_MarketRadarParameter& GetParameter() const { return m_Param; }
  // The process's custom list.
  static CArray<CMerch*, CMerch*>& CustomList();
  // Whether the custom list was edited on the page since it opened.
  bool IsListEdited() const { return m_bListEdited; }

  void OnAdd();
  void OnDelete();
  void OnClear();
  void RefreshList();
  CListCtrl& GetList() { return m_List; }

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
  void UpdateEnabling();
  T_MarketRadarParameter m_Param;
  CImageList m_Images;  // the merchandise pictures of the list, 16 pixels each
  CListCtrl m_List;
  bool m_bListEdited = false;
  std::vector<std::unique_ptr<CWnd>> m_aControls;
};

class CDlgMarketRadarSetting : public CDialogEx
{
public:
  enum
  {
    IDD = 533,
    IDC_TABS = 1000,
  };
  explicit CDlgMarketRadarSetting(CWnd* pParent = nullptr);

  void SetParameter(const T_MarketRadarParameter& param);
  const T_MarketRadarParameter& GetParameter() const { return m_Param; }
  // Runs the dialog on param; on OK param takes the result (and an edited custom list is written) and the
  // answer is true.
  static bool Run(T_MarketRadarParameter& param, CWnd* pParent);

  CDlgMarketRadarOption& GetOptionPage() { return m_PageOption; }
  CDlgMarketRadarEtc& GetEtcPage() { return m_PageEtc; }
  CTabWndCtrl& GetTabs() { return m_Tabs; }

  BOOL OnInitDialog() override;
  void OnOK() override;

private:
  T_MarketRadarParameter m_Param;
  CDlgMarketRadarOption m_PageOption;
  CDlgMarketRadarEtc m_PageEtc;
  CTabWndCtrl m_Tabs;
  std::unique_ptr<CButton> m_pBtnOk;
  std::unique_ptr<CButton> m_pBtnCancel;
};
