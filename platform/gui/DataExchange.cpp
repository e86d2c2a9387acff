#include "platform/gui/DataExchange.h"

#include <cerrno>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <string>
#include <type_traits>

#include "platform/gui/Button.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/Edit.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/MessageBox.h"

namespace {

std::wstring Trimmed(const CString& text)
{
  std::wstring s(text.GetString(), (size_t)text.GetLength());
  const size_t a = s.find_first_not_of(L" \t");
  if (a == std::wstring::npos) return std::wstring();
  const size_t b = s.find_last_not_of(L" \t");
  return s.substr(a, b - a + 1);
}

// The whole text as a number; false for anything else (an empty text too).
bool ParseLong(const CString& text, long long* out)
{
  const std::wstring s = Trimmed(text);
  if (s.empty()) return false;
  wchar_t* end = nullptr;
  errno = 0;
  const long long v = std::wcstoll(s.c_str(), &end, 10);
  if (errno || !end || *end) return false;
  *out = v;
  return true;
}

bool ParseDouble(const CString& text, double* out)
{
  const std::wstring s = Trimmed(text);
  if (s.empty()) return false;
  wchar_t* end = nullptr;
  errno = 0;
  const double v = std::wcstod(s.c_str(), &end);
  if (errno || !end || *end || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

void Complain(CDataExchange* pDX, const CString& text)
{
  AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
  pDX->Fail();
}

CString WindowText(CWnd* wnd)
{
  CString text;
  if (wnd) wnd->GetWindowText(text);
  return text;
}

template <class T>
void TextNumber(CDataExchange* pDX, int nIDC, T& value, long long lo, long long hi)
{
  if (pDX->Failed()) return;
  CWnd* ctrl = pDX->PrepareEditCtrl(nIDC);
  if (!ctrl) return;
  if (!pDX->m_bSaveAndValidate) {
    CString text;
    text.Format(L"%lld", (long long)value);
    ctrl->SetWindowText(text);
    return;
  }
  long long v = 0;
  if (!ParseLong(WindowText(ctrl), &v) || v < lo || v > hi) return Complain(pDX, L"请输入一个整数。");
  value = (T)v;
}

template <class T>
void TextReal(CDataExchange* pDX, int nIDC, T& value, int digits)
{
  if (pDX->Failed()) return;
  CWnd* ctrl = pDX->PrepareEditCtrl(nIDC);
  if (!ctrl) return;
  if (!pDX->m_bSaveAndValidate) {
    CString text;
    text.Format(L"%.*g", digits, (double)value);
    ctrl->SetWindowText(text);
    return;
  }
  double v = 0;
  if (!ParseDouble(WindowText(ctrl), &v)) return Complain(pDX, L"请输入一个数字。");
  value = (T)v;
}

}  // namespace

CWnd* CDataExchange::PrepareCtrl(int nIDC)
{
  m_pLast = m_pDlgWnd ? m_pDlgWnd->GetDlgItem(nIDC) : nullptr;
  m_bLastIsEdit = false;
  return m_pLast;
}

CWnd* CDataExchange::PrepareEditCtrl(int nIDC)
{
  CWnd* ctrl = PrepareCtrl(nIDC);
  m_bLastIsEdit = ctrl != nullptr;
  return ctrl;
}

void CDataExchange::Fail()
{
  m_bFailed = true;
  if (!m_pLast || !IsWindow(m_pLast->m_hWnd)) return;
  m_pLast->SetFocus();
  if (auto* edit = dynamic_cast<CEdit*>(m_pLast); edit && m_bLastIsEdit) edit->SetSel(0, -1);
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
  if (pDX->Failed()) return;
  CWnd* ctrl = pDX->PrepareEditCtrl(nIDC);
  if (!ctrl) return;
  if (pDX->m_bSaveAndValidate)
    value = WindowText(ctrl);
  else
    ctrl->SetWindowText(value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) { TextNumber(pDX, nIDC, value, INT32_MIN, INT32_MAX); }
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { TextNumber(pDX, nIDC, value, 0, UINT32_MAX); }
void DDX_Text(CDataExchange* pDX, int nIDC, long& value) { TextNumber(pDX, nIDC, value, LONG_MIN, LONG_MAX); }
void DDX_Text(CDataExchange* pDX, int nIDC, double& value) { TextReal(pDX, nIDC, value, 15); }
void DDX_Text(CDataExchange* pDX, int nIDC, float& value) { TextReal(pDX, nIDC, value, 6); }

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
  if (pDX->Failed()) return;
  CWnd* ctrl = pDX->PrepareCtrl(nIDC);
  if (!ctrl) return;
  if (pDX->m_bSaveAndValidate)
    value = (int)ctrl->SendMessage(BM_GETCHECK);
  else
    ctrl->SendMessage(BM_SETCHECK, (WPARAM)(value < 0 || value > 2 ? 0 : value));
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
  if (pDX->Failed()) return;
  CWnd* first = pDX->PrepareCtrl(nIDC);
  if (!first) return;
  if (pDX->m_bSaveAndValidate) value = -1;
  int index = 0;
  for (CWnd* w = first; w; w = GetNextSibling(w)) {
    if (w != first && (w->GetStyle() & WS_GROUP)) break;
    auto* button = dynamic_cast<CButton*>(w);
    if (!button) continue;
    const DWORD type = button->GetButtonStyle() & BS_TYPEMASK;
    if (type != BS_RADIOBUTTON && type != BS_AUTORADIOBUTTON) continue;
    if (pDX->m_bSaveAndValidate) {
      if (button->GetCheck() == BST_CHECKED && value == -1) value = index;
    } else {
      button->SetCheck(index == value ? BST_CHECKED : BST_UNCHECKED);
    }
    ++index;
  }
}

namespace {

// The combo and list boxes share the exchange of an index and of a text.
template <class Box>
void ExchangeIndex(CDataExchange* pDX, int nIDC, int& index)
{
  if (pDX->Failed()) return;
  auto* box = dynamic_cast<Box*>(pDX->PrepareCtrl(nIDC));
  if (!box) return;
  if (pDX->m_bSaveAndValidate)
    index = box->GetCurSel();
  else
    box->SetCurSel(index);
}

template <class Box>
void ExchangeString(CDataExchange* pDX, int nIDC, CString& value, bool exact)
{
  if (pDX->Failed()) return;
  CWnd* ctrl = pDX->PrepareCtrl(nIDC);
  auto* box = dynamic_cast<Box*>(ctrl);
  if (!box) return;
  if (pDX->m_bSaveAndValidate) {
    const int sel = box->GetCurSel();
    if constexpr (std::is_same_v<Box, CComboBox>) {
      // A combo box with an edit field gives what is typed.
      if ((box->GetStyle() & 0x3) != CBS_DROPDOWNLIST || sel < 0) {
        value = WindowText(box);
        return;
      }
      box->GetLBText(sel, value);
    } else {
      if (sel < 0) value.Empty(); else box->GetText(sel, value);
    }
    return;
  }
  const int found = exact ? box->FindStringExact(-1, value) : box->FindString(-1, value);
  if constexpr (std::is_same_v<Box, CComboBox>) {
    if (found >= 0) box->SetCurSel(found);
    else if ((box->GetStyle() & 0x3) != CBS_DROPDOWNLIST) box->SetWindowText(value);
    else box->SetCurSel(-1);
  } else {
    box->SetCurSel(found);
  }
}

}  // namespace

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) { ExchangeIndex<CComboBox>(pDX, nIDC, index); }
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) { ExchangeString<CComboBox>(pDX, nIDC, value, false); }
void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value) { ExchangeString<CComboBox>(pDX, nIDC, value, true); }
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) { ExchangeIndex<CListBox>(pDX, nIDC, index); }
void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value) { ExchangeString<CListBox>(pDX, nIDC, value, false); }
void DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value) { ExchangeString<CListBox>(pDX, nIDC, value, true); }

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
  if (pDX->Failed()) return;
  if (pDX->PrepareCtrl(nIDC) != &rControl) pDX->Fail();
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
  if (!pDX->m_bSaveAndValidate || pDX->Failed() || value.GetLength() <= nChars) return;
  CString text;
  text.Format(L"请输入不超过 %d 个字符。", nChars);
  Complain(pDX, text);
}

namespace {

template <class T>
void MinMax(CDataExchange* pDX, T value, T lo, T hi, const wchar_t* format)
{
  if (!pDX->m_bSaveAndValidate || pDX->Failed() || (value >= lo && value <= hi)) return;
  CString text;
  text.Format(format, lo, hi);
  Complain(pDX, text);
}

}  // namespace

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
  MinMax(pDX, value, minVal, maxVal, L"请输入一个介于 %d 和 %d 之间的整数。");
}
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal)
{
  MinMax(pDX, value, minVal, maxVal, L"请输入一个介于 %u 和 %u 之间的整数。");
}
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal)
{
  MinMax(pDX, value, minVal, maxVal, L"请输入一个介于 %ld 和 %ld 之间的整数。");
}
void DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal)
{
  MinMax(pDX, value, minVal, maxVal, L"请输入一个介于 %g 和 %g 之间的数字。");
}
