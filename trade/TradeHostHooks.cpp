/*
 * Connects the trading window to the running application through a table of callable hooks. The
 * default hooks look up the document, dialog, hub or window they need when called, so they cope
 * with its absence and follow later changes. One shared table is built on first use;
 * SetTradeHostHooks replaces its contents whole, and a reference from GetTradeHostHooks shows the
 * replacement too.
 */
#include "trade/TradeHostHooks.h"

#include "app/MainFrame.h"
#include "app/TavrinApp.h"
#include "app/TavrinDoc.h"
#include "hub/ViewData.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewBase.h"
#include "ioview/MPIChildFrame.h"
#include "libs/passgate/ServiceDispose.h"
#include "platform/gui/SystemInfo.h"
#include "ui/DlgLogIn.h"

namespace {

CDlgLogIn* LoginDialog()
{
  CTavrinDoc* doc = GetAppDocument();
  return doc ? doc->m_pDlgLogin : nullptr;
}

CViewData* Hub()
{
  CTavrinDoc* doc = GetAppDocument();
  return doc ? doc->m_pViewData : nullptr;
}

// The program's own binding: the quote login dialog and the hub through the application's document.
T_TradeHostHooks AppHooks()
{
  T_TradeHostHooks hooks;
  hooks.ShowLoginProgress = [](const CString& text) {
    if (CDlgLogIn* dlg = LoginDialog())
    {
      dlg->SetStatusTextProgress(text);
      dlg->StepProgress();
    }
  };
  hooks.ShowLoginStatus = [](const CString& text) {
    if (CDlgLogIn* dlg = LoginDialog())
      dlg->SetStatusText(text);
  };
  hooks.OnEmbeddedLoginFailed = [] {
    if (CViewData* hub = Hub())
      hub->m_eLoginState = CViewData::ELSLoginFail;
    if (CDlgLogIn* dlg = LoginDialog())
      dlg->UpdateControlsForState(CViewData::ELSLoginFail);
  };
  hooks.StartWebServiceLogin = [] {
    if (CViewData* hub = Hub())
      hub->CallWebService(1);
  };
  // Appends to out without clearing it, and leaves it untouched when there is no hub or service.
  hooks.GetTradeServers = [](std::vector<T_TradeServer>& out) {
    CViewData* hub = Hub();
    auth::iServiceDispose* services = hub ? hub->GetServiceDispose() : nullptr;
    if (!services)
      return;
    auth::_ServerInfo* list = nullptr;
    int count = 0;
    services->GetServerList(&list, &count);
    for (int i = 0; list && i < count; ++i)
    {
      if (list[i].TY != auth::EST_Trade)
        continue;
      T_TradeServer server;
      // The length is bounded because a name that fills its field may have no terminator; the
      // address gets the same treatment with 32.
      server.m_strName = CString(list[i].Na, (int)wcsnlen(list[i].Na, 64));
      server.m_strAddress = CString(list[i].IP, (int)wcsnlen(list[i].IP, 32));
      server.m_iPort = list[i].Port;
      // Types 1 and 2 pass through; a 3, for example, is stored as 0.
      server.m_iTradeType = (list[i].TDTY == 1 || list[i].TDTY == 2) ? list[i].TDTY : 0;
      out.push_back(server);
    }
    // The list goes back through the service's own FreeBuffer, after its texts have been copied
    // into out.
    if (list)
      services->FreeBuffer(list);
  };
  hooks.FindMerchByCode = [](const CString& code) -> CMerch* {
    CViewData* hub = Hub();
    CMerch* merch = nullptr;
    if (hub && hub->m_MerchManager.FindMerchByCode(code, merch))
      return merch;
    return nullptr;
  };
  hooks.RequestRestart = []() -> bool {
    CTavrinApp* app = AfxGetTavrinApp();
    if (!app)
      return false;
    // Set before the window is checked, so the flag stays set even when there is no window and the
    // result is false.
    app->m_bRestartAtExit = TRUE;
    CWnd* main = app->m_pMainWnd;
    if (!main || !main->GetSafeHwnd())
      return false;
    // Posted, not sent: the close is handled after this function returns, so the visibility read
    // next is the one before closing.
    main->PostMessage(WM_CLOSE);
    return main->IsWindowVisible() != FALSE;
  };
  hooks.GetViewData = []() -> CViewData* { return Hub(); };
  hooks.GetActiveViewMerch = [](bool requireFocus) -> CMerch* {
    auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    if (!frame)
      return nullptr;
    if (requireFocus)
    {
      CWnd* focus = CWnd::GetFocus();
      CFrameWnd* parentFrame = focus ? focus->GetParentFrame() : nullptr;
      // The frame around the focus must be the active MDI child and also a CMPIChildFrame; focus
      // in a toolbar of the main frame, for example, yields the main frame and fails.
      if (!parentFrame || parentFrame != frame->MDIGetActive() || !dynamic_cast<CMPIChildFrame*>(parentFrame))
        return nullptr;
    }
    CIoViewBase* view = frame->GetActiveIoView();
    return view ? view->GetMerch() : nullptr;
  };
  hooks.IsMainFrameMainWindow = [] { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()) != nullptr; };
  hooks.GetFaceColor = [](int item) -> COLORREF {
    CFaceScheme* scheme = CFaceScheme::Instance();
    return scheme ? scheme->GetSysColor(item) : GetSysColor(COLOR_WINDOWTEXT);
  };
  hooks.GetLoginPassword = [](CString& password) -> bool {
    CTavrinDoc* doc = GetAppDocument();
    if (!doc)
      return false;
    password = doc->m_StrUserPwd;
    return true;
  };
  return hooks;
}

T_TradeHostHooks& Hooks()
{
  static T_TradeHostHooks hooks = AppHooks();
  return hooks;
}

}  // namespace

void SetTradeHostHooks(T_TradeHostHooks hooks)
{
  Hooks() = std::move(hooks);
}

const T_TradeHostHooks& GetTradeHostHooks()
{
  return Hooks();
}

T_TradeHostHooks MakeAppTradeHostHooks()
{
  return AppHooks();
}
