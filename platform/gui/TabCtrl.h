#pragma once
// CTabCtrl: a tab control with a QTabBar (ControlWnd.h): a row of tabs along the top of the control (the
// bottom with TCS_BOTTOM) above the framed display area; the pages are windows of the parent placed in the display area (AdjustRect).
// A click on another tab asks the parent with TCN_SELCHANGING (a non-zero answer keeps the old tab) and
// then tells it with TCN_SELCHANGE; SetCurSel changes the tab without notifications. Items carry a text
// and an lParam (TCIF_TEXT, TCIF_PARAM).
//
// Runs on the UI thread.

#include "platform/gui/ControlWnd.h"

class QMouseEvent;

#define TCHT_NOWHERE 0x0001
#define TCHT_ONITEMICON 0x0002
#define TCHT_ONITEMLABEL 0x0004
#define TCHT_ONITEM (TCHT_ONITEMICON | TCHT_ONITEMLABEL)

struct TCHITTESTINFO
{
  POINT pt;
  UINT flags = 0;
};

class CTabCtrl : public CControlWnd
{
public:
  CTabCtrl() = default;
  ~CTabCtrl() override;

  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // Each returns the new item's index, or -1.
  LONG InsertItem(int nItem, LPCTSTR lpszItem);
  LONG InsertItem(int nItem, TCITEM* pTabCtrlItem);
  LONG InsertItem(int nItem, LPCTSTR lpszItem, LPARAM lParam);
  BOOL DeleteItem(int nItem);
  BOOL DeleteAllItems();
  int GetItemCount() const;
  int GetCurSel() const;
  int SetCurSel(int nItem);
  int GetCurFocus() const;
  void SetCurFocus(int nItem);
  BOOL GetItem(int nItem, TCITEM* pTabCtrlItem) const;
  BOOL SetItem(int nItem, TCITEM* pTabCtrlItem);
  BOOL GetItemRect(int nItem, LPRECT lpRect) const;
  int HitTest(TCHITTESTINFO* pHitTestInfo) const;
  // bLarger FALSE: the display area inside a control of *lpRect; TRUE: the control around a display area.
  void AdjustRect(BOOL bLarger, LPRECT lpRect);

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Layer internals: a mouse press on the row of tabs; true when the control took it.
  bool OnTabPress(QMouseEvent* e);

protected:
  BOOL OnWidgetEvent(QEvent* e) override;

private:
  bool m_bQuiet = false;
};
