#pragma once
// The user-interface notification centre: tells every window object that mixes in IUiNotifyMsg that the
// interface language has changed, so that it re-texts itself. An object registers itself in its constructor and
// leaves in its destructor. UI thread only; no lock. A listener must not create or destroy another listener
// from inside a notification.

#include "common/ListenerList.h"

class IUiNotifyMsg
{
public:
  IUiNotifyMsg();
  IUiNotifyMsg(const IUiNotifyMsg&);
  IUiNotifyMsg& operator=(const IUiNotifyMsg&) { return *this; }
  virtual ~IUiNotifyMsg();

  // The return value is not read.
  virtual bool OnLanguageChanged() = 0;
};

class CUiNotifyCenter
{
public:
  virtual ~CUiNotifyCenter() = default;

  static CUiNotifyCenter* Instance();

  // False for null or a listener already listed.
  bool AddListener(IUiNotifyMsg* listener);
  void RemoveListener(IUiNotifyMsg* listener);
  bool IsListener(IUiNotifyMsg* listener) const;
  // Calls OnLanguageChanged on every listener, first registered first; returns 1.
  int NotifyLanguageChanged();

private:
  CListenerList<IUiNotifyMsg> m_listeners;
};
