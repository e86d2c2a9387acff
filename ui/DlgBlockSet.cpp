/*
 * Edits a group's name, hot key, column set and colour in members the caller fills beforehand and
 * reads back after OK. OnInitDialog creates the controls and loads the texts through
 * DoDataExchange, OnCommand keeps the hot key and the colour box in step with the user's input,
 * and OnOK validates before it takes over the column set and colour. UpdateData overwrites the
 * name and hot key ahead of the checks, so after a refused OK and a cancel they can hold the
 * refused text; callers should use them only when the dialog ended with OK.
 */
#include "ui/DlgBlockSet.h"

#include "common/Language.h"
#include "common/PinyinInitials.h"
#include "features/userdata/UserBlockManager.h"
#include "hub/ViewData.h"
#include "ioview/IoViewBase.h"
#include "ioview/report/ReportScheme.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/MerchManager.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/DataExchange.h"
#include "platform/gui/Messages.h"

namespace {

CString BlockSetText(const wchar_t* key, const wchar_t* text) { return GetLanguageText(key, text); }

}  // namespace

CDlgBlockSet::CDlgBlockSet(CWnd* pParent) : CDialogEx(IDD, pParent)
{
  CRect rc(0, 0, 186, 112);
  MapDialogRect(&rc);
  SetInitialSize(rc.Width(), rc.Height());
}

CDlgBlockSet::~CDlgBlockSet()
{
  if (m_hWnd) DestroyWindow();
}

CRect CDlgBlockSet::DialogRect(int x, int y, int cx, int cy) const
{
  CRect rc(x, y, x + cx, y + cy);
  MapDialogRect(&rc);
  return rc;
}

BOOL CDlgBlockSet::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(BlockSetText(L"DlgBlockSet_1_0", L"设置板块信息"));
  const DWORD label = WS_CHILD | WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE;
  const DWORD edit = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
  m_LabelName.Create(BlockSetText(L"DlgBlockSet_2_0", L"板块名称:"), label, DialogRect(10, 10, 50, 12), this);
  m_EditName.Create(edit, DialogRect(64, 10, 110, 12), this, IDC_BLOCK_NAME);
  m_LabelHotKey.Create(BlockSetText(L"DlgBlockSet_3_0", L"快捷键:"), label, DialogRect(10, 28, 50, 12), this);
  m_EditHotKey.Create(edit, DialogRect(64, 28, 110, 12), this, IDC_BLOCK_HOTKEY);
  m_LabelHead.Create(BlockSetText(L"DlgBlockSet_4_0", L"表头设置:"), label, DialogRect(10, 46, 50, 12), this);
  m_ComboHead.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, DialogRect(64, 46, 110, 120),
                     this, IDC_BLOCK_HEAD);
  m_CheckColor.Create(BlockSetText(L"DlgBlockSet_5_0", L"显示颜色:"), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                      DialogRect(10, 64, 52, 12), this, IDC_SHOW_COLOR);
  m_ColorBox.Create(L"", WS_CHILD | WS_VISIBLE | SS_NOTIFY | WS_BORDER, DialogRect(64, 64, 40, 12), this,
                    IDC_BLOCK_COLOR);
  m_Ok.Create(BlockSetText(L"DlgBlockSet_6_0", L"确定"), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
              DialogRect(40, 88, 46, 15), this, IDOK);
  m_Cancel.Create(BlockSetText(L"DlgBlockSet_7_0", L"取消"), WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                  DialogRect(100, 88, 46, 15), this, IDCANCEL);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  // Kept apart because OnOK overwrites m_StrName before it has to recognise the group's own name.
  m_StrOpeningName = m_StrName;
  for (int i = 0; i < CReportScheme::kReportTypeCount; ++i) m_ComboHead.AddString(CReportScheme::GetReportTypeName(i));
  // The row index is the report type itself, as the names are added in order from 0. A value out
  // of range, such as -1, selects row 0.
  m_ComboHead.SetCurSel(m_iHead >= 0 && m_iHead < CReportScheme::kReportTypeCount ? m_iHead : 0);
  // 0xFF000000 lies outside the 0x00BBGGRR colours, so black (0) still counts as a colour.
  const bool coloured = (unsigned)m_iColor != 0xFF000000u;
  m_CheckColor.SetCheck(coloured ? BST_CHECKED : BST_UNCHECKED);
  m_ColorBox.EnableWindow(coloured);
  if (coloured) m_ColorBox.SetColor((COLORREF)(unsigned)m_iColor);
  // Filling the name box raises EN_CHANGE as typing does. Without this flag OnCommand would
  // replace the group's stored hot key with the name's initials.
  m_bFilling = true;
  UpdateData(FALSE);
  m_bFilling = false;
  m_EditName.SetFocus();
  // FALSE keeps the focus just set on the name; TRUE would let the dialog move it to the first
  // control.
  return FALSE;
}

void CDlgBlockSet::DoDataExchange(CDataExchange* pDX)
{
  CDialogEx::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_BLOCK_NAME, m_StrName);
  DDX_Text(pDX, IDC_BLOCK_HOTKEY, m_StrHotKey);
}

BOOL CDlgBlockSet::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD((DWORD)wParam);
  const UINT code = HIWORD((DWORD)wParam);
  if (id == IDC_BLOCK_NAME && code == EN_CHANGE && !m_bFilling) {
    CString name;
    m_EditName.GetWindowText(name);
    // Each change of the name replaces the hot key, including one typed by hand, and an empty name
    // clears it. A hot key of the user's own has to be entered after the name.
    m_EditHotKey.SetWindowText(name.IsEmpty() ? CString() : GetPinyinInitials(name));
    return TRUE;
  }
  if (id == IDC_SHOW_COLOR && code == BN_CLICKED) {
    const bool on = m_CheckColor.GetCheck() == BST_CHECKED;
    m_ColorBox.EnableWindow(on);
    // m_iColor is not touched when the box is cleared, so ticking it again brings back the colour
    // the dialog was given.
    if (on && (unsigned)m_iColor != 0xFF000000u) m_ColorBox.SetColor((COLORREF)(unsigned)m_iColor);
    return TRUE;
  }
  return CDialogEx::OnCommand(wParam, lParam);
}

void CDlgBlockSet::Warn(const CString& text, UINT type) { ::MessageBox(m_hWnd, text, nullptr, MB_OK | type); }

void CDlgBlockSet::OnOK()
{
  if (!UpdateData(TRUE)) return;
  if (m_StrName.IsEmpty() || m_StrHotKey.IsEmpty()) {
    Warn(BlockSetText(L"DlgBlockSet_10_0", L"名称或快捷键不能为空."));
    return;
  }
  // 20 characters pass, 21 are refused.
  if (m_StrName.GetLength() > 20) {
    Warn(BlockSetText(L"DlgBlockSet_11_0", L"名称过长"));
    return;
  }
  const CMerchManager* model = m_pModel;
  // With neither a model set nor document data at hand, the comparison with market names is
  // skipped.
  if (!model)
    if (CViewData* hub = CIoViewBase::GetDocumentViewData()) model = &hub->m_MerchManager;
  if (model)
    for (const auto& breed : model->m_aBreeds)
      for (const auto& market : breed->m_aMarkets)
        if (m_StrName.CompareNoCase(market->m_StrName) == 0 ||
            (!market->m_StrShortName.IsEmpty() && m_StrName.CompareNoCase(market->m_StrShortName) == 0)) {
          Warn(BlockSetText(L"DlgBlockSet_12_0", L"与 [") + breed->m_StrName + L"] [" + m_StrName +
                 BlockSetText(L"DlgBlockSet_12_1", L"] 重复,不能添加."),
               0);
          return;
        }
  // The store's lookup, which knows the default group under either spelling: a block named like its shown form
  // could never be found again by its own name (lost data).
  CBlockManager* store = m_pStore ? m_pStore : CUserBlockManager::Instance();
  // In edit mode a group opened as "A" may be saved as "A" again, while the name of another group
  // is refused. For a new group any name found is refused.
  if (store && store->FindBlockByName(m_StrName) && !(m_iEditMode == 1 && m_StrName == m_StrOpeningName)) {
    Warn(BlockSetText(L"DlgBlockSet_13_0", L"与已有板块名称重复."));
    return;
  }
  m_iHead = m_ComboHead.GetCurSel();
  // When the box is ticked but reports NO_COLOR, m_iColor keeps its earlier value.
  if (m_CheckColor.GetCheck() != BST_CHECKED)
    m_iColor = (int)0xFF000000;
  else if (m_ColorBox.m_clrColor != CStaticSetColor::NO_COLOR)
    m_iColor = (int)(unsigned)m_ColorBox.m_clrColor;
  CDialogEx::OnOK();
}
