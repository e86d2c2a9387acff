#pragma once
// What the report tests share: where rendered pictures go, and column schemes made of column ids.

#include <initializer_list>
#include <string>

#include "ioview/report/ReportScheme.h"

namespace reporttest {

// build/test-png/<name>: next to the build's outputs, kept for a developer to open.
std::string PngPath(const std::string& name);

// A scheme of the report type and name whose columns are the ids in order, each of the width given, the first
// two fixed.
inline T_HeadInfoGroup MakeScheme(int type, const wchar_t* name, std::initializer_list<int> ids, int width)
{
  T_HeadInfoGroup group;
  group.m_iType = type;
  group.m_StrName = name;
  group.m_iFixCol = 2;
  for (int id : ids) {
    T_HeadInfo column;
    column.InitFromHeader(id);
    column.m_iHeadWidth = width;
    group.m_aHeadInfos.Add(column);
  }
  return group;
}

}  // namespace reporttest
