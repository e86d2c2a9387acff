/*
 * Keeps the screening mode and the two bit sets, and tells registered listeners when one of them
 * changes. Each setter normalises where needed, compares, stores and then notifies, so a listener
 * reading the manager inside its callback finds the new value. Manager and listener point at each
 * other without owning, and whichever is destroyed first clears the link on the other side.
 */
#include "features/screening/StockSelectManager.h"

#include "ioview/IoViewMainFrame.h"

namespace {

struct T_SelectCommandBit
{
  UINT nCommand;
  UINT uiBit;
};

// The feature menu's screening commands and their select-type bits.
constexpr T_SelectCommandBit kSelectCommandBits[] = {
    {35125, 8},    // 机构拉抬
    {35126, 16},   // 洗盘结束
    {35127, 32},   // 追击涨停
    {35128, 64},   // 逆势强龙
    {35129, 128},  // 超跌反弹
};

}  // namespace

// ---------------------------------------------------------------- listener

CStockSelectTypeChanged::CStockSelectTypeChanged()
{
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  // The process's manager is used only when there is no frame; a frame that returns null leaves
  // the listener unregistered.
  m_pManager = frame ? frame->GetStockSelectManager() : &CStockSelectManager::Instance();
  if (m_pManager) m_pManager->AddListener(this);
}

CStockSelectTypeChanged::CStockSelectTypeChanged(CStockSelectManager* pManager) : m_pManager(pManager)
{
  if (m_pManager) m_pManager->AddListener(this);
}

CStockSelectTypeChanged::~CStockSelectTypeChanged()
{
  if (m_pManager) m_pManager->RemoveListener(this);
}

// ---------------------------------------------------------------- manager

CStockSelectManager& CStockSelectManager::Instance()
{
  static CStockSelectManager manager;
  manager.ApplyDefaultsOnce();
  return manager;
}

CStockSelectManager::~CStockSelectManager()
{
  // A listener that outlives the manager (at program exit) must not call back into it.
  for (INT_PTR i = 0; i < m_aListeners.GetSize(); ++i)
    if (m_aListeners[i]) m_aListeners[i]->m_pManager = nullptr;
}

void CStockSelectManager::ApplyDefaultsOnce()
{
  // A set that is already nonzero leaves its flag down, so a later call that finds it 0 still
  // applies the default.
  if (!m_bSortDefaulted && m_uiSortType == 0) {
    m_bSortDefaulted = true;
    SetSortType(1, FALSE);
  }
  if (!m_bSelectDefaulted && m_uiSelectType == 0) {
    m_bSelectDefaulted = true;
    SetSelectType(1u, FALSE);
  }
}

BOOL CStockSelectManager::SetSelectType(UINT uiBits, BOOL bForce)
{
  // Folded before the comparison: 700 (0x2BC) becomes 0x1BC, which is 444, and 512 arriving while
  // 256 is stored counts as no change.
  if (uiBits >= 512) uiBits = (uiBits & 0xFF) | 0x100;
  const bool changed = uiBits != m_uiSelectType;
  m_uiSelectType = uiBits;
  if (changed || bForce) NotifyTypeChanged();
  return TRUE;
}

BOOL CStockSelectManager::SetSortType(UINT uiBits, BOOL bForce)
{
  const bool changed = uiBits != m_uiSortType;
  m_uiSortType = uiBits;
  if (changed || bForce) NotifyTypeChanged();
  return TRUE;
}

void CStockSelectManager::SetSelectMode(int iMode, BOOL bForce)
{
  // Corrected before the comparison, so mode 7 arriving in mode 0 sends no notice unless forced.
  if (iMode != 0 && iMode != 1) iMode = 0;
  const bool changed = iMode != m_iSelectMode;
  m_iSelectMode = iMode;
  if (changed || bForce) NotifyTypeChanged();
}

BOOL CStockSelectManager::GetSelectTypeOfCommand(UINT nCommand, UINT& uiBit)
{
  for (const T_SelectCommandBit& entry : kSelectCommandBits)
    if (entry.nCommand == nCommand) {
      uiBit = entry.uiBit;
      return TRUE;
    }
  return FALSE;
}

void CStockSelectManager::AddListener(CStockSelectTypeChanged* pListener)
{
  if (!pListener) return;
  for (INT_PTR i = 0; i < m_aListeners.GetSize(); ++i)
    if (m_aListeners[i] == pListener) return;
  // A listener belongs to one manager, which it leaves when it goes.
  if (pListener->m_pManager && pListener->m_pManager != this) pListener->m_pManager->RemoveListener(pListener);
  // Must follow the removal above, which sets this pointer to null.
  pListener->m_pManager = this;
  m_aListeners.Add(pListener);
}

void CStockSelectManager::RemoveListener(CStockSelectTypeChanged* pListener)
{
  if (!pListener) return;
  for (INT_PTR i = 0; i < m_aListeners.GetSize(); ++i)
    if (m_aListeners[i] == pListener) {
      m_aListeners.RemoveAt(i);
      if (pListener->m_pManager == this) pListener->m_pManager = nullptr;
      return;
    }
}

void CStockSelectManager::NotifyTypeChanged()
{
  // A listener added during the notice is appended and so still reached in this round.
  for (INT_PTR i = 0; i < m_aListeners.GetSize(); ++i)
    if (CStockSelectTypeChanged* listener = m_aListeners[i]) listener->OnSelectTypeChanged();
}

// The cast and the two arguments pick the UINT overload. A negative value turns into a large
// unsigned one and is folded there: -1 ends as 511.
BOOL CStockSelectManager::SetSelectType(int iBits, BOOL, BOOL bForce) { return SetSelectType((UINT)iBits, bForce); }

BOOL CStockSelectManager::SetSelectType2(int iBits, BOOL, BOOL bForce) { return SetSortType((UINT)iBits, bForce); }

void CStockSelectManager::SetCurrentKind(int iKind, BOOL, BOOL bForce) { SetSelectMode(iKind, bForce); }
