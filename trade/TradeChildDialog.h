#pragma once
// CTradeChildDialog: the base of the trading page's child dialogs (the bid container, the order entry
// form and the query window). Create makes the dialog a plain child window of its parent, sized from its
// template's dialog units through the dialog font, and runs WM_INITDIALOG; without a parent window it is
// a top-level dialog of that size (the modal order window and the tests).
//
// Runs on the UI thread.

#include "platform/gui/Dialog.h"

class CTradeChildDialog : public CDialog
{
public:
  // The template's size in dialog units.
  CTradeChildDialog(UINT nIDTemplate, CWnd* pParent, int templateWidth, int templateHeight);

  BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr) override;
  using CDialog::Create;

protected:
  QWidget* CreateHostWidget(QWidget* parent, DWORD dwStyle, DWORD dwExStyle) override;

private:
  int m_iTemplateWidth;
  int m_iTemplateHeight;
};
