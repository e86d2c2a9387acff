#pragma once
// GAP, to be removed when the GUI layer's run-time classes land (CRuntimeClass, CObject as the base of
// CWnd, RUNTIME_CLASS, DECLARE_/IMPLEMENT_DYNAMIC and _DYNCREATE, IsKindOf). Until then the view base
// carries this CObject itself; everything in ioview/ is written against the class library's names, so the
// swap only deletes this header and the view base's extra base class.
//
// Class records are constant-initialised statics: they exist before any code runs and never move.

#include "platform/core/WinTypes.h"

class CObject;

struct CRuntimeClass
{
  const char* m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;
  CObject* (*m_pfnCreateObject)();  // null for classes that cannot be made by name
  CRuntimeClass* m_pBaseClass;

  // A new object of the class, or null when it has no factory.
  CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
  // True for this class and every class it derives from.
  BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const
  {
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
      if (c == pBaseClass) return TRUE;
    return FALSE;
  }
};

class CObject
{
public:
  virtual ~CObject() = default;
  virtual CRuntimeClass* GetRuntimeClass() const { return &classCObject; }
  BOOL IsKindOf(const CRuntimeClass* pClass) const { return GetRuntimeClass()->IsDerivedFrom(pClass); }

  static CRuntimeClass classCObject;
};

inline CRuntimeClass CObject::classCObject = {"CObject", (int)sizeof(CObject), 0xFFFF, nullptr, nullptr};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name) \
 public:                            \
  static CRuntimeClass class##class_name; \
  CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                                  \
  CRuntimeClass class_name::class##class_name = {#class_name, (int)sizeof(class_name), 0xFFFF, nullptr, \
                                                 RUNTIME_CLASS(base_class_name)};                       \
  CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                                \
  CObject* class_name::CreateObject() { return new class_name; }                                        \
  CRuntimeClass class_name::class##class_name = {#class_name, (int)sizeof(class_name), 0xFFFF,          \
                                                 class_name::CreateObject, RUNTIME_CLASS(base_class_name)}; \
  CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }
