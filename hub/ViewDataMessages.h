#pragma once
// The data hub's private window messages. Library and timer threads post them to the hub's owner window
// (the login dialog while logging in, the main frame afterwards), whose handler hands them back to
// CViewData::OnHubMessage on the UI thread. A heap payload (a CString, a price detail) belongs to the
// receiver; one that cannot be delivered is freed by the poster or by the deleter CViewData registers.

#include "platform/gui/Messages.h"

enum E_ViewDataMessage : UINT
{
  UM_ViewData_StatusBarPrice = 0x501,       // to the main window: refresh the status bar's quotes
  UM_ViewData_GridHeaderChanged = 0x503,    // wParam kind
  UM_ViewData_TrimMemory = 0x508,           // timer 1
  UM_ViewData_RebuildPush = 0x509,          // timer 2
  UM_ViewData_CheckNewDay = 0x50a,          // timer 3
  UM_ViewData_ServiceConnected = 0x50b,     // wParam service id
  UM_ViewData_ServiceDisconnected = 0x50c,  // wParam service id
  UM_ViewData_ServiceNotice = 0x50d,        // wParam id
  UM_ViewData_Response = 0x50e,             // answers are waiting
  UM_ViewData_ServerConnected = 0x50f,      // wParam communication id
  UM_ViewData_ServerDisconnected = 0x510,   // wParam communication id
  UM_ViewData_CommTimeout = 0x511,          // wParam communication id, lParam kind
  UM_ViewData_KLineUpdate = 0x512,          // wParam CMerch*
  UM_ViewData_KLineBarUpdate = 0x513,       // wParam CMerch*
  UM_ViewData_TimeSalesUpdate = 0x514,      // wParam CMerch*
  UM_ViewData_PublicFileUpdate = 0x515,     // wParam CMerch*, lParam kind
  UM_ViewData_PriceUpdate = 0x516,          // wParam CMerch*
  UM_ViewData_PriceDetailUpdate = 0x517,    // wParam CMerch*, lParam heap CRealtimePrice (receiver frees)
  UM_ViewData_Level2Update = 0x518,         // wParam CMerch*
  UM_ViewData_TickUpdate = 0x519,           // wParam CMerch*
  UM_ViewData_F10List = 0x51a,
  UM_ViewData_F10Content = 0x51b,
  UM_ViewData_LandMine = 0x51c,
  UM_ViewData_CodeIndex = 0x51d,
  UM_ViewData_NewsList = 0x51e,
  UM_ViewData_NewsContent = 0x51f,
  UM_ViewData_NewsPush = 0x520,
  UM_ViewData_GeneralNormal = 0x521,        // wParam index CMerch* (may be null)
  UM_ViewData_GeneralFinance = 0x522,
  UM_ViewData_TrendIndex = 0x523,
  UM_ViewData_Auction = 0x524,
  UM_ViewData_MinuteBS = 0x525,
  UM_ViewData_AuthMarketsTaken = 0x526,     // sent to the login dialog: first or second pass done
  UM_ViewData_LoginFailure = 0x527,         // wParam heap CString (receiver frees), lParam code
  UM_ViewData_StatusText = 0x528,           // to the login dialog: wParam heap CString (receiver frees)
  UM_ViewData_AllMarketsReady = 0x529,
  UM_ViewData_Authenticated = 0x52a,
  UM_ViewData_OddLot = 0x52b,               // wParam CMerch* or 0
  UM_ViewData_LinkMerchs = 0x52c,
  UM_ViewData_FreeText = 0x52d,
  UM_ViewData_MerchSummary = 0x52e,
  UM_ViewData_AHConfig = 0x52f,
  UM_ViewData_SpreadTable = 0x530,          // wParam market id
  UM_ViewData_BrokerInOut = 0x531,
  UM_ViewData_BrokerBuySell = 0x532,        // wParam seat key
  UM_ViewData_PluginMerch = 0x533,
  UM_ViewData_BlockOverView = 0x534,
  UM_ViewData_BlockHLMerchs = 0x535,
  UM_ViewData_RecentMerch = 0x536,
  UM_ViewData_NewsResponse = 0x53d,
  UM_ViewData_NewsConnected = 0x53e,
  UM_ViewData_NewsDisconnected = 0x53f,
  UM_ViewData_ConnectWatchdog = 0x541,      // timer 5 reached its limit: the connect phase ends
  UM_ViewData_BlockListTimeout = 0x54b,     // timer 6
  UM_ViewData_NewsStalled = 0x54c,          // wParam the news link that stalled and is connected again
  UM_ViewData_LoginWatch = 0x54d,           // timer 7: the login looks whether its quote links answer
  UM_ViewData_Reauthenticated = 0x54e,      // the silent re-authentication after a kick-off succeeded
  // To the waiting password-change window: wParam heap CString error text (receiver frees) or lParam 1
  // for success.
  UM_ViewData_PasswordResult = 0x54f,

  UM_ViewData_First = 0x501,
  UM_ViewData_Last = 0x54f,
};
