/*
 * Hosts one monitor dialog that fills the whole view, and passes requests, price notices, plug-in
 * answers and colour, font and language changes on to it. OnCreate makes the dialog and its
 * window; nearly every forwarding method first asks IsDialogUp and does nothing for the dialog
 * without a window. Page settings travel through FromXml and ElementText, and those read before
 * the window exists wait in m_pPendingSettings until OnCreate applies them. The view itself keeps
 * the page's merchandise, the redraw lock and the frame title.
 */
#include "ioview/boards/IoViewMainMonitoring.h"

#include <tinyxml.h>

#include "common/UtilTool.h"
#include "common/XmlEnvelope.h"
#include "platform/gui/Menu.h"
#include "hub/ViewData.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewManager.h"
#include "ioview/boards/PageMenu565.h"
#include "ioview/MPIChildFrame.h"
#include "model/Merch.h"
#include "model/MmiCommBasePlugIn.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"
#include "platform/gui/Keys.h"

IMPLEMENT_DYNCREATE(CIoViewMainMonitoring, CIoViewBase)

CIoViewMainMonitoring::CIoViewMainMonitoring() { m_bNoMerchOnCreate = TRUE; }

CIoViewMainMonitoring::~CIoViewMainMonitoring()
{
  // The dialog's window goes before the view's.
  m_pDlgMonitor.reset();
}

// Tests the object, its window and the handle in turn, because a dialog object can exist without a
// window, for instance after a failed Create. Calls through m_pDlgMonitor rely on this test.
bool CIoViewMainMonitoring::IsDialogUp() const
{
  return m_pDlgMonitor && m_pDlgMonitor->GetWnd() && m_pDlgMonitor->GetWnd()->GetSafeHwnd();
}

int CIoViewMainMonitoring::OnCreate(LPCREATESTRUCT)
{
  // The base creation is not run: the dialog is the whole view.
  InitialIoViewFace(this);
  if (!m_pDlgMonitor) m_pDlgMonitor = CreateMainMonitorDialog();
  if (m_pDlgMonitor && !IsDialogUp()) {
    // The owner is set before Create so that the dialog already has its host while its window is
    // being made.
    m_pDlgMonitor->SetOwnerView(this);
    if (m_pDlgMonitor->Create(IMainMonitorDialog::KTemplateId, this)) {
      // Settings of a page read before the dialog existed.
      if (m_pPendingSettings) m_pDlgMonitor->FromXml(m_pPendingSettings.get());
      // Released only after a successful Create; if that fails, the settings stay for a later
      // attempt.
      m_pPendingSettings.reset();
      m_pDlgMonitor->GetWnd()->ShowWindow(SW_SHOW);
    }
  }
  // The base creation, which is skipped, would queue the deferred start: the dialog's first request comes
  // from it (OnVDataForceUpdate).
  PostMessage(UM_IoView_DeferredInit, 0, 0);
  return 0;
}

void CIoViewMainMonitoring::OnSize(UINT nType, int cx, int cy)
{
  CIoViewBase::OnSize(nType, cx, cy);
  // A size of 0 by 0, as a minimised window reports, leaves the dialog at its last size. One zero
  // side alone is still passed on.
  if ((cx != 0 || cy != 0) && IsDialogUp()) m_pDlgMonitor->GetWnd()->MoveWindow(CRect(0, 0, cx, cy), TRUE);
}

void CIoViewMainMonitoring::OnPaint(CDC*)
{
  if (!IsWindowVisible()) return;
  if (IsParentInSplitDrag())
    LockRedraw();
  else
    UnLockRedraw();
}

// Fills an off-screen bitmap and copies it in one step. The old bitmap is selected back before the
// local one is destroyed.
BOOL CIoViewMainMonitoring::OnEraseBkgnd(CDC* pDC)
{
  if (!pDC) return FALSE;
  CRect rc;
  GetClientRect(&rc);
  if (rc.IsRectEmpty()) return FALSE;
  CDC memory;
  if (!memory.CreateCompatibleDC(pDC)) return FALSE;
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(pDC, rc.Width(), rc.Height());
  CBitmap* old = memory.SelectObject(&bitmap);
  memory.FillSolidRect(&rc, GetIoViewColor(ESCBackground));
  pDC->BitBlt(0, 0, rc.Width(), rc.Height(), &memory, 0, 0, SRCCOPY);
  memory.SelectObject(old);
  return FALSE;
}

// Handles F7 only while the view is visible, and toggles the parent page rather than this view.
// The key counts as handled even when there is no frame or page to act on.
BOOL CIoViewMainMonitoring::OnTestKeyDown(UINT nChar, UINT, UINT)
{
  if (nChar != VK_F7 || !IsWindowVisible()) return FALSE;
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  CWnd* page = GetParentTavrinView();
  if (frame && page) frame->ToggleMaximizeView(page);
  return TRUE;
}

BOOL CIoViewMainMonitoring::PreTranslateMessage(MSG* pMsg)
{
  if (pMsg->message == WM_RBUTTONDOWN) {
    ShowMonitorMenu();
    return TRUE;
  }
  return CIoViewBase::PreTranslateMessage(pMsg);
}

void CIoViewMainMonitoring::ShowMonitorMenu()
{
  TrackPageMenu565([](CMenu& popup) {
    popup.RemoveMenu(34015, MF_BYCOMMAND);
    popup.RemoveMenu(46963, MF_BYCOMMAND);
    // This position is counted in the menu as the two removals above leave it, so the three calls
    // must keep their order.
    popup.RemoveMenu(10, MF_BYPOSITION);  // the separator that stood before the broker names
  });
}

// ---------------------------------------------------------------- the dialog's host

int CIoViewMainMonitoring::SendMonitorRequest(CMmiCommBase& req)
{
  DoRequestViewData(req);
  return 1;
}

// The attended list is emptied even when no dialog is up. The request carries -1 and an empty
// code, the same pair GetDefaultXML writes for a page without merchandise.
void CIoViewMainMonitoring::RefreshMonitorPrices()
{
  ClearAttendMerchs();
  if (IsDialogUp()) m_pDlgMonitor->RequestRealtimePrices(-1, CString());
}

// ---------------------------------------------------------------- forwarding

void CIoViewMainMonitoring::ForceRequestViewData()
{
  if (!IsDialogUp()) return;
  m_pDlgMonitor->ForceRequestViewData();
  // The colours are pushed once, on the first forced request that finds the dialog up; an earlier
  // call returns above and leaves the flag unset. Later changes arrive through
  // OnIoViewColorChanged.
  if (!m_bMonitorColorsApplied) {
    m_bMonitorColorsApplied = 1;
    m_pDlgMonitor->OnColorChanged();
  }
}

void CIoViewMainMonitoring::RequestViewData()
{
  if (IsDialogUp()) m_pDlgMonitor->RequestViewData();
}

// A notice for the merchandise already held ends at once, so neither the stored settings nor the
// linked report is touched again. The dialog is not told of the change.
void CIoViewMainMonitoring::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
  if (pMerch == m_pMerchXml) return;
  SetMerchXml(iMarketId, StrMerchCode, pMerch);
  LinkSingleReportMerch(pMerch);
}

void CIoViewMainMonitoring::OnIoViewFontChanged()
{
  CIoViewBase::OnIoViewFontChanged();
  if (IsDialogUp()) m_pDlgMonitor->OnFontChanged();
}

void CIoViewMainMonitoring::OnIoViewColorChanged()
{
  CIoViewBase::OnIoViewColorChanged();
  if (IsDialogUp()) m_pDlgMonitor->OnColorChanged();
}

void CIoViewMainMonitoring::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
  if (IsDialogUp()) m_pDlgMonitor->OnRealtimePriceUpdate(pMerch);
}

// The answer's type is checked before the cast, and a null cast result is dropped too. Of the
// plug-in answers, only the main monitor's response and push reach the dialog.
void CIoViewMainMonitoring::OnVDataPluginPushUpdate(const CMmiCommBase* pAnswer)
{
  if (!pAnswer || pAnswer->m_eCommType != ECTRespPlugIn || !IsDialogUp()) return;
  const auto* plugin = dynamic_cast<const CMmiCommBasePlugIn*>(pAnswer);
  if (!plugin) return;
  if (plugin->m_ePlugInType == EPTRespMainMonitor || plugin->m_ePlugInType == EPTPushMainMonitor) m_pDlgMonitor->OnPluginData(pAnswer);
}

bool CIoViewMainMonitoring::OnLanguageChanged() { return IsDialogUp() && m_pDlgMonitor->OnUiNotify(); }

void CIoViewMainMonitoring::SetChildFrameTitle()
{
  const T_IoViewObject* record = CIoViewManager::GetIoViewObject(this);
  CString title = record ? record->m_StrLongName : CString();
  if (m_pMerchXml) title += L" " + CUtilTool::GetMerchName(m_pMerchXml, 0);
  if (auto* frame = dynamic_cast<CMPIChildFrame*>(GetParentFrame())) frame->SetChildFrameTitle(title, FALSE);
}

void CIoViewMainMonitoring::OnIoViewActive()
{
  CIoViewBase::OnIoViewActive();
  SetChildFrameTitle();
}

// The flag makes the pair idempotent: OnPaint calls one of them at every visible paint, but
// WM_SETREDRAW goes out only when the state changes.
void CIoViewMainMonitoring::LockRedraw()
{
  if (m_bLockRedraw) return;
  m_bLockRedraw = TRUE;
  SendMessage(WM_SETREDRAW, FALSE, 0);
}

void CIoViewMainMonitoring::UnLockRedraw()
{
  if (!m_bLockRedraw) return;
  m_bLockRedraw = FALSE;
  SendMessage(WM_SETREDRAW, TRUE, 0);
}

// ---------------------------------------------------------------- XML

CString CIoViewMainMonitoring::ElementText(const CString& StrCode, int iMarketId)
{
  CString text;
  text.Format(L"<%s %s=\"%s\" %s=\"%s\" %s=\"%d\" ", L"IoView", L"IoViewType",
              EscapeXmlText(CIoViewManager::GetIoViewString(this)).GetString(), L"MerchCode",
              EscapeXmlText(StrCode).GetString(), L"MakretId", iMarketId);
  text += SaveColorsToXml();
  text += SaveFontsToXml();
  if (IsDialogUp()) text += m_pDlgMonitor->ToXml();
  text += L">\n</IoView>\n";
  return text;
}

CString CIoViewMainMonitoring::ToXml() { return ElementText(m_MerchXml.m_StrCode, m_MerchXml.m_iMarketId); }

CString CIoViewMainMonitoring::GetDefaultXML() { return ElementText(CString(), -1); }

BOOL CIoViewMainMonitoring::FromXml(TiXmlElement* pElement)
{
  int marketId = -1;
  CString code;
  CMerch* merch = nullptr;
  if (!ReadCommonXml(pElement, marketId, code, merch)) return FALSE;
  if (IsDialogUp())
    m_pDlgMonitor->FromXml(pElement);
  else
    m_pPendingSettings = std::make_unique<TiXmlElement>(*pElement);
  return TRUE;
}
