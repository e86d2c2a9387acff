#pragma once
// Folders the tests read from and write into, fixed when the build is configured. They live in one generated
// source (the build folder's generated/TestPaths.cpp) and not in compile definitions, so every other test object
// is the same in any clone of the tree and the compiler cache shares it.

namespace testpaths {

// The source tree, where the shipped data files are ("app/data/...").
const char* SourceDir();
// Under the build folder: where rendered pictures go, one folder per run (tests/common/TestImages.h).
const char* ImageDir();
// Under the build folder: where the older tests put their renders.
const char* RenderDir();
// The built local servers' program.
const char* MarketsimBinary();

}  // namespace testpaths
