#include "ui/AdjustViewLayoutDlg.h"

#include "common/Language.h"
#include "controls/tabs/TabSplitWnd.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/TavrinView.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/Messages.h"

namespace {

constexpr UINT KCmdDeleteView = 34013;
constexpr int KMaxGroup = 16;
constexpr int KMaxGroupType = 5;

struct T_ButtonRow
{
  UINT id;
  const wchar_t* text;
  int x, y;
};

// The buttons with their places in dialog units (each 50 x 14).
const T_ButtonRow kButtons[6] = {
    {CAdjustViewLayoutDlg::IDC_ADD_TOP, L"添加上视图", 154, 9},
    {CAdjustViewLayoutDlg::IDC_ADD_BOTTOM, L"添加下视图", 154, 44},
    {CAdjustViewLayoutDlg::IDC_ADD_LEFT, L"添加左视图", 154, 79},
    {CAdjustViewLayoutDlg::IDC_ADD_RIGHT, L"添加右视图", 154, 114},
    {CAdjustViewLayoutDlg::IDC_DELETE_VIEW, L"删除视图", 154, 149},
    {CAdjustViewLayoutDlg::IDC_ADD_TAB, L"添加标签页", 7, 95},
};

UINT StateImage(UINT state) { return state & LVIS_STATEIMAGEMASK; }

// A view taken out of its container: its window and the object go.
void DestroyView(CIoViewBase* pView)
{
  if (!pView) return;
  pView->SetIoViewManager(nullptr);
  if (pView->GetSafeHwnd()) pView->DestroyWindow();
  delete pView;
}

}  // namespace

CAdjustViewLayoutDlg::CAdjustViewLayoutDlg(CWnd* pParent) : CDialogEx(IDD, pParent)
{
  CRect rc(0, 0, 217, 223);
  MapDialogRect(&rc);
  SetInitialSize(rc.Width(), rc.Height());
}

CAdjustViewLayoutDlg::~CAdjustViewLayoutDlg()
{
  if (m_bObserving)
    if (IIoViewMainFrame* frame = GetIoViewMainFrame()) frame->RemoveMorvexLockObserver(this);
  if (IIoViewMainFrame* frame = GetIoViewMainFrame())
    if (frame->GetLayoutDialog() == this) frame->SetLayoutDialog(nullptr);
  m_bAutoDelete = FALSE;  // already being deleted
  if (m_hWnd) DestroyWindow();
}

BOOL CAdjustViewLayoutDlg::CreateOver(CWnd* pOwner) { return Create(IDD, pOwner); }

CRect CAdjustViewLayoutDlg::DialogRect(int x, int y, int cx, int cy) const
{
  CRect rc(x, y, x + cx, y + cy);
  MapDialogRect(&rc);
  return rc;
}

BOOL CAdjustViewLayoutDlg::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  CLanguage* language = CLanguage::Instance();
  SetWindowText(L"版面布局调整");
  m_bListArmed = FALSE;

  // The list scrolls: with this program's font its rows are taller than the template's, so all of them
  // would not fit, and the types past the bottom could be neither added nor removed.
  m_ListViewTypes.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL |
                             LVS_NOLABELWRAP,
                         DialogRect(8, 9, 129, 208), this, IDC_VIEW_TYPES);
  m_Unused.Create(L"", WS_CHILD | SS_LEFT, DialogRect(4, 3, 77, 14), this, IDC_UNUSED_LABEL);
  for (int i = 0; i < 6; ++i)
  {
    const T_ButtonRow& row = kButtons[i];
    DWORD style = WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON;
    if (row.id != IDC_ADD_TAB) style |= WS_VISIBLE;  // the tab button is not offered
    m_aButtons[i].Create(row.text, style, DialogRect(row.x, row.y, 50, 14), this, row.id);
  }
  m_GroupLabel.Create(L"设置视图分组:", WS_CHILD | WS_VISIBLE | SS_LEFT, DialogRect(154, 183, 54, 12), this,
                      IDC_GROUP_LABEL);
  m_ComboGroup.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, DialogRect(154, 202, 54, 85),
                      this, IDC_GROUP);
  language->TranslateWindow(m_hWnd, IDD);

  m_ListViewTypes.SetExtendedStyle(m_ListViewTypes.GetExtendedStyle() | LVS_EX_CHECKBOXES);
  m_ListViewTypes.InsertColumn(0, language->GetText(L"AdjustViewLayoutDlg_92_0", L"显示项目"), LVCFMT_LEFT, 180);
  int row = 0;
  for (int i = 0; i < CIoViewManager::GetIoViewObjectCount() && row < KMaxRows; ++i)
  {
    const T_IoViewObject* object = CIoViewManager::GetIoViewObjectByIndex(i);
    if (!object || IsExcludedCmdId(object->m_iCmdId)) continue;
    m_ListViewTypes.InsertItem(row, object->m_StrLongName);
    m_aRowCmdIds[row] = object->m_iCmdId;
    ++row;
  }
  m_bListArmed = TRUE;
  CenterWindow();

  m_ComboGroup.AddString(language->GetText(L"AdjustViewLayoutDlg_119_0", L"无分组"));
  for (int g = 1; g <= KMaxGroup; ++g)
  {
    CString number;
    number.Format(L"%d", g);
    m_ComboGroup.AddString(number);
  }
  m_ComboGroup.SetCurSel(0);

  if (IIoViewMainFrame* frame = GetIoViewMainFrame())
  {
    frame->AddMorvexLockObserver(this);
    m_bObserving = TRUE;
    m_ComboGroup.EnableWindow(frame->IsLockMode());
  }
  return TRUE;
}

void CAdjustViewLayoutDlg::SetCurrentView(CWnd* pMainView)
{
  m_bListArmed = FALSE;
  auto* view = dynamic_cast<CTavrinView*>(pMainView);
  if (!view)
  {
    CloseDialog();
    return;
  }
  m_pMainView = view;
  const int rows = m_ListViewTypes.GetItemCount();
  for (int i = 0; i < rows; ++i) m_ListViewTypes.SetCheck(i, FALSE);
  CIoViewManager& container = view->GetIoViewManager();
  m_ComboGroup.SetCurSel(container.GetGroupId());
  for (int v = 0; v < container.GetIoViewCount(); ++v)
  {
    const CString type = CIoViewManager::GetIoViewString(container.GetIoView(v));
    if (type.IsEmpty()) continue;
    for (int r = 0; r < CIoViewManager::GetIoViewObjectCount(); ++r)
    {
      const T_IoViewObject* object = CIoViewManager::GetIoViewObjectByIndex(r);
      if (!object || object->m_StrXmlName != type) continue;
      for (int i = 0; i < rows; ++i)
        if (m_ListViewTypes.GetItemText(i, 0) == object->m_StrLongName)
        {
          m_ListViewTypes.SetCheck(i, TRUE);
          m_ListViewTypes.EnsureVisible(i, FALSE);
        }
    }
  }
  m_bListArmed = TRUE;
}

void CAdjustViewLayoutDlg::OnMorvexLockChanged(BOOL bOn)
{
  if (m_ComboGroup.GetSafeHwnd()) m_ComboGroup.EnableWindow(bOn);
}

void CAdjustViewLayoutDlg::AddViewOfType(const T_IoViewObject* pObject)
{
  if (!pObject || !m_pMainView) return;
  if (IIoViewMainFrame* frame = GetIoViewMainFrame())
    frame->CreateIoView(pObject->m_iCmdId, TRUE, &m_pMainView->GetIoViewManager());
}

void CAdjustViewLayoutDlg::RemoveViewsOfType(const CString& StrXmlName)
{
  if (!m_pMainView) return;
  CIoViewManager& container = m_pMainView->GetIoViewManager();
  for (int i = container.GetIoViewCount() - 1; i >= 0; --i)
  {
    CIoViewBase* view = container.GetIoView(i);
    if (!view || CIoViewManager::GetIoViewString(view) != StrXmlName) continue;
    container.RemoveIoView(i);
    container.DeleteTab(i);
    DestroyView(view);
  }
  const int n = container.GetIoViewCount();
  if (container.GetTabCount() > 0 && n > 0)
  {
    container.SelectIoView(n - 1);
    container.OnTabChanged();
    if (CIoViewBase* last = container.GetIoView(n - 1)) last->ShowWindow(SW_SHOW);
  }
  m_pMainView->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CAdjustViewLayoutDlg::AddGroupViews(int iGroup)
{
  if (iGroup < 0 || iGroup > KMaxGroupType) return;
  for (int i = CIoViewManager::GetIoViewObjectCount() - 1; i >= 0; --i)
  {
    const T_IoViewObject* object = CIoViewManager::GetIoViewObjectByIndex(i);
    if (object && (int)object->m_eGroupType == iGroup) AddViewOfType(object);
  }
}

void CAdjustViewLayoutDlg::RemoveGroupViews(int iGroup)
{
  if (iGroup < 0 || iGroup > KMaxGroupType) return;
  for (int i = 0; i < CIoViewManager::GetIoViewObjectCount(); ++i)
  {
    const T_IoViewObject* object = CIoViewManager::GetIoViewObjectByIndex(i);
    if (object && (int)object->m_eGroupType == iGroup) RemoveViewsOfType(object->m_StrXmlName);
  }
  if (m_pMainView && m_pMainView->GetSafeHwnd()) SetCurrentView(m_pMainView);
}

void CAdjustViewLayoutDlg::RemoveAllViews()
{
  if (!m_pMainView) return;
  CIoViewManager& container = m_pMainView->GetIoViewManager();
  for (int i = container.GetIoViewCount() - 1; i >= 0; --i)
  {
    CIoViewBase* view = container.GetIoView(i);
    container.RemoveIoView(i);
    container.DeleteTab(i);
    DestroyView(view);
  }
}

void CAdjustViewLayoutDlg::EnableViewList(BOOL bEnable)
{
  if (m_ListViewTypes.GetSafeHwnd()) m_ListViewTypes.EnableWindow(bEnable);
}

void CAdjustViewLayoutDlg::RelayoutPage()
{
  CMPIChildFrame* page = m_pMainView ? CMPIChildFrame::FindPageOf(m_pMainView) : nullptr;
  CWnd* area = page ? page->GetParent() : nullptr;
  if (!area) return;
  CRect rc;
  page->GetWindowRect(&rc);
  area->ScreenToClient(&rc);
  page->MoveWindow(rc.left, rc.top, rc.Width() + 1, rc.Height() + 1, TRUE);
  page->MoveWindow(&rc, TRUE);
}

void CAdjustViewLayoutDlg::OnItemChanged(const NMLISTVIEW* pInfo)
{
  if (!m_bListArmed || !pInfo) return;
  const int cmd = GetRowCmdId(pInfo->iItem);
  const UINT before = StateImage(pInfo->uOldState), after = StateImage(pInfo->uNewState);
  const T_IoViewObject* object = cmd ? CIoViewManager::GetIoViewObjectByCmd(cmd) : nullptr;
  if ((pInfo->uChanged & LVIF_STATE) && before != after)
  {
    if (before == INDEXTOSTATEIMAGEMASK(1) && after == INDEXTOSTATEIMAGEMASK(2))
    {
      if (object) AddViewOfType(object);
    }
    else if (before == INDEXTOSTATEIMAGEMASK(2) && after == INDEXTOSTATEIMAGEMASK(1))
    {
      if (object) RemoveViewsOfType(object->m_StrXmlName);
    }
  }
  // The marks are rebuilt from the container: a view that could not be made shows unchecked again.
  if (m_pMainView) SetCurrentView(m_pMainView);
}

void CAdjustViewLayoutDlg::OnSplitButton(int iType)
{
  if (m_pMainView) m_pMainView->SplitView(iType, 0.5);
}

void CAdjustViewLayoutDlg::OnAddTab()
{
  if (!m_pMainView) return;
  m_pMainView->SplitView(ELITab, 0.5);
}

BOOL CAdjustViewLayoutDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  switch (id)
  {
    case IDC_ADD_TOP: OnSplitButton(ELITop); return TRUE;
    case IDC_ADD_BOTTOM: OnSplitButton(ELIBottom); return TRUE;
    case IDC_ADD_LEFT: OnSplitButton(ELILeft); return TRUE;
    case IDC_ADD_RIGHT: OnSplitButton(ELIRight); return TRUE;
    case IDC_ADD_TAB: OnAddTab(); return TRUE;
    case IDC_DELETE_VIEW:
      if (IIoViewMainFrame* frame = GetIoViewMainFrame())
        if (CWnd* main = frame->GetMainFrameWnd()) main->PostMessage(WM_COMMAND, MAKEWPARAM(KCmdDeleteView, 0), 0);
      return TRUE;
    case IDC_GROUP:
      if (code == CBN_SELCHANGE)
      {
        const int group = m_ComboGroup.GetCurSel();
        if (m_pMainView && group >= 0) m_pMainView->GetIoViewManager().SetGroupId(group);
        return TRUE;
      }
      break;
    default: break;
  }
  return CDialogEx::OnCommand(wParam, lParam);
}

BOOL CAdjustViewLayoutDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header && header->idFrom == IDC_VIEW_TYPES)
  {
    if (header->code == LVN_ITEMCHANGING)
    {
      *pResult = 0;
      return TRUE;
    }
    if (header->code == LVN_ITEMCHANGED)
    {
      *pResult = 0;
      OnItemChanged(reinterpret_cast<NMLISTVIEW*>(lParam));
      return TRUE;
    }
  }
  return CDialogEx::OnNotify(wParam, lParam, pResult);
}

void CAdjustViewLayoutDlg::OnOK() { PostMessage(WM_CLOSE, 0, 0); }

void CAdjustViewLayoutDlg::OnCancel() { PostMessage(WM_CLOSE, 0, 0); }

void CAdjustViewLayoutDlg::CloseDialog()
{
  // The frame forgets the dialog first, so the command can open a new one at once.
  if (IIoViewMainFrame* frame = GetIoViewMainFrame())
    if (frame->GetLayoutDialog() == this) frame->SetLayoutDialog(nullptr);
  m_pMainView = nullptr;
  if (m_hWnd)
    DestroyWindow();
  else if (m_bAutoDelete)
    delete this;
}

BOOL CAdjustViewLayoutDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  if (message == WM_CLOSE)
  {
    CloseDialog();
    if (pResult) *pResult = 0;
    return TRUE;
  }
  return CDialogEx::OnWndMsg(message, wParam, lParam, pResult);
}

void CAdjustViewLayoutDlg::PostNcDestroy()
{
  CDialogEx::PostNcDestroy();
  if (m_bAutoDelete) delete this;
}
