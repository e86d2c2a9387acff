#pragma once
// T_TradeHostHooks: what the trading window needs of the program around it (the quote login dialog, the
// data hub, the application). By default they go to the application's document (MakeAppTradeHostHooks);
// tests install their own with SetTradeHostHooks. An empty function is skipped.
//
// UI thread only.

#include <functional>
#include <vector>

#include "platform/core/String.h"

class CMerch;
class CViewData;

// A trade server offered by the trading login dialog (from the authentication reply's server list).
struct T_TradeServer
{
  CString m_strName;
  CString m_strAddress;
  int m_iPort = 0;
  int m_iTradeType = 0;  // 1 or 2, else 0
};

struct T_TradeHostHooks
{
  // The quote login dialog's status line: a progress text (SetStatusTextProgress, then StepProgress) and
  // a plain text (SetStatusText).
  std::function<void(const CString& text)> ShowLoginProgress;
  std::function<void(const CString& text)> ShowLoginStatus;
  // A login started by the quote login dialog failed: the hub's login state becomes 6 (failed) and the
  // dialog updates its controls for that state, so the user can try again there.
  std::function<void()> OnEmbeddedLoginFailed;
  // The trading login and its first queries are done: the hub starts the web-service step (kind 1).
  std::function<void()> StartWebServiceLogin;
  // The trade servers (type 1) of the authentication reply, in reply order.
  std::function<void(std::vector<T_TradeServer>& out)> GetTradeServers;
  // The merchandise of a stock code (without market suffix) in the hub's model; null when none.
  std::function<CMerch*(const CString& code)> FindMerchByCode;
  // The trading session ended inside the running program: set the restart-on-exit flag and post WM_CLOSE
  // to the main window. Returns whether the main window is visible.
  std::function<bool()> RequestRestart;

  // What the order entry form asks of the program:
  // the data hub (null when there is none);
  std::function<CViewData*()> GetViewData;
  // the merchandise of the main frame's active business view; with requireFocus only while the window with
  // the focus lies in the main frame's active page (a child frame of the page area); null otherwise;
  std::function<CMerch*(bool requireFocus)> GetActiveViewMerch;
  // whether the main window is the main frame;
  std::function<bool()> IsMainFrameMainWindow;
  // the face scheme's colour of an item (8 rise, 9 keep, 10 fall).
  std::function<COLORREF(int item)> GetFaceColor;

  // What the password page asks: the password the user typed in the program's login dialog; false when
  // there is no document. A secret: the caller wipes its copy after the comparison.
  std::function<bool(CString& password)> GetLoginPassword;
};

void SetTradeHostHooks(T_TradeHostHooks hooks);
// The program's binding: the document's login dialog and hub, the application's restart flag and main window.
T_TradeHostHooks MakeAppTradeHostHooks();
const T_TradeHostHooks& GetTradeHostHooks();
