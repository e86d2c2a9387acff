#pragma once
// What the report tests share: where rendered pictures go, and column schemes made of column ids.

#include <initializer_list>
#include <string>

#include "hub/ViewData.h"
#include "ioview/IoViewBase.h"
#include "ioview/SysFace.h"
#include "ioview/report/ReportScheme.h"

namespace reporttest {

// build/test-png/<name>: next to the build's outputs, kept for a developer to open.
std::string PngPath(const std::string& name);

// The merchandise of the hub's model with the market and code, or null.
inline CMerch* FindMerch(CViewData& hub, int market, const CString& code)
{
  CMerch* merch = nullptr;
  hub.m_MerchManager.FindMerch(code, market, merch);
  return merch;
}

// A dark face of distinct colours for a board view (the store has no palettes loaded in these tests): black
// background, light text, red rises, green falls.
inline void SetDarkTestFace(CIoViewBase& view)
{
  for (int key = 0; key < ESCCount; ++key) view.SetIoViewColor(key, RGB(120 + key, 200 - key, 90 + 2 * key));
  view.SetIoViewColor(ESCBackground, RGB(0, 0, 0));
  view.SetIoViewColor(ESCText, RGB(220, 220, 220));
  view.SetIoViewColor(ESCRise, RGB(255, 60, 60));
  view.SetIoViewColor(ESCFall, RGB(60, 255, 60));
  view.SetIoViewColor(ESCKeep, RGB(230, 230, 230));
}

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
