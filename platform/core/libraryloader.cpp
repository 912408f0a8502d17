#include "platform/core/libraryloader.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/lasterror.h"

namespace platform {
namespace {

struct BuiltinLibrary {
  std::string base;  // lower-case base name
  std::span<const BuiltinExport> exports;
};

// One library loaded from a file: the loader's handle and the references LoadLibrary counted.
struct LoadedLibrary {
  void* loader = nullptr;
  int references = 0;
};

struct LibraryTable {
  std::mutex lock;
  std::string folder;
  bool folderSet = false;
  std::vector<std::unique_ptr<BuiltinLibrary>> builtins;
  std::map<HMODULE, LoadedLibrary> loaded;
};

LibraryTable& table() {
  static LibraryTable instance;
  return instance;
}

std::string withClosingSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// The file name of a library name without its folder and extension, in lower case.
std::string baseName(const std::string& libraryName) {
  const std::size_t slash = libraryName.find_last_of("/\\");
  std::string name = slash == std::string::npos ? libraryName : libraryName.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.resize(dot);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](char ch) { return static_cast<char>(std::tolower(static_cast<unsigned char>(ch))); });
  return name;
}

// The folder part of a library name with '/' separators, ending with '/'; "" for a bare name.
std::string explicitFolder(const std::string& libraryName) {
  const std::size_t slash = libraryName.find_last_of("/\\");
  if (slash == std::string::npos) return "";
  std::string folder = libraryName.substr(0, slash + 1);
  std::replace(folder.begin(), folder.end(), '\\', '/');
  return folder;
}

const BuiltinLibrary* findBuiltin(LibraryTable& t, const std::string& base) {
  for (const auto& builtin : t.builtins) {
    if (builtin->base == base) return builtin.get();
  }
  return nullptr;
}

const BuiltinLibrary* builtinOfHandle(LibraryTable& t, HMODULE module) {
  for (const auto& builtin : t.builtins) {
    if (reinterpret_cast<HMODULE>(builtin.get()) == module) return builtin.get();
  }
  return nullptr;
}

std::string folderLocked(LibraryTable& t) {
  if (t.folderSet) return t.folder;
  const char* environment = std::getenv("APROGS");
  return withClosingSlash(environment == nullptr ? "" : environment);
}

void* openSharedObject(const std::string& folder, const std::string& file) {
  if (!folder.empty()) {
    const std::string path = folder + file;
    if (void* loader = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return loader;
    return nullptr;
  }
  return dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
}

}  // namespace

void setLibraryFolder(const std::string& folder) {
  LibraryTable& t = table();
  std::lock_guard guard(t.lock);
  t.folder = withClosingSlash(folder);
  t.folderSet = !folder.empty();
}

std::string libraryFolder() {
  LibraryTable& t = table();
  std::lock_guard guard(t.lock);
  return folderLocked(t);
}

std::string sharedObjectName(const std::string& libraryName) {
  const std::string base = baseName(libraryName);
  return base.empty() ? std::string() : base + ".so";
}

BOOL addBuiltinLibrary(const char* name, std::span<const BuiltinExport> exports) {
  const std::string base = name == nullptr ? std::string() : baseName(name);
  LibraryTable& t = table();
  std::lock_guard guard(t.lock);
  if (base.empty() || findBuiltin(t, base) != nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  t.builtins.push_back(std::make_unique<BuiltinLibrary>(BuiltinLibrary{base, exports}));
  return TRUE;
}

HMODULE objectBaseOf(const void* address) {
  Dl_info info{};
  if (address == nullptr || dladdr(address, &info) == 0) return nullptr;
  return static_cast<HMODULE>(info.dli_fbase);
}

HMODULE objectBaseOfHandle(void* loaderHandle) {
  link_map* map = nullptr;
  if (loaderHandle == nullptr || dlinfo(loaderHandle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) return nullptr;
  return objectBaseOf(map->l_ld);
}

}  // namespace platform

using platform::LibraryTable;

// The loader runs a library's constructors and destructors inside dlopen and dlclose, and they may load and
// free libraries themselves (a module's own visual-styles wrapper): the table is never locked across them.
HMODULE LoadLibraryA(LPCSTR name) {
  const std::string libraryName = name == nullptr ? std::string() : name;
  const std::string file = platform::sharedObjectName(libraryName);
  if (file.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  LibraryTable& t = platform::table();
  std::string programs;
  {
    std::lock_guard guard(t.lock);
    if (const platform::BuiltinLibrary* builtin = platform::findBuiltin(t, platform::baseName(libraryName))) {
      return reinterpret_cast<HMODULE>(const_cast<platform::BuiltinLibrary*>(builtin));
    }
    programs = platform::folderLocked(t);
  }
  const std::string folder = platform::explicitFolder(libraryName);
  void* loader = nullptr;
  if (!folder.empty()) {
    loader = platform::openSharedObject(folder, file);
  } else {
    if (!programs.empty()) loader = platform::openSharedObject(programs, file);
    if (loader == nullptr) loader = platform::openSharedObject("", file);
  }
  const HMODULE module = loader == nullptr ? nullptr : platform::objectBaseOfHandle(loader);
  if (module == nullptr) {
    if (loader != nullptr) dlclose(loader);
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  std::lock_guard guard(t.lock);
  platform::LoadedLibrary& entry = t.loaded[module];
  if (entry.loader == nullptr) entry.loader = loader;
  ++entry.references;
  return module;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR exportName) {
  LibraryTable& t = platform::table();
  std::lock_guard guard(t.lock);
  if (const platform::BuiltinLibrary* builtin = platform::builtinOfHandle(t, module)) {
    for (const platform::BuiltinExport& entry : builtin->exports) {
      if (exportName != nullptr && std::strcmp(entry.name, exportName) == 0) return entry.function;
    }
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  const auto found = t.loaded.find(module);
  if (found == t.loaded.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  void* address = exportName == nullptr ? nullptr : dlsym(found->second.loader, exportName);
  if (address == nullptr) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(address);
}

BOOL FreeLibrary(HMODULE module) {
  LibraryTable& t = platform::table();
  void* loader = nullptr;
  {
    std::lock_guard guard(t.lock);
    if (platform::builtinOfHandle(t, module) != nullptr) return TRUE;
    const auto found = t.loaded.find(module);
    if (found == t.loaded.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    loader = found->second.loader;
    if (--found->second.references == 0) t.loaded.erase(found);
  }
  // Each LoadLibrary opened the object once more; the loader counts those opens as the table counts references.
  dlclose(loader);
  return TRUE;
}
