#include "ui/DlgSelectPlate.h"

#include "common/Language.h"
#include "controls/ProgramPictures.h"
#include "features/blocks/BlockConfig.h"
#include "features/userdata/UserBlockManager.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MerchManager.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/Keys.h"
#include "platform/gui/MessageBox.h"

namespace {

// Picture of the block tree strip used for every row.
const int kPlateRowImage = 2;

CString SelectPlateText(const wchar_t* key, const wchar_t* text) { return GetLanguageText(key, text); }

CString PlateMarketName(const CMarket& market)
{
  if (CLanguage::Instance()->GetLanguageId() == CLanguage::LANGUAGE_ENGLISH && !market.m_StrEnName.IsEmpty())
    return market.m_StrEnName;
  return market.m_StrShortName.IsEmpty() ? market.m_StrName : market.m_StrShortName;
}

void PlateMarketMerchs(const CMarket& market, CArray<CMerch*>& aOut)
{
  aOut.RemoveAll();
  for (const auto& merch : market.m_aMerchs) aOut.Add(merch.get());
}

}  // namespace

CDlgSelectPlate::CDlgSelectPlate(CWnd* pParent, CBlockConfig* config, const CMerchManager* model)
    : CDialogEx(IDD, pParent), m_pConfig(config), m_pModel(model)
{
  SetDialogFont(L"宋体", 10);
  CRect rc(0, 0, 186, 236);
  MapDialogRect(&rc);
  SetInitialSize(rc.Width(), rc.Height());
}

CDlgSelectPlate::~CDlgSelectPlate()
{
  if (m_hWnd) DestroyWindow();
}

CBlockConfig* CDlgSelectPlate::Config() const { return m_pConfig ? m_pConfig : CBlockConfig::Peek(); }

const CMerchManager* CDlgSelectPlate::Model() const
{
  if (m_pModel) return m_pModel;
  CBlockConfig* config = Config();
  return config ? config->GetMerchModel() : nullptr;
}

CRect CDlgSelectPlate::DialogRect(int x, int y, int cx, int cy) const
{
  CRect rc(x, y, x + cx, y + cy);
  MapDialogRect(&rc);
  return rc;
}

int CDlgSelectPlate::GetPlateMerchs(int iId, int iMarketFlag, CArray<CMerch*>& aOut, CBlockConfig* config,
                                    const CMerchManager* model)
{
  if (!config) config = CBlockConfig::Peek();
  if (!iMarketFlag) {
    CBlockLikeMarket* block = config ? config->FindBlock(iId) : nullptr;
    if (!block || !block->IsValid()) return 0;
    aOut.Copy(block->m_blockInfo.m_aSubMerchs);
    return 1;
  }
  if (!model && config) model = config->GetMerchModel();
  if (!model) return 0;
  for (const auto& breed : model->m_aBreeds)
    for (const auto& market : breed->m_aMarkets)
      if (market->m_iMarketId == iId) {
        PlateMarketMerchs(*market, aOut);
        return 1;
      }
  return 0;
}

BOOL CDlgSelectPlate::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(SelectPlateText(L"DlgSelectPlate_2_0", L"选择板块"));
  m_Tab.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, DialogRect(7, 7, 172, 200), this, IDC_PLATE_TAB);
  CRect listRect = DialogRect(7, 7, 172, 200);
  m_Tab.AdjustRect(FALSE, &listRect);
  m_List.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                  LVS_NOCOLUMNHEADER,
                listRect, this, IDC_PLATE_LIST);
  m_Ok.Create(SelectPlateText(L"DlgSelectPlate_3_0", L"确定"), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
              DialogRect(74, 214, 50, 15), this, IDOK);
  m_Cancel.Create(SelectPlateText(L"DlgSelectPlate_4_0", L"取消"), WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                  DialogRect(129, 214, 50, 15), this, IDCANCEL);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);

  m_Images.Create(IDB_BLOCK_TREE_STRIP, 16, 1, RGB(255, 255, 255));
  m_List.SetImageList(&m_Images, LVSIL_SMALL);
  m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  m_List.InsertColumn(0, SelectPlateText(L"DlgChooseStockVar_67_0", L"板块名称"));
  FitColumn();

  m_Tab.InsertItem(0, SelectPlateText(L"DlgChooseStockVar_86_0", L"全部市场"), (LPARAM)-1);
  if (CBlockConfig* config = Config()) {
    CArray<long> ids;
    config->GetCollectionIds(ids);
    if (ids.GetSize() > 0) {
      if (CBlockCollection* collection = config->FindCollection((int)ids[0])) {
        bool translated = false;
        const CString text = CBlockConfig::GetCollectionDisplayName(collection->m_StrName, translated);
        m_Tab.InsertItem(1, text, (LPARAM)collection->m_iId);
        if (translated) m_iTranslatedTab = 1;
      }
    }
  }
  m_Tab.SetCurSel(m_iMarketFlag || m_Tab.GetItemCount() < 2 ? 0 : 1);
  FillList();
  return TRUE;
}

void CDlgSelectPlate::FitColumn()
{
  if (m_List.GetSafeHwnd()) m_List.SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);
}

void CDlgSelectPlate::FillList()
{
  const int tab = m_Tab.GetCurSel();
  if (tab <= 0) {
    m_iMarketFlag = 1;
    m_List.DeleteAllItems();
    if (const CMerchManager* model = Model())
      for (const auto& breed : model->m_aBreeds)
        for (const auto& market : breed->m_aMarkets) {
          const CString name = market->m_StrShortName.IsEmpty() ? market->m_StrName : market->m_StrShortName;
          const int row = m_List.InsertItem(m_List.GetItemCount(), name, kPlateRowImage);
          m_List.SetItemData(row, (DWORD_PTR)market.get());
        }
  } else {
    TCITEM item{};
    item.mask = TCIF_PARAM;
    CBlockConfig* config = Config();
    CBlockCollection* collection =
      config && m_Tab.GetItem(tab, &item) ? config->FindCollection((int)item.lParam) : nullptr;
    if (collection) {
      m_iMarketFlag = 0;
      m_List.DeleteAllItems();
      for (CBlockLikeMarket* block : collection->m_aBlocks) {
        if (!block || !block->IsValid()) continue;
        const CString& name = block->m_blockInfo.m_StrBlockName;
        const int row = m_List.InsertItem(m_List.GetItemCount(),
                                          tab == m_iTranslatedTab ? CBlockManager::GetDisplayName(name) : name,
                                          kPlateRowImage);
        m_List.SetItemData(row, (DWORD_PTR)(INT_PTR)block->m_blockInfo.m_iBlockId);
      }
    }
  }
  FitColumn();
}

void CDlgSelectPlate::OnOK()
{
  const int row = m_List.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) {
    ::MessageBox(m_hWnd, SelectPlateText(L"DlgSelectPlate_1_0", L"请选择一个物理板块或者市场!"), nullptr, MB_OK);
    return;
  }
  if (m_iMarketFlag) {
    // The row's market, looked up again: the model may have changed under an open dialog, and a freed market
    // would be read (a crash).
    const CMarket* shown = reinterpret_cast<const CMarket*>(m_List.GetItemData(row));
    if (const CMerchManager* model = Model())
      for (const auto& breed : model->m_aBreeds)
        for (const auto& market : breed->m_aMarkets)
          if (market.get() == shown) {
            m_iId = market->m_iMarketId;
            m_StrName = PlateMarketName(*market);
            PlateMarketMerchs(*market, m_aMerchs);
          }
  } else {
    CBlockConfig* config = Config();
    CBlockLikeMarket* block = config ? config->FindBlock((int)(INT_PTR)m_List.GetItemData(row)) : nullptr;
    if (block) {
      m_iId = block->m_blockInfo.m_iBlockId;
      m_StrName = block->m_blockInfo.m_StrBlockName;
      m_aMerchs.Copy(block->m_blockInfo.m_aSubMerchs);
    }
  }
  CDialogEx::OnOK();
}

BOOL CDlgSelectPlate::PreTranslateMessage(MSG* pMsg)
{
  if (pMsg && (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) &&
      (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE))
    return TRUE;
  return CDialogEx::PreTranslateMessage(pMsg);
}

BOOL CDlgSelectPlate::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == IDC_PLATE_TAB && header->code == TCN_SELCHANGE) {
    FillList();
    return TRUE;
  }
  if (header && header->idFrom == IDC_PLATE_LIST && header->code == NM_DBLCLK) {
    OnOK();
    return TRUE;
  }
  return CDialogEx::OnNotify(wParam, lParam, pResult);
}
