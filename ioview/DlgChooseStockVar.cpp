#include "ioview/DlgChooseStockVar.h"

#include "common/Language.h"
#include "common/UtilTool.h"
#include "controls/statusbar/DlgChooseMerchCode.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MerchManager.h"
#include "hub/ViewData.h"
#include "ioview/IoViewBase.h"
#include "platform/gui/WinApp.h"

namespace {

CDlgChooseStockVar::ChooseHook& StockVarChooseHook()
{
  static CDlgChooseStockVar::ChooseHook hook;
  return hook;
}

}  // namespace

void CDlgChooseStockVar::SetChooseHook(ChooseHook hook)
{
  StockVarChooseHook() = std::move(hook);
}

int CDlgChooseStockVar::ChooseMerchs(CArray<CMerch*, CMerch*>& out, int mode, CMerch* current, CWnd* parent)
{
  out.RemoveAll();
  if (!parent) parent = AfxGetMainWnd();
  if (StockVarChooseHook()) return StockVarChooseHook()(out, mode, current, parent) ? 1 : 0;
  CViewData* hub = CIoViewBase::GetDocumentViewData();
  if (mode == KModeSeveral) {
    CDlgChooseStockVar dialog(hub ? &hub->m_MerchManager : nullptr, mode, current, parent);
    if (dialog.DoModal() != IDOK || dialog.GetChosen().empty()) return 0;
    for (CMerch* merch : dialog.GetChosen()) out.Add(merch);
    return 1;
  }
  CMerch* chosen = CDlgChooseMerchCode::Choose(hub ? &hub->m_MerchManager : nullptr, parent);
  if (!chosen) return 0;
  out.Add(chosen);
  return 1;
}

CDlgChooseStockVar::CDlgChooseStockVar(const CMerchManager* model, int mode, CMerch* current, CWnd* pParent)
    : CDialogEx(IDD, pParent), m_pModel(model), m_iMode(mode), m_pCurrent(current)
{
  SetInitialSize(360, 440);
}

BOOL CDlgChooseStockVar::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(CLanguage::Instance()->GetText(L"dlgchoosestockvar_1_0", L"选择商品"));
  m_Markets.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(10, 10, 340, 300), this,
                   IDC_MARKETS);
  DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS;
  if (m_iMode != KModeSeveral) style |= LVS_SINGLESEL;
  m_List.Create(style, CRect(10, 42, 340, 360), this, IDC_MERCHS);
  m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  m_List.InsertColumn(0, CLanguage::Instance()->GetText(L"dlgchoosestockvar_2_0", L"商品代码"), LVCFMT_LEFT, 100);
  m_List.InsertColumn(1, CLanguage::Instance()->GetText(L"dlgchoosestockvar_2_1", L"商品名称"), LVCFMT_LEFT, 200);
  m_Ok.Create(L"确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, CRect(160, 372, 245, 400), this, IDOK);
  m_Cancel.Create(L"取消", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(255, 372, 340, 400), this,
                  IDCANCEL);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  int shown = 0;
  if (m_pModel)
    for (const auto& breed : m_pModel->m_aBreeds)
      for (const auto& market : breed->m_aMarkets) {
        const int index = m_Markets.AddString(market->m_StrName);
        m_Markets.SetItemData(index, (DWORD_PTR)market.get());
        if (m_pCurrent && market->m_iMarketId == m_pCurrent->m_iMarketId) shown = index;
      }
  if (m_Markets.GetCount() > 0) ShowMarket(shown);
  CenterWindow();
  return TRUE;
}

void CDlgChooseStockVar::ShowMarket(int index)
{
  if (index < 0 || index >= m_Markets.GetCount()) return;
  m_Markets.SetCurSel(index);
  const auto* market = reinterpret_cast<const CMarket*>(m_Markets.GetItemData(index));
  m_List.DeleteAllItems();
  if (!market) return;
  for (const auto& merch : market->m_aMerchs) {
    const int row = m_List.InsertItem(m_List.GetItemCount(), merch->m_StrCode);
    m_List.SetItemText(row, 1, CUtilTool::GetMerchName(merch.get(), 0));
    m_List.SetItemData(row, (DWORD_PTR)merch.get());
  }
}

BOOL CDlgChooseStockVar::OnCommand(WPARAM wParam, LPARAM lParam)
{
  if (LOWORD(wParam) == IDC_MARKETS && HIWORD(wParam) == CBN_SELCHANGE) {
    ShowMarket(m_Markets.GetCurSel());
    return TRUE;
  }
  return CDialogEx::OnCommand(wParam, lParam);
}

void CDlgChooseStockVar::OnOK()
{
  m_aChosen.clear();
  POSITION pos = m_List.GetFirstSelectedItemPosition();
  while (pos) {
    const int row = m_List.GetNextSelectedItem(pos);
    if (CMerch* merch = reinterpret_cast<CMerch*>(m_List.GetItemData(row))) m_aChosen.push_back(merch);
  }
  CDialogEx::OnOK();
}
