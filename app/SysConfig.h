#pragma once
// CSysConfig: the installation's fixed settings from "config/sys_config.xml" (UTF-8 XML, read, never
// written): the application name, the About box and disclaimer texts, a few switches, help and training
// addresses, the default account with which the login authenticates and the web-service address.
//
// The application object holds one CSysConfig and fills it once at start-up (CTavrinApp::LoadSystemConfig);
// consumers read it through the application object. The main frame reads WNDSIZE and FIVEYEARSREPORT
// itself whenever it needs them (ReadWndSizeOn, ReadFiveYearsReportUrl), loading the file each time.
//
// The default account's password (defpwd) is a secret: it is never logged or shown.
//
// Runs on the UI thread.

#include "platform/core/String.h"

class CSysConfig
{
public:
  CSysConfig();

  // Reads the file into the members. TRUE when the file was read up to its end; FALSE when it stopped
  // early (missing or broken file, no document element, no APP or an empty appname, no ABOUTBOX after
  // APP): what was taken before the stop stays, the rest keeps its defaults.
  BOOL Load(const CString& path);

  // WNDSIZE on of the file (0 when the file or the element is missing).
  static int ReadWndSizeOn(const CString& path);
  // FIVEYEARSREPORT report_url of the file: the built-in default when the file or the element is missing,
  // the attribute (empty when missing) when the element exists.
  static CString ReadFiveYearsReportUrl(const CString& path);

  // Built-in defaults (settings: the file replaces them).
  static const wchar_t* DefaultWebServiceHost();
  static const wchar_t* DefaultFiveYearsReportUrl();

  CString m_StrAppName;          // APP appname (required, non-empty)
  int m_iCfMenu;                 // APP cfmenu
  int m_iPromptNet;              // APP promptnet
  CString m_StrLoginError;       // APP loginError
  CString m_StrAboutStr1;        // ABOUTBOX str1
  CString m_StrAboutStr2;        // ABOUTBOX str2
  CString m_StrAboutStr3;        // ABOUTBOX str3
  CString m_StrCopyRight;        // ABOUTBOX CopyRight
  CString m_StrDisclaimerTitle;  // ABOUTBOX/Disclaimer DisclaimerTitle
  CString m_StrDisclaimer;       // ABOUTBOX/Disclaimer text
  CString m_StrTrainingUrl;      // add of the element right after ABOUTBOX
  CString m_StrLoginPrompt;      // LOGINPROMPT prompt
  CString m_StrWelcomeWord;      // WELCOMEWORD text
  int m_iDefaultViewNum;         // IOVIEWBASE DefualtNum (taken only above 0)
  CString m_StrHotBlockCfm;      // HOTBLOCKCFM text
  CString m_StrLoadHelpUrl;      // LOADHELP load_url
  CString m_StrDefUser;          // CustomCfg defuser
  CString m_StrDefPwd;           // CustomCfg defpwd (secret)
  CString m_StrWebServiceIp;     // WebService Ip
  int m_iWebServicePort;         // WebService Port
  CString m_StrWebServiceUrl;    // WebService Url
};
