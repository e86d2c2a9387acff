#include "ioview/MDIClientEx.h"

#include "platform/core/FileSystem.h"
#include "platform/gui/DC.h"

CMDIClientEx::CMDIClientEx()
{
  const wchar_t* path = L"./image/MainFrameBkGroud.jpg";
  if (PathFileExists(path))
  {
    auto image = std::make_unique<Gdiplus::Image>(path);
    if (image->GetLastStatus() == Gdiplus::Ok) m_pImgBackground = std::move(image);
  }
}

CMDIClientEx::~CMDIClientEx() = default;

void CMDIClientEx::OnPaint(CDC* pDC)
{
  CRect rc;
  GetClientRect(&rc);
  if (rc.IsRectEmpty()) return;
  if (m_pImgBackground)
  {
    Gdiplus::Graphics graphics(pDC);
    graphics.DrawImage(m_pImgBackground.get(), rc.left, rc.top, rc.Width(), rc.Height());
    return;
  }
  // 64 bands from the top colour to the bottom colour.
  const int bands = 64;
  for (int i = 0; i < bands; ++i)
  {
    const int top = rc.top + rc.Height() * i / bands;
    const int bottom = rc.top + rc.Height() * (i + 1) / bands;
    auto mix = [i](int a, int b) { return a + (b - a) * i / (bands - 1); };
    const COLORREF colour = RGB(mix(GetRValue(KTopColor), GetRValue(KBottomColor)),
                                mix(GetGValue(KTopColor), GetGValue(KBottomColor)),
                                mix(GetBValue(KTopColor), GetBValue(KBottomColor)));
    pDC->FillSolidRect(rc.left, top, rc.Width(), bottom - top, colour);
  }
}

void CMDIClientEx::OnSize(UINT nType, int cx, int cy)
{
  CWnd::OnSize(nType, cx, cy);
  Invalidate(FALSE);
}
