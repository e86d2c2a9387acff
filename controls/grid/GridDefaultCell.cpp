#include "controls/grid/GridDefaultCell.h"

#include "controls/FaceInterface.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"

IMPLEMENT_DYNCREATE(CGridDefaultCell, CGridCell)

CGridDefaultCell::CGridDefaultCell()
{
  m_nFormat = DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER;
  m_crFgClr = 0xFF000000;
  m_crBkClr = 0xFF000000;
  m_Size = CSize(30, 10);
  const LOGFONT lf = GetMessageLogFont();
  CGridDefaultCell::SetFont(&lf);
}

CGridDefaultCell::~CGridDefaultCell() = default;

void CGridDefaultCell::SetFont(const LOGFONT* plf)
{
  if (!plf) return;
  m_Font.DeleteObject();
  m_Font.CreateFontIndirect(plf);
  CGridCell::SetFont(plf);

  // Measured on the screen; without one the sizes of a small standard font.
  CClientDC dc(nullptr);
  if (!dc.GetSafeHdc()) {
    m_nMargin = 1;
    m_Size = CSize(40, 16);
    return;
  }
  CFont* old = dc.SelectObject(&m_Font);
  m_nMargin = (UINT)dc.GetTextExtent(CString(L" ")).cx;
  m_Size = dc.GetTextExtent(CString(L" XXXXXXXXXX高度 "));
  m_Size.cy += 4;
  dc.SelectObject(old);
}

CFont* CGridDefaultCell::GetFontObject() { return m_Font.GetSafeHandle() ? &m_Font : nullptr; }
