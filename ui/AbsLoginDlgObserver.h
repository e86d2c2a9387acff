#pragma once
// CAbsLoginDlgObserver: what the login dialog asks of the application's document while it opens. OnLogin
// builds the engine chain (authentication client, link managers, offline store, data hub) with the login
// dialog's window as the hub's owner window; TRUE on success. Without engines the dialog stays open but
// starts no authentication.
//
// Called on the UI thread, from the login dialog's OnInitDialog.

#include "platform/core/WinTypes.h"

class CAbsLoginDlgObserver
{
public:
  virtual ~CAbsLoginDlgObserver() = default;
  virtual BOOL OnLogin() = 0;
};
