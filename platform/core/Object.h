#pragma once
// CObject and CRuntimeClass: run-time class information of the class library's objects. A class declares
// itself with DECLARE_DYNAMIC (IsKindOf works) or DECLARE_DYNCREATE (it can also be made by its class
// record: CreateObject, or by name through CRuntimeClass::FromName), and defines itself with the matching
// IMPLEMENT_ macro naming its base. RUNTIME_CLASS(CFoo) is the class record of CFoo.
//
// Views, cells and charts are made by class this way: a page file names a view type, the registry keeps
// its CRuntimeClass*, and CreateObject makes the object.
//
// Class records are static objects registered while the program starts; looking them up is safe from any
// thread once main() runs. CreateObject calls the class's default constructor on the calling thread.

#include <cstddef>

class CObject;

struct CRuntimeClass
{
  const char* m_lpszClassName;
  int m_nObjectSize;
  CObject* (*m_pfnCreateObject)();  // null for classes that cannot be made by class
  CRuntimeClass* m_pBaseClass;      // null for CObject
  CRuntimeClass* m_pNextClass;      // the registry's chain

  // A new object of the class, or null when the class is not DYNCREATE.
  CObject* CreateObject() const;
  // TRUE when this class is pBaseClass or derives from it.
  bool IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

  // The registered class of this name (as written in DECLARE_/IMPLEMENT_), or null.
  static CRuntimeClass* FromName(const char* lpszClassName);
  static CRuntimeClass* FromName(const wchar_t* lpszClassName);
  // A new object of the named DYNCREATE class, or null.
  static CObject* CreateObject(const char* lpszClassName);
};

// Enters a class record into the registry (one static object per IMPLEMENT_ macro).
struct AFX_CLASSINIT
{
  explicit AFX_CLASSINIT(CRuntimeClass* pNewClass);
};

class CObject
{
public:
  virtual ~CObject() = default;
  virtual CRuntimeClass* GetRuntimeClass() const;
  bool IsKindOf(const CRuntimeClass* pClass) const;

  static CRuntimeClass classCObject;

protected:
  CObject() = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                         \
public:                                                     \
  static CRuntimeClass class##class_name;                   \
  CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();

#define IMPLEMENT_RUNTIMECLASS_(class_name, base_class_name, pfnNew)                                     \
  CRuntimeClass class_name::class##class_name = {#class_name, (int)sizeof(class_name), pfnNew,          \
                                                 RUNTIME_CLASS(base_class_name), nullptr};               \
  static const AFX_CLASSINIT _init_##class_name(&class_name::class##class_name);                         \
  CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
  IMPLEMENT_RUNTIMECLASS_(class_name, base_class_name, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)               \
  CObject* class_name::CreateObject() { return new class_name; }       \
  IMPLEMENT_RUNTIMECLASS_(class_name, base_class_name, class_name::CreateObject)

// The object as a T when it is of T's class (or derived), else null.
#define DYNAMIC_DOWNCAST(class_name, object) \
  (((object) && (object)->IsKindOf(RUNTIME_CLASS(class_name))) ? static_cast<class_name*>(object) : nullptr)
