/*
 * Fills a two-level tree from the flat function catalogue and keeps the text of the item last
 * selected as the answer. OnInitDialog gives each function item its catalogue row index as item
 * data; OnSelchangedTree reads that index back to show the usage and enables OK only for items
 * that have a parent. The enabled state of OK then serves as the test for a valid choice when
 * Return or a double click reaches the tree. With an answer hook set, DoModal runs the hook and no
 * dialog loop.
 */
#include "ui/formula/DialogEDITZBGSHS.h"

#include "common/Language.h"
#include "platform/gui/DataExchange.h"
#include "platform/gui/Keys.h"
#include "platform/gui/MessageBox.h"
#include "ui/formula/FormulaDlgLayout.h"
#include "ui/formula/FuncCatalog.h"

using formuladlg::DlgRect;

namespace {
CDialogEDITZBGSHS::AnswerHook g_editAnswerHook;  // UI thread only
const int kImageGroup = 16;
const int kImageFunction = 8;
}  // namespace

void CDialogEDITZBGSHS::SetAnswerHook(AnswerHook hook) { g_editAnswerHook = std::move(hook); }

void CDialogEDITZBGSHS::RefreshFuncCatalogTexts() { RefreshFuncCatalog(); }

CDialogEDITZBGSHS::CDialogEDITZBGSHS(CWnd* pParent) : CDialogEx(IDD, pParent)
{
  const CSize size = formuladlg::DlgSize(*this, 291, 261);
  SetInitialSize(size.cx, size.cy);
}

CDialogEDITZBGSHS::~CDialogEDITZBGSHS()
{
  // The window goes while the member controls still exist; the base destructor runs only after
  // they are destroyed.
  if (m_hWnd) DestroyWindow();
}

INT_PTR CDialogEDITZBGSHS::DoModal()
{
  if (g_editAnswerHook) return g_editAnswerHook(*this);
  return CDialogEx::DoModal();
}

BOOL CDialogEDITZBGSHS::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(L"函数");
  RefreshFuncCatalogTexts();
  m_btnOK.Create(L"确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, DlgRect(*this, 250, 202, 34, 14), this, IDOK);
  m_btnCancel.Create(L"取消", WS_CHILD | WS_VISIBLE | WS_TABSTOP, DlgRect(*this, 250, 231, 34, 14), this, IDCANCEL);
  m_treeFunc.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_TRACKSELECT |
                        TVS_FULLROWSELECT,
                    DlgRect(*this, 7, 7, 277, 170), this, IDC_TREE);
  m_editUsage.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY | ES_WANTRETURN,
                     DlgRect(*this, 7, 180, 236, 74), this, IDC_USAGE);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);

  const T_FuncCatalogItem* rows = GetFuncCatalog();
  // The table must open with a category row (kind -1). Otherwise the tree stays empty, since the
  // second loop would hang the leading functions at the root, where they could not be confirmed.
  if (rows[0].kind != -1) return TRUE;
  HTREEITEM all = m_treeFunc.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM,
                                        CLanguage::Instance()->GetText(L"DIAEDITZBGSHS_364_0", L"所有函数"), kImageGroup,
                                        kImageGroup, 0, 0, 0, TVI_ROOT, TVI_LAST);
  // Each function of kind 0 gets two items with the same row index, one here and one under its
  // category, so either leads to the same usage text.
  for (int i = 0; i < g_nFuncCatalogSize; ++i)
    if (rows[i].kind == 0)
      m_treeFunc.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, rows[i].text, kImageFunction,
                            kImageFunction, 0, 0, i, all, TVI_LAST);
  // Only this group is sorted; the categories below keep the order of the table.
  m_treeFunc.SortChildren(all);
  HTREEITEM category = TVI_ROOT;
  for (int i = 0; i < g_nFuncCatalogSize; ++i) {
    // A category row becomes the parent of the rows after it, up to the next one: kinds -1, 0, 0,
    // -1, 0 give a group of two functions and a group of one.
    if (rows[i].kind == -1)
      category = m_treeFunc.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, rows[i].text, kImageGroup,
                                       kImageGroup, 0, 0, 0, TVI_ROOT, TVI_LAST);
    else
      m_treeFunc.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, rows[i].text, kImageFunction,
                            kImageFunction, 0, 0, i, category, TVI_LAST);
  }
  m_btnOK.EnableWindow(FALSE);
  return TRUE;
}

void CDialogEDITZBGSHS::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, IDC_USAGE, m_strUsage); }

void CDialogEDITZBGSHS::OnSelchangedTree()
{
  m_hSelItem = m_treeFunc.GetSelectedItem();
  if (!m_hSelItem) return;
  // The tree is two levels deep, so an item with a parent is a function and one without is a
  // group.
  m_btnOK.EnableWindow(m_treeFunc.GetParentItem(m_hSelItem) != nullptr);
  m_strSelText = m_treeFunc.GetItemText(m_hSelItem);
  // Group items carry 0, so selecting one shows the usage of row 0, itself a category row.
  const DWORD_PTR row = m_treeFunc.GetItemData(m_hSelItem);
  if (row < (DWORD_PTR)g_nFuncCatalogSize) {
    m_strUsage = GetFuncCatalog()[row].usage;
    UpdateData(FALSE);
  }
}

BOOL CDialogEDITZBGSHS::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == IDC_TREE) {
    switch (header->code) {
      case TVN_SELCHANGED:
        OnSelchangedTree();
        if (pResult) *pResult = 0;
        return TRUE;
      case NM_DBLCLK:
      case NM_RETURN:
        if (m_btnOK.IsWindowEnabled()) OnOK();
        if (pResult) *pResult = 0;
        return TRUE;
      default: break;
    }
  }
  return CDialogEx::OnNotify(wParam, lParam, pResult);
}

BOOL CDialogEDITZBGSHS::PreTranslateMessage(MSG* pMsg)
{
  // The key is taken here before the dialog's own handling and is swallowed even when OK is
  // disabled, so Return on a group leaves the dialog open.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && m_treeFunc.m_hWnd && pMsg->hwnd == m_treeFunc.m_hWnd) {
    if (m_btnOK.IsWindowEnabled()) OnOK();
    return TRUE;
  }
  return CDialogEx::PreTranslateMessage(pMsg);
}

void CDialogEDITZBGSHS::OnOK()
{
  // Still needed although OK is normally disabled without a choice: the early return in
  // OnInitDialog leaves it enabled with an empty tree.
  if (m_strSelText.IsEmpty()) {
    formuladlg::Message(m_hWnd, CLanguage::Instance()->GetText(L"DIAEDITZBGSHS_401_0", L"请选择函数！"),
                        MB_OK | MB_ICONWARNING);
    return;
  }
  EndDialog(IDOK);
}
