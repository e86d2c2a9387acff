/*
 * Keeps numbered texts in one process-wide map, built on first use; registering an id again
 * replaces its text.
 */
#include "common/StringResources.h"

#include <map>

namespace {

std::map<UINT, CString>& Table()
{
  static std::map<UINT, CString> table;
  return table;
}

}  // namespace

void RegisterStringResource(UINT id, const CString& text)
{
  Table()[id] = text;
}

bool LoadStringResource(UINT id, CString& out)
{
  auto it = Table().find(id);
  if (it == Table().end())
    return false;
  out = it->second;
  return true;
}
