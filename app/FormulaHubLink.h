#pragma once
// CFormulaHubLink: the data hub as the formula library sees it: formula-change notices go to every view
// registered with the hub, formula hot keys to the hub's hot-key list. The application creates one over its
// hub and hands it to the library at start-up. It lives with the application because it knows both sides:
// the hub sits below the formula library (whose indicator records are the chart's) and must not include it.
// UI thread.

#include "hub/ViewData.h"
#include "ioview/formula/library/FormularLibHub.h"

class CFormulaHubLink : public IFormularLibHub
{
public:
  explicit CFormulaHubLink(CViewData& hub) : m_Hub(hub) {}

  void BroadcastFormulaChange(int code, const CString& name) override { m_Hub.BroadcastFormulaChange(code, name); }
  void RemoveHotKeysOfType(int type) override { m_Hub.m_HotKeyList.RemoveHotKeys(type); }
  void AddHotKey(const CHotKey& hotKey) override { m_Hub.m_HotKeyList.AddHotKey(hotKey); }

private:
  CViewData& m_Hub;
};
