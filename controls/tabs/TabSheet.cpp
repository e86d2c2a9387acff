#include "controls/tabs/TabSheet.h"

#include <QTabBar>
#include <QWidget>

BOOL CTabSheet::AddPage(const CString& title, CDialog* pPage, UINT nIDTemplate)
{
  if (m_nPageCount >= TABSHEET_MAX_PAGES) return FALSE;
  m_titles[m_nPageCount] = title;
  m_pages[m_nPageCount] = pPage;
  m_templates[m_nPageCount] = nIDTemplate;
  ++m_nPageCount;
  return TRUE;
}

void CTabSheet::CreatePages()
{
  for (int i = 0; i < m_nPageCount; ++i) {
    if (m_pCallback) m_pCallback->OnPreCreatePage(m_titles[i], i);
    if (CDialog* page = m_pages[i]) {
      page->Create(m_templates[i], this);
      // A page lives inside the sheet, not as a dialog window of its own.
      page->ModifyStyle(WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_CHILD);
      page->SetParent(this);
    }
    InsertItem(i, m_titles[i]);
  }
  m_nCurrent = 0;
  for (int i = 0; i < m_nPageCount; ++i)
    if (m_pages[i]) m_pages[i]->ShowWindow(i == 0 ? SW_SHOW : SW_HIDE);
  PlacePages();
  // The tab bar reports a user's switch; the sheet follows the focused tab.
  if (QTabBar* bar = GetWidget() ? GetWidget()->findChild<QTabBar*>() : nullptr)
    QObject::connect(bar, &QTabBar::currentChanged, bar, [this](int) { FollowFocus(); });
}

void CTabSheet::PlacePages()
{
  CRect client, tab;
  GetClientRect(&client);
  GetItemRect(0, &tab);
  for (int i = 0; i < m_nPageCount; ++i) {
    if (!m_pages[i] || !m_pages[i]->GetSafeHwnd()) continue;
    m_pages[i]->SetWindowPos(nullptr, tab.left, tab.bottom + 1, client.right - tab.left - 2, client.bottom - tab.bottom - 3,
                             SWP_NOZORDER | (i == 0 ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    if (i == 0) m_pages[i]->BringWindowToTop();
  }
}

void CTabSheet::FollowFocus()
{
  const int focus = GetCurFocus();
  if (focus < 0 || focus >= m_nPageCount || focus == m_nCurrent) return;
  if (m_pages[m_nCurrent]) m_pages[m_nCurrent]->ShowWindow(SW_HIDE);
  m_nCurrent = focus;
  if (m_pages[m_nCurrent]) m_pages[m_nCurrent]->ShowWindow(SW_SHOW);
}

int CTabSheet::SetCurSel(int nIndex)
{
  if (nIndex < 0 || nIndex >= m_nPageCount) return -1;
  const int previous = m_nCurrent;
  if (nIndex != m_nCurrent) {
    if (m_pages[m_nCurrent]) m_pages[m_nCurrent]->ShowWindow(SW_HIDE);
    m_nCurrent = nIndex;
    if (m_pages[m_nCurrent]) m_pages[m_nCurrent]->ShowWindow(SW_SHOW);
    CTabCtrl::SetCurSel(nIndex);
  }
  return previous;
}
