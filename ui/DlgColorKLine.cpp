/*
 * Shows the formulas of one kind as a list and returns the one the user picks. FillList copies the
 * formula pointers out of the library under its shared lock and keeps them in m_aRows, with the
 * picture numbers in m_aRowImages at the same index. The list items carry that index as their
 * data, which is how a click finds the help text and OnOK finds the chosen formula.
 */
#include "ui/DlgColorKLine.h"

#include "common/Language.h"
#include "controls/ProgramPictures.h"
#include "ioview/formula/library/FormularContent.h"
#include "ioview/formula/library/FormularFile.h"
#include "ioview/formula/library/FormularLib.h"
#include "ioview/formula/library/IndexGroup.h"
#include "platform/gui/CommCtrl.h"

namespace {

// The formulas of a file's one-level group of the kind (1 colour K-lines, 3 trading systems), nulls skipped.
void ColorKLineGroupFormulas(CFormularFile& file, int iKind, std::vector<std::shared_ptr<CFormularContent>>& out)
{
  // The output is emptied first, so a missing group or a group without a formula list gives an
  // empty result rather than old entries.
  out.clear();
  CIndexGroup1* group = file.GetGroup(iKind);
  if (!group || !group->Formulars()) return;
  for (const FormularPtr& f : *group->Formulars())
    if (f) out.push_back(f);
}

}  // namespace

CDlgColorKLine::CDlgColorKLine(int iMode, CWnd* pParent, CFormularLib* pLib)
    : CDialogEx(IDD, pParent), m_iMode(iMode), m_pLib(pLib ? pLib : CFormularLib::Instance())
{
  SetInitialSize(420, 330);
}

CDlgColorKLine::~CDlgColorKLine()
{
  if (m_hWnd) DestroyWindow();
}

int CDlgColorKLine::RowImage(int iMode, bool bUser, bool bOften)
{
  if (iMode == KModeTradingSystem) return bUser ? 19 : (bOften ? 20 : 18);
  if (bUser) return bOften ? 10 : 8;
  return bOften ? 9 : 7;
}

BOOL CDlgColorKLine::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(L"五彩 K 线");
  const DWORD child = WS_CHILD | WS_VISIBLE;
  m_List.Create(child | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER,
                CRect(10, 10, 230, 280), this, IDC_LIST);
  m_Help.Create(L"", child | SS_LEFT, CRect(242, 10, 410, 280), this, IDC_HELP_TEXT);
  m_Ok.Create(L"确定", child | WS_TABSTOP | BS_DEFPUSHBUTTON, CRect(226, 292, 306, 318), this, IDOK);
  m_Cancel.Create(L"取消", child | WS_TABSTOP | BS_PUSHBUTTON, CRect(320, 292, 400, 318), this, IDCANCEL);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);

  m_Images.Create(IDB_FORMULA_KIND_STRIP, 16, 1, RGB(255, 255, 255));
  m_List.SetImageList(&m_Images, LVSIL_SMALL);
  m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  m_List.InsertColumn(0, L"", LVCFMT_LEFT, 200);
  FillList();
  if (m_List.GetItemCount() > 0) {
    m_List.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_List.SetFocus();
    // FALSE tells the dialog code that the focus has been set here; TRUE would let it move the
    // focus to its default control.
    return FALSE;
  }
  return TRUE;
}

void CDlgColorKLine::FillList()
{
  m_List.DeleteAllItems();
  m_aRows.clear();
  m_aRowImages.clear();
  if (!m_pLib) return;
  const int kind = m_iMode == KModeTradingSystem ? 3 : 1;
  std::vector<std::shared_ptr<CFormularContent>> sys, user;
  {
    // The lock covers just the copying of the pointers. The shared pointers keep the formulas
    // alive afterwards, so the list can be filled without holding up the library.
    auto lock = m_pLib->LockShared();
    ColorKLineGroupFormulas(m_pLib->GetSysFile(), kind, sys);
    ColorKLineGroupFormulas(m_pLib->GetUserFile(), kind, user);
  }
  auto add = [this](const std::shared_ptr<CFormularContent>& f, bool bUser) {
    // The row number is taken before the push, so it indexes both vectors and the list alike. With
    // two system and three user formulas the user rows are 2 to 4.
    const int row = (int)m_aRows.size();
    const int image = RowImage(m_iMode, bUser, f->m_bOften != 0);
    m_aRows.push_back(f);
    m_aRowImages.push_back(image);
    m_List.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, row, f->m_strName, 0, 0, image, (LPARAM)row);
  };
  for (const auto& f : sys) add(f, false);
  for (const auto& f : user) add(f, true);
}

std::shared_ptr<CFormularContent> CDlgColorKLine::GetRowFormula(int iRow) const
{
  return iRow >= 0 && iRow < (int)m_aRows.size() ? m_aRows[(size_t)iRow] : nullptr;
}

int CDlgColorKLine::GetRowImage(int iRow) const
{
  return iRow >= 0 && iRow < (int)m_aRowImages.size() ? m_aRowImages[(size_t)iRow] : -1;
}

void CDlgColorKLine::ShowRowHelp(int iRow)
{
  // A row outside the list has no formula, and the help panel then keeps its present text.
  if (std::shared_ptr<CFormularContent> f = GetRowFormula(iRow)) m_Help.SetWindowText(f->m_strHelp);
}

void CDlgColorKLine::OnOK()
{
  // GetNextItem gives -1 when nothing is selected, and the choice is then null although the dialog
  // still closes with IDOK.
  const int row = m_List.GetSafeHwnd() ? m_List.GetNextItem(-1, LVNI_SELECTED) : -1;
  m_pChosen = row >= 0 ? GetRowFormula((int)m_List.GetItemData(row)) : nullptr;
  CDialogEx::OnOK();
}

BOOL CDlgColorKLine::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == IDC_LIST) {
    // The wider structure belongs to the click notices, so its fields are read after the code has
    // been compared. A click beside the items has iItem -1 and goes to the base class.
    const auto* activate = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
    if (header->code == NM_CLICK && activate->iItem >= 0) {
      ShowRowHelp((int)m_List.GetItemData(activate->iItem));
      return TRUE;
    }
    if (header->code == NM_DBLCLK && activate->iItem >= 0) {
      OnOK();
      return TRUE;
    }
  }
  return CDialogEx::OnNotify(wParam, lParam, pResult);
}

std::shared_ptr<CFormularContent> ChooseFormulaInColorKLineDialog(CWnd* pParent, int iMode)
{
  CDlgColorKLine dialog(iMode, pParent);
  if (dialog.DoModal() != IDOK) return nullptr;
  // The returned shared pointer keeps the formula alive after the dialog and its rows are gone.
  return dialog.GetChosenFormula();
}
