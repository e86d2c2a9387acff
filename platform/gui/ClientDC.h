#pragma once
// CClientDC: a DC for a window's client area outside WM_PAINT (rubber bands, quick updates). It draws
// into the window's client picture; what it drew shows when the DC is destroyed. With no window it is a
// screen DC: it draws nowhere, measures text, and as a BitBlt source reads what the screen shows.
// CWindowDC and CPaintDC are the same here: the paint DC proper is the one OnPaint receives.
//
// Runs on the UI thread.

#include <memory>

#include "platform/gui/DC.h"

class CWnd;
namespace platform {
struct WndSurface;
}

class CClientDC : public CDC
{
public:
  explicit CClientDC(CWnd* pWnd);
  ~CClientDC() override;

  // Shows at once what the DC drew so far in lpRect (client coordinates; nullptr: the whole window), for a DC
  // that is kept alive across many drawings (a chart view's buffers flush through one).
  void ShowDrawn(LPCRECT lpRect = nullptr);

  HWND m_hWnd = nullptr;

private:
  std::shared_ptr<platform::WndSurface> m_surface;
};

class CWindowDC : public CClientDC
{
public:
  explicit CWindowDC(CWnd* pWnd) : CClientDC(pWnd) {}
};

class CPaintDC : public CClientDC
{
public:
  explicit CPaintDC(CWnd* pWnd) : CClientDC(pWnd) {}
};
