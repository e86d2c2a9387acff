#pragma once
// A live session for view tests: a data folder of its own, marketsim on loopback, the application's configuration
// pointed at it, and a document logged in as the demo user with the user's schemes loaded. When it goes, the
// engines are released and the application's document, configuration, message-box hook and user-block store
// are put back.
//
// Threads: the GUI thread only.

#include <functional>
#include <string>

#include "app/TavrinApp.h"
#include "app/TavrinDoc.h"
#include "hub/ViewData.h"
#include "platform/gui/MessageBox.h"
#include "tests/app/AppTestFolder.h"
#include "tests/app/LoginStandIn.h"
#include "tests/app/MarketsimLogin.h"
#include "tests/common/EmptyUserBlocks.h"

class CLiveLoginSession
{
public:
  // With withWebServer marketsim serves its web pages too (PortOf("web")).
  CLiveLoginSession(const std::string& folderName, unsigned lastOctetBase, bool withWebServer = false)
      : m_Folder(folderName), m_Marketsim(lastOctetBase, withWebServer)
  {
  }
  ~CLiveLoginSession()
  {
    CTavrinApp& app = theApp;
    if (app.m_pDocument == &m_Doc)
    {
      m_Doc.ReleaseEngines();
      app.m_pDocument = nullptr;
    }
    // The demo user's groups go with the session: a later test of the program starts as before any login.
    EmptyProcessUserBlocks(m_Folder.Path() / "no_user_groups.xml");
    if (m_bConfigSaved) app.m_SysConfig = m_SavedConfig;
    platform::SetMessageBoxHook(nullptr);
  }
  CLiveLoginSession(const CLiveLoginSession&) = delete;
  CLiveLoginSession& operator=(const CLiveLoginSession&) = delete;

  // Empty on success, else what went wrong. Questions the program asks meanwhile are answered no.
  std::string Start()
  {
    platform::SetMessageBoxHook([](const platform::MessageBoxRequest&) { return IDNO; });
    std::string error;
    if (!m_Marketsim.Start(error)) return error;
    m_Marketsim.WriteSysConfig(8081);
    if (m_BeforeLogin) m_BeforeLogin(m_Marketsim);
    CTavrinApp& app = theApp;
    m_SavedConfig = app.m_SysConfig;
    m_bConfigSaved = true;
    if (!app.LoadSystemConfig()) return "the system configuration did not load";
    app.m_pDocument = &m_Doc;
    if (!m_Doc.OnLogin()) return "the document did not start its engines";
    error = m_Login.LoginDemo(m_Doc, m_Marketsim.Host(), m_Marketsim.Sim().PortOf("auth"));
    if (!error.empty()) return error;
    m_Doc.InitUserSchemes();
    return {};
  }

  // Runs once marketsim listens, before the login (to put files into the data folder from its catalogue).
  void SetBeforeLogin(std::function<void(CMarketsimLogin&)> before) { m_BeforeLogin = std::move(before); }

  CTavrinDoc& Doc() { return m_Doc; }
  CViewData* Hub() { return m_Doc.m_pViewData; }
  CMarketsimLogin& Marketsim() { return m_Marketsim; }

private:
  CAppTestFolder m_Folder;
  CMarketsimLogin m_Marketsim;
  CTavrinDoc m_Doc;
  CLoginStandIn m_Login;
  CSysConfig m_SavedConfig;
  bool m_bConfigSaved = false;
  std::function<void(CMarketsimLogin&)> m_BeforeLogin;
};
