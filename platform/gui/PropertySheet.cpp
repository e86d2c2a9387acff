/*
 * Runs a tabbed dialog: Measure fixes the layout before the window is made, OnInitDialog builds
 * the tabs and buttons, and pages get their windows on demand in ShowPage. A tab click goes to
 * SetActivePage, which asks the old page to let go before ShowPage asks the new one, and button
 * clicks come back as WM_COMMAND through OnCommand. The order of m_pages and of the tabs must stay
 * the same, because m_nActive and the tab index are used as one number.
 */
#include "platform/gui/PropertySheet.h"

#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>

#include <algorithm>

#include "platform/gui/DC.h"
#include "platform/gui/QtBridge.h"
#include "platform/gui/SystemInfo.h"

namespace {

// Layout distances, used by both Measure and OnInitDialog, so the sheet's size and the button
// positions change together.
const int kMargin = 7;
const int kButtonWidth = 75;
const int kButtonHeight = 24;
const int kButtonGap = 6;

}  // namespace

// Pages ------------------------------------------------------------------------------------------------

CPropertyPage::CPropertyPage() = default;

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT) : CDialog(nIDTemplate, nullptr) {}

CPropertyPage::~CPropertyPage()
{
  if (m_hWnd) DestroyWindow();
}

QWidget* CPropertyPage::CreateHostWidget(QWidget* parent, DWORD dwStyle, DWORD dwExStyle)
{
  // A page is a plain child window of the sheet, not a dialog window of its own.
  return CWnd::CreateHostWidget(parent, dwStyle, dwExStyle);
}

BOOL CPropertyPage::CreatePage(CWnd* pSheet, const RECT& rect)
{
  // A page that already has its window is kept as it is, so WM_INITDIALOG is not sent to it again.
  if (m_hWnd) return TRUE;
  if (!CreateEx(0, nullptr, nullptr, WS_CHILD, rect, pSheet, GetTemplateID())) return FALSE;
  // The handle is copied because a WM_INITDIALOG handler may destroy the window; IsWindow then
  // reports that as a failure.
  const HWND self = m_hWnd;
  ::SendMessage(self, WM_INITDIALOG, 0, 0);
  return IsWindow(self);
}

BOOL CPropertyPage::OnSetActive() { return TRUE; }

// The result of moving the control values into the members is the answer, so a failed transfer
// keeps the user on this page.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

void CPropertyPage::OnOK() { m_bModified = FALSE; }

void CPropertyPage::OnCancel() {}

BOOL CPropertyPage::OnApply()
{
  OnOK();
  return TRUE;
}

// Sheet ------------------------------------------------------------------------------------------------

CPropertySheet::CPropertySheet() = default;

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage) : CDialog(0, pParentWnd)
{
  m_psh.nStartPage = iSelectPage;
}

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CDialog(0, pParentWnd), m_strCaption(pszCaption ? pszCaption : L"")
{
  m_psh.nStartPage = iSelectPage;
}

CPropertySheet::~CPropertySheet()
{
  if (m_hWnd) DestroyWindow();
}

void CPropertySheet::AddPage(CPropertyPage* pPage)
{
  // A page already in the sheet is ignored, which keeps GetPageIndex unambiguous.
  if (!pPage || GetPageIndex(pPage) >= 0) return;
  m_pages.push_back(pPage);
  if (m_pTabBar) m_pTabBar->addTab(platform::ToQString(pPage->GetTitle()));
}

void CPropertySheet::RemovePage(int nPage)
{
  if (nPage < 0 || nPage >= GetPageCount()) return;
  CPropertyPage* page = m_pages[(size_t)nPage];
  // Only the window goes; the page object stays with its owner.
  if (page->GetSafeHwnd()) page->DestroyWindow();
  m_pages.erase(m_pages.begin() + nPage);
  if (m_pTabBar) {
    const QSignalBlocker quiet(m_pTabBar);
    m_pTabBar->removeTab(nPage);
  }
  if (m_nActive == nPage) {
    // Cleared first, since the old index may now name a different page. The page that moved into
    // the slot is shown, or the new last one: removing index 2 of three pages shows index 1.
    m_nActive = -1;
    if (!m_pages.empty()) ShowPage(std::min(nPage, GetPageCount() - 1));
  } else if (m_nActive > nPage) {
    // The active page moved down one place, so its index follows without the page being asked or
    // shown again.
    --m_nActive;
  }
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
  return nPage >= 0 && nPage < GetPageCount() ? m_pages[(size_t)nPage] : nullptr;
}

CPropertyPage* CPropertySheet::GetActivePage() const { return GetPage(m_nActive); }

int CPropertySheet::GetPageIndex(const CPropertyPage* pPage) const
{
  auto it = std::find(m_pages.begin(), m_pages.end(), pPage);
  return it == m_pages.end() ? -1 : (int)(it - m_pages.begin());
}

void CPropertySheet::SetTitle(LPCTSTR lpszText)
{
  m_strCaption = lpszText ? lpszText : L"";
  if (m_hWnd) SetWindowText(m_strCaption);
}

void CPropertySheet::Measure()
{
  // Smallest page area, used when there are no pages or only small ones.
  int width = 200, height = 120;
  for (const CPropertyPage* page : m_pages) {
    const CSize size = page->GetInitialSize();
    width = std::max(width, (int)size.cx);
    height = std::max(height, (int)size.cy);
  }
  QTabBar probe;  // the height of a row of tabs (an empty bar has none)
  probe.addTab(QStringLiteral("X"));
  const int tabHeight = probe.sizeHint().height();
  // A single 300 by 100 page gives a 300 by 120 area from x 7 to 307, and with the right margin a
  // sheet 314 wide. Below the area come a margin, the button row and another margin.
  m_rcPage = CRect(kMargin, kMargin + tabHeight, kMargin + width, kMargin + tabHeight + height);
  SetInitialSize(m_rcPage.right + kMargin, m_rcPage.bottom + kMargin + kButtonHeight + kMargin);
}

INT_PTR CPropertySheet::DoModal()
{
  // Must come before the window exists: it sets the initial size, and OnInitDialog places the
  // controls by m_rcPage.
  Measure();
  return CDialog::DoModal();
}

BOOL CPropertySheet::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
  Measure();
  return CDialog::Create(nIDTemplate, pParentWnd);
}

BOOL CPropertySheet::OnInitDialog()
{
  CDialog::OnInitDialog();
  QWidget* client = GetWidget();
  m_pTabBar = new QTabBar(client);
  m_pTabBar->setGeometry(kMargin, kMargin, m_rcPage.Width(), m_rcPage.top - kMargin);
  m_pTabBar->setExpanding(false);
  for (const CPropertyPage* page : m_pages) m_pTabBar->addTab(platform::ToQString(page->GetTitle()));
  auto tabs = std::make_unique<CWnd>();
  tabs->AttachWidget(m_pTabBar, AFX_IDC_TAB_CONTROL);
  m_controls.push_back(std::move(tabs));
  QObject::connect(m_pTabBar, &QTabBar::tabBarClicked, m_pTabBar, [this](int index) {
    // Qt reports -1 for a click beside the tabs. Setting the current tab from code does not emit
    // this signal, so the corrections in SetActivePage do not come back here.
    if (index >= 0 && index != m_nActive) SetActivePage(index);
  });

  struct T_SheetButton
  {
    const wchar_t* text;
    UINT id;
  };
  std::vector<T_SheetButton> buttons = {{L"确定", IDOK}, {L"取消", IDCANCEL}};
  if (!(m_psh.dwFlags & PSH_NOAPPLYNOW)) buttons.push_back({L"应用", ID_APPLY_NOW});
  // Right-aligns the row with the page area: with its right edge at 307, three buttons take 3 * 75
  // + 2 * 6 = 237 and start at 70.
  int x = m_rcPage.right - (int)buttons.size() * kButtonWidth - ((int)buttons.size() - 1) * kButtonGap;
  const int y = m_rcPage.bottom + kMargin;
  for (const T_SheetButton& entry : buttons) {
    auto* button = new QPushButton(platform::ToQString(entry.text), client);
    button->setGeometry(x, y, kButtonWidth, kButtonHeight);
    button->setAutoDefault(false);
    button->setDefault(entry.id == IDOK);
    x += kButtonWidth + kButtonGap;
    auto wnd = std::make_unique<CWnd>();
    wnd->AttachWidget(button, entry.id);
    // Copied so that the lambda holds the value, not a reference to the loop's entry, which is
    // gone by the time of a click.
    const UINT id = entry.id;
    QObject::connect(button, &QPushButton::clicked, button, [this, id] {
      if (m_hWnd) SendMessage(WM_COMMAND, MAKEWPARAM((WORD)id, BN_CLICKED), 0);
    });
    m_controls.push_back(std::move(wnd));
  }

  if (!m_strCaption.IsEmpty()) SetWindowText(m_strCaption);
  // A start index past the end selects the last page: 5 with three pages becomes 2.
  if (!m_pages.empty()) ShowPage(std::min((int)m_psh.nStartPage, GetPageCount() - 1));
  return TRUE;
}

void CPropertySheet::OnPaint(CDC* pDC)
{
  CRect frame = m_rcPage;
  // One pixel outside the page area, so the page's own window does not cover the frame.
  frame.InflateRect(1, 1);
  pDC->Draw3dRect(&frame, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
}

BOOL CPropertySheet::ShowPage(int nPage)
{
  CPropertyPage* page = GetPage(nPage);
  if (!page || !m_hWnd) return FALSE;
  if (!page->GetSafeHwnd()) {
    if (!page->CreatePage(this, m_rcPage)) return FALSE;
    OnPageCreated(page);
  }
  // Asked before anything visible changes, so a refusal leaves the old page on screen. A page made
  // just above keeps its hidden window and from then on takes part in OK, Cancel and Apply.
  if (!page->OnSetActive()) return FALSE;
  if (CPropertyPage* old = GetActivePage(); old && old != page && old->GetSafeHwnd()) old->ShowWindow(SW_HIDE);
  page->MoveWindow(&m_rcPage);
  page->ShowWindow(SW_SHOW);
  m_nActive = nPage;
  if (m_pTabBar && m_pTabBar->currentIndex() != nPage) {
    const QSignalBlocker quiet(m_pTabBar);
    m_pTabBar->setCurrentIndex(nPage);
  }
  return TRUE;
}

BOOL CPropertySheet::SetActivePage(int nPage)
{
  if (!GetPage(nPage)) return FALSE;
  if (!m_hWnd) {
    // Without a window no page is asked; the choice is kept for OnInitDialog.
    m_psh.nStartPage = (UINT)nPage;
    return TRUE;
  }
  // Choosing the page that is already active skips OnKillActive, though ShowPage still calls its
  // OnSetActive.
  if (CPropertyPage* old = GetActivePage(); old && nPage != m_nActive && !old->OnKillActive()) {
    if (m_pTabBar) {
      const QSignalBlocker quiet(m_pTabBar);
      m_pTabBar->setCurrentIndex(m_nActive);
    }
    return FALSE;
  }
  const int previous = m_nActive;
  if (ShowPage(nPage)) return TRUE;
  // The old page had agreed to leave but is still shown, so the tab row is set back to it.
  if (m_pTabBar) {
    const QSignalBlocker quiet(m_pTabBar);
    m_pTabBar->setCurrentIndex(previous);
  }
  return FALSE;
}

// A page that is not in the sheet gives index -1, which the other overload rejects with FALSE.
BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage) { return SetActivePage(GetPageIndex(pPage)); }

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam)
{
  if (CWnd::OnCommand(wParam, lParam)) return TRUE;  // the sheet's own handlers come first
  switch (LOWORD(wParam)) {
    case IDOK: OnSheetOK(); return TRUE;
    case IDCANCEL: OnSheetCancel(); return TRUE;
    case ID_APPLY_NOW: OnApplyNow(); return TRUE;
    default: return FALSE;
  }
}

void CPropertySheet::OnSheetOK()
{
  if (CPropertyPage* active = GetActivePage(); active && !active->OnKillActive()) return;
  // Pages never opened have no window and are skipped. EndDialog comes last, so the pages'
  // handlers run before the sheet is told to close.
  for (CPropertyPage* page : m_pages)
    if (page->GetSafeHwnd()) page->OnOK();
  EndDialog(IDOK);
}

void CPropertySheet::OnSheetCancel()
{
  for (CPropertyPage* page : m_pages)
    if (page->GetSafeHwnd()) page->OnCancel();
  EndDialog(IDCANCEL);
}

void CPropertySheet::OnApplyNow()
{
  // Same check as for OK, but the sheet stays open afterwards.
  if (CPropertyPage* active = GetActivePage(); active && !active->OnKillActive()) return;
  for (CPropertyPage* page : m_pages)
    if (page->GetSafeHwnd()) page->OnApply();
}
