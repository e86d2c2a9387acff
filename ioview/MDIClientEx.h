#pragma once
// CMDIClientEx: the main frame's page area. It paints a picture stretched over its whole area, behind the
// pages: "image/MainFrameBkGroud.jpg" below the working folder when that file holds a picture, else the
// program's own background (a dark vertical gradient drawn here).
//
// Runs on the UI thread.

#include <memory>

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
  static constexpr COLORREF KTopColor = RGB(0x1C, 0x2A, 0x44);
  static constexpr COLORREF KBottomColor = RGB(0x04, 0x06, 0x0C);

  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
  void OnSize(UINT nType, int cx, int cy) override;

private:
  std::unique_ptr<Gdiplus::Image> m_pImgBackground;
};
