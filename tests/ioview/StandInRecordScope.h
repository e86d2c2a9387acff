#pragma once
// Every record of the view registry has its real view now; tests of the registry's and the base's own behaviour
// still want a view that does nothing of its own. This scope points records at their stand-in classes for a test's
// duration and restores the real classes afterwards.

#include <initializer_list>
#include <utility>
#include <vector>

#include "ioview/IoViewManager.h"
#include "tests/ioview/IoViewStandIn.h"

class CStandInRecordScope
{
public:
  explicit CStandInRecordScope(std::initializer_list<int> records)
  {
    for (int index : records) {
      T_IoViewObject* record = CIoViewManager::GetIoViewObjectByIndex(index);
      m_saved.emplace_back(record, record->m_pIoViewClass);
      record->m_pIoViewClass = GetIoViewStandInClass(index);
    }
  }
  ~CStandInRecordScope()
  {
    for (auto& [record, cls] : m_saved) record->m_pIoViewClass = cls;
  }
  CStandInRecordScope(const CStandInRecordScope&) = delete;
  CStandInRecordScope& operator=(const CStandInRecordScope&) = delete;

private:
  std::vector<std::pair<T_IoViewObject*, CRuntimeClass*>> m_saved;
};
