#pragma once
// IStockSelectManager: what the feature bar's screening menus read and change of the screening manager:
// the type bits of the two screening kinds (0: the dynamic screening, 1: the strong-stock lists) and the
// kind that is current. CStockSelectTypes is the small keeper of that state the main frame holds until the
// screening views arrive: it applies the manager's rules and tells its listeners of every change.
//
// UI thread only.

#include <functional>
#include <utility>
#include <vector>

#include "platform/core/WinTypes.h"

class IStockSelectManager
{
public:
  virtual ~IStockSelectManager() = default;
  // The type bits of kind 0 and of kind 1.
  virtual int GetSelectType() = 0;
  virtual int GetSelectType2() = 0;
  // Kind 0: bits of 512 and above keep their low byte and gain 0x100. Listeners hear of a change, or of
  // every call with bForce. TRUE.
  virtual BOOL SetSelectType(int iBits, BOOL bWarn, BOOL bForce) = 0;
  // Kind 1, the same without the 512 rule.
  virtual BOOL SetSelectType2(int iBits, BOOL bWarn, BOOL bForce) = 0;
  // A kind other than 0 or 1 becomes 0; listeners hear of a change, or of every call with bForce.
  virtual void SetCurrentKind(int iKind, BOOL bWarn, BOOL bForce) = 0;
};

class CStockSelectTypes : public IStockSelectManager
{
public:
  // What changed: a kind's type bits (the kind) or the current kind (-1).
  using Listener = std::function<void(int iWhat)>;

  // Both kinds start with bits 1 (a zero set is not kept), kind 0 current.
  CStockSelectTypes() = default;

  int GetSelectType() override { return m_iBits[0]; }
  int GetSelectType2() override { return m_iBits[1]; }
  BOOL SetSelectType(int iBits, BOOL bWarn, BOOL bForce) override;
  BOOL SetSelectType2(int iBits, BOOL bWarn, BOOL bForce) override;
  void SetCurrentKind(int iKind, BOOL bWarn, BOOL bForce) override;
  int GetCurrentKind() const { return m_iKind; }

  // Listeners are told in the order they were added. The token removes the listener again; a listener
  // removed while a change is being told is not called after its removal.
  int AddListener(Listener fnListener);
  void RemoveListener(int iToken);
  int GetListenerCount() const { return (int)m_aListeners.size(); }

private:
  BOOL StoreBits(int iKind, int iBits, BOOL bForce);
  void Notify(int iWhat);

  int m_iBits[2] = {1, 1};
  int m_iKind = 0;
  int m_iNextToken = 1;
  std::vector<std::pair<int, Listener>> m_aListeners;  // token, listener
};
