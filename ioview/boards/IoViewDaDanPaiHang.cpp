/*
 * Hosts two sub-views, m_Statistic and m_Rank, under one tab bar and shows one of them at a time.
 * The tab bar's current index is the only record of which one shows: GetShowingSubIoView reads it,
 * and activation, stock queries and navigation are passed on to the view it returns. A tab change
 * arrives through OnNotify and ends in OnTabChanged, which swaps the views and their scroll bars.
 * Colours and fonts belong to the board and are copied into both sub-views by ApplyColors, while
 * layout gives both the same rectangle.
 */
#include "ioview/boards/IoViewDaDanPaiHang.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>

#include "common/Language.h"
#include "common/UtilTool.h"
#include "common/XmlEnvelope.h"
#include "controls/ColorGradient.h"
#include "controls/FeatureImageTable.h"
#include "hub/ViewData.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "model/Merch.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/DC.h"

IMPLEMENT_DYNCREATE(CIoViewDaDanPaiHang, CIoViewBase)

namespace {

// The first two are the tab colours used as long as the board's background equals the face
// scheme's; otherwise ApplyColors derives others from the background.
constexpr COLORREF kBoardTabNormal = RGB(88, 0, 0);
constexpr COLORREF kBoardTabCurrent = RGB(128, 128, 128);
constexpr COLORREF kBoardStripLine = RGB(76, 85, 118);

}  // namespace

CIoViewDaDanPaiHang::CIoViewDaDanPaiHang() = default;

CIoViewDaDanPaiHang::~CIoViewDaDanPaiHang() = default;

// Order matters here: the view data must be known before it is handed to the sub-views, and the
// tabs must exist before one is selected. The children are created with empty or placeholder
// rectangles; LayoutTabsAndViews places them when a size arrives.
int CIoViewDaDanPaiHang::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (!m_pViewData) SetViewData(GetDocumentViewData());
  const int result = CIoViewBase::OnCreate(lpCreateStruct);
  if (result == -1) return -1;
  InitialIoViewFace(this);
  m_Statistic.SetViewData(m_pViewData);
  m_Rank.SetViewData(m_pViewData);
  m_BarStatistic.Create(WS_CHILD | WS_VISIBLE, this, CRect(0, 0, 0, 0), KStatisticBarId);
  m_BarRank.Create(WS_CHILD | WS_VISIBLE, this, CRect(0, 0, 0, 0), KRankBarId);
  m_TabBar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, KTabBarId);
  m_TabBar.SetTabFontFace(GetLanguageText(L"IoViewDaDanPaiHang_195_0", L"宋体"), 134);
  m_TabBar.SetTabFontHeight(-15);
  m_TabBar.SetSolidFill(FALSE);
  m_TabBar.SetTabBkColors(kBoardTabNormal, kBoardTabCurrent);
  CRect screen(0, 0, 0, 0);
  ClientToScreen(&screen);
  m_Statistic.Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, this, screen, KStatisticViewId);
  m_Rank.Create(WS_CHILD | SS_NOTIFY, this, screen, KRankViewId);
  m_Statistic.AttachHorzScrollBar(&m_BarStatistic);
  m_Rank.AttachHorzScrollBar(&m_BarRank);
  m_TabBar.SetBackground(FALSE, GetIoViewColor(ESCBackground));
  m_TabBar.SetStyle(0);
  CFeatureImageTable& features = CFeatureImageTable::Instance();
  // The order fixes the meaning of the index used throughout: tab 0 is m_Statistic, tab 1 is
  // m_Rank.
  for (int feature : {119, 120}) {
    const CString caption = features.GetImageName(feature);
    m_TabBar.AddTab(caption, caption, CString());
  }
  ApplyColors();
  // Must come after the AddTab calls, because SelectSubViewTab ignores an index that is not below
  // the tab count.
  SelectSubViewTab(0);
  return result;
}

// Never returns null: before the tab bar exists, or with any index other than 1, the answer is
// m_Statistic. Callers therefore use the result unchecked.
CIoViewBase* CIoViewDaDanPaiHang::GetShowingSubIoView()
{
  if (m_TabBar.GetSafeHwnd() && m_TabBar.GetCurtab() == 1) return &m_Rank;
  return &m_Statistic;
}

void CIoViewDaDanPaiHang::SelectSubViewTab(int iTab)
{
  if (!m_TabBar.GetSafeHwnd() || iTab < 0 || iTab >= m_TabBar.GetTabCount()) return;
  // Setting the index it already has cannot be relied on to send a notification, so the views are
  // brought in line directly.
  if (m_TabBar.GetCurtab() == iTab) {
    OnTabChanged();
    return;
  }
  // The tab bar tells the board of the change (TCN_SELCHANGE), which runs OnTabChanged.
  m_TabBar.SetCurtab(iTab);
  // Catches the case where the notification did not show the view. IsWindowVisible is also FALSE
  // while a parent window is hidden, so OnTabChanged can run a second time for one selection and
  // must stay repeatable.
  if (m_TabBar.GetCurtab() == iTab && GetShowingSubIoView()->IsWindowVisible() == FALSE) OnTabChanged();
}

// Brings windows, activation and scroll bars in line with the current tab. Both scroll bars occupy
// the same strip beside the tabs, so the bar of the view being left is hidden, and the view being
// shown decides whether its own is needed.
void CIoViewDaDanPaiHang::OnTabChanged()
{
  if (!m_TabBar.GetSafeHwnd()) return;
  if (m_TabBar.GetCurtab() == 1) {
    m_Rank.ShowWindow(SW_SHOW);
    m_Rank.OnIoViewActive();
    m_Statistic.OnIoViewDeactive();
    m_Statistic.ShowWindow(SW_HIDE);
    m_BarStatistic.ShowWindow(SW_HIDE);
    m_Rank.RecalcLayout();
    m_Rank.ShowHorzScrollBarIfNeeded();
  } else {
    m_Rank.OnIoViewDeactive();
    m_Rank.ShowWindow(SW_HIDE);
    m_Statistic.ShowWindow(SW_SHOW);
    m_Statistic.OnIoViewActive();
    m_Statistic.ShowHorzScrollBarIfNeeded();
    m_BarRank.ShowWindow(SW_HIDE);
  }
  Invalidate();
}

// Splits the client area into a top strip and the views below it. With tabs 200 wide and 24 high
// in a client 1000 wide, the tabs take 0 to 200, both scroll bars 200 to 1000, and both views
// start at 24. In a client 150 wide the tabs take the full width and the bars get an empty
// rectangle.
void CIoViewDaDanPaiHang::LayoutTabsAndViews()
{
  if (!m_TabBar.GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  const CSize extent = m_TabBar.CalcTabsExtent();
  CRect tabs = client;
  tabs.bottom = client.top + extent.cy;
  if (extent.cx < client.Width()) tabs.right = client.left + extent.cx;
  CRect bars(client.left, client.top, client.left, client.top + extent.cy);
  if (extent.cx < client.Width()) {
    bars.left = tabs.right;
    bars.right = client.right;
  }
  m_BarStatistic.MoveBar(bars, TRUE);
  m_BarRank.MoveBar(bars, TRUE);
  m_TabBar.MoveWindow(&tabs, TRUE);
  // The maximum keeps the height from going negative when the client is lower than the tabs.
  const CRect views(client.left, tabs.bottom, client.right, std::max<int>(tabs.bottom, client.bottom));
  m_Statistic.MoveWindow(&views, TRUE);
  m_Rank.MoveWindow(&views, TRUE);
}

void CIoViewDaDanPaiHang::OnSize(UINT nType, int cx, int cy)
{
  CIoViewBase::OnSize(nType, cx, cy);
  LayoutTabsAndViews();
  Invalidate();
}

void CIoViewDaDanPaiHang::OnPaint(CDC* pDC)
{
  // While the splitter is dragged or requests are delayed, the children are locked and nothing is
  // drawn; the first paint after that unlocks them.
  if (IsParentInSplitDrag() || IsDelayRequest()) {
    LockRedraw();
    return;
  }
  UnLockRedraw();
  // A visible bar covers the strip itself. With both hidden, the board paints the gap, taking its
  // place from the hidden bar's window rectangle, which LayoutTabsAndViews keeps up to date.
  if (m_BarStatistic.IsWindowVisible() || m_BarRank.IsWindowVisible()) return;
  CRect strip;
  m_BarStatistic.GetWindowRect(&strip);
  ScreenToClient(&strip);
  if (strip.IsRectEmpty()) return;
  pDC->FillSolidRect(strip, GetIoViewColor(ESCBackground));
  pDC->FillSolidRect(CRect(strip.left, strip.bottom - 1, strip.right, strip.bottom), kBoardStripLine);
}

BOOL CIoViewDaDanPaiHang::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->hwndFrom == m_TabBar.GetSafeHwnd() && header->code == TCN_SELCHANGE) {
    OnTabChanged();
    return TRUE;
  }
  return CIoViewBase::OnNotify(wParam, lParam, pResult);
}

// Pushes the board's colours and its four fonts into both sub-views, then colours the tabs. The
// sub-views are served even before the tab bar window exists; only the tab part needs it.
void CIoViewDaDanPaiHang::ApplyColors()
{
  if (m_TabBar.GetSafeHwnd()) m_TabBar.SetBackground(FALSE, GetIoViewColor(ESCBackground));
  for (CIoViewBase* inner : {static_cast<CIoViewBase*>(&m_Statistic), static_cast<CIoViewBase*>(&m_Rank)}) {
    for (int key = 0; key < ESCCount; ++key) inner->SetIoViewColor(key, GetIoViewColor(key));
    for (int font = 0; font < 4; ++font) inner->SetIoViewFont(font, *GetIoViewFont(font));
  }
  COLORREF normal = kBoardTabNormal, current = kBoardTabCurrent;
  COLORREF textNormal = CLR_DEFAULT, textCurrent = CLR_DEFAULT;
  CFaceScheme* faces = CFaceScheme::Instance();
  const COLORREF back = GetIoViewColor(ESCBackground);
  if (faces && back != faces->GetSysColor(ESCBackground)) {
    // A colour scheme of the view's own: the tabs follow its background.
    CColorGradient tabs;
    tabs.SetIncrements(back, 32, 32, 32, TRUE);
    normal = tabs.GetColor(1);
    current = tabs.GetColor(2);
    textCurrent = GetIoViewColor(ESCText);
    CColorGradient text;
    text.SetIncrements(RGB(0, 0, 0), 40, 40, 40, TRUE);
    textNormal = text.GetColor(2);
  }
  if (!m_TabBar.GetSafeHwnd()) return;
  m_TabBar.SetTabBkColors(normal, current);
  m_TabBar.SetTabTextColors(textNormal, textCurrent);
}

// ---- element ----

BOOL CIoViewDaDanPaiHang::FromXml(TiXmlElement* pElement)
{
  int market = -1;
  CString code;
  CMerch* merch = nullptr;
  if (!ReadCommonXml(pElement, market, code, merch)) return FALSE;
  int select = 0;
  if (const char* text = pElement->Attribute("select")) select = std::atoi(text);
  // A missing or non-numeric attribute gives 0, and an out-of-range value such as 5 falls back to
  // 0 as well, so SelectSubViewTab gets a valid index.
  if (select < 0 || select > 1) select = 0;
  OnVDataMerchChanged(market, code, merch);
  ApplyColors();
  SelectSubViewTab(select);
  return TRUE;
}

CString CIoViewDaDanPaiHang::ToXml()
{
  // Every attribute value through the XML writer's escaping; the tab index last.
  const int select = m_TabBar.GetSafeHwnd() ? m_TabBar.GetCurtab() : 0;
  CString out = BeginXmlElement();
  out += CString::Formatted(L" select=\"%d\" ", select);
  out += SaveColorsToXml() + SaveFontsToXml() + L">\n</IoView>\n";
  return out;
}

CString CIoViewDaDanPaiHang::GetDefaultXML() { return MakeDefaultXml(CIoViewManager::GetIoViewString(this)); }

void CIoViewDaDanPaiHang::SetChildFrameTitle()
{
  CString title;
  if (const T_UnregisteredIoView* row = CIoViewManager::GetUnregisteredIoView(this)) title = row->m_pszLongName;
  if (m_pMerchXml) title += L" " + CUtilTool::GetMerchName(m_pMerchXml, 0);
  if (CMPIChildFrame* page = CMPIChildFrame::FindPageOf(this)) page->SetWindowText(title);
}

// ---- activation, navigation ----

void CIoViewDaDanPaiHang::OnIoViewActive()
{
  m_bActive = IsActiveIoView();
  UpdateFrameColor(TRUE);
  GetShowingSubIoView()->OnIoViewActive();
  CIoViewBase::OnIoViewActive();
  RequestLastIgnoredReqData();
  SetChildFrameTitle();
  Invalidate();
}

// Only the showing sub-view is told, matching OnIoViewActive; the hidden one was already
// deactivated when its tab was left.
void CIoViewDaDanPaiHang::OnIoViewDeactive()
{
  m_bActive = FALSE;
  UpdateFrameColor(FALSE);
  GetShowingSubIoView()->OnIoViewDeactive();
  Invalidate();
}

// Ignores a null stock and the one already held. The stock is kept on the board, where
// SetChildFrameTitle reads it, whereas GetMerch answers from the showing sub-view.
void CIoViewDaDanPaiHang::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
  if (!pMerch || pMerch == m_pMerchXml) return;
  SetMerchXml(iMarketId, StrMerchCode, pMerch);
}

CMerch* CIoViewDaDanPaiHang::GetMerch() { return GetShowingSubIoView()->GetMerch(); }

CMerch* CIoViewDaDanPaiHang::GetNextMerch(CMerch* pMerch, BOOL bPrev)
{
  return GetShowingSubIoView()->GetNextMerch(pMerch, bPrev);
}

void CIoViewDaDanPaiHang::LocateMerch(CMerch* pMerch) { GetShowingSubIoView()->LocateMerch(pMerch); }

// The list of children must match the one in UnLockRedraw, or a window locked here would stay
// locked.
void CIoViewDaDanPaiHang::LockRedraw() { LockChildRedraw(*this, true, {&m_BarStatistic, &m_BarRank, &m_TabBar, &m_Statistic, &m_Rank}); }

void CIoViewDaDanPaiHang::UnLockRedraw()
{
  LockChildRedraw(*this, false, {&m_BarStatistic, &m_BarRank, &m_TabBar, &m_Statistic, &m_Rank});
}

void CIoViewDaDanPaiHang::OnIoViewFontChanged()
{
  CIoViewBase::OnIoViewFontChanged();
  m_Statistic.OnIoViewFontChanged();
  m_Rank.OnIoViewFontChanged();
  Invalidate();
}

void CIoViewDaDanPaiHang::OnIoViewColorChanged()
{
  CIoViewBase::OnIoViewColorChanged();
  m_Statistic.OnIoViewColorChanged();
  m_Rank.OnIoViewColorChanged();
  // Runs after the sub-views' own handlers, so the board's colours are the ones that remain in
  // them.
  ApplyColors();
  Invalidate();
}
