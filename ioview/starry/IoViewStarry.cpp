// The scatter chart's object: the axis types, the axis values of a merchandise, the block, creation and the
// view contract's small answers.
#include "ioview/starry/IoViewStarry.h"

#include <cmath>

#include "common/Language.h"
#include "hub/ViewData.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/report/ReportScheme.h"
#include "model/FinanceData.h"
#include "model/Market.h"
#include "model/Merch.h"

// The macro lets MFC build the view from its runtime class without arguments, so the class must
// keep a default constructor.
IMPLEMENT_DYNCREATE(CIoViewStarry, CIoViewBase)

namespace {

CString StarryCoreText(const wchar_t* key, const wchar_t* text) { return CLanguage::Instance()->GetText(key, text); }

// The axis tabs: columns, caption, tip, long name and type name with their text keys (row 5: the custom tab).
struct T_StarryAxisRow
{
  // x and y are column ids of CReportScheme::E_ReportHeader, the same numbers GetAxisValue
  // switches on and GetXAxisId turns into a caption.
  int x;
  int y;
  const wchar_t* caption;
  const wchar_t* tip;
  const wchar_t* longName;
  const wchar_t* typeKey;  // null: the default name stays
  const wchar_t* typeName;
};
// A row's position is its identity: row i becomes tab i in CreateTabBars, entry i of m_aAxisTypes
// and the text keys numbered 740 + i. Inserting or reordering rows therefore shifts the language
// keys too, and BuildAxisTypes treats whichever row stands last as the custom one.
const T_StarryAxisRow kStarryAxisRows[] = {
    {78, 6, L"价盘", L"价盘", L"价格/流通股本", nullptr, L"价盘"},
    {85, 6, L"价资", L"价资", L"价格/每股净资产", L"IoViewStarry_750_0", L"价资"},
    {17, 15, L"涨量比", L"涨量比", L"涨幅/量比", L"IoViewStarry_754_0", L"涨量比"},
    {78, 15, L"涨盘", L"涨盘", L"涨幅/流通股本", L"IoViewStarry_758_0", L"涨盘"},
    {26, 15, L"涨换", L"涨换", L"涨幅/换手率", L"IoViewStarry_762_0", L"涨换"},
    {78, 6, L"自定义▲", L"自定义", L"自定义", nullptr, L"价盘"},
};

}  // namespace

CIoViewStarry::CIoViewStarry() : m_GridInfo(0, 0, 0, 0), m_GridZoom(0, 0, 0, 0), m_GridList(0, 0, 0, 0)
{
  m_CustomAxisType.m_StrName = StarryCoreText(L"IoViewStarry_172_0", L"自定义");
  m_Block.m_eType = EBTLogicBlock;
  // No pushes: every price answer the hub has reaches the view, which keeps copies of those it needs.
  SetAttendAllPrices(TRUE);
  AddMessageHandler(UM_StarryFirstData, [this](WPARAM w, LPARAM l) { return OnFirstData(w, l); });
  AddMessageHandler(UM_KEYBOARD_WIZARD_CHOICE, [this](WPARAM w, LPARAM l) { return OnKeyboardWizardChoice(w, l); });
  AddMessageHandler(WM_WININICHANGE, [this](WPARAM w, LPARAM l) { return OnScreensChanged(w, l); });
}

// Both registrations hold a bare pointer to this object, so they are taken back here. m_bListening
// is set after AddListener in OnCreate, so a view whose creation failed earlier has no listener to
// remove. The keyboard wizard is released only while this view still owns it, which leaves another
// view's ownership alone.
CIoViewStarry::~CIoViewStarry()
{
  if (m_bListening)
    if (CBlockConfig* config = CBlockConfig::Peek()) config->RemoveListener(this);
  if (IIoViewMainFrame* frame = GetIoViewMainFrame())
    if (frame->GetKeyboardWizardOwner() == this) frame->SetKeyboardWizardOwner(nullptr, KKeyboardWizardModeView);
}

CBlockConfig* CIoViewStarry::Config() { return CBlockConfig::Peek(); }

// ---- axis values ----

const CRealtimePrice* CIoViewStarry::PriceOf(CMerch* pMerch) const
{
  auto it = m_mapPrices.find(pMerch);
  return it == m_mapPrices.end() ? nullptr : &it->second;
}

// Computes one coordinate from the kept price copy and the finance figures. A null merchandise is
// accepted: it finds no price and no finance data.
double CIoViewStarry::GetAxisValue(CMerch* pMerch, int iColumn) const
{
  // Stands in when no price is kept, so the cases below can read p without a null check.
  static const CRealtimePrice kNoPrice;
  const CRealtimePrice* found = PriceOf(pMerch);
  const CRealtimePrice& p = found ? *found : kNoPrice;
  const CFinanceData* finance = pMerch ? pMerch->m_pFinanceData.get() : nullptr;
  // The index counts from EFFAllCapital, and missing finance data gives 0 rather than an error.
  // Products such as case 88 then become 0 as well.
  auto figure = [finance](int i) -> double { return finance ? finance->m_afFigures[EFFAllCapital + i] : 0.0; };
  switch (iColumn) {
    case 6: return p.m_fPriceNew;
    case 11: return p.m_fVolumeTotal;
    case 12: return p.m_fAmount;
    case 15:
      // A zero on either side means there is no price to compare, and the test also prevents a
      // division by zero. With a previous close of 10 and a newest price of 10.5 the result is 5.0
      // percent.
      if (p.m_fPriceNew == 0 || p.m_fPricePrevClose == 0) return 0;
      return ((double)p.m_fPriceNew - p.m_fPricePrevClose) / p.m_fPricePrevClose * 100.0;
    case 16:
      // The spread of the day is measured against the previous close, not the low: high 11, low 10
      // and previous close 10 give 10 percent.
      if (p.m_fPriceHigh == 0 || p.m_fPriceLow == 0 || p.m_fPricePrevClose == 0) return 0;
      return ((double)p.m_fPriceHigh - p.m_fPriceLow) * 100.0 / p.m_fPricePrevClose;
    case 17: return p.m_fVolumeRate;
    case 24: {
      // Each sum is an integer, cut after every addition.
      int64_t bids = 0, asks = 0;
      // Because of the cut, two volumes of 1.5 add up to 2 and not 3: 1.5 becomes 1, then 2.5
      // becomes 2.
      for (int i = 0; i < 5; ++i) {
        bids = (int64_t)((double)bids + p.m_astBuyPrices[i].m_fVolume);
        asks = (int64_t)((double)asks + p.m_astSellPrices[i].m_fVolume);
      }
      // An empty book has no balance, and dividing would fail to give a number. Bids of 300
      // against asks of 100 give 200 * 100 / 400 = 50; asks alone give -100.
      if (bids + asks == 0) return 0;
      return (double)(bids - asks) * 100.0 / (double)(bids + asks);
    }
    case 26: return p.m_fChangeRate;
    case 27: return p.m_fMarketWinRate;
    case 76: return p.m_fCapitalFlow;
    // figure(1) is the same figure that column 78 returns by itself, here multiplied by the newest
    // price.
    case 88: return figure(1) * p.m_fPriceNew;
    case 89: return figure(0) * p.m_fPriceNew;
    case 90:
      if (p.m_fSellVolumn == 0) return 0;
      return (double)p.m_fBuyVolumn / p.m_fSellVolumn;
    default:
      // Column ids from 77 on map to finance figures by offset, so column 78 reads figure(1) and
      // column 85 reads figure(8). The two enumerations must keep the same order over the range
      // IsFinanceAxis accepts.
      if (IsFinanceAxis(iColumn)) return figure(iColumn - 77);
      return 0;
  }
}

// Either pointer may be null when the caller needs one coordinate, and then only the requested one
// is tested for being finite. With both null the two axes are still tested. The outputs may
// already be written when the result is false, so they count only on true.
bool CIoViewStarry::GetStarXY(CMerch* pMerch, double* pX, double* pY) const
{
  // The merchandise's own price pointer is merely checked for presence; the coordinates come from
  // the copy in m_mapPrices, which must exist as well.
  if (!pMerch || !m_bReady || !pMerch->m_pRealtimePrice || !m_mapPrices.count(pMerch)) return false;
  bool finite = true;
  if (pX) {
    *pX = GetAxisValue(pMerch, m_AxisType.m_iXAxis);
    finite = finite && std::isfinite(*pX);
  }
  if (pY) {
    *pY = GetAxisValue(pMerch, m_AxisType.m_iYAxis);
    finite = finite && std::isfinite(*pY);
  }
  if (!pX && !pY) {
    finite = std::isfinite(GetAxisValue(pMerch, m_AxisType.m_iXAxis)) &&
             std::isfinite(GetAxisValue(pMerch, m_AxisType.m_iYAxis));
  }
  return finite;
}

int CIoViewStarry::GetXAxisId(CString* pName) const
{
  if (pName) *pName = CReportScheme::GetHeaderName(m_AxisType.m_iXAxis);
  return m_AxisType.m_iXAxis;
}

int CIoViewStarry::GetYAxisId(CString* pName) const
{
  if (pName) *pName = CReportScheme::GetHeaderName(m_AxisType.m_iYAxis);
  return m_AxisType.m_iYAxis;
}

void CIoViewStarry::SetAxes(int iXAxis, int iYAxis)
{
  // Choosing the current pair again costs no new range calculation.
  if (iXAxis == m_AxisType.m_iXAxis && iYAxis == m_AxisType.m_iYAxis) return;
  m_AxisType.m_iXAxis = iXAxis;
  m_AxisType.m_iYAxis = iYAxis;
  RecalcRange(TRUE);
}

// ---- the block ----

void CIoViewStarry::SetBlock(const T_BlockDesc& block, BOOL bRequest)
{
  // Null entries and merchandise of other kinds are dropped before anything is stored, so m_Block,
  // the member set and the requests work from the filtered list, not the caller's.
  CArray<CMerch*> kept;
  for (int i = 0; i < block.m_aMerchs.GetSize(); ++i) {
    CMerch* merch = block.m_aMerchs[i];
    if (!merch) continue;
    const int kind = GetMerchKind(merch);
    if (kind == 1 || kind == 3 || kind == 4) kept.Add(merch);
  }
  m_Block = block;
  m_Block.m_aMerchs.Copy(kept);
  // The first kept merchandise becomes the current one; an empty block makes no such call.
  if (kept.GetSize() > 0) OnVDataMerchChanged(kept[0]->m_iMarketId, kept[0]->m_StrCode, kept[0]);
  m_setBlockMembers.clear();
  for (int i = 0; i < kept.GetSize(); ++i) m_setBlockMembers.insert(kept[i]);

  // Work still waiting for the former block is discarded before new requests start, so it cannot
  // mix with the new members.
  m_aPending.RemoveAll();
  m_bRefreshActive = FALSE;
  // Setting a timer with an id already in use replaces it, so the refresh period starts afresh
  // with the new block.
  if (GetSafeHwnd()) SetTimer(KTimerIdStarryRefresh, KTimerPeriodStarryRefresh);
  StopBatchTimers();
  m_aRequestQueue.clear();
  // Before OnFirstData has set m_bReady nothing is requested here; that handler starts the
  // requests itself.
  if (m_bReady && bRequest) RestartRequests();

  RebuildOwnStocks();
  CancelSelection(m_ptCursor, FALSE);
  CancelZoom();
  FillList();
  RecalcRange(TRUE);
  SetChildFrameTitle();
}

bool CIoViewStarry::ReadConfigBlock(int iBlockId, T_BlockDesc& out)
{
  CBlockConfig* config = Config();
  CBlockLikeMarket* found = config ? config->FindBlock(iBlockId) : nullptr;
  // On failure the caller's out is left as it was; it is reset only once a valid block is found.
  if (!found || !found->IsValid()) return false;
  out = T_BlockDesc();
  out.m_eType = EBTLogicBlock;
  out.m_iId = iBlockId;
  out.m_StrBlockName = found->m_blockInfo.m_StrBlockName;
  out.m_aMerchs.Copy(found->m_blockInfo.m_aSubMerchs);
  return true;
}

// ---- creation ----

void CIoViewStarry::BuildAxisTypes()
{
  m_aAxisTypes.RemoveAll();
  for (int i = 0; i < (int)std::size(kStarryAxisRows); ++i) {
    const T_StarryAxisRow& row = kStarryAxisRows[i];
    T_XYAxisType type;
    // The last row keeps a default-constructed type. The custom pair lives in m_CustomAxisType,
    // which starts below as a copy of row 0, columns 78 and 6, under its own name.
    if (i + 1 < (int)std::size(kStarryAxisRows)) {
      type.m_iXAxis = row.x;
      type.m_iYAxis = row.y;
      type.m_StrName = row.typeKey ? StarryCoreText(row.typeKey, row.typeName) : CString(row.typeName);
    }
    m_aAxisTypes.Add(type);
  }
  m_AxisType = m_aAxisTypes[0];
  m_CustomAxisType = m_AxisType;
  m_CustomAxisType.m_StrName = StarryCoreText(L"IoViewStarry_768_0", L"自定义");
}

void CIoViewStarry::CreateTabBars()
{
  for (CGuiTabWnd* bar : {&m_TabBlocks, &m_TabAxes}) {
    bar->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, bar == &m_TabBlocks ? KStarryBlockTabId : KStarryAxisTabId);
    bar->SetBackground(0, 0);
    bar->SetCallback(bar == &m_TabBlocks ? &m_RelayBlocks : &m_RelayAxes);
    bar->SetStyle(GUITAB_STYLE_TOP);
  }
  ReadCollectionIds();
  FilterCollectionIds(m_aCollectionIds);
  RebuildBlockTabs(L"IoViewStarry_729_0");
  for (int i = 0; i < (int)std::size(kStarryAxisRows); ++i) {
    const T_StarryAxisRow& row = kStarryAxisRows[i];
    // Row 2 gives the prefix "IoViewStarry_742_"; suffix 0 is the caption, 1 the tip and 2 the
    // long name, while AddTab takes them in the order caption, long name, tip.
    const CString number = CString::Formatted(L"IoViewStarry_%d_", 740 + i);
    m_TabAxes.AddTab(StarryCoreText(number + L"0", row.caption), StarryCoreText(number + L"2", row.longName),
                     StarryCoreText(number + L"1", row.tip));
  }
  m_TabAxes.SetCurtab(0, TRUE);
}

int CIoViewStarry::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  // View data assigned before creation is kept; otherwise the document's is taken, ahead of the
  // base class's OnCreate.
  if (!m_pViewData) SetViewData(GetDocumentViewData());
  if (CIoViewBase::OnCreate(lpCreateStruct) == -1) return -1;
  InitialIoViewFace(this);
  // The axis pair must be chosen before SetBlock, which recalculates the range.
  BuildAxisTypes();
  CreateTabBars();
  CreatePanel();
  SetBlock(T_BlockDesc(), TRUE);
  if (CBlockConfig* config = CBlockConfig::Instance()) {
    config->AddListener(this);
    m_bListening = true;
  }
  // Posted rather than called, so OnFirstData runs from the message loop after creation has
  // returned.
  PostMessage(UM_StarryFirstData, 0, 0);
  return 0;
}

void CIoViewStarry::OnDestroy()
{
  DropBuffers();
  CIoViewBase::OnDestroy();
}

LRESULT CIoViewStarry::OnFirstData(WPARAM, LPARAM)
{
  // Paints what is pending at once, before the requests begin.
  UpdateWindow();
  // GetStarXY refuses all stars until this is set, so it comes before the range calculation.
  m_bReady = TRUE;
  RecalcRange(TRUE);
  RestartRequests();
  SetTimer(KTimerIdStarryRefresh, KTimerPeriodStarryRefresh);
  return 1;
}

// ---- the view contract ----

CString CIoViewStarry::GetViewDisplayName()
{
  // The view has no record; its tab and page name are its row in the container's table of such views.
  if (const T_UnregisteredIoView* row = CIoViewManager::GetUnregisteredIoViewByXmlName(L"IoViewStarry"))
    return row->m_pszLongName;
  return CString();
}

void CIoViewStarry::SetChildFrameTitle()
{
  if (!GetSafeHwnd()) return;
  CMPIChildFrame* page = CMPIChildFrame::FindPageOf(this);
  if (!page) return;
  const CString name = GetViewDisplayName();
  // Without a row in the container's table the name is empty and the page keeps its present title.
  if (!name.IsEmpty()) page->SetChildFrameTitle(name, FALSE);
}

void CIoViewStarry::OnIoViewActive()
{
  SetFocus();
  CIoViewBase::OnIoViewActive();
  m_bActive = TRUE;
  UpdateFrameColor(TRUE);
  if (IIoViewMainFrame* frame = GetIoViewMainFrame()) frame->SetKeyboardWizardOwner(this, KKeyboardWizardModeView);
  Invalidate();
}

void CIoViewStarry::OnIoViewDeactive()
{
  CIoViewBase::OnIoViewDeactive();
  m_bActive = FALSE;
  // If another view has already taken the wizard over, its ownership must not be cleared.
  if (IIoViewMainFrame* frame = GetIoViewMainFrame())
    if (frame->GetKeyboardWizardOwner() == this) frame->SetKeyboardWizardOwner(nullptr, KKeyboardWizardModeView);
  Invalidate();
}

void CIoViewStarry::LockRedraw()
{
  // Locks do not nest: repeated calls have no further effect, and a single UnLockRedraw ends them
  // all.
  if (m_bLockRedraw) return;
  m_bLockRedraw = TRUE;
  for (CWnd* wnd : {(CWnd*)this, (CWnd*)&m_GridInfo, (CWnd*)&m_TabBlocks, (CWnd*)&m_TabAxes})
    if (wnd->GetSafeHwnd()) wnd->SendMessage(WM_SETREDRAW, FALSE, 0);
}

void CIoViewStarry::UnLockRedraw()
{
  if (!m_bLockRedraw) return;
  for (CWnd* wnd : {(CWnd*)this, (CWnd*)&m_GridInfo, (CWnd*)&m_TabBlocks, (CWnd*)&m_TabAxes})
    if (wnd->GetSafeHwnd()) wnd->SendMessage(WM_SETREDRAW, TRUE, 0);
  // Changes made while redrawing was off were not painted, so the view is invalidated after redraw
  // is back on.
  Invalidate();
  m_bLockRedraw = FALSE;
}

void CIoViewStarry::OnIoViewFontChanged()
{
  CIoViewBase::OnIoViewFontChanged();
  RefreshAll();
}

void CIoViewStarry::OnIoViewColorChanged()
{
  CIoViewBase::OnIoViewColorChanged();
  for (CGuiTabWnd* bar : {&m_TabBlocks, &m_TabAxes})
    if (bar->GetSafeHwnd()) bar->SetBackground(0, 0);
  // Set before RefreshAll, so that the refresh already finds the overlay marked as out of date.
  m_bOverlayStale = true;
  RefreshAll();
}

LRESULT CIoViewStarry::OnScreensChanged(WPARAM, LPARAM)
{
  // The buffers have the size of the screen they were made on: made again at the next paint.
  DropBuffers();
  Invalidate();
  return 0;
}
