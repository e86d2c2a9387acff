// The main frame's custom tool bars: one re-bar band per tool bar of the user's scheme from band 7 on,
// their show/hide commands (55601 + band - 7, so a command always names the band it toggles), the rows
// each band needs at the frame's width, and the tool-bar dialog of command 47074.
#include <algorithm>

#include "app/MainFrame.h"
#include "controls/statusbar/StatusBarEx.h"
#include "controls/toolbar/CustomToolScheme.h"
#include "controls/toolbar/DlgCustomToolBar.h"
#include "controls/toolbar/TBCustomToolsBar.h"
#include "controls/toolbar/TBWnd2.h"
#include "ioview/MPIChildFrame.h"

namespace {

// The show/hide command of a band and back.
constexpr int kCommandToBand = 55594;

}  // namespace

CTBCustomToolsBar* CMainFrame::GetCustomBar(const CString& name) const
{
  const auto it = m_mapCustomBars.find(name);
  return it == m_mapCustomBars.end() ? nullptr : it->second;
}

int CMainFrame::GetCustomBarRows(const CString& schemeName) const
{
  CCustomToolScheme* scheme = CCustomToolScheme::Instance();
  if (!scheme) return 1;
  CCustomToolBarMap bars;
  scheme->GetToolBars(bars, 1);
  const auto it = bars.find(schemeName);
  if (it == bars.end()) return 1;
  CRect client(0, 0, 0, 0);
  if (GetSafeHwnd()) GetClientRect(&client);
  return CTBCustomToolsBar::CountRows(it->second, client.Width());
}

void CMainFrame::RebuildCustomBarIds()
{
  // Built from the bands themselves, so a command always toggles the band of the bar it names.
  m_mapCustomBarIds.clear();
  for (int band = KBandFirstCustom; band < m_wndReBar.GetBandCount(); ++band)
    if (auto* bar = dynamic_cast<CTBCustomToolsBar*>(m_wndReBar.GetBandChild(band))) {
      const UINT id = (UINT)(band + kCommandToBand);
      if (id > ID_CUSTOM_BAR_LAST) break;
      m_mapCustomBarIds[bar->GetName()] = id;
    }
}

void CMainFrame::CreateCustomBars()
{
  T_CustomBarFrameLink link;
  link.PostCommand = [this](UINT command) { PostMessage(WM_COMMAND, command, 0); };
  link.RunCommand = [this](UINT command) { SendMessage(WM_COMMAND, command, 0); };
  link.GetConnections = [this](BOOL& quote, BOOL& news) {
    quote = news = FALSE;
    if (m_pStatusBar) {
      quote = m_pStatusBar->IsQuoteConnected();
      news = m_pStatusBar->IsNewsConnected();
    }
  };
  link.IsDrawingBarShown = [this] { return m_bSelfDrawBarShown ? TRUE : FALSE; };
  link.GetActivePage = [this](BOOL& maximised, BOOL& locked) {
    CMPIChildFrame* page = GetActivePage();
    if (!page) return FALSE;
    maximised = page->IsViewMaximized();
    locked = page->GetMorvexLock();
    return TRUE;
  };
  link.SetLockMode = [this](BOOL locked) {
    if (IsLockMode() != locked) SetLockMode(locked);
  };
  link.SetTyping = [this](BOOL typing) { SetCustomCodeBoxTyping(typing); };
  link.OnBarRemoved = [this](const CString& name) { OnCustomBarRemoved(name); };
  CTBCustomToolsBar::SetFrameLink(std::move(link));
  CTBWnd2::SetCustomBarListProvider([this] {
    CTBWnd2::CustomBarList list;
    for (const auto& [name, id] : m_mapCustomBarIds) list.emplace_back(name, id);
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return list;
  });

  m_mapCustomBars.clear();
  CCustomToolScheme* scheme = CCustomToolScheme::Instance();
  if (scheme && m_wndReBar.GetSafeHwnd()) {
    CCustomToolBarMap bars;
    scheme->GetToolBars(bars, 1);
    for (const auto& [name, record] : bars) {
      const int band = m_wndReBar.GetBandCount();
      if (band + kCommandToBand > (int)ID_CUSTOM_BAR_LAST) break;  // no command left to show or hide it
      auto* bar = new CTBCustomToolsBar(this, 1343 + band, name);
      if (!bar->CreateEx(0, nullptr, L"tb6", WS_CHILD | WS_VISIBLE, CRect(0, 0, 24, 24), &m_wndReBar, 4664))
        continue;  // a failed window ends the object itself
      const int index =
          m_wndReBar.InsertBand(band, bar, RBBS_NOGRIPPER | RBBS_BREAK, 24 * GetCustomBarRows(name));
      m_mapCustomBars[name] = bar;
      if (!record.m_iShow) m_wndReBar.ShowBand(index, FALSE);
    }
  }
  RebuildCustomBarIds();
}

void CMainFrame::DestroyCustomBars()
{
  for (int band = m_wndReBar.GetBandCount() - 1; band >= KBandFirstCustom; --band) {
    CWnd* child = m_wndReBar.GetBandChild(band);
    m_wndReBar.DeleteBand(band);
    if (dynamic_cast<CTBCustomToolsBar*>(child) && child->GetSafeHwnd()) child->DestroyWindow();
  }
  m_mapCustomBars.clear();
  m_mapCustomBarIds.clear();
}

void CMainFrame::OnCustomBarRemoved(const CString& name)
{
  // The band goes at once and the commands are renumbered with the bands that remain.
  CTBCustomToolsBar* bar = GetCustomBar(name);
  m_mapCustomBars.erase(name);
  for (int band = KBandFirstCustom; bar && band < m_wndReBar.GetBandCount(); ++band)
    if (m_wndReBar.GetBandChild(band) == bar) {
      m_wndReBar.DeleteBand(band);
      break;
    }
  RebuildCustomBarIds();
  RecalcLayout();
}

void CMainFrame::UpdateCustomBandHeights()
{
  if (!m_wndReBar.GetSafeHwnd()) return;
  for (int band = KBandFirstCustom; band < m_wndReBar.GetBandCount(); ++band)
    if (auto* bar = dynamic_cast<CTBCustomToolsBar*>(m_wndReBar.GetBandChild(band)))
      m_wndReBar.SetBandMinHeight(band, 24 * GetCustomBarRows(bar->GetName()));
}

void CMainFrame::OnToggleCustomBar(UINT id)
{
  const int band = (int)id - kCommandToBand;
  if (band < KBandFirstCustom || !ToggleBand(band)) return;
  CCustomToolScheme* scheme = CCustomToolScheme::Instance();
  if (!scheme) return;
  for (const auto& [name, command] : m_mapCustomBarIds)
    if (command == id) {
      scheme->SetToolBarShow(name, IsBandShown(band) ? 1 : 0);
      scheme->SaveXml();
      break;
    }
}

void CMainFrame::OnCustomToolBar()
{
  CDlgCustomToolBarSet dlg(this);
  dlg.SetReBar(&m_wndReBar);
  dlg.OnBandShown = [this](int band, BOOL shown) {
    if (band >= KBandIoView && band <= KBandKLineTools) s_bCommonToolBarShown[band - KBandIoView] = shown;
    if (band == KBandSelfDraw) m_bSelfDrawBarShown = shown ? 1 : 0;
  };
  dlg.OnLayout = [this] { RecalcLayout(); };
  if (dlg.DoModal() != IDOK) return;
  DestroyCustomBars();
  CreateCustomBars();
  RecalcLayout();
}
