/*
 * Ties a view window to its hub, its container and the main frame, none of which it owns and some
 * of which may be absent, so the methods test for null before using them. Creation ends in a
 * message the view posts to itself twice, and the first data update hangs on the second one. Hub
 * notices are filtered through a hash that has to change together with the attend list. Colours
 * and fonts are kept per view, then handed to the shared face store and the enclosing main view.
 * Destruction undoes the ties in a fixed order: window, container, hub, statics.
 */
#include "ioview/IoViewBase.h"

#include "controls/tabs/TabSplitWnd.h"
#include "hub/ViewData.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewManager.h"
#include "ioview/KeyRepeatLimiter.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/TavrinView.h"
#include "ioview/report/IoViewReport.h"
#include "model/Merch.h"
#include "platform/gui/DC.h"

IMPLEMENT_DYNAMIC(CIoViewBase, CWnd)

CIoViewBase* CIoViewBase::s_pIoViewActive = nullptr;
// Oldest first, without duplicates; the entries are plain pointers that the list does not own.
CArray<CMerch*, CMerch*> CIoViewBase::s_aMerchHistory;
int CIoViewBase::s_iWeightType = 2;
CString CIoViewBase::s_StrNewsAddress;
CViewData* CIoViewBase::s_pDocumentViewData = nullptr;
BOOL CIoViewBase::s_bWizardLink = FALSE;
BOOL CIoViewBase::s_bBackspace = FALSE;

namespace {

// wParam of the first of the two 1358 messages.
constexpr WPARAM KDeferredInitQueue = 1;

}  // namespace

CIoViewBase::CIoViewBase()
{
  m_pParent = nullptr;
  // Stays at -1 until the first OnSize stores the real client area.
  m_rectClient = CRect(-1, -1, -1, -1);
  AddMessageHandler(UM_IoView_DeferredInit, &CIoViewBase::OnDeferredInit);
}

CIoViewBase::~CIoViewBase()
{
  // The window goes while the object is still a view, so PostNcDestroy runs as this class's.
  if (m_hWnd) DestroyWindow();
  // A view deleted by someone other than its container leaves no entry behind.
  if (m_pIoViewManager) m_pIoViewManager->DetachIoView(this);
  // Comes after the window is gone, because PostNcDestroy still reads m_pViewData to find the F10
  // window.
  if (m_pViewData) m_pViewData->RemoveIoView(this);
  m_pViewData = nullptr;
  m_pKeyRepeatLimiter.reset();
  // The static outlives the view, so it would otherwise keep pointing at a deleted object.
  if (s_pIoViewActive == this) s_pIoViewActive = nullptr;
}

// ---- lifetime and binding ----

void CIoViewBase::SetViewData(CViewData* pViewData)
{
  // Leaving the old hub first keeps the view registered with one hub at a time; passing the same
  // hub again removes the view and adds it back.
  if (m_pViewData) m_pViewData->RemoveIoView(this);
  m_pViewData = pViewData;
  if (m_pViewData) m_pViewData->AddIoView(this);
}

int CIoViewBase::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (CControlBase::OnCreate(lpCreateStruct) == -1) return -1;
  // Without a main frame the id stays 0.
  if (IIoViewMainFrame* frame = GetIoViewMainFrame()) m_iViewId = frame->NextViewId();
  m_pKeyRepeatLimiter = std::make_unique<CKeyRepeatLimiter>();
  static const long kPageKeys[] = {33, 34};
  m_pKeyRepeatLimiter->RegisterKeys(kPageKeys, 2);
  // The re-request timer runs only while a re-request is pending (SetDelayRequest): four hundred views
  // need not wake ten times a second for nothing.
  if (m_bDelayRequest) SetTimer(KTimerIdDelayRequest, KTimerPeriodDelayRequest);
  // Derived views post their own messages after this base handler returns; the first 1358 only queues
  // the real one behind them, so the deferred initialisation runs after everything creation queued.
  PostMessage(UM_IoView_DeferredInit, KDeferredInitQueue, 0);
  return 0;
}

LRESULT CIoViewBase::OnDeferredInit(WPARAM wParam, LPARAM)
{
  if (wParam == KDeferredInitQueue)
  {
    // Posted again, the message lands behind whatever creation queued: with 1358(1), A, B waiting,
    // handling the first leaves A, B, 1358(0).
    PostMessage(UM_IoView_DeferredInit, 0, 0);
    return 0;
  }
  // Set before the update call, so an override of OnVDataForceUpdate already sees IsCreateFinished
  // as TRUE.
  m_bCreateFinished = TRUE;
  OnVDataForceUpdate();
  return 0;
}

void CIoViewBase::OnTimer(UINT_PTR nIDEvent)
{
  // The flag is not cleared here, so the request repeats at each tick until
  // SetDelayRequest(FALSE). Testing it also drops a tick that was queued before the timer was
  // killed.
  if (nIDEvent == KTimerIdDelayRequest && m_bDelayRequest) ForceRequestViewData();
  CControlBase::OnTimer(nIDEvent);
}

void CIoViewBase::OnSize(UINT nType, int cx, int cy)
{
  CControlBase::OnSize(nType, cx, cy);
  GetClientRect(&m_rectClient);
}

void CIoViewBase::OnPaint(CDC* pDC)
{
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(&rc, m_bHideInCollapsedPane ? RGB(0, 0, 255) : RGB(0, 0, 0));
}

void CIoViewBase::PostNcDestroy()
{
  // The ownership test matters: another view may have taken the keyboard wizard meanwhile and must
  // keep it.
  if (IIoViewMainFrame* frame = GetIoViewMainFrame())
    if (frame->GetKeyboardWizardOwner() == this) frame->SetKeyboardWizardOwner(nullptr, KKeyboardWizardModeView);
  // The F10 window that belongs to this view closes with it.
  if (m_pViewData)
    if (IHubF10Window* f10 = m_pViewData->GetF10Window())
      if (f10->GetF10HubView() == static_cast<IHubView*>(this)) f10->OnF10ViewGone();
  CControlBase::PostNcDestroy();
}

// ---- attend list and requests ----

void CIoViewBase::RebuildAttendHash()
{
  // Several entries may name the same merchandise, and their kinds are OR-ed: one entry with 2 and
  // another with 8 give 10, so a query for 8 succeeds and one for 4 fails.
  m_mapAttend.clear();
  m_mapAttend.reserve((size_t)m_aSmartAttendMerchs.GetSize());
  for (int i = 0; i < m_aSmartAttendMerchs.GetSize(); ++i)
  {
    const CSmartAttendMerch& entry = m_aSmartAttendMerchs[i];
    // An entry without merchandise stays in the list but gets no place in the hash.
    if (!entry.m_pMerch) continue;
    T_AttendBits& bits = m_mapAttend[entry.m_pMerch];
    bits.m_iKinds |= entry.m_iDataServiceTypes;
    bits.m_bNews = bits.m_bNews || entry.m_bNeedNews != 0;
  }
}

void CIoViewBase::ClearAttendMerchs()
{
  m_aSmartAttendMerchs.RemoveAll();
  m_mapAttend.clear();
}

// Adding can only set more bits, so merging this one entry gives the same hash as a full rebuild.
void CIoViewBase::AddAttendMerch(const CSmartAttendMerch& entry)
{
  m_aSmartAttendMerchs.Add(entry);
  if (!entry.m_pMerch) return;
  T_AttendBits& bits = m_mapAttend[entry.m_pMerch];
  bits.m_iKinds |= entry.m_iDataServiceTypes;
  bits.m_bNews = bits.m_bNews || entry.m_bNeedNews != 0;
}

void CIoViewBase::SetAttendMerchs(const CSmartAttendMerchArray& entries)
{
  m_aSmartAttendMerchs.Copy(entries);
  // Bits of replaced entries cannot be taken out of an OR-ed value, so the hash is made anew from
  // the list.
  RebuildAttendHash();
}

BOOL CIoViewBase::DoRequestViewData(CMmiCommBase& req)
{
  if (m_pViewData) m_pViewData->RequestViewData(&req, -1);
  return TRUE;
}

BOOL CIoViewBase::RequestLastIgnoredReqData()
{
  if (!m_bDelayRequest) return FALSE;
  ForceRequestViewData();
  return TRUE;
}

void CIoViewBase::SetDelayRequest(BOOL b)
{
  m_bDelayRequest = b;
  // Before the window exists only the flag is kept; OnCreate starts the timer from it.
  if (!m_hWnd) return;
  if (b)
    SetTimer(KTimerIdDelayRequest, KTimerPeriodDelayRequest);
  else
    KillTimer(KTimerIdDelayRequest);
}

void CIoViewBase::SetHideInCollapsedPane(BOOL b)
{
  const BOOL was = m_bHideInCollapsedPane;
  // Stored before the request, so an override of ForceRequestViewData that reads the flag finds
  // the new value.
  m_bHideInCollapsedPane = b;
  if (was && !b) ForceRequestViewData();
}

// ---- merchandise ----

void CIoViewBase::SetMerchXml(int iMarketId, const CString& StrCode, CMerch* pMerch)
{
  m_MerchXml = CMerchKey(iMarketId, StrCode);
  m_pMerchXml = pMerch;
}

CMerch* CIoViewBase::FindMerch(int iMarketId, const CString& StrCode) const
{
  if (!m_pViewData) return nullptr;
  CMerch* merch = nullptr;
  // The return value decides, not the pointer, so a failed search gives null whatever it left in
  // merch.
  return m_pViewData->m_MerchManager.FindMerch(StrCode, iMarketId, merch) ? merch : nullptr;
}

int CIoViewBase::FindMerchsByKeys(const CArray<CMerchKey, const CMerchKey&>& aKeys,
                                  CArray<CMerch*, CMerch*>& aMerchs, BOOL bSkipMissing) const
{
  // The output is appended to, not cleared. For keys A, B, C with B missing, it gains A, null, C
  // without skipping, which keeps positions in step with the keys, or A, C with skipping; both
  // return 2.
  int found = 0;
  for (int i = 0; i < aKeys.GetSize(); ++i)
  {
    CMerch* merch = FindMerch(aKeys[i].m_iMarketId, aKeys[i].m_StrCode);
    if (merch) ++found;
    if (merch || !bSkipMissing) aMerchs.Add(merch);
  }
  return found;
}

void CIoViewBase::LinkSingleReportMerch(CMerch* pMerch)
{
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  if (!pMerch || !frame) return;
  // Opens the single quote view only for a choice made in the keyboard wizard, and only from the
  // visible view the frame holds as active; other merchandise changes must not switch the screen.
  if (!m_hWnd || !IsWindowVisible() || !s_bWizardLink || frame->GetActiveIoView() != this) return;
  if (CIoViewBase* single = frame->CreateIoView(KIoViewCmdSingleReport, TRUE, m_pIoViewManager))
    single->OnVDataMerchChanged(pMerch->m_iMarketId, pMerch->m_StrCode, pMerch);
}

void CIoViewBase::PushMerchHistory(CMerch* pMerch)
{
  if (!pMerch) return;
  for (int i = 0; i < s_aMerchHistory.GetSize(); ++i)
    if (s_aMerchHistory[i] == pMerch)
    {
      // An earlier entry moves to the end instead of being doubled: A, B, C with A pushed becomes
      // B, C, A. Since entries are unique, the search can stop here, before the shifted indexes
      // matter.
      s_aMerchHistory.RemoveAt(i);
      break;
    }
  s_aMerchHistory.Add(pMerch);
}

// ---- container, group, page ----

int CIoViewBase::GetGroupId() { return m_pIoViewManager ? m_pIoViewManager->GetGroupId() : -1; }

int CIoViewBase::GetMemberGroupId() const { return m_pIoViewManager ? m_pIoViewManager->GetGroupIdSaved() : -1; }

void CIoViewBase::GetIoViewManagerViews(CArray<IHubView*, IHubView*>& out)
{
  out.RemoveAll();
  if (!m_pIoViewManager) return;
  for (int i = 0; i < m_pIoViewManager->GetIoViewCount(); ++i) out.Add(m_pIoViewManager->GetIoViewByIndex(i));
}

int CIoViewBase::GetViewCommand() const
{
  const T_IoViewObject* record = CIoViewManager::GetIoViewObject(this);
  // Command 0 stands for a view without a registry record.
  return record ? record->m_iCmdId : 0;
}

// Posted, not sent, so the command runs after the current handler has returned.
void CIoViewBase::PostViewCommand(UINT nId) { PostMessage(WM_COMMAND, (WPARAM)nId, 0); }

BOOL CIoViewBase::GetContainerState(T_ToolBarContainer& state) const
{
  // On FALSE the caller's state is left untouched.
  if (!m_pIoViewManager) return FALSE;
  state.bCanBack = m_pIoViewManager->CanBackIoView();
  state.bCanForward = m_pIoViewManager->CanForwardIoView();
  state.bBoldFont = m_pIoViewManager->GetBoldFont();
  return TRUE;
}

CWnd* CIoViewBase::GetParentTavrinView() const
{
  // The search starts at the parent and stops at the nearest main view, which is the one that
  // counts if they are nested.
  for (CWnd* wnd = GetParent(); wnd; wnd = wnd->GetParent())
    if (auto* main = dynamic_cast<CTavrinView*>(wnd)) return main;
  return nullptr;
}

BOOL CIoViewBase::IsParentInSplitDrag() const
{
  const auto* main = dynamic_cast<const CTavrinView*>(GetParentTavrinView());
  return main && main->IsInSplitDrag();
}

BOOL CIoViewBase::IsLockSplit() const
{
  // Outside a page there is no layout the user could change.
  CMPIChildFrame* page = CMPIChildFrame::FindPageOf(const_cast<CIoViewBase*>(this));
  return page ? page->IsLockSplit() : TRUE;
}

BOOL CIoViewBase::IsActiveIoView() const
{
  // The page's active main view must be the one holding this view, and this view its container's current one.
  CMPIChildFrame* page = CMPIChildFrame::FindPageOf(const_cast<CIoViewBase*>(this));
  CWnd* main = page ? page->GetActiveMainView() : nullptr;
  if (!main || !dynamic_cast<CTavrinView*>(main) || main != GetParentTavrinView()) return FALSE;
  return m_pIoViewManager && m_pIoViewManager->GetActiveIoView() == this;
}

// Looks at the direct parent only; a view nested deeper inside another answers FALSE.
BOOL CIoViewBase::IsChildOfIoView() const { return dynamic_cast<CIoViewBase*>(GetParent()) != nullptr; }

void CIoViewBase::SetIndexPreNext(int i)
{
  // An index outside the container's views is ignored and the old one kept: with 3 views, 0 to 2
  // are accepted.
  if (m_pIoViewManager && i >= 0 && i < m_pIoViewManager->GetIoViewCount()) m_iIndexPreNext = i;
}

void CIoViewBase::SetKeyboardWizardOwner(BOOL bSet)
{
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  if (!frame) return;
  // Release works only for the current owner, so a view that loses its turn late cannot take the
  // wizard from its successor.
  if (bSet)
    frame->SetKeyboardWizardOwner(this, KKeyboardWizardModeView);
  else if (frame->GetKeyboardWizardOwner() == this)
    frame->SetKeyboardWizardOwner(nullptr, KKeyboardWizardModeView);
}

void CIoViewBase::BringToTop(const CString& StrBlockName)
{
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  CMPIChildFrame* page = CMPIChildFrame::FindPageOf(this);
  if (!frame || !frame->GetMainFrameWnd() || !page) return;
  auto* main = dynamic_cast<CTavrinView*>(GetParentTavrinView());

  // The tabbed pane above the view shows the tab that holds it.
  for (CWnd* wnd = GetParent(); wnd && wnd != page; wnd = wnd->GetParent())
    if (auto* tabs = dynamic_cast<CTabSplitWnd*>(wnd)) {
      // Only the nearest tabbed pane is switched; the loop ends there.
      tabs->ActivateTabOfWindow(this);
      break;
    }
  // Another pane filling the page would hide the view.
  if (CTavrinView* zoomed = page->GetMaximizedView(); zoomed && zoomed != main) frame->ToggleMaximizeView(zoomed);

  if (m_pIoViewManager) {
    const int index = m_pIoViewManager->FindIoView(this);
    // A container that does not list the view ends the work here, before the page is activated.
    if (index < 0) return;
    m_pIoViewManager->SelectIoView(index);
  }
  if (auto* report = dynamic_cast<CIoViewReport*>(this); report && !StrBlockName.IsEmpty()) {
    // When no tab has the block's name, the report falls back to its first tab, and its
    // merchandise is then located in whichever tab is shown.
    if (!report->SelectBlockTab(StrBlockName)) report->GetTabWnd().SetCurtab(0);
    if (CMerch* merch = report->GetMerch()) report->LocateMerch(merch);
  }
  frame->ActivatePage(page);
  if (main) {
    if (page->IsIconic()) page->ShowWindow(SW_SHOWNA);
    page->SetActiveMainView(main);
  }
}

// ---- face ----

void CIoViewBase::CopyFaceFrom(const COLORREF* colors, const T_SysFont* fonts)
{
  // Both arrays must hold the full ESCCount and ESFCount entries, as no length is passed.
  for (int i = 0; i < ESCCount; ++i) m_aIoViewColor[i] = colors[i];
  for (int i = 0; i < ESFCount; ++i) m_aIoViewFont[i] = fonts[i];
}

// Tries the stored face that the effect range points to, by view type or by page, and falls back
// to the system face. Whichever is chosen is copied into the view and then published to the store
// and the tab bar.
void CIoViewBase::InitialIoViewFace(CWnd* pWnd)
{
  CFaceScheme* store = CFaceScheme::Instance();
  if (!pWnd || !store) return;
  bool found = false;
  if (store->FaceEffectRange == EFERSameTypeIoView)
  {
    m_iUseFaceCheme = store->PaletteIndex;
    T_IoViewTypeFaceObject face;
    if (store->GetIoViewTypeFace(pWnd, face))
    {
      // Runs on the local array before the copy, so anything it writes there reaches the view too.
      store->ApplyViewTypeScheme(pWnd, face.Colors, m_iUseFaceCheme);
      CopyFaceFrom(face.Colors, face.Fonts);
      found = true;
    }
  }
  else if (store->FaceEffectRange == EFERSameChildFrame)
  {
    // The face stored for the view's page.
    m_iUseFaceCheme = store->PaletteIndex;
    CFaceScheme::T_ChildFrameFaceObject face;
    if (CMPIChildFrame* page = CMPIChildFrame::FindPageOf(pWnd); page && store->GetChildFrameFace(page, face))
    {
      store->ApplyViewTypeScheme(pWnd, face.Colors, m_iUseFaceCheme);
      CopyFaceFrom(face.Colors, face.Fonts);
      found = true;
    }
  }
  // Reached for any other effect range, for a view outside a page, or when no face is stored. The
  // palette index taken from the store above is then replaced by 1.
  if (!found)
  {
    m_iUseFaceCheme = 1;
    COLORREF colors[ESCCount];
    T_SysFont fonts[ESFCount];
    for (int i = 0; i < ESCCount; ++i) colors[i] = store->GetSysColor(i);
    store->ApplyViewTypeScheme(pWnd, colors, m_iUseFaceCheme);
    for (int i = 0; i < ESFCount; ++i) store->CopySysFont(fonts[i], i);
    CopyFaceFrom(colors, fonts);
  }
  store->SetActiveFrameColor(m_aIoViewColor[ESCAcWinFrame]);
  store->SetBackColor(m_aIoViewColor[ESCBackground]);
  // Set here because UpdateFrameColor passes the splitter colour to the tab bar but not to the
  // store.
  store->SetSpliterColor(m_aIoViewColor[ESCSpliter]);
  UpdateFrameColor(TRUE);
}

void CIoViewBase::UpdateFrameColor(BOOL bActive)
{
  if (CFaceScheme* store = CFaceScheme::Instance()) {
    store->SetActiveFrameColor(m_aIoViewColor[ESCAcWinFrame]);
    // A view being deactivated leaves the store's background alone; its frame colour and the tab
    // bar colours are still written.
    if (bActive) store->SetBackColor(m_aIoViewColor[ESCBackground]);
  }
  if (auto* main = dynamic_cast<CTavrinView*>(GetParentTavrinView()))
    main->GetIoViewManager().SetTabBarFaceColors(m_aIoViewColor[ESCAcWinFrame], m_aIoViewColor[ESCBackground],
                                                 m_aIoViewColor[ESCSpliter]);
}

COLORREF CIoViewBase::GetIoViewColor(int iKey) const
{
  if (iKey >= 0 && iKey < ESCCount) return m_aIoViewColor[iKey];
  CFaceScheme* store = CFaceScheme::Instance();
  // White when there is no store to ask.
  return store ? store->GetOutOfRangeColor() : 0xFFFFFF;
}

const LOGFONT* CIoViewBase::GetIoViewFont(int i) const { return &m_aIoViewFont[i >= 0 && i < ESFCount ? i : 0]; }

CFont* CIoViewBase::GetIoViewFontObject(int i)
{
  if (i < 0 || i >= ESFCount) i = 0;
  CFont& font = m_aFontObjects[i];
  // The comparison with the stored font makes the rebuild automatic, so SetIoViewFont and the font
  // notices only change m_aIoViewFont. The rebuild happens in place: the returned pointer stays
  // the same, but the font behind it may change on a later call.
  if (!font.GetSafeHandle() || !IsSameDrawingFont(font.Data(), m_aIoViewFont[i])) font.CreateFontIndirect(&m_aIoViewFont[i]);
  return &font;
}

void CIoViewBase::SetIoViewFont(int i, const LOGFONT& lf)
{
  if (i >= 0 && i < ESFCount) m_aIoViewFont[i] = lf;
}

void CIoViewBase::SetIoViewColor(int iKey, COLORREF color)
{
  if (iKey >= 0 && iKey < ESCCount) m_aIoViewColor[iKey] = color;
}

COLORREF CIoViewBase::GetFaceColor(int iSysColorKey) const { return GetIoViewColor(iSysColorKey); }

LOGFONT CIoViewBase::GetFaceFont(int iSysFontIndex) const { return *GetIoViewFont(iSysFontIndex); }

// ---- the operations contract ----

bool CIoViewBase::IsAttendData(CMerch* pMerch, int iKinds)
{
  // Matches the price kind alone; a combined mask such as 8 | 2 still goes to the look-up.
  if (m_bAttendAllPrices && iKinds == EDSTPrice) return true;
  auto it = m_mapAttend.find(pMerch);
  // One common bit is enough; the merchandise need not be attended for every kind asked.
  return it != m_mapAttend.end() && (it->second.m_iKinds & iKinds) != 0;
}

BOOL CIoViewBase::IsAttendDataInMask(CMerch* pMerch, int iKinds)
{
  // Refuses an empty mask and any mask with an unsupported bit. With supported kinds 10, asking
  // for 12 leaves 4 over and gives FALSE; the base's -1 supports every bit, so only 0 is refused.
  if (iKinds == 0 || (iKinds & ~GetSupportedDataKinds()) != 0) return FALSE;
  return IsAttendData(pMerch, iKinds) ? TRUE : FALSE;
}

bool CIoViewBase::IsAttendNews(CMerch* pMerch)
{
  // Uses find, not the index operator, so asking about unknown merchandise adds no entry.
  auto it = m_mapAttend.find(pMerch);
  return it != m_mapAttend.end() && it->second.m_bNews;
}

void CIoViewBase::OnIoViewActive()
{
  // Worked out rather than set to TRUE, since the notice may arrive while the view's main view is
  // not the page's active one.
  m_bActive = IsActiveIoView();
  const T_IoViewObject* record = CIoViewManager::GetIoViewObject(this);
  if (!record) return;
  // Other view types leave the previous list view in place, so it stays reachable while, say, a
  // chart is active. OnIoViewDeactive does not clear it either.
  if (record->m_bActiveListView == 1) s_pIoViewActive = this;
  UpdateFrameColor(TRUE);
}

void CIoViewBase::OnIoViewDeactive()
{
  UpdateFrameColor(FALSE);
  m_bActive = FALSE;
}

CMerch* CIoViewBase::GetNextMerch(CMerch* pMerch, BOOL bPrev)
{
  if (!pMerch || !m_pViewData) return nullptr;
  CMerch* other = nullptr;
  const bool found = bPrev ? m_pViewData->m_MerchManager.GetPrevMerch(pMerch, other)
                           : m_pViewData->m_MerchManager.GetNextMerch(pMerch, other);
  return found ? other : nullptr;
}

void CIoViewBase::GetShowingMerchs(CArray<CMerch*, CMerch*>& aMerchs)
{
  aMerchs.RemoveAll();
  if (CMerch* merch = GetMerch()) aMerchs.Add(merch);
}

void CIoViewBase::GetAttendMarketDataArray(CArray<T_AttendMarketData, const T_AttendMarketData&>& aAttends)
{
  IHubView::GetAttendMarketDataArray(aAttends);
}

void CIoViewBase::OnIoViewFontChanged()
{
  // Cached font objects need no reset here; GetIoViewFontObject notices the difference at the next
  // draw.
  if (CFaceScheme* store = CFaceScheme::Instance()) store->GetCurFonts(m_aIoViewFont);
  if (m_hWnd) RedrawWindow();
}

void CIoViewBase::OnIoViewColorChanged()
{
  if (CFaceScheme* store = CFaceScheme::Instance()) store->GetCurColors(m_aIoViewColor);
  // Passes the new colours to the store and the tab bar before the view redraws.
  UpdateFrameColor(TRUE);
  if (m_hWnd) RedrawWindow();
}

BOOL CIoViewBase::CanZoomInFont()
{
  CFaceScheme* store = CFaceScheme::Instance();
  // Growing is judged by the big font and shrinking, below, by the small one; without a store
  // neither is possible.
  return store && store->CanZoomInFont(m_aIoViewFont[ESFBig].lfHeight);
}

BOOL CIoViewBase::CanZoomOutFont()
{
  CFaceScheme* store = CFaceScheme::Instance();
  return store && store->CanZoomOutFont(m_aIoViewFont[ESFSmall].lfHeight);
}
