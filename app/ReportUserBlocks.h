#pragma once
// The user's groups as the quote report reads them: the process's user-block store behind the report's interface.
// Installed by the document once the store is loaded for the logged-in user, removed before the store forgets
// the model.
//
// Threads: the GUI thread only.

namespace reportblocks {

// Points the report at the process's user-block store (on) or at none (off).
void Install(bool on);

}  // namespace reportblocks
