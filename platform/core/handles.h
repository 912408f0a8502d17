// Kernel-object handles: files, threads, global memory blocks and the other objects a HANDLE names.
// A handle keeps its object alive until CloseHandle; code that uses an object takes a shared reference
// through lookupHandle, so a close from another thread never pulls an object from under a caller.
// Every function here may be called from any thread.
#pragma once

#include <memory>

#include "platform/core/wintypes.h"

namespace platform {

class KernelObject {
 public:
  KernelObject() = default;
  KernelObject(const KernelObject&) = delete;
  KernelObject& operator=(const KernelObject&) = delete;
  virtual ~KernelObject() = default;
};

// Registers an object and answers its new handle (never null, never INVALID_HANDLE_VALUE).
HANDLE registerHandle(std::shared_ptr<KernelObject> object);

// The object of a handle, or null for an unknown or closed handle.
std::shared_ptr<KernelObject> lookupHandle(HANDLE handle);

// The object of a handle when it is of type T, or null.
template <class T>
std::shared_ptr<T> lookupHandleAs(HANDLE handle) {
  return std::dynamic_pointer_cast<T>(lookupHandle(handle));
}

// Drops the handle's reference; answers false for an unknown handle.
bool releaseHandle(HANDLE handle);

}  // namespace platform

// Closes a handle; FALSE with ERROR_INVALID_HANDLE for an unknown one.
BOOL CloseHandle(HANDLE handle);
