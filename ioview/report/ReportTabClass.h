#pragma once
// The quote report's tab classes: numbered, named sets of report tabs, each tab naming a block type and an id.
// Class 0 ("默认") holds the ten default tabs; the shared configuration file "ReportSimpleTabInfo.xml" adds
// classes and may replace tabs of class 0. The table is built once per run and never written back.
//
//   <XMLDATA ... data="simpleTabInfo">
//     <class id="1" name="港股">
//       <tabinfo ShowName="主板" id="1001" IdDefault="1001" TabIndex="10" TabType="1" BlockType="0"/>
//     </class>
//   </XMLDATA>
// A tabinfo needs all six attributes, TabType 0 or 1 and BlockType 0..4, and a ShowName in valid UTF-8;
// any other is skipped. A class without "id" is class 0. Within a class a later tabinfo with the same
// TabIndex replaces the earlier one; tabs are kept by ascending TabIndex.
//
// UI thread only.

#include <map>
#include <vector>

#include "platform/core/String.h"

class TiXmlElement;

struct T_SimpleTabInfo
{
  int m_iId = 1001;         // block or market id of the tab
  int m_iIdDefault = 1001;  // a second id
  int m_iTabIndex = 10;     // position key: tabs are matched by it
  int m_iTabType = 1;       // 0 or 1
  CString m_StrShowName;    // caption (empty in most default tabs)
  int m_iBlockType = 0;     // E_BlockType 0..4
};

struct T_SimpleTabClass
{
  int m_iId = 0;
  CString m_StrName;
  std::vector<T_SimpleTabInfo> m_aTabs;  // ascending TabIndex, one per TabIndex
};

using SimpleTabClassMap = std::map<int, T_SimpleTabClass>;

// The ten default tabs in their order (captions from the language table).
const std::vector<T_SimpleTabInfo>& GetDefaultSimpleTabs();
// The class table: class 0 with the default tabs, then the file "./config/ReportSimpleTabInfo.xml".
SimpleTabClassMap& GetSimpleTabClasses();
// Forgets the table, so the next GetSimpleTabClasses builds and reads it again (tests).
void ResetSimpleTabClasses();
// Reads the configuration file into the map; false when it does not load or has no root element.
bool LoadSimpleTabInfo(SimpleTabClassMap& classes);
// The same from a given file (UTF-8 path).
bool LoadSimpleTabInfoFile(SimpleTabClassMap& classes, const CString& StrPath);
// Reads one tabinfo element; false (the record untouched or partly set) when it is not valid.
bool ReadTabInfo(T_SimpleTabInfo& info, const TiXmlElement* pElement);
