/*
 * Lays out the order entry form in two surroundings: beside a query window with a separator
 * between them, or alone and filling a modal window. Both hosts create the form in OnInitDialog
 * and place it in Layout, which OnSize repeats on a resize. Layout can run before the children
 * exist, so it tests their handles first. The modal host also asks the form whether it is busy
 * before it lets OK or Cancel close the window.
 */
#include "trade/DlgTradeBidHosts.h"

#include <algorithm>

#include "common/Language.h"
#include "platform/gui/DC.h"

// ---------------------------------------------------------------------------------------------------
// CDlgTradeBidContainer

CDlgTradeBidContainer::CDlgTradeBidContainer(CWnd* pParent)
  : CTradeChildDialog(IDD, pParent, KTemplateWidth, KTemplateHeight), m_DlgBid(nullptr), m_DlgQuery(nullptr)
{
}

CDlgTradeBidContainer::~CDlgTradeBidContainer()
{
  if (m_hWnd)
    DestroyWindow();
}

BOOL CDlgTradeBidContainer::OnInitDialog()
{
  CDialog::OnInitDialog();
  // The corners are dialog units until MapDialogRect turns them into pixels. The width is then set
  // to 2 pixels, so the line does not get thicker with a larger dialog font.
  CRect line(83, 7, 84, 87);
  MapDialogRect(&line);
  line.right = line.left + 2;
  m_Separator.Create(L"", WS_CHILD | WS_VISIBLE | SS_ETCHEDVERT, line, this, IDC_SEPARATOR);
  m_DlgBid.Create(CDlgTradeBid::IDD, this);
  m_DlgBid.ShowWindow(SW_SHOW);
  m_DlgQuery.Create(CDlgTradeQuery::IDD, this);
  m_DlgQuery.ShowWindow(SW_SHOW);
  Layout();
  return TRUE;
}

void CDlgTradeBidContainer::SetTradeBid(iTradeBid* trade)
{
  m_DlgBid.SetTradeBid(trade);
  m_DlgQuery.SetTradeBid(trade);
}

bool CDlgTradeBidContainer::ReloadTexts()
{
  if (m_DlgBid.GetSafeHwnd())
    m_DlgBid.ReloadTexts();
  if (m_DlgQuery.GetSafeHwnd())
    m_DlgQuery.ReloadTexts();
  return true;
}

void CDlgTradeBidContainer::Layout()
{
  if (!GetSafeHwnd() || !m_DlgBid.GetSafeHwnd())
    return;
  CRect form;
  // The form's width is read back from its window and kept; the query window gets the rest. A
  // client width of 900 with a form of 300 and a separator of 2 leaves 598, starting at x = 302.
  m_DlgBid.GetWindowRect(&form);
  const int w = form.Width();
  if (w <= 0)
    return;
  CRect client;
  GetClientRect(&client);
  m_DlgBid.MoveWindow(0, 0, w, client.Height());
  int b = 2;
  if (m_Separator.GetSafeHwnd())
  {
    CRect sep;
    m_Separator.GetWindowRect(&sep);
    b = sep.Width();
    m_Separator.MoveWindow(w, 0, b, client.Height());
  }
  if (m_DlgQuery.GetSafeHwnd())
    m_DlgQuery.MoveWindow(w + b, 0, std::max<int>(0, client.Width() - w - b), client.Height());
}

BOOL CDlgTradeBidContainer::OnEraseBkgnd(CDC* pDC)
{
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
  return TRUE;
}

void CDlgTradeBidContainer::OnSize(UINT nType, int cx, int cy)
{
  CDialog::OnSize(nType, cx, cy);
  Layout();
}

// ---------------------------------------------------------------------------------------------------
// CDlgTradeBidModel

CDlgTradeBidModel::CDlgTradeBidModel(CWnd* pParent) : CDialogEx(IDD, pParent), m_DlgBid(nullptr)
{
  SetDialogFont(L"Tahoma", 10);
  CRect size(0, 0, KWidth, KHeight);
  MapDialogRect(&size);
  SetInitialSize(size.Width(), size.Height());
}

CDlgTradeBidModel::~CDlgTradeBidModel() = default;

BOOL CDlgTradeBidModel::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  CLanguage::Instance()->TranslateWindow(m_hWnd, (UINT)IDD);
  m_DlgBid.SetCloseTarget(m_hWnd);
  m_DlgBid.Create(CDlgTradeBid::IDD, this);
  // The title depends on the form's mode, so the caller has to set that mode before DoModal, as it
  // cannot change the title afterwards through this method.
  CString title;
  m_DlgBid.GetModeTitle(title);
  SetWindowText(title);
  SetTitle(title);
  m_DlgBid.ShowWindow(SW_SHOW);
  m_DlgBid.SetFocus();
  Layout();
  return TRUE;
}

void CDlgTradeBidModel::Layout()
{
  if (!GetSafeHwnd() || !m_DlgBid.GetSafeHwnd())
    return;
  CRect client;
  GetClientRect(&client);
  m_DlgBid.MoveWindow(&client);
}

void CDlgTradeBidModel::OnOK()
{
  if (m_DlgBid.IsBusy() != 1)
    CDialogEx::OnOK();
}

void CDlgTradeBidModel::OnCancel()
{
  if (m_DlgBid.IsBusy() != 1)
    CDialogEx::OnCancel();
}

BOOL CDlgTradeBidModel::OnEraseBkgnd(CDC* pDC)
{
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
  return TRUE;
}

void CDlgTradeBidModel::OnSize(UINT nType, int cx, int cy)
{
  CDialogEx::OnSize(nType, cx, cy);
  Layout();
}
