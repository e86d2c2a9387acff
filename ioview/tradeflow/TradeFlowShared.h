#pragma once
// What the time-and-sales list, the price/volume distribution and the broker in/out view share: their texts,
// the page main view that holds a view, the page title, the zoom of F1 and a double click, and menu 563.
//
// UI thread.

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CIoViewBase;
class CWnd;

namespace tradeflow {

CString Text(const wchar_t* key, const wchar_t* text);
// The page main view (CTavrinView) that holds the view, or null.
CWnd* FindPageMainView(const CWnd* pView);
// The main frame zooms or restores the page main view that holds the view; FALSE (nothing done) without a
// main frame or such a main view.
BOOL ToggleMaximizeOwnMainView(const CWnd* pView);
// The registry's display name of the view's type, then " " and the merchandise name when it has one, as the
// title of the page frame that holds the view (without the force flag).
void SetPageTitle(CIoViewBase* pView);
// The element of the view: type, market id, code (escaped), then the colours and fonts that differ from the
// store, with no attribute of the view's own.
CString MakeViewXml(CIoViewBase* pView);

}  // namespace tradeflow

// Menu 563, the time-and-sales list's popup: the split sub-menu, delete, copy and paste, zoom, find, the mark
// sub-menu "标记当前商品" and style, whose commands the main frame handles. Registered once per process.
void RegisterMenuResource563();
