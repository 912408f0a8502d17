/*
 * Wraps the dynamic loader for module libraries: a path is built, the library opened, its exports
 * looked up and its reference given back through one handle.
 */
#include "brimla/module/modulelibrary.h"

#include <dlfcn.h>
#include <link.h>

#include "brimla/data/configlookup.h"
#include "platform/core/trace.h"

// The name is appended without a separator, so the folder value must already end in one.
std::string moduleLibraryPath(const char* fileName) {
  std::string path = getConfigValue("APROGS");
  path.append(fileName != nullptr ? fileName : "");
  return path;
}

ModuleHandle loadModuleLibrary(const char* fileName) {
  const std::string path = moduleLibraryPath(fileName);
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    TRACE("module library %s not loaded: %s\n", path.c_str(), reason != nullptr ? reason : "");
  }
  return handle;
}

bool freeModuleLibrary(ModuleHandle handle) { return handle != nullptr && dlclose(handle) == 0; }

void* findModuleExport(ModuleHandle handle, const char* exportName) {
  if (handle == nullptr) return nullptr;
  void* address = dlsym(handle, exportName);
  if (address == nullptr) return nullptr;
  // dlsym also searches the libraries the module depends on (the C library has a kill): only the module's
  // own definition counts.
  link_map* library = nullptr;
  link_map* definer = nullptr;
  Dl_info info{};
  // The loader keeps one link_map per loaded object, so comparing the two pointers tells whether
  // the symbol's definer is this library.
  if (dlinfo(handle, RTLD_DI_LINKMAP, &library) != 0 ||
      dladdr1(address, &info, reinterpret_cast<void**>(&definer), RTLD_DL_LINKMAP) == 0 || definer != library) {
    return nullptr;
  }
  return address;
}
