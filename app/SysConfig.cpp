/*
 * Lays the values of an XML settings file over defaults set in the constructor. Load needs APP and
 * a later ABOUTBOX and treats the rest as optional. The small helpers accept a null element and
 * then change nothing, so lookups are passed to them unchecked. The static readers parse the file
 * themselves and touch no CSysConfig object.
 */
#include "app/SysConfig.h"

#include <tinyxml.h>

#include <cstdlib>

#include "common/XmlEnvelope.h"
#include "platform/core/CodePage.h"

namespace {

// A text attribute replaces the default only when present and not empty.
void TakeText(const TiXmlElement* e, const char* name, CString& out)
{
  const char* v = e ? e->Attribute(name) : nullptr;
  if (v && *v) out = platform::Utf8ToWide(v);
}

// An int attribute is taken when present and not empty, with the usual decimal conversion (leading blanks,
// an optional sign, digits; anything else gives 0).
bool ReadInt(const TiXmlElement* e, const char* name, int& out)
{
  const char* v = e ? e->Attribute(name) : nullptr;
  if (!v || !*v) return false;
  out = std::atoi(v);
  return true;
}

// Drops ReadInt's answer: when the attribute is missing or empty, the value already in out stands.
void TakeInt(const TiXmlElement* e, const char* name, int& out) { ReadInt(e, name, out); }

void TakeElementText(const TiXmlElement* e, CString& out)
{
  // GetText gives text only when the element's first child is text; an element that begins with a
  // child element keeps the default.
  const char* v = e ? e->GetText() : nullptr;
  if (v && *v) out = platform::Utf8ToWide(v);
}

// The returned element belongs to doc, so the caller must keep doc alive while using it.
const TiXmlElement* LoadRoot(TiXmlDocument& doc, const CString& path)
{
  if (path.IsEmpty() || !LoadXmlFileW(doc, path, TIXML_ENCODING_UTF8)) return nullptr;
  return doc.RootElement();
}

}  // namespace

CSysConfig::CSysConfig()
  : m_iCfMenu(0), m_iPromptNet(0), m_iDefaultViewNum(3), m_StrDefUser(L"qlnx"), m_StrDefPwd(L"wemo"),
    m_StrWebServiceIp(DefaultWebServiceHost()), m_iWebServicePort(8081)
{
  m_StrWebServiceUrl = CString(L"http://") + DefaultWebServiceHost() + L":8081/AccHandle.aspx";
}

const wchar_t* CSysConfig::DefaultWebServiceHost() { return L"127.0.0.1"; }
const wchar_t* CSysConfig::DefaultFiveYearsReportUrl() { return L"http://127.0.0.1:8081/FiveYearsReport.aspx"; }

BOOL CSysConfig::Load(const CString& path)
{
  TiXmlDocument doc;
  const TiXmlElement* root = LoadRoot(doc, path);
  if (!root) return FALSE;

  const TiXmlElement* app = root->FirstChildElement("APP");
  const char* appName = app ? app->Attribute("appname") : nullptr;
  // Tested before anything is stored, so a file without an application name leaves the object
  // unchanged.
  if (!appName || !*appName) return FALSE;
  TakeText(app, "appname", m_StrAppName);
  TakeInt(app, "cfmenu", m_iCfMenu);
  TakeInt(app, "promptnet", m_iPromptNet);
  TakeText(app, "loginError", m_StrLoginError);

  // The search goes forward from APP only. When it fails, the APP values taken above remain.
  const TiXmlElement* about = app->NextSiblingElement("ABOUTBOX");
  if (!about) return FALSE;
  TakeText(about, "str1", m_StrAboutStr1);
  TakeText(about, "str2", m_StrAboutStr2);
  TakeText(about, "str3", m_StrAboutStr3);
  TakeText(about, "CopyRight", m_StrCopyRight);
  if (const TiXmlElement* disclaimer = about->FirstChildElement("Disclaimer"))
  {
    TakeText(disclaimer, "DisclaimerTitle", m_StrDisclaimerTitle);
    TakeElementText(disclaimer, m_StrDisclaimer);
  }

  // Whatever element follows ABOUTBOX carries the training page's address.
  TakeText(about->NextSiblingElement(), "add", m_StrTrainingUrl);
  // Searched independently of the line above: a LOGINPROMPT directly after ABOUTBOX serves both
  // lookups, "add" there and "prompt" here.
  TakeText(about->NextSiblingElement("LOGINPROMPT"), "prompt", m_StrLoginPrompt);

  TakeElementText(app->NextSiblingElement("WELCOMEWORD"), m_StrWelcomeWord);
  int views = 0;
  // Read into a local first, so that a bad count cannot replace the default: "0" leaves 3 in
  // place, "4" gives 4.
  if (ReadInt(app->NextSiblingElement("IOVIEWBASE"), "DefualtNum", views) && views > 0) m_iDefaultViewNum = views;
  TakeElementText(app->NextSiblingElement("HOTBLOCKCFM"), m_StrHotBlockCfm);

  // From here the elements are looked up from the root, so their place relative to APP does not
  // matter.
  TakeText(root->FirstChildElement("LOADHELP"), "load_url", m_StrLoadHelpUrl);
  const TiXmlElement* custom = root->FirstChildElement("CustomCfg");
  TakeText(custom, "defuser", m_StrDefUser);
  TakeText(custom, "defpwd", m_StrDefPwd);
  const TiXmlElement* web = root->FirstChildElement("WebService");
  TakeText(web, "Ip", m_StrWebServiceIp);
  TakeInt(web, "Port", m_iWebServicePort);
  // Ip, Port and Url are taken separately. A file that sets only Ip leaves the whole default Url
  // as it was.
  TakeText(web, "Url", m_StrWebServiceUrl);
  return TRUE;
}

int CSysConfig::ReadWndSizeOn(const CString& path)
{
  TiXmlDocument doc;
  const TiXmlElement* root = LoadRoot(doc, path);
  int on = 0;
  if (root) TakeInt(root->FirstChildElement("WNDSIZE"), "on", on);
  return on;
}

CString CSysConfig::ReadFiveYearsReportUrl(const CString& path)
{
  TiXmlDocument doc;
  const TiXmlElement* root = LoadRoot(doc, path);
  const TiXmlElement* e = root ? root->FirstChildElement("FIVEYEARSREPORT") : nullptr;
  if (!e) return DefaultFiveYearsReportUrl();
  const char* v = e->Attribute("report_url");
  // An element that is present wins over the built-in address even when its attribute is empty.
  return v ? platform::Utf8ToWide(v) : CString();
}
