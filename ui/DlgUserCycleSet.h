#pragma once
// CDlgUserCycleSet "自定义周期设置": asks the N of the user periods, kind 7 "多分钟" (1 .. 720 minutes) or kind 8
// "多日线" (1 .. 364 days). OK with a new N in range hands (kind, N) to the owner's SetUserCycle and closes with
// IDOK; the same N closes with IDOK and nothing applied; an N out of range is refused with a message naming the
// range and the dialog stays open. There is no Cancel button: Esc and the close box cancel.
//
// Runs on the UI thread.

#include "controls/DialogEx.h"
#include "platform/gui/Button.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Static.h"

class IUserCycleOwner;

class CDlgUserCycleSet : public CDialogEx
{
public:
  enum
  {
    IDD = 410,
    IDC_VALUE = 1209,
    IDC_LABEL = 1294,
    IDC_RANGE = 1295,
    IDC_OK_BUTTON = 1478,
  };

  explicit CDlgUserCycleSet(CWnd* pParent = nullptr);
  ~CDlgUserCycleSet() override;

  void SetOwner(IUserCycleOwner* pOwner) { m_pOwner = pOwner; }
  void SetCycle(int iKind, int iValue);
  // The accepted range of a kind (false for a kind without one).
  static bool GetCycleRange(int iKind, int& iMin, int& iMax);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  int m_iKind = 0;
  int m_iValue = 0;
  CString m_StrLabel;
  CString m_StrRange;
  // Whether the last OK handed a value to the owner.
  bool m_bApplied = false;

  CEdit m_Edit;

private:
  IUserCycleOwner* m_pOwner = nullptr;
  CStatic m_Label;
  CStatic m_Range;
  CButton m_Ok;
};

// Runs the dialog over the main window for an owner: IDOK or IDCANCEL.
int RunUserCycleDialog(IUserCycleOwner* pOwner, int iKind, int iValue);
