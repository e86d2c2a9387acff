#pragma once
// What the time-and-sales list, the price/volume distribution and the broker in/out view share: their texts,
// the page main view that holds a view, the page title, the zoom of F1 and a double click, and menu 563.
//
// UI thread.

#include "model/GmtTime.h"
#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CIoViewBase;
class CMerch;
class CXScrollBar;
class CWnd;

namespace tradeflow {

CString Text(const wchar_t* key, const wchar_t* text);
// The page main view (CTavrinView) that holds the view, or null.
CWnd* FindPageMainView(const CWnd* pView);
// The main frame zooms or restores the page main view that holds the view; FALSE (nothing done) without a
// main frame or such a main view.
BOOL ToggleMaximizeOwnMainView(const CWnd* pView);
// The extent of a text in a font of the view.
CSize MeasureText(CIoViewBase* pView, int iFont, const CString& StrText);
// WM_SETREDRAW to the view and to its grid.
void SetRedraw(CWnd* pView, CWnd* pGrid, BOOL bRedraw);
// The requests of a view of one trading day besides its ticks: the two day bars before the day's last close (the
// reference values) and the real-time price; then, by SendRealtimeTickRequest, the merchandise's current ticks.
void SendReferenceRequests(CIoViewBase* pView, CMerch* pMerch, CGmtTime tLastClose);
void SendRealtimeTickRequest(CIoViewBase* pView, CMerch* pMerch);
// The two scroll bars of a view whose grid scrolls only vertically: the vertical one (range 0..10) and a hidden
// horizontal one (range 0..0).
void CreateScrollBars(CWnd* pView, CXScrollBar& vert, CXScrollBar& horz);

}  // namespace tradeflow

// Menu 563, the time-and-sales list's popup: the split sub-menu, delete, copy and paste, zoom, find, the mark
// sub-menu "标记当前商品" and style, whose commands the main frame handles. Registered once per process.
void RegisterMenuResource563();
