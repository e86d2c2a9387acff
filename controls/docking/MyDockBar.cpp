#include "controls/docking/MyDockBar.h"

#include <algorithm>

#include "platform/gui/FrameWnd.h"

IMPLEMENT_DYNAMIC(CMyDockBar, CDockBar)

namespace {

// The layout mode a bar is asked in: floating dynamic bars by their most recent width, docked ones by
// their side's orientation.
DWORD LayoutModeOf(const CControlBar* bar, bool horizontal)
{
  const DWORD style = bar->GetBarStyle();
  if ((style & CBRS_SIZE_DYNAMIC) && (style & CBRS_FLOATING)) return LM_HORZ | LM_MRUWIDTH;
  return horizontal ? (LM_HORZ | LM_HORZDOCK) : LM_VERTDOCK;
}

}  // namespace

int CMyDockBar::AvailableLength() const
{
  CFrameWnd* frame = GetParentFrame();
  if (!frame || !frame->GetSafeHwnd()) return 32767;
  CRect client;
  frame->GetClientRect(&client);
  return IsHorizontal() ? client.Width() : client.Height();
}

std::vector<CRect> CMyDockBar::CalcRows(int nLength) const
{
  std::vector<CRect> rows;
  const bool horizontal = IsHorizontal();
  int at = 0;
  for (CControlBar* bar : Bars()) {
    if (!bar->GetSafeHwnd() || !bar->IsVisible()) continue;
    CSize size = const_cast<CControlBar*>(bar)->CalcDynamicLayout(-1, LayoutModeOf(bar, horizontal));
    // Every bar has a row of its own and the whole length: the length left after the bars before it (none,
    // as each takes it all) would give a second bar no width, and nothing of it would show.
    const int length = std::clamp<int>(horizontal ? size.cx : size.cy, 0, std::max(nLength, 0));
    const int thickness = std::max<int>(horizontal ? size.cy : size.cx, 0);
    rows.push_back(horizontal ? CRect(0, at, length, at + thickness) : CRect(at, 0, at + thickness, length));
    at += thickness;
  }
  return rows;
}

CSize CMyDockBar::CalcFixedLayout(BOOL bStretch, BOOL /*bHorz*/)
{
  const bool horizontal = IsHorizontal();
  int longest = 0;
  int thickness = 0;
  for (const CRect& row : CalcRows(AvailableLength())) {
    longest = std::max<int>(longest, horizontal ? row.Width() : row.Height());
    thickness = std::max<int>(thickness, horizontal ? row.bottom : row.right);
  }
  const int length = bStretch ? 32767 : longest;
  return horizontal ? CSize(length, thickness) : CSize(thickness, length);
}

void CMyDockBar::LayoutBars()
{
  CRect client;
  GetClientRect(&client);
  const std::vector<CRect> rows = CalcRows(IsHorizontal() ? client.Width() : client.Height());
  size_t i = 0;
  for (CControlBar* bar : Bars()) {
    if (!bar->GetSafeHwnd() || !bar->IsVisible() || i >= rows.size()) continue;
    CRect current;
    bar->GetWindowRect(&current);
    ScreenToClient(&current);
    if (current != rows[i]) bar->MoveWindow(&rows[i], TRUE);
    ++i;
  }
}
