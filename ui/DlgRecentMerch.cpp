#include "ui/DlgRecentMerch.h"

#include <algorithm>

#include "common/Language.h"
#include "common/NumberFormat.h"
#include "common/UtilTool.h"
#include "controls/grid/GridCellSymbol.h"
#include "hub/ViewData.h"
#include "hub/ViewDataMessages.h"
#include "ioview/FaceScheme.h"
#include "model/MmiCommQuote.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/RealtimePrice.h"
#include "platform/gui/Keys.h"

namespace {

// Centred, one line, no prefix characters.
const UINT kRecentCellFormat = 2085;
const int kRecentRowHeight = 22;

CString RecentMerchText(const wchar_t* key, const wchar_t* text) { return GetLanguageText(key, text); }

}  // namespace

CDlgRecentMerch::CDlgRecentMerch(CWnd* pParent, T_RecentMerchHost host) : CDialogEx(IDD, pParent), m_Host(std::move(host))
{
  SetDialogFont(L"宋体", 10);
  SetInitialSize(400, KRows * kRecentRowHeight + 6);
  m_iAttendType = ECTReqRealtimePrice;
}

CDlgRecentMerch::~CDlgRecentMerch()
{
  if (m_hWnd) DestroyWindow();
}

BOOL CDlgRecentMerch::OnInitDialog()
{
  SetWindowText(RecentMerchText(L"DlgRecentMerch_1_0", L"最新关注商品:"));
  CenterWindow();
  m_XSBVert.Create(WS_CHILD | WS_VISIBLE | XSB_VERT, this, CRect(0, 0, 0, 0), IDC_RECENT_VERT);
  m_XSBHorz.Create(WS_CHILD | WS_VISIBLE, this, CRect(0, 0, 0, 0), IDC_RECENT_HORZ);
  m_XSBVert.SetScrollRange(0, 10, TRUE);
  m_XSBHorz.SetScrollRange(0, 0, TRUE);
  if (!m_Grid.GetSafeHwnd() && m_Grid.Create(CRect(0, 0, 0, 0), this, IDC_RECENT_GRID, WS_CHILD | WS_VISIBLE | WS_TABSTOP)) {
    m_Grid.EnableGridLines(FALSE);
    m_Grid.EnableSelection(TRUE);
    m_Grid.SetOptionE(1);
    m_Grid.SetOptionF(1);
    m_Grid.SetSingleRowSelection(FALSE);
    m_Grid.SetSelectionStyle(1);
    m_Grid.SetDefCellHeight(kRecentRowHeight);
    if (const CFaceScheme* face = CFaceScheme::Instance()) {
      m_Grid.SetUseOwnColors(TRUE);
      m_Grid.SetGridBkColor(face->GetSysColor(0));
      for (BOOL fixedRow : {FALSE, TRUE})
        for (BOOL fixedCol : {FALSE, TRUE}) {
          m_Grid.GetDefaultCell(fixedRow, fixedCol)->SetBackClr(face->GetSysColor(0));
          m_Grid.GetDefaultCell(fixedRow, fixedCol)->SetTextClr(face->GetSysColor(1));
        }
      m_XSBVert.SetBkColor(face->GetSysColor(0));
      m_XSBHorz.SetBkColor(face->GetSysColor(0));
    }
    for (BOOL fixedRow : {FALSE, TRUE})
      for (BOOL fixedCol : {FALSE, TRUE}) m_Grid.GetDefaultCell(fixedRow, fixedCol)->SetFormat(kRecentCellFormat);
    if (m_Grid.SetColumnCount(KCols) && m_Grid.SetRowCount(KRows)) {
      m_Grid.SetFixedRowCount(1);
      for (int row = 1; row < KRows; ++row) {
        m_Grid.SetCellType(row, 1, RUNTIME_CLASS(CGridCellSymbol));
        m_Grid.SetCellType(row, 3, RUNTIME_CLASS(CGridCellSymbol));
      }
      m_XSBVert.SetOwner(&m_Grid);
      m_XSBHorz.SetOwner(&m_Grid);
      m_Grid.SetScrollBarCtrls(&m_XSBHorz, &m_XSBVert);
      SetHeaderTexts();
    }
  }
  Layout();
  // Prices of the entries come from the hub as they arrive.
  if (CViewData* hub = m_Host.GetHub ? m_Host.GetHub() : nullptr) {
    hub->AddViewDataListner(this);
    m_pListenedHub = hub;
  }
  Refresh();
  CDialogEx::OnInitDialog();
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  return TRUE;
}

void CDlgRecentMerch::SetHeaderTexts()
{
  if (!m_Grid.GetSafeHwnd() || m_Grid.GetRowCount() < 1) return;
  m_Grid.SetItemText(0, 0, RecentMerchText(L"DlgRecentMerch_2_0", L"名称"));
  m_Grid.SetItemText(0, 1, RecentMerchText(L"DlgRecentMerch_3_0", L"最新价"));
  m_Grid.SetItemText(0, 2, RecentMerchText(L"DlgRecentMerch_4_0", L"昨收价"));
  m_Grid.SetItemText(0, 3, RecentMerchText(L"DlgRecentMerch_5_0", L"涨幅"));
}

void CDlgRecentMerch::Layout()
{
  if (!m_Grid.GetSafeHwnd()) return;
  // The grid takes the client area; the two bars attached to it stay as they were made.
  CRect c;
  GetClientRect(&c);
  m_Grid.MoveWindow(&c);
  FitColumns();
}

void CDlgRecentMerch::OnSize(UINT nType, int cx, int cy)
{
  CDialogEx::OnSize(nType, cx, cy);
  Layout();
}

void CDlgRecentMerch::Refresh()
{
  CViewData* hub = m_Host.GetHub ? m_Host.GetHub() : nullptr;
  if (!hub) return;
  m_aMerchs = m_Host.GetRecentMerchs ? m_Host.GetRecentMerchs() : std::vector<CMerch*>();
  if ((int)m_aMerchs.size() > KRows - 1) m_aMerchs.resize(KRows - 1);
  if (!m_aMerchs.empty() && m_aMerchs.front()) {
    CMmiReqRealtimePrice request;
    request.m_iMarketId = m_aMerchs.front()->m_iMarketId;
    request.m_StrCode = m_aMerchs.front()->m_StrCode;
    for (size_t i = 1; i < m_aMerchs.size(); ++i)
      if (CMerch* merch = m_aMerchs[i]) request.m_aMerchMore.Add(CMerchKey(merch->m_iMarketId, merch->m_StrCode));
    hub->RequestViewData(&request, -1);
  }
  if (!m_Grid.GetSafeHwnd() || m_Grid.GetRowCount() < KRows) return;
  for (int i = 0; i < KRows - 1; ++i) FillRow(i);
  FitColumns();
  m_Grid.Invalidate();
}

void CDlgRecentMerch::FitColumns()
{
  if (m_Grid.GetSafeHwnd() && m_Grid.GetColumnCount() >= KCols) m_Grid.ExpandToFit();
}

void CDlgRecentMerch::FillRow(int iEntry)
{
  const int row = iEntry + 1;
  if (iEntry >= (int)m_aMerchs.size()) {
    for (int col = 0; col < KCols; ++col) m_Grid.SetItemText(row, col, L"");
    return;
  }
  CMerch* merch = m_aMerchs[iEntry];
  float last = 0, prev = 0, change = 0;
  int decimals = 0;
  if (merch) {
    decimals = merch->m_iSaveDec;
    if (const CRealtimePrice* price = merch->m_pRealtimePrice.get()) {
      last = price->m_fPriceNew;
      prev = price->m_fPricePrevClose;
      if (last != 0 && prev != 0) change = (last - prev) * 100.0f / prev;
    }
  }
  m_Grid.SetItemText(row, 0, merch ? CUtilTool::GetMerchName(merch, 0) : CString(L"_"));
  m_Grid.SetItemText(row, 1, FloatToSignedString(last, prev, decimals, FALSE, TRUE, FALSE, FALSE));
  m_Grid.SetItemText(row, 2, FloatToString(prev, decimals, FALSE, TRUE, FALSE));
  m_Grid.SetItemText(row, 3, FloatToSignedString(change, 0.0f, decimals, FALSE, TRUE, TRUE, FALSE));
}

void CDlgRecentMerch::RefreshMerch(CMerch* pMerch)
{
  if (!pMerch || !m_Grid.GetSafeHwnd() || m_Grid.GetRowCount() < KRows) return;
  bool any = false;
  for (int i = 0; i < (int)m_aMerchs.size(); ++i)
    if (m_aMerchs[i] == pMerch) {
      FillRow(i);
      any = true;
    }
  if (any) m_Grid.Invalidate();
}

void CDlgRecentMerch::OnRealtimePriceUpdate(const CRealtimePrice* price, int, int)
{
  if (!price || !m_hWnd) return;
  for (CMerch* merch : m_aMerchs)
    if (merch && merch->m_iMarketId == price->m_iMarketId && merch->m_StrCode.CompareNoCase(price->m_StrCode) == 0) {
      PostMessage(UM_ViewData_RecentMerch, (WPARAM)merch, 0);
      return;
    }
}

LRESULT CDlgRecentMerch::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  if (message == UM_ViewData_RecentMerch) {
    // Only a merchandise still listed: the list may have changed since the post.
    CMerch* merch = reinterpret_cast<CMerch*>(wParam);
    for (CMerch* shown : m_aMerchs)
      if (shown == merch) {
        RefreshMerch(merch);
        break;
      }
    return 0;
  }
  return CDialogEx::WindowProc(message, wParam, lParam);
}

bool CDlgRecentMerch::OnLanguageChanged()
{
  if (!m_hWnd || !m_Grid.GetSafeHwnd()) return true;
  SetHeaderTexts();
  FitColumns();
  m_Grid.Invalidate();
  return true;
}

void CDlgRecentMerch::OpenRow(int iRow)
{
  if (iRow < 1 || iRow > (int)m_aMerchs.size()) return;
  CMerch* merch = m_aMerchs[iRow - 1];
  if (merch && m_Host.OpenMerch) m_Host.OpenMerch(merch);
}

BOOL CDlgRecentMerch::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == IDC_RECENT_GRID && header->code == (UINT)GVN_DBLCLICK) {
    OpenRow(reinterpret_cast<const T_GridNotify*>(lParam)->iRow);
    return TRUE;
  }
  return CDialogEx::OnNotify(wParam, lParam, pResult);
}

BOOL CDlgRecentMerch::PreTranslateMessage(MSG* pMsg)
{
  if (pMsg && pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN)) {
    PostMessage(WM_CLOSE, 0, 0);
    return TRUE;
  }
  return CDialogEx::PreTranslateMessage(pMsg);
}

void CDlgRecentMerch::OnOK() { PostMessage(WM_CLOSE, 0, 0); }

void CDlgRecentMerch::OnCancel() { PostMessage(WM_CLOSE, 0, 0); }

void CDlgRecentMerch::OnClose()
{
  if (m_hWnd) DestroyWindow();
}

void CDlgRecentMerch::OnDestroy()
{
  // Every way the window goes (its own close, the frame's end) lets go of the hub and of the frame.
  if (m_pListenedHub) {
    m_pListenedHub->RemoveViewDataListner(this);
    m_pListenedHub = nullptr;
  }
  if (!m_bReleased && m_Host.Release) {
    m_bReleased = true;
    m_Host.Release(this);
  }
  CDialogEx::OnDestroy();
}

void CDlgRecentMerch::PostNcDestroy()
{
  CDialogEx::PostNcDestroy();
  delete this;
}
