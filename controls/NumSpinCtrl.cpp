/*
 * Steps a decimal number held as text in the buddy window, which is the value's only store. A
 * click arrives as UDN_DELTAPOS in OnChildNotify, and OnDeltaPos reads the text, steps it, limits
 * it and writes it back through FormatValue. SetRangeAndDelta and SetPos also keep the control's
 * integer position in proportion to the value.
 */
#include "controls/NumSpinCtrl.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "platform/gui/CommCtrl.h"

namespace {

constexpr int kMaxIntRange = 32767;

// Trailing zeros, then a trailing separator, trimmed from the number part of a text (the part before an
// exponent, which stays as it is).
CString TrimNumber(const CString& text, wchar_t separator)
{
  // Without this test a whole number such as 100 would be trimmed to 1.
  if (text.Find(separator) < 0) return text;
  int cut = text.FindOneOf(L"eE");
  if (cut < 0) cut = text.GetLength();
  CString mantissa = text.Left(cut);
  mantissa.TrimRight(L'0');
  if (!mantissa.IsEmpty() && mantissa[mantissa.GetLength() - 1] == separator) mantissa.Delete(mantissa.GetLength() - 1, 1);
  return mantissa + text.Mid(cut);
}

}  // namespace

// Numbers are written and read in the C locale, whose separator is the point.
CNumSpinCtrl::CNumSpinCtrl() : m_chDecimalSeparator(L'.') {}

void CNumSpinCtrl::SetRangeAndDelta(double dMin, double dMax, double dDelta)
{
  m_dMin = dMin;
  m_dMax = dMax;
  m_dDelta = dDelta;
  if (m_dDelta != 0.0) {
    const double steps = std::fabs(m_dMax - m_dMin) / m_dDelta;
    // The count is cut down to whole steps: 0 to 1 by 0.25 gives 4, by 0.3 gives 3. The cap keeps
    // positions within the signed 16 bits that UDM_SETPOS carries. A delta of 0 leaves the former
    // count.
    m_iIntRange = steps >= kMaxIntRange ? kMaxIntRange : (int)steps;
  }
  if (!m_hWnd) return;
  SendMessage(UDM_SETRANGE32, 0, (LPARAM)m_iIntRange);
  // The same value maps to another position once the range changes, so it is placed again.
  SetIntPos(GetPos());
}

void CNumSpinCtrl::GetRangeAndDelta(double& dMin, double& dMax, double& dDelta) const
{
  dMin = m_dMin;
  dMax = m_dMax;
  dDelta = m_dDelta;
}

void CNumSpinCtrl::SetIntPos(double dValue)
{
  // Equal ends would divide by zero below.
  if (m_dMax == m_dMin || !m_hWnd) return;
  int pos = 0;
  if (dValue < m_dMin)
    pos = 0;
  else if (dValue > m_dMax)
    pos = m_iIntRange;
  else
    pos = (int)(m_iIntRange * (dValue - m_dMin) / (m_dMax - m_dMin) + 0.5);
  SendMessage(UDM_SETPOS, 0, MAKELPARAM((WORD)pos, 0));
}

void CNumSpinCtrl::SetBuddyValue(double dValue)
{
  if (CWnd* buddy = GetBuddy()) buddy->SetWindowText(FormatValue(dValue));
}

void CNumSpinCtrl::SetPos(double dValue)
{
  SetBuddyValue(dValue);
  SetIntPos(dValue);
}

double CNumSpinCtrl::GetPos() const
{
  CWnd* buddy = GetBuddy();
  if (!buddy) return 0.0;
  CString text;
  buddy->GetWindowText(text);
  // Reading stops at the first character that cannot belong to the number, and text that does not
  // start with one gives 0.
  return std::wcstod(text.GetString(), nullptr);
}

CString CNumSpinCtrl::FormatValue(double dValue) const
{
  CString text;
  if (!m_strFormat.IsEmpty()) {
    text.Format(m_strFormat.GetString(), dValue);
  } else {
    text.Format(L"%g", dValue);
    if (m_iPrecision >= 0) {
      CString format;
      // The first pass only shows which form fits. With precision 2, 1500000 reads 1.5e+06 there,
      // becomes 1.50e+06 here and is trimmed back to 1.5e+06.
      format.Format(text.Find(L'e') >= 0 ? L"%%.%de" : L"%%.%df", m_iPrecision);
      text.Format(format.GetString(), dValue);
    }
  }
  return m_bTrimTrailingZeros ? TrimNumber(text, m_chDecimalSeparator) : text;
}

void CNumSpinCtrl::OnDeltaPos(int iDelta)
{
  double v = GetPos() + iDelta * m_dDelta;
  if (iDelta < 0) {
    // Only the end the step heads for is tested. The fixed 1e-9 keeps the tolerance from vanishing
    // when both numbers are near 0.
    const double tolerance = std::max(1e-9, 1e-9 * std::max(std::fabs(v), std::fabs(m_dMin)));
    if (m_dMin - v > tolerance) v = (GetStyle() & UDS_WRAP) ? m_dMax : m_dMin;
  } else {
    const double tolerance = std::max(1e-9, 1e-9 * std::max(std::fabs(v), std::fabs(m_dMax)));
    if (v - m_dMax > tolerance) v = (GetStyle() & UDS_WRAP) ? m_dMin : m_dMax;
  }
  SetBuddyValue(v);
}

BOOL CNumSpinCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  if (message == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->code == UDN_DELTAPOS) {
      OnDeltaPos(reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta);
      // A result of 0 lets the control move its own position as well.
      if (pResult) *pResult = 0;
      return FALSE;  // the parent hears of the click too
    }
  }
  return CSpinButtonCtrl::OnChildNotify(message, wParam, lParam, pResult);
}

int CNumSpinCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (CSpinButtonCtrl::OnCreate(lpCreateStruct) == -1) return -1;
  // Until a window exists SetRangeAndDelta only stores its values, so they are sent again here.
  SetRangeAndDelta(m_dMin, m_dMax, m_dDelta);
  return 0;
}

void CNumSpinCtrl::PreSubclassWindow()
{
  CSpinButtonCtrl::PreSubclassWindow();
  SetRangeAndDelta(m_dMin, m_dMax, m_dDelta);
}
