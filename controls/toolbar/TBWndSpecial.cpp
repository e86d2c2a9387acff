#include "controls/toolbar/TBWndSpecial.h"

#include <algorithm>
#include <memory>

#include "controls/FeatureImageTable.h"
#include "controls/menu/NewMenu.h"
#include "controls/toolbar/TBWnd2.h"
#include "controls/toolbar/TBWndColorSetting.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/GdiPlus.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/SystemInfo.h"

namespace {

constexpr int kKLineView = 33351;
constexpr int kCapitalFlowView = 33359;
constexpr int kRowHeight = 20;

struct T_SpecialBarButton
{
  int command;
  int featureId;
  const wchar_t* page;
  int group;
  bool push;  // a push button whose click opens a menu under it; the others are check buttons
};

const T_SpecialBarButton kButtons[CTBWndSpecial::kFeatureCount] = {
    {257, 1, L"", 1, false},        {258, 2, L"", 1, false},        {259, 3, L"", 1, false},
    {260, 4, L"", 2, false},        {261, 5, L"", 2, false},        {262, 6, L"", 2, false},
    {263, 7, L"一箭三雕", 2, false}, {264, 8, L"条件选股", 3, true}, {265, 9, L"", 3, true},
    {266, 10, L"大单统计", 4, false}, {267, 11, L"条件选股", 4, true},
};

struct T_ScreeningItem
{
  UINT bit;
  int featureId;
};

const T_ScreeningItem kKind0Items[] = {{1, 131}, {2, 132}, {4, 133}, {256, 134}};
const T_ScreeningItem kKind1Items[] = {{1, 116}, {2, 117}, {4, 118}};

}  // namespace

CString GetFeatureString(int iFeatureId)
{
  static CFeatureNameMap features;
  static bool filled = false;
  if (!filled) {
    CFeatureImageTable::Instance().Copy(features);
    filled = true;
  }
  const auto it = features.find(iFeatureId);
  return it == features.end() ? CString() : it->second;
}

CTBWndSpecial::CTBWndSpecial(CWnd* pNotifyWnd, int nBarId) : m_pNotifyWnd(pNotifyWnd), m_nBarId(nBarId)
{
  for (int i = 0; i < kFeatureCount; ++i) m_arrImages.push_back(CFeatureImageTable::Instance().LoadImage(i + 1));
  SetBarColor(0, 0, RGB(255, 255, 255), L"背景边缘", FALSE);
  SetBarColor(0, 1, RGB(200, 200, 200), L"背景中心", FALSE);
  RegisterDefaultColors(ETBCL_Bar, 0, &m_mapBarColor);
  g_TBWndColorSetting.Load(GetColorSetId());
  GetStoredColors(ETBCL_Bar, 0, &m_mapBarColor, FALSE);
}

CTBWndSpecial::~CTBWndSpecial()
{
  DeleteButtons();
  for (Gdiplus::Image* image : m_arrImages) delete image;
}

void CTBWndSpecial::SetHost(IFeatureBarFrame* pFrame, IFeatureBarPages* pPages, IStockSelectManager* pSelect)
{
  m_pFrame = pFrame;
  m_pPages = pPages;
  m_pSelect = pSelect;
}

int CTBWndSpecial::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  const int result = CTBWndBase::OnCreate(lpCreateStruct);
  if (result == -1) return -1;
  CreateButtons(FALSE);
  return result;
}

void CTBWndSpecial::CreateButtons(BOOL bRelayout)
{
  DeleteButtons();
  CFeatureImageTable& table = CFeatureImageTable::Instance();
  for (const T_SpecialBarButton& row : kButtons) {
    T_TBWndWSP wsp;
    wsp.strTarget = row.page;
    wsp.strName = table.GetImageName(row.featureId);
    auto* button = new CTBWspButton(this, m_pNotifyWnd, (WORD)row.command, wsp);
    button->SetGroupId(row.group);
    button->SetDrawStyle(1);
    // The bar keeps the picture: a button given only a normal image does not delete it.
    button->SetImages(GetFeatureImage(row.command), nullptr, nullptr, nullptr);
    m_mapButtons[row.command] = button;
    if (row.push)
      button->SetClickBeforeReset(TRUE);
    else
      button->SetStyle(ETBT_Check);
    m_arrButtons.Add(button);
    OnButtonCreated(button);
  }
  // A separator after every row whose group differs from the next row's.
  int group = kButtons[kFeatureCount - 1].group;
  for (int row = kFeatureCount - 2; row >= 0; --row) {
    if (kButtons[row].group == group) continue;
    group = kButtons[row].group;
    auto* separator = new CTBWndButton(this);
    separator->SetStyle(ETBT_Separator);
    separator->SetGroupId(-1);
    OnButtonCreated(separator);
    m_arrButtons.InsertAt(row + 1, separator);
  }
  if (bRelayout) RecalcLayout(TRUE);
}

void CTBWndSpecial::DeleteButtons()
{
  for (INT_PTR i = 0; i < m_arrButtons.GetSize(); ++i) {
    OnButtonDestroyed(m_arrButtons[i]);
    delete m_arrButtons[i];
  }
  m_arrButtons.RemoveAll();
  m_mapButtons.clear();
  m_pHoverButton = nullptr;
  m_pCaptureButton = nullptr;
}

Gdiplus::Image* CTBWndSpecial::GetFeatureImage(int nCommand) const
{
  if (nCommand < kFirstCommand || nCommand > kLastCommand) return nullptr;
  const size_t index = (size_t)(nCommand - kFirstCommand);
  return index < m_arrImages.size() ? m_arrImages[index] : nullptr;
}

CTBWndButton* CTBWndSpecial::FindButtonById(int nCommand) const
{
  const auto it = m_mapButtons.find(nCommand);
  return it == m_mapButtons.end() ? nullptr : it->second;
}

void CTBWndSpecial::GetGroupButtons(int nGroupId, CTBButtonArray& arr)
{
  arr.RemoveAll();
  for (INT_PTR i = 0; i < m_arrButtons.GetSize(); ++i)
    if (m_arrButtons[i]->GetGroupId() == nGroupId) arr.Add(m_arrButtons[i]);
}

void CTBWndSpecial::GetGroupIds(CArray<int, int>& arr)
{
  arr.RemoveAll();
  for (int group = 1; group <= 4; ++group) arr.Add(group);
}

CString CTBWndSpecial::GetGroupName(int nGroupId)
{
  switch (nGroupId) {
    case 1: return L"大盘按钮";
    case 2: return L"操盘按钮";
    case 3: return L"选股按钮";
    case 4: return L"排行等按钮";
    default: return CString();
  }
}

// ---- layout and background ----

void CTBWndSpecial::RecalcLayout(BOOL)
{
  for (INT_PTR i = m_arrButtons.GetSize() - 1; i >= 0; --i) m_arrButtons[i]->SetRect(CRect(0, 0, 0, 0), FALSE);
  if (!m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  const int offset = rc.Height() > kRowHeight ? (rc.Height() - kRowHeight) / 2 : 0;
  rc.DeflateRect(2, 0);
  rc.top += offset;
  rc.bottom = rc.top + kRowHeight;
  if (rc.Width() < 8 || rc.Height() < 1) return;
  CClientDC dc(this);
  int x = rc.left;
  for (INT_PTR i = 0; i < m_arrButtons.GetSize(); ++i) {
    CTBWndButton* button = m_arrButtons[i];
    CRect place(x, rc.top, rc.right, rc.bottom);
    if (button->IsSeparator()) {
      place.right = x + 2;
    } else {
      BOOL image = FALSE;
      const CSize fit = button->CalcFitSize(&dc, &image);
      place.right = x + fit.cx;
      if (kRowHeight > fit.cy) {
        place.top = rc.top + (kRowHeight - fit.cy) / 2;
        place.bottom = place.top + fit.cy;
      } else if (image) {
        // A picture taller than the row makes the button taller than the row.
        place.bottom = place.top + fit.cy;
      }
    }
    if (place.right > rc.right) break;
    button->SetRect(place, FALSE);
    x = place.right + 8;
  }
}

BOOL CTBWndSpecial::OnEraseBkgnd(CDC* pDC)
{
  COLORREF edge = 0;
  COLORREF centre = 0;
  GetBackgroundColors(edge, centre);
  CRect rc;
  GetClientRect(&rc);
  CTBWnd2::PaintGradient(pDC, rc, edge, centre);
  return TRUE;
}

// ---- notifications ----

BOOL CTBWndSpecial::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (message != WM_NOTIFY || !header || header->hwndFrom != m_hWnd ||
      (header->code != (UINT)NM_CLICK && header->code != (UINT)NM_RCLICK))
    return CTBWndBase::OnChildNotify(message, wParam, lParam, pResult);
  // The marks follow at the next idle update.
  const LRESULT answer = header->code == (UINT)NM_CLICK ? OnNotifyClick(header) : OnNotifyRClick(header);
  if (pResult) *pResult = answer;
  return TRUE;
}

LRESULT CTBWndSpecial::OnNotifyClick(NMHDR* pHeader)
{
  auto* notify = reinterpret_cast<T_TBWndNotify*>(pHeader);
  if (!notify || !m_pFrame || !m_pPages) return 0;
  CTBWndButton* button = FindButton(notify->pButton);
  if (!button) return 0;
  const auto* text = reinterpret_cast<const wchar_t*>(notify->dwData);
  const CString page = text ? CString(text) : CString();
  switch (notify->wButtonID) {
    case 264: return RunScreeningMenu(button, 0, page);
    case 267: return RunScreeningMenu(button, 1, page);
    case 265: return RunPageMenu(button);
    default: break;
  }
  if (!page.IsEmpty()) {
    if (m_pPages->GetActivePageName().CompareNoCase(page) == 0) return ClosePageByName(page);
    return OpenPageByName(page);
  }
  return ToggleIndicatorOrCapitalFlow(button);
}

LRESULT CTBWndSpecial::ToggleIndicatorOrCapitalFlow(CTBWndButton* pButton)
{
  if (!m_pFrame->ShowIoViewPage(kKLineView)) return 0;
  const int command = pButton->GetID();
  if (command >= 257 && command <= 261) {
    CIoViewBase* view = m_pFrame->FindRelatedIoView(kKLineView);
    if (!view) return 0;
    const CString label = pButton->GetCaption();
    if (pButton->GetCheck())
      m_pFrame->ReplaceIndexByName(view, label, L"MA");
    else if (!label.IsEmpty())
      m_pFrame->ShowIndexByName(view, label);
    m_pFrame->BringToTop(view);
    return 1;
  }
  if (command != 262) return 0;
  CIoViewBase* view = m_pFrame->FindIoViewInActivePage(kCapitalFlowView, FALSE);
  if (!view) return 0;
  if (pButton->GetCheck() && m_pFrame->IsViewVisible(view)) {
    // The capital-flow view goes behind the first other view of its container.
    if (CIoViewBase* other = m_pFrame->GetOtherViewOfContainer(view)) m_pFrame->BringToTop(other);
    return m_pFrame->IsViewVisible(view) ? 0 : 1;
  }
  m_pFrame->BringToTop(view);
  return m_pFrame->IsViewVisible(view) ? 1 : 0;
}

UINT CTBWndSpecial::TrackUnderButton(CMenu& menu, CTBWndButton* pButton)
{
  CPoint at(pButton->GetRect().left, pButton->GetRect().bottom + 1);
  ClientToScreen(&at);
  return (UINT)menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, this);
}

LRESULT CTBWndSpecial::RunScreeningMenu(CTBWndButton* pButton, int iKind, const CString& StrPage)
{
  if (!m_pSelect) return 0;
  const int bits = iKind == 0 ? m_pSelect->GetSelectType() : m_pSelect->GetSelectType2();
  const T_ScreeningItem* items = iKind == 0 ? kKind0Items : kKind1Items;
  const size_t count = iKind == 0 ? std::size(kKind0Items) : std::size(kKind1Items);
  CFeatureImageTable& table = CFeatureImageTable::Instance();
  CMenu menu;
  menu.CreatePopupMenu();
  for (size_t i = 0; i < count; ++i)
    menu.AppendMenu(MF_STRING | ((bits & (int)items[i].bit) ? MF_CHECKED : 0), items[i].bit,
                    table.GetImageName(items[i].featureId));
  menu.AppendMenu(MF_SEPARATOR, 0, (LPCTSTR) nullptr);
  menu.AppendMenu(MF_STRING, kOpenStockPool, L"打开股票池");
  const UINT chosen = TrackUnderButton(menu, pButton);
  menu.DestroyMenu();
  if (chosen == 0 || !OpenPageByName(StrPage)) return 0;
  if (chosen != kOpenStockPool) {
    if (iKind == 0)
      m_pSelect->SetSelectType(bits ^ (int)chosen, FALSE, FALSE);
    else
      m_pSelect->SetSelectType2(bits ^ (int)chosen, FALSE, FALSE);
  }
  m_pSelect->SetCurrentKind(iKind, FALSE, chosen == kOpenStockPool);
  return 1;
}

std::vector<T_TBWndWSP> CTBWndSpecial::BuildPageList() const
{
  std::vector<T_TBWndWSP> pages;
  CFeatureImageTable& table = CFeatureImageTable::Instance();
  for (int id : {138, 136, 137}) {
    T_TBWndWSP page;
    page.strName = table.GetImageName(id);
    pages.push_back(page);
  }
  ResolvePageList(pages);
  return pages;
}

void CTBWndSpecial::ResolvePageList(std::vector<T_TBWndWSP>& aPages) const
{
  if (!m_pPages) return;
  std::vector<T_FeaturePage> list;
  m_pPages->GetPageList(list);
  for (T_TBWndWSP& page : aPages)
    for (const T_FeaturePage& known : list)
      if (known.StrName.CompareNoCase(page.strName) == 0) {
        page.strTarget = known.StrTarget;
        page.strName = known.StrName;
        break;
      }
}

LRESULT CTBWndSpecial::RunPageMenu(CTBWndButton* pButton)
{
  const std::vector<T_TBWndWSP> pages = BuildPageList();
  // An entry is marked when the active page has exactly its name; choosing a marked entry closes the page.
  const CString active = m_pPages->GetActivePageName();
  CMenu menu;
  menu.CreatePopupMenu();
  for (size_t i = 0; i < pages.size(); ++i) {
    const bool marked = !active.IsEmpty() && active == pages[i].strName;
    menu.AppendMenu(MF_STRING | (marked ? MF_CHECKED : 0), i + 1, pages[i].strName);
  }
  if (menu.GetMenuItemCount() == 0) return 0;
  const UINT chosen = TrackUnderButton(menu, pButton);
  const bool marked = chosen > 0 && (menu.GetMenuState(chosen, MF_BYCOMMAND) & MF_CHECKED);
  menu.DestroyMenu();
  if (chosen == 0 || chosen > pages.size()) return 0;
  const CString& name = pages[chosen - 1].strName;
  return marked ? ClosePageByName(name) : OpenPageByName(name);
}

BOOL CTBWndSpecial::OpenPageByName(const CString& StrName)
{
  if (!m_pFrame || !m_pPages) return FALSE;
  if (m_pPages->HasPage(StrName)) return m_pFrame->OpenPage(StrName);
  MessageBox(L"页面文件[" + StrName + L"]缺失，请确认是否已经安装!", L"错误", MB_ICONERROR);
  return FALSE;
}

BOOL CTBWndSpecial::ClosePageByName(const CString& StrName)
{
  return m_pPages && m_pPages->ClosePage(StrName, TRUE) > 0;
}

LRESULT CTBWndSpecial::OnNotifyRClick(NMHDR* pHeader)
{
  auto* notify = reinterpret_cast<T_TBWndNotify*>(pHeader);
  if (!notify || !g_TBWndColorSetting.IsUserConfigEnabled()) return 0;
  CTBWndButton* button = FindButton(notify->pButton);
  if (!button || !EditButtonColor(button)) return 0;
  SaveButtonColors(button);
  button->Redraw();
  return 0;
}

// ---- colours ----

void CTBWndSpecial::ShowColorMenu()
{
  static const wchar_t* const kEntries[] = {
      L"背景颜色",     nullptr,          L"大盘按钮颜色", L"操盘按钮颜色", L"选股按钮颜色",  L"其它按钮颜色", nullptr,
      L"所有按钮颜色", nullptr,          L"保存现在配色", L"重新载入配色", L"重置配色方案", nullptr,
      L"完成用户配色!",
  };
  CNewMenu menu;
  menu.CreatePopupMenu();
  UINT id = 1;
  for (const wchar_t* entry : kEntries) {
    if (entry)
      menu.AppendODMenu(entry, MF_STRING, id++);
    else
      menu.AppendODMenu(L"", MF_SEPARATOR);
  }
  CPoint at;
  GetCursorPos(&at);
  const UINT chosen = (UINT)menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, this);
  CString title;
  if (chosen >= 1 && chosen <= 10) menu.GetMenuString(chosen, title, MF_BYCOMMAND);
  menu.DestroyMenu();
  switch (chosen) {
    case 1:
      if (RunColorDialog(m_mapBarColor, title)) {
        SetUserColors(ETBCL_Bar, 0, &m_mapBarColor);
        Invalidate(TRUE);
      }
      break;
    case 2:
    case 3:
    case 4:
    case 5:
      EditGroupColor((int)chosen - 1, title);
      break;
    case 6:
      EditAllButtonsColor();
      break;
    case 7:
      g_TBWndColorSetting.Save();
      break;
    case 8:
      ReloadColors(FALSE);
      break;
    case 9:
      g_TBWndColorSetting.ClearUserSet(GetColorSetId());
      ReloadColors(TRUE);
      break;
    case 10:
      g_TBWndColorSetting.SetUserConfigEnabled(FALSE);
      g_TBWndColorSetting.Save();
      break;
    default:
      break;
  }
}

void CTBWndSpecial::ReloadColors(BOOL bUseDefault)
{
  g_TBWndColorSetting.Load(GetColorSetId());
  for (INT_PTR i = 0; i < m_arrButtons.GetSize(); ++i) LoadButtonColors(m_arrButtons[i], bUseDefault);
  GetStoredColors(ETBCL_Bar, 0, &m_mapBarColor, bUseDefault);
  Invalidate(TRUE);
}

// ---- states ----

void CTBWndSpecial::OnUpdateCmdUI(CFrameWnd*, BOOL)
{
  if (!m_pFrame || !m_pPages || GetCaptureButton()) return;
  const CString active = m_pPages->GetActivePageName();
  for (int command : {263, 266})
    if (auto* button = dynamic_cast<CTBWspButton*>(FindButtonById(command)))
      button->SetCheck(!active.IsEmpty() && active.CompareNoCase(button->GetWspInfo().strTarget) == 0);
  if (active.IsEmpty()) {
    for (int command = 257; command <= 261; ++command)
      if (CTBWndButton* button = FindButtonById(command)) button->SetCheck(FALSE);
    return;
  }
  bool klineFound = false;
  if (active == m_pPages->GetSystemPageName(1)) {
    if (CIoViewBase* kline = m_pFrame->FindIoViewInActivePage(kKLineView, TRUE)) {
      klineFound = true;
      std::vector<CString> shown;
      m_pFrame->GetShownIndexNames(kline, shown);
      for (int command = 257; command <= 261; ++command)
        if (CTBWndButton* button = FindButtonById(command))
          button->SetCheck(std::find(shown.begin(), shown.end(), button->GetCaption()) != shown.end());
    }
  }
  if (CTBWndButton* button = FindButtonById(262))
    button->SetCheck(m_pFrame->FindIoViewInActivePage(kCapitalFlowView, TRUE) != nullptr);
  if (!klineFound)
    for (int command = 257; command <= 261; ++command)
      if (CTBWndButton* button = FindButtonById(command)) button->SetCheck(FALSE);
}
