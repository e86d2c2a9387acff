#pragma once
// CDlgMainTimeSale "主力监控" (dialog 476): the floating window of the main-force trades. It holds a second
// CIoViewMainTimeSale as a member (control 515) over its whole client area; since the dialog is a top-level
// pop-up, that view is floating: four tabs, no caption in its tab bar, no menu on a right click. The view
// starts from the element of the view that opened the window (its tab, fonts and colours) and from its hub.
//
// One modeless instance at most (ShowMainTimeSaleFloat keeps it); the object deletes itself after its
// window is gone and the instance is cleared then.
//
// A plain dialog, not the skinned base: the system draws its caption and frame.
//
// Runs on the UI thread.

#include "common/UiNotifyCenter.h"
#include "platform/gui/Dialog.h"
#include "ioview/tradeflow/IoViewMainTimeSale.h"

class CDlgMainTimeSale : public CDialog, public IUiNotifyMsg
{
public:
  enum
  {
    IDD = 476,
    IDC_MAIN_TIME_SALE = 515,
  };

  // The source may be null (the frame's command): the view then takes the document's hub and its defaults.
  CDlgMainTimeSale(CWnd* pParent, CIoViewMainTimeSale* pSource);
  ~CDlgMainTimeSale() override;

  CIoViewMainTimeSale& GetView() { return m_View; }
  // The open window, null when none.
  static CDlgMainTimeSale* GetInstance() { return s_pInstance; }

  BOOL OnInitDialog() override;
  void OnSize(UINT nType, int cx, int cy) override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnOK() override {}
  void OnCancel() override;
  void OnClose() override;
  void PostNcDestroy() override;
  bool OnLanguageChanged() override;

private:
  friend int ShowMainTimeSaleFloat(CIoViewMainTimeSale* pSource);

  CIoViewMainTimeSale m_View;
  CIoViewMainTimeSale* m_pSource = nullptr;  // not owned; only read while its window lives
  HWND m_hSource = nullptr;

  static CDlgMainTimeSale* s_pInstance;
};

// Shows the one floating window, making it on first use from the source view (null: none): centred when it
// was hidden, shown, brought to the front and focused. 1, or 2 when its window could not be made.
int ShowMainTimeSaleFloat(CIoViewMainTimeSale* pSource);
// The same under the floating window's own name.
inline int ShowMainMonitor(CIoViewMainTimeSale* pSource) { return ShowMainTimeSaleFloat(pSource); }
