#pragma once
// Whole-file replacement that never leaves a half-written target: the bytes go to a sibling temporary
// file, which is then renamed over the target. Safe from any thread for distinct targets.

#include <filesystem>
#include <string>

namespace platform {

// Writes bytes to "<path>.tmp" and renames it over path; false (target untouched, temporary removed)
// when either step fails. ownerOnly: the file is readable and writable by its owner only (mode 0600) from
// the moment it exists, for files that hold secrets; otherwise the process's default mode applies.
bool ReplaceFileContents(const std::filesystem::path& path, const std::string& bytes, bool ownerOnly = false);

// Writes bytes to a file that does not exist yet, created readable and writable by its owner only (mode
// 0600); false when it exists already or cannot be written (nothing is left behind then).
bool WriteNewOwnerOnlyFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace platform
