#include "ui/alarms/DlgAlarm.h"

#include <algorithm>
#include <ctime>

#include "ioview/IoViewBase.h"
#include "common/Language.h"
#include "common/NumberFormat.h"
#include "common/UtilTool.h"
#include "controls/grid/GridCellSymbol.h"
#include "features/alarms/AlarmCenter.h"
#include "hub/ViewData.h"
#include "ioview/FaceScheme.h"
#include "model/Merch.h"
#include "model/RealtimePrice.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DataExchange.h"
#include "ui/alarms/DlgAlarmSetting.h"

namespace {

// DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX.
const UINT kAlarmCellFormat = 0x825;
const int kAlarmRowHeight = 22;
const int kAlarmBarWidth = 12;

struct T_AlarmHeader
{
  const wchar_t* m_pKey;
  const wchar_t* m_pText;
};
const T_AlarmHeader kAlarmHeaders[CDlgAlarm::KColumns] = {{L"DlgAlarm_219_0", L"时间"},
                                                          {L"DlgAlarm_223_0", L"名称"},
                                                          {L"DlgAlarm_227_0", L"价格"},
                                                          {L"DlgAlarm_231_0", L"成交量"},
                                                          {L"DlgAlarm_235_0", L"预警条件"}};

// Hour and minute of a moment on the market's scale (UTC + 8), whatever the machine's zone.
// The hour and minute of a time on the market's scale (the exchanges' clock read as UTC, as the server's
// time and every trade on the wire are stamped), whatever the machine's zone.
CString MarketClockText(int64_t marketSeconds)
{
  const int64_t day = 24 * 3600;
  const int64_t second = (marketSeconds % day + day) % day;
  return CString::Formatted(L"%02d:%02d", (int)(second / 3600), (int)(second / 60 % 60));
}

}  // namespace

CDlgAlarm::CDlgAlarm(CWnd* pParent, T_AlarmWindowHost host, CViewData* pViewData, CAlarmCenter* pCenter)
    : CDialogEx(IDD, pParent), m_Host(std::move(host)), m_pViewData(pViewData), m_pAlarmCenter(pCenter)
{
  SetDialogFont(L"宋体", 9);
  SetInitialSize(510, 336);
  if (!m_pViewData)
    m_pViewData = CIoViewBase::GetDocumentViewData();
  if (!m_pAlarmCenter && m_pViewData) m_pAlarmCenter = m_pViewData->GetAlarmCenter();
  if (m_pAlarmCenter) m_pAlarmCenter->AddAlarmNotify(this);
}

CDlgAlarm::~CDlgAlarm()
{
  if (m_pAlarmCenter) m_pAlarmCenter->RemoveAlarmNotify(this);
  if (m_hWnd) DestroyWindow();
}

BOOL CDlgAlarm::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(GetLanguageText(L"DlgAlarm_0_0", L"条件预警"));
  const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  m_BtnSetting.Create(L"设置", child | BS_PUSHBUTTON, CRect(6, 0, 66, 22), this, IDC_SETTING);
  m_CheckAlarmOn.Create(L"开启预警", child | BS_AUTOCHECKBOX, CRect(76, 0, 166, 22), this, IDC_ALARM_ON);
  m_CheckNoPrompt.Create(L"不再提示", child | BS_AUTOCHECKBOX, CRect(172, 0, 262, 22), this, IDC_NO_PROMPT);
  m_BtnClear.Create(L"清空", child | BS_PUSHBUTTON, CRect(268, 0, 328, 22), this, IDC_CLEAR);
  m_StaticEmpty.Create(L"", WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(334, 0, 338, 22), this, IDC_EMPTY);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  if (CWnd* parent = GetParent()) CenterWindow(parent);
  BuildGrid();
  LayoutGrid(false);
  SyncSwitches();
  return TRUE;
}

void CDlgAlarm::BuildGrid()
{
  m_XSBVert.Create(WS_CHILD | WS_VISIBLE | XSB_VERT, this, CRect(0, 0, 0, 0), IDC_ALARM_VERT);
  m_XSBVert.SetScrollRange(0, 10, TRUE);
  m_XSBVert.ShowWindow(SW_SHOW);
  if (!m_Grid.GetSafeHwnd()) {
    if (!m_Grid.Create(CRect(0, 0, 0, 0), this, IDC_ALARM_GRID, WS_CHILD | WS_VISIBLE | WS_TABSTOP)) return;
    CGridCellBase* cell = m_Grid.GetDefaultCell(FALSE, FALSE);
    cell->SetBackClr(0x0000FF);
    cell->SetTextClr(0xA0A0A0);
    cell->SetFormat(kAlarmCellFormat);
    if (CFaceScheme* face = CFaceScheme::Instance()) {
      if (const LOGFONT* font = face->GetSysFont(1)) cell->SetFont(font);
      m_XSBVert.SetBkColor(face->GetSysColor(ESCBackground));
    }
    m_Grid.SetRowNumbering(0);
    m_Grid.EnableGridLines(0);
    m_Grid.SetOptionE(1);
    m_Grid.SetOptionF(1);
    m_Grid.SetSingleRowSelection(0);
    m_Grid.SetSelectionStyle(1);
    // The rows answer a double click.
    m_Grid.SetListMode(TRUE);
  }
  m_Grid.DeleteAllItems();
  m_aRows.clear();
  if (!m_Grid.SetColumnCount(KColumns) || !m_Grid.SetFixedRowCount(1)) return;
  m_XSBVert.SetOwner(&m_Grid);
  m_Grid.SetScrollBarCtrls(nullptr, &m_XSBVert);
  // The font object lives with the window: the grid only keeps its handle.
  if (CFaceScheme* face = CFaceScheme::Instance()) {
    m_GridFont.DeleteObject();
    if (face->GetSysFontObject(1, m_GridFont)) m_Grid.SetFont(&m_GridFont);
  }
  if (CGridCellBase* header = m_Grid.GetCell(0, 0)) header->SetFormat(kAlarmCellFormat);
  SetHeaderTexts();
  if (auto* header = dynamic_cast<CGridCellSys*>(m_Grid.GetCell(0, 0))) header->SetBorderFlags(GCB_BOTTOM, FALSE);
  m_Grid.SetDefCellHeight(kAlarmRowHeight);
  m_Grid.AutoSizeRows();
  m_Grid.Invalidate();
}

void CDlgAlarm::SetHeaderTexts()
{
  if (!m_Grid.GetSafeHwnd() || m_Grid.GetRowCount() < 1 || m_Grid.GetColumnCount() < KColumns) return;
  for (int col = 0; col < KColumns; ++col)
    m_Grid.SetItemText(0, col, GetLanguageText(kAlarmHeaders[col].m_pKey, kAlarmHeaders[col].m_pText));
}

void CDlgAlarm::LayoutGrid(bool bAutoSize)
{
  if (!m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  CRect grid = client;
  grid.bottom = std::max(grid.top, grid.bottom - KBottomStrip);
  if (m_XSBVert.GetSafeHwnd()) {
    CRect bar(grid.right - kAlarmBarWidth, grid.top, grid.right, grid.bottom);
    grid.right = bar.left;
    m_XSBVert.MoveBar(bar);
  }
  if (m_Grid.GetSafeHwnd()) {
    m_Grid.MoveWindow(&grid);
    if (bAutoSize) m_Grid.AutoSize();
  }
  // The buttons' strip under the grid.
  const int top = client.bottom - KBottomStrip + 2;
  const struct
  {
    CWnd* m_pWnd;
    int m_iLeft, m_iWidth;
  } strip[] = {{&m_BtnSetting, 6, 60}, {&m_CheckAlarmOn, 76, 90}, {&m_CheckNoPrompt, 172, 90}, {&m_BtnClear, 268, 60}};
  for (const auto& item : strip)
    if (item.m_pWnd->GetSafeHwnd()) item.m_pWnd->MoveWindow(CRect(item.m_iLeft, top, item.m_iLeft + item.m_iWidth, top + 21));
}

void CDlgAlarm::OnSize(UINT nType, int cx, int cy)
{
  LayoutGrid(true);
  CDialogEx::OnSize(nType, cx, cy);
}

void CDlgAlarm::DoDataExchange(CDataExchange* pDX)
{
  CDialogEx::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_ALARM_ON, m_iAlarmOn);
  DDX_Check(pDX, IDC_NO_PROMPT, m_iNoPrompt);
}

void CDlgAlarm::SyncSwitches()
{
  if (!m_pAlarmCenter) return;
  m_iAlarmOn = m_pAlarmCenter->IsAlarmOn();
  m_iNoPrompt = m_pAlarmCenter->IsNoPrompt();
  if (m_hWnd) UpdateData(FALSE);
}

BOOL CDlgAlarm::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) switch (id) {
      case IDC_ALARM_ON:
        UpdateData(TRUE);
        if (m_pAlarmCenter) m_pAlarmCenter->SetAlarmOn(m_iAlarmOn);
        return TRUE;
      case IDC_NO_PROMPT:
        UpdateData(TRUE);
        if (m_pAlarmCenter) m_pAlarmCenter->SetNoPrompt(m_iNoPrompt);
        return TRUE;
      case IDC_SETTING: OnSetting(); return TRUE;
      case IDC_CLEAR: OnClear(); return TRUE;
      default: break;
    }
  return CDialogEx::OnCommand(wParam, lParam);
}

void CDlgAlarm::OnSetting()
{
  if (!m_pViewData || !m_pAlarmCenter) return;
  if (m_Host.RunSettingDialog) {
    m_Host.RunSettingDialog(m_pAlarmCenter);
    return;
  }
  CDlgAlarmSetting dlg(this, m_pViewData);
  dlg.SetAlarmCenter(m_pAlarmCenter);
  dlg.DoModal();
}

void CDlgAlarm::OnClear()
{
  if (!m_Grid.GetSafeHwnd()) return;
  m_Grid.DeleteNonFixedRows();
  m_aRows.clear();
  RedrawNow();
}

void CDlgAlarm::OnCancel() { ShowWindow(SW_HIDE); }

void CDlgAlarm::OnClose() { ShowWindow(SW_HIDE); }

HBRUSH CDlgAlarm::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
  HBRUSH brush = CDialogEx::OnCtlColor(pDC, pWnd, nCtlColor);
  // Push buttons keep their own face.
  const bool check = pWnd && (pWnd->GetSafeHwnd() == m_CheckAlarmOn.GetSafeHwnd() || pWnd->GetSafeHwnd() == m_CheckNoPrompt.GetSafeHwnd());
  if (!pDC || !(nCtlColor == CTLCOLOR_STATIC || (nCtlColor == CTLCOLOR_BTN && check))) return brush;
  // The texts of the statics and check boxes in red over the dialog's face.
  pDC->SetTextColor(KStaticTextColor);
  pDC->SetBkMode(TRANSPARENT);
  if (brush) return brush;
  // A solid brush of the dialog's face: over a hollow one a check box draws its box in no colour at all.
  if (!m_FaceBrush.GetSafeHandle()) m_FaceBrush.CreateSolidBrush(::GetSysColor(COLOR_3DFACE));
  return static_cast<HBRUSH>(m_FaceBrush.GetSafeHandle());
}

BOOL CDlgAlarm::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == IDC_ALARM_GRID && header->code == (UINT)GVN_DBLCLICK) {
    OnRowDblClick(reinterpret_cast<const T_GridNotify*>(lParam)->iRow);
    return TRUE;
  }
  return CDialogEx::OnNotify(wParam, lParam, pResult);
}

// ---------------------------------------------------------------- rows

void CDlgAlarm::GetAlarmTimeText(CString& out) const
{
  out.Empty();
  if (!m_pViewData) return;
  const CGmtTime now = m_pViewData->GetServerTime();
  if (now.GetTime() <= 0) return;
  // The server's time already reads the exchanges' clock (the status bar takes eight hours off it for UTC).
  out = MarketClockText(now.GetTime());
}

int CDlgAlarm::AppendRow(const T_AlarmRow& row)
{
  if (!m_Grid.GetSafeHwnd() || m_Grid.GetColumnCount() < KColumns) return -1;
  while ((int)m_aRows.size() >= KMaxRows) {
    m_Grid.DeleteRow(1);
    m_aRows.erase(m_aRows.begin());
  }
  const int index = m_Grid.InsertRow(L"");
  if (index < 1) return -1;
  for (int col = 0; col < KColumns; ++col)
    if (CGridCellBase* cell = m_Grid.GetCell(index, col)) cell->SetFormat(kAlarmCellFormat);
  m_Grid.SetItemData(index, 0, (LPARAM)row.m_pMerch);
  // Rows come only at the end, so the records stay in the grid's order.
  m_aRows.resize((size_t)index);
  m_aRows[(size_t)index - 1] = row;
  return index;
}

void CDlgAlarm::MakeSignCell(int iRow, int iCol, UINT signFlags)
{
  // The sign against the reference colours the value.
  m_Grid.SetCellType(iRow, iCol, RUNTIME_CLASS(CGridCellSymbol));
  if (auto* symbol = dynamic_cast<CGridCellSymbol*>(m_Grid.GetCell(iRow, iCol))) {
    symbol->SetSignFlags(signFlags);
    symbol->SetFormat(kAlarmCellFormat);
  }
}

void CDlgAlarm::WidenFigureColumns(int iRow)
{
  if (iRow < 1 || iRow >= m_Grid.GetRowCount() || m_Grid.GetColumnCount() < KColumns) return;
  // The columns keep the widths of the last sizing, except that a time, price or volume wider than its column
  // widens it: centred and cut at both ends it would read as another number.
  CClientDC dc(&m_Grid);
  for (int col : {0, 2, 3})
    if (CGridCellBase* cell = m_Grid.GetCell(iRow, col)) {
      const int width = (int)cell->GetCellExtent(&dc).cx;
      if (width > m_Grid.GetColumnWidth(col)) m_Grid.SetColumnWidth(col, width);
    }
}

void CDlgAlarm::RedrawNow(int iNewRow)
{
  if (!m_Grid.GetSafeHwnd()) return;
  WidenFigureColumns(iNewRow);
  m_Grid.Refresh();
  m_Grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CDlgAlarm::OnMerchAlarm(CMerch* merch, const CString& text)
{
  if (!merch || !merch->m_pRealtimePrice) return;
  T_AlarmRow record;
  record.m_eKind = ERKMerch;
  record.m_pMerch = merch;
  const int row = AppendRow(record);
  if (row < 0) return;
  const CRealtimePrice& price = *merch->m_pRealtimePrice;
  CString time;
  GetAlarmTimeText(time);
  m_Grid.SetItemText(row, 0, time);
  m_Grid.SetItemText(row, 1, CUtilTool::GetMerchName(merch, 0));
  MakeSignCell(row, 2);
  m_Grid.SetItemText(row, 2,
                     FloatToSignedString(price.m_fPriceNew, price.m_fPricePrevClose, merch->m_iSaveDec, FALSE, TRUE, FALSE, FALSE));
  m_Grid.SetItemText(row, 3, FloatToString(price.m_fVolumeCur, merch->m_iSaveDec, FALSE, TRUE, FALSE));
  m_Grid.SetItemText(row, 4, text);
  RedrawNow(row);
  PopUp();
}

void CDlgAlarm::OnArbitrageAlarm(const T_Arbitrage* arbitrage, const CString& text)
{
  if (!arbitrage) return;
  T_AlarmRow record;
  record.m_eKind = ERKArbitrage;
  record.m_Arbitrage = *arbitrage;
  const int row = AppendRow(record);
  if (row < 0) return;
  CString time;
  GetAlarmTimeText(time);
  m_Grid.SetItemText(row, 0, time);
  m_Grid.SetItemText(row, 1, arbitrage->GetName());
  // A spread is signed against 0: a negative one keeps its minus, or it would read as its opposite.
  MakeSignCell(row, 2, GCS_SHOW_MINUS);
  m_Grid.SetItemText(row, 2, FloatToSignedString(arbitrage->GetSpreadPrice(3), 0.0f, arbitrage->m_iSaveDec, FALSE, TRUE,
                                                 FALSE, FALSE));
  m_Grid.SetItemText(row, 4, text);
  RedrawNow(row);
  PopUp();
}

void CDlgAlarm::AddMonitorRow(CMerch* pMerch, const CGmtTime* pTime, const float* pPrice, const float* pValue,
                              const CString& text)
{
  if (!pMerch || !pMerch->m_pRealtimePrice) return;
  T_AlarmRow record;
  record.m_eKind = ERKMonitor;
  record.m_pMerch = pMerch;
  const int row = AppendRow(record);
  if (row < 0) return;
  // The trade's time on the market's scale, as the monitor's own grid shows it.
  m_Grid.SetItemText(row, 0, pTime ? MarketClockText(pTime->GetTime()) : CString());
  m_Grid.SetItemText(row, 1, CUtilTool::GetMerchName(pMerch, 0));
  m_Grid.SetItemText(row, 2, FloatToString(pPrice ? *pPrice : 0.0f, pMerch->m_iSaveDec, FALSE, TRUE, FALSE));
  m_Grid.SetItemText(row, 3, FloatToString(pValue ? *pValue : 0.0f, pMerch->m_iSaveDec, FALSE, TRUE, FALSE));
  m_Grid.SetItemText(row, 4, text);
  RedrawNow(row);
  PopUp();
}

void CDlgAlarm::DeleteRowsWhere(const std::function<bool(const T_AlarmRow&)>& match)
{
  for (int row = (int)m_aRows.size(); row >= 1; --row)
    if (match(m_aRows[(size_t)row - 1])) {
      m_Grid.DeleteRow(row);
      m_aRows.erase(m_aRows.begin() + (row - 1));
    }
}

void CDlgAlarm::OnAlarmChanged(void* object, int type)
{
  if (type >= EACNoPromptClear + 1 || !m_pAlarmCenter || !m_Grid.GetSafeHwnd()) return;
  if (type == EACMerchDel && object) {
    CMerch* merch = static_cast<CMerch*>(object);
    DeleteRowsWhere([merch](const T_AlarmRow& row) { return row.m_eKind != ERKArbitrage && row.m_pMerch == merch; });
  } else if (type == EACArbitrageDel && object) {
    const T_Arbitrage& model = *static_cast<const T_Arbitrage*>(object);
    // By the model alone: rows of hits before the bounds were modified go with it too.
    DeleteRowsWhere([&model](const T_AlarmRow& row) { return row.m_eKind == ERKArbitrage && row.m_Arbitrage.IsSameModel(model); });
  } else if (type == EACMerchClear) {
    m_Grid.DeleteNonFixedRows();
    m_aRows.clear();
  } else if (type == EACAlarmOn || type == EACAlarmOff || type == EACNoPromptSet || type == EACNoPromptClear) {
    // The switches may change elsewhere (the frame's 46024 check, the file): the boxes follow.
    SyncSwitches();
  }
  RedrawNow();
}

void CDlgAlarm::OnRowDblClick(int iRow)
{
  if (iRow < 1 || iRow > (int)m_aRows.size() || !m_pViewData || !m_Grid.GetSafeHwnd()) return;
  const T_AlarmRow& row = m_aRows[(size_t)iRow - 1];
  if (row.m_eKind == ERKArbitrage) {
    if (m_Host.SwitchArbitrageView) m_Host.SwitchArbitrageView(row.m_Arbitrage);
  } else if (row.m_pMerch && m_Host.ShowMerchInActiveView) {
    m_Host.ShowMerchInActiveView(row.m_pMerch);
  }
}

void CDlgAlarm::PopUp()
{
  if (!m_pAlarmCenter || m_pAlarmCenter->IsAlarmOn() != 1 || m_pAlarmCenter->IsNoPrompt() != 0 ||
      m_pAlarmCenter->GetPromptType() != CAlarmCenter::KPromptPopUp)
    return;
  // The main window is brought to the front from another program only. While a window of the terminal is
  // active the trader works in it: a price past its alarm hits at every push, and raising the main window
  // each time covered the terminal's own open dialogs and menus and took the keys from them. A window
  // manager that refuses the focus leaves both windows raised.
  bool raised = false;
  if (CWnd* main = m_Host.GetMainWnd ? m_Host.GetMainWnd() : nullptr) {
    main->ShowWindow(SW_SHOW);
    if (!CWnd::GetActiveWindow()) {
      main->BringWindowToTop();
      raised = true;
    }
  }
  if (!m_hWnd) return;
  // Shown and raised when it was hidden or the main window came up over it; a window shown already stays
  // where it is and takes no keys, so further hits only add their rows.
  if (!IsWindowVisible() || raised) {
    ShowWindow(SW_SHOW);
    BringWindowToTop();
  }
  UpdateData(FALSE);
}

bool CDlgAlarm::OnLanguageChanged()
{
  if (!m_hWnd) return true;
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  SetHeaderTexts();
  RedrawNow();
  return true;
}
