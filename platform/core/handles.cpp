/*
 * Maps handle values to shared kernel objects in one mutex-guarded table. Registering stores a
 * reference, lookup hands out a further one, and release drops the table's own, so an object lives
 * until its last user lets go.
 */
#include "platform/core/handles.h"

#include <mutex>
#include <unordered_map>

#include "platform/core/lasterror.h"

namespace platform {
namespace {
struct HandleTable {
  std::mutex mutex;
  std::unordered_map<UINT_PTR, std::shared_ptr<KernelObject>> objects;
  UINT_PTR next = 0x1000;
};

HandleTable& table() {
  static HandleTable* instance = new HandleTable;  // lives until the process ends, past static destructors
  return *instance;
}
}  // namespace

HANDLE registerHandle(std::shared_ptr<KernelObject> object) {
  auto& t = table();
  std::lock_guard lock(t.mutex);
  UINT_PTR value = t.next;
  // Values run 0x1000, 0x1004, 0x1008 and are not handed out again after a close, so a stale
  // handle does not find a newer object.
  t.next += 4;
  t.objects.emplace(value, std::move(object));
  return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> lookupHandle(HANDLE handle) {
  auto& t = table();
  std::lock_guard lock(t.mutex);
  auto found = t.objects.find(reinterpret_cast<UINT_PTR>(handle));
  return found == t.objects.end() ? nullptr : found->second;
}

bool releaseHandle(HANDLE handle) {
  // Outlives the locked scope, so a destructor that itself uses handles does not block on the
  // mutex.
  std::shared_ptr<KernelObject> released;
  auto& t = table();
  {
    std::lock_guard lock(t.mutex);
    auto found = t.objects.find(reinterpret_cast<UINT_PTR>(handle));
    if (found == t.objects.end()) return false;
    released = std::move(found->second);
    t.objects.erase(found);
  }
  return true;  // the object is destroyed here, outside the table's lock
}

}  // namespace platform

BOOL CloseHandle(HANDLE handle) {
  if (!platform::releaseHandle(handle)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
