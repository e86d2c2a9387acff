#pragma once
// CProgressCtrlEx: a progress bar drawn from two PNG pictures, the background stretched over the whole
// control and the bar stretched over the filled part from the left. It has no frame of its own. The login
// dialog shows its progress with it.
//
// SetPos is relative: the drawn position moves by the difference to the last value given to SetPos (both
// start at 0), so callers that only ever use SetPos see it as absolute. SetPosDirect sets the drawn
// position outright. Equal bounds draw no bar; a position below the range draws an empty bar and one
// above it a full bar.
//
// Runs on the UI thread.

#include <memory>

#include "platform/gui/ProgressCtrl.h"

namespace Gdiplus {
class Image;
}

class CProgressCtrlEx : public CProgressCtrl
{
public:
  CProgressCtrlEx();
  ~CProgressCtrlEx() override;

  void SetRange(int nLower, int nUpper);
  void SetPos(int nPos);
  void SetPosDirect(int nPos);
  // The background and bar pictures by PNG resource id; a missing one is not drawn.
  void SetImages(UINT uBackgroundId, UINT uBarId);

  int GetLower() const { return m_nLower; }
  int GetUpper() const { return m_nUpper; }
  int GetDrawnPos() const { return m_nDrawnPos; }
  // The width of the filled part in a client area of that width.
  int BarWidth(int iClientWidth) const;

  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC* pDC) override;

private:
  int m_nLower = 0;
  int m_nUpper = 0;
  int m_nDrawnPos = 0;
  int m_nLastPos = 0;
  std::unique_ptr<Gdiplus::Image> m_pBackground;
  std::unique_ptr<Gdiplus::Image> m_pBar;
};
