#include "app/TavrinDoc.h"

CTavrinDoc::CTavrinDoc() = default;
CTavrinDoc::~CTavrinDoc() { ReleaseEngines(); }
BOOL CTavrinDoc::RunLoginDialog() { return FALSE; }
BOOL CTavrinDoc::OnLogin() { return CreateEngines(); }
BOOL CTavrinDoc::CreateEngines() { return FALSE; }
void CTavrinDoc::ReleaseEngines() {}
void CTavrinDoc::InitUserSchemes() {}
