#pragma once
// CDlgKick: tells the user that the server logged this terminal off because the account logged in
// elsewhere. "重新登录" ends it with IDOK (the caller re-authenticates and reconnects); "退出" and any
// other way of closing it end it with IDCANCEL (the caller closes the program).
//
// Runs on the UI thread.

#include <memory>
#include <vector>

#include "platform/gui/Dialog.h"

class CDlgKick : public CDialog
{
public:
  enum
  {
    IDD = 692,
    IDC_TEXT = 1252,
    IDC_RELOGIN = 1774,
    IDC_QUIT = 1775,
    IDC_ICON = 1776,
  };

  explicit CDlgKick(CWnd* pParent = nullptr);
  ~CDlgKick() override;

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;

  void OnRelogin();
  void OnQuit();

private:
  std::vector<std::unique_ptr<CWnd>> m_aControls;
};
