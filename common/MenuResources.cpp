#include "common/MenuResources.h"

#include <map>

#include "platform/gui/Menu.h"

namespace {

std::map<CString, MenuBuilder>& Builders()
{
  static std::map<CString, MenuBuilder> builders;
  return builders;
}

}  // namespace

void RegisterMenuResource(const CString& key, MenuBuilder builder)
{
  Builders()[key] = std::move(builder);
}

bool LoadMenuResource(const CString& key, CMenu& menu)
{
  auto it = Builders().find(key);
  if (it == Builders().end() || !it->second)
    return false;
  it->second(menu);
  return true;
}
