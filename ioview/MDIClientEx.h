#pragma once
// CMDIClientEx: the main frame's page area. It paints a picture stretched over its whole area, behind the
// pages: "image/MainFrameBkGroud.jpg" below the working folder when that file holds a picture, else the
// program's own picture 409 (a dark vertical gradient, ioview/PagePictures.h).
//
// Runs on the UI thread.

#include <memory>

#include "ioview/PagePictures.h"
#include "platform/gui/GdiPlus.h"
#include "platform/gui/Wnd.h"

class CMDIClientEx : public CWnd
{
public:
  CMDIClientEx();
  ~CMDIClientEx() override;

  // The picture read from the file, or null (the built-in background is drawn).
  Gdiplus::Image* GetBackgroundImage() const { return m_pImgBackground.get(); }
  // The built-in background's colours at the top and at the bottom of the area.
  static constexpr COLORREF KTopColor = KPageAreaTop;
  static constexpr COLORREF KBottomColor = KPageAreaBottom;

  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
  void OnSize(UINT nType, int cx, int cy) override;

private:
  std::unique_ptr<Gdiplus::Image> m_pImgBackground;
  std::unique_ptr<Gdiplus::Image> m_pImgBuiltIn;  // resource 409, when there is no picture file
};
