// Module libraries loaded by the host: from the programs folder (the configuration value APROGS) with the
// dynamic loader, all symbols bound at once and kept to the library (dlopen with RTLD_NOW | RTLD_LOCAL), and
// their exports found by name (dlsym). Never through the platform's LoadLibrary, whose name rule is for the
// platform's own libraries.
//
// Loading one file twice answers the same handle with a second reference; each reference is given back by one
// freeModuleLibrary, and the library unloads with its last.
//
// Threads: any thread (the dynamic loader is guarded); the manager uses them on the window thread.
#pragma once

#include <string>

#include "brimla/module/dllrecord.h"

// The path a module library's file name has in the programs folder ("EW06.so" in APROGS).
std::string moduleLibraryPath(const char* fileName);

// Loads a library of the programs folder; null when it cannot be loaded (the loader's reason goes to the
// trace).
ModuleHandle loadModuleLibrary(const char* fileName);

// Gives back one reference; false when the loader refuses (a null or stale handle).
bool freeModuleLibrary(ModuleHandle handle);

// The address of an export the library itself defines; null for a null handle or a library without it (a
// symbol of a library it depends on, such as the C library's kill, does not count).
void* findModuleExport(ModuleHandle handle, const char* exportName);
