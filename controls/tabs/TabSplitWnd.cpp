#include "controls/tabs/TabSplitWnd.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>

#include "common/CommonUtil.h"
#include "common/Language.h"
#include "common/XmlEnvelope.h"
#include "controls/menu/NewMenu.h"
#include "controls/tabs/TabSplitPage.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/DC.h"
#include "platform/gui/EnumChildWindows.h"
#include "platform/gui/Menu.h"
#include "platform/gui/SystemInfo.h"

IMPLEMENT_DYNAMIC(CTabSplitWnd, CWnd)

#ifndef TPM_VERTICAL
#define TPM_VERTICAL 0x0040u
#endif

namespace {

// The menu's colour schemes are the command id minus this.
constexpr int kSchemeOffset = 712;
constexpr int kDefaultScheme = 32769;

int IntAttribute(const TiXmlElement* element, const char* name, int fallback)
{
  const char* text = element->Attribute(name);
  if (!text || !*text) return fallback;
  return (int)std::strtol(text, nullptr, 10);
}

}  // namespace

CTabSplitWnd::CTabSplitWnd()
{
  AddCommandRangeHandler(ID_TABSPLIT_RENAME, ID_TABSPLIT_LAST, &CTabSplitWnd::OnTabMenuCommand);
}

CTabSplitWnd::~CTabSplitWnd()
{
  m_savedViews.clear();
  m_bAutoDelete = FALSE;  // the object is going already
  if (m_hWnd) DestroyWindow();
}

BOOL CTabSplitWnd::Create(CWnd* pParent, UINT nID, DWORD dwStyle)
{
  return CWnd::Create(nullptr, L"", dwStyle | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), pParent, nID);
}

BOOL CTabSplitWnd::CreateTabWnd()
{
  if (!m_wndTab.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, TABSPLIT_TABWND_ID)) return FALSE;
  m_wndTab.SetCallback(this);
  m_wndTab.SetColorScheme(kDefaultScheme);
  m_wndTab.SetBackground(TRUE, 0, IDB_GUITAB_BACK_NORMAL, IDB_GUITAB_BACK_CURRENT);
  m_wndTab.SetImageList(IDB_GUITAB_ICONS, 16, 16, RGB(255, 0, 0));
  m_wndTab.SetStyle(GUITAB_STYLE_TOP);
  m_wndTab.ShowWindow(SW_SHOW);
  return TRUE;
}

void CTabSplitWnd::PostNcDestroy()
{
  if (m_bAutoDelete) delete this;
}

ITabSplitPage* CTabSplitWnd::GetPage() const
{
  for (CWnd* w = GetParent(); w; w = w->GetParent())
    if (auto* page = dynamic_cast<ITabSplitPage*>(w)) return page;
  return nullptr;
}

CWnd* CTabSplitWnd::GetContent(UINT nID) const
{
  CWnd* found = nullptr;
  platform::ForEachChildWindow(m_hWnd, [&](HWND h) {
    CWnd* w = CWnd::FromHandle(h);
    if (w && w->GetParent() == this && (UINT)w->GetDlgCtrlID() == nID) {
      found = w;
      return false;
    }
    return true;
  });
  return found;
}

void CTabSplitWnd::OnSize(UINT nType, int cx, int cy)
{
  CWnd::OnSize(nType, cx, cy);
  RecalcLayout();
}

void CTabSplitWnd::RecalcLayout()
{
  if (!m_hWnd || !m_wndTab.GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  const int t = m_bStripHidden ? 0 : m_wndTab.GetStripThickness() + 1;
  CRect strip = client;
  strip.top = client.bottom - t + 1;
  strip.DeflateRect(1, 1);
  m_wndTab.MoveWindow(&strip, TRUE);
  if (CWnd* pane = GetContent(TABSPLIT_PANE_ID))
    pane->MoveWindow(client.left, client.top, client.Width(), std::min<int>(strip.top, client.bottom) - client.top, TRUE);
  Invalidate(FALSE);
}

void CTabSplitWnd::OnPaint(CDC* pDC)
{
  // No split bars: only the border around the whole window.
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
  pDC->Draw3dRect(&client, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
}

void CTabSplitWnd::SaveActiveView(int nTab, CWnd* pView)
{
  if (nTab < 0 || nTab >= m_wndTab.GetTabCount()) return;
  if ((int)m_savedViews.size() < nTab + 1) m_savedViews.resize(nTab + 1, nullptr);
  m_savedViews[nTab] = pView;
}

CWnd* CTabSplitWnd::GetSavedView(int nTab) const
{
  if (nTab < 0 || nTab >= m_wndTab.GetTabCount() || nTab >= (int)m_savedViews.size()) return nullptr;
  return m_savedViews[nTab];
}

CWnd* CTabSplitWnd::FindViewOfTab(int nTab)
{
  if (nTab < 0 || nTab >= m_wndTab.GetTabCount()) return nullptr;
  CWnd* content = GetContent(nTab == m_wndTab.GetCurtab() ? TABSPLIT_PANE_ID : nTab + 1);
  ITabSplitPage* page = GetPage();
  return content && page ? page->FindMainView(content) : nullptr;
}

void CTabSplitWnd::AddGroupId(long nGroup)
{
  if (nGroup >= 0 && nGroup <= TABSPLIT_MAX_GROUP) m_groupIds.push_back(nGroup);
}

void CTabSplitWnd::RemoveGroupId(int nTab)
{
  if ((int)m_groupIds.size() == m_wndTab.GetTabCount() && nTab >= 0 && nTab < (int)m_groupIds.size())
    m_groupIds.erase(m_groupIds.begin() + nTab);
}

void CTabSplitWnd::SwitchToTab(int nTab)
{
  const int shown = m_wndTab.GetCurtab();
  if (shown >= 0 && shown < (int)m_groupIds.size()) m_nCurGroup = m_groupIds[shown];
  ITabSplitPage* page = GetPage();

  if (m_bLoading) {
    // The first switch after loading: the contents were built with their final ids except the one that
    // was loaded as the pane.
    if (nTab != 0) {
      CWnd* pane = GetContent(TABSPLIT_PANE_ID);
      CWnd* next = GetContent(nTab + 1);
      if (!pane || !next) return;
      pane->SetDlgCtrlID(m_nCurTab + 1);
      pane->ShowWindow(SW_HIDE);
      next->SetDlgCtrlID(TABSPLIT_PANE_ID);
      next->ShowWindow(SW_SHOW);
    }
    if (CWnd* view = GetSavedView(nTab); view && page) page->SetActiveView(view);
    m_bLoading = FALSE;
  } else {
    if (nTab == m_nCurTab) return;
    if (nTab >= 0 && nTab < m_wndTab.GetTabCount() && page) SaveActiveView(m_nCurTab, page->GetActiveView());
    if (CWnd* pane = GetContent(TABSPLIT_PANE_ID)) {
      pane->SetDlgCtrlID(m_nCurTab + 1);
      pane->ShowWindow(SW_HIDE);
    } else {
      for (UINT id = 1; id <= 256; ++id) {
        CWnd* w = GetContent(id);
        if (!w) break;
        w->ShowWindow(SW_HIDE);
      }
    }
    if (CWnd* next = GetContent(nTab + 1)) {
      next->SetDlgCtrlID(TABSPLIT_PANE_ID);
      next->ShowWindow(SW_SHOW);
      CWnd* view = GetSavedView(nTab);
      if (!view) view = FindViewOfTab(nTab);
      if (view && ::IsWindow(view->GetSafeHwnd()) && page) page->SetActiveView(view);
    }
  }
  m_nCurTab = nTab;
  RecalcLayout();
}

BOOL CTabSplitWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  auto* nm = reinterpret_cast<NMHDR*>(lParam);
  if (nm && nm->idFrom == TABSPLIT_TABWND_ID && nm->code == TCN_SELCHANGE) {
    OnTabSelChange();
    if (pResult) *pResult = 0;
    return TRUE;
  }
  return CWnd::OnNotify(wParam, lParam, pResult);
}

void CTabSplitWnd::OnTabSelChange()
{
  const int tab = m_wndTab.GetCurtab();
  SwitchToTab(tab);
  if (tab >= 0 && tab < (int)m_groupIds.size()) m_nCurGroup = m_groupIds[tab];
}

void CTabSplitWnd::OnRightClickTab(int x, int y, int nTab)
{
  CLanguage* language = CLanguage::Instance();
  CNewMenu menu;
  menu.CreatePopupMenu();
  menu.AppendODMenu(language->GetText(L"TabSplitWnd_763_0", L"标签页改名"), MF_OWNERDRAW, ID_TABSPLIT_RENAME);
  menu.AppendODMenu(language->GetText(L"TabSplitWnd_764_0", L"增加标签页"), MF_OWNERDRAW, ID_TABSPLIT_ADD);
  menu.AppendODMenu(language->GetText(L"TabSplitWnd_769_0", L"删除标签页"), MF_OWNERDRAW, ID_TABSPLIT_DELETE);
  // The colour scheme belongs to the whole strip: it is offered while the first tab is current.
  if (m_wndTab.GetCurtab() == 0) {
    menu.AppendODMenu(L"", MF_SEPARATOR);
    if (CNewMenu* styles = menu.AppendODPopupMenu(language->GetText(L"TabSplitWnd_775_0", L"标签页风格"))) {
      styles->AppendODMenu(language->GetText(L"TabSplitWnd_776_0", L"风格1"), MF_OWNERDRAW, ID_TABSPLIT_STYLE1);
      styles->AppendODMenu(language->GetText(L"TabSplitWnd_777_0", L"风格2"), MF_OWNERDRAW, ID_TABSPLIT_STYLE2);
      styles->AppendODMenu(language->GetText(L"TabSplitWnd_778_0", L"风格3"), MF_OWNERDRAW, ID_TABSPLIT_STYLE3);
    }
  }
  CPoint pt(x, y);
  m_wndTab.ClientToScreen(&pt);
  menu.TrackPopupMenu(TPM_VERTICAL, pt.x, pt.y, this);
}

void CTabSplitWnd::OnTabMenuCommand(UINT nID)
{
  const int current = m_wndTab.GetCurtab();
  switch (nID) {
    case ID_TABSPLIT_RENAME: {
      CString name = m_wndTab.GetTabText(current);
      if (ITabSplitPage* page = GetPage()) page->AskTabName(name);
      m_wndTab.SetTabText(current, name);
      break;
    }
    case ID_TABSPLIT_ADD:
      if (ITabSplitPage* page = GetPage()) page->AddTabSplit();
      break;
    case ID_TABSPLIT_DELETE:
      DeleteTab(current);  // may dissolve this window: nothing follows
      break;
    default:
      if (nID >= ID_TABSPLIT_STYLE1 && nID <= ID_TABSPLIT_STYLE1 + 7) m_wndTab.SetColorScheme((int)nID - kSchemeOffset);
      break;
  }
}

void CTabSplitWnd::DeleteTab(int nTab)
{
  const int count = m_wndTab.GetTabCount();
  if (nTab < 0 || nTab >= count) return;
  ITabSplitPage* page = GetPage();

  if (count == 1) {
    m_bStripHidden = TRUE;
    if (m_groupIds.empty()) {
      RecalcLayout();
      Invalidate(TRUE);
      return;
    }
    if (page) page->SetGroupId((int)m_groupIds[nTab]);
    RemoveGroupId(nTab);
    // The content takes this window's place and id in the parent; this window then goes. Once it is
    // destroyed (and perhaps deleted) nothing here may be touched.
    CWnd* holder = GetParent();
    CWnd* content = GetContent(TABSPLIT_PANE_ID);
    const int myId = GetDlgCtrlID();
    CRect place;
    GetWindowRect(&place);
    if (holder) holder->ScreenToClient(&place);
    ShowWindow(SW_HIDE);
    SetDlgCtrlID(0);
    if (content && holder) {
      content->SetParent(holder);
      content->SetDlgCtrlID(myId);
      content->MoveWindow(&place);
      content->ShowWindow(SW_SHOW);
    }
    if (page) page->RecalcLayout();
    DestroyWindow();
    return;
  }

  // Callers pass the current tab; another one is made current first so the pane is the deleted tab's.
  if (nTab != m_nCurTab) {
    m_wndTab.SetCurtab(nTab, TRUE);
    SwitchToTab(nTab);
  }
  if (nTab < (int)m_groupIds.size()) m_groupIds.erase(m_groupIds.begin() + nTab);
  CWnd* next = GetContent(nTab == 0 ? 2 : 1);
  if (CWnd* pane = GetContent(TABSPLIT_PANE_ID)) pane->DestroyWindow();
  if (nTab < (int)m_savedViews.size()) m_savedViews.erase(m_savedViews.begin() + nTab);
  m_wndTab.DeleteTab(nTab);
  for (int id = nTab == 0 ? 3 : nTab + 2; id <= count; ++id)
    if (CWnd* w = GetContent(id); w && w != next) w->SetDlgCtrlID(id - 1);
  if (next) {
    next->SetDlgCtrlID(TABSPLIT_PANE_ID);
    next->ShowWindow(SW_SHOW);
  }
  m_nCurTab = 0;
  m_wndTab.SetCurtab(0, FALSE);
  if (!m_groupIds.empty()) m_nCurGroup = m_groupIds[0];
  for (int id = 1; id < count; ++id)
    if (CWnd* w = GetContent(id)) w->ShowWindow(SW_HIDE);
  if (page) {
    if (CWnd* view = FindViewOfTab(0)) page->SetActiveView(view);
  }
  RecalcLayout();
  Invalidate(TRUE);
}

CString CTabSplitWnd::ToXml()
{
  CString out;
  out.Format(L"<%s  %s=\"%s\" %s=\"%s\"  %s=\"%d\" > \n ", L"TabSplitWnd", L"Align", L"", L"Style",
             CString(std::to_wstring(m_wndTab.GetColorScheme()).c_str()), L"Current", m_wndTab.GetCurtab());
  ITabSplitPage* page = GetPage();
  for (int i = 0; i < m_wndTab.GetTabCount(); ++i) {
    const long group = i < (int)m_groupIds.size() ? m_groupIds[i] : 0;
    CString item;
    item.Format(L"<%s  %s=\"%s\"  %s =\"%d\" > \n", L"TabItem", L"Name", EscapeXmlText(m_wndTab.GetTabText(i)),
                L"GroupId", (int)group);
    out += item;
    CWnd* content = GetContent(i == m_wndTab.GetCurtab() ? TABSPLIT_PANE_ID : i + 1);
    if (content && page) out += page->ContentToXml(content, GetSavedView(i));
    out += L"</";
    out += L"TabItem";
    out += L"> \n";
  }
  out += L"</";
  out += L"TabSplitWnd";
  out += L"> \n";
  return out;
}

BOOL CTabSplitWnd::FromXml(TiXmlNode* pNode)
{
  m_savedViews.clear();
  m_groupIds.clear();
  m_bLoading = TRUE;
  TiXmlElement* element = pNode ? pNode->ToElement() : nullptr;
  if (!element || std::string(element->Value()) != GetXmlName()) return FALSE;
  m_wndTab.SetColorScheme(IntAttribute(element, "Style", kDefaultScheme));
  const int current = IntAttribute(element, "Current", 0);
  for (TiXmlElement* item = element->FirstChildElement(); item; item = item->NextSiblingElement()) {
    if (std::string(item->Value()) != "TabItem") continue;
    if (!LoadTabItem(item)) return FALSE;
  }
  if (current == 0)
    SwitchToTab(0);
  else
    m_wndTab.SetCurtab(current, FALSE);
  return TRUE;
}

BOOL CTabSplitWnd::LoadTabItem(TiXmlElement* pItem)
{
  ITabSplitPage* page = GetPage();
  if (!pItem || std::string(pItem->Value()) != "TabItem" || !page) return FALSE;
  const char* name = pItem->Attribute("Name");
  const CString caption = name ? Utf8ToCString(name) : page->DefaultTabName();
  // The stored group goes into the list as it is, so every tab keeps its entry.
  m_groupIds.push_back(IntAttribute(pItem, "GroupId", 0));
  m_wndTab.AddTab(caption, caption, caption);
  m_wndTab.SetCurtab(0, TRUE);
  m_nCurTab = 0;
  const UINT id = m_wndTab.GetTabCount() == 1 ? TABSPLIT_PANE_ID : (UINT)m_wndTab.GetTabCount();
  for (TiXmlElement* child = pItem->FirstChildElement(); child; child = child->NextSiblingElement()) {
    const std::string kind = child->Value();
    if (kind == "TavrinView") return page->LoadTavrinView(child, this, id);
    if (kind == "DualSplitWnd") return page->LoadDualSplitWnd(child, this, id);
  }
  return FALSE;
}

BOOL CTabSplitWnd::IsAncestorOf(CWnd* pAncestor, CWnd* pWnd) const
{
  if (!pAncestor) return FALSE;
  for (CWnd* w = pWnd ? pWnd->GetParent() : nullptr; w; w = w->GetParent())
    if (w == pAncestor) return TRUE;
  return FALSE;
}

void CTabSplitWnd::ActivateTabOfWindow(CWnd* pWnd)
{
  if (!pWnd || !IsChild(pWnd)) return;
  if (IsAncestorOf(GetContent(TABSPLIT_PANE_ID), pWnd)) return;
  for (int i = 1; i <= m_wndTab.GetTabCount(); ++i) {
    if (i == m_nCurTab + 1) continue;
    if (IsAncestorOf(GetContent(i), pWnd)) {
      SwitchToTab(i - 1);
      m_wndTab.SetCurtab(i - 1, FALSE);
      return;
    }
  }
}

int CTabSplitWnd::GetTabPositionOfWindow(CWnd* pWnd)
{
  if (!pWnd) return -1;
  if (IsAncestorOf(GetContent(TABSPLIT_PANE_ID), pWnd)) return m_nCurTab + 1;
  for (int i = 1; i <= m_wndTab.GetTabCount(); ++i) {
    if (i == m_nCurTab + 1) continue;
    if (IsAncestorOf(GetContent(i), pWnd)) return i;
  }
  return -1;
}
