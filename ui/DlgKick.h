#pragma once
// CDlgKick: tells the user that the server logged this terminal off because the account logged in
// elsewhere. "重新登录" ends it with IDOK (the caller re-authenticates and reconnects); "退出" and any
// other way of closing it end it with IDCANCEL (the caller closes the program).
//
// Runs on the UI thread.

#include "platform/gui/Bitmap.h"
#include "platform/gui/Button.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Static.h"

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
  CStatic m_icon;
  CStatic m_text;
  CButton m_relogin;
  CButton m_quit;
  CBitmap m_warning;
};
