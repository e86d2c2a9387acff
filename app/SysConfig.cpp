#include "app/SysConfig.h"

CSysConfig::CSysConfig()
  : m_iCfMenu(0), m_iPromptNet(0), m_iDefaultViewNum(3), m_StrDefUser(L"qlnx"), m_StrDefPwd(L"wemo"),
    m_StrWebServiceIp(DefaultWebServiceHost()), m_iWebServicePort(8081)
{
  m_StrWebServiceUrl = CString(L"http://") + DefaultWebServiceHost() + L":8081/AccHandle.aspx";
}
const wchar_t* CSysConfig::DefaultWebServiceHost() { return L"127.0.0.1"; }
const wchar_t* CSysConfig::DefaultFiveYearsReportUrl() { return L""; }
BOOL CSysConfig::Load(const CString&) { return FALSE; }
int CSysConfig::ReadWndSizeOn(const CString&) { return 0; }
CString CSysConfig::ReadFiveYearsReportUrl(const CString&) { return DefaultFiveYearsReportUrl(); }
