#pragma once
// CPassgateHelper: the run-time loader of the authentication client library ("Passgate.dll", factory
// "GetPassgateObj", interface version 6). The document holds the login's client; the data hub holds two
// of its own (re-authentication and password change). Runs on its owner's thread.

#include "common/TempldateHelperCheck.h"
#include "libs/passgate/Passgate.h"

class CPassgateHelper : public CTempldateHelperCheck<auth::iPassgate>
{
public:
  CPassgateHelper() : CTempldateHelperCheck<auth::iPassgate>(L"Passgate.dll", "GetPassgateObj", auth::PASSGATE_INTERFACE_VERSION) {}
};
