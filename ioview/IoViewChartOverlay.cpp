// Overlay merchandise of the chart views: the attend list entries, the records removed with their curves, the
// automatic overlay of the market index and the deferred refresh of the overlays after the main data changed.

#include "common/Language.h"
#include "ioview/IoViewChart.h"
#include "platform/gui/MessageBox.h"

namespace {

// Counted from the last call of ScheduleCmpMerchRefresh, which restarts the timer each time, so a
// burst of calls ends in one timer period.
constexpr UINT KCmpRefreshMs = 50;

}  // namespace

bool CIoViewChart::OnVDataAddCompareMerch(CMerch* pMerch)
{
  if (!pMerch || FindAttendIndex(pMerch) >= 0) return false;
  AddAttendMerch(CSmartAttendMerch(pMerch, m_iAttendDataKinds));
  return true;
}

// The attend entry and the loaded record are looked up separately, so either is removed even if
// the other is absent.
void CIoViewChart::OnVDataRemoveCompareMerch(CMerch* pMerch)
{
  if (!pMerch) return;
  const int attend = FindAttendIndex(pMerch);
  if (attend >= 0) {
    CSmartAttendMerchArray attends = GetSmartAttendMerchs();
    attends.RemoveAt(attend);
    SetAttendMerchs(attends);
  }
  for (INT_PTR i = 0; i < m_aMerchDatas.GetSize(); i++)
    if (!m_aMerchDatas[i]->bMainMerch && m_aMerchDatas[i]->m_pMerchNode == pMerch) {
      // Deleting shifts the later records, so the loop ends here, with at most one record removed
      // per call.
      DeleteMerchData((int)i);
      SetRedrawFlags(KRedrawAll);
      Invalidate(FALSE);
      return;
    }
}

void CIoViewChart::OnVDataClearCompareMerchs()
{
  CSmartAttendMerchArray attends;
  // Without main merchandise the list is set empty.
  if (m_pMerchXml) attends.Add(CSmartAttendMerch(m_pMerchXml, m_iAttendDataKinds));
  SetAttendMerchs(attends);
  for (INT_PTR i = 0; i < m_aMerchDatas.GetSize();) {
    if (m_aMerchDatas[i]->bMainMerch) {
      i++;
      continue;
    }
    // i stays put because the next record moves into this slot: with the main record at 0 and
    // overlays at 1 and 2, both are deleted at i = 1.
    DeleteMerchData((int)i);
    SetRedrawFlags(KRedrawAll);
    Invalidate(FALSE);
  }
}

// FALSE means only that the user declined to switch off; a request for the state already set
// returns TRUE, as does switching on when no index could be overlaid.
BOOL CIoViewChart::SetAutoCmpExp(BOOL bOn, BOOL bAsk)
{
  if (bOn && !m_bAutoCmpExp) {
    m_bAutoCmpExp = 1;
    if (m_aMerchDatas.GetSize() > 1) ClearCmpMerchs();
    CMerch* pIndex = GetIndexMerch(m_pMerchXml);
    // An index shown as the main merchandise is not laid over itself.
    if (pIndex && pIndex != m_pMerchXml && AddCmpMerch(pIndex, false, true) && m_pRegionMain) {
      SetRedrawFlags(KRedrawAll);
      Invalidate(FALSE);
    }
    return TRUE;
  }
  if (!bOn && m_bAutoCmpExp) {
    if (bAsk &&
        ::MessageBox(GetSafeHwnd(), GetLanguageText(L"IoViewChart_5120_0", L"是否取消自动叠加大盘？"),
                     GetLanguageText(L"IoViewChart_5120_1", L"提示"), MB_YESNO | MB_ICONQUESTION) != IDYES)
      return FALSE;
    m_bAutoCmpExp = 0;
    ClearCmpMerchs();
    return TRUE;
  }
  return TRUE;
}

void CIoViewChart::ScheduleCmpMerchRefresh()
{
  CollectPendingCmpMerchs();
  if (!m_aPendingCmpMerchs.IsEmpty()) {
    KillTimer(KTimerIdChartCmpUpdate);
    SetTimer(KTimerIdChartCmpUpdate, KCmpRefreshMs);
  }
}

void CIoViewChart::RefreshCmpMerchs(BOOL bRedraw)
{
  CollectPendingCmpMerchs();
  if (!m_aPendingCmpMerchs.IsEmpty()) FlushPendingCmpMerchs(bRedraw);
}

void CIoViewChart::CollectPendingCmpMerchs()
{
  m_aPendingCmpMerchs.RemoveAll();
  for (INT_PTR i = 0; i < m_aMerchDatas.GetSize(); i++)
    if (!m_aMerchDatas[i]->bMainMerch) m_aPendingCmpMerchs.Add(m_aMerchDatas[i]->m_pMerchNode);
}

void CIoViewChart::FlushPendingCmpMerchs(BOOL bRedraw)
{
  CArray<CMerch*, CMerch*> pending;
  // The loop walks a copy, so changes to the member list during the updates cannot disturb its
  // positions.
  pending.Copy(m_aPendingCmpMerchs);
  for (INT_PTR i = 0; i < pending.GetSize(); i++) OnVDataMerchKLineUpdate(pending[i]);
  m_aPendingCmpMerchs.RemoveAll();
  if (!pending.IsEmpty() && m_pRegionMain) {
    SetRedrawFlags(KRedrawAll);
    // RDW_UPDATENOW paints before the call returns, whereas Invalidate waits for the next paint
    // message.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  }
}

int CIoViewChart::RemovePendingCmpMerch(CMerch* pMerch)
{
  int dropped = 0;
  // Running backwards keeps the unvisited positions valid: dropping B from A, B, B removes 2, then
  // 1, and returns 2.
  for (INT_PTR i = m_aPendingCmpMerchs.GetSize() - 1; i >= 0; i--)
    if (m_aPendingCmpMerchs[i] == pMerch) {
      m_aPendingCmpMerchs.RemoveAt(i);
      dropped++;
    }
  return dropped;
}
