/*
 * Supplies the trade views with helpers for texts, zooming, measuring, redraw switching, data
 * requests and scroll bars, and registers their popup menu. The helpers keep no state of their own
 * and work on the windows and merchandise passed in. Requests are filled from the merchandise's
 * market id and code and go out through the view.
 */
#include "ioview/tradeflow/TradeFlowShared.h"

#include "common/Language.h"
#include "common/MenuResources.h"
#include "controls/XScrollBar.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/TavrinView.h"
#include "ioview/quote/QuotePageShared.h"
#include "model/Merch.h"
#include "model/MmiCommQuote.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/Menu.h"

namespace tradeflow {

CString Text(const wchar_t* key, const wchar_t* text) { return CLanguage::Instance()->GetText(key, text); }

CWnd* FindPageMainView(const CWnd* pView)
{
  // Starts at the parent, so the view itself is never the result, and a null view ends the loop at
  // once.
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

CSize MeasureText(CIoViewBase* pView, int iFont, const CString& StrText)
{
  // Without a window there is no device context to measure with, so the extent is zero.
  if (!pView || !pView->GetSafeHwnd()) return CSize(0, 0);
  CClientDC dc(pView);
  CFont* old = dc.SelectObject(pView->GetIoViewFontObject(iFont));
  const CSize size = dc.GetTextExtent(StrText);
  // The view's font must be out of the context before the context is destroyed at the end of the
  // function.
  dc.SelectObject(old);
  return size;
}

void SetRedraw(CWnd* pView, CWnd* pGrid, BOOL bRedraw)
{
  // Either window may be null or not yet created, for example when a view is locked before its
  // grid exists.
  for (CWnd* wnd : {pView, pGrid})
    if (wnd && wnd->GetSafeHwnd()) wnd->SendMessage(WM_SETREDRAW, bRedraw, 0);
}

// pMerch is dereferenced without a test, so callers must pass a merchandise.
void SendReferenceRequests(CIoViewBase* pView, CMerch* pMerch, CGmtTime tLastClose)
{
  CMmiReqMerchKLine kline;
  kline.m_iMarketId = pMerch->m_iMarketId;
  kline.m_StrCode = pMerch->m_StrCode;
  kline.m_eKLineTypeBase = EKTBDay;
  kline.m_eReqType = ERTCountBefore;
  kline.m_TimeStart = tLastClose;
  // Day bars are asked for by date, so the time of day is cut off: a last close of 15:00 becomes
  // 00:00 of that day, and two bars are counted back from there.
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

void CreateScrollBars(CWnd* pView, CXScrollBar& vert, CXScrollBar& horz)
{
  vert.Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY | XSB_VERT, pView, CRect(0, 0, 0, 0), 10203);
  vert.SetScrollRange(0, 10, TRUE);
  horz.Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, pView, CRect(0, 0, 0, 0), 10204);
  horz.SetScrollRange(0, 0, TRUE);
  // Hidden after creation, so the control exists for code that expects a horizontal bar.
  horz.ShowWindow(SW_HIDE);
}

}  // namespace tradeflow

void RegisterMenuResource563()
{
  // The probe makes repeated calls harmless: when menu 563 can already be loaded, the loaded
  // instance is destroyed again and nothing is registered.
  CMenu probe;
  if (LoadMenuResource(L"563", probe)) {
    probe.DestroyMenu();
    return;
  }
  RegisterMenuResource(L"563", [](CMenu& menu) {
    menu.CreateMenu();
    CMenu popup;
    popup.CreatePopupMenu();
    AppendQuoteMenuHead(popup);
    CIoViewBase::AppendMarkSubMenu(popup);
    popup.AppendMenu(MF_STRING, 32780, L"风格设置(&O)\tAlt+O");
    // The commands sit in a popup under one top-level item, so a user of the menu takes its first
    // sub-menu.
    menu.AppendMenu(MF_POPUP, (UINT_PTR)popup.m_hMenu, L"分笔成交");
  });
}
