#pragma once
// CGridDropTarget: the drop target of one grid window. It hands drags over the grid to the grid's own
// OnDragEnter, OnDragOver, OnDragLeave and OnDrop and answers "no drop" for any other window; drag
// scrolling reports copy with Ctrl held, else move, and never scrolls the grid itself.
//
// Runs on the UI thread (drops arrive inside the drag loop of the same thread).

#include "platform/gui/Clipboard.h"

class CGridCtrl;

class CGridDropTarget : public COleDropTarget
{
public:
  CGridDropTarget() = default;
  ~CGridDropTarget() override;

  // FALSE when already registered, for null, or when the window does not exist.
  BOOL Register(CGridCtrl* pGridCtrl);
  void Revoke() override;
  BOOL IsRegistered() const { return m_bRegistered; }

  DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  void OnDragLeave(CWnd* pWnd) override;
  BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
  DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point) override;

private:
  bool IsOurs(CWnd* pWnd) const;

  CGridCtrl* m_pGridCtrl = nullptr;  // not owned
  BOOL m_bRegistered = FALSE;
};
