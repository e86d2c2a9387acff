#include "ui/DlgConnectSet.h"

#include "common/Language.h"
#include "ui/LoginFiles.h"

CDlgConnectSet::CDlgConnectSet(const CString& StrAccount, CWnd* pParent)
    : CDlgManualSet(pParent), m_StrAccount(StrAccount)
{
}

BOOL CDlgConnectSet::OnInitDialog()
{
  // The proxy file is read where it will be written, unless a caller named another path.
  if (GetProxyInfoPath().IsEmpty()) SetProxyInfoPath(CLoginFiles::GetProxyInfoPath(m_StrAccount));
  T_ProxySettings proxy;
  int useProxy = 0;
  CLoginFiles::ReadProxyInfo(GetProxyInfoPath(), proxy, useProxy);
  SetProxyInfo(proxy);
  SetLoginInfo(m_StrAccount, useProxy);
  const BOOL result = CDlgManualSet::OnInitDialog();
  SetWindowText(CLanguage::Instance()->GetText(L"DlgConnectSet_title", L"通讯设置"));
  return result;
}
