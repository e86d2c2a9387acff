/*
 * Makes the menu-bar brushes and shares them: FindOrAdd returns a plain pointer that the list
 * keeps owning, and since no entry is removed, it stays valid while more are added.
 */
#include "controls/menu/NewBrush.h"

#include "controls/menu/NewMenuColors.h"
#include "platform/gui/DC.h"

CNewBrush::CNewBrush(int nKind, COLORREF color) : m_Kind(nKind), m_Color(color)
{
  if (nKind != 8) {
    CreateSolidBrush(color);
    return;
  }
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  const int width = PatternWidth(GetSystemMetrics(SM_CXFULLSCREEN));
  m_Pattern.CreateBitmap(width, 20, 1, 32, nullptr);
  CBitmap* old = dc.SelectObject(&m_Pattern);
  FillGradient(&dc, CRect(0, 0, width, 20), color, LightenColor(110, color), TRUE, TRUE);
  // The bitmap has to leave the DC before the DC goes and a brush is made from it.
  dc.SelectObject(old);
  dc.DeleteDC();
  CreatePatternBrush(&m_Pattern);
}

CNewBrushList& CNewBrushList::Instance()
{
  static auto* list = new CNewBrushList;  // brushes stay valid in menus to the end of the run
  return *list;
}

CNewBrush* CNewBrushList::FindOrAdd(int nKind, COLORREF color)
{
  for (const auto& brush : m_Brushes)
    if (brush->m_Kind == nKind && brush->m_Color == color) return brush.get();
  m_Brushes.push_front(std::make_unique<CNewBrush>(nKind, color));
  return m_Brushes.front().get();
}
