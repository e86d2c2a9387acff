/*
 * Measures captions and places them in a rectangle. Horizontal text goes to DrawText in one call,
 * while vertical text is written character by character with TextOut. The vertical path of
 * DrawAlignedText takes its block size from the two measuring methods, so its step and
 * MeasureTextHeight must both use the font's ascent.
 */
#include "controls/tabs/GuiDrawLayer.h"

#include "platform/gui/DC.h"

int GuiDrawLayer::MeasureTextWidth(CDC* pDC, const CString& text, BOOL bHorizontal)
{
  if (!pDC) return 0;
  if (bHorizontal) return pDC->GetTextExtent(text).cx;
  return pDC->GetTextExtent(CString(SampleCharacter())).cx;
}

int GuiDrawLayer::MeasureTextHeight(CDC* pDC, const CString& text, BOOL bHorizontal)
{
  if (!pDC) return 0;
  TEXTMETRIC tm;
  pDC->GetTextMetrics(&tm);
  if (bHorizontal) return tm.tmHeight;
  return text.GetLength() * tm.tmAscent;
}

void GuiDrawLayer::DrawAlignedText(CDC* pDC, const CString& text, CRect rc, UINT nAlign, BOOL bHorizontal)
{
  if (!pDC || text.IsEmpty() || rc.Height() < 1 || rc.Width() < 1) return;
  rc.NormalizeRect();
  if (bHorizontal) {
    UINT format = DT_SINGLELINE;
    if (nAlign & ETA_HCENTER) format |= DT_CENTER;
    if (nAlign & ETA_RIGHT) format |= DT_RIGHT;
    if (nAlign & ETA_VCENTER) format |= DT_VCENTER;
    if (nAlign & ETA_BOTTOM) format |= DT_BOTTOM;
    pDC->DrawText(text, &rc, format);
    return;
  }
  const int w = MeasureTextWidth(pDC, text, FALSE);
  const int h = MeasureTextHeight(pDC, text, FALSE);
  int x = rc.left;
  int y = rc.top;
  if (nAlign & ETA_RIGHT)
    x = rc.right - w;
  else if (nAlign & ETA_HCENTER)
    x = rc.left + (rc.Width() - w) / 2;
  // Three characters with an ascent of 11 make a block of 33; centred in a height of 63 it starts
  // 15 below the top.
  if (nAlign & ETA_BOTTOM)
    y = rc.bottom - h;
  else if (nAlign & ETA_VCENTER)
    y = rc.top + (rc.Height() - h) / 2;
  TEXTMETRIC tm;
  pDC->GetTextMetrics(&tm);
  for (int i = 0; i < text.GetLength(); ++i) {
    pDC->TextOut(x, y, text.Mid(i, 1));
    y += tm.tmAscent;
  }
}
