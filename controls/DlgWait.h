#pragma once
// CDlgWait (dialog 311): the page-loading notice. A modeless, self-deleting popup that the main frame
// shows while it restores a page: a black box with "页面载入中..." in red from its centre. Escape or
// Enter closes it; so does the frame's WM_CLOSE when the page is there. Closing clears the pointer the
// frame keeps to it (the slot given at construction); after its window is gone the object deletes
// itself, so it is always made with new.
//
// Runs on the UI thread.

#include "platform/gui/Dialog.h"

#define IDD_DLG_WAIT 311

class CDlgWait : public CDialog
{
public:
  // ppSlot: the frame's pointer to the open notice (may be null), cleared when the notice closes.
  explicit CDlgWait(CWnd* pParent = nullptr, CDlgWait** ppSlot = nullptr);
  ~CDlgWait() override;

  // Makes the (hidden) modeless popup and sizes it: 214 x 116 dialog units.
  BOOL Create(UINT nIDTemplate = IDD_DLG_WAIT, CWnd* pParentWnd = nullptr) override;
  using CDialog::Create;

  BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
  BOOL OnEraseBkgnd(CDC* pDC) override;
  void OnPaint(CDC* pDC) override;
  void OnClose() override;
  void PostNcDestroy() override;

private:
  CDlgWait** m_ppSlot;
};
