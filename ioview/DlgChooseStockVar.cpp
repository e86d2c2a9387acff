#include "ioview/DlgChooseStockVar.h"

#include "controls/statusbar/DlgChooseMerchCode.h"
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
  CMerch* chosen = CDlgChooseMerchCode::Choose(hub ? &hub->m_MerchManager : nullptr, parent);
  if (!chosen) return 0;
  out.Add(chosen);
  return 1;
}
