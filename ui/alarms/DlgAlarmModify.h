#pragma once
// CDlgAlarmModify "预警条件": the conditions of one alarm: upper and lower break price, rise and fall
// percentage and, for a new instrument alarm, the cloud option (an existing alarm's cannot change). The
// settings dialog reads the record back after 确定; its other fields (seen flag, trend, K-lines) keep their
// values. When both entered prices are set, the upper must be above the lower.
//
// Runs on the UI thread.

#include "controls/DialogEx.h"
#include "features/alarms/AlarmNotify.h"
#include "platform/gui/Button.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Static.h"

class CMerch;

class CDlgAlarmModify : public CDialogEx
{
public:
  enum
  {
    IDD = 536,
    IDC_UP = 1442,
    IDC_DOWN = 1443,
    IDC_CHANGE = 1444,
    IDC_FALL = 1445,
    IDC_CLOUD = 1114,
    IDC_CLOUD_NOTE = 1520,
    IDC_GROUP = 1511,
  };

  explicit CDlgAlarmModify(CWnd* pParent = nullptr);
  ~CDlgAlarmModify() override;

  void SetCondition(const T_AlarmCondition& condition);
  void SetMerch(CMerch* pMerch) { m_pMerch = pMerch; }
  // The name the title carries when there is no instrument (an arbitrage model's).
  void SetTitleName(const CString& name) { m_StrTitleName = name; }
  void GetCondition(T_AlarmCondition& out) const { out = m_Condition; }

  // The check of 确定 on the entered values: empty when they pass, else the text shown.
  CString CheckValues() const;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

  CEdit& GetEdit(int i) { return m_Edit[i]; }  // 0 up, 1 down, 2 rise, 3 fall
  CButton& GetCloudCheck() { return m_CheckCloud; }

private:
  T_AlarmCondition m_Condition;
  int m_bModify = 0;
  CMerch* m_pMerch = nullptr;  // not owned: only for the title
  CString m_StrTitleName;
  int m_iCloud = 0;
  float m_fChange = 0;
  float m_fDown = 0;
  float m_fEtf = 0;
  float m_fUp = 0;

  CButton m_Group;
  CStatic m_Label[4];
  CStatic m_Note[4];
  CStatic m_Percent[2];
  CEdit m_Edit[4];
  CButton m_CheckCloud;
  CStatic m_CloudNote;
  CButton m_Ok;
  CButton m_Cancel;
};
