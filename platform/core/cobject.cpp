/*
 * Keeps the list of runtime class records and answers type tests, name lookups and creation by
 * name from them. Registrars add and remove records under the list's mutex, and FromName searches
 * the same list. Type tests need no lock: they start at the record from the virtual
 * GetRuntimeClass and follow the base pointers up.
 */
#include "platform/core/cobject.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace {

// The process-wide class list. It is created on first use (registrars run during static initialisation
// of every module) and never destroyed, so registrars that go at process exit still find it.
struct ClassList {
  std::mutex mutex;
  std::vector<CRuntimeClass*> records;  // in registration order
};

ClassList& classList() {
  static ClassList* const list = new ClassList;
  return *list;
}

}  // namespace

namespace platform {

RuntimeClassRegistrar::RuntimeClassRegistrar(CRuntimeClass* record) : record_(record) {
  ClassList& list = classList();
  std::lock_guard<std::mutex> lock(list.mutex);
  list.records.push_back(record_);
}

RuntimeClassRegistrar::~RuntimeClassRegistrar() {
  ClassList& list = classList();
  std::lock_guard<std::mutex> lock(list.mutex);
  const auto found = std::find(list.records.begin(), list.records.end(), record_);
  // Erasing keeps the order of the remaining records, on which FromName relies when names repeat.
  if (found != list.records.end()) list.records.erase(found);
}

}  // namespace platform

CObject* CRuntimeClass::CreateObject() const {
  if (m_pfnCreateObject == nullptr) return nullptr;
  try {
    return m_pfnCreateObject();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  for (const CRuntimeClass* record = this; record != nullptr; record = record->m_pBaseClass) {
    // Records are compared by address, not by name, so equally named classes of two modules are
    // unrelated. A null base answers FALSE.
    if (record == base) return TRUE;
  }
  return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR className) {
  if (className == nullptr) return nullptr;
  ClassList& list = classList();
  std::lock_guard<std::mutex> lock(list.mutex);
  for (CRuntimeClass* record : list.records) {
    if (std::strcmp(record->m_lpszClassName, className) == 0) return record;
  }
  return nullptr;
}

CObject* CRuntimeClass::CreateObject(LPCSTR className) {
  // The list's lock is released when FromName returns, so the constructor run next may itself look
  // up classes.
  const CRuntimeClass* record = FromName(className);
  return record != nullptr ? record->CreateObject() : nullptr;
}

CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr};
static const platform::RuntimeClassRegistrar platformRegistrarCObject(RUNTIME_CLASS(CObject));

CRuntimeClass* CObject::GetRuntimeClass() const { return RUNTIME_CLASS(CObject); }

void CObject::Serialize(CArchive& archive) { static_cast<void>(archive); }

void CObject::Dump(CDumpContext& context) const { static_cast<void>(context); }

BOOL CObject::IsKindOf(const CRuntimeClass* runtimeClass) const {
  return GetRuntimeClass()->IsDerivedFrom(runtimeClass);
}

CObject* AfxDynamicDownCast(CRuntimeClass* runtimeClass, CObject* object) {
  return object != nullptr && object->IsKindOf(runtimeClass) ? object : nullptr;
}

CObject* AfxStaticDownCast(CRuntimeClass* runtimeClass, CObject* object) {
  assert(object == nullptr || object->IsKindOf(runtimeClass));
  // With NDEBUG the assert vanishes, and this keeps the parameter from being reported as unused.
  static_cast<void>(runtimeClass);
  return object;
}
