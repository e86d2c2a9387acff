#pragma once
// CDlgConnectSet: the network settings "通讯设置" that the main frame opens after login (command 35145): the
// network configuration dialog (CDlgManualSet: the shared authentication servers and the proxy with its test)
// preloaded with the proxy the account keeps in its "proxy_info.xml". The account is the one whose folders
// the session uses (the document's); what it saves takes effect at the next start, which the caller tells
// the user after IDOK.
//
// UI thread only.

#include "platform/core/String.h"
#include "ui/DlgManualSet.h"

class CDlgConnectSet : public CDlgManualSet
{
public:
  // An account that names no saved proxy opens with no proxy in use.
  explicit CDlgConnectSet(const CString& StrAccount, CWnd* pParent = nullptr);

  BOOL OnInitDialog() override;

  const CString& GetAccount() const { return m_StrAccount; }

private:
  CString m_StrAccount;
};
