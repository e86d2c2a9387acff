#include "common/UiNotifyCenter.h"

#include <algorithm>

IUiNotifyMsg::IUiNotifyMsg()
{
  CUiNotifyCenter::Instance()->AddListener(this);
}

IUiNotifyMsg::IUiNotifyMsg(const IUiNotifyMsg&)
{
  CUiNotifyCenter::Instance()->AddListener(this);
}

IUiNotifyMsg::~IUiNotifyMsg()
{
  CUiNotifyCenter::Instance()->RemoveListener(this);
}

CUiNotifyCenter* CUiNotifyCenter::Instance()
{
  static CUiNotifyCenter center;
  return &center;
}

bool CUiNotifyCenter::AddListener(IUiNotifyMsg* listener)
{
  if (!listener || IsListener(listener))
    return false;
  m_listeners.push_back(listener);
  return true;
}

void CUiNotifyCenter::RemoveListener(IUiNotifyMsg* listener)
{
  auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
  if (listener && it != m_listeners.end())
    m_listeners.erase(it);
}

bool CUiNotifyCenter::IsListener(IUiNotifyMsg* listener) const
{
  return listener && std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end();
}

int CUiNotifyCenter::NotifyLanguageChanged()
{
  for (IUiNotifyMsg* listener : m_listeners)
    listener->OnLanguageChanged();
  return 1;
}
