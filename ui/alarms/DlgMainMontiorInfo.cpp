/*
 * Watches the trades of a chosen plate and lists those whose volume or turnover meets the user's
 * condition, with an optional beep and a row in the alarm window. StartStopMonitor() switches the
 * watch and registers for pushes through the host; a timer renews this while it runs.
 * OnMonitorData() filters what comes back, keeps it in the ordered m_Store and shows it in the
 * grid. Each result row owns a copy of its trade, so it outlives the store's entry. Settings live
 * in members, which ReadControls() and WriteControls() exchange with the controls, and ToXml() and
 * FromXml() with the page.
 */
#include "ui/alarms/DlgMainMontiorInfo.h"

#include <tinyxml.h>

#include <QWidget>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <cwctype>

#include "common/Language.h"
#include "common/NumberFormat.h"
#include "common/UtilTool.h"
#include "common/XmlEnvelope.h"
#include "controls/grid/GridCellSymbol.h"
#include "controls/grid/GridCellSys.h"
#include "hub/ViewData.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewMainFrame.h"
#include "model/Merch.h"
#include "model/MmiCommBasePlugIn.h"
#include "model/MmiCommQuote.h"
#include "model/RealtimePrice.h"
#include "platform/core/CodePage.h"
#include "platform/core/Time.h"
#include "platform/gui/Beep.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/DC.h"
#include "platform/gui/Keys.h"
#include "platform/gui/MessageBox.h"
#include "ui/DlgSelectPlate.h"
#include "ui/alarms/DlgAlarm.h"

std::unique_ptr<IMainMonitorDialog> CreateMainMonitorDialog() { return std::make_unique<CDlgMainMontiorInfo>(); }

namespace {

constexpr UINT kMonitorHeaderFormat = 0x26;  // DT_RIGHT | DT_VCENTER | DT_SINGLELINE
constexpr UINT kMonitorCellFormat = 0x826;   // the same with DT_NOPREFIX
constexpr int kMonitorBarWidth = 18;

// Column ids of the result grid.
enum
{
  kColTime = 0,
  kColCode = 1,
  kColName = 2,
  kColPrice = 3,
  kColChange = 4,
  kColRate = 5,
  kColTotal = 6,  // defined, shown by no column
  kColVolume = 7,
  kColDirection = 8,
};

// The id links a column to its case in FillRow() and is independent of the position. altKey and
// altTitle replace the title when turnover is watched; they are null for a column with a single
// title.
struct T_MonitorColumn
{
  const wchar_t* key;
  const wchar_t* title;
  int id;
  int width;
  const wchar_t* altKey;
  const wchar_t* altTitle;
};

// This is the order on screen, not the order of the ids: direction, id 8, stands at position 6,
// before volume, id 7, at position 7.
const T_MonitorColumn kMonitorColumns[] = {
    {L"DlgMainMontiorInfo_58_0", L"时间", kColTime, 50, nullptr, nullptr},
    {L"DlgMainMontiorInfo_66_0", L"代码", kColCode, 80, nullptr, nullptr},
    {L"DlgMainMontiorInfo_59_0", L"商品", kColName, 150, nullptr, nullptr},
    {L"DlgMainMontiorInfo_60_0", L"最新价格", kColPrice, 70, nullptr, nullptr},
    {L"DlgMainMontiorInfo_61_0", L"涨跌", kColChange, 70, nullptr, nullptr},
    {L"DlgMainMontiorInfo_62_0", L"涨幅", kColRate, 70, nullptr, nullptr},
    {L"DlgMainMontiorInfo_65_0", L"方向", kColDirection, 50, nullptr, nullptr},
    {L"DlgMainMontiorInfo_64_0", L"成交量", kColVolume, 120, L"DlgMainMontiorInfo_64_1", L"成交额"},
};
constexpr int kMonitorColumnCount = (int)(sizeof(kMonitorColumns) / sizeof(kMonitorColumns[0]));

struct T_MonitorChoiceText
{
  int value;
  const wchar_t* key;
  const wchar_t* text;
};

// The settings and the saved page hold the position in these lists, and MatchCondition() tests for
// 0 and 1, so reordering a list would change the meaning of saved settings.
const T_MonitorChoiceText kRangeTexts[] = {{0, L"DlgMainMontiorInfo_104_0", L"A(买)"},
                                           {1, L"DlgMainMontiorInfo_107_0", L"B(卖)"},
                                           {2, L"DlgMainMontiorInfo_110_0", L"X(不指定)"}};
const T_MonitorChoiceText kItemTexts[] = {{0, L"DlgMainMontiorInfo_118_0", L"成交量"}, {1, L"DlgMainMontiorInfo_122_0", L"成交额"}};
const T_MonitorChoiceText kCondTexts[] = {{0, L"DlgMainMontiorInfo_128_0", L"大于"}, {1, L"DlgMainMontiorInfo_131_0", L"小于"}};

// The list is refilled even when the combo has no window yet. ResetContent() drops the selection
// as well, so the caller has to restore it with WriteControls().
template <size_t N>
void FillChoices(CArray<T_MainMonitorChoice>& list, CComboBox& combo, const T_MonitorChoiceText (&texts)[N])
{
  list.RemoveAll();
  for (const T_MonitorChoiceText& t : texts) list.Add({t.value, GetLanguageText(t.key, t.text)});
  if (!combo.GetSafeHwnd()) return;
  combo.ResetContent();
  for (INT_PTR i = 0; i < list.GetSize(); ++i) combo.AddString(list[i].StrText);
}

// The trade is a buy: the model's flag is 1 for a buy.
bool MonitorIsBuy(const T_MainMonitorItem& trade) { return trade.m_bBuy == 1; }

// Returns 1 when the attribute exists, otherwise 0 with out untouched, which lets FromXml() keep
// the current setting. Text that is no number reads as 0.
int MonitorAttribute(const TiXmlElement* e, const char* name, int& out)
{
  const char* v = e->Attribute(name);
  if (!v) return 0;
  out = std::atoi(v);
  return 1;
}

// Compares character by character in lower case. When one code is the beginning of the other, the
// shorter comes first: "ab" sorts before "ABC".
int CompareCodesNoCase(const CString& a, const CString& b)
{
  const size_t n = std::min((size_t)a.GetLength(), (size_t)b.GetLength());
  for (size_t i = 0; i < n; ++i) {
    const wint_t x = std::towlower((wint_t)a[(int)i]);
    const wint_t y = std::towlower((wint_t)b[(int)i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.GetLength() == b.GetLength()) return 0;
  return a.GetLength() < b.GetLength() ? -1 : 1;
}

}  // namespace

// Sorts by time, then volume, price and code, so the earliest trade comes first. IsKnownTrade()
// takes two trades for the same when neither sorts before the other. If either instrument is null
// the codes are not compared, and trades equal up to there count as equivalent.
bool T_MainMonitorEntryLess::operator()(const T_MainMonitorEntry& a, const T_MainMonitorEntry& b) const
{
  if (a.Trade.m_iTime != b.Trade.m_iTime) return a.Trade.m_iTime < b.Trade.m_iTime;
  if (a.Trade.m_fVolume != b.Trade.m_fVolume) return a.Trade.m_fVolume < b.Trade.m_fVolume;
  if (a.Trade.m_fPrice != b.Trade.m_fPrice) return a.Trade.m_fPrice < b.Trade.m_fPrice;
  if (!a.pMerch || !b.pMerch) return false;
  return CompareCodesNoCase(a.pMerch->m_StrCode, b.pMerch->m_StrCode) < 0;
}

// ---------------------------------------------------------------- construction and window

CDlgMainMontiorInfo::CDlgMainMontiorInfo() : CResizingDialog(IDD, nullptr)
{
  SetDialogFont(L"宋体", 9);
  AddControl(IDC_MM_PLACE, RESIZE_GROW_WIDTH | RESIZE_GROW_HEIGHT);
}

CDlgMainMontiorInfo::~CDlgMainMontiorInfo()
{
  // Comes before DestroyWindow(), since the rows can only be cleared of their pointers while the
  // grid still has a window.
  FreeRowCopies();
  if (GetSafeHwnd()) DestroyWindow();
}

// The rows' pointers are zeroed before the copies are freed, so no row is left pointing at a freed
// trade. Row 0 is the header and holds none.
void CDlgMainMontiorInfo::FreeRowCopies()
{
  if (m_Grid.GetSafeHwnd())
    for (int row = 1; row < m_Grid.GetRowCount(); ++row) m_Grid.SetItemData(row, 0, 0);
  m_aRowEntries.clear();
}

// Each copy is allocated on its own, so the address given to the grid stays valid when the vector
// grows or other copies are erased.
LPARAM CDlgMainMontiorInfo::KeepRowCopy(const T_MainMonitorEntry& entry)
{
  m_aRowEntries.push_back(std::make_unique<T_MainMonitorEntry>(entry));
  return reinterpret_cast<LPARAM>(m_aRowEntries.back().get());
}

// The address is compared but never followed. A 0, or an address no longer kept, matches nothing
// and changes nothing.
void CDlgMainMontiorInfo::DropRowCopy(LPARAM data)
{
  const auto* copy = reinterpret_cast<const T_MainMonitorEntry*>(data);
  auto it = std::find_if(m_aRowEntries.begin(), m_aRowEntries.end(), [&](const auto& kept) { return kept.get() == copy; });
  if (it != m_aRowEntries.end()) m_aRowEntries.erase(it);
}

// Takes left, top, width and height in dialog units and maps the rectangle to pixels: (30, 6, 92,
// 13) spans 30 to 122 across and 6 to 19 down before the mapping.
CRect CDlgMainMontiorInfo::DialogRect(int x, int y, int cx, int cy) const
{
  CRect rc(x, y, x + cx, y + cy);
  MapDialogRect(&rc);
  return rc;
}

// Without a parent window it becomes a modeless dialog of its own; with one it becomes a child
// inside that parent. A second call returns true and leaves the existing window alone.
bool CDlgMainMontiorInfo::Create(int iTemplateId, CWnd* pParent)
{
  if (GetSafeHwnd()) return true;
  m_bModeless = 1;
  CRect size = DialogRect(0, 0, 436, 106);
  const UINT id = iTemplateId > 0 ? (UINT)iTemplateId : (UINT)IDD;
  if (!pParent || !pParent->GetSafeHwnd()) {
    SetInitialSize(size.Width(), size.Height());
    return CDialog::Create(id, pParent) != FALSE;
  }
  m_pParentWnd = pParent;
  if (!CreateEx(0, nullptr, nullptr, WS_CHILD | WS_CLIPCHILDREN, size, pParent, id)) return false;
  // Marks the window as an embedded widget instead of a top-level one. Qt hides a widget when its
  // flags change, so it has to be shown afterwards.
  GetWidget()->setWindowFlags(Qt::Widget);
  // CreateEx() makes a plain window and sends no WM_INITDIALOG. Without this message
  // OnInitDialog() would not run, and there would be no controls, grid or timer.
  SendMessage(WM_INITDIALOG, 0, 0);
  return GetSafeHwnd() != nullptr;
}

int CDlgMainMontiorInfo::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (CResizingDialog::OnCreate(lpCreateStruct) == -1) return -1;
  // Both bars have to exist before OnInitDialog(), whose CreateGrid() attaches them to the grid.
  // Their empty rectangles last until LayoutGrid() places them.
  m_XSBVert.Create(WS_CHILD | WS_VISIBLE | XSB_VERT, this, CRect(0, 0, 0, 0), IDC_MM_VBAR);
  m_XSBHorz.Create(WS_CHILD | WS_VISIBLE, this, CRect(0, 0, 0, 0), IDC_MM_HBAR);
  m_XSBVert.SetScrollRange(0, 10, TRUE);
  m_XSBHorz.SetScrollRange(0, 10, TRUE);
  return 0;
}

BOOL CDlgMainMontiorInfo::OnInitDialog()
{
  CResizingDialog::OnInitDialog();
  const DWORD label = WS_CHILD | WS_VISIBLE | SS_RIGHT;
  const DWORD combo = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
  m_aLabels[0].Create(GetLanguageText(L"DlgMainMontiorInfo_1785_0", L"市场"), label, DialogRect(4, 8, 24, 10), this, IDC_MM_MARKET_LABEL);
  m_EditName.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | ES_READONLY, DialogRect(30, 6, 92, 13), this, IDC_MM_MARKET_NAME);
  m_BtnChoose.Create(GetLanguageText(L"DlgMainMontiorInfo_1804_0", L"选择市场"), WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                     DialogRect(126, 5, 46, 15), this, IDC_MM_CHOOSE);
  m_aLabels[1].Create(GetLanguageText(L"DlgMainMontiorInfo_1787_0", L"买卖方向"), label, DialogRect(178, 8, 38, 10), this, IDC_MM_RANGE_LABEL);
  m_ComboRange.Create(combo, DialogRect(218, 6, 64, 80), this, IDC_MM_RANGE);
  m_aLabels[2].Create(GetLanguageText(L"DlgMainMontiorInfo_1797_0", L"项目"), label, DialogRect(288, 8, 22, 10), this, IDC_MM_ITEM_LABEL);
  m_ComboItem.Create(combo, DialogRect(312, 6, 60, 80), this, IDC_MM_ITEM);

  m_aLabels[3].Create(GetLanguageText(L"DlgMainMontiorInfo_1790_0", L"条件"), label, DialogRect(4, 27, 24, 10), this, IDC_MM_COND_LABEL);
  m_ComboCond.Create(combo, DialogRect(30, 25, 60, 80), this, IDC_MM_COND);
  m_aLabels[4].Create(GetLanguageText(L"DlgMainMontiorInfo_1793_0", L"值"), label, DialogRect(94, 27, 14, 10), this, IDC_MM_VALUE_LABEL);
  m_EditValue.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, DialogRect(110, 25, 62, 13), this, IDC_MM_VALUE);
  m_CheckSound.Create(GetLanguageText(L"DlgMainMontiorInfo_1810_0", L"声音预警"), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_CHECKBOX,
                      DialogRect(180, 25, 56, 14), this, IDC_MM_SOUND);
  // Created hidden and then disabled, yet it still carries m_bTip: WriteControls() sets it and
  // ReadControls() reads it back, so a value loaded from the page survives.
  m_CheckTip.Create(GetLanguageText(L"DlgMainMontiorInfo_1811_0", L"提示预警"), WS_CHILD | BS_CHECKBOX, DialogRect(240, 25, 56, 14),
                    this, IDC_MM_TIP);
  m_CheckTip.EnableWindow(FALSE);
  m_BtnStart.Create(GetLanguageText(L"DlgMainMontiorInfo_765_0", L"执行监控"), WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                    DialogRect(312, 24, 60, 15), this, IDC_MM_START);
  m_Separator.Create(L"----------------------------------------------------------------------------------------------------"
                     L"----------------------------------------------------------------------------------------------------",
                     WS_CHILD | WS_VISIBLE, DialogRect(0, 41, 436, 6), this, (UINT)-1);
  // An invisible marker from which LayoutGrid() takes the top edge of the grid.
  m_Place.Create(L"", WS_CHILD, DialogRect(0, 48, 436, 58), this, IDC_MM_PLACE);
  m_BtnOk.Create(L"OK", WS_CHILD, DialogRect(380, 5, 50, 14), this, IDOK);
  m_BtnCancel.Create(L"Cancel", WS_CHILD, DialogRect(380, 24, 50, 14), this, IDCANCEL);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);

  if (m_iPlateId > 0) FillFromPlate();
  // The lists are filled before WriteControls() runs, because it selects by position and an empty
  // combo has nothing to select.
  InitCombos();
  CreateGrid();
  m_CheckSound.SetCheck(m_bSound);
  m_CheckTip.SetCheck(m_bTip);
  WriteControls();
  SetTimer(KRegisterTimerId, KRegisterPeriod);
  // Needed once here, as LayoutGrid() ignores any size reported before the grid and the marker
  // exist.
  LayoutGrid();
  return TRUE;
}

void CDlgMainMontiorInfo::OnSize(UINT nType, int cx, int cy)
{
  CResizingDialog::OnSize(nType, cx, cy);
  LayoutGrid();
}

void CDlgMainMontiorInfo::OnOK()
{
  if (!m_bModeless) {
    CResizingDialog::OnOK();
    return;
  }
  // Reads the settings while the controls still exist. A modeless dialog is then taken down with
  // DestroyWindow(), since EndDialog() is meant for modal ones.
  ReadControls();
  DestroyWindow();
}

void CDlgMainMontiorInfo::OnCancel()
{
  if (!m_bModeless) {
    CResizingDialog::OnCancel();
    return;
  }
  DestroyWindow();
}

BOOL CDlgMainMontiorInfo::PreTranslateMessage(MSG* pMsg)
{
  // Esc and Enter never close the monitor; the host's keys and menu come through the window chain.
  if (pMsg && (pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP || pMsg->message == WM_CHAR) &&
      (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN))
    return TRUE;
  return CResizingDialog::PreTranslateMessage(pMsg);
}

BOOL CDlgMainMontiorInfo::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (code == BN_CLICKED) {
    switch (id) {
      case IDC_MM_CHOOSE:
        ChoosePlate();
        return TRUE;
      case IDC_MM_SOUND:
      case IDC_MM_TIP:
        ReadControls();
        return TRUE;
      case IDC_MM_START:
        // StartStopMonitor() works from the members alone, so the limit just typed has to be read
        // first.
        ReadControls();
        StartStopMonitor();
        return TRUE;
      default:
        break;
    }
  }
  if (code == CBN_SELENDOK && id == IDC_MM_ITEM) {
    // Picking the same item again changes nothing. A real change swaps the title of the last
    // column between 成交量 and 成交额.
    const int before = m_iValueIndex;
    ReadControls();
    if (before != m_iValueIndex) {
      SetupColumns(false);
      if (m_Grid.GetSafeHwnd()) m_Grid.Refresh();
    }
    return TRUE;
  }
  return CResizingDialog::OnCommand(wParam, lParam);
}

// The timer is set once in OnInitDialog() and idles while nothing is monitored. During a run each
// tick renews the push registration and has the host refresh the prices.
void CDlgMainMontiorInfo::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent != KRegisterTimerId) {
    CResizingDialog::OnTimer(nIDEvent);
    return;
  }
  if (!m_bMonitoring) return;
  RegisterMonitorPush(m_iPlateId, CString());
  if (m_pHost) m_pHost->RefreshMonitorPrices();
}

CIoViewBase* CDlgMainMontiorInfo::View() const { return m_pHost ? m_pHost->GetMonitorView() : nullptr; }

// White is returned when there is no host view, so callers need no test of their own.
COLORREF CDlgMainMontiorInfo::HostColor(int iKey) const
{
  CIoViewBase* view = View();
  return view ? view->GetIoViewColor(iKey) : RGB(255, 255, 255);
}

// The host's view comes before the stored face, so that the colours match the view around the
// monitor. White is the last resort.
COLORREF CDlgMainMontiorInfo::GetFaceColor(int iSysColorKey) const
{
  if (CIoViewBase* view = View()) return view->GetIoViewColor(iSysColorKey);
  IControlFace* store = GetStoreFace();
  return store ? store->GetFaceColor(iSysColorKey) : RGB(255, 255, 255);
}

LOGFONT CDlgMainMontiorInfo::GetFaceFont(int iSysFontIndex) const
{
  if (CIoViewBase* view = View()) return *view->GetIoViewFont(iSysFontIndex);
  IControlFace* store = GetStoreFace();
  return store ? store->GetFaceFont(iSysFontIndex) : LOGFONT{};
}

LRESULT CDlgMainMontiorInfo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  // The smallest size limits the user's dragging of a framed dialog only: inside its host the monitor
  // follows the view, however small.
  if (message == WM_GETMINMAXINFO && (GetStyle() & WS_CHILD)) return CDialog::WindowProc(message, wParam, lParam);
  return CResizingDialog::WindowProc(message, wParam, lParam);
}

BOOL CDlgMainMontiorInfo::OnEraseBkgnd(CDC* pDC)
{
  if (!pDC || !View()) return CResizingDialog::OnEraseBkgnd(pDC);
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(&rc, HostColor(ESCBackground));
  return TRUE;
}

// The old brush is deleted first, as the object can hold only one. OnCtlColor() goes on handing
// out the brush made here until this runs again.
void CDlgMainMontiorInfo::BrushFromHost()
{
  m_BkBrush.DeleteObject();
  m_BkBrush.CreateSolidBrush(HostColor(ESCBackground));
}

HBRUSH CDlgMainMontiorInfo::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
  if (!View()) return CResizingDialog::OnCtlColor(pDC, pWnd, nCtlColor);
  if (!m_BkBrush.GetSafeHandle()) BrushFromHost();
  if (pDC) {
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetBkColor(HostColor(ESCBackground));
    pDC->SetTextColor(HostColor(ESCText));
  }
  switch (nCtlColor) {
    case CTLCOLOR_STATIC:
    case CTLCOLOR_EDIT:
    case CTLCOLOR_BTN:
    case CTLCOLOR_DLG:
      return (HBRUSH)m_BkBrush.GetSafeHandle();
    default:
      return nullptr;
  }
}

// ---------------------------------------------------------------- controls

void CDlgMainMontiorInfo::InitCombos()
{
  FillChoices(m_aRange, m_ComboRange, kRangeTexts);
  FillChoices(m_aItem, m_ComboItem, kItemTexts);
  FillChoices(m_aCond, m_ComboCond, kCondTexts);
}

// A combo without a selection reports -1 and leaves its member alone. Without a window nothing is
// read, so settings loaded by FromXml() before Create() are kept.
void CDlgMainMontiorInfo::ReadControls()
{
  if (!GetSafeHwnd()) return;
  if (m_ComboRange.GetCurSel() >= 0) m_iRangeIndex = m_ComboRange.GetCurSel();
  if (m_ComboItem.GetCurSel() >= 0) m_iValueIndex = m_ComboItem.GetCurSel();
  if (m_ComboCond.GetCurSel() >= 0) m_iCondIndex = m_ComboCond.GetCurSel();
  m_EditValue.GetWindowText(m_StrValue);
  m_bSound = m_CheckSound.GetCheck() ? 1 : 0;
  m_bTip = m_CheckTip.GetCheck() ? 1 : 0;
}

// Overwrites whatever the user has typed or picked since the last read; a caller that wants to
// keep that calls ReadControls() first.
void CDlgMainMontiorInfo::WriteControls()
{
  if (!GetSafeHwnd()) return;
  m_EditName.SetWindowText(m_StrPlateName);
  m_ComboRange.SetCurSel(m_iRangeIndex);
  m_ComboItem.SetCurSel(m_iValueIndex);
  m_ComboCond.SetCurSel(m_iCondIndex);
  m_EditValue.SetWindowText(m_StrValue);
  m_CheckSound.SetCheck(m_bSound);
  m_CheckTip.SetCheck(m_bTip);
  UpdateMonitorControls();
}

// The plate and the filter are locked during a run, so one condition holds from start to stop. The
// sound box is not among them and can still be switched.
void CDlgMainMontiorInfo::UpdateMonitorControls()
{
  if (!GetSafeHwnd()) return;
  m_BtnStart.SetWindowText(m_bMonitoring ? GetLanguageText(L"DlgMainMontiorInfo_766_0", L"取消监控")
                                         : GetLanguageText(L"DlgMainMontiorInfo_765_0", L"执行监控"));
  for (CWnd* control : {(CWnd*)&m_BtnChoose, (CWnd*)&m_ComboRange, (CWnd*)&m_ComboItem, (CWnd*)&m_ComboCond, (CWnd*)&m_EditValue})
    control->EnableWindow(m_bMonitoring ? FALSE : TRUE);
}

// The old plate's instruments are dropped. StartStopMonitor() fills the list again when it finds
// it empty and the id is above 0.
void CDlgMainMontiorInfo::SetPlate(int iKind, int iId, const CString& StrName)
{
  m_iPlateKind = iKind;
  m_iPlateId = iId;
  m_StrPlateName = StrName;
  m_aMerchs.RemoveAll();
  WriteControls();
}

void CDlgMainMontiorInfo::FillFromPlate()
{
  CViewData* hub = m_pHost ? m_pHost->GetMonitorViewData() : nullptr;
  // The hub's own manager is passed because IsMonitored() compares addresses: a trade counts only
  // if this list holds the very object that manager returns in OnMonitorData().
  CDlgSelectPlate::GetPlateMerchs(m_iPlateId, m_iPlateKind, m_aMerchs, nullptr, hub ? &hub->m_MerchManager : nullptr);
}

void CDlgMainMontiorInfo::ChoosePlate()
{
  // Saves what was typed, because WriteControls() at the end runs after Cancel too and would put
  // the older settings back.
  ReadControls();
  CViewData* hub = m_pHost ? m_pHost->GetMonitorViewData() : nullptr;
  CDlgSelectPlate dlg(this, nullptr, hub ? &hub->m_MerchManager : nullptr);
  dlg.m_iMarketFlag = m_iPlateKind;
  dlg.m_iId = m_iPlateId;
  dlg.m_StrName = m_StrPlateName;
  if (dlg.DoModal() == IDOK) {
    m_iPlateKind = dlg.m_iMarketFlag;
    m_iPlateId = dlg.m_iId;
    m_StrPlateName = dlg.m_StrName;
    m_aMerchs.RemoveAll();
    m_aMerchs.Append(dlg.m_aMerchs);
  }
  WriteControls();
}

// Stays silent unless the host's view is the active one, so a monitor that FromXml() tries to
// start in an inactive view brings up no message box.
void CDlgMainMontiorInfo::ShowHint(const wchar_t* key, const wchar_t* text)
{
  CIoViewBase* view = View();
  if (!view || !view->IsActiveIoView()) return;
  ::MessageBox(m_hWnd, GetLanguageText(key, text), nullptr, MB_OK);
}

// Flips between running and stopped when a plate and a limit are in place; if either is missing
// the monitor ends up stopped. A plate id of -1 counts as none chosen.
void CDlgMainMontiorInfo::StartStopMonitor()
{
  if (m_aMerchs.GetSize() == 0 && m_iPlateId > 0) FillFromPlate();
  if (m_iPlateId == -1 || m_aMerchs.GetSize() == 0) {
    ShowHint(L"DlgMainMontiorInfo_796_0", L"请选择一个市场或者板块!");
    m_bMonitoring = 0;
    UpdateMonitorControls();
    return;
  }
  const CString valueText = m_StrValue;
  if (valueText.IsEmpty()) {
    ShowHint(L"DlgMainMontiorInfo_797_0", L"请输入一个数值!");
    m_bMonitoring = 0;
    UpdateMonitorControls();
    return;
  }
  // As atof, in the C locale: what does not read as a number counts as 0.
  const std::string text = platform::WideToUtf8(valueText.Str());
  // from_chars() accepts no leading plus sign, hence the step over it, and stops at the first
  // character that does not fit: "+500" gives 500, "12a" gives 12, and "abc" leaves the 0 set
  // here.
  double value = 0;
  const char* begin = text.c_str();
  if (*begin == '+') ++begin;
  std::from_chars(begin, text.c_str() + text.size(), value);
  m_fValue = (float)value;

  // Emptied on stopping as well as on starting. After a stop the rows stay on screen, as they
  // refer to their own copies.
  m_Store.clear();
  if (m_pHost) m_pHost->ClearAttendMerchs();
  if (!m_bMonitoring) {
    // With the store just emptied this clears the grid. It also leaves m_bReady at 1, without
    // which RegisterMonitorPush() would send nothing.
    RebuildRows();
    RegisterMonitorPush(m_iPlateId, CString());
    if (m_pHost) m_pHost->RefreshMonitorPrices();
  }
  m_bMonitoring = m_bMonitoring ? 0 : 1;
  UpdateMonitorControls();
}

// ---------------------------------------------------------------- requests

void CDlgMainMontiorInfo::RequestMainMonitor()
{
  if (!m_pHost || m_iPlateId == -1) return;
  CMmiReqMainMonitor req;
  req.m_iCount = KRequestCount;
  // The message itself carries the first instrument and its array the rest: of three instruments,
  // the second and third go into the array. With no instruments the plate id is sent as the
  // market, without a code.
  if (m_aMerchs.GetSize() == 0) {
    req.m_iMarketId = m_iPlateId;
  } else {
    req.m_iMarketId = m_aMerchs[0]->m_iMarketId;
    req.m_StrCode = m_aMerchs[0]->m_StrCode;
    for (INT_PTR i = 1; i < m_aMerchs.GetSize(); ++i) {
      T_ReqMainMonitor element;
      element.m_iCount = KRequestCount;
      element.m_iMarketId = m_aMerchs[i]->m_iMarketId;
      element.m_StrCode = m_aMerchs[i]->m_StrCode;
      req.m_aMonitorMerchs.Add(element);
    }
  }
  m_pHost->SendMonitorRequest(req);
}

void CDlgMainMontiorInfo::RegisterMonitorPush(int iId, const CString& StrText)
{
  // Nothing is sent without a host or while RebuildRows() holds m_bReady at 0.
  if (!m_pHost || !m_bReady) return;
  CMmiReqPushPlugInMerchData push;
  push.m_iMarketId = iId;
  if (!StrText.IsEmpty()) push.m_StrCode = StrText;
  push.m_sPushKind = 2;
  m_pHost->SendMonitorRequest(push);
}

// A market id above 0 together with a code asks for that one instrument. Anything else asks for
// the whole list, split as in RequestMainMonitor(), and an empty list sends nothing.
void CDlgMainMontiorInfo::RequestMerchPrices(int iMarketId, const CString& StrCode)
{
  if (!m_pHost) return;
  CMmiReqRealtimePrice req;
  if (iMarketId > 0 && !StrCode.IsEmpty()) {
    req.m_iMarketId = iMarketId;
    req.m_StrCode = StrCode;
  } else {
    if (m_aMerchs.GetSize() == 0) return;
    req.m_iMarketId = m_aMerchs[0]->m_iMarketId;
    req.m_StrCode = m_aMerchs[0]->m_StrCode;
    for (INT_PTR i = 1; i < m_aMerchs.GetSize(); ++i) req.m_aMerchMore.Add(CMerchKey(m_aMerchs[i]->m_iMarketId, m_aMerchs[i]->m_StrCode));
  }
  m_pHost->SendMonitorRequest(req);
}

// ---------------------------------------------------------------- trades

bool CDlgMainMontiorInfo::IsMonitored(const CMerch* pMerch) const
{
  if (!pMerch) return false;
  for (INT_PTR i = 0; i < m_aMerchs.GetSize(); ++i)
    if (m_aMerchs[i] == pMerch) return true;
  return false;
}

// Range 0 lets only buys through, 1 only the rest, and any other value both. With turnover as the
// item and a limit of 2000, 200 traded at 10.5 makes 2100, which passes "greater" and fails
// "less". The comparison is strict, so exactly 2000 meets neither. An item or condition index
// other than 0 and 1 matches no trade.
bool CDlgMainMontiorInfo::MatchCondition(const T_MainMonitorItem& trade) const
{
  const bool buy = MonitorIsBuy(trade);
  if (m_iRangeIndex == 0 && !buy) return false;
  if (m_iRangeIndex == 1 && buy) return false;
  float quantity = 0;
  if (m_iValueIndex == 0)
    quantity = trade.m_fVolume;
  else if (m_iValueIndex == 1)
    quantity = trade.m_fVolume * trade.m_fPrice;
  else
    return false;
  if (m_iCondIndex == 0) return quantity > m_fValue;
  if (m_iCondIndex == 1) return quantity < m_fValue;
  return false;
}

bool CDlgMainMontiorInfo::AddTrade(CMerch* pMerch, const T_MainMonitorItem& trade, bool bShow)
{
  if (!IsMonitored(pMerch) || !MatchCondition(trade)) return false;
  const T_MainMonitorEntry entry{pMerch, trade};
  // The insertion comes before the size test, so the trade just added can be the one let go. It
  // still counts as added and still gets its row.
  m_Store.insert(entry);
  // A full store lets its greatest (latest) item go; the row of a trade shown keeps its own copy.
  if ((int)m_Store.size() >= KStoreLimit) m_Store.erase(std::prev(m_Store.end()));
  if (bShow) InsertResultRow(entry);
  return true;
}

void CDlgMainMontiorInfo::InsertResultRow(const T_MainMonitorEntry& entry)
{
  if (!m_Grid.GetSafeHwnd() || !IsMonitored(entry.pMerch)) return;
  // Before the first row that is later; a trade later than every row goes first (appended to an empty grid).
  int at = -1;
  for (int row = 1; row < m_Grid.GetRowCount(); ++row) {
    const auto* shown = reinterpret_cast<const T_MainMonitorEntry*>(m_Grid.GetItemData(row, 0));
    if (shown && shown->Trade.m_iTime > entry.Trade.m_iTime) {
      at = row;
      break;
    }
  }
  if (at < 0 && m_Grid.GetRowCount() > 1) at = 1;
  const int row = m_Grid.InsertRow(L"   ", at);
  if (row < 0) return;
  // The copy is attached before the row is filled, so RefreshRows() can redraw the row from it
  // later on.
  m_Grid.SetItemData(row, 0, KeepRowCopy(entry));
  FillRow(row, entry, false);
}

// Takes rows off the bottom together with their copies. A copy left behind would go on being found
// by IsKnownTrade(), and its trade could not be listed again.
void CDlgMainMontiorInfo::TrimRows(bool bTrimGrid)
{
  if (!bTrimGrid || !m_Grid.GetSafeHwnd()) return;
  while (m_Grid.GetRowCount() > KMaxGridRows) {
    const int last = m_Grid.GetRowCount() - 1;
    DropRowCopy(m_Grid.GetItemData(last, 0));
    m_Grid.SetItemData(last, 0, 0);
    m_Grid.DeleteRow(last);
  }
}

void CDlgMainMontiorInfo::RebuildRows()
{
  // While this is 0, OnMonitorData() ignores pushed trades and no registration goes out, so
  // nothing is added to a half-built grid.
  m_bReady = 0;
  if (!m_Grid.GetSafeHwnd()) {
    m_bReady = 1;
    return;
  }
  // Asked before the rows are deleted: a grid without even a header row needs its columns set up
  // from scratch.
  const bool hadRows = m_Grid.GetRowCount() > 0;
  FreeRowCopies();
  m_Grid.DeleteNonFixedRows();
  if (!hadRows) SetupColumns(true);
  m_Grid.BeginUpdate();
  int rows = 0;
  for (auto it = m_Store.begin(); it != m_Store.end() && rows < KMaxGridRows; ++it) {
    // Checked again, because the instrument list can have been replaced by SetPlate() since the
    // trade was stored.
    if (!IsMonitored(it->pMerch) || !MatchCondition(it->Trade)) continue;
    const int row = m_Grid.InsertRowFast(L"   ", -1);
    if (row < 0) break;
    m_Grid.SetItemData(row, 0, KeepRowCopy(*it));
    FillRow(row, *it, false);
    ++rows;
  }
  m_Grid.EndUpdate();
  LayoutGrid();
  m_Grid.Refresh();
  m_bReady = 1;
}

void CDlgMainMontiorInfo::OnMonitorData(const CMmiCommBase* pAnswer)
{
  const auto* answer = dynamic_cast<const CMmiRespMainMonitor*>(pAnswer);
  CViewData* hub = m_pHost ? m_pHost->GetMonitorViewData() : nullptr;
  // The last test drops answers that arrive after a stop; otherwise they would fill the store
  // again.
  if (!answer || !hub || !m_bMonitoring) return;
  if (answer->m_ePlugInType == EPTRespMainMonitor) {
    // An answer of this kind replaces the store as a whole, whereas a push, handled further down,
    // adds to it trade by trade.
    m_Store.clear();
    int added = 0;
    for (const T_MainMonitorMerch& merch : answer->m_aMonitorData) {
      CMerch* found = nullptr;
      // Trades of an instrument the hub does not know are skipped, as a row needs the instrument
      // for its name and code.
      if (!hub->m_MerchManager.FindMerch(merch.m_StrCode, merch.m_iMarketId, found) || !found) continue;
      for (const T_MainMonitorItem& trade : merch.m_aItems)
        if (AddTrade(found, trade, false)) ++added;
    }
    if (added > 0) {
      // The trades above were added without rows, so this single rebuild draws them all. It also
      // leaves m_bReady at 1, which the registration needs.
      RebuildRows();
      RegisterMonitorPush(-1, CString());
      m_bReady = 1;
    }
    return;
  }
  if (answer->m_ePlugInType != EPTPushMainMonitor || !m_bReady) return;
  int added = 0;
  for (const T_MainMonitorMerch& merch : answer->m_aMonitorData) {
    CMerch* found = nullptr;
    if (!hub->m_MerchManager.FindMerch(merch.m_StrCode, merch.m_iMarketId, found) || !found) continue;
    for (const T_MainMonitorItem& trade : merch.m_aItems) {
      // A trade stored or listed already is not listed again: the server pushes it for each registration, and
      // a full store has let the latest ones go (one trade would be listed and beeped twice).
      if (IsKnownTrade(T_MainMonitorEntry{found, trade})) continue;
      if (!AddTrade(found, trade, true)) continue;
      ++added;
      if (m_bSound) MessageBeep(MB_ICONEXCLAMATION);
      if (m_bTip) TellAlarmWindow(found, trade);
    }
  }
  // Rows are trimmed once per push, after all its trades are in, and not after each one.
  TrimRows(true);
  if (added > 0 && m_Grid.GetSafeHwnd()) m_Grid.Invalidate();
}

// The store is asked first, then the copies behind the rows, since a trade that a full store let
// go can still be on screen. The second search goes through all copies one by one.
bool CDlgMainMontiorInfo::IsKnownTrade(const T_MainMonitorEntry& entry) const
{
  if (m_Store.count(entry)) return true;
  const T_MainMonitorEntryLess less;
  for (const auto& shown : m_aRowEntries)
    if (shown && !less(*shown, entry) && !less(entry, *shown)) return true;
  return false;
}

void CDlgMainMontiorInfo::TellAlarmWindow(CMerch* pMerch, const T_MainMonitorItem& trade)
{
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  CDlgAlarm* alarm = frame ? frame->GetAlarmWindow() : nullptr;
  if (!alarm || !alarm->GetSafeHwnd()) return;
  const CGmtTime time((int64_t)trade.m_iTime);
  // Reports the figure the filter judged: for 200 traded at 10.5 that is 2100 with turnover as the
  // item and 200 with volume.
  const float value = m_iValueIndex != 0 ? trade.m_fVolume * trade.m_fPrice : trade.m_fVolume;
  alarm->AddMonitorRow(pMerch, &time, &trade.m_fPrice, &value,
                       CString::Formatted(L"%s", GetLanguageText(L"DlgMainMontiorInfo_764_0", L"主力监控").GetString()));
  // A hidden alarm window is brought up, so that the new row is seen.
  if (!alarm->IsWindowVisible()) alarm->ShowWindow(SW_SHOW);
}

// ---------------------------------------------------------------- grid

void CDlgMainMontiorInfo::CreateGrid()
{
  // The window and its default cells are made only once; the settings after this block can be
  // applied again to an existing grid.
  if (!m_Grid.GetSafeHwnd()) {
    m_Grid.Create(CRect(0, 0, 0, 0), this, IDC_MM_GRID, 0x50010000);
    m_Grid.SetKeepFixedCellColor(TRUE);
    m_Grid.SetDefCellWidth(50);
    m_Grid.SetChangedCellTimer(1);
    for (BOOL fixedRow : {FALSE, TRUE})
      for (BOOL fixedCol : {FALSE, TRUE}) {
        CGridCellBase* cell = m_Grid.GetDefaultCell(fixedRow, fixedCol);
        cell->SetBackClr(0);
        cell->SetTextClr(1);
        cell->SetFormat(kMonitorCellFormat);
      }
    m_Grid.SetOptionG(1);
  }
  // The bars are children of the dialog, which lets LayoutGrid() place them beside the grid, but
  // the grid is their owner and uses them for scrolling.
  m_XSBVert.SetOwner(&m_Grid);
  m_XSBHorz.SetOwner(&m_Grid);
  m_Grid.SetScrollBarCtrls(&m_XSBHorz, &m_XSBVert);
  m_Grid.EnableGridLines(0);
  m_Grid.SetSingleRowSelection(TRUE);
  m_Grid.SetOptionD(0);
  if (CIoViewBase* view = View()) {
    for (BOOL fixedRow : {FALSE, TRUE})
      for (BOOL fixedCol : {FALSE, TRUE}) m_Grid.GetDefaultCell(fixedRow, fixedCol)->SetFont(view->GetIoViewFont(ESFSmall));
    m_XSBVert.SetBkColor(HostColor(ESCBackground));
    m_XSBHorz.SetBkColor(HostColor(ESCBackground));
  }
  m_Grid.SetRowNumbering(FALSE);
  SetupColumns(true);
}

// With true the counts and widths are set too. With false only colours, fonts and titles change,
// so the widths scaled by OnFaceFontChanged() are kept.
void CDlgMainMontiorInfo::SetupColumns(bool bSetupColumns)
{
  if (!m_Grid.GetSafeHwnd()) return;
  if (bSetupColumns) {
    m_Grid.SetColumnCount(kMonitorColumnCount);
    // The header row has to exist before it can be declared fixed.
    if (m_Grid.GetRowCount() < 1) m_Grid.SetRowCount(1);
    m_Grid.SetFixedRowCount(1);
  }
  CIoViewBase* view = View();
  const COLORREF back = view ? HostColor(ESCBackground) : RGB(255, 255, 255);
  const COLORREF text = view ? HostColor(ESCText) : 0;
  const LOGFONT* font = view ? view->GetIoViewFont(ESFSmall) : nullptr;
  m_Grid.SetGridBkColor(back);
  CGridCellBase* def = m_Grid.GetDefaultCell(FALSE, FALSE);
  def->SetBackClr(back);
  def->SetTextClr(text);
  def->SetFormat(kMonitorCellFormat);
  for (int c = 0; c < kMonitorColumnCount && c < m_Grid.GetColumnCount(); ++c) {
    const T_MonitorColumn& column = kMonitorColumns[c];
    if (bSetupColumns) m_Grid.SetColumnWidth(c, column.width);
    CGridCellBase* cell = m_Grid.GetCell(0, c);
    if (!cell) continue;
    if (font) cell->SetFont(font);
    cell->SetBackClr(back);
    cell->SetTextClr(text);
    if (auto* sys = dynamic_cast<CGridCellSys*>(cell)) sys->SetBorderFlags(0x80, FALSE);
    cell->SetFormat(kMonitorHeaderFormat);
    const bool alternative = column.altKey && m_iValueIndex != 0;
    cell->SetText(alternative ? GetLanguageText(column.altKey, column.altTitle) : GetLanguageText(column.key, column.title));
    // FillRow() reads this id back from the header to learn what the column shows.
    cell->SetData(column.id);
  }
}

void CDlgMainMontiorInfo::FillRow(int iRow, const T_MainMonitorEntry& entry, bool bFlash)
{
  CViewData* hub = m_pHost ? m_pHost->GetMonitorViewData() : nullptr;
  // Colours and fonts come from the host's view, so without one the row is left unfilled.
  if (!hub || !View() || iRow < 1 || iRow >= m_Grid.GetRowCount() || !entry.pMerch) return;
  CMerch* merch = nullptr;
  float prevClose = 0;
  // The previous close is taken from the instrument the hub holds now, looked up by code and
  // market. If it is not found or has no prices, 0 remains and the change and rate columns show a
  // dash.
  if (hub->m_MerchManager.FindMerch(entry.pMerch->m_StrCode, entry.pMerch->m_iMarketId, merch) && merch && merch->m_pRealtimePrice)
    prevClose = merch->m_pRealtimePrice->m_fPricePrevClose;
  const T_MainMonitorItem& trade = entry.Trade;
  const float price = trade.m_fPrice;
  // A zero on either side counts as unknown, which also keeps the rate from dividing by zero. A
  // price of 10.5 against a previous close of 10 gives a change of 0.5 and a rate of 5.
  const bool both = price != 0 && prevClose != 0;
  const COLORREF back = HostColor(ESCBackground);
  const LOGFONT* font = View()->GetIoViewFont(ESFSmall);
  for (int c = 0; c < m_Grid.GetColumnCount(); ++c) {
    CGridCellBase* header = m_Grid.GetCell(0, c);
    const int id = header ? (int)header->GetData() : -1;
    const bool symbol = id == kColPrice || id == kColChange || id == kColRate;
    // Changing the type puts another cell in place, so it is done before the cell is fetched
    // below. A cell that already has the right type, as on a refill, is kept.
    if (symbol && !dynamic_cast<CGridCellSymbol*>(m_Grid.GetCell(iRow, c))) m_Grid.SetCellType(iRow, c, RUNTIME_CLASS(CGridCellSymbol));
    if (!symbol && dynamic_cast<CGridCellSymbol*>(m_Grid.GetCell(iRow, c))) m_Grid.SetCellType(iRow, c, RUNTIME_CLASS(CGridCellSys));
    CGridCellBase* cell = m_Grid.GetCell(iRow, c);
    if (!cell) continue;
    cell->SetFormat(kMonitorCellFormat);
    cell->SetBackClr(back);
    if (id >= kColTime && id <= kColPrice && font) cell->SetFont(font);
    auto* sym = dynamic_cast<CGridCellSymbol*>(cell);
    CString text;
    switch (id) {
      case kColTime: {
        // The hour and minute of the trade's time, which reads the exchanges' clock as UTC (as every time on
        // the market wire), whatever the machine's zone: the local time would be off by the zone's hours.
        const time_t at = (time_t)trade.m_iTime;
        struct tm parts {};
        gmtime_r(&at, &parts);
        text.Format(L"%02d:%02d", parts.tm_hour, parts.tm_min);
        cell->SetTextClr(HostColor(ESCText));
        cell->SetText(text);
        break;
      }
      case kColCode:
        cell->SetTextClr(HostColor(ESCText));
        cell->SetText(entry.pMerch->m_StrCode);
        break;
      case kColName:
        cell->SetTextClr(HostColor(ESCText));
        cell->SetText(CUtilTool::GetMerchName(entry.pMerch, 0));
        break;
      case kColPrice:
        text.Format(L"%0.3f", (double)price);
        cell->SetTextClr(HostColor(ESCLatestPrice));
        if (sym) {
          sym->SetSignFlags(0);
          sym->SetKeepOwnColor(TRUE);
        }
        if (bFlash)
          cell->SetTextChanged(text, TRUE);
        else
          cell->SetText(text);
        break;
      case kColChange:
        if (sym) sym->SetSignFlags(GCS_SHOW_MINUS);
        text = both ? FloatToSignedString(price - prevClose, 0, entry.pMerch->m_iSaveDec, FALSE, FALSE, FALSE, FALSE) : CString(L" -");
        cell->SetText(text);
        break;
      case kColRate: {
        if (sym) sym->SetSignFlags(GCS_SHOW_MINUS);
        const float rate = both ? (price - prevClose) / prevClose * 100.0f : 0.0f;
        text = both ? FloatToSignedString(rate, 0, 2, FALSE, FALSE, FALSE, FALSE) : CString(L" -");
        cell->SetText(text);
        // The number is stored beside the text; an unknown rate is stored as 0 although the text
        // is a dash.
        cell->SetNumValue(rate);
        break;
      }
      case kColTotal:
        text.Format(L"%0.3f", (double)trade.m_fVolume);
        cell->SetTextClr(HostColor(ESCTotal));
        cell->SetText(text);
        break;
      case kColVolume:
        // SetupColumns() picks the column's title by the same test, so heading and figure agree.
        text.Format(L"%0.3f", (double)(m_iValueIndex != 0 ? trade.m_fVolume * price : trade.m_fVolume));
        cell->SetTextClr(HostColor(ESCSingleVolume));
        cell->SetText(text);
        break;
      case kColDirection:
        cell->SetText(MonitorIsBuy(trade) ? L"A" : L"B");
        cell->SetTextClr(HostColor(MonitorIsBuy(trade) ? ESCRise : ESCFall));
        break;
      default:
        break;
    }
  }
}

// Works from the rows' own copies and not from the store, so trades the store has let go are
// redrawn too. Rows without a copy are passed over.
void CDlgMainMontiorInfo::RefreshRows()
{
  if (!m_Grid.GetSafeHwnd()) return;
  for (int row = 1; row < m_Grid.GetRowCount(); ++row)
    if (const auto* shown = reinterpret_cast<const T_MainMonitorEntry*>(m_Grid.GetItemData(row, 0))) FillRow(row, *shown, false);
}

// Splits the space below the filter controls between the grid and its bars. With a client area of
// 400 by 300, a top edge at 80 and a virtual width of 660, the grid is 382 wide and, as 660
// exceeds that, 202 high. The vertical bar then takes 382 to 400 beside it and the horizontal one
// 282 to 300 below.
void CDlgMainMontiorInfo::LayoutGrid()
{
  if (!m_Grid.GetSafeHwnd() || !m_Place.GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  CRect area;
  m_Place.GetWindowRect(&area);
  ScreenToClient(&area);
  area.left = client.left;
  area.right = client.right;
  area.bottom = client.bottom;
  // A window too small for the grid and the bar keeps the previous layout.
  if (area.Height() <= 0 || area.Width() <= kMonitorBarWidth) return;
  CRect grid = area;
  grid.right -= kMonitorBarWidth;
  // Compared after the vertical bar has taken its strip, since that strip is no longer available
  // to the columns.
  const bool horizontal = m_Grid.GetVirtualWidth() > grid.Width();
  if (horizontal) grid.bottom -= kMonitorBarWidth;
  m_Grid.MoveWindow(&grid, TRUE);
  m_XSBVert.MoveBar(CRect(grid.right, area.top, area.right, grid.bottom));
  if (horizontal) {
    m_XSBHorz.ShowWindow(SW_SHOW);
    m_XSBHorz.MoveBar(CRect(area.left, grid.bottom, grid.right, area.bottom));
  } else {
    m_XSBHorz.ShowWindow(SW_HIDE);
  }
}

// ---------------------------------------------------------------- host notices

void CDlgMainMontiorInfo::OnFaceFontChanged()
{
  SetupColumns(false);
  CIoViewBase* view = View();
  if (view && m_Grid.GetSafeHwnd()) {
    const CSize sample = m_Grid.GetFontSampleExtent(view->GetIoViewFont(ESFSmall), TRUE);
    // Scales the table's widths by the sample's extent over 13, multiplying first: an extent of 20
    // turns 50 into 1000 / 13 = 76, while dividing first would lose the fraction and give 50.
    for (int c = 0; c < kMonitorColumnCount && c < m_Grid.GetColumnCount(); ++c)
      m_Grid.SetColumnWidth(c, std::abs((int)sample.cx) * kMonitorColumns[c].width / 13);
  }
  // The cells take the new font here, before AutoSizeRows() fits the row heights to it.
  RefreshRows();
  if (m_Grid.GetSafeHwnd()) {
    m_Grid.AutoSizeRows();
    LayoutGrid();
    m_Grid.Refresh();
  }
}

void CDlgMainMontiorInfo::OnFaceColorChanged()
{
  // The brush comes first, because OnCtlColor() hands out the stored one and the repaint below
  // would otherwise still use the old colour.
  BrushFromHost();
  m_XSBVert.SetBkColor(HostColor(ESCBackground));
  m_XSBHorz.SetBkColor(HostColor(ESCBackground));
  SetupColumns(false);
  RefreshRows();
  if (GetSafeHwnd()) Invalidate();
  if (m_Grid.GetSafeHwnd()) m_Grid.Refresh();
}

void CDlgMainMontiorInfo::OnLanguageChanged()
{
  // Read before InitCombos() empties the lists and written back once they hold the new texts. The
  // choices keep their positions in every language, so the selection carries over.
  ReadControls();
  if (GetSafeHwnd()) CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  InitCombos();
  WriteControls();
  SetupColumns(false);
  if (GetSafeHwnd()) Invalidate();
}

// ---------------------------------------------------------------- page element

CString CDlgMainMontiorInfo::ToXml()
{
  ReadControls();
  CString text;
  // Produces a run of attributes, with a blank at both ends, to stand inside an element's tag. The
  // plate name is the only free text, so it is escaped; a quote in it would otherwise end the
  // attribute early.
  text.Format(L" %s=\"%d\" %s=\"%s\" %s=\"%d\" %s=\"%d\" %s=\"%d\" %s=\"%.03f\" %s=\"%d\" %s=\"%d\" %s=\"%d\" ", L"MM_MarketId",
              m_iPlateId, L"MM_MarketName", EscapeXmlText(m_StrPlateName).GetString(), L"RangeIndex", m_iRangeIndex, L"ValueIndex",
              m_iValueIndex, L"CondictIndex", m_iCondIndex, L"MMValue", (double)m_fValue, L"Sound", m_bSound, L"Tipwind", m_bTip,
              L"MMLeft", m_iPlateKind);
  return text;
}

void CDlgMainMontiorInfo::FromXml(const TiXmlElement* pElement)
{
  if (!pElement) return;
  MonitorAttribute(pElement, "MM_MarketId", m_iPlateId);
  if (const char* name = pElement->Attribute("MM_MarketName")) m_StrPlateName = CString(platform::Utf8ToWide(name).c_str());
  MonitorAttribute(pElement, "RangeIndex", m_iRangeIndex);
  MonitorAttribute(pElement, "ValueIndex", m_iValueIndex);
  MonitorAttribute(pElement, "CondictIndex", m_iCondIndex);
  // The text is set along with the number, because StartStopMonitor() parses the text again and
  // refuses an empty one. A saved 500 becomes "500.000".
  if (const char* value = pElement->Attribute("MMValue")) {
    double parsed = 0;  // in the C locale, whatever the process's
    std::from_chars(value, value + std::strlen(value), parsed);
    m_fValue = (float)parsed;
    m_StrValue.Format(L"%.3f", (double)m_fValue);
  }
  MonitorAttribute(pElement, "Sound", m_bSound);
  MonitorAttribute(pElement, "Tipwind", m_bTip);
  MonitorAttribute(pElement, "MMLeft", m_iPlateKind);
  // Emptied so that StartStopMonitor() fetches the instruments of the plate just read.
  m_aMerchs.RemoveAll();
  WriteControls();
  // The last column's title follows the item read.
  SetupColumns(false);
  // Comes last, as it needs the plate's id and kind and the limit. An idle monitor starts running
  // here if the plate has instruments and a limit is set.
  StartStopMonitor();
}
