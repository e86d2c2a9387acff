#pragma once
// Test hooks of the interval analysis entries: every interval dialog a chart opens is read and ended at once,
// and the one-item menu "区间统计" is answered, while the hooks live.

#include <cstdint>
#include <vector>

#include "ioview/IoViewChart.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Menu.h"
#include "ui/DlgTrendInterval.h"

namespace charttest {

// What the interval analysis dialog was opened with, read by the modal hook.
struct T_OpenedInterval
{
  int count = 0;
  std::vector<int64_t> times;
  float prevPrice = 0.0f;
  bool tickMode = false;
  int64_t markBegin = -1;
  int64_t markEnd = -1;
};

// Records every interval dialog opened while it lives (the dialog ends at once) and answers the popup menu.
class CIntervalHooks
{
public:
  explicit CIntervalHooks(CIoViewChart& view, UINT menuAnswer = CDlgTrendInterval::KCmdIntervalStatistic)
  {
    s_pView = &view;
    s_pOpened = &opened;
    CDialog::SetModalTestHook([](CDialog& d) -> INT_PTR {
      auto& dialog = dynamic_cast<CDlgTrendInterval&>(d);
      T_OpenedInterval& o = *s_pOpened;
      o.count++;
      o.times.clear();
      for (INT_PTR i = 0; i < dialog.GetTicks().GetSize(); i++) o.times.push_back(dialog.GetTicks()[i].m_TimeCurrent.m_Time.GetTime());
      for (INT_PTR i = 0; i < dialog.GetMinutes().GetSize(); i++) o.times.push_back(dialog.GetMinutes()[i].m_TimeCurrent.GetTime());
      o.prevPrice = dialog.GetPrevPrice();
      o.tickMode = dialog.IsTickMode();
      o.markBegin = s_pView->GetTimeMarkBegin().GetTime();
      o.markEnd = s_pView->GetTimeMarkEnd().GetTime();
      d.EndDialog(IDCANCEL);
      return IDCANCEL;
    });
    platform::SetPopupMenuHook([this, menuAnswer](const CMenu& menu, int, int) {
      menus++;
      menuItems = menu.GetMenuItemCount();
      return menuAnswer;
    });
  }
  ~CIntervalHooks()
  {
    CDialog::SetModalTestHook(nullptr);
    platform::SetPopupMenuHook(nullptr);
  }
  T_OpenedInterval opened;
  int menus = 0;
  int menuItems = 0;

private:
  static inline CIoViewChart* s_pView = nullptr;
  static inline T_OpenedInterval* s_pOpened = nullptr;
};


}  // namespace charttest
