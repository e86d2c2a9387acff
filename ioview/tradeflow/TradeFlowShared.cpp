#include "ioview/tradeflow/TradeFlowShared.h"

#include "common/Language.h"
#include "common/MenuResources.h"
#include "common/UtilTool.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/TavrinView.h"
#include "model/Merch.h"
#include "model/MmiCommQuote.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/Menu.h"

namespace tradeflow {

CString Text(const wchar_t* key, const wchar_t* text) { return CLanguage::Instance()->GetText(key, text); }

CWnd* FindPageMainView(const CWnd* pView)
{
  for (CWnd* parent = pView ? pView->GetParent() : nullptr; parent; parent = parent->GetParent())
    if (auto* main = dynamic_cast<CTavrinView*>(parent)) return main;
  return nullptr;
}

BOOL ToggleMaximizeOwnMainView(const CWnd* pView)
{
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  CWnd* main = FindPageMainView(pView);
  if (!frame || !main) return FALSE;
  frame->ToggleMaximizeView(main);
  return TRUE;
}

void SetPageTitle(CIoViewBase* pView)
{
  const T_IoViewObject* record = CIoViewManager::GetIoViewObject(pView);
  if (!record) return;
  CString title = record->m_StrLongName;
  if (CMerch* merch = pView->GetMerch()) title += L" " + CUtilTool::GetMerchName(merch, 0);
  if (CMPIChildFrame* page = CMPIChildFrame::FindPageOf(pView)) page->SetChildFrameTitle(title, FALSE);
}

CSize MeasureText(CIoViewBase* pView, int iFont, const CString& StrText)
{
  if (!pView || !pView->GetSafeHwnd()) return CSize(0, 0);
  CClientDC dc(pView);
  CFont* old = dc.SelectObject(pView->GetIoViewFontObject(iFont));
  const CSize size = dc.GetTextExtent(StrText);
  dc.SelectObject(old);
  return size;
}

void SetRedraw(CWnd* pView, CWnd* pGrid, BOOL bRedraw)
{
  for (CWnd* wnd : {pView, pGrid})
    if (wnd && wnd->GetSafeHwnd()) wnd->SendMessage(WM_SETREDRAW, bRedraw, 0);
}

void SendReferenceRequests(CIoViewBase* pView, CMerch* pMerch, CGmtTime tLastClose)
{
  CMmiReqMerchKLine kline;
  kline.m_iMarketId = pMerch->m_iMarketId;
  kline.m_StrCode = pMerch->m_StrCode;
  kline.m_eKLineTypeBase = EKTBDay;
  kline.m_eReqType = ERTCountBefore;
  kline.m_TimeStart = tLastClose;
  TruncateToDay(kline.m_TimeStart);
  kline.m_iCount = 2;
  pView->DoRequestViewData(kline);
  CMmiReqRealtimePrice price;
  price.m_iMarketId = pMerch->m_iMarketId;
  price.m_StrCode = pMerch->m_StrCode;
  pView->DoRequestViewData(price);
}

void SendRealtimeTickRequest(CIoViewBase* pView, CMerch* pMerch)
{
  CMmiReqRealtimeTick tick;
  tick.m_iMarketId = pMerch->m_iMarketId;
  tick.m_StrCode = pMerch->m_StrCode;
  pView->DoRequestViewData(tick);
}

CString MakeViewXml(CIoViewBase* pView)
{
  return pView->BeginXmlElement() + pView->SaveColorsToXml() + pView->SaveFontsToXml() + L">\n</IoView>\n";
}

}  // namespace tradeflow

void RegisterMenuResource563()
{
  CMenu probe;
  if (LoadMenuResource(L"563", probe)) {
    probe.DestroyMenu();
    return;
  }
  RegisterMenuResource(L"563", [](CMenu& menu) {
    menu.CreateMenu();
    CMenu popup;
    popup.CreatePopupMenu();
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
    popup.AppendMenu(MF_STRING, 34005, L"放大(&Z)\tCtrl+Z");
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    popup.AppendMenu(MF_STRING, 34015, L"寻找(&F)\tCtrl+F");
    CMenu marks;
    marks.CreatePopupMenu();
    marks.AppendMenu(MF_STRING, 46012, L"取消标记");
    marks.AppendMenu(MF_SEPARATOR, 0, L"");
    marks.AppendMenu(MF_STRING, 46013, L"标记文字    CTRL+Q");
    static const wchar_t* const kMarkItems[] = {L"标记①", L"标记②", L"标记③", L"标记④", L"标记⑤", L"标记⑥"};
    for (int i = 0; i < 6; ++i) marks.AppendMenu(MF_STRING, 46014 + i, kMarkItems[i]);
    marks.AppendMenu(MF_SEPARATOR, 0, L"");
    marks.AppendMenu(MF_STRING, 46020, L"标记管理");
    popup.AppendMenu(MF_POPUP, (UINT_PTR)marks.m_hMenu, L"标记当前商品");
    popup.AppendMenu(MF_STRING, 32780, L"风格设置(&O)\tAlt+O");
    menu.AppendMenu(MF_POPUP, (UINT_PTR)popup.m_hMenu, L"分笔成交");
  });
}
