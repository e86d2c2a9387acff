/*
 * Turns lists of merchandise into request pairs and hands plug-in answers to the handlers of the
 * derived views. BuildTickExRequests prepares a pair and SendTickExRequests sends it; StoreTickEx
 * puts answered records into the cache that GetTickEx reads and that the next build can consult to
 * leave out merchandise already known. The remaining code sets up grids and their fonts, lists the
 * markets to attend and locks redrawing over child windows.
 */
#include "ioview/tradeflow/IoViewBigOrderBase.h"

#include <algorithm>

#include "common/Language.h"
#include "controls/grid/GridCellNormalSys.h"
#include "controls/grid/GridCtrlNormalSys.h"
#include "features/blocks/BlockConfig.h"
#include "features/userdata/MerchMarkManager.h"
#include "hub/ViewData.h"
#include "ioview/IoViewMainFrame.h"
#include "model/Merch.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/DC.h"

CIoViewBigOrderBase::CIoViewBigOrderBase() = default;

CIoViewBigOrderBase::~CIoViewBigOrderBase()
{
  // A frame still naming this view as the keyboard wizard's owner would be left with a pointer to
  // a destroyed window, so ownership goes to the main frame.
  if (IIoViewMainFrame* frame = GetIoViewMainFrame())
    if (frame->GetKeyboardWizardOwner() == this) frame->SetKeyboardWizardOwner(frame->GetMainFrameWnd(), 6);
}

CIoViewBigOrderBase::T_TickExRequests CIoViewBigOrderBase::BuildTickExRequests(const std::vector<CMerch*>& aMerchs,
                                                                               bool bSkipCached) const
{
  T_TickExRequests out;
  for (CMerch* merch : aMerchs) {
    if (!merch) continue;
    // The counter rises for each non-null entry, so leading nulls do not use up the first place.
    // The first merchandise is asked for even when cached: with A, B and C, A and B cached and
    // bSkipCached set, the tick request names A and C, the push request A, B and C.
    if (out.m_iMerchCount++ == 0) {
      out.m_ReqTickEx.m_iMarketId = merch->m_iMarketId;
      out.m_ReqTickEx.m_StrCode = merch->m_StrCode;
      out.m_ReqPush.m_iMarketId = merch->m_iMarketId;
      out.m_ReqPush.m_StrCode = merch->m_StrCode;
      out.m_ReqPush.m_sPushKind = KBigOrderPushKind;
      continue;
    }
    T_ReqPushMerchData push;
    push.m_iMarketId = merch->m_iMarketId;
    push.m_StrCode = merch->m_StrCode;
    push.m_sPushKind = KBigOrderPushKind;
    out.m_ReqPush.m_aPushMerchs.Add(push);
    // Checked after the push entry is added, as a cached record still depends on pushes to stay
    // current.
    if (bSkipCached && m_mapTickEx.count(merch)) continue;
    CMerchKey key;
    key.m_iMarketId = merch->m_iMarketId;
    key.m_StrCode = merch->m_StrCode;
    out.m_ReqTickEx.m_aMerchMore.Add(key);
  }
  return out;
}

bool CIoViewBigOrderBase::SendTickExRequests(T_TickExRequests& requests)
{
  // The code is filled by the first merchandise taken, so an empty one means the list held none.
  if (requests.m_ReqPush.m_StrCode.IsEmpty()) return false;
  DoRequestViewData(requests.m_ReqTickEx);
  DoRequestViewData(requests.m_ReqPush);
  return true;
}

const T_TickEx& CIoViewBigOrderBase::GetTickEx(CMerch* pMerch) const
{
  // Static, as the reference returned for a miss has to outlive the call.
  static const T_TickEx kNone;
  const auto it = m_mapTickEx.find(pMerch);
  return it == m_mapTickEx.end() ? kNone : it->second;
}

std::vector<CMerch*> CIoViewBigOrderBase::StoreTickEx(const CMmiRespTickEx& answer, const std::set<CMerch*>* pFilter)
{
  std::vector<CMerch*> kept;
  if (answer.m_aTickEx.GetSize() == 0 || !m_pViewData) return kept;
  for (int i = 0; i < answer.m_aTickEx.GetSize(); ++i) {
    const T_TickEx& record = answer.m_aTickEx[i];
    CMerch* merch = nullptr;
    if (!m_pViewData->m_MerchManager.FindMerch(record.m_StrCode, record.m_iMarketId, merch) || !merch) continue;
    if (pFilter && !pFilter->count(merch)) continue;
    // A merchandise listed twice in one answer keeps the later record and appears twice in the
    // result.
    m_mapTickEx[merch] = record;
    kept.push_back(merch);
  }
  return kept;
}

CBlockLikeMarket* CIoViewBigOrderBase::FindBigOrderBlock(int iBlockId)
{
  CBlockConfig* config = CBlockConfig::Peek();
  if (!config) return nullptr;
  return config->FindBlock(iBlockId);
}

std::vector<CMerch*> CIoViewBigOrderBase::KeysToMerchs(const CArray<CMerchKey>& aKeys) const
{
  std::vector<CMerch*> out;
  if (!m_pViewData) return out;
  out.reserve((size_t)aKeys.GetSize());
  for (int i = 0; i < aKeys.GetSize(); ++i) {
    CMerch* merch = nullptr;
    // Unknown keys are dropped, so positions in the result need not match those in aKeys.
    if (m_pViewData->m_MerchManager.FindMerch(aKeys[i].m_StrCode, aKeys[i].m_iMarketId, merch) && merch)
      out.push_back(merch);
  }
  return out;
}

void CIoViewBigOrderBase::OpenMerch(CMerch* pMerch)
{
  if (!pMerch) return;
  if (IIoViewMainFrame* frame = GetIoViewMainFrame()) frame->ChangeViewMerch(pMerch, this);
}

BOOL CIoViewBigOrderBase::CreateVirtualGrid(CGridCtrlNormalSys& grid, UINT nId, int iDefaultWidth)
{
  if (!grid.Create(CRect(0, 0, 0, 0), this, nId, WS_CHILD | WS_VISIBLE | WS_TABSTOP)) return FALSE;
  grid.SetDefaultCellType(RUNTIME_CLASS(CGridCellNormalSys));
  grid.SetDefCellWidth(iDefaultWidth);
  grid.SetVirtualMode(TRUE);
  grid.SetChangedCellTimer(0);
  grid.SetTextColor(CLR_DEFAULT);
  grid.SetFixedTextColor(CLR_DEFAULT);
  grid.SetTextBkColor(CLR_DEFAULT);
  grid.SetFixedBkColor(CLR_DEFAULT);
  grid.SetGridBkColor(CLR_DEFAULT);
  return TRUE;
}

void CIoViewBigOrderBase::ApplyGridFont(CGridCtrl& grid)
{
  if (!grid.GetSafeHwnd()) return;
  for (BOOL fixedRow : {FALSE, TRUE})
    for (BOOL fixedCol : {FALSE, TRUE}) grid.GetDefaultCell(fixedRow, fixedCol)->SetFont(GetIoViewFont(0));
}

bool CIoViewBigOrderBase::FillNameMark(CMerch* pMerch, T_CellMark& mark) const
{
  CMerchMarkManager* marks = CMerchMarkManager::Peek();
  T_MarkData data;
  return pMerch && marks && marks->GetMark(pMerch, data) && MarkToCellMark(data, mark);
}

int CIoViewBigOrderBase::SampleColumnWidth(const wchar_t* pszKey)
{
  int width = 0;
  if (GetSafeHwnd()) {
    CClientDC dc(this);
    CFont* old = dc.SelectObject(GetIoViewFontObject(0));
    width = (int)dc.GetTextExtent(GetLanguageText(pszKey, L"测试高宽")).cx;
    dc.SelectObject(old);
  }
  // Cut to whole pixels: 90 gives 103.5 and so 103, 50 gives 57 and so 70. Without a window the
  // width is 0 and the result 70.
  return std::max(70, (int)(width * 1.15));
}

void CIoViewBigOrderBase::OnVDataPluginPushUpdate(const CMmiCommBase* pAnswer)
{
  if (!pAnswer || pAnswer->m_eCommType != ECTRespPlugIn) return;
  const auto* plugIn = dynamic_cast<const CMmiCommBasePlugIn*>(pAnswer);
  if (!plugIn) return;
  // The type tag picks the handler and the cast confirms the class; an answer where the two
  // disagree is dropped. Replies and pushes of tick records share one handler.
  switch (plugIn->m_ePlugInType) {
    case EPTRespMerchSort:
      if (const auto* sort = dynamic_cast<const CMmiRespMerchSort*>(pAnswer)) OnMerchSortAnswer(*sort);
      return;
    case EPTRespTickEx:
    case EPTPushTickEx:
      if (const auto* ticks = dynamic_cast<const CMmiRespTickEx*>(pAnswer)) OnTickExAnswer(*ticks);
      return;
    default: return;
  }
}

void CIoViewBigOrderBase::GetAttendMarketDataArray(CArray<T_AttendMarketData, const T_AttendMarketData&>& aAttends)
{
  // Emptied first, so a missing block or another block type leaves nothing to attend.
  aAttends.RemoveAll();
  CBlockLikeMarket* block = FindBigOrderBlock(GetBigOrderBlockId());
  if (!block) return;
  const int type = block->GetType();
  if (type != 0 && type != 1 && type != 10000 && type != 10001) return;
  // A set, because several merchandise can share a market and each market is to be listed once.
  std::set<int> markets;
  for (int i = 0; i < block->m_blockInfo.m_aSubMerchs.GetSize(); ++i)
    if (CMerch* merch = block->m_blockInfo.m_aSubMerchs[i]) markets.insert(merch->m_iMarketId);
  for (int market : markets) {
    T_AttendMarketData attend;
    attend.m_iMarketId = market;
    attend.m_iDataTypes = 1;
    aAttends.Add(attend);
  }
}

void CIoViewBigOrderBase::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
  if (pMerch != m_pMerchXml) SetMerchXml(iMarketId, StrMerchCode, pMerch);
}

void CIoViewBigOrderBase::SetRedrawLocked(bool bLock, const std::vector<CWnd*>& aChildren)
{
  LockChildRedraw(*this, bLock, aChildren);
}

void LockChildRedraw(CIoViewBase& view, bool bLock, const std::vector<CWnd*>& aChildren)
{
  // Locks do not nest: a second lock does nothing and the first unlock ends it.
  if ((view.IsRedrawLocked() != FALSE) == bLock) return;
  if (view.GetSafeHwnd() && view.IsWindowVisible()) {
    view.SendMessage(WM_SETREDRAW, bLock ? FALSE : TRUE, 0);
    if (!bLock) view.Invalidate();
    for (CWnd* child : aChildren) {
      if (!child || !child->GetSafeHwnd() || !child->IsWindowVisible()) continue;
      auto* inner = dynamic_cast<CIoViewBase*>(child);
      if (bLock && inner) inner->LockRedraw();
      child->SendMessage(WM_SETREDRAW, bLock ? FALSE : TRUE, 0);
      if (!bLock && inner) inner->UnLockRedraw();
    }
  }
  view.SetRedrawLockedFlag(bLock);
}
