/*
 * Answers the feature-button bar by passing its requests on: views and page opening go to the main
 * frame, and questions about existing pages to the CCfmManager singleton. Views arrive as base
 * pointers and are cast to the chart type an operation needs. Results that are missing come back
 * as null, FALSE or an empty string.
 */
#include "app/FeatureBarServices.h"

#include "app/MainFrame.h"
#include "ioview/CfmManager.h"
#include "ioview/IndexParam.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewChart.h"
#include "ioview/IoViewKLine.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"

BOOL CFeatureBarServices::OpenPage(const CString& StrName) { return m_pFrame->OpenPageWithMerch(StrName) != nullptr; }

BOOL CFeatureBarServices::ShowIoViewPage(int iViewCmdId)
{
  return m_pFrame->ShowViewInPage(iViewCmdId, nullptr, FALSE) != nullptr;
}

CIoViewBase* CFeatureBarServices::FindRelatedIoView(int iViewCmdId)
{
  return m_pFrame->FindOrCreateIoView(iViewCmdId, FALSE, TRUE, FALSE, TRUE, FALSE, TRUE);
}

CIoViewBase* CFeatureBarServices::FindIoViewInActivePage(int iViewCmdId, BOOL bVisibleOnly)
{
  return m_pFrame->FindIoViewInPage(iViewCmdId, nullptr, bVisibleOnly, TRUE, -1);
}

void CFeatureBarServices::ShowIndexByName(CIoViewBase* pView, const CString& StrName)
{
  // The cast also yields null for a null pView, so that case ends in the frame's message too.
  if (auto* kline = dynamic_cast<CIoViewKLine*>(pView))
    kline->ShowIndexByName(StrName, false, false);
  else
    m_pFrame->ShowNotAvailable(StrName);
}

void CFeatureBarServices::ReplaceIndexByName(CIoViewBase* pView, const CString& StrOld, const CString& StrNew)
{
  if (auto* kline = dynamic_cast<CIoViewKLine*>(pView))
    kline->ReplaceIndex(StrOld, StrNew, false, false, false);
  else
    m_pFrame->ShowNotAvailable(StrOld);
}

void CFeatureBarServices::GetShownIndexNames(CIoViewBase* pView, std::vector<CString>& aNames)
{
  // A K-line view lists its own names. Another chart's names are gathered over all its
  // merchandise, so a name shown for two of them appears twice; a null entry is skipped. Other
  // views, and null, leave the list empty.
  aNames.clear();
  if (auto* kline = dynamic_cast<CIoViewKLine*>(pView)) {
    CStringArray names;
    kline->GetShownIndexNames(names);
    for (INT_PTR i = 0; i < names.GetSize(); ++i) aNames.push_back(names[i]);
    return;
  }
  auto* chart = dynamic_cast<CIoViewChart*>(pView);
  if (!chart) return;
  const auto& datas = chart->GetMerchDatas();
  for (INT_PTR d = 0; d < datas.GetSize(); ++d)
    for (INT_PTR i = 0; datas[d] && i < datas[d]->aIndexs.GetSize(); ++i)
      if (datas[d]->aIndexs[i]) aNames.push_back(datas[d]->aIndexs[i]->m_strIndexName);
}

BOOL CFeatureBarServices::IsViewVisible(CIoViewBase* pView)
{
  // The window handle is checked before the visibility is asked, so a view without a window counts
  // as hidden.
  return pView && pView->GetSafeHwnd() && pView->IsWindowVisible();
}

void CFeatureBarServices::BringToTop(CIoViewBase* pView)
{
  if (pView) pView->BringToTop(CString());
}

CIoViewBase* CFeatureBarServices::GetOtherViewOfContainer(CIoViewBase* pView)
{
  CIoViewManager* container = pView ? pView->GetIoViewManager() : nullptr;
  if (!container) return nullptr;
  // The first view in container order that is not pView is returned; a view alone in its container
  // gives null.
  for (int i = 0; i < container->GetIoViewCount(); ++i)
    if (CIoViewBase* other = container->GetIoView(i))
      if (other != pView) return other;
  return nullptr;
}

BOOL CFeatureBarServices::HasPage(const CString& StrName) { return CCfmManager::Instance().FindCfm(StrName); }

int CFeatureBarServices::ClosePage(const CString& StrName, BOOL bSave)
{
  return CCfmManager::Instance().CloseCfmFrames(StrName, bSave != FALSE);
}

CString CFeatureBarServices::GetActivePageName()
{
  CMPIChildFrame* page = CCfmManager::Instance().GetActiveCfmFrame();
  return page ? page->GetCfmName() : CString();
}

void CFeatureBarServices::GetPageList(std::vector<T_FeaturePage>& aPages)
{
  aPages.clear();
  CCfmInfoMap pages;
  CCfmManager::Instance().GetAllCfms(pages);
  // The braces fill T_FeaturePage by position, path before name, so the order here must follow its
  // declaration.
  for (const auto& [name, info] : pages) aPages.push_back({info.m_strPath, info.m_strName});
}

CString CFeatureBarServices::GetSystemPageName(int iIndex)
{
  CString name;
  // Emptied on failure, so that nothing the look-up may have written is returned.
  if (!CCfmManager::GetDefaultCfmName(iIndex, name)) name.Empty();
  return name;
}
