/*
 * Measures text in display columns; when the label is under 14 and both together take at most 28,
 * every line ends at column 28.
 */
#include "ioview/AlignTipLine.h"

namespace {

constexpr int KTipLabelColumns = 14;

}  // namespace

int TipTextColumns(const CString& StrText)
{
  int columns = 0;
  for (int i = 0; i < StrText.GetLength(); i++) columns += (unsigned)StrText[i] >= 0x80 ? 2 : 1;
  return columns;
}

CString AlignTipLine(const CString& StrLabel, const CString& StrValue, bool bPad)
{
  const int label = TipTextColumns(StrLabel);
  if (label >= KTipLabelColumns) return StrLabel + L" " + StrValue;
  CString out = StrLabel;
  // A 4-column label and 6-column value get 10 + 8 = 18 spaces.
  const int spaces = (KTipLabelColumns - label) + (KTipLabelColumns - TipTextColumns(StrValue));
  if (spaces > 0 && (bPad || !StrValue.IsEmpty()))
    for (int i = 0; i < spaces; i++) out += L" ";
  return out + StrValue;
}
