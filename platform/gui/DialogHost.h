#pragma once
// Internal to the GUI layer (includes Qt): the QDialog that hosts a CDialog. Qt's accept and reject
// become the OK and Cancel commands, and Enter presses the default button or, when there is none,
// sends OK.
//
// Runs on the UI thread.

#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

#include "platform/gui/WndHost.h"

namespace platform {

class DialogHost : public WndHost<QDialog>
{
public:
  DialogHost(CWnd* owner, QWidget* parent) : WndHost<QDialog>(owner, parent) {}

  void accept() override { Command(IDOK); }
  void reject() override { Command(IDCANCEL); }

protected:
  void keyPressEvent(QKeyEvent* e) override
  {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && e->modifiers() == Qt::NoModifier) {
      for (QPushButton* b : findChildren<QPushButton*>())
        if (b->isDefault() && b->isVisible()) return QDialog::keyPressEvent(e);
      Command(IDOK);
      return;
    }
    QDialog::keyPressEvent(e);
  }

  void Command(int id)
  {
    if (m_owner && m_owner->m_hWnd) m_owner->SendMessage(WM_COMMAND, MAKEWPARAM((WORD)id, BN_CLICKED), 0);
  }
};

}  // namespace platform
