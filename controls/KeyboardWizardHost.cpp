/*
 * Keeps one process-wide host pointer, null until set; nothing here deletes it.
 */
#include "controls/KeyboardWizardHost.h"

namespace {

IKeyboardWizardHost* g_pKeyboardWizardHost = nullptr;

}  // namespace

IKeyboardWizardHost* GetKeyboardWizardHost() { return g_pKeyboardWizardHost; }
void SetKeyboardWizardHost(IKeyboardWizardHost* pHost) { g_pKeyboardWizardHost = pHost; }
