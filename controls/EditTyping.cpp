/*
 * Applies a typed character to an edit control, and tells which Qt events count as typing a
 * character. Read-only edits and control characters other than Backspace change nothing.
 */
#include "controls/EditTyping.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

#include "platform/gui/Edit.h"

namespace controls {

void TypeEditChar(CEdit* pEdit, UINT nChar)
{
  if (!pEdit || !pEdit->m_hWnd || (pEdit->GetStyle() & ES_READONLY)) return;
  if (nChar == 8) {
    int start = 0, end = 0;
    pEdit->GetSel(start, end);
    // Without a selection, Backspace first selects the character before the caret: at position 5
    // it selects 4 to 5, which the empty replacement then deletes. At position 0 there is nothing
    // to delete.
    if (start == end) {
      if (start == 0) return;
      pEdit->SetSel(start - 1, start, TRUE);
    }
    pEdit->ReplaceSel(L"");
    return;
  }
  if (nChar < 0x20 || nChar == 0x7F) return;
  const wchar_t text[2] = {(wchar_t)nChar, 0};
  pEdit->ReplaceSel(text);
}

bool IsTypedCharEvent(const QEvent* e)
{
  if (e->type() == QEvent::InputMethod) return !static_cast<const QInputMethodEvent*>(e)->commitString().isEmpty();
  if (e->type() != QEvent::KeyPress) return false;
  const auto* ke = static_cast<const QKeyEvent*>(e);
  switch (ke->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
      return false;
    case Qt::Key_Backspace:
      return true;
    default:
      break;
  }
  const Qt::KeyboardModifiers mods = ke->modifiers();
  // Ctrl with a letter counts as typed, as Windows delivers it as a control character. This test
  // must precede the next one, which rejects other Ctrl and Alt combinations.
  if ((mods & Qt::ControlModifier) && ke->key() >= Qt::Key_A && ke->key() <= Qt::Key_Z) return true;
  if (mods & (Qt::ControlModifier | Qt::AltModifier)) return false;
  for (QChar c : ke->text())
    if (c.unicode() >= 0x20 && c.unicode() != 0x7F) return true;
  return false;
}

}  // namespace controls
