#pragma once
// CStandInTradeBar: the main frame's bottom area for the trading window until the docking bar of the
// trading window exists. A child of the frame laid out under the page area at the docked bar's height; it
// holds the document's trade container as a child and keeps it the size of its own client area. The frame
// shows it only with its content, through the trading command. UI thread.

#include "platform/gui/Wnd.h"

class CStandInTradeBar : public CWnd
{
public:
  // The docked bar's height (its floating size is 628 x 240).
  static constexpr int kHeight = 240;

  // Creates the bar hidden, titled "交易窗口", as a child of the frame.
  BOOL CreateBar(CWnd* pFrame, UINT nID);
  // Takes the window in as a child filling the bar; null takes nothing.
  void SetContent(CWnd* pWnd);
  CWnd* GetContent() const { return m_pContent; }
  // Gives the content up: hidden and without parent (it belongs to the document and outlives the bar).
  void ReleaseContent();

protected:
  void OnSize(UINT nType, int cx, int cy) override;

private:
  void FitContent();

  CWnd* m_pContent = nullptr;  // not owned
};
