#pragma once
// CFeatureBarServices: the main frame's answers to the feature-button bar (band 5): its page and view
// operations over the frame and the page manager (its screening menus go to the stock-select manager). One
// object per frame, made with the bars and living as long as the frame.
//
// UI thread only.

#include "controls/toolbar/FeatureBarHost.h"

class CMainFrame;

class CFeatureBarServices : public IFeatureBarFrame, public IFeatureBarPages
{
public:
  explicit CFeatureBarServices(CMainFrame* pFrame) : m_pFrame(pFrame) {}

  // ---- frame ----
  BOOL OpenPage(const CString& StrName) override;
  BOOL ShowIoViewPage(int iViewCmdId) override;
  CIoViewBase* FindRelatedIoView(int iViewCmdId) override;
  CIoViewBase* FindIoViewInActivePage(int iViewCmdId, BOOL bVisibleOnly) override;
  // The chart views have no indicator look-up by formula name yet: the status line says so.
  void ShowIndexByName(CIoViewBase* pView, const CString& StrName) override;
  void ReplaceIndexByName(CIoViewBase* pView, const CString& StrOld, const CString& StrNew) override;
  void GetShownIndexNames(CIoViewBase* pView, std::vector<CString>& aNames) override;
  BOOL IsViewVisible(CIoViewBase* pView) override;
  void BringToTop(CIoViewBase* pView) override;
  CIoViewBase* GetOtherViewOfContainer(CIoViewBase* pView) override;

  // ---- page manager ----
  BOOL HasPage(const CString& StrName) override;
  int ClosePage(const CString& StrName, BOOL bSave) override;
  CString GetActivePageName() override;
  void GetPageList(std::vector<T_FeaturePage>& aPages) override;
  CString GetSystemPageName(int iIndex) override;

private:
  CMainFrame* m_pFrame;  // not owned
};
