// Run-time loading of libraries by their Windows names: LoadLibrary, GetProcAddress and FreeLibrary over
// the dynamic loader (dlopen, dlsym, dlclose).
//
// A library name maps to a shared object of the same base name in lower case with ".so": "UxTheme.dll" and
// "UXTHEME" are uxtheme.so. A name without a folder is looked for first in the library folder, the folder of
// the suite's programs (the configuration value APROGS: the platform cannot read the configuration, so the
// folder comes from setLibraryFolder, or, while none is set, from the environment variable APROGS, read at
// each load), and then through the dynamic loader's own search (LD_LIBRARY_PATH, its cache, the system
// folders). A name with a folder ('/' or '\\') is looked for in that folder only. Libraries load with all
// their symbols bound at once and kept to themselves (RTLD_NOW | RTLD_LOCAL).
//
// A name that a built-in library carries (addBuiltinLibrary; compared by base name without regard to case,
// so "MAPI32.DLL" and "mapi32" are one) answers the platform's own functions and loads no file.
//
// A library's handle is the address it is loaded at, as the resource chain knows modules
// (platform/win/resources.h); a built-in library's handle is an address of the platform's own. Every
// successful LoadLibrary counts one reference, which one FreeLibrary gives back; the library unloads with
// its last reference. Failures answer null or FALSE and set the last error: ERROR_MOD_NOT_FOUND (no such
// library, or it does not load), ERROR_PROC_NOT_FOUND (no such export), ERROR_INVALID_HANDLE (a handle that
// LoadLibrary did not answer or whose references are given back), ERROR_INVALID_PARAMETER (a null or
// empty name, an export or library name already built in).
//
// Threads: every function may be called from any thread; the table of loaded libraries is guarded, and not
// held while a library's constructors or destructors run, so they may load and free libraries themselves.
#pragma once

#include <span>
#include <string>

#include "platform/core/wintypes.h"

using FARPROC = void (*)();

HMODULE LoadLibraryA(LPCSTR name);
inline HMODULE LoadLibrary(LPCSTR name) { return LoadLibraryA(name); }
// The export's address; null when the library lacks it.
FARPROC GetProcAddress(HMODULE module, LPCSTR exportName);
BOOL FreeLibrary(HMODULE module);

namespace platform {

// The folder looked in first ("" goes back to the environment variable APROGS); a '/' is added when missing.
void setLibraryFolder(const std::string& folder);
// The folder a load looks in first, ending with '/', or "" when there is none.
std::string libraryFolder();

// The shared object's file name a library name maps to ("UxTheme.dll" is "uxtheme.so"); "" for a name
// without a base name.
std::string sharedObjectName(const std::string& libraryName);

struct BuiltinExport {
  const char* name;
  FARPROC function;
};

// Makes `name` a library the platform provides itself, with these exports (kept by reference: the caller's
// table must stay while the process runs). FALSE for a name without a base name or one already built in.
BOOL addBuiltinLibrary(const char* name, std::span<const BuiltinExport> exports);

// The address the loaded object (program or library) holding `address`, code or data, is loaded at: the
// module handle the resource chain knows it by. Null for an address that no loaded object holds.
HMODULE objectBaseOf(const void* address);

// The address a library the dynamic loader opened is loaded at, from its dlopen handle; null when the
// loader cannot tell. The handle must be open (a closed one is undefined behaviour, as for dlinfo).
HMODULE objectBaseOfHandle(void* loaderHandle);

}  // namespace platform
