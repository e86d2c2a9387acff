#pragma once
// What the core services need of the application shell: whether the application's document exists yet and the
// account name of the logged-in user that it keeps (empty until the login succeeds). The application registers
// a source when it creates its document; the per-user paths, the settings store and the shortcuts read it at
// every call, so they follow the login.
//
// Threads: the source is set and read on the UI thread.

#include <functional>

#include "platform/core/String.h"

// Returns false while there is no document; otherwise true with the account name (possibly empty).
using AccountNameSource = std::function<bool(CString& accountName)>;

// An empty function removes the source (as before the document exists).
void SetAccountNameSource(AccountNameSource source);

// False while there is no document.
bool HasAppDocument();
// The logged-in account; empty without a document or before the login.
CString GetLoggedInAccountName();
