/*
 * Keeps one process-wide set of stock objects and works on bare handles. The first GetStockObject
 * call builds the set, and later calls hand out handles into it. The free functions turn a handle
 * back into its object by address, so the handle must come from this layer and its object must
 * still exist. DeleteObject finds stock objects by comparing handles and leaves them as they are.
 */
#include "platform/gui/GdiObject.h"

#include <cstring>

#include "platform/gui/Bitmap.h"
#include "platform/gui/Brush.h"
#include "platform/gui/Font.h"
#include "platform/gui/Pen.h"

namespace {

// Built on first use; never destroyed, so DCs may refer to them until the process ends.
struct StockObjects
{
  // The index is the macro's own value: WHITE_BRUSH to NULL_BRUSH run from 0 to 5 without a gap.
  CBrush brushes[6];
  CPen pens[3];
  CFont guiFont;
  CFont fixedFont;

  StockObjects()
  {
    brushes[WHITE_BRUSH].CreateSolidBrush(RGB(255, 255, 255));
    brushes[LTGRAY_BRUSH].CreateSolidBrush(RGB(192, 192, 192));
    brushes[GRAY_BRUSH].CreateSolidBrush(RGB(128, 128, 128));
    brushes[DKGRAY_BRUSH].CreateSolidBrush(RGB(64, 64, 64));
    brushes[BLACK_BRUSH].CreateSolidBrush(RGB(0, 0, 0));
    LOGBRUSH hollow;
    hollow.lbStyle = BS_NULL;
    brushes[NULL_BRUSH].CreateBrushIndirect(&hollow);
    pens[0].CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    pens[1].CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    pens[2].CreatePen(PS_NULL, 1, RGB(0, 0, 0));
    LOGFONT lf = platform::DefaultGuiLogFont();
    guiFont.CreateFontIndirect(&lf);
    // The rest of the GUI font's description stays, so the two fonts differ only in pitch, family
    // and face.
    lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    wcscpy(lf.lfFaceName, L"DejaVu Sans Mono");
    fixedFont.CreateFontIndirect(&lf);
  }
};

StockObjects& Stock()
{
  static StockObjects* objects = new StockObjects;
  return *objects;
}

}  // namespace

BOOL CGdiObject::DeleteObject()
{
  if (!m_hObject) return FALSE;
  m_hObject = nullptr;
  return TRUE;
}

BOOL CGdiObject::CreateStockObject(int nIndex)
{
  HGDIOBJ stock = ::GetStockObject(nIndex);
  if (!stock) return FALSE;
  // The base CopyFrom returns FALSE, so this succeeds only for classes that override it.
  return CopyFrom(*FromHandle(stock));
}

HGDIOBJ GetStockObject(int nIndex)
{
  StockObjects& s = Stock();
  if (nIndex >= WHITE_BRUSH && nIndex <= NULL_BRUSH) return s.brushes[nIndex].GetSafeHandle();
  // BLACK_PEN is 7, so 7 - 6 picks pens[1]; the constructor has to fill the pens in this order.
  if (nIndex >= WHITE_PEN && nIndex <= NULL_PEN) return s.pens[nIndex - WHITE_PEN].GetSafeHandle();
  switch (nIndex) {
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT:
      return s.fixedFont.GetSafeHandle();
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case DEFAULT_GUI_FONT:
      return s.guiFont.GetSafeHandle();
    default:
      return nullptr;
  }
}

BOOL DeleteObject(HGDIOBJ hObject)
{
  if (!hObject) return FALSE;
  // Stock objects are never deleted.
  for (int i = WHITE_BRUSH; i <= DEFAULT_GUI_FONT; ++i)
    if (GetStockObject(i) == hObject) return TRUE;
  // An object marked as a heap handle is deleted whole. Another object stays with its C++ owner
  // and only gives up its description.
  CGdiObject* object = CGdiObject::FromHandle(hObject);
  if (object->IsHeapHandle()) {
    delete object;
    return TRUE;
  }
  return object->DeleteObject();
}

DWORD GetObjectType(HGDIOBJ hObject)
{
  return hObject ? CGdiObject::FromHandle(hObject)->GetObjectType() : 0;
}
