/*
 * Polls for the market state from a hidden window. Instance makes the holder and its window, the
 * window's timer drives OnTimer, and that sends the request; the answer comes back separately
 * through SetState.
 */
#include "ioview/info/CowBearState.h"

#include "hub/ViewData.h"
#include "ioview/IoViewBase.h"
#include "model/MmiCommPlugIn.h"

std::unique_ptr<CCowBearState> CCowBearState::s_pInstance;

CCowBearState* CCowBearState::Instance()
{
  if (!s_pInstance) s_pInstance = std::make_unique<CCowBearState>();
  s_pInstance->EnsureWindow();
  return s_pInstance.get();
}

CCowBearState* CCowBearState::Peek() { return s_pInstance.get(); }

void CCowBearState::DeleteInstance() { s_pInstance.reset(); }

CCowBearState::CCowBearState() = default;

CCowBearState::~CCowBearState()
{
  // Done here while the object is still whole; destroying the window also ends its timer.
  if (GetSafeHwnd()) DestroyWindow();
}

void CCowBearState::EnsureWindow()
{
  if (GetSafeHwnd()) return;
  // The timer starts only with a window; after a failed creation the next Instance call tries
  // again.
  if (CreateEx(0, L"Static", L"CowBear", WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0))
    SetTimer(KTimerIdCowBear, KTimerPeriodCowBear);
}

void CCowBearState::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == KTimerIdCowBear) {
    // The document clears its hub when it deletes it; a tick after that sends nothing.
    if (CViewData* hub = CIoViewBase::GetDocumentViewData()) {
      CMmiReqDapanState request;
      hub->RequestViewData(&request, -1);
    }
  }
  CWnd::OnTimer(nIDEvent);
}
