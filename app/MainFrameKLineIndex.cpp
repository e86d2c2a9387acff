// The frame's ways to the K-line view's indicators: the keyboard wizard's indicator choice and the special
// indicator tools 35107-35124 (a feature-table name each) with their check marks, the screening tools
// 35125-35140 that open the screening page with their select type; the frame fills the feature
// table's supplied part, the names of the special tools by command id, when it is created.

#include "app/MainFrame.h"
#include "common/Language.h"
#include "controls/FeatureImageTable.h"
#include "controls/toolbar/TBWndSpecial.h"
#include "features/screening/StockSelectManager.h"
#include "hub/ViewData.h"
#include "ioview/ChartFormulaEngine.h"
#include "ioview/IoViewKLine.h"
#include "ioview/formula/library/FormularContent.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "platform/gui/CmdUI.h"

namespace {

constexpr int KIndexCmdKLine = 33351;

// The special tools by command id and the feature whose name each one carries: the indicator tools
// 35107-35124 name the indicators they show, the screening tools from 35125 on their screening signals.
struct T_SpecialTool
{
  int iCommand;
  int iFeatureId;
};
constexpr T_SpecialTool KSpecialTools[] = {
    {35107, 140}, {35108, 141}, {35109, 125}, {35110, 124}, {35111, 129}, {35112, 126}, {35113, 127},
    {35114, 128}, {35115, 142}, {35116, 143}, {35117, 144}, {35118, 130}, {35119, 101}, {35120, 102},
    {35121, 103}, {35122, 104}, {35123, 139}, {35124, 145}, {35125, 105}, {35126, 106}, {35127, 107},
    {35128, 108}, {35129, 109},
};

}  // namespace

std::map<int, CString> CMainFrame::SpecialToolNames()
{
  CFeatureNameMap names;
  const CFeatureImageTable& table = CFeatureImageTable::Instance();
  for (const T_SpecialTool& tool : KSpecialTools) {
    const CString name = table.GetImageName(tool.iFeatureId);
    if (!name.IsEmpty()) names[tool.iCommand] = name;
  }
  return names;
}

void CMainFrame::LoadSpecialTools() { CFeatureImageTable::Instance().SetSuppliedTable(SpecialToolNames()); }

void CMainFrame::ShowWizardIndex(const CString& StrName)
{
  if (StrName.IsEmpty()) return;
  // The K-line view of the active view's group in its page, else the K-line page's.
  CIoViewBase* view = FindOrCreateIoView(KIndexCmdKLine, FALSE, TRUE, FALSE, TRUE, TRUE, TRUE);
  if (!view && ShowViewInPageOk(KIndexCmdKLine, nullptr, TRUE))
    view = FindIoViewInPage(KIndexCmdKLine, GetActivePage(), FALSE, FALSE, -1);
  auto* kline = dynamic_cast<CIoViewKLine*>(view);
  if (!kline) return;
  CViewData* hub = kline->GetViewData();
  if (!kline->GetMerch() && hub && !hub->m_MerchManager.m_aBreeds.empty()) {
    const auto& breed = hub->m_MerchManager.m_aBreeds.front();
    if (!breed->m_aMarkets.empty() && !breed->m_aMarkets.front()->m_aMerchs.empty())
      hub->OnViewMerchChanged(kline, breed->m_aMarkets.front()->m_aMerchs.front().get());
  }
  if (!kline->GetMerch()) return;
  kline->ShowIndexByName(StrName, true, false);
  kline->BringToTop(CString());
}

void CMainFrame::OnSpecialIndexTool(UINT nID)
{
  const CString name = GetFeatureString((int)nID);
  if (name.IsEmpty()) return;
  const BOOL shown = IsIndicatorShownInKLine(name, 0);
  ShowViewInPageOk(KIndexCmdKLine, nullptr, FALSE);
  auto* kline = dynamic_cast<CIoViewKLine*>(FindOrCreateIoView(KIndexCmdKLine, FALSE, TRUE, FALSE, TRUE, FALSE, TRUE));
  if (!kline) kline = dynamic_cast<CIoViewKLine*>(FindIoViewInPage(KIndexCmdKLine, GetActivePage(), FALSE, TRUE, -1));
  if (!kline) return;
  if (shown) {
    // Pressed again: the general indicator of its place takes over.
    std::shared_ptr<CFormularContent> formula = GetChartFormulaEngine()->FindFormular(name);
    const bool main = formula && (formula->m_dwFlag & CIoViewKLine::KFormulaMainChart);
    kline->ReplaceIndex(name, main ? CString(L"MA") : CString(L"MACD"), false, false, false);
  } else {
    kline->ShowIndexByName(name, false, false);
  }
  kline->BringToTop(CString());
}

void CMainFrame::OnUpdateSpecialIndexTool(CCmdUI* pCmdUI)
{
  if (!pCmdUI) return;
  pCmdUI->Enable(TRUE);
  const CString name = GetFeatureString((int)pCmdUI->m_nID);
  pCmdUI->SetCheck(!name.IsEmpty() && IsIndicatorShownInKLine(name, 0) ? 1 : 0);
}

void CMainFrame::OnSpecialSelectTool(UINT nID)
{
  // A tool without a name in the feature table does nothing.
  if (GetFeatureString((int)nID).IsEmpty()) return;
  OpenPageWithMerch(CLanguage::Instance()->GetText(L"MainFrm_8665_0", L"条件选股"));
  UINT bit = 8;
  CStockSelectManager::GetSelectTypeOfCommand(nID, bit);
  CStockSelectManager* manager = GetStockSelectManager();
  manager->SetSelectType(bit, FALSE);
  manager->SetSelectMode(0, FALSE);
}

void CMainFrame::OnUpdateSpecialSelectTool(CCmdUI* pCmdUI)
{
  pCmdUI->Enable(TRUE);
  UINT bit = 0;
  const BOOL hasBit = CStockSelectManager::GetSelectTypeOfCommand(pCmdUI->m_nID, bit);
  pCmdUI->SetCheck(hasBit && (GetStockSelectManager()->GetSelectTypeBits() & bit) ? 1 : 0);
}
