// The region menu's formula commands of the chart views: the parameter dialog on an indicator's formula copy,
// the formula editor on the library's entry and the help text of the picked indicator.

#include <cwchar>

#include "common/Language.h"
#include "ioview/IndexParam.h"
#include "ioview/IoViewChart.h"
#include "ioview/formula/library/FormularLib.h"
#include "platform/gui/MessageBox.h"
#include "ui/formula/IndexParamsDialog.h"
#include "ui/formula/TaiKlineDlgEditScreenStock.h"

namespace {

// The conversions of a format in order ("%s", "%d", "%.2f" -> "s", "d", "f"); "%%" is none.
std::wstring Conversions(const CString& format)
{
  std::wstring out;
  const wchar_t* p = format.GetString();
  for (; *p; p++) {
    if (*p != L'%') continue;
    p++;
    if (*p == L'%') continue;
    while (*p && !std::wcschr(L"diouxXeEfgGcsSpn", *p)) p++;
    if (!*p) break;
    out += *p;
    out += L',';
  }
  return out;
}

}  // namespace

CString CIoViewChart::PickLanguageFormat(const CString& StrTranslated, const CString& StrBuiltIn)
{
  return Conversions(StrTranslated) == Conversions(StrBuiltIn) ? StrTranslated : StrBuiltIn;
}

CString CIoViewChart::LanguageFormat(const wchar_t* key, const wchar_t* builtIn)
{
  return PickLanguageFormat(GetLanguageText(key, builtIn), builtIn);
}

BOOL CIoViewChart::EditFormulaParams(CFormularContent* pFormula)
{
  if (m_fnEditParams) return m_fnEditParams(pFormula);
  CIndexParamsDialog dialog(pFormula, this);
  return dialog.DoModal() == IDOK;
}

int CIoViewChart::EditIndexFormula()
{
  T_IndexParam* pIndex = GetIndexOfCurve(m_pCurvePick);
  if (!pIndex) return 0;
  CFormularLib* lib = CFormularLib::Instance();
  CFormularFile* file = nullptr;
  std::shared_ptr<CFormularContent> entry = lib->FindFormularAndFile(pIndex->m_strIndexName, &file);
  if (!entry) return 0;
  CFormularContent edit(*entry);
  edit.m_bNew = 0;
  CTaiKlineDlgEditScreenStock dialog(lib, &edit, this);
  if (dialog.DoModal() != IDOK || !dialog.GetFormular()) return 0;
  lib->SaveFormular(dialog.GetFormular()->m_strName, dialog.GetFormular());
  if (dialog.m_bContentChanged)
    BroadcastFormulaChange(2, dialog.GetFormular()->m_strName);
  else if (dialog.m_bParamsChanged)
    BroadcastFormulaChange(1, dialog.GetFormular()->m_strName);
  return 0;
}

int CIoViewChart::ShowIndexHelp()
{
  T_IndexParam* pIndex = GetIndexOfCurve(m_pCurvePick);
  if (!pIndex || !pIndex->m_pContent) return 0;
  CString text = pIndex->m_pContent->m_strHelp;
  if (text.IsEmpty()) text = GetLanguageText(L"IoViewChart_2778_0", L"未找到帮助文字.");
  CString caption;
  caption.Format(LanguageFormat(L"IoViewChart_2781_0", L"指标说明 %s"), pIndex->m_pContent->m_strName.GetString());
  MessageBox(text, caption, MB_OK);
  return 0;
}
