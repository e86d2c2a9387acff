#pragma once
// What the report tests share: where rendered pictures go.

#include <string>

namespace reporttest {

// build/test-png/<name>: next to the build's outputs, kept for a developer to open.
std::string PngPath(const std::string& name);

}  // namespace reporttest
