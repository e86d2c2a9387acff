#pragma once
// The field tables of the custom picking: the finance fields, the quote fields and the three indicator
// fields ("其他条件") a field condition (T_CustomCdtCell) may name, each with its unit. The names of the
// finance and quote fields are the report columns' display names through the language table.
//
// UI thread (the units are translated once when the picking dialog opens).

#include <vector>

#include "platform/core/String.h"

struct T_SelectStockField
{
  int m_iId = 0;   // the report column id, or 1000..1002
  CString m_StrUnit;
};

// The three groups of the field list, in the order the dialog's radios name them.
enum E_SelectStockFieldGroup
{
  ESSFGFinance = 0,  // "基本资料"
  ESSFGQuote = 1,    // "行情字段"
  ESSFGOther = 2,    // "其他条件"
};

// The entries of a group, in display order (empty for an unknown group).
const std::vector<T_SelectStockField>& GetSelectStockFields(int iGroup);
// The entry of an id in the finance, then the quote table; null when in neither.
const T_SelectStockField* FindSelectStockField(int iId);
// An entry's display name: the report column's name through the language table, for 1000..1002 their own
// names (through the language table only when bTranslateOther).
CString GetSelectStockFieldName(int iId, bool bTranslateOther);
// The units of fields 77, 78 ("万股") and 79, 80, 82 ("万元") from the language table.
void TranslateSelectStockUnits();
