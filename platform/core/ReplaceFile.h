#pragma once
// Whole-file replacement that never leaves a half-written target: the bytes go to a sibling temporary
// file, which is then renamed over the target. Safe from any thread for distinct targets.

#include <filesystem>
#include <string>

namespace platform {

// Writes bytes to "<path>.tmp" and renames it over path; false (target untouched, temporary removed)
// when either step fails.
bool ReplaceFileContents(const std::filesystem::path& path, const std::string& bytes);

}  // namespace platform
