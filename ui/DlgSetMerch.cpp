#include "ui/DlgSetMerch.h"

#include <algorithm>
#include <vector>

#include "common/Language.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/report/IoViewReport.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/DataExchange.h"
#include "platform/gui/Messages.h"
#include "platform/gui/MessageBox.h"
#include "ui/DlgAddGroupName.h"

namespace {

const wchar_t kDefaultScheme[] = L"默认栏目";
const int kColumnCount = 125;

// The indexes selected in an extended-selection list, in list order.
std::vector<int> SelectedIndexes(const CListBox& list)
{
  const int count = list.GetSelCount();
  std::vector<int> indexes(count > 0 ? (size_t)count : 0);
  if (count > 0) list.GetSelItems(count, indexes.data());
  std::sort(indexes.begin(), indexes.end());
  return indexes;
}

CString ColumnListName(const T_HeadInfo& column)
{
  const CString name = CReportScheme::GetHeaderFullName(column.m_eReportHeader);
  return name.IsEmpty() ? column.m_StrHeadName : name;
}

}  // namespace

CDlgSetMerch::CDlgSetMerch(CWnd* pParent, CReportScheme* scheme)
    : CDialogEx(IDD, pParent), m_pScheme(scheme ? scheme : CReportScheme::Instance())
{
  SetInitialSize(520, 400);
}

CDlgSetMerch::~CDlgSetMerch()
{
  if (m_hWnd) DestroyWindow();
}

CString CDlgSetMerch::Translate(const CString& StrKey) { return CLanguage::Instance()->GetText(StrKey, StrKey); }

BOOL CDlgSetMerch::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  if (m_pScheme) m_pScheme->CopyTo(m_mapWorking, false);
  SetWindowText(L"栏目设置");
  const DWORD label = WS_CHILD | WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE;
  const DWORD button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  const DWORD list = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_EXTENDEDSEL;
  const DWORD edit = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_NUMBER;
  m_Labels[0].Create(L"当前表头:", label, CRect(16, 14, 96, 36), this, 1509);
  m_Combo.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, CRect(100, 12, 300, 240), this,
                 IDC_SCHEME);
  m_Buttons[4].Create(L"新增", button, CRect(312, 12, 380, 36), this, IDC_NEW_SCHEME);
  m_Buttons[5].Create(L"删除", button, CRect(388, 12, 456, 36), this, IDC_DELETE_SCHEME);
  m_Labels[1].Create(L"可选栏目:", label, CRect(16, 46, 176, 66), this, 1506);
  m_Labels[2].Create(L"已选栏目:", label, CRect(300, 46, 460, 66), this, 1505);
  m_ListAvailable.Create(list, CRect(16, 68, 196, 300), this, IDC_AVAILABLE);
  m_ListSelected.Create(list, CRect(300, 68, 480, 300), this, IDC_SELECTED);
  m_Buttons[0].Create(L"添加->", button, CRect(208, 90, 288, 116), this, IDC_ADD);
  m_Buttons[1].Create(L"删除<-", button, CRect(208, 128, 288, 154), this, IDC_REMOVE);
  m_Buttons[2].Create(L"上移", button, CRect(208, 190, 288, 216), this, IDC_UP);
  m_Buttons[3].Create(L"下移", button, CRect(208, 228, 288, 254), this, IDC_DOWN);
  m_Labels[3].Create(L"所选栏宽度:", label, CRect(16, 314, 106, 338), this, 1507);
  m_EditWidth.Create(edit, CRect(110, 314, 170, 338), this, IDC_WIDTH);
  m_SpinWidth.Create(WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT, CRect(170, 314, 186, 338), this,
                     IDC_WIDTH_SPIN);
  m_Labels[4].Create(L"固定栏目数量:", label, CRect(210, 314, 310, 338), this, 1508);
  m_EditFixCol.Create(edit, CRect(314, 314, 374, 338), this, IDC_FIXCOL);
  m_SpinFixCol.Create(WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT, CRect(374, 314, 390, 338), this,
                      IDC_FIXCOL_SPIN);
  m_Ok.Create(L"确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(300, 354, 380, 380), this, IDOK);
  m_Cancel.Create(L"取消", button, CRect(396, 354, 476, 380), this, IDCANCEL);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);

  m_bFilling = true;
  m_SpinFixCol.SetBuddy(&m_EditFixCol);
  m_SpinFixCol.SetRange(0, 67);
  m_SpinFixCol.SetPos(3);
  m_SpinWidth.SetBuddy(&m_EditWidth);
  m_SpinWidth.SetRange(0, 500);
  m_SpinWidth.SetPos(100);
  m_bFilling = false;
  // Opened for the quote report the user works in: its column set comes first.
  if (m_StrCurrentName.IsEmpty())
    if (IIoViewMainFrame* frame = GetIoViewMainFrame())
      if (auto* report = dynamic_cast<CIoViewReport*>(frame->GetActiveIoView()))
        m_StrCurrentName = report->GetHeadInfo().m_StrName;
  FillSchemeCombo(m_StrCurrentName);
  m_ListSelected.SetFocus();
  return FALSE;
}

void CDlgSetMerch::DoDataExchange(CDataExchange* pDX)
{
  CDialogEx::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_WIDTH, m_iWidth);
  DDV_MinMaxInt(pDX, m_iWidth, 0, 500);
  DDX_Text(pDX, IDC_FIXCOL, m_iFixCol);
}

void CDlgSetMerch::FillSchemeCombo(const CString& StrName)
{
  const CString defaultText = Translate(kDefaultScheme);
  CString name = StrName;
  if (name.IsEmpty() || name.CompareNoCase(kDefaultScheme) == 0) name = defaultText;
  m_Combo.ResetContent();
  m_aComboNames.RemoveAll();
  bool customHeld = false;
  CString custom;
  for (int pass = 0; pass < 2; ++pass)
    for (const auto& [schemeName, scheme] : m_mapWorking) {
      if ((scheme.m_iSystem != 0) != (pass == 0)) continue;
      const CString text = Translate(schemeName);
      if (text == name) {
        m_Combo.InsertString(0, text);
        m_aComboNames.InsertAt(0, schemeName);
      } else if (text == L"自定义" || text == L"自定義") {
        customHeld = true;
        custom = schemeName;
      } else {
        m_Combo.AddString(text);
        m_aComboNames.Add(schemeName);
      }
    }
  if (customHeld) {
    m_Combo.AddString(Translate(L"自定义"));
    m_aComboNames.Add(custom);
  }
  m_Combo.SetCurSel(0);
  RefreshLists();
}

CString CDlgSetMerch::CurrentSchemeName() const
{
  const int index = m_Combo.GetCurSel();
  if (index >= 0 && index < m_aComboNames.GetSize()) return m_aComboNames[index];
  CString text;
  m_Combo.GetWindowText(text);
  return text;
}

T_HeadInfoGroup* CDlgSetMerch::CurrentScheme()
{
  auto it = m_mapWorking.find(CurrentSchemeName());
  return it == m_mapWorking.end() ? nullptr : &it->second;
}

void CDlgSetMerch::RefreshLists()
{
  T_HeadInfoGroup* scheme = CurrentScheme();
  if (!scheme) return;
  m_Buttons[5].EnableWindow(scheme->m_iSystem == 0);
  m_ListSelected.ResetContent();
  m_ListAvailable.ResetContent();
  std::vector<bool> used(kColumnCount, false);
  for (INT_PTR i = 0; i < scheme->m_aHeadInfos.GetSize(); ++i) {
    const T_HeadInfo& column = scheme->m_aHeadInfos[i];
    m_ListSelected.InsertString(m_ListSelected.GetCount(), Translate(ColumnListName(column)));
    if (column.m_eReportHeader >= 0 && column.m_eReportHeader < kColumnCount) used[column.m_eReportHeader] = true;
  }
  for (int id = 0; id < kColumnCount; ++id)
    if (!used[id])
      m_ListAvailable.InsertString(m_ListAvailable.GetCount(), Translate(CReportScheme::GetHeaderFullName(id)));
  const bool empty = scheme->m_aHeadInfos.GetSize() == 0;
  m_iWidth = empty ? 70 : scheme->m_aHeadInfos[0].m_iHeadWidth;
  m_iFixCol = empty ? 0 : scheme->m_iFixCol;
  m_bFilling = true;
  UpdateData(FALSE);
  m_bFilling = false;
}

void CDlgSetMerch::OnAdd()
{
  const std::vector<int> indexes = SelectedIndexes(m_ListAvailable);
  T_HeadInfoGroup* scheme = CurrentScheme();
  if (indexes.empty() || !scheme || CurrentSchemeName().IsEmpty()) return;
  for (int index : indexes) {
    CString text;
    m_ListAvailable.GetText(index, text);
    m_ListSelected.InsertString(m_ListSelected.GetCount(), text);
    const int id = CReportScheme::GetReportHeaderByName(text);
    T_HeadInfo column;
    column.m_eReportHeader = id;
    column.m_StrHeadName = CReportScheme::GetHeaderName(id);
    column.m_iHeadWidth = CReportScheme::GetDefaultColumnWidth(id);
    column.m_iFlag = 0;
    scheme->m_aHeadInfos.Add(column);
  }
  for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) m_ListAvailable.DeleteString((UINT)*it);
}

void CDlgSetMerch::OnRemove()
{
  const std::vector<int> indexes = SelectedIndexes(m_ListSelected);
  T_HeadInfoGroup* scheme = CurrentScheme();
  if (indexes.empty() || !scheme) return;
  if ((int)indexes.size() == m_ListSelected.GetCount()) {
    AfxMessageBox(CLanguage::Instance()->GetText(L"dlgsetmerch_366_0", L"不允许全部删除!"), MB_OK | MB_ICONWARNING);
    return;
  }
  for (int index : indexes) {
    CString text;
    m_ListSelected.GetText(index, text);
    m_ListAvailable.InsertString(m_ListAvailable.GetCount(), text);
  }
  for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
    m_ListSelected.DeleteString((UINT)*it);
    if (*it < scheme->m_aHeadInfos.GetSize()) scheme->m_aHeadInfos.RemoveAt(*it);
  }
}

void CDlgSetMerch::OnMove(bool bUp)
{
  const std::vector<int> indexes = SelectedIndexes(m_ListSelected);
  T_HeadInfoGroup* scheme = CurrentScheme();
  if (indexes.size() != 1 || !scheme) return;
  const int from = indexes[0];
  const int to = bUp ? from - 1 : from + 1;
  if (to < 0 || to >= m_ListSelected.GetCount() || to >= scheme->m_aHeadInfos.GetSize()) return;
  CString text;
  m_ListSelected.GetText(from, text);
  m_ListSelected.DeleteString((UINT)from);
  m_ListSelected.InsertString(to, text);
  m_ListSelected.SetSel(to, TRUE);
  const T_HeadInfo column = scheme->m_aHeadInfos[from];
  scheme->m_aHeadInfos.RemoveAt(from);
  scheme->m_aHeadInfos.InsertAt(to, column);
}

void CDlgSetMerch::OnNewScheme()
{
  CDlgAddGroupName dialog(this);
  dialog.m_iMode = CDlgAddGroupName::ModeColumnSet;
  for (const auto& [name, scheme] : m_mapWorking) {
    dialog.m_aExistingNames.Add(name);
    dialog.m_aExistingNames.Add(Translate(name));
  }
  if (dialog.DoModal() != IDOK) return;
  const CString name = dialog.GetName();
  if (name.IsEmpty()) return;
  T_HeadInfoGroup scheme;
  scheme.m_iFixCol = 0;
  scheme.m_iSystem = 0;
  scheme.m_iShow = 1;
  scheme.m_iType = 14;
  scheme.m_StrName = name;
  m_mapWorking[name] = scheme;
  FillSchemeCombo(name);
}

void CDlgSetMerch::OnDeleteScheme()
{
  T_HeadInfoGroup* scheme = CurrentScheme();
  if (!scheme || scheme->m_iSystem) return;
  if (AfxMessageBox(CLanguage::Instance()->GetText(L"dlgsetmerch_513_0", L"确认删除"), MB_OKCANCEL | MB_ICONWARNING) !=
      IDOK)
    return;
  m_mapWorking.erase(CurrentSchemeName());
  FillSchemeCombo(CString());
}

void CDlgSetMerch::OnSchemeSelChange()
{
  const int index = m_Combo.GetCurSel();
  if (index >= 0 && index < m_aComboNames.GetSize()) RefreshLists();
}

void CDlgSetMerch::OnSelectedSelChange()
{
  T_HeadInfoGroup* scheme = CurrentScheme();
  const int index = m_ListSelected.GetCurSel();
  if (!scheme || index < 0 || index >= scheme->m_aHeadInfos.GetSize()) return;
  CString text;
  text.Format(L"%d", scheme->m_aHeadInfos[index].m_iHeadWidth);
  m_bFilling = true;
  m_EditWidth.SetWindowText(text);
  m_bFilling = false;
}

void CDlgSetMerch::OnValueChange(int iControl)
{
  if (m_bFilling || !m_ListSelected.m_hWnd) return;
  if (!UpdateData(TRUE)) return;
  T_HeadInfoGroup* scheme = CurrentScheme();
  const int index = m_ListSelected.GetCurSel();
  if (!scheme || index < 0 || index >= scheme->m_aHeadInfos.GetSize()) return;
  if (iControl == IDC_WIDTH) scheme->m_aHeadInfos[index].m_iHeadWidth = m_iWidth;
  else scheme->m_iFixCol = m_iFixCol;
}

BOOL CDlgSetMerch::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  switch (id) {
    case IDC_ADD: OnAdd(); return TRUE;
    case IDC_REMOVE: OnRemove(); return TRUE;
    case IDC_UP: OnMove(true); return TRUE;
    case IDC_DOWN: OnMove(false); return TRUE;
    case IDC_NEW_SCHEME: OnNewScheme(); return TRUE;
    case IDC_DELETE_SCHEME: OnDeleteScheme(); return TRUE;
    case IDC_SCHEME:
      if (code == CBN_SELCHANGE) OnSchemeSelChange();
      break;
    case IDC_SELECTED:
      if (code == LBN_SELCHANGE) OnSelectedSelChange();
      break;
    case IDC_WIDTH:
    case IDC_FIXCOL:
      if (code == EN_CHANGE) OnValueChange(id);
      break;
    default: break;
  }
  return CDialogEx::OnCommand(wParam, lParam);
}

BOOL CDlgSetMerch::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == IDC_WIDTH_SPIN && header->code == UDN_DELTAPOS) {
    if (pResult) *pResult = 0;  // every step is accepted
    return TRUE;
  }
  return CDialogEx::OnNotify(wParam, lParam, pResult);
}

BOOL CDlgSetMerch::PreTranslateMessage(MSG* pMsg)
{
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) return TRUE;  // Enter never closes the dialog
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
    OnCancel();
    return TRUE;
  }
  return CDialogEx::PreTranslateMessage(pMsg);
}

void CDlgSetMerch::OnOK()
{
  if (m_pScheme) {
    // The shown schemes are replaced by the working copy; the schemes the settings do not show stay as they are
    // (handing back the copy alone would delete them from the file: lost data).
    T_ReportSchemeMap all;
    m_pScheme->CopyTo(all, true);
    for (auto it = all.begin(); it != all.end();)
      it = it->second.m_iShow ? all.erase(it) : std::next(it);
    for (const auto& [name, scheme] : m_mapWorking) all[name] = scheme;
    m_pScheme->SetSchemes(all);
  }
  CDialogEx::OnOK();
}
