#pragma once
// CStockSelectManager: the process's holder of what the screening result report shows: the current mode (0
// screening types, the stock pools; 1 sort types, the ranked lists) and each mode's type bits. The feature
// bar's 条件选股 menus (264, 267) and the frame's screening tools (35125-35140) change it, the screening
// result reports read it and hear of every change as CStockSelectTypeChanged listeners. It only stores and
// tells; what a bit asks of the servers is the report's business.
//
// The bar reaches it through IStockSelectManager: GetSelectType2 and SetSelectType2 are the sort types,
// SetCurrentKind the mode; the bar's warning flag has no effect here.
//
// UI thread only.

#include "controls/toolbar/FeatureBarHost.h"
#include "platform/core/Array.h"
#include "platform/core/WinTypes.h"

class CStockSelectManager;

// A listener of the manager: registered from its construction to its destruction.
class CStockSelectTypeChanged
{
public:
  // Registers with the manager the registered frame hands out (the process's one when there is no frame).
  CStockSelectTypeChanged();
  explicit CStockSelectTypeChanged(CStockSelectManager* pManager);
  virtual ~CStockSelectTypeChanged();
  CStockSelectTypeChanged(const CStockSelectTypeChanged&) = delete;
  CStockSelectTypeChanged& operator=(const CStockSelectTypeChanged&) = delete;

  // The mode or a bit set changed, or a caller forced the notice.
  virtual void OnSelectTypeChanged() = 0;

  // The manager listened to; null once it has been removed from it or the manager is gone.
  CStockSelectManager* GetStockSelectManager() const { return m_pManager; }

private:
  friend class CStockSelectManager;
  CStockSelectManager* m_pManager = nullptr;  // not owned
};

class CStockSelectManager : public IStockSelectManager
{
public:
  // The process's manager, with the defaults applied (see ApplyDefaultsOnce).
  static CStockSelectManager& Instance();

  // Both bit sets 0, mode 0: the program uses Instance; a test may keep one of its own.
  CStockSelectManager() = default;
  ~CStockSelectManager() override;
  CStockSelectManager(const CStockSelectManager&) = delete;
  CStockSelectManager& operator=(const CStockSelectManager&) = delete;

  // Sort types, then select types: a set found 0 becomes 1 (not forced). Each default at most once per
  // manager, so clearing a set later does not bring it back.
  void ApplyDefaultsOnce();

  UINT GetSelectTypeBits() const { return m_uiSelectType; }
  // A value of 512 or more keeps its low 8 bits and gains bit 8. Listeners hear of a change, or of every
  // call with bForce. TRUE.
  BOOL SetSelectType(UINT uiBits, BOOL bForce);
  UINT GetSortType() const { return m_uiSortType; }
  // Stored as given; listeners as above. TRUE.
  BOOL SetSortType(UINT uiBits, BOOL bForce);
  int GetSelectMode() const { return m_iSelectMode; }
  // A mode other than 0 or 1 becomes 0; listeners as above.
  void SetSelectMode(int iMode, BOOL bForce);

  // The select-type bit of the feature menu's screening commands 35125-35129 (8, 16, 32, 64, 128): TRUE
  // and the bit, or FALSE with uiBit untouched.
  static BOOL GetSelectTypeOfCommand(UINT nCommand, UINT& uiBit);

  // Null and a listener present are ignored; otherwise appended (a listener of another manager leaves that
  // one first).
  void AddListener(CStockSelectTypeChanged* pListener);
  // Its first occurrence, and the listener forgets the manager; null and absent listeners are ignored.
  void RemoveListener(CStockSelectTypeChanged* pListener);
  int GetListenerCount() const { return (int)m_aListeners.GetSize(); }
  // Every listener in order; the count is read again after each call, so one that leaves during a notice
  // shifts the rest.
  void NotifyTypeChanged();

  // ---- IStockSelectManager (the feature bar) ----
  int GetSelectType() override { return (int)m_uiSelectType; }
  int GetSelectType2() override { return (int)m_uiSortType; }
  BOOL SetSelectType(int iBits, BOOL bWarn, BOOL bForce) override;
  BOOL SetSelectType2(int iBits, BOOL bWarn, BOOL bForce) override;
  void SetCurrentKind(int iKind, BOOL bWarn, BOOL bForce) override;

private:
  UINT m_uiSelectType = 0;
  UINT m_uiSortType = 0;
  int m_iSelectMode = 0;
  bool m_bSortDefaulted = false;
  bool m_bSelectDefaulted = false;
  CArray<CStockSelectTypeChanged*, CStockSelectTypeChanged*> m_aListeners;  // not owned
};
