#include "platform/core/Object.h"

#include <cstring>
#include <cwchar>
#include <string>

namespace {

// Head of the chain of registered classes. Only static initialisers add to it (before main runs and while
// a library loads), so reading it needs no lock afterwards.
CRuntimeClass* g_firstClass = nullptr;

}  // namespace

CRuntimeClass CObject::classCObject = {"CObject", (int)sizeof(CObject), nullptr, nullptr, nullptr};
static const AFX_CLASSINIT _init_CObject(&CObject::classCObject);

AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* pNewClass)
{
  pNewClass->m_pNextClass = g_firstClass;
  g_firstClass = pNewClass;
}

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
  for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
    if (c == pBaseClass) return true;
  return false;
}

CRuntimeClass* CRuntimeClass::FromName(const char* lpszClassName)
{
  if (!lpszClassName) return nullptr;
  for (CRuntimeClass* c = g_firstClass; c; c = c->m_pNextClass)
    if (std::strcmp(c->m_lpszClassName, lpszClassName) == 0) return c;
  return nullptr;
}

CRuntimeClass* CRuntimeClass::FromName(const wchar_t* lpszClassName)
{
  if (!lpszClassName) return nullptr;
  // Class names are ASCII identifiers; anything else names no class.
  std::string narrow;
  for (const wchar_t* p = lpszClassName; *p; ++p) {
    if (*p <= 0 || *p > 0x7F) return nullptr;
    narrow.push_back((char)*p);
  }
  return FromName(narrow.c_str());
}

CObject* CRuntimeClass::CreateObject(const char* lpszClassName)
{
  const CRuntimeClass* c = FromName(lpszClassName);
  return c ? c->CreateObject() : nullptr;
}

CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

bool CObject::IsKindOf(const CRuntimeClass* pClass) const
{
  return pClass && GetRuntimeClass()->IsDerivedFrom(pClass);
}
