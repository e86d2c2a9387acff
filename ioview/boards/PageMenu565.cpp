/*
 * Opens the quote menu at the cursor and lets the caller's optional callback change the popup;
 * without a main frame the owner is null.
 */
#include "ioview/boards/PageMenu565.h"

#include "ioview/IoViewMainFrame.h"
#include "ioview/quote/QuotePageShared.h"
#include "platform/gui/Menu.h"
#include "platform/gui/SystemInfo.h"

void TrackPageMenu565(const std::function<void(CMenu& popup)>& prepare)
{
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  CPoint at;
  GetCursorPos(&at);
  TrackQuoteMenu(frame ? frame->GetMainFrameWnd() : nullptr, at, [&](CMenu& popup) {
    if (prepare) prepare(popup);
  });
}
