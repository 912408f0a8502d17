// CObject and runtime classes: the MFC root class with its class records, type tests and dynamic creation.
//
// Every class that uses DECLARE_DYNAMIC / DECLARE_DYNCREATE gets one static CRuntimeClass record (name, size,
// creation function, base record). IMPLEMENT_DYNAMIC / IMPLEMENT_DYNCREATE also place a registrar object
// beside the record: it enters the record into the process-wide class list when the library (or program)
// holding it is loaded and takes it out again when that library is unloaded, so CRuntimeClass::FromName
// never answers a class of a module that has gone. The list is guarded by a mutex: any thread may register,
// unregister and look up. A record answered by FromName stays valid only while its module stays loaded.
//
// Where several loaded modules carry a class of the same name (each module has its own copy of the
// framework), FromName answers the one registered first, the way MFC searches the application's classes
// before those of its extension libraries.
#pragma once

#include "platform/core/wintypes.h"

class CObject;
class CArchive;
class CDumpContext;

struct CRuntimeClass {
  LPCSTR m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;  // 0xFFFF for classes that are not serialisable
  CObject* (*m_pfnCreateObject)();  // null unless dynamically creatable
  CRuntimeClass* m_pBaseClass;      // null only for CObject

  // A new object of the class, or null when the class is not dynamically creatable or memory runs out.
  CObject* CreateObject() const;
  // TRUE when this class is `base` or derives from it (directly or through any number of levels).
  BOOL IsDerivedFrom(const CRuntimeClass* base) const;

  // The registered class of that name (case-sensitive), or null.
  static CRuntimeClass* FromName(LPCSTR className);
  // A new object of the registered class of that name; null when there is none or it cannot be created.
  static CObject* CreateObject(LPCSTR className);
};

namespace platform {

// Keeps one class record in the process-wide class list for as long as the registrar lives. The record
// must outlive the registrar. Not copyable.
class RuntimeClassRegistrar {
 public:
  explicit RuntimeClassRegistrar(CRuntimeClass* record);
  ~RuntimeClassRegistrar();
  RuntimeClassRegistrar(const RuntimeClassRegistrar&) = delete;
  RuntimeClassRegistrar& operator=(const RuntimeClassRegistrar&) = delete;

 private:
  CRuntimeClass* record_;
};

}  // namespace platform

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

class CObject {
 public:
  static CRuntimeClass classCObject;
  static CRuntimeClass* GetThisClass() { return RUNTIME_CLASS(CObject); }

  virtual CRuntimeClass* GetRuntimeClass() const;
  virtual ~CObject() = default;
  // Archives are not part of this platform: serialising does nothing.
  virtual void Serialize(CArchive& archive);
  // Debug hooks; they check and print nothing here.
  virtual void AssertValid() const {}
  virtual void Dump(CDumpContext& context) const;

  BOOL IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }
  // TRUE when the object's class is `runtimeClass` or derives from it.
  BOOL IsKindOf(const CRuntimeClass* runtimeClass) const;

  CObject(const CObject&) = delete;
  CObject& operator=(const CObject&) = delete;

 protected:
  CObject() = default;
};

// The object when it is of the class (or null was given), else null.
CObject* AfxDynamicDownCast(CRuntimeClass* runtimeClass, CObject* object);
// The object; a debug build asserts that it is null or of the class.
CObject* AfxStaticDownCast(CRuntimeClass* runtimeClass, CObject* object);

#define DYNAMIC_DOWNCAST(class_name, object) \
  (static_cast<class_name*>(AfxDynamicDownCast(RUNTIME_CLASS(class_name), (object))))
#define STATIC_DOWNCAST(class_name, object) \
  (static_cast<class_name*>(AfxStaticDownCast(RUNTIME_CLASS(class_name), (object))))

#define DECLARE_DYNAMIC(class_name)                 \
 public:                                            \
  static CRuntimeClass class##class_name;           \
  static CRuntimeClass* GetThisClass();             \
  CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

#define PLATFORM_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, create)                   \
  CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)),      \
                                                 (schema), (create), RUNTIME_CLASS(base_class_name)};    \
  CRuntimeClass* class_name::GetThisClass() { return RUNTIME_CLASS(class_name); }                        \
  CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }               \
  static const platform::RuntimeClassRegistrar platformRegistrar##class_name(RUNTIME_CLASS(class_name));

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
  PLATFORM_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                        \
  CObject* class_name::CreateObject() { return new class_name; }                \
  PLATFORM_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, schema)                   \
  CObject* class_name::CreateObject() { return new class_name; }                \
  PLATFORM_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, (schema), class_name::CreateObject)
