#pragma once
// Puts the process's user-block store back as it is before any login (no groups, no model, no file), so that a
// later test of the same program sees no group of an earlier one: tests that load it from a file of their own,
// and the live login sessions (the login loads the demo user's groups), call it when they end.
//
// Threads: the GUI thread only.

#include <filesystem>
#include <fstream>

#include "features/userdata/UserBlockManager.h"
#include "platform/core/CodePage.h"

// The store reads a document of no groups written over scratchFile (a file of the test), then keeps no file.
inline void EmptyProcessUserBlocks(const std::filesystem::path& scratchFile)
{
  std::ofstream(scratchFile, std::ios::binary | std::ios::trunc)
      << "<?xml version='1.0' encoding='utf-8' ?>\n<XMLDATA version='1.0' app='tavrin' data='workspace'>\n</XMLDATA>\n";
  CUserBlockManager* store = CUserBlockManager::Instance();
  store->SetMerchModel(nullptr);
  store->SetFile(CString(platform::Utf8ToWide(scratchFile.string()).c_str()));
  store->Load();
  store->SetFile(CString());
}
