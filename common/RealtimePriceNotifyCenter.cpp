/*
 * Links price updates to the objects that show them through one process-wide list of raw listener
 * pointers. Updates go out to each listener without regard to its watch list, while watch queries
 * go the other way and ask the listeners. Neither the centre nor a listener owns what its list
 * points to.
 */
#include "common/RealtimePriceNotifyCenter.h"

#include <algorithm>

IRealtimePriceNotifyMsg::IRealtimePriceNotifyMsg()
{
  CRealtimePriceNotifyCenter::Instance()->AddListener(this);
}

IRealtimePriceNotifyMsg::IRealtimePriceNotifyMsg(const IRealtimePriceNotifyMsg& other)
    : m_aWatchMerchs(other.m_aWatchMerchs)
{
  CRealtimePriceNotifyCenter::Instance()->AddListener(this);
}

// Registration belongs to the object, not to its value: both sides are already listed, so just the
// watch list is copied.
IRealtimePriceNotifyMsg& IRealtimePriceNotifyMsg::operator=(const IRealtimePriceNotifyMsg& other)
{
  m_aWatchMerchs = other.m_aWatchMerchs;
  return *this;
}

IRealtimePriceNotifyMsg::~IRealtimePriceNotifyMsg()
{
  m_aWatchMerchs.RemoveAll();
  CRealtimePriceNotifyCenter::Instance()->RemoveListener(this);
}

// merchs must not be this object's own list, which is emptied before the loop reads it. Three
// entries with one null store two but return 3.
INT_PTR IRealtimePriceNotifyMsg::SetWatchMerchs(const CArray<CMerch*, CMerch*>& merchs)
{
  m_aWatchMerchs.RemoveAll();
  for (CMerch* merch : merchs) {
    if (merch)
      m_aWatchMerchs.Add(merch);
  }
  return merchs.GetSize();
}

INT_PTR IRealtimePriceNotifyMsg::GetWatchMerchs(CArray<CMerch*, CMerch*>& out) const
{
  out.RemoveAll();
  for (CMerch* merch : m_aWatchMerchs) {
    if (merch)
      out.Add(merch);
  }
  return m_aWatchMerchs.GetSize();
}

bool IRealtimePriceNotifyMsg::IsWatchMerch(const CMerch* merch) const
{
  return merch && std::find(m_aWatchMerchs.begin(), m_aWatchMerchs.end(), merch) != m_aWatchMerchs.end();
}

CRealtimePriceNotifyCenter* CRealtimePriceNotifyCenter::Instance()
{
  // Built inside the first listener's constructor, so it is destroyed after any listener with
  // static lifetime, whose destructor still needs it.
  static CRealtimePriceNotifyCenter center;
  return &center;
}

bool CRealtimePriceNotifyCenter::AddListener(IRealtimePriceNotifyMsg* listener)
{
  return m_listeners.Add(listener);
}

void CRealtimePriceNotifyCenter::RemoveListener(IRealtimePriceNotifyMsg* listener)
{
  m_listeners.Remove(listener);
}

bool CRealtimePriceNotifyCenter::IsListener(IRealtimePriceNotifyMsg* listener) const
{
  return m_listeners.Contains(listener);
}

int CRealtimePriceNotifyCenter::NotifyRealtimePrice(CMerch* merch)
{
  if (merch) {
    for (IRealtimePriceNotifyMsg* listener : m_listeners)
      listener->OnRealtimePrice(merch);
  }
  return 1;
}

bool CRealtimePriceNotifyCenter::IsMerchWatched(const CMerch* merch) const
{
  for (IRealtimePriceNotifyMsg* listener : m_listeners) {
    if (listener->IsWatchMerch(merch))
      return true;
  }
  return false;
}

void CRealtimePriceNotifyCenter::GetWatchMerchs(IRealtimePriceNotifyMsg* listener, CArray<CMerch*, CMerch*>& out) const
{
  out.RemoveAll();
  // Membership is tested before the pointer is used, so one that has left the list is not
  // dereferenced.
  if (IsListener(listener))
    listener->GetWatchMerchs(out);
}
