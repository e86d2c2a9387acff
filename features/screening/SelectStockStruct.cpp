/*
 * Builds the display texts of a field condition from fixed tables that pair a field id with its
 * unit. The tables sit in one function-local static, shared by the group lists, the id lookup and
 * the unit translation. That translation rewrites units in place, so a description made after it
 * shows the new unit. Names are not stored there: they come from the report columns or, for the
 * indicator fields, from a switch.
 */
#include "features/screening/SelectStockStruct.h"

#include "common/Language.h"
#include "features/screening/SelectStockCenter.h"
#include "ioview/report/ReportScheme.h"

namespace {

// The tables below write the column ids as bare numbers; if either end of the finance range moves,
// the build stops here.
static_assert(CReportScheme::ERHAllCapital == 77 && CReportScheme::ERHDorRightRate == 87,
              "the finance fields are report columns 77..87");

struct T_SelectStockFieldTables
{
  std::vector<T_SelectStockField> finance = {
      {77, L"万股"}, {78, L"万股"}, {79, L"万元"}, {80, L"万元"}, {81, L"元"}, {82, L"万元"},
      {83, L"元"},   {84, L"元"},   {85, L"元"},   {86, L"元"},   {87, L""},
  };
  std::vector<T_SelectStockField> quote = {
      {6, L"元"}, {5, L"元"}, {8, L"元"},  {9, L"元"}, {3, L"元"},
      {11, L"手"}, {12, L"元"}, {15, L"%"}, {16, L"%"}, {17, L""},
  };
  std::vector<T_SelectStockField> other = {{1000, L""}, {1001, L""}, {1002, L""}};
};

// The process's tables; the units change only when the picking dialog translates them (UI thread).
T_SelectStockFieldTables& SelectStockFieldTables()
{
  static T_SelectStockFieldTables tables;
  return tables;
}

const wchar_t* OtherSelectStockFieldName(int id)
{
  switch (id) {
    case 1000: return L"KDJ中的J值";
    case 1001: return L"RSI指标值";
    case 1002: return L"DMI中的ADX值";
    default: return nullptr;
  }
}

}  // namespace

const std::vector<T_SelectStockField>& GetSelectStockFields(int iGroup)
{
  static const std::vector<T_SelectStockField> none;
  T_SelectStockFieldTables& t = SelectStockFieldTables();
  switch (iGroup) {
    case ESSFGFinance: return t.finance;
    case ESSFGQuote: return t.quote;
    case ESSFGOther: return t.other;
    default: return none;
  }
}

// The indicator table is not searched, so 1000 to 1002 give null and GetUnit returns an empty
// string. The pointer stays valid because entries are never added or removed.
const T_SelectStockField* FindSelectStockField(int iId)
{
  for (const auto* table : {&SelectStockFieldTables().finance, &SelectStockFieldTables().quote})
    for (const T_SelectStockField& f : *table)
      if (f.m_iId == iId) return &f;
  return nullptr;
}

CString GetSelectStockFieldName(int iId, bool bTranslateOther)
{
  if (const wchar_t* name = OtherSelectStockFieldName(iId))
    return bTranslateOther ? CLanguage::Instance()->GetText(name, name) : CString(name);
  const CString name = CReportScheme::GetHeaderName(iId);
  return name.IsEmpty() ? name : CLanguage::Instance()->GetText(name, name);
}

void TranslateSelectStockUnits()
{
  const CString shares = CLanguage::Instance()->GetText(L"SelectStockStruct_205_0", L"万股");
  const CString yuan = CLanguage::Instance()->GetText(L"SelectStockStruct_207_0", L"万元");
  // Matches by id, not by present text, so a repeated call also replaces units already translated.
  for (T_SelectStockField& f : SelectStockFieldTables().finance) {
    if (f.m_iId == 77 || f.m_iId == 78) f.m_StrUnit = shares;
    if (f.m_iId == 79 || f.m_iId == 80 || f.m_iId == 82) f.m_StrUnit = yuan;
  }
}

// ---- the texts of a field condition ----

CString T_CustomCdtCell::GetFieldName() const { return GetSelectStockFieldName(m_iId, false); }

CString T_CustomCdtCell::GetUnit() const
{
  if (m_iId >= -3 && m_iId <= -1) return CString();
  const T_SelectStockField* field = FindSelectStockField(m_iId);
  return field ? field->m_StrUnit : CString();
}

CString T_CustomCdtCell::GetDescription() const
{
  // Field 1001 with comparison 1 and threshold 80 gives "RSI指标值> 80.00 ", ending in a space
  // because its unit is empty.
  const wchar_t* sign = m_iCmp == -1 ? L"<" : m_iCmp == 0 ? L"=" : m_iCmp == 1 ? L">" : L"";
  CString text;
  text.Format(L"%s%s %.2f %s", GetFieldName().GetString(), sign, (double)m_fValue, GetUnit().GetString());
  return text;
}
