/*
 * Fills the area behind the pages with one stretched picture, chosen once in the constructor and
 * redrawn whole on every size change.
 */
#include "ioview/MDIClientEx.h"

#include "ioview/PagePictures.h"
#include "platform/core/FileSystem.h"
#include "platform/gui/DC.h"
#include "platform/gui/Resources.h"

CMDIClientEx::CMDIClientEx()
{
  const wchar_t* path = L"./image/MainFrameBkGroud.jpg";
  if (PathFileExists(path))
  {
    auto image = std::make_unique<Gdiplus::Image>(path);
    // A file that exists but does not decode leaves the member null, so the built-in picture is
    // loaded below.
    if (image->GetLastStatus() == Gdiplus::Ok) m_pImgBackground = std::move(image);
  }
  if (m_pImgBackground) return;
  // No picture of the user's: the program's own.
  ioview::RegisterPagePictures();
  Gdiplus::Image* builtIn = nullptr;
  if (LoadImageFromResource(IDJ_PAGE_AREA, RT_JPG, &builtIn)) m_pImgBuiltIn.reset(builtIn);
}

CMDIClientEx::~CMDIClientEx() = default;

void CMDIClientEx::OnPaint(CDC* pDC)
{
  CRect rc;
  GetClientRect(&rc);
  Gdiplus::Image* image = m_pImgBackground ? m_pImgBackground.get() : m_pImgBuiltIn.get();
  if (rc.IsRectEmpty() || !image) return;
  Gdiplus::Graphics graphics(pDC);
  DrawImageFrame(&graphics, image, rc, 1, 0, TRUE);
}

void CMDIClientEx::OnSize(UINT nType, int cx, int cy)
{
  CWnd::OnSize(nType, cx, cy);
  // The picture is stretched to the area, so a new size changes every pixel, not just the
  // uncovered strip.
  Invalidate(FALSE);
}
