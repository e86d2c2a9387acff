#pragma once
// CCowBearState: the market's bull/bear state as the quote server reports it (plug-in answer 1017). One holder
// per process with a hidden window of its own ("CowBear", never shown) whose timer 1001 asks the server for the
// state every 120 s (plug-in request 1016) through the document's hub. The holder comes into being with the
// first state answer: the hub hands every answer to the document, which calls Instance() and SetState. Nothing
// in the program interprets the value.
//
// Runs on the UI thread.

#include <memory>

#include "platform/gui/Wnd.h"

constexpr UINT_PTR KTimerIdCowBear = 1001;
constexpr UINT KTimerPeriodCowBear = 120000;
constexpr int KCowBearInitialState = 5;

class CCowBearState : public CWnd
{
public:
  // The holder, made on the first call; its window and timer are made whenever it has no window.
  static CCowBearState* Instance();
  // The holder, or null before the first answer; never makes one.
  static CCowBearState* Peek();
  // Destroys the holder and its window (program end, tests).
  static void DeleteInstance();

  CCowBearState();
  ~CCowBearState() override;

  void SetState(int iState) { m_iState = iState; }
  int GetState() const { return m_iState; }

  // Timer 1001: one state request through the document's hub; nothing without one.
  void OnTimer(UINT_PTR nIDEvent) override;

private:
  void EnsureWindow();

  int m_iState = KCowBearInitialState;
  static std::unique_ptr<CCowBearState> s_pInstance;
};
