#include "common/UiNotifyCenter.h"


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
  return m_listeners.Add(listener);
}

void CUiNotifyCenter::RemoveListener(IUiNotifyMsg* listener)
{
  m_listeners.Remove(listener);
}

bool CUiNotifyCenter::IsListener(IUiNotifyMsg* listener) const
{
  return m_listeners.Contains(listener);
}

int CUiNotifyCenter::NotifyLanguageChanged()
{
  for (IUiNotifyMsg* listener : m_listeners)
    listener->OnLanguageChanged();
  return 1;
}
