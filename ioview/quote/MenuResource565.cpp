// Menu 565, the popup of the single-merchandise quote pages ("个股报价"): the split sub-menu, delete, copy
// and paste, zoom, find, style, print and the broker-name switch, whose commands the main frame handles.
// Registered once per process, and not at all when another part of the program registered it already.

#include "common/MenuResources.h"
#include "controls/menu/MenuIconTable.h"
#include "controls/menu/NewMenu.h"
#include "ioview/quote/QuotePageShared.h"
#include "platform/gui/Menu.h"

void AppendQuoteMenuHead(CMenu& popup)
{
  CMenu split;
  split.CreatePopupMenu();
  split.AppendMenu(MF_STRING, 34008, L"水平(上)");
  split.AppendMenu(MF_STRING, 34009, L"水平(下)");
  split.AppendMenu(MF_STRING, 34010, L"垂直(左)");
  split.AppendMenu(MF_STRING, 34011, L"垂直(右)");
  popup.AppendMenu(MF_POPUP, (UINT_PTR)split.m_hMenu, L"切割(&S)");
  popup.AppendMenu(MF_STRING, 34013, L"删除(&D)");
  popup.AppendMenu(MF_SEPARATOR, 0, L"");
  popup.AppendMenu(MF_STRING, 46969, L"复制(&C)\tCtrl+C");
  popup.AppendMenu(MF_STRING, 46988, L"贴上(&P)\tCtrl+V");
  popup.AppendMenu(MF_SEPARATOR, 0, L"");
  popup.AppendMenu(MF_STRING, 34005, L"放大(&Z)\tF7");
  popup.AppendMenu(MF_SEPARATOR, 0, L"");
  popup.AppendMenu(MF_STRING, 34015, L"寻找(&F)\tCtrl+F");
}

void RegisterMenuResource565()
{
  CMenu probe;
  if (LoadMenuResource(L"565", probe)) {
    probe.DestroyMenu();
    return;
  }
  RegisterMenuResource(L"565", [](CMenu& menu) {
    menu.CreateMenu();
    CMenu popup;
    popup.CreatePopupMenu();
    AppendQuoteMenuHead(popup);
    popup.AppendMenu(MF_STRING, 32780, L"风格设置(&O)\tAlt+O");
    popup.AppendMenu(MF_STRING, 46962, L"打印(&P)\tCtrl+P");
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    popup.AppendMenu(MF_STRING, KQuoteCmdShowBrokerNames, L"显示经纪名称(&K)");
    menu.AppendMenu(MF_POPUP, (UINT_PTR)popup.m_hMenu, L"个股报价");
  });
}

void TrackQuoteMenu(CWnd* pOwner, CPoint ptScreen, const std::function<void(CMenu&)>& adjust)
{
  RegisterMenuResource565();
  CNewMenu menu;
  if (!menu.LoadMenu(L"565")) return;
  menu.LoadToolBar(kMenuIconTable);
  if (CMenu* popup = menu.GetSubMenu(0)) {
    adjust(*popup);
    if (pOwner) popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_VERTICAL, ptScreen.x, ptScreen.y, pOwner);
  }
  menu.DestroyMenu();
}

void CheckBrokerNamesItem(CMenu& popup, BOOL bShowBrokerNumbers)
{
  if (popup.GetMenuState(KQuoteCmdShowBrokerNames, MF_BYCOMMAND) != (UINT)-1)
    popup.CheckMenuItem(KQuoteCmdShowBrokerNames, MF_BYCOMMAND | (bShowBrokerNumbers ? MF_UNCHECKED : MF_CHECKED));
}
