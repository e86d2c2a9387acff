/*
 * Holds one replaceable callback, built on first use; without it, or when it returns false, the
 * account name is empty.
 */
#include "common/AppAccount.h"

namespace {

AccountNameSource& Source()
{
  static AccountNameSource source;
  return source;
}

}  // namespace

void SetAccountNameSource(AccountNameSource source)
{
  Source() = std::move(source);
}

bool HasAppDocument()
{
  CString name;
  return Source() && Source()(name);
}

CString GetLoggedInAccountName()
{
  CString name;
  if (!Source() || !Source()(name))
    return CString();
  return name;
}
