#pragma once
// The real-time price notification centre: tells every object that mixes in IRealtimePriceNotifyMsg (the
// profit-and-loss dialogs and tables) about each new real-time price, and lets the data hub ask which
// merchandise they watch, so that their prices are requested and kept coming. An object registers itself in its
// constructor and leaves in its destructor. UI thread only; no lock. A listener must not create or destroy
// another listener from inside a notification.

#include "common/ListenerList.h"

#include "platform/core/Array.h"

class CMerch;

class IRealtimePriceNotifyMsg
{
public:
  IRealtimePriceNotifyMsg();
  IRealtimePriceNotifyMsg(const IRealtimePriceNotifyMsg&);
  IRealtimePriceNotifyMsg& operator=(const IRealtimePriceNotifyMsg& other);
  virtual ~IRealtimePriceNotifyMsg();

  // The merchandise whose real-time price has just been updated (whether or not this object watches it).
  virtual void OnRealtimePrice(CMerch* merch) = 0;

  // The watch list becomes the non-null entries of merchs, in order; returns the array's size (nulls included).
  INT_PTR SetWatchMerchs(const CArray<CMerch*, CMerch*>& merchs);
  // Empties out and appends the watched merchandise; returns the watch list's size.
  INT_PTR GetWatchMerchs(CArray<CMerch*, CMerch*>& out) const;
  bool IsWatchMerch(const CMerch* merch) const;

protected:
  CArray<CMerch*, CMerch*> m_aWatchMerchs;  // not owned
};

class CRealtimePriceNotifyCenter
{
public:
  virtual ~CRealtimePriceNotifyCenter() = default;

  static CRealtimePriceNotifyCenter* Instance();

  bool AddListener(IRealtimePriceNotifyMsg* listener);
  void RemoveListener(IRealtimePriceNotifyMsg* listener);
  bool IsListener(IRealtimePriceNotifyMsg* listener) const;
  // For a non-null merchandise, calls OnRealtimePrice on every listener, first registered first; returns 1.
  int NotifyRealtimePrice(CMerch* merch);
  // True when any listener watches the merchandise.
  bool IsMerchWatched(const CMerch* merch) const;
  // The listener's watch list when it is listed; else out is left empty.
  void GetWatchMerchs(IRealtimePriceNotifyMsg* listener, CArray<CMerch*, CMerch*>& out) const;

private:
  CListenerList<IRealtimePriceNotifyMsg> m_listeners;
};
