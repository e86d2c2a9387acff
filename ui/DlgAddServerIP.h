#pragma once
// CDlgAddServerIP: the small modal dialog "添加服务器IP" (modify mode: "修改服务IP") in which the user enters
// or changes one authentication server (name, address, port) of the network configuration dialog. In add
// mode it refuses an address (compared without regard to case) and port pair that the list already holds.
// Messages are captioned with the application's name. The caller fills m_StrName, m_StrAddress and m_iPort before DoModal when modifying and reads them after IDOK.
//
// Runs on the UI thread.

#include "platform/core/Array.h"
#include "controls/DialogEx.h"
#include "platform/gui/Button.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Static.h"
#include "ui/LoginFiles.h"

class CDlgAddServerIP : public CDialogEx
{
public:
  enum { IDD = 667 };
  enum { IDC_NAME = 1693, IDC_PORT = 1123, IDC_ADDRESS = 1698, IDC_TYPE = 1699 };

  explicit CDlgAddServerIP(CWnd* pParent = nullptr);
  ~CDlgAddServerIP() override;

  void SetHostList(CArray<T_HostInfo_Status, T_HostInfo_Status&>* list) { m_pHostList = list; }
  void SetModifyMode(int modify) { m_bModifyMode = modify; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* pDX) override;

  // The check of OnOK without the dialog: empty text when the values are accepted, else the message.
  CString Validate() const;

  CString m_StrName;
  CString m_StrAddress;
  int m_iPort = 8005;
  CString m_StrType;

private:
  CArray<T_HostInfo_Status, T_HostInfo_Status&>* m_pHostList = nullptr;
  int m_bModifyMode = 0;
  // Name, address, port and the hidden type.
  CStatic m_aLabels[4];
  CEdit m_aEdits[4];
  CButton m_Ok;
  CButton m_Cancel;
};
